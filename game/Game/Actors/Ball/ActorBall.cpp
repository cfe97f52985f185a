#include "game/Game/Actors/Ball/ActorBall.h"

#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorBall, "CActorBall", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorBomb, "CActorBomb", &KR::CActorBall::GetClassDesc())

CActorBall::CActorBall() = default;
CActorBall::~CActorBall() = default;

void CActorBall::AddHideRequest(int source, bool hide) {
    if (source < 0 || source >= kHideSources) return;
    if (hide) ++m_aiHide[source];
    else if (m_aiHide[source] > 0) --m_aiHide[source];
}

bool CActorBall::IsHidden() const {
    for (int32_t count : m_aiHide)
        if (count > 0) return true;
    return false;
}

bool CActorBall::GetTargetPoint(float& x, float& y) const {
    x = m_bHasObject ? m_afTarget[0] : 0.0f;
    y = m_bHasObject ? m_afTarget[1] : 0.0f;
    return m_bHasObject;
}

bool CActorBall::IsCarrier(const CActorCharacter* character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    return ball != nullptr && character != nullptr && ball->GetCarrier() == character;
}

} // namespace KR
