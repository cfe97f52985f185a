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
// and call the operations below. Operations are grouped by the area that
// specifies them; each area keeps its bodies in its own source file:
//   ActorCharacter.cpp           life, per-frame work, stagger, blitz, marks
//   ActorCharacterInit.cpp       Init, Load3D, Unload3D, Release
//   ActorCharacterMovement.cpp   cells, path, facing, speed, going for it
//   ActorCharacterOrders.cpp     orders, idle-side helpers, action checks
//   ActorCharacterRolls.cpp      dice-side rule computations
//   ActorCharacterAftermath.cpp  injuries, crowd, healing, questions
// The state entry operations (ChangeState..., PushState..., PostChangeState...,
// PostPushState...) are defined with the states they create.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacterInit.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Net/NetCommand.h"

class PrNode;

namespace KR {

class CActorTeam;
class CAnimSet;
class CCell;
class CCharacter3D;
class CCharacteristicsManager;
class CGoingForIt;
class CInterpolatedObject;
class CPathFinderCharacter;
class CSkillsManager;
class CThrowableObject;
class CDBRow;
struct CMatchPlayer;
class CSkillInfo;

// The character's match statistics: a "Statistics_Players" row of 23
// integers whose "idPlayer_Listing" column holds the character's id.
struct CCharacterStatistics {
    static constexpr size_t kValueCount = 23;
    static constexpr size_t kPlayerIdColumn = 1;
    int32_t m_aiValues[kValueCount] = {};
    int32_t Get(size_t column) const { return column < kValueCount ? m_aiValues[column] : 0; }
    void Add(size_t column, int32_t amount) { if (column < kValueCount) m_aiValues[column] += amount; }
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
    class CActorCharacter* m_pInflictor = nullptr;
    // 0 stunned, 1 knocked out, 2 casualty, 4 casualty kind (older rules).
    int32_t m_iKind = -1;
    bool m_bFoul = false;
};

// One effect created for the character (slot entries point into the list).
struct SCharacterEffect {
    int32_t m_iEffect = -1;
    std::string m_strName;
    std::string m_strNode;
    uint8_t m_uWantedOn = 0;
    uint8_t m_uForcedOn = 0;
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
    // Path order types (lockstep command types).
    static constexpr int32_t ORDER_MOVE = 24;
    static constexpr int32_t ORDER_NONE = 25;
    static constexpr int32_t ORDER_ACTION_ON_TARGET = 26;
    static constexpr int32_t ORDER_ON_TEAM_MATE = 28;
    static constexpr int32_t ORDER_LAUNCH_BALL = 30;
    static constexpr int32_t ORDER_BITE = 89;
    // Ball reaction modes.
    static constexpr int32_t BALL_NO_CATCH = 0;
    static constexpr int32_t BALL_TARGET = 1;
    static constexpr int32_t BALL_MAY_CATCH = 2;
    static constexpr int32_t BALL_REACTED = 3;

    CActorCharacter();
    ~CActorCharacter() override;

    // =====================================================================
    // Creation and life (ActorCharacterInit.cpp, ActorCharacter.cpp)
    // =====================================================================
    // Reads the rules data, creates the components and, when the record asks,
    // loads the model. False (after a log line) on any failure.
    bool OnInit(const Sdk::CActorInit* init) override;
    // Loads the model, its textures, effects and mutations. False with a
    // model already loaded or when the model cannot be built.
    bool Load3D(int32_t teamIndex, const CMatchPlayer* player, bool attachToScene, std::string* loadText);
    // Releases the model and its effects; full also takes it out of the scene.
    void Unload3D(bool full);
    // Frees every component (the actor store's removal).
    bool Release() override;
    // Per frame: nothing without a model; else the states, the animation
    // clock and tags, cues, the model, effects, skills and characteristics.
    bool Update(int32_t dt) override;
    // Per step: going for it, the machine and children, skills and
    // characteristics, orientation, throwable and interpolated objects,
    // real-time clocks, the floating-text stagger and the linked countdown.
    bool Process(int32_t dt) override;

    // The init record's match player record (null before Init).
    const CMatchPlayer* GetMatchPlayer() const { return m_pMatchPlayer; }

