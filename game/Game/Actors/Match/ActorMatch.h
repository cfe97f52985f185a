#pragma once
// KR::CActorMatch: the match actor (least form) and KR::CActorMatchRT, its
// real-time kind.
//
// Holds the match's cell grid and the pitch grid shown over it (hidden on
// KR::CStateMsgGuiHideGrid), its ball and its bomb (handed out instead of
// the ball while a bomb is in play),
// its referee, the active team and the turn-end code of its turns, and the
// queue of reseeds the dice throws take before they throw (the 32 newest are
// kept). The flow of a match (its states) belongs to the full match actor;
// the states here only answer the command layer and the scenarios.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/MatchTuning.h"
#include "game/Gfx/PitchGrid.h"

class PrNode;

namespace Sdk {
class CDataTree;
}

namespace KR {

class CActorBall;
class CActorCharacter;
class CAIParameters;
class CObjectThrower;
class CZone;
class CActorMatchTTFastForward;
class CMatchHotkeys;
class CMatchNameLabel;
class CRandomMersenneTwister;
class CActorReferee;
class CActorTeam;

// A queued reseed of the match generator: the seed and the draws to skip.
struct SMatchReseed {
    uint32_t uSeed = 0;
    uint32_t uIgnored = 0;
    uint32_t uSkip = 0;
    uint32_t uZero = 0;
};

// One row of the injury table ("Player_Injury_Types", in order): row 1
// (counted from 0) is the knock-out limit, row 2 the casualty limit.
struct SInjuryTypeRow {
    int32_t iId = 0;
    int32_t iTextId = 0;
    int32_t iEffectTextId = 0;
    uint8_t uProbability = 0;
    std::string strKey;
};

// One row of the casualty table ("Player_Casualty_Types", in order):
// "iProbability" is a cumulative limit on 1..100; the last row is death.
struct SCasualtyTypeRow {
    int32_t iId = 0;
    int32_t iTextId = 0;
    int32_t iEffectTextId = 0;
    uint8_t uProbability = 0;
    // The characteristic the casualty lowers (0 none, 1 MA, 2 ST, 3 AG, 4 AV).
    int32_t iCharacteristic = 0;
    std::string strKey;
};

// The match configuration values the characters read (Actors/Game/Match).
// Times are kept in milliseconds (the keys give seconds).
struct SMatchWorldTuning {
    // Turn speed of a character: CharacterRotationSpeedCoeff x pi rad/s.
    float fCharacterRotationSpeedCoeff = 0.0f;
    // The third speed factor of every character (1.0).
    float fGlobalSpeedFactor = 1.0f;
    // "AnimEngineBehaviors/Idle|Pass|Catch": the animation engine drives
    // those moments (off headless).
    bool bAnimEngineIdle = false;
    bool bAnimEnginePass = false;
    bool bAnimEngineCatch = false;
    // "PassDistance/Fast", "PassDistance/Med".
    float fPassDistanceFast = 0.0f;
    float fPassDistanceMed = 0.0f;
    // "TT/Characters/KnockedDownNbCellReduction": the stand-up cost in squares.
    uint8_t uKnockedDownNbCellReduction = 0;
    // "RT/KnockedDownTime", "RT/StunnedTime", "RT/WaitHealDuration".
    int32_t iKnockedDownTimeMs = 0;
    int32_t iStunnedTimeMs = 0;
    int32_t iWaitHealDurationMs = 0;
    // "RT/CanBreakMove": a new order stops a moving character.
    bool bCanBreakMove = false;
    // "RT/EngageDistance" (squared on reading), "RT/SprintSpeedFactor".
    float fEngageDistanceSq = 0.0f;
    float fSprintSpeedFactor = 1.0f;
    // "RT/Fight/Disengagement/..." (MinTime, MaxFailTime, MinTackleEngageTime
    // in ms, AIDisengageChances in percent), "RT/Fight/CoeffTime|CoeffAG".
    int32_t iDisengageMinTimeMs = 0;
    int32_t iDisengageMaxFailTimeMs = 0;
    float fAIDisengageChances = 0.0f;
    int32_t iMinTackleEngageTimeMs = 0;
    float fDisengageCoeffTime = 0.0f;
    float fDisengageCoeffAG = 0.0f;
    // "RT/Fight/Duration/Time|Strength|Agility|Armor|Movement" (seconds on
    // reading): the fight's base time and its four weights;
    // "RT/Fight/Duration/AssistMultiplier": the fight assist rate.
    int32_t iFightBaseTimeMs = 0;
    int32_t iFightStrengthMs = 0;
    int32_t iFightAgilityMs = 0;
    int32_t iFightArmourMs = 0;
    int32_t iFightMovementMs = 0;
    float fFightAssistMultiplier = 0.0f;
};

class CActorMatch : public CActor {
    SDK_DECLARE_CLASS(CActorMatch)
public:
    static constexpr size_t kMaxQueuedReseeds = 32;

    CActorMatch();
    ~CActorMatch() override;

    // The match actor of the current game actor, or null.
    static CActorMatch* GetCurrent();

    virtual bool IsRealTime() const { return false; }
    bool IsTurnBased() const { return !IsRealTime(); }
    // The match mode bits the player teams join to their controller bit:
    // 2 turn-based, 1 real-time.
    virtual uint8_t GetModeFlags() const { return IsRealTime() ? 1 : 2; }

    // ---- match-flow transitions: at once (Change...) or queued for the
    // machine's next Process (Post...).
    void ChangeToTouchdown();
    void ChangeToHalfend();
    void ChangeToEnd();
    void ChangeToPrePlacementReferee();
    void PostPushStopAllCharacters();
    void PostPushEndingScene();
    void PostChangeToIntroScene();
    void PostChangeToPomPomScene();
    void PostChangeToTouchdownReplay();
    void PostChangeToTouchdownScene();
    void PostChangeToPrePlacementReferee();
    void PostChangeToHalfend();
    void PostPushHalfend();
    void PostChangeToEnd();
    void PostChangeToSelectTT();
    void PostChangeToOpponentTurnWizard();

    // The ball, or the bomb while a bomb is in play and ignoreBomb is false;
    // null when none.
    CActorBall* GetBall(bool ignoreBomb) const;
    void SetBall(CActorBall* ball) { m_pBall = ball; }

    // ---- the bomb (desktop matches) ------------------------------------
    // The match's bomb actor, given by the match load (the actor store owns
    // it); null on the other platforms and outside a match.
    void SetBomb(CActorBall* bomb) { m_pBomb = bomb; }
    CActorBall* GetBomb() const { return m_pBomb; }
    // While set, GetBall(false) hands out the bomb. Set when a character
    // takes up the bomb, cleared by its explosion. The renderer has no
    // colour filter to tint the pitch with yet, so nothing else changes.
    void SetBombInPlay(bool inPlay) { m_bBombInPlay = inPlay; }
    bool IsBombInPlay() const { return m_bBombInPlay; }
    // ---- end of the bomb ------------------------------------------------

    // The pitch grid (built by the constructor).
    CMatchCellGrid& GetCellGrid() { return m_grid; }
    CCell* GetCell(uint8_t column, uint8_t row) const { return m_grid.GetCell(column, row); }

