#include "game/Game/Actors/Camera/StateCamera.h"

#include <algorithm>

#include "game/Game/Actors/Camera/ActorCamera.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCamera, "CStateCamera", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraFree, "CStateCameraFree", &KR::CStateCamera::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraMatchDefault, "CStateCameraMatchDefault", &KR::CStateCamera::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraMatchScene, "CStateCameraMatchScene", &KR::CStateCamera::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraMatchCursor, "CStateCameraMatchCursor", &KR::CStateCamera::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraMatchAutoCell, "CStateCameraMatchAutoCell", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCameraMatchAuto, "CStateCameraMatchAuto", &KR::CStateCamera::GetClassDesc(),
                    &Sdk::CStateMachine::GetClassDesc())

// ------------------------------------------------------------ controller

bool CCameraController::SaveView(CCameraView& view) const {
    view.m_afValues = m_afValues;
    return true;
}

void CCameraController::RestoreView(const CCameraView& view) {
    if (!view.HoldsView()) return;
    m_afValues = view.m_afValues;
    const float delta = view.Get(2) - view.Get(0);
    const int32_t travel = delta > 0.0f ? 1 : (delta < 0.0f ? -1 : 0);
    m_iDirection = std::clamp(m_iDirection + travel, -1, 1);
}

// ------------------------------------------------------------ states

CStateCamera::CStateCamera() = default;
CStateCamera::~CStateCamera() = default;

bool CStateCamera::SaveView(CCameraView& /*view*/) const { return true; }
void CStateCamera::RestoreView(const CCameraView& /*view*/) {}

void CStateCameraMatchCursor::RestoreView(const CCameraView& view) {
    m_aSmoothed[0].SetTarget(view.Get(5));
    m_aSmoothed[1].SetTarget(view.Get(6));
}

CStateCameraMatchAuto::CStateCameraMatchAuto() = default;
CStateCameraMatchAuto::~CStateCameraMatchAuto() = default;

void CStateCameraMatchAuto::RestoreView(const CCameraView& view) {
    m_aSmoothed[0].SetTarget(view.Get(5));
    m_aSmoothed[1].SetTarget(view.Get(6));
}

bool CStateCameraMatchAuto::LookAtCell(CCell* cell) {
    if (cell == nullptr) return false;
    m_pTargetCell = cell;
    return m_inner.ChangeState(new CStateCameraMatchAutoCell());
}

} // namespace KR