    // =====================================================================
    // Identity, team and rules data (ActorCharacter.cpp)
    // =====================================================================
    CActorTeam* GetTeam() const { return m_pTeam; }
    // Stores the team; with a team, moves the character into the team's list
    // of its current zone.
    void SetTeam(CActorTeam* team);
    // Team and number at once (the team's roster adds its characters so).
    void SetTeam(CActorTeam* team, uint8_t number) { SetTeam(team); m_uiNumber = number; }
    void SetNumber(uint8_t number) { m_uiNumber = number; }
    uint8_t GetNumber() const override { return m_uiNumber; }
    int32_t GetId() const { return m_iId; }
    int32_t GetPlayerId() const override { return m_iId; }
    int32_t GetPlayerTypeId() const override { return m_iPlayerTypeId; }
    void SetPlayerTypeId(int32_t typeId) { m_iPlayerTypeId = typeId; }
    int32_t GetRaceId() const { return m_iRaceId; }
    int32_t GetModelRaceId() const { return m_iModelRaceId; }
    bool IsStar() const { return m_bStar; }
    std::string GetName() const override { return m_data.m_strName; }
    const std::string& GetPositionName() const { return m_strPositionName; }
    int32_t GetLevel() const { return m_iLevel; }
    int32_t GetValue() const { return m_iValue; }
    int32_t GetShirtNumber() const { return m_iShirtNumber; }

    // IMatchCharacter
    CCell* GetCell() const override { return m_pCell; }
    int GetTeamIndex() const override;
    int GetTeamSide() const override;
    CCharacteristics& GetCharacteristics() override { return m_data; }
    const CCharacteristics& GetCharacteristics() const override { return m_data; }
    CCharacterStatus* GetStatus() const override { return &m_status; }
    CSkillsManager* GetSkillsManager() const override { return m_pSkills; }
    CSkillsManager* GetSkills() const { return m_pSkills; }
    // A skills manager given from outside (owned by the giver).
    void SetSkills(CSkillsManager* skills);
    CCharacteristicsManager* GetCharacteristicsManager() const { return m_pCharacteristics; }
    CGoingForIt* GetGoingForIt() const { return m_pGoingForIt; }
    CCharacterStatistics* GetStatistics() const { return m_pStatistics.get(); }
    CCharacterRealTimeData* GetRealTimeData() const { return m_pRealTimeData.get(); }
    CActorCharacter* GetRulesSubject() const { return m_pRulesSubject; }
    void SetRulesSubject(CActorCharacter* subject) { m_pRulesSubject = subject != nullptr ? subject : this; }
    int8_t GetInjuryModifier() const { return m_iInjuryModifier; }
    void SetInjuryModifier(int8_t modifier) { m_iInjuryModifier = modifier; }
    // The game actor's team 1 when the character's team index is 0, else team 0.
    CActorTeam* GetOpposingTeam() const;
    // The effective movement allowance (characteristic points).
    int32_t GetMovementAllowance() const;

    // Skills (the skills manager's; false or 0 without one).
    float GetSkillValue(int32_t id) const;
    void SetSkillUsed(int32_t id, bool used);
    void SetSkillActivated(int32_t id, bool on);
    bool GetSkillInfos(std::vector<CSkillInfo>& out) const;

    // With on: marks the team re-roll on the character when fewer of the
    // team's characters carry the mark than re-rolls are left; else clears.
    void SetReRollMark(bool on);
    bool IsReRollMarked() const { return m_bReRollMarked; }
    // The names the command layer uses.
    void SetReRollActive(bool on) { SetReRollMark(on); }
    bool IsReRollActive() const { return m_bReRollMarked; }

    // =====================================================================
    // Per-turn rules (ActorCharacter.cpp)
    // =====================================================================
    bool IsBlitzPossible() const;
    bool CanBlitz() const;
    // Every action flag but the given bit.
    void RestrictToAction(uint32_t bit) { m_uiActionFlags = ~bit; }
    uint32_t GetActionFlags() const { return m_uiActionFlags; }
    void SetActionFlags(uint32_t flags) { m_uiActionFlags = flags; }
    void AddActionFlags(uint32_t flags) { m_uiActionFlags |= flags; }
    int32_t GetFirstTurnToAct() const { return m_iFirstTurnToAct; }
    // Turn-based: the first turn the character may act is the turn counter
    // plus turnsAhead (under rules up to 2.0.1.4 the squares moved reset).
    void SetFirstTurnToAct(int32_t turnsAhead);
    // The first turn to act as a value (-1: from now on), for the change-block-to-move answer.
    void SetFirstTurnToActValue(int32_t turn) { m_iFirstTurnToAct = turn; }
    uint8_t GetSquaresMoved() const { return m_uiSquaresMoved; }
    void SetSquaresMoved(uint8_t squares) { m_uiSquaresMoved = squares; }
    // The names the command layer and sync report use.
    uint8_t GetHasMoved() const { return m_uiSquaresMoved; }
    void SetHasMoved(uint8_t moved) { m_uiSquaresMoved = moved; }
    bool IsActionLocked() const { return m_bActionLocked; }
    void SetActionLocked(bool locked) { m_bActionLocked = locked; }
    int32_t GetCurrentActionKind() const { return m_iCurrentActionKind; }
    void SetCurrentActionKind(int32_t kind) { m_iCurrentActionKind = kind; }
    // Floating-text stagger: the delay of the next text (ms); accepted false
    // (and 0) when the stagger is full.
    int32_t ReserveFloatingTextDelay(bool& accepted);
    int32_t GetFloatingTextDelay() const { return m_iFloatingTextDelay; }

