// The render-state cache on the null device: saved values, stage defaults,
// the property tables (alpha, stencil, fog, material) and the FVF fallback.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrProperty.h"

using namespace RendererTest;

namespace {

size_t RenderStateCalls(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

float FloatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace

TEST(RenderStateCache, SavedValuesAndStageDefaults) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    PrDX9RenderState* state = renderer->GetRenderState();
    device->EnableCallLog(true);

    // The current value again: no device call, but with save the saved value
    // becomes the current one.
    state->SetRenderState(Dev::D3DRS_ALPHABLENDENABLE, 1);
    state->SetRenderState(Dev::D3DRS_ALPHABLENDENABLE, 1, true);
    EXPECT_EQ(RenderStateCalls(device->GetCallLog(), "SetRenderState(27,"), 1u);
    EXPECT_EQ(state->GetSavedRenderState(Dev::D3DRS_ALPHABLENDENABLE), 1u);
    state->SetRenderState(Dev::D3DRS_ALPHABLENDENABLE, 0, true);
    state->RestoreRenderState(Dev::D3DRS_ALPHABLENDENABLE);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHABLENDENABLE), 1u);

    // Sampler defaults reach the device, yet the first later setting of each
    // (even to the default value) does too, once.
    device->ClearCallLog();
    for (int i = 0; i < 2; ++i) state->SetSamplerState(0, Dev::D3DSAMP_MINFILTER, Dev::D3DTEXF_LINEAR);
    EXPECT_EQ(device->GetCallLog(), std::vector<std::string>{"SetSamplerState(0, 6, 0x2)"});

    // After a reset the stages start over: modulate / select on stage 0, off elsewhere.
    state->SetTextureStageState(0, Dev::D3DTSS_COLOROP, Dev::D3DTOP_ADD);
    state->SetTextureStageState(3, Dev::D3DTSS_COLOROP, Dev::D3DTOP_ADD);
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(renderer->LostDeviceRestore());
    EXPECT_EQ(state->GetTextureStageState(0, Dev::D3DTSS_COLOROP), Dev::D3DTOP_MODULATE);
    EXPECT_EQ(state->GetTextureStageState(0, Dev::D3DTSS_ALPHAOP), Dev::D3DTOP_SELECTARG1);
    EXPECT_EQ(state->GetTextureStageState(3, Dev::D3DTSS_COLOROP), Dev::D3DTOP_DISABLE);
    EXPECT_EQ(state->GetTextureStageState(3, Dev::D3DTSS_TEXCOORDINDEX), 3u);
    // The frame's starting states are on the device again.
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_CULLMODE), Dev::D3DCULL_CW);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_NORMALIZENORMALS), 1u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ZENABLE), Dev::D3DZB_TRUE);

    // Clearing the current FVF leaves positions only on the device.
    state->SetFVF(0x252);
    device->ClearCallLog();
    state->ClearFVF(0x252);
    EXPECT_EQ(device->GetCallLog(), std::vector<std::string>{"SetFVF(0x2)"});
    EXPECT_EQ(state->GetFVF(), Dev::D3DFVF_XYZ);
    state->SetFVF(0);  // ignored
    EXPECT_EQ(state->GetFVF(), Dev::D3DFVF_XYZ);
}

