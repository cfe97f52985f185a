// The developer image converter: its format test, the level routines, the
// conversion flow (decompression, mip maps, bump maps, reuse), format choice
// from preferences, alpha scaling, planar RGB, level files, reader order and
// platform file names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelConvert.h"
#include "engine3d/main/PrStream.h"
#include "tests/support/TempDir.h"

namespace {

using Px = std::vector<uint8_t>;
using Fmt = PrImageFormat;

const Fmt kBGR24(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u, 24);
const Fmt kBadGreen24(0x000000FFu, 0x00FF0000u, 0x0000FF00u, 0u, 24);
const Fmt kOddOrder24(0x0000FF00u, 0x000000FFu, 0x00FF0000u, 0u, 24);

// An image of one level (or the given count) whose first level holds bytes.
PrPointer<PrPixelData> Image(const Fmt& format, uint32_t w, uint32_t h, const Px& bytes, uint32_t levels = 1,
                             PrPalette* palette = nullptr) {
    PrPointer<PrPixelData> image = new PrPixelData(w, h, format, levels);
    std::memcpy(image->GetPixels(0), bytes.data(), std::min<size_t>(bytes.size(), image->GetOffset(1)));
    image->SetPalette(palette);
    return image;
}

Px Level(const PrPixelData& image, uint32_t level = 0) {
    return Px(image.GetPixels(level), image.GetPixels(level) + (image.GetOffset(level + 1) - image.GetOffset(level)));
}

Px Head(const Px& bytes, size_t n) { return Px(bytes.begin(), bytes.begin() + std::min(n, bytes.size())); }

PrPalette* TwoColours(bool alpha = false) { return new PrPalette(alpha, {0x80332211u, 0x40665544u}); }

PrTexture::FormatPrefs Prefs(uint32_t layout, uint32_t alphaFormat = PrTexture::ALPHA_DEFAULT) {
    PrTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = alphaFormat;
    return prefs;
}

void SaveImage(PrPixelData* image, const std::string& path) {
    PrStream save;
    save.AddTopObject(image);
    ASSERT_TRUE(save.SaveFile(path.c_str()));
}

} // namespace

TEST(ImageConverter, FormatTest) {
    PrPointer<PrDevImageConverter> dev = new PrDevImageConverter;
    PrPointer<PrImageConverter> plain = new PrImageConverter;
    struct Case {
        Fmt from, to;
        bool expected;
    };
    const Case cases[] = {
        {Fmt::PD_RGB565, Fmt::PD_RGB565, true},
        {Fmt::PD_DXT1, Fmt::PD_DXT5, false},          // no compressed destination
        {Fmt::PD_RGB24, kBadGreen24, false},          // 24 bits need green 0xFF00
        {Fmt::PD_RGB24, kOddOrder24, false},          // ... and red 0xFF or 0xFF0000
        {Fmt::PD_RGBA32, kBGR24, true},
        {Fmt::PD_PAL4, Fmt::PD_RGBA32, true},
        {Fmt::PD_PAL4, Fmt::PD_RGB565, false},
        {Fmt::PD_PALA4, Fmt::PD_PAL4, true},
        {Fmt::PD_PAL4, Fmt::PD_PAL8, false},
        {Fmt::PD_PAL8, Fmt::PD_ARGB4444, true},
        {Fmt::PD_PALA8, Fmt::PD_PAL8, true},
        {Fmt::PD_DXT3, Fmt::PD_BUMPLUMA32, true},
        {Fmt::PD_RGB24, Fmt::PD_PAL8, false},
        {Fmt::PD_BUMP16, Fmt::PD_BUMPLUMA32, true},
        {Fmt::PD_BUMP16, Fmt::PD_RGBA32, false},
        {Fmt::PD_ABGR1555, Fmt::PD_ARGB1555, true},
        {Fmt::PD_ARGB1555, Fmt::PD_RGBA32, false},
        {Fmt::PD_RGB565, Fmt::PD_RGBA32, false},      // the level routines do more than the test admits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dev->FormatsEqual(c.from, c.to), c.expected) << &c - cases;
        EXPECT_EQ(plain->FormatsEqual(c.from, c.to), c.from == c.to) << &c - cases;
    }
}

