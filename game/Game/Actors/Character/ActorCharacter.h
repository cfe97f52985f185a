#pragma once
// KR::CActorCharacter: one player on the pitch, as the match drives it.
//
// This is the character's least form: it holds what the command layer and
// the match rules read (team and number, cell, zone, model flag, status,
// characteristics, targets, planned path, deferred orders) and its orders
// only record what they were asked. Planning, moving, animating and acting
// belong to the full character and its action states.
//
// Deferred orders: a move, an action on a target or an action on a team-mate
// given while the character cannot start it is kept as a command record; the
// character takes the oldest when it becomes free and executes it through
// the command manager with the deferred flag set.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Net/NetCommand.h"

class PrNode;

namespace KR {

class CActorTeam;
class CCell;
class CCharacter3D;
class CSkillsManager;

class CActorCharacter : public CActor, public IMatchCharacter {
    SDK_DECLARE_CLASS(CActorCharacter)
public:
    // The pseudo-cell counted for a character that has no cell.
    static constexpr uint8_t kNoCellCoordinate = 66;

    CActorCharacter();
    ~CActorCharacter() override;

    // ---- identity
    CActorTeam* GetTeam() const { return m_pTeam; }
    void SetTeam(CActorTeam* team, uint8_t number) { m_pTeam = team; m_uNumber = number; }
    // The position in the team's character list.
    uint8_t GetNumber() const override { return m_uNumber; }
    // The player type ("Player_Types" id; 0 when not known).
    int32_t GetPlayerTypeId() const override { return m_iPlayerTypeId; }
    void SetPlayerTypeId(int32_t typeId) { m_iPlayerTypeId = typeId; }

    // ---- IMatchCharacter
    CCell* GetCell() const override { return m_pCell; }
    int GetTeamIndex() const override;
    int GetTeamSide() const override;
    CCharacteristics& GetCharacteristics() override { return m_characteristics; }
    const CCharacteristics& GetCharacteristics() const override { return m_characteristics; }
    CCharacterStatus* GetStatus() const override { return &m_status; }
    CSkillsManager* GetSkillsManager() const override { return m_pSkills; }
    CSkillsManager* GetSkills() const { return m_pSkills; }
    void SetSkills(CSkillsManager* skills) { m_pSkills = skills; }

    // ---- place and looks
    void SetCell(CCell* cell) { m_pCell = cell; }
    // 0 on the pitch; other zones are the dugout's.
    int32_t GetZone() const { return m_iZone; }
    void SetZone(int32_t zone) { m_iZone = zone; }
    bool HasModel() const override { return m_bHasModel; }
    void SetHasModel(bool has) { m_bHasModel = has; }
    // (x, y) on the pitch plane; (0, 0) without a 3D object.
    void GetPosition2D(float& x, float& y) const { x = m_afPosition[0]; y = m_afPosition[1]; }
    void SetPosition2D(float x, float y) { m_afPosition[0] = x; m_afPosition[1] = y; }
    float GetCurrentSpeed() const { return m_fSpeed; }
    void SetCurrentSpeed(float speed) { m_fSpeed = speed; }
    // The float value "a" and the modifier record R shown by the sync report.
    float GetValueA() const { return m_fValueA; }
    void SetValueA(float a) { m_fValueA = a; }
    const float* GetModifiers() const { return m_afModifiers; }
    float* GetModifiers() { return m_afModifiers; }
    static constexpr size_t kModifierCount = 10;

    // ---- turn
    // Non-zero once the character moved this turn.
    uint8_t GetHasMoved() const { return m_uHasMoved; }
    void SetHasMoved(uint8_t moved) { m_uHasMoved = moved; }
    // Whether the character may start a blitz now (the rules of the full
    // character decide; the least form keeps what it is told, true at first).
    bool IsBlitzPossible() const { return m_bBlitzPossible; }
    void SetBlitzPossible(bool possible) { m_bBlitzPossible = possible; }

    // ---- targets
    CCell* GetTargetCell() const { return m_pTargetCell; }
    void SetTargetCell(CCell* cell) { m_pTargetCell = cell; }
    CActorCharacter* GetTargetCharacter() const { return m_pTargetCharacter; }
    void SetTargetCharacter(CActorCharacter* character) { m_pTargetCharacter = character; }

    // ---- orders (the least form records them)
    // Leaves the current cell and occupies that one at once; false (nothing
    // changed) without a cell or when another character occupies it.
    bool TeleportToCell(CCell* cell);
    // Appends a cell to the planned path (index: its place in the path;
    // followUp: the command type of the order that ends the path).
    void AddPathCell(CCell* cell, uint8_t index, int32_t followUp);
    void ActOnCell(CCell* cell, uint8_t value1, uint8_t value2);
    void ToggleGoingForIt(bool enabled);
    bool IsGoingForIt() const { return m_bGoingForIt; }
    void SetReRollActive(bool on);
    bool IsReRollActive() const { return m_bReRollActive; }
    void ToggleBallCarrierMode();
    bool IsBallCarrierMode() const { return m_bBallCarrierMode; }
    void SetCellPair(CCell* first, CCell* second) { m_apPassCells[0] = first; m_apPassCells[1] = second; }
    CCell* GetPassCell(size_t index) const { return index < 2 ? m_apPassCells[index] : nullptr; }
    void StartRezavLustOrder();
    int32_t GetPendingOrderType() const { return m_iPendingOrderType; }

