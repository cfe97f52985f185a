#pragma once
// KR::CActorCharacter: one player on the pitch during a match.
//
// The character joins the player's rules data (identity, characteristics,
// skills, status, going for it, match statistics), its place on the pitch
// (cell, zone, planned path, path finder), its 3D presentation (model,
// interpolated position object, throwable object, effects, cues) and its
// behaviour: the actor is a state machine whose states are the character
// states. The actor handles no message itself; every message reaches its
// current state.
//
// Commands of the lockstep layer reach a character by (team index, number)
// and call the operations below, grouped by area; each area keeps its bodies
// in its own files:
//   ActorCharacter.cpp            life, per-frame work, stagger, blitz test,
//                                 re-roll mark, presentation
//   ActorCharacterInit.cpp        Init, Load3D, Unload3D, Release
//   ActorCharacterMove.cpp, ActorCharacterFacing.cpp   movement and facing
//   StateCharacterEntry.cpp, StateCharacterOrders.cpp, StateCharacterIdle.cpp
//                                 state entry, orders, the idle side
//   ActorCharacterDice.cpp        the rule computations of the rolls
//   ActorCharacterAftermath.cpp   injuries, the crowd, healing, questions
//   ActorCharacterRules.cpp       rule computations of later actions
//
// Deferred orders: a move, an action on a target or an action on a team-mate
// given while the character cannot start it is kept as a command record; the
// character takes the oldest when it becomes free and executes it through
// the command manager with the deferred flag set.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "anim/Interfaces.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacterInit.h"
#include "game/Game/Actors/Character/CharacterCues.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Net/NetCommand.h"

class PrNode;

namespace KR {

class CActorCharacter;
class CActorSoundManager;
class CActorTeam;
class CAnimSet;
class CCell;
class CCharacter3D;
class CCharacteristicsManager;
class CDBRow;
class CGoingForIt;
class CInterpolatedObject;
class CPathFinderCharacter;
class CSkillInfo;
class CSkillsManager;
class CSoundManager;
class CSoundTicket;
class CThrowableObject;
struct CMatchPlayer;

// The character's match statistics: a "Statistics_Players" row of 23
// integers whose "idPlayer_Listing" column holds the character's id.
struct CCharacterStatistics {
    static constexpr size_t kValueCount = 23;
    static constexpr size_t kPlayerIdColumn = 1;
    int32_t m_aiValues[kValueCount] = {};
    int32_t Get(size_t column) const { return column < kValueCount ? m_aiValues[column] : 0; }
    void Add(size_t column, int32_t amount) {
        if (column < kValueCount) m_aiValues[column] += amount;
    }
};

// Real-time record of a character (real-time flow only).
struct CCharacterRealTimeData {
    int32_t m_iElapsed = 0;
};

// An injury the character suffered that is written to the statistics when
// the character settles (CommitPendingInjury).
struct SPendingInjury {
    bool m_bPending = false;
    // The inflicting character (null: none, no credit).
    CActorCharacter* m_pInflictor = nullptr;
    // 0 stunned, 1 knocked out, 2 casualty, 4 casualty kind (older rules).
    int32_t m_iKind = -1;
    // The injury counts for the inflicting character (an opponent's, not a
    // foul's).
    bool m_bCredit = false;
};

// One effect created for the character (slot entries point into the list).
struct SCharacterEffect {
    // The effect id (-1: an empty entry).
    int32_t m_iEffect = -1;
    // The effect's scene node (null without a renderer): its hidden bit, its
    // translation and rotation follow the entry.
    PrNode* m_pEffectNode = nullptr;
    // Kept from the effects manager's record.
    int32_t m_iData = 0;
    std::string m_strName;
    // The model node the effect follows (empty: none) and that node.
    std::string m_strNode;
    PrNode* m_pNode = nullptr;
    int32_t m_iExtra = 0;
    // Persistent wish; per-frame wish (cleared by every UpdateEffects).
    uint8_t m_uWantedOn = 0;
    uint8_t m_uForcedOn = 0;
    // What the last UpdateEffects drew: shown, the world position (scene
    // units) and the turn about the vertical.
    bool m_bShown = false;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_fRotation = 0.0f;
};

class CActorCharacter : public CActor, public IMatchCharacter {
    SDK_DECLARE_CLASS(CActorCharacter)
public:
    // The pseudo-cell counted for a character that has no cell.
    static constexpr uint8_t kNoCellCoordinate = 66;
    static constexpr int kCueSlotCount = 78;
    static constexpr int kEffectSlotCount = 17;
    static constexpr int kCounterBytes = 16;
    // Floating texts: each one reserves this many ms; at most this stagger.
    static constexpr int32_t kFloatingTextStep = 2500;
    static constexpr int32_t kFloatingTextLimit = 10000;
    // Team zones.
    static constexpr int32_t ZONE_NONE = -1;
    static constexpr int32_t ZONE_PITCH = 0;
    static constexpr int32_t ZONE_CASUALTY = 1;
    static constexpr int32_t ZONE_RESERVES = 2;
    static constexpr int32_t ZONE_KNOCKED_OUT = 3;
    // Per-turn action flags (m_uiActionFlags).
    static constexpr uint32_t ACTION_BLOCKED = 2;
    static constexpr uint32_t ACTION_NO_BLITZ = 4;
    static constexpr uint32_t ACTION_PASSED = 8;
    static constexpr uint32_t ACTION_HANDED_OFF = 16;
    static constexpr uint32_t ACTION_FOULED = 32;
    // Ball reaction modes.
    static constexpr int32_t BALL_NO_CATCH = 0;
    static constexpr int32_t BALL_TARGET = 1;
    static constexpr int32_t BALL_MAY_CATCH = 2;
    static constexpr int32_t BALL_REACTED = 3;

    CActorCharacter();
    ~CActorCharacter() override;

    // ========================================================================
    // Creation and life (ActorCharacterInit.cpp, ActorCharacter.cpp)
    // ========================================================================
    // Init: reads the rules data of the KR::CActorCharacterInit record,
    // creates the components and, when the record asks, loads the model.
    // False on any failure (the load text and the failure as one log line).
    bool OnInit(const Sdk::CActorInit* init) override;
    // Loads the model, its textures, effects and mutations. False with a
    // model already loaded, without a player record, or when the model or
    // its throwable object cannot be built.
    bool Load3D(int32_t teamIndex, const CMatchPlayer* player, bool attachToScene, std::string* loadText);
    // Releases the model and its effects; full also takes it out of the scene.
    void Unload3D(bool full);
    // Frees every component (the actor store's removal).
    bool Release() override;
    // Per frame: nothing without a model; else the states and children, the
    // animation clock and tags, cues, the model, effects, skills and
    // characteristics.
    bool Update(int32_t dt) override;
    // The character's step: going for it, the machine and children, skills
    // and characteristics, orientation, throwable and interpolated objects,
    // real-time clocks, the floating-text stagger and the linked countdown.
    bool Process(int32_t dt) override;
    // The init record's match player record (null before Init).
    const CMatchPlayer* GetMatchPlayer() const { return m_pMatchPlayer; }

    // ========================================================================
    // Identity, team and rules data (ActorCharacter.cpp)
    // ========================================================================
    CActorTeam* GetTeam() const { return m_pTeam; }
    // Stores the team (the team's zone lists are the team's to keep).
    void SetTeam(CActorTeam* team) { m_pTeam = team; }
    // Team and number at once (the team's roster adds its characters so).
    void SetTeam(CActorTeam* team, uint8_t number) { m_pTeam = team; m_uNumber = number; }
    void SetNumber(uint8_t number) { m_uNumber = number; }
    // The position in the team's character list.
    uint8_t GetNumber() const override { return m_uNumber; }
    // "ID" of the character's "Player_Listing" row.
    int32_t GetId() const { return m_iId; }
    int32_t GetPlayerId() const override { return m_iId; }
    // The player type ("Player_Types" id; 0 when not known).
    int32_t GetPlayerTypeId() const override { return m_iPlayerTypeId; }
    void SetPlayerTypeId(int32_t typeId) { m_iPlayerTypeId = typeId; }
    int32_t GetRaceId() const { return m_iRaceId; }
    int32_t GetModelRaceId() const { return m_iModelRaceId; }
    bool IsStar() const { return m_bStar; }
    std::string GetName() const override { return m_characteristics.m_strName; }
    const std::string& GetPositionName() const { return m_strPositionName; }
    int32_t GetTypeRowId() const { return m_iTypeRowId; }
    int32_t GetLevel() const { return m_iLevel; }
    int32_t GetValue() const { return m_iValue; }
    int32_t GetShirtNumber() const { return m_iShirtNumber; }
    // The shirt number as texts and log entries show it: two digits ("07").
    std::string GetNumberText() const { return m_characteristics.GetNumberText(); }
    // The same, "00" for no character.
    static std::string NumberTextOf(const CActorCharacter* character) {
        return character != nullptr ? character->GetNumberText() : CCharacteristics::FormatNumberText(0);
    }
    // The character standing on a cell (null for a null or empty cell).
    static CActorCharacter* OnCell(const CCell* cell);
    // The game actor's team 1 when the character's team index is 0, else
    // team 0 (null without a game actor).
    CActorTeam* GetOpposingTeam() const;

