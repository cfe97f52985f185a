// A frame on the null device: the Cell quad drawn through the default shader
// gives the expected device calls; the state cache filters repeats; a scripted
// device loss runs the notifications and rebuilds rendered textures.

#include <gtest/gtest.h>

#include <algorithm>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrRenderedTexture.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

PrPointer<PrNode> LoadCell() {
    PrStream stream;
    const std::string path = std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Cell.pmf";
    if (!stream.LoadFile(path.c_str()) || stream.GetTopObjectCount() != 1) {
        ADD_FAILURE() << path << ": " << stream.GetErrorMessage();
        return nullptr;
    }
    PrPointer<PrNode> root = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    if (root) {
        root->Update(0.0f);
        root->UpdatePropertiesDownward();
        root->UpdateEffects();
    }
    return root;
}

// A camera three units in front of the origin, looking back at it along -z.
PrPointer<PrCamera> MakeCamera(PrRenderer* renderer, PrAVObject* scene) {
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRotate(PrMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));  // columns: direction, up, right
    camera->SetTranslate(PrPoint3(0, 0, 3));
    PrFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 10.0f;
    camera->SetViewFrustum(frustum);
    camera->Update(0.0f);
    camera->SetRenderer(renderer);
    camera->SetScene(scene);
    return camera;
}

size_t CountOf(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

} // namespace

TEST(RendererFrame, CellQuadFrameGivesTheExpectedCalls) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrNode> cell = LoadCell();
    ASSERT_TRUE(cell);
    PrPointer<PrCamera> camera = MakeCamera(renderer, cell);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);

    ASSERT_TRUE(renderer->UseRenderTexture(nullptr));
    renderer->StartScene();
    EXPECT_EQ(renderer->GetLastStartSceneResult(), 0);
    renderer->ClearTarget(nullptr, PrDX9Renderer::CLEAR_ALL);
    EXPECT_TRUE(camera->Click());  // camera set-up, the quad, the overlays, end of the scene
    EXPECT_FALSE(renderer->IsSceneOpen());
    EXPECT_TRUE(renderer->PresentFrame());

    // The default shader's pass: the base map modulated with the vertex colour
    // on stage 0. What the device already holds from the defaults (stage 0's
    // arguments and coordinate set, the other stages switched off, the empty
    // samplers, no programs) is not sent again.
    const std::vector<std::string> expected = {
        "TestCooperativeLevel() = 0x0",
        "BeginScene()",
        "TestCooperativeLevel() = 0x0",
        "SetViewport(0, 0, 1024, 768)",
        "Clear(1, (0,0,1024,768), 0x3, 0xFF808080, 1, 0)",
        "TestCooperativeLevel() = 0x0",
        "SetTransform(2)",
        "SetTransform(3)",
        "SetViewport(0, 0, 1024, 768)",
        // The default z-buffer property (test less-equal, write) over the
        // frame's starting states (compare always, no write); the default
        // material, marked changed at the frame start.
        "SetRenderState(23, 0x4)",
        "SetRenderState(14, 0x1)",
        "SetMaterial()",
        // Lit (vertex colours ignored, ambient and diffuse from the material):
        // lighting on, no lights, no ambient.
        "SetRenderState(137, 0x1)",
        "SetRenderState(139, 0xFF000000)",
        // The stage's operations, its sampler's wrap and filter modes (every
        // sampler state reaches the device once), then the quad's texture
        // (made when the model was loaded).
        "SetTextureStageState(0, 3, 0x0)",
        "SetTextureStageState(0, 4, 0x4)",
        "SetTextureStageState(0, 6, 0x0)",
        "SetSamplerState(0, 1, 0x1)",
        "SetSamplerState(0, 2, 0x1)",
        "SetSamplerState(0, 5, 0x2)",
        "SetSamplerState(0, 6, 0x2)",
        "SetSamplerState(0, 7, 0x0)",
        "SetTexture(0, #5)",
        "SetTransform(256)",
        // A model of unit scale needs no normal renormalisation.
        "SetRenderState(143, 0x0)",
        "CreateVertexBuffer(128, 0x8, 0x112, 1) = #7",
        "CreateIndexBuffer(12, 0x0, 101, 1) = #8",
        "SetFVF(0x112)",
        "SetStreamSource(0, #7, 0, 32)",
        "SetIndices(#8)",
        "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)",
        "EndScene()",
        "TestCooperativeLevel() = 0x0",
        "Present()",
    };
    EXPECT_EQ(device->GetCallLog(), expected);

    // The clear colour reached the back buffer.
    const int32_t rect[4] = {10, 10, 20, 20};
    PrPointer<PrPixelData> pixels = renderer->ReadBackPixels(rect);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->GetPixels(0)[0], 0x80);
    EXPECT_EQ(pixels->GetPixels(0)[3], 0xFF);
    const int32_t outside[4] = {1024, 1030, 0, 5};
    EXPECT_FALSE(renderer->ReadBackPixels(outside));

    // A second frame finds every state, buffer and texture in place: only the draw.
    device->ClearCallLog();
    renderer->StartScene();
    camera->Click();
    const auto& log = device->GetCallLog();
    EXPECT_EQ(CountOf(log, "SetTexture"), 0u);
    EXPECT_EQ(CountOf(log, "SetTextureStageState"), 0u);
    EXPECT_EQ(CountOf(log, "SetFVF"), 0u);
    EXPECT_EQ(CountOf(log, "Create"), 0u);
    EXPECT_EQ(CountOf(log, "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"), 1u);
    // The vertex arrays stay with the data after upload.
    EXPECT_NE(PrObject::CastTo<PrTriShape>(cell->GetAt(0))->GetModelData()->GetVertices(), nullptr);
}

