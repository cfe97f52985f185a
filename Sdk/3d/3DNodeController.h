#pragma once
// The kit's node controller: moves, turns, scales and aims one scene object
// in terms of three axes given in the object's own frame (axis 0 right,
// axis 1 forward, axis 2 up, as on the 3D camera's pivot node).
//
// Sdk::C3DNodeController keeps the axes and forwards every named move and
// turn to the few operations that do the work; Sdk::Gb::C3DNodeController
// does that work on an engine object. A subclass that overrides one of the
// working operations changes every operation that leads to it.
//
// The controlled object is held without counting: the caller keeps it alive
// while the controller uses it. Cameras are refused (drive the 3D camera's
// pivot node instead). Angles are in radians. Nothing here updates world
// transforms except Update.

#include "Sdk/3d/3DInit.h"
#include "engine3d/main/PrMath.h"

class PrAVObject;

namespace Sdk {

class C3DNodeController : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(C3DNodeController)
public:
    C3DNodeController() = default;
    virtual ~C3DNodeController() = default;

    // Copies the record's axes; false for a null record.
    virtual bool Init(const C3DNodeControllerInit* record);
    virtual void Release() {}
    virtual bool Update(float time);

    // World position of the object.
    virtual PrPoint3 GetPosition() const = 0;
    // Translate(point - GetPosition()).
    virtual void MoveTo(const PrPoint3& point);
    // TranslateLocal(vector).
    virtual void Move(const PrPoint3& vector);
    // By a displacement given in world space.
    virtual void Translate(const PrPoint3& vector) = 0;
    // By a displacement given in the object's own frame.
    virtual void TranslateLocal(const PrPoint3& vector) = 0;
    virtual void RotateAxis1(float angle);
    // RotateVector(angle, axis[index]); an index above 2 is ignored.
    virtual void RotateAxis(float angle, int index);
    // About an axis of the object's own frame.
    virtual void RotateVector(float angle, const PrPoint3& axis) = 0;
    virtual void RotateWorldAxis1(float angle);
    // RotateWorldVector(angle, axis[index]); an index above 2 is ignored.
    virtual void RotateWorldAxis(float angle, int index);
    // About an axis given in world space.
    virtual void RotateWorldVector(float angle, const PrPoint3& axis) = 0;
    virtual void RotateAxis2(float angle);
    virtual void RotateAxis0(float angle);
    virtual void RotateWorldAxis2(float angle);
    virtual void RotateWorldAxis0(float angle);
    // RotateWorldAxis2.
    virtual void Yaw(float angle);
    // RotateAxis0.
    virtual void Pitch(float angle);
    // RotateAxis1.
    virtual void Roll(float angle);
    // Ignored below 0.
    virtual void SetScale(float scale) = 0;
    virtual void MoveRight(float distance);
    virtual void MoveForward(float distance);
    // Yaw.
    virtual void Turn(float angle);
    // Pitch.
    virtual void Tilt(float angle);
    // Turns axis 1 towards a world point, keeping axis 2 as close to up as it can.
    virtual void LookAt(const PrPoint3& point) = 0;
    virtual void Advance(float distance);
    virtual void MoveBackward(float distance);

    const PrPoint3& GetAxis(int index) const { return m_akAxes[index < 0 || index > 2 ? 0 : index]; }

protected:
    PrPoint3 m_akAxes[3] = {PrPoint3(1.0f, 0.0f, 0.0f), PrPoint3(0.0f, 1.0f, 0.0f), PrPoint3(0.0f, 0.0f, 1.0f)};
};

namespace Gb {

class C3DNodeController : public Sdk::C3DNodeController {
    SDK_DECLARE_CLASS(C3DNodeController)
public:
    // Source name of the controller's log lines.
    static constexpr const char* kLogSource = "Sdk/3d/Gb/GbNodeController";

    C3DNodeController() = default;
    ~C3DNodeController() override = default;

    // Copies the axes; false for a record that is not the engine layer's.
    // Stores the object; a camera is refused with the warning "Unsupported
    // controlled object" (and still stored until Release).
    bool Init(const Sdk::C3DNodeControllerInit* record) override;
    // Forgets the object.
    void Release() override;
    // Updates the object and its parent's bound at the time; true.
    bool Update(float time) override;

    // Without an object the working operations do nothing (GetPosition: zero).
    PrPoint3 GetPosition() const override;
    void Translate(const PrPoint3& vector) override;
    void TranslateLocal(const PrPoint3& vector) override;
    void RotateVector(float angle, const PrPoint3& axis) override;
    // The angle is first brought into -2 pi .. 2 pi.
    void RotateWorldVector(float angle, const PrPoint3& axis) override;
    void SetScale(float scale) override;
    // Nothing when the point is (nearly) the object's own position.
    void LookAt(const PrPoint3& point) override;

    PrAVObject* GetObject() const { return m_pObject; }

private:
    // The local rotation that gives the object the world rotation.
    void SetWorldRotation(const PrMatrix3& world);

    PrAVObject* m_pObject = nullptr;
};

} // namespace Gb
} // namespace Sdk
