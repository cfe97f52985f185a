// The ball's hold counters, its idle and carried states.
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateBall, "CStateBall", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallIdle, "CStateBallIdle", &KR::CStateBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallCarried, "CStateBallCarried", &KR::CStateBall::GetClassDesc())

CStateBall::CStateBall() = default;
CStateBall::~CStateBall() = default;

void CActorBall::AddHold(int number) {
    if (number >= 0 && number < kHoldNumbers) ++m_aiHolds[number];
}

void CActorBall::ReleaseHold(int number) {
    if (number >= 0 && number < kHoldNumbers && m_aiHolds[number] > 0) --m_aiHolds[number];
}

bool CActorBall::IsAnyHeld() const {
    for (int32_t count : m_aiHolds) {
        if (count > 0) return true;
    }
    return false;
}

bool CActorBall::IsLyingIdle() const {
    return Sdk::IsKindOf<CStateBallIdle>(GetCurrentState());
}

void CActorBall::PlaceIdle(CCell* cell) {
    m_pCarrier = nullptr;
    m_pCell = cell;
    ChangeState(new CStateBallIdle());
}

void CActorBall::GiveTo(CActorCharacter* carrier) {
    m_pCarrier = carrier;
    if (carrier != nullptr) m_pCell = carrier->GetCell();
    ChangeState(new CStateBallCarried());
}

} // namespace KR
