#pragma once
// The kit's sounds, channels and channel groups (created through
// Sdk::CSoundSystem, SoundSystem.h).
//
// A sound is decoded 16-bit PCM (libsndfile: WAV, OGG, FLAC ...); decoding
// touches no device, so sounds may be created on any thread. Its device
// buffer is made on the main thread when it first plays. A channel is one
// playing instance of a sound on a device voice, owned by the caller; its
// gain is its volume times the volumes of its channel group and the groups
// above it. Every result goes to the owning system's last result text.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk {

class CSoundSystem;
class CSoundChannelGroup;

// Mode bits of sounds and channels; the configuration names them (see
// GetSoundModeNames in SoundSystem.h).
namespace SoundMode {
constexpr uint32_t DEFAULT = 0x0;
constexpr uint32_t LOOP_OFF = 0x1;
constexpr uint32_t LOOP_NORMAL = 0x2;
constexpr uint32_t LOOP_BIDI = 0x4;
constexpr uint32_t D2D = 0x8;
constexpr uint32_t D3D = 0x10;
constexpr uint32_t HARDWARE = 0x20;
constexpr uint32_t SOFTWARE = 0x40;
constexpr uint32_t CREATE_STREAM = 0x80;
constexpr uint32_t CREATE_SAMPLE = 0x100;
constexpr uint32_t CREATE_COMPRESSED_SAMPLE = 0x200;
constexpr uint32_t OPEN_USER = 0x400;
constexpr uint32_t OPEN_MEMORY = 0x800;
constexpr uint32_t OPEN_RAW = 0x1000;
constexpr uint32_t OPEN_ONLY = 0x2000;
constexpr uint32_t ACCURATE_TIME = 0x4000;
constexpr uint32_t MPEG_SEARCH = 0x8000;
constexpr uint32_t NON_BLOCKING = 0x10000;
constexpr uint32_t UNIQUE = 0x20000;
constexpr uint32_t D3D_HEAD_RELATIVE = 0x40000;
constexpr uint32_t D3D_WORLD_RELATIVE = 0x80000;
constexpr uint32_t D3D_LOG_ROLLOFF = 0x100000;
constexpr uint32_t D3D_LINEAR_ROLLOFF = 0x200000;
constexpr uint32_t CDDA_FORCE_ASPI = 0x400000;
constexpr uint32_t CDDA_JITTER_CORRECT = 0x800000;
constexpr uint32_t UNICODE = 0x1000000;
constexpr uint32_t IGNORE_TAGS = 0x2000000;
constexpr uint32_t D3D_CUSTOM_ROLLOFF = 0x4000000;
constexpr uint32_t LOW_MEM = 0x8000000;
} // namespace SoundMode

// Time units of CSound::GetLength.
enum ESoundTimeUnit : int { SOUND_TIMEUNIT_MS = 1, SOUND_TIMEUNIT_PCM = 2, SOUND_TIMEUNIT_PCMBYTES = 4 };

// Extra information for creating a sound: the length of data in memory, or
// the layout of raw PCM (OPEN_RAW).
class CSoundCreateInfo {
public:
    struct SInfo {
        uint32_t uSize = 76;
        uint32_t uLength = 0;
        int iNumChannels = 0;
        int iDefaultFrequency = 0;
        int iFormat = 0; // 2: 16-bit PCM
    };

    CSoundCreateInfo() = default;
    ~CSoundCreateInfo() { Free(); }
    CSoundCreateInfo(const CSoundCreateInfo&) = delete;
    CSoundCreateInfo& operator=(const CSoundCreateInfo&) = delete;

    // Makes a fresh zeroed record (its size field set).
    void Create() { m_pInfo = std::make_unique<SInfo>(); }
    void Free() { m_pInfo.reset(); }
    bool IsCreated() const { return m_pInfo != nullptr; }
    void SetLength(uint32_t length) { Ensure().uLength = length; }
    void SetNumChannels(int channels) { Ensure().iNumChannels = channels; }
    void SetDefaultFrequency(int frequency) { Ensure().iDefaultFrequency = frequency; }
    void SetFormat(int format) { Ensure().iFormat = format; }
    const SInfo* GetInfo() const { return m_pInfo.get(); }

private:
    SInfo& Ensure() {
        if (!m_pInfo) Create();
        return *m_pInfo;
    }
    std::unique_ptr<SInfo> m_pInfo;
};

