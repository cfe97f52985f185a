// Cube maps: faces held in the model round-trip, faces named by file keep
// their names, and damaged records fail cleanly.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCubeMap.h"

using namespace EngineTest;

TEST(CubeMaps, FacesRoundTrip) {
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    cube->SetName("Sky");
    for (uint32_t face = 0; face < PrSourceCubeMap::FACES; ++face)
        if (face != 4) cube->SetFacePixelData(face, MakePixelData(face % 2 == 0));
    cube->SetStatic(false);
    const std::vector<char> bytes = Save({cube});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrSourceCubeMap>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(cube));
    EXPECT_EQ(loaded->GetFacePixelData(4), nullptr);
    EXPECT_EQ(loaded->GetSourcePixelData(), loaded->GetFacePixelData(0));
    EXPECT_EQ(Save({loaded}), bytes);

    for (size_t length = 0; length < bytes.size(); ++length) {
        PrStream cut;
        EXPECT_FALSE(Load(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(length))));
        EXPECT_NE(cut.GetErrorCode(), 0u);
    }
}

TEST(CubeMaps, ExternalFacesKeepTheirNamesWhenFilesAreMissing) {
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    const char* names[] = {"px.tga", "nx.tga", "", "ny.tga", "pz.tga", "nz.tga"};
    for (uint32_t face = 0; face < PrSourceCubeMap::FACES; ++face) cube->SetFaceFileName(face, names[face]);
    EXPECT_EQ(cube->GetFileName(), "px.tga");
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({cube}))) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrSourceCubeMap>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(cube));
    EXPECT_EQ(loaded->GetFaceFileName(5), "nz.tga");
    EXPECT_EQ(loaded->GetFaceFileName(2), "");
    EXPECT_EQ(loaded->GetFacePixelData(0), nullptr);
    EXPECT_EQ(loaded->GetFaceFileName(9), "");
}

TEST(CubeMaps, FaceLinkToAnotherClassIsRefused) {
    // Hand-made record: a cube map whose first face links to itself.
    Bytes b;
    b.Header(PrStream::CURRENT_VERSION, 1).U16(1).Str("PrSourceCubeMap").U16(0).U32(0);
    b.NET("bad").U8(0);
    for (int i = 0; i < 6; ++i) b.U32(0);
    b.U32(0);
    for (int i = 0; i < 5; ++i) b.U32(0xFFFFFFFFu);
    b.U32(6).U32(2).U32(3).U8(1);
    b.U32(1).U32(0);
    PrStream stream;
    EXPECT_FALSE(Load(stream, b.Get()));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_LINK);
}
