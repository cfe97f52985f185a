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
