#pragma once
// Device data of engine textures. Source textures and source cube maps become
// managed textures in the format their preferences choose from the device's
// tables; rendered textures and rendered cube maps own default-pool
// render-target textures and the targets that draw into them (rebuilt after
// every device reset). PrDX9TextureManager hands the drawing code the device
// texture of any engine texture, making the data on first use.

#include <cstdint>
#include <memory>

#include "engine3d/dx9renderer/PrDX9RenderTarget.h"
#include "engine3d/dx9renderer/PrDX9TextureFormats.h"
#include "engine3d/main/PrTexture.h"
#include "platform/Device/Device.h"

class PrDX9Renderer;
class PrDX9RenderedTextureData;
class PrDX9SourceTextureData;
class PrRenderedCubeMap;
class PrRenderedTexture;
class PrSourceCubeMap;

class PrDX9TextureData : public PrTexture::RendererData {
public:
    PrDX9TextureData(PrTexture* texture, PrDX9Renderer* renderer);
    // The render-state cache forgets the device texture.
    ~PrDX9TextureData() override;

    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }
    virtual Dev::BaseTexture* GetD3DTexture() const = 0;
    bool HasTexture() const { return GetD3DTexture() != nullptr; }
    const PrDX9TextureFormatEntry& GetFormat() const { return m_kFormat; }
    uint32_t GetFormatIndex() const { return m_kFormat.m_uiIndex; }
    uint32_t GetLevels() const { return m_uiLevels; }
    bool GetError() const { return m_bError; }
    bool GetMipmaps() const { return m_bMipmaps; }
    virtual PrDX9RenderedTextureData* AsRenderedData() { return nullptr; }
    virtual PrDX9SourceTextureData* AsSourceData() { return nullptr; }
    virtual PrDX9RenderTarget* GetRenderTarget() const { return nullptr; }

protected:
    // Drops the device texture from the render-state cache (before release).
    void ForgetDeviceTexture(Dev::BaseTexture* texture);

    PrTexture* m_pkTexture;
    PrDX9Renderer* m_pkRenderer;
    PrDX9TextureFormatEntry m_kFormat;
    uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiLevels = 0;
    bool m_bError = false;
    bool m_bMipmaps = false;
};

// Device texture of a source texture.
class PrDX9SourceTextureData : public PrDX9TextureData {
public:
    // A source cube map gets cube-map data. Null when no device texture can
    // be had at all; images that cannot be used show error images instead.
    static PrDX9SourceTextureData* Create(PrSourceTexture* texture, PrDX9Renderer* renderer);
    ~PrDX9SourceTextureData() override;

    Dev::BaseTexture* GetD3DTexture() const override { return m_spTexture.Get(); }
    PrDX9SourceTextureData* AsSourceData() override { return this; }
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetSkippedLevels() const { return m_uiSkipped; }
    // Uploads the texture's pixels again when their revision (or their
    // palette) changed since the last upload; error images and textures
    // without pixels are never updated. True when something was uploaded.
    virtual bool Update();
    uint32_t GetPixelRevision() const { return m_uiRevision; }

    Dev::Ref<Dev::Texture> m_spTexture;
    // The error image shown instead of the texture's own (0: none).
    uint32_t m_uiErrorCode = 0;

protected:
    using PrDX9TextureData::PrDX9TextureData;
    bool CreateSurf(const PrPixelData& pixels);
    bool CopyDataToSurface(const PrPixelData& pixels);
    // Whether the source's palette is another object or revision than the
    // kept one; keeps the source's palette and revision.
    bool TakePalette(PrPalette* palette);

    uint32_t m_uiSize = 0;
    uint32_t m_uiSkipped = 0;
    // Revision of the source pixels last uploaded.
    uint32_t m_uiRevision = 0;
    PrPointer<PrPalette> m_spPalette;
    uint32_t m_uiPaletteRevision = 0;
};

// Copies one image level into a locked surface (DXT levels by block rows).
void PrDX9CopyLevel(const PrPixelData& pixels, uint32_t level, const Dev::LockedRect& locked, uint32_t surfaceHeight,
                    uint32_t d3dFormat);

// Device cube texture of a source cube map.
class PrDX9SourceCubeMapData : public PrDX9SourceTextureData {
public:
    static PrDX9SourceCubeMapData* Create(PrSourceCubeMap* cubeMap, PrDX9Renderer* renderer);
    ~PrDX9SourceCubeMapData() override;
    Dev::BaseTexture* GetD3DTexture() const override { return m_spCubeTexture.Get(); }
    // The error code of each face (0: its own image).
    uint32_t GetFaceError(uint32_t face) const { return face < 6 ? m_auiFaceErrors[face] : 0; }
    // As for plain textures, face by face: faces whose revision is unchanged
    // (and no palette change) are skipped.
    bool Update() override;

