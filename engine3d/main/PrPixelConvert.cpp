#include "engine3d/main/PrPixelConvert.h"

namespace {

bool IsDirect(const PrImageFormat& f) {
    const uint32_t bits = f.GetBitsPerPixel() & 0xFF;
    return (f.GetFormat() == PrImageFormat::PIXFMT_RGB || f.GetFormat() == PrImageFormat::PIXFMT_RGBA) &&
           (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

bool IsPalette(const PrImageFormat& f) {
    const uint32_t bits = f.GetBitsPerPixel() & 0xFF;
    return f.IsPalettised() && (bits == 4 || bits == 8);
}

struct Channel {
    uint32_t mask = 0, width = 0, shift = 0;
};

void Channels(const PrImageFormat& f, Channel out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i].mask = f.GetMask(i);
        PrImageFormat::MaskFields(out[i].mask, out[i].width, out[i].shift);
        if (out[i].width > 8) out[i].width = 8;
    }
}

uint8_t Unpack(uint32_t pixel, const Channel& c) {
    if (!c.mask) return 0;
    return static_cast<uint8_t>((((pixel & c.mask) >> c.shift) << (8 - c.width)) & 0xFF);
}

uint32_t Pack(uint8_t value, const Channel& c) {
    if (!c.mask) return 0;
    return ((static_cast<uint32_t>(value) >> (8 - c.width)) << c.shift) & c.mask;
}

} // namespace

bool PrCanConvertPixels(const PrImageFormat& from, const PrImageFormat& to) {
    return IsDirect(to) && (IsDirect(from) || IsPalette(from));
}

bool PrConvertPixels(const PrImageFormat& from, const uint8_t* source, const PrPalette* palette,
                     const PrImageFormat& to, uint8_t* destination, uint32_t width, uint32_t height) {
    if (!PrCanConvertPixels(from, to) || !source || !destination) return false;
    const bool fromPalette = IsPalette(from);
    if (fromPalette && !palette) return false;
    Channel src[4], dst[4];
    Channels(from, src);
    Channels(to, dst);
    const uint32_t srcBytes = (from.GetBitsPerPixel() & 0xFF) / 8, dstBytes = (to.GetBitsPerPixel() & 0xFF) / 8;
    const bool fourBit = fromPalette && (from.GetBitsPerPixel() & 0xFF) == 4;
    const bool sourceAlpha = fromPalette ? palette->GetAlpha() : src[3].mask != 0;
    const uint64_t count = static_cast<uint64_t>(width) * height;
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t rgba[4];
        if (fromPalette) {
            const uint32_t index = fourBit ? (i % 2 == 0 ? source[i / 2] >> 4 : source[i / 2] & 0xF) : source[i];
            const auto& entries = palette->GetEntries();
            const uint32_t entry = index < entries.size() ? entries[index] : 0;
            for (int c = 0; c < 4; ++c) rgba[c] = static_cast<uint8_t>(entry >> (8 * c));
        } else {
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < srcBytes; ++b) pixel |= static_cast<uint32_t>(source[i * srcBytes + b]) << (8 * b);
            for (int c = 0; c < 4; ++c) rgba[c] = Unpack(pixel, src[c]);
        }
        if (!sourceAlpha) rgba[3] = 255;
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= Pack(rgba[c], dst[c]);
        for (uint32_t b = 0; b < dstBytes; ++b) destination[i * dstBytes + b] = static_cast<uint8_t>(out >> (8 * b));
    }
    return true;
}

PrPointer<PrPixelData> PrConvertPixelData(const PrPixelData* source, const PrImageFormat& target) {
    if (!source || !PrCanConvertPixels(source->GetPixelFormat(), target)) return nullptr;
    const uint32_t levels = source->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result = new PrPixelData(source->GetWidth(0), source->GetHeight(0), target, levels);
    if (result->GetNumMipmapLevels() != levels) return nullptr;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t w = source->GetWidth(level), h = source->GetHeight(level);
        const uint64_t need = source->GetPixelFormat().GetLevelSize(w, h, source->GetPixelStride());
        if (w != result->GetWidth(level) || h != result->GetHeight(level) ||
            source->GetOffset(level + 1) - source->GetOffset(level) < need)
            return nullptr;
        if (!PrConvertPixels(source->GetPixelFormat(), source->GetPixels(level), source->GetPalette(), target,
                             result->GetPixels(level), w, h))
            return nullptr;
    }
    return result;
}
