// The match actor's services of the kick-off events: the event team, the
// transitions to the event states, the cell-choice test, the riot's move
// of the turn counter.
#include <algorithm>

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

namespace {
constexpr int kMatchHookDisableMatchTimer = 73;
} // namespace

CActorTeam* CActorMatch::GetKickoffEventTeam() const {
    const int32_t index = GetKickOffEventTeam();
    if (index < 0) return nullptr;
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

void CActorMatch::AdvanceTurnCounter(int32_t steps) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(kMatchHookDisableMatchTimer)) return;
    const int32_t top = static_cast<int32_t>(GetTurnsPerHalf()) + GetProlongationTurns();
    SetTurnCounter(std::clamp(GetTurnCounter() + steps, -1, std::max(top, -1)));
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