TEST(ImageConverter, LevelRoutines) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    struct Case {
        const char* what;
        Fmt from;
        uint32_t w;
        Px source;
        Fmt to;
        Px expected;
    };
    const Case cases[] = {
        {"pal8 to bgr24 writes B, G, R", Fmt::PD_PAL8, 2, {1, 0}, kBGR24, {0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {"pal4 to rgba32, high nibble first, opaque", Fmt::PD_PAL4, 2, {0x10}, Fmt::PD_RGBA32,
         {0x44, 0x55, 0x66, 0xFF, 0x11, 0x22, 0x33, 0xFF}},
        {"pala4 to bgra32 keeps entry alpha", Fmt::PD_PALA4, 2, {0x01}, Fmt::PD_BGRA32,
         {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0x40}},
        {"pal4 of odd width to rgb24", Fmt::PD_PAL4, 3, {0x10, 0x10}, Fmt::PD_RGB24,
         {0x44, 0x55, 0x66, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}},
        {"pal4 of one pixel holds one byte", Fmt::PD_PAL4, 1, {0x10}, Fmt::PD_RGB24, {0x44, 0x55, 0x66}},
        {"pala8 to 4444", Fmt::PD_PALA8, 1, {1}, Fmt::PD_ARGB4444, {0x56, 0x44}},
        {"pal8 to 565", Fmt::PD_PAL8, 1, {1}, Fmt::PD_RGB565, {0xAC, 0x42}},
        {"rgb24 to bgra32, opaque", Fmt::PD_RGB24, 1, {1, 2, 3}, Fmt::PD_BGRA32, {3, 2, 1, 255}},
        {"rgb24 to 565", Fmt::PD_RGB24, 1, {0xFF, 0x80, 0x10}, Fmt::PD_RGB565, {0x02, 0xFC}},
        {"rgb24 to bgr24 swaps", Fmt::PD_RGB24, 1, {1, 2, 3}, kBGR24, {3, 2, 1}},
        {"rgba32 to bgr24", Fmt::PD_RGBA32, 1, {1, 2, 3, 4}, kBGR24, {3, 2, 1}},
        {"rgba32 to 4444", Fmt::PD_RGBA32, 1, {0xFF, 0x80, 0x10, 0x40}, Fmt::PD_ARGB4444, {0x81, 0x4F}},
        {"565 to rgba32, opaque", Fmt::PD_RGB565, 1, {0xE0, 0x07}, Fmt::PD_RGBA32, {0, 252, 0, 255}},
        {"4444 to rgba32 keeps alpha", Fmt::PD_ARGB4444, 1, {0x81, 0x4F}, Fmt::PD_RGBA32, {0xF0, 0x80, 0x10, 0x40}},
        {"bgra32 to rgb24", Fmt::PD_BGRA32, 1, {3, 2, 1, 4}, Fmt::PD_RGB24, {1, 2, 3}},
        {"bgra32 to rgba32", Fmt::PD_BGRA32, 1, {3, 2, 1, 4}, Fmt::PD_RGBA32, {1, 2, 3, 4}},
        {"bgr24 to rgba32", kBGR24, 1, {3, 2, 1}, Fmt::PD_RGBA32, {1, 2, 3, 255}},
        {"bgr24 to rgb24", kBGR24, 1, {3, 2, 1}, Fmt::PD_RGB24, {1, 2, 3}},
        {"odd 24-bit order unpacked by masks", kOddOrder24, 1, {0x20, 0x10, 0x30}, Fmt::PD_RGB24, {0x10, 0x20, 0x30}},
        {"bump16 to bumpluma32: luminance all ones", Fmt::PD_BUMP16, 1, {5, 6}, Fmt::PD_BUMPLUMA32, {5, 6, 0xFF, 0}},
        {"bumpluma32 to bump16", Fmt::PD_BUMPLUMA32, 1, {5, 6, 7, 8}, Fmt::PD_BUMP16, {5, 6}},
        {"abgr1555 to argb1555", Fmt::PD_ABGR1555, 1, {0x1F, 0x80}, Fmt::PD_ARGB1555, {0x00, 0xFC}},
        {"argb1555 to abgr1555", Fmt::PD_ARGB1555, 1, {0x00, 0xFC}, Fmt::PD_ABGR1555, {0x1F, 0x80}},
    };
    for (const Case& c : cases) {
        PrPointer<PrPixelData> source = Image(c.from, c.w, 1, c.source, 1, TwoColours());
        PrPointer<PrPixelData> destination = new PrPixelData(c.w, 1, c.to, 1);
        ASSERT_TRUE(converter->ConvertLevels(destination, source, 0)) << c.what;
        EXPECT_EQ(Level(*destination), c.expected) << c.what;
    }
}

TEST(ImageConverter, LevelRefusalsAndPalettes) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    struct Case {
        const char* what;
        Fmt from, to;
        bool palette;
    };
    const Case refused[] = {
        {"other source to another 16-bit layout", Fmt::PD_RGB565, Fmt::PD_ARGB4444, false},
        {"4-bit palette to 16 bits", Fmt::PD_PAL4, Fmt::PD_RGB565, true},
        {"compressed destination", Fmt::PD_RGB24, Fmt::PD_DXT1, false},
        {"24-bit destination out of byte order", Fmt::PD_RGBA32, kBadGreen24, false},
        {"palette source without palette", Fmt::PD_PAL8, Fmt::PD_RGB24, false},
        {"bump destination from colour", Fmt::PD_RGB24, Fmt::PD_BUMP16, false},
        {"1555 to 32 bits", Fmt::PD_ARGB1555, Fmt::PD_RGBA32, false},
        {"compressed source", Fmt::PD_DXT1, Fmt::PD_RGBA32, false},
        {"4-bit palette to 8-bit palette", Fmt::PD_PAL4, Fmt::PD_PAL8, true},
    };
    for (const Case& c : refused) {
        PrPointer<PrPixelData> source = Image(c.from, 4, 4, Px(64, 1), 1, c.palette ? TwoColours() : nullptr);
        PrPointer<PrPixelData> destination = new PrPixelData(4, 4, c.to, 1);
        EXPECT_FALSE(converter->ConvertLevels(destination, source, PrDevImageConverter::ALL_LEVELS)) << c.what;
    }
    // The byte-order routine itself leaves such a destination untouched.
    Px out(3, 0xEE);
    const Px in = {1, 2, 3, 4};
    PrPixelRoutine routine = PrFindPixelRoutine(Fmt::PD_RGBA32, kBadGreen24);
    ASSERT_NE(routine, nullptr);
    routine(1, 1, out.data(), nullptr, PrChannelTable(kBadGreen24), in.data(), PrChannelTable(Fmt::PD_RGBA32));
    EXPECT_EQ(out, Px(3, 0xEE));

    // Levels must match: level-0 size, level index, enough source levels.
    PrPointer<PrPixelData> rgb = Image(Fmt::PD_RGB24, 4, 4, Px(48, 9));
    PrPointer<PrPixelData> chain = new PrPixelData(4, 4, Fmt::PD_RGBA32);
    PrPointer<PrPixelData> flat = new PrPixelData(4, 2, Fmt::PD_RGBA32, 1);
    EXPECT_FALSE(converter->ConvertLevels(flat, rgb, 0));
    EXPECT_FALSE(converter->ConvertLevels(chain, rgb, 1));
    EXPECT_FALSE(converter->ConvertLevels(chain, rgb, PrDevImageConverter::ALL_LEVELS));
    EXPECT_TRUE(converter->ConvertLevels(chain, rgb, 0));
    EXPECT_EQ(Head(Level(*chain), 4), (Px{9, 9, 9, 255}));

    // Palette to palette: the indices stay, the palette gains or loses alpha.
    PrPointer<PrPixelData> pal8 = Image(Fmt::PD_PAL8, 2, 1, {1, 0}, 1, TwoColours());
    PrPointer<PrPixelData> pala8 = new PrPixelData(2, 1, Fmt::PD_PALA8, 1);
    ASSERT_TRUE(converter->ConvertLevels(pala8, pal8, 0));
    EXPECT_EQ(Level(*pala8), (Px{1, 0}));
    ASSERT_NE(pala8->GetPalette(), nullptr);
    EXPECT_TRUE(pala8->GetPalette()->GetAlpha());
    EXPECT_EQ(pala8->GetPalette()->GetEntries(), (std::vector<uint32_t>{0xFF332211u, 0xFF665544u}));
    PrPointer<PrPixelData> pala4 = Image(Fmt::PD_PALA4, 2, 1, {0x10}, 1, TwoColours(true));
    PrPointer<PrPixelData> pal4 = new PrPixelData(2, 1, Fmt::PD_PAL4, 1);
    ASSERT_TRUE(converter->ConvertLevels(pal4, pala4, 0));
    EXPECT_EQ(Level(*pal4), (Px{0x10}));
    ASSERT_NE(pal4->GetPalette(), nullptr);
    EXPECT_FALSE(pal4->GetPalette()->GetAlpha());
    ASSERT_EQ(pal4->GetPalette()->GetNumEntries(), 16u);
    EXPECT_EQ(pal4->GetPalette()->GetEntries()[1], 0x40665544u);
    EXPECT_EQ(pal4->GetPalette()->GetEntries()[15], 0u);
    // Equal formats copy the bytes and the palette's entries.
    PrPointer<PrPixelData> copy = new PrPixelData(2, 1, Fmt::PD_PAL8, 1);
    ASSERT_TRUE(converter->ConvertLevels(copy, pal8, PrDevImageConverter::ALL_LEVELS));
    EXPECT_TRUE(copy->MatchesObject(pal8));
    EXPECT_NE(copy->GetPalette(), pal8->GetPalette());
}

