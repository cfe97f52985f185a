// Screen polygons, screen textures and screen-element meshes: round trips
// through model files (also listed on a camera), the element pool, the mesh
// rebuilt from elements, and damaged files.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrScreenGeometry.h"

using namespace EngineTest;

namespace {

PrScreenPolygon* MakePolygon(bool withTextures, bool withColors) {
    const PrPoint3 positions[4] = {{0, 0, 0}, {10, 0, 0.5f}, {10, 20, 0}, {0, 20, 1}};
    const PrPoint2 textures[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const PrColorA colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    auto* polygon = new PrScreenPolygon(4, positions, withTextures ? textures : nullptr, withColors ? colors : nullptr);
    polygon->SetProperty(new PrAlphaProperty);
    polygon->SetProperty(new PrTexturingProperty);
    return polygon;
}

PrScreenTexture* MakeScreenTexture(int rects) {
    auto* texture = new PrScreenTexture(new PrTexturingProperty);
    for (int i = 0; i < rects; ++i) {
        PrScreenTexture::ScreenRect r;
        r.m_sPixTop = static_cast<int16_t>(-5 + i);
        r.m_sPixLeft = 7;
        r.m_usPixWidth = 64;
        r.m_usPixHeight = 32;
        r.m_usTexTop = 3;
        r.m_usTexLeft = static_cast<uint16_t>(i);
        r.m_kColor = {0.25f, 0.5f, 0.75f, 1.0f};
        texture->AddRect(r);
    }
    return texture;
}

PrScreenGeometry* MakeScreenMesh() {
    auto* data = new PrScreenGeometryData;
    data->SetPixelAccurate(true);
    data->AddElement(4, Array<PrPoint2>({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), nullptr,
                     Array<PrPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}), 2);
    data->AddElement(3, Array<PrPoint2>({{10, 10}, {12, 10}, {11, 12}}),
                     Array<PrColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), nullptr, 0);
    data->AddElement(3, Array<PrPoint2>({{1, 1}, {2, 1}, {1, 2}}), nullptr, nullptr, 0);
    data->RemoveElement(2);  // an empty slot
    data->RebuildFromElements();
    return new PrScreenGeometry(data);
}

PrCamera* MakeCameraWithScreenObjects() {
    auto* camera = new PrCamera;
    camera->SetName("Camera_Game");
    PrScreenPolygon* bare = MakePolygon(false, false);
    bare->ClearProperty(PrProperty::ALPHA);
    bare->ClearProperty(PrProperty::TEXTURING);
    camera->AddScreenPolygon(MakePolygon(true, true));
    camera->AddScreenPolygon(bare);
    camera->AddScreenTexture(MakeScreenTexture(2));
    camera->AddScreenTexture(MakeScreenTexture(0));
    return camera;
}

} // namespace

TEST(ScreenGeometry, CameraWithScreenObjectsRoundTrips) {
    PrPointer<PrCamera> camera = MakeCameraWithScreenObjects();
    PrPointer<PrScreenGeometry> mesh = MakeScreenMesh();
    const std::vector<char> bytes = Save({camera, mesh});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrCamera>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(camera));
    ASSERT_EQ(loaded->GetScreenPolygonCount(), 2u);
    ASSERT_EQ(loaded->GetScreenTextureCount(), 2u);
    auto* polygon = PrObject::CastTo<PrScreenPolygon>(loaded->GetScreenPolygonAt(0));
    ASSERT_NE(polygon, nullptr);
    EXPECT_NE(polygon->GetProperty(PrProperty::ALPHA), nullptr);
    EXPECT_NE(polygon->GetProperty(PrProperty::TEXTURING), nullptr);
    EXPECT_EQ(polygon->GetProperty(PrProperty::FOG), nullptr);
    auto* bare = PrObject::CastTo<PrScreenPolygon>(loaded->GetScreenPolygonAt(1));
    ASSERT_NE(bare, nullptr);
    for (int type = 0; type < PrProperty::MAX_TYPES; ++type) EXPECT_EQ(bare->GetProperty(type), nullptr);
    EXPECT_EQ(bare->GetTextures(), nullptr);
    auto* empty = PrObject::CastTo<PrScreenTexture>(loaded->GetScreenTextureAt(1));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetRects().empty());
    EXPECT_NE(empty->GetTexturingProperty(), nullptr);

    auto* loadedMesh = PrObject::CastTo<PrScreenGeometry>(stream.GetTopObjectAt(1));
    ASSERT_NE(loadedMesh, nullptr);
    EXPECT_TRUE(loadedMesh->MatchesObject(mesh));
    PrScreenGeometryData* data = loadedMesh->GetScreenData();
    ASSERT_EQ(data->GetElementArraySize(), 3u);
    EXPECT_EQ(data->GetElement(2), nullptr);
    ASSERT_NE(data->GetElement(0), nullptr);
    EXPECT_EQ(data->GetElement(0)->m_usTextureSets, 2u);

    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(Save({stream.GetTopObjectAt(0), stream.GetTopObjectAt(1)}), bytes);

    // A clone copies the screen objects.
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> copy = camera->CreateDeepCopy(context);
    EXPECT_TRUE(copy->MatchesObject(camera));
    EXPECT_NE(static_cast<PrCamera*>(copy.Get())->GetScreenPolygonAt(0), camera->GetScreenPolygonAt(0));
}