    // The pitch grid's display (decals, shown or hidden).
    CPitchGrid& GetPitchGrid() { return m_pitchGrid; }
    const CPitchGrid& GetPitchGrid() const { return m_pitchGrid; }

    CActorReferee* GetReferee() const { return m_pReferee; }
    void SetReferee(CActorReferee* referee) { m_pReferee = referee; }

    // The team whose turn it is, or null; its index, -1 without one.
    CActorTeam* GetActiveTeam() const { return m_pActiveTeam; }
    void SetActiveTeam(CActorTeam* team) { m_pActiveTeam = team; }
    int32_t GetActiveTeamIndex() const;
    // The code passed with the end-of-turn command.
    uint8_t GetTurnEndCode() const { return m_uTurnEndCode; }
    void SetTurnEndCode(uint8_t code) { m_uTurnEndCode = code; }

    // Hides the pitch grid on KR::CStateMsgGuiHideGrid; never handles a message.
    bool OnPreMessage(const Sdk::CStateMsg& msg) override;

    // The match's scene root, under which free objects hang (not owned: the
    // match loading holds it; null before).
    PrNode* GetSceneRoot() const { return m_pSceneRoot; }
    void SetSceneRoot(PrNode* root) { m_pSceneRoot = root; }

    void QueueReseed(const SMatchReseed& reseed);
    // The oldest queued reseed; false when none is queued.
    bool TakeReseed(SMatchReseed& reseed);
    const std::deque<SMatchReseed>& GetReseeds() const { return m_reseeds; }

    // ======================================================================
    // The match world the characters live in (configuration, tables, the
    // generator, the turn's bookkeeping and the permissions).
    // ======================================================================
    // Reads the configuration node (Actors/Game/Match): the tuning records
    // (SMatchTuningRecords: a missing required section fails, logged), the
    // rules tuning and the character tuning (missing keys give 0 / off), and
    // replaces injury limits by key from "ProbabilitiesInjuryTypes/TT|RT".
    bool LoadConfiguration(const Sdk::CDataTree& matchNode);
    const SMatchTuningRecords& GetTuningRecords() const { return m_tuningRecords; }
    SMatchTuningRecords& GetTuningRecords() { return m_tuningRecords; }
    const CMatchRulesTuning& GetRulesTuning() const { return m_rulesTuning; }
    CMatchRulesTuning& GetRulesTuning() { return m_rulesTuning; }
    const SMatchWorldTuning& GetWorldTuning() const { return m_worldTuning; }
    SMatchWorldTuning& GetWorldTuning() { return m_worldTuning; }

    // The injury and casualty tables (rows as read from the database).
    void SetInjuryTypes(std::vector<SInjuryTypeRow> rows) { m_injuryTypes = std::move(rows); }
    const std::vector<SInjuryTypeRow>& GetInjuryTypes() const { return m_injuryTypes; }
    // The iProbability of a row counted from 0; 0 for a missing row.
    uint8_t GetInjuryLimit(size_t row) const;
    void SetCasualtyTypes(std::vector<SCasualtyTypeRow> rows) { m_casualtyTypes = std::move(rows); }
    const std::vector<SCasualtyTypeRow>& GetCasualtyTypes() const { return m_casualtyTypes; }

    // The synchronised match generator (not owned; the game object's when
    // the match is built by the game).
    CRandomMersenneTwister* GetRandom() const { return m_pRandom; }
    void SetRandom(CRandomMersenneTwister* random) { m_pRandom = random; }
    // Takes the oldest queued reseed and applies it to the generator; false
    // when the queue is empty (or there is no generator).
    bool ApplyNextReseed();
    bool RestoreQueuedRandomState() { return ApplyNextReseed(); }

    // The flow bit of the controller flags: 1 real-time, 2 turn-based.
    uint8_t GetFlowFlag() const { return IsRealTime() ? 1 : 2; }
    // The current state of the match's machine is of that class (or derived).
    bool IsInState(const Sdk::CClassDesc& desc) const;
    // Turn-based: current state CStateMatchActionTT; real-time: CStateMatchGameplayRT.
    bool IsActionPhase() const;

    // ---- turn bookkeeping (turn-based)
    // The turn counter + 1 (0 before the first turn of a half).
    virtual int32_t GetTurnNumber() const { return m_iTurnCounter + 1; }
    void SetTurnNumber(int32_t turn) { m_iTurnCounter = turn - 1; }
    int32_t GetTurnCount() const { return m_iTurnCount; }
    void SetTurnCount(int32_t turns) { m_iTurnCount = turns; }
    // The team index of the turnover recorded this turn, -1 none.
    int32_t GetTurnoverTeam() const { return m_iTurnoverTeam; }
    void SetTurnoverTeam(int32_t team) { m_iTurnoverTeam = team; }
    // A team re-roll or a Leader re-roll was spent this turn.
    bool IsReRollUsedThisTurn() const { return m_bReRollUsed; }
    void SetReRollUsedThisTurn(bool used) { m_bReRollUsed = used; }
    bool IsPassUsed() const { return m_bPassUsed; }
    void SetPassUsed(bool used) { m_bPassUsed = used; }
    bool IsHandOffUsed() const { return m_bHandOffUsed; }
    void SetHandOffUsed(bool used) { m_bHandOffUsed = used; }
    bool IsFoulUsed() const { return m_bFoulUsed; }
    void SetFoulUsed(bool used) { m_bFoulUsed = used; }
    // The kick-off event of the drive (-1 none; 9 stops tackles).
    int32_t GetKickOffEvent() const { return m_iKickOffEvent; }
    void SetKickOffEvent(int32_t event) { m_iKickOffEvent = event; }
    int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(int32_t phase) { m_iPhase = phase; }
    // The stand-up cost in squares (KnockedDownNbCellReduction).
    uint8_t GetStandUpCost() const { return m_worldTuning.uKnockedDownNbCellReduction; }
    // Extra-time turns granted (turn-based) / the extra timer runs (real-time).
    bool IsInExtraTime() const { return m_bExtraTime; }
    void SetInExtraTime(bool on) { m_bExtraTime = on; }
    bool IsPresentationMode() const { return m_bPresentationMode; }
    void SetPresentationMode(bool on) { m_bPresentationMode = on; }
    // The turn-based match's active character: another active character of
    // the same team is marked as having acted and its squares moved go back
    // to 0.
    CActorCharacter* GetActiveCharacter() const { return m_pActiveCharacter; }
    void SetActiveCharacter(CActorCharacter* character);

    // ---- permissions
    // The match accepts orders now (false while another action resolves).
    bool AcceptsAction() const { return m_bAcceptsAction; }
    void SetAcceptsAction(bool on) { m_bAcceptsAction = on; }
    // Rule checks (leaving cells, tackles) may run during a move now.
    bool AllowsRuleChecks() const { return m_bAllowsRuleChecks; }
    void SetAllowsRuleChecks(bool on) { m_bAllowsRuleChecks = on; }
    // The tackle-zone option (idle tackle-zone counting and the tackle check).
    bool IsTackleZoneOptionOn() const { return m_bTackleZones; }
    void SetTackleZoneOption(bool on) { m_bTackleZones = on; }

