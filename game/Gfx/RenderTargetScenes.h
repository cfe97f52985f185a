#pragma once
// KR::Win32::C3DSceneRTManager and KR::Win32::C3DSceneRT: the small live 3-D
// scenes of the menus (a model with its own camera and dressed figures on
// named slot nodes), each drawn every frame into an off-screen texture that
// a GUI window shows. The manager owns every scene, in creation order.
//
// Here: the manager's set-up and tear-down and the scene list. Building a
// scene (model, camera, figures, view) comes with the menu figures; the
// skill decoration that ends every character build lives with the
// character model builder.

#include <cstdint>
#include <string>

namespace KR {

class CRenderer;

namespace Win32 {

class C3DSceneRT {
public:
    C3DSceneRT() = default;
    virtual ~C3DSceneRT() = default;
    C3DSceneRT(const C3DSceneRT&) = delete;
    C3DSceneRT& operator=(const C3DSceneRT&) = delete;

    // The scene root handed to the engine's geometry precache and shader
    // set-up (nothing to do for a scene without a model).
    virtual bool PrecacheGeometry() { return true; }
    virtual bool SetupShaders() { return true; }

    C3DSceneRT* GetNext() const { return m_pNext; }
    C3DSceneRT* GetPrevious() const { return m_pPrevious; }

private:
    friend class C3DSceneRTManager;
    C3DSceneRT* m_pNext = nullptr;
    C3DSceneRT* m_pPrevious = nullptr;
};

class C3DSceneRTManager {
public:
    C3DSceneRTManager() = default;
    virtual ~C3DSceneRTManager();
    C3DSceneRTManager(const C3DSceneRTManager&) = delete;
    C3DSceneRTManager& operator=(const C3DSceneRTManager&) = delete;

    // Stores the renderer with an empty list; true.
    virtual bool Init(CRenderer* renderer);
    // Destroys every scene, the last created first, and forgets the renderer.
    virtual void DestroyAll();

    // Appends a scene (owned from then on) at the end of the list.
    void Append(C3DSceneRT* scene);
    // Takes a scene out of the list (the caller owns it again); false when
    // it is not listed.
    bool Unlink(C3DSceneRT* scene);
    C3DSceneRT* GetFirst() const { return m_pFirst; }
    size_t GetCount() const;
    CRenderer* GetRenderer() const { return m_pRenderer; }

private:
    CRenderer* m_pRenderer = nullptr;
    C3DSceneRT* m_pFirst = nullptr;
};

} // namespace Win32
} // namespace KR
