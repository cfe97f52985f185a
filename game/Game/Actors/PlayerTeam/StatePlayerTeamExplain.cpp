#include "game/Game/Actors/PlayerTeam/StatePlayerTeamExplain.h"

#include <cstdint>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamReplaceUnderBall, "CStatePlayerTeamReplaceUnderBall",
                    &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamReplaceUnderBallHuman, "CStatePlayerTeamReplaceUnderBallHuman",
                    &KR::CStatePlayerTeamReplaceUnderBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamReplaceUnderBallAI, "CStatePlayerTeamReplaceUnderBallAI",
                    &KR::CStatePlayerTeamReplaceUnderBall::GetClassDesc())

CCell* CStatePlayerTeamReplaceUnderBall::GetLandingCell() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const auto* state =
        match != nullptr ? Sdk::DynamicCast<CStateMatchEngagementReplaceUnderBall>(match->GetCurrentState()) : nullptr;
    return state != nullptr ? state->GetLandingCell() : nullptr;
}

CActorCharacter* CStatePlayerTeamReplaceUnderBall::ChooseCharacter(const CActorTeam* team, const CCell* landing) {
    if (team == nullptr || landing == nullptr) return nullptr;
    CActorCharacter* best = nullptr;
    uint8_t bestSteps = 0;
    for (CActorCharacter* character : team->GetCharacters()) {
        const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
        if (cell == nullptr || character->GetZone() != 0) continue;
        if (character->GetStatus()->GetStatus() != STATUS_OK) continue;
        if (cell->IsInOpposingTackleZone(character->GetTeamIndex())) continue;
        const uint8_t steps = CCell::GetStepDistance(*cell, *landing);
        if (best == nullptr || steps < bestSteps) {
            best = character;
            bestSteps = steps;
        }
    }
    return best;
}

void CStatePlayerTeamReplaceUnderBallAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamReplaceUnderBall::Enter(previous);
    const auto* playerTeam = dynamic_cast<const CActorPlayerTeam*>(GetOwner());
    const CActorTeam* team = playerTeam != nullptr ? playerTeam->GetTeam() : nullptr;
    auto* commands = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (commands != nullptr) commands->MakeReplaceCharacterUnderBall(ChooseCharacter(team, GetLandingCell()));
}

bool CActorPlayerTeam::StartReplaceUnderBall() {
    const uint32_t flags = GetControllerFlags();
    if ((flags & (FLAG_REAL_TIME | FLAG_TURN_BASED)) == 0) return false;
    if ((flags & FLAG_HUMAN) != 0) return PostChangeState<CStatePlayerTeamReplaceUnderBallHuman>();
    if ((flags & FLAG_COMPUTER) != 0) return PostChangeState<CStatePlayerTeamReplaceUnderBallAI>();
    return PostChangeState<CStatePlayerTeamReplaceUnderBall>();
}

} // namespace KR