    // ---- heal queue (turn-based)
    void AddHealCandidate(CActorCharacter* character);
    CActorCharacter* GetFirstHealCandidate() const { return m_healQueue.empty() ? nullptr : m_healQueue.front(); }
    void RemoveHealCandidate(CActorCharacter* character);

    // ---- weather, prices and decision times (set by the match's set-up)
    // The weather (0 SwelteringHeat, 1 VerySunny, 2 Nice, 3 PouringRain,
    // 4 Blizzard; Nice unless set) and its dodge modifier on the percentage
    // scale (0 unless set).
    int32_t GetWeather() const { return m_iWeather; }
    void SetWeather(int32_t weather) { m_iWeather = weather; }
    float GetWeatherDodgeModifier() const { return m_fWeatherDodgeModifier; }
    void SetWeatherDodgeModifier(float modifier) { m_fWeatherDodgeModifier = modifier; }
    // The balm price of a status (1 knocked out, 5 injured, 6 dead; one balm
    // unless set; 0 for any other status).
    uint8_t GetBalmPrice(int32_t status) const;
    void SetBalmPrice(int32_t status, uint8_t price);
    // The decision time (ms) of a human decision of the team: in the
    // turn-based match the turn time when the team is the active team and no
    // turnover has been recorded this turn, else the general decision time;
    // values above 1000 lose 1000. -1 (no timer) while the set-up gave none.
    int32_t GetDecisionTime(const CActorTeam* team) const;
    void SetDecisionTimes(int32_t turnTimeMs, int32_t decisionTimeMs) {
        m_iTurnTimeMs = turnTimeMs;
        m_iDecisionTimeMs = decisionTimeMs;
    }
    // Both sides are humans on this machine (the optional-skills questions
    // are then asked one team after the other).
    bool AreBothSidesLocalHumans() const;

    // ---- presentation services
    // The first eight calls play the sound actor's cues 220 to 227, later
    // calls cue 228 through the other sound service. Returns the cue.
    int32_t PlayLeaveFieldCue();
    int32_t GetLeaveFieldCueCount() const { return m_iLeaveFieldCues; }
    // An instant replay request (inflictor or null, subject, kind); refused
    // in the real-time match, when replays are off, while one is pending or
    // by the kind's own test (kind 1: the inflictor has skill 48; kind 3:
    // an inflictor is needed).
    bool RequestInstantReplay(CActorCharacter* inflictor, CActorCharacter* subject, int32_t kind);
    bool AreInstantReplaysOn() const { return m_bInstantReplays; }
    void SetInstantReplaysOn(bool on) { m_bInstantReplays = on; }
    bool IsInstantReplayPending() const { return m_iReplayKind >= 0; }
    int32_t GetInstantReplayKind() const { return m_iReplayKind; }
    CActorCharacter* GetInstantReplaySubject() const { return m_pReplaySubject; }
    void ClearInstantReplay() { m_iReplayKind = -1; m_pReplaySubject = nullptr; m_pReplayInflictor = nullptr; }

    // ======================================================================
    // Match services (ActorMatchServices.cpp, MatchPresentation.cpp): the
    // picking sizes, the public points pool, the hotkeys with the "Match"
    // input context, the name labels, the shared animation groups and the
    // fast-forward of the computer's turns.
    // ======================================================================
    // The services' part of the match actor's Init, in its order: the
    // picking sizes ("Picking/TT|RT"), the public points pool
    // ("PublicPointsPool", the flow's child: required), the hotkeys and the
    // "Match" context, the shared animation groups
    // ("Characters/SharedAnimations"); then, in the turn-based match, the
    // fast-forward actor as the only child. False (logged) only when the
    // public points pool cannot be loaded.
    bool InitServices(const Sdk::CDataTree& matchNode);
    // The services' part of Release: labels hidden and the names mode 0,
    // hotkeys freed and the "Match" context released, shared animation data
    // emptied, name colours back to their defaults, the fast-forward actor
    // destroyed. Safe to call more than once and before InitServices.
    void ReleaseServices();
    bool AreServicesInitialised() const { return m_bServicesInitialised; }
    // The per-frame part of Update: the pitch grid follows the grid mode and
    // the name labels follow their characters.
    void UpdateServices();
    // Base update, then the services.
    bool Update(int32_t dt) override;
    // The services are released with the actor.
    bool Release() override;

    // ---- picking
    // "Character" and "Ball" children of the node: "Min" (1.5 when missing)
    // and "Max" (3.0) become the renderer's picking minimum and maximum; a
    // missing child leaves its pair as it was; a null node changes nothing.
    static void ReadPickingConfig(const Sdk::CDataTree* node);
    // The script function "PickingInit"(key, value): sets the value at the
    // key below "Actors/Game/Match/Picking/TT|RT" of the start-up
    // configuration and reads the picking sizes again. False (nothing done)
    // without a match actor or without that node.
    static bool ScriptPickingInit(const std::string& key, const std::string& value);

    // ---- shared animation groups
    // Step of Init: the "Group" children of "Characters/SharedAnimations"
    // (each: "Anim", the group's name, and "Characters", a tree whose leaf
    // paths join the group). A missing node leaves both empty. False only
    // when the node is missing.
    bool BuildSharedAnimationGroups(const Sdk::CDataTree& matchNode);
    // Adds the node's name to the path; a leaf maps its path to the group
    // (a later group overwrites); recurses into the children; removes the
    // name again. Nothing when an argument is missing.
    static void AddSharedAnimationGroup(const Sdk::CDataTree* node, const std::string* group, std::string* path,
                                        std::map<std::string, std::string>* map);
    const std::vector<std::string>& GetSharedAnimationGroups() const { return m_sharedAnimationGroups; }
    const std::map<std::string, std::string>& GetSharedAnimationMap() const { return m_sharedAnimationMap; }
    // The group an animation path belongs to ("" when none).
    std::string FindSharedAnimationGroup(const std::string& path) const;

    // ---- fast-forward of the computer's turns
    // Turn-based only: a change to the entry state is posted to the
    // fast-forward actor when its state stack is empty (a running one is
    // left alone, and so is a second request before the first runs). The
    // script function "Fast" and "SkipAITurn" call it.
    void StartFastForward();
    // The fast-forward actor among the children (depth first), or null.
    CActorMatchTTFastForward* FindFastForwardActor() const;

