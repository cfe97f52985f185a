#pragma once
// Conversion of one pixel level between layouts, through the channel masks of
// the formats: direct-colour sources (8 to 32 bits) and 4- or 8-bit palette
// sources go to any direct-colour destination of 8 to 32 bits. A channel is
// unpacked as ((pixel & mask) >> shift) << (8 - width) and packed as
// ((value >> (8 - width)) << shift) & mask; a source without alpha gives
// opaque alpha. 4-bit levels hold two indices per byte, high nibble first,
// with no padding at row ends; indices beyond the palette give zeros.

#include <cstdint>

#include "engine3d/main/PrPixelData.h"

// True when a level of the source format can be converted to the destination.
bool PrCanConvertPixels(const PrImageFormat& from, const PrImageFormat& to);

// Converts width x height pixels; false (destination untouched) when the
// formats cannot be converted or a palette source has no palette. The source
// must hold the level's bytes (see PrImageFormat::GetLevelSize).
bool PrConvertPixels(const PrImageFormat& from, const uint8_t* source, const PrPalette* palette,
                     const PrImageFormat& to, uint8_t* destination, uint32_t width, uint32_t height);

// A new image of the target format with the source's size and levels; null
// when the formats cannot be converted.
PrPointer<PrPixelData> PrConvertPixelData(const PrPixelData* source, const PrImageFormat& target);
