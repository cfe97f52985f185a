// Passes, stages and pools, and the default shader's pass building.

#include <gtest/gtest.h>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrD3DShaderProgram.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

PrPointer<PrSourceTexture> MakeTexture() {
    return PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGBA32));
}

PrTexturingProperty::Map* MapWith(PrTexture* texture, uint32_t set = 0) {
    auto* map = new PrTexturingProperty::Map;
    map->SetTexture(texture);
    map->m_uiTexCoord = set;
    return map;
}

uint32_t StageState(const PrD3DShader* shader, uint32_t pass, uint32_t stage, uint32_t type) {
    uint32_t value = 0xDEAD;
    const PrD3DPass* p = shader->GetPass(pass);
    const PrD3DTextureStage* s = p ? p->GetStage(stage) : nullptr;
    if (s) s->GetStates().GetStageState(type, value);
    return value;
}

struct DefaultShaderFixture : ::testing::Test {
    void SetUp() override {
        renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        shader = renderer->GetDefaultShader();
        auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        data = new PrTriShapeData(3, v, nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2});
        properties = new PrPropertyState;
        texturing = new PrTexturingProperty;
        properties->SetProperty(texturing);
    }
    uint32_t Build(PrDynamicEffectState* effects = nullptr) {
        PrD3DDrawContext context;
        context.m_pkData = data;
        context.m_pkProperties = properties;
        context.m_pkEffects = effects;
        shader->PrepareDraw(context);
        return shader->GetPassCount();
    }
    PrPointer<PrDX9Renderer> renderer;
    PrD3DDefaultShader* shader = nullptr;
    PrPointer<PrGeometryData> data;
    PrPointer<PrPropertyState> properties;
    PrPointer<PrTexturingProperty> texturing;
};

} // namespace

TEST(RendererPasses, StagesPoolsAndUninitialisedShaders) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    ASSERT_EQ(PrDX9Renderer::GetSamplerCount(), 16u);
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    PrD3DTextureStage* stage = PrD3DTextureStage::Create();
    EXPECT_EQ(pass->SetStage(16, stage), 1u);  // beyond the samplers
    EXPECT_EQ(pass->SetStage(PrDX9Renderer::GetTextureBlendStages(), stage), 0u);  // grows the array
    EXPECT_GT(pass->GetStageArraySize(), PrDX9Renderer::GetTextureBlendStages());
    stage->Release();
    EXPECT_EQ(pass->GetStageCount(), 1u);

    // A pooled object returned twice is on the free list once.
    auto& pool = PrD3DPassPools::Stages();
    PrD3DTextureStage* taken = pool.Take();
    const size_t free = pool.GetFreeCount();
    pool.Return(taken);
    pool.Return(taken);
    EXPECT_EQ(pool.GetFreeCount(), free + 1);

    // A shader not initialised refuses the draw; initialised without passes
    // it draws nothing.
    PrPointer<PrD3DShader> plain = new PrD3DShader;
    PrD3DDrawContext context;
    EXPECT_EQ(plain->PreProcessPipeline(context), static_cast<uint32_t>(-1));
    ASSERT_TRUE(plain->Initialize(renderer));
    EXPECT_EQ(plain->PreProcessPipeline(context), 0u);
    EXPECT_EQ(plain->FirstPass(), 0u);
    EXPECT_TRUE(plain->AllPassesUseVertexShaders());
    EXPECT_FALSE(plain->AnyPassUsesPixelShader());
}

TEST_F(DefaultShaderFixture, WithoutMapsOnePassSelectsTheVertexColour) {
    for (uint32_t mode : {0u, 2u}) {
        texturing->SetApplyMode(mode);
        ASSERT_EQ(Build(), 1u) << mode;
        EXPECT_EQ(shader->GetPass(0)->GetStageCount(), 1u);
        EXPECT_EQ(StageState(shader, 0, 0, Dev::D3DTSS_COLOROP), uint32_t{Dev::D3DTOP_SELECTARG1});
        EXPECT_EQ(StageState(shader, 0, 0, Dev::D3DTSS_COLORARG1), uint32_t{Dev::D3DTA_DIFFUSE});
        EXPECT_EQ(StageState(shader, 0, 0, Dev::D3DTSS_ALPHAOP), uint32_t{Dev::D3DTOP_SELECTARG1});
    }
}