TEST(ScreenGeometry, ScreenTexturesDifferingInOneFieldAreNotEqual) {
    using Rect = PrScreenTexture::ScreenRect;
    const std::vector<void (*)(Rect&)> changes = {
        [](Rect& r) { r.m_sPixTop = 1; },      [](Rect& r) { r.m_sPixLeft = 1; },
        [](Rect& r) { r.m_usPixWidth = 1; },   [](Rect& r) { r.m_usPixHeight = 1; },
        [](Rect& r) { r.m_usTexTop = 9; },     [](Rect& r) { r.m_usTexLeft = 9; },
        [](Rect& r) { r.m_kColor.a = 0.0f; },
    };
    PrPointer<PrScreenTexture> a = MakeScreenTexture(2);
    for (auto change : changes) {
        PrPointer<PrScreenTexture> b = MakeScreenTexture(2);
        EXPECT_TRUE(a->MatchesObject(b));
        change(b->GetRects()[1]);
        EXPECT_FALSE(a->MatchesObject(b));
    }
}

TEST(ScreenGeometry, RebuildMakesOneFanPerElement) {
    PrPointer<PrScreenGeometry> mesh = MakeScreenMesh();
    PrScreenGeometryData* data = mesh->GetScreenData();
    EXPECT_EQ(data->GetActiveVertexCount(), 7u);
    EXPECT_EQ(data->GetTriangleCount(), 3u);
    const std::vector<uint16_t> fans(data->GetTriList(), data->GetTriList() + 9);
    EXPECT_EQ(fans, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(data->GetVertices()[5], (PrPoint3{12, 10, 0}));
    EXPECT_EQ(data->GetTextureSets(), 2u);
    // Second set of the first element, and zeros for the element without coordinates.
    EXPECT_EQ(data->GetTextureSet(1)[2], (PrPoint2{2, 2}));
    EXPECT_EQ(data->GetTextureSet(1)[4], (PrPoint2{0, 0}));
    // The element without colours gets zeros.
    EXPECT_EQ(data->GetColors()[0], (PrColorA{0, 0, 0, 0}));
    EXPECT_EQ(data->GetColors()[4], (PrColorA{1, 0, 0, 1}));
}

TEST(ScreenGeometry, ElementPoolGrowsAndRecycles) {
    PrScreenGeometryData::ElementPool pool(2);
    auto* a = pool.Take();
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetGrowth(), 4u);
    auto* b = pool.Take();
    auto* c = pool.Take();  // refills with 4
    EXPECT_EQ(pool.GetFreeCount(), 3u);
    EXPECT_EQ(pool.GetGrowth(), 8u);
    pool.Give(a);
    pool.Give(a);
    EXPECT_EQ(pool.GetFreeCount(), 4u);
    pool.Give(b);
    pool.Give(c);

    // With gaps filled, a new element takes the first empty slot.
    PrPointer<PrScreenGeometryData> data = new PrScreenGeometryData;
    for (int i = 0; i < 3; ++i) data->AddElement(3, Array<PrPoint2>({{0, 0}, {1, 0}, {0, 1}}), nullptr, nullptr, 0);
    data->RemoveElement(1);
    EXPECT_EQ(data->AddElement(3, nullptr, nullptr, nullptr, 0), 3u);
    data->RemoveElement(1);
    data->SetFillGaps(true);
    EXPECT_EQ(data->AddElement(3, nullptr, nullptr, nullptr, 0), 1u);
    data->RemoveAllElements();
    EXPECT_EQ(data->GetElementArraySize(), 0u);
}

