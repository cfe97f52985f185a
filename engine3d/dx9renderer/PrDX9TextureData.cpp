#include "engine3d/dx9renderer/PrDX9TextureData.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrRenderedTexture.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrImageConverter.h"

using namespace Dev;

namespace {

bool PrDX9TextureSideOk(uint32_t v) { return v && !(v & (v - 1)); }

// The converter that turns images into device formats when the current one
// cannot (the plain converter only copies equal formats).
PrImageConverter* PrDX9TextureConverter() {
    static PrPointer<PrImageConverter> converter = new PrDevImageConverter;
    return converter;
}

// The table entry of a source image and the converter that can reach it:
// the current converter's format test first, then the developer converter's.
const PrDX9TextureFormatEntry* PrDX9ChooseWithConverters(const PrImageFormat& source,
                                                         const PrTexture::FormatPrefs& prefs,
                                                         const PrDX9TextureFormatTable& table,
                                                         PrImageConverter*& converter) {
    converter = PrImageConverter::GetCurrent();
    if (converter)
        if (const PrDX9TextureFormatEntry* entry = PrDX9ChooseTextureFormat(source, prefs, table, converter))
            return entry;
    converter = PrDX9TextureConverter();
    return PrDX9ChooseTextureFormat(source, prefs, table, converter);
}

PrPointer<PrPixelData> PrDX9ConvertImage(PrImageConverter* converter, PrPixelData* pixels, const PrImageFormat& target,
                                         bool mipmap) {
    if (!pixels) return nullptr;
    if (pixels->GetPixelFormat() == target && (!mipmap || pixels->GetNumMipmapLevels() > 1)) return pixels;
    PrPointer<PrPixelData> converted;
    if (converter) converted = converter->ConvertPixelData(pixels, target, nullptr, mipmap);
    if (!converted && converter != PrDX9TextureConverter())
        converted = PrDX9TextureConverter()->ConvertPixelData(pixels, target, nullptr, mipmap);
    return converted;
}

bool PrDX9WantsMipmaps(const PrTexture::FormatPrefs& prefs) {
    // The engine-wide mipmap-by-default flag is off.
    return prefs.m_eMipMapped == PrTexture::YES;
}

} // namespace

// ---------------------------------------------------------------------------
// Common base

PrDX9TextureData::PrDX9TextureData(PrTexture* texture, PrDX9Renderer* renderer)
    : m_pkTexture(texture), m_pkRenderer(renderer) {
    m_kFormat.m_kFormat = PrImageFormat(false, 8);
    m_kFormat.m_uiIndex = 0;
    m_kFormat.m_uiD3DFormat = 0;
}

PrDX9TextureData::~PrDX9TextureData() = default;

void PrDX9TextureData::ForgetDeviceTexture(BaseTexture* texture) {
    if (texture && m_pkRenderer && m_pkRenderer->GetRenderState()) m_pkRenderer->GetRenderState()->RemoveTexture(texture);
}

void PrDX9CopyLevel(const PrPixelData& pixels, uint32_t level, const LockedRect& locked, uint32_t surfaceHeight,
                    uint32_t d3dFormat) {
    const PrImageFormat& format = pixels.GetPixelFormat();
    const uint32_t width = pixels.GetWidth(level);
    uint32_t rows = std::min(pixels.GetHeight(level), surfaceHeight);
    uint32_t rowBytes = width * (format.GetBitsPerPixel() / 8);
    uint32_t pitch = static_cast<uint32_t>(locked.Pitch);
    if (d3dFormat == D3DFMT_DXT1 || d3dFormat == D3DFMT_DXT3 || d3dFormat == D3DFMT_DXT5) {
        // Each group of four rows carries one row of 4 x 4 blocks.
        rows = (rows + 3) & ~3u;
        pitch /= 4;
        rowBytes = d3dFormat == D3DFMT_DXT1 ? ((width + 3) / 2) & ~1u : (width + 3) & ~3u;
    }
    const uint8_t* from = pixels.GetPixels(level);
    auto* to = static_cast<uint8_t*>(locked.pBits);
    if (!from || !to) return;
    if (pitch == rowBytes) {
        std::memcpy(to, from, static_cast<size_t>(rowBytes) * rows);
        return;
    }
    const uint32_t copy = std::min(pitch, rowBytes);
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(to + static_cast<size_t>(row) * pitch, from + static_cast<size_t>(row) * rowBytes, copy);
}