TEST_F(DefaultShaderFixture, BaseMapModulatesAndTooManySetsAreCapped) {
    PrPointer<PrSourceTexture> texture = MakeTexture();
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapWith(texture, 9));
    auto* t = new PrPoint2[3 * 10]();
    data = new PrTriShapeData(3, new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, nullptr, nullptr, t, 10, 0, 1,
                              new uint16_t[3]{0, 1, 2});
    ASSERT_EQ(Build(), 1u);
    EXPECT_EQ(StageState(shader, 0, 0, Dev::D3DTSS_COLOROP), uint32_t{Dev::D3DTOP_MODULATE});
    EXPECT_EQ(StageState(shader, 0, 0, Dev::D3DTSS_ALPHAOP), uint32_t{Dev::D3DTOP_MODULATE});
    EXPECT_EQ(shader->GetPass(0)->GetStage(0)->GetTexCoordIndex(), 7u);  // ten sets count as eight
}

TEST_F(DefaultShaderFixture, DecalsBeyondTheStagesGetBlendedPasses) {
    ASSERT_TRUE(shader->GetDecalBlend());
    PrPointer<PrSourceTexture> texture = MakeTexture();
    texturing->SetApplyMode(0);
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapWith(texture));
    const uint32_t decals = PrDX9Renderer::GetTextureBlendStages() + 3;
    for (uint32_t i = 0; i < decals; ++i) texturing->SetMap(PrTexturingProperty::DECAL_BASE + i, MapWith(texture));
    ASSERT_EQ(texturing->GetDecalCount(), decals);
    const uint32_t passes = Build();
    ASSERT_GE(passes, 2u);
    // The first pass fills its stages: the base, then decals blended by their alpha.
    EXPECT_EQ(shader->GetPass(0)->GetStageCount(), PrDX9Renderer::GetTextureBlendStages());
    EXPECT_EQ(StageState(shader, 0, 1, Dev::D3DTSS_COLOROP), uint32_t{Dev::D3DTOP_BLENDTEXTUREALPHA});
    uint32_t src = 0, dest = 0;
    ASSERT_TRUE(shader->GetPass(1)->GetStates().GetState(Dev::D3DRS_SRCBLEND, src));
    shader->GetPass(1)->GetStates().GetState(Dev::D3DRS_DESTBLEND, dest);
    EXPECT_EQ(src, uint32_t{Dev::D3DBLEND_SRCALPHA});
    EXPECT_EQ(dest, uint32_t{Dev::D3DBLEND_INVSRCALPHA});
    uint32_t stages = 0;
    for (uint32_t p = 0; p < passes; ++p) stages += shader->GetPass(p)->GetStageCount();
    EXPECT_EQ(stages, decals + 1);
}

TEST_F(DefaultShaderFixture, BumpNeedsAnEnvironmentMapAndFogComesLastOverSeveralPasses) {
    ASSERT_EQ(shader->GetBumpOperation(), uint32_t{Dev::D3DTOP_BUMPENVMAPLUMINANCE});
    PrPointer<PrSourceTexture> texture = MakeTexture();
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapWith(texture));
    auto* bump = new PrTexturingProperty::BumpMap;
    bump->SetTexture(texture);
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, bump);
    ASSERT_EQ(Build(), 1u);
    EXPECT_EQ(shader->GetPass(0)->GetStageCount(), 1u);  // no environment map: no bump stage

    PrPointer<PrTextureEffect> environment = new PrTextureEffect;
    environment->SetEffectTexture(texture);
    environment->m_eTextureMode = PrTextureEffect::ENVIRONMENT_MAP;
    environment->m_eCoordMode = PrTextureEffect::SPHERE_MAP;
    PrPointer<PrDynamicEffectState> effects = new PrDynamicEffectState;
    effects->AddEffect(environment);
    const uint32_t passes = Build(effects);
    ASSERT_GE(passes, 1u);
    bool bumpStage = false;
    for (uint32_t p = 0; p < passes; ++p)
        for (uint32_t s = 0; s < shader->GetPass(p)->GetStageCount(); ++s)
            bumpStage |= StageState(shader, p, s, Dev::D3DTSS_COLOROP) == Dev::D3DTOP_BUMPENVMAPLUMINANCE;
    EXPECT_TRUE(bumpStage);

    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, nullptr);
    effects->RemoveEffect(environment);
    EXPECT_EQ(Build(effects), 1u);
}