TEST(ScreenGeometry, CameraListingAnotherClassIsRefused) {
    PrPointer<PrCamera> camera = new PrCamera;
    camera->AddScreenPolygon(MakeQuad("NotAPolygon"));
    PrStream stream;
    EXPECT_FALSE(Load(stream, Save({camera})));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_LINK);
    EXPECT_EQ(stream.GetTopObjectCount(), 0u);
}

TEST(ScreenGeometry, DamagedFilesFailCleanly) {
    PrPointer<PrCamera> camera = MakeCameraWithScreenObjects();
    PrPointer<PrScreenGeometry> mesh = MakeScreenMesh();
    const std::vector<char> bytes = Save({camera, mesh});
    for (size_t length = 0; length < bytes.size(); ++length) {
        PrStream stream;
        ASSERT_FALSE(Load(stream, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(length))));
        EXPECT_NE(stream.GetErrorCode(), 0u);
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<char> damaged(bytes);
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        PrStream stream;
        if (Load(stream, damaged)) {
            for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) {
                PrDebugStrings strings;
                if (PrObject* top = stream.GetTopObjectAt(i)) {
                    top->ListDebugStrings(strings);
                    if (auto* m = PrObject::CastTo<PrScreenGeometry>(top)) m->GetScreenData()->RebuildFromElements();
                }
            }
        } else {
            EXPECT_NE(stream.GetErrorCode(), 0u) << "byte " << at;
        }
    }
}

TEST(ScreenGeometry, OldRecordCarriesItsOwnCounts) {
    // 10.0.1.14: geometry-data record, then pixel accurate, vertex, triangle and
    // index counts with the indices, then the elements.
    auto record = [](uint16_t vertices, uint16_t triangles, uint16_t indices) {
        Bytes b;
        b.Header(PrMakeVersion(10, 0, 1, 14), 1).U16(1).Str("PrScreenGeometryData").U16(0).U32(0);
        b.U32(0).U16(4).U8(1);
        for (int i = 0; i < 4; ++i) b.F32(float(i)).F32(0).F32(0);
        b.U16(0).U8(0).F32(0).F32(0).F32(0).F32(5).U8(0).U16(0);  // data flags, normals, bound, colours, dirty
        b.U8(1).U16(vertices).U16(triangles).U16(indices);
        for (uint16_t i = 0; i < indices; ++i) b.U16(static_cast<uint16_t>(i % 3));
        b.U32(2).U16(0).U16(3).U8(1).F32(0).F32(0).F32(1).F32(0).F32(0).F32(1).U8(0).U16(0);
        b.U32(1).U32(0);
        return b;
    };
    PrStream stream;
    ASSERT_TRUE(Load(stream, record(3, 1, 3).Get())) << stream.GetErrorMessage();
    auto* data = PrObject::CastTo<PrScreenGeometryData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetVertexCount(), 3u);
    EXPECT_EQ(data->GetTriangleCount(), 1u);
    EXPECT_TRUE(data->GetPixelAccurate());
    EXPECT_EQ(data->GetElement(0), nullptr);
    ASSERT_NE(data->GetElement(1), nullptr);
    EXPECT_EQ(data->GetElement(1)->m_usVertices, 3u);
    // More vertices than the arrays hold, or triangles without their indices.
    for (const Bytes& bad : {record(5, 1, 3), record(3, 2, 3)}) {
        PrStream refused;
        EXPECT_FALSE(Load(refused, bad.Get()));
        EXPECT_EQ(refused.GetErrorCode(), PrStream::ERR_BAD_VALUE);
    }
}