    Dev::Ref<Dev::CubeTexture> m_spCubeTexture;

private:
    using PrDX9SourceTextureData::PrDX9SourceTextureData;
    // Copies the converted levels of one face into the cube texture.
    bool CopyFace(uint32_t face, const PrPixelData& pixels);
    uint32_t m_auiFaceErrors[6] = {};
    uint32_t m_auiFaceRevisions[6] = {};
};
using PrDX9CubeMapData = PrDX9SourceCubeMapData;

// Device texture and target of a rendered texture.
class PrDX9RenderedTextureData : public PrDX9TextureData {
public:
    static PrDX9RenderedTextureData* Create(PrRenderedTexture* texture, PrDX9Renderer* renderer);
    ~PrDX9RenderedTextureData() override;
    Dev::BaseTexture* GetD3DTexture() const override { return m_spTexture.Get(); }
    PrDX9RenderedTextureData* AsRenderedData() override { return this; }
    PrDX9RenderTarget* GetRenderTarget() const override { return m_pkTarget.get(); }
    // Whether the target draws into this texture (any face of a cube map).
    virtual bool OwnsTarget(const PrDX9RenderTarget* target) const { return target && target == m_pkTarget.get(); }

    Dev::Ref<Dev::Texture> m_spTexture;
    std::unique_ptr<PrDX9TextureRenderTarget> m_pkTarget;

protected:
    using PrDX9TextureData::PrDX9TextureData;
};

// Device cube texture of a rendered cube map: one target per face, all six
// sharing face 0's depth surface.
class PrDX9RenderedCubeMapData : public PrDX9RenderedTextureData {
public:
    static PrDX9RenderedCubeMapData* Create(PrRenderedCubeMap* cubeMap, PrDX9Renderer* renderer);
    ~PrDX9RenderedCubeMapData() override;
    Dev::BaseTexture* GetD3DTexture() const override { return m_spCubeTexture.Get(); }
    // The target of the cube map's current face.
    PrDX9RenderTarget* GetRenderTarget() const override;
    bool OwnsTarget(const PrDX9RenderTarget* target) const override;
    PrDX9TextureRenderTarget* GetFaceTarget(uint32_t face) const {
        return face < 6 ? m_apkFaces[face].get() : nullptr;
    }

    Dev::Ref<Dev::CubeTexture> m_spCubeTexture;

private:
    using PrDX9RenderedTextureData::PrDX9RenderedTextureData;
    std::unique_ptr<PrDX9TextureRenderTarget> m_apkFaces[6];
};

// A device texture made elsewhere, wrapped as texture data (it takes over
// the caller's reference).
class PrDX9Direct3DTextureData : public PrDX9TextureData {
public:
    // Null for a null texture or a palettised format.
    static PrDX9Direct3DTextureData* Create(PrTexture* texture, PrDX9Renderer* renderer, Dev::BaseTexture* d3dTexture);
    ~PrDX9Direct3DTextureData() override;
    Dev::BaseTexture* GetD3DTexture() const override { return m_spTexture.Get(); }

private:
    using PrDX9TextureData::PrDX9TextureData;
    Dev::Ref<Dev::BaseTexture> m_spTexture;
};

// An engine texture whose device texture was made elsewhere; its size is its
// data's.
class PrDX9Direct3DTexture : public PrTexture {
    PrDeclareRTTI(PrDX9Direct3DTexture)
public:
    // Preferences "default": layout 6, mipmaps 2, alpha 3.
    PrDX9Direct3DTexture() = default;
    uint32_t GetWidth() const override { return GetRendererData() ? GetRendererData()->GetWidth() : 0; }
    uint32_t GetHeight() const override { return GetRendererData() ? GetRendererData()->GetHeight() : 0; }
};

class PrDX9TextureManager {
public:
    explicit PrDX9TextureManager(PrDX9Renderer* renderer) : m_pkRenderer(renderer) {}
    // The device texture of a texture, its data made first when it has none
    // (source textures only). created: the data was made now; mipmapped: it
    // has more than one level.
    Dev::BaseTexture* PrepareTexture(PrTexture* texture, bool& created, bool& mipmapped);
    // Makes the data; false for rendered data without a device texture.
    bool PrecacheTexture(PrTexture* texture);
    // The data's texture format index (14 when none).
    uint32_t GetFormatIndex(PrTexture* texture);

private:
    PrDX9Renderer* m_pkRenderer;
};
