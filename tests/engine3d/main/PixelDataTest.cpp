// Pixel formats, channel tables, palettes and placeholder images.

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrStream.h"
#include "tests/engine3d/main/EngineTestUtil.h"

using namespace EngineTest;

namespace {

std::vector<PrPalette*> LivePalettes() {
    std::vector<PrPalette*> all;
    PrPalette::ForEachPalette([&](PrPalette* p) { all.push_back(p); });
    return all;
}

class CountedData : public PrPalette::RendererData {
public:
    explicit CountedData(int& deleted) : m_riDeleted(deleted) {}
    ~CountedData() override { ++m_riDeleted; }

private:
    int& m_riDeleted;
};

uint32_t PixelValue(const PrPixelData& image, uint32_t x, uint32_t y) {
    const uint8_t* p = image.GetPixels(0) + (y * image.GetWidth(0) + x) * image.GetPixelStride();
    uint32_t v = 0;
    for (uint32_t i = 0; i < image.GetPixelStride(); ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

TEST(PixelFormats, KeysAndChannelTables) {
    // Channel widths and shifts come from the key; 5-6-5 green 0x3F unpacks to 252.
    const PrChannelTable rgb565(PrImageFormat::PD_RGB565);
    EXPECT_EQ(rgb565.GetShift(1), 5u);
    EXPECT_EQ(rgb565.GetWidth(1), 6u);
    EXPECT_EQ(rgb565.Unpack(1, 0x07E0), 252);
    EXPECT_EQ(rgb565.Unpack(0, 0xF800), 248);
    EXPECT_EQ(rgb565.Pack(1, 255), 0x07E0u);
    EXPECT_EQ(rgb565.Pack(2, 0x84), 0x10u);
    EXPECT_EQ(rgb565.Pack(3, 255), 0u);  // no alpha channel
    const PrChannelTable bgra(PrImageFormat::PD_BGRA32);
    EXPECT_EQ(bgra.Unpack(0, 0x11223344u), 0x22);
    EXPECT_EQ(bgra.Unpack(3, 0x11223344u), 0x11);
    EXPECT_EQ(bgra.Pack(2, 0xAB), 0xABu);
    // A 3-bit alpha mask stays 3 bits: its key differs from 4-4-4-4's.
    const PrChannelTable argb3444(PrImageFormat::PD_ARGB3444);
    EXPECT_EQ(argb3444.GetWidth(3), 3u);
    EXPECT_EQ(argb3444.Unpack(3, 0x7000), 0xE0);
    EXPECT_NE(PrImageFormat::PD_ARGB3444.GetKey(0), PrImageFormat::PD_ARGB4444.GetKey(0));

    // Key word 0 of 5-6-5: format 0, size code 2, widths 5, 6, 5, 0.
    EXPECT_EQ(PrImageFormat::PD_RGB565.GetKey(0), 0u | 2u << 5 | 5u << 8 | 6u << 14 | 5u << 20);
    EXPECT_EQ(PrImageFormat::PD_RGB565.GetKey(1), 11u | 5u << 8);
    // Compressed and palette formats: only format and size code.
    EXPECT_EQ(PrImageFormat::PD_DXT3.GetKey(0), 5u);
    EXPECT_EQ(PrImageFormat::PD_PALA4.GetKey(0), 3u | 5u << 5);
    EXPECT_TRUE(PrImageFormat::PD_PAL8.IsPalettised());
    EXPECT_TRUE(PrImageFormat::PD_DXT5.IsCompressed());
    EXPECT_FALSE(PrImageFormat::PD_BUMP16.IsCompressed());
    // The format-code constructor builds the standard formats.
    EXPECT_EQ(PrImageFormat(PrImageFormat::PIXFMT_BUMP_LUMA, 0), PrImageFormat::PD_BUMPLUMA32);
    EXPECT_EQ(PrImageFormat(PrImageFormat::PIXFMT_PALETTE_ALPHA, 0), PrImageFormat::PD_PALA8);
    EXPECT_EQ(PrImageFormat(PrImageFormat::PIXFMT_RENDERER, 16).GetKey(0), 10u | 2u << 5);
}

TEST(PixelFormats, ChannelTablesOfDamagedKeysStayInRange) {
    // A descriptor read from a file carries the file's key: widths of 63 and
    // shifts of 255 must neither overflow a shift nor reach outside the pixel.
    Bytes b;
    b.Header(PrStream::CURRENT_VERSION, 1).U16(1).Str("PrPixelData").U16(0).U32(0);
    b.U32(1).U32(0xFFFFFFFFu).U32(0xFF).U32(0xFF00).U32(0x80000000u).U32(32);
    b.U32(0xFFFFFF01u).U32(0xFFFF1F00u).U32(0);
    b.U32(0xFFFFFFFFu).U32(1).U32(4).U32(1).U32(1).U32(0).U32(4).U32(0x01020304u);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* pixels = PrObject::CastTo<PrPixelData>(stream.GetTopObjectAt(0));
    ASSERT_NE(pixels, nullptr);
    const PrChannelTable table(pixels->GetPixelFormat());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(table.GetWidth(c), 63u);
        EXPECT_EQ(table.Pack(c, 0xFF) & ~table.GetMask(c), 0u);
    }
    EXPECT_EQ(table.Unpack(0, 0xFFFFFFFFu), 0);  // 63 bits wide: the top 8 bits lie beyond the pixel
    EXPECT_EQ(table.Unpack(2, 0xFFFFFFFFu), 0);  // shift 255
    PrPointer<PrPixelData> checker = PrPixelData::MakeCheckerPixelData({1, 1, 1, 1}, {1, 1, 1, 1}, pixels->GetPixelFormat());
    ASSERT_TRUE(checker);
}

TEST(ColourPalettes, ListAssignmentAndComparison) {
    const std::vector<PrPalette*> before = LivePalettes();
    const uint32_t entries[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    PrPointer<PrPalette> a = new PrPalette(true, 3, entries);
    PrPointer<PrPalette> b = new PrPalette(*a);
    PrPointer<PrPalette> streamed = PrObject::CastTo<PrPalette>(PrPalette::CreateObject());
    std::vector<PrPalette*> expected = before;
    expected.insert(expected.end(), {a.Get(), b.Get(), streamed.Get()});
    EXPECT_EQ(LivePalettes(), expected);
    EXPECT_EQ(streamed->GetNumEntries(), 0u);
    EXPECT_FALSE(streamed->GetAlpha());

    EXPECT_TRUE(a->MatchesObject(b));
    // Palettes that differ only in their last entry are not equal.
    PrPointer<PrPalette> c = new PrPalette(true, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0001u});
    EXPECT_FALSE(a->MatchesObject(c));

    // Assignment drops the renderer's data and marks the palette changed;
    // assigning a palette to itself changes nothing.
    int deleted = 0;
    b->SetChanged(0);
    b->SetRendererData(std::make_unique<CountedData>(deleted));
    *b = *b;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(b->GetChanged(), 0u);
    *b = *c;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(b->GetRendererData(), nullptr);
    EXPECT_EQ(b->GetChanged(), 1u);
    EXPECT_TRUE(b->MatchesObject(c));
    // Destruction also deletes it.
    b->SetRendererData(std::make_unique<CountedData>(deleted));
    b = nullptr;
    EXPECT_EQ(deleted, 2);

    expected.erase(expected.begin() + static_cast<long>(before.size()) + 1);
    expected.push_back(c);
    EXPECT_EQ(LivePalettes(), expected);
    a = nullptr;
    c = nullptr;
    streamed = nullptr;
    EXPECT_EQ(LivePalettes(), before);
}

TEST(ColourPalettes, RoundTripWithTheirImage) {
    PrPointer<PrPixelData> image = MakePixelData(true);
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({image}))) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrPixelData>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetPalette(), nullptr);
    EXPECT_EQ(loaded->GetPalette()->GetEntries(), image->GetPalette()->GetEntries());
    EXPECT_TRUE(loaded->MatchesObject(image));
    // A copy owns a copy of the palette.
    PrPointer<PrPixelData> copy = new PrPixelData(*loaded);
    EXPECT_NE(copy->GetPalette(), loaded->GetPalette());
    EXPECT_TRUE(copy->MatchesObject(loaded));
}

