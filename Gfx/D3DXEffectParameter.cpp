#include "Gfx/D3DXEffectParameter.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "Gfx/FXMatrix.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"

namespace {
uint32_t g_uiEffectShaderMapIndex = 0;
std::vector<Dev::Matrix>* g_pkEffectMatrixScratch = nullptr;

Dev::Matrix* EffectMatrixScratch(uint32_t count) {
    if (!g_pkEffectMatrixScratch) g_pkEffectMatrixScratch = new std::vector<Dev::Matrix>;
    if (g_pkEffectMatrixScratch->size() < count) g_pkEffectMatrixScratch->resize(count);
    return g_pkEffectMatrixScratch->data();
}

bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Annotation reads of one parameter, by name without regard to case.
class ParameterAnnotations {
public:
    ParameterAnnotations(Dev::Effect* effect, Dev::EffectHandle object) : m_pkEffect(effect), m_hObject(object) {
        Dev::ParameterDesc desc;
        if (effect->GetParameterDesc(object, &desc) == Dev::D3D_OK) m_uiCount = desc.Annotations;
    }
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 0; i < m_uiCount; ++i) {
            Dev::EffectHandle a = m_pkEffect->GetAnnotation(m_hObject, i);
            Dev::ParameterDesc desc;
            if (!a || m_pkEffect->GetParameterDesc(a, &desc) != Dev::D3D_OK) continue;
            f(desc.Name, a);
        }
    }
    std::string String(Dev::EffectHandle a) const {
        std::string s;
        m_pkEffect->GetString(a, &s);
        return s;
    }
    bool Bool(Dev::EffectHandle a) const {
        bool b = false;
        m_pkEffect->GetBool(a, &b);
        return b;
    }
    int32_t Int(Dev::EffectHandle a) const {
        int32_t v = 0;
        m_pkEffect->GetInt(a, &v);
        return v;
    }
    float Float(Dev::EffectHandle a) const {
        float v = 0.0f;
        m_pkEffect->GetFloat(a, &v);
        return v;
    }
    void Vector(Dev::EffectHandle a, float* out) const { m_pkEffect->GetVector(a, out); }
    // The common ones: description names, "hidden", "uiwidget" "none".
    bool Common(const std::string& name, Dev::EffectHandle a, PrD3DXEffectParameterInfo& info) const {
        if (SameNoCase(name, "desc") || SameNoCase(name, "description") || SameNoCase(name, "uihelp")) {
            info.m_kDescription = String(a);
        } else if (SameNoCase(name, "hidden")) {
            info.m_bHidden = Bool(a);
        } else if (SameNoCase(name, "uiwidget")) {
            const std::string w = String(a);
            if (SameNoCase(w, "none")) info.m_bHidden = true;
            else if (SameNoCase(w, "color") || SameNoCase(w, "colorswatch")) info.m_bColor = true;
        } else {
            return false;
        }
        return true;
    }

private:
    Dev::Effect* m_pkEffect;
    Dev::EffectHandle m_hObject;
    uint32_t m_uiCount = 0;
};

bool LookUpMapping(const std::string& name, uint32_t& id) {
    uint32_t index = 0;
    return PrD3DGlobalConstants::LookUpPredefinedMapping(name, id, index);
}
} // namespace

void ResetShaderMapIndex() { g_uiEffectShaderMapIndex = 0; }

void FreeEffectParameterScratch() {
    delete g_pkEffectMatrixScratch;
    g_pkEffectMatrixScratch = nullptr;
}