TEST(RendererFrame, RedundantStatesReachTheDeviceOnce) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    PrDX9RenderState* state = renderer->GetRenderState();
    for (int i = 0; i < 3; ++i) {
        state->SetRenderState(Dev::D3DRS_ALPHABLENDENABLE, 1);
        state->SetTextureStageState(2, Dev::D3DTSS_COLOROP, Dev::D3DTOP_ADD);
        state->SetSamplerState(3, Dev::D3DSAMP_MINFILTER, Dev::D3DTEXF_POINT);
        state->SetFVF(0x252);
    }
    state->SetRenderState(Dev::D3DRS_ALPHABLENDENABLE, 0);
    EXPECT_EQ(device->GetCallLog(), (std::vector<std::string>{
                                        "SetRenderState(27, 0x1)", "SetTextureStageState(2, 1, 0x7)",
                                        "SetSamplerState(3, 6, 0x1)", "SetFVF(0x252)", "SetRenderState(27, 0x0)"}));
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHABLENDENABLE), 0u);
}

TEST(RendererFrame, ViewportFromTheNormalisedPort) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(1024, 768);
    ASSERT_TRUE(renderer);
    const float frustum[6] = {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f};
    struct Case {
        float port[4];
        uint32_t x, y, w, h;
    };
    const Case cases[] = {{{0.0f, 1.0f, 1.0f, 0.0f}, 0, 0, 1024, 768}, {{0.25f, 0.75f, 0.75f, 0.25f}, 256, 192, 512, 384}};
    for (const Case& c : cases) {
        renderer->SetCamera(PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrPoint3(0, 1, 0), PrPoint3(0, 0, 1), frustum, false,
                            c.port);
        const Dev::Viewport& v = renderer->GetViewport();
        EXPECT_EQ(v.X, c.x);
        EXPECT_EQ(v.Y, c.y);
        EXPECT_EQ(v.Width, c.w);
        EXPECT_EQ(v.Height, c.h);
        EXPECT_EQ(NullDeviceOf(renderer)->GetCurrentViewport().Width, c.w);
    }
    // Perspective: _11 = 2/(r-l), _33 = f/(f-n), _43 = -n f/(f-n), _34 = 1; the mirror flag flips _11.
    EXPECT_FLOAT_EQ(renderer->GetProjectionMatrix().m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(renderer->GetProjectionMatrix().m[2][2], 2.0f);
    EXPECT_FLOAT_EQ(renderer->GetProjectionMatrix().m[3][2], -2.0f);
    EXPECT_FLOAT_EQ(renderer->GetProjectionMatrix().m[2][3], 1.0f);
    renderer->GetRenderState()->SetMirror(true);
    const float port[4] = {0, 1, 1, 0};
    renderer->SetCamera(PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrPoint3(0, 1, 0), PrPoint3(0, 0, 1), frustum, false, port);
    EXPECT_FLOAT_EQ(renderer->GetProjectionMatrix().m[0][0], -2.0f);
    // A frustum without width gives a zero row, not a division by zero.
    const float flat[6] = {0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1.0f};
    renderer->SetCamera(PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrPoint3(0, 1, 0), PrPoint3(0, 0, 1), flat, false, port);
    EXPECT_EQ(renderer->GetProjectionMatrix().m[0][0], 0.0f);
    EXPECT_EQ(renderer->GetProjectionMatrix().m[2][2], 0.0f);
}

