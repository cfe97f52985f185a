#include "game/Game/Actors/Referee/ActorReferee.h"

#include "game/Game/Match/Cell.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorReferee, "CActorReferee", &KR::CActor::GetClassDesc())

CActorReferee::CActorReferee() = default;
CActorReferee::~CActorReferee() = default;

void CActorReferee::TeleportToCell(CCell* cell) {
    if (cell == nullptr) return;
    m_afPosition[0] = cell->GetCentre().x;
    m_afPosition[1] = cell->GetCentre().y;
    m_fFacing = 0.0f;
    m_pCell = cell;
}

} // namespace KR
