// The match actor's services of the kick-off events: the event team, the
// transitions to the event states, the cell-choice test.
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

CActorTeam* CActorMatch::GetKickoffEventTeam() const {
    const int32_t index = GetKickOffEventTeam();
    if (index < 0) return nullptr;
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

void CActorMatch::ChangeToKickoffExplain() { PostChangeState<CStateMatchEngagementExplain>(); }
void CActorMatch::ChangeToKickoffScene() { PostChangeState<CStateMatchEngagementScene>(); }
void CActorMatch::ChangeToKickoffReplace() { PostChangeState<CStateMatchEngagementReplace>(); }

bool CActorMatch::IsInKickoffCellChoice() const {
    const Sdk::CState* state = GetCurrentState();
    return Sdk::IsKindOf<CStateMatchEngagementKickoffreturn>(state) ||
           Sdk::IsKindOf<CStateMatchEngagementReplaceUnderBall>(state);
}

} // namespace KR
