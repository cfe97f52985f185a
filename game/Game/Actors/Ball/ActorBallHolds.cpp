// The ball's hold counters.
#include "game/Game/Actors/Ball/ActorBall.h"

namespace KR {

void CActorBall::AddHold(bool raise, int index) {
    if (index < 0 || index >= kHoldCounters) return;
    if (raise) ++m_aiHolds[index];
    else if (m_aiHolds[index] > 0) --m_aiHolds[index];
}

bool CActorBall::IsOnHold() const {
    int32_t sum = 0;
    for (int32_t count : m_aiHolds) sum += count;
    return sum > 0;
}

void CActorBall::ClearHolds() {
    for (int32_t& count : m_aiHolds) count = 0;
}

} // namespace KR
