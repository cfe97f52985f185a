// Image readers: what each format produces, what it refuses, and that damaged
// files fail cleanly.

#include <gtest/gtest.h>

#include <functional>

#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "tests/engine3d/main/EngineTestUtil.h"
#include "tests/support/TempDir.h"

using EngineTest::Bytes;

namespace {

std::string Str(const Bytes& b) { return std::string(b.Get().data(), b.Get().size()); }

PrPointer<PrPixelData> ReadWith(PrImageReader& reader, const std::string& bytes) {
    PrMemStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return reader.ReadFile(stream, nullptr);
}

std::vector<uint8_t> Pixels(const PrPixelData& image) {
    return std::vector<uint8_t>(image.GetPixels(0), image.GetPixels(0) + image.GetOffset(1));
}

// --- BMP -------------------------------------------------------------------

Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t colorsUsed, uint32_t compression = 0,
          uint32_t paletteEntries = 0) {
    Bytes b;
    b.Text("BM").U32(0).U16(0).U16(0).U32(54 + paletteEntries * 4);
    b.U32(40).I32(width).I32(height).U16(1).U16(bits).U32(compression).U32(0).U32(0).U32(0).U32(colorsUsed).U32(0);
    for (uint32_t i = 0; i < paletteEntries; ++i) b.U8(static_cast<uint8_t>(i)).U8(0x10).U8(0x20).U8(0);  // B G R 0
    return b;
}

TEST(ImageReaders, BmpLayouts) {
    PrBMPReader reader;
    // 8-bit, no colours declared: a 256-entry palette is read, rows padded to 4.
    {
        Bytes b = Bmp(2, 2, 8, 0, 0, 256);
        b.U8(1).U8(2).U8(0).U8(0).U8(3).U8(4).U8(0).U8(0);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_PAL8);
        ASSERT_TRUE(image->GetPalette());
        EXPECT_EQ(image->GetPalette()->GetNumEntries(), 256u);
        EXPECT_EQ(image->GetPalette()->GetEntries()[5], 0xFF051020u);  // R 0x20, G 0x10, B 5, A 255
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 4, 1, 2}));  // bottom-up
    }
    // 4-bit, width 5, top-down: 3 bytes plus 1 padding per row, 5 indices per row.
    {
        Bytes b = Bmp(5, -2, 4, 16, 0, 16);
        b.U8(0x12).U8(0x34).U8(0x50).U8(0xEE).U8(0x67).U8(0x89).U8(0xA0).U8(0xEE);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetHeight(0), 2u);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    // 24-bit: B, G, R becomes R, G, B.
    {
        Bytes b = Bmp(1, 1, 24, 0);
        b.U8(1).U8(2).U8(3).U8(0);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 2, 1}));
    }
    // A palette declaring more than 256 colours keeps the first 256 and skips the rest.
    {
        Bytes b = Bmp(1, 1, 8, 300, 0, 300);
        b.U8(7).U8(0).U8(0).U8(0);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPalette()->GetNumEntries(), 256u);
        EXPECT_EQ(Pixels(*image), std::vector<uint8_t>{7});
    }
}

// An 8-bit bitmap with a longer information header (108 or 124 bytes, as
// image tools write by default): 3 x 2 pixels over a 4-colour palette that
// follows the header. The extra header fields hold bytes that would read as
// colours if the palette were taken from the old fixed place.
Bytes LongHeaderBmp(uint32_t infoSize) {
    Bytes b;
    b.Text("BM").U32(0).U16(0).U16(0).U32(14 + infoSize + 4 * 4);
    b.U32(infoSize).I32(3).I32(2).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0).U32(4).U32(0);
    for (uint32_t i = 40; i < infoSize; ++i) b.U8(0xAB);
    b.U8(0xFF).U8(0x00).U8(0x00).U8(0);  // B G R 0: blue
    b.U8(0x00).U8(0xFF).U8(0x00).U8(0);  // green
    b.U8(0x00).U8(0x00).U8(0xFF).U8(0);  // red
    b.U8(0x10).U8(0x20).U8(0x30).U8(0);
    b.U8(3).U8(2).U8(1).U8(0);           // bottom row
    b.U8(0).U8(1).U8(2).U8(0);           // top row
    return b;
}

