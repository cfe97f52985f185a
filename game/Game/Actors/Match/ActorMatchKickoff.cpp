// The match actor's part of the kick-off: its transitions, the landing
// marker and the cancel of the sides' input.
#include <cstdint>

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"

namespace KR {

void CActorMatch::ChangeToKickoffReturn() {
    const uint8_t flags = GetModeFlags();
    if ((flags & 1) != 0)
        PostChangeState<CStateMatchEngagementKickoffreturnRT>();
    else if ((flags & 2) != 0)
        PostChangeState<CStateMatchEngagementKickoffreturnTT>();
}

void CActorMatch::ChangeToKickoffEnd() {
    if ((GetModeFlags() & 3) != 0) PostChangeState<CStateMatchEngagementKickoffEnd>();
}

void CActorMatch::PostChangeToEngagement() {
    if ((GetModeFlags() & 3) != 0) PostChangeState<CStateMatchEngagement>();
}

void CActorMatch::ShowKickoffLandingMarker(bool show) {
    m_bKickoffLandingMarker = show;
    // The quest track lists the landing line only while the ball comes down
    // off the pitch.
    m_bKickoffLandingLine = show && IsPositionOutsideField(m_afKickoffLanding);
}

void CActorMatch::CancelPlayerInput() {
    if (IsRealTime()) return;
    const CActorTeam* active = GetActiveTeam();
    if (active == nullptr) return;
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t t = 0; t < 2 && game != nullptr; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->ClearSelection();
    }
}

} // namespace KR
