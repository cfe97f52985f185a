// The game actor's lookups of the match teams for the match flow.
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

CActorTeam* CActorGame::GetTeamById(int side) const {
    for (size_t i = 0; i < 2; ++i) {
        CActorTeam* team = GetTeam(i);
        if (team != nullptr && team->GetSide() == side) return team;
    }
    return nullptr;
}

CActorTeam* CActorGame::GetTeamByKickoffRole(int32_t /*role*/) const {
    return nullptr;
}

} // namespace KR