TEST(ImageReaders, BmpLongInformationHeadersKeepTheirPalette) {
    PrBMPReader reader;
    for (const uint32_t infoSize : {108u, 124u}) {
        PrPointer<PrPixelData> image = ReadWith(reader, Str(LongHeaderBmp(infoSize)));
        ASSERT_TRUE(image) << infoSize;
        ASSERT_TRUE(image->GetPalette());
        const std::vector<uint32_t>& colours = image->GetPalette()->GetEntries();
        EXPECT_EQ(colours[0], 0xFFFF0000u) << infoSize;  // blue
        EXPECT_EQ(colours[1], 0xFF00FF00u) << infoSize;  // green
        EXPECT_EQ(colours[2], 0xFF0000FFu) << infoSize;  // red
        EXPECT_EQ(colours[3], 0xFF102030u) << infoSize;
        EXPECT_EQ(colours[4], 0u) << infoSize;
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{0, 1, 2, 3, 2, 1})) << infoSize;
    }
}

TEST(ImageReaders, BmpRefusals) {
    PrBMPReader reader;
    const std::pair<const char*, Bytes> cases[] = {
        {"16-bit", Bmp(1, 1, 16, 0).U32(0)},
        {"run-length", Bmp(1, 1, 8, 0, 1, 256).U32(0)},
        {"zero width", Bmp(0, 1, 24, 0).U32(0)},
        {"huge", Bmp(1 << 30, 1 << 30, 24, 0).U32(0)},
        {"colours beyond the file", Bmp(1, 1, 8, 0x40000000).U32(0)},
        {"signature", Bytes().Text("MB").U32(0)},
        {"information header of 12 bytes", [] {
             Bytes b = LongHeaderBmp(124);
             std::vector<char> bytes = b.Get();
             bytes[14] = 12;
             return Bytes().Raw(bytes.data(), bytes.size());
         }()},
        {"information header past the file", [] {
             Bytes b = LongHeaderBmp(124);
             std::vector<char> bytes = b.Get();
             bytes[16] = 1;  // 124 + 0x10000 bytes
             return Bytes().Raw(bytes.data(), bytes.size());
         }()},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadWith(reader, Str(bytes))) << name;
}

// --- TGA -------------------------------------------------------------------

Bytes TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                uint8_t mapType = 0, uint16_t mapFirst = 0, uint16_t mapLength = 0, uint8_t mapBits = 0) {
    Bytes b;
    b.U8(0).U8(mapType).U8(type).U16(mapFirst).U16(mapLength).U8(mapBits).U16(0).U16(0);
    b.U16(width).U16(height).U8(depth).U8(descriptor);
    return b;
}

