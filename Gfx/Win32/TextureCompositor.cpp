#include "Gfx/Win32/TextureCompositor.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelData.h"

namespace Gfx::Win32 {

void CTextureD3D::Reset() {
    m_kPixels.clear();
    m_kLevels.clear();
    m_iWidth = m_iHeight = 0;
    m_iSkipLevels = 0;
}

void CTextureD3D::SetPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
    Reset();
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    m_iWidth = width;
    m_iHeight = height;
    m_kPixels = std::move(pixels);
    BuildMipChain();
}

int32_t CTextureD3D::GetLevelWidth(size_t level) const {
    return level < GetLevelCount() ? std::max(1, m_iWidth >> level) : 0;
}

int32_t CTextureD3D::GetLevelHeight(size_t level) const {
    return level < GetLevelCount() ? std::max(1, m_iHeight >> level) : 0;
}

std::vector<uint8_t>* CTextureD3D::GetLevelPixels(size_t level) {
    if (level >= GetLevelCount()) return nullptr;
    return level == 0 ? &m_kPixels : &m_kLevels[level - 1];
}

const std::vector<uint8_t>* CTextureD3D::GetLevelPixels(size_t level) const {
    if (level >= GetLevelCount()) return nullptr;
    return level == 0 ? &m_kPixels : &m_kLevels[level - 1];
}

void CTextureD3D::BuildMipChain() {
    m_kLevels.clear();
    if (!IsLoaded()) return;
    int32_t w = m_iWidth, h = m_iHeight;
    const std::vector<uint8_t>* up = &m_kPixels;
    while (w > 1 || h > 1) {
        const int32_t nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<uint8_t> down(static_cast<size_t>(nw) * nh * 4);
        for (int32_t y = 0; y < nh; ++y)
            for (int32_t x = 0; x < nw; ++x)
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const int32_t sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
                            sum += (*up)[(static_cast<size_t>(sy) * w + sx) * 4 + k];
                        }
                    down[(static_cast<size_t>(y) * nw + x) * 4 + k] = static_cast<uint8_t>(sum / 4);
                }
        m_kLevels.push_back(std::move(down));
        up = &m_kLevels.back();
        w = nw;
        h = nh;
    }
}

bool CTextureD3D::LoadFromFile(const std::string& path, int32_t skipLevels) {
    Reset();
    m_iSkipLevels = skipLevels;
    PrDevImageConverter converter;
    PrPointer<PrPixelData> image = converter.ReadImageFile(path, nullptr);
    if (!image) return false;
    PrPointer<PrPixelData> rgba = converter.ConvertPixelData(image, PrImageFormat::PD_RGBA32, nullptr, false);
    if (!rgba || rgba->GetNumMipmapLevels() == 0) return false;
    uint32_t level = static_cast<uint32_t>(std::max(0, skipLevels & 0x1F));
    if (level >= rgba->GetNumMipmapLevels()) level = 0;
    const uint32_t width = rgba->GetWidth(level);
    const uint32_t height = rgba->GetHeight(level);
    const uint8_t* source = rgba->GetPixels(level);
    if (source == nullptr || width == 0 || height == 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // R, G, B, A in memory to B, G, R, A.
        pixels[4 * i + 0] = source[4 * i + 2];
        pixels[4 * i + 1] = source[4 * i + 1];
        pixels[4 * i + 2] = source[4 * i + 0];
        pixels[4 * i + 3] = source[4 * i + 3];
    }
    m_iWidth = static_cast<int32_t>(width);
    m_iHeight = static_cast<int32_t>(height);
    m_kPixels = std::move(pixels);
    BuildMipChain();
    return true;
}

uint8_t CTextureD3D::Overlay(uint8_t a, uint8_t b) {
    if (a < 128) return static_cast<uint8_t>(std::min(255, (a * b) >> 7));
    return static_cast<uint8_t>(255 - std::min(255, ((255 - a) * (255 - b)) >> 7));
}

bool CTextureD3D::Tint(const CTextureD3D& mask, const float colour[3]) {
    if (!IsLoaded() || !mask.IsLoaded() || mask.m_iWidth != m_iWidth || mask.m_iHeight != m_iHeight) return false;
    // Blue, green, red bytes of the colour (given red, green, blue).
    const int c[3] = {static_cast<int>(colour[2] * 255.0f), static_cast<int>(colour[1] * 255.0f),
                      static_cast<int>(colour[0] * 255.0f)};
    const size_t texels = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
    for (size_t i = 0; i < texels; ++i)
        for (int k = 0; k < 3; ++k) {
            const int m = mask.m_kPixels[4 * i + k];
            if (m == 0) continue;
            const int b = std::clamp(((c[k] - 128) * m) >> 8, -128, 127) + 128;
            m_kPixels[4 * i + k] = Overlay(m_kPixels[4 * i + k], static_cast<uint8_t>(b));
        }
    BuildMipChain();
    return true;
}

bool CTextureD3D::CopyFrom(const CTextureD3D& source) {
    if (!IsLoaded() || !source.IsLoaded() || source.m_iWidth != m_iWidth || source.m_iHeight != m_iHeight)
        return false;
    if (&source == this) return true;
    m_kPixels = source.m_kPixels;
    BuildMipChain();
    return true;
}

bool CTextureD3D::BlendFrom(const CTextureD3D& source) {
    if (!IsLoaded() || !source.IsLoaded() || source.m_iWidth != m_iWidth || source.m_iHeight != m_iHeight)
        return false;
    const std::vector<uint8_t> top = source.m_kPixels;  // a copy: the source may be this texture
    const size_t texels = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
    for (size_t i = 0; i < texels; ++i) {
        uint8_t* d = &m_kPixels[4 * i];
        const uint8_t* s = &top[4 * i];
        const double alpha = s[3] / 255.0;
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>((static_cast<double>(s[k]) - d[k]) * alpha + d[k]);
        d[3] = std::max(d[3], s[3]);
    }
    BuildMipChain();
    return true;
}