// ---------------------------------------------------------------------------
// Source textures

PrDX9SourceTextureData* PrDX9SourceTextureData::Create(PrSourceTexture* texture, PrDX9Renderer* renderer) {
    if (!texture || !renderer || !renderer->GetD3DDevice()) return nullptr;
    if (auto* cube = PrObject::CastTo<PrSourceCubeMap>(texture)) return PrDX9SourceCubeMapData::Create(cube, renderer);
    const PrDX9TextureFormatTable& table = renderer->GetTextureFormats(PrDX9TextureFormatTable::PLAIN);
    const PrTexture::FormatPrefs& prefs = texture->GetFormatPreferences();
    std::unique_ptr<PrDX9SourceTextureData> data(new PrDX9SourceTextureData(texture, renderer));

    // Images are always read through the engine's readers: a texture that
    // asks to be loaded straight into the device is read the same way.
    PrPointer<PrPixelData> pixels = texture->GetSourcePixelData();
    if (!pixels && !texture->GetFileName().empty()) {
        texture->ReadImage();
        pixels = texture->GetSourcePixelData();
    }
    uint32_t error = 0;
    const PrDX9TextureFormatEntry* entry = nullptr;
    PrImageConverter* converter = nullptr;
    if (!pixels) {
        error = PrDX9Renderer::ERROR_NO_PIXEL_DATA;
    } else if (!PrDX9TextureSideOk(pixels->GetWidth(0)) || !PrDX9TextureSideOk(pixels->GetHeight(0))) {
        error = PrDX9Renderer::ERROR_NOT_POWER_OF_TWO;
    } else if (!(entry = PrDX9ChooseWithConverters(pixels->GetPixelFormat(), prefs, table, converter))) {
        error = PrDX9Renderer::ERROR_NO_FORMAT;
    }
    bool mipmap = PrDX9WantsMipmaps(prefs);
    PrPointer<PrPixelData> converted;
    if (!error) {
        converted = PrDX9ConvertImage(converter, pixels, entry->m_kFormat, mipmap);
        if (!converted) error = PrDX9Renderer::ERROR_NO_FORMAT;
    }
    if (error) {
        // The error image in the table's default format.
        entry = table.GetDefault();
        if (!entry) return nullptr;
        mipmap = false;
        converted = PrDX9ConvertImage(PrImageConverter::GetCurrent(), PrTexture::GetErrorImage(texture, error),
                                      entry->m_kFormat, false);
        if (!converted) converted = table.GetDefaultImage();
        if (!converted) return nullptr;
        data->m_bError = true;
        data->m_uiErrorCode = error;
    }
    data->m_kFormat = *entry;
    data->m_bMipmaps = mipmap;
    if (!data->CreateSurf(*converted)) return nullptr;
    data->CopyDataToSurface(*converted);
    if (!error) {
        data->m_uiRevision = pixels->GetRevision();
        data->TakePalette(pixels->GetPalette());
    }
    data->m_uiSize = converted->GetTotalSizeInBytes();
    return data.release();
}

bool PrDX9SourceTextureData::TakePalette(PrPalette* palette) {
    const uint32_t revision = palette ? palette->GetRevision() : 0;
    const bool changed = palette != m_spPalette.Get() || revision != m_uiPaletteRevision;
    m_spPalette = palette;
    m_uiPaletteRevision = revision;
    return changed;
}

