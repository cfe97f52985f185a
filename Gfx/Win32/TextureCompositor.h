#pragma once
// Gfx::Win32::CTextureD3D and Gfx::Win32::CTextureCompositor (least form):
// a CPU-side image (32-bit pixels, bytes blue, green, red, alpha, with its
// mip chain) loaded from an image file, tinted through a mask and saved as
// DDS, and the compositor that copies rectangles of layer images (kept by
// file name) into one new texture, level by level.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PrDX9Renderer;

namespace Gfx::Win32 {

// One layer of a composition (bottom layer first).
struct LayerDesc {
    std::string m_strFile;
    // Left, right, top, bottom as fractions of the result; null: the
    // source's pixel rectangle.
    const float* m_pDestination = nullptr;
    // The layer's image takes part in sizing the result.
    bool m_bSizesResult = true;
    float m_fLeft = 0.0f, m_fRight = 1.0f, m_fTop = 0.0f, m_fBottom = 1.0f;
    int32_t m_iSkipLevels = 0;
};

class CTextureD3D {
public:
    explicit CTextureD3D(PrDX9Renderer* renderer = nullptr) : m_pRenderer(renderer) {}
    virtual ~CTextureD3D() = default;

    // Level 0 of the file, after skipping the given number of top levels of
    // a file that has them. False, the texture empty, when it cannot be read.
    virtual bool LoadFromFile(const std::string& path, int32_t skipLevels);
    // An uncompressed 32-bit DDS (A8R8G8B8) with the full mip chain; false
    // without pixels or when the file cannot be written.
    virtual bool SaveToFile(const std::string& path) const;
    virtual int32_t GetWidth() const { return m_iWidth; }
    virtual int32_t GetHeight() const { return m_iHeight; }
    // Tints blue, green and red through the mask's channels (alpha kept):
    // a mask byte 0 leaves the channel; else the channel is overlaid with
    // clamp(((c - 128) x m) >> 8, -128, 127) + 128. False, nothing changed,
    // when the sizes differ or either texture is empty.
    virtual bool Tint(const CTextureD3D& mask, const float colour[3]);
    // The source's pixels in place of this texture's. False, nothing
    // changed, when the sizes differ or either texture is empty.
    virtual bool CopyFrom(const CTextureD3D& source);
    // The source alpha-blended over this texture: each of blue, green, red
    // becomes (source - this) x source alpha / 255 + this, truncated; alpha
    // the larger of the two. False, nothing changed, as for CopyFrom.
    virtual bool BlendFrom(const CTextureD3D& source);
    void Reset();
    bool IsLoaded() const { return !m_kPixels.empty(); }
    PrDX9Renderer* GetRenderer() const { return m_pRenderer; }
    int32_t GetSkipLevels() const { return m_iSkipLevels; }
    std::vector<uint8_t>& GetPixels() { return m_kPixels; }
    const std::vector<uint8_t>& GetPixels() const { return m_kPixels; }
    // A texture of that size from pixels (B, G, R, A per texel); the lower
    // levels are made from it.
    void SetPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels);
    // The mip chain: level 0 is GetPixels; each further level half the size
    // (at least 1), a box filter of the one above (rebuilt from level 0).
    size_t GetLevelCount() const { return m_kLevels.size() + (IsLoaded() ? 1 : 0); }
    int32_t GetLevelWidth(size_t level) const;
    int32_t GetLevelHeight(size_t level) const;
    std::vector<uint8_t>* GetLevelPixels(size_t level);
    const std::vector<uint8_t>* GetLevelPixels(size_t level) const;
    void BuildMipChain();

    // The overlay of two bytes.
    static uint8_t Overlay(uint8_t a, uint8_t b);

private:
    PrDX9Renderer* m_pRenderer = nullptr;
    std::vector<uint8_t> m_kPixels;
    std::vector<std::vector<uint8_t>> m_kLevels;  // levels 1 ..
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iSkipLevels = 0;
};

class CTextureCompositor {
public:
    explicit CTextureCompositor(PrDX9Renderer* renderer) : m_pRenderer(renderer) {}
    virtual ~CTextureCompositor() { ClearCache(); }
    CTextureCompositor(const CTextureCompositor&) = delete;
    CTextureCompositor& operator=(const CTextureCompositor&) = delete;

    // The image of a layer file, loaded once per skip level (null, and
    // remembered, when it cannot be loaded).
    CTextureD3D* GetLayerTexture(const std::string& file, int32_t skipLevels);
    // A new texture (the caller's) holding the layers' rectangles: the size
    // of the largest sizing layer, a full mip chain, each level copied from
    // the layer's matching level where both rectangles are at least 4 x 4
    // pixels and lie inside their images (later layers overwrite earlier
    // ones). False, out untouched, without a loaded layer.
    bool Compose(const std::vector<LayerDesc>& layers, std::unique_ptr<CTextureD3D>& out);
    // Deletes every cached image.
    void ClearCache() { m_kCache.clear(); }
    size_t GetCacheSize() const { return m_kCache.size(); }
    PrDX9Renderer* GetRenderer() const { return m_pRenderer; }

private:
    PrDX9Renderer* m_pRenderer = nullptr;
    std::map<std::string, std::unique_ptr<CTextureD3D>> m_kCache;
};

} // namespace Gfx::Win32