    // =====================================================================
    // Zone, cell, path, facing and speed (ActorCharacterMovement.cpp)
    // =====================================================================
    int32_t GetZone() const { return m_iZone; }
    void SetZone(int32_t zone) { m_iZone = zone; }
    // The occupied cell without touching the cell's occupant.
    void SetCell(CCell* cell) { m_pCell = cell; }
    // Links the character and the cell (one occupant per cell).
    void SetOccupiedCell(CCell* cell);
    // Leaves the current cell and occupies that one at once; false without a
    // cell or when another character occupies it.
    bool TeleportToCell(CCell* cell);
    CCell* GetNextPathCell() const { return m_pNextPathCell; }
    void SetNextPathCell(CCell* cell) { m_pNextPathCell = cell; }
    CCell* GetPreviousCell() const { return m_pPreviousCell; }
    CCell* GetDestinationCell() const { return m_pDestinationCell; }
    void SetDestinationCell(CCell* cell) { m_pDestinationCell = cell; }
    CCell* GetWaypointCell() const { return m_pWaypointCell; }
    void SetWaypointCell(CCell* cell) { m_pWaypointCell = cell; }
    CCell* GetLookAtCell() const { return m_pLookAtCell; }
    CCell* GetOrderCell() const { return m_pOrderCell; }
    void SetOrderCell(CCell* cell) { m_pOrderCell = cell; }
    // The destination cell and the action target (the sync report's names).
    CCell* GetTargetCell() const { return m_pDestinationCell; }
    void SetTargetCell(CCell* cell) { m_pDestinationCell = cell; }
    CPathFinderCharacter* GetPathFinder() const { return m_pPathFinder; }
    bool IsPathSearchRequested() const { return m_bPathSearchRequested; }
    void SetPathSearchRequested(bool on) { m_bPathSearchRequested = on; }
    bool IsPathSearchRunning() const { return m_bPathSearchRunning; }
    void SetPathSearchRunning(bool on) { m_bPathSearchRunning = on; }
    int32_t GetPathSearchResult() const { return m_iPathSearchResult; }
    void SetPathSearchResult(int32_t result) { m_iPathSearchResult = result; }
    const std::vector<CCell*>& GetPlannedPath() const { return m_vPath; }
    std::vector<CCell*>& GetPlannedPath() { return m_vPath; }
    size_t GetPlannedPathLength() const override { return m_vPath.size(); }
    CCell* GetPlannedPathCell(size_t index) const override { return index < m_vPath.size() ? m_vPath[index] : nullptr; }
    int32_t GetPathOrderType() const { return m_iPathOrderType; }
    void SetPathOrderType(int32_t type) { m_iPathOrderType = type; }
    // Cells of the path when it holds any, else the path finder's length.
    int GetPathLength() const;
    // The lockstep move command: puts the cell at its place in the path;
    // orderType is the order that completes the path.
    void AddPathCell(CCell* cell, uint8_t index, int32_t orderType);
    void SetPathCell(size_t index, CCell* cell);
    // Empties the path, resets the path finder, order type 25, no pending kind.
    void ClearPath();
    bool IsAtCell(const CCell* cell) const;
    bool NeedsTurn() const;
    void StopWhereItStands();
    bool RunPathSearch();
    uint16_t GetRemainingMoves() const override;
    uint16_t GetRemainingMovesWithGoingForIt() const;
    int GetMaxGoingForIt() const;
    bool CanGoForIt() const;
    // The lockstep toggle: switches going for it on or off.
    void ActivateGoingForIt(bool on);
    void ToggleGoingForIt(bool enabled);
    bool IsGoingForIt() const;
    // m_fBaseSpeed x the four speed factors.
    float GetCurrentSpeed() const;
    float GetTurnDelta() const;
    void SetOrientation(float angle);
    float GetOrientation() const { return m_fOrientation; }
    float GetTargetOrientation() const { return m_fTargetOrientation; }
    void SetTargetOrientation(float angle) { m_fTargetOrientation = angle; }
    bool IsStopCell(const CCell* cell) const;
    bool TakeOverNearerCell();
    virtual bool MoveTowardsPoint(int32_t dt, const float point[2]);
    virtual bool MoveTowardsWaypoint(int32_t dt);
    virtual bool MoveTowardsCell(int32_t dt);
    virtual bool UpdateOrientation(int32_t dt);
    virtual bool FollowPath(int32_t dt);
    float GetBaseSpeed() const { return m_fBaseSpeed; }
    void SetBaseSpeed(float speed) { m_fBaseSpeed = speed; }
    float GetSpeedFactor(int index) const { return index >= 0 && index < 4 ? m_afSpeedFactor[index] : 0.0f; }
    void SetSpeedFactor(int index, float factor) { if (index >= 0 && index < 4) m_afSpeedFactor[index] = factor; }
    float GetRunSpeed() const { return m_fRunSpeed; }
    void SetRunningSpeed(float speed) override { m_fRunSpeed = speed; }
    float GetTurnSpeed() const { return m_fTurnSpeed; }
    // Kept by the sync report: the current speed as last set by a test or
    // the movement (the command layer's "speed").
    void SetCurrentSpeed(float speed) { m_fBaseSpeed = speed; }
    // The character's (x, y) in pitch units: the interpolated object's
    // position (it exists without a model), else the last position set.
    void GetPosition2D(float& x, float& y) const;
    void SetPosition2D(float x, float y);
    // The sync report's values: "a" and the modifier record R.
    float GetValueA() const { return m_fValueA; }
    void SetValueA(float a) { m_fValueA = a; }
    static constexpr size_t kModifierCount = 10;
    const float* GetModifiers() const { return m_afModifiers; }
    float* GetModifiers() { return m_afModifiers; }

