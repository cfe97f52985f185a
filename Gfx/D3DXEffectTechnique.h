#pragma once
// Techniques of an effect file: each technique is one implementation of a
// named shader; techniques with the same shader name form a technique set,
// ordered by implementation. A technique records its requirements and pass
// data, chooses whether the current device can run it and creates the shader
// object of its material class.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Gfx/D3DXEffectShader.h"
#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrShaderDesc.h"
#include "platform/Device/Effect.h"

class PrD3DXEffectAttributeList;
class PrD3DXEffectFile;
class PrD3DXEffectParameter;
class PrDX9RenderState;
class PrDX9Renderer;

struct PrD3DXEffectTechniqueInfo {
    std::string m_kName;
    std::string m_kShaderName;
    std::string m_kClassName;
    std::string m_kDescription;
    int32_t m_iImplementation = -1;
    uint32_t m_uiUserVersion = 0;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiNBTMethod = 0;
    bool m_bUsesEngineSamplerState = false;
    bool m_bUsesEngineRenderState = false;
    bool m_bUsesEngineLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    bool m_bHidden = false;
    uint32_t m_uiPixelShaderVersion = 0;
    uint32_t m_uiVertexShaderVersion = 0;
};

bool ReadTechniqueInfo(Dev::Effect* effect, Dev::EffectHandle technique, PrD3DXEffectTechniqueInfo& info);
bool ReadTechniqueInfoByIndex(Dev::Effect* effect, uint32_t index, PrD3DXEffectTechniqueInfo& info);

class PrD3DXEffectTechnique : public PrRefObject {
public:
    explicit PrD3DXEffectTechnique(PrDX9Renderer* renderer) : m_pkRenderer(renderer) {}
    ~PrD3DXEffectTechnique() override;

    void Init(const PrD3DXEffectTechniqueInfo& info);
    // Prepends; a time parameter (mappings 82 to 86) makes the technique use time.
    void AddParameter(PrD3DXEffectParameter* parameter);
    void LinkHandle(Dev::Effect* effect);
    // Zero handle; the shader drops its renderer data.
    void DropHandle();
    // The technique's shader, created on the first success; null when the
    // device cannot run the technique.
    PrD3DXEffectShader* GetShader(PrDX9Renderer* renderer);
    PrD3DXEffectShader* GetExistingShader() const { return m_spShader; }

    bool PassHasVertexShader(uint32_t pass) const { return pass < m_kHasVertexShader.size() && m_kHasVertexShader[pass]; }
    bool AllPassesHaveVertexShader() const;
    bool AnyPassHasVertexShader() const;
    bool AllPassesHavePixelShader() const;
    bool AnyPassHasPixelShader() const;
    // Applies the sampler states of the map that supplied a texture to a
    // sampler (samplers 0 to 15), looked up once per pass and sampler.
    void ApplyMapSamplerStates(uint32_t sampler, Dev::BaseTexture* texture, PrDX9RenderState* renderState,
                               uint32_t pass);

    const std::string& GetShaderName() const { return m_kShaderName; }
    const std::string& GetClassName() const { return m_kClassName; }
    const std::string& GetName() const { return m_kName; }
    int32_t GetImplementation() const { return m_iImplementation; }
    uint32_t GetImplementationIndex() const { return m_uiImplementationIndex; }
    void SetImplementationIndex(uint32_t index) { m_uiImplementationIndex = index; }
    Dev::EffectHandle GetHandle() const { return m_hHandle; }
    PrD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(PrD3DXEffectFile* file) { m_pkFile = file; }
    uint32_t GetTechniqueIndex() const { return m_uiTechniqueIndex; }
    void SetTechniqueIndex(uint32_t index) { m_uiTechniqueIndex = index; }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }
    bool UsesTime() const { return m_bUsesTime; }
    bool UsesEngineSamplerState() const { return m_bUsesEngineSamplerState; }
    const std::list<PrD3DXEffectParameter*>& GetParameters() const { return m_kParameters; }
    PrShaderRequirementDesc* GetRequirements() const { return m_spRequirements; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    uint32_t GetPassCount() const { return static_cast<uint32_t>(m_kHasVertexShader.size()); }
    // The shader lost its technique (the technique going away first).
    void ForgetShader();

private:
    std::string m_kName;
    std::string m_kShaderName;
    std::string m_kClassName;
    int32_t m_iImplementation = -1;
    uint32_t m_uiImplementationIndex = 0;
    Dev::EffectHandle m_hHandle = nullptr;
    PrD3DXEffectFile* m_pkFile = nullptr;
    PrPointer<PrD3DXEffectShader> m_spShader;
    std::list<PrD3DXEffectParameter*> m_kParameters;
    uint32_t m_uiTechniqueIndex = 0;
    std::vector<uint8_t> m_kHasVertexShader;
    std::vector<uint8_t> m_kHasPixelShader;
    bool m_bUsesTime = false;
    bool m_bUsesEngineRenderState = false;
    bool m_bUsesEngineLightState = false;
    bool m_bUsesEngineSamplerState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    bool m_bHidden = false;
    PrPointer<PrShaderRequirementDesc> m_spRequirements;
    std::vector<std::array<PrD3DXEffectParameter*, 16>> m_kSamplerCache;
    PrDX9Renderer* m_pkRenderer;
};

class PrD3DXEffectTechniqueSet : public PrRefObject {
public:
    explicit PrD3DXEffectTechniqueSet(std::string name) : m_kName(std::move(name)) {}
    ~PrD3DXEffectTechniqueSet() override;

    void AddTechnique(PrD3DXEffectTechnique* technique);
    PrShaderDesc* GetShaderDesc(const PrD3DXEffectAttributeList& attributes, bool& hidden);
    PrD3DXEffectShader* GetBestShader(PrDX9Renderer* renderer);
    void DropHandles();

    const std::string& GetName() const { return m_kName; }
    // Size: highest used index + 1.
    uint32_t GetSize() const { return static_cast<uint32_t>(m_kTechniques.size()); }
    PrD3DXEffectTechnique* GetTechnique(uint32_t index) const {
        return index < m_kTechniques.size() ? m_kTechniques[index].Get() : nullptr;
    }
    bool IsHidden() const { return m_bHidden; }

private:
    std::string m_kName;
    std::vector<PrPointer<PrD3DXEffectTechnique>> m_kTechniques;
    PrD3DXEffectTechnique* m_pkBest = nullptr;
    PrPointer<PrShaderDesc> m_spDesc;
    bool m_bHidden = false;
};
