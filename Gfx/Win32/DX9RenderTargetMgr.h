#pragma once
// Off-screen render targets of the render pipeline that survive device loss:
// every device object is dropped before a reset and rebuilt after it, while
// the engine textures that materials point to stay the same objects and are
// re-pointed at the new device textures.

#include <cstdint>
#include <list>
#include <memory>

#include "engine3d/dx9renderer/PrDX9RenderTarget.h"
#include "engine3d/main/PrTexture.h"
#include "platform/Device/Device.h"

class PrDX9Renderer;

namespace Gfx::Win32 {

class CDX9RenderTargetMgr;

struct CDX9RenderTarget {
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiColorFormat = Dev::D3DFMT_UNKNOWN;
    uint32_t m_uiDepthFormat = Dev::D3DFMT_UNKNOWN;
    uint32_t m_uiLevels = 1;
    bool m_bHasDepth = false;
    bool m_bDepthAsTexture = false;
    bool m_bWrapColor = true;
    PrDX9Renderer* m_pkRenderer = nullptr;
    std::unique_ptr<PrDX9TextureRenderTarget> m_pkTarget;  // what drawing selects
    PrPointer<PrTexture> m_spColorTexture;                 // while wrap colour is set; survives resets
    PrPointer<PrTexture> m_spDepthTexture;                 // while depth as texture is set; survives resets
    CDX9RenderTargetMgr* m_pkManager = nullptr;            // null while the manager tears down
    Dev::Ref<Dev::Texture> m_spD3DColor;
    Dev::Ref<Dev::Texture> m_spD3DDepth;

    // Creates the device objects (again); false when the colour format cannot
    // be a render target. Engine textures are re-pointed, or made once.
    bool Restore();
    // Drops the device objects and the engine textures' device data; the
    // engine textures stay.
    void Invalidate();
    // Invalidate, then drops the engine textures.
    void Destroy();
    // Destroy, then leaves the manager's list (the caller deletes the record).
    void ReleaseTarget();
    // Stretch-copies a whole surface (the buffer's colour surface, or the
    // device's current render target 0) onto the target.
    bool CopyFromSurface(PrDX9RenderTarget* source, uint32_t filter);
    // 0.5 / width and 0.5 / height of the target, {0, 0} without one.
    void GetHalfTexelSize(float out[2]) const;

    PrDX9TextureRenderTarget* GetTarget() const { return m_pkTarget.get(); }
    PrTexture* GetColorTexture() const { return m_spColorTexture; }
    PrTexture* GetDepthTexture() const { return m_spDepthTexture; }
};

class CDX9RenderTargetMgr {
public:
    CDX9RenderTargetMgr() = default;
    // Frees the list only.
    virtual ~CDX9RenderTargetMgr() = default;
    CDX9RenderTargetMgr(const CDX9RenderTargetMgr&) = delete;
    CDX9RenderTargetMgr& operator=(const CDX9RenderTargetMgr&) = delete;

    // False for none.
    bool SetRenderer(PrDX9Renderer* renderer);
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // A new listed target, or null when it cannot be made.
    CDX9RenderTarget* CreateTarget(uint32_t width, uint32_t height, uint32_t colorFormat, uint32_t depthFormat,
                                   bool wrapColor, bool hasDepth, bool depthAsTexture, uint32_t levels);
    // Invalidate (lost) or Restore every target in list order.
    void SetDeviceLost(bool lost);
    // Destroys and deletes every target; forgets the renderer.
    void ReleaseAll();
    void Remove(CDX9RenderTarget* target) { m_kTargets.remove(target); }
    const std::list<CDX9RenderTarget*>& GetTargets() const { return m_kTargets; }

private:
    PrDX9Renderer* m_pkRenderer = nullptr;
    std::list<CDX9RenderTarget*> m_kTargets;
};

} // namespace Gfx::Win32
