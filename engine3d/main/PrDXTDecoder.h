#pragma once
// Decompression of DXT1, DXT3 and DXT5 images into 32-bit RGBA (PD_RGBA32).
// Blocks of 4x4 pixels are decoded in row-major order; partial blocks at the
// right and bottom edges write only the pixels they cover. 5-6-5 colours
// expand without bit replication (green 0x3F gives 252).

#include <cstdint>

#include "engine3d/main/PrPixelData.h"

class PrDXTDecoder {
public:
    PrDXTDecoder();
    // A new PD_RGBA32 image with the source's size and level count, every
    // level decoded; null for other formats or levels shorter than their blocks.
    PrPointer<PrPixelData> Decode(const PrPixelData* source) const;
    // Decodes one level of the format (PIXFMT_DXT1/3/5) into width x height x 4
    // bytes; false when the source bytes are too few.
    bool DecodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* source, uint64_t sourceBytes,
                     uint8_t* destination) const;

private:
    // Expanded alpha of the low and the high nibble of every byte value (17 x n).
    uint8_t m_aucNibbleAlpha[512];
};
