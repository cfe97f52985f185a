#include "game/Gfx/InterpolatedObject.h"

#include <cmath>

#include "Sdk/Main/BaseApp.h"
#include "Sdk/Main/Game.h"
#include "engine3d/main/PrNode.h"

SDK_IMPLEMENT_CLASS(KR::CInterpolatedObject, "CInterpolatedObject")

namespace KR {

namespace {
const PrQuaternion kInterpIdentity(1.0f, 0.0f, 0.0f, 0.0f);
const PrQuaternion kInterpZero(0.0f, 0.0f, 0.0f, 0.0f);
} // namespace

CInterpolatedObject::CInterpolatedObject() = default;
CInterpolatedObject::~CInterpolatedObject() = default;

float CInterpolatedObject::GetGameFraction() {
    const auto* game = dynamic_cast<const Sdk::CGame*>(Sdk::CBaseApp::GetInstance());
    return game != nullptr ? game->GetInterpolationFraction() : 1.0f;
}

PrQuaternion CInterpolatedObject::HeadingRotation(float angle) {
    PrQuaternion q;
    q.FromAngleAxis(angle, PrPoint3(0.0f, 0.0f, 1.0f));
    return q;
}

PrQuaternion CInterpolatedObject::SlerpShortest(float t, const PrQuaternion& p, const PrQuaternion& q) {
    PrQuaternion from = p;
    float cosAngle = from.Dot(q);
    if (cosAngle < 0.0f) {
        from = from.Negate();
        cosAngle = -cosAngle;
    }
    float a = 1.0f - t;
    float b = t;
    if (cosAngle < 0.9999f) {
        const float angle = std::acos(cosAngle);
        const float invSin = 1.0f / std::sin(angle);
        a = std::sin((1.0f - t) * angle) * invSin;
        b = std::sin(t * angle) * invSin;
    }
    return from * a + q * b;
}

bool CInterpolatedObject::Init(PrNode* node) {
    m_pNode = node;
    m_bFirstUpdate = true;
    m_bSkip = false;
    m_bInterpolating = false;
    for (SInterpolatedTransform* t : {&m_kDisplayed, &m_kSegmentStart, &m_kSegmentEnd, &m_kGoal}) {
        t->kPosition = PrPoint3();
        t->kRotation = kInterpIdentity;
    }
    m_fTime = 0.0f;
    m_bRotationFrozen = 0;
    return true;
}

void CInterpolatedObject::Release() {
    for (SInterpolatedTransform* t : {&m_kDisplayed, &m_kSegmentStart, &m_kSegmentEnd, &m_kGoal}) {
        t->kPosition = PrPoint3();
        t->kRotation = kInterpZero;
    }
    m_pNode = nullptr;
    m_fTime = 0.0f;
    m_bRotationFrozen = 0;
}

void CInterpolatedObject::SetNode(PrNode* node) {
    m_pNode = node;
}

void CInterpolatedObject::ApplyToNode(bool position, bool rotation) {
    if (m_pNode == nullptr) return;
    if (position) m_pNode->SetTranslate(m_kDisplayed.kPosition * 100.0f);
    if (rotation) {
        PrMatrix3 m;
        m_kDisplayed.kRotation.ToRotation(m);
        m_pNode->SetRotate(m);
    }
}

bool CInterpolatedObject::Update(uint32_t dtMs, bool applyPosition, bool applyRotation) {
    if (m_pNode == nullptr) return true;
    m_fTime += static_cast<float>(dtMs) * 0.001f;
    const float f = GetGameFraction();
    if (m_bFirstUpdate) {
        m_kDisplayed = m_kSegmentEnd;
        m_bFirstUpdate = false;
    } else if (m_bSkip) {
        m_bSkip = false;
        return true;
    } else if (m_bInterpolating) {
        if (m_bRotationFrozen == 0) {
            m_kDisplayed.kRotation = SlerpShortest(f, m_kSegmentStart.kRotation, m_kSegmentEnd.kRotation);
        }
        m_kDisplayed.kPosition = m_kSegmentStart.kPosition * (1.0f - f) + m_kSegmentEnd.kPosition * f;
    } else {
        m_kDisplayed = m_kSegmentEnd;
    }
    ApplyToNode(applyPosition, applyRotation);
    return true;
}

bool CInterpolatedObject::AdvanceSegment() {
    m_kSegmentStart = m_kSegmentEnd;
    m_kSegmentEnd = m_kGoal;
    m_bInterpolating = true;
    return true;
}

PrPoint3 CInterpolatedObject::GetPosition() const {
    if (m_pNode != nullptr) return m_pNode->GetWorldTranslate() / 100.0f;
    return m_kDisplayed.kPosition;
}

void CInterpolatedObject::SetGoalHeading(float angle) {
    m_kGoal.kRotation = HeadingRotation(angle);
}

void CInterpolatedObject::SetPosition(const PrPoint3& point, bool fromDisplayed) {
    m_kGoal.kPosition = point;
    m_kSegmentEnd.kPosition = point;
    m_kSegmentStart.kPosition = fromDisplayed ? m_kDisplayed.kPosition : point;
}

void CInterpolatedObject::SetPositionNow(const PrPoint3& point) {
    m_kGoal.kPosition = point;
    m_kSegmentEnd.kPosition = point;
    m_kSegmentStart.kPosition = point;
    m_kDisplayed.kPosition = point;
    ApplyToNode(true, false);
}

void CInterpolatedObject::SetRotations(const PrQuaternion& q) {
    m_kGoal.kRotation = q;
    m_kSegmentEnd.kRotation = q;
    m_kSegmentStart.kRotation = q;
    m_kDisplayed.kRotation = q;
}

void CInterpolatedObject::SetRotationNow(const PrQuaternion& rotation) {
    SetRotations(rotation);
    ApplyToNode(false, true);
}

void CInterpolatedObject::MoveTo(const PrPoint3& point, const PrPoint2& direction) {
    m_kDisplayed.kRotation = HeadingRotation(std::atan2(-direction.x, -direction.y));
    SetPositionNow(point);
    SetRotationNow(m_kDisplayed.kRotation);
}

void CInterpolatedObject::MoveToPoint2D(const PrPoint2& point, const PrPoint2& direction) {
    MoveTo(PrPoint3(point.x, point.y, 0.0f), direction);
}

void CInterpolatedObject::SetDisplayedPositionAndHeading(const PrPoint3& point, const PrPoint2& direction) {
    m_kDisplayed.kRotation = HeadingRotation(std::atan2(-direction.x, -direction.y));
    m_kDisplayed.kPosition = point;
    m_bSkip = true;
    ApplyToNode(true, true);
}

void CInterpolatedObject::SetDisplayedTransform(const PrPoint3& point, const PrQuaternion& rotation) {
    m_kDisplayed.kPosition = point;
    m_kDisplayed.kRotation = rotation;
    m_bSkip = true;
    ApplyToNode(true, true);
}

void CInterpolatedObject::SetRotationFrozen(bool frozen) {
    if (m_bRotationFrozen != 0 && !frozen) m_kDisplayed.kRotation = m_kSegmentEnd.kRotation;
    m_bRotationFrozen = frozen ? 1 : 0;
}

} // namespace KR