bool FindPredefinedMapping(const std::string& semantic, bool isColumnMatrix, uint32_t elements,
                           PrD3DXEffectParameterInfo& info) {
    uint32_t id = 0;
    if (!LookUpMapping(semantic, id)) {
        std::string s = semantic;
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool inverse = false, transpose = false;
        if (s.size() >= 3 && EndsWith(s, "it")) {
            s.resize(s.size() - 2);
            inverse = transpose = true;
        } else if (s.size() >= 6 && EndsWith(s, "trans")) {
            s.resize(s.size() - 5);
            transpose = true;
        } else if (s.size() >= 10 && EndsWith(s, "transpose")) {
            s.resize(s.size() - 9);
            transpose = true;
        }
        if (s.size() >= 4 && s.compare(0, 3, "inv") == 0) {
            s.erase(0, 3);
            inverse = true;
        } else if (s.size() >= 2 && EndsWith(s, "i")) {
            s.resize(s.size() - 1);
            inverse = true;
        } else if (s.size() >= 8 && EndsWith(s, "inverse")) {
            s.resize(s.size() - 7);
            inverse = true;
        }
        std::string name = (inverse ? "Inv" : "") + s;
        if (transpose != isColumnMatrix) name += "Transpose";
        if (!LookUpMapping(name, id)) return false;
    }
    info.m_uiKind = PrD3DXEffectParameterInfo::KIND_PREDEFINED;
    info.m_uiMapping = id;
    info.m_uiArrayCount = id >= 33 && id <= 36 ? elements : 1;
    info.m_uiExtraIndex = 0;
    return true;
}