    // ---- IMatchCharacter
    CCell* GetCell() const override { return m_pCell; }
    void OnCellReleased(CCell* cell) override {
        if (m_pCell == cell) m_pCell = nullptr;
    }
    int GetTeamIndex() const override;
    int GetTeamSide() const override;
    CCharacteristics& GetCharacteristics() override { return m_characteristics; }
    const CCharacteristics& GetCharacteristics() const override { return m_characteristics; }
    CCharacterStatus* GetStatus() const override { return &m_status; }
    CSkillsManager* GetSkillsManager() const override { return m_pSkills; }
    CSkillsManager* GetSkills() const { return m_pSkills; }
    // A skills manager given from outside (not owned; Init builds its own).
    void SetSkills(CSkillsManager* skills);
    void SetSkillUsed(int32_t id, bool used);
    void SetSkillActivated(int32_t id, bool on);
    bool GetSkillInfos(std::vector<CSkillInfo>& out) const;
    CCharacteristicsManager* GetCharacteristicsManager() const { return m_pCharacteristicsManager.get(); }
    CGoingForIt* GetGoingForItObject() const { return m_pGoingForIt.get(); }
    CCharacterStatistics* GetStatistics() const { return m_pStatistics.get(); }
    CCharacterRealTimeData* GetRealTimeData() const { return m_pRealTimeData.get(); }

    // ---- place and looks
    // Sets the cell without touching any occupant (SetOccupiedCell links both).
    void SetCell(CCell* cell) { m_pCell = cell; }
    // 0 on the pitch; 1 casualty box, 2 reserves, 3 knocked-out box, -1 none.
    int32_t GetZone() const { return m_iZone; }
    void SetZone(int32_t zone) { m_iZone = zone; }
    // Took part in the drive: set when a drive begins; a bribe that works
    // clears it (the referee's check and the send-off read it).
    bool HasTakenPart() const { return m_bTakenPart; }
    void SetTakenPart(bool tookPart) { m_bTakenPart = tookPart; }
    bool HasModel() const override { return m_bHasModel; }
    // Marks a model as present for a character without a renderer (tests of
    // the command layer): a test hook; the game sets the flag only through
    // Load3D and Unload3D.
    void SetHasModel(bool has) { m_bHasModel = has; }
    // (x, y) on the pitch plane: the goal position of the character's
    // interpolated object (which exists with or without a model).
    void GetPosition2D(float& x, float& y) const;
    // Places the interpolated object at once (goal, segments and display).
    void SetPosition2D(float x, float y);
    // The float value "a" and the modifier record R shown by the sync report.
    float GetValueA() const { return m_fValueA; }
    void SetValueA(float a) { m_fValueA = a; }
    const float* GetModifiers() const { return m_afModifiers; }
    float* GetModifiers() { return m_afModifiers; }
    static constexpr size_t kModifierCount = 10;

    // ---- turn (ActorCharacter.cpp)
    // The squares moved this turn (the sync report's "has moved").
    uint8_t GetHasMoved() const { return m_uiSquaresMoved; }
    void SetHasMoved(uint8_t moved) { m_uiSquaresMoved = moved; }
    // On the field, status OK or knocked down, no Wild Animal on, a ball and
    // chain with moves left; turn-based also: its first turn to act reached
    // and not (hand-off and pass used, kick-off event, no move left).
    bool IsBlitzPossible() const;
    // The blitz test of an order: the action flags, the team's blitz, Bone
    // Head, Really Stupid and Jump Up, then IsBlitzPossible.
    bool CanBlitz() const;
    // Turn-based: the first turn the character may act is the match's turn
    // number plus turnsAhead (under rules up to 2.0.1.4 its squares moved
    // also go back to 0). Nothing in the real-time flow.
    void SetFirstTurnToAct(int32_t turnsAhead);
    int32_t GetFirstTurnToAct() const { return m_iFirstTurnToAct; }
    // Every action flag but the given bit.
    void RestrictToAction(uint32_t bit) { m_uiActionFlags = ~bit; }
    uint32_t GetActionFlags() const { return m_uiActionFlags; }
    void SetActionFlags(uint32_t flags) { m_uiActionFlags = flags; }
    void AddActionFlags(uint32_t flags) { m_uiActionFlags |= flags; }
    // The first turn to act as a value (-1: from now on), for the change-block-to-move answer.
    void SetFirstTurnToActValue(int32_t turn) { m_iFirstTurnToAct = turn; }
    uint8_t GetSquaresMoved() const { return m_uiSquaresMoved; }
    void SetSquaresMoved(uint8_t squares) { m_uiSquaresMoved = squares; }
    bool IsActionLocked() const { return m_bActionLocked; }
    void SetActionLocked(bool locked) { m_bActionLocked = locked; }
    int32_t GetCurrentActionKind() const { return m_iCurrentActionKind; }
    void SetCurrentActionKind(int32_t kind) { m_iCurrentActionKind = kind; }
    // Floating texts stagger 2.5 s apart: the delay of the next text (ms);
    // accepted false (and 0) when four are waiting already.
    int32_t ReserveFloatingTextDelay(bool& accepted);
    int32_t GetFloatingTextDelay() const { return m_iFloatingTextDelay; }
    // With on: marks the team re-roll on the character when fewer of the
    // team's characters carry the mark than the team has re-rolls left;
    // without: clears it.
    void SetReRollMark(bool on);
    // The command layer's names of the mark.
    void SetReRollActive(bool on) { SetReRollMark(on); }
    bool IsReRollActive() const { return m_bReRollMarked; }

    // ---- targets
    // The destination cell under the sync report's name.
    CCell* GetTargetCell() const { return m_pDestinationCell; }
    void SetTargetCell(CCell* cell) { m_pDestinationCell = cell; }
    // The target character of the current action.
    CActorCharacter* GetTargetCharacter() const { return m_pTargetCharacter; }
    void SetTargetCharacter(CActorCharacter* character) { m_pTargetCharacter = character; }
    CActorCharacter* GetActionTarget() const { return m_pTargetCharacter; }
    CActorCharacter* GetLastTarget() const { return m_pLastTarget; }
    // Sets the action target and, when not null, the last target too.
    void SetPassReceiver(CActorCharacter* receiver);
    // Sets the cell to look at and recomputes the wanted facing.
    void LookAtCell(CCell* cell);
    bool IsPassAtCellKept() const { return m_bPassAtCellKept; }
    void SetPassAtCellKept(bool kept) { m_bPassAtCellKept = kept; }
    int32_t GetLastPassResult() const { return m_iLastPassResult; }
    bool IsHeld() const { return m_bHeld; }
    void SetHeld(bool held) { m_bHeld = held; }
    CActorCharacter* GetHeldCharacter() const { return m_pHeldCharacter; }
    CCell* GetHeldFromCell() const { return m_pHeldFromCell; }
    void SetHeldCharacter(CActorCharacter* held, CCell* from) {
        m_pHeldCharacter = held;
        m_pHeldFromCell = from;
    }
    CActorCharacter* GetLinkedCharacter() const { return m_pLinkedCharacter; }
    int32_t GetLinkCountdown() const { return m_iLinkCountdown; }
    void SetLinkedCharacter(CActorCharacter* linked, int32_t countdown) {
        m_pLinkedCharacter = linked;
        m_iLinkCountdown = countdown;
    }
    CActorCharacter* GetTentacleHolder() const { return m_pTentacleHolder; }
    void SetTentacleHolder(CActorCharacter* holder) { m_pTentacleHolder = holder; }
    CActorCharacter* GetShadowingOpponent() const { return m_pShadowingOpponent; }
    void SetShadowingOpponent(CActorCharacter* opponent) { m_pShadowingOpponent = opponent; }
    int32_t GetBallReactionMode() const { return m_iBallReactionMode; }
    void SetBallReactionMode(int32_t mode) { m_iBallReactionMode = mode; }
    uint8_t GetBallChaseMark() const { return m_uiBallChaseMark; }
    void SetBallChaseMark(uint8_t mark) { m_uiBallChaseMark = mark; }
    bool GetIgorMark() const { return m_bIgorMark; }
    void SetIgorMark(bool on) { m_bIgorMark = on; }
    bool GetRezavLustMark() const { return m_bRezavLustMark; }
    void SetRezavLustMark(bool on) { m_bRezavLustMark = on; }
    // Per-turn counters (16 bytes) the states keep.
    uint8_t* GetTurnCounters() { return m_auTurnCounters; }

    // ---- marks of the states that the status record does not keep
    // Tackle check of the move states: only a character whose flag is set is
    // checked for tackles when it leaves a cell.
    bool m_bTackleCheck = false;
    // The cell a move started its dodge from (null: none recorded).
    CCell* m_pDodgeFromCell = nullptr;
    // The leap's start and landing cells (null: none).
    CCell* m_pLeapFromCell = nullptr;
    CCell* m_pLeapToCell = nullptr;
    // Set by the move states while the character moves, cleared when they end.
    bool m_bMarkedAsMoving = false;
    // The character carries something (its standing animation is the second one).
    bool m_bCarrying = false;
    // The standing animation is not restarted while set.
    bool m_bHiddenMark = false;
    // The injury to write to the statistics when the character settles.
    SPendingInjury m_pendingInjury;
    // The attacker's real-time fight has been settled.
    bool m_bFightResolved = false;
    // A cell and a character left by the action the character came from; a
    // waiting character moves on towards them.
    CCell* m_pFollowUpCell = nullptr;
    CActorCharacter* m_pFollowUpCharacter = nullptr;

