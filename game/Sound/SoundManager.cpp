// The game's sound manager: configuration, groups, loading and tickets. The
// playing side is in SoundManagerPlay.cpp.

#include "game/Sound/SoundManager.h"

#include <cmath>
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/MT/Mutex.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Memory/Pool.h"
#include "Sdk/Sound/SoundSystem.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Utility/String.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Localize/Localize.h"
#include "game/Sound/SoundManagerDummy.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CSoundManager, "CSoundManager")
SDK_IMPLEMENT_CLASS(KR::CSoundManagerDummy, "CSoundManagerDummy", &KR::CSoundManager::GetClassDesc())

CSoundManager::CSoundManager() = default;

CSoundManagerDummy::CSoundManagerDummy() = default;
CSoundManagerDummy::~CSoundManagerDummy() = default;

CSoundManager::~CSoundManager() {
    // A manager is released before it is destroyed; this only frees what an
    // Init that failed half-way may have left.
    if (m_pInstancePool != nullptr || m_pLoadLock != nullptr || m_pSoundSystem) CSoundManager::Release();
}

bool CSoundManager::HasSoundSystem() const { return m_pSoundSystem && m_pSoundSystem->IsStarted(); }

void CSoundManager::SetFileSystems(const Sdk::CFileSystem* user, const Sdk::CFileSystem* data) {
    m_pUserFiles = user;
    m_pDataFiles = data;
    m_bFileSystemsSet = true;
}

std::string CSoundManager::NormalizeName(const std::string& name) const { return Sdk::CPathName::Normalize(name); }

Sdk::CRandomGenerator* CSoundManager::GetRandom() {
    if (const CGame* game = CGame::GetInstance(); game != nullptr && game->GetAsyncRandom() != nullptr)
        return game->GetAsyncRandom();
    if (!m_pOwnRandom) m_pOwnRandom = std::make_unique<Sdk::CRandomGenerator>(Sdk::CRandomGenerator::CLOCK_SEED, 0);
    return m_pOwnRandom.get();
}

// ------------------------------------------------------------ Init / Release

bool CSoundManager::Init(const Sdk::CDataTree* node) {
    if (CGameVariables::GetBool("SoundDisable", false)) return false;
    if (!Sdk::CSoundManager::Init(node)) return false;
    const Sdk::CDataTree* sounds = node->FindDescendant("Sounds");
    if (sounds == nullptr) {
        SDK_WARNING("Invalid sound configuration file !");
        return false;
    }
    if (m_pSoundSystem == nullptr || m_pSoundSystem->GetMasterChannelGroup() == nullptr) {
        SDK_WARNING("Could not retrieve sounds master channel");
        return false;
    }
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock("Initialize sound manager");

    m_pLoadLock = new Sdk::MT::CMutex();
    m_pOptions = new CSoundOptions();
    if (!m_pOptions->Init()) return false;
    m_pInstancePool = new Sdk::Pool::CPool(sizeof(CSoundInstance), std::make_unique<Sdk::Pool::CPoolGrowthDouble>(16));
    m_uClock = 0;
    m_fSpeedFactor = 1.0f;
    m_bHardware = m_pOptions->IsHardware();
    m_pRedirect = new Sdk::CSoundRedirect();
    m_pDefaultParams = nullptr;
    m_bSoundLog = CGameVariables::GetBool("SoundLog", false);
    if (!m_bFileSystemsSet) {
        if (const CGame* game = CGame::GetInstance()) {
            m_pUserFiles = game->GetUserFileSystem();
            m_pDataFiles = game->GetFileSystem();
        }
    }

    // Alternative extensions: lower case, each with its dot.
    if (const Sdk::CDataTree* alternatives = node->FindDescendant("AlternativeExtensions")) {
        std::vector<std::string> items;
        alternatives->GetValueList(items);
        m_alternativeExtensions.clear();
        for (std::string item : items) {
            Sdk::StrToLower(item);
            if (!item.empty() && item[0] != '.' && item[0] != '_') item.insert(item.begin(), '.');
            m_alternativeExtensions.push_back(item);
        }
    }
    LoadChannelGroupTypes();
    m_pDefaultParams = CreateParams(nullptr, sounds->FindChild("Groups"), nullptr);
    LoadSounds(sounds, true);
    return true;
}

