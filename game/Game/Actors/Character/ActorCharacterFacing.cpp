// Least bodies of character operations the movement needs and the other
// character parts own: the wanted facing (the idle state's rule), the
// wait-for-action test (the orders) and the status flags the movement
// reads. Each is replaced where its owner writes it.
#include <cmath>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Match/Cell.h"

namespace KR {

void CActorCharacter::ComputeWantedFacing() {
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    float tx = 0.0f, ty = 0.0f;
    if (m_pLookAtCell != nullptr) {
        const SPitchPoint centre = m_pLookAtCell->GetCentre();
        tx = centre.x;
        ty = centre.y;
    } else if (m_bHasLookAtPoint) {
        tx = m_afLookAtPoint[0];
        ty = m_afLookAtPoint[1];
    } else {
        return;
    }
    const float dx = tx - x;
    const float dy = ty - y;
    if (dx * dx + dy * dy <= 0.0f) return;
    constexpr float kTwoPi = 2.0f * 3.1415927f;
    m_fTargetOrientation = std::fmod(std::atan2(-dx, -dy) + kTwoPi, kTwoPi);
}

bool CActorCharacter::IsFollowingForMoves() const {
    return m_status.m_bFollowing;
}

void CActorCharacter::SetFollowingForMoves(bool on) {
    m_status.m_bFollowing = on;
}

bool CActorCharacter::IsBewitchedForMoves() const {
    return m_status.m_bBewitched;
}

bool CActorCharacter::IsHeldObjectInFlightForMoves() const {
    return false;
}

} // namespace KR