bool ReadParameterInfo(Dev::Effect* effect, Dev::EffectHandle handle, PrD3DXEffectParameterInfo& info) {
    info = PrD3DXEffectParameterInfo{};
    Dev::ParameterDesc desc;
    if (!effect || !handle || effect->GetParameterDesc(handle, &desc) != Dev::D3D_OK) return false;
    info.m_kName = desc.Name;
    ParameterAnnotations notes(effect, handle);

    switch (desc.Type) {
    case Dev::D3DXPT_TEXTURE:
    case Dev::D3DXPT_TEXTURE2D:
    case Dev::D3DXPT_TEXTURE3D:
    case Dev::D3DXPT_TEXTURECUBE: {
        info.m_uiKind = PrD3DXEffectParameterInfo::KIND_TEXTURE;
        info.m_uiTextureType = 1;
        notes.ForEach([&](const std::string& name, Dev::EffectHandle a) {
            if (notes.Common(name, a, info)) return;
            if (SameNoCase(name, "name")) info.m_kFileName = notes.String(a);
            else if (SameNoCase(name, "function")) info.m_kFunction = notes.String(a);
            else if (SameNoCase(name, "target")) info.m_kTarget = notes.String(a);
            else if (SameNoCase(name, "width")) info.m_iWidth = notes.Int(a);
            else if (SameNoCase(name, "height")) info.m_iHeight = notes.Int(a);
            else if (SameNoCase(name, "depth")) info.m_iDepth = notes.Int(a);
            else if (SameNoCase(name, "type")) {
                const std::string t = notes.String(a);
                info.m_uiTextureType = SameNoCase(t, "volume") ? 2 : SameNoCase(t, "cube") ? 3 : 0;
            } else if (SameNoCase(name, "NTM")) info.m_kMapName = notes.String(a);
            else if (SameNoCase(name, "NTMIndex")) info.m_iMapIndex = notes.Int(a);
        });
        info.m_bColor = false;
        if (!info.m_kFileName.empty() && access(info.m_kFileName.c_str(), R_OK) != 0) info.m_kFileName.clear();
        if (info.m_kFileName.empty() && info.m_kFunction.empty() && info.m_kMapName.empty())
            info.m_kMapName = "shader";
        if (info.m_kMapName == "shader" && info.m_iMapIndex == -1)
            info.m_iMapIndex = static_cast<int32_t>(g_uiEffectShaderMapIndex++);
        return true;
    }
    case Dev::D3DXPT_BOOL:
    case Dev::D3DXPT_INT:
    case Dev::D3DXPT_FLOAT:
        break;
    default:
        return false;
    }

    if (SameNoCase(desc.Semantic, "StandardsGlobal")) return false;
    const bool columnMajor = desc.Class == Dev::D3DXPC_MATRIX_COLUMNS;
    info.m_bColumnMajor = columnMajor;
    if (desc.Semantic == "GLOBAL") {
        info.m_bGlobal = true;
    } else if (desc.Semantic != "ATTRIBUTE" && FindPredefinedMapping(desc.Semantic, columnMajor, desc.Elements, info)) {
        notes.ForEach([&](const std::string& name, Dev::EffectHandle a) {
            if (SameNoCase(name, "NTMIndex")) info.m_uiExtraIndex = static_cast<uint32_t>(notes.Int(a));
        });
        info.m_bColumnMajor = columnMajor;
        return true;
    }

    auto ranges = [&](const std::string& name, Dev::EffectHandle a, bool vector) {
        const bool isMin = SameNoCase(name, "min") || SameNoCase(name, "uimin");
        const bool isMax = SameNoCase(name, "max") || SameNoCase(name, "uimax");
        if (!isMin && !isMax) return;
        if (vector) notes.Vector(a, isMin ? info.m_afMin : info.m_afMax);
        else if (desc.Type == Dev::D3DXPT_INT) (isMin ? info.m_iMin : info.m_iMax) = notes.Int(a);
        else (isMin ? info.m_afMin[0] : info.m_afMax[0]) = notes.Float(a);
    };

    const bool isMatrix = desc.Class == Dev::D3DXPC_MATRIX_ROWS || desc.Class == Dev::D3DXPC_MATRIX_COLUMNS;
    if (desc.Class == Dev::D3DXPC_VECTOR && desc.Columns > 1) {
        if (desc.Type != Dev::D3DXPT_FLOAT) return false;
        info.m_uiKind = PrD3DXEffectParameterInfo::KIND_VECTOR;
        info.m_uiElements = desc.Columns;
        notes.ForEach([&](const std::string& name, Dev::EffectHandle a) {
            if (notes.Common(name, a, info)) return;
            if (SameNoCase(name, "color")) {
                if (notes.Bool(a)) info.m_bColor = true;
            } else if (SameNoCase(name, "uitype")) {
                const std::string t = notes.String(a);
                if (SameNoCase(t, "color") || SameNoCase(t, "colorswatch")) info.m_bColor = true;
            } else {
                ranges(name, a, true);
            }
        });
        if (effect->GetVector(handle, info.m_afDefault) != Dev::D3D_OK)
            std::fill(std::begin(info.m_afDefault), std::end(info.m_afDefault), 0.0f);
        return true;
    }
    if (isMatrix && desc.Elements != 1) {
        if (desc.Type != Dev::D3DXPT_FLOAT) return false;
        info.m_uiKind = PrD3DXEffectParameterInfo::KIND_MATRIX;
        info.m_uiRows = desc.Rows;
        info.m_uiColumns = desc.Columns;
        info.m_uiArrayCount = 1;
        notes.ForEach([&](const std::string& name, Dev::EffectHandle a) { notes.Common(name, a, info); });
        info.m_bColor = false;
        // An element count of 0 reads nothing: the default stays zero.
        Dev::Matrix m;
        const Dev::Result r = desc.Class == Dev::D3DXPC_MATRIX_ROWS ? effect->GetMatrixTransposeArray(handle, &m, 0)
                                                                   : effect->GetMatrixArray(handle, &m, 0);
        if (r != Dev::D3D_OK) m = Dev::Matrix::Identity();
        std::copy(&m.m[0][0], &m.m[0][0] + 16, info.m_afMatrix);
        return true;
    }
    if (desc.Class == Dev::D3DXPC_SCALAR || (desc.Class == Dev::D3DXPC_VECTOR && desc.Columns == 1) ||
        (isMatrix && desc.Elements == 1)) {
        notes.ForEach([&](const std::string& name, Dev::EffectHandle a) {
            if (!notes.Common(name, a, info) && desc.Type != Dev::D3DXPT_BOOL) ranges(name, a, false);
        });
        info.m_bColor = false;
        if (desc.Type == Dev::D3DXPT_FLOAT) {
            info.m_uiKind = PrD3DXEffectParameterInfo::KIND_FLOAT;
            effect->GetFloat(handle, &info.m_afDefault[0]);
        } else if (desc.Type == Dev::D3DXPT_BOOL) {
            info.m_uiKind = PrD3DXEffectParameterInfo::KIND_BOOL;
            effect->GetBool(handle, &info.m_bDefault);
        } else {
            info.m_uiKind = PrD3DXEffectParameterInfo::KIND_INTEGER;
            effect->GetInt(handle, &info.m_iDefault);
        }
        return true;
    }
    return false;
}

PrD3DXEffectParameter::~PrD3DXEffectParameter() {
    ReleaseFileTexture();
    if (m_bGlobal) PrD3DGlobalConstants::ReleaseGlobalConstant(m_kName);
}