void CSoundManager::ClearPlayThreads() {
    for (CSoundManagerSoundPlayThread* thread : m_playThreads) {
        thread->Wait();
        thread->Close();
        if (CSoundItem* item = thread->GetRequest().pItem) item->bLoading = false;
        delete thread;
    }
    m_playThreads.clear();
    m_uClock = 0;
}

void CSoundManager::Release() {
    ClearPlayThreads();
    // Instances first: their channels and owned sounds belong to the groups'
    // items and the sound system.
    while (!m_instances.empty()) {
        CSoundInstance* instance = m_instances.front();
        m_instances.pop_front();
        ReleaseInstance(instance);
    }
    for (auto& [name, info] : m_groups) delete info;
    m_groups.clear();
    for (Sdk::CSoundChannelGroup* group : m_channelGroups) delete group;
    m_channelGroups.clear();
    for (auto& [key, entry] : m_cache) {
        delete entry.pSound;
        delete entry.pFile;
    }
    m_cache.clear();
    if (m_pOptions != nullptr) m_pOptions->Release();
    delete m_pOptions;
    m_pOptions = nullptr;
    delete m_pRedirect;
    m_pRedirect = nullptr;
    delete m_pDefaultParams;
    m_pDefaultParams = nullptr;
    delete m_pInstancePool;
    m_pInstancePool = nullptr;
    m_bHardware = true;
    m_listenerPosition[0] = m_listenerPosition[1] = m_listenerPosition[2] = 0.0f;
    m_bSoundLog = false;
    m_fSpeedFactor = 1.0f;
    delete m_pLoadLock;
    m_pLoadLock = nullptr;
    Sdk::CSoundManager::Release();
}

// ------------------------------------------------------------ Parameters

CSoundParams* CSoundManager::CreateParams(const Sdk::CDataTree* node, const Sdk::CDataTree* baseNode,
                                          const CSoundParams* source) {
    auto* record = new CSoundParams();
    ApplyParams(record, node, baseNode, source);
    return record;
}

namespace {

void ApplySoundParamNode(CSoundParams& p, const Sdk::CDataTree& node) {
    if (const Sdk::CDataTree* c = node.FindChild("Mode")) {
        p.uMode = Sdk::ReadSoundNameList(*c, Sdk::GetSoundModeNames());
        std::vector<std::string> names;
        c->GetValueList(names);
        for (const std::string& name : names) {
            bool known = false;
            for (const Sdk::CSoundName& mode : Sdk::GetSoundModeNames()) known = known || name == mode.pName;
            if (!known) SDK_LOG_CURRENT().WriteLine("Unknown sound mode " + name + " (ignored)");
        }
    }
    if (const Sdk::CDataTree* c = node.FindChild("Frequence")) {
        p.fFrequenceMin = p.fFrequenceMax = c->GetValueFloat();
    } else {
        p.fFrequenceMin = p.fFrequenceMax;
    }
    if (const Sdk::CDataTree* c = node.FindChild("FrequenceMin")) p.fFrequenceMin = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("FrequenceMax")) p.fFrequenceMax = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("DistanceMin")) p.fDistanceMin = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("DistanceMax")) p.fDistanceMax = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("FadeIn")) p.fFadeIn = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("FadeOut")) p.fFadeOut = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("StartDelay")) p.fStartDelay = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("StopDelay")) p.fStopDelay = c->GetValueFloat();
    if (const Sdk::CDataTree* c = node.FindChild("Priority")) p.iPriority = c->GetValueInt32();
    if (const Sdk::CDataTree* c = node.FindChild("NumVariants")) p.iNumVariants = c->GetValueInt32();
    if (const Sdk::CDataTree* c = node.FindChild("NbMaxInstances")) p.uNbMaxInstances = c->GetValueUInt32();
    if (const Sdk::CDataTree* c = node.FindChild("MaxWait")) p.uMaxWait = c->GetValueUInt32();
    if (const Sdk::CDataTree* c = node.FindChild("Delay")) p.uDelay = c->GetValueUInt32();
    if (const Sdk::CDataTree* c = node.FindChild("PlayType")) {
        const int32_t type = CSoundParams::PlayTypeFromName(c->GetValueString());
        if (type >= 0) p.iPlayType = type;
    }
    if (const Sdk::CDataTree* c = node.FindChild("GroupType")) {
        const int32_t type = CSoundParams::GroupTypeFromName(c->GetValueString());
        if (type >= 0) {
            p.iGroupType = type;
        } else {
            SDK_LOG_CURRENT().WriteLine("Unknown sound group type " + c->GetValueString() + " (ignored)");
        }
    }
    if (const Sdk::CDataTree* c = node.FindChild("RandomLoop")) p.bRandomLoop = c->GetValueBool();
    if (const Sdk::CDataTree* c = node.FindChild("Precache")) p.bPrecache = c->GetValueBool();
    if (const Sdk::CDataTree* c = node.FindChild("Volume")) p.fVolume = c->GetValueFloat();
}

} // namespace

