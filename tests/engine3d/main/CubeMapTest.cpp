// Cube maps: faces held in the model round-trip, faces named by file keep
// their names, and damaged records fail cleanly.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrImageConverter.h"
#include "tests/support/TempDir.h"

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

namespace {
// Answers a fixed image for every name it knows, fills an offered image of the
// same size in place, and records what it was asked.
class FaceConverter : public PrImageConverter {
public:
    PrPointer<PrPixelData> ReadImageFile(const std::string& fileName, PrPixelData* reuse) override {
        m_kAsked.push_back(fileName);
        m_kOffered.push_back(reuse);
        if (fileName.find("missing") != std::string::npos) return nullptr;
        if (reuse && reuse->GetWidth(0) == 4) return reuse;
        return new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 1);
    }
    std::vector<std::string> m_kAsked;
    std::vector<PrPixelData*> m_kOffered;
};

struct CurrentConverter {
    explicit CurrentConverter(PrImageConverter* converter) : m_spPrevious(PrImageConverter::GetCurrent()) {
        PrImageConverter::SetCurrent(converter);
    }
    ~CurrentConverter() { PrImageConverter::SetCurrent(m_spPrevious); }
    PrPointer<PrImageConverter> m_spPrevious;
};
} // namespace

TEST(CubeMaps, FacesAreReadOneAtATime) {
    PrPointer<FaceConverter> converter = new FaceConverter;
    CurrentConverter current(converter);
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    cube->SetFaceFileName(0, "px.tga");
    cube->SetFaceFileName(2, "missing.tga");

    // Face 0: read without an image to reuse; it becomes the texture's image.
    cube->ReadFaceImage();
    PrPixelData* first = cube->GetFacePixelData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cube->GetSourcePixelData(), first);
    EXPECT_EQ(cube->GetWidth(), 4u);
    // Read again: the face's image is offered and kept.
    cube->ReadImage();
    ASSERT_EQ(converter->m_kOffered.size(), 2u);
    EXPECT_EQ(converter->m_kOffered[1], first);
    EXPECT_EQ(cube->GetFacePixelData(0), first);

    // A face without a name reads nothing; a face whose file is missing stays empty.
    cube->SetCurrentFace(1);
    cube->ReadFaceImage();
    EXPECT_EQ(converter->m_kAsked.size(), 2u);
    cube->SetCurrentFace(2);
    cube->ReadFaceImage();
    EXPECT_EQ(converter->m_kAsked.back(), "missing.tga");
    EXPECT_EQ(cube->GetFacePixelData(2), nullptr);
    EXPECT_EQ(cube->GetSourcePixelData(), nullptr);

    // Dropping releases the texture's image and the current face's only.
    cube->SetCurrentFace(0);
    cube->ReadFaceImage();
    cube->SetFacePixelData(3, new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 1));
    cube->DropPixelData();
    EXPECT_EQ(cube->GetSourcePixelData(), nullptr);
    EXPECT_EQ(cube->GetFacePixelData(0), nullptr);
    EXPECT_NE(cube->GetFacePixelData(3), nullptr);
    // Out-of-range faces are ignored.
    cube->SetCurrentFace(6);
    EXPECT_EQ(cube->GetCurrentFace(), 0u);
    EXPECT_EQ(cube->GetFacePixelData(6), nullptr);
}

TEST(CubeMaps, ExternalFacesAreFoundBesideTheModelAndRead) {
    ::Test::CTempDir dir;
    dir.Write("Sky/px.tga", "x");
    dir.Write("Sky/Textures/nz.tga", "x");
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    cube->SetFaceFileName(0, "Art\\Textures\\px.tga");  // stored with another folder: found beside the model
    cube->SetFaceFileName(5, "Textures/nz.tga");
    {
        PrStream save;
        save.AddTopObject(cube);
        ASSERT_TRUE(save.SaveFile(dir.File("Sky/Cube.pmf").c_str()));
    }
    PrPointer<FaceConverter> converter = new FaceConverter;
    CurrentConverter current(converter);
    PrStream stream;
    ASSERT_TRUE(stream.LoadFile(dir.File("Sky/Cube.pmf").c_str())) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrSourceCubeMap>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    // Each named face was looked up, read from the path found, and is held.
    ASSERT_EQ(converter->m_kAsked.size(), 2u);
    const std::pair<uint32_t, std::string> found[] = {{0u, "/Sky/px.tga"}, {5u, "/Sky/Textures/nz.tga"}};
    for (const auto& [face, tail] : found) {
        const std::string& name = loaded->GetFacePlatformFileName(face);
        EXPECT_TRUE(name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) << name;
        EXPECT_NE(loaded->GetFacePixelData(face), nullptr);
    }
    EXPECT_EQ(converter->m_kAsked[0], loaded->GetFacePlatformFileName(0));
    EXPECT_EQ(loaded->GetPlatformFileName(), loaded->GetFacePlatformFileName(0));
    EXPECT_EQ(loaded->GetFileName(), "Art\\Textures\\px.tga");
    EXPECT_EQ(loaded->GetCurrentFace(), 0u);
    EXPECT_EQ(loaded->GetSourcePixelData(), loaded->GetFacePixelData(5));  // the face read last
}
