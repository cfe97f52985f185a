#pragma once
// PrD3DXEffectShader: the engine shader that draws geometry with a technique
// of an effect file, choosing before each draw the variant compiled for the
// geometry's flags. PrD3DXEffectStateManager routes every state an effect
// sets through the renderer's render-state cache.

#include <atomic>
#include <cstdint>
#include <string>

#include "Gfx/FXEffectConfigurator.h"
#include "Gfx/FXEffectDescriptor.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "platform/Device/Effect.h"

class KRShaderToolkit;
class PrD3DXEffectShaderLibrary;
class PrD3DXEffectTechnique;
class PrDX9RenderState;
class PrSkinInstance;

class PrD3DXEffectShader : public PrD3DShader {
    PrDeclareRTTI(PrD3DXEffectShader)
public:
    PrD3DXEffectShader();
    ~PrD3DXEffectShader() override;

    // Set-up by the technique that creates the shader.
    void SetBaseTechnique(PrD3DXEffectTechnique* technique);
    PrD3DXEffectTechnique* GetBaseTechnique() const { return m_pkBaseTechnique; }
    // The technique went away: the shader keeps drawing nothing with it.
    void DetachTechnique(PrD3DXEffectTechnique* technique);
    void SetImplementationIndex(uint32_t index) { m_uiImplementationIndex = index; }
    uint32_t GetImplementationIndex() const { return m_uiImplementationIndex; }
    void SetEngineStateUse(bool renderState, bool lightState, bool samplerState);
    bool UsesEngineSamplerState() const { return m_bUsesEngineSamplerState; }
    void SetSoftwareVertexProcessing(bool on) { m_bSoftwareVP = on; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetBoneLayout(uint32_t rows, uint32_t method) {
        m_uiBoneMatrixRows = rows;
        m_uiBoneCalcMethod = method;
    }
    uint32_t GetBoneMatrixRows() const { return m_uiBoneMatrixRows; }
    uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetShaderToolkit(KRShaderToolkit* toolkit) { m_pkToolkit = toolkit; }
    KRShaderToolkit* GetShaderToolkit() const { return m_pkToolkit; }
    void SetLibrary(PrD3DXEffectShaderLibrary* library) { m_pkLibrary = library; }
    void ForgetLibrary() { m_pkLibrary = nullptr; }

    // The engine pipeline.
    bool SetupGeometry(PrGeometry* geometry) override;
    bool Initialize(PrDX9Renderer* renderer) override;
    uint32_t PreProcessPipeline(const DrawContext& context) override;
    uint32_t FirstPass() override;
    void SetupPass(const DrawContext& context) override;
    void SetupTransformations(const DrawContext& context) override;
    void SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record) override;
    void PostRender(const DrawContext& context) override;
    uint32_t AdvancePass() override;
    void FinishPipeline() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    void DestroyRendererData() override;
    void RecreateRendererData() override;
    bool AllPassesUseVertexShaders() const override;
    bool AnyPassUsesVertexShader() const override;
    bool AllPassesUsePixelShaders() const override;
    bool AnyPassUsesPixelShader() const override;

    void LoadEffect();
    bool ValidateGeometry(PrGeometry* geometry);
    PrD3DShaderDeclaration* GetVertexDeclaration(PrGeometry* geometry);
    // The base technique's shader name, else its technique name, else "".
    std::string GetEffectShaderName() const;