void CSoundManager::ApplyParams(CSoundParams* record, const Sdk::CDataTree* node, const Sdk::CDataTree* baseNode,
                                const CSoundParams* source) {
    if (record == nullptr) return;
    if (source != nullptr) *record = *source;
    if (baseNode != nullptr) ApplySoundParamNode(*record, *baseNode);
    if (node != nullptr) ApplySoundParamNode(*record, *node);
}

CSoundParams* CSoundManager::GetDefaultParams(uint32_t** lastStart) {
    if (lastStart != nullptr) *lastStart = m_pDefaultParams != nullptr ? &m_pDefaultParams->uLastStart : nullptr;
    return m_pDefaultParams;
}

CSoundParams* CSoundManager::GetGroupParams(CSoundGroupInfo* info, uint32_t** lastStart) {
    if (info == nullptr || !info->pParams) return GetDefaultParams(lastStart);
    if (lastStart != nullptr) *lastStart = &info->pParams->uLastStart;
    return info->pParams.get();
}

CSoundParams* CSoundManager::GetItemParams(CSoundItem* item, uint32_t** lastStart) {
    if (item == nullptr) return GetDefaultParams(lastStart);
    if (!item->pParams) return GetGroupParams(item->pGroupInfo, lastStart);
    if (lastStart != nullptr) *lastStart = &item->pParams->uLastStart;
    return item->pParams.get();
}

// ------------------------------------------------------------ Groups

CSoundGroupInfo* CSoundManager::FindGroup(const std::string& name) const {
    const auto it = m_groups.find(NormalizeName(name));
    return it != m_groups.end() ? it->second : nullptr;
}

CSoundGroupInfo* CSoundManager::CreateGroup(const Sdk::CDataTree* groupNode, const Sdk::CDataTree* sharedParams) {
    if (groupNode == nullptr) return nullptr;
    auto* info = new CSoundGroupInfo();
    info->pParams.reset(CreateParams(groupNode->FindChild("Params"), sharedParams, m_pDefaultParams));
    info->pGroup = std::make_unique<CSoundGroup>(groupNode->GetName());
    info->pGroup->m_pInfo = info;
    return info;
}

bool CSoundManager::LoadSounds(const Sdk::CDataTree* node, bool progress) {
    if (node == nullptr) return false;
    SDK_LOG(GetLog()).WriteLine("Load sounds " + node->GetName());
    LoadGroups(node->FindChild("Groups"), progress);
    return true;
}

bool CSoundManager::UnloadSounds(const Sdk::CDataTree* node) {
    if (node == nullptr) return false;
    SDK_LOG(GetLog()).WriteLine("Unload sounds" + node->GetName());
    UnloadGroups(node->FindChild("Groups"));
    return true;
}

