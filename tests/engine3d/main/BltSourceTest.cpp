// Blit sources: named and in-model images round-trip, a named source takes no
// image link, every source is on the process-wide list, damaged files fail.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestUtil.h"
#include "engine3d/main/PrBltSource.h"

using namespace EngineTest;

namespace {
bool Listed(const PrBltSource* source) {
    bool found = false;
    PrBltSource::ForEach([&](PrBltSource* s) { found = found || s == source; });
    return found;
}
}

TEST(BltSources, RoundTripsAndList) {
    PrPointer<PrBltSource> named = new PrBltSource;
    named->SetFileName("Gui/Cursor.tga");
    PrPointer<PrBltSource> held = new PrBltSource;
    held->SetPixelData(MakePixelData(false));
    PrPointer<PrBltSource> empty = new PrBltSource;
    // The named source writes no link: the held source after it links its own image.
    const std::vector<char> bytes = Save({named, held, empty});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    ASSERT_EQ(stream.GetTopObjectCount(), 3u);
    auto* a = PrObject::CastTo<PrBltSource>(stream.GetTopObjectAt(0));
    auto* b = PrObject::CastTo<PrBltSource>(stream.GetTopObjectAt(1));
    auto* c = PrObject::CastTo<PrBltSource>(stream.GetTopObjectAt(2));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetFileName(), "Gui/Cursor.tga");
    EXPECT_EQ(a->GetPixelData(), nullptr);
    ASSERT_NE(b->GetPixelData(), nullptr);
    EXPECT_TRUE(b->GetPixelData()->MatchesObject(held->GetPixelData()));
    EXPECT_EQ(c->GetPixelData(), nullptr);
    EXPECT_EQ(Save({a, b, c}), bytes);
    EXPECT_TRUE(Listed(a));

    const PrBltSource* gone = nullptr;
    {
        PrPointer<PrBltSource> temporary = new PrBltSource;
        gone = temporary;
        EXPECT_TRUE(Listed(gone));
    }
    EXPECT_FALSE(Listed(gone));

    for (size_t length = 0; length < bytes.size(); ++length) {
        PrStream cut;
        EXPECT_FALSE(Load(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(length))));
        EXPECT_NE(cut.GetErrorCode(), 0u);
    }
}

TEST(BltSources, RecordsOfFilesWithObjectGroups) {
    // Files from 5.0.0.6 to 10.1.0.113 carry the object-group index once, in
    // the object record. A named source then a held one.
    Bytes b;
    b.Header(PrMakeVersion(10, 1, 0, 0), 3).U16(2).Str("PrBltSource").Str("PrPixelData");
    b.U16(0).U16(0).U16(1).U32(0);
    b.U32(0).U8(1).Str("Gui/Arrow.tga");  // named: no image link
    b.U32(0).U8(0).U8(1).U32(2);          // held: links object 2
    b.U32(0);                             // the pixel data, 1 x 1 RGB
    const PrImageFormat& rgb = PrImageFormat::PD_RGB24;
    b.U32(rgb.GetFormat());
    for (int c = 0; c < 4; ++c) b.U32(rgb.GetMask(c));
    b.U32(24).U32(rgb.GetKey(0)).U32(8u << 5 | 16u << 10).U32(0);  // shifts in the older 5-bit fields
    b.U32(0xFFFFFFFFu).U32(1).U32(3).U32(1).U32(1).U32(0).U32(3).U8(1).U8(2).U8(3);
    b.U32(2).U32(0).U32(1);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* named = PrObject::CastTo<PrBltSource>(stream.GetTopObjectAt(0));
    auto* held = PrObject::CastTo<PrBltSource>(stream.GetTopObjectAt(1));
    ASSERT_TRUE(named && held);
    EXPECT_EQ(named->GetFileName(), "Gui/Arrow.tga");
    EXPECT_EQ(named->GetPixelData(), nullptr);
    ASSERT_NE(held->GetPixelData(), nullptr);
    EXPECT_EQ(held->GetPixelData()->GetPixelFormat(), rgb);
    EXPECT_EQ(held->GetWidth(), 1u);
}

namespace {
class BltData : public PrBltSource::RendererData {
public:
    uint32_t GetWidth() const override { return 320; }
    uint32_t GetHeight() const override { return 200; }
};
}

TEST(BltSources, SizeFromDeviceDataThenImage) {
    PrPointer<PrBltSource> source = new PrBltSource;
    EXPECT_EQ(source->GetWidth(), 0u);
    EXPECT_EQ(source->GetHeight(), 0u);
    source->SetPixelData(new PrPixelData(16, 8, PrImageFormat::PD_RGBA32, 1));
    EXPECT_EQ(source->GetWidth(), 16u);
    EXPECT_EQ(source->GetHeight(), 8u);
    source->SetRendererData(std::make_unique<BltData>());
    EXPECT_EQ(source->GetWidth(), 320u);
    EXPECT_EQ(source->GetHeight(), 200u);
}