bool PrDX9SourceTextureData::Update() {
    auto* source = PrObject::CastTo<PrSourceTexture>(m_pkTexture);
    PrPixelData* pixels = source ? source->GetSourcePixelData() : nullptr;
    if (m_bError || !pixels || !m_spTexture) return false;
    const bool paletteChanged = TakePalette(pixels->GetPalette());
    if (pixels->GetRevision() == m_uiRevision && !paletteChanged) return false;
    PrPointer<PrPixelData> converted =
        PrDX9ConvertImage(PrImageConverter::GetCurrent(), pixels, m_kFormat.m_kFormat, m_bMipmaps);
    if (!converted) return false;
    m_uiRevision = pixels->GetRevision();
    const uint32_t skipped = std::min(m_uiSkipped, std::max(converted->GetNumMipmapLevels(), 1u) - 1);
    if (std::max(converted->GetWidth(0) >> skipped, 1u) != m_uiWidth ||
        std::max(converted->GetHeight(0) >> skipped, 1u) != m_uiHeight ||
        std::max(converted->GetNumMipmapLevels(), 1u) - skipped != m_uiLevels) {
        // Another size or level count: the device texture is made anew.
        ForgetDeviceTexture(m_spTexture.Get());
        m_spTexture.Reset();
        if (!CreateSurf(*converted)) return false;
    }
    m_uiSize = converted->GetTotalSizeInBytes();
    return CopyDataToSurface(*converted);
}

PrDX9SourceTextureData::~PrDX9SourceTextureData() { ForgetDeviceTexture(m_spTexture.Get()); }

bool PrDX9SourceTextureData::CreateSurf(const PrPixelData& pixels) {
    const uint32_t levels = std::max(pixels.GetNumMipmapLevels(), 1u);
    m_uiSkipped = std::min(PrDX9Renderer::GetMipmapSkipLevel(), levels - 1);
    m_uiWidth = std::max(pixels.GetWidth(0) >> m_uiSkipped, 1u);
    m_uiHeight = std::max(pixels.GetHeight(0) >> m_uiSkipped, 1u);
    m_uiLevels = levels - m_uiSkipped;
    return Succeeded(m_pkRenderer->GetD3DDevice()->CreateTexture(m_uiWidth, m_uiHeight, m_uiLevels, 0,
                                                                 m_kFormat.m_uiD3DFormat, D3DPOOL_MANAGED,
                                                                 m_spTexture.Put()));
}

