#include "engine3d/dx9renderer/PrDX9RenderTarget.h"

#include "engine3d/dx9renderer/PrDX9Descriptions.h"

using namespace Dev;

namespace {
struct PrDX9Binding {
    Surface* colour[4] = {nullptr, nullptr, nullptr, nullptr};
    Surface* depth = nullptr;
    uint32_t simultaneous = 1;
    bool independent = false;
    bool limitsSet = false;
};
PrDX9Binding g_kPrDX9Binding;
} // namespace

void PrDX9RenderTarget::ReleaseSurfaces() {
    // A surface going away leaves the binding record, so that a new surface
    // made at the same address is never taken for it.
    for (Surface*& bound : g_kPrDX9Binding.colour)
        if (bound && bound == m_spColor.Get()) bound = nullptr;
    if (g_kPrDX9Binding.depth && g_kPrDX9Binding.depth == m_spDepth.Get()) g_kPrDX9Binding.depth = nullptr;
    m_spDepth.Reset();
    m_spColor.Reset();
}

void PrDX9RenderTarget::ClearBinding(uint32_t index) {
    if (index < 4) g_kPrDX9Binding.colour[index] = nullptr;
}
void PrDX9RenderTarget::ClearDepthBinding() { g_kPrDX9Binding.depth = nullptr; }
Surface* PrDX9RenderTarget::GetBound(uint32_t index) { return index < 4 ? g_kPrDX9Binding.colour[index] : nullptr; }
void PrDX9RenderTarget::SetLimits(uint32_t simultaneousTargets, bool independentBitDepths) {
    g_kPrDX9Binding.simultaneous = simultaneousTargets;
    g_kPrDX9Binding.independent = independentBitDepths;
    g_kPrDX9Binding.limitsSet = true;
}
uint32_t PrDX9RenderTarget::GetSimultaneousTargets() { return g_kPrDX9Binding.simultaneous; }

PrImageFormat PrDX9RenderTarget::FormatFromD3D(uint32_t format) {
    using Bump = PrImageFormat::BumpTag;
    switch (format) {
    case D3DFMT_R8G8B8: return PrImageFormat(0xFF0000, 0xFF00, 0xFF, 0, 24);
    case D3DFMT_A8R8G8B8: return PrImageFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 32);
    case D3DFMT_X8R8G8B8: return PrImageFormat(0xFF0000, 0xFF00, 0xFF, 0, 32);
    case D3DFMT_R5G6B5: return PrImageFormat(0xF800, 0x7E0, 0x1F, 0, 16);
    case D3DFMT_X1R5G5B5: return PrImageFormat(0x7C00, 0x3E0, 0x1F, 0, 16);
    case D3DFMT_A1R5G5B5: return PrImageFormat(0x7C00, 0x3E0, 0x1F, 0x8000, 16);
    case D3DFMT_A4R4G4B4: return PrImageFormat(0xF00, 0xF0, 0xF, 0xF000, 16);
    case D3DFMT_R3G3B2: return PrImageFormat(0xE0, 0x1C, 0x3, 0, 8);
    case D3DFMT_A8: return PrImageFormat(0, 0, 0, 0xFF, 8);
    case D3DFMT_A8R3G3B2: return PrImageFormat(0xE0, 0x1C, 0x3, 0xFF00, 16);
    case D3DFMT_X4R4G4B4: return PrImageFormat(0xF00, 0xF0, 0xF, 0, 16);
    case D3DFMT_A2B10G10R10: return PrImageFormat(0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u, 32);
    case D3DFMT_A8B8G8R8: return PrImageFormat(0xFF, 0xFF00, 0xFF0000, 0xFF000000u, 32);
    case D3DFMT_X8B8G8R8: return PrImageFormat(0xFF, 0xFF00, 0xFF0000, 0, 32);
    case D3DFMT_G16R16: return PrImageFormat(0xFFFF0000u, 0xFFFF, 0, 0, 32);
    case D3DFMT_A2R10G10B10: return PrImageFormat(0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u, 32);
    case D3DFMT_L8: return PrImageFormat(0, 0, 0xFF, 0, 8);
    case D3DFMT_A8L8: return PrImageFormat(0, 0, 0xFF, 0xFF00, 16);
    case D3DFMT_A4L4: return PrImageFormat(0, 0, 0xF, 0xF0, 8);
    case D3DFMT_L16: return PrImageFormat(0, 0, 0xFFFF, 0, 16);
    case D3DFMT_P8: return PrImageFormat(false, 8);
    case D3DFMT_V8U8: return PrImageFormat(Bump{}, 0xFF, 0xFF00, 0, 16);
    case D3DFMT_L6V5U5: return PrImageFormat(Bump{}, 0x1F, 0x3E0, 0xFC00, 16);
    case D3DFMT_X8L8V8U8: return PrImageFormat(Bump{}, 0xFF, 0xFF00, 0xFF0000, 32);
    case D3DFMT_DXT1: return PrImageFormat::PD_DXT1;
    case D3DFMT_DXT3: return PrImageFormat::PD_DXT3;
    case D3DFMT_DXT5: return PrImageFormat::PD_DXT5;
    default: return PrImageFormat(PrImageFormat::PIXFMT_RENDERER, FormatBitsPerPixel(format));
    }
}