TEST(ImageConverter, FourBitLevelsStoredRoundedDown) {
    // A 3x3 4-bit image written with its level size rounded down (4 bytes, not 5).
    PrPointer<PrPixelData> image = Image(Fmt::PD_PAL4, 3, 3, {0x10, 0x10, 0x10, 0x10, 0x10}, 1, TwoColours());
    std::vector<char> bytes;
    {
        PrStream save;
        save.AddTopObject(image);
        ASSERT_TRUE(save.SaveBuffer(bytes));
    }
    const char levelTable[] = {3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(levelTable), std::end(levelTable));
    ASSERT_NE(at, bytes.end());
    at[12] = 4;
    bytes.erase(at + 16 + 4);
    PrStream load;
    ASSERT_TRUE(load.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    PrPointer<PrPixelData> loaded = PrObject::CastTo<PrPixelData>(load.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetOffset(1), 4u);

    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> rgb = converter->ConvertPixelData(loaded, Fmt::PD_RGB24, nullptr, false);
    ASSERT_NE(rgb, nullptr);
    const Px level = Level(*rgb);
    EXPECT_EQ(Head(level, 3), (Px{0x44, 0x55, 0x66}));
    // The missing last index reads as 0.
    EXPECT_EQ(Px(level.end() - 3, level.end()), (Px{0x11, 0x22, 0x33}));
}

TEST(ImageConverter, ConversionFlow) {
    PrPointer<PrDevImageConverter> dev = new PrDevImageConverter;
    PrPointer<PrImageConverter> plain = new PrImageConverter;
    PrPointer<PrPixelData> rgb = Image(Fmt::PD_RGB24, 4, 4, Px(48, 10));

    // The plain converter copies its own format and converts nothing else.
    PrPointer<PrPixelData> copy = plain->ConvertPixelData(rgb, Fmt::PD_RGB24, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rgb);
    EXPECT_TRUE(copy->MatchesObject(rgb));
    EXPECT_EQ(plain->ConvertPixelData(rgb, Fmt::PD_RGBA32, nullptr, false), nullptr);
    EXPECT_EQ(plain->ConvertPixelData(rgb, Fmt::PD_RGB24, rgb, false), rgb);

    // Mip maps are built before converting.
    PrPointer<PrPixelData> mipped = dev->ConvertPixelData(rgb, Fmt::PD_RGBA32, nullptr, true);
    ASSERT_NE(mipped, nullptr);
    EXPECT_EQ(mipped->GetPixelFormat(), Fmt::PD_RGBA32);
    EXPECT_EQ(mipped->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Level(*mipped, 2), (Px{10, 10, 10, 255}));
    EXPECT_EQ(dev->ConvertPixelData(rgb, Fmt::PD_RGBA32, nullptr, false)->GetNumMipmapLevels(), 1u);

    // A compressed image is decoded, mip-mapped and converted.
    PrPointer<PrPixelData> dxt = Image(Fmt::PD_DXT1, 4, 4, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});
    PrPointer<PrPixelData> decoded = dev->ConvertPixelData(dxt, Fmt::PD_RGB24, nullptr, true);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Level(*decoded, 2), (Px{248, 0, 0}));

    // A fitting reuse object is filled and answered.
    PrPointer<PrPixelData> reuse = new PrPixelData(4, 4, Fmt::PD_BGRA32, 1);
    EXPECT_EQ(dev->ConvertPixelData(rgb, Fmt::PD_BGRA32, reuse, false), reuse);
    EXPECT_EQ(Head(Level(*reuse), 4), (Px{10, 10, 10, 255}));
    // With mip maps asked for, a one-level reuse object is not enough.
    PrPointer<PrPixelData> other = dev->ConvertPixelData(rgb, Fmt::PD_BGRA32, reuse, true);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, reuse);
    EXPECT_EQ(other->GetNumMipmapLevels(), 3u);

    // Bump targets go through the bump map of the heights.
    PrPointer<PrPixelData> heights = Image(Fmt::PD_RGBA32, 2, 1, {10, 0, 0, 99, 30, 0, 0, 99});
    PrPointer<PrPixelData> bump = dev->ConvertPixelData(heights, Fmt::PD_BUMP16, nullptr, false);
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->GetPixelFormat(), Fmt::PD_BUMP16);
    EXPECT_EQ(Level(*bump), (Px{20, 0, 20, 0}));

    // No routine: null.
    EXPECT_EQ(dev->ConvertPixelData(Image(Fmt::PD_RGB565, 2, 2, Px(8, 1)), Fmt::PD_ARGB4444, nullptr, false), nullptr);
    EXPECT_EQ(dev->ConvertPixelData(nullptr, Fmt::PD_RGB24, nullptr, false), nullptr);
}

