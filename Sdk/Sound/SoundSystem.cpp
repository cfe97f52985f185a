#include "Sdk/Sound/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundDecoder.h"

namespace Sdk {

namespace {

constexpr const char* kSoundOkText = "Sound system is working fine";
constexpr const char* kSoundNotCreatedText = "Sound system has not been initialized";
constexpr const char* kSoundAlreadyCreatedText = "Sound system is already initialized";
constexpr const char* kSoundNotStartedText = "Sound system has not been started";
constexpr const char* kSoundAlreadyStartedText = "Sound system is already started";
constexpr const char* kSoundAlreadyStoppedText = "Sound system is already stopped";
constexpr const char* kSoundNotStoppedText = "Sound system has not been stopped";
constexpr const char* kSoundAlreadyReleasedText = "Sound system is already released";

std::function<CSoundBackend*()>& SoundBackendFactory() {
    static std::function<CSoundBackend*()> factory;
    return factory;
}

int ReadSoundInt(const CDataTree& node, const char* key) {
    const CDataTree* child = node.FindChild(key);
    return child != nullptr ? child->GetValueInt32() : -1;
}

float ReadSoundFloat(const CDataTree& node, const char* key) {
    const CDataTree* child = node.FindChild(key);
    return child != nullptr ? child->GetValueFloat() : -1.0f;
}

int ReadSoundNames(const CDataTree& node, const char* key, const std::vector<CSoundName>& table) {
    const CDataTree* child = node.FindChild(key);
    return child != nullptr ? static_cast<int>(ReadSoundNameList(*child, table)) : -1;
}

void ReadSoundVector(const CDataTree& node, const char* key, float out[3]) {
    const CDataTree* child = node.FindChild(key);
    if (child == nullptr) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    const CFloat3 v = child->GetValueVector3();
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

// ------------------------------------------------------------ Name tables

const std::vector<CSoundName>& GetSoundOutputTypeNames() {
    static const std::vector<CSoundName> names = {
        {"AUTODETECT", 0}, {"UNKNOWN", 1}, {"NOSOUND", 2}, {"WAVWRITER", 3},     {"DSOUND", 6},
        {"WINMM", 7},      {"ASIO", 8},    {"OSS", 9},     {"ALSA", 10},         {"ESD", 11},
        {"SOUNDMANAGER", 12}, {"COREAUDIO", 13}, {"XBOX", 14}, {"PS2", 15},       {"GC", 17}};
    return names;
}

const std::vector<CSoundName>& GetSoundFormatNames() {
    static const std::vector<CSoundName> names = {
        {"NONE", 0}, {"PCM8", 1},    {"PCM16", 2},    {"PCM24", 3}, {"PCM32", 4}, {"PCMFLOAT", 5},
        {"GCADPCM", 6}, {"IMAADPCM", 7}, {"VAG", 8}, {"XMA", 9},   {"MPEG", 10}};
    return names;
}

const std::vector<CSoundName>& GetSoundSpeakerModeNames() {
    static const std::vector<CSoundName> names = {{"RAW", 0},      {"MONO", 1},      {"STEREO", 2},
                                                  {"QUAD", 3},     {"SURROUND", 4},  {"POINT_5_1", 5},
                                                  {"POINT_7_1", 6}, {"PROLOGIC", 7}};
    return names;
}

const std::vector<CSoundName>& GetSoundResamplerNames() {
    static const std::vector<CSoundName> names = {
        {"NO_INTERPOLATION", 0}, {"LINEAR", 1}, {"CUBIC", 2}, {"SPLINE", 3}};
    return names;
}

const std::vector<CSoundName>& GetSoundInitFlagNames() {
    static const std::vector<CSoundName> names = {{"NORMAL", 0},
                                                  {"STREAM_FROM_UPDATE", 1},
                                                  {"RIGHT_HANDED_3D", 2},
                                                  {"DISABLE_SOFTWARE", 4},
                                                  {"DSOUND_HRTF_NONE", 512},
                                                  {"DSOUND_HRTF_LIGHT", 1024},
                                                  {"DSOUND_HRTF_FULL", 2048},
                                                  {"PS2_DISABLE_CORE0_REVERB", 0x10000},
                                                  {"PS2_DISABLE_CORE1_REVERB", 0x20000},
                                                  {"PS2_DONT_USE_SCRATCH_PAD", 0x40000},
                                                  {"XBOX_REMOVE_HEAD_ROOM", 0x100000}};
    return names;
}

const std::vector<CSoundName>& GetSoundModeNames() {
    static const std::vector<CSoundName> names = {
        {"DEFAULT", 0x0},          {"LOOP_OFF", 0x1},           {"LOOP_NORMAL", 0x2},
        {"LOOP_BIDI", 0x4},        {"D2D", 0x8},                {"D3D", 0x10},
        {"HARDWARE", 0x20},        {"SOFTWARE", 0x40},          {"CREATE_STREAM", 0x80},
        {"CREATE_SAMPLE", 0x100},  {"CREATE_COMPRESSED_SAMPLE", 0x200}, {"OPEN_USER", 0x400},
        {"OPEN_MEMORY", 0x800},    {"OPEN_RAW", 0x1000},        {"OPEN_ONLY", 0x2000},
        {"ACCURATE_TIME", 0x4000}, {"MPEG_SEARCH", 0x8000},     {"NON_BLOCKING", 0x10000},
        {"UNIQUE", 0x20000},       {"D3D_HEAD_RELATIVE", 0x40000}, {"D3D_WORLD_RELATIVE", 0x80000},
        {"D3D_LOG_ROLLOFF", 0x100000}, {"D3D_LINEAR_ROLLOFF", 0x200000}, {"D3D_CUSTOM_ROLLOFF", 0x4000000},
        {"CDDA_FORCE_ASPI", 0x400000}, {"CDDA_JITTER_CORRECT", 0x800000}, {"UNICODE", 0x1000000},
        {"IGNORE_TAGS", 0x2000000}, {"LOW_MEM", 0x8000000}};
    return names;
}

uint32_t ReadSoundNameList(const CDataTree& node, const std::vector<CSoundName>& table) {
    std::vector<std::string> items;
    node.GetValueList(items);
    uint32_t value = 0;
    for (const std::string& item : items) {
        for (const CSoundName& name : table) {
            if (item == name.pName) {
                value |= name.uValue;
                break;
            }
        }
    }
    return value;
}

// ------------------------------------------------------------ Settings

void CSoundSystemSettings::Reset() {
    iOutputType = iSampleRate = iFormat = iOutputChannels = iMaxInputChannels = iResampler = -1;
    iDriver = iDSPBufferLength = iDSPBufferCount = -1;
    iMinHardware2D = iMaxHardware2D = iMinHardware3D = iMaxHardware3D = -1;
    strPluginPath = ".";
    iMaxVirtualChannels = iInitFlags = -1;
    pExtraDriverData = nullptr;
    iSpeakerMode = -1;
    fDopplerScale = fDistanceFactor = fRolloffScale = -1.0f;
    listeners.assign(1, CSoundListener());
    iStreamBufferMs = -1;
}

void CSoundSystemSettings::Read(const CDataTree* node) {
    Reset();
    if (node == nullptr) return;
    const CDataTree& n = *node;
    iOutputType = ReadSoundNames(n, "Output/Type", GetSoundOutputTypeNames());
    iSampleRate = ReadSoundInt(n, "SoftwareFormat/SoundcardOutputFormatSampleRate");
    iFormat = ReadSoundNames(n, "SoftwareFormat/SoundcardOutputFormat", GetSoundFormatNames());
    iOutputChannels = ReadSoundInt(n, "SoftwareFormat/SoundcardNbOutputChannels");
    iMaxInputChannels = ReadSoundInt(n, "SoftwareFormat/SoundcardNbMaxInputChannels");
    iResampler = -1;
    if (const CDataTree* resampler = n.FindChild("SoftwareFormat/DSPResampler")) {
        const std::string text = resampler->GetValueString();
        for (const CSoundName& name : GetSoundResamplerNames())
            if (text == name.pName) iResampler = static_cast<int>(name.uValue);
    }
    iDriver = ReadSoundInt(n, "Driver/Index");
    iDSPBufferLength = ReadSoundInt(n, "DSPBufferSize/Length");
    iDSPBufferCount = ReadSoundInt(n, "DSPBufferSize/Count");
    iMinHardware2D = ReadSoundInt(n, "MinMaxHWChannels/NbMinHardwareVoices2D");
    iMaxHardware2D = ReadSoundInt(n, "MinMaxHWChannels/NbMaxHardwareVoices2D");
    iMinHardware3D = ReadSoundInt(n, "MinMaxHWChannels/NbMinHardwareVoices3D");
    iMaxHardware3D = ReadSoundInt(n, "MinMaxHWChannels/NbMaxHardwareVoices3D");
    if (const CDataTree* path = n.FindChild("Plugins/Path")) strPluginPath = path->GetValueString();
    plugins.clear();
    if (const CDataTree* list = n.FindChild("Plugins/List")) {
        for (const auto& child : list->GetChildren()) {
            CSoundPluginInfo info;
            info.strFileName = child->GetChildStringOrEmpty("name");
            const std::string type = child->GetChildStringOrEmpty("type");
            info.iType = type == "OUTPUT" ? 0 : type == "CODEC" ? 1 : type == "DSP" ? 2 : -1;
            info.iIndex = child->GetChildInt("index", 0);
            plugins.push_back(info);
        }
    }
    iMaxVirtualChannels = ReadSoundInt(n, "System/NbMaxVirtualChannels");
    iInitFlags = ReadSoundNames(n, "System/Init", GetSoundInitFlagNames());
    iSpeakerMode = ReadSoundNames(n, "Speaker/Mode", GetSoundSpeakerModeNames());
    fDopplerScale = ReadSoundFloat(n, "Settings3D/DopplerScale");
    fDistanceFactor = ReadSoundFloat(n, "Settings3D/DistanceFactor");
    fRolloffScale = ReadSoundFloat(n, "Settings3D/RolloffScale");
    if (const CDataTree* list = n.FindChild("Listeners")) {
        listeners.clear();
        for (const auto& child : list->GetChildren()) {
            CSoundListener listener;
            ReadSoundVector(*child, "Position", listener.position);
            ReadSoundVector(*child, "Velocity", listener.velocity);
            ReadSoundVector(*child, "At", listener.forward);
            ReadSoundVector(*child, "Up", listener.up);
            listeners.push_back(listener);
        }
    }
    iStreamBufferMs = ReadSoundInt(n, "StreamFileBufferSize/Ms");
}

// ------------------------------------------------------------ System

CSoundSystem::CSoundSystem() : m_strLastResult(kSoundOkText) {}

CSoundSystem::~CSoundSystem() {
    if (m_pBackend) Release();
}

void CSoundSystem::SetBackendFactoryForTests(std::function<CSoundBackend*()> factory) {
    SoundBackendFactory() = std::move(factory);
}

const char* CSoundSystem::GetResultText(int result) {
    switch (result) {
    case SOUND_OK: return "No errors.";
    case SOUND_ERR_OUTPUT_INIT: return "Error initializing output device.";
    case SOUND_ERR_OUTPUT_NODRIVERS: return "The output device asked for is not available.";
    case SOUND_ERR_FILE_NOTFOUND: return "File not found.";
    case SOUND_ERR_FORMAT: return "Unsupported file or audio format.";
    case SOUND_ERR_INVALID_PARAM: return "An invalid parameter was passed to this function.";
    case SOUND_ERR_INVALID_HANDLE: return "An invalid object handle was used.";
    case SOUND_ERR_MEMORY: return "Not enough memory or resources.";
    case SOUND_ERR_CHANNEL_ALLOC: return "Error trying to allocate a channel.";
    case SOUND_ERR_UNSUPPORTED: return "A command issued was not supported by this object.";
    case SOUND_ERR_PLUGIN: return "An unspecified error has been returned from a plugin.";
    case SOUND_ERR_CHANNEL_STOLEN: return "The channel has been stolen by a more important sound.";
    case SOUND_ERR_OUTPUT_FORMAT: return "The output device does not support this format.";
    default: return "Unknown error.";
    }
}

bool CSoundSystem::CheckResult(int result) {
    SetLastResult(result == SOUND_OK ? kSoundOkText : GetResultText(result));
    return result == SOUND_OK;
}

void CSoundSystem::SetLastResult(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_resultMutex);
    m_strLastResult = text;
}

std::string CSoundSystem::GetLastResult() const {
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_strLastResult;
}

bool CSoundSystem::NeedCreated() {
    if (m_pBackend) return true;
    SetLastResult(kSoundNotCreatedText);
    return false;
}

bool CSoundSystem::NeedStarted() {
    if (m_bStarted) return true;
    SetLastResult(kSoundNotStartedText);
    return false;
}

void CSoundSystem::ForgetMaster() {
    if (m_pMaster) {
        CSoundChannelGroup* master = m_pMaster.release();
        delete master;
    }
}

bool CSoundSystem::Create() {
    if (m_pBackend) {
        SetLastResult(kSoundAlreadyCreatedText);
        return false;
    }
    m_bStarted = false;
    m_iListenerCount = 0;
    ForgetMaster();
    const auto& factory = SoundBackendFactory();
    m_pBackend.reset(factory ? factory() : CreateOpenALSoundBackend());
    return CheckResult(m_pBackend ? SOUND_OK : SOUND_ERR_MEMORY);
}

bool CSoundSystem::Start(int maxChannels, int flags, void* /*extraDriverData*/) {
    if (!NeedCreated()) return false;
    if (m_bStarted) {
        SetLastResult(kSoundAlreadyStartedText);
        return false;
    }
    (void)flags; // no init flag changes the device layer
    CSoundBackendConfig config;
    config.iOutputType = m_iOutputType;
    config.iDriver = m_iDriver;
    config.iSampleRate = m_iSampleRate;
    config.iMaxVoices = maxChannels > 0 ? maxChannels : DEFAULT_MAX_CHANNELS;
    const int result = m_pBackend->Open(config);
    if (result == SOUND_OK) {
        m_bStarted = true;
        m_iMaxVoices = std::max(1, m_pBackend->GetMaxVoices());
        m_iVoicesMade = 0;
        m_strDeviceName = m_pBackend->GetOpenDeviceName();
    }
    return CheckResult(result);
}

bool CSoundSystem::Stop() {
    if (!m_bStarted) {
        SetLastResult(kSoundAlreadyStoppedText);
        return false;
    }
    for (CSoundChannel* channel : m_channels) channel->Detach();
    for (uint32_t voice : m_freeVoices) m_pBackend->DeleteVoice(voice);
    m_freeVoices.clear();
    m_iVoicesMade = 0;
    {
        std::lock_guard<std::mutex> lock(m_soundsMutex);
        for (CSound* sound : m_sounds) {
            m_pBackend->DeleteBuffer(sound->m_uBuffer);
            sound->m_uBuffer = 0;
        }
    }
    m_pBackend->Close();
    m_bStarted = false;
    m_strDeviceName.clear();
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::Release() {
    ForgetMaster();
    if (m_bStarted) {
        if (!Stop()) return false;
        if (m_bStarted) {
            SetLastResult(kSoundNotStoppedText);
            return false;
        }
    }
    if (!m_pBackend) {
        SetLastResult(kSoundAlreadyReleasedText);
        return false;
    }
    // What is left over belongs to no system any more.
    for (CSoundChannel* channel : m_channels) channel->m_pSystem = nullptr;
    m_channels.clear();
    for (CSoundChannelGroup* group : m_groups) group->m_pSystem = nullptr;
    m_groups.clear();
    {
        std::lock_guard<std::mutex> lock(m_soundsMutex);
        for (CSound* sound : m_sounds) sound->m_pSystem = nullptr;
        m_sounds.clear();
    }
    m_pBackend.reset();
    m_bStarted = false;
    SetLastResult(std::string());
    m_iListenerCount = 0;
    return true;
}

bool CSoundSystem::Update() {
    if (!NeedStarted()) return false;
    m_pBackend->Update();
    std::vector<CSoundChannel*> ended;
    for (CSoundChannel* channel : m_channels) {
        if (!channel->Live()) continue;
        if (channel->m_pSound->m_uMode & SoundMode::CREATE_STREAM) RefillStream(channel);
        if (m_pBackend->GetVoiceState(channel->m_uVoice) == CSoundBackend::VOICE_STOPPED) ended.push_back(channel);
    }
    for (CSoundChannel* channel : ended) channel->Detach();
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::Init(const CSoundSystemSettings& settings) {
    if (m_pBackend) {
        SetLastResult(kSoundAlreadyCreatedText);
        return false;
    }
    CLog* log = CLog::GetCurrent();
    if (log != nullptr) log->WriteSeparator();
    bool ok = Create();
    if (ok) {
        if (settings.iOutputType != -1) SetOutput(settings.iOutputType);
        if (settings.iSampleRate != -1 && settings.iFormat != -1 && settings.iOutputChannels != -1 &&
            settings.iMaxInputChannels != -1 && settings.iResampler != -1)
            SetSoftwareFormat(settings.iSampleRate, settings.iFormat, settings.iOutputChannels,
                              settings.iMaxInputChannels, settings.iResampler);
        if (settings.iDriver != -1) SetDriver(settings.iDriver);
        if (settings.iDSPBufferLength != -1 && settings.iDSPBufferCount != -1)
            SetDSPBufferSize(settings.iDSPBufferLength, settings.iDSPBufferCount);
        if (settings.iMinHardware2D != -1 && settings.iMaxHardware2D != -1 && settings.iMinHardware3D != -1 &&
            settings.iMaxHardware3D != -1)
            SetHardwareChannels(settings.iMinHardware2D, settings.iMaxHardware2D, settings.iMinHardware3D,
                                settings.iMaxHardware3D);
        if (settings.strPluginPath != "-1") SetPluginPath(settings.strPluginPath);
        if (settings.iSpeakerMode != -1) SetSpeakerMode(settings.iSpeakerMode);
        for (const CSoundPluginInfo& plugin : settings.plugins) {
            int type = plugin.iType;
            int index = plugin.iIndex;
            LoadPlugin(plugin.strFileName, type, index);
        }
        ok = Start(settings.iMaxVirtualChannels, settings.iInitFlags, settings.pExtraDriverData);
    }
    if (ok) {
        if (settings.fDopplerScale != -1.0f && settings.fDistanceFactor != -1.0f && settings.fRolloffScale != -1.0f)
            Set3DSettings(settings.fDopplerScale, settings.fDistanceFactor, settings.fRolloffScale);
        // Listeners are numbered from 0.
        int index = 0;
        for (const CSoundListener& listener : settings.listeners)
            SetListenerAttributes(index++, listener.position, listener.velocity, listener.forward, listener.up);
        if (settings.iStreamBufferMs != -1) SetStreamBufferSize(settings.iStreamBufferMs, SOUND_TIMEUNIT_MS);
        CheckResult(SOUND_OK);
    }
    if (log != nullptr) log->WriteSeparator();
    return ok;
}

bool CSoundSystem::SetOutput(int type) {
    if (!NeedCreated()) return false;
    if (m_bStarted) return CheckResult(SOUND_ERR_UNSUPPORTED);
    m_iOutputType = type;
    return CheckResult(SOUND_OK);
}

int CSoundSystem::GetOutput() {
    if (!NeedCreated()) return -1;
    CheckResult(SOUND_OK);
    return m_iOutputType < 0 ? OUTPUT_AUTODETECT : m_iOutputType;
}

bool CSoundSystem::SetSoftwareFormat(int sampleRate, int format, int outputChannels, int maxInputChannels,
                                     int resampler) {
    if (!NeedCreated()) return false;
    (void)format;
    (void)outputChannels;
    (void)maxInputChannels;
    (void)resampler;
    if (m_bStarted) return CheckResult(SOUND_ERR_UNSUPPORTED);
    m_iSampleRate = sampleRate;
    return CheckResult(SOUND_OK);
}

int CSoundSystem::GetNumDrivers() {
    if (!NeedCreated()) return 0;
    CheckResult(SOUND_OK);
    return static_cast<int>(m_pBackend->GetDeviceNames().size());
}

std::string CSoundSystem::PickDeviceName(const std::vector<std::string>& names, int index, size_t limit) {
    if (index < 0 || index >= static_cast<int>(names.size())) {
        CheckResult(SOUND_ERR_INVALID_PARAM);
        return std::string();
    }
    CheckResult(SOUND_OK);
    return names[index].substr(0, limit);
}

std::string CSoundSystem::GetDriverName(int index) {
    if (!NeedCreated()) return std::string();
    return PickDeviceName(m_pBackend->GetDeviceNames(), index, 2047);
}

bool CSoundSystem::SetDriver(int index) {
    if (!NeedCreated()) return false;
    if (m_bStarted) return CheckResult(SOUND_ERR_UNSUPPORTED);
    m_iDriver = index;
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::SetDSPBufferSize(int length, int count) {
    if (!NeedCreated()) return false;
    return CheckResult(length > 0 && count > 0 ? SOUND_OK : SOUND_ERR_INVALID_PARAM);
}

bool CSoundSystem::SetHardwareChannels(int min2D, int max2D, int min3D, int max3D) {
    if (!NeedCreated()) return false;
    (void)min2D;
    (void)max2D;
    (void)min3D;
    (void)max3D;
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::SetPluginPath(const std::string& path) {
    if (!NeedCreated()) return false;
    m_strPluginPath = path;
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::LoadPlugin(const std::string& fileName, int& type, int& index) {
    if (!NeedCreated()) return false;
    (void)fileName;
    (void)type;
    (void)index;
    // The device layer has no plugins.
    return CheckResult(SOUND_ERR_PLUGIN);
}

bool CSoundSystem::SetSpeakerMode(int mode) {
    if (!NeedCreated()) return false;
    (void)mode; // the device chooses its own speaker layout
    if (m_bStarted) return CheckResult(SOUND_ERR_UNSUPPORTED);
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
    if (!NeedStarted()) return false;
    m_pBackend->Set3DSettings(dopplerScale, distanceFactor, rolloffScale);
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::SetListenerAttributes(int index, const float position[3], const float velocity[3],
                                         const float forward[3], const float up[3]) {
    if (!NeedStarted()) return false;
    if (index < 0) return CheckResult(SOUND_ERR_INVALID_PARAM);
    if (index >= m_iListenerCount) m_iListenerCount = index + 1;
    static const float zero[3] = {0.0f, 0.0f, 0.0f};
    static const float defaultForward[3] = {0.0f, 1.0f, 0.0f};
    static const float defaultUp[3] = {0.0f, 0.0f, 1.0f};
    // A direction of no length (the game's "no forward direction") keeps the default.
    const auto direction = [](const float* v, const float* fallback) {
        return v != nullptr && (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2])) > 1e-6f ? v : fallback;
    };
    if (index == 0)
        m_pBackend->SetListener(position ? position : zero, velocity ? velocity : zero,
                                direction(forward, defaultForward), direction(up, defaultUp));
    return CheckResult(SOUND_OK);
}

bool CSoundSystem::SetStreamBufferSize(int size, int unit) {
    if (!NeedStarted()) return false;
    return CheckResult(size > 0 && unit > 0 ? SOUND_OK : SOUND_ERR_INVALID_PARAM);
}

void* CSoundSystem::GetOutputHandle() {
    if (!NeedCreated()) return nullptr;
    CheckResult(SOUND_ERR_UNSUPPORTED);
    return nullptr;
}

int CSoundSystem::GetRecordNumDrivers() {
    if (!NeedStarted()) return 0;
    CheckResult(SOUND_OK);
    return static_cast<int>(m_pBackend->GetCaptureDeviceNames().size());
}

std::string CSoundSystem::GetRecordDriverName(int index) {
    if (!NeedStarted()) return std::string();
    return PickDeviceName(m_pBackend->GetCaptureDeviceNames(), index, 1023);
}

bool CSoundSystem::GetMemoryStats(int& current, int& peak) const {
    current = static_cast<int>(std::min<int64_t>(m_iMemoryCurrent.load(), 0x7FFFFFFF));
    peak = static_cast<int>(std::min<int64_t>(m_iMemoryPeak.load(), 0x7FFFFFFF));
    return true;
}

void CSoundSystem::AddDecodedBytes(int64_t bytes) const {
    const int64_t now = m_iMemoryCurrent.fetch_add(bytes) + bytes;
    int64_t peak = m_iMemoryPeak.load();
    while (now > peak && !m_iMemoryPeak.compare_exchange_weak(peak, now)) {
    }
}

// ------------------------------------------------------------ Creation

CSound* CSoundSystem::CreateSound(const char* nameOrData, uint32_t mode, const CSoundCreateInfo* createInfo) {
    if (!NeedStarted()) return nullptr;
    if (nameOrData == nullptr) {
        CheckResult(SOUND_ERR_INVALID_PARAM);
        return nullptr;
    }
    const bool mono = (mode & SoundMode::D3D) != 0;
    CSoundPcm pcm;
    int error = SOUND_OK;
    bool ok = false;
    std::string name;
    const CSoundCreateInfo::SInfo* info = createInfo != nullptr ? createInfo->GetInfo() : nullptr;
    if (mode & (SoundMode::OPEN_MEMORY | SoundMode::OPEN_RAW)) {
        if (info == nullptr || info->uLength == 0) {
            error = SOUND_ERR_INVALID_PARAM;
        } else if (mode & SoundMode::OPEN_RAW) {
            ok = CSoundDecoder::DecodeRaw(nameOrData, info->uLength, info->iNumChannels, info->iDefaultFrequency, mono,
                                          pcm, error);
        } else {
            ok = CSoundDecoder::DecodeMemory(nameOrData, info->uLength, mono, pcm, error);
        }
    } else {
        name = nameOrData;
        ok = CSoundDecoder::DecodeFile(name, mono, pcm, error);
    }
    CheckResult(ok ? SOUND_OK : error);
    if (!ok) return nullptr;
    auto* sound = new CSound(this, name, mode, pcm.iChannels, pcm.iRate, std::move(pcm.samples));
    AddDecodedBytes(static_cast<int64_t>(sound->GetDataBytes()));
    std::lock_guard<std::mutex> lock(m_soundsMutex);
    m_sounds.insert(sound);
    return sound;
}

CSound* CSoundSystem::CreateSound(const std::string& name, uint32_t mode, const CSoundCreateInfo* createInfo) {
    return CreateSound(name.c_str(), mode, createInfo);
}

void CSoundSystem::OnSoundDeleted(CSound* sound) {
    // Channels of the sound end with it.
    for (CSoundChannel* channel : m_channels)
        if (channel->m_pSound == sound) channel->Detach();
    if (m_pBackend && sound->m_uBuffer != 0) m_pBackend->DeleteBuffer(sound->m_uBuffer);
    sound->m_uBuffer = 0;
    AddDecodedBytes(-static_cast<int64_t>(sound->GetDataBytes()));
    std::lock_guard<std::mutex> lock(m_soundsMutex);
    m_sounds.erase(sound);
}

bool CSoundSystem::UploadSound(CSound* sound) {
    if (sound->m_uBuffer != 0 || (sound->m_uMode & SoundMode::CREATE_STREAM)) return true;
    if (sound->m_samples.empty()) return false;
    sound->m_uBuffer = m_pBackend->CreateBuffer(sound->m_samples.data(), sound->GetFrames(), sound->m_iChannels,
                                                sound->m_iRate);
    return sound->m_uBuffer != 0;
}

uint32_t CSoundSystem::AcquireVoice(int priority) {
    if (!m_freeVoices.empty()) {
        const uint32_t voice = m_freeVoices.back();
        m_freeVoices.pop_back();
        return voice;
    }
    if (m_iVoicesMade < m_iMaxVoices) {
        const uint32_t voice = m_pBackend->CreateVoice();
        if (voice != 0) {
            ++m_iVoicesMade;
            return voice;
        }
        m_iMaxVoices = m_iVoicesMade; // the device has no more
    }
    // Steal from the least important channel (the oldest of equals).
    CSoundChannel* victim = nullptr;
    for (CSoundChannel* channel : m_channels) {
        if (!channel->Live() || channel->m_iPriority < priority) continue;
        if (victim == nullptr || channel->m_iPriority > victim->m_iPriority ||
            (channel->m_iPriority == victim->m_iPriority && channel->m_uStartOrder < victim->m_uStartOrder))
            victim = channel;
    }
    if (victim == nullptr) return 0;
    victim->Detach();
    if (m_freeVoices.empty()) return 0;
    const uint32_t voice = m_freeVoices.back();
    m_freeVoices.pop_back();
    return voice;
}

void CSoundSystem::ReleaseVoice(uint32_t voice) {
    if (voice == 0 || !m_pBackend) return;
    m_pBackend->StopVoice(voice);
    m_pBackend->SetVoiceBuffer(voice, 0);
    m_freeVoices.push_back(voice);
}

CSoundChannel* CSoundSystem::PlaySound(CSound* sound, bool paused, int channelIndex) {
    (void)channelIndex; // any free voice
    if (sound == nullptr || !sound->IsValid() || sound->m_pSystem != this) return nullptr;
    if (!NeedStarted()) return nullptr;
    if (!UploadSound(sound)) {
        CheckResult(SOUND_ERR_MEMORY);
        return nullptr;
    }
    const uint32_t voice = AcquireVoice(128);
    if (voice == 0) {
        CheckResult(SOUND_ERR_CHANNEL_ALLOC);
        return nullptr;
    }
    auto* channel = new CSoundChannel(this, sound, voice, paused);
    channel->m_uStartOrder = ++m_uPlayCount;
    channel->m_pGroup = GetMasterChannelGroup();
    m_channels.insert(channel);
    const uint32_t mode = sound->m_uMode;
    const bool stream = (mode & SoundMode::CREATE_STREAM) != 0;
    m_pBackend->SetVoicePitch(voice, 1.0f);
    m_pBackend->SetVoiceLooping(voice, !stream && (mode & (SoundMode::LOOP_NORMAL | SoundMode::LOOP_BIDI)) != 0);
    const bool positional = (mode & SoundMode::D3D) != 0 && (mode & SoundMode::D3D_HEAD_RELATIVE) == 0;
    m_pBackend->SetVoiceRelative(voice, !positional);
    if (positional)
        m_pBackend->SetVoiceDistances(voice, 1.0f, 10000.0f, (mode & SoundMode::D3D_LINEAR_ROLLOFF) != 0);
    if (stream) {
        RefillStream(channel);
    } else {
        m_pBackend->SetVoiceBuffer(voice, sound->m_uBuffer);
    }
    channel->ApplyGain();
    if (!paused) m_pBackend->PlayVoice(voice);
    CheckResult(SOUND_OK);
    return channel;
}

void CSoundSystem::RefillStream(CSoundChannel* channel) {
    constexpr int kStreamBuffers = 4;
    CSound* sound = channel->m_pSound;
    const uint32_t voice = channel->m_uVoice;
    const size_t chunk = static_cast<size_t>(sound->m_iRate) / 4; // a quarter second per buffer
    for (uint32_t played = m_pBackend->UnqueuePlayedBuffer(voice); played != 0;
         played = m_pBackend->UnqueuePlayedBuffer(voice)) {
        m_pBackend->DeleteBuffer(played);
        channel->m_streamBuffers.erase(
            std::remove(channel->m_streamBuffers.begin(), channel->m_streamBuffers.end(), played),
            channel->m_streamBuffers.end());
    }
    const size_t frames = sound->GetFrames();
    const bool loop = (sound->m_uMode & (SoundMode::LOOP_NORMAL | SoundMode::LOOP_BIDI)) != 0;
    bool queued = false;
    while (static_cast<int>(channel->m_streamBuffers.size()) < kStreamBuffers && frames > 0) {
        if (channel->m_uStreamFrame >= frames) {
            if (!loop) break;
            channel->m_uStreamFrame = 0;
        }
        const size_t count = std::min(chunk > 0 ? chunk : frames, frames - channel->m_uStreamFrame);
        const uint32_t buffer = m_pBackend->CreateBuffer(
            sound->m_samples.data() + channel->m_uStreamFrame * sound->m_iChannels, count, sound->m_iChannels,
            sound->m_iRate);
        if (buffer == 0) break;
        m_pBackend->QueueVoiceBuffer(voice, buffer);
        channel->m_streamBuffers.push_back(buffer);
        channel->m_uStreamFrame += count;
        queued = true;
    }
    // A stream that ran dry while data was left starts again.
    if (queued && !channel->m_bPaused && m_pBackend->GetVoiceState(voice) == CSoundBackend::VOICE_STOPPED)
        m_pBackend->PlayVoice(voice);
}

CSoundChannelGroup* CSoundSystem::CreateChannelGroup(const std::string& name) {
    if (!NeedStarted()) return nullptr;
    auto* group = new CSoundChannelGroup(this, name);
    group->m_pParent = GetMasterChannelGroup();
    m_groups.insert(group);
    CheckResult(SOUND_OK);
    return group;
}

CSoundChannelGroup* CSoundSystem::GetMasterChannelGroup() {
    if (!NeedStarted()) return nullptr;
    if (!m_pMaster) {
        m_pMaster.reset(new CSoundChannelGroup(this, "master"));
        m_groups.insert(m_pMaster.get());
    }
    return m_pMaster.get();
}

void CSoundSystem::OnChannelDeleted(CSoundChannel* channel) {
    m_channels.erase(channel);
}

void CSoundSystem::OnGroupDeleted(CSoundChannelGroup* group) {
    m_groups.erase(group);
    for (CSoundChannelGroup* other : m_groups)
        if (other->m_pParent == group) other->m_pParent = group->m_pParent;
    CSoundChannelGroup* master = group == m_pMaster.get() ? nullptr : m_pMaster.get();
    for (CSoundChannel* channel : m_channels) {
        if (channel->m_pGroup == group) channel->m_pGroup = master;
    }
    OnGroupVolumeChanged();
}

void CSoundSystem::OnGroupVolumeChanged() {
    for (CSoundChannel* channel : m_channels) channel->ApplyGain();
}

} // namespace Sdk
