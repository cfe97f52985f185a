#pragma once
// PrDX9RenderState: the cache through which every device state is set. For
// each render state, texture-stage state, sampler state, shader, FVF and
// declaration it keeps the value the device has and one saved value; a value
// reaches the device only when it differs from the current one. It also turns
// the engine's rendering properties into device states through fixed tables,
// and owns the material manager.

#include <cstdint>

#include "engine3d/dx9renderer/PrDX9MaterialManager.h"
#include "platform/Device/Device.h"

class PrAlphaProperty;
class PrDitherProperty;
class PrFogProperty;
class PrMaterialProperty;
class PrPropertyState;
class PrShadeProperty;
class PrSpecularProperty;
class PrStencilProperty;
struct PrTransform;
class PrWireframeProperty;
class PrZBufferProperty;

class PrDX9RenderState {
public:
    enum : uint32_t {
        FLAG_TABLE_FOG = 0x1, FLAG_CREATED = 0x2, FLAG_STENCIL = 0x4, FLAG_DEPTH = 0x8, FLAG_WBUFFER = 0x10,
        FLAG_BORDER_ADDRESS = 0x20,
    };
    enum : uint32_t { RENDER_STATES = 256, STAGES = 16, STAGE_STATES = Dev::D3DTSS_MAX, SAMPLER_STATES = Dev::D3DSAMP_MAX };

    // stencilAvailable: the depth buffer carries stencil bits; depthUsed: a
    // depth buffer is bound; shallowDepth: it has 16 bits or fewer.
    PrDX9RenderState(Dev::Device* device, const Dev::Caps& caps, bool stencilAvailable, bool depthUsed = true,
                     bool shallowDepth = false);

    // Render states. With save, the saved value becomes the previous current one.
    void SetRenderState(uint32_t state, uint32_t value, bool save = false);
    uint32_t GetRenderState(uint32_t state) const { return state < RENDER_STATES ? m_auiRS[state][0] : 0; }
    uint32_t GetSavedRenderState(uint32_t state) const { return state < RENDER_STATES ? m_auiRS[state][1] : 0; }
    void InitRenderStates();
    void SaveRenderStates();
    void RestoreRenderState(uint32_t state);
    void RestoreRenderStates();

