#include "game/Gfx/ThrownObject.h"

#include <algorithm>
#include <cmath>

#include "Gfx/Object.h"
#include "Sdk/Main/BaseApp.h"
#include "Sdk/Main/Game.h"
#include "Sdk/Utility/MathUtil.h"
#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/SceneLinks.h"

SDK_IMPLEMENT_CLASS(KR::CThrowableObject, "CThrowableObject")

namespace KR {

namespace {
constexpr float kThrownPi = 3.14159265f;
constexpr float kThrownTwoPi = 6.28318531f;
constexpr float kThrownDegToRad = 0.017453292f;
constexpr float kThrownNeverEnds = 4294967296.0f;

PrQuaternion ThrownAxisRotation(float angle, int axis) {
    PrQuaternion q;
    q.FromAngleAxis(angle, PrPoint3(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f));
    return q;
}

PrNode* ThrownCarryNode(const CActorCharacter* character) {
    return character != nullptr ? character->GetCarryNode() : nullptr;
}

Gfx::CObject* ThrownModel(const CActorCharacter* character) {
    return character != nullptr ? character->Get3DObject() : nullptr;
}
} // namespace

CThrowableObject::CThrowableObject()
    : m_pCatchCallback(std::make_unique<Anim::CCallbackHelper<CThrowableObject, &CThrowableObject::OnCatch>>(this)),
      m_pReleaseCallback(
          std::make_unique<Anim::CCallbackHelper<CThrowableObject, &CThrowableObject::OnRelease>>(this)),
      m_pEventCallback(
          std::make_unique<Anim::CCallbackHelper<CThrowableObject, &CThrowableObject::OnAnimEvent>>(this)) {}

CThrowableObject::~CThrowableObject() = default;

uint32_t CThrowableObject::GetLogicStepMs() {
    const auto* game = dynamic_cast<const Sdk::CGame*>(Sdk::CBaseApp::GetInstance());
    const uint32_t step = game != nullptr ? game->GetStepDuration() : 0;
    return step != 0 ? step : CGame::kDefaultStepMs;
}

Sdk::CRandomGenerator* CThrowableObject::GetGeneralRandom() {
    if (CGame* game = CGame::GetInstance(); game != nullptr && game->GetAsyncRandom() != nullptr) {
        return game->GetAsyncRandom();
    }
    static Sdk::CRandomGenerator s_thrownFallbackRandom;
    return &s_thrownFallbackRandom;
}

bool CThrowableObject::Init(CInterpolatedObject* interpolated, Gfx::CObject* object, float groundHeight) {
    m_pInterpolated = interpolated;
    m_pObject = object;
    m_fGroundHeight = groundHeight;
    m_bLanded = true;
    m_bRotationStarted = false;
    m_bContinueToGround = true;
    m_iRotationStyle = -1;
    m_uStartDelay = 0;
    m_uStepCounter = 0;
    std::fill(std::begin(m_afStartAngles), std::end(m_afStartAngles), 0.0f);
    std::fill(std::begin(m_afRates), std::end(m_afRates), 0.0f);
    std::fill(std::begin(m_afRotElapsed), std::end(m_afRotElapsed), 0.0f);
    std::fill(std::begin(m_afRotDuration), std::end(m_afRotDuration), 0.0f);
    m_fSpinRate = 0.0f;
    m_afGroundSpeed[0] = m_afGroundSpeed[1] = 0.0f;
    m_afSegSpeed[0] = m_afSegSpeed[1] = 0.0f;
    m_afSegOrigin[0] = m_afSegOrigin[1] = 0.0f;
    m_fSegTime = m_fSegSpeedZ = m_fSegOriginZ = m_fSegTimeZ = 0.0f;
    m_kStart = m_kEnd = PrPoint3();
    m_fElapsed = m_fTotalTime = 0.0f;
    m_fApex = 0.0f;
    m_pHolder = nullptr;
    m_pPendingTarget = nullptr;
    m_uEventReached = 0;
    m_uWaited = 0;
    m_iHandoverMark = kIdleMark;
    m_iTimeoutMark = kIdleMark;
    return true;
}

bool CThrowableObject::Launch(int32_t rotationStyle, const PrPoint3& start, const PrPoint3& end, uint8_t endLying,
                              float apex, bool follow) {
    m_kStart = start;
    m_kEnd = end;
    m_fElapsed = 0.0f;
    m_fSegTime = 0.0f;
    m_fSegTimeZ = 0.0f;
    m_uStartDelay = 0;
    m_uStepCounter = 0;
    m_bLanded = false;
    m_bRotationStarted = false;
    m_bContinueToGround = true;
    m_uEndLying = endLying;
    m_iRotationStyle = rotationStyle;
    m_uFollow = follow ? 1 : 0;

    m_fApex = std::max(apex, std::max(start.z, end.z) + 0.1f);
    const float step = static_cast<float>(GetLogicStepMs()) * 0.001f;
    float total = std::sqrt((m_fApex - start.z) * kFallFactor) + std::sqrt((m_fApex - end.z) * kFallFactor);
    total -= std::fmod(total, step);
    m_fTotalTime = total;
    const float k = total > 0.0f ? 1.0f / total : 1000000.0f;
    m_afGroundSpeed[0] = (end.x - start.x) * k;
    m_afGroundSpeed[1] = (end.y - start.y) * k;
    if (follow && m_pInterpolated != nullptr) {
        const PrPoint3 position = m_pInterpolated->GetPosition();
        m_afSegOrigin[0] = position.x;
        m_afSegOrigin[1] = position.y;
        m_afSegSpeed[0] = (end.x - position.x) * k;
        m_afSegSpeed[1] = (end.y - position.y) * k;
        m_fSegOriginZ = position.z;
        m_fSegSpeedZ = (end.z - position.z + kHalfGravity * total * total) * k;
    } else {
        m_afSegOrigin[0] = start.x;
        m_afSegOrigin[1] = start.y;
        m_afSegSpeed[0] = m_afGroundSpeed[0];
        m_afSegSpeed[1] = m_afGroundSpeed[1];
        m_fSegOriginZ = 0.0f;
        m_fSegSpeedZ = 0.0f;
    }
    return true;
}

void CThrowableObject::LaunchDelayed(int32_t rotationStyle, const PrPoint3& start, const PrPoint3& end,
                                     uint8_t endLying, float apex, uint32_t delayMs) {
    if (m_pInterpolated != nullptr) {
        m_pInterpolated->SetSegmentStartPosition(start);
        m_pInterpolated->SetSegmentEndPosition(start);
        m_pInterpolated->SetGoalPosition(start);
    }
    Launch(rotationStyle, start, end, endLying, apex, m_uFollow != 0);
    if (end.x == start.x && end.y == start.y) return;
    const uint32_t stepMs = GetLogicStepMs();
    const float step = static_cast<float>(stepMs) * 0.001f;
    const uint32_t n = delayMs / stepMs;
    uint32_t count = 0;
    for (uint32_t k = 1; k <= n + 1; ++k) {
        ++count;
        const float t = static_cast<float>(k) * step;
        const float dx = m_afGroundSpeed[0] * t;
        const float dy = m_afGroundSpeed[1] * t;
        if (dx * dx + dy * dy >= 4.0f) break;
    }
    m_uStartDelay = n >= count ? n - count : 0;
}

void CThrowableObject::PrepareLaunch(int32_t rotationStyle, const PrPoint3& end, uint8_t endLying, float apex) {
    m_iPreparedStyle = rotationStyle;
    m_pPreparedThrower = m_pHolder;
    m_kPreparedEnd = end;
    m_uPreparedEndLying = endLying;
    m_fPreparedApex = apex;
    m_bLanded = false;
    m_uStartDelay = kHeldDelay;
}

void CThrowableObject::LaunchPrepared() {
    PrPoint3 start;
    if (PrNode* carry = ThrownCarryNode(m_pPreparedThrower)) start = carry->GetWorldTranslate() / 100.0f;
    LaunchDelayed(m_iPreparedStyle, start, m_kPreparedEnd, m_uPreparedEndLying, m_fPreparedApex, 0);
}

PrPoint2 CThrowableObject::GetGroundPosition() const {
    if (m_bLanded && m_pInterpolated != nullptr) {
        const PrPoint3& end = m_pInterpolated->GetSegmentEnd().kPosition;
        return PrPoint2{end.x, end.y};
    }
    return PrPoint2{m_kStart.x + m_afGroundSpeed[0] * m_fElapsed, m_kStart.y + m_afGroundSpeed[1] * m_fElapsed};
}

PrPoint3 CThrowableObject::GetHolderHandPosition() const {
    if (PrNode* carry = ThrownCarryNode(m_pHolder)) return carry->GetWorldTranslate() / 100.0f;
    return PrPoint3();
}

bool CThrowableObject::Step(uint32_t dtMs) {
    StepFlight(dtMs);
    return true;
}

void CThrowableObject::StepFlight(uint32_t dtMs) {
    if (m_bLanded) return;
    ++m_uStepCounter;
    if (m_uStartDelay > m_uStepCounter) return;
    const float dt = static_cast<float>(dtMs) * 0.001f;
    m_fElapsed += dt;
    m_fSegTime += dt;
    m_fSegTimeZ += dt;
    if (m_fElapsed >= m_fTotalTime) {
        if (m_bContinueToGround && m_fGroundHeight < m_kEnd.z) {
            ExtendToGround();
        } else {
            m_afSegOrigin[0] = m_kEnd.x;
            m_afSegOrigin[1] = m_kEnd.y;
            m_fSegOriginZ = m_kEnd.z;
            m_bLanded = true;
            m_uFollow = 0;
            m_fSegTime = m_fElapsed;
            m_fSegTimeZ = m_fElapsed;
            if (m_pInterpolated != nullptr) m_pInterpolated->SetGoalPosition(m_kEnd);
            return;
        }
    }
    float z = m_fSegOriginZ + m_fSegSpeedZ * m_fSegTimeZ - kHalfGravity * m_fSegTimeZ * m_fSegTimeZ;
    if (z < m_fGroundHeight) {
        const float r = m_fTotalTime - m_fElapsed;
        m_fSegTime = 0.0f;
        m_fSegTimeZ = 0.0f;
        const PrPoint2 origin = GetGroundPosition();
        m_afSegOrigin[0] = origin.x;
        m_afSegOrigin[1] = origin.y;
        m_fSegOriginZ = m_fGroundHeight;
        m_afSegSpeed[0] = (m_kEnd.x - origin.x) / r;
        m_afSegSpeed[1] = (m_kEnd.y - origin.y) / r;
        m_fSegSpeedZ = (m_kEnd.z - m_fGroundHeight + kHalfGravity * r * r) / r;
        z = m_fGroundHeight;
    }
    if (m_pInterpolated != nullptr) {
        m_pInterpolated->SetGoalPosition(PrPoint3(m_afSegOrigin[0] + m_afSegSpeed[0] * m_fSegTime,
                                                  m_afSegOrigin[1] + m_afSegSpeed[1] * m_fSegTime, z));
    }
}

void CThrowableObject::ExtendToGround() {
    const float step = static_cast<float>(GetLogicStepMs()) * 0.001f;
    const float full = std::sqrt(std::max(0.0f, m_fApex - m_kStart.z) * kFallFactor) +
                       std::sqrt(std::max(0.0f, m_fApex - m_fGroundHeight) * kFallFactor);
    float extra = (full - m_fTotalTime) + 0.4f * full;
    extra -= std::fmod(extra, step);
    m_fTotalTime += 4.0f * step + std::max(extra, step);
    m_kEnd.x = m_kStart.x + m_afGroundSpeed[0] * m_fTotalTime;
    m_kEnd.y = m_kStart.y + m_afGroundSpeed[1] * m_fTotalTime;
    m_kEnd.z = m_fGroundHeight;
}

void CThrowableObject::FlyFrom(const PrPoint3& position) {
    if (m_pInterpolated == nullptr) return;
    m_pInterpolated->SetDisplayedPositionAndHeading(position, PrPoint2{0.0f, 1.0f});
    if (m_bLanded) return;
    const float s = static_cast<float>(GetLogicStepMs()) * 0.001f;
    float r = m_fTotalTime - m_fElapsed;
    // A flight whose time is used up (the object was caught as it ended)
    // flies the rest over one step rather than dividing by zero.
    if (r <= 0.0f) r = s;
    m_uFollow = 1;
    m_fSegTime = s;
    m_fSegTimeZ = s;
    m_afSegOrigin[0] = position.x;
    m_afSegOrigin[1] = position.y;
    m_afSegSpeed[0] = (m_kEnd.x - position.x) / r;
    m_afSegSpeed[1] = (m_kEnd.y - position.y) / r;
    m_fSegOriginZ = position.z;
    m_fSegSpeedZ = (m_kEnd.z - position.z + kHalfGravity * r * r) / r;
    const PrPoint3 next(position.x + m_afSegSpeed[0] * s, position.y + m_afSegSpeed[1] * s,
                        position.z + m_fSegSpeedZ * s - kHalfGravity * s * s);
    m_pInterpolated->SetSegmentStartPosition(position);
    m_pInterpolated->SetGoalPosition(next);
    m_pInterpolated->SetSegmentEndPosition(next);
    m_pInterpolated->SetDisplayedPosition(next);
    m_pInterpolated->Update(0, true, true);
}

// ---------------------------------------------------------------- hand-over

void CThrowableObject::SetTargetCharacter(uint32_t delayMs, CActorCharacter* character) {
    m_pPendingTarget = character;
    CActorCharacter* decider = m_pPendingTarget != nullptr ? m_pPendingTarget : m_pHolder;
    if (decider == nullptr) return;
    Gfx::CObject* model = ThrownModel(decider);
    if (model == nullptr) return;
    m_uEventReached = 0;
    m_uWaited = 0;
    const float time = GetSceneAnimationTime(model);
    m_iHandoverMark = static_cast<int32_t>(delayMs) + static_cast<int32_t>(1000.0f * time);
    m_iTimeoutMark = m_iHandoverMark + 1000;
    if (delayMs == 0) DoHandover();
}

void CThrowableObject::UpdateHandover(uint32_t dtMs) {
    CActorCharacter* decider = m_pPendingTarget != nullptr ? m_pPendingTarget : m_pHolder;
    if (decider == nullptr) return;
    Gfx::CObject* model = ThrownModel(decider);
    if (model == nullptr) return;
    bool reached = false;
    if (HasSceneAnimManager(model)) {
        if (m_uEventReached == 0) m_uEventReached = HasSceneReachedTargetState(model) ? 1 : 0;
        if (m_uEventReached != 0) {
            const uint32_t now = static_cast<uint32_t>(1000.0f * GetSceneAnimationTime(model));
            reached = now >= static_cast<uint32_t>(m_iHandoverMark);
        }
    }
    bool due = false;
    if (!reached) {
        m_uWaited += dtMs;
        due = m_uWaited >= static_cast<uint32_t>(m_iTimeoutMark);
    }
    if (reached || due) DoHandover();
}

void CThrowableObject::OnAnimEvent() {
    m_uEventReached = 1;
    m_iHandoverMark = 0;
}

void CThrowableObject::DoHandover() {
    if (m_pPendingTarget != nullptr) {
        if (m_pHolder != nullptr) OnRelease();
        OnCatch();
    } else if (m_pHolder != nullptr) {
        OnRelease();
    }
    m_uEventReached = 0;
    m_uWaited = 0;
    m_iHandoverMark = kIdleMark;
    m_iTimeoutMark = kIdleMark;
}

void CThrowableObject::OnCatch() {
    if (m_pPendingTarget == nullptr || m_pObject == nullptr) return;
    PrPointer<PrNode> root = m_pObject->GetRoot();
    PrNode* sceneRoot = GetMatchSceneRoot();
    if (root == nullptr || sceneRoot == nullptr) return;
    m_pHolder = m_pPendingTarget;
    m_pPendingTarget = nullptr;
    // A holder without a carry node leaves the object where it is, under the
    // scene root.
    if (PrNode* carry = ThrownCarryNode(m_pHolder)) {
        root->SetTranslate(PrPoint3());
        root->SetRotate(PrMatrix3());
        if (root->GetParent() == sceneRoot) sceneRoot->DetachChild(root);
        carry->AttachChild(root);
    }
    m_pObject->SetTrailsEmitting(false);
}

void CThrowableObject::OnRelease() {
    if (m_pHolder == nullptr || m_pObject == nullptr) return;
    PrPointer<PrNode> root = m_pObject->GetRoot();
    PrNode* sceneRoot = GetMatchSceneRoot();
    if (root == nullptr || sceneRoot == nullptr) return;
    const PrPoint3 hand = GetHolderHandPosition();
    if (PrNode* carry = ThrownCarryNode(m_pHolder); carry != nullptr && root->GetParent() == carry) {
        carry->DetachChild(root);
    }
    if (root->GetParent() != sceneRoot) sceneRoot->AttachChild(root);
    const bool keepPlace = ThrownCarryNode(m_pHolder) == nullptr;
    m_pHolder = nullptr;
    if (!keepPlace) FlyFrom(hand);
    m_pObject->SetTrailsEmitting(true);
}

// ---------------------------------------------------------------- per frame

bool CThrowableObject::Update(uint32_t dtMs) {
    UpdateHandover(dtMs);
    if (m_pInterpolated != nullptr && m_pHolder == nullptr) {
        if (!m_bLanded && m_uStepCounter > m_uStartDelay) UpdateRotation(dtMs);
        m_pInterpolated->Update(dtMs, true, true);
    }
    return true;
}

void CThrowableObject::InitRotation() {
    if (m_iRotationStyle < 0 || m_iRotationStyle > 2) return;
    const PrQuaternion& end = m_pInterpolated->GetSegmentEnd().kRotation;
    const Sdk::SAngles angles = Sdk::QuaternionToAngles(end.w, end.x, end.y, end.z);
    m_afStartAngles[0] = angles.x;
    m_afStartAngles[1] = angles.y;
    m_afStartAngles[2] = angles.z;
    std::fill(std::begin(m_afRates), std::end(m_afRates), 0.0f);
    std::fill(std::begin(m_afRotElapsed), std::end(m_afRotElapsed), 0.0f);
    std::fill(std::begin(m_afRotDuration), std::end(m_afRotDuration), 0.0f);
    m_fSpinRate = 0.0f;

    float dx = m_kEnd.x - m_kStart.x;
    float dy = m_kEnd.y - m_kStart.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-6f) {
        dx = dy = 0.0f;
    } else {
        dx /= length;
        dy /= length;
    }
    const float l = std::sqrt(dx * dx + dy * dy);
    const float heading = std::fmod(std::atan2(-dx, dy) + kThrownTwoPi, kThrownTwoPi);