TEST(RenderStateCache, PropertyTables) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    PrDX9RenderState* state = renderer->GetRenderState();

    PrPointer<PrAlphaProperty> alpha = new PrAlphaProperty;
    alpha->SetFlags(0x00ED);
    state->ApplyAlpha(alpha);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_SRCBLEND), Dev::D3DBLEND_SRCALPHA);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_DESTBLEND), Dev::D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHATESTENABLE), 0u);
    state->ApplyDefaultAlpha();
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_ALPHABLENDENABLE), 0u);

    // Stencil: draw mode 2 (clockwise) culls counter-clockwise faces, the
    // other way round when flipped; tests and actions map onto the device's.
    PrPointer<PrStencilProperty> stencil = new PrStencilProperty;
    stencil->m_bEnable = 1;
    stencil->m_eTest = PrStencilProperty::TEST_EQUAL;
    stencil->m_uiRef = 7;
    stencil->m_ePassAct = PrStencilProperty::ACTION_REPLACE;
    stencil->m_eDrawMode = PrStencilProperty::DRAW_CW;
    state->ApplyStencil(stencil);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_CULLMODE), Dev::D3DCULL_CCW);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_STENCILENABLE), 1u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_STENCILFUNC), Dev::D3DCMP_EQUAL);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_STENCILREF), 7u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_STENCILPASS), Dev::D3DSTENCILOP_REPLACE);
    state->SetFlipped(true);
    state->ApplyStencil(stencil);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_CULLMODE), Dev::D3DCULL_CW);
    state->SetFlipped(false);

    // Fog: depth 0.5 over a camera range 1..101 starts at 51, ends at 101
    // (fog maximum 1) with density 0.02.
    state->SetCameraRange(1.0f, 101.0f);
    PrPointer<PrFogProperty> fog = new PrFogProperty;
    fog->SetFog(true);
    fog->SetDepth(0.5f);
    fog->SetFogColor(PrColor{1.0f, 0.0f, 0.0f});
    state->ApplyFog(fog);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_FOGENABLE), 1u);
    EXPECT_FLOAT_EQ(FloatOf(device->GetRenderStateValue(Dev::D3DRS_FOGSTART)), 51.0f);
    EXPECT_FLOAT_EQ(FloatOf(device->GetRenderStateValue(Dev::D3DRS_FOGEND)), 101.0f);
    EXPECT_FLOAT_EQ(FloatOf(device->GetRenderStateValue(Dev::D3DRS_FOGDENSITY)), 0.02f);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_FOGCOLOR), 0xFFFF0000u);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_RANGEFOGENABLE), 0u);
    fog->SetFogFunction(PrFogProperty::FOG_VERTEX_ALPHA);
    state->ApplyFog(fog);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_FOGENABLE), 0u);
    state->SetFogMaximum(0.0f);
    EXPECT_FLOAT_EQ(state->GetFogMaximum(), 0.00001f);
    EXPECT_NEAR(state->GetFogEndScale(), 99999.0f, 0.01f);

    // Flag properties.
    PrPointer<PrWireframeProperty> wireframe = new PrWireframeProperty;
    wireframe->SetWireframe(true);
    PrPointer<PrShadeProperty> shade = new PrShadeProperty;
    shade->SetSmooth(false);
    state->ApplyWireframe(wireframe);
    state->ApplyShade(shade);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_FILLMODE), Dev::D3DFILL_WIREFRAME);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_SHADEMODE), Dev::D3DSHADE_FLAT);

    // Bones per vertex and model scale.
    state->SetBoneCount(3);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_VERTEXBLEND), 2u);
    PrTransform unit;
    state->SetModelScale(unit);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_NORMALIZENORMALS), 0u);
    unit.m_fScale = 2.0f;
    state->SetModelScale(unit);
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_NORMALIZENORMALS), 1u);
}

TEST(RenderStateCache, MaterialsReachTheDeviceWhenTheyChange) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    PrDX9RenderState* state = renderer->GetRenderState();
    device->EnableCallLog(true);

    PrPointer<PrMaterialProperty> red = new PrMaterialProperty;
    red->SetDiffuseColor(PrColor{1.0f, 0.0f, 0.0f});
    red->SetAlpha(0.5f);
    PrPointer<PrMaterialProperty> blue = new PrMaterialProperty;
    blue->SetDiffuseColor(PrColor{0.0f, 0.0f, 1.0f});
    state->ApplyMaterial(red);
    state->ApplyMaterial(red);  // unchanged revision: nothing
    EXPECT_EQ(RenderStateCalls(device->GetCallLog(), "SetMaterial"), 1u);
    const PrDX9MaterialManager::Record* record = state->GetMaterialManager().GetCurrent();
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->m_kMaterial.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(record->m_kMaterial.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(record->m_kMaterial.Ambient.a, 0.5f);
    EXPECT_FLOAT_EQ(record->m_kMaterial.Power, 4.0f);

    state->ApplyMaterial(blue);  // another record becomes current
    state->ApplyMaterial(red);
    EXPECT_EQ(RenderStateCalls(device->GetCallLog(), "SetMaterial"), 3u);
    red->SetDiffuseColor(PrColor{0.0f, 1.0f, 0.0f});
    red->IncrementRevision();
    state->ApplyMaterial(red);
    EXPECT_EQ(RenderStateCalls(device->GetCallLog(), "SetMaterial"), 4u);
    EXPECT_FLOAT_EQ(state->GetMaterialManager().GetCurrent()->m_kMaterial.Diffuse.g, 1.0f);

    // A purged material forgets its record, also as the current one.
    EXPECT_NE(red->GetRendererData(), nullptr);
    renderer->PurgeMaterial(red);
    EXPECT_EQ(red->GetRendererData(), nullptr);
    EXPECT_EQ(state->GetMaterialManager().GetCurrent(), nullptr);
    // The renderer going away frees the records still held by live properties.
    renderer = nullptr;
    EXPECT_EQ(blue->GetRendererData(), nullptr);
}