    // =====================================================================
    // Targets, held characters, links and marks
    // =====================================================================
    CActorCharacter* GetActionTarget() const { return m_pActionTarget; }
    void SetActionTarget(CActorCharacter* target) { m_pActionTarget = target; }
    CActorCharacter* GetTargetCharacter() const { return m_pActionTarget; }
    void SetTargetCharacter(CActorCharacter* target) { m_pActionTarget = target; }
    CActorCharacter* GetLastTarget() const { return m_pLastTarget; }
    // Sets the action target and, when not null, the last target too.
    void SetPassReceiver(CActorCharacter* receiver);
    int32_t GetPendingActionKind() const { return m_iPendingActionKind; }
    void SetPendingActionKind(int32_t kind) { m_iPendingActionKind = kind; }
    CActorCharacter* GetPendingTarget() const { return m_pPendingTarget; }
    void SetPendingTarget(CActorCharacter* target) { m_pPendingTarget = target; }
    CCell* GetPendingCell() const { return m_pPendingCell; }
    void SetPendingCell(CCell* cell) { m_pPendingCell = cell; }
    bool IsPassAtCellKept() const { return m_bPassAtCellKept; }
    void SetPassAtCellKept(bool kept) { m_bPassAtCellKept = kept; }
    int32_t GetLastPassResult() const { return m_iLastPassResult; }
    bool IsHeld() const { return m_bHeld; }
    void SetHeld(bool held) { m_bHeld = held; }
    CActorCharacter* GetHeldCharacter() const { return m_pHeldCharacter; }
    CCell* GetHeldFromCell() const { return m_pHeldFromCell; }
    void SetHeldCharacter(CActorCharacter* held, CCell* from) { m_pHeldCharacter = held; m_pHeldFromCell = from; }
    CActorCharacter* GetLinkedCharacter() const { return m_pLinkedCharacter; }
    int32_t GetLinkCountdown() const { return m_iLinkCountdown; }
    void SetLinkedCharacter(CActorCharacter* linked, int32_t countdown) { m_pLinkedCharacter = linked; m_iLinkCountdown = countdown; }
    CActorCharacter* GetTentacleHolder() const { return m_pTentacleHolder; }
    void SetTentacleHolder(CActorCharacter* holder) { m_pTentacleHolder = holder; }
    CActorCharacter* GetShadowingOpponent() const { return m_pShadowingOpponent; }
    void SetShadowingOpponent(CActorCharacter* opponent) { m_pShadowingOpponent = opponent; }
    bool IsStopped() const { return m_bStopped; }
    void SetStopped(bool stopped) { m_bStopped = stopped; }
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
    // The move states mark the character while it moves; they clear it when
    // they end.
    bool m_bMarkedAsMoving = false;
    // Carries a second standing animation (the carry flag).
    bool m_bCarrying = false;
    // The character's standing animation is not restarted while set.
    bool m_bHiddenMark = false;
    // The injury to write to the statistics when the character settles.
    SPendingInjury m_pendingInjury;
    // The attacker's real-time fight has been settled.
    bool m_bFightResolved = false;
    // A cell and a character left by the action the character came from; a
    // waiting character moves on towards them.
    CCell* m_pFollowUpCell = nullptr;
    CActorCharacter* m_pFollowUpCharacter = nullptr;

