// The kit's node controller (see 3DNodeController.h).
#include "Sdk/3d/3DNodeController.h"

#include <cmath>

#include "Sdk/Common/Output.h"
#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"

SDK_IMPLEMENT_CLASS(Sdk::C3DNodeController, "C3DNodeController")
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DNodeController, "C3DNodeController", &Sdk::C3DNodeController::GetClassDesc())

namespace Sdk {

namespace {

constexpr float kNodeControllerTwoPi = 6.2831855f;
// Past this many turns the wrap takes the remainder at once instead of
// stepping a turn at a time (a step no longer changes a float that large).
constexpr float kNodeControllerStepLimit = 64.0f * kNodeControllerTwoPi;

PrPoint3 NodeControllerUnitCross(const PrPoint3& a, const PrPoint3& b) {
    PrPoint3 c = a.Cross(b);
    c.Unitize();
    return c;
}

// The angle brought into -2 pi .. 2 pi by whole turns.
float WrapNodeControllerAngle(float angle) {
    if (std::fabs(angle) > kNodeControllerStepLimit) return std::fmod(angle, kNodeControllerTwoPi);
    while (angle > kNodeControllerTwoPi) angle -= kNodeControllerTwoPi;
    while (angle < -kNodeControllerTwoPi) angle += kNodeControllerTwoPi;
    return angle;
}

} // namespace

// ---------------------------------------------------------------------------
// Base layer: axes and forwarding

bool C3DNodeController::Init(const C3DNodeControllerInit* record) {
    if (record == nullptr) return false;
    for (int i = 0; i < 3; ++i)
        m_akAxes[i] = PrPoint3(record->m_afAxes[i][0], record->m_afAxes[i][1], record->m_afAxes[i][2]);
    return true;
}

bool C3DNodeController::Update(float /*time*/) { return true; }

void C3DNodeController::MoveTo(const PrPoint3& point) { Translate(point - GetPosition()); }
void C3DNodeController::Move(const PrPoint3& vector) { TranslateLocal(vector); }
void C3DNodeController::RotateAxis1(float angle) { RotateAxis(angle, 1); }

void C3DNodeController::RotateAxis(float angle, int index) {
    if (index < 0 || index > 2) return;
    RotateVector(angle, m_akAxes[index]);
}

void C3DNodeController::RotateWorldAxis1(float angle) { RotateWorldAxis(angle, 1); }

void C3DNodeController::RotateWorldAxis(float angle, int index) {
    if (index < 0 || index > 2) return;
    RotateWorldVector(angle, m_akAxes[index]);
}

void C3DNodeController::RotateAxis2(float angle) { RotateAxis(angle, 2); }
void C3DNodeController::RotateAxis0(float angle) { RotateAxis(angle, 0); }
void C3DNodeController::RotateWorldAxis2(float angle) { RotateWorldAxis(angle, 2); }
void C3DNodeController::RotateWorldAxis0(float angle) { RotateWorldAxis(angle, 0); }
void C3DNodeController::Yaw(float angle) { RotateWorldAxis2(angle); }
void C3DNodeController::Pitch(float angle) { RotateAxis0(angle); }
void C3DNodeController::Roll(float angle) { RotateAxis1(angle); }
void C3DNodeController::MoveRight(float distance) { TranslateLocal(m_akAxes[0] * distance); }
void C3DNodeController::MoveForward(float distance) { TranslateLocal(m_akAxes[1] * distance); }
void C3DNodeController::Turn(float angle) { Yaw(angle); }
void C3DNodeController::Tilt(float angle) { Pitch(angle); }
void C3DNodeController::Advance(float distance) { TranslateLocal(m_akAxes[1] * distance); }
void C3DNodeController::MoveBackward(float distance) { TranslateLocal(m_akAxes[1] * -distance); }

namespace Gb {

// ---------------------------------------------------------------------------
// Engine layer

bool C3DNodeController::Init(const Sdk::C3DNodeControllerInit* record) {
    Sdk::C3DNodeController::Init(record);
    if (record == nullptr || !record->IsKindOf(Sdk::Gb::C3DNodeControllerInit::GetClassDesc())) return false;
    m_pObject = record->m_pObject;
    if (PrObject::IsKindOfRtti(&PrCamera::ms_RTTI, m_pObject)) {
        Sdk::Report(kLogSource, __LINE__, OUTPUT_WARNING, "Unsupported controlled object");
        return false;
    }
    return true;
}

void C3DNodeController::Release() { m_pObject = nullptr; }

bool C3DNodeController::Update(float time) {
    if (m_pObject != nullptr) m_pObject->UpdateAndNotifyParent(time, true);
    return true;
}

PrPoint3 C3DNodeController::GetPosition() const {
    return m_pObject != nullptr ? m_pObject->GetWorldTranslate() : PrPoint3::ZERO;
}

void C3DNodeController::Translate(const PrPoint3& vector) {
    if (m_pObject == nullptr) return;
    // The parent's scale is not taken into account.
    PrPoint3 local = vector;
    if (const PrNode* parent = m_pObject->GetParent()) local = parent->GetWorldRotate().TransposeTimesPoint(vector);
    m_pObject->SetTranslate(m_pObject->GetTranslate() + local);
}

void C3DNodeController::TranslateLocal(const PrPoint3& vector) {
    if (m_pObject == nullptr) return;
    m_pObject->SetTranslate(m_pObject->GetTranslate() + m_pObject->GetRotate() * vector);
}

void C3DNodeController::RotateVector(float angle, const PrPoint3& axis) {
    if (m_pObject == nullptr) return;
    PrMatrix3 rotation;
    rotation.MakeRotation(angle, axis.x, axis.y, axis.z);
    m_pObject->SetRotate(m_pObject->GetRotate() * rotation);
}

void C3DNodeController::RotateWorldVector(float angle, const PrPoint3& axis) {
    if (m_pObject == nullptr || !std::isfinite(angle)) return;
    PrMatrix3 rotation;
    rotation.MakeRotation(WrapNodeControllerAngle(angle), axis.x, axis.y, axis.z);
    SetWorldRotation(rotation * m_pObject->GetWorldRotate());
}

void C3DNodeController::SetScale(float scale) {
    if (m_pObject == nullptr || scale < 0.0f) return;
    m_pObject->SetScale(scale);
}

void C3DNodeController::LookAt(const PrPoint3& point) {
    if (m_pObject == nullptr) return;
    PrPoint3 direction = point - GetPosition();
    direction.Unitize();
    if (direction.SqrLength() < 0.1f) return;
    const PrPoint3& up = m_akAxes[2];
    PrMatrix3 rotation;
    if (direction == up || direction == -up) {
        // Straight up or down: axis 0 completes the frame.
        const PrPoint3 side = NodeControllerUnitCross(m_akAxes[0], direction);
        rotation.FromColumns(direction.Cross(side), direction, side);
    } else {
        const PrPoint3 side = NodeControllerUnitCross(direction, up);
        rotation.FromColumns(side, direction, side.Cross(direction));
    }
    SetWorldRotation(rotation);
}

void C3DNodeController::SetWorldRotation(const PrMatrix3& world) {
    if (const PrNode* parent = m_pObject->GetParent())
        m_pObject->SetRotate(parent->GetWorldRotate().TransposeTimes(world));
    else
        m_pObject->SetRotate(world);
}

} // namespace Gb
} // namespace Sdk
