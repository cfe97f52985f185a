#include "engine3d/main/PrDXTDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

struct Rgb {
    uint32_t r, g, b;
};

Rgb Expand565(uint16_t c) { return {((c >> 11) & 0x1Fu) << 3, ((c >> 5) & 0x3Fu) << 2, (c & 0x1Fu) << 3}; }

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Colour part of a block: 8 bytes into the 16 RGBA pixels of the scratch block.
void DecodeColors(const uint8_t* block, bool dxt1, uint8_t scratch[64]) {
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    const Rgb a = Expand565(c0), b = Expand565(c1);
    Rgb colors[4] = {a, b, {}, {}};
    uint8_t alpha[4] = {255, 255, 255, 255};
    if (!dxt1 || c0 > c1) {
        colors[2] = {(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3};
        colors[3] = {(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3};
    } else {
        colors[2] = {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
        colors[3] = colors[2];
        alpha[3] = 0;
    }
    for (int row = 0; row < 4; ++row) {
        const uint8_t bits = block[4 + row];
        for (int col = 0; col < 4; ++col) {
            const int index = (bits >> (2 * col)) & 3;
            uint8_t* px = scratch + 4 * (row * 4 + col);
            px[0] = static_cast<uint8_t>(colors[index].r);
            px[1] = static_cast<uint8_t>(colors[index].g);
            px[2] = static_cast<uint8_t>(colors[index].b);
            if (dxt1) px[3] = alpha[index];
        }
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t scratch[64]) {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t values[8] = {a0, a1};
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int p = 0; p < 16; ++p) scratch[4 * p + 3] = static_cast<uint8_t>(values[(bits >> (3 * p)) & 7]);
}

} // namespace

PrDXTDecoder::PrDXTDecoder() {
    for (int v = 0; v < 256; ++v) {
        m_aucNibbleAlpha[2 * v] = static_cast<uint8_t>((v & 0xF) * 17);
        m_aucNibbleAlpha[2 * v + 1] = static_cast<uint8_t>((v >> 4) * 17);
    }
}

bool PrDXTDecoder::DecodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* source,
                               uint64_t sourceBytes, uint8_t* destination) const {
    const bool dxt1 = format == PrImageFormat::PIXFMT_DXT1;
    if (!dxt1 && format != PrImageFormat::PIXFMT_DXT3 && format != PrImageFormat::PIXFMT_DXT5) return false;
    const uint32_t blockBytes = dxt1 ? 8 : 16;
    const uint64_t blocksX = (static_cast<uint64_t>(width) + 3) / 4, blocksY = (static_cast<uint64_t>(height) + 3) / 4;
    if (!source || blocksX * blocksY * blockBytes > sourceBytes) return false;
    const uint64_t stride = static_cast<uint64_t>(width) * 4;
    uint8_t scratch[64];
    for (uint64_t by = 0; by < blocksY; ++by) {
        for (uint64_t bx = 0; bx < blocksX; ++bx) {
            const uint8_t* block = source;
            source += blockBytes;
            if (format == PrImageFormat::PIXFMT_DXT3) {
                for (int k = 0; k < 8; ++k) {
                    scratch[4 * (2 * k) + 3] = m_aucNibbleAlpha[2 * block[k]];
                    scratch[4 * (2 * k + 1) + 3] = m_aucNibbleAlpha[2 * block[k] + 1];
                }
            } else if (format == PrImageFormat::PIXFMT_DXT5) {
                DecodeInterpolatedAlpha(block, scratch);
            }
            DecodeColors(dxt1 ? block : block + 8, dxt1, scratch);
            const uint64_t x0 = bx * 4, y0 = by * 4;
            const uint64_t columns = std::min<uint64_t>(4, width - x0), rows = std::min<uint64_t>(4, height - y0);
            for (uint64_t r = 0; r < rows; ++r)
                std::memcpy(destination + (y0 + r) * stride + x0 * 4, scratch + 16 * r, 4 * columns);
        }
    }
    return true;
}

PrPointer<PrPixelData> PrDXTDecoder::Decode(const PrPixelData* source) const {
    if (!source || !source->GetPixelFormat().IsCompressed()) return nullptr;
    const uint32_t format = source->GetPixelFormat().GetFormat();
    const uint32_t levels = source->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result = new PrPixelData(source->GetWidth(0), source->GetHeight(0), PrImageFormat::PD_RGBA32, levels);
    if (result->GetNumMipmapLevels() != levels) return nullptr;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t w = source->GetWidth(level), h = source->GetHeight(level);
        if (w != result->GetWidth(level) || h != result->GetHeight(level)) return nullptr;
        const uint64_t bytes = source->GetOffset(level + 1) - source->GetOffset(level);
        if (!DecodeLevel(format, w, h, source->GetPixels(level), bytes, result->GetPixels(level))) return nullptr;
    }
    return result;
}