    // ---- hotkeys and name labels
    // Sets the object's modes, creates its binding set on the game's input
    // manager and binds the thirteen commands. False (the set released)
    // without an input manager or an input device, or for a null object.
    bool CreateHotkeys(CMatchHotkeys* hotkeys);
    CMatchHotkeys* GetHotkeys() const { return m_pHotkeys.get(); }
    // False while the GUI actor blocks match input or its chat line is being
    // typed in; true without a game actor or GUI actor.
    bool AreHotkeysAllowed() const;
    // The match screen's pause menu shown or hidden to the opposite.
    void TogglePauseMenu();
    // Rebuilds the labels for the mode (0 none, 1 and 2 the name, 3 the
    // shirt number "%02d", 4 the experience line). Modes outside 0..4 give 0.
    void SetPlayerNamesMode(int32_t mode);
    int32_t GetPlayerNamesMode() const { return m_iPlayerNamesMode; }
    const std::vector<std::unique_ptr<CMatchNameLabel>>& GetNameLabels(int side) const;
    // The label colours: 0 Home, 1 Away, 2 Other (the last built label's).
    enum ENameColour : int { NAME_COLOUR_HOME = 0, NAME_COLOUR_AWAY, NAME_COLOUR_OTHER, NAME_COLOUR_COUNT };
    const std::array<float, 3>& GetNameColour(int which) const;
    void SetNameColour(int which, const std::array<float, 3>& colour);
    // The text of a label in a mode (the experience line needs the match
    // set-up: "N/A" without it or without the player).
    static std::string MakeNameLabelText(const CActorCharacter& character, int side, int32_t mode);
    // Game speed steps (1 the players' speed factor): up or down one step;
    // outside debug runs the speed does not go below 1. False when nothing
    // changed.
    bool ChangeGameSpeed(bool up, float* result = nullptr);
    // Grid mode: 0 and 2 become 1, 1 and 3 become 0.
    void ToggleGrid();
    // Turn-based, the computer's turn: the fast-forward starts.
    void SkipComputerTurn();
    // Commands whose work belongs to the match flow and the cameras: the
    // least form does nothing.
    virtual void SelectNextCharacter(int direction, bool skipUnavailable);
    virtual void ToggleCamera();
    virtual void ToggleActivePause();
    virtual void ToggleTutorialMessages();

    // ==== operations of the match actor core: construction, Init, Update, Process, Release, stop-all [core]
    // ---- Init (ActorMatchInit.cpp). The record must be a KR::CActorMatchInit
    // with its node; the shared part reads every common key, then the
    // turn-based part its "TT" keys. A missing required node fails, logged.
    bool OnInit(const Sdk::CActorInit* init) override;
    bool InitCommon(const Sdk::CActorInit* init);
    virtual bool InitFlow(const Sdk::CDataTree& matchNode);
    // The flow's per-frame work (ActorMatchCore.cpp): Process with the
    // thrower, the reseed pacing and the turn timer; OnMessage before the
    // current state's handler.
    bool Process(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg);
    // Network matches: paces the reseed command (one every period).
    void UpdateReseedClock(int32_t dt);
    // Turn-based: the active team's turn timer; a turnover (reason 4) when
    // it runs out.
    void UpdateTurnTimer(int32_t dt);
    bool IsInitialised() const { return m_bInitialised; }
    // True while Release pops the states: the other actors of the match may
    // be gone already, so an Exit must leave them alone.
    bool IsReleasing() const { return m_bReleasing; }

    // ---- the match's kind of flow (turn-based here; the real-time match
    // overrides)
    virtual bool IsHalfOver() const;
    virtual void StartHalf(int32_t half);
    virtual bool IsInAction() const;
    virtual bool IsInSelect() const;
    virtual void AddProlongationIfDue();
    virtual bool IsInProlongation() const;
    virtual bool IsProlongationDue() const;
    int32_t GetHalf() const { return m_iHalf; }
    void SetHalf(int32_t half) { m_iHalf = half; }
    bool IsProlongationAllowed() const { return m_bProlongationAllowed; }
    void SetProlongationAllowed(bool on) { m_bProlongationAllowed = on; }

    // ---- turn-based turn bookkeeping (the real-time match leaves it alone).
    // The turn counter runs from -1 (before the first turn of a half);
    // GetTurnNumber is the counter + 1.
    int32_t GetTurnCounter() const { return m_iTurnCounter; }
    void SetTurnCounter(int32_t counter) { m_iTurnCounter = counter; }
    uint8_t GetTurnsPerHalf() const { return m_uTurnsPerHalf; }
    void SetTurnsPerHalf(uint8_t turns) { m_uTurnsPerHalf = turns; }
    int32_t GetProlongationTurns() const { return m_iProlongationTurns; }
    void SetProlongationTurns(int32_t turns) { m_iProlongationTurns = turns; }
    uint8_t GetProlongationNbTurn() const { return m_uProlongationNbTurn; }
    void SetProlongationNbTurn(uint8_t turns) { m_uProlongationNbTurn = turns; }
    // Team index that plays first in the half (-1 none).
    int32_t GetReceivingTeam() const { return m_iReceivingTeam; }
    void SetReceivingTeam(int32_t team) { m_iReceivingTeam = team; }
    int32_t GetLastTurnSeen() const { return m_iLastTurnSeen; }
    void SetLastTurnSeen(int32_t turn) { m_iLastTurnSeen = turn; }
    int32_t GetLastTeamSeen() const { return m_iLastTeamSeen; }
    void SetLastTeamSeen(int32_t team) { m_iLastTeamSeen = team; }
    // The turn timer: the limit (the set-up's turn duration) and the time left.
    int32_t GetTurnTimeLimit() const { return m_iTurnTimeLimitMs; }
    void SetTurnTimeLimit(int32_t ms) { m_iTurnTimeLimitMs = ms; }
    int32_t GetTurnTimeLeft() const { return m_iTurnTimeLeftMs; }
    void SetTurnTimeLeft(int32_t ms) { m_iTurnTimeLeftMs = ms; }
    // Sets the active team by index (-1 none): GetActiveTeam gives the
    // game actor's team at that index.
    void SetActiveTeamIndex(int32_t team);
    // The turnover reason of the turn (-1 none).
    int32_t GetTurnoverReason() const { return m_iTurnoverReason; }
    void SetTurnoverReason(int32_t reason) { m_iTurnoverReason = reason; }
    // The two per-turn flags after pass and hand-off (cleared each turn).
    bool GetTurnFlag(size_t which) const { return which < 2 && m_abTurnFlags[which]; }
    void SetTurnFlag(size_t which, bool on) { if (which < 2) m_abTurnFlags[which] = on; }
    // The turn flow's three values (1, 1, 0 at Init).
    int32_t GetTurnFlowValue(size_t which) const { return which < 3 ? m_aiTurnFlowValues[which] : 0; }
    void SetTurnFlowValue(size_t which, int32_t value) { if (which < 3) m_aiTurnFlowValues[which] = value; }
    int32_t GetWizardOpponentTurnDuration() const { return m_iWizardOpponentTurnDurationMs; }
    void SetWizardOpponentTurnDuration(int32_t ms) { m_iWizardOpponentTurnDurationMs = ms; }
    uint8_t GetNbCellsGoingForIt() const { return m_uNbCellsGoingForIt; }
    bool IsIntelligentPathFind() const { return m_bIntelligentPathFind; }
    CActorCharacter* GetFirstWaitingHealCharacter() const { return GetFirstHealCandidate(); }
    void RemoveWaitingHealCharacter(CActorCharacter* character) { RemoveHealCandidate(character); }