bool PrDX9SourceTextureData::CopyDataToSurface(const PrPixelData& pixels) {
    if (!m_spTexture) return false;
    for (uint32_t level = 0; level < m_uiLevels && level < m_spTexture->GetLevelCount(); ++level) {
        SurfaceDesc desc;
        LockedRect locked;
        if (Failed(m_spTexture->GetLevelDesc(level, &desc)) ||
            Failed(m_spTexture->LockRect(level, &locked, nullptr, 0)))
            return false;
        PrDX9CopyLevel(pixels, level + m_uiSkipped, locked, desc.Height, m_kFormat.m_uiD3DFormat);
        m_spTexture->UnlockRect(level);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Source cube maps

PrDX9SourceCubeMapData* PrDX9SourceCubeMapData::Create(PrSourceCubeMap* cubeMap, PrDX9Renderer* renderer) {
    const PrDX9TextureFormatTable& cubeTable = renderer->GetTextureFormats(PrDX9TextureFormatTable::CUBE);
    if (cubeTable.IsEmpty()) return nullptr;
    std::unique_ptr<PrDX9SourceCubeMapData> data(new PrDX9SourceCubeMapData(cubeMap, renderer));
    constexpr uint32_t FACES = PrSourceCubeMap::FACES;
    PrPointer<PrPixelData> faces[FACES];
    uint32_t firstValid = FACES;  // the first usable face
    for (uint32_t f = 0; f < FACES; ++f) {
        PrPointer<PrPixelData> face = cubeMap->GetFacePixelData(f);
        if (!face && !cubeMap->GetFaceFileName(f).empty()) {
            cubeMap->SetCurrentFace(f);
            cubeMap->ReadFaceImage();
            face = cubeMap->GetFacePixelData(f);
        }
        uint32_t error = 0;
        if (!face) {
            error = PrDX9Renderer::ERROR_NO_PIXEL_DATA;
        } else if (face->GetWidth(0) != face->GetHeight(0) || !PrDX9TextureSideOk(face->GetWidth(0))) {
            error = PrDX9Renderer::ERROR_NOT_POWER_OF_TWO;
        } else if (firstValid < FACES) {
            const PrPixelData& first = *faces[firstValid];
            if (face->GetWidth(0) != first.GetWidth(0) || face->GetNumMipmapLevels() != first.GetNumMipmapLevels())
                error = PrDX9Renderer::ERROR_NOT_POWER_OF_TWO;
            else if (face->GetPixelFormat() != first.GetPixelFormat())
                error = PrDX9Renderer::ERROR_NO_IMAGE;
        }
        if (error) {
            data->m_auiFaceErrors[f] = error;
        } else {
            faces[f] = face;
            data->m_auiFaceRevisions[f] = face->GetRevision();
            if (firstValid == FACES) firstValid = f;
        }
    }

    PrImageConverter* converter = nullptr;
    const PrDX9TextureFormatEntry* entry =
        firstValid < FACES ? PrDX9ChooseWithConverters(faces[firstValid]->GetPixelFormat(),
                                                       cubeMap->GetFormatPreferences(), cubeTable, converter)
                           : nullptr;
    const bool mipmap = PrDX9WantsMipmaps(cubeMap->GetFormatPreferences()) && renderer->GetMipmapCubeMaps();
    PrPointer<PrPixelData> converted[FACES];
    bool anyError = false;
    if (!entry) {
        // Nothing fits: every face shows the error image in the plain default.
        entry = renderer->GetTextureFormats(PrDX9TextureFormatTable::PLAIN).GetDefault();
        if (!entry) return nullptr;
        for (uint32_t f = 0; f < FACES; ++f) data->m_auiFaceErrors[f] = PrDX9Renderer::ERROR_NO_IMAGE;
        anyError = true;
    } else {
        for (uint32_t f = 0; f < FACES; ++f) {
            if (data->m_auiFaceErrors[f]) {
                anyError = true;
                continue;
            }
            converted[f] = PrDX9ConvertImage(converter, faces[f], entry->m_kFormat, mipmap);
            if (!converted[f]) {
                data->m_auiFaceErrors[f] = 0x80000004u;
                anyError = true;
            }
        }
    }
    if (anyError) {
        // One bad face shows the error image on all six.
        for (uint32_t f = 0; f < FACES; ++f)
            if (!data->m_auiFaceErrors[f]) data->m_auiFaceErrors[f] = PrDX9Renderer::ERROR_NO_IMAGE;
        PrPointer<PrPixelData> errorImage =
            PrDX9ConvertImage(PrImageConverter::GetCurrent(),
                              PrTexture::GetErrorImage(cubeMap, PrDX9Renderer::ERROR_NO_IMAGE), entry->m_kFormat, false);
        if (!errorImage) return nullptr;
        for (auto& face : converted) face = errorImage;
        data->m_bError = true;
        data->m_uiErrorCode = PrDX9Renderer::ERROR_NO_IMAGE;
    }
    data->m_kFormat = *entry;
    data->m_bMipmaps = mipmap;
    const uint32_t edge = converted[0]->GetWidth(0);
    const uint32_t levels = renderer->GetMipmapCubeMaps() ? converted[0]->GetNumMipmapLevels() : 1;
    if (Failed(renderer->GetD3DDevice()->CreateCubeTexture(edge, levels, 0, entry->m_uiD3DFormat, D3DPOOL_MANAGED,
                                                           data->m_spCubeTexture.Put())))
        return nullptr;
    data->m_uiWidth = data->m_uiHeight = edge;
    data->m_uiLevels = levels;
    data->m_uiSize = 0;
    for (uint32_t f = 0; f < FACES; ++f) {
        data->m_uiSize += converted[f]->GetTotalSizeInBytes();
        if (!data->CopyFace(f, *converted[f])) {
            data->m_spCubeTexture.Reset();
            return nullptr;
        }
    }
    if (!anyError) data->TakePalette(faces[0]->GetPalette());
    return data.release();
}

bool PrDX9SourceCubeMapData::CopyFace(uint32_t face, const PrPixelData& pixels) {
    for (uint32_t level = 0; level < m_uiLevels; ++level) {
        SurfaceDesc desc;
        LockedRect locked;
        if (Failed(m_spCubeTexture->GetLevelDesc(level, &desc)) ||
            Failed(m_spCubeTexture->LockRect(face, level, &locked, nullptr, 0)))
            return false;
        PrDX9CopyLevel(pixels, level, locked, desc.Height, m_kFormat.m_uiD3DFormat);
        m_spCubeTexture->UnlockRect(face, level);
    }
    return true;
}

bool PrDX9SourceCubeMapData::Update() {
    auto* cubeMap = PrObject::CastTo<PrSourceCubeMap>(m_pkTexture);
    if (m_bError || !cubeMap || !m_spCubeTexture) return false;
    const bool paletteChanged = TakePalette(cubeMap->GetFacePixelData(0) ? cubeMap->GetFacePixelData(0)->GetPalette()
                                                                          : nullptr);
    bool uploaded = false;
    for (uint32_t f = 0; f < PrSourceCubeMap::FACES; ++f) {
        PrPixelData* face = cubeMap->GetFacePixelData(f);
        if (!face || (face->GetRevision() == m_auiFaceRevisions[f] && !paletteChanged)) continue;
        // A face that no longer fits the cube texture keeps what it shows.
        if (face->GetWidth(0) != m_uiWidth || face->GetHeight(0) != m_uiHeight) continue;
        PrPointer<PrPixelData> converted =
            PrDX9ConvertImage(PrImageConverter::GetCurrent(), face, m_kFormat.m_kFormat, m_bMipmaps);
        if (!converted || converted->GetNumMipmapLevels() < m_uiLevels) continue;
        m_auiFaceRevisions[f] = face->GetRevision();
        uploaded = CopyFace(f, *converted) || uploaded;
    }
    return uploaded;
}

PrDX9SourceCubeMapData::~PrDX9SourceCubeMapData() { ForgetDeviceTexture(m_spCubeTexture.Get()); }

// ---------------------------------------------------------------------------
// Rendered textures and cube maps

PrDX9RenderedTextureData* PrDX9RenderedTextureData::Create(PrRenderedTexture* texture, PrDX9Renderer* renderer) {
    Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!texture || !device) return nullptr;
    const PrDX9TextureFormatEntry* entry = PrDX9ChooseRenderedFormat(
        texture->GetFormatPreferences(), renderer->GetTextureFormats(PrDX9TextureFormatTable::RENDER_TARGET));
    if (!entry) return nullptr;
    std::unique_ptr<PrDX9RenderedTextureData> data(new PrDX9RenderedTextureData(texture, renderer));
    data->m_kFormat = *entry;
    data->m_uiWidth = texture->GetWidth();
    data->m_uiHeight = texture->GetHeight();
    data->m_uiLevels = 1;
    if (Failed(device->CreateTexture(data->m_uiWidth, data->m_uiHeight, 1, D3DUSAGE_RENDERTARGET, entry->m_uiD3DFormat,
                                     D3DPOOL_DEFAULT, data->m_spTexture.Put())))
        return nullptr;
    // The depth format of the bound depth surface, else the best match of the colour format.
    uint32_t depthFormat = renderer->GetTargetDepthFormat(entry->m_uiIndex);
    Ref<Surface> depth;
    SurfaceDesc desc;
    if (Succeeded(device->GetDepthStencilSurface(depth.Put())) && depth && Succeeded(depth->GetDesc(&desc)))
        depthFormat = desc.Format;
    data->m_pkTarget.reset(PrDX9TextureRenderTarget::Create(data->m_spTexture.Get(), depthFormat, device));
    if (!data->m_pkTarget) return nullptr;
    return data.release();
}

PrDX9RenderedTextureData::~PrDX9RenderedTextureData() {
    ForgetDeviceTexture(m_spTexture.Get());
    if (m_pkTarget) m_pkTarget->ReleaseSurfaces();
}

PrDX9RenderedCubeMapData* PrDX9RenderedCubeMapData::Create(PrRenderedCubeMap* cubeMap, PrDX9Renderer* renderer) {
    Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!cubeMap || !device) return nullptr;
    const PrDX9TextureFormatEntry* entry =
        PrDX9ChooseRenderedFormat(cubeMap->GetFormatPreferences(),
                                  renderer->GetTextureFormats(PrDX9TextureFormatTable::RENDER_TARGET_CUBE));
    if (!entry) return nullptr;
    std::unique_ptr<PrDX9RenderedCubeMapData> data(new PrDX9RenderedCubeMapData(cubeMap, renderer));
    data->m_kFormat = *entry;
    data->m_uiWidth = data->m_uiHeight = cubeMap->GetWidth();
    data->m_uiLevels = 1;
    if (Failed(device->CreateCubeTexture(data->m_uiWidth, 1, D3DUSAGE_RENDERTARGET, entry->m_uiD3DFormat,
                                         D3DPOOL_DEFAULT, data->m_spCubeTexture.Put())))
        return nullptr;
    for (uint32_t face = 0; face < PrRenderedCubeMap::FACES; ++face) {
        data->m_apkFaces[face].reset(PrDX9TextureRenderTarget::CreateCubeFace(
            data->m_spCubeTexture.Get(), face, data->m_apkFaces[0].get(), device));
        if (!data->m_apkFaces[face]) return nullptr;
    }
    return data.release();
}