TEST(ImageConverter, BuildMipmaps) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    struct Case {
        const char* what;
        Fmt format;
        uint32_t w, h;
        Px level0;
        std::vector<Px> expected;  // levels from 1
    };
    const Case cases[] = {
        {"4x1: pairs of neighbours", Fmt::PD_RGB24, 4, 1, {0, 10, 20, 2, 12, 22, 5, 0, 255, 7, 1, 0},
         {{1, 11, 21, 6, 0, 127}, {3, 5, 74}}},
        {"1x2: vertical pair", Fmt::PD_RGBA32, 1, 2, {10, 20, 30, 40, 20, 30, 40, 51}, {{15, 25, 35, 45}}},
        {"2x2: box, truncating", Fmt::PD_RGBA32, 2, 2, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 3},
         {{2, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        PrPointer<PrPixelData> result = converter->BuildMipmaps(Image(c.format, c.w, c.h, c.level0), nullptr);
        ASSERT_NE(result, nullptr) << c.what;
        ASSERT_EQ(result->GetNumMipmapLevels(), c.expected.size() + 1) << c.what;
        EXPECT_EQ(Level(*result, 0), c.level0) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(Level(*result, i + 1), c.expected[i]) << c.what;
    }
    // Palettes expand to RGB24 or RGBA32 by their alpha; a reuse object of that format is filled.
    PrPointer<PrPixelData> pal = Image(Fmt::PD_PALA8, 2, 2, {0, 0, 1, 1}, 1, TwoColours(true));
    PrPointer<PrPixelData> reuse = new PrPixelData(2, 2, Fmt::PD_RGBA32);
    EXPECT_EQ(converter->BuildMipmaps(pal, reuse), reuse);
    EXPECT_EQ(Level(*reuse, 1), (Px{0x2A, 0x3B, 0x4C, 0x60}));
    EXPECT_EQ(converter->BuildMipmaps(Image(Fmt::PD_PAL8, 2, 2, {0, 0, 0, 0}, 1, TwoColours()), nullptr)
                  ->GetPixelFormat(),
              Fmt::PD_RGB24);
    // Other formats, and sides that are not powers of two (one level only).
    EXPECT_EQ(converter->BuildMipmaps(Image(Fmt::PD_RGB565, 2, 2, Px(8, 0)), nullptr), nullptr);
    EXPECT_FALSE(converter->CanBuildMipmaps(Fmt::PD_BGRA32));
    EXPECT_TRUE(converter->CanBuildMipmaps(Fmt::PD_PALA4));
    EXPECT_EQ(converter->BuildMipmaps(Image(Fmt::PD_RGB24, 3, 2, Px(18, 0)), nullptr)->GetNumMipmapLevels(), 1u);
}

TEST(ImageConverter, MakeBumpMap) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    // Heights 10 20 15 / 5 25 15: forward differences, backward in the last column and row.
    const Px rgb = {10, 0, 0, 20, 0, 0, 15, 0, 0, 5, 0, 0, 25, 0, 0, 15, 0, 0};
    PrPointer<PrPixelData> bump = converter->MakeBumpMap(Image(Fmt::PD_RGB24, 3, 2, rgb), Fmt::PD_BUMP16);
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->GetPixelFormat(), Fmt::PD_BUMP16);
    EXPECT_EQ(Level(*bump), (Px{10, 0xFB, 0xFB, 5, 0xFB, 0, 20, 0xFB, 0xF6, 5, 0xF6, 0}));
    // Luminance 255 from RGB24 asked for bump-luma; the height goes to the fourth byte.
    PrPointer<PrPixelData> luma = converter->MakeBumpMap(Image(Fmt::PD_RGB24, 3, 2, rgb), Fmt::PD_BUMPLUMA32);
    ASSERT_NE(luma, nullptr);
    EXPECT_EQ(Head(Level(*luma), 8), (Px{10, 0xFB, 255, 10, 0xFB, 5, 255, 20}));
    // RGBA32: luminance from alpha; a single pixel has no slope.
    PrPointer<PrPixelData> one = converter->MakeBumpMap(Image(Fmt::PD_RGBA32, 1, 1, {9, 0, 0, 77}), Fmt::PD_BUMP16);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetPixelFormat(), Fmt::PD_BUMPLUMA32);
    EXPECT_EQ(Level(*one), (Px{0, 0, 77, 9}));
    // Every level of a chain; other sources give nothing.
    PrPointer<PrPixelData> chain = new PrPixelData(4, 4, Fmt::PD_RGB24);
    EXPECT_EQ(converter->MakeBumpMap(chain, Fmt::PD_BUMP16)->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(converter->MakeBumpMap(Image(Fmt::PD_PAL8, 1, 1, {0}, 1, TwoColours()), Fmt::PD_BUMP16), nullptr);
}