    // ---- kick-off, toss and early-end bookkeeping
    int32_t GetKickOffEventTeam() const { return m_iKickOffEventTeam; }
    void SetKickOffEventTeam(int32_t team) { m_iKickOffEventTeam = team; }
    // The toss results (0 and 1; -1 none yet).
    int32_t GetTossResult(size_t which) const { return which < 2 ? m_aiTossResults[which] : -1; }
    void SetTossResult(size_t which, int32_t value) { if (which < 2) m_aiTossResults[which] = value; }
    // The cell of the character chosen to kick off (the ball goes there).
    CCell* GetKickerCell() const { return m_pKickerCell; }
    void SetKickerCell(CCell* cell) { m_pKickerCell = cell; }
    bool IsPrematureEndDone() const { return m_bPrematureEndDone; }
    void SetPrematureEndDone(bool on) { m_bPrematureEndDone = on; }
    bool IsDisconnectionHandled() const { return m_bDisconnectionHandled; }
    void SetDisconnectionHandled(bool on) { m_bDisconnectionHandled = on; }
    int32_t GetForfeitingTeam() const { return m_iForfeitingTeam; }
    void SetForfeitingTeam(int32_t team) { m_iForfeitingTeam = team; }
    bool IsSyncCheckArmed() const { return m_bSyncCheckArmed; }
    void SetSyncCheckArmed(bool on) { m_bSyncCheckArmed = on; }
    bool IsSyncCheckSuspended() const { return m_bSyncCheckSuspended; }
    void SetSyncCheckSuspended(bool on) { m_bSyncCheckSuspended = on; }
    // Set while a thrown-object rule causes a turnover.
    bool IsTurnoverGuardOn() const { return m_bTurnoverGuard; }
    void SetTurnoverGuard(bool on) { m_bTurnoverGuard = on; }
    void SetGiveUpAllowed(bool allowed);
    bool IsGiveUpAllowed() const { return m_bGiveUpAllowed; }
    bool IsPauseTimeoutEnabled() const { return m_bPauseTimeoutEnabled; }
    bool IsActivePauseOn() const { return m_bActivePauseOn; }
    // Set by the match load: both teams are humans at this machine.
    bool IsBothHuman() const { return m_bBothHuman; }
    void SetBothHuman(bool on) { m_bBothHuman = on; }
    // The team index of the ball carrier and the previous one (-1 unknown).
    int32_t GetBallCarrierTeam() const { return m_iBallCarrierTeam; }
    int32_t GetPreviousBallCarrierTeam() const { return m_iPreviousBallCarrierTeam; }
    void SetBallCarrierTeams(int32_t current, int32_t previous) {
        m_iBallCarrierTeam = current;
        m_iPreviousBallCarrierTeam = previous;
    }
    // The dice flag of a team (both set at Init).
    bool GetTeamDiceFlag(size_t team) const { return team < 2 && m_abTeamDiceFlags[team]; }
    void SetTeamDiceFlag(size_t team, bool on) { if (team < 2) m_abTeamDiceFlags[team] = on; }

    // ---- rules values read at Init (times in ms)
    uint8_t GetEngagementEventProbability() const { return m_uEngagementEventProbability; }
    int32_t GetPlacementTimeout() const { return m_iPlacementTimeoutMs; }
    int32_t GetDefaultTimeout() const { return m_iDefaultTimeoutMs; }
    int32_t GetEngagementReplaceUnderBallDuration() const { return m_iEngagementReplaceUnderBallDurationMs; }
    uint8_t GetMinNbCharacterOnField() const { return m_uMinNbCharacterOnField; }
    uint8_t GetMaxNbCharacterPerWild() const { return m_uMaxNbCharacterPerWild; }
    uint8_t GetMinNbCharacterOnKickZone() const { return m_uMinNbCharacterOnKickZone; }
    uint8_t GetMinNbCharacterToPlay() const { return m_uMinNbCharacterToPlay; }
    float GetPathFinderDeathZoneValue() const { return m_fPathFinderDeathZoneValue; }
    uint8_t GetNbBalmToHealDead() const { return m_uNbBalmToHealDead; }
    uint8_t GetNbBalmToHealInjured() const { return m_uNbBalmToHealInjured; }
    uint8_t GetNbBalmToHealKnockedOut() const { return m_uNbBalmToHealKnockedOut; }
    uint32_t GetNbPauseAvailable() const { return m_uNbPauseAvailable; }
    uint32_t GetNbFullPause() const { return m_uNbFullPause; }
    int32_t GetFullPauseLength() const { return m_iFullPauseLengthMs; }
    int32_t GetMiniPauseLength() const { return m_iMiniPauseLengthMs; }
    bool IsAITauntAvailable() const { return m_bAITauntAvailable; }
    float GetMinCharacterSpeed() const { return m_fMinCharacterSpeed; }
    float GetMaxCharacterSpeed() const { return m_fMaxCharacterSpeed; }
    float GetMoveSpeedCoeff() const { return m_fMoveSpeedCoeff; }
    void SetMoveSpeedCoeff(float coeff) { m_fMoveSpeedCoeff = coeff; }
    int32_t GetSkill25Bonus() const { return m_iSkill25Bonus; }
    uint8_t GetMatchOptionByte() const { return m_uMatchOption; }
    bool IsAllowToPushCharactersDown() const { return m_bAllowToPushCharactersDown; }
    bool IsAnimEngineFall() const { return m_bAnimEngineFall; }
    uint8_t GetNbCharactersToComputeByStep() const { return m_uNbCharactersToComputeByStep; }
    uint8_t GetNbCharactersToAnimate() const { return m_uNbCharactersToAnimate; }
    // The InstantReplay flags by kind: 0 Touchdown, 1 KnockOut, 2 Casualty,
    // 3 Catch, 4 Interception, 5 BeatenUpByCrowd.
    bool IsInstantReplayKindOn(size_t kind) const { return kind < 6 && m_abInstantReplayKinds[kind]; }

    // ---- owned objects
    // The zone of a side (0 or 1) by its EZoneIndex; null outside.
    CZone* GetZone(int side, int kind) const;
    CAIParameters* GetAIParameters() const { return m_pAIParameters.get(); }
    CObjectThrower* GetObjectThrower() const { return m_pThrower.get(); }
    // The public throw-in position nearest to (x, y).
    SThrowInPosition GetNearestThrowInPosition(const float position[2]) const;

    // ---- presentation
    // Plays cue 220 + n for the first eight calls, 228 after (the counter
    // wraps from 255 to 0). Returns the cue.
    int32_t PlayTeleportCue();
    uint8_t GetTeleportCueCounter() const { return m_uTeleportCues; }
    // The stadium's scene handles (0 and 1 the scene roots, 2 the sun).
    static constexpr size_t kSceneHandleCount = 7;
    void SetSceneHandle(size_t which, PrNode* node) { if (which < kSceneHandleCount) m_apSceneHandles[which] = node; }
    PrNode* GetSceneHandle(size_t which) const { return which < kSceneHandleCount ? m_apSceneHandles[which] : nullptr; }
    // Gives both sides' off-pitch zones the stadium's placement spots (a
    // load-update message to the game actor after each Clear and Init).
    bool LoadZoneSpots();
    // The scene cameras by name (collected from the stadium at load).
    void AddSceneCamera(const std::string& name, PrNode* camera);
    void CollectSceneCameras();
    PrNode* FindSceneCamera(const std::string& name) const;
    void AddEndingCameraHint(const std::string& hint) { m_endingCameraHints.push_back(hint); }
    const std::vector<std::string>& GetEndingCameraHints() const { return m_endingCameraHints; }
    void SetPauseTint(const std::array<float, 6>& tint) { m_pauseTint = tint; }
    const std::array<float, 6>& GetPauseTint() const { return m_pauseTint; }
    void SetGlowParams(const std::array<float, 6>& glow) { m_glowParams = glow; }
    const std::array<float, 6>& GetGlowParams() const { return m_glowParams; }

