#pragma once
// The kit's 3D camera: wraps an engine camera.
//
// Sdk::C3DCamera sets the view from the record's configuration node: near
// 0.1, far 1000 and aspect ratio 4/3 unless the node's "Frustum" child holds
// "Near" / "Far" or its "AspectRatio" child holds a pair (a, b) with b > 0
// (the ratio a / b). The vertical field of view is always 60 degrees.
//
// Sdk::Gb::C3DCamera inserts a pivot node between the engine camera and its
// parent, so that a node controller on the pivot moves and turns the camera
// (pivot axis 0 right, axis 1 the view direction, axis 2 up) while the
// camera keeps its world orientation. The camera's former local transform is
// saved and put back by Restore, which also takes the pivot node out again.
// Init sets the engine-wide camera limits: minimum near distance 0.01 and
// maximum far-to-near ratio 16384.
//
// The engine camera is held without counting: the caller keeps it alive
// while the kit camera holds it.

#include <memory>

#include "Sdk/3d/3DInit.h"
#include "engine3d/main/PrMath.h"

class PrCamera;
class PrNode;

namespace Sdk {

class C3DCamera : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(C3DCamera)
public:
    static constexpr float kDefaultNear = 0.1f;
    static constexpr float kDefaultFar = 1000.0f;
    static constexpr float kDefaultAspectRatio = 1.3333334f;
    // Half the height of the view at distance 1: 1 / sqrt(3) (60 degrees).
    static constexpr float kHalfViewHeight = 0.57735026f;

    C3DCamera() = default;
    virtual ~C3DCamera() = default;

    // The frustum set-up from the record's node; false for a record that is
    // not a camera record.
    virtual bool Init(const C3DInit* record);
    virtual void Release() {}
    // Release, then Init.
    virtual bool Reinit(const C3DInit* record);
    // Two hooks for derived cameras; true here.
    virtual bool Hook1(void* argument);
    virtual bool Hook2(void* argument);

    // Left/right from the ratio, top/bottom from the fixed field of view.
    virtual void SetAspectRatio(float ratio) = 0;
    virtual void SetFar(float distance) = 0;
    virtual void SetNear(float distance) = 0;
    // (right - left) / (top - bottom); 0 for a frustum of no height.
    virtual float GetAspectRatio() const = 0;
    virtual float GetFar() const = 0;
    virtual float GetNear() const = 0;
};

namespace Gb {

class C3DCamera : public Sdk::C3DCamera {
    SDK_DECLARE_CLASS(C3DCamera)
public:
    static constexpr float kMinNearPlaneDistance = 0.01f;
    static constexpr float kMaxFarNearRatio = 16384.0f;

    C3DCamera();
    // Frees the saved transform; the scene is left as it is (call Release
    // first to take the pivot node out).
    ~C3DCamera() override;

    // False (and nothing changed) for a record that is not the engine
    // layer's, without a camera, or for a camera without a parent; else the
    // pivot node is inserted and the frustum set up. A camera held from an
    // earlier Init is restored first (no update), so pivots never stack.
    bool Init(const Sdk::C3DInit* record) override;
    // Restore(0).
    void Release() override;
    // Restore at the record's time, then Init.
    bool Reinit(const Sdk::C3DInit* record) override;

    // Without a camera these do nothing (the getters answer 0). Every change
    // goes through the camera's clamped frustum setter.
    void SetAspectRatio(float ratio) override;
    void SetFar(float distance) override;
    void SetNear(float distance) override;
    float GetAspectRatio() const override;
    float GetFar() const override;
    float GetNear() const override;

    // Takes the pivot node out (the camera back under the pivot's parent, its
    // saved local transform back) when the camera still sits under it; the
    // parent is updated at the time when it is not negative. Then the camera
    // is forgotten.
    virtual void Restore(float time);

    // The held camera's parent (the pivot node once Init has run), or null.
    PrNode* GetPivotNode() const;
    PrCamera* GetCamera() const { return m_pCamera; }

private:
    struct SSavedTransform {
        PrMatrix3 m_kRotate;
        PrPoint3 m_kTranslate;
    };

    std::unique_ptr<SSavedTransform> m_pSaved;
    PrCamera* m_pCamera = nullptr;
    // The pivot node this camera inserted (not counted; the scene owns it).
    PrNode* m_pPivot = nullptr;
};

} // namespace Gb
} // namespace Sdk
