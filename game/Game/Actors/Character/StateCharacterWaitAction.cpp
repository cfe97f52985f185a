// KR::CStateCharacterWaitAction and KR::CStateCharacterChangeBlockToMove.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitAction, "CStateCharacterWaitAction", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChangeBlockToMove, "CStateCharacterChangeBlockToMove",
                    &KR::CStateCharacter::GetClassDesc())

bool CStateCharacterWaitAction::Update(int32_t) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && character->IsHeld() && IsAnimationEnded(character))
        character->PlayAnimationByName("GobInHand");
    return true;
}

void CStateCharacterChangeBlockToMove::Enter(Sdk::CState* previous) {
    // The player team's question is asked by the decisions of the player
    // team; the answer command calls Answer.
    CStateCharacter::Enter(previous);
}

void CStateCharacterChangeBlockToMove::Answer(uint8_t value) {
    SetAnswer(value);
    CActorCharacter* character = GetCharacter();
    if (character != nullptr) {
        if (value != 0) {
            // Every action flag but the lowest bit: the blitz goes on as a move.
            character->SetActionFlags(~1u);
            character->SetFirstTurnToActValue(-1);
        } else if (GetRulesVersion() > Sdk::CVersion(2, 0, 0, 6)) {
            character->SetRezavLustMark(false);
            character->SetFirstTurnToAct(1);
        }
        // The player team's choice state ends with the answer.
        CActorTeam* team = character->GetTeam();
        CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (playerTeam != nullptr && IsKindOfName(playerTeam->GetCurrentState(), "CStatePlayerTeamChangeBlockToMove"))
            playerTeam->PopStateIfCurrent(nullptr);
    }
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

} // namespace KR