void PrD3DXEffectParameter::ReleaseFileTexture() {
    if (m_pkFileTexture) m_pkFileTexture->Release();
    m_pkFileTexture = nullptr;
    m_bFileTextureTried = false;
    m_pkLastMapTexture = nullptr;
}

bool PrD3DXEffectParameter::Init(const PrD3DXEffectParameterInfo& info, PrD3DXEffectAttributeList& attributes) {
    using Info = PrD3DXEffectParameterInfo;
    m_kName = info.m_kName;
    m_uiKind = info.m_uiKind;
    m_bColumnMajor = info.m_bColumnMajor;
    const char* name = m_kName.c_str();
    auto addGlobal = [&](uint32_t type, uint32_t size, const void* data) {
        if (!PrD3DGlobalConstants::AddGlobalConstant(m_kName, type, size, data)) return false;
        m_bGlobal = true;
        return true;
    };
    switch (info.m_uiKind) {
    case Info::KIND_MATRIX: {
        m_uiRows = info.m_uiRows;
        m_uiColumns = info.m_uiColumns;
        m_uiElements = info.m_uiRows * info.m_uiColumns;
        m_uiArrayCount = info.m_uiArrayCount;
        const bool three = info.m_uiRows == 3 && info.m_uiColumns == 3;
        if (info.m_bGlobal) {
            if (three) {
                float m3[12];
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) m3[r * 4 + c] = c < 3 ? info.m_afMatrix[r * 4 + c] : 0.0f;
                return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_MATRIX3, 48, m3);
            }
            return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 64, info.m_afMatrix);
        }
        if (three) {
            float m3[9];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m3[r * 3 + c] = info.m_afMatrix[r * 4 + c];
            return attributes.AddMatrix3(name, info.m_bHidden, m3);
        }
        return attributes.AddMatrix4(name, info.m_bHidden, info.m_afMatrix);
    }
    case Info::KIND_VECTOR: {
        m_uiElements = info.m_uiElements;
        m_uiColumns = info.m_uiElements;
        m_uiRows = 1;
        bool anyAbove = false, anyBelow = false;
        for (uint32_t i = 0; i < 4; ++i) {
            anyAbove |= info.m_afMax[i] > info.m_afMin[i];
            anyBelow |= info.m_afMax[i] < info.m_afMin[i];
        }
        const bool ranged = anyAbove && !anyBelow;
        const float* low = ranged ? info.m_afMin : nullptr;
        const float* high = ranged ? info.m_afMax : nullptr;
        if (info.m_bColor) {
            if (info.m_bGlobal)
                return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_COLOR, m_uiElements * 4, info.m_afDefault);
            return attributes.AddColor(name, info.m_bHidden, info.m_afDefault, m_uiElements == 3 ? 3 : 4);
        }
        if (info.m_bGlobal) {
            const uint32_t type = m_uiElements == 2   ? PrShaderAttributeDesc::ATTRIB_TYPE_POINT2
                                  : m_uiElements == 3 ? PrShaderAttributeDesc::ATTRIB_TYPE_POINT3
                                                      : PrShaderAttributeDesc::ATTRIB_TYPE_POINT4;
            const uint32_t size = m_uiElements == 2 ? 8 : m_uiElements == 3 ? 12 : 16;
            return addGlobal(type, size, info.m_afDefault);
        }
        if (m_uiElements == 2) return attributes.AddPoint2(name, info.m_bHidden, info.m_afDefault, low, high);
        if (m_uiElements == 3) return attributes.AddPoint3(name, info.m_bHidden, info.m_afDefault, low, high);
        return attributes.AddPoint4(name, info.m_bHidden, info.m_afDefault, low, high);
    }
    case Info::KIND_FLOAT: {
        if (info.m_bGlobal) return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_FLOAT, 4, info.m_afDefault);
        const bool ranged = info.m_afMin[0] != info.m_afMax[0] && info.m_afMax[0] != 0.0f;
        return attributes.AddFloat(name, info.m_bHidden, info.m_afDefault[0], ranged ? &info.m_afMin[0] : nullptr,
                                   ranged ? &info.m_afMax[0] : nullptr);
    }
    case Info::KIND_BOOL: {
        if (info.m_bGlobal) {
            const uint8_t value = info.m_bDefault ? 1 : 0;
            return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_BOOL, 1, &value);
        }
        return attributes.AddBool(name, info.m_bHidden, info.m_bDefault);
    }
    case Info::KIND_INTEGER: {
        if (info.m_bGlobal) return addGlobal(PrShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, 4, &info.m_iDefault);
        const uint32_t low = static_cast<uint32_t>(info.m_iMin), high = static_cast<uint32_t>(info.m_iMax);
        const bool ranged = info.m_iMin != info.m_iMax && info.m_iMax != 0;
        return attributes.AddUnsignedInt(name, info.m_bHidden, static_cast<uint32_t>(info.m_iDefault),
                                         ranged ? &low : nullptr, ranged ? &high : nullptr);
    }
    case Info::KIND_TEXTURE: {
        m_uiTextureType = info.m_uiTextureType;
        if (!info.m_kMapName.empty()) {
            const std::string& map = info.m_kMapName;
            const uint32_t index = static_cast<uint32_t>(info.m_iMapIndex);
            if (SameNoCase(map, "base")) m_uiMapBinding = MAP_BASE;
            else if (SameNoCase(map, "dark")) m_uiMapBinding = MAP_DARK;
            else if (SameNoCase(map, "detail")) m_uiMapBinding = MAP_DETAIL;
            else if (SameNoCase(map, "gloss")) m_uiMapBinding = MAP_GLOSS;
            else if (SameNoCase(map, "glow")) m_uiMapBinding = MAP_GLOW;
            else if (SameNoCase(map, "bump")) m_uiMapBinding = MAP_BUMP;
            else if (SameNoCase(map, "decal")) m_uiMapBinding = MAP_DECAL | index;
            else {
                m_uiMapBinding = MAP_SHADER | index;
                return attributes.AddTexture(name, info.m_bHidden, index, info.m_kFileName.c_str());
            }
            return true;
        }
        if (!info.m_kFileName.empty()) {
            m_kTextureName = info.m_kFileName;
            return true;
        }
        if (!info.m_kFunction.empty()) {
            m_kTextureName = info.m_kFunction;
            m_kTarget = info.m_kTarget.empty() ? "tx_1_0" : info.m_kTarget;
            return true;
        }
        return false;
    }
    case Info::KIND_PREDEFINED:
        m_uiMapping = info.m_uiMapping;
        m_uiArrayCount = info.m_uiArrayCount;
        m_uiExtraIndex = info.m_uiExtraIndex;
        return true;
    default:
        return false;
    }
}

