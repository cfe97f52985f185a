#pragma once
// The records of the game's sound manager: the parameter set of a sound
// group, the groups and their items, the load cache, the tickets that choose
// a group's next sound, the playing instances and the play threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/MT/Thread.h"
#include "Sdk/Sound/SoundManager.h"

namespace Sdk {
class CActor;
class CFileDisk;
class CRandomBag;
class CRandomGenerator;
class CSound;
class CSoundChannel;
} // namespace Sdk

namespace KR {

class CSoundManager;
class CSoundGroupInfo;

// Selection policies ("PlayType") and channel-group types ("GroupType").
enum ESoundPlayType : int32_t { SOUND_PLAY_SEQUENCE = 0, SOUND_PLAY_RANDOM = 1, SOUND_PLAY_RANDOM_POOL = 2,
                                SOUND_PLAY_RANDOM_POOL_ONCE = 3 };

// The playing parameters of a group or item, layered from parameter nodes.
struct CSoundParams {
    uint32_t uMode = 0;
    float fFrequenceMin = -1.0f;
    float fFrequenceMax = -1.0f;
    float fDistanceMin = 1.0f;
    float fDistanceMax = 10000.0f;
    float fFadeIn = 0.0f;
    float fFadeOut = 0.0f;
    float fStartDelay = 0.0f;
    float fStopDelay = 0.0f;
    int32_t iPriority = 128;
    int32_t iNumVariants = -1;
    uint32_t uNbMaxInstances = 64;
    uint32_t uMaxWait = 0;
    uint32_t uDelay = 0;
    int32_t iPlayType = SOUND_PLAY_RANDOM;
    int32_t iGroupType = 0;
    bool bRandomLoop = false;
    bool bPrecache = true;
    float fVolume = 1.0f;
    uint32_t uLastStart = 0;

    // "Sequence" 0 ... "RandomPoolOnce" 3 (case-insensitive); -1 for another text.
    static int32_t PlayTypeFromName(const std::string& name);
    // "FX" 0, "Music" 1, "Comments" 2 (case-insensitive); -1 for another text.
    static int32_t GroupTypeFromName(const std::string& name);
    // The name of a group type, empty for another value.
    static std::string GroupTypeName(int32_t type);
};

// One sound of a group: loaded with the group, or loaded when first played.
class CSoundItem {
public:
    // Shared with the play thread that loads it.
    std::atomic<Sdk::CSound*> pSound{nullptr};
    std::string strPath;
    CSoundGroupInfo* pGroupInfo = nullptr;
    std::unique_ptr<CSoundParams> pParams;
    // A play thread is loading the item.
    bool bLoading = false;
};

class CSoundGroup : public Sdk::CSoundGroup {
public:
    explicit CSoundGroup(std::string name) : m_strName(std::move(name)) {}
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    Sdk::CSound* GetSound(int index) const override;
    CSoundItem* GetItem(int index) const;
    const std::string& GetName() const { return m_strName; }
    std::vector<std::unique_ptr<CSoundItem>>& GetItems() { return m_items; }
    const std::vector<std::unique_ptr<CSoundItem>>& GetItems() const { return m_items; }

    int32_t m_iPlaying = 0;
    CSoundGroupInfo* m_pInfo = nullptr;

private:
    std::string m_strName;
    std::vector<std::unique_ptr<CSoundItem>> m_items;
};

class CSoundGroupInfo {
public:
    std::unique_ptr<CSoundGroup> pGroup;
    std::unique_ptr<CSoundParams> pParams;
};

struct CSoundCacheEntry {
    Sdk::CSound* pSound = nullptr;
    Sdk::CFileDisk* pFile = nullptr;
};

// ------------------------------------------------------------ Tickets

class CSoundTicket : public Sdk::CSoundTicket {
public:
    Sdk::CSoundGroup* GetGroup() const override { return m_pGroup; }
    virtual bool Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) = 0;
    virtual void Release() = 0;
    int32_t GetCurrent() const { return m_iCurrent; }
    int32_t GetCount() const { return m_iCount; }

protected:
    Sdk::CSoundGroup* m_pGroup = nullptr;
    int32_t m_iCurrent = -1;
    int32_t m_iCount = 0;
};

