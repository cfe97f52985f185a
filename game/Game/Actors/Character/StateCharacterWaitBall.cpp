// The waits around the ball and the bomb: the ball carrier's dump-off wait
// and the bomb catcher's wait for its throw.
#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitDumpOff, "CStateCharacterWaitDumpOff", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitLaunchBomb, "CStateCharacterWaitLaunchBomb",
                    &KR::CStateCharacter::GetClassDesc())

namespace {

CActorPlayerTeam* WaitBallPlayerTeamOf(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr ? team->GetPlayerTeam() : nullptr;
}

} // namespace

bool CActorCharacter::PushStateWaitDumpOff() { return PushStateTo<CStateCharacterWaitDumpOff>(); }
bool CActorCharacter::ChangeStateWaitLaunchBomb() { return ChangeStateTo<CStateCharacterWaitLaunchBomb>(); }

// ------------------------------------------------------------ dump-off

void CStateCharacterWaitDumpOff::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    // Each Enter counts the zone once and each Exit takes it away (a state
    // pushed on the wait, the catch, leaves the counts as they were).
    if (IsRulesVersionAbove(1, 0, 1, 10) && m_pZoneCell == nullptr && character->GetCell() != nullptr) {
        m_pZoneCell = character->GetCell();
        m_iZoneTeam = character->GetTeamIndex();
        m_pZoneCell->ExertTackleZone(m_iZoneTeam, true);
    }
    m_pBlocker = character->GetTargetCharacter();
    if (m_pBlocker == nullptr) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
        return;
    }
    if (CActorPlayerTeam* playerTeam = WaitBallPlayerTeamOf(m_pBlocker)) playerTeam->SetDecisionPending(true);
}

bool CStateCharacterWaitDumpOff::Step(int32_t /*dt*/) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || m_pBlocker == nullptr) return true;
    // Made the receiver of a pass in flight: the catch takes over (the catch
    // state comes with the ball's actions; until then the wait holds).
    if (IsRulesVersionAbove(1, 1, 3, 3) && character->GetBallReactionMode() == CActorCharacter::BALL_MAY_CATCH)
        return true;
    if (m_pBlocker->GetStatus()->m_bThrowMode) return true;
    if (Sdk::IsKindOf<CStateCharacterWaitAction>(m_pBlocker->GetCurrentState())) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
    }
    return true;
}

void CStateCharacterWaitDumpOff::Exit(Sdk::CState* next) {
    if (CActorPlayerTeam* playerTeam = WaitBallPlayerTeamOf(m_pBlocker)) playerTeam->SetDecisionPending(false);
    if (m_pZoneCell != nullptr) {
        m_pZoneCell->ExertTackleZone(m_iZoneTeam, false);
        m_pZoneCell = nullptr;
    }
    CStateCharacter::Exit(next);
}

// ------------------------------------------------------------ the bomb

void CStateCharacterWaitLaunchBomb::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bAsked = false;
}

bool CStateCharacterWaitLaunchBomb::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character)) character->PlayAnimationByName("Breathing");
    return CStateCharacter::Update(dt);
}

bool CStateCharacterWaitLaunchBomb::Step(int32_t /*dt*/) {
    if (m_bAsked) return true;
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    // The bomb being thrown to this character (the ball or bomb in play where
    // the match has no bomb actor).
    const CActorBall* bomb = match == nullptr             ? nullptr
                             : match->GetBomb() != nullptr ? match->GetBomb()
                                                           : match->GetBall(false);
    const CActorCharacter* holder = bomb != nullptr ? bomb->GetCarrier() : nullptr;
    if (holder != nullptr && !Sdk::IsKindOf<CStateCharacterLaunchBall>(holder->GetCurrentState())) return true;
    if (CActorPlayerTeam* playerTeam = WaitBallPlayerTeamOf(character)) playerTeam->AskLaunchBall(false, character);
    m_bAsked = true;
    return true;
}

} // namespace KR