Dev::EffectHandle PrD3DXEffectParameter::LinkHandle(Dev::Effect* effect) {
    m_hHandle = effect ? effect->GetParameterByName(nullptr, m_kName) : nullptr;
    return m_hHandle;
}

PrTexturingProperty::Map* PrD3DXEffectParameter::GetBoundMap() const {
    if (!m_pkTexturing || !m_uiMapBinding) return nullptr;
    if (m_uiMapBinding & MAP_SHADER) return m_pkTexturing->GetShaderMap(m_uiMapBinding & 0xFFFFF);
    if (m_uiMapBinding & MAP_DECAL) {
        const uint32_t n = m_uiMapBinding & 0xFFFFF;
        return n < m_pkTexturing->GetDecalCount() ? m_pkTexturing->GetMap(PrTexturingProperty::DECAL_BASE + n) : nullptr;
    }
    const uint32_t slot = (m_uiMapBinding >> 20) - 2;
    return m_pkTexturing->GetMap(slot);
}

// ---------------------------------------------------------------------------
// Per-draw values

bool PrD3DXEffectParameter::SetMatrices(Dev::Effect* effect, const float* values, uint32_t count,
                                        uint32_t valuesPerElement) {
    Dev::Matrix* out = EffectMatrixScratch(count);
    for (uint32_t e = 0; e < count; ++e) {
        const float* src = values + e * valuesPerElement;
        if (valuesPerElement >= 16) {
            std::copy(src, src + 16, &out[e].m[0][0]);
        } else {
            FXMatrixFromValues(src, m_uiRows, m_uiColumns, out[e]);
        }
    }
    const Dev::Result r = m_bColumnMajor ? effect->SetMatrixTransposeArray(m_hHandle, out, count)
                                         : effect->SetMatrixArray(m_hHandle, out, count);
    return r == Dev::D3D_OK;
}

