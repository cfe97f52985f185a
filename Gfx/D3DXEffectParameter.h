#pragma once
// Parameters of an effect file: where each top-level parameter of an effect
// takes its value at draw time (a predefined engine quantity named by its
// semantic, an attribute of the drawn geometry, an engine global constant, a
// map of the geometry's texturing property, or a texture file), read from the
// effect's reflection, and set on the effect before each draw.

#include <cstdint>
#include <string>

#include "Gfx/D3DXEffectAttributeList.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "platform/Device/Effect.h"

class PrDX9Renderer;
class PrGeometry;
class PrPropertyState;
class PrSkinInstance;
class PrSkinPartition;

// A transient description of one parameter as the effect reflects it.
struct PrD3DXEffectParameterInfo {
    enum Kind : uint32_t { KIND_NONE, KIND_MATRIX, KIND_VECTOR, KIND_FLOAT, KIND_BOOL, KIND_INTEGER, KIND_TEXTURE,
                           KIND_PREDEFINED };
    uint32_t m_uiKind = KIND_NONE;
    bool m_bGlobal = false;
    std::string m_kName;
    std::string m_kDescription;
    bool m_bHidden = false;
    // Matrix.
    uint32_t m_uiRows = 0, m_uiColumns = 0;
    uint32_t m_uiArrayCount = 0;
    bool m_bColumnMajor = false;
    float m_afMatrix[16] = {};
    // Vector (element count 2 to 4), float, integer, bool.
    bool m_bColor = false;
    uint32_t m_uiElements = 0;
    float m_afDefault[4] = {}, m_afMin[4] = {}, m_afMax[4] = {};
    int32_t m_iDefault = 0, m_iMin = 0, m_iMax = 0;
    bool m_bDefault = false;
    // Texture: type 1 plain, 2 volume, 3 cube (0 unknown).
    uint32_t m_uiTextureType = 0;
    std::string m_kFileName, m_kFunction, m_kTarget, m_kMapName;
    int32_t m_iWidth = 0, m_iHeight = 0, m_iDepth = -1;
    int32_t m_iMapIndex = -1;
    // Predefined.
    uint32_t m_uiMapping = 0;
    uint32_t m_uiExtraIndex = 0;
};

// The predefined mapping of a semantic (kind 7), or false: the semantic as
// it stands, else its "it"/"trans"/"transpose" and "inv"/"i"/"inverse"
// spellings, transposed once more for column-major matrices.
bool FindPredefinedMapping(const std::string& semantic, bool isColumnMatrix, uint32_t elements,
                           PrD3DXEffectParameterInfo& info);
// The description of a top-level parameter; false when the parameter is not
// handled. Texture parameters of the "shader" map without an index take the
// running shader-map index (ResetShaderMapIndex starts it at 0).
bool ReadParameterInfo(Dev::Effect* effect, Dev::EffectHandle handle, PrD3DXEffectParameterInfo& info);
void ResetShaderMapIndex();

class PrD3DXEffectParameter {
public:
    // Map binding codes.
    enum : uint32_t {
        MAP_BASE = 0x200000, MAP_DARK = 0x300000, MAP_DETAIL = 0x400000, MAP_GLOSS = 0x500000, MAP_GLOW = 0x600000,
        MAP_BUMP = 0x700000, MAP_DECAL = 0x1000000, MAP_SHADER = 0x2000000
    };
    PrD3DXEffectParameter() = default;
    PrD3DXEffectParameter(const PrD3DXEffectParameter&) = delete;
    PrD3DXEffectParameter& operator=(const PrD3DXEffectParameter&) = delete;
    // Releases the file texture and the global constant.
    ~PrD3DXEffectParameter();

    bool Init(const PrD3DXEffectParameterInfo& info, PrD3DXEffectAttributeList& attributes);
    Dev::EffectHandle LinkHandle(Dev::Effect* effect);
    void ClearHandle() { m_hHandle = nullptr; }

    // Sets the parameter's value for one draw; false when nothing was set.
    bool SetParameter(PrDX9Renderer* renderer, Dev::Effect* effect, PrGeometry* geometry, PrSkinInstance* skin,
                      const PrSkinPartition* partition, uint32_t partitionIndex, PrPropertyState* properties);
    // The texturing-property map of the binding code, or null.
    PrTexturingProperty::Map* GetBoundMap() const;
    void SetTexturingProperty(PrTexturingProperty* texturing) { m_pkTexturing = texturing; }
    // Drops the texture loaded from a file (the effect went away).
    void ReleaseFileTexture();

    Dev::EffectHandle GetHandle() const { return m_hHandle; }
    const std::string& GetName() const { return m_kName; }
    bool IsGlobal() const { return m_bGlobal; }
    uint32_t GetMapping() const { return m_uiMapping; }
    uint32_t GetKind() const { return m_uiKind; }
    uint32_t GetTextureType() const { return m_uiTextureType; }
    uint32_t GetElementCount() const { return m_uiElements; }
    uint32_t GetArrayCount() const { return m_uiArrayCount; }
    uint32_t GetExtraIndex() const { return m_uiExtraIndex; }
    uint32_t GetMapBinding() const { return m_uiMapBinding; }
    const std::string& GetTextureName() const { return m_kTextureName; }
    Dev::BaseTexture* GetLastMapTexture() const { return m_pkLastMapTexture; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool used) { m_bUsed = used; }

private:
    bool SetPredefined(PrDX9Renderer* renderer, Dev::Effect* effect, PrGeometry* geometry, PrSkinInstance* skin,
                       const PrSkinPartition* partition, uint32_t partitionIndex, PrPropertyState* properties);
    bool SetFromGlobal(Dev::Effect* effect);
    bool SetFromAttribute(Dev::Effect* effect, PrGeometry* geometry);
    bool SetMatrices(Dev::Effect* effect, const float* values, uint32_t count, uint32_t valuesPerElement);

    Dev::EffectHandle m_hHandle = nullptr;
    std::string m_kName;
    bool m_bGlobal = false;
    uint32_t m_uiMapping = 0;
    uint32_t m_uiKind = 0;
    uint32_t m_uiTextureType = 0;
    uint32_t m_uiElements = 1;
    uint32_t m_uiArrayCount = 1;
    uint32_t m_uiExtraIndex = 0;
    std::string m_kTextureName;
    std::string m_kTarget;
    uint32_t m_uiMapBinding = 0;
    Dev::BaseTexture* m_pkFileTexture = nullptr;
    bool m_bFileTextureTried = false;
    Dev::BaseTexture* m_pkLastMapTexture = nullptr;
    uint32_t m_uiColumns = 0;
    uint32_t m_uiRows = 0;
    bool m_bColumnMajor = false;
    PrTexturingProperty* m_pkTexturing = nullptr;
    bool m_bUsed = false;
};

// Frees the shared matrix scratch buffer (module shutdown).
void FreeEffectParameterScratch();