    Sdk::CRandom random(GetGeneralRandom(), false);
    const float randomAngle = random.RangeFloat(0.0f, 360.0f) * kThrownDegToRad;
    const float t = m_fTotalTime;
    float targets[3] = {0.0f, 0.0f, heading};
    switch (m_iRotationStyle) {
    case 0:
        targets[0] = kThrownPi / 2.0f;
        targets[1] = 0.2f;
        m_afRotDuration[0] = 0.1f * t;
        m_afRotDuration[1] = 0.05f * t;
        m_afRotDuration[2] = 0.05f * t;
        m_fSpinRate = random.RangeFloat(1.0f, kThrownTwoPi * std::floor(l + 0.5f) + 1.0f);
        m_afRotDuration[3] = kThrownNeverEnds;
        break;
    case 1:
        targets[0] = kThrownPi / 2.0f;
        targets[1] = randomAngle;
        m_afRotDuration[0] = m_afRotDuration[1] = m_afRotDuration[2] = t;
        break;
    default: {
        const int32_t turns = random.RangeInt(2, static_cast<int32_t>(std::floor(2.0f * l + 0.5f)) + 2);
        targets[0] = (m_uEndLying != 0 ? kThrownPi / 2.0f : 0.0f) - kThrownTwoPi * static_cast<float>(turns);
        m_afRotDuration[0] = t;
        m_afRotDuration[1] = m_afRotDuration[2] = 0.1f * t;
        break;
    }
    }
    for (int i = 0; i < 3; ++i) {
        // A flight shorter than one step turns at once instead of at an
        // infinite rate.
        m_afRates[i] = m_afRotDuration[i] > 0.0f ? (targets[i] - m_afStartAngles[i]) / m_afRotDuration[i] : 0.0f;
        if (m_afRotDuration[i] <= 0.0f) m_afStartAngles[i] = targets[i];
    }
}

