// The character's orders and the order states (action on move, action on
// target), with the least forms of the action states they post.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Scenario/Hooks.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMove, "CStateCharacterActionOnMove", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMoveTT, "CStateCharacterActionOnMoveTT",
                    &KR::CStateCharacterActionOnMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMoveRT, "CStateCharacterActionOnMoveRT",
                    &KR::CStateCharacterActionOnMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTarget, "CStateCharacterActionOnTarget",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTargetTT, "CStateCharacterActionOnTargetTT",
                    &KR::CStateCharacterActionOnTarget::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTargetRT, "CStateCharacterActionOnTargetRT",
                    &KR::CStateCharacterActionOnTarget::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPendingAction, "CStateCharacterPendingAction",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterShadowable, "CStateCharacterShadowable",
                    &KR::CStateCharacterPendingAction::GetClassDesc())

#define KR_IMPLEMENT_PENDING_ACTION_STATE(Class, Base) SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::Base::GetClassDesc())
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockAction, CStateCharacterShadowable)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockActionTT, CStateCharacterBlockAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockActionRT, CStateCharacterBlockAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsAction, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsActionTT, CStateCharacterFoulsAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsActionRT, CStateCharacterFoulsAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFightAction, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterPickCharacter, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterHandOff, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterPushWithBallAndChains, CStateCharacterShadowable)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterHypnoticGaze, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterMoveBallnChainRT, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterSkillsLostControl, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterChooseUseMultiBlock, CStateCharacterPendingAction)
#undef KR_IMPLEMENT_PENDING_ACTION_STATE

// ---------------------------------------------------------------- action on move

void CStateCharacterActionOnMoveTT::Enter(Sdk::CState* previous) {
    CStateCharacterActionOnMove::Enter(previous);
}

void CStateCharacterActionOnMoveRT::Enter(Sdk::CState* previous) {
    CStateCharacterActionOnMove::Enter(previous);
}

// ---------------------------------------------------------------- action on target

CStateCharacterActionOnTarget::CStateCharacterActionOnTarget() = default;
CStateCharacterActionOnTarget::~CStateCharacterActionOnTarget() = default;

void CStateCharacterActionOnTarget::ClearFields() {
    m_bNextToTarget = m_bLaunched = m_bTurning = m_bTargetTurning = m_bWaitTargetMove = false;
    m_bMultiBlock = m_bFirstPrepared = m_bSecondAsked = m_bWaitSecond = false;
    m_pDumpOffCharacter = m_pSecondTarget = nullptr;
    m_bStandUpFirst = m_bBallPauseSent = m_bFoulAppearanceDone = false;
}

bool CStateCharacterActionOnTarget::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    return true;
}

bool CStateCharacterActionOnTarget::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterActionOnTarget::Enter(Sdk::CState* previous) { CStateCharacter::Enter(previous); }
void CStateCharacterActionOnTarget::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterActionOnTarget::Step(int32_t) { return true; }
void CStateCharacterActionOnTarget::Launch(CActorCharacter*) {}
void CStateCharacterActionOnTarget::PrepareTarget(CActorCharacter*, bool) {}

void CStateCharacterActionOnTarget::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterActionOnTargetTT::Enter(Sdk::CState* previous) { CStateCharacterActionOnTarget::Enter(previous); }
bool CStateCharacterActionOnTargetTT::CanPassNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanHandOffNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanThrowTeamMateNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanBlockNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanFoulNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanPushWithBallAndChainNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanPassNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanHandOffNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanThrowTeamMateNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanBlockNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanFoulNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanPushWithBallAndChainNow(CActorCharacter*) { return false; }

// ---------------------------------------------------------------- least action states

void CStateCharacterPendingAction::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr) return;
    // The order below this state ends with it.
    owner->PostPopState(this);
    if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(owner->GetState(1)) ||
        Sdk::IsKindOf<CStateCharacterActionOnMove>(owner->GetState(1)))
        owner->PostPopState(owner->GetState(1));
}

} // namespace KR