TEST(RendererFrame, ColoursPackRoundingHalvesToEven) {
    EXPECT_EQ(PrDX9PackD3DColor(PrColorA{1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF8000u);
    EXPECT_EQ(PrDX9PackD3DColor(PrColorA{0.0f, 0.0f, 1.0f, 0.0f}), 0x000000FFu);
    EXPECT_EQ(Dev::FVFStride(0x252), 44u);
    EXPECT_EQ(Dev::FVFStride(0x152), 36u);
}

namespace {

struct LossCounts {
    std::vector<std::string> calls;
    bool failBefore = false;
};

bool RecordLost(void* data) {
    static_cast<LossCounts*>(data)->calls.push_back("lost");
    return true;
}

bool RecordReset(bool before, void* data) {
    auto* counts = static_cast<LossCounts*>(data);
    counts->calls.push_back(before ? "before" : "after");
    return !(before && counts->failBefore);
}

} // namespace

TEST(RendererFrame, ScriptedLossNotifiesOnceAndRebuildsRenderedTextures) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    LossCounts counts;
    renderer->AddLostDeviceNotificationFunc(&RecordLost, &counts);
    renderer->AddResetNotificationFunc(&RecordReset, &counts);
    PrPointer<PrRenderedTexture> target = PrRenderedTexture::Create(64, 64);
    ASSERT_TRUE(target);
    PrTexture::RendererData* before = target->GetRendererData();
    ASSERT_NE(before, nullptr);

    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICELOST, Dev::D3DERR_DEVICELOST, Dev::D3DERR_DEVICELOST,
                                    Dev::D3DERR_DEVICENOTRESET, Dev::D3DERR_DEVICENOTRESET});
    device->ScriptReset({});
    device->EnableCallLog(true);
    // Three frame steps on the lost device: no device calls, one notification.
    renderer->StartScene();
    EXPECT_FALSE(renderer->IsSceneOpen());
    EXPECT_EQ(renderer->ClearTarget(nullptr, PrDX9Renderer::CLEAR_ALL), 0);
    EXPECT_FALSE(renderer->PresentFrame());
    EXPECT_EQ(CountOf(device->GetCallLog(), "BeginScene"), 0u);
    EXPECT_EQ(CountOf(device->GetCallLog(), "Clear"), 0u);
    EXPECT_EQ(CountOf(device->GetCallLog(), "Present"), 0u);
    EXPECT_EQ(counts.calls, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(renderer->IsDeviceLost());

    // Resettable: a failing notification before the reset keeps Reset from running.
    counts.failBefore = true;
    EXPECT_FALSE(renderer->PresentFrame());
    EXPECT_EQ(CountOf(device->GetCallLog(), "Reset"), 0u);
    counts.failBefore = false;
    EXPECT_TRUE(renderer->PresentFrame());
    EXPECT_EQ(CountOf(device->GetCallLog(), "Reset"), 1u);
    EXPECT_EQ(counts.calls, (std::vector<std::string>{"lost", "before", "before", "after"}));
    EXPECT_FALSE(renderer->IsDeviceLost());
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    // The rendered texture has new device data, and can be drawn into again.
    EXPECT_NE(target->GetRendererData(), nullptr);
    EXPECT_TRUE(renderer->UseRenderTexture(target));
    EXPECT_EQ(renderer->GetTargetWidth(), 64u);
    EXPECT_TRUE(renderer->UseRenderTexture(nullptr));
    EXPECT_EQ(renderer->GetTargetWidth(), 1024u);

    // A removed notification is not called again.
    EXPECT_TRUE(renderer->RemoveLostDeviceNotificationFunc(&RecordLost, &counts));
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICELOST});
    renderer->PresentFrame();
    EXPECT_EQ(counts.calls.size(), 4u);
}

