#include "engine3d/main/PrPixelConvert.h"

#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
namespace {

using Fmt = PrImageFormat;

uint32_t Read(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(p[b]) << (8 * b);
    return v;
}

void Write(uint8_t* p, uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
}

uint64_t Count(uint32_t w, uint32_t h) { return static_cast<uint64_t>(w) * h; }

// One index per pixel; a 4-bit level is expanded high nibble first.
template <int IndexBits>
std::vector<uint8_t> Indices(const uint8_t* source, uint64_t count) {
    std::vector<uint8_t> indices(count);
    for (uint64_t i = 0; i < count; ++i)
        indices[i] = IndexBits == 8 ? source[i] : (i % 2 == 0 ? source[i / 2] >> 4 : source[i / 2] & 0xF);
    return indices;
}

uint32_t Entry(const PrPalette* palette, uint32_t index) {
    return palette && index < palette->GetNumEntries() ? palette->GetEntries()[index] : 0;
}

// 24-bit destinations in byte order: 0 = R, G, B; 1 = B, G, R; -1 = none.
int ByteOrder24(const PrChannelTable& t) {
    if (t.GetMask(1) != 0xFF00) return -1;
    if (t.GetMask(0) == 0xFF) return 0;
    if (t.GetMask(0) == 0xFF0000) return 1;
    return -1;
}

void Put24(uint8_t* d, uint8_t r, uint8_t g, uint8_t b, int order) {
    d[0] = order == 0 ? r : b;
    d[1] = g;
    d[2] = order == 0 ? b : r;
}

// Palette sources --------------------------------------------------------------

template <int IndexBits>
void PaletteTo24(uint32_t w, uint32_t h, uint8_t* d, const PrPalette* palette, const PrChannelTable& dc, const uint8_t* s,
                 const PrChannelTable&) {
    const int order = ByteOrder24(dc);
    if (order < 0) return;
    const std::vector<uint8_t> indices = Indices<IndexBits>(s, Count(w, h));
    for (uint8_t index : indices) {
        const uint32_t e = Entry(palette, index);
        Put24(d, static_cast<uint8_t>(e), static_cast<uint8_t>(e >> 8), static_cast<uint8_t>(e >> 16), order);
        d += 3;
    }
}

template <int IndexBits, bool EntryAlpha, int DstBytes>
void PaletteTable(uint32_t w, uint32_t h, uint8_t* d, const PrPalette* palette, const PrChannelTable& dc, const uint8_t* s,
                  const PrChannelTable&) {
    constexpr uint32_t size = 1u << IndexBits;
    uint32_t table[size];
    for (uint32_t i = 0; i < size; ++i) {
        const uint32_t e = Entry(palette, i);
        table[i] = dc.Pack(0, e & 0xFF) | dc.Pack(1, (e >> 8) & 0xFF) | dc.Pack(2, (e >> 16) & 0xFF) |
                   (EntryAlpha ? dc.Pack(3, e >> 24) : dc.OpaqueAlpha());
    }
    const std::vector<uint8_t> indices = Indices<IndexBits>(s, Count(w, h));
    for (uint8_t index : indices) {
        Write(d, table[index], DstBytes);
        d += DstBytes;
    }
}

// PD_RGB24 and PD_RGBA32 sources ----------------------------------------------------

template <int SrcBytes, int DstBytes>
void BytesToPacked(uint32_t w, uint32_t h, uint8_t* d, const PrPalette*, const PrChannelTable& dc, const uint8_t* s,
                   const PrChannelTable&) {
    const uint32_t alpha = dc.OpaqueAlpha();
    for (uint64_t i = 0, n = Count(w, h); i < n; ++i, s += SrcBytes, d += DstBytes) {
        const uint32_t a = SrcBytes == 4 ? dc.Pack(3, s[3]) : alpha;
        Write(d, dc.Pack(0, s[0]) | dc.Pack(1, s[1]) | dc.Pack(2, s[2]) | a, DstBytes);
    }
}

template <int SrcBytes>
void BytesTo24(uint32_t w, uint32_t h, uint8_t* d, const PrPalette*, const PrChannelTable& dc, const uint8_t* s,
               const PrChannelTable&) {
    const int order = ByteOrder24(dc);
    if (order < 0) return;
    const uint64_t n = Count(w, h);
    if (SrcBytes == 3 && order == 0) {
        std::memcpy(d, s, n * 3);
        return;
    }
    for (uint64_t i = 0; i < n; ++i, s += SrcBytes, d += 3) Put24(d, s[0], s[1], s[2], order);
}

// Other direct-colour sources into PD_RGB24 / PD_RGBA32 ----------------------------

template <int SrcBytes, int DstBytes>
void Unpacked(uint32_t w, uint32_t h, uint8_t* d, const PrPalette*, const PrChannelTable&, const uint8_t* s,
              const PrChannelTable& sc) {
    const bool alpha = sc.GetMask(3) != 0;
    for (uint64_t i = 0, n = Count(w, h); i < n; ++i, s += SrcBytes, d += DstBytes) {
        const uint32_t p = Read(s, SrcBytes);
        d[0] = sc.Unpack(0, p);
        d[1] = sc.Unpack(1, p);
        d[2] = sc.Unpack(2, p);
        if (DstBytes == 4) d[3] = alpha ? sc.Unpack(3, p) : 255;
    }
}

// 24-bit sources in R, G, B or B, G, R byte order are moved by bytes; any
// other 24-bit layout is unpacked through its masks.
template <int DstBytes>
void Other24(uint32_t w, uint32_t h, uint8_t* d, const PrPalette* palette, const PrChannelTable& dc, const uint8_t* s,
             const PrChannelTable& sc) {
    const uint32_t red = sc.GetMask(0);
    if (sc.GetMask(1) != 0xFF00 || (DstBytes == 3 && red != 0xFF && red != 0xFF0000)) {
        Unpacked<3, DstBytes>(w, h, d, palette, dc, s, sc);
        return;
    }
    const bool swap = red == 0xFF0000;
    for (uint64_t i = 0, n = Count(w, h); i < n; ++i, s += 3, d += DstBytes) {
        d[0] = swap ? s[2] : s[0];
        d[1] = s[1];
        d[2] = swap ? s[0] : s[2];
        if (DstBytes == 4) d[3] = 255;
    }
}

// Bump sources ------------------------------------------------------------------------

template <bool Luma, int DstBytes>
void Bump(uint32_t w, uint32_t h, uint8_t* d, const PrPalette*, const PrChannelTable& dc, const uint8_t* s,
          const PrChannelTable&) {
    constexpr int srcBytes = Luma ? 4 : 2;
    const uint32_t ones = dc.GetMask(3);
    for (uint64_t i = 0, n = Count(w, h); i < n; ++i, s += srcBytes, d += DstBytes)
        Write(d, dc.Pack(0, s[0]) | dc.Pack(1, s[1]) | (Luma ? dc.Pack(3, s[2]) : ones), DstBytes);
}

// 1-5-5-5 with red and blue swapped.
void Swap1555(uint32_t w, uint32_t h, uint8_t* d, const PrPalette*, const PrChannelTable& dc, const uint8_t* s,
              const PrChannelTable& sc) {
    for (uint64_t i = 0, n = Count(w, h); i < n; ++i, s += 2, d += 2) {
        const uint32_t p = Read(s, 2);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= dc.Pack(c, sc.Unpack(c, p));
        Write(d, out, 2);
    }
}

} // namespace