    // ---- orders (the least form records them)
    // Leaves the current cell and occupies that one at once; false (nothing
    // changed) without a cell or when another character occupies it.
    bool TeleportToCell(CCell* cell);
    // The placement command on the character (pass at a cell, throw order).
    void OrderAtCell(CCell* cell, uint8_t value1, uint8_t value2) { ActOnCell(cell, value1, value2); }
    void ActOnCell(CCell* cell, uint8_t value1, uint8_t value2);
    void ToggleGoingForIt(bool enabled);
    bool IsGoingForIt() const { return m_bGoingForIt; }
    // The throw-mode toggle of the ball carrier (the status's throw-mode flag).
    void ToggleThrowMode();
    void ToggleBallCarrierMode() { ToggleThrowMode(); }
    bool IsBallCarrierMode() const { return m_status.m_bThrowMode; }
    void SetCellPair(CCell* first, CCell* second) { m_apPassCells[0] = first; m_apPassCells[1] = second; }
    CCell* GetPassCell(size_t index) const { return index < 2 ? m_apPassCells[index] : nullptr; }
    void StartRezavLustOrder();
    int32_t GetPendingOrderType() const { return m_iPendingOrderType; }

    const std::vector<CCell*>& GetPlannedPath() const { return m_vPath; }
    size_t GetPlannedPathLength() const override { return m_vPath.size(); }
    CCell* GetPlannedPathCell(size_t index) const override { return index < m_vPath.size() ? m_vPath[index] : nullptr; }
    // The last order asked: its command type, cell, target and values.
    int32_t GetLastOrderType() const { return m_iLastOrderType; }
    CCell* GetLastOrderCell() const { return m_pLastOrderCell; }
    CActorCharacter* GetLastOrderTarget() const { return m_pLastOrderTarget; }
    uint8_t GetLastOrderValue(size_t index) const { return index < 2 ? m_auLastOrderValues[index] : 0; }
    int GetOrderCount() const { return m_iOrderCount; }

    // ---- 3D model and presentation (ActorCharacter.cpp)
    // The character's model (null without one) and the carry node in its
    // hand (the model's root when it has no "Ball" node).
    CCharacter3D* Get3DObject() const { return m_p3DObject; }
    CCharacter3D* GetModel() const { return m_p3DObject; }
    // The model shows this character: picking finds it (the previous model
    // lets go of it). A model given this way is not owned.
    void Set3DObject(CCharacter3D* object);
    PrNode* GetCarryNode() const { return m_pCarryNode; }
    void SetCarryNode(PrNode* node) { m_pCarryNode = node; }
    CThrowableObject* GetThrowable() const { return m_pThrowable.get(); }
    const std::string& GetKitSet() const { return m_strKitSet; }
    float GetCameraScale() const { return m_fCameraScale; }
    float GetRaceScale() const { return m_fRaceScale; }
    bool HasTouchdownFov() const { return m_bHasTouchdownFov; }
    bool IsDebugAnims() const { return m_bDebugAnims; }
    bool HasFootTracker() const { return m_bFootTracker; }
    bool IsModelHidden() const { return m_bModelHidden; }
    void HideModel();
    void ShowModel();
    // 0, 1 or 2 by the model's current speed (1 without a model).
    int GetGaitClass() const;
    void SetAnimSpeedMode(int kind);
    float GetAnimSpeed() const { return m_fAnimationSpeed; }
    // A looping animation (true without a model; false when it is current).
    bool PlayAnimation(const CAnimSet* animation);
    // A one-shot animation (false without a model or while it still runs).
    bool PlayActionAnimation(const CAnimSet* animation);
    void StartAnimationTimer(const CAnimSet* animation, int32_t startClock);
    void OnAnimationChange(const CAnimSet* animation);
    void OnAnimationTag(int index, int32_t time);
    void ShowTouchdownProps(bool show);
    const CAnimSet* GetCurrentAnimation() const { return m_pCurrentAnimation; }
    int32_t GetAnimClock() const { return m_iAnimClock; }
    int32_t GetAnimEndTime() const { return m_iAnimEndTime; }
    int32_t GetTagTime(int index) const { return index >= 0 && index < 2 ? m_aiTagTime[index] : -1; }
    void SetTagTime(int index, int32_t time) {
        if (index >= 0 && index < 2) m_aiTagTime[index] = time;
    }
    bool IsIdleAnimation() const { return m_bIdleAnimation; }
    void SetIdleAnimation(bool idle) { m_bIdleAnimation = idle; }
    int32_t GetCueClock() const { return m_iCueClock; }
    int32_t GetEffectSlot(int slot) const { return slot >= 0 && slot < kEffectSlotCount ? m_aiEffectSlot[slot] : -1; }
    const std::vector<SCharacterEffect>& GetEffects() const { return m_vEffects; }
    // Cues and effects of the character (their own areas; true meanwhile).
    virtual bool LoadSounds(const CDBRow* playerType);
    virtual bool UpdateEffects(int32_t dt);
    virtual bool UpdateFootsteps(int32_t dt);

    // ---- real-time values (copied at Init from "Actors/Game/Match/RT/Fight")
    int32_t GetRealTimeClock() const { return m_iRealTimeClock; }
    void SetRealTimeClock(int32_t clock) { m_iRealTimeClock = clock; }
    int32_t GetEngagementClock() const { return m_iEngagementClock; }
    void SetEngagementClock(int32_t clock) { m_iEngagementClock = clock; }
    int32_t GetDisengageMinTime() const { return m_iDisengageMinTime; }
    int32_t GetDisengageMaxFailTime() const { return m_iDisengageMaxFailTime; }
    int32_t GetMinTackleEngageTime() const { return m_iMinTackleEngageTime; }
    int32_t GetAIDisengageChances() const { return m_iAIDisengageChances; }
    float GetFightCoeffAgility() const { return m_fFightCoeffAgility; }
    float GetFightCoeffTime() const { return m_fFightCoeffTime; }

    // ---- deferred orders
    // Queues a record (emptying the queue first unless `behind`).
    void QueueDeferred(const CNetCommand& command, bool behind);
    size_t GetDeferredCount() const { return m_deferred.size(); }
    void AddPendingCommand(const CNetCommand& command) { m_deferred.push_back(command); }
    const CNetCommand& GetLastSentCommand() const { return m_LastSentCommand; }
    // Takes the oldest record (kept as the last sent) and executes it with
    // the deferred flag; false when the queue is empty or no command manager
    // exists.
    bool ExecuteNextDeferred();

    // ========================================================================
    // Injuries, the crowd, healing and the questions' tests
    // (ActorCharacterAftermath.cpp; least bodies until their states land)
    // ========================================================================
    void ApplyCasualty(int casualtyIndex);
    void ApplyCrowdInjury(float value);
    void CommitPendingInjury();
    // Places the character at its spot of its team zone (off the pitch).
    void PlaceAtZoneSpot();
    // On the crowd spot a character pushed off the pitch runs to (its 2D
    // position within 0.001 of m_afMoveOutPoint; false without a position
    // object).
    bool IsAtMoveOutPoint() const;
    bool CanGazeNow() const;
    bool CanUseSkill80Now() const;
    void CollectGazeTargets(std::vector<CActorCharacter*>& out) const;
    void GetCommandCells(std::vector<CCell*>& out) const;
    void PlayInjuryCue(int injuryResult);

    // ========================================================================
    // Rule computations of later actions (ActorCharacterRules.cpp; neutral
    // answers until their actions land)
    // ========================================================================
    bool CanPassWhileBusy() const;
    bool IsMarkedByOpponent(const CActorCharacter* except) const;
    int CountAssists(const CCell* cell) const;

    // ========================================================================
    // Entry operations of the later states, by family (defined with them)
    // ========================================================================
    // ---- move states (StateCharacterMove.cpp)
    bool ChangeStateMoveRT();
    bool PushStateMoveTT();
    bool PushStateMoveRT();
    bool PostChangeStateMoveTT(bool deferred = false);
    bool PostPushStateMove(bool deferred = false);
    // (the move states' other character operations)

    // ---- action on target (StateCharacterOrders.cpp)
    bool ChangeStateActionOnTarget();
    bool PushStateActionOnTargetRT();
    bool PushStateActionOnTargetTT();
    // (the action-on-target state's other character operations)
    // The action states an order on a target posts once its character is
    // ready (queued pushes; TT or RT by the flow where both exist).
    bool PostPushStateBlockAction(bool deferred = false);
    bool PostPushStateFoulsAction(bool deferred = false);
    bool PostPushStatePilingOn(bool deferred = false);
    bool PostPushStatePickCharacter(bool deferred = false);
    bool PostPushStateLaunchBall(bool deferred = false);
    bool PostPushStateHandOff(bool deferred = false);
    bool PostPushStatePushWithBallAndChains(bool deferred = false);
    bool PostPushStateHypnoticGaze(bool deferred = false);
    // The multiple-block choices of the order.
    bool PushStateChooseUseMultiBlock();
    bool PushStateChooseUseSecondMultiBlock();
    // A follow-up left by the action the character waited in (previous): a
    // standing character on the pitch coming back from WaitAction takes the
    // follow-up cell and character and moves on towards them (true); any
    // other forgets them (false).
    bool ResumeFollowUp(const Sdk::CState* previous);

