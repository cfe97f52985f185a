// Particles, lines and screen textures on the null device: their layouts,
// vertices and draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

size_t CallsStartingWith(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

// A camera at the origin looking along x, up y, right z.
void SetPlainCamera(PrDX9Renderer* renderer) {
    const float frustum[6] = {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f};
    const float port[4] = {0, 1, 1, 0};
    renderer->SetCamera(PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrPoint3(0, 1, 0), PrPoint3(0, 0, 1), frustum, false,
                        port);
}

std::vector<float> ReadFloats(PrDX9GeometryRecord* record, uint32_t count) {
    std::vector<float> values(count);
    void* bytes = nullptr;
    if (record && record->m_spVB && record->m_spVB->Lock(0, count * 4, &bytes, Dev::D3DLOCK_READONLY) == Dev::D3D_OK) {
        std::memcpy(values.data(), bytes, count * 4);
        record->m_spVB->Unlock();
    }
    return values;
}

} // namespace

TEST(RendererScreenDraw, ParticlesAreQuadsFacingTheCamera) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    // Three particles of size 1 and radius 2.
    auto* positions = new PrPoint3[3]{PrPoint3(5, 0, 0), PrPoint3(5, 1, 0), PrPoint3(5, 0, 1)};
    PrPointer<PrParticlesData> data =
        new PrParticlesData(3, positions, nullptr, nullptr, new float[3]{2, 2, 2}, new float[3]{1, 1, 1}, nullptr);
    data->SetActiveVertexCount(3);
    PrPointer<PrParticles> particles = new PrParticles(data);
    particles->Update(0.0f);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    renderer->StartScene();
    SetPlainCamera(renderer);
    device->EnableCallLog(true);
    renderer->DrawParticles(particles);
    renderer->FinishScene();
    const auto& log = device->GetCallLog();
    EXPECT_EQ(CallsStartingWith(log, "SetFVF(0x152)"), 1u);
    EXPECT_EQ(CallsStartingWith(log, "DrawIndexedPrimitive(4, 0, 0, 12, 0, 6)"), 1u);

    auto* record = static_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uiStride, 36u);
    // Corners 2 units from the centre along both right (z) and up (y): a
    // 4 x 4 quad; corner 0 is c - h (right + up) with texture (0, 1).
    const std::vector<float> v = ReadFloats(record, 9 * 4);
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_FLOAT_EQ(v[1], -2.0f);
    EXPECT_FLOAT_EQ(v[2], -2.0f);
    EXPECT_FLOAT_EQ(v[7], 0.0f);  // u
    EXPECT_FLOAT_EQ(v[8], 1.0f);  // v
    // Corner 2 is c + h (right + up).
    const std::vector<float> all = ReadFloats(record, 9 * 12);
    EXPECT_FLOAT_EQ(all[18 + 1], 2.0f);
    EXPECT_FLOAT_EQ(all[18 + 2], 2.0f);
    uint32_t colour;
    std::memcpy(&colour, &all[6], 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu);  // no colours: white

    // Outside a scene nothing is drawn.
    device->ClearCallLog();
    renderer->DrawParticles(particles);
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "DrawIndexedPrimitive"), 0u);
}

TEST(RendererScreenDraw, LinesFollowTheirConnectionFlags) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    auto* positions = new PrPoint3[4]{PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrPoint3(1, 1, 0), PrPoint3(0, 1, 0)};
    PrPointer<PrLinesData> data = new PrLinesData(4, positions, nullptr, nullptr, 0, 0, new uint8_t[4]{1, 0, 1, 1});
    PrPointer<PrLines> lines = new PrLines(data);
    lines->Update(0.0f);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    renderer->StartScene();
    SetPlainCamera(renderer);
    device->EnableCallLog(true);
    renderer->DrawLines(lines);
    renderer->FinishScene();
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "SetFVF(0x2)"), 1u);
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "DrawIndexedPrimitive(2, 0, 0, 4, 0, 3)"), 1u);
    auto* record = static_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    ASSERT_TRUE(record && record->m_spIB);
    void* bytes = nullptr;
    ASSERT_EQ(record->m_spIB->Lock(0, 12, &bytes, Dev::D3DLOCK_READONLY), Dev::D3D_OK);
    uint16_t indices[6];
    std::memcpy(indices, bytes, sizeof(indices));
    record->m_spIB->Unlock();
    const uint16_t expected[6] = {0, 1, 2, 3, 3, 0};
    EXPECT_TRUE(std::equal(std::begin(indices), std::end(indices), std::begin(expected)));
    EXPECT_EQ(record->m_uiStride, 12u);
}