TEST(Placeholders, CheckerBoardsPerErrorCode) {
    PrPixelData::SetPlaceholderDescriptor(PrImageFormat::PD_RGBA32);
    struct Case {
        uint32_t code;
        uint32_t a, b;  // R, G, B, A bytes as one little-endian value
    };
    const uint32_t blue = 0xFFFF0000u, yellow = 0xFF00FFFFu, green = 0xFF00FF00u, red = 0xFF0000FFu,
                   cyan = 0xFFFFFF00u, magenta = 0xFFFF00FFu;
    const Case cases[] = {
        {0x80000001u, blue, yellow}, {0x80000002u, green, red},     {0x80000003u, cyan, yellow},
        {0x80000004u, red, yellow},  {0x80000005u, magenta, magenta}, {0x80000006u, cyan, cyan},
    };
    for (const Case& c : cases) {
        PrPointer<PrPixelData> image = PrPixelData::MakeErrorImage(c.code);
        ASSERT_TRUE(image) << std::hex << c.code;
        EXPECT_EQ(image->GetWidth(0), 8u);
        EXPECT_EQ(image->GetHeight(0), 8u);
        EXPECT_EQ(image->GetNumMipmapLevels(), 1u);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGBA32);
        // Colour A in the top-left and bottom-right 4x4 squares.
        EXPECT_EQ(PixelValue(*image, 0, 0), c.a) << std::hex << c.code;
        EXPECT_EQ(PixelValue(*image, 7, 7), c.a);
        EXPECT_EQ(PixelValue(*image, 3, 3), c.a);
        EXPECT_EQ(PixelValue(*image, 4, 3), c.b);
        EXPECT_EQ(PixelValue(*image, 3, 4), c.b);
        EXPECT_EQ(PixelValue(*image, 0, 7), c.b);
        // Made once and shared.
        EXPECT_EQ(PrPixelData::GetPlaceholderPixelData(c.code), image);
    }
    for (const uint32_t code : {0x80000007u, 0x80000000u, 0u, 4u, 0xFFFFFFFFu})
        EXPECT_FALSE(PrPixelData::MakeErrorImage(code)) << std::hex << code;
}