    const std::vector<CCell*>& GetPlannedPath() const { return m_path; }
    size_t GetPlannedPathLength() const override { return m_path.size(); }
    CCell* GetPlannedPathCell(size_t index) const override { return index < m_path.size() ? m_path[index] : nullptr; }
    // The last order asked: its command type, cell, target and values.
    int32_t GetLastOrderType() const { return m_iLastOrderType; }
    CCell* GetLastOrderCell() const { return m_pLastOrderCell; }
    CActorCharacter* GetLastOrderTarget() const { return m_pLastOrderTarget; }
    uint8_t GetLastOrderValue(size_t index) const { return index < 2 ? m_auLastOrderValues[index] : 0; }
    int GetOrderCount() const { return m_iOrderCount; }

    // ---- 3D model (the match scene's side)
    // The character's model (not owned; null without one) and the carry node
    // in its hand (null when the model has none).
    CCharacter3D* Get3DObject() const { return m_p3DObject; }
    // The model shows this character: picking finds it (the previous model
    // lets go of it).
    void Set3DObject(CCharacter3D* object);
    PrNode* GetCarryNode() const { return m_pCarryNode; }
    void SetCarryNode(PrNode* node) { m_pCarryNode = node; }

    // ---- deferred orders
    // Queues a record (emptying the queue first unless `behind`).
    void QueueDeferred(const CNetCommand& command, bool behind);
    size_t GetDeferredCount() const { return m_deferred.size(); }
    // Takes the oldest record and executes it with the deferred flag; false
    // when the queue is empty or no command manager exists.
    bool ExecuteNextDeferred();

    // =================================================================    // State machine side: state entry, orders, the idle state's operations.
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
    void LaunchActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell);
    // The order that sends a bewitched character against a team-mate.
    void OrderOnTeamMate(CActorCharacter* mate);
    void ActOnTeamMate(CActorCharacter* mate) { OrderOnTeamMate(mate); }
    // Runs the order that ends the complete planned path (24 move, 26 action
    // on target, 28 action on a team-mate, 30 pass at a cell).
    void ExecutePathOrder();
    // Stores the order that ends the planned path (turn-based).
    void SetPendingOrder(CActorCharacter* target, int32_t kind, CCell* cell);
    CActorCharacter* GetPendingTarget() const { return m_pPendingTarget; }
    int32_t GetPendingActionKind() const { return m_iPendingActionKind; }
    CCell* GetPendingCell() const { return m_pPendingCell; }
    // The action kind an order on that target means, 0 for none.
    int32_t ChooseActionKind(const CActorCharacter* target) const;
    // Real-time: tries to leave the fight the character or its action target
    // is in (draws from the match generator).
    void TryDisengage();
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
    bool PostPushStateThrowDiceCasualties();
    bool PushStateThrowDiceLeap();
    bool PushStateThrowDiceLand();
    bool PushStateThrowDiceJumpUp();
    bool PushStateThrowDiceStandUp();
    bool PushStateThrowDiceTripUp();
    bool PushStateThrowDiceLaunchCharacter();
    bool PushStateTackle();
    bool PushStateTripUp();
    bool PushStateStopByArmorThrowing();
    // The question asks that diver.
    bool PushStateChooseUseDivingTackle(CActorCharacter* candidate = nullptr);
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

private:
    CActorCharacter* m_pPendingTarget = nullptr;
    int32_t m_iPendingActionKind = 0;
    CCell* m_pPendingCell = nullptr;

    // ========================================================================
    void RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2);

    CActorTeam* m_pTeam = nullptr;
    uint8_t m_uNumber = 0;
    int32_t m_iPlayerTypeId = 0;
    CCell* m_pCell = nullptr;
    int32_t m_iZone = 0;
    bool m_bHasModel = false;
    float m_afPosition[2] = {0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    float m_fValueA = 0.0f;
    float m_afModifiers[kModifierCount] = {};
    CCharacteristics m_characteristics;
    mutable CCharacterStatus m_status;
    CSkillsManager* m_pSkills = nullptr;
    uint8_t m_uHasMoved = 0;
    bool m_bBlitzPossible = true;
    CCell* m_pTargetCell = nullptr;
    CActorCharacter* m_pTargetCharacter = nullptr;
    bool m_bGoingForIt = false;
    bool m_bReRollActive = false;
    bool m_bBallCarrierMode = false;
    CCell* m_apPassCells[2] = {nullptr, nullptr};
    int32_t m_iPendingOrderType = -1;
    std::vector<CCell*> m_path;
    int32_t m_iLastOrderType = -1;
    CCell* m_pLastOrderCell = nullptr;
    CActorCharacter* m_pLastOrderTarget = nullptr;
    uint8_t m_auLastOrderValues[2] = {0, 0};
    int m_iOrderCount = 0;
    std::deque<CNetCommand> m_deferred;
    CCharacter3D* m_p3DObject = nullptr;
    PrNode* m_pCarryNode = nullptr;
    // dice engine block
    CActorCharacter* m_pRulesSubject = nullptr;
    bool m_bReRollMarked = false;
    int8_t m_iInjuryModifier = 0;
    int32_t m_iInflictedTackles = 0;
    int32_t m_iSustainedTackles = 0;
};

} // namespace KR