    // Material flags (overridden by the game's materials).
    virtual void DefineFlags(CFXEffectDescriptor& descriptor);
    virtual void SetFlagsFromGeometry(CFXEffectDescriptor& descriptor, PrGeometry* geometry);
    virtual void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                 PrPropertyState* properties);
    virtual PrD3DShaderDeclaration* CreateVertexDeclaration(PrGeometry* geometry);

    void AddContextSetup(uint32_t contextId, uint64_t andMask, uint64_t orMask) {
        m_kContextSetups.Add(contextId, andMask, orMask);
    }
    void ApplyContextSetup();
    CFXEffectDescriptor& GetDescriptor() { return m_kDescriptor; }
    CFXEffectConfigurator& GetConfigurator() { return m_kConfigurator; }
    Dev::Effect* GetCurrentEffect() const { return m_pkCurrentEffect; }
    Dev::Effect* GetBaseEffect() const { return m_pkBaseEffect; }
    PrD3DXEffectTechnique* GetCurrentTechnique() const { return m_pkCurrentTechnique; }
    Dev::EffectHandle GetTechniqueHandle() const { return m_hTechnique; }
    uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }

protected:
    void SelectVariant();
    void ShowInvalidGeometry(PrGeometry* geometry);
    void HoldEffects(Dev::Effect* base, Dev::Effect* current);

    PrD3DXEffectTechnique* m_pkBaseTechnique = nullptr;
    PrD3DXEffectTechnique* m_pkCurrentTechnique = nullptr;
    Dev::EffectHandle m_hTechnique = nullptr;
    Dev::Effect* m_pkBaseEffect = nullptr;     // held
    Dev::Effect* m_pkCurrentEffect = nullptr;  // held
    Dev::Effect* m_pkDeclarationEffect = nullptr;
    uint32_t m_uiImplementationIndex = 0;
    uint32_t m_uiBoneMatrixRows = 4;
    uint32_t m_uiBoneCalcMethod = 0;
    bool m_bSoftwareVP = false;
    CFXEffectConfigurator m_kConfigurator;
    CFXEffectDescriptor m_kDescriptor;
    KRShaderToolkit* m_pkToolkit = nullptr;
    PrD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    CFXContextSetups m_kContextSetups;
    bool m_bUsesEngineSamplerState = false;
    bool m_bDroppingRendererData = false;
    bool m_bEffectBegun = false;
};

class PrD3DXEffectStateManager final : public Dev::EffectStateManager {
public:
    PrD3DXEffectStateManager(PrDX9Renderer* renderer);
    ~PrD3DXEffectStateManager() override;

    Dev::Result QueryInterface(const Dev::Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    Dev::Result SetTransform(uint32_t state, const Dev::Matrix& matrix) override;
    Dev::Result SetMaterial(const Dev::Material& material) override;
    Dev::Result SetLight(uint32_t index, const Dev::Light& light) override;
    Dev::Result LightEnable(uint32_t index, bool enable) override;
    Dev::Result SetRenderState(uint32_t state, uint32_t value) override;
    Dev::Result SetTexture(uint32_t stage, Dev::BaseTexture* texture) override;
    Dev::Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    Dev::Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    Dev::Result SetNPatchMode(float segments) override;
    Dev::Result SetFVF(uint32_t fvf) override;
    Dev::Result SetVertexShader(Dev::Shader* shader) override;
    Dev::Result SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) override;
    Dev::Result SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) override;
    Dev::Result SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;
    Dev::Result SetPixelShader(Dev::Shader* shader) override;
    Dev::Result SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) override;
    Dev::Result SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) override;
    Dev::Result SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;

    void SetRenderer(PrDX9Renderer* renderer);
    void BeginShaderPass(PrD3DXEffectShader* shader) {
        m_iHighestSampler = -1;
        m_pkShader = shader;
    }
    int32_t GetHighestSampler() const { return m_iHighestSampler; }
    uint32_t GetRefCount() const { return m_uiRefs.load(); }

private:
    std::atomic<uint32_t> m_uiRefs{0};
    PrDX9RenderState* m_pkRenderState = nullptr;
    PrDX9Renderer* m_pkRenderer = nullptr;
    int32_t m_iHighestSampler = -1;
    PrD3DXEffectShader* m_pkShader = nullptr;
};

// The process-wide state manager: the existing one, else a new one when the
// renderer has a render state and a device (else null).
PrD3DXEffectStateManager* GetEffectStateManager(PrDX9Renderer* renderer);
