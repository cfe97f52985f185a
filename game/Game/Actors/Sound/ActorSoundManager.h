#pragma once
// KR::CActorSoundManager: the sound actor. The game actor creates it once at
// start-up from the node "SoundManager" and keeps it for the whole run. It
// owns one sound ticket per sound a match or a menu can play (the match
// sound table, addressed by fixed index), a table of sounds played by name,
// the running music, the crowd positions and the commentary clock; the
// game's sound manager does the playing.
//
// Two states turn the messages of their world into sounds: the Menus state
// (interface cues, music pause and resume) and the Match state (the crowd).
// Whatever the state, KR::CStateMsgSoundPlay plays a sound by name and
// KR::CStateMsgSoundChangeMusic / KR::CStateMsgSoundStopMusic drive the
// music. A missing sound manager, ticket or name makes a step do nothing.
//
// Not here yet: the commentary (comment kinds, queue, idle comments, the
// analysis lines' names), the race voice sets and their archives, the chant
// ramp and the listener that follows the camera; the match's own event
// messages come with the match engine.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Game/Actor.h"

namespace Sdk {
class CSoundChannel;
}

namespace KR {

class CSoundItem;
class CSoundManager;
class CSoundTicket;

class CActorSoundManagerInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorSoundManagerInit)
public:
    explicit CActorSoundManagerInit(Sdk::CDataTree* config = nullptr) : CActorInit(config) {}
    ~CActorSoundManagerInit() override;
    CActorSoundManagerInit(const CActorSoundManagerInit&) = default;
    CActorSoundManagerInit& operator=(const CActorSoundManagerInit&) = default;
};

class CActorSoundManager;

struct CActorSoundManagerData {
    static constexpr int TABLE_SIZE = 349;
    static constexpr int COMMENT_KINDS = 97;        // 0-96 male forms, 97-193 female forms
    static constexpr int FIRST_MATCH_GROUP = 194;   // 194-269: the other match groups
    static constexpr int FIRST_ANALYSIS = 270;      // 270-291: the post-match analysis
    static constexpr int FIRST_TUTORIAL = 292;      // 292-348: the tutorial lines
    static constexpr uint32_t NO_IDLE_COMMENT = 0xFFFFFFFFu;

    static constexpr uint32_t COMMENT_MAX_MS = 60000;
    static constexpr uint32_t IDLE_AFTER_IDLE_MS = 60000;
    static constexpr uint32_t IDLE_AFTER_COMMENT_MS = 40000;

    struct SQueued {
        CSoundTicket* pTicket = nullptr;
        CSoundItem* pItem = nullptr; // chosen when the comment was asked for
        uint32_t uQueued = 0;
        uint32_t uMaxWait = 0;
        int32_t iPriority = 0;
    };

    CActorSoundManager* pOwner = nullptr;
    CSoundTicket* table[TABLE_SIZE] = {};
    std::map<std::string, CSoundTicket*> names;
    std::string strMusic;
    std::vector<Sdk::CFloat3> publicPositions;
    std::vector<Sdk::CSoundChannel*> chantChannels;
    float fChantVolume = 0.0f;
    float fChantTarget = 0.0f;
    uint32_t uCommentClock = 0;
    uint32_t uCommentEnd = 0;
    uint32_t uNextIdle = NO_IDLE_COMMENT;
    std::vector<SQueued> queue;
    CSoundTicket* pTutorialLine = nullptr;
    bool bIdleComments = false;
};

class CActorSoundManager : public CActor {
    SDK_DECLARE_CLASS(CActorSoundManager)
public:
    // The 20 menu names, in the order LoadMenuSounds registers them.
    static const std::vector<std::string>& GetMenuSoundNames();
    // The group names of entries 194 to 269 of the match sound table.
    static const std::vector<std::string>& GetMatchGroupNames();
    // The ten match sounds also played by name.
    static const std::vector<std::string>& GetNamedMatchSoundNames();

