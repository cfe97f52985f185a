// The DDS reader that skips the largest mip levels of compressed textures.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Gfx/Win32/PrDDSMipMapReader.h"
#include "engine3d/main/PrBinaryStream.h"

namespace {

constexpr uint32_t kDXT1 = 0x31545844, kDXT5 = 0x35545844;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// A DDS file: the header, then `pixelBytes` bytes counting up (mod 251) so
// that every position can be told apart.
std::string MakeDds(uint32_t width, uint32_t height, uint32_t mips, uint32_t fourCC, uint64_t pixelBytes,
                    bool rgb = false) {
    std::string d;
    for (uint32_t v : {0x20534444u, 124u, 0x1007u, height, width, 0u, 0u, mips}) Put32(d, v);
    for (int i = 0; i < 11; ++i) Put32(d, 0);
    if (rgb) {
        for (uint32_t v : {32u, 0x41u, 0u, 32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) Put32(d, v);
    } else {
        for (uint32_t v : {32u, 4u, fourCC, 0u, 0u, 0u, 0u, 0u}) Put32(d, v);
    }
    for (uint32_t v : {mips > 1 ? 0x401008u : 0x1000u, 0u, 0u, 0u, 0u}) Put32(d, v);
    for (uint64_t i = 0; i < pixelBytes; ++i) d.push_back(static_cast<char>(i % 251));
    return d;
}

uint64_t ChainBytes(uint32_t w, uint32_t h, uint32_t levels, uint32_t block, uint32_t bpp = 0) {
    uint64_t total = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        total += bpp ? uint64_t(w) * h * bpp : uint64_t((w + 3) / 4) * ((h + 3) / 4) * block;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total;
}

PrPointer<PrPixelData> Read(PrImageReader& reader, const std::string& file) {
    PrMemStream stream(file.data(), static_cast<uint32_t>(file.size()));
    return reader.ReadFile(stream, nullptr);
}

} // namespace

using Gfx::Win32::PrDDSMipMapReader;

TEST(DDSMipMapReader, Dxt1SkipsTheLargestLevels) {
    const uint64_t all = ChainBytes(1024, 1024, 11, 8);
    const std::string file = MakeDds(1024, 1024, 11, kDXT1, all);
    PrDDSMipMapReader reader;
    reader.SetSkipCount(2);

    // The header query answers the file as it is.
    PrMemStream header(file.data(), static_cast<uint32_t>(file.size()));
    uint32_t w = 0, h = 0, levels = 0;
    PrImageFormat format;
    ASSERT_TRUE(reader.ReadHeader(header, w, h, format, levels));
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(levels, 11u);
    EXPECT_EQ(format, PrImageFormat::PD_DXT1);

    EXPECT_EQ(PrDDSMipMapReader::SkippedBytes(1024, 1024, 11, PrImageFormat::PD_DXT1, 2), 655360u);
    PrPointer<PrPixelData> image = Read(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(0), 256u);
    EXPECT_EQ(image->GetHeight(0), 256u);
    EXPECT_EQ(image->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(image->GetTotalSizeInBytes(), all - 655360u);
    // The first byte read is the one 655360 bytes into the pixel data.
    EXPECT_EQ(image->GetPixels(0)[0], static_cast<uint8_t>(655360 % 251));
}

TEST(DDSMipMapReader, SkipCountsAndFilesLeftAlone) {
    PrDDSMipMapReader reader;
    reader.SetSkipCount(-3);
    EXPECT_EQ(reader.GetSkipCount(), 3);

    // A skip count larger than the chain keeps one level: 20 on 5 levels skips 4.
    uint32_t skipped = 0;
    PrDDSMipMapReader::SkippedBytes(128, 128, 5, PrImageFormat::PD_DXT5, 20, &skipped);
    EXPECT_EQ(skipped, 4u);
    reader.SetSkipCount(20);
    PrPointer<PrPixelData> five = Read(reader, MakeDds(128, 128, 5, kDXT5, ChainBytes(128, 128, 5, 16)));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->GetWidth(0), 8u);
    EXPECT_EQ(five->GetNumMipmapLevels(), 1u);

    // Read unchanged: a side of 64, no mip maps, an uncompressed file.
    reader.SetSkipCount(2);
    struct Case { const char* name; std::string file; uint32_t width; uint32_t levels; };
    const Case cases[] = {
        {"64 x 512", MakeDds(64, 512, 10, kDXT1, ChainBytes(64, 512, 10, 8)), 64, 10},
        {"no mip maps", MakeDds(256, 256, 1, kDXT1, ChainBytes(256, 256, 1, 8)), 256, 1},
        {"uncompressed", MakeDds(128, 128, 8, 0, ChainBytes(128, 128, 8, 0, 4), true), 128, 8},
    };
    for (const Case& c : cases) {
        PrPointer<PrPixelData> image = Read(reader, c.file);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->GetWidth(0), c.width) << c.name;
        EXPECT_EQ(image->GetNumMipmapLevels(), c.levels) << c.name;
    }
}

TEST(DDSMipMapReader, SmallLevelsCountWholeBlocksAndShortFilesAreRefused) {
    // 128 x 128 DXT1 skipping 7 levels passes down to 2 x 2, which is a
    // whole 8-byte block, not 2 bytes.
    EXPECT_EQ(PrDDSMipMapReader::SkippedBytes(128, 128, 8, PrImageFormat::PD_DXT1, 7),
              ChainBytes(128, 128, 7, 8));
    EXPECT_EQ(PrDDSMipMapReader::SkippedBytes(128, 128, 8, PrImageFormat::PD_DXT1, 7) -
                  PrDDSMipMapReader::SkippedBytes(128, 128, 8, PrImageFormat::PD_DXT1, 6),
              8u);  // the 2 x 2 level is a whole block

    PrDDSMipMapReader reader;
    reader.SetSkipCount(2);
    // Shorter than the levels it skips: refused, not read past its end.
    EXPECT_FALSE(Read(reader, MakeDds(1024, 1024, 11, kDXT1, 600000)));
    // Long enough to skip but not for the rest: refused by the pixel read.
    EXPECT_FALSE(Read(reader, MakeDds(1024, 1024, 11, kDXT1, 655360 + 100)));
}