    // ---- lying and standing up (StateCharacterLying.cpp)
    bool PushStateLeap();
    bool PushStateStandingUp();
    bool PostChangeStateStandingUp(bool deferred = false);
    bool PostPushStateStandingUp(bool deferred = false);
    bool PostChangeStateKnockedDown(bool deferred = false);
    bool PostPushStateKnockedDown(bool deferred = false);
    bool PostPushStateStunned(bool deferred = false);

    // ---- waiting states (StateCharacterWait*.cpp)
    bool PushStateWaitHealRT();
    bool PushStateWaitHealTT();
    bool PushStateWaitIgor();
    bool PushStateWaitDumpOff();
    // (the waiting states' other character operations)
    // The bomb's catcher holds it until its team is asked to throw it.
    bool ChangeStateWaitLaunchBomb();

    // ---- out of the field and teleports (StateCharacterTeleport.cpp)
    bool ChangeStateIsOutOfField();
    bool ChangeStateTeleportBeatenUpByCrowd();
    bool ChangeStateTeleportEatenByBigGuy();
    bool ChangeStateTeleportRegeneration();
    bool PostChangeStateTeleportLyingOnField(bool deferred = false);
    bool PostChangeStateTeleportOutByReferee(bool deferred = false);
    bool PostChangeStateTeleportVampireDidntFeed(bool deferred = false);
    bool PostChangeStateTeleportHealedOnField(bool deferred = false);
    // (the teleports' other character operations)
    // A character pushed over the touch line walks to its crowd spot and
    // takes the crowd's injury roll (queued change; StateCharacterMoveOutOfField.cpp).
    bool PostChangeStateMoveOutOfField(bool deferred = false);

    // ========================================================================
    // Blocks, fouls and skill contests: entry operations and the character
    // operations of each area, one block per area (defined with its states)
    // ========================================================================
    // ---- block action and its aftermath (StateCharacterBlock*.cpp)
    // Queued change of the current state to a new block action (TT or RT by
    // the flow when posted): Frenzy's second block, or a block that waited
    // for the ball under older rules.
    bool PostChangeStateBlockAction(bool deferred = false);
    // The planned path loses its first cell.
    void PopPathFront();

    // ---- block dice, push destination and follow-up (StateCharacterPush.cpp)
    bool PushStateThrowDiceBlock();
    bool PushStateChoosePushDestination();
    bool PushStateChooseIfFollow();
    // The block dice count the team-mates CountAssists finds.
    int CountAssistingTeamMates(const CCell* cell) const override { return CountAssists(cell); }

    // ---- fouls, the real-time fight, multiple block (StateCharacterFoul.cpp)
    bool PushStateFightAction();
    bool PostPushStateFightAction(bool deferred = false);

    // ---- optional-skill choices (StateCharacterChoices.cpp)
    bool PushStateChooseUseShadowing();
    bool PushStateChooseUseTentacles();
    bool PushStateChooseUseStab();
    bool PushStateChooseUseJuggernaut();
    bool PushStateChooseUseWrestle();

    // ---- skill and trait dice kinds (StateCharacterThrowDiceSkills.cpp)
    bool PushStateThrowDiceFoulAppearance();
    bool PushStateThrowDiceAnimosity();
    bool PushStateThrowDiceRezavLust();
    bool PushStateThrowDiceBoneHead();
    bool PushStateThrowDiceTakeRoot();
    bool PushStateThrowDiceReallyStupid();
    bool PushStateThrowDiceWildAnimal();
    bool PushStateThrowDiceIsHungry();
    bool PushStateThrowDiceTryToEat();
    bool PushStateThrowDiceChainsaw();
    bool PushStateThrowDiceDauntless();
    bool PushStateThrowDiceHypnoticGaze();
    bool PushStateThrowDiceShadowing();
    bool PushStateThrowDiceTentacles();
    // The second outputs of a modifier computation (the dice boxes): the
    // skill part and the tackle-zone-and-other part, each a flag and a value.
    struct SModifierParts {
        bool m_bSkill = false;
        float m_fSkill = 0.0f;
        bool m_bOther = false;
        float m_fOther = 0.0f;
    };
    // A team-mate next to the character, other than `excluded`, idle and
    // exerting its tackle zone (rules above 1.0.0.7: not itself really
    // stupid, status OK).
    bool HasStandingTeamMateNearby(const CActorCharacter* excluded) const;
    // ReallyStupid: target (the skill's value; old rules with help: U + 0.1),
    // modifier (2 faces with help; text and parts as the dice boxes ask) and
    // a die's modified value (old rules: held within 0..5U + 1).
    float GetReallyStupidTarget() const;
    float GetReallyStupidModifiers(int detail, std::string* text = nullptr, SModifierParts* parts = nullptr) const;
    float GetReallyStupidValue(float value) const;
    // WildAnimal: as ReallyStupid, helped by the character's own block or blitz.
    bool IsWildAnimalHelped() const;
    float GetWildAnimalTarget() const;
    float GetWildAnimalModifiers(int detail, std::string* text = nullptr, SModifierParts* parts = nullptr) const;
    float GetWildAnimalValue(float value) const;
    // -1 without a usable AlwaysHungry; else 1 when the value reaches the skill's value, 0 below.
    int TestAlwaysHungry(float value) const;
    // -1 without a usable Chainsaw; else 1 when the value reaches KR::GetChainsawTarget(), 0 below.
    int TestChainsaw(float value) const;
    // The Dauntless target against the action target (7 faces when it is not stronger).
    float GetDauntlessTarget() const;
    // HypnoticGaze: 100 - agility + U; minus U per opposing tackle zone on
    // the cell; the test answers 0 on a success, 1 on a failure.
    float GetHypnoticGazeTarget() const;
    float GetHypnoticGazeModifiers(int detail, std::string* text = nullptr, SModifierParts* parts = nullptr) const;
    int TestHypnoticGaze(float value) const;
    // The value a shadowing or tentacles die stands for (its face in current rules).
    int GetShadowingValue(float value) const;
    int GetTentaclesValue(float value) const;

    // ---- traits, blood lust, gaze and the contests (StateCharacterTraits.cpp)
    bool PushStateSkillsLostControl();
    bool PushStateAnimosity();
    bool PushStateRezavLust();
    bool ChangeStateRezavLust();
    bool PushStateBiteCharacter();
    bool PushStateUseTentacles();
    bool PushStateShadowing();
    bool PushStateHypnoticGaze();
    // The answer of command 89 outside the vampire's blood-lust state: path
    // order 89 (the bite), then the blood-lust state (whose question follows).
    bool PushStateRezavLustForBite();

    // ---- ball and chain, piling on (StateCharacterBallChain.cpp)
    bool PushStateMoveBallnChainRT();
    bool PushStatePushWithBallAndChains();

    // ---- sound cues (ActorCharacterSound.cpp; slots and names in CharacterCues.h)
    // Plays the ticket of slot k at the character's position; true when the
    // sound started (the cue clock then restarts). An empty slot, a ticket
    // without a sound group or a missing sound manager plays nothing.
    bool PlayCue(int slot);
    // A ticket of the named cue from the sound manager (null without one or
    // for an unknown name).
    CSoundTicket* CreateCueTicket(const std::string& cueName) const;
    // Hands the slot's ticket back to the sound manager and empties the slot.
    void ReleaseCueTicket(int slot);
    void ReleaseCueTickets();
    CSoundTicket* GetCueTicket(int slot) const {
        return slot >= 0 && slot < kCueSlotCount ? m_ahCue[slot] : nullptr;
    }
    // The voice number LoadSounds found (0: the "Common" voice).
    int32_t GetVoiceNumber() const { return m_iVoiceNumber; }
    // The cue of a used skill (the skills manager's use, through the rules
    // host): its slot of the skill-cue table, nothing for a skill without one.
    void PlaySkillCue(int32_t skillId);
    // The armour class of the model's armour set (3: heavy armour), read by
    // the impact cues of a hit on this character; 0 until the model sets it.
    int32_t GetArmourClass() const { return m_iArmourClass; }
    void SetArmourClass(int32_t armourClass) { m_iArmourClass = armourClass; }
    // The distance of the ball's current pass (its position to its flight
    // target; 0 without a ball or a target), read by the pass cue.
    static float GetCurrentPassDistance();
    // Test hook: the sound manager and sound actor the cues use in place of
    // the game's (null: the game's, as in a normal run).
    static void SetTestSoundServices(CSoundManager* manager, CActorSoundManager* actor);
    // The star flag (Init reads it from the player record), whose falls the
    // commentator announces.
    void SetStar(bool star) { m_bStar = star; }


