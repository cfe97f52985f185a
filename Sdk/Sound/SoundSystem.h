#pragma once
// Sdk::CSoundSystem: the program's one sound system, over the device layer of
// SoundBackend.h (OpenAL Soft). It is created, started from the settings of a
// "System" configuration node, updated every frame, stopped and released; it
// keeps the text of its last result for the callers' logs, sets the 3D
// listener and creates sounds, channels and channel groups (Sound.h).
//
// Without an output device the system is created but not started: its master
// channel group is null and its last result says why, so the sound manager
// falls back to silence.
//
// Sounds may be created (decoded) on any thread; everything else runs on the
// main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Sdk/Common/NonCopyable.h"
#include "Sdk/Sound/Sound.h"
#include "Sdk/Sound/SoundBackend.h"

namespace Sdk {

class CDataTree;

// One plugin of "Plugins/List" (kept for the configuration's sake: the
// device layer loads no plugins).
struct CSoundPluginInfo {
    std::string strFileName;
    int iType = -1; // "OUTPUT" 0, "CODEC" 1, "DSP" 2
    int iIndex = 0;
};

// One listener of "Listeners".
struct CSoundListener {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float forward[3] = {0.0f, 1.0f, 0.0f};
    float up[3] = {0.0f, 0.0f, 1.0f};
};

// The start-up settings; -1 leaves the library's choice.
class CSoundSystemSettings {
public:
    CSoundSystemSettings() { Reset(); }
    void Reset();
    // Reads the "System" node (null: Reset).
    void Read(const CDataTree* node);

    int iOutputType;
    int iSampleRate;
    int iFormat;
    int iOutputChannels;
    int iMaxInputChannels;
    int iResampler;
    int iDriver;
    int iDSPBufferLength;
    int iDSPBufferCount;
    int iMinHardware2D;
    int iMaxHardware2D;
    int iMinHardware3D;
    int iMaxHardware3D;
    std::string strPluginPath;
    std::vector<CSoundPluginInfo> plugins;
    int iMaxVirtualChannels;
    int iInitFlags;
    void* pExtraDriverData;
    int iSpeakerMode;
    float fDopplerScale;
    float fDistanceFactor;
    float fRolloffScale;
    std::vector<CSoundListener> listeners;
    int iStreamBufferMs;
};

// Name tables of the configuration: name -> value.
struct CSoundName {
    const char* pName;
    uint32_t uValue;
};
const std::vector<CSoundName>& GetSoundOutputTypeNames();
const std::vector<CSoundName>& GetSoundFormatNames();
const std::vector<CSoundName>& GetSoundSpeakerModeNames();
const std::vector<CSoundName>& GetSoundResamplerNames();
const std::vector<CSoundName>& GetSoundInitFlagNames();
const std::vector<CSoundName>& GetSoundModeNames();
// OR of the values of the recognised names of a "(A,B)" list; 0 when none.
uint32_t ReadSoundNameList(const CDataTree& node, const std::vector<CSoundName>& table);

class CSoundSystem : public CNonCopyable {
public:
    // Output types with a meaning here.
    static constexpr int OUTPUT_AUTODETECT = 0;
    static constexpr int OUTPUT_NOSOUND = 2;
    static constexpr int OUTPUT_WAVWRITER = 3;
    // Voices when "System/NbMaxVirtualChannels" is absent.
    static constexpr int DEFAULT_MAX_CHANNELS = 128;

    CSoundSystem();
    virtual ~CSoundSystem();

    // Creates the system (no device yet).
    bool Create();
    // Opens the device; maxChannels and flags -1 take the defaults.
    bool Start(int maxChannels, int flags, void* extraDriverData);
    bool Stop();
    bool Release();
    // Per frame: ended voices leave their channels, streams refill.
    bool Update();
    bool Init(const CSoundSystemSettings& settings);