bool PrD3DXEffectParameter::SetParameter(PrDX9Renderer* renderer, Dev::Effect* effect, PrGeometry* geometry,
                                         PrSkinInstance* skin, const PrSkinPartition* partition,
                                         uint32_t partitionIndex, PrPropertyState* properties) {
    using Info = PrD3DXEffectParameterInfo;
    if (!effect || !m_hHandle) return false;
    if (m_uiMapping) return SetPredefined(renderer, effect, geometry, skin, partition, partitionIndex, properties);
    if (m_uiMapBinding) {
        PrTexturingProperty::Map* map = GetBoundMap();
        if (!map || !map->GetTexture() || !renderer || !renderer->GetTextureManager()) return false;
        bool created = false, mipmapped = false;
        Dev::BaseTexture* texture = renderer->GetTextureManager()->PrepareTexture(map->GetTexture(), created, mipmapped);
        if (!texture) return false;
        m_pkLastMapTexture = texture;
        return effect->SetTexture(m_hHandle, texture) == Dev::D3D_OK;
    }
    if (m_uiKind == Info::KIND_NONE) return false;
    if (m_uiKind == Info::KIND_TEXTURE) {
        if (!m_bFileTextureTried && m_kTarget.empty() && renderer && renderer->GetD3DDevice()) {
            m_bFileTextureTried = true;
            Dev::Device* device = renderer->GetD3DDevice();
            if (m_uiTextureType == 1) {
                Dev::Texture* t = nullptr;
                if (Dev::CreateTextureFromFile(device, m_kTextureName, 0, Dev::D3DPOOL_MANAGED, &t) == Dev::D3D_OK)
                    m_pkFileTexture = t;
            } else if (m_uiTextureType == 2) {
                Dev::BaseTexture* t = nullptr;
                if (Dev::CreateVolumeTextureFromFile(device, m_kTextureName, 1, Dev::D3DPOOL_MANAGED, &t) ==
                    Dev::D3D_OK)
                    m_pkFileTexture = t;
            } else if (m_uiTextureType == 3) {
                Dev::CubeTexture* t = nullptr;
                if (Dev::CreateCubeTextureFromFile(device, m_kTextureName, 0, Dev::D3DPOOL_MANAGED, &t) ==
                    Dev::D3D_OK)
                    m_pkFileTexture = t;
            }
        }
        return m_pkFileTexture && effect->SetTexture(m_hHandle, m_pkFileTexture) == Dev::D3D_OK;
    }
    if (!geometry) return false;
    if (m_bGlobal) return SetFromGlobal(effect);
    return SetFromAttribute(effect, geometry);
}

bool PrD3DXEffectParameter::SetFromGlobal(Dev::Effect* effect) {
    using Info = PrD3DXEffectParameterInfo;
    uint32_t size = 0;
    const void* data = nullptr;
    if (!PrD3DGlobalConstants::GetGlobalConstant(m_kName, size, data) || !data) return false;
    const float* f = static_cast<const float*>(data);
    switch (m_uiKind) {
    case Info::KIND_MATRIX: {
        const uint32_t per = m_uiColumns == 3 ? m_uiRows * m_uiColumns : 16;
        if (size < per * 4 * m_uiArrayCount) return false;
        return SetMatrices(effect, f, m_uiArrayCount, per);
    }
    case Info::KIND_VECTOR: {
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (size == 8) v[0] = f[0], v[1] = f[1], v[3] = 1.0f;
        else if (size == 12) v[0] = f[0], v[1] = f[1], v[2] = f[2], v[3] = 1.0f;
        else if (size >= 16) std::copy(f, f + 4, v);
        else return false;
        return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
    }
    case Info::KIND_FLOAT:
        return size >= 4 && effect->SetFloat(m_hHandle, f[0]) == Dev::D3D_OK;
    case Info::KIND_BOOL:
        return size >= 1 && effect->SetBool(m_hHandle, *static_cast<const uint8_t*>(data) != 0) == Dev::D3D_OK;
    case Info::KIND_INTEGER:
        return size >= 4 && effect->SetInt(m_hHandle, *static_cast<const int32_t*>(data)) == Dev::D3D_OK;
    default:
        return false;
    }
}

