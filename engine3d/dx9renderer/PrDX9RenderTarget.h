#pragma once
// Render targets: a colour surface, an optional depth-stencil surface and the
// colour surface's pixel format. The implicit target is the device's own back
// buffer; texture targets draw into textures. Binding keeps a process-wide
// record of what each of the four target slots holds.

#include <cstdint>

#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/main/PrPixelData.h"
#include "platform/Device/Device.h"

class PrDX9RenderTarget {
public:
    virtual ~PrDX9RenderTarget() = default;
    virtual bool Display() { return true; }
    virtual void ReleaseSurfaces();

    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    Dev::Surface* GetColorSurface() const { return m_spColor.Get(); }
    Dev::Surface* GetDepthSurface() const { return m_spDepth.Get(); }
    const PrImageFormat& GetPixelFormat() const { return m_kFormat; }

    bool Bind(Dev::Device* device, uint32_t index);
    bool IsCompatibleWith(uint32_t index) const;

    // Process-wide binding record and limits.
    static void ClearBinding(uint32_t index);
    static void ClearDepthBinding();
    static Dev::Surface* GetBound(uint32_t index);
    static void SetLimits(uint32_t simultaneousTargets, bool independentBitDepths);
    static uint32_t GetSimultaneousTargets();

    // The engine description of a device format.
    static PrImageFormat FormatFromD3D(uint32_t format);

protected:
    uint32_t m_uiWidth = 0, m_uiHeight = 0;
    Dev::Ref<Dev::Surface> m_spColor;
    Dev::Ref<Dev::Surface> m_spDepth;
    PrImageFormat m_kFormat;
};

class PrDX9ImplicitRenderTarget : public PrDX9RenderTarget {
public:
    static PrDX9ImplicitRenderTarget* Create(Dev::Device* device, const Dev::PresentParameters& params);
    bool Display() override;
    void ReleaseSurfaces() override;
    bool ReleaseForReset() {
        ReleaseSurfaces();
        return true;
    }
    bool RecreateAfterReset(Dev::Device* device);
    Dev::PresentParameters& GetPresentParams() { return m_kParams; }

private:
    bool AcquireSurfaces();
    Dev::PresentParameters m_kParams;
    Dev::Ref<Dev::Device> m_spDevice;
};

class PrDX9TextureRenderTarget : public PrDX9RenderTarget {
public:
    static PrDX9TextureRenderTarget* Create(Dev::Texture* texture, uint32_t depthStencilFormat, Dev::Device* device);
    // A target sharing a depth surface made elsewhere: kept only when the
    // display format's description accepts it with the target's format and it
    // is at least as large as the target.
    static PrDX9TextureRenderTarget* CreateSharedDepth(Dev::Texture* texture, Dev::Surface* depthSurface,
                                                       const PrDX9DeviceDesc::DisplayFormatInfo* info, bool windowed);
    // One face of a cube texture; faces after the first share the first
    // face's depth surface, the first makes a D16 one.
    static PrDX9TextureRenderTarget* CreateCubeFace(Dev::CubeTexture* cube, uint32_t face,
                                                    const PrDX9TextureRenderTarget* firstFace, Dev::Device* device);
    void ReleaseSurfaces() override;

private:
    // Colour surface, size and format from a texture surface.
    bool TakeColorSurface(Dev::Surface* surface);
    Dev::Ref<Dev::BaseTexture> m_spTexture;
};
