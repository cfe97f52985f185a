// Render-target manager.
#include "Gfx/Win32/DX9RenderTargetMgr.h"

#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

namespace Gfx::Win32 {

using namespace Dev;

bool CDX9RenderTarget::Restore() {
    Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    Factory* factory = GetDirect3D();
    if (!device || !factory) return false;
    const uint32_t adapter = m_pkRenderer->GetAdapter(), type = m_pkRenderer->GetDeviceType();
    const uint32_t adapterFormat = m_pkRenderer->GetDisplayFormat();
    if (Failed(factory->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                          m_uiColorFormat)))
        return false;
    Ref<Texture> color, depth;
    const bool colorMade = Succeeded(device->CreateTexture(m_uiWidth, m_uiHeight, m_uiLevels, D3DUSAGE_RENDERTARGET,
                                                           m_uiColorFormat, D3DPOOL_DEFAULT, color.Put()));
    // A depth format that cannot be a depth surface leaves the target without depth.
    bool depthUsable = false;
    if (colorMade && m_bHasDepth &&
        Succeeded(factory->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                             m_uiDepthFormat))) {
        depthUsable = true;
        if (m_bDepthAsTexture)
            device->CreateTexture(m_uiWidth, m_uiHeight, 1, D3DUSAGE_DEPTHSTENCIL, m_uiDepthFormat, D3DPOOL_DEFAULT,
                                  depth.Put());
    }
    if (colorMade) {
        if (m_bDepthAsTexture && depth) {
            Ref<Surface> depthSurface;
            depth->GetSurfaceLevel(0, depthSurface.Put());
            const PrDX9DeviceDesc* desc = m_pkRenderer->GetDeviceDesc();
            m_pkTarget.reset(PrDX9TextureRenderTarget::CreateSharedDepth(
                color.Get(), depthSurface.Get(), desc ? desc->GetFormatInfo(adapterFormat) : nullptr, true));
        } else {
            m_pkTarget.reset(PrDX9TextureRenderTarget::Create(
                color.Get(), m_bHasDepth && depthUsable ? m_uiDepthFormat : D3DFMT_UNKNOWN, device));
        }
    }
    if (color && m_pkTarget) {
        // The engine's wrapper takes over a reference of its own when it
        // accepts the device texture.
        auto wrap = [this](PrPointer<PrTexture>& engine, Texture* d3d) {
            d3d->AddRef();
            bool taken;
            if (engine) {
                taken = m_pkRenderer->AttachD3DTexture(engine, d3d);
            } else {
                engine = m_pkRenderer->CreateTextureFromD3D(d3d);
                taken = engine != nullptr;
            }
            if (!taken) d3d->Release();
        };
        if (depth) wrap(m_spDepthTexture, depth.Get());
        if (m_bWrapColor) wrap(m_spColorTexture, color.Get());
    }
    m_spD3DColor = std::move(color);
    m_spD3DDepth = std::move(depth);
    return true;
}

void CDX9RenderTarget::Invalidate() {
    m_spD3DColor.Reset();
    m_spD3DDepth.Reset();
    if (m_pkTarget && m_pkRenderer && m_pkRenderer->GetCurrentRenderTarget() == m_pkTarget.get())
        m_pkRenderer->SetRenderTarget(nullptr);
    m_pkTarget.reset();
    if (m_pkRenderer) {
        if (m_spColorTexture) m_pkRenderer->PurgeTextureData(m_spColorTexture);
        if (m_spDepthTexture) m_pkRenderer->PurgeTextureData(m_spDepthTexture);
    }
}

void CDX9RenderTarget::Destroy() {
    Invalidate();
    m_spColorTexture = nullptr;
    m_spDepthTexture = nullptr;
}

void CDX9RenderTarget::ReleaseTarget() {
    Destroy();
    if (m_pkManager) m_pkManager->Remove(this);
}

bool CDX9RenderTarget::CopyFromSurface(PrDX9RenderTarget* source, uint32_t filter) {
    Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    if (!m_pkTarget || !device) return false;
    Ref<Surface> from;
    if (source && source->GetColorSurface())
        from = Ref<Surface>::Share(source->GetColorSurface());
    else if (Failed(device->GetRenderTarget(0, from.Put())) || !from)
        return false;
    return Succeeded(device->StretchRect(from.Get(), nullptr, m_pkTarget->GetColorSurface(), nullptr, filter));
}

void CDX9RenderTarget::GetHalfTexelSize(float out[2]) const {
    out[0] = out[1] = 0.0f;
    if (!m_pkTarget || !m_pkTarget->GetWidth() || !m_pkTarget->GetHeight()) return;
    out[0] = 0.5f / static_cast<float>(m_pkTarget->GetWidth());
    out[1] = 0.5f / static_cast<float>(m_pkTarget->GetHeight());
}

// ---------------------------------------------------------------------------

bool CDX9RenderTargetMgr::SetRenderer(PrDX9Renderer* renderer) {
    m_pkRenderer = renderer;
    return renderer != nullptr;
}

CDX9RenderTarget* CDX9RenderTargetMgr::CreateTarget(uint32_t width, uint32_t height, uint32_t colorFormat,
                                                    uint32_t depthFormat, bool wrapColor, bool hasDepth,
                                                    bool depthAsTexture, uint32_t levels) {
    auto* target = new CDX9RenderTarget;
    target->m_pkManager = this;
    target->m_uiWidth = width;
    target->m_uiHeight = height;
    target->m_uiColorFormat = colorFormat;
    target->m_uiDepthFormat = depthFormat;
    target->m_bWrapColor = wrapColor;
    target->m_bHasDepth = hasDepth;
    target->m_bDepthAsTexture = depthAsTexture;
    target->m_uiLevels = levels;
    target->m_pkRenderer = m_pkRenderer;
    if (target->Restore() && target->m_pkTarget) {
        m_kTargets.push_back(target);
        return target;
    }
    target->Destroy();
    delete target;
    return nullptr;
}

void CDX9RenderTargetMgr::SetDeviceLost(bool lost) {
    for (CDX9RenderTarget* target : m_kTargets) {
        if (lost)
            target->Invalidate();
        else
            target->Restore();
    }
}

void CDX9RenderTargetMgr::ReleaseAll() {
    for (CDX9RenderTarget* target : m_kTargets) {
        target->m_pkManager = nullptr;
        target->Destroy();
        delete target;
    }
    m_kTargets.clear();
    m_pkRenderer = nullptr;
}

} // namespace Gfx::Win32
