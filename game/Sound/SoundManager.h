#pragma once
// KR::CSoundManager: the game's sound manager, and the silent manager that
// stands in when sound cannot or must not run (SoundManagerDummy.h).
//
// The "Sound" game system constructs a KR::CSoundManager and calls Init with
// the configuration node "Sound"; when Init returns false it calls Release,
// deletes the manager and keeps a KR::CSoundManagerDummy instead (without
// calling its Init). Every sound user goes through this interface, so it
// needs no test for whether sound is running.
//
// Groups of sounds are read from the configuration ("Sounds"/"Groups") and
// from further sound sets (LoadSounds); a caller asks for a ticket on a group
// by name and plays through it. Sounds play with start delays, fades, stop
// delays and limits in three channel groups (FX, Music, Comments) whose
// volumes are the user's options. A file that was not loaded with its group
// is loaded on a short-lived play thread and played when ready.
//
// Files are looked up in the user's folder first, then in the data folder
// (the game's two file systems; SetFileSystems may name others). Without a
// game object the frame time is Update's argument (ms) and tickets draw
// from a generator of the manager's own.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundManager.h"
#include "game/Sound/SoundTypes.h"

namespace Sdk {
class CActor;
class CFileDisk;
class CFileSystem;
class CLog;
class CRandomGenerator;
class CSoundChannelGroup;
namespace MT {
class CMutex;
}
namespace Pool {
class CPool;
}
} // namespace Sdk

namespace KR {

class CSoundManager : public Sdk::CSoundManager {
    SDK_DECLARE_ROOT_CLASS(CSoundManager)
public:
    // Channel-group types of the volume settings.
    enum EGroupType : int { GROUP_FX = 0, GROUP_MUSIC = 1, GROUP_COMMENTS = 2 };
    static constexpr size_t MAX_INSTANCES = 128;

    using InstanceList = std::list<CSoundInstance*>;
    using InstanceIterator = InstanceList::iterator;

    CSoundManager();
    ~CSoundManager() override;

    // False when the game variable "SoundDisable" is true, for a null node,
    // for a node without a "Sounds" descendant (warning "Invalid sound
    // configuration file !"), and when the sound system did not start
    // (warning "Could not retrieve sounds master channel").
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;
    bool Update(float frameTime) override;

    // ---- tickets
    virtual CSoundTicket* CreateTicketFor(const std::string& group, int ignored);
    virtual CSoundTicket* CreateTicket(const std::string& group);
    virtual void DeleteTicket(CSoundTicket* ticket);

    // ---- playing (every form ends in SoundPlay)
    virtual bool Play(CSoundTicket* ticket);
    virtual bool Stop(CSoundTicket* ticket);
    virtual bool LoadSounds(const Sdk::CDataTree* node, bool progress = false);
    virtual bool UnloadSounds(const Sdk::CDataTree* node);
    virtual bool IsFading() const;
    virtual bool PlayWithCallback(CSoundTicket* ticket, CSoundItem* item, const CSoundPlayCallback& callback);
    virtual bool PlayAtWithCallback(CSoundTicket* ticket, const float position[3], const CSoundPlayCallback& callback);
    virtual bool PlayAt(CSoundTicket* ticket, const float position[3]);
    virtual bool PlayOn(CSoundTicket* ticket, Sdk::CActor* actor);
    virtual bool PlayItem(CSoundTicket* ticket, CSoundItem* item);
    virtual InstanceIterator StopInstance(InstanceIterator position, bool immediate);
    virtual bool StopTicket(CSoundTicket* ticket, bool immediate);
    virtual bool StopNow(CSoundTicket* ticket);
    virtual bool SetGroupVolume(int groupType, float volume);
    virtual float GetGroupVolume(int groupType) const;
    virtual void SetListener(const float position[3], const float forward[3]);
    virtual bool LoadPublicPositions(const Sdk::CDataTree* node, std::vector<Sdk::CFloat3>* positions);
    virtual bool SoundPlay(CSoundTicket* ticket, CSoundItem* item, Sdk::CSound* ownedSound, Sdk::CActor* actor,
                           const float* position, const CSoundPlayCallback& callback);
    virtual bool LoadChannelGroupTypes();
    virtual bool LoadGroups(const Sdk::CDataTree* groupsNode, bool progress);
    virtual bool UnloadGroups(const Sdk::CDataTree* groupsNode);
    virtual Sdk::CSoundChannelGroup* GetChannelGroup(int index) const;
    virtual Sdk::CSound* LoadSound(const std::string& path, uint32_t* mode, bool cache, Sdk::CFileDisk* file);
    virtual CSoundGroupInfo* FindGroup(const std::string& name) const;
    virtual void MakeSoundKey(std::string& out, const std::string& path, uint32_t mode) const;
    virtual CSoundGroupInfo* CreateGroup(const Sdk::CDataTree* groupNode, const Sdk::CDataTree* sharedParams);
    virtual bool LoadEntry(const Sdk::CDataTree* entryNode, Sdk::CSound** outSound, CSoundParams** outParams,
                           std::string* outPath, CSoundGroupInfo* groupInfo, int variant);
    virtual CSoundParams* CreateParams(const Sdk::CDataTree* node, const Sdk::CDataTree* baseNode,
                                       const CSoundParams* source);
    virtual void ApplyParams(CSoundParams* record, const Sdk::CDataTree* node, const Sdk::CDataTree* baseNode,
                             const CSoundParams* source);
    virtual Sdk::CSoundChannelGroup* FindChannelGroupByType(int groupType);
    virtual CSoundParams* GetItemParams(CSoundItem* item, uint32_t** lastStart);
    virtual CSoundParams* GetGroupParams(CSoundGroupInfo* info, uint32_t** lastStart);
    virtual CSoundParams* GetDefaultParams(uint32_t** lastStart);
    virtual void UpdateSpeed(float ignored);

