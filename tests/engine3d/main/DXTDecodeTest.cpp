// DXT decompression: colour and alpha rules of the three block formats,
// partial edge blocks, and refusal of short or foreign data.

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestUtil.h"
#include "engine3d/main/PrDXTDecoder.h"
#include "engine3d/main/PrDevImageConverter.h"

namespace {

PrPointer<PrPixelData> Compressed(const PrImageFormat& format, uint32_t w, uint32_t h, const std::vector<uint8_t>& blocks) {
    PrPointer<PrPixelData> data = new PrPixelData(w, h, format, 1);
    std::memcpy(data->GetPixels(0), blocks.data(), std::min<size_t>(blocks.size(), data->GetTotalSizeInBytes()));
    return data;
}

std::vector<uint8_t> Pixel(const PrPixelData& data, uint32_t x, uint32_t y) {
    const uint8_t* p = data.GetPixels(0) + 4 * (y * data.GetWidth(0) + x);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(DXTDecode, Dxt1ColourRules) {
    const PrDXTDecoder decoder;
    // c0 = green 0x07E0 is below c1 = red 0xF800: three colours and a transparent one.
    // Row 0 indices 0,1,2,3; other rows index 0.
    std::vector<uint8_t> block = {0xE0, 0x07, 0x00, 0xF8, 0xE4, 0, 0, 0};
    PrPointer<PrPixelData> out = decoder.Decode(Compressed(PrImageFormat::PD_DXT1, 4, 4, block));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPixelFormat(), PrImageFormat::PD_RGBA32);
    EXPECT_EQ(Pixel(*out, 0, 0), (std::vector<uint8_t>{0, 252, 0, 255}));  // green 0x3F gives 252
    EXPECT_EQ(Pixel(*out, 1, 0), (std::vector<uint8_t>{248, 0, 0, 255}));
    EXPECT_EQ(Pixel(*out, 2, 0), (std::vector<uint8_t>{124, 126, 0, 255}));
    EXPECT_EQ(Pixel(*out, 3, 0), (std::vector<uint8_t>{124, 126, 0, 0}));
    // c0 > c1: four opaque colours, thirds.
    block = {0x00, 0xF8, 0xE0, 0x07, 0xE4, 0, 0, 0};
    out = decoder.Decode(Compressed(PrImageFormat::PD_DXT1, 4, 4, block));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Pixel(*out, 2, 0), (std::vector<uint8_t>{165, 84, 0, 255}));
    EXPECT_EQ(Pixel(*out, 3, 0), (std::vector<uint8_t>{82, 168, 0, 255}));
    // Equal colours: index 3 is transparent.
    block = {0x1F, 0x00, 0x1F, 0x00, 0xFF, 0, 0, 0};
    out = decoder.Decode(Compressed(PrImageFormat::PD_DXT1, 4, 4, block));
    EXPECT_EQ(Pixel(*out, 0, 0), (std::vector<uint8_t>{0, 0, 248, 0}));
}

TEST(DXTDecode, Dxt3AndDxt5Alpha) {
    const PrDXTDecoder decoder;
    std::vector<uint8_t> colour = {0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};  // all index 0: white
    std::vector<uint8_t> dxt3 = {0x21, 0xF0, 0, 0, 0, 0, 0, 0};
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    PrPointer<PrPixelData> out = decoder.Decode(Compressed(PrImageFormat::PD_DXT3, 4, 4, dxt3));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Pixel(*out, 0, 0)[3], 17);
    EXPECT_EQ(Pixel(*out, 1, 0)[3], 34);
    EXPECT_EQ(Pixel(*out, 2, 0)[3], 0);
    EXPECT_EQ(Pixel(*out, 3, 0)[3], 255);
    EXPECT_EQ(Pixel(*out, 0, 0)[0], 248);

    // DXT5: a0 = 200 > a1 = 60; pixel p takes index p % 8.
    struct Case { uint8_t a0, a1; std::vector<uint8_t> expected; };
    const Case cases[] = {
        {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},
        {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},
    };
    for (const Case& c : cases) {
        uint64_t bits = 0;
        for (int p = 0; p < 16; ++p) bits |= static_cast<uint64_t>(p % 8) << (3 * p);
        std::vector<uint8_t> dxt5 = {c.a0, c.a1};
        for (int i = 0; i < 6; ++i) dxt5.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        dxt5.insert(dxt5.end(), colour.begin(), colour.end());
        out = decoder.Decode(Compressed(PrImageFormat::PD_DXT5, 4, 4, dxt5));
        ASSERT_NE(out, nullptr);
        for (int p = 0; p < 8; ++p) EXPECT_EQ(Pixel(*out, p % 4, p / 4)[3], c.expected[p]) << int(c.a0) << " " << p;
    }
}

TEST(DXTDecode, PartialBlocksAndBadInput) {
    const PrDXTDecoder decoder;
    // 6x2 DXT5: one whole and one partial block; exactly 12 pixels are written.
    std::vector<uint8_t> blocks(32, 0);
    std::vector<uint8_t> destination(6 * 2 * 4 + 16, 0xAB);
    ASSERT_TRUE(decoder.DecodeLevel(PrImageFormat::PIXFMT_DXT5, 6, 2, blocks.data(), blocks.size(), destination.data()));
    for (size_t i = 0; i < destination.size(); ++i) EXPECT_EQ(destination[i] == 0xAB, i >= 48) << i;
    // Blocks round the sides up to 4: each level needs exactly its blocks' bytes.
    struct Size { uint32_t format, w, h; uint64_t bytes; };
    const Size sizes[] = {{PrImageFormat::PIXFMT_DXT1, 5, 3, 16}, {PrImageFormat::PIXFMT_DXT5, 2, 2, 16},
                          {PrImageFormat::PIXFMT_DXT3, 1, 1, 16}, {PrImageFormat::PIXFMT_DXT1, 8, 4, 16}};
    for (const Size& s : sizes) {
        std::vector<uint8_t> source(s.bytes, 0), out(s.w * s.h * 4);
        EXPECT_TRUE(decoder.DecodeLevel(s.format, s.w, s.h, source.data(), s.bytes, out.data())) << s.w << "x" << s.h;
        EXPECT_FALSE(decoder.DecodeLevel(s.format, s.w, s.h, source.data(), s.bytes - 1, out.data())) << s.w << "x" << s.h;
    }
    // Too few source bytes, a format that is not compressed.
    EXPECT_FALSE(decoder.DecodeLevel(PrImageFormat::PIXFMT_DXT5, 6, 2, blocks.data(), 31, destination.data()));
    EXPECT_FALSE(decoder.DecodeLevel(PrImageFormat::PIXFMT_RGBA, 4, 4, blocks.data(), 64, destination.data()));
    PrPointer<PrPixelData> plain = new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 1);
    EXPECT_EQ(decoder.Decode(plain), nullptr);
    EXPECT_EQ(decoder.Decode(nullptr), nullptr);

    // The converter decompresses before converting, every level.
    PrPointer<PrPixelData> mipped = new PrPixelData(8, 8, PrImageFormat::PD_DXT1);
    PrPointer<PrPixelData> converted =
        PrPointer<PrDevImageConverter>(new PrDevImageConverter)->ConvertPixelData(mipped, PrImageFormat::PD_RGBA32, nullptr, false);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetNumMipmapLevels(), mipped->GetNumMipmapLevels());
    EXPECT_EQ(converted->GetPixelFormat(), PrImageFormat::PD_RGBA32);
}