TEST(ImageConverter, ChooseFormat) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    const Fmt dxt3 = Fmt::PD_DXT3;
    struct Case {
        uint32_t family, layout, alphaFormat;
        Fmt current;
        const Fmt* reference;
        const Fmt* expected;
    };
    const Case cases[] = {
        {2, 1, PrTexture::BINARY, Fmt::PD_RGBA32, &Fmt::PD_RGB24, &Fmt::PD_ARGB1555},
        {2, 1, PrTexture::SMOOTH, Fmt::PD_RGBA32, &Fmt::PD_RGB24, &Fmt::PD_ARGB4444},
        {2, 1, PrTexture::BINARY, Fmt::PD_RGB24, &Fmt::PD_RGB24, &Fmt::PD_RGB565},
        {2, 0, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_PAL8},
        {2, 2, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_BGRA32},
        {2, 3, PrTexture::SMOOTH, Fmt::PD_DXT1, nullptr, &Fmt::PD_DXT5},  // compressed counts as alpha
        {2, 3, PrTexture::SMOOTH, Fmt::PD_RGB24, nullptr, &Fmt::PD_DXT1},
        {2, 4, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_RGBA32},
        {2, 6, 0, Fmt::PD_RGB24, &dxt3, &dxt3},
        {2, 6, 0, Fmt::PD_ARGB1555, &Fmt::PD_RGB565, &Fmt::PD_ARGB1555},
        {2, 6, 0, Fmt::PD_ARGB4444, &Fmt::PD_RGB565, &Fmt::PD_ARGB4444},
        {2, 6, 0, Fmt::PD_PALA8, &Fmt::PD_PALA8, &Fmt::PD_PALA8},
        {2, 6, 0, Fmt::PD_RGB24, &Fmt::PD_RGB24, &Fmt::PD_BGRA32},
        {2, 9, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_BGRA32},
        {1, 0, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_PALA8},
        {1, 1, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_ABGR1555},
        {1, 2, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_RGB24},
        {1, 3, 0, Fmt::PD_RGBA32, nullptr, &Fmt::PD_RGBA32},
        {1, 5, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_PALA4},
        {1, 6, 0, Fmt::PD_RGB24, &Fmt::PD_PAL4, &Fmt::PD_PALA4},
        {1, 6, 0, Fmt::PD_RGB24, &Fmt::PD_RGB565, &Fmt::PD_ABGR1555},
        {1, 6, 0, Fmt::PD_RGB24, &Fmt::PD_RGBA32, &Fmt::PD_RGB24},
        {1, 6, 0, Fmt::PD_RGB24, nullptr, nullptr},
        {1, 9, 0, Fmt::PD_PALA8, nullptr, &Fmt::PD_RGBA32},
        {3, 0, 0, Fmt::PD_PALA8, nullptr, &Fmt::PD_PALA8},
        {3, 1, 0, Fmt::PD_RGBA32, nullptr, &Fmt::PD_ARGB3444},
        {3, 2, 0, Fmt::PD_RGB24, nullptr, &Fmt::PD_RGBA32},
        {3, 3, 0, Fmt::PD_RGBA32, nullptr, &Fmt::PD_DXT1},
        {3, 6, 0, Fmt::PD_RGB24, &Fmt::PD_DXT5, &Fmt::PD_DXT1},
        {3, 6, 0, Fmt::PD_RGB24, &Fmt::PD_RGB565, &Fmt::PD_RGB565},
        {0, 4, 0, Fmt::PD_RGB24, &Fmt::PD_PAL8, &Fmt::PD_RGBA32},
        {0, 2, 0, Fmt::PD_RGB24, &Fmt::PD_PAL8, &Fmt::PD_PAL8},
        {7, 1, 0, Fmt::PD_RGB24, &Fmt::PD_RGB565, &Fmt::PD_RGB565},
    };
    for (const Case& c : cases) {
        const Fmt* chosen = converter->ChooseFormat(c.family, Prefs(c.layout, c.alphaFormat), c.current, c.reference);
        if (!c.expected) {
            EXPECT_EQ(chosen, nullptr) << &c - cases;
        } else {
            ASSERT_NE(chosen, nullptr) << &c - cases;
            EXPECT_EQ(*chosen, *c.expected) << &c - cases;
        }
    }
    // The compressed reference itself is answered.
    EXPECT_EQ(converter->ChooseFormat(2, Prefs(6), Fmt::PD_RGB24, &dxt3), &dxt3);
}