class CSound {
public:
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // The sound has a sound system that has not been released since.
    bool IsValid() const;
    std::string GetName() const;
    // Length in the unit (ESoundTimeUnit).
    bool GetLength(uint32_t& out, int timeUnit = SOUND_TIMEUNIT_MS) const;
    bool SetUserData(void* data);
    void* GetUserData() const { return m_pUserData; }
    // A new channel (owned by the caller) or null; channelIndex -1 takes any voice.
    class CSoundChannel* Play(bool paused, int channelIndex = -1);

    uint32_t GetMode() const { return m_uMode; }
    int GetChannels() const { return m_iChannels; }
    int GetRate() const { return m_iRate; }
    size_t GetFrames() const { return m_samples.size() / (m_iChannels > 0 ? m_iChannels : 1); }
    size_t GetDataBytes() const { return m_samples.size() * sizeof(int16_t); }
    const std::vector<int16_t>& GetSamples() const { return m_samples; }
    CSoundSystem* GetSystem() const { return m_pSystem; }

private:
    friend class CSoundSystem;
    friend class CSoundChannel;
    CSound(CSoundSystem* system, std::string name, uint32_t mode, int channels, int rate,
           std::vector<int16_t> samples);

    CSoundSystem* m_pSystem;
    std::string m_strName;
    uint32_t m_uMode;
    int m_iChannels;
    int m_iRate;
    std::vector<int16_t> m_samples;
    uint32_t m_uBuffer = 0; // device buffer, made on the first play
    void* m_pUserData = nullptr;
};

class CSoundChannel {
public:
    ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // The sound playing on the channel; null once it has ended or was stopped.
    CSound* GetSound() const;
    CSound* GetCurrentSound() const { return GetSound(); }
    bool SetChannelGroup(CSoundChannelGroup* group);
    CSoundChannelGroup* GetChannelGroup() const { return m_pGroup; }
    bool Stop();
    bool SetPaused(bool paused);
    bool GetPaused() const { return m_bPaused; }
    bool IsPlaying() const;
    bool SetVolume(float volume);
    float GetVolume() const;
    // In Hz; the sound's own rate until set.
    bool SetFrequency(float frequency);
    float GetFrequency() const;
    // 0 most important .. 256 least.
    bool SetPriority(int priority);
    int GetPriority() const { return m_iPriority; }
    bool Set3DAttributes(const float position[3], const float velocity[3]);
    bool Set3DMinMaxDistance(float minDistance, float maxDistance);
    uint32_t GetMode() const;
    bool SetUserData(void* data);
    void* GetUserData() const { return m_pUserData; }
    // The gain handed to the device: volume x the group volumes above.
    float GetEffectiveGain() const;

private:
    friend class CSoundSystem;
    friend class CSoundChannelGroup;
    CSoundChannel(CSoundSystem* system, CSound* sound, uint32_t voice, bool paused);
    bool Live() const { return m_pSound != nullptr && m_uVoice != 0; }
    void ApplyGain();
    // The voice ended or was taken: the channel is left without sound.
    void Detach();
    bool Report(bool ok, int errorCode) const;

    CSoundSystem* m_pSystem;
    CSound* m_pSound;
    uint32_t m_uVoice;
    CSoundChannelGroup* m_pGroup = nullptr;
    bool m_bPaused;
    float m_fVolume = 1.0f;
    float m_fFrequency;
    int m_iPriority = 128;
    uint64_t m_uStartOrder = 0;
    // Stream state: the next frame to queue.
    size_t m_uStreamFrame = 0;
    std::vector<uint32_t> m_streamBuffers;
    void* m_pUserData = nullptr;
};

class CSoundChannelGroup {
public:
    ~CSoundChannelGroup();
    CSoundChannelGroup(const CSoundChannelGroup&) = delete;
    CSoundChannelGroup& operator=(const CSoundChannelGroup&) = delete;

    bool SetVolume(float volume);
    float GetVolume() const;
    // Makes child a group below this one (its channels then follow this
    // group's volume too).
    bool AddGroup(CSoundChannelGroup* child);
    const std::string& GetName() const { return m_strName; }
    CSoundChannelGroup* GetParent() const { return m_pParent; }
    // Product of this group's volume and those above it.
    float GetEffectiveVolume() const;

private:
    friend class CSoundSystem;
    CSoundChannelGroup(CSoundSystem* system, std::string name);

    CSoundSystem* m_pSystem;
    std::string m_strName;
    float m_fVolume = 1.0f;
    CSoundChannelGroup* m_pParent = nullptr;
};

} // namespace Sdk