void CThrowableObject::UpdateRotation(uint32_t dtMs) {
    if (m_iRotationStyle < 0 || m_iRotationStyle > 2 || m_pInterpolated == nullptr) return;
    if (!m_bRotationStarted) {
        InitRotation();
        m_bRotationStarted = true;
    }
    const float dt = static_cast<float>(dtMs) * 0.001f;
    for (int i = 0; i < 4; ++i) {
        if (m_afRotElapsed[i] < m_afRotDuration[i]) m_afRotElapsed[i] += dt;
        else m_afRotElapsed[i] = m_afRotDuration[i];
    }
    const PrQuaternion rx = ThrownAxisRotation(m_afStartAngles[0] + m_afRates[0] * m_afRotElapsed[0], 0);
    const PrQuaternion ry = ThrownAxisRotation(m_afStartAngles[1] + m_afRates[1] * m_afRotElapsed[1], 1);
    const PrQuaternion rz = ThrownAxisRotation(m_afStartAngles[2] + m_afRates[2] * m_afRotElapsed[2], 2);
    PrQuaternion rotation;
    if (m_iRotationStyle == 0) {
        const PrQuaternion rs = ThrownAxisRotation(m_fSpinRate * m_afRotElapsed[3], 2);
        rotation = rz * rx * rs * ry;
    } else {
        rotation = rz * rx * ry;
    }
    m_pInterpolated->SetRotationNow(rotation);
}

} // namespace KR