namespace {

// A renderer drawing into a 640 x 480 target.
class TargetRenderer : public PrRecordingRenderer {
public:
    uint32_t GetTargetWidth() const override { return 640; }
    uint32_t GetTargetHeight() const override { return 480; }
};

} // namespace

TEST(ScreenGeometry, RebuildScalesToTheTargetAndReusesItsArrays) {
    PrPointer<PrScreenGeometryData> data = new PrScreenGeometryData;
    data->AddElement(4, Array<PrPoint2>({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}}), nullptr, nullptr, 0);
    data->AddElement(3, Array<PrPoint2>({{1, 1}, {0.25f, 1}, {1, 0.25f}}), nullptr, nullptr, 0);
    data->RebuildFromElements();  // no renderer: positions as given
    EXPECT_EQ(data->GetVertices()[2], (PrPoint3{0.5f, 0.5f, 0}));
    EXPECT_EQ(data->GetColors(), nullptr);
    EXPECT_EQ(data->GetTextures(), nullptr);
    {
        TargetRenderer renderer;
        data->ClearChanged();
        data->RebuildFromElements();
        EXPECT_EQ(data->GetVertices()[2], (PrPoint3{320, 240, 0}));
        EXPECT_EQ(data->GetVertices()[5], (PrPoint3{160, 480, 0}));
        EXPECT_EQ(data->GetBound().m_kCenter, (PrPoint3{320, 240, 0}));
        EXPECT_EQ(data->GetDirtyFlags() & 0x0FFF, 0x0FFF);
        data->SetPixelAccurate(true);
        data->RebuildFromElements();
        EXPECT_EQ(data->GetVertices()[2], (PrPoint3{0.5f, 0.5f, 0}));
    }

    // Fewer vertices keep the arrays; only the active count and triangles shrink.
    const PrPoint3* positions = data->GetVertices();
    data->RemoveElement(0);
    data->RebuildFromElements();
    EXPECT_EQ(data->GetVertices(), positions);
    EXPECT_EQ(data->GetVertexCount(), 7u);
    EXPECT_EQ(data->GetActiveVertexCount(), 3u);
    EXPECT_EQ(data->GetTriangleCount(), 1u);
    EXPECT_EQ(data->GetVertices()[0], (PrPoint3{1, 1, 0}));
    // With colours and coordinates the arrays appear, sized for every vertex.
    data->AddElement(3, Array<PrPoint2>({{0, 0}, {1, 0}, {0, 1}}), Array<PrColorA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}),
                     Array<PrPoint2>({{0, 0}, {1, 0}, {0, 1}}), 1);
    data->RebuildFromElements();
    EXPECT_EQ(data->GetVertexCount(), 7u);
    EXPECT_EQ(data->GetActiveVertexCount(), 6u);
    ASSERT_NE(data->GetColors(), nullptr);
    EXPECT_EQ(data->GetColors()[0], (PrColorA{0, 0, 0, 0}));
    EXPECT_EQ(data->GetColors()[4], (PrColorA{1, 1, 1, 1}));
    EXPECT_EQ(data->GetTextureSets(), 1u);
    EXPECT_EQ(data->GetTextureSet(0)[4], (PrPoint2{1, 0}));
    // No elements: nothing active, nothing else changes.
    data->RemoveAllElements();
    data->RebuildFromElements();
    EXPECT_EQ(data->GetActiveVertexCount(), 0u);
    EXPECT_EQ(data->GetVertexCount(), 7u);

    // More coordinate sets than the data can name: the first 63 are kept.
    auto* many = new PrPoint2[3 * 64];
    for (int i = 0; i < 3 * 64; ++i) many[i] = PrPoint2{float(i), 0};
    data->AddElement(3, nullptr, nullptr, many, 64);
    data->RebuildFromElements();
    EXPECT_EQ(data->GetTextureSets(), 63u);
    EXPECT_EQ(data->GetTextureSet(62)[0], (PrPoint2{186, 0}));
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({data}))) << stream.GetErrorMessage();
    EXPECT_TRUE(stream.GetTopObjectAt(0)->MatchesObject(data));
}

