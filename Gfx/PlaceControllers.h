#pragma once
// Markers on the pitch (path segments, pass and throw arrows): a small model
// placed at one point and turned toward another, optionally stretched to
// reach it. Both controllers do their work whenever their target updates.

#include <cstdint>
#include <memory>

#include "anim/Interfaces.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrTimeController.h"

class PrAVObject;

namespace Gfx {

class CObject;
class CObjectInit;

// Places, turns and stretches its target from a start point toward an end point.
class CPrScaleController : public PrTimeController {
    PrDeclareRTTI(CPrScaleController)
public:
    enum : int32_t { AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4 };

    CPrScaleController() = default;
    void SetStart(float x, float y, float z) { m_kStart = {x, y, z}; }
    void SetEnd(float x, float y, float z) { m_kEnd = {x, y, z}; }
    void SetReferenceLength(float length) { m_fReferenceLength = length; }
    void SetAxisMask(int32_t mask) { m_iAxisMask = mask; }
    const PrPoint3& GetStart() const { return m_kStart; }
    const PrPoint3& GetEnd() const { return m_kEnd; }
    float GetReferenceLength() const { return m_fReferenceLength; }
    int32_t GetAxisMask() const { return m_iAxisMask; }

    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;

private:
    PrPoint3 m_kStart{0.0f, 0.0f, 0.0f};
    PrPoint3 m_kEnd{0.0f, 0.0f, 0.0f};
    float m_fReferenceLength = 1.0f;
    int32_t m_iAxisMask = AXIS_Y;
};

// Places and turns its target from a start point toward an end point.
class CPrTranslateController : public PrTimeController {
    PrDeclareRTTI(CPrTranslateController)
public:
    CPrTranslateController() = default;
    void SetStart(float x, float y, float z) { m_kStart = {x, y, z}; }
    void SetEnd(float x, float y, float z) { m_kEnd = {x, y, z}; }
    const PrPoint3& GetStart() const { return m_kStart; }
    const PrPoint3& GetEnd() const { return m_kEnd; }

    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;

private:
    PrPoint3 m_kStart{0.0f, 0.0f, 0.0f};
    PrPoint3 m_kEnd{0.0f, 0.0f, 0.0f};
};

// The rotation that turns a model's -Y axis from start toward end (horizontal
// direction only); the horizontal distance is returned in length.
PrMatrix3 PlaceOrientation(const PrPoint3& start, const PrPoint3& end, float& length);
// Writes a world rotation and position into the target's local transform
// (through the inverse of its parent's world transform when it has a parent).
void PlaceTarget(PrAVObject* target, const PrMatrix3& rotation, const PrPoint3& position);

// One arrow model driven by a scale controller.
class CArrowController {
public:
    CArrowController();
    virtual ~CArrowController();
    CArrowController(const CArrowController&) = delete;
    CArrowController& operator=(const CArrowController&) = delete;

    bool Create();
    bool Init() { return Create(); }
    bool Load(const CObjectInit& init);
    void SetStart(float x, float y, float z);
    void SetEnd(float x, float y, float z);
    void Release();

    CPrScaleController* GetController() const { return m_spController; }
    CObject* GetModel() const { return m_pModel.get(); }

    // The largest -y over every vertex of every geometry below the object.
    static float MeasureLength(PrAVObject* root);

private:
    void DropModel();

    PrPointer<CPrScaleController> m_spController;
    std::unique_ptr<CObject> m_pModel;
};

// Lets the animation system aim at any scene object.
class PrTargetInterface : public Anim::ITargetInterface {
public:
    explicit PrTargetInterface(PrAVObject* object) : m_pkObject(object) {}
    // The object's world translation.
    const PrPoint3* GetPosition() override;
    // Always (0, 0, 0).
    PrPoint3* GetVelocity(PrPoint3* out) override;

    PrAVObject* GetObject() const { return m_pkObject; }

private:
    PrAVObject* m_pkObject = nullptr;
};

} // namespace Gfx