    CActorSoundManager();
    ~CActorSoundManager() override;

    // Fails without a configuration node, a game or a sound manager.
    bool OnInit(const Sdk::CActorInit* init) override;
    bool Release() override;
    bool Update(int32_t dt) override;
    // Play by name and music, in every state (and with none).
    bool OnPreMessage(const Sdk::CStateMsg& msg) override;

    virtual bool LoadMenuSounds(bool ignored, bool progress);
    virtual void UnloadMenuSounds(bool keepAnalysis);
    virtual bool LoadMatchSounds(bool progress);
    virtual void UnloadMatchSounds();
    virtual void EnableIdleComments(bool enable);

    void RegisterNamedSound(const std::string& name);
    void ReleaseNamedSound(const std::string& name);
    CSoundTicket* FindNamedSound(const std::string& name) const;
    void StopSound(const std::string& name, bool immediate);
    void PlaySound(const std::string& name);
    void ChangeMusic(const std::string& name);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetPublicPositions(const std::vector<Sdk::CFloat3>& positions);

    // Entry of the match sound table (null outside 0..348).
    CSoundTicket* GetTableEntry(int index) const;
    // Plays entry index of the match sound table (a null entry plays nothing).
    bool PlayIndex(int index);
    // Plays entry index once at every crowd position.
    void PlayIndexAtPublic(int index);
    // Stops entry index (with its stop delay and fade-out unless immediate).
    void StopIndex(int index, bool immediate);
    // Empties the comment queue after the sound manager's pending loads.
    void ResetCommentQueue();

    // ---- crowd and chant
    // The pre-touchdown chant at every crowd position; its first 16 channels
    // follow the chant volume.
    void StartChant();
    void StopChant(bool immediate);
    // Moves the chant volume towards its target (0.5 per second).
    void UpdateChantVolume(int32_t frameMs);
    void SetChantTarget(float target) { m_pData->fChantTarget = target < 0.0f ? 0.0f : (target > 1.0f ? 1.0f : target); }
    // Pause: the crowd intro, the chant and the music stop at once; resume
    // starts them again.
    void PauseMatchSounds();
    void ResumeMatchSounds();

    // ---- commentary
    // The commentator speaks the ticket's next line now when silent, else
    // the line waits in the queue (by its group's Priority, at most MaxWait ms).
    void PlayComment(CSoundTicket* ticket);
    void PlayCommentByIndex(int ignored, int kind);
    void PlayCommentForRace(int raceId, int kind);
    void PlayHistoricalComment(int raceId);
    void PlayTutorialLine(int line);
    void StopTutorialLine();
    // The post-match analysis names (table entries 270 to 291).
    static const std::vector<std::string>& GetAnalysisNames();
    // Makes the analysis tickets (entries 270 to 291).
    void CreateAnalysisTickets();

    const CActorSoundManagerData& GetData() const { return *m_pData; }

private:
    CSoundManager* GetSoundManager() const;
    void DeleteEntry(int index);
    void SpeakComment(CSoundTicket* ticket, CSoundItem* item);
    void UpdateCommentary();
    static void OnCommentLength(void* data, Sdk::CSoundChannel* channel, uint32_t lengthMs);
    static void OnChantChannel(void* data, Sdk::CSoundChannel* channel, uint32_t lengthMs);

    CActorSoundManagerData* m_pData;
};

class CStateSoundManager : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateSoundManager)
public:
    ~CStateSoundManager() override;
    CActorSoundManager* GetActor() const;
};

class CStateSoundManagerMenus : public CStateSoundManager {
    SDK_DECLARE_CLASS(CStateSoundManagerMenus)
public:
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

class CStateSoundManagerMatch : public CStateSoundManager {
    SDK_DECLARE_CLASS(CStateSoundManagerMatch)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

Sdk::CState* CreateStateSoundManagerMenus();
Sdk::CState* CreateStateSoundManagerMatch();

} // namespace KR