TEST_F(DefaultShaderFixture, FogOverSeveralPassesGetsAPassOfItsOwn) {
    PrPointer<PrSourceTexture> texture = MakeTexture();
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapWith(texture));
    PrPointer<PrFogProperty> fog = new PrFogProperty;
    fog->SetFog(true);
    properties->SetProperty(fog);
    EXPECT_EQ(Build(), 1u);  // one pass: the device fogs it
    // A lit decal draws in a pass of its own; the fog pass comes last.
    texturing->SetMap(PrTexturingProperty::DECAL_BASE, MapWith(texture));
    ASSERT_EQ(Build(), 3u);
    uint32_t value = 0;
    EXPECT_TRUE(shader->GetPass(2)->GetStates().GetState(Dev::D3DRS_TEXTUREFACTOR, value));
    EXPECT_EQ(value, 0xFF000000u);
    EXPECT_EQ(StageState(shader, 2, 0, Dev::D3DTSS_COLORARG1), uint32_t{Dev::D3DTA_TFACTOR});
    ASSERT_TRUE(shader->GetPass(0)->GetStates().GetState(Dev::D3DRS_FOGENABLE, value));
    EXPECT_EQ(value, 1u);  // the base pass fogs to black
    ASSERT_TRUE(shader->GetPass(0)->GetStates().GetState(Dev::D3DRS_FOGCOLOR, value));
    EXPECT_EQ(value, 0xFF000000u);
    ASSERT_TRUE(shader->GetPass(1)->GetStates().GetState(Dev::D3DRS_FOGENABLE, value));
    EXPECT_EQ(value, 1u);  // the decal pass (source alpha) too
}

namespace {

PrPointer<PrTextureEffect> ClippedEffect(PrTexture* texture, int32_t mode, const PrPlane& plane) {
    PrPointer<PrTextureEffect> effect = new PrTextureEffect;
    effect->SetEffectTexture(texture);
    effect->m_eTextureMode = mode;
    effect->m_bPlaneEnable = true;
    effect->m_kModelPlane = plane;
    effect->UpdateWorldData();
    return effect;
}

} // namespace

TEST_F(DefaultShaderFixture, ClippedLightsAndShadowsGetClipStages) {
    PrPointer<PrSourceTexture> texture = MakeTexture();
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapWith(texture));
    const PrPlane plane(PrPoint3(0.0f, 0.0f, 1.0f), 2.0f);
    PrPointer<PrTextureEffect> light = ClippedEffect(texture, PrTextureEffect::PROJECTED_LIGHT, plane);
    PrPointer<PrDynamicEffectState> effects = new PrDynamicEffectState;
    effects->AddEffect(light);
    ASSERT_EQ(Build(effects), 1u);
    // The shader keeps the state it sorted alive (a new state cannot take its address).
    EXPECT_EQ(effects->GetRefCount(), 2u);
    // The light, its clip stage, then the base map.
    const PrD3DTextureStage* clip = shader->GetPass(0)->GetStage(1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetTexture(), renderer->GetClippingTexture());
    EXPECT_EQ(StageState(shader, 0, 1, Dev::D3DTSS_COLOROP), uint32_t{Dev::D3DTOP_MODULATE});
    EXPECT_EQ(StageState(shader, 0, 1, Dev::D3DTSS_ALPHAOP), uint32_t{Dev::D3DTOP_SELECTARG2});
    EXPECT_EQ(StageState(shader, 0, 1, Dev::D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t{Dev::D3DTTFF_COUNT2});
    EXPECT_EQ(clip->GetTexCoordIndex(), uint32_t{Dev::D3DTSS_TCI_CAMERASPACEPOSITION});
    // u = n . p - k + 0.5 (from camera space through the camera's frame).
    EXPECT_FLOAT_EQ(clip->GetTransform().m[2][0], 1.0f);
    EXPECT_FLOAT_EQ(clip->GetTransform().m[3][0], -1.5f);
    EXPECT_EQ(shader->GetPass(0)->GetStage(2)->GetTextureSource() & 0x00F00000u,
              uint32_t{PrD3DTextureStage::SOURCE_BASE});

    // Two clipped lights: each in a pass of its own, base and detail apart.
    // (The shader sorts an effect state's effects once: each case gets its own.)
    PrPointer<PrTextureEffect> second = ClippedEffect(texture, PrTextureEffect::PROJECTED_LIGHT, plane);
    PrPointer<PrDynamicEffectState> two = new PrDynamicEffectState;
    two->AddEffect(light);
    two->AddEffect(second);
    ASSERT_EQ(Build(two), 3u);
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(shader->GetPass(p)->GetStageCount(), 2u) << p;
        EXPECT_EQ(shader->GetPass(p)->GetStage(1)->GetTexture(), renderer->GetClippingTexture()) << p;
    }

    // A clipped shadow: its plane turned round, the clip stage adding white.
    PrPointer<PrTextureEffect> shadow = ClippedEffect(texture, PrTextureEffect::PROJECTED_SHADOW, plane);
    PrPointer<PrDynamicEffectState> shadowed = new PrDynamicEffectState;
    shadowed->AddEffect(shadow);
    ASSERT_EQ(Build(shadowed), 2u);
    uint32_t src = 0;
    ASSERT_TRUE(shader->GetPass(1)->GetStates().GetState(Dev::D3DRS_SRCBLEND, src));
    EXPECT_EQ(src, uint32_t{Dev::D3DBLEND_ZERO});
    ASSERT_EQ(shader->GetPass(1)->GetStageCount(), 2u);
    EXPECT_EQ(StageState(shader, 1, 1, Dev::D3DTSS_COLOROP), uint32_t{Dev::D3DTOP_ADD});
    EXPECT_FLOAT_EQ(shader->GetPass(1)->GetStage(1)->GetTransform().m[2][0], -1.0f);
    EXPECT_FLOAT_EQ(shader->GetPass(1)->GetStage(1)->GetTransform().m[3][0], 2.5f);
}

