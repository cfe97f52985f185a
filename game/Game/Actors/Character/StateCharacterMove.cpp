// The move states of a character and their entry operations.

#include "game/Game/Actors/Character/StateCharacterMove.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Match/Cell.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterMove, "CStateCharacterMove", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveTT, "CStateCharacterMoveTT", &KR::CStateCharacterMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveRT, "CStateCharacterMoveRT", &KR::CStateCharacterMove::GetClassDesc())

// ---------------------------------------------------------------- entry operations

bool CActorCharacter::PushStateMoveTT() { return PushStateTo<CStateCharacterMoveTT>(); }
bool CActorCharacter::PushStateMoveRT() { return PushStateTo<CStateCharacterMoveRT>(); }
bool CActorCharacter::ChangeStateMoveRT() { return ChangeStateTo<CStateCharacterMoveRT>(); }
bool CActorCharacter::PostChangeStateMoveTT(bool deferred) { return PostChangeStateTo<CStateCharacterMoveTT>(deferred); }
bool CActorCharacter::PostPushStateMove(bool deferred) {
    return EnterFlowState<CStateCharacterMoveTT, CStateCharacterMoveRT>(EStateEntry::PostPush, deferred);
}

// ---------------------------------------------------------------- common move

CStateCharacterMove::CStateCharacterMove() = default;
CStateCharacterMove::~CStateCharacterMove() = default;

void CStateCharacterMove::ClearFields() {
    m_pFollower = nullptr;
    m_pTentaclesUser = nullptr;
    m_bBallTried = false;
    m_bRecentre = false;
    m_bCellCheckPending = false;
    m_pLeftCell = nullptr;
    m_vCandidates.clear();
    m_bAnimSpeedChanged = false;
}

bool CStateCharacterMove::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    if (CActorCharacter* character = GetCharacter()) m_pLeftCell = character->GetCell();
    return true;
}

bool CStateCharacterMove::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterMove::Enter(Sdk::CState* previous) { EnterMove(previous); }

bool CStateCharacterMove::EnterMove(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    return true;
}

void CStateCharacterMove::CreditCarrierStep(CActorCharacter*, const CCell*) {}
void CStateCharacterMove::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterMove::Update(int32_t) { return true; }

bool CStateCharacterMove::Step(int32_t) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    CheckArrival(character);
    return true;
}

bool CStateCharacterMove::CheckLeap(CActorCharacter*) { return false; }
bool CStateCharacterMove::CheckTentacles(CActorCharacter*) { return false; }
bool CStateCharacterMove::CheckShadowing(CActorCharacter*) { return false; }
bool CStateCharacterMove::CheckTackle(CActorCharacter*) { return false; }
bool CStateCharacterMove::RunChecksAfterTentacles(CActorCharacter*) { return false; }
bool CStateCharacterMove::RunLeaveCellChecks(CActorCharacter*) { return false; }

bool CStateCharacterMove::CheckArrival(CActorCharacter* character) {
    if (character->GetWaypointCell() != nullptr && !character->IsAtCell(character->GetWaypointCell())) return false;
    PostOwnPop();
    return true;
}

bool CStateCharacterMove::CheckLooseBall(CActorCharacter*) { return false; }
void CStateCharacterMove::ChooseAnimation(CActorCharacter*) {}

void CStateCharacterMove::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

bool CStateCharacterMove::LeftCellThisFrame() const {
    const CActorCharacter* character = GetCharacter();
    return character != nullptr && character->m_pPreviousCell != nullptr;
}

CActorCharacter* CStateCharacterMove::ChooseTackler(CActorCharacter*, CActorCharacter* follower) { return follower; }

bool CStateCharacterMove::IsSkillCandidate(const CActorCharacter*, const CActorCharacter*, int32_t, bool) {
    return false;
}

// ---------------------------------------------------------------- turn-based move

void CStateCharacterMoveTT::Enter(Sdk::CState* previous) {
    m_bSquaresCounted = true;
    CStateCharacterMove::Enter(previous);
}
void CStateCharacterMoveTT::Exit(Sdk::CState* next) { CStateCharacterMove::Exit(next); }
bool CStateCharacterMoveTT::Update(int32_t dt) { return CStateCharacterMove::Update(dt); }
bool CStateCharacterMoveTT::Step(int32_t dt) { return CStateCharacterMove::Step(dt); }
bool CStateCharacterMoveTT::CheckGoingForIt(int32_t) { return false; }

// ---------------------------------------------------------------- real-time move

void CStateCharacterMoveRT::ClearRealTimeFields() {
    m_fSprintSpeedFactor = 1.0f;
    m_bGoingForItArmed = false;
    m_bGoingForIt = false;
    m_bTargetReached = false;
}

bool CStateCharacterMoveRT::OnInit() {
    if (!CStateCharacterMove::OnInit()) return false;
    ClearRealTimeFields();
    return true;
}

bool CStateCharacterMoveRT::Release() {
    ClearRealTimeFields();
    return CStateCharacterMove::Release();
}

void CStateCharacterMoveRT::Enter(Sdk::CState* previous) { CStateCharacterMove::Enter(previous); }
void CStateCharacterMoveRT::Exit(Sdk::CState* next) { CStateCharacterMove::Exit(next); }
bool CStateCharacterMoveRT::Update(int32_t dt) { return CStateCharacterMove::Update(dt); }
bool CStateCharacterMoveRT::Step(int32_t dt) { return CStateCharacterMove::Step(dt); }
bool CStateCharacterMoveRT::CheckGoingForIt(int32_t) { return false; }
bool CStateCharacterMoveRT::ChaseStep(int32_t) { return true; }

} // namespace KR