    // ========================================================================
    // The ball game: pass, catch, pick-up, hand-off, kick-off, touchdown,
    // leap, dive and team-mate throw; one block per area (defined with its
    // states or computations)
    // ========================================================================
    // ---- ball rolls: pass, catch, pick-up and team-mate throw computations,
    //      the ball dice kinds, effects and selection (ActorCharacterBallRules.cpp,
    //      StateCharacterThrowDiceBall.cpp, ActorCharacterEffects.cpp)
    // Values on the percentage scale (U: one die face). Each modifier
    // computation takes a detail selector (added as " + %d" to the text and
    // as that many faces to the skill part), an optional text that receives
    // the localised pieces and optional second outputs (parts: m_fOther the
    // situational terms, m_fSkill the detail faces and skill terms; both
    // flags set). Text and parts together are refused: minus the top value,
    // nothing computed.
    // The agility-type target: 100 - effective agility + U (older rules:
    // + 0.1 instead of U, held within U + 0.1 and 5U + 1).
    float GetAgilityTarget() const;
    // Pass: from / to default to the ball's cell and the cell under its
    // flight target; sets the ball's range limit to the range band's.
    float GetPassModifiers(const CCell* from, const CCell* to, int detail, std::string* text = nullptr,
                           SModifierParts* parts = nullptr) const;
    float GetPassRequiredValue(const CCell* from, const CCell* to, bool withModifiers) const;
    // 0 accurate, 1 inaccurate, 2 fumble (kept as the last pass result);
    // natural, when given, tells whether a natural 1 or 6 decided.
    int EvaluatePass(float value, bool applyEffects, bool* natural = nullptr);
    // The range band of a pass between two cells (0 quick .. 3 long bomb) and its limit.
    static int GetPassRangeBand(const CCell* from, const CCell* to);
    static float GetPassRangeLimit(int band);
    // Catch (markUsed: the Disturbing Presence users are marked used).
    float GetCatchModifiers(bool markUsed, int detail, std::string* text = nullptr,
                            SModifierParts* parts = nullptr) const;
    float GetCatchRequiredValue(bool markUsed) const;
    // 0 success, 1 failure.
    int CatchTest(float value, bool markUsed);
    // Pick-up from the ball's cell (the character's without a ball).
    float GetPickUpModifiers(int detail, std::string* text = nullptr, SModifierParts* parts = nullptr) const;
    float GetPickUpRequiredValue(bool withModifiers) const;
    int PickUpTest(float value, bool applyEffects);
    // Team-mate throw: from / to default to the thrower's cell and its
    // look-at cell (where the throw order aims); beyond the short band the
    // throw is out of range (minus the top value).
    float GetThrowTeamMateModifiers(const CCell* from, const CCell* to, int detail, std::string* text = nullptr,
                                    SModifierParts* parts = nullptr) const;
    float GetThrowTeamMateRequiredValue(const CCell* from, const CCell* to, bool withModifiers) const;
    // 0 good throw, 1 fumble.
    int EvaluateThrowTeamMate(float value) const;
    // The Disturbing Presence values of the opponents within 3 cells (step
    // distance) of the cell (null: the character's own cell); markUsed
    // records each one's use (logged).
    float GetDisturbingPresenceModifier(bool markUsed, const CCell* cell = nullptr) const;
    // The pick-up under way comes to the character as a catch (its current
    // state's mark: the pick-up action's or the pick-up roll's).
    bool IsPickUpArrivingAsCatch() const;
    // Immediate pushes of the ball dice kinds (StateCharacterThrowDiceBall.cpp).
    bool PushStateThrowDiceCatchBall();
    bool PushStateThrowDiceLaunchBall();
    bool PushStateThrowDicePickBall();
    bool PushStateThrowDiceSafeThrow();
    // ---- effects (ActorCharacterEffects.cpp)
    // The 17 slot entries appended to the effect list (the model's loading
    // makes them; slot 3 only in the real-time flow), created off.
    void CreateEffectSlots();
    // The slot's entry wanted on (persistent) or forced on for this frame;
    // nothing for a slot without an entry.
    void SetEffectWanted(int slot, bool on);
    void SetEffectForced(int slot);
    // The slot's entry (null: none).
    const SCharacterEffect* GetEffectEntry(int slot) const;

    // ---- the ball actor's side of the character: animation callbacks
    //      (ActorCharacterBallCallbacks.cpp)
    // The callbacks the animation manager fires on the character: the ball
    // released to it (OnBallRelease) and the end of its catch animation
    // (OnCatchEnd). Both are made on first use and live as long as the
    // character.
    Anim::ICallbackInterface* GetBallReleaseCallback();
    Anim::ICallbackInterface* GetAnimationCallbackHelper();
    // The ball released to this character: the match ball's flight forgets
    // its target character and flies from its start towards its target
    // point; a pass target (ball-reaction mode 1) then plays "Catch".
    void OnBallRelease();
    // The catch animation ended: the mark is cleared and the behaviours
    // "Catch" and "Fall" end on the model.
    void OnCatchEnd();
    bool IsCatchAnimPlaying() const { return m_bCatchAnimPlaying; }
    // The catch animation: with a match ball and the animation engine's
    // catch behaviour on, the animation manager gets the ball's target and
    // the catch-end callback, and the mark is set; otherwise the character's
    // own "Catch" animation plays. False without a model.
    bool PlayCatchAnimation();
    // The pass or hand-off animation towards the receiver: with the engine's
    // pass behaviour on, the manager gets the receiver's ball-release
    // callback (none after a fumble, last pass result 2).
    bool PlayReleaseAnimation(CActorCharacter* receiver, bool handOff);
    // The status's ball-handling-spent mark (a diver, a carrier stopped on
    // the last row of a real-time match).
    bool IsBallHandlingSpent() const { return m_bBallHandlingSpent; }
    void SetBallHandlingSpent(bool spent) { m_bBallHandlingSpent = spent; }
    // The team-mate that threw this character (its flight credits passing
    // metres to it).
    CActorCharacter* GetThrownBy() const { return m_pThrownBy; }
    void SetThrownBy(CActorCharacter* thrower) { m_pThrownBy = thrower; }

    // ---- pass, hand-off and dump-off (StateCharacterPass.cpp)
    // The pass order towards a cell: checks who may pass (turn-based: the
    // throw mode or the match's ball-given flag; hook 57, a target cell not
    // its own, not action-locked, holding no team-mate, not bewitched, the
    // ball's carrier, standing), then sets the pass (action kind 5, busy,
    // target cell and receiver, facing, the ball's flight target) and pushes
    // the pass (changes to it over the bomb's wait). False when refused
    // (logged when the cell or the ball is missing).
    bool OrderPass(CCell* target);
    // Entry operations of the pass (immediate push or change).
    bool PushStateLaunchBall();
    bool ChangeStateLaunchBall();
    // The real-time interceptor of a pass from this character's cell centre
    // to the point: the opposing candidate of best score
    // (BallInterceptionModifier + agility - one face per opposing tackle
    // zone on its cell); null without a candidate.
    CActorCharacter* FindBestInterceptor(float x, float y) const;
    // The opposing characters that may intercept a pass from (fx, fy) to
    // (tx, ty) thrown by a character of team `teamIndex`.
    static void GetInterceptors(float fx, float fy, float tx, float ty, int teamIndex,
                                std::vector<CActorCharacter*>& out);

    // ---- catch, pick-up, kick-off and touchdown (StateCharacterCatch.cpp,
    //      StateCharacterKickoff.cpp)
    // Immediate pushes, the same state in both flows.
    bool PushStateCatchBall();
    bool PushStatePickBall();
    // Appends an event of that kind (0 completion, 1 touchdown, 3
    // interception ...) with this character, the other one (or null) and the
    // match time to the game's match event list; the last one recorded is
    // kept on the character.
    struct SRecordedMatchEvent {
        int32_t m_iKind = -1;
        CActorCharacter* m_pOther = nullptr;
        int32_t m_iTime = 0;
    };
    void RecordMatchEvent(int32_t kind, CActorCharacter* other);
    const SRecordedMatchEvent& GetLastMatchEvent() const { return m_lastMatchEvent; }
    int32_t GetMatchEventCount() const { return m_iMatchEventCount; }
    // The experience awards of the ball game (completion, interception,
    // touchdown): the points of the gain are added to the character's match
    // total, floated over it (text 1067, style 6) and logged with the action
    // text and the team's display name. Answers the points.
    enum EBallAward { AWARD_COMPLETION, AWARD_INTERCEPTION, AWARD_TOUCHDOWN };
    int32_t AwardExperience(EBallAward award);
    int32_t GetExperienceGained() const { return m_iExperienceGained; }
    // The 3D display setting of the cinematics (0 during a kick-off or a
    // touchdown, -1 otherwise).
    int32_t GetCinematicDisplay() const { return m_iCinematicDisplay; }
    void SetCinematicDisplay(int32_t value) { m_iCinematicDisplay = value; }
    bool AreTouchdownPropsShown() const { return m_bTouchdownPropsShown; }