TEST(Placeholders, ANewDescriptorRebuildsThem) {
    PrPixelData::SetPlaceholderDescriptor(PrImageFormat::PD_RGBA32);
    PrPointer<PrPixelData> before = PrPixelData::MakeErrorImage(0x80000002u);
    PrPixelData::SetPlaceholderDescriptor(PrImageFormat::PD_RGB565);
    EXPECT_EQ(PrPixelData::GetPlaceholderDescriptor(), PrImageFormat::PD_RGB565);
    PrPointer<PrPixelData> after = PrPixelData::MakeErrorImage(0x80000002u);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetPixelFormat(), PrImageFormat::PD_RGB565);
    EXPECT_EQ(PixelValue(*after, 0, 0), 0x07E0u);  // green
    EXPECT_EQ(PixelValue(*after, 7, 0), 0xF800u);  // red
    PrPixelData::SetPlaceholderDescriptor(PrImageFormat::PD_RGBA32);

    // Formats without per-pixel channels still give an 8x8 image and nothing
    // is written outside it.
    for (const PrImageFormat& format : {PrImageFormat::PD_PAL4, PrImageFormat::PD_DXT1, PrImageFormat::PD_PAL8}) {
        PrPointer<PrPixelData> image = PrPixelData::MakeCheckerPixelData({1, 1, 1, 1}, {0, 0, 0, 0}, format);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(0), 8u);
        EXPECT_EQ(image->GetPixelFormat(), format);
    }
}
