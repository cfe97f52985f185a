#pragma once
// KR::CActorSoundManager: the sound actor. The game actor creates it once at
// start-up from the node "SoundManager" and keeps it for the whole run. It
// owns one sound ticket per sound a match or a menu can play (the match
// sound table, addressed by fixed index), a table of sounds played by name,
// the running music, the crowd positions and the commentary clock; the
// game's sound manager does the playing.
//
// Two states turn the messages of their world into sounds: the Menus state
// (interface cues, music pause and resume) and the Match state (the crowd,
// the coach and the pre-match events). Whatever the state,
// KR::CStateMsgSoundPlay plays a sound by name and
// KR::CStateMsgSoundChangeMusic / KR::CStateMsgSoundStopMusic drive the
// music. A missing sound manager, ticket, name, match, camera or ball makes a
// step do nothing.
//
// Each frame the commentary speaks its queue and its idle comments, the
// listener follows the match camera and the crowd's chant follows the ball
// carrier towards the end zone.

#include <cstdint>
#include <map>
#include <set>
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
class CSpell;
class CStateCharacter;
class CStateWizard;
class IMatchCharacter;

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
    // The 97 comment kinds (their groups are "Comment" / "CommentFemale" + name).
    static const std::vector<std::string>& GetCommentKindNames();
    // The 57 tutorial lines (table entries 292 to 348).
    static const std::vector<std::string>& GetTutorialLineNames();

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
    // Moves the chant volume towards its target (0.5 per second): 0, rising
    // to 1 as the ball carrier nears the end zone he runs for.
    void UpdateChantVolume(int32_t frameMs);
    // The chant's target volume for the current match.
    static float ComputeChantTarget();
    // Pause: the crowd intro, the chant and the music stop at once; resume
    // starts them again.
    void PauseMatchSounds();
    void ResumeMatchSounds();

    // ---- match event sounds (entries of the match sound table)
    enum ETableEntry : int {
        ENTRY_COACH_TURNOVER = 197, ENTRY_COACH_KICK_OFF, ENTRY_COACH_END_TURN, ENTRY_COACH_HALFTIME,
        ENTRY_COACH_BRIBE, ENTRY_COACH_APOTHECARY, ENTRY_COACH_REROLL, ENTRY_COACH_DICE,
        ENTRY_PUBLIC_AMBIENCE = 205, ENTRY_PUBLIC_EVENT, ENTRY_PUBLIC_INTRO, ENTRY_PUBLIC_MISS_PASS,
        ENTRY_PUBLIC_PRE_TD_LOOP, ENTRY_PUBLIC_TD, ENTRY_TD,
        ENTRY_PRE_MATCH_GET_THE_REF = 212, ENTRY_PRE_MATCH_BLITZ, ENTRY_PRE_MATCH_HIGH_KICK,
        ENTRY_PRE_MATCH_QUICK_SNAP, ENTRY_PRE_MATCH_PERFECT_DEFENCE, ENTRY_PRE_MATCH_PITCH_INVASION,
        ENTRY_PRE_MATCH_RIOT, ENTRY_PRE_MATCH_THROW_A_ROCK,
        ENTRY_SPEAKER_SORT_READY = 229, ENTRY_SPEAKER_SOUTIEN_PUBLIC = 230,
        ENTRY_ACTION_ACTIVATE_01 = 235, ENTRY_ACTION_ACTIVATE_03 = 237,
        ENTRY_BOMB_EXPLOSION = 241, ENTRY_WEATHER_BLIZZARD = 242, ENTRY_FIRST_WIZARD = 247,
    };
    void PlayCrowdAmbience() { PlayIndexAtPublic(ENTRY_PUBLIC_AMBIENCE); }
    void PlayCrowdEvent() { PlayIndexAtPublic(ENTRY_PUBLIC_EVENT); }
    void PlayCrowdIntro() { PlayIndexAtPublic(ENTRY_PUBLIC_INTRO); }
    void PlayCrowdMissPass() { PlayIndexAtPublic(ENTRY_PUBLIC_MISS_PASS); }
    void PlayCrowdTouchdown() { PlayIndexAtPublic(ENTRY_PUBLIC_TD); }
    void PlayCrowdIntroOnce() { PlayIndex(ENTRY_PUBLIC_INTRO); }
    void StopCrowdIntro(bool immediate) { StopIndex(ENTRY_PUBLIC_INTRO, immediate); }
    void PlayTouchdown() { PlayIndex(ENTRY_TD); }
    void PlayCoachTurnover() { PlayIndex(ENTRY_COACH_TURNOVER); }
    void PlayCoachKickOff() { PlayIndex(ENTRY_COACH_KICK_OFF); }
    void PlayCoachEndTurn() { PlayIndex(ENTRY_COACH_END_TURN); }
    void PlayCoachHalftime() { PlayIndex(ENTRY_COACH_HALFTIME); }
    void PlayCoachBribe() { PlayIndex(ENTRY_COACH_BRIBE); }
    void PlayCoachApothecary() { PlayIndex(ENTRY_COACH_APOTHECARY); }
    void PlayCoachReroll() { PlayIndex(ENTRY_COACH_REROLL); }
    void PlayCoachDice() { PlayIndex(ENTRY_COACH_DICE); }
    void PlayPreMatchGetTheRef() { PlayIndex(ENTRY_PRE_MATCH_GET_THE_REF); }
    void PlayPreMatchBlitz() { PlayIndex(ENTRY_PRE_MATCH_BLITZ); }
    void PlayPreMatchHighKick() { PlayIndex(ENTRY_PRE_MATCH_HIGH_KICK); }
    void PlayPreMatchQuickSnap() { PlayIndex(ENTRY_PRE_MATCH_QUICK_SNAP); }
    void PlayPreMatchPerfectDefence() { PlayIndex(ENTRY_PRE_MATCH_PERFECT_DEFENCE); }
    void PlayPreMatchPitchInvasion() { PlayIndex(ENTRY_PRE_MATCH_PITCH_INVASION); }
    void PlayPreMatchRiot() { PlayIndex(ENTRY_PRE_MATCH_RIOT); }
    void PlayPreMatchThrowARock() { PlayIndex(ENTRY_PRE_MATCH_THROW_A_ROCK); }
    void PlaySpeakerSortReady() { PlayIndex(ENTRY_SPEAKER_SORT_READY); }
    void PlaySpeakerSoutienPublic() { PlayIndex(ENTRY_SPEAKER_SOUTIEN_PUBLIC); }
    void PlayActionActivate01() { PlayIndex(ENTRY_ACTION_ACTIVATE_01); }
    void PlayActionActivate03() { PlayIndex(ENTRY_ACTION_ACTIVATE_03); }
    // Weather 0..4: Blizzard, Nice, PouringRain, SwelteringHeat, VerySunny.
    void PlayWeather(int weather);
    void StopWeather(int weather, bool immediate);
    bool PlayBombExplosion(const float position[3]) { return PlayIndexAt(ENTRY_BOMB_EXPLOSION, position); }
    // Wizard 0..22 in the order of the wizard groups ("WizardChaos" .. "WizardGorvath").
    bool PlayWizard(int wizard, const float position[3]);
    // Plays entry index at a position.
    bool PlayIndexAt(int index, const float position[3]);

    // ---- commentary
    // The commentator speaks the ticket's next line now when silent, else
    // the line waits in the queue (by its group's Priority, at most MaxWait ms).
    void PlayComment(CSoundTicket* ticket);
    void PlayCommentByIndex(int ignored, int kind);
    // The female form for a player of a female type.
    void PlayCommentAbout(const IMatchCharacter* character, int kind);
    void PlayCommentAboutStateOwner(const CStateCharacter* state, int kind);
    // A match cue about a character (the characters' states and animation
    // tags): the comment kind in the character's form, as PlayCommentAbout;
    // the state form speaks about the state's character.
    virtual void PlayCharacterCue(const IMatchCharacter* character, int cue);
    void PlayCharacterCue(const CStateCharacter* state, int cue);
    // About match team 0 or 1 (the female form for the all-female race).
    void PlayTeamComment(int team, int kind);
    void PlaySpellComment(const CSpell* spell, int kind);
    void PlayWizardComment(const CStateWizard* state, int kind);
    void PlayCommentForRace(int raceId, int kind);
    void PlayHistoricalComment(int raceId);
    void PlayTutorialLine(int line);
    void StopTutorialLine();
    // The post-match analysis names (table entries 270 to 291).
    static const std::vector<std::string>& GetAnalysisNames();
    // Makes the analysis tickets (entries 270 to 291).
    void CreateAnalysisTickets();
    // Speaks the analysis of the finished match (the match manager's).
    void PlayPostMatchAnalysis();

    const CActorSoundManagerData& GetData() const { return *m_pData; }

private:
    CSoundManager* GetSoundManager() const;
    void DeleteEntry(int index);
    void SpeakComment(CSoundTicket* ticket, CSoundItem* item);
    void UpdateCommentary();
    void PlayIdleComment();
    void UpdateListener();
    void LoadComments(const std::set<std::string>& raceKeys);
    void LoadOtherMatchGroups();
    void PlayCommentForm(bool female, int kind);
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