bool CTextureD3D::SaveToFile(const std::string& path) const {
    if (!IsLoaded()) return false;
    uint32_t header[32] = {};
    header[0] = 0x20534444u;  // "DDS "
    header[1] = 124;
    header[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x8;  // caps, height, width, format, mip count, pitch
    header[3] = static_cast<uint32_t>(m_iHeight);
    header[4] = static_cast<uint32_t>(m_iWidth);
    header[5] = static_cast<uint32_t>(m_iWidth) * 4;
    header[7] = static_cast<uint32_t>(GetLevelCount());
    header[19] = 32;           // pixel format size
    header[20] = 0x41;         // RGB with alpha
    header[22] = 32;
    header[23] = 0x00FF0000u;  // red
    header[24] = 0x0000FF00u;  // green
    header[25] = 0x000000FFu;  // blue
    header[26] = 0xFF000000u;  // alpha
    header[27] = 0x1000 | 0x8 | 0x400000;  // texture, complex, mip map
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (size_t level = 0; level < GetLevelCount(); ++level) {
        const std::vector<uint8_t>& pixels = *GetLevelPixels(level);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    return static_cast<bool>(out);
}

CTextureD3D* CTextureCompositor::GetLayerTexture(const std::string& file, int32_t skipLevels) {
    const auto it = m_kCache.find(file);
    if (it != m_kCache.end()) {
        if (!it->second) return nullptr;
        if (it->second->GetSkipLevels() == skipLevels) return it->second.get();
        if (!it->second->LoadFromFile(file, skipLevels)) it->second.reset();
        return it->second.get();
    }
    auto texture = std::make_unique<CTextureD3D>(m_pRenderer);
    if (!texture->LoadFromFile(file, skipLevels)) texture.reset();
    CTextureD3D* result = texture.get();
    m_kCache[file] = std::move(texture);
    return result;
}

namespace {

// A rectangle in pixels: left, top, right, bottom.
struct SCompositeRect {
    int32_t l, t, r, b;
    bool UsableIn(int32_t w, int32_t h) const { return l + 3 < r && t + 3 < b && l >= 0 && t >= 0 && r <= w && b <= h; }
};

SCompositeRect CompositeRect(float left, float right, float top, float bottom, int32_t w, int32_t h) {
    return {static_cast<int32_t>(left * static_cast<float>(w)), static_cast<int32_t>(top * static_cast<float>(h)),
            static_cast<int32_t>(right * static_cast<float>(w)), static_cast<int32_t>(bottom * static_cast<float>(h))};
}

} // namespace

bool CTextureCompositor::Compose(const std::vector<LayerDesc>& layers, std::unique_ptr<CTextureD3D>& out) {
    // The images are CPU pixels: no device is needed.
    out.reset();
    std::vector<CTextureD3D*> current;
    int32_t width = 0, height = 0;
    bool any = false;
    for (const LayerDesc& layer : layers) {
        CTextureD3D* texture = GetLayerTexture(layer.m_strFile, layer.m_iSkipLevels);
        current.push_back(texture);
        if (texture == nullptr) continue;
        any = true;
        if (layer.m_bSizesResult) {
            width = std::max(width, texture->GetWidth());
            height = std::max(height, texture->GetHeight());
        }
    }
    if (!any || width <= 0 || height <= 0) return false;
    auto result = std::make_unique<CTextureD3D>(m_pRenderer);
    result->SetPixels(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0));
    for (size_t i = 0; i < layers.size(); ++i) {
        const CTextureD3D* texture = current[i];
        if (texture == nullptr) continue;
        const LayerDesc& layer = layers[i];
        for (size_t level = 0; level < texture->GetLevelCount() && level < result->GetLevelCount(); ++level) {
            const int32_t sw = texture->GetLevelWidth(level), sh = texture->GetLevelHeight(level);
            const int32_t dw = result->GetLevelWidth(level), dh = result->GetLevelHeight(level);
            const SCompositeRect src = CompositeRect(layer.m_fLeft, layer.m_fRight, layer.m_fTop, layer.m_fBottom, sw, sh);
            const SCompositeRect dst =
                layer.m_pDestination ? CompositeRect(layer.m_pDestination[0], layer.m_pDestination[1],
                                                     layer.m_pDestination[2], layer.m_pDestination[3], dw, dh)
                                     : src;
            if (!src.UsableIn(sw, sh) || !dst.UsableIn(dw, dh)) continue;
            // Point filtering from the source rectangle onto the destination one.
            const std::vector<uint8_t>& from = *texture->GetLevelPixels(level);
            std::vector<uint8_t>& to = *result->GetLevelPixels(level);
            const int32_t outW = dst.r - dst.l, outH = dst.b - dst.t;
            const int32_t inW = src.r - src.l, inH = src.b - src.t;
            for (int32_t y = 0; y < outH; ++y)
                for (int32_t x = 0; x < outW; ++x) {
                    const int32_t sx = src.l + x * inW / outW, sy = src.t + y * inH / outH;
                    std::memcpy(&to[(static_cast<size_t>(dst.t + y) * dw + dst.l + x) * 4],
                                &from[(static_cast<size_t>(sy) * sw + sx) * 4], 4);
                }
        }
    }
    out = std::move(result);
    return true;
}

} // namespace Gfx::Win32
