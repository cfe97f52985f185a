// The sound layer's device over OpenAL Soft: every AL and ALC call of the
// program is in this file. One device and one context; voices are AL
// sources, buffers AL buffers.
//
// Output types: NOSOUND (2) and WAVWRITER (3) select OpenAL Soft's "null"
// and "wave" drivers through ALSOFT_DRIVERS when the environment does not
// already choose a driver (the wave file itself is named by the OpenAL Soft
// configuration, "[wave] file"). Any other type wants a real device: a
// device that turns out to be the silent or the wave output is refused.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Sdk/Sound/SoundBackend.h"

namespace Sdk {

namespace {

constexpr int OUTPUT_NOSOUND = 2;
constexpr int OUTPUT_WAVWRITER = 3;
constexpr int DEFAULT_VOICES = 128;
constexpr const char* NULL_DEVICE_NAME = "No Output";
constexpr const char* WAVE_DEVICE_NAME = "Wave File Writer";

std::vector<std::string> SplitDeviceList(const ALCchar* list) {
    std::vector<std::string> names;
    if (list == nullptr) return names;
    while (*list != '\0') {
        names.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return names;
}

} // namespace

class CSoundBackendOpenAL final : public CSoundBackend {
public:
    ~CSoundBackendOpenAL() override { Close(); }

    int Open(const CSoundBackendConfig& config) override {
        if (m_pDevice != nullptr) return SOUND_OK;
        const bool silent = config.iOutputType == OUTPUT_NOSOUND;
        const bool wave = config.iOutputType == OUTPUT_WAVWRITER;
        if ((silent || wave) && std::getenv("ALSOFT_DRIVERS") == nullptr) {
            // Read once, when OpenAL Soft first initialises.
            setenv("ALSOFT_DRIVERS", silent ? "null" : "wave", 0);
        }
        std::string deviceName;
        if (config.iDriver >= 0) {
            std::vector<std::string> names = GetDeviceNames();
            if (config.iDriver < static_cast<int>(names.size())) deviceName = names[config.iDriver];
        }
        m_pDevice = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (m_pDevice == nullptr) return SOUND_ERR_OUTPUT_INIT;
        const std::string opened = GetOpenDeviceName();
        const bool isSilent = opened == NULL_DEVICE_NAME;
        const bool isWave = opened == WAVE_DEVICE_NAME;
        if ((isSilent && !silent) || (isWave && !wave) || ((silent || wave) && !isSilent && !isWave)) {
            // Not the output the configuration asked for.
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
            return SOUND_ERR_OUTPUT_NODRIVERS;
        }
        const int voices = config.iMaxVoices > 0 ? config.iMaxVoices : DEFAULT_VOICES;
        std::vector<ALCint> attributes = {ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices};
        if (config.iSampleRate > 0) {
            attributes.push_back(ALC_FREQUENCY);
            attributes.push_back(config.iSampleRate);
        }
        attributes.push_back(0);
        m_pContext = alcCreateContext(m_pDevice, attributes.data());
        if (m_pContext == nullptr || alcMakeContextCurrent(m_pContext) == ALC_FALSE) {
            if (m_pContext != nullptr) alcDestroyContext(m_pContext);
            m_pContext = nullptr;
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
            return SOUND_ERR_OUTPUT_INIT;
        }
        ALCint mono = 0;
        alcGetIntegerv(m_pDevice, ALC_MONO_SOURCES, 1, &mono);
        m_iMaxVoices = mono > 0 ? mono : voices;
        ALCint rate = 0;
        alcGetIntegerv(m_pDevice, ALC_FREQUENCY, 1, &rate);
        m_iRate = rate;
        m_bSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
        if (m_bSourceDistanceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alGetError();
        return SOUND_OK;
    }

    void Close() override {
        if (m_pDevice == nullptr) return;
        alcMakeContextCurrent(nullptr);
        if (m_pContext != nullptr) alcDestroyContext(m_pContext);
        m_pContext = nullptr;
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
    }

    bool IsOpen() const override { return m_pDevice != nullptr; }

    std::vector<std::string> GetDeviceNames() override {
        if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
            return SplitDeviceList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
        return SplitDeviceList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    }

    std::vector<std::string> GetCaptureDeviceNames() override {
        return SplitDeviceList(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER));
    }