TEST(RendererScreenDraw, ScreenTexturesWrapIntoTheTarget) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(640, 480);
    ASSERT_TRUE(renderer);
    PrPointer<PrPixelData> pixels = new PrPixelData(64, 32, PrImageFormat::PD_RGBA32, 1);
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromPixelData(pixels));
    PrPointer<PrScreenTexture> screen = new PrScreenTexture(texturing);
    PrScreenTexture::ScreenRect rect;
    rect.m_sPixLeft = -10;
    rect.m_sPixTop = 20;
    rect.m_usPixWidth = 16;
    rect.m_usPixHeight = 8;
    rect.m_usTexLeft = 32;
    rect.m_usTexTop = 0;
    rect.m_kColor = PrColorA{1, 1, 1, 1};
    screen->AddRect(rect);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    renderer->StartScene();
    SetPlainCamera(renderer);
    PrPointer<PrPropertyState> current = new PrPropertyState;
    renderer->SetCurrentStates(current, nullptr);
    device->EnableCallLog(true);
    renderer->DrawScreenTexture(screen);
    renderer->FinishScene();
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "SetFVF(0x144)"), 1u);
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"), 1u);
    // Blended by source alpha, no depth test or write.
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_SRCBLEND), Dev::D3DBLEND_SRCALPHA);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ZENABLE), Dev::D3DZB_FALSE);
    // The caller's states come back.
    EXPECT_EQ(renderer->GetCurrentPropertyState(), current.Get());

    // Left -10 on a 640-wide target is drawn from x = 629.5; texture
    // coordinates from the texture's size.
    PrDX9GeometryRecord* record = renderer->PackScreenTexture(screen);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(PrGeometryDeviceData::GetSlot(screen), record);  // the unshared group's record
    const std::vector<float> values = ReadFloats(record, 7 * 4);
    EXPECT_FLOAT_EQ(values[0], 629.5f);
    EXPECT_FLOAT_EQ(values[1], 19.5f);
    EXPECT_FLOAT_EQ(values[3], 1.0f);  // rhw
    EXPECT_FLOAT_EQ(values[5], 0.5f);  // u = 32 / 64
    EXPECT_FLOAT_EQ(values[7 * 3 + 0], 645.5f);  // corner 3: right and bottom
    EXPECT_FLOAT_EQ(values[7 * 3 + 1], 27.5f);
    EXPECT_FLOAT_EQ(values[7 * 3 + 5], 0.75f);
    EXPECT_FLOAT_EQ(values[7 * 3 + 6], 0.25f);

    // Removing drops the record: the next packing makes a new one.
    PrPointer<PrDX9GeometryRecord> held = record;
    renderer->RemoveScreenTexture(screen);
    EXPECT_EQ(PrGeometryDeviceData::GetSlot(screen), nullptr);
    EXPECT_NE(renderer->PackScreenTexture(screen), held.Get());
    // A second rectangle: eight vertices, four triangles, indices for both quads.
    screen->AddRect(rect);
    record = renderer->PackScreenTexture(screen);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uiVertices, 8u);
    EXPECT_EQ(record->m_uiTriangles, 4u);
    EXPECT_EQ(record->m_uiIndexBufferSize, 24u);
}

// Screen polygons are packed through the unshared geometry group: positions
// carry w = near + depth range x z (the screen projection divides it out),
// written again only when the polygon reports changes, one fan without
// indices; removing the polygon drops its record.
TEST(RendererScreenDraw, ScreenPolygonsArePackedThroughTheGroups) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    renderer->StartScene();
    SetPlainCamera(renderer);  // near 1, far 100
    const PrPoint3 corners[4] = {{0.25f, 0.5f, 0.0f}, {0.75f, 0.5f, 1.0f}, {0.75f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.0f}};
    PrPointer<PrScreenPolygon> polygon = new PrScreenPolygon(4, corners, nullptr, nullptr);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    renderer->DrawScreenPolygon(polygon);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(PrGeometryDeviceData::GetSlot(polygon));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_uiStride, 12u);
    const std::vector<float> v = ReadFloats(record, 6);
    EXPECT_EQ(v, (std::vector<float>{0.25f, 0.5f, 1.0f, 75.0f, 50.0f, 100.0f}));
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "DrawPrimitive(6, 0, 2)"), 1u);

    device->ClearCallLog();
    const_cast<PrPoint3*>(polygon->GetVertices())[0].x = 0.5f;  // the polygon has no setter
    renderer->DrawScreenPolygon(polygon);  // no change reported: not written again
    EXPECT_EQ(ReadFloats(record, 1)[0], 0.25f);
    polygon->SetChangeFlags(PrScreenPolygon::CHANGED_POSITIONS);
    renderer->DrawScreenPolygon(polygon);
    EXPECT_EQ(ReadFloats(record, 1)[0], 0.5f);
    EXPECT_EQ(CallsStartingWith(device->GetCallLog(), "DrawPrimitive(6, 0, 2)"), 2u);
    renderer->FinishScene();

    renderer->RemoveScreenPolygon(polygon);
    EXPECT_EQ(PrGeometryDeviceData::GetSlot(polygon), nullptr);
}
