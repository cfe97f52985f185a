#include "Sdk/Sound/Sound.h"

#include "Sdk/Sound/SoundSystem.h"

namespace Sdk {

// ------------------------------------------------------------ Sound

CSound::CSound(CSoundSystem* system, std::string name, uint32_t mode, int channels, int rate,
               std::vector<int16_t> samples)
    : m_pSystem(system), m_strName(std::move(name)), m_uMode(mode), m_iChannels(channels), m_iRate(rate),
      m_samples(std::move(samples)) {}

CSound::~CSound() {
    if (m_pSystem != nullptr) m_pSystem->OnSoundDeleted(this);
}

bool CSound::IsValid() const { return m_pSystem != nullptr && m_pSystem->IsCreated(); }

std::string CSound::GetName() const {
    if (!IsValid()) return std::string();
    m_pSystem->CheckResult(SOUND_OK);
    return m_strName.substr(0, 2047);
}

bool CSound::GetLength(uint32_t& out, int timeUnit) const {
    if (!IsValid()) return false;
    const uint64_t frames = GetFrames();
    switch (timeUnit) {
    case SOUND_TIMEUNIT_MS:
        out = m_iRate > 0 ? static_cast<uint32_t>(frames * 1000 / static_cast<uint64_t>(m_iRate)) : 0;
        break;
    case SOUND_TIMEUNIT_PCM: out = static_cast<uint32_t>(frames); break;
    case SOUND_TIMEUNIT_PCMBYTES: out = static_cast<uint32_t>(GetDataBytes()); break;
    default: return m_pSystem->CheckResult(SOUND_ERR_INVALID_PARAM);
    }
    return m_pSystem->CheckResult(SOUND_OK);
}

bool CSound::SetUserData(void* data) {
    if (!IsValid()) return false;
    m_pUserData = data;
    return m_pSystem->CheckResult(SOUND_OK);
}

CSoundChannel* CSound::Play(bool paused, int channelIndex) {
    if (!IsValid()) return nullptr;
    return m_pSystem->PlaySound(this, paused, channelIndex);
}

// ------------------------------------------------------------ Channel

CSoundChannel::CSoundChannel(CSoundSystem* system, CSound* sound, uint32_t voice, bool paused)
    : m_pSystem(system), m_pSound(sound), m_uVoice(voice), m_bPaused(paused),
      m_fFrequency(static_cast<float>(sound->GetRate())) {}

CSoundChannel::~CSoundChannel() {
    if (m_pSystem == nullptr) return;
    Detach();
    m_pSystem->OnChannelDeleted(this);
}

void CSoundChannel::Detach() {
    if (m_pSystem == nullptr || m_uVoice == 0) {
        m_pSound = nullptr;
        return;
    }
    CSoundBackend* backend = m_pSystem->GetBackend();
    if (backend != nullptr) {
        backend->StopVoice(m_uVoice);
        for (uint32_t played = backend->UnqueuePlayedBuffer(m_uVoice); played != 0;
             played = backend->UnqueuePlayedBuffer(m_uVoice)) {
        }
        backend->SetVoiceBuffer(m_uVoice, 0);
        for (uint32_t buffer : m_streamBuffers) backend->DeleteBuffer(buffer);
    }
    m_streamBuffers.clear();
    m_pSystem->ReleaseVoice(m_uVoice);
    m_uVoice = 0;
    m_pSound = nullptr;
}

bool CSoundChannel::Report(bool ok, int errorCode) const {
    if (m_pSystem == nullptr) return false;
    return m_pSystem->CheckResult(ok ? SOUND_OK : errorCode);
}

CSound* CSoundChannel::GetSound() const { return Live() ? m_pSound : nullptr; }

bool CSoundChannel::SetChannelGroup(CSoundChannelGroup* group) {
    if (group == nullptr || !Live()) return false;
    m_pGroup = group;
    ApplyGain();
    return true;
}

bool CSoundChannel::Stop() {
    if (!Live()) return false;
    Detach();
    return Report(true, SOUND_OK);
}

bool CSoundChannel::SetPaused(bool paused) {
    if (!Live()) return false;
    m_bPaused = paused;
    CSoundBackend* backend = m_pSystem->GetBackend();
    if (paused) {
        if (backend->GetVoiceState(m_uVoice) == CSoundBackend::VOICE_PLAYING) backend->PauseVoice(m_uVoice);
    } else if (backend->GetVoiceState(m_uVoice) != CSoundBackend::VOICE_PLAYING) {
        backend->PlayVoice(m_uVoice);
    }
    return Report(true, SOUND_OK);
}

bool CSoundChannel::IsPlaying() const { return Live() && !m_bPaused; }

bool CSoundChannel::SetVolume(float volume) {
    if (!Live()) return false;
    m_fVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    ApplyGain();
    return Report(true, SOUND_OK);
}

float CSoundChannel::GetVolume() const {
    if (!Live()) return 0.0f;
    Report(true, SOUND_OK);
    return m_fVolume;
}

float CSoundChannel::GetEffectiveGain() const {
    const CSoundChannelGroup* group = m_pGroup;
    return m_fVolume * (group != nullptr ? group->GetEffectiveVolume() : 1.0f);
}

void CSoundChannel::ApplyGain() {
    if (!Live()) return;
    m_pSystem->GetBackend()->SetVoiceGain(m_uVoice, GetEffectiveGain());
}

bool CSoundChannel::SetFrequency(float frequency) {
    if (!Live()) return false;
    if (frequency <= 0.0f || m_pSound->GetRate() <= 0) return Report(false, SOUND_ERR_INVALID_PARAM);
    m_fFrequency = frequency;
    m_pSystem->GetBackend()->SetVoicePitch(m_uVoice, frequency / static_cast<float>(m_pSound->GetRate()));
    return Report(true, SOUND_OK);
}

float CSoundChannel::GetFrequency() const {
    if (!Live()) return 0.0f;
    Report(true, SOUND_OK);
    return m_fFrequency;
}

bool CSoundChannel::SetPriority(int priority) {
    if (!Live()) return false;
    if (priority < 0 || priority > 256) return Report(false, SOUND_ERR_INVALID_PARAM);
    m_iPriority = priority;
    return Report(true, SOUND_OK);
}

bool CSoundChannel::Set3DAttributes(const float position[3], const float velocity[3]) {
    if (!Live()) return false;
    if (!(m_pSound->GetMode() & SoundMode::D3D)) return Report(false, SOUND_ERR_UNSUPPORTED);
    static const float zero[3] = {0.0f, 0.0f, 0.0f};
    m_pSystem->GetBackend()->SetVoicePosition(m_uVoice, position ? position : zero, velocity ? velocity : zero);
    return Report(true, SOUND_OK);
}

bool CSoundChannel::Set3DMinMaxDistance(float minDistance, float maxDistance) {
    if (!Live()) return false;
    if (!(m_pSound->GetMode() & SoundMode::D3D)) return Report(false, SOUND_ERR_UNSUPPORTED);
    if (minDistance <= 0.0f || maxDistance < minDistance) return Report(false, SOUND_ERR_INVALID_PARAM);
    m_pSystem->GetBackend()->SetVoiceDistances(m_uVoice, minDistance, maxDistance,
                                               (m_pSound->GetMode() & SoundMode::D3D_LINEAR_ROLLOFF) != 0);
    return Report(true, SOUND_OK);
}

uint32_t CSoundChannel::GetMode() const {
    if (!Live()) return 0;
    Report(true, SOUND_OK);
    return m_pSound->GetMode();
}

bool CSoundChannel::SetUserData(void* data) {
    if (!Live()) return false;
    m_pUserData = data;
    return Report(true, SOUND_OK);
}

// ------------------------------------------------------------ Channel group

CSoundChannelGroup::CSoundChannelGroup(CSoundSystem* system, std::string name)
    : m_pSystem(system), m_strName(std::move(name)) {}

CSoundChannelGroup::~CSoundChannelGroup() {
    if (m_pSystem == nullptr) return;
    m_pSystem->OnGroupDeleted(this);
    m_pSystem->CheckResult(SOUND_OK);
}

bool CSoundChannelGroup::SetVolume(float volume) {
    if (m_pSystem == nullptr) return false;
    m_fVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    m_pSystem->OnGroupVolumeChanged();
    return m_pSystem->CheckResult(SOUND_OK);
}

float CSoundChannelGroup::GetVolume() const {
    if (m_pSystem == nullptr) return 0.0f;
    m_pSystem->CheckResult(SOUND_OK);
    return m_fVolume;
}

bool CSoundChannelGroup::AddGroup(CSoundChannelGroup* child) {
    if (m_pSystem == nullptr) return false;
    if (child == nullptr || child == this) return m_pSystem->CheckResult(SOUND_ERR_INVALID_PARAM);
    for (const CSoundChannelGroup* g = this; g != nullptr; g = g->m_pParent)
        if (g == child) return m_pSystem->CheckResult(SOUND_ERR_INVALID_PARAM); // no cycles
    child->m_pParent = this;
    m_pSystem->OnGroupVolumeChanged();
    return m_pSystem->CheckResult(SOUND_OK);
}

float CSoundChannelGroup::GetEffectiveVolume() const {
    float volume = 1.0f;
    for (const CSoundChannelGroup* g = this; g != nullptr; g = g->m_pParent) volume *= g->m_fVolume;
    return volume;
}

} // namespace Sdk
