#pragma once
// KR::CInterpolatedObject: places a scene node (the root of a character, the
// ball, the referee, a cheerleader, a thrown object) from the positions and
// rotations game code sets at its fixed logic step, and smooths the node
// between steps: every rendered frame it interpolates between the previous
// and the current step's transform by the elapsed fraction of the logic step
// (Sdk::CGame::GetInterpolationFraction of the running game; 1 without one).
//
// Game code works in game units (scene centimetres / 100); the node gets
// centimetres. A transform is a rotation quaternion (w, x, y, z) and a
// position.
//
// Update (dt ms, apply position, apply rotation):
//   without a node nothing happens; the accumulated time grows by dt x 0.001;
//   the first update after Init shows the segment end as it is; an update
//   after a Set*Displayed* call only clears the skip flag; otherwise, while
//   interpolating, the rotation is slerped from segment start to segment end
//   along the shorter arc (unless frozen) and the position blended linearly;
//   when not interpolating, the segment end is shown. The result is applied
//   to the node's local translation (x 100) and rotation as asked.

#include <cstdint>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "engine3d/main/PrMath.h"

class PrNode;

namespace KR {

struct SInterpolatedTransform {
    PrQuaternion kRotation{0.0f, 0.0f, 0.0f, 0.0f};
    PrPoint3 kPosition;
};

class CInterpolatedObject : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CInterpolatedObject)
public:
    // Every member cleared (quaternions all zero).
    CInterpolatedObject();
    virtual ~CInterpolatedObject();

    // Binds the node; first-update set, skip and interpolating cleared, every
    // position zero, every rotation the identity, time 0, not frozen. True.
    virtual bool Init(PrNode* node);
    // Every transform zero (quaternions included), no node, time 0, not frozen.
    virtual void Release();
    // Replaces the node only.
    virtual void SetNode(PrNode* node);
    virtual bool Update(uint32_t dtMs, bool applyPosition, bool applyRotation);
    // Segment start = segment end; segment end = goal; interpolating on. True.
    virtual bool AdvanceSegment();

    // The node's world translation / 100 with a node, else the displayed position.
    PrPoint3 GetPosition() const;
    void SetGoalPosition(const PrPoint3& point) { m_kGoal.kPosition = point; }
    void SetGoalPosition2D(const PrPoint2& point) { m_kGoal.kPosition = PrPoint3(point.x, point.y, 0.0f); }
    // Goal rotation = rotation by the angle (radians) about z.
    void SetGoalHeading(float angle);
    void SetGoalRotation(const PrQuaternion& rotation) { m_kGoal.kRotation = rotation; }
    // Goal and segment end = point; segment start = the displayed position
    // (fromDisplayed) or the point.
    void SetPosition(const PrPoint3& point, bool fromDisplayed);
    // All four positions = point, applied to the node at once.
    void SetPositionNow(const PrPoint3& point);
    // All four rotations = the quaternion, applied to the node at once.
    void SetRotationNow(const PrQuaternion& rotation);
    void SnapRotationToGoal() { SetRotationNow(m_kGoal.kRotation); }
    // Teleports to the point, facing atan2(-dir.x, -dir.y) about z.
    void MoveTo(const PrPoint3& point, const PrPoint2& direction);
    void MoveToPoint2D(const PrPoint2& point, const PrPoint2& direction);
    // Places the node at once and holds it through the next Update.
    void SetDisplayedPositionAndHeading(const PrPoint3& point, const PrPoint2& direction);
    void SetDisplayedTransform(const PrPoint3& point, const PrQuaternion& rotation);
    // Clearing a set freeze snaps the displayed rotation to the segment end.
    void SetRotationFrozen(bool frozen);
    bool IsRotationFrozen() const { return m_bRotationFrozen != 0; }

    // Direct access for the thrown objects and the replays.
    void SetSegmentStartPosition(const PrPoint3& p) { m_kSegmentStart.kPosition = p; }
    void SetSegmentEndPosition(const PrPoint3& p) { m_kSegmentEnd.kPosition = p; }
    void SetDisplayedPosition(const PrPoint3& p) { m_kDisplayed.kPosition = p; }
    void SetRotations(const PrQuaternion& q);

    PrNode* GetNode() const { return m_pNode; }
    const SInterpolatedTransform& GetDisplayed() const { return m_kDisplayed; }
    const SInterpolatedTransform& GetSegmentStart() const { return m_kSegmentStart; }
    const SInterpolatedTransform& GetSegmentEnd() const { return m_kSegmentEnd; }
    const SInterpolatedTransform& GetGoal() const { return m_kGoal; }
    float GetAccumulatedTime() const { return m_fTime; }
    bool IsFirstUpdate() const { return m_bFirstUpdate; }
    bool IsSkipping() const { return m_bSkip; }
    bool IsInterpolating() const { return m_bInterpolating; }

    // The interpolation fraction of the running game (0..1; 1 without a game).
    static float GetGameFraction();
    // The rotation by the angle about z.
    static PrQuaternion HeadingRotation(float angle);
    // Slerp along the shorter arc (p negated when p . q < 0).
    static PrQuaternion SlerpShortest(float t, const PrQuaternion& p, const PrQuaternion& q);

protected:
    void ApplyToNode(bool position, bool rotation);

    PrNode* m_pNode = nullptr;
    bool m_bFirstUpdate = false;
    bool m_bSkip = false;
    bool m_bInterpolating = false;
    SInterpolatedTransform m_kDisplayed;
    SInterpolatedTransform m_kSegmentStart;
    SInterpolatedTransform m_kSegmentEnd;
    SInterpolatedTransform m_kGoal;
    float m_fTime = 0.0f;
    uint8_t m_bRotationFrozen = 0;
};

} // namespace KR