bool CSoundManager::LoadGroups(const Sdk::CDataTree* groupsNode, bool progress) {
    if (groupsNode == nullptr) return false;
    const Sdk::CDataTree* sharedParams = groupsNode->FindChild("Params");
    const Sdk::CDataTree* list = groupsNode->FindChild("List");
    if (m_pDefaultParams == nullptr) {
        m_pDefaultParams = CreateParams(nullptr, sharedParams, nullptr);
        if (m_pDefaultParams == nullptr) {
            SDK_WARNING("Could not find sounds parameters default configuration !");
            return false;
        }
    }
    if (list == nullptr) return true;
    const CGame* game = CGame::GetInstance();
    const bool psp = game != nullptr && game->IsPlatform(CGame::PLATFORM_PSP);
    CActorGame* gameActor = game != nullptr ? game->GetActorGame() : nullptr;
    for (const auto& child : list->GetChildren()) {
        // The loading screen advances once per group.
        if (progress && gameActor != nullptr) {
            CStateMsgMatchLoadUpdate step;
            gameActor->HandleMessage(step, false);
        }
        if (m_bSoundLog) SDK_LOG(GetLog()).WriteLine(child->GetName());
        const std::string key = NormalizeName(child->GetName());
        if (m_groups.count(key) != 0) continue;
        CSoundGroupInfo* info = CreateGroup(child.get(), sharedParams);
        m_groups[key] = info;
        if (const Sdk::CDataTree* entries = child->FindChild("List")) {
            for (const auto& entry : entries->GetChildren()) {
                const size_t itemsBefore = info->pGroup->GetItems().size();
                for (int variant = 0;; ++variant) {
                    Sdk::CSound* sound = nullptr;
                    CSoundParams* params = nullptr;
                    std::string path;
                    if (!LoadEntry(entry.get(), &sound, &params, &path, info, variant)) {
                        if (variant > 0) break;
                        continue;
                    }
                    if (sound != nullptr || !path.empty()) {
                        auto item = std::make_unique<CSoundItem>();
                        item->pSound = sound;
                        item->strPath = sound != nullptr ? std::string() : path;
                        item->pGroupInfo = info;
                        item->pParams.reset(params);
                        info->pGroup->GetItems().push_back(std::move(item));
                    } else {
                        delete params;
                    }
                    if (psp && variant == 0) break;
                }
                if (info->pGroup->GetItems().size() == itemsBefore)
                    SDK_LOG(GetLog()).WriteLine("Could not load sound " + entry->GetChildStringOrEmpty("Filename") +
                                                " of group " + child->GetName());
            }
        }
        if (info->pGroup->GetCount() == 0 && m_bSoundLog)
            SDK_LOG(GetLog()).WriteLine("Could not find sounds for group");
    }
    return true;
}

bool CSoundManager::UnloadGroups(const Sdk::CDataTree* groupsNode) {
    if (groupsNode == nullptr) return false;
    const Sdk::CDataTree* list = groupsNode->FindChild("List");
    if (list == nullptr) return true;
    for (const auto& child : list->GetChildren()) {
        if (m_bSoundLog) SDK_LOG(GetLog()).WriteLine(child->GetName());
        const auto found = m_groups.find(NormalizeName(child->GetName()));
        if (found == m_groups.end() || found->second == nullptr) continue;
        CSoundGroupInfo* info = found->second;
        const auto holds = [](const CSoundGroupInfo* group, const Sdk::CSound* sound) {
            for (const auto& item : group->pGroup->GetItems())
                if (item->pSound.load() == sound) return true;
            return false;
        };
        for (auto entry = m_cache.begin(); entry != m_cache.end();) {
            Sdk::CSound* sound = entry->second.pSound;
            bool shared = false;
            for (const auto& [name, other] : m_groups)
                if (other != info && other != nullptr && holds(other, sound)) shared = true;
            if (!holds(info, sound) || shared) {
                ++entry;
                continue;
            }
            for (auto it = m_instances.begin(); it != m_instances.end();) {
                if ((*it)->pChannel != nullptr && (*it)->pChannel->GetSound() == sound) {
                    it = RemoveInstance(it);
                } else {
                    ++it;
                }
            }
            delete sound;
            delete entry->second.pFile;
            entry = m_cache.erase(entry);
        }
        // Instances still playing the group's items lose them now.
        for (auto it = m_instances.begin(); it != m_instances.end();) {
            if ((*it)->pItem != nullptr && (*it)->pItem->pGroupInfo == info) {
                it = RemoveInstance(it);
            } else {
                ++it;
            }
        }
        delete info;
        m_groups.erase(found);
    }
    return true;
}

// ------------------------------------------------------------ Files

void CSoundManager::MakeSoundKey(std::string& out, const std::string& path, uint32_t mode) const {
    out = path;
    if (mode & Sdk::SoundMode::SOFTWARE) out += "Soft";
    if (mode & Sdk::SoundMode::CREATE_STREAM) out += "Stream";
    out += (mode & Sdk::SoundMode::D3D) ? "3D" : "2D";
    if (mode & Sdk::SoundMode::LOOP_NORMAL) out += "Loop";
    if (mode & Sdk::SoundMode::D3D_CUSTOM_ROLLOFF) out += "CustomRolloff";
}