    // =====================================================================
    // Pending commands (ActorCharacterOrders.cpp)
    // =====================================================================
    void ClearPendingList() { m_PendingCommands.clear(); }
    void AddPendingCommand(const CNetCommand& command) { m_PendingCommands.push_back(command); }
    // Queues a record (emptying the list first unless behind).
    void QueueDeferred(const CNetCommand& command, bool behind);
    size_t GetDeferredCount() const { return m_PendingCommands.size(); }
    const std::deque<CNetCommand>& GetPendingCommands() const { return m_PendingCommands; }
    const CNetCommand& GetLastSentCommand() const { return m_LastSentCommand; }
    // Takes the first record, keeps it as the last sent and executes it with
    // the deferred flag; false when the list is empty or no command manager.
    bool SendNextPendingCommand();
    bool ExecuteNextDeferred() { return SendNextPendingCommand(); }

    // =====================================================================
    // Orders (ActorCharacterOrders.cpp)
    // =====================================================================
    void MoveToCell(CCell* cell);
    void RequestActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell);
    // The command layer's form with its value byte.
    void RequestActionOnTarget(CActorCharacter* target, uint8_t kind, CCell* cell, uint8_t value);
    bool LaunchActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell);
    bool IsWaitingForAction() const;
    bool ExecutePathOrder();
    int32_t ChooseActionKind(CActorCharacter* target) const;
    bool CanBlock(CActorCharacter* target) const;
    bool CanFoul(CActorCharacter* target) const;
    bool CanPassTo(CActorCharacter* target) const;
    bool CanHandOffTo(CActorCharacter* target) const;
    bool CanThrowTeamMate(CActorCharacter* target) const;
    bool CanPassWhileBusy() const;
    bool CanPushWithBallAndChain(CActorCharacter* target) const;
    bool TryDisengage();
    void OrderOnTeamMate(CActorCharacter* mate);
    void ActOnTeamMate(CActorCharacter* mate) { OrderOnTeamMate(mate); }
    void OrderAtCell(CCell* cell, uint8_t value1, uint8_t value2);
    void ActOnCell(CCell* cell, uint8_t value1, uint8_t value2) { OrderAtCell(cell, value1, value2); }
    void ToggleThrowMode();
    void ToggleBallCarrierMode() { ToggleThrowMode(); }
    bool IsBallCarrierMode() const;
    void SetCellPair(CCell* first, CCell* second) { m_apPassCells[0] = first; m_apPassCells[1] = second; }
    CCell* GetPassCell(size_t index) const { return index < 2 ? m_apPassCells[index] : nullptr; }
    void StartRezavLustOrder();
    int32_t GetPendingOrderType() const { return m_iPathOrderType; }
    // Idle-side helpers.
    void LookAtCell(CCell* cell);
    void ComputeWantedFacing();
    bool PlaceOnCell(CCell* cell);
    void UpdateIdleTackleZone(bool add);
    // The last order asked (the command layer's record of it).
    int32_t GetLastOrderType() const { return m_iLastOrderType; }
    CCell* GetLastOrderCell() const { return m_pLastOrderCell; }
    CActorCharacter* GetLastOrderTarget() const { return m_pLastOrderTarget; }
    uint8_t GetLastOrderValue(size_t index) const { return index < 2 ? m_auLastOrderValues[index] : 0; }
    int GetOrderCount() const { return m_iOrderCount; }

    // =====================================================================
    // Dice-side rule computations (ActorCharacterRolls.cpp)
    // =====================================================================
    // Dodge test of a die value against a required value: 0 success, 1 failure.
    float GetAgilityTarget() const;
    // 0 holds, 1 broken, 2 holds with the chainsaw rule.
    // 0 stunned, 1 knocked out, 2 casualty.
    bool IsMarkedByOpponent(const CActorCharacter* except) const;
    int CountAssists(const CCell* cell) const;

    // =====================================================================
    // Injuries, crowd, healing and questions (ActorCharacterAftermath.cpp)
    // =====================================================================
    void ApplyCasualty(int casualtyIndex);
    void ApplyCrowdInjury(float value);
    void CommitPendingInjury();
    void PlaceAtZoneSpot();
    bool IsAtMoveOutPoint() const;
    bool CanGazeNow() const;
    bool CanUseSkill80Now() const;
    void CollectGazeTargets(std::vector<CActorCharacter*>& out) const;
    void GetCommandCells(std::vector<CCell*>& out) const;
    void PlayInjuryCue(int injuryResult);

    // =====================================================================
    // Animation and presentation (ActorCharacter.cpp; key times elsewhere)
    // =====================================================================
    bool HasModel() const override { return m_bHasModel; }
    // Marks a model as present for a character without a renderer (tests of
    // the command layer): a test hook, never used by the game.
    void SetHasModel(bool has) { m_bHasModel = has; }
    CCharacter3D* GetModel() const { return m_pModel; }
    CCharacter3D* Get3DObject() const { return m_pModel; }
    // The model shows this character: picking finds it (the previous model
    // lets go of it). The model is not owned when given this way.
    void Set3DObject(CCharacter3D* object);
    CInterpolatedObject* GetInterpolated() const { return m_pInterpolated; }
    CThrowableObject* GetThrowable() const { return m_pThrowable; }
    PrNode* GetCarryNode() const { return m_pBallNode; }
    void SetCarryNode(PrNode* node) { m_pBallNode = node; }
    const std::string& GetKitSet() const { return m_strKitSet; }
    float GetCameraScale() const { return m_fCameraScale; }
    float GetRaceScale() const { return m_fRaceScale; }
    bool HasTouchdownFov() const { return m_bHasTouchdownFov; }
    bool IsModelHidden() const { return m_bModelHidden; }
    void HideModel();
    void ShowModel();
    int GetGaitClass() const;
    void SetAnimSpeedMode(int kind);
    float GetAnimSpeed() const { return m_fAnimSpeed; }
    bool PlayAnimation(const CAnimSet* animation);
    bool PlayActionAnimation(const CAnimSet* animation);
    bool PlayAnimationByName(const std::string& name);
    bool PlayOneShotAnimation(const std::string& name, int variant, int32_t blendMs);
    void StartAnimationTimer(const CAnimSet* animation, int32_t startClock);
    void OnAnimationChange(const CAnimSet* animation);
    void SetAnimationMotionFlag(const CAnimSet* animation);
    void OnAnimationTag(int index, int32_t time);
    void ShowTouchdownProps(bool show);
    const CAnimSet* GetCurrentAnimation() const { return m_pCurrentAnimation; }
    int32_t GetAnimClock() const { return m_iAnimClock; }
    int32_t GetAnimEndTime() const { return m_iAnimEndTime; }
    void SetAnimEndTime(int32_t time) { m_iAnimEndTime = time; }
    int32_t GetTagTime(int index) const { return index >= 0 && index < 2 ? m_aiTagTime[index] : -1; }
    void SetTagTime(int index, int32_t time) { if (index >= 0 && index < 2) m_aiTagTime[index] = time; }
    bool IsIdleAnimation() const { return m_bIdleAnimation; }
    void SetIdleAnimation(bool idle) { m_bIdleAnimation = idle; }
    int32_t GetCueClock() const { return m_iCueClock; }
    int32_t GetEffectSlot(int slot) const { return slot >= 0 && slot < kEffectSlotCount ? m_aiEffectSlot[slot] : -1; }
    const std::vector<SCharacterEffect>& GetEffects() const { return m_vEffects; }
    bool IsDebugAnims() const { return m_bDebugAnims; }
    // Sounds and effects of the character (its cue and effect areas).
    virtual bool LoadSounds(const CDBRow* playerType);
    virtual bool UpdateEffects(int32_t dt);
    virtual bool UpdateFootsteps(int32_t dt);

    // Real-time values (copied from the real-time match's "Fight" settings).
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

    // The real-time flow runs (the match actor's test).
    static bool IsRealTimeMatch();

    // =====================================================================
    // State entry operations (defined with the states they create)
    // =====================================================================
    bool ChangeStateIdle();
    bool PostChangeStateIdle(bool deferred = false);
    bool ChangeStateIsOutOfField();
    bool PostChangeStateIsOutOfField(bool deferred = false);
    bool ChangeStateMoveRT();
    bool PushStateMoveTT();
    bool PushStateMoveRT();
    bool PostChangeStateMoveTT(bool deferred = false);
    bool PostPushStateMove(bool deferred = false);
    bool PushStateActionOnMoveRT();
    bool ChangeStateActionOnMoveRT();
    bool PostChangeStateActionOnMoveTT(bool deferred = false);
    bool PostPushStateActionOnMoveTT(bool deferred = false);
    bool ChangeStateActionOnTarget();
    bool PushStateActionOnTarget();
    bool PushStateActionOnTargetRT();
    bool PushStateActionOnTargetTT();
    bool PostChangeStateActionOnTarget(bool deferred = false);
    bool ChangeStateWaitAction();
    bool PushStateWaitAction();
    bool PostChangeStateWaitAction(bool deferred = false);
    bool PostPushStateWaitAction(bool deferred = false);
    bool PushStateChangeBlockToMove();
    bool PushStateLeap();
    bool PushStateTackle();
    bool PushStateTripUp();
    bool PushStateStopByArmorThrowing();
    bool PushStateStandingUp();
    bool PostChangeStateStandingUp(bool deferred = false);
    bool PostPushStateStandingUp(bool deferred = false);
    bool PostChangeStateKnockedDown(bool deferred = false);
    bool PostPushStateKnockedDown(bool deferred = false);
    bool PostPushStateStunned(bool deferred = false);
    bool PushStateWaitHealRT();
    bool PushStateWaitHealTT();
    bool PushStateWaitIgor();
    bool PushStateWaitDumpOff();
    bool ChangeStateTeleportBeatenUpByCrowd();
    bool ChangeStateTeleportEatenByBigGuy();
    bool ChangeStateTeleportRegeneration();
    bool PostChangeStateTeleportLyingOnField(bool deferred = false);
    bool PostChangeStateTeleportOutByReferee(bool deferred = false);
    bool PostChangeStateTeleportVampireDidntFeed(bool deferred = false);
    bool PostChangeStateTeleportHealedOnField(bool deferred = false);
    bool PushStateThrowDiceArmor();
    bool PushStateThrowDiceInjury();
    bool PushStateThrowDiceCasualties();
    bool PostPushStateThrowDiceCasualties(bool deferred = false);
    bool PushStateThrowDiceDodge();
    bool PushStateThrowDicePro();
    bool PushStateThrowDiceLeap();
    bool PushStateThrowDiceLand();
    bool PushStateThrowDiceJumpUp();
    bool PushStateThrowDiceStandUp();
    bool PushStateThrowDiceTripUp();
    bool PushStateThrowDiceLaunchCharacter();

    // =====================================================================
    // State entry forms (StateCharacterEntry.cpp): the four ways of entering
    // a state. Immediate change or push: the new state's Init and Enter run
    // inside the call. Queued change or push: a command of the character's
    // machine builds the state when it runs (deferred: on the deferred
    // queue, served once the stack is empty). The named entry operations
    // above are these forms with their state.
    // =====================================================================
    enum class EStateEntry : uint8_t { Change, Push, PostChange, PostPush };
    // Enters the state the factory builds. An immediate form whose factory
    // gives no state is refused: logged ("Could not create state in " +
    // machine), false, nothing changed; a queued one fails when its command
    // runs (the machine logs it).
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

    // ==== dice engine: roll entries and the rule computations of the rolls
    // (dodge, armour, injury, casualty, leap, land, jump-up, knock-down,
    // re-roll spending), in ActorCharacterDice.cpp.
    // The character through which roll computations are made (itself by
    // default; a state sets it before pushing a roll about another character).
    // Immediate pushes of the dice-throw states and of the falls.
    // The question asks that diver.
    bool PushStateChooseUseDivingTackle(CActorCharacter* candidate = nullptr);
    // A skill's value (percentage scale for the tests, signed modifiers); 0 when absent.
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
    void SetReRollMarked(bool on) { m_bReRollMarked = on; }
    // Added to the character's injury rolls.
    // Tackle statistics of the match.
    int32_t GetInflictedTackles() const { return m_iInflictedTackles; }
    int32_t GetSustainedTackles() const { return m_iSustainedTackles; }
    // ==== end of the dice engine block

