#include "tests/support/FakeSoundBackend.h"

#include "Sdk/Sound/SoundSystem.h"

namespace Test {

namespace {
CFakeSoundBackend* g_pLastFakeSound = nullptr;
} // namespace

void CFakeSoundBackend::Install(bool refuse, int maxVoices) {
    Sdk::CSoundSystem::SetBackendFactoryForTests([refuse, maxVoices]() -> Sdk::CSoundBackend* {
        auto* fake = new CFakeSoundBackend();
        fake->m_bRefuse = refuse;
        fake->m_iWantedVoices = maxVoices;
        g_pLastFakeSound = fake;
        return fake;
    });
}

void CFakeSoundBackend::Remove() {
    Sdk::CSoundSystem::SetBackendFactoryForTests(nullptr);
    g_pLastFakeSound = nullptr;
}

CFakeSoundBackend* CFakeSoundBackend::Last() { return g_pLastFakeSound; }

int CFakeSoundBackend::Open(const Sdk::CSoundBackendConfig& config) {
    if (m_bRefuse) return Sdk::SOUND_ERR_OUTPUT_INIT;
    m_bOpen = true;
    m_iMaxVoices = m_iWantedVoices > 0 ? m_iWantedVoices : (config.iMaxVoices > 0 ? config.iMaxVoices : 128);
    return Sdk::SOUND_OK;
}

uint32_t CFakeSoundBackend::CreateBuffer(const int16_t* samples, size_t frames, int channels, int rate) {
    if (!m_bOpen || samples == nullptr) return 0;
    SBuffer buffer;
    buffer.frames = frames;
    buffer.channels = channels;
    buffer.rate = rate;
    buffer.samples.assign(samples, samples + frames * channels);
    const uint32_t id = m_uNext++;
    m_buffers[id] = std::move(buffer);
    return id;
}

uint32_t CFakeSoundBackend::CreateVoice() {
    if (!m_bOpen || static_cast<int>(m_voices.size()) >= m_iMaxVoices) return 0;
    const uint32_t id = m_uNext++;
    m_voices[id] = SVoice();
    return id;
}

void CFakeSoundBackend::SetVoiceBuffer(uint32_t voice, uint32_t buffer) {
    SVoice& v = m_voices[voice];
    v.buffer = buffer;
    v.queue.clear();
    v.played = 0;
    v.frame = 0.0;
    if (buffer == 0) v.state = VOICE_INITIAL;
}

uint32_t CFakeSoundBackend::UnqueuePlayedBuffer(uint32_t voice) {
    SVoice& v = m_voices[voice];
    if (v.played == 0 || v.queue.empty()) return 0;
    const uint32_t buffer = v.queue.front();
    v.queue.erase(v.queue.begin());
    --v.played;
    return buffer;
}

void CFakeSoundBackend::StopVoice(uint32_t voice) {
    SVoice& v = m_voices[voice];
    v.state = VOICE_STOPPED;
    v.frame = 0.0;
    v.played = v.queue.size();
}

void CFakeSoundBackend::SetVoicePosition(uint32_t voice, const float position[3], const float /*velocity*/[3]) {
    for (int i = 0; i < 3; ++i) m_voices[voice].position[i] = position[i];
}

void CFakeSoundBackend::SetVoiceDistances(uint32_t voice, float minDistance, float maxDistance, bool /*linear*/) {
    m_voices[voice].minDistance = minDistance;
    m_voices[voice].maxDistance = maxDistance;
}

void CFakeSoundBackend::SetListener(const float position[3], const float /*velocity*/[3],
                                    const float /*forward*/[3], const float /*up*/[3]) {
    for (int i = 0; i < 3; ++i) m_listener[i] = position[i];
}

void CFakeSoundBackend::Update() {
    for (auto& [id, v] : m_voices) {
        if (v.state != VOICE_PLAYING) continue;
        double ms = m_dStepMs * v.pitch;
        while (ms > 0.0 && v.state == VOICE_PLAYING) {
            uint32_t current = v.buffer;
            if (!v.queue.empty()) current = v.played < v.queue.size() ? v.queue[v.played] : 0;
            const auto found = m_buffers.find(current);
            if (found == m_buffers.end() || found->second.rate <= 0) {
                v.state = VOICE_STOPPED;
                break;
            }
            const double left = static_cast<double>(found->second.frames) - v.frame;
            const double frames = ms * found->second.rate / 1000.0;
            if (frames < left) {
                v.frame += frames;
                break;
            }
            ms -= left * 1000.0 / found->second.rate;
            v.frame = 0.0;
            if (!v.queue.empty()) {
                ++v.played;
                if (v.played >= v.queue.size()) v.state = VOICE_STOPPED;
            } else if (!v.looping) {
                v.state = VOICE_STOPPED;
            }
        }
    }
}

int CFakeSoundBackend::GetPlayingCount() const {
    int count = 0;
    for (const auto& [id, v] : m_voices)
        if (v.state == VOICE_PLAYING) ++count;
    return count;
}

} // namespace Test

#include <sndfile.h>

#include <cmath>

namespace Test {

bool WriteTestTone(const std::string& path, double frequency, int milliseconds, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const sf_count_t frames = static_cast<sf_count_t>(rate) * milliseconds / 1000;
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (sf_count_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f) * channels + c] =
                0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * f / rate));
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

} // namespace Test