TEST(RendererPasses, SoftwareVertexProcessingFollowsTheVertexProgram) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrDX9RenderState* cache = renderer->GetRenderState();
    cache->SetVertexProcessing(false, true);  // a mixed device
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    PrD3DDrawContext context;
    pass->SetSoftwareVertexProcessing(true);
    pass->ApplyPass(renderer, context);
    EXPECT_TRUE(cache->GetSoftwareVertexProcessing());

    // A vertex program's own flag wins over the pass's.
    PrD3DShaderProgramCreator* glsl = PrD3DShaderProgramCreator::GetCreator("glsl");
    ASSERT_NE(glsl, nullptr);
    const std::string text = "#version 330\nvoid main() {}\n";
    PrD3DShaderProgramCreator::VertexCreation values;
    values.m_uiValue5 = 5;
    values.m_uiValue6 = 6;
    PrPointer<PrD3DShaderProgram> program =
        glsl->CreateVertexProgramFromBuffer(text.data(), static_cast<uint32_t>(text.size()), "HardwareVP", values);
    ASSERT_TRUE(program);
    program->DecRefCount();  // the creator's reference
    EXPECT_EQ(program->GetCreationValue(), 6u);
    EXPECT_EQ(program->GetSecondCreationValue(), 5u);
    EXPECT_FALSE(program->GetSoftwareVertexProcessing());
    pass->SetVertexProgram(program);
    pass->ApplyPass(renderer, context);
    EXPECT_FALSE(cache->GetSoftwareVertexProcessing());
    program->SetSoftwareVertexProcessing(true);
    pass->ApplyPass(renderer, context);
    EXPECT_TRUE(cache->GetSoftwareVertexProcessing());
    pass->SetVertexProgram(nullptr);
}

TEST(RendererPasses, StageTransformsFromGlobalConstants) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1};
    ASSERT_TRUE(PrD3DGlobalConstants::AddGlobalConstant("gScroll", 9, 8, matrix));  // too short for a matrix yet
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    PrD3DTextureStage* stage = PrD3DTextureStage::Create();
    EXPECT_FALSE(stage->SetTransformSource("gMissing"));
    ASSERT_TRUE(stage->SetTransformSource("gScroll"));
    EXPECT_EQ(PrD3DGlobalConstants::FindGlobalConstant("gScroll")->m_uiAdds, 2u);
    PrPointer<PrSourceTexture> texture = MakeTexture();
    stage->SetTexture(texture);
    pass->SetStage(0, stage);
    stage->Release();

    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    const auto textureTransforms = [&] {
        size_t n = 0;
        for (const std::string& call : device->GetCallLog()) n += call == "SetTransform(16)";
        return n;
    };
    PrD3DDrawContext context;
    device->ClearCallLog();
    pass->ApplyPass(renderer, context);
    EXPECT_EQ(textureTransforms(), 0u);  // 8 bytes are no matrix: nothing set
    PrD3DGlobalConstants::SetGlobalConstant("gScroll", sizeof(matrix), matrix);
    device->ClearCallLog();
    pass->ApplyPass(renderer, context);
    EXPECT_EQ(textureTransforms(), 1u);
    device->EnableCallLog(false);

    // The stage gives its registration back when it goes.
    pass->SetStage(0, nullptr);
    pass.Reset();
    ASSERT_NE(PrD3DGlobalConstants::FindGlobalConstant("gScroll"), nullptr);
    EXPECT_EQ(PrD3DGlobalConstants::FindGlobalConstant("gScroll")->m_uiAdds, 1u);
    PrD3DGlobalConstants::ReleaseGlobalConstant("gScroll");
}
