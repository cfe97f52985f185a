#pragma once
// A sound device for tests: it plays nothing, keeps what it was told and
// moves its voices on by a fixed step at each Update, so that lengths and
// ends are exact. Install it with Install(); systems created afterwards use
// it (the last one made is Last()).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Sdk/Sound/SoundBackend.h"

namespace Test {

class CFakeSoundBackend : public Sdk::CSoundBackend {
public:
    struct SBuffer {
        size_t frames = 0;
        int channels = 0;
        int rate = 0;
        std::vector<int16_t> samples;
    };
    struct SVoice {
        uint32_t buffer = 0;
        std::vector<uint32_t> queue;
        size_t played = 0; // buffers of the queue played
        int state = VOICE_INITIAL;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool looping = false;
        bool relative = false;
        float position[3] = {0.0f, 0.0f, 0.0f};
        float minDistance = 1.0f;
        float maxDistance = 10000.0f;
        double frame = 0.0; // play position in the current buffer
    };

    // Makes systems created afterwards use a new fake (refuse: its Open
    // fails, as without a device). Remove() restores OpenAL Soft.
    static void Install(bool refuse = false, int maxVoices = 0);
    static void Remove();
    static CFakeSoundBackend* Last();

    int Open(const Sdk::CSoundBackendConfig& config) override;
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    std::vector<std::string> GetDeviceNames() override { return {"Fake Output"}; }
    std::vector<std::string> GetCaptureDeviceNames() override { return {}; }
    std::string GetOpenDeviceName() const override { return m_bOpen ? "Fake Output" : std::string(); }
    int GetMaxVoices() const override { return m_iMaxVoices; }
    int GetOutputRate() const override { return 44100; }
    void Update() override;

    uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int rate) override;
    void DeleteBuffer(uint32_t buffer) override { m_buffers.erase(buffer); }
    uint32_t CreateVoice() override;
    void DeleteVoice(uint32_t voice) override { m_voices.erase(voice); }
    void SetVoiceBuffer(uint32_t voice, uint32_t buffer) override;
    void QueueVoiceBuffer(uint32_t voice, uint32_t buffer) override { m_voices[voice].queue.push_back(buffer); }
    uint32_t UnqueuePlayedBuffer(uint32_t voice) override;
    int GetQueuedBufferCount(uint32_t voice) override { return static_cast<int>(m_voices[voice].queue.size()); }
    void PlayVoice(uint32_t voice) override { m_voices[voice].state = VOICE_PLAYING; }
    void PauseVoice(uint32_t voice) override { m_voices[voice].state = VOICE_PAUSED; }
    void StopVoice(uint32_t voice) override;
    int GetVoiceState(uint32_t voice) override { return m_voices.count(voice) ? m_voices[voice].state : VOICE_STOPPED; }
    void SetVoiceGain(uint32_t voice, float gain) override { m_voices[voice].gain = gain; }
    void SetVoicePitch(uint32_t voice, float pitch) override { m_voices[voice].pitch = pitch; }
    void SetVoiceLooping(uint32_t voice, bool looping) override { m_voices[voice].looping = looping; }
    void SetVoiceRelative(uint32_t voice, bool relative) override { m_voices[voice].relative = relative; }
    void SetVoicePosition(uint32_t voice, const float position[3], const float velocity[3]) override;
    void SetVoiceDistances(uint32_t voice, float minDistance, float maxDistance, bool linear) override;
    void SetListener(const float position[3], const float velocity[3], const float forward[3],
                     const float up[3]) override;
    void Set3DSettings(float, float, float) override {}

    // Milliseconds a voice moves on at each Update.
    void SetStepMs(double ms) { m_dStepMs = ms; }
    const std::map<uint32_t, SVoice>& GetVoices() const { return m_voices; }
    const std::map<uint32_t, SBuffer>& GetBuffers() const { return m_buffers; }
    int GetPlayingCount() const;
    const float* GetListenerPosition() const { return m_listener; }

private:
    bool m_bRefuse = false;
    bool m_bOpen = false;
    int m_iMaxVoices = 0;
    int m_iWantedVoices = 0;
    uint32_t m_uNext = 1;
    double m_dStepMs = 0.0;
    float m_listener[3] = {0.0f, 0.0f, 0.0f};
    std::map<uint32_t, SBuffer> m_buffers;
    std::map<uint32_t, SVoice> m_voices;
};

} // namespace Test

namespace Test {
// Writes a sine tone (amplitude a quarter of full scale) as a 16-bit WAV
// file, or as Ogg Vorbis when the path ends in ".ogg". False on failure.
bool WriteTestTone(const std::string& path, double frequency, int milliseconds, int rate = 22050, int channels = 1);
} // namespace Test