    std::string GetOpenDeviceName() const override {
        if (m_pDevice == nullptr) return std::string();
        // The full name of an opened device ("Wave File Writer"); the plain
        // specifier may only give the library's name.
        const ALCchar* name = nullptr;
        if (alcIsExtensionPresent(m_pDevice, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
            name = alcGetString(m_pDevice, ALC_ALL_DEVICES_SPECIFIER);
        if (name == nullptr || *name == '\0') name = alcGetString(m_pDevice, ALC_DEVICE_SPECIFIER);
        return name != nullptr ? std::string(name) : std::string();
    }

    int GetMaxVoices() const override { return m_iMaxVoices; }
    int GetOutputRate() const override { return m_iRate; }

    uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int rate) override {
        if (m_pContext == nullptr || samples == nullptr || (channels != 1 && channels != 2) || rate <= 0)
            return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                     static_cast<ALsizei>(frames * channels * sizeof(int16_t)), rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        return buffer;
    }

    void DeleteBuffer(uint32_t buffer) override {
        if (m_pContext == nullptr || buffer == 0) return;
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
        alGetError();
    }

    uint32_t CreateVoice() override {
        if (m_pContext == nullptr) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcef(source, AL_ROLLOFF_FACTOR, m_fRolloff);
        return source;
    }

    void DeleteVoice(uint32_t voice) override {
        if (m_pContext == nullptr || voice == 0) return;
        ALuint name = voice;
        alSourceStop(name);
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
        alGetError();
    }

    void SetVoiceBuffer(uint32_t voice, uint32_t buffer) override { alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer)); }

    void QueueVoiceBuffer(uint32_t voice, uint32_t buffer) override {
        ALuint name = buffer;
        alSourceQueueBuffers(voice, 1, &name);
    }

    uint32_t UnqueuePlayedBuffer(uint32_t voice) override {
        ALint processed = 0;
        alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
        if (processed <= 0) return 0;
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice, 1, &buffer);
        return buffer;
    }

    int GetQueuedBufferCount(uint32_t voice) override {
        ALint queued = 0;
        alGetSourcei(voice, AL_BUFFERS_QUEUED, &queued);
        return queued;
    }

    void PlayVoice(uint32_t voice) override { alSourcePlay(voice); }
    void PauseVoice(uint32_t voice) override { alSourcePause(voice); }
    void StopVoice(uint32_t voice) override { alSourceStop(voice); }

    int GetVoiceState(uint32_t voice) override {
        ALint state = AL_INITIAL;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        switch (state) {
        case AL_PLAYING: return VOICE_PLAYING;
        case AL_PAUSED: return VOICE_PAUSED;
        case AL_STOPPED: return VOICE_STOPPED;
        default: return VOICE_INITIAL;
        }
    }

    void SetVoiceGain(uint32_t voice, float gain) override { alSourcef(voice, AL_GAIN, gain < 0.0f ? 0.0f : gain); }
    void SetVoicePitch(uint32_t voice, float pitch) override { alSourcef(voice, AL_PITCH, pitch > 0.0f ? pitch : 1.0f); }
    void SetVoiceLooping(uint32_t voice, bool looping) override { alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); }

    void SetVoiceRelative(uint32_t voice, bool relative) override {
        alSourcei(voice, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        if (relative) {
            alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSource3f(voice, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        }
    }

    void SetVoicePosition(uint32_t voice, const float position[3], const float velocity[3]) override {
        alSourcefv(voice, AL_POSITION, position);
        alSourcefv(voice, AL_VELOCITY, velocity);
    }

    void SetVoiceDistances(uint32_t voice, float minDistance, float maxDistance, bool linear) override {
        alSourcef(voice, AL_REFERENCE_DISTANCE, minDistance);
        alSourcef(voice, AL_MAX_DISTANCE, maxDistance);
        if (m_bSourceDistanceModel)
            alSourcei(voice, AL_DISTANCE_MODEL, linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }

    void SetListener(const float position[3], const float velocity[3], const float forward[3],
                     const float up[3]) override {
        if (m_pContext == nullptr) return;
        const float orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_VELOCITY, velocity);
        alListenerfv(AL_ORIENTATION, orientation);
        alGetError();
    }

    void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override {
        if (m_pContext == nullptr) return;
        if (dopplerScale >= 0.0f) alDopplerFactor(dopplerScale);
        // Distances are in scene units: the speed of sound follows the units per metre.
        if (distanceFactor > 0.0f) alSpeedOfSound(343.3f * distanceFactor);
        if (rolloffScale >= 0.0f) m_fRolloff = rolloffScale;
        alGetError();
    }

private:
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    int m_iMaxVoices = 0;
    int m_iRate = 0;
    float m_fRolloff = 1.0f;
    bool m_bSourceDistanceModel = false;
};

CSoundBackend* CreateOpenALSoundBackend() { return new CSoundBackendOpenAL(); }

} // namespace Sdk