    // Short forms kept for callers that pass no callback.
    bool LoadSounds(const Sdk::CDataTree* node, int progress) { return LoadSounds(node, progress != 0); }

    // The speed factor of the game's play speed (1.0 without a game).
    static float GetSpeedFactor();
    // The factor for a play speed and the pause switch's value.
    static float ComputeSpeedFactor(float speed, float pauseSwitch);

    // Whether a sound system runs behind the manager.
    bool HasSoundSystem() const;
    // Where files are looked up (user folder first); the game's by default.
    void SetFileSystems(const Sdk::CFileSystem* user, const Sdk::CFileSystem* data);
    const std::vector<std::string>& GetAlternativeExtensions() const { return m_alternativeExtensions; }
    const InstanceList& GetInstances() const { return m_instances; }
    uint32_t GetClock() const { return m_uClock; }
    float GetCurrentSpeedFactor() const { return m_fSpeedFactor; }
    const float* GetListenerPosition() const { return m_listenerPosition; }
    const float* GetListenerForward() const { return m_listenerForward; }
    size_t GetGroupCount() const { return m_groups.size(); }
    size_t GetCacheSize() const { return m_cache.size(); }
    size_t GetPendingPlayCount() const { return m_playThreads.size(); }
    bool IsSoundLog() const { return m_bSoundLog; }
    bool IsHardware() const { return m_bHardware; }

    // The item the ticket chooses next (advances the ticket); null for none.
    CSoundItem* ItemForTicket(CSoundTicket* ticket);

    // Waits for the pending play threads and drops their requests (no
    // callbacks); the clock restarts at 0.
    void ClearPendingPlays() { ClearPlayThreads(); }

    // Play thread work: loads the request's item (no caching).
    void LoadItemSound(const CSoundPlayRequest& request);

protected:
    bool StartInstance(CSoundInstance* instance, Sdk::CSoundChannel* channel, CSoundTicket* ticket,
                       Sdk::CSound* ownedSound, const CSoundParams* params, Sdk::CActor* actor,
                       const float* position, float frequency, float volume);
    void ReleaseInstance(CSoundInstance* instance);
    InstanceIterator RemoveInstance(InstanceIterator position);
    void ClearPlayThreads();
    Sdk::CRandomGenerator* GetRandom();
    std::string NormalizeName(const std::string& name) const;

    CSoundOptions* m_pOptions = nullptr;
    Sdk::CSoundRedirect* m_pRedirect = nullptr;
    CSoundParams* m_pDefaultParams = nullptr;
    std::map<std::string, CSoundGroupInfo*> m_groups;
    std::map<std::string, CSoundCacheEntry> m_cache;
    InstanceList m_instances;
    bool m_bHardware = true;
    std::vector<Sdk::CSoundChannelGroup*> m_channelGroups;
    bool m_bFading = false;
    float m_listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_listenerForward[3] = {0.0f, 0.0f, 0.0f};
    float m_fSpeedFactor = 1.0f;
    uint32_t m_uClock = 0;
    Sdk::Pool::CPool* m_pInstancePool = nullptr;
    std::vector<std::string> m_alternativeExtensions;
    std::list<CSoundManagerSoundPlayThread*> m_playThreads;
    Sdk::MT::CMutex* m_pLoadLock = nullptr;
    bool m_bSoundLog = false;

    const Sdk::CFileSystem* m_pUserFiles = nullptr;
    const Sdk::CFileSystem* m_pDataFiles = nullptr;
    bool m_bFileSystemsSet = false;
    std::unique_ptr<Sdk::CRandomGenerator> m_pOwnRandom;
};

} // namespace KR