TEST(ImageReaders, TgaLayouts) {
    PrTGAReader reader;
    // Top-down and bottom-up 24-bit.
    for (const uint8_t descriptor : {uint8_t(0x20), uint8_t(0x00)}) {
        Bytes b = TgaHeader(2, 1, 2, 24, descriptor);
        b.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGB24);
        const std::vector<uint8_t> topDown{3, 2, 1, 6, 5, 4}, bottomUp{6, 5, 4, 3, 2, 1};
        EXPECT_EQ(Pixels(*image), descriptor ? topDown : bottomUp);
    }
    // Right-to-left files fill each row from its end (0x10), top-down or bottom-up.
    for (const uint8_t descriptor : {uint8_t(0x30), uint8_t(0x10)}) {
        Bytes b = TgaHeader(2, 3, 2, 24, descriptor);
        for (uint8_t i = 1; i <= 18; ++i) b.U8(i);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        const std::vector<uint8_t> first{9, 8, 7, 6, 5, 4, 3, 2, 1}, second{18, 17, 16, 15, 14, 13, 12, 11, 10};
        std::vector<uint8_t> expected = descriptor & 0x20 ? first : second;
        const std::vector<uint8_t>& other = descriptor & 0x20 ? second : first;
        expected.insert(expected.end(), other.begin(), other.end());
        EXPECT_EQ(Pixels(*image), expected) << int(descriptor);
    }
    // A right-to-left run-length colour-mapped image, and packed 4-bit indices mirrored by nibble.
    {
        Bytes b = TgaHeader(9, 3, 1, 8, 0x30, 1, 0, 4, 24);
        for (uint8_t i = 0; i < 4; ++i) b.U8(0).U8(0).U8(i);
        b.U8(0x01).U8(1).U8(2).U8(0x00).U8(3);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 2, 1}));
    }
    {
        Bytes b = TgaHeader(1, 4, 1, 4, 0x30, 1, 0, 16, 24);
        for (uint8_t i = 0; i < 16; ++i) b.U8(0).U8(0).U8(i);
        b.U8(0x12).U8(0x34);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_PAL4);
        EXPECT_EQ(image->GetPixels(0)[0], 0x43);
        EXPECT_EQ(image->GetPixels(0)[1], 0x21);
    }
    // A run packet spanning two rows of a run-length true-colour image.
    {
        Bytes b = TgaHeader(10, 2, 2, 32, 0x20);
        b.U8(0x00).U8(1).U8(2).U8(3).U8(4);                // one literal pixel
        b.U8(0x82).U8(9).U8(8).U8(7).U8(6);                // run of 3 across the row end
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGBA32);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 2, 1, 4, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 6}));
    }
    // Colour-mapped: 4-bit indices with 16 entries stay packed; 8 entries are
    // widened to one index a byte; the map's first entry is subtracted.
    for (const uint16_t entries : {uint16_t(16), uint16_t(8)}) {
        Bytes b = TgaHeader(1, 2, 1, 4, 0x20, 1, 0, entries, 24);
        for (uint16_t i = 0; i < entries; ++i) b.U8(0).U8(0).U8(static_cast<uint8_t>(i));
        b.U8(0x53);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->GetPalette());
        EXPECT_EQ(image->GetPalette()->GetNumEntries(), entries);
        if (entries == 16) {
            EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_PAL4);
            EXPECT_EQ(image->GetPixels(0)[0], 0x53);
        } else {
            EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_PAL8);
            EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{5, 3}));
        }
    }
    {
        Bytes b = TgaHeader(1, 2, 1, 8, 0x20, 1, 10, 2, 32);
        b.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(7).U8(8);
        b.U8(11).U8(10);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_PALA8);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{1, 0}));
    }
}

TEST(ImageReaders, TgaRefusals) {
    PrTGAReader reader;
    auto mapped8 = [](uint16_t first, uint16_t length, uint8_t index) {
        Bytes b = TgaHeader(1, 1, 1, 8, 0, 1, first, length, 24);
        for (uint16_t i = 0; i < length; ++i) b.U8(0).U8(0).U8(0);
        return b.U8(index);
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"map beyond 16382", mapped8(10000, 7000, 0)},
        {"index below the first entry", mapped8(5, 2, 4)},
        {"index past the map", mapped8(5, 2, 7)},
        {"mapped without a map", TgaHeader(1, 1, 1, 8, 0).U8(0)},
        {"unknown type", TgaHeader(4, 1, 1, 24, 0).U8(0).U8(0).U8(0)},
        {"zero width", TgaHeader(2, 0, 1, 24, 0)},
        {"true colour with a map of 255-bit entries", TgaHeader(2, 1, 1, 24, 0, 1, 0, 1, 255).U32(0).U32(0).U32(0)},
        {"depth 12", TgaHeader(2, 1, 1, 12, 0).U8(0).U8(0)},
        {"huge run-length image", TgaHeader(10, 65535, 65535, 32, 0).U8(0xFF).U32(0)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadWith(reader, Str(bytes))) << name;
}

// --- DDS -------------------------------------------------------------------

Bytes Dds(uint32_t width, uint32_t height, uint32_t mips, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
          uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t caps1 = 0x1000, uint32_t caps2 = 0) {
    Bytes d;
    d.U32(0x20534444).U32(124).U32(0x1007).U32(height).U32(width).U32(0).U32(0).U32(mips);
    for (int i = 0; i < 11; ++i) d.U32(0);
    d.U32(32).U32(pfFlags).U32(fourCC).U32(bits).U32(r).U32(g).U32(b).U32(a);
    d.U32(caps1).U32(caps2).U32(0).U32(0).U32(0);
    return d;
}

