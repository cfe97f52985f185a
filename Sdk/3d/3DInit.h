#pragma once
// The kit's 3D initialisation records: every 3D object's Init takes one and
// refuses a record that is not of the kind it expects (class-descriptor test).

#include <cstdint>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

class PrAVObject;
class PrCamera;

namespace Sdk {

class CDataTree;
class CLog;
class C3DVideoMode;

class C3DInit : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(C3DInit)
public:
    C3DInit() = default;
    virtual ~C3DInit() = default;

    // The object's configuration node (may be null).
    const CDataTree* m_pNode = nullptr;
    // Cameras' time (0 for the others).
    float m_fTime = 0.0f;
};

// The renderer's record: video mode (not owned), window, the application's log.
class C3DRendererInit : public C3DInit {
    SDK_DECLARE_CLASS(C3DRendererInit)
public:
    C3DVideoMode* m_pVideoMode = nullptr;
    void* m_pWindow = nullptr;
    CLog* m_pLog = nullptr;
};

// Video-mode records answer the descriptor of the base record.
class C3DVideoModeInit : public C3DInit {};

// The camera's record: its node's "Frustum" ("Near", "Far") and "AspectRatio"
// children set the view; the time, when not negative, is the scene time the
// camera's parent is updated at.
class C3DCameraInit : public C3DInit {
    SDK_DECLARE_CLASS(C3DCameraInit)
};

// Three axes, the identity at the start (axis 0 right, 1 forward, 2 up in the
// controlled object's own frame), and the controlled object (not counted).
class C3DNodeControllerInit : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(C3DNodeControllerInit)
public:
    virtual ~C3DNodeControllerInit() = default;
    float m_afAxes[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    PrAVObject* m_pObject = nullptr;
};

namespace Gb {

// The engine renderer's record; its node is the "Gb" child of the game's
// renderer node.
class C3DRendererInit : public Sdk::C3DRendererInit {
    SDK_DECLARE_CLASS(C3DRendererInit)
public:
    uint32_t m_uiReserved = 0;
};

// The engine camera the kit camera wraps (not counted); it must have a parent.
class C3DCameraInit : public Sdk::C3DCameraInit {
    SDK_DECLARE_CLASS(C3DCameraInit)
public:
    PrCamera* m_pCamera = nullptr;
};

class C3DNodeControllerInit : public Sdk::C3DNodeControllerInit {
    SDK_DECLARE_CLASS(C3DNodeControllerInit)
};

} // namespace Gb
} // namespace Sdk