TEST(ScreenGeometry, RebuildOfLoadedDataWithoutArraysMakesThem) {
    // A 10.0.1.14 record with four vertices but no position array and no indices.
    Bytes b;
    b.Header(PrMakeVersion(10, 0, 1, 14), 1).U16(1).Str("PrScreenGeometryData").U16(0).U32(0);
    b.U32(0).U16(4).U8(0).U16(0).U8(0).F32(0).F32(0).F32(0).F32(0).U8(0).U16(0);
    b.U8(1).U16(4).U16(0).U16(0);
    b.U32(1).U16(3).U8(1).F32(0).F32(0).F32(2).F32(0).F32(0).F32(2).U8(0).U16(0);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* data = PrObject::CastTo<PrScreenGeometryData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetVertices(), nullptr);
    data->RebuildFromElements();
    ASSERT_NE(data->GetVertices(), nullptr);
    EXPECT_EQ(data->GetVertices()[1], (PrPoint3{2, 0, 0}));
    ASSERT_NE(data->GetTriList(), nullptr);
    EXPECT_EQ(std::vector<uint16_t>(data->GetTriList(), data->GetTriList() + 3), (std::vector<uint16_t>{0, 1, 2}));
    // Saved again, it loads back equal.
    PrStream again;
    ASSERT_TRUE(Load(again, Save({data}))) << again.GetErrorMessage();
    EXPECT_TRUE(again.GetTopObjectAt(0)->MatchesObject(data));
}

