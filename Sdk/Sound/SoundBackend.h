#pragma once
// The device side of the kit's sound layer. Sdk::CSoundSystem and the sound,
// channel and channel-group objects reach the audio library only through
// this interface; the OpenAL Soft unit (Sdk/Sound/OpenAL) is the one real
// implementation. Every call runs on the main thread.
//
// Handles are small non-zero numbers (0 is "none"). A buffer holds decoded
// 16-bit PCM; a voice plays one buffer, or a queue of buffers for a stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sdk {

// Result codes of the sound layer; 0 is success. Their texts are given by
// Sdk::CSoundSystem::GetResultText.
enum ESoundResult : int {
    SOUND_OK = 0,
    SOUND_ERR_OUTPUT_INIT = 1,      // the output device could not be opened
    SOUND_ERR_OUTPUT_NODRIVERS = 2, // no output device at all
    SOUND_ERR_FILE_NOTFOUND = 3,
    SOUND_ERR_FORMAT = 4,           // the data could not be decoded
    SOUND_ERR_INVALID_PARAM = 5,
    SOUND_ERR_INVALID_HANDLE = 6,
    SOUND_ERR_MEMORY = 7,
    SOUND_ERR_CHANNEL_ALLOC = 8,    // no voice free, none could be stolen
    SOUND_ERR_UNSUPPORTED = 9,
    SOUND_ERR_PLUGIN = 10,
    SOUND_ERR_CHANNEL_STOLEN = 11,  // the channel's voice went to a more important sound
    SOUND_ERR_OUTPUT_FORMAT = 12,
    SOUND_RESULT_COUNT
};

// What the backend is asked to open.
struct CSoundBackendConfig {
    // Output type of the configuration ("Output/Type"): 2 NOSOUND opens the
    // library's silent output, 3 WAVWRITER its wave-file writer; any other
    // value wants a real device.
    int iOutputType = -1;
    int iDriver = -1;      // index into the device list, -1 the default device
    int iSampleRate = -1;  // -1: the library's choice
    int iMaxVoices = -1;   // -1: the library's choice
};

class CSoundBackend {
public:
    enum EVoiceState : int { VOICE_INITIAL = 0, VOICE_PLAYING = 1, VOICE_PAUSED = 2, VOICE_STOPPED = 3 };

    virtual ~CSoundBackend() = default;

    // Opens the output; SOUND_OK or the reason it could not.
    virtual int Open(const CSoundBackendConfig& config) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Names of the output devices (before or after Open).
    virtual std::vector<std::string> GetDeviceNames() = 0;
    virtual std::vector<std::string> GetCaptureDeviceNames() = 0;
    // The name of the opened device, empty when closed.
    virtual std::string GetOpenDeviceName() const = 0;
    // How many voices may exist at once (after Open).
    virtual int GetMaxVoices() const = 0;
    virtual int GetOutputRate() const = 0;
    // Called once per frame by the sound system.
    virtual void Update() {}

    // 16-bit interleaved samples; 0 on failure.
    virtual uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int rate) = 0;
    virtual void DeleteBuffer(uint32_t buffer) = 0;

    virtual uint32_t CreateVoice() = 0;
    virtual void DeleteVoice(uint32_t voice) = 0;
    // Binds one buffer (0: none) for a static sound.
    virtual void SetVoiceBuffer(uint32_t voice, uint32_t buffer) = 0;
    // Streams: append a buffer to the voice's queue; take back one played.
    virtual void QueueVoiceBuffer(uint32_t voice, uint32_t buffer) = 0;
    virtual uint32_t UnqueuePlayedBuffer(uint32_t voice) = 0;
    virtual int GetQueuedBufferCount(uint32_t voice) = 0;
    virtual void PlayVoice(uint32_t voice) = 0;
    virtual void PauseVoice(uint32_t voice) = 0;
    virtual void StopVoice(uint32_t voice) = 0;
    virtual int GetVoiceState(uint32_t voice) = 0;
    virtual void SetVoiceGain(uint32_t voice, float gain) = 0;
    virtual void SetVoicePitch(uint32_t voice, float pitch) = 0;
    virtual void SetVoiceLooping(uint32_t voice, bool looping) = 0;
    // A relative voice sits at the listener (2D sounds).
    virtual void SetVoiceRelative(uint32_t voice, bool relative) = 0;
    virtual void SetVoicePosition(uint32_t voice, const float position[3], const float velocity[3]) = 0;
    // Full gain up to minDistance, silence past maxDistance with linear
    // roll-off, inverse roll-off otherwise.
    virtual void SetVoiceDistances(uint32_t voice, float minDistance, float maxDistance, bool linear) = 0;

    virtual void SetListener(const float position[3], const float velocity[3], const float forward[3],
                             const float up[3]) = 0;
    virtual void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
};

// The OpenAL Soft backend (Sdk/Sound/OpenAL).
CSoundBackend* CreateOpenALSoundBackend();

} // namespace Sdk
