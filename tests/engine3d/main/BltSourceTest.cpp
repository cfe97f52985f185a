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
