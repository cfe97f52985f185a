// Passes, stages and pools, and the default shader's pass building.

#include <gtest/gtest.h>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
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