bool PrDX9RenderTarget::IsCompatibleWith(uint32_t index) const {
    Surface* bound = GetBound(index);
    if (!bound) return true;
    SurfaceDesc desc;
    if (Failed(bound->GetDesc(&desc)) || desc.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    if (desc.Width != m_uiWidth || desc.Height != m_uiHeight) return false;
    if (g_kPrDX9Binding.independent) return true;
    return FormatBitsPerPixel(desc.Format) == m_kFormat.GetBitsPerPixel();
}

bool PrDX9RenderTarget::Bind(Device* device, uint32_t index) {
    if ((!m_spColor && !m_spDepth) || index >= g_kPrDX9Binding.simultaneous || index >= 4) return false;
    if (m_spColor.Get() != g_kPrDX9Binding.colour[index]) {
        if (index == 0) {
            for (uint32_t i = 1; i < 4; ++i)
                if (!IsCompatibleWith(i)) return false;
        } else if (!IsCompatibleWith(0)) {
            return false;
        }
        if (Failed(device->SetRenderTarget(index, m_spColor.Get()))) return false;
        g_kPrDX9Binding.colour[index] = m_spColor.Get();
    }
    if (index != 0) return true;
    if (m_spDepth.Get() != g_kPrDX9Binding.depth) {
        if (Failed(device->SetDepthStencilSurface(m_spDepth.Get()))) return false;
        g_kPrDX9Binding.depth = m_spDepth.Get();
    }
    return true;
}

PrDX9ImplicitRenderTarget* PrDX9ImplicitRenderTarget::Create(Device* device, const PresentParameters& params) {
    auto* target = new PrDX9ImplicitRenderTarget;
    target->m_kParams = params;
    target->m_spDevice = Ref<Device>::Share(device);
    if (!target->AcquireSurfaces()) {
        delete target;
        return nullptr;
    }
    return target;
}

bool PrDX9ImplicitRenderTarget::AcquireSurfaces() {
    if (Failed(m_spDevice->GetRenderTarget(0, m_spColor.Put()))) return false;
    SurfaceDesc desc;
    if (Failed(m_spColor->GetDesc(&desc))) {
        m_spColor.Reset();
        return false;
    }
    m_uiWidth = desc.Width;
    m_uiHeight = desc.Height;
    m_kFormat = FormatFromD3D(desc.Format);
    if (Failed(m_spDevice->GetDepthStencilSurface(m_spDepth.Put()))) m_spDepth.Reset();
    return true;
}

bool PrDX9ImplicitRenderTarget::Display() { return m_spDevice && Succeeded(m_spDevice->Present()); }

void PrDX9ImplicitRenderTarget::ReleaseSurfaces() {
    m_spDevice.Reset();
    PrDX9RenderTarget::ReleaseSurfaces();
}

bool PrDX9ImplicitRenderTarget::RecreateAfterReset(Device* device) {
    PrDX9RenderTarget::ReleaseSurfaces();
    ClearBinding(0);
    ClearDepthBinding();
    m_spDevice = Ref<Device>::Share(device);
    return AcquireSurfaces();
}

bool PrDX9TextureRenderTarget::TakeColorSurface(Surface* surface) {
    m_spColor = Ref<Surface>::Share(surface);
    SurfaceDesc desc;
    if (!surface || Failed(surface->GetDesc(&desc))) return false;
    m_uiWidth = desc.Width;
    m_uiHeight = desc.Height;
    m_kFormat = FormatFromD3D(desc.Format);
    return true;
}

PrDX9TextureRenderTarget* PrDX9TextureRenderTarget::Create(Texture* texture, uint32_t depthStencilFormat,
                                                           Device* device) {
    if (!texture || !device) return nullptr;
    auto* target = new PrDX9TextureRenderTarget;
    target->m_spTexture = Ref<BaseTexture>::Share(texture);
    Ref<Surface> colour;
    if (Failed(texture->GetSurfaceLevel(0, colour.Put())) || !target->TakeColorSurface(colour.Get())) {
        delete target;
        return nullptr;
    }
    if (depthStencilFormat &&
        Failed(device->CreateDepthStencilSurface(target->m_uiWidth, target->m_uiHeight, depthStencilFormat,
                                                 D3DMULTISAMPLE_NONE, 0, true, target->m_spDepth.Put())))
        target->m_spDepth.Reset();
    return target;
}

PrDX9TextureRenderTarget* PrDX9TextureRenderTarget::CreateSharedDepth(Texture* texture, Surface* depthSurface,
                                                                      const PrDX9DeviceDesc::DisplayFormatInfo* info,
                                                                      bool windowed) {
    if (!texture) return nullptr;
    auto* target = new PrDX9TextureRenderTarget;
    target->m_spTexture = Ref<BaseTexture>::Share(texture);
    Ref<Surface> colour;
    SurfaceDesc colourDesc;
    if (Failed(texture->GetSurfaceLevel(0, colour.Put())) || !target->TakeColorSurface(colour.Get()) ||
        Failed(colour->GetDesc(&colourDesc))) {
        delete target;
        return nullptr;
    }
    SurfaceDesc depthDesc;
    if (depthSurface && info && Succeeded(depthSurface->GetDesc(&depthDesc)) &&
        info->IsDepthStencilCompatible(windowed, colourDesc.Format, depthDesc.Format) &&
        depthDesc.Width >= target->m_uiWidth && depthDesc.Height >= target->m_uiHeight)
        target->m_spDepth = Ref<Surface>::Share(depthSurface);
    return target;
}

PrDX9TextureRenderTarget* PrDX9TextureRenderTarget::CreateCubeFace(CubeTexture* cube, uint32_t face,
                                                                   const PrDX9TextureRenderTarget* firstFace,
                                                                   Device* device) {
    if (!cube || !device) return nullptr;
    auto* target = new PrDX9TextureRenderTarget;
    target->m_spTexture = Ref<BaseTexture>::Share(cube);
    Ref<Surface> colour;
    if (Failed(cube->GetCubeMapSurface(face, 0, colour.Put())) || !target->TakeColorSurface(colour.Get())) {
        delete target;
        return nullptr;
    }
    if (firstFace && firstFace->m_spDepth) {
        target->m_spDepth = Ref<Surface>::Share(firstFace->m_spDepth.Get());
    } else if (Failed(device->CreateDepthStencilSurface(target->m_uiWidth, target->m_uiHeight, D3DFMT_D16,
                                                        D3DMULTISAMPLE_NONE, 0, true, target->m_spDepth.Put()))) {
        target->m_spDepth.Reset();
    }
    return target;
}

void PrDX9TextureRenderTarget::ReleaseSurfaces() {
    m_spTexture.Reset();
    PrDX9RenderTarget::ReleaseSurfaces();
}
