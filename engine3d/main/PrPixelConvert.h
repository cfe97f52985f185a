#pragma once
// Moving pixel levels between layouts.
//
// The converter's level routines (PrFindPixelRoutine) each serve one source
// layout and every destination layout of one bit depth, through the channel
// tables of the two formats. Packing an 8-bit value v into a channel gives
// ((v >> scale shift) << right shift) & mask; unpacking gives
// ((pixel & mask) >> right shift) << scale shift, kept as a byte. Opaque alpha
// is 255 packed into the alpha channel (nothing when its mask is 0). 16- and
// 32-bit pixels are little-endian; 24-bit destinations receive bytes.
// 4-bit palette levels hold two indices per byte, high nibble first, with no
// padding at row ends; palette entries are the bytes R, G, B, A and indices
// beyond the palette give zeros.

#include <cstdint>

#include "engine3d/main/PrPixelData.h"

// The bits of one pixel of the format.
inline uint32_t PrFormatBits(const PrImageFormat& f) { return f.GetBitsPerPixel() & 0xFF; }

// Writes one level: destination width and height, destination level,
// source palette (or null), destination channels, source level, source
// channels. The source level holds the bytes of its format for that size (a
// 4-bit level (w x h + 1) / 2 bytes); the destination level likewise.
using PrPixelRoutine = void (*)(uint32_t width, uint32_t height, uint8_t* destination, const PrPalette* palette,
                                const PrChannelTable& destinationChannels, const uint8_t* source,
                                const PrChannelTable& sourceChannels);

// The routine that moves a level of the source format into the destination
// format, or null when the pair has none:
//   PD_PAL4/PD_PALA4  -> RGB/RGBA of 24 or 32 bits
//   PD_PAL8/PD_PALA8  -> RGB/RGBA of 16, 24 or 32 bits
//   PD_RGB24, PD_RGBA32 -> RGB/RGBA of 16, 24 or 32 bits
//   other RGB/RGBA sources of 16, 24 or 32 bits -> PD_RGB24 or PD_RGBA32
//   PD_BUMP16, PD_BUMPLUMA32 -> bump formats of 16 or 32 bits
//   PD_ABGR1555 <-> PD_ARGB1555
// Palette-to-palette pairs are not routines (the converter copies levels and
// rebuilds the palette). 24-bit destinations are written by byte order and
// only for green mask 0xFF00 with red mask 0xFF or 0xFF0000; other 24-bit
// destinations are left untouched.
PrPixelRoutine PrFindPixelRoutine(const PrImageFormat& source, const PrImageFormat& destination);