    // ---- leap, dive, team-mate throw and landing (StateCharacterLeap.cpp,
    //      StateCharacterThrowTeamMate.cpp)
    // The dive for a loose ball (immediate push; the ball's bounce pushes it
    // on the character the ball comes to).
    bool PushStateDive();
    // The team-mate throw's states (immediate entries, one class in both flows).
    bool PushStateLaunchCharacter();
    bool ChangeStateLaunchCharacter();
    bool ChangeStateThrowed();
    bool ChangeStateLand();
    // Marks the jump of the planned path: while the character can use Leap
    // and its next path cell lies two steps from its cell, the cell and that
    // path cell become the leap's start and landing cells (true). Cells
    // already marked stay (true); none to mark: false.
    bool MarkLeapCells();
    // The throw order of a character holding a team-mate (target null: the
    // cell the team-mate was picked from); nothing while busy or holding no
    // one. Busy, pass target and look-at cell, facing, action kind 4, the
    // held team-mate's flight target at the cell's centre, then a new
    // CStateCharacterLaunchCharacter pushed.
    void OrderThrowTeamMate(CCell* target);
    // The character's flight object: the model's, or (without a model) one
    // made for the position object, so that a thrown character flies
    // headless as well. Null only without a position object.
    CThrowableObject* GetFlightObject();
    // The flight's target point (pitch units, height 0) set for the next
    // throw of this character; false when none is set.
    bool GetFlightTargetPoint(float& x, float& y) const;
    void SetFlightTargetPoint(float x, float y);
    void ClearFlightTargetPoint() { m_bHasFlightTarget = false; }


    // ========================================================================
    // State machine side: state entry, orders, the idle state's operations.
    // ========================================================================

    // ---- state entry
    // The four forms of entering a state: immediate change or push (the new
    // state's Init and Enter run inside the call), queued change or push (a
    // command of the character's machine builds the state when it runs;
    // deferred: on the deferred queue, served once the stack is empty).
    enum class EStateEntry : uint8_t { Change, Push, PostChange, PostPush };
    // Enters the state the factory builds. An immediate form whose factory
    // gives no state is refused: logged ("Could not create state in " +
    // machine), false, nothing changed; a queued one fails when its command
    // runs.
    bool EnterState(Sdk::StateFactory factory, EStateEntry form, bool deferred = false);
    template <class T>
    bool ChangeStateTo() { return EnterState(&Sdk::CStateMachine::CreateState<T>, EStateEntry::Change); }
    template <class T>
    bool PushStateTo() { return EnterState(&Sdk::CStateMachine::CreateState<T>, EStateEntry::Push); }
    template <class T>
    bool PostChangeStateTo(bool deferred = false) {
        return EnterState(&Sdk::CStateMachine::CreateState<T>, EStateEntry::PostChange, deferred);
    }
    template <class T>
    bool PostPushStateTo(bool deferred = false) {
        return EnterState(&Sdk::CStateMachine::CreateState<T>, EStateEntry::PostPush, deferred);
    }
    // The running match is real-time (false outside a match).
    static bool IsRealTimeMatch();
    // The factory of the form of the running flow (RT in a real-time match,
    // TT otherwise), chosen now: a queued entry keeps the flow of the moment
    // it was posted.
    template <class TT, class RT>
    static Sdk::StateFactory GetFlowFactory() {
        return IsRealTimeMatch() ? &Sdk::CStateMachine::CreateState<RT> : &Sdk::CStateMachine::CreateState<TT>;
    }
    template <class TT, class RT>
    bool EnterFlowState(EStateEntry form, bool deferred = false) {
        return EnterState(GetFlowFactory<TT, RT>(), form, deferred);
    }

    bool ChangeStateIdle();
    bool PostChangeStateIdle(bool deferred = false);
    bool PushStateWaitAction();
    bool ChangeStateWaitAction();
    bool PostPushStateWaitAction(bool deferred = false);
    bool PostChangeStateWaitAction(bool deferred = false);
    bool PushStateChangeBlockToMove();
    bool PostPushStateActionOnMoveTT(bool deferred = false);
    bool PostChangeStateActionOnMoveTT(bool deferred = false);
    bool PushStateActionOnMoveRT();
    bool ChangeStateActionOnMoveRT();
    // TT or RT by the flow.
    bool PushStateActionOnTarget();
    bool PostChangeStateActionOnTarget(bool deferred = false);

    // ---- the state side's accessors (orders, idle, movement states)
    // Path order types (lockstep command types).
    static constexpr int32_t ORDER_MOVE = 24;
    static constexpr int32_t ORDER_NONE = 25;
    static constexpr int32_t ORDER_ACTION_ON_TARGET = 26;
    static constexpr int32_t ORDER_ON_TEAM_MATE = 28;
    static constexpr int32_t ORDER_LAUNCH_BALL = 30;
    static constexpr int32_t ORDER_BITE = 89;
    CCell* GetNextPathCell() const { return m_pNextPathCell; }
    void SetNextPathCell(CCell* cell) { m_pNextPathCell = cell; }
    CCell* GetDestinationCell() const { return m_pDestinationCell; }
    void SetDestinationCell(CCell* cell) { m_pDestinationCell = cell; }
    CCell* GetWaypointCell() const { return m_pWaypointCell; }
    void SetWaypointCell(CCell* cell) { m_pWaypointCell = cell; }
    CCell* GetOrderCell() const { return m_pOrderCell; }
    void SetOrderCell(CCell* cell) { m_pOrderCell = cell; }
    int32_t GetPathOrderType() const { return m_iPathOrderType; }
    void SetPathOrderType(int32_t type) { m_iPathOrderType = type; }
    float GetTargetOrientation() const { return m_fTargetOrientation; }
    void SetTargetOrientation(float angle) { m_fTargetOrientation = angle; }
    float GetBaseSpeed() const { return m_fBaseSpeed; }
    void SetBaseSpeed(float speed) { m_fBaseSpeed = speed; }
    void SetActionTarget(CActorCharacter* target) { m_pTargetCharacter = target; }
    void SetPendingActionKind(int32_t kind) { m_iPendingActionKind = kind; }
    void SetPendingTarget(CActorCharacter* target) { m_pPendingTarget = target; }
    void SetPendingCell(CCell* cell) { m_pPendingCell = cell; }
    bool IsStopped() const { return m_bStopped; }
    void SetStopped(bool stopped) { m_bStopped = stopped; }
    // Named animations of the character's set (false without a model).
    bool PlayAnimationByName(const std::string& name);
    bool PlayOneShotAnimation(const std::string& name, int variant, int32_t blendMs);

    // ---- the character's match statistics (ActorCharacterAftermath.cpp)
    // The columns of the statistics row ("Statistics_Players").
    enum EStatisticsColumn : size_t {
        STAT_INFLICTED_PASSES = 4,
        STAT_INFLICTED_CATCHES = 5,
        STAT_INFLICTED_INTERCEPTIONS = 6,
        STAT_INFLICTED_TOUCHDOWNS = 7,
        STAT_INFLICTED_CASUALTIES = 8,
        STAT_INFLICTED_TACKLES = 9,
        STAT_INFLICTED_KO = 10,
        STAT_INFLICTED_STUNS = 11,
        STAT_INFLICTED_INJURIES = 12,
        STAT_INFLICTED_DEAD = 13,
        STAT_SUSTAINED_INTERCEPTIONS = 16,
        STAT_SUSTAINED_CASUALTIES = 17,
        STAT_SUSTAINED_TACKLES = 18,
        STAT_SUSTAINED_KO = 19,
        STAT_SUSTAINED_STUNS = 20,
        STAT_SUSTAINED_INJURIES = 21,
        STAT_SUSTAINED_DEAD = 22,
    };
    // Adds to a column of the statistics row (nothing without one).
    void AddStatistic(size_t column, int32_t amount = 1);
    int32_t GetStatistic(size_t column) const;
    // Records the injury the character suffered (kind 0 stunned, 1 knocked
    // out, 2 casualty), its inflictor and whether it is credited to it; the
    // statistics take it when the character settles (CommitPendingInjury).
    void SetPendingInjury(CActorCharacter* inflictor, int32_t kind, bool credit);
    const SPendingInjury& GetPendingInjury() const { return m_pendingInjury; }
    // Counts a sustained injury of that kind at once (older rules' crowd).
    void CountSustainedInjury(int32_t kind);

    // ---- orders
    // The order to go to a cell: refused while the scenario hook
    // "DisableActionGoto" is on, and by the rules of the order (see
    // docs/characters.md); turn-based: a queued push of the action on move
    // (queued change for a knocked-down character); real-time: an immediate
    // push or change, or a pending command while the character is busy.
    void MoveToCell(CCell* cell);
    // The action-on-target command: launches at once in the real-time flow
    // or when a target is stored already; else the order waits for the end
    // of the planned path. value: the command's last byte (kept as given).
    void RequestActionOnTarget(CActorCharacter* target, uint8_t kind, CCell* cell, uint8_t value = 0);
    // Launches an order on a target (kind 0: ChooseActionKind); silent
    // refusals.
    bool LaunchActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell);
    // The order that sends a bewitched character against a team-mate.
    void OrderOnTeamMate(CActorCharacter* mate);
    void ActOnTeamMate(CActorCharacter* mate) { OrderOnTeamMate(mate); }
    // Runs the order that ends the complete planned path (24 move, 26 action
    // on target, 28 action on a team-mate, 30 pass at a cell).
    bool ExecutePathOrder();
    // Stores the order that ends the planned path (turn-based).
    void SetPendingOrder(CActorCharacter* target, int32_t kind, CCell* cell) {
        m_pPendingTarget = target;
        m_iPendingActionKind = kind;
        m_pPendingCell = cell;
    }
    CActorCharacter* GetPendingTarget() const { return m_pPendingTarget; }
    int32_t GetPendingActionKind() const { return m_iPendingActionKind; }
    CCell* GetPendingCell() const { return m_pPendingCell; }
    // The action kind an order on that target means, 0 for none.
    int32_t ChooseActionKind(const CActorCharacter* target) const;
    // Real-time: tries to leave the fight the character or its action target
    // is in (draws from the match generator).
    bool TryDisengage();
    // The character's side waits in the pass-block choice of a turn-based
    // match, during which characters may still act.
    bool IsWaitingForAction() const;
    // The rule tests of the orders.
    bool CanPassTo(const CActorCharacter* target) const;
    bool CanHandOffTo(const CActorCharacter* target) const;
    bool CanThrowTeamMate(const CActorCharacter* target) const;
    bool CanBlock(const CActorCharacter* target) const;
    bool CanFoul(const CActorCharacter* target) const;
    bool CanPushWithBallAndChain(const CActorCharacter* target) const;