bool PrD3DXEffectParameter::SetFromAttribute(Dev::Effect* effect, PrGeometry* geometry) {
    using Info = PrD3DXEffectParameterInfo;
    PrExtraData* extra = geometry->GetExtraData(m_kName);
    if (!extra) return false;
    const auto* floats = PrObject::CastTo<PrFloatsExtraData>(extra);
    switch (m_uiKind) {
    case Info::KIND_MATRIX: {
        if (!floats) return false;
        const uint32_t per = m_uiRows * m_uiColumns;
        if (floats->GetSize() < per * m_uiArrayCount) return false;
        return SetMatrices(effect, floats->GetArray().data(), m_uiArrayCount, per);
    }
    case Info::KIND_VECTOR: {
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (floats) {
            const std::vector<float>& a = floats->GetArray();
            if (a.size() == 2) v[0] = a[0], v[1] = a[1], v[3] = 1.0f;
            else if (a.size() == 3) v[0] = a[0], v[1] = a[1], v[2] = a[2], v[3] = 1.0f;
            else for (size_t i = 0; i < 4 && i < a.size(); ++i) v[i] = a[i];
        } else if (const auto* color = PrObject::CastTo<PrColorExtraData>(extra)) {
            const PrColorA& c = color->GetValue();
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = m_uiElements == 3 ? 1.0f : c.a;
        }
        return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
    }
    case Info::KIND_FLOAT: {
        float value = 0.0f;
        if (const auto* one = PrObject::CastTo<PrFloatExtraData>(extra)) value = one->GetValue();
        else if (floats && floats->GetSize()) value = floats->GetValue(0);
        else return false;
        return effect->SetFloat(m_hHandle, value) == Dev::D3D_OK;
    }
    case Info::KIND_BOOL: {
        const auto* b = PrObject::CastTo<PrBooleanExtraData>(extra);
        return b && effect->SetBool(m_hHandle, b->GetValue()) == Dev::D3D_OK;
    }
    case Info::KIND_INTEGER: {
        const auto* i = PrObject::CastTo<PrIntegerExtraData>(extra);
        return i && effect->SetInt(m_hHandle, i->GetValue()) == Dev::D3D_OK;
    }
    default:
        return false;
    }
}