TEST(ImageReaders, DdsLayouts) {
    PrDDSReader reader;
    // 24-bit with red in the high byte: red and blue are swapped; with red low, copied.
    for (const uint32_t red : {0xFF0000u, 0xFFu}) {
        Bytes b = Dds(1, 1, 0, 0x40, 0, 24, red, 0xFF00, red == 0xFF ? 0xFF0000 : 0xFF, 0);
        b.U8(1).U8(2).U8(3);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGB24);
        EXPECT_EQ(Pixels(*image), red == 0xFF ? (std::vector<uint8_t>{1, 2, 3}) : (std::vector<uint8_t>{3, 2, 1}));
    }
    // 16-bit 1-5-5-5: with the alpha flag RGBA, channels widened by repetition.
    for (const uint32_t flags : {0x41u, 0x40u}) {
        Bytes b = Dds(2, 1, 0, flags, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000);
        b.U16(0xFC00).U16(0x001F);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        if (flags & 1)
            EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0}));
        else
            EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0xFF}));
    }
    // DXT1 with a full mip chain is read level after level; the mip bit
    // without the complex bit gives one level.
    for (const uint32_t caps : {0x401008u, 0x401000u}) {
        Bytes b = Dds(8, 8, 4, 4, 0x31545844, 0, 0, 0, 0, 0, caps);
        for (int i = 0; i < 32 + 8 + 8 + 8; ++i) b.U8(static_cast<uint8_t>(i));
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_DXT1);
        EXPECT_EQ(image->GetNumMipmapLevels(), caps & 8 ? 4u : 1u);
        EXPECT_EQ(image->GetPixels(image->GetNumMipmapLevels() - 1)[0], caps & 8 ? 48 : 0);
    }
}

TEST(ImageReaders, HeadersAnswerTheFileFormat) {
    // A 5-6-5 surface: the header answers 5-6-5 and its levels, the image is RGB.
    PrDDSReader dds;
    Bytes b = Dds(4, 4, 3, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0, 0x401008);
    for (int i = 0; i < (16 + 4 + 1) * 2; ++i) b.U8(0xFF);
    const std::string file = Str(b);
    PrMemStream header(file.data(), static_cast<uint32_t>(file.size()));
    uint32_t w = 0, h = 0, levels = 0;
    PrImageFormat format;
    ASSERT_TRUE(dds.ReadHeader(header, w, h, format, levels));
    EXPECT_EQ(format, PrImageFormat::PD_RGB565);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 4u);
    EXPECT_EQ(levels, 3u);
    PrPointer<PrPixelData> image = ReadWith(dds, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGB24);
    EXPECT_EQ(image->GetPixels(2)[1], 0xFF);  // 6-bit green 0x3F widened by repetition

    // A reuse object is filled only when size, format and level count match.
    PrPointer<PrPixelData> same = new PrPixelData(4, 4, PrImageFormat::PD_RGB24, 3);
    PrPointer<PrPixelData> fewer = new PrPixelData(4, 4, PrImageFormat::PD_RGB24, 1);
    PrMemStream again(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(dds.ReadFile(again, same), same);
    PrMemStream third(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_NE(dds.ReadFile(third, fewer), fewer);

    // The other readers answer the format of the image they produce, one level.
    PrBMPReader bmp;
    Bytes bitmap = Bmp(2, 3, 4, 0, 0, 16);
    const std::string bitmapFile = Str(bitmap);
    PrMemStream bitmapStream(bitmapFile.data(), static_cast<uint32_t>(bitmapFile.size()));
    ASSERT_TRUE(bmp.ReadHeader(bitmapStream, w, h, format, levels));
    EXPECT_EQ(format, PrImageFormat::PD_PAL8);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(levels, 1u);
}

TEST(ImageReaders, DdsRefusals) {
    PrDDSReader reader;
    auto padded = [](Bytes b) { for (int i = 0; i < 64; ++i) b.U8(0); return b; };
    const std::pair<const char*, Bytes> cases[] = {
        {"cube map", padded(Dds(4, 4, 0, 4, 0x31545844, 0, 0, 0, 0, 0, 0x1008, 0x200))},
        {"volume", padded(Dds(4, 4, 0, 4, 0x31545844, 0, 0, 0, 0, 0, 0x1008, 0x200000))},
        {"mip count above the chain", padded(Dds(4, 4, 20, 4, 0x31545844, 0, 0, 0, 0, 0, 0x401008))},
        {"unknown compression", padded(Dds(4, 4, 0, 4, 0x32545844, 0, 0, 0, 0, 0))},
        {"8-bit", padded(Dds(4, 4, 0, 0x40, 0, 8, 0xE0, 0x1C, 3, 0))},
        {"huge", Dds(0x10000000, 0x10000000, 0, 0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0)},
        {"pixels missing", Dds(64, 64, 0, 0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadWith(reader, Str(bytes))) << name;
}

// --- SGI -------------------------------------------------------------------

Bytes SgiHeader(uint8_t storage, uint8_t bpc, uint16_t x, uint16_t y, uint16_t z) {
    Bytes b;
    auto be16 = [&](uint16_t v) { b.U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); };
    be16(474);
    b.U8(storage).U8(bpc);
    be16(3);
    be16(x);
    be16(y);
    be16(z);
    for (int i = 0; i < 512 - 12; ++i) b.U8(0);
    return b;
}

Bytes& Be32(Bytes& b, uint32_t v) {
    return b.U8(static_cast<uint8_t>(v >> 24)).U8(static_cast<uint8_t>(v >> 16)).U8(static_cast<uint8_t>(v >> 8)).U8(
        static_cast<uint8_t>(v));
}

TEST(ImageReaders, SgiLayouts) {
    PrSGIReader reader;
    // A grey verbatim image: three equal bytes a pixel, rows from the bottom.
    {
        Bytes b = SgiHeader(0, 1, 2, 2, 1);
        b.U8(1).U8(2).U8(3).U8(4);
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGB24);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
    }
    // Run-length, two channels of two bytes: grey plus alpha; a row whose
    // packets would write more than x size values stops at x size.
    {
        Bytes b = SgiHeader(1, 2, 2, 1, 2);
        const uint32_t data = 512 + 16;
        Be32(b, data);
        Be32(b, data + 6);
        Be32(b, 6);
        Be32(b, 6);
        b.U8(0).U8(5).U8(0x12).U8(0x34).U8(0).U8(0);       // run of 5 of 0x1234 (kept: 0x12)
        b.U8(0).U8(0x82).U8(0xAB).U8(0).U8(0xCD).U8(0);    // two literals
        PrPointer<PrPixelData> image = ReadWith(reader, Str(b));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelFormat(), PrImageFormat::PD_RGBA32);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{0x12, 0x12, 0x12, 0xAB, 0x12, 0x12, 0x12, 0xCD}));
    }
}