TEST(ImageConverter, ConvertForPrefs) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> rgba = Image(Fmt::PD_RGBA32, 2, 2, {0xFF, 0x80, 0x10, 0x40});
    // Already in the chosen format: the same object.
    EXPECT_EQ(converter->ConvertForPrefs(3, Prefs(4), rgba, nullptr), rgba);
    PrPointer<PrPixelData> high = converter->ConvertForPrefs(3, Prefs(1), rgba, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->GetPixelFormat(), Fmt::PD_ARGB3444);
    EXPECT_EQ(Head(Level(*high), 2), (Px{0x81, 0x2F}));
    // Compressed images are decoded first.
    PrPointer<PrPixelData> dxt = Image(Fmt::PD_DXT1, 4, 4, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});
    PrPointer<PrPixelData> decoded = converter->ConvertForPrefs(2, Prefs(2), dxt, nullptr);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetPixelFormat(), Fmt::PD_BGRA32);
    EXPECT_EQ(Head(Level(*decoded), 4), (Px{0, 0, 248, 255}));
    // Refused by the format test, no choice, no image.
    EXPECT_EQ(converter->ConvertForPrefs(3, Prefs(3), rgba, nullptr), nullptr);
    EXPECT_EQ(converter->ConvertForPrefs(1, Prefs(6), rgba, nullptr), nullptr);
    EXPECT_EQ(converter->ConvertForPrefs(1, Prefs(2), nullptr, nullptr), nullptr);
}