TEST(RendererFrame, RenderTargetsCannotChangeInsideTheScene) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrRenderedTexture> target = PrRenderedTexture::Create(128, 128);
    ASSERT_TRUE(target);
    renderer->StartScene();
    EXPECT_FALSE(renderer->UseRenderTexture(target));
    EXPECT_EQ(renderer->GetTargetWidth(), 1024u);
    renderer->FinishScene();
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    EXPECT_TRUE(renderer->UseRenderTexture(target));
    EXPECT_TRUE(renderer->UseRenderTexture(target));  // bound already: no device call
    EXPECT_EQ(CountOf(device->GetCallLog(), "SetRenderTarget"), 1u);
    // A rectangle clear on a 128 x 128 target.
    device->ClearCallLog();
    const float half[4] = {0.0f, 0.5f, 1.0f, 0.5f};
    renderer->ClearTarget(half, PrDX9Renderer::CLEAR_BACKBUFFER);
    EXPECT_EQ(device->GetCallLog().back(), "Clear(1, (0,0,64,64), 0x1, 0xFF808080, 1, 0)");
}

namespace {

// Sees each screen polygon's state as the renderer holds it during the draw.
class StateWatchingRenderer : public PrDX9Renderer {
public:
    struct Seen {
        PrPropertyState* state;
        uint32_t refs;
        bool blending;
    };
    std::vector<Seen> m_kSeen;
    void DrawScreenPolygon(PrScreenPolygon* polygon) override {
        PrPropertyState* state = GetCurrentPropertyState();
        m_kSeen.push_back({state, state ? state->GetRefCount() : 0,
                           state && state->Get<PrAlphaProperty>()->GetAlphaBlending()});
        PrDX9Renderer::DrawScreenPolygon(polygon);
    }
};

} // namespace

TEST(RendererFrame, ScreenPolygonStatesStayAliveWhileCurrent) {
    // The watching renderer is built like Create would, on the same device.
    PrPointer<StateWatchingRenderer> renderer = new StateWatchingRenderer;
    PrDX9Renderer::CreationArguments args;
    args.m_uiWidth = 640;
    args.m_uiHeight = 480;
    args.m_uiDeviceKind = PrDX9Renderer::DEVICE_HAL_HWVP;
    args.m_uiBackBufferCount = 1;
    ASSERT_TRUE(renderer->Initialize(args));
    PrPointer<PrCamera> camera = MakeCamera(renderer, nullptr);
    const PrPoint3 corners[3] = {{0.1f, 0.1f, 0.0f}, {0.5f, 0.1f, 0.0f}, {0.1f, 0.5f, 0.0f}};
    for (bool blending : {true, false}) {
        auto* polygon = new PrScreenPolygon(3, corners, nullptr, nullptr);
        auto* alpha = new PrAlphaProperty;
        alpha->SetAlphaBlending(blending);
        polygon->SetProperty(alpha);
        camera->AddScreenPolygon(polygon);
    }
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    EXPECT_TRUE(camera->Click());
    ASSERT_EQ(renderer->m_kSeen.size(), 2u);
    EXPECT_NE(renderer->m_kSeen[0].state, renderer->m_kSeen[1].state);
    EXPECT_GE(renderer->m_kSeen[0].refs, 2u);  // the camera's and the renderer's
    EXPECT_TRUE(renderer->m_kSeen[0].blending);
    EXPECT_FALSE(renderer->m_kSeen[1].blending);
    // Both states reached the device.
    EXPECT_EQ(CountOf(device->GetCallLog(), "SetRenderState(27, 0x1)"), 1u);
    EXPECT_EQ(CountOf(device->GetCallLog(), "SetRenderState(27, 0x0)"), 1u);
}

TEST(RendererLights, LightSlotsAreBoundedByTheDevice) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrDX9LightManager* lights = renderer->GetLightManager();
    ASSERT_NE(lights, nullptr);
    PrPointer<PrDynamicEffectState> effects = new PrDynamicEffectState;
    std::vector<PrPointer<PrDirectionalLight>> held;
    for (int i = 0; i < 10; ++i) {
        held.push_back(new PrDirectionalLight);
        effects->AddEffect(held.back());
    }
    PrPointer<PrAmbientLight> ambient = new PrAmbientLight;
    ambient->SetAmbientColor(PrColor(0.4f, 0.2f, 1.0f));
    ambient->SetDimmer(0.5f);
    effects->AddEffect(ambient);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    lights->SetState(effects, nullptr, nullptr);
    // Eight device lights (the device's limit), in slots 0-7; the rest stay off.
    EXPECT_EQ(lights->GetActiveCount(), 8u);
    EXPECT_EQ(lights->GetSlot(held[0]), 0);
    EXPECT_EQ(lights->GetSlot(held[7]), 7);
    EXPECT_EQ(lights->GetSlot(held[9]), -1);
    EXPECT_EQ(CountOf(device->GetCallLog(), "LightEnable"), 8u);
    // Ambient: dimmer x colour x 255, truncated.
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_AMBIENT), 0xFF000000u | 51u << 16 | 25u << 8 | 127u);
    // A purged light frees its slot for the next object.
    held[0] = nullptr;  // the light's destruction purges it from the renderer
    EXPECT_EQ(lights->GetActiveCount(), 7u);
}