class CSoundTicketSequence : public CSoundTicket {
public:
    int Next() override;
    bool Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) override;
    void Release() override;
};

class CSoundTicketRandom : public CSoundTicket {
public:
    int Next() override;
    bool Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) override;
    void Release() override;

private:
    Sdk::CRandomGenerator* m_pRandom = nullptr;
};

class CSoundTicketRandomPool : public CSoundTicket {
public:
    CSoundTicketRandomPool();
    ~CSoundTicketRandomPool() override;
    int Next() override;
    bool Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) override;
    void Release() override;

protected:
    std::unique_ptr<Sdk::CRandomBag> m_pPool;
};

class CSoundTicketRandomPoolOnce : public CSoundTicketRandomPool {
public:
    int Next() override;
    bool Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) override;
    void Release() override;
    bool IsExhausted() const { return m_bExhausted; }

private:
    bool m_bExhausted = true;
};

// ------------------------------------------------------------ Playing

// Called once per play request: (channel, length in ms) when the sound
// starts, (null, 0) when the request fails.
struct CSoundPlayCallback {
    using Function = void (*)(void* userData, Sdk::CSoundChannel* channel, uint32_t lengthMs);
    Function pFunction = nullptr;
    void* pUserData = nullptr;
    void Call(Sdk::CSoundChannel* channel, uint32_t lengthMs) const {
        if (pFunction != nullptr) pFunction(pUserData, channel, lengthMs);
    }
};

// The identifier of the actor a sound follows.
class CSoundActorInfo {
public:
    // Copies the actor's identifier; true when its serial is not zero.
    bool Set(const Sdk::CActor* actor);
    void Clear() { m_uType = m_uIndex = 0; m_uSerial = 0; }
    bool IsSet() const { return m_uSerial != 0; }
    // The actor still exists.
    bool Exists() const;
    // Where the sound plays: the origin (callers that need a place pass it).
    void GetPosition(float out[3]) const { out[0] = out[1] = out[2] = 0.0f; }

private:
    uint16_t m_uType = 0;
    uint16_t m_uIndex = 0;
    uint32_t m_uSerial = 0;
};

// A sound that is playing or waiting.
struct CSoundInstance {
    enum EState : int32_t { STATE_FREE = 0, STATE_START_DELAY = 1, STATE_FADE_IN = 2, STATE_PLAYING = 3,
                            STATE_STOP_DELAY = 4, STATE_FADE_OUT = 5 };
    static constexpr float NEVER = 3.4028235e38f;

    Sdk::CSoundChannel* pChannel = nullptr;
    CSoundParams* pParams = nullptr;
    CSoundTicket* pTicket = nullptr;
    Sdk::CSound* pOwnedSound = nullptr;
    int32_t iState = STATE_FREE;
    float fTimer = 0.0f;
    float fVolume = 1.0f;
    float fBaseFrequency = 44100.0f;
    CSoundActorInfo* pActor = nullptr;
    float fEnd = 0.0f;
    float fElapsed = 0.0f;
    // The item the instance plays (for handing an owned sound back).
    CSoundItem* pItem = nullptr;
};

struct CSoundPlayRequest {
    CSoundTicket* pTicket = nullptr;
    CSoundItem* pItem = nullptr;
    CSoundParams* pParams = nullptr;
    Sdk::CActor* pActor = nullptr;
    bool bHasPosition = false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    CSoundPlayCallback callback;
};

// Loads one item's file off the main thread.
class CSoundManagerSoundPlayThread : public Sdk::MT::CThread {
public:
    ~CSoundManagerSoundPlayThread() override;
    uint32_t Run() override;
    // Without a request: Run does nothing.
    bool Start() override;
    bool Start(CSoundManager* manager, const CSoundPlayRequest& request);
    const CSoundPlayRequest& GetRequest() const { return m_request; }

private:
    CSoundManager* m_pManager = nullptr;
    CSoundPlayRequest m_request;
};

// The sound options of the user.
class CSoundOptions {
public:
    virtual ~CSoundOptions() = default;
    virtual bool Init() { return true; }
    virtual void Release() {}
    // "Sound/Hardware".
    virtual bool IsHardware() const;
    // "Sound/Volumes/..." of a group type; 1 without user options.
    virtual float GetVolume(int32_t groupType) const;
};

} // namespace KR
