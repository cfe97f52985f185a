// The character's state entry forms and the base of the character states.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

bool CStateCharacter::IsRealTimeFlow() {
    return CActorCharacter::IsRealTimeMatch();
}

namespace {

bool IsDescNamedOrDerived(const Sdk::CClassDesc* desc, const char* className) {
    if (desc == nullptr) return false;
    if (desc->GetName() == className) return true;
    for (int i = 0; i < Sdk::CClassDesc::kMaxBases; ++i)
        if (IsDescNamedOrDerived(desc->GetBase(i), className)) return true;
    return false;
}

} // namespace

bool CStateCharacter::IsAnimationEnded(const CActorCharacter* character) {
    return character != nullptr &&
           (character->GetCurrentAnimation() == nullptr ||
            (character->GetAnimEndTime() > 0 && character->GetAnimClock() >= character->GetAnimEndTime()));
}

bool CStateCharacter::IsKindOfName(const Sdk::CState* state, const char* className) {
    return state != nullptr && className != nullptr && IsDescNamedOrDerived(&state->GetType(), className);
}

bool CActorCharacter::EnterState(Sdk::StateFactory factory, EStateEntry form, bool deferred) {
    switch (form) {
    case EStateEntry::PostChange:
        return factory != nullptr && PostCommand(&Sdk::CStateMachine::CmdChangeNewState, factory, deferred);
    case EStateEntry::PostPush:
        return factory != nullptr && PostCommand(&Sdk::CStateMachine::CmdPushNewState, factory, deferred);
    case EStateEntry::Change:
    case EStateEntry::Push: break;
    }
    Sdk::CState* state = factory != nullptr ? factory() : nullptr;
    if (state == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Could not create state in " + GetMachineName());
        return false;
    }
    return form == EStateEntry::Change ? ChangeState(state) : PushState(state);
}

bool CActorCharacter::ChangeStateIdle() { return ChangeStateTo<CStateCharacterIdle>(); }
bool CActorCharacter::PostChangeStateIdle(bool deferred) { return PostChangeStateTo<CStateCharacterIdle>(deferred); }
bool CActorCharacter::PushStateWaitAction() { return PushStateTo<CStateCharacterWaitAction>(); }
bool CActorCharacter::ChangeStateWaitAction() { return ChangeStateTo<CStateCharacterWaitAction>(); }
bool CActorCharacter::PostPushStateWaitAction(bool deferred) {
    return PostPushStateTo<CStateCharacterWaitAction>(deferred);
}
bool CActorCharacter::PostChangeStateWaitAction(bool deferred) {
    return PostChangeStateTo<CStateCharacterWaitAction>(deferred);
}
bool CActorCharacter::PushStateChangeBlockToMove() { return PushStateTo<CStateCharacterChangeBlockToMove>(); }
bool CActorCharacter::PostPushStateActionOnMoveTT(bool deferred) {
    return PostPushStateTo<CStateCharacterActionOnMoveTT>(deferred);
}
bool CActorCharacter::PostChangeStateActionOnMoveTT(bool deferred) {
    return PostChangeStateTo<CStateCharacterActionOnMoveTT>(deferred);
}
bool CActorCharacter::PushStateActionOnMoveRT() { return PushStateTo<CStateCharacterActionOnMoveRT>(); }
bool CActorCharacter::ChangeStateActionOnMoveRT() { return ChangeStateTo<CStateCharacterActionOnMoveRT>(); }
bool CActorCharacter::ChangeStateActionOnTarget() {
    return EnterFlowState<CStateCharacterActionOnTargetTT, CStateCharacterActionOnTargetRT>(EStateEntry::Change);
}
bool CActorCharacter::PushStateActionOnTargetTT() { return PushStateTo<CStateCharacterActionOnTargetTT>(); }
bool CActorCharacter::PushStateActionOnTargetRT() { return PushStateTo<CStateCharacterActionOnTargetRT>(); }
bool CActorCharacter::PushStateActionOnTarget() {
    return EnterFlowState<CStateCharacterActionOnTargetTT, CStateCharacterActionOnTargetRT>(EStateEntry::Push);
}
bool CActorCharacter::PostChangeStateActionOnTarget(bool deferred) {
    return EnterFlowState<CStateCharacterActionOnTargetTT, CStateCharacterActionOnTargetRT>(EStateEntry::PostChange,
                                                                                            deferred);
}

// Lying and standing up.
bool CActorCharacter::PushStateStandingUp() { return PushStateTo<CStateCharacterStandingUp>(); }
bool CActorCharacter::PostChangeStateStandingUp(bool deferred) {
    return PostChangeStateTo<CStateCharacterStandingUp>(deferred);
}
bool CActorCharacter::PostPushStateStandingUp(bool deferred) {
    return PostPushStateTo<CStateCharacterStandingUp>(deferred);
}
bool CActorCharacter::PostChangeStateKnockedDown(bool deferred) {
    return EnterFlowState<CStateCharacterKnockedDownTT, CStateCharacterKnockedDownRT>(EStateEntry::PostChange,
                                                                                      deferred);
}
bool CActorCharacter::PostPushStateKnockedDown(bool deferred) {
    return EnterFlowState<CStateCharacterKnockedDownTT, CStateCharacterKnockedDownRT>(EStateEntry::PostPush, deferred);
}
bool CActorCharacter::PostPushStateStunned(bool deferred) {
    return EnterFlowState<CStateCharacterStunnedTT, CStateCharacterStunnedRT>(EStateEntry::PostPush, deferred);
}

// Healing waits: each form pushes only in its own flow.
bool CActorCharacter::PushStateWaitHealTT() {
    return !IsRealTimeMatch() && PushStateTo<CStateCharacterWaitHealTT>();
}
bool CActorCharacter::PushStateWaitHealRT() { return IsRealTimeMatch() && PushStateTo<CStateCharacterWaitHealRT>(); }
bool CActorCharacter::PushStateWaitIgor() { return PushStateTo<CStateCharacterWaitIgor>(); }

} // namespace KR