    bool SetOutput(int type);
    int GetOutput();
    bool SetSoftwareFormat(int sampleRate, int format, int outputChannels, int maxInputChannels, int resampler);
    int GetNumDrivers();
    std::string GetDriverName(int index);
    bool SetDriver(int index);
    bool SetDSPBufferSize(int length, int count);
    bool SetHardwareChannels(int min2D, int max2D, int min3D, int max3D);
    bool SetPluginPath(const std::string& path);
    bool LoadPlugin(const std::string& fileName, int& type, int& index);
    bool SetSpeakerMode(int mode);
    bool Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    // Listeners are numbered from 0; the device hears listener 0.
    bool SetListenerAttributes(int index, const float position[3], const float velocity[3],
                               const float forward[3], const float up[3]);
    bool SetStreamBufferSize(int size, int unit);
    void* GetOutputHandle();
    int GetRecordNumDrivers();
    std::string GetRecordDriverName(int index);
    // Decoded bytes held now and at most; true.
    bool GetMemoryStats(int& current, int& peak) const;
    bool IsStarted() const { return m_bStarted; }
    bool IsCreated() const { return m_pBackend != nullptr; }
    std::string GetLastResult() const;
    std::string GetLastErrorText() const { return GetLastResult(); }
    int GetListenerCount() const { return m_iListenerCount; }
    const std::string& GetDeviceName() const { return m_strDeviceName; }

    // Sounds: decoded from a file path, or from data in memory (OPEN_MEMORY
    // with the length in createInfo). Null on failure.
    CSound* CreateSound(const char* nameOrData, uint32_t mode, const CSoundCreateInfo* createInfo = nullptr);
    CSound* CreateSound(const std::string& name, uint32_t mode, const CSoundCreateInfo* createInfo = nullptr);
    CSoundChannel* PlaySound(CSound* sound, bool paused, int channelIndex = -1);
    CSoundChannelGroup* CreateChannelGroup(const std::string& name);
    // Kept by the system; null unless started.
    CSoundChannelGroup* GetMasterChannelGroup();

    // Stores the outcome of a call: true for SOUND_OK.
    bool CheckResult(int result);
    static const char* GetResultText(int result);

    CSoundBackend* GetBackend() const { return m_pBackend.get(); }

    // Test hook: makes the backend of the systems created afterwards (an
    // empty function restores the OpenAL Soft backend).
    static void SetBackendFactoryForTests(std::function<CSoundBackend*()> factory);

private:
    friend class CSound;
    friend class CSoundChannel;
    friend class CSoundChannelGroup;

    bool NeedCreated();
    bool NeedStarted();
    void SetLastResult(const std::string& text);
    void ForgetMaster();
    // A voice for a new channel of that priority: a free one, or one taken
    // from the least important playing channel (null when none is less
    // important).
    uint32_t AcquireVoice(int priority);
    void ReleaseVoice(uint32_t voice);
    void OnSoundDeleted(CSound* sound);
    void OnChannelDeleted(CSoundChannel* channel);
    void OnGroupDeleted(CSoundChannelGroup* group);
    void OnGroupVolumeChanged();
    bool UploadSound(CSound* sound);
    void RefillStream(CSoundChannel* channel);
    void AddDecodedBytes(int64_t bytes) const;
    // The name at index (at most limit characters); empty and an invalid
    // parameter outside the list.
    std::string PickDeviceName(const std::vector<std::string>& names, int index, size_t limit);

    std::unique_ptr<CSoundBackend> m_pBackend;
    bool m_bStarted = false;
    mutable std::mutex m_resultMutex;
    std::string m_strLastResult;
    int m_iListenerCount = 0;
    std::unique_ptr<CSoundChannelGroup> m_pMaster;
    int m_iOutputType = -1;
    int m_iDriver = -1;
    int m_iSampleRate = -1;
    int m_iMaxVoices = 0;
    std::string m_strDeviceName;
    std::string m_strPluginPath;
    std::vector<uint32_t> m_freeVoices;
    int m_iVoicesMade = 0;
    std::set<CSoundChannel*> m_channels;
    std::set<CSoundChannelGroup*> m_groups;
    mutable std::mutex m_soundsMutex;
    std::set<CSound*> m_sounds;
    uint64_t m_uPlayCount = 0;
    mutable std::atomic<int64_t> m_iMemoryCurrent{0};
    mutable std::atomic<int64_t> m_iMemoryPeak{0};
};

} // namespace Sdk