    // Texture-stage and sampler states (sampler types are the device's).
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value, bool save = false);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const;
    void RestoreTextureStageState(uint32_t stage, uint32_t type);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value, bool save = false);
    uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const;
    void RestoreSamplerState(uint32_t sampler, uint32_t type);
    void InitTextureStages();
    void SaveTextureStageStates();
    void RestoreTextureStageStates();

    // Bound textures (not counted).
    void ForgetTextures();
    void SetTexture(uint32_t stage, Dev::BaseTexture* texture);
    Dev::BaseTexture* GetTexture(uint32_t stage) const { return stage < STAGES ? m_apkTextures[stage] : nullptr; }
    // Every stage that has the texture bound gets none (a texture going away).
    void RemoveTexture(Dev::BaseTexture* texture);

    // Shaders, FVF and declaration.
    void InitShaderState();
    void SaveShaderState();
    void RestoreShaderState();
    void SetPixelShader(Dev::Shader* shader, bool save = false);
    Dev::Shader* GetPixelShader() const { return m_apkPixelShader[0]; }
    void RestorePixelShader();
    void ClearPixelShader(Dev::Shader* shader);
    void SetVertexShader(Dev::Shader* shader, bool save = false);
    Dev::Shader* GetVertexShader() const { return m_apkVertexShader[0]; }
    void RestoreVertexShader();
    void ClearVertexShader(Dev::Shader* shader);
    void SetFVF(uint32_t fvf, bool save = false);
    uint32_t GetFVF() const { return m_bDeclarationMode ? 0 : m_auiFVF[0]; }
    void RestoreFVF();
    void ClearFVF(uint32_t fvf);
    void SetDeclaration(Dev::VertexDeclaration* declaration, bool save = false);
    void SetVertexDeclaration(Dev::VertexDeclaration* declaration) { SetDeclaration(declaration); }
    Dev::VertexDeclaration* GetDeclaration() const { return m_bDeclarationMode ? m_apkDeclaration[0] : nullptr; }
    void RestoreDeclaration();
    void ClearDeclaration(Dev::VertexDeclaration* declaration);

    // Software vertex processing (mixed devices only).
    void SetVertexProcessing(bool software, bool mixed);
    void SetSoftwareVertexProcessing(bool on);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }

    // The states every frame starts from (after creation and every reset).
    void ApplyDefaults();

    // Rendering properties of a draw: wireframe, shade, alpha, z-buffer,
    // dither, specular, stencil, material, fog.
    void ApplyProperties(const PrPropertyState* state);
    void ApplyAlpha(const PrAlphaProperty* alpha);
    void ApplyAlphaFlags(uint32_t flags, uint32_t reference);
    void ApplyDefaultAlpha();
    void ApplyDither(const PrDitherProperty* dither);
    void ApplyFog(const PrFogProperty* fog);
    void ApplyMaterial(PrMaterialProperty* material);
    void ApplyShade(const PrShadeProperty* shade);
    void ApplySpecular(const PrSpecularProperty* specular);
    void ApplyStencil(const PrStencilProperty* stencil);
    void ApplyWireframe(const PrWireframeProperty* wireframe);
    void ApplyZBuffer(const PrZBufferProperty* zbuffer);

    void SetBoneCount(uint32_t bonesPerVertex);
    void SetModelScale(const PrTransform& transform);
    uint32_t GetDepthBias() const { return GetRenderState(Dev::D3DRS_DEPTHBIAS); }
    void SetDepthBias(uint32_t value) { SetRenderState(Dev::D3DRS_DEPTHBIAS, value); }
    void UseWBuffer(bool on) { m_bWBufferInUse = on && (m_uiFlags & FLAG_WBUFFER); }
    bool GetWBufferInUse() const { return m_bWBufferInUse; }
    float GetFogMaximum() const { return m_fFogMaximum; }
    void SetFogMaximum(float maximum);
    float GetFogEndScale() const { return m_fFogEndScale; }
    void SetCameraRange(float nearDistance, float farDistance);
    void SetCameraNearFar(float nearDistance, float farDistance) { SetCameraRange(nearDistance, farDistance); }
    bool IsFlipped() const { return m_bFlipped; }
    void SetFlipped(bool on) { m_bFlipped = on; }
    bool GetMirror() const { return m_bFlipped; }
    void SetMirror(bool on) { m_bFlipped = on; }
    void PurgeMaterial(PrMaterialProperty* material) { m_kMaterials.PurgeMaterial(material); }
    PrDX9MaterialManager& GetMaterialManager() { return m_kMaterials; }
    bool GetScaledModel(int which) const { return m_abScaledModel[which & 1]; }
    void SetScaledModel(int which, bool on) { m_abScaledModel[which & 1] = on; }

    uint32_t GetFlags() const { return m_uiFlags; }
    uint32_t GetTextureStages() const { return m_uiStages; }
    void SetDevice(Dev::Device* device) { m_pkDevice = device; }

private:
    void InitializeFromCaps();
    void SendSampler(uint32_t sampler, uint32_t type, uint32_t value);
    // A {current, saved} shader pair: set (optionally saving) and clear.
    void SetShaderIn(Dev::Shader** slot, Dev::Shader* shader, bool save, bool pixel);
    void ClearShaderIn(Dev::Shader** slot, Dev::Shader* shader, bool pixel);

    Dev::Device* m_pkDevice;
    Dev::Caps m_kCaps;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiStages;
    bool m_bShallowDepth;
    bool m_bFlipped = false;
    bool m_bWBufferInUse = false;
    bool m_bSoftwareVP = false;
    bool m_bMixedVP = false;
    bool m_abScaledModel[2] = {false, false};
    float m_fNear = 0.1f, m_fFar = 1.0f, m_fRange = 0.9f;
    float m_fFogMaximum = 1.0f, m_fFogEndScale = 0.0f;
    float m_afFogColor[3];
    uint32_t m_uiFogColor;
    PrDX9MaterialManager m_kMaterials;
    uint32_t m_uiZEnableDefault = 0;

    // {current, saved} of each.
    uint32_t m_auiRS[RENDER_STATES][2];
    uint32_t m_auiTSS[STAGES][STAGE_STATES][2];
    uint32_t m_auiSamp[STAGES][SAMPLER_STATES][2];
    Dev::BaseTexture* m_apkTextures[STAGES];
    Dev::Shader* m_apkVertexShader[2];
    Dev::Shader* m_apkPixelShader[2];
    uint32_t m_auiFVF[2];
    Dev::VertexDeclaration* m_apkDeclaration[2];
    bool m_bDeclarationMode = false;
};