PrPixelRoutine PrFindPixelRoutine(const PrImageFormat& source, const PrImageFormat& destination) {
    const uint32_t dbits = PrFormatBits(destination);
    const bool colourDst = destination.IsColour();
    const bool packedDst = dbits == 16 || dbits == 32;
    if (source == Fmt::PD_PAL4 || source == Fmt::PD_PALA4) {
        if (!colourDst) return nullptr;
        if (dbits == 24) return &PaletteTo24<4>;
        if (dbits == 32) return source == Fmt::PD_PAL4 ? &PaletteTable<4, false, 4> : &PaletteTable<4, true, 4>;
        return nullptr;
    }
    if (source == Fmt::PD_PAL8 || source == Fmt::PD_PALA8) {
        if (!colourDst) return nullptr;
        const bool alpha = source == Fmt::PD_PALA8;
        if (dbits == 24) return &PaletteTo24<8>;
        if (dbits == 16) return alpha ? &PaletteTable<8, true, 2> : &PaletteTable<8, false, 2>;
        if (dbits == 32) return alpha ? &PaletteTable<8, true, 4> : &PaletteTable<8, false, 4>;
        return nullptr;
    }
    if (source == Fmt::PD_RGB24 || source == Fmt::PD_RGBA32) {
        if (!colourDst) return nullptr;
        const bool rgba = source == Fmt::PD_RGBA32;
        if (dbits == 24) return rgba ? &BytesTo24<4> : &BytesTo24<3>;
        if (dbits == 16) return rgba ? &BytesToPacked<4, 2> : &BytesToPacked<3, 2>;
        if (dbits == 32) return rgba ? &BytesToPacked<4, 4> : &BytesToPacked<3, 4>;
        return nullptr;
    }
    if (source == Fmt::PD_BUMPLUMA32 || source == Fmt::PD_BUMP16) {
        if (!destination.IsBump() || !packedDst) return nullptr;
        const bool luma = source == Fmt::PD_BUMPLUMA32;
        if (dbits == 16) return luma ? &Bump<true, 2> : &Bump<false, 2>;
        return luma ? &Bump<true, 4> : &Bump<false, 4>;
    }
    if (source == Fmt::PD_ABGR1555) return destination == Fmt::PD_ARGB1555 ? &Swap1555 : nullptr;
    if (source == Fmt::PD_ARGB1555) return destination == Fmt::PD_ABGR1555 ? &Swap1555 : nullptr;
    if (!source.IsColour()) return nullptr;
    // Other direct-colour sources go only to PD_RGB24 and PD_RGBA32.
    const bool toRGB24 = destination == Fmt::PD_RGB24;
    if (!toRGB24 && destination != Fmt::PD_RGBA32) return nullptr;
    switch (PrFormatBits(source)) {
    case 16: return toRGB24 ? &Unpacked<2, 3> : &Unpacked<2, 4>;
    case 24: return toRGB24 ? &Other24<3> : &Other24<4>;
    case 32: return toRGB24 ? &Unpacked<4, 3> : &Unpacked<4, 4>;
    default: return nullptr;
    }
}