PrDX9RenderedCubeMapData::~PrDX9RenderedCubeMapData() {
    ForgetDeviceTexture(m_spCubeTexture.Get());
    for (auto& face : m_apkFaces)
        if (face) face->ReleaseSurfaces();
}

PrDX9RenderTarget* PrDX9RenderedCubeMapData::GetRenderTarget() const {
    auto* cubeMap = static_cast<PrRenderedCubeMap*>(m_pkTexture);
    return m_apkFaces[cubeMap ? cubeMap->GetCurrentFace() : 0].get();
}

bool PrDX9RenderedCubeMapData::OwnsTarget(const PrDX9RenderTarget* target) const {
    for (const auto& face : m_apkFaces)
        if (target && face.get() == target) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Wrapped device textures

PrImplementRTTI(PrDX9Direct3DTexture, PrTexture);

PrDX9Direct3DTextureData* PrDX9Direct3DTextureData::Create(PrTexture* texture, PrDX9Renderer* renderer,
                                                           BaseTexture* d3dTexture) {
    if (!texture || !d3dTexture) return nullptr;
    std::unique_ptr<PrDX9Direct3DTextureData> data(new PrDX9Direct3DTextureData(texture, renderer));
    data->m_uiLevels = d3dTexture->GetLevelCount();
    SurfaceDesc desc;
    Result described = D3D_OK;
    if (d3dTexture->GetType() == D3DRTYPE_TEXTURE)
        described = static_cast<Texture*>(d3dTexture)->GetLevelDesc(0, &desc);
    else if (d3dTexture->GetType() == D3DRTYPE_CUBETEXTURE)
        described = static_cast<CubeTexture*>(d3dTexture)->GetLevelDesc(0, &desc);
    else if (d3dTexture->GetType() == D3DRTYPE_VOLUMETEXTURE) {
        // A volume texture (the effects' lookup volumes): its top level's
        // width, height and format.
        VolumeDesc volume;
        described = static_cast<VolumeTexture*>(d3dTexture)->GetLevelDesc(0, &volume);
        desc.Format = volume.Format;
        desc.Width = volume.Width;
        desc.Height = volume.Height;
    } else
        return nullptr;
    if (Failed(described) || desc.Format == D3DFMT_P8 || desc.Format == D3DFMT_A8P8) return nullptr;
    data->m_uiWidth = desc.Width;
    data->m_uiHeight = desc.Height;
    data->m_kFormat.m_kFormat = PrDX9RenderTarget::FormatFromD3D(desc.Format);
    data->m_kFormat.m_uiD3DFormat = desc.Format;
    data->m_kFormat.m_uiIndex = PR_DX9_NO_TEXTURE_FORMAT;
    for (uint32_t index = 0; index < PR_DX9_TEXTURE_FORMATS; ++index) {
        PrImageFormat format;
        uint32_t d3dFormat = 0;
        if (PrDX9GetIndexFormat(index, format, d3dFormat) && d3dFormat == desc.Format) data->m_kFormat.m_uiIndex = index;
    }
    data->m_bMipmaps = data->m_uiLevels != 1;
    data->m_spTexture = Ref<BaseTexture>::Adopt(d3dTexture);
    return data.release();
}

PrDX9Direct3DTextureData::~PrDX9Direct3DTextureData() { ForgetDeviceTexture(m_spTexture.Get()); }

PrTexture* PrDX9Renderer::CreateTextureFromD3D(BaseTexture* d3dTexture) {
    if (!d3dTexture) return nullptr;
    auto* texture = new PrDX9Direct3DTexture;
    if (!AttachD3DTexture(texture, d3dTexture)) {
        PrPointer<PrDX9Direct3DTexture> drop = texture;
        return nullptr;
    }
    return texture;
}

bool PrDX9Renderer::AttachD3DTexture(PrTexture* texture, BaseTexture* d3dTexture) {
    auto* wrapper = PrObject::CastTo<PrDX9Direct3DTexture>(texture);
    if (!wrapper) return false;
    PrDX9Direct3DTextureData* data = PrDX9Direct3DTextureData::Create(wrapper, this, d3dTexture);
    if (!data) return false;
    wrapper->SetRendererData(std::unique_ptr<PrTexture::RendererData>(data));
    return true;
}

// ---------------------------------------------------------------------------
// Texture manager

BaseTexture* PrDX9TextureManager::PrepareTexture(PrTexture* texture, bool& created, bool& mipmapped) {
    created = mipmapped = false;
    if (!texture) return nullptr;
    auto* data = dynamic_cast<PrDX9TextureData*>(texture->GetRendererData());
    if (!data) {
        std::lock_guard<std::recursive_mutex> guard(m_pkRenderer->GetRendererDataLock());
        data = dynamic_cast<PrDX9TextureData*>(texture->GetRendererData());
        if (!data) {
            auto* source = PrObject::CastTo<PrSourceTexture>(texture);
            if (!source || !m_pkRenderer->CreateSourceTextureRendererData(source)) return nullptr;
            data = dynamic_cast<PrDX9TextureData*>(texture->GetRendererData());
            if (!data) return nullptr;
            created = true;
        }
    }
    if (PrDX9SourceTextureData* source = data->AsSourceData()) {
        // Textures that are not static get changed pixels uploaded again.
        auto* sourceTexture = PrObject::CastTo<PrSourceTexture>(texture);
        if (!created && sourceTexture && !sourceTexture->GetStatic()) {
            std::lock_guard<std::recursive_mutex> guard(m_pkRenderer->GetRendererDataLock());
            source->Update();
        }
    }
    mipmapped = data->GetLevels() > 1;
    return data->GetD3DTexture();
}

bool PrDX9TextureManager::PrecacheTexture(PrTexture* texture) {
    bool created = false, mipmapped = false;
    BaseTexture* device = PrepareTexture(texture, created, mipmapped);
    auto* data = texture ? dynamic_cast<PrDX9TextureData*>(texture->GetRendererData()) : nullptr;
    return data && (device || !data->AsRenderedData());
}

uint32_t PrDX9TextureManager::GetFormatIndex(PrTexture* texture) {
    if (!texture) return PR_DX9_NO_TEXTURE_FORMAT;
    if (!texture->GetRendererData()) PrecacheTexture(texture);
    auto* data = dynamic_cast<PrDX9TextureData*>(texture->GetRendererData());
    return data ? data->GetFormatIndex() : PR_DX9_NO_TEXTURE_FORMAT;
}

// ---------------------------------------------------------------------------
// Renderer operations on textures

bool PrDX9Renderer::FillTextureFormats() {
    Factory* factory = GetDirect3D();
    const uint32_t kinds[PrDX9TextureFormatTable::KINDS][2] = {{0, D3DRTYPE_TEXTURE},
                                                                {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE},
                                                                {0, D3DRTYPE_CUBETEXTURE},
                                                                {D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE}};
    for (uint32_t kind = 0; kind < PrDX9TextureFormatTable::KINDS; ++kind) {
        m_akTextureFormats[kind].Fill(factory, m_uiAdapter, m_uiDeviceType, m_uiDisplayFormat, kinds[kind][0],
                                      kinds[kind][1]);
        m_akTextureFormats[kind].ChooseDefault();
    }
    const PrDX9DeviceDesc::DisplayFormatInfo* info = m_pkDeviceDesc ? m_pkDeviceDesc->GetFormatInfo(m_uiDisplayFormat)
                                                                    : nullptr;
    for (uint32_t index = 0; index < PR_DX9_TEXTURE_FORMATS; ++index) {
        const PrDX9TextureFormatEntry* entry = m_akTextureFormats[PrDX9TextureFormatTable::RENDER_TARGET].Get(index);
        m_auiTargetDepthFormats[index] = entry && info ? info->FindDepthStencilFormat(entry->m_uiD3DFormat, 24, 8) : 0;
    }
    if (!m_pkTextureManager) m_pkTextureManager = std::make_unique<PrDX9TextureManager>(this);
    return m_akTextureFormats[PrDX9TextureFormatTable::PLAIN].GetDefault() != nullptr;
}

const PrImageFormat* PrDX9Renderer::FindClosestPixelFormat(const PrTexture::FormatPrefs& prefs) const {
    return PrDX9FindClosestPixelFormat(prefs, m_akTextureFormats[PrDX9TextureFormatTable::PLAIN]);
}

const PrImageFormat& PrDX9Renderer::GetDefaultPixelFormat() const {
    static const PrImageFormat none(PrImageFormat::PIXFMT_RENDERER, 0);
    return m_pkImplicitTarget ? m_pkImplicitTarget->GetPixelFormat() : none;
}

bool PrDX9Renderer::PrecacheTexture(PrTexture* texture) {
    return m_pkTextureManager && m_pkTextureManager->PrecacheTexture(texture);
}

bool PrDX9Renderer::PurgeAllTextureData() {
    PrTexture::ForEachTexture([this](PrTexture* texture) {
        if (texture->GetRendererData()) PurgeTextureData(texture);
    });
    return true;
}

bool PrDX9Renderer::CreateSourceTextureRendererData(PrSourceTexture* texture) {
    if (!texture || !m_spDevice) return false;
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    if (texture->GetRendererData()) return true;
    PrDX9SourceTextureData* data = PrDX9SourceTextureData::Create(texture, this);
    if (!data) return false;
    texture->SetRendererData(std::unique_ptr<PrTexture::RendererData>(data));
    return true;
}

bool PrDX9Renderer::CreateSourceCubeMapRendererData(PrSourceTexture* texture) {
    auto* cube = PrObject::CastTo<PrSourceCubeMap>(texture);
    if (!cube || !m_spDevice) return false;
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    if (cube->GetRendererData()) return true;
    PrDX9SourceCubeMapData* data = PrDX9SourceCubeMapData::Create(cube, this);
    if (!data) return false;
    cube->SetRendererData(std::unique_ptr<PrTexture::RendererData>(data));
    return true;
}

bool PrDX9Renderer::CreateRenderedTextureRendererData(PrRenderedTexture* texture) {
    if (!texture || !m_spDevice) return false;
    if (auto* cube = PrObject::CastTo<PrRenderedCubeMap>(texture)) return CreateRenderedCubeMapRendererData(cube);
    PrDX9RenderedTextureData* data = PrDX9RenderedTextureData::Create(texture, this);
    if (!data) return false;
    m_kRenderedTextures[texture] = data;
    texture->SetRendererData(std::unique_ptr<PrTexture::RendererData>(data));
    return true;
}

bool PrDX9Renderer::CreateRenderedCubeMapRendererData(PrRenderedCubeMap* cubeMap) {
    if (!cubeMap || !m_spDevice) return false;
    PrDX9RenderedCubeMapData* data = PrDX9RenderedCubeMapData::Create(cubeMap, this);
    if (!data) return false;
    m_kRenderedTextures[cubeMap] = data;
    cubeMap->SetRendererData(std::unique_ptr<PrTexture::RendererData>(data));
    return true;
}