    // ---- the idle state's operations
    // When the current state is Idle and exerts its zone: adds (true) or
    // removes (false) the zone around the occupied cell.
    void UpdateIdleTackleZone(bool add);
    // Puts the character on a free cell without walking (the idle zone moves
    // with it); false (nothing changed) for a null or occupied cell.
    bool PlaceOnCell(CCell* cell);
    // Hands the first pending command to the command layer; false when the
    // list is empty.
    bool SendNextPendingCommand() { return ExecuteNextDeferred(); }
    // Forgets the orders waiting to be executed.
    void ClearPendingList() { m_deferred.clear(); }
    const std::deque<CNetCommand>& GetPendingCommands() const { return m_deferred; }

    // ==== dice engine: roll entries and the rule computations of the rolls
    // (dodge, armour, injury, casualty, leap, land, jump-up, knock-down,
    // re-roll spending), in ActorCharacterDice.cpp.
    // The character through which roll computations are made (itself by
    // default; a state sets it before pushing a roll about another character).
    CActorCharacter* GetRulesSubject() const { return m_pRulesSubject != nullptr ? m_pRulesSubject : const_cast<CActorCharacter*>(this); }
    void SetRulesSubject(CActorCharacter* subject) { m_pRulesSubject = subject; }
    // Immediate pushes of the dice-throw states and of the falls.
    bool PushStateThrowDicePro();
    bool PushStateThrowDiceDodge();
    bool PushStateThrowDiceArmor();
    bool PushStateThrowDiceInjury();
    bool PushStateThrowDiceCasualties();
    bool PostPushStateThrowDiceCasualties(bool deferred = false);
    bool PushStateThrowDiceLeap();
    bool PushStateThrowDiceLand();
    bool PushStateThrowDiceJumpUp();
    bool PushStateThrowDiceStandUp();
    bool PushStateThrowDiceTripUp();
    bool PushStateThrowDiceLaunchCharacter();
    bool PushStateTackle();
    bool PushStateTripUp();
    bool PushStateStopByArmorThrowing();
    // The diving-tackle question over the dodge roll (StateCharacterChoices.cpp).
    bool PushStateChooseUseDivingTackle();
    // A skill's value (percentage scale for the tests, signed modifiers); 0 when absent.
    float GetSkillValue(int32_t id) const;
    // Dodge of this character (the mover) with a tackler: the required value,
    // the modifier sum (text: the detail text; tackleZoneOut/skillOut, when
    // both given, the second outputs) and the test (0 success, 1 failure).
    float GetDodgeRequiredValue(const CActorCharacter* tackler) const;
    float GetDodgeModifiers(const CActorCharacter* tackler, int detail, std::string* text = nullptr,
                            float* tackleZoneOut = nullptr, float* skillOut = nullptr) const;
    int DodgeTest(float value, const CActorCharacter* tackler) const;
    // Armour: the threshold on the two-dice chance scale and the evaluation
    // (0 holds, 1 broken, 2 holds under the chainsaw rule).
    float GetArmourThreshold() const;
    int EvaluateArmour(float value) const;
    // Injury total -> 0 stunned, 1 knocked out, 2 casualty.
    int EvaluateInjury(float total, bool allowSkills);
    // Index into the match's casualty table of a casualty die.
    int GetCasualtyIndex(float value) const;
    // Agility-type kinds of a move: target, modifiers, test (0 success, 1 failure).
    float GetLeapTarget() const;
    float GetLeapModifiers(int detail, std::string* text = nullptr) const;
    int TestLeap(float value) const;
    float GetLandTarget() const;
    float GetLandModifiers(int detail, std::string* text = nullptr) const;
    int TestLand(float value) const;
    float GetJumpUpTarget() const;
    float GetJumpUpModifiers(int detail, std::string* text = nullptr) const;
    int TestJumpUp(float value) const;
    // Knock-down after armour and injury results (armour 2: nothing).
    void KnockDown(CActorCharacter* cause, int armourResult, int injuryResult, bool turnover);
    // Applies an injury result (0 stunned, 1 knocked out, 2 casualty).
    void ApplyInjury(CActorCharacter* cause, int injuryResult, bool byOpponent, bool turnover);
    void DropHeldObject();
    void AddInflictedTackle();
    void AddSustainedTackle();
    // Team re-roll spending: turn-based the team's count, real-time the mark.
    void SpendTeamReroll();
    void SpendTeamRerollTT();
    void SpendReRollMark();
    // The re-roll mark of the real-time flow.
    bool IsReRollMarked() const { return m_bReRollMarked; }
    void SetReRollMarked(bool on) { m_bReRollMarked = on; }
    // Added to the character's injury rolls.
    int8_t GetInjuryModifier() const { return m_iInjuryModifier; }
    void SetInjuryModifier(int8_t modifier) { m_iInjuryModifier = modifier; }
    // Tackle statistics of the match.
    int32_t GetInflictedTackles() const { return m_iInflictedTackles; }
    int32_t GetSustainedTackles() const { return m_iSustainedTackles; }
    // ==== end of the dice engine block

    // ======================================================================
    // Movement and path following (ActorCharacterMove.cpp): cells, the
    // planned path and its search, walking towards points, turning, and the
    // squares left to move.
    // ======================================================================
    // The character's position object: created with the character, so that
    // positions exist headless; the model's loading binds its node.
    CInterpolatedObject* GetInterpolatedObject() const { return m_pInterpolated.get(); }

    // Links the character and the cell (one occupant per cell): a cell that
    // holds another character is left alone; otherwise the previous cell's
    // link is cleared when it points at this character and the new cell
    // gets the character. Null unlinks.
    void SetOccupiedCell(CCell* cell);
    // Cells of the planned path when it holds any, else the path finder's
    // path length.
    int GetPathLength() const;
    // The lockstep move command (25): the cell at that index of the planned
    // path; an order type other than 25 becomes the path's order type. A
    // complete path runs its order or is announced (see the move docs).
    void AddPathCell(CCell* cell, uint8_t index, int32_t orderType);
    // m_vPath[index] = cell, the vector growing with null entries.
    void SetPathCell(uint8_t index, CCell* cell);
    // Empties the path, resets the path finder, order type 25 (none), no
    // pending action kind.
    void ClearPath();
    // Removes the leading path cells equal to the occupied cell and makes
    // m_pNextPathCell the first cell left.
    void AdvancePathStart();
    // The position lies within 0.001 of the cell's centre.
    bool IsAtCell(const CCell* cell) const;
    // The wanted facing differs from the facing by more than 0.001 radians.
    bool NeedsTurn() const;
    // Ends the movement on the occupied cell (destination, next path cell and
    // waypoint = the cell, no action target, stopped, not following, path
    // cleared, a search from the cell to itself started).
    void StopWhereItStands();
    // Starts a requested search and runs at most maxSteps search steps.
    void RunPathSearch(int maxSteps);
    // Squares left to move this turn (never below 0).
    uint16_t GetRemainingMoves() const override;
    uint8_t GetRemainingMovesWithGoingForIt() const;
    // 2 in the turn-based flow, 1 in the real-time flow.
    int GetMaxGoingForIt() const;
    bool CanGoForIt() const;
    // The going-for-it command: switches going for it on (off under the
    // scenario hook DisableGoForIt).
    void ActivateGoingForIt();
    // m_fBaseSpeed x the four speed factors.
    float GetCurrentSpeed() const;
    // Wanted facing - facing, brought into (-pi, pi].
    float GetTurnDelta() const;
    // m_fOrientation = fmod(angle + 2 pi, 2 pi); the position object gets the
    // angle as given.
    void SetOrientation(float angle);
    // Next to a cell held by another character, or next to the ball's cell
    // when this character does not carry the ball.
    bool IsStopCell(const CCell* cell) const;
    // Occupies the next path cell when the position is strictly nearer to its
    // centre than to the occupied cell's (the left cell in m_pPreviousCell).
    void TakeOverNearerCell();
    // Per-frame walking (false: no position object or no point).
    virtual bool MoveTowardsPoint(int32_t dt, const float* point);
    virtual bool MoveTowardsWaypoint(int32_t dt);
    virtual bool MoveTowardsCell(int32_t dt);
    virtual bool UpdateOrientation(int32_t dt);
    virtual bool FollowPath(int32_t dt);
    // The wanted facing (the idle state's rule; a least form faces the
    // look-at cell or point: ActorCharacterFacing.cpp).
    void ComputeWantedFacing();
    // The run speed of a movement allowance E (percentage scale): linear in
    // E over [8.33, 100] between MinCharacterSpeed and MaxCharacterSpeed.
    static float ComputeRunSpeed(float allowance, float minSpeed, float maxSpeed);
    // The line test of the waypoint choice (see FollowPath).
    static bool PassesLineTest(const CCell* occupied, const CCell* next, const CCell* candidate);
    // The movement allowance on the percentage scale (movement + bonuses).
    float GetMovementAllowance() const;
    // Status reads of the movement (the status record's following and
    // bewitched flags; the held object's flight).
    bool IsFollowingForMoves() const;
    void SetFollowingForMoves(bool on);
    bool IsBewitchedForMoves() const;
    bool IsHeldObjectInFlightForMoves() const;