    // ---- the reseed clock (network matches): elapsed and period in ms
    uint32_t GetReseedElapsed() const { return m_uReseedElapsedMs; }
    uint32_t GetReseedPeriod() const { return m_uReseedPeriodMs; }
    // ==== end [core]

    // ==== operations of pre-match and placement flow, pitch zones [pre]
    // (StateMatchPreMatch.cpp) Queued changes to the placement scene, the
    // dugout scene, the kicking and the receiving team's placement; queued
    // pushes of the placement's wait and model loading.
    void PostChangeToPlacementScene();
    void PostChangeToPrePlacement();
    void PostChangeToPlacementKicker();
    void PostChangeToPlacementReceiver();
    void PostPushPlacementLoading();
    void PostPushPlacementWait();
    // (ActorMatchPlacement.cpp) The pause menu may offer saving and giving
    // up: not while paused; always during a placement; never at half time or
    // while all characters stop; otherwise when both sides select, act, wait
    // or place.
    bool CanSaveOrGiveUp() const;
    // The cell a character held when its team's last set-up was over (null:
    // none; it then starts on its bench cell).
    CCell* GetRememberedPlacementCell(const CActorCharacter* character) const;
    void SetRememberedPlacementCell(const CActorCharacter* character, CCell* cell);
    // The character took part in the drive (it was on the field when its
    // team's set-up was over).
    bool HasTakenPart(const CActorCharacter* character) const;
    void SetTookPart(const CActorCharacter* character, bool tookPart);
    // The referee is away (bribed or chased off) and comes back at the next
    // kick-off; while away nobody is sent off.
    bool IsRefereeAway() const { return m_bRefereeAway; }
    void SetRefereeAway(bool away) { m_bRefereeAway = away; }
    bool IsRefereeReturningAtNextKickoff() const { return m_bRefereeReturns; }
    void SetRefereeReturningAtNextKickoff(bool returns) { m_bRefereeReturns = returns; }
    // Sets the placement rules as Init reads them ("PlacementTimeout" in ms,
    // "MinNbCharacterOnField" raised to at least "MinNbCharacterOnKickZone",
    // "MaxNbCharacterPerWild", "MinNbCharacterOnKickZone"), for a match built
    // without Init (scenarios, tests).
    void SetPlacementRules(int32_t timeoutMs, uint8_t minOnField, uint8_t maxPerWideZone, uint8_t minOnKickZone);
    // ==== end [pre]

    // ==== operations of toss, weather, drive start, intro scenes [toss]
    // ---- weather on the pitch (ActorMatchWeather.cpp). Kinds: 0
    // SwelteringHeat, 1 VerySunny, 2 Nice, 3 PouringRain, 4 Blizzard.
    // The kind of a 2d6 sum: 2 -> 0, 3 -> 1, 4..10 -> 2, 11 -> 3, 12 -> 4.
    static int32_t GetWeatherKindOfSum(int32_t sum);
    // The label text of a kind (102780..102784; 0 for another value).
    static int32_t GetWeatherLabelText(int32_t kind);
    // The announcement cue of a change from the current kind (-1: none yet)
    // to the kind: 95, 96, 93 (Nice only as the first weather), 94, 92; -1
    // when nothing is announced.
    static int32_t GetWeatherAnnouncementCue(int32_t kind, int32_t current);
    // KR::CStateMsgMatchWeather's handler: kind -1 rolls 2d6 on the match
    // generator, else the message's dice give the sum; writes the in-game
    // log line, then switches the weather (Nice outside the pre-match
    // weather state also gives the ball one extra bounce).
    void ChangeWeather(int32_t kind, uint8_t die1, uint8_t die2);
    // Switches to a kind over a transition (s): nothing when it is the
    // current one; the old ambience sound stops, the kind is announced,
    // stored and its ambience preset applied, its sound starts.
    void SetWeather(int32_t kind, float transition);
    // Applies the ambience preset of the current kind again.
    void ReapplyWeatherEffect(float transition);
    // Applies a named ambience preset of the scene.
    void ApplySceneAmbience(const std::string& preset, float transition);
    // The weather kind of the match, -1 before the first weather.
    int32_t GetWeatherKind() const { return m_iWeatherKind; }
    // Handles KR::CStateMsgMatchWeather (its kind read as a signed byte, so
    // the command's 255 asks for a roll); false for any other message.
    bool OnWeatherMessage(const Sdk::CStateMsg& msg);

    // ---- transitions of the toss and the weather (queued changes)
    void PostChangeToTossScene();
    void PostChangeToTossChooseRole();
    void PostChangeToWeather();
    // ==== end [toss]

    // ==== operations of kick-off flow, return, touchback, forfeit, service queries [kick]
    // Kick-off transitions (queued changes of the match state): to the
    // kick-off return of the match's kind, and to the landing of the ball.
    void ChangeToKickoffReturn();
    void ChangeToKickoffEnd();
    // Queued change to the kick-off's first state (the kicking side's target).
    void PostChangeToEngagement();
    // Where the kicked ball comes down (pitch metres); written by the kick,
    // moved by some kick-off events.
    void SetKickoffLandingPoint(float x, float y) { m_afKickoffLanding[0] = x; m_afKickoffLanding[1] = y; }
    void GetKickoffLandingPoint(float& x, float& y) const { x = m_afKickoffLanding[0]; y = m_afKickoffLanding[1]; }
    // The out-of-bounds landing line of the quest track: shown (true) when
    // the landing point lies off the pitch, removed (false).
    void ShowKickoffLandingMarker(bool show);
    bool IsKickoffLandingMarkerShown() const { return m_bKickoffLandingMarker; }
    bool IsKickoffLandingLineListed() const { return m_bKickoffLandingLine; }
    // Turn-based: both sides' character selections are emptied (the active
    // team's side and its opponent).
    void CancelPlayerInput();
    // ==== end [kick]

    // ==== operations of kick-off events and their consequences [events]
    // The team the kick-off event concerns (its index in the game actor's
    // team list), null for none.
    CActorTeam* GetKickoffEventTeam() const;
    // The characters the kick-off event concerns (rock targets, invaded
    // characters), emptied when the event state is entered.
    std::vector<CActorCharacter*>& GetEventCharacters() { return m_eventCharacters; }
    const std::vector<CActorCharacter*>& GetEventCharacters() const { return m_eventCharacters; }
    // The named arguments of the event's explanation text.
    std::vector<std::pair<std::string, std::string>>& GetExplanationArgs() { return m_explanationArgs; }
    const std::vector<std::pair<std::string, std::string>>& GetExplanationArgs() const { return m_explanationArgs; }
    void AddExplanationArg(const std::string& name, const std::string& value) {
        m_explanationArgs.emplace_back(name, value);
    }
    // Queued changes of the match state to the explanation, the scene and
    // the replacement of the kick-off event.
    void ChangeToKickoffExplain();
    void ChangeToKickoffScene();
    void ChangeToKickoffReplace();
    // The match waits for a cell choice of the kick-off (the return or the
    // replacement under the ball).
    bool IsInKickoffCellChoice() const;
    // The chance of a kick-off event (0 to 100; the configuration's
    // "EngagementEventProbability" at Init).
    void SetEngagementEventProbability(uint8_t percent) { m_uEngagementEventProbability = percent; }
    // ==== end [events]