TEST(ScreenGeometry, ElementsKeepOrReplaceTheirArrays) {
    PrScreenGeometryData::ScreenElement element;
    PrPoint2* positions = Array<PrPoint2>({{0, 0}, {1, 0}, {0, 1}});
    PrPoint2* textures = Array<PrPoint2>({{0, 0}, {1, 0}, {0, 1}});
    element.SetArrays(3, positions, nullptr, textures, 1);
    // Same count and arrays, another set count: the arrays stay, the count changes.
    element.SetArrays(3, positions, nullptr, textures, 2);
    EXPECT_EQ(element.m_pkPosition.get(), positions);
    EXPECT_EQ(element.m_pkTexture.get(), textures);
    EXPECT_EQ(element.m_usTextureSets, 2u);
    // A new colour array only replaces the colours.
    PrColorA* colors = Array<PrColorA>({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    element.SetArrays(3, positions, colors, textures, 1);
    EXPECT_EQ(element.m_pkPosition.get(), positions);
    EXPECT_EQ(element.m_pkColor.get(), colors);
    // A new count drops every array not given again.
    element.SetArrays(4, Array<PrPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), nullptr, nullptr, 0);
    EXPECT_EQ(element.m_usVertices, 4u);
    EXPECT_EQ(element.m_pkColor, nullptr);
    EXPECT_EQ(element.m_pkTexture, nullptr);
    element.Reset();
    EXPECT_EQ(element.m_usVertices, 0u);
    EXPECT_EQ(element.m_pkPosition, nullptr);

    // Elements of a destroyed mesh go back to the pool.
    PrScreenGeometryData::ElementPool* pool = PrScreenGeometryData::GetElementPool();
    ASSERT_NE(pool, nullptr);
    {
        PrPointer<PrScreenGeometryData> data = new PrScreenGeometryData;
        data->AddElement(3, nullptr, nullptr, nullptr, 0);
        data->AddElement(3, nullptr, nullptr, nullptr, 0);
        const uint32_t free = pool->GetFreeCount();
        data = nullptr;
        EXPECT_EQ(pool->GetFreeCount(), free + 2);
    }
}

TEST(ScreenGeometry, ClonesAndDebugLines) {
    PrPointer<PrScreenTexture> texture = MakeScreenTexture(2);
    texture->SetChangeFlags(PrScreenTexture::EVERYTHING_CHANGED);
    PrPointer<PrObject> textureCopy = texture->CreateDeepCopy();
    auto* copiedTexture = static_cast<PrScreenTexture*>(textureCopy.Get());
    EXPECT_TRUE(copiedTexture->MatchesObject(texture));
    EXPECT_EQ(copiedTexture->GetTexturingProperty(), texture->GetTexturingProperty());
    EXPECT_EQ(copiedTexture->GetChangeFlags(), PrScreenTexture::EVERYTHING_CHANGED);

    PrPointer<PrScreenGeometry> mesh = MakeScreenMesh();
    PrPointer<PrObject> meshCopy = mesh->CreateDeepCopy();
    EXPECT_EQ(static_cast<PrScreenGeometry*>(meshCopy.Get())->GetModelData(), mesh->GetModelData());

    auto after = [](const PrObject* object, const char* header) {
        PrDebugStrings strings;
        object->ListDebugStrings(strings);
        auto at = std::find(strings.begin(), strings.end(), std::string("--- ") + header + " ---");
        return at == strings.end() ? std::vector<std::string>{} : std::vector<std::string>(at, strings.end());
    };
    const auto dataLines = after(mesh->GetModelData(), "PrScreenGeometryData");
    EXPECT_EQ(dataLines, (std::vector<std::string>{"--- PrScreenGeometryData ---", "m_bPixelAccurate = true",
                                                   "Num Elements = 3"}));
    EXPECT_EQ(after(mesh, "PrScreenGeometry").size(), 1u);
    EXPECT_TRUE(after(texture, "PrScreenTexture").empty());

    PrPointer<PrScreenPolygon> polygon = MakePolygon(false, false);
    const auto polygonLines = after(polygon, "PrScreenPolygon");
    ASSERT_EQ(polygonLines.size(), 7u);
    EXPECT_EQ(polygonLines[1], "m_usVertices = 4");
    EXPECT_EQ(polygonLines[3], "m_pkTexture = (nil)");
    EXPECT_EQ(polygonLines[5].rfind("PrAlphaProperty = ", 0), 0u);
    EXPECT_EQ(polygonLines[6].rfind("PrTexturingProperty = ", 0), 0u);
}

TEST(ScreenGeometry, OldPolygonAndTextureRecordsStartWithTheirGroupIndex) {
    // 10.1.0.100: every record starts with its object-group index (0: none).
    constexpr uint32_t NONE = 0xFFFFFFFFu;
    Bytes b;
    b.Header(PrMakeVersion(10, 1, 0, 100), 2).U16(2).Str("PrScreenPolygon").Str("PrScreenTexture");
    b.U16(0).U16(1).U32(0);
    b.U32(0).U16(3);
    for (int i = 0; i < 3; ++i) b.F32(float(i)).F32(1).F32(0.5f);
    b.U8(0).U8(1);
    for (int i = 0; i < 3; ++i) b.F32(1).F32(0).F32(0).F32(1);
    b.U32(12);
    for (int i = 0; i < 12; ++i) b.U32(NONE);
    b.U32(0).U32(1).I16(-4).I16(8).U16(16).U16(32).U16(1).U16(2).F32(1).F32(1).F32(1).F32(0.5f).U32(NONE);
    b.U32(2).U32(0).U32(1);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* polygon = PrObject::CastTo<PrScreenPolygon>(stream.GetTopObjectAt(0));
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->GetVertexCount(), 3u);
    EXPECT_EQ(polygon->GetVertices()[2], (PrPoint3{2, 1, 0.5f}));
    EXPECT_EQ(polygon->GetTextures(), nullptr);
    ASSERT_NE(polygon->GetColors(), nullptr);
    EXPECT_EQ(polygon->GetColors()[1], (PrColorA{1, 0, 0, 1}));
    auto* texture = PrObject::CastTo<PrScreenTexture>(stream.GetTopObjectAt(1));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetRects().size(), 1u);
    const PrScreenTexture::ScreenRect& r = texture->GetRects()[0];
    EXPECT_EQ(r.m_sPixTop, -4);
    EXPECT_EQ(r.m_usPixHeight, 32u);
    EXPECT_EQ(r.m_usTexLeft, 2u);
    EXPECT_EQ(r.m_kColor, (PrColorA{1, 1, 1, 0.5f}));
    EXPECT_EQ(texture->GetTexturingProperty(), nullptr);
}