bool CSoundManager::LoadEntry(const Sdk::CDataTree* entryNode, Sdk::CSound** outSound, CSoundParams** outParams,
                              std::string* outPath, CSoundGroupInfo* groupInfo, int variant) {
    if (entryNode == nullptr || outSound == nullptr || outParams == nullptr) return false;
    *outSound = nullptr;
    *outParams = nullptr;
    if (outPath != nullptr) outPath->clear();
    std::string name = entryNode->GetChildStringOrEmpty("Filename");
    Sdk::StrTrimLeft(name, " \r\n");
    if (name.empty()) return false;
    if (name.find("$LANGUAGE") != std::string::npos) {
        const CLocalize* localize = CLocalize::GetCurrent();
        const CLocalizeLanguage* current = localize != nullptr ? localize->GetCurrentLanguage() : nullptr;
        const std::string language = current != nullptr ? current->GetName() : std::string();
        static const char* const known[] = {"English", "French", "German", "Russian"};
        std::string chosen = "English";
        for (const char* k : known)
            if (Sdk::StrEqualNoCase(language, k)) chosen = k;
        Sdk::StrReplace(name, "$LANGUAGE", chosen);
    }
    const std::string base = Sdk::CPathName::GetBaseName(name);
    const std::string ext = Sdk::CPathName::GetExtension(name);
    const std::string folder = Sdk::CPathName::GetDirectory(name);
    const Sdk::CFileSystem* roots[2] = {m_pUserFiles, m_pDataFiles};

    const auto candidate = [&](const Sdk::CFileSystem* root, const std::string& fileName) -> std::string {
        const std::string relative = folder.empty() ? fileName : folder + "/" + fileName;
        if (root == nullptr) return std::string();
        const std::string full = root->ResolvePath(relative);
        return root->Exists(full) ? full : std::string();
    };
    std::string found;
    if (m_alternativeExtensions.empty()) {
        const std::string fileName = variant == 0 ? base + ext : base + std::to_string(variant) + ext;
        for (const Sdk::CFileSystem* root : roots) {
            found = candidate(root, fileName);
            if (!found.empty()) break;
        }
    } else {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "_%02d", variant);
        for (const std::string& alternative : m_alternativeExtensions) {
            const std::string fileName = variant == 0 ? base + alternative : base + suffix + alternative;
            for (const Sdk::CFileSystem* root : roots) {
                found = candidate(root, fileName);
                if (!found.empty()) break;
            }
            if (!found.empty()) break;
        }
    }
    if (found.empty()) return false;
    CSoundParams* params = CreateParams(entryNode->FindChild("Params"), nullptr, GetGroupParams(groupInfo, nullptr));
    *outParams = params;
    if (!params->bPrecache) {
        if (outPath != nullptr) *outPath = found;
        return true;
    }
    *outSound = LoadSound(found, &params->uMode, true, nullptr);
    if (*outSound != nullptr) return true;
    delete params;
    *outParams = nullptr;
    return false;
}