    // ==== operations of turn sequencing, action, turnover, wizard [turns]
    // A new selection state at once / queued as a push over the current
    // state (an action has settled).
    void ChangeToSelectTT();
    void PostPushSelectTT();
    // A turnover state pushed at once / queued.
    void PushTurnoverTT();
    void PostPushTurnoverTT();
    // A new action state in place of the current state (the end of a
    // kick-off, the stack emptied first).
    void ChangeToActionTT();
    // The home team is played back from a replay.
    bool IsReplayMatch() const;
    // Both teams are played by the computer.
    bool IsComputerOnlyMatch() const;
    // The turnover gate: closed, no turnover is caused (before the first
    // turn of a drive, while a wizard's spell is cast). The suppression
    // flag: set while a spell cast between two turns runs.
    bool IsTurnoverGateOpen() const { return m_bTurnoverGateOpen; }
    void SetTurnoverGateOpen(bool open) { m_bTurnoverGateOpen = open; }
    bool IsTurnoverSuppressed() const { return m_bTurnoverSuppressed; }
    void SetTurnoverSuppressed(bool on) { m_bTurnoverSuppressed = on; }
    // ==== end [turns]

    // ==== operations of touchdown, half time, end, report, end scenes, early end [end]
    // (ActorMatchEnd.cpp) The turn-based turn counter moves by n, kept
    // within -1 .. turns per half + prolongation turns; nothing while the
    // scenario hook DisableMatchTimer holds.
    void AdvanceTurnCounter(int32_t n);
    // The cell the last touchdown was scored from (null before one).
    CCell* GetScoringCell() const { return m_pScoringCell; }
    void SetScoringCell(CCell* cell) { m_pScoringCell = cell; }
    // The end-of-match presentation (the GUI actor and the sound actor when
    // they exist): an in-game log line of a kind (also written to the program
    // log as the GUI's "GameLog" line), a commentary cue about a team (a cue
    // or team below 0 plays nothing), the black layout the scenes fade to.
    void AddEndLogLine(int32_t kind, int32_t textId, const std::vector<std::pair<std::string, std::string>>& args);
    void PlayEndCommentaryCue(int32_t team, int32_t cue);
    void LoadBlackLayout() { ++m_iBlackLayoutLoads; }
    int32_t GetBlackLayoutLoads() const { return m_iBlackLayoutLoads; }
    // The platform the after-touchdown scene is chosen by (the game's
    // configured platform; the desktop without a game object).
    enum EEndPlatform : int32_t { END_PLATFORM_DESKTOP = 0, END_PLATFORM_GAMEPAD, END_PLATFORM_HANDHELD };
    EEndPlatform GetEndPlatform() const;
    // Scene time of a frame in ms: the game's frame duration times its five
    // speed factors, truncated (the frame's dt without a game object, or
    // while the game is paused by a scene, whose clock must still run).
    uint32_t GetSceneTimeMs(int32_t dt) const;
    // The game runs faster than twice its speed (speed factor 0): the cut
    // scenes skip themselves.
    bool IsSceneSkipSpeed() const;
    // Scene mode: the game paused by the scene (pause switch 1) and, when
    // notifyGui, KR::CStateMsgGuiSwitchSceneMode to the GUI actor and its
    // children.
    void SetSceneMode(bool on, bool notifyGui);
    bool IsInSceneMode() const { return m_bSceneMode; }
    // The match report, in this order: the statistics collected from the
    // team actors, computed with the match's synchronised generator (so a
    // replay writes the same report), exported to "MatchReport.sqlite" in
    // the user folder. A step that fails is logged and the rest is skipped;
    // false then. Through the match manager set here, else the game
    // object's.
    bool WriteMatchReport();
    void SetReportManager(class CManagerMatch* manager) { m_pReportManager = manager; }
    // The path the report goes to (empty: the manager's own place in the
    // user folder).
    void SetReportPath(const std::string& path) { m_strReportPath = path; }
    int32_t GetMatchReportCount() const { return m_iReportsWritten; }
    // ---- early end (ActorMatchEarlyEnd.cpp)
    // The quit request of the players (the game's quit and give-up choices);
    // with giving up allowed, the next Update ends the match.
    void RequestQuit(bool on = true) { m_bQuitRequested = on; }
    bool IsQuitRequested() const { return m_bQuitRequested; }
    // The give-up check of Update: with a quit request and giving up
    // allowed, the request is cleared and the premature end is sent through
    // the whole tree. True when it was sent.
    bool CheckGiveUp();
    // The premature end, a peer that left and a synchronisation failure;
    // true when the message was one of them.
    bool HandleEarlyEndMessage(const Sdk::CStateMsg& msg);
    void OnPrematureEndOfMatch(int32_t forfeitingTeam, bool inProlongation);
    void OnPeerLeft(uint64_t peerId);
    void OnNetworkSyncFailure();
    // ==== end [end]

private:
    // ==== fields of the match actor core: construction, Init, Update, Process, Release, stop-all [core]
    bool m_bInitialised = false;
    bool m_bReleasing = false;
    bool m_bGiveUpAllowed = false;
    bool m_bPauseTimeoutEnabled = true;
    bool m_bActivePauseOn = false;
    uint8_t m_uTeleportCues = 0;
    bool m_bBothHuman = false;
    int32_t m_iBallCarrierTeam = -1;
    int32_t m_iPreviousBallCarrierTeam = -1;
    float m_fMinCharacterSpeed = 0.0f;
    float m_fMaxCharacterSpeed = 0.0f;
    float m_fMoveSpeedCoeff = 1.0f;
    int32_t m_iSkill25Bonus = 0;
    uint8_t m_uMatchOption = 0;
    std::array<std::array<std::unique_ptr<CZone>, 6>, 2> m_zones;
    std::array<PrNode*, 7> m_apSceneHandles{};
    std::unique_ptr<CAIParameters> m_pAIParameters;
    std::unique_ptr<CObjectThrower> m_pThrower;
    uint8_t m_uEngagementEventProbability = 0;
    int32_t m_iPlacementTimeoutMs = 0;
    int32_t m_iDefaultTimeoutMs = 0;
    int32_t m_iEngagementReplaceUnderBallDurationMs = 0;
    int32_t m_iKickOffEventTeam = -1;
    uint8_t m_uMinNbCharacterOnField = 0;
    uint8_t m_uMaxNbCharacterPerWild = 0;
    uint8_t m_uMinNbCharacterOnKickZone = 0;
    float m_fPathFinderDeathZoneValue = 0.0f;
    int32_t m_iHalf = -1;
    bool m_bPrematureEndDone = false;
    bool m_bDisconnectionHandled = false;
    int32_t m_iForfeitingTeam = -1;
    bool m_bSyncCheckArmed = true;
    bool m_bSyncCheckSuspended = false;
    bool m_bTurnoverGuard = false;
    uint8_t m_uMinNbCharacterToPlay = 0;
    int32_t m_aiTossResults[2] = {-1, -1};
    uint8_t m_uNbBalmToHealDead = 0;
    uint8_t m_uNbBalmToHealInjured = 0;
    uint8_t m_uNbBalmToHealKnockedOut = 0;
    uint32_t m_uNbPauseAvailable = 0;
    uint32_t m_uNbFullPause = 0;
    int32_t m_iFullPauseLengthMs = 0;
    int32_t m_iMiniPauseLengthMs = 0;
    bool m_bAITauntAvailable = false;
    uint8_t m_uNbCharactersToComputeByStep = 0;
    uint8_t m_uNbCharactersToAnimate = 0;
    bool m_bAllowToPushCharactersDown = true;
    CCell* m_pKickerCell = nullptr;
    std::array<float, 6> m_pauseTint{0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f};
    std::array<float, 6> m_glowParams{0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f};
    bool m_bAnimEngineFall = false;
    bool m_bProlongationAllowed = false;
    bool m_abInstantReplayKinds[6] = {false, false, false, false, false, false};
    std::vector<std::pair<std::string, PrNode*>> m_sceneCameras;
    std::vector<std::string> m_endingCameraHints;
    bool m_abTeamDiceFlags[2] = {true, true};
    uint32_t m_uReseedElapsedMs = 0;
    uint32_t m_uReseedPeriodMs = 0;
    // turn-based
    uint8_t m_uNbCellsGoingForIt = 0;
    bool m_bIntelligentPathFind = true;
    int32_t m_iReceivingTeam = -1;
    uint8_t m_uTurnsPerHalf = 8;
    int32_t m_iTurnCounter = -1;
    int32_t m_iProlongationTurns = 0;
    uint8_t m_uProlongationNbTurn = 0;
    int32_t m_iLastTurnSeen = -1;
    int32_t m_iLastTeamSeen = -1;
    int32_t m_iTurnTimeLimitMs = 0;
    int32_t m_iTurnTimeLeftMs = 0;
    int32_t m_iTurnoverReason = -1;
    bool m_abTurnFlags[2] = {false, false};
    int32_t m_aiTurnFlowValues[3] = {1, 1, 0};
    int32_t m_iWizardOpponentTurnDurationMs = 15000;
    // ==== end [core]