TEST(ImageReaders, SgiRefusals) {
    PrSGIReader reader;
    auto rle = [](uint32_t start, uint32_t length) {
        Bytes b = SgiHeader(1, 1, 1, 1, 1);
        Be32(b, start);
        Be32(b, length);
        return b.U8(1).U8(7).U8(0);
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"no channels", SgiHeader(0, 1, 1, 1, 0).U8(0)},
        {"five channels", SgiHeader(0, 1, 1, 1, 5).U32(0).U8(0)},
        {"storage 2", SgiHeader(2, 1, 1, 1, 1).U8(0)},
        {"row before the data", rle(100, 3)},
        {"row after the data", rle(512 + 8 + 3, 3)},
        {"row ending early", rle(512 + 8, 1)},
        {"verbatim pixels missing", SgiHeader(0, 1, 4, 4, 3).U8(0)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadWith(reader, Str(bytes))) << name;
}

// --- Damaged files ----------------------------------------------------------

TEST(ImageReaders, EveryTruncationFailsCleanly) {
    PrBMPReader bmp;
    PrTGAReader tga;
    PrDDSReader dds;
    PrSGIReader sgi;
    PrPMFImageReader pmf;

    Bytes bmpFile = Bmp(3, 2, 8, 4, 0, 4);
    for (int i = 0; i < 8; ++i) bmpFile.U8(static_cast<uint8_t>(i & 3));
    Bytes tgaFile = TgaHeader(9, 3, 2, 8, 0, 1, 0, 4, 32);
    for (int i = 0; i < 16; ++i) tgaFile.U8(static_cast<uint8_t>(i));
    tgaFile.U8(0x85).U8(2);
    Bytes tgaMirrored = TgaHeader(2, 3, 2, 24, 0x10);
    for (uint8_t i = 0; i < 18; ++i) tgaMirrored.U8(i);
    Bytes ddsFile = Dds(4, 4, 3, 0x41, 0, 16, 0xF800, 0x7E0, 0x1F, 0, 0x401008);
    for (int i = 0; i < (16 + 4 + 1) * 2; ++i) ddsFile.U8(static_cast<uint8_t>(i));
    Bytes sgiFile = SgiHeader(1, 1, 2, 1, 1);
    Be32(sgiFile, 512 + 8);
    Be32(sgiFile, 3);
    sgiFile.U8(2).U8(9).U8(0);

    PrPointer<PrPixelData> pixels = new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 3);
    PrStream writer;
    writer.AddTopObject(pixels);
    std::vector<char> saved;
    ASSERT_TRUE(writer.SaveBuffer(saved));
    const std::string pmfFile(saved.begin(), saved.end());

    const std::tuple<const char*, PrImageReader*, std::string> files[] = {
        {"bmp", &bmp, Str(bmpFile)}, {"bmp 124", &bmp, Str(LongHeaderBmp(124))}, {"tga", &tga, Str(tgaFile)},
        {"tga right-to-left", &tga, Str(tgaMirrored)}, {"dds", &dds, Str(ddsFile)},
        {"sgi", &sgi, Str(sgiFile)}, {"pmf", &pmf, pmfFile},
    };
    for (const auto& [name, reader, bytes] : files) {
        ASSERT_TRUE(ReadWith(*reader, bytes)) << name;
        for (size_t size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(ReadWith(*reader, bytes.substr(0, size))) << name << " cut at " << size;
    }
}