TEST(ImageConverter, ScaleAlpha) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> high = Image(Fmt::PD_RGB565, 1, 1, {1, 2});
    EXPECT_TRUE(converter->ScaleAlpha(high, 255));  // nothing to do, whatever the format
    EXPECT_FALSE(converter->ScaleAlpha(high, 128));
    EXPECT_FALSE(converter->ScaleAlpha(nullptr, 128));

    PrPointer<PrPixelData> rgba = Image(Fmt::PD_RGBA32, 2, 1, {1, 2, 3, 255, 4, 5, 6, 100}, 2);
    std::memset(rgba->GetPixels(1), 200, 4);
    ASSERT_TRUE(converter->ScaleAlpha(rgba, 128));
    EXPECT_EQ(Level(*rgba), (Px{1, 2, 3, 128, 4, 5, 6, 50}));
    EXPECT_EQ(Level(*rgba, 1), (Px{200, 200, 200, 100}));

    PrPointer<PrPixelData> pal = Image(Fmt::PD_PALA8, 1, 1, {0}, 1, TwoColours(true));
    const uint32_t revision = pal->GetPalette()->GetRevision();
    ASSERT_TRUE(converter->ScaleAlpha(pal, 51));
    EXPECT_EQ(pal->GetPalette()->GetEntries(), (std::vector<uint32_t>{0x19332211u, 0x0C665544u}));
    EXPECT_NE(pal->GetPalette()->GetRevision(), revision);
    EXPECT_FALSE(converter->ScaleAlpha(Image(Fmt::PD_PALA4, 2, 1, {0}), 51));
}