Sdk::CSound* CSoundManager::LoadSound(const std::string& path, uint32_t* mode, bool cache, Sdk::CFileDisk* file) {
    if (!m_pSoundSystem || mode == nullptr) return nullptr;
    Sdk::MT::CScopedLock lock(m_pLoadLock);
    if (m_bHardware && (*mode & Sdk::SoundMode::SOFTWARE) && !(*mode & Sdk::SoundMode::LOOP_NORMAL))
        *mode = (*mode & ~Sdk::SoundMode::SOFTWARE) | Sdk::SoundMode::HARDWARE;
    std::string key;
    MakeSoundKey(key, path, *mode);
    key = NormalizeName(key);
    if (cache) {
        const auto it = m_cache.find(key);
        if (it != m_cache.end()) return it->second.pSound;
    }
    int before = 0;
    int peak = 0;
    if (m_bSoundLog) m_pSoundSystem->GetMemoryStats(before, peak);
    Sdk::CSound* sound = nullptr;
    if ((*mode & Sdk::SoundMode::CREATE_STREAM) && file == nullptr) {
        sound = m_pSoundSystem->CreateSound(path, *mode);
    } else {
        std::unique_ptr<Sdk::CFileDisk> opened;
        Sdk::CFileDisk* source = file;
        if (source == nullptr && m_pDataFiles != nullptr) {
            Sdk::CFileSystem::SLookupOptions any;
            if (m_pDataFiles->Exists(path, &any)) opened = m_pDataFiles->Open(path, 1);
            source = opened.get();
        }
        if (source != nullptr && source->GetData() != nullptr && source->GetSize() > 0) {
            Sdk::CSoundCreateInfo info;
            info.SetLength(static_cast<uint32_t>(source->GetSize()));
            sound = m_pSoundSystem->CreateSound(reinterpret_cast<const char*>(source->GetData()),
                                                *mode | Sdk::SoundMode::OPEN_MEMORY, &info);
        } else {
            sound = m_pSoundSystem->CreateSound(path, *mode);
        }
    }
    if (sound != nullptr && cache && file == nullptr) m_cache[key] = CSoundCacheEntry{sound, nullptr};
    if (sound == nullptr && !m_bSoundLog) {
        // A file that cannot be decoded is always reported.
        SDK_LOG(GetLog()).WriteLine("Load sound " + path + " failed (" + m_pSoundSystem->GetLastErrorText() + ")");
    } else if (m_bSoundLog) {
        int current = 0;
        m_pSoundSystem->GetMemoryStats(current, peak);
        char figures[96];
        if (sound != nullptr) {
            std::snprintf(figures, sizeof(figures), "%d - %d / %d", current - before, current, peak);
            SDK_LOG(GetLog()).WriteLine("Load sound " + path + "(" + figures + ")");
        } else {
            std::snprintf(figures, sizeof(figures), "%d / %d", current, peak);
            SDK_LOG(GetLog()).WriteLine("Load sound " + path + " failed (" + m_pSoundSystem->GetLastErrorText() +
                                        ", " + figures + ")");
        }
    }
    return sound;
}

bool CSoundManager::LoadPublicPositions(const Sdk::CDataTree* node, std::vector<Sdk::CFloat3>* positions) {
    if (node == nullptr || positions == nullptr) return false;
    const Sdk::CDataTree* publicNode = node->FindChild("Public");
    if (publicNode == nullptr) return true;
    const size_t count = publicNode->CountChildren("Pos");
    for (size_t i = 0; i < count && i < publicNode->GetChildCount(); ++i)
        positions->push_back(publicNode->GetChild(i)->GetValueVector3());
    return true;
}

// ------------------------------------------------------------ Tickets

CSoundTicket* CSoundManager::CreateTicketFor(const std::string& group, int /*ignored*/) { return CreateTicket(group); }

CSoundTicket* CSoundManager::CreateTicket(const std::string& group) {
    CSoundGroupInfo* info = FindGroup(group);
    if (info == nullptr) return nullptr;
    const CSoundParams* params = GetGroupParams(info, nullptr);
    CSoundTicket* ticket = nullptr;
    switch (params != nullptr ? params->iPlayType : SOUND_PLAY_RANDOM) {
    case SOUND_PLAY_SEQUENCE: ticket = new CSoundTicketSequence(); break;
    case SOUND_PLAY_RANDOM_POOL: ticket = new CSoundTicketRandomPool(); break;
    case SOUND_PLAY_RANDOM_POOL_ONCE: ticket = new CSoundTicketRandomPoolOnce(); break;
    default: ticket = new CSoundTicketRandom(); break;
    }
    if (!ticket->Init(info->pGroup.get(), GetRandom())) {
        DeleteTicket(ticket);
        return nullptr;
    }
    return ticket;
}

void CSoundManager::DeleteTicket(CSoundTicket* ticket) {
    if (ticket == nullptr) return;
    StopTicket(ticket, true);
    // A pending load of this ticket is dropped: its request must not outlive it.
    for (CSoundManagerSoundPlayThread* thread : m_playThreads) {
        if (thread->GetRequest().pTicket == ticket) thread->Wait();
    }
    for (auto it = m_playThreads.begin(); it != m_playThreads.end();) {
        CSoundManagerSoundPlayThread* thread = *it;
        if (thread->GetRequest().pTicket != ticket) {
            ++it;
            continue;
        }
        thread->Close();
        if (CSoundItem* item = thread->GetRequest().pItem) item->bLoading = false;
        delete thread;
        it = m_playThreads.erase(it);
    }
    ticket->Release();
    delete ticket;
}

} // namespace KR