    CCell* m_pNextPathCell = nullptr;
    CCell* m_pPreviousCell = nullptr;
    CCell* m_pDestinationCell = nullptr;
    CCell* m_pWaypointCell = nullptr;
    CCell* m_pOrderCell = nullptr;
    CCell* m_pLookAtCell = nullptr;
    // The look-at point used when no look-at cell is set (walk-outs).
    bool m_bHasLookAtPoint = false;
    float m_afLookAtPoint[2] = {0.0f, 0.0f};
    // The crowd spot a character pushed off the pitch runs to (set by the push).
    float m_afMoveOutPoint[2] = {0.0f, 0.0f};
    std::unique_ptr<CPathFinderCharacter> m_pPathFinder;
    bool m_bPathSearchRequested = false;
    bool m_bPathSearchRunning = false;
    int32_t m_iPathSearchResult = 0;
    std::vector<CCell*> m_vPath;
    int32_t m_iPathOrderType = 25;
    uint8_t m_uiSquaresMoved = 0;
    bool m_bStopped = false;
    float m_fBaseSpeed = 0.0f;
    float m_afSpeedFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fRunSpeed = 0.0f;
    float m_fTurnSpeed = 0.0f;
    float m_fOrientation = 0.0f;
    float m_fTargetOrientation = 0.0f;
    // The model's animation speed (1.0 normally; runs use speed / 3).
    float m_fAnimationSpeed = 1.0f;
    // ======================================================================


private:
    // ---- fields of the move states' character operations

    // ---- fields of the action-on-target operations

    // ---- fields of the block action's operations

    // ---- fields of the block dice and push operations

    // ---- fields of the fouls' and fight operations

    // ---- fields of the optional-skill choices' operations

    // ---- fields of the skill and trait dice operations

    // ---- fields of the traits' and contests' operations

    // ---- fields of the ball-and-chain and piling-on operations

    // ---- fields of the sound cues
    CSoundTicket* m_ahCue[kCueSlotCount] = {};
    int32_t m_iVoiceNumber = 0;
    int32_t m_iArmourClass = 0;
    CFootstepTracker m_footsteps;

    // ---- fields of the ball rolls, effects and selection

    // ---- fields of the animation callbacks
    std::unique_ptr<Anim::ICallbackInterface> m_pBallReleaseCallback;
    std::unique_ptr<Anim::ICallbackInterface> m_pCatchEndCallback;
    bool m_bCatchAnimPlaying = false;
    bool m_bBallHandlingSpent = false;
    CActorCharacter* m_pThrownBy = nullptr;

    // ---- fields of the pass, hand-off and dump-off

    // ---- fields of the catch, pick-up, kick-off and touchdown
    SRecordedMatchEvent m_lastMatchEvent;
    int32_t m_iMatchEventCount = 0;
    int32_t m_iExperienceGained = 0;
    int32_t m_iCinematicDisplay = -1;
    bool m_bTouchdownPropsShown = false;

    // ---- fields of the leap, dive and team-mate throw
    bool m_bHasFlightTarget = false;
    float m_afFlightTarget[2] = {0.0f, 0.0f};

    // ---- fields of the waiting states' and teleports' operations

    CActorCharacter* m_pPendingTarget = nullptr;
    int32_t m_iPendingActionKind = 0;
    CCell* m_pPendingCell = nullptr;

    // ========================================================================
    void RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2);
    bool InitComponents(const CActorCharacterInit& init, std::string& loadText);
    void ReleaseComponents();
    // Every field Release hands back returns to its constructed value.
    void ResetFields();

    // ---- identity and team
    CActorTeam* m_pTeam = nullptr;
    uint8_t m_uNumber = 0;
    int32_t m_iId = 0;
    int32_t m_iPlayerTypeId = 0;
    int32_t m_iRaceId = 0;
    int32_t m_iModelRaceId = 0;
    bool m_bStar = false;
    std::string m_strPositionName;
    int32_t m_iTypeRowId = 0;
    int32_t m_iLevel = 0;
    int32_t m_iValue = 0;
    int32_t m_iShirtNumber = 0;
    const CMatchPlayer* m_pMatchPlayer = nullptr;
    // The character data: name, number and characteristics (percentage scale).
    CCharacteristics m_characteristics;
    mutable CCharacterStatus m_status;
    CSkillsManager* m_pSkills = nullptr;
    std::unique_ptr<CSkillsManager> m_pOwnedSkills;
    std::unique_ptr<CCharacteristicsManager> m_pCharacteristicsManager;
    std::unique_ptr<CGoingForIt> m_pGoingForIt;
    std::unique_ptr<CCharacterStatistics> m_pStatistics;
    std::unique_ptr<CCharacterRealTimeData> m_pRealTimeData;

    // ---- pitch and turn
    CCell* m_pCell = nullptr;
    int32_t m_iZone = 0;
    CActorCharacter* m_pTargetCharacter = nullptr;
    CActorCharacter* m_pLastTarget = nullptr;
    bool m_bPassAtCellKept = false;
    int32_t m_iCurrentActionKind = 0;
    int32_t m_iLastPassResult = -1;
    int32_t m_iFirstTurnToAct = -1;
    uint32_t m_uiActionFlags = 0;
    bool m_bHeld = false;
    CActorCharacter* m_pHeldCharacter = nullptr;
    CCell* m_pHeldFromCell = nullptr;
    bool m_bActionLocked = false;
    CActorCharacter* m_pLinkedCharacter = nullptr;
    int32_t m_iLinkCountdown = 0;
    CActorCharacter* m_pTentacleHolder = nullptr;
    CActorCharacter* m_pShadowingOpponent = nullptr;
    int32_t m_iBallReactionMode = BALL_REACTED;
    uint8_t m_uiBallChaseMark = 0;
    bool m_bIgorMark = false;
    bool m_bRezavLustMark = false;
    uint8_t m_auTurnCounters[kCounterBytes] = {};
    float m_fValueA = 0.0f;
    float m_afModifiers[kModifierCount] = {};
    bool m_bGoingForIt = false;
    CCell* m_apPassCells[2] = {nullptr, nullptr};
    int32_t m_iPendingOrderType = -1;
    int32_t m_iLastOrderType = -1;
    CCell* m_pLastOrderCell = nullptr;
    CActorCharacter* m_pLastOrderTarget = nullptr;
    uint8_t m_auLastOrderValues[2] = {0, 0};
    int m_iOrderCount = 0;
    std::deque<CNetCommand> m_deferred;
    CNetCommand m_LastSentCommand;

    bool m_bTakenPart = false;

    // ---- presentation
    bool m_bHasModel = false;
    CCharacter3D* m_p3DObject = nullptr;
    // The model Load3D built (m_p3DObject then points at it).
    std::unique_ptr<CCharacter3D> m_pOwnedModel;
    std::unique_ptr<CThrowableObject> m_pThrowable;
    PrNode* m_pCarryNode = nullptr;
    std::string m_strKitSet;
    float m_fCameraScale = 1.0f;
    float m_fRaceScale = 0.0f;
    bool m_bHasTouchdownFov = false;
    bool m_bDebugAnims = false;
    bool m_bFootTracker = false;
    int32_t m_aiEffectSlot[kEffectSlotCount];
    std::vector<SCharacterEffect> m_vEffects;
    int32_t m_iCueClock = 0;
    const CAnimSet* m_pCurrentAnimation = nullptr;
    int32_t m_iAnimClock = 0;
    int32_t m_aiTagTime[2] = {-1, -1};
    int32_t m_iAnimEndTime = -1;
    bool m_bIdleAnimation = false;
    bool m_bModelHidden = true;
    int32_t m_iFloatingTextDelay = 0;

    // ---- real-time values
    int32_t m_iRealTimeClock = 0;
    int32_t m_iDisengageMinTime = 0;
    int32_t m_iDisengageMaxFailTime = 0;
    int32_t m_iMinTackleEngageTime = 0;
    int32_t m_iAIDisengageChances = 0;
    float m_fFightCoeffAgility = 0.0f;
    float m_fFightCoeffTime = 0.0f;
    int32_t m_iEngagementClock = 0;
    // dice engine block
    CActorCharacter* m_pRulesSubject = nullptr;
    bool m_bReRollMarked = false;
    int8_t m_iInjuryModifier = 0;
    int32_t m_iInflictedTackles = 0;
    int32_t m_iSustainedTackles = 0;
    std::unique_ptr<CInterpolatedObject> m_pInterpolated;
};

} // namespace KR