TEST(ImageConverter, MakePlanarRGB) {
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> rgb = Image(Fmt::PD_RGB24, 2, 1, {10, 20, 30, 40, 50, 61});
    struct Case {
        float scale;
        Px expected;
    };
    const Case cases[] = {
        {255.0f, {10, 40, 20, 50, 30, 61}},
        {127.5f, {5, 20, 10, 25, 15, 30}},
        {-10.0f, {0, 0, 0, 0, 0, 0}},
        {2550.0f, {100, 255, 200, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        PrPointer<PrPixelData> planar = converter->MakePlanarRGB(rgb, c.scale);
        ASSERT_NE(planar, nullptr);
        EXPECT_EQ(planar->GetPixelFormat(), Fmt(Fmt::PIXFMT_RGB_PLANAR, 24));
        EXPECT_EQ(Level(*planar), c.expected) << c.scale;
    }
    // Other sources are brought to RGB24 first (with their mip chain) when the format test allows it.
    PrPointer<PrPixelData> pal = Image(Fmt::PD_PAL8, 2, 2, {1, 1, 1, 1}, 0, TwoColours());
    PrPointer<PrPixelData> planar = converter->MakePlanarRGB(pal, 255.0f);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->GetNumMipmapLevels(), 2u);
    EXPECT_EQ(Head(Level(*planar), 12), (Px{0x44, 0x44, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x66, 0x66, 0x66, 0x66}));
    EXPECT_EQ(converter->MakePlanarRGB(Image(Fmt::PD_RGB565, 1, 1, {0, 0}), 255.0f), nullptr);
}

TEST(ImageConverter, LoadLevelsFromFiles) {
    CTestTempDir dir;
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    const std::string a = dir.File("a.pmf"), b = dir.File("b.pmf"), c = dir.File("c.pmf"), wrong = dir.File("w.pmf");
    SaveImage(Image(Fmt::PD_PAL8, 4, 4, Px(16, 1), 1, TwoColours()), a);
    SaveImage(Image(Fmt::PD_PAL8, 2, 2, Px(4, 2), 1), b);
    SaveImage(Image(Fmt::PD_PAL8, 1, 1, Px(1, 3), 1), c);
    SaveImage(Image(Fmt::PD_PAL8, 4, 4, Px(16, 4), 1), wrong);

    PrPointer<PrPixelData> chain = converter->LoadLevelsFromFiles({a, b, c}, nullptr);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Level(*chain, 0), Px(16, 1));
    EXPECT_EQ(Level(*chain, 1), Px(4, 2));
    EXPECT_EQ(Level(*chain, 2), Px(1, 3));
    ASSERT_NE(chain->GetPalette(), nullptr);
    EXPECT_EQ(chain->GetPalette()->GetNumEntries(), 2u);
    // Exactly as many levels as names; level 0 may come from a given image.
    PrPointer<PrPixelData> first = Image(Fmt::PD_PAL8, 4, 4, Px(16, 7), 1, TwoColours());
    PrPointer<PrPixelData> two = converter->LoadLevelsFromFiles({a, b}, first);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetNumMipmapLevels(), 2u);
    EXPECT_EQ(Level(*two, 0), Px(16, 7));
    // A level of the wrong size, a missing file, an empty name.
    EXPECT_EQ(converter->LoadLevelsFromFiles({a, wrong}, nullptr), nullptr);
    EXPECT_EQ(converter->LoadLevelsFromFiles({a, dir.File("none.pmf")}, nullptr), nullptr);
    EXPECT_EQ(converter->LoadLevelsFromFiles({a, ""}, nullptr), nullptr);
    EXPECT_EQ(converter->LoadLevelsFromFiles({}, nullptr), nullptr);
}

namespace {

// Claims ".tga" and answers a 7x1 image for any file.
class MarkerReader : public PrImageReader {
public:
    bool CanReadFile(const std::string& ext) const override { return ext == ".tga"; }
    PrPointer<PrPixelData> ReadFile(PrBinaryStream&, PrPixelData*) override {
        return new PrPixelData(7, 1, PrImageFormat::PD_RGB24, 1);
    }
    bool ReadHeader(PrBinaryStream&, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override {
        width = 7;
        height = 1;
        format = PrImageFormat::PD_RGB24;
        levels = 1;
        return true;
    }
};

} // namespace

TEST(ImageConverter, AddedReaderComesFirst) {
    CTestTempDir dir;
    // A valid 1x1 true-colour TGA the built-in reader would read.
    const std::string tga = dir.Write("a.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\1\2\3", 21));
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    ASSERT_EQ(converter->ReadImageFile(tga, nullptr)->GetWidth(0), 1u);
    converter->AddReader(new MarkerReader);
    EXPECT_EQ(converter->GetReaders().size(), 6u);
    EXPECT_EQ(converter->ReadImageFile(tga, nullptr)->GetWidth(0), 7u);
    uint32_t w = 0, h = 0, levels = 0;
    PrImageFormat format;
    ASSERT_TRUE(converter->ReadImageInfo(tga, w, h, format, levels));
    EXPECT_EQ(w, 7u);
}

TEST(ImageConverter, PlatformFileNames) {
    struct Case {
        const char* subdirectory;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"pc", "a.tga", "pc/a.tga"},
        {"pc", "c:/x/a.tga", "c:/x/pc/a.tga"},
        {"sub", "textures\\a.dds", "textures/sub/a.dds"},
        {"sub\\dir", "textures/a.dds", "textures/sub/dir/a.dds"},
        {"", "textures\\a.dds", "textures/a.dds"},
        {nullptr, "textures\\a.dds", "textures/a.dds"},
    };
    for (const Case& c : cases) {
        PrImageConverter::SetPlatformSubdirectory(c.subdirectory);
        EXPECT_EQ(PrImageConverter::MakePlatformFileName(c.name), c.expected) << c.name;
    }
    // Destroying a converter forgets the subdirectory.
    PrImageConverter::SetPlatformSubdirectory("pc");
    ASSERT_NE(PrImageConverter::GetPlatformSubdirectory(), nullptr);
    { PrPointer<PrImageConverter> converter = new PrImageConverter; }
    EXPECT_EQ(PrImageConverter::GetPlatformSubdirectory(), nullptr);
}
