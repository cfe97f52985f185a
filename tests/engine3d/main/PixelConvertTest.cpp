// Level routines between layouts: channel packing, palette expansion, byte
// orders, and the pairs that have no routine.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelConvert.h"

namespace {
using Px = std::vector<uint8_t>;

Px Convert(const PrImageFormat& from, const Px& source, const PrPalette* palette, const PrImageFormat& to,
           uint32_t w, uint32_t h) {
    Px out((to.GetBitsPerPixel() & 0xFF) / 8 * w * h, 0xEE);
    const PrPixelRoutine routine = PrFindPixelRoutine(from, to);
    EXPECT_NE(routine, nullptr);
    if (routine) routine(w, h, out.data(), palette, PrChannelTable(to), source.data(), PrChannelTable(from));
    return out;
}
} // namespace

TEST(PixelConvert, ChannelsAndPalettes) {
    PrPointer<PrPalette> palette = new PrPalette(false, {0x00332211u, 0x00665544u});
    const PrImageFormat bgr24(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u, 24);
    struct Case {
        const char* what;
        PrImageFormat from;
        Px source;
        PrImageFormat to;
        uint32_t w;
        Px expected;
    };
    const Case cases[] = {
        {"pal8 to rgb24", PrImageFormat::PD_PAL8, {1, 0}, PrImageFormat::PD_RGB24, 2, {0x44, 0x55, 0x66, 0x11, 0x22, 0x33}},
        {"pal8 to bgr24", PrImageFormat::PD_PAL8, {1}, bgr24, 1, {0x66, 0x55, 0x44}},
        {"pal8 to rgba32, opaque", PrImageFormat::PD_PAL8, {0}, PrImageFormat::PD_RGBA32, 1, {0x11, 0x22, 0x33, 0xFF}},
        {"pal4, high nibble first", PrImageFormat::PD_PAL4, {0x10}, PrImageFormat::PD_RGB24, 2, {0x44, 0x55, 0x66, 0x11, 0x22, 0x33}},
        {"index beyond the palette", PrImageFormat::PD_PAL8, {9}, PrImageFormat::PD_RGB24, 1, {0, 0, 0}},
        {"565 green to rgba32", PrImageFormat::PD_RGB565, {0xE0, 0x07}, PrImageFormat::PD_RGBA32, 1, {0, 252, 0, 255}},
        {"rgba32 to 4444", PrImageFormat::PD_RGBA32, {0xFF, 0x80, 0x10, 0x40}, PrImageFormat::PD_ARGB4444, 1, {0x81, 0x4F}},
        {"rgba32 to rgb24 drops alpha", PrImageFormat::PD_RGBA32, {1, 2, 3, 4}, PrImageFormat::PD_RGB24, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.from, c.source, palette, c.to, c.w, 1), c.expected) << c.what;
}

TEST(PixelConvert, RefusalsAndWholeImages) {
    // Bump to colour, colour to palette and compressed sources have no routine.
    EXPECT_EQ(PrFindPixelRoutine(PrImageFormat::PD_BUMP16, PrImageFormat::PD_RGB24), nullptr);
    EXPECT_EQ(PrFindPixelRoutine(PrImageFormat::PD_RGB24, PrImageFormat::PD_PAL8), nullptr);
    EXPECT_EQ(PrFindPixelRoutine(PrImageFormat::PD_DXT1, PrImageFormat::PD_RGB24), nullptr);

    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> image = EngineTest::MakePixelData(true);
    PrPointer<PrPixelData> converted = converter->ConvertPixelData(image, PrImageFormat::PD_RGBA32, nullptr, true);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetNumMipmapLevels(), image->GetNumMipmapLevels());
    EXPECT_EQ(converted->GetWidth(0), image->GetWidth(0));
    EXPECT_EQ(converter->ConvertPixelData(image, PrImageFormat::PD_BUMP16, nullptr, false), nullptr);
}