bool PrD3DXEffectParameter::SetPredefined(PrDX9Renderer* renderer, Dev::Effect* effect, PrGeometry* geometry,
                                          PrSkinInstance* skin, const PrSkinPartition* partition,
                                          uint32_t partitionIndex, PrPropertyState* properties) {
    const uint32_t n = m_uiMapping;
    auto setMatrix = [&](Dev::Matrix m, bool inverse, bool transpose) {
        if (inverse) m = FXInverseOrIdentity(m);
        return (transpose ? effect->SetMatrixTranspose(m_hHandle, m) : effect->SetMatrix(m_hHandle, m)) ==
               Dev::D3D_OK;
    };
    if (n >= 1 && n <= 24) {
        if (!renderer) return false;
        const uint32_t base = (n - 1) % 12;
        const Dev::Matrix& W = renderer->GetWorldMatrix();
        const Dev::Matrix& V = renderer->GetViewMatrix();
        const Dev::Matrix& P = renderer->GetProjectionMatrix();
        Dev::Matrix m;
        switch (base / 2) {
        case 0: m = P; break;
        case 1: m = V; break;
        case 2: m = W; break;
        case 3: m = FXMultiply(W, V); break;
        case 4: m = FXMultiply(V, P); break;
        default: m = FXMultiply(FXMultiply(W, V), P); break;
        }
        return setMatrix(m, base % 2 == 1, n > 12);
    }
    if (n >= 25 && n <= 32) {
        if (!skin || !renderer) return true;
        const auto& bones = skin->GetBoneMatrices();
        Dev::Matrix S = Dev::Matrix::Identity();
        if (bones.m_kRootMatrix.size() >= 16) std::copy(bones.m_kRootMatrix.begin(), bones.m_kRootMatrix.begin() + 16, &S.m[0][0]);
        Dev::Matrix m = FXMultiply(S, renderer->GetViewMatrix());
        if (n >= 29) m = FXMultiply(m, renderer->GetProjectionMatrix());
        const uint32_t k = (n - 25) % 4;
        return setMatrix(m, k & 1, k >= 2);
    }
    if (n >= 33 && n <= 36) {
        if (!skin) return false;
        Dev::Matrix* out = EffectMatrixScratch(m_uiArrayCount);
        const auto& bones = skin->GetBoneMatrices();
        const PrSkinPartition::Partition* part =
            partition && partitionIndex < partition->GetPartitions().size() ? &partition->GetPartitions()[partitionIndex]
                                                                            : nullptr;
        const uint32_t boneCount = part ? part->m_usBones : 0;
        const bool threeRows = n == 33 || n == 35;
        const uint32_t stride = threeRows ? 12 : 16;
        uint32_t written = 0;
        for (uint32_t b = 0; b < boneCount && written < m_uiArrayCount; ++b) {
            const uint32_t bone = part->m_kBones[b];
            if ((bone + 1) * stride > bones.m_kMatrices.size()) break;
            const float* src = bones.m_kMatrices.data() + bone * stride;
            Dev::Matrix& m = out[written++];
            m = Dev::Matrix{};
            std::copy(src, src + stride, &m.m[0][0]);
            if (threeRows) m.m[3][3] = 1.0f;
        }
        return effect->SetMatrixTransposeArray(m_hHandle, out, written) == Dev::D3D_OK;
    }
    if (n >= 37 && n <= 68) {
        const uint32_t group = (n - 37) / 4, k = (n - 37) % 4;
        PrTexturingProperty* texturing = properties ? properties->Get<PrTexturingProperty>() : nullptr;
        PrTexturingProperty::Map* map = nullptr;
        if (texturing) {
            if (group < 6) map = texturing->GetMap(group);
            else if (group == 6) map = texturing->GetMap(PrTexturingProperty::DECAL_BASE + m_uiExtraIndex);
            else map = texturing->GetShaderMap(m_uiExtraIndex);
        }
        Dev::Matrix m = Dev::Matrix::Identity();
        if (map && map->GetTransform()) {
            const PrMatrix3& t = map->GetTransform()->GetMatrix();
            m = Dev::Matrix{};
            m.m[0][0] = t(0, 0), m.m[0][1] = t(1, 0);
            m.m[1][0] = t(0, 1), m.m[1][1] = t(1, 1);
            m.m[3][0] = t(0, 2), m.m[3][1] = t(1, 2);
        }
        return setMatrix(m, k & 1, k >= 2);
    }
    if (n >= 73 && n <= 77) {
        const PrMaterialProperty* material = properties ? properties->Get<PrMaterialProperty>() : nullptr;
        if (!material) return true;
        if (n == 77) return effect->SetFloat(m_hHandle, material->GetShineness()) == Dev::D3D_OK;
        const PrColor& c = n == 73   ? material->GetDiffuseColor()
                           : n == 74 ? material->GetAmbientColor()
                           : n == 75 ? material->GetSpecularColor()
                                     : material->GetEmittance();
        const float v[4] = {c.r, c.g, c.b, material->GetAlpha()};
        return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
    }
    if (n == 80) {
        // Taylor terms of sin: 1, -1/3!, 1/5!, -1/7!.
        const float v[4] = {1.0f, -0.16666667f, 0.0083333f, -0.00019841f};
        return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
    }
    if (n == 81) {
        // Taylor terms of cos: -1/2!, 1/4!, -1/6!, 1/8!.
        const float v[4] = {-0.5f, 0.041666664f, -0.0013888889f, 0.000024801588f};
        return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
    }
    if (n >= 82 && n <= 86) {
        const auto* time = geometry ? PrObject::CastTo<PrFloatExtraData>(geometry->GetExtraData("PRISM_UpdateTime"))
                                    : nullptr;
        if (!time) return false;
        const float t = time->GetValue();
        if (n == 86) {
            const float v[4] = {t, std::sin(t), std::cos(t), std::tan(t)};
            return effect->SetVector(m_hHandle, v) == Dev::D3D_OK;
        }
        const float value = n == 82 ? t : n == 83 ? std::sin(t) : n == 84 ? std::cos(t) : std::tan(t);
        return effect->SetFloat(m_hHandle, value) == Dev::D3D_OK;
    }
    return true;
}