// --- Converter and textures -------------------------------------------------

TEST(ImageReaders, ConverterPicksReadersByExtension) {
    ::Test::CTempDir dir;
    Bytes tga = TgaHeader(2, 1, 1, 24, 0).U8(1).U8(2).U8(3);
    const std::string upper = dir.Write("a.TGA", Str(tga));
    // A file with a claimed extension that the reader refuses yields nothing.
    const std::string bad = dir.Write("b.bmp", "BMnot really");

    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    const std::list<PrImageReader*>& readers = converter->GetReaders();
    ASSERT_EQ(readers.size(), 5u);
    EXPECT_TRUE(readers.front()->CanReadFile(".pmf"));

    uint32_t w = 0, h = 0, levels = 0;
    PrImageFormat format;
    EXPECT_TRUE(converter->ReadImageInfo(upper, w, h, format, levels));
    EXPECT_EQ(format, PrImageFormat::PD_RGB24);
    PrPointer<PrPixelData> image = converter->ReadImageFile(upper, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_FALSE(converter->ReadImageFile(bad, nullptr));
    EXPECT_FALSE(converter->ReadImageFile(dir.File("missing.tga"), nullptr));
    EXPECT_FALSE(converter->ReadImageFile(dir.File("a.xyz"), nullptr));
    EXPECT_TRUE(converter->CanReadImageFile(upper));
    EXPECT_FALSE(converter->CanReadImageFile(dir.File("missing.dds")));
}

TEST(ImageReaders, TextureRecordsReadTheirFilesThroughTheConverter) {
    ::Test::CTempDir dir;
    dir.Write("Textures/Grass.tga", Str(TgaHeader(2, 2, 1, 24, 0).U8(0).U8(0xFF).U8(0).U8(0).U8(0xFF).U8(0)));

    PrPointer<PrSourceTexture> texture = new PrSourceTexture;
    texture->SetFileName("Textures\\Grass.tga");
    PrStream writer;
    writer.AddTopObject(texture);
    ASSERT_TRUE(writer.SaveFile(dir.File("Model.pmf").c_str()));

    PrPointer<PrImageConverter> previous = PrImageConverter::GetCurrent();
    PrImageConverter::SetCurrent(new PrDevImageConverter);
    PrStream reader;
    ASSERT_TRUE(reader.LoadFile(dir.File("Model.pmf").c_str()));
    auto* loaded = PrObject::CastTo<PrSourceTexture>(reader.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    loaded->ReadImage();
    PrImageConverter::SetCurrent(previous);
    ASSERT_TRUE(loaded->GetSourcePixelData());
    EXPECT_EQ(loaded->GetWidth(), 2u);
    EXPECT_EQ(Pixels(*loaded->GetSourcePixelData()), (std::vector<uint8_t>{0, 0xFF, 0, 0, 0xFF, 0}));
}

} // namespace

// --- DDS cube maps and volume textures ---------------------------------------

TEST(ImageReaders, DdsCubeMapsAndVolumes) {
    PrDDSReader reader;
    auto read = [&](const Bytes& b, PrDDSImageSet& set) {
        const std::string file = Str(b);
        PrMemStream stream(file.data(), static_cast<uint32_t>(file.size()));
        return reader.ReadImageSet(stream, set);
    };
    PrDDSImageSet set;

    // A 4 x 4 DXT1 cube map with 3 levels: six faces, each 8 + 8 + 8 bytes,
    // face after face.
    Bytes cube = Dds(4, 4, 3, 4, 0x31545844, 0, 0, 0, 0, 0, 0x401008, 0xFE00);
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 24; ++i) cube.U8(static_cast<uint8_t>(face * 24 + i));
    ASSERT_TRUE(read(cube, set));
    EXPECT_EQ(set.m_eKind, PrDDSImageSet::IMAGE_CUBE);
    ASSERT_EQ(set.m_kImages.size(), 6u);
    for (uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(set.m_kImages[face]->GetNumMipmapLevels(), 3u);
        EXPECT_EQ(set.m_kImages[face]->GetPixels(0)[0], face * 24);
        EXPECT_EQ(set.m_kImages[face]->GetPixels(2)[0], face * 24 + 16);
    }
    // ReadFile still takes 2D images only.
    EXPECT_FALSE(ReadWith(reader, Str(cube)));

    // A 2 x 2 x 4 RGBA volume with 2 levels: 4 slices of 2 x 2, then 2 of 1 x 1.
    Bytes volume;
    volume.U32(0x20534444).U32(124).U32(0x801007).U32(2).U32(2).U32(0).U32(4).U32(2);
    for (int i = 0; i < 11; ++i) volume.U32(0);
    volume.U32(32).U32(0x41).U32(0).U32(32).U32(0xFF).U32(0xFF00).U32(0xFF0000).U32(0xFF000000u);
    volume.U32(0x401008).U32(0x200000).U32(0).U32(0).U32(0);
    for (int slice = 0; slice < 4; ++slice)
        for (int i = 0; i < 16; ++i) volume.U8(static_cast<uint8_t>(slice * 16 + i));
    for (int slice = 0; slice < 2; ++slice)
        for (int i = 0; i < 4; ++i) volume.U8(static_cast<uint8_t>(200 + slice * 4 + i));
    ASSERT_TRUE(read(volume, set));
    EXPECT_EQ(set.m_eKind, PrDDSImageSet::IMAGE_VOLUME);
    EXPECT_EQ(set.m_uiDepth, 4u);
    ASSERT_EQ(set.m_kSlices.size(), 2u);
    ASSERT_EQ(set.m_kSlices[0].size(), 4u);
    ASSERT_EQ(set.m_kSlices[1].size(), 2u);
    EXPECT_EQ(set.m_kSlices[0][3]->GetPixels(0)[0], 48);
    EXPECT_EQ(set.m_kSlices[1][1]->GetWidth(0), 1u);
    EXPECT_EQ(set.m_kSlices[1][1]->GetPixels(0)[0], 204);

    // A plain 2D file comes back as one image.
    Bytes flat = Dds(4, 4, 0, 4, 0x31545844, 0, 0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) flat.U8(static_cast<uint8_t>(i));
    ASSERT_TRUE(read(flat, set));
    EXPECT_EQ(set.m_eKind, PrDDSImageSet::IMAGE_2D);
    EXPECT_EQ(set.m_kImages.size(), 1u);

    // Refused: a cube map missing a face, a truncated volume.
    EXPECT_FALSE(read(Dds(4, 4, 0, 4, 0x31545844, 0, 0, 0, 0, 0, 0x1008, 0x7E00), set));
    const std::string whole = Str(volume);
    const std::string cut = whole.substr(0, whole.size() - 3);
    PrMemStream shortVolume(cut.data(), static_cast<uint32_t>(cut.size()));
    EXPECT_FALSE(reader.ReadImageSet(shortVolume, set));
    EXPECT_TRUE(set.m_kSlices.empty());
}