    // ==== fields of pre-match and placement flow, pitch zones [pre]
    std::map<const CActorCharacter*, CCell*> m_placementCells;
    std::set<const CActorCharacter*> m_tookPart;
    bool m_bRefereeAway = false;
    bool m_bRefereeReturns = false;
    // ==== end [pre]

    // ==== fields of toss, weather, drive start, intro scenes [toss]
    int32_t m_iWeatherKind = -1;
    // ==== end [toss]

    // ==== fields of kick-off flow, return, touchback, forfeit, service queries [kick]
    float m_afKickoffLanding[2] = {0.0f, 0.0f};
    bool m_bKickoffLandingMarker = false;
    bool m_bKickoffLandingLine = false;
    // ==== end [kick]

    // ==== fields of kick-off events and their consequences [events]
    std::vector<CActorCharacter*> m_eventCharacters;
    std::vector<std::pair<std::string, std::string>> m_explanationArgs;
    // ==== end [events]

    // ==== fields of turn sequencing, action, turnover, wizard [turns]
    bool m_bTurnoverGateOpen = false;
    bool m_bTurnoverSuppressed = false;
    // ==== end [turns]

    // ==== fields of touchdown, half time, end, report, end scenes, early end [end]
    CCell* m_pScoringCell = nullptr;
    CManagerMatch* m_pReportManager = nullptr;
    std::string m_strReportPath;
    int32_t m_iBlackLayoutLoads = 0;
    int32_t m_iReportsWritten = 0;
    bool m_bQuitRequested = false;
    bool m_bSceneMode = false;
    // ==== end [end]

    std::unique_ptr<CMatchHotkeys> m_pHotkeys;
    bool m_bServicesInitialised = false;
    bool m_bMatchContextEnabled = false;
    int32_t m_iPlayerNamesMode = 0;
    std::array<std::vector<std::unique_ptr<CMatchNameLabel>>, 2> m_nameLabels;
    static constexpr std::array<std::array<float, 3>, NAME_COLOUR_COUNT> kDefaultNameColours{
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}};
    std::array<std::array<float, 3>, NAME_COLOUR_COUNT> m_nameColours = kDefaultNameColours;
    std::vector<std::string> m_sharedAnimationGroups;
    std::map<std::string, std::string> m_sharedAnimationMap;

    SMatchTuningRecords m_tuningRecords;
    CMatchRulesTuning m_rulesTuning;
    SMatchWorldTuning m_worldTuning;
    std::vector<SInjuryTypeRow> m_injuryTypes;
    std::vector<SCasualtyTypeRow> m_casualtyTypes;
    CRandomMersenneTwister* m_pRandom = nullptr;
    int32_t m_iTurnCount = 16;
    int32_t m_iTurnoverTeam = -1;
    bool m_bReRollUsed = false;
    bool m_bPassUsed = false;
    bool m_bHandOffUsed = false;
    bool m_bFoulUsed = false;
    int32_t m_iKickOffEvent = -1;
    int32_t m_iPhase = 0;
    bool m_bExtraTime = false;
    bool m_bPresentationMode = false;
    CActorCharacter* m_pActiveCharacter = nullptr;
    bool m_bAcceptsAction = true;
    bool m_bAllowsRuleChecks = true;
    bool m_bTackleZones = true;
    std::vector<CActorCharacter*> m_healQueue;
    int32_t m_iLeaveFieldCues = 0;
    bool m_bInstantReplays = false;
    int32_t m_iReplayKind = -1;
    CActorCharacter* m_pReplaySubject = nullptr;
    CActorCharacter* m_pReplayInflictor = nullptr;
    // ---- weather, prices and decision times
    int32_t m_iWeather = 2;
    float m_fWeatherDodgeModifier = 0.0f;
    uint8_t m_auBalmPrices[3] = {1, 1, 1};
    int32_t m_iTurnTimeMs = -1;
    int32_t m_iDecisionTimeMs = -1;

    CMatchCellGrid m_grid;
    CPitchGrid m_pitchGrid;
    CActorBall* m_pBall = nullptr;
    CActorReferee* m_pReferee = nullptr;
    CActorTeam* m_pActiveTeam = nullptr;
    uint8_t m_uTurnEndCode = 0;
    CActorBall* m_pBomb = nullptr;
    bool m_bBombInPlay = false;
    std::deque<SMatchReseed> m_reseeds;
    PrNode* m_pSceneRoot = nullptr;
};

// The turn-based match actor.
class CActorMatchTT : public CActorMatch {
    SDK_DECLARE_CLASS(CActorMatchTT)
public:
    bool IsRealTime() const override { return false; }
};

class CActorMatchRT : public CActorMatch {
    SDK_DECLARE_CLASS(CActorMatchRT)
public:
    bool IsRealTime() const override { return true; }
    // on: unless the team is already flagged, flags the other team and
    // pauses; off: clears the other team's flag and resumes.
    void TeamPause(CActorTeam* team, CActorTeam* other, uint8_t on);
    bool IsPaused() const { return m_bPaused; }
    bool IsTeamFlagged(const CActorTeam* team) const;

private:
    const CActorTeam* m_apFlagged[2] = {nullptr, nullptr};
    bool m_bPaused = false;
};

} // namespace KR