namespace {

// Refuses every draw until told otherwise; counts its pipeline steps.
class RefusingShader : public PrD3DDefaultShader {
public:
    bool m_bRefuse = true;
    int m_iFinished = 0;
    uint32_t PreProcessPipeline(const DrawContext& context) override {
        return m_bRefuse ? 1 : PrD3DDefaultShader::PreProcessPipeline(context);
    }
    void FinishPipeline() override { ++m_iFinished; }
};

} // namespace

TEST(RendererFrame, BatchesAreEmptiedAndClosedEvenWhenRefused) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrNode> cell = LoadCell();
    ASSERT_TRUE(cell);
    auto* shape = PrObject::CastTo<PrTriShape>(cell->GetAt(0));
    ASSERT_NE(shape, nullptr);
    PrPointer<RefusingShader> shader = new RefusingShader;
    shape->SetShader(shader);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    renderer->StartScene();
    renderer->BeginBatch(shape->GetPropertyState(), nullptr);
    renderer->BatchShape(shape);
    renderer->BatchShape(shape);
    renderer->EndBatch();  // refused: nothing drawn, the batch is gone
    EXPECT_FALSE(renderer->IsBatchOpen());
    EXPECT_EQ(CountOf(device->GetCallLog(), "DrawIndexedPrimitive"), 0u);
    shader->m_bRefuse = false;
    renderer->BeginBatch(shape->GetPropertyState(), nullptr);
    renderer->BatchShape(shape);
    renderer->EndBatch();  // only this batch's one shape is drawn
    EXPECT_EQ(CountOf(device->GetCallLog(), "DrawIndexedPrimitive"), 1u);
    EXPECT_EQ(shader->m_iFinished, 1);
    renderer->FinishScene();
    shape->SetShader(nullptr);
}

TEST(RendererFrame, ClickDrawsTheSceneThenItsOverlays) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrNode> cell = LoadCell();
    ASSERT_TRUE(cell);
    PrPointer<PrCamera> camera = MakeCamera(renderer, cell);
    const PrPoint3 corners[3] = {{0.1f, 0.1f, 0.0f}, {0.5f, 0.1f, 0.0f}, {0.1f, 0.5f, 0.0f}};
    PrPointer<PrScreenPolygon> overlay = new PrScreenPolygon(3, corners, nullptr, nullptr);
    camera->AddScreenPolygon(overlay);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    ASSERT_TRUE(camera->Click());
    std::vector<std::string> draws;
    for (const std::string& line : device->GetCallLog())
        if (line.rfind("Draw", 0) == 0) draws.push_back(line);
    // The overlay is one fan of its own vertices.
    EXPECT_EQ(draws, (std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)", "DrawPrimitive(6, 0, 1)"}));
    // The camera's view and projection are back after the overlay.
    EXPECT_EQ(device->GetCallLog()[device->GetCallLog().size() - 2], "SetTransform(3)");
}

TEST(RendererFrame, ExtraTargetsMustMatchTheFirst) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrRenderedTexture> a = PrRenderedTexture::Create(64, 64);
    PrPointer<PrRenderedTexture> b = PrRenderedTexture::Create(64, 64);
    PrPointer<PrRenderedTexture> small = PrRenderedTexture::Create(32, 32);
    ASSERT_TRUE(a && b && small);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    ASSERT_TRUE(renderer->UseRenderTextureAt(0, a));
    device->EnableCallLog(true);
    EXPECT_FALSE(renderer->UseRenderTextureAt(1, small));  // another size: refused without a device call
    EXPECT_TRUE(device->GetCallLog().empty());
    EXPECT_TRUE(renderer->UseRenderTextureAt(1, b));
    EXPECT_FALSE(renderer->UseRenderTextureAt(4, b));  // four slots at most
    EXPECT_TRUE(renderer->UseRenderTextureAt(1, nullptr));
    EXPECT_EQ(CountOf(device->GetCallLog(), "SetRenderTarget(1"), 2u);  // bound, then unbound
    EXPECT_TRUE(renderer->UseRenderTexture(nullptr));
}