private:
    // Tackle statistics of the match (dice engine).
    int32_t m_iInflictedTackles = 0;
    int32_t m_iSustainedTackles = 0;

    void RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2);
    // Every field back to its constructed value (Release and the constructor).
    void ResetFields();
    bool InitComponents(const CActorCharacterInit& init, std::string& loadText);
    void ReleaseComponents();

    // ---- identity and team
    uint8_t m_uiNumber = 0;
    CActorTeam* m_pTeam = nullptr;
    int32_t m_iId = 0;
    int32_t m_iPlayerTypeId = 0;
    int32_t m_iRaceId = 0;
    int32_t m_iModelRaceId = 0;
    bool m_bStar = false;
    // The character data: name, characteristics (percentage scale) and bonuses.
    CCharacteristics m_data;
    std::string m_strPositionName;
    int32_t m_iTypeRowId = 0;
    int32_t m_iLevel = 0;
    int32_t m_iValue = 0;
    int32_t m_iShirtNumber = 0;
    const CMatchPlayer* m_pMatchPlayer = nullptr;
    // The status record (always present; Init starts it afresh).
    mutable CCharacterStatus m_status;
    std::unique_ptr<CCharacterStatistics> m_pStatistics;
    CSkillsManager* m_pSkills = nullptr;
    bool m_bOwnsSkills = false;
    CCharacteristicsManager* m_pCharacteristics = nullptr;
    CGoingForIt* m_pGoingForIt = nullptr;
    std::unique_ptr<CCharacterRealTimeData> m_pRealTimeData;
    CActorCharacter* m_pRulesSubject = this;

    // ---- pitch, path and movement
    int32_t m_iZone = 0;
    CCell* m_pCell = nullptr;
    CCell* m_pNextPathCell = nullptr;
    CCell* m_pPreviousCell = nullptr;
    CCell* m_pDestinationCell = nullptr;
    CCell* m_pWaypointCell = nullptr;
    CCell* m_pLookAtCell = nullptr;
    CPathFinderCharacter* m_pPathFinder = nullptr;
    bool m_bPathSearchRequested = false;
    bool m_bPathSearchRunning = false;
    int32_t m_iPathSearchResult = 0;
    std::vector<CCell*> m_vPath;
    int32_t m_iPathOrderType = ORDER_NONE;
    CCell* m_pOrderCell = nullptr;
    int32_t m_iPendingActionKind = 0;
    CActorCharacter* m_pPendingTarget = nullptr;
    CCell* m_pPendingCell = nullptr;
    bool m_bPassAtCellKept = false;
    int32_t m_iCurrentActionKind = 0;
    int32_t m_iLastPassResult = -1;
    CActorCharacter* m_pActionTarget = nullptr;
    CActorCharacter* m_pLastTarget = nullptr;
    uint8_t m_uiSquaresMoved = 0;
    int32_t m_iFirstTurnToAct = -1;
    uint32_t m_uiActionFlags = 0;
    bool m_bHeld = false;
    CActorCharacter* m_pHeldCharacter = nullptr;
    CCell* m_pHeldFromCell = nullptr;
    bool m_bActionLocked = false;
    bool m_bReRollMarked = false;
    CActorCharacter* m_pLinkedCharacter = nullptr;
    int32_t m_iLinkCountdown = 0;
    CActorCharacter* m_pTentacleHolder = nullptr;
    CActorCharacter* m_pShadowingOpponent = nullptr;
    bool m_bStopped = false;
    int32_t m_iBallReactionMode = BALL_REACTED;
    uint8_t m_uiBallChaseMark = 0;
    int8_t m_iInjuryModifier = 0;
    bool m_bIgorMark = false;
    bool m_bRezavLustMark = false;
    CNetCommand m_LastSentCommand;
    std::deque<CNetCommand> m_PendingCommands;
    uint8_t m_auTurnCounters[kCounterBytes] = {};
    bool m_bGoingForItOn = false;
    CCell* m_apPassCells[2] = {nullptr, nullptr};

    // ---- speed and orientation
    float m_fBaseSpeed = 0.0f;
    float m_afSpeedFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fRunSpeed = 0.0f;
    float m_fAnimSpeed = 1.0f;
    float m_fTurnSpeed = 0.0f;
    float m_fOrientation = 0.0f;
    float m_fTargetOrientation = 0.0f;
    float m_afPosition[2] = {0.0f, 0.0f};
    float m_fValueA = 0.0f;
    float m_afModifiers[kModifierCount] = {};

    // ---- presentation
    CCharacter3D* m_pModel = nullptr;
    bool m_bOwnsModel = false;
    bool m_bHasModel = false;
    CInterpolatedObject* m_pInterpolated = nullptr;
    CThrowableObject* m_pThrowable = nullptr;
    PrNode* m_pBallNode = nullptr;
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
    bool m_bCatchAnimPlaying = false;

    // ---- real-time values
    int32_t m_iRealTimeClock = 0;
    int32_t m_iDisengageMinTime = 0;
    int32_t m_iDisengageMaxFailTime = 0;
    int32_t m_iMinTackleEngageTime = 0;
    int32_t m_iAIDisengageChances = 0;
    float m_fFightCoeffAgility = 0.0f;
    float m_fFightCoeffTime = 0.0f;
    int32_t m_iEngagementClock = 0;

    // ---- the command layer's record of the last order
    int32_t m_iLastOrderType = -1;
    CCell* m_pLastOrderCell = nullptr;
    CActorCharacter* m_pLastOrderTarget = nullptr;
    uint8_t m_auLastOrderValues[2] = {0, 0};
    int m_iOrderCount = 0;
};

} // namespace KR
