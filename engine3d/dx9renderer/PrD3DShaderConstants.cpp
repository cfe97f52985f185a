#include "engine3d/dx9renderer/PrD3DShaderConstants.h"

#include <cctype>
#include <cstring>
#include <map>

#include "engine3d/dx9renderer/PrD3DShaderFactory.h"

namespace {

std::map<std::string, PrPointer<PrD3DGlobalConstantEntry>>& PrD3DGlobalRegistry() {
    // Outlives static destruction: a shader factory still holding effect
    // libraries at process exit releases their constants after it.
    static auto* registry = new std::map<std::string, PrPointer<PrD3DGlobalConstantEntry>>;
    return *registry;
}

struct PrD3DPredefinedName {
    const char* m_pcName;
    uint32_t m_uiId;
};

// The names in lookup order (the first match counts).
std::vector<PrD3DPredefinedName> PrD3DBuildPredefinedNames() {
    std::vector<PrD3DPredefinedName> names = {
        {"Invalid", 0}, {"Proj", 1}, {"Projection", 1}, {"InvProj", 2}, {"InvProjection", 2}, {"View", 3},
        {"InvView", 4}, {"World", 5}, {"InvWorld", 6}, {"WorldView", 7}, {"InvWorldView", 8}, {"ViewProj", 9},
        {"ViewProjection", 9}, {"InvViewProj", 10}, {"InvViewProjection", 10}, {"WorldViewProj", 11},
        {"WorldViewProjection", 11}, {"InvWorldViewProj", 12}, {"InvWorldViewProjection", 12},
        {"ProjTranspose", 13}, {"ProjectionTranspose", 13}, {"InvProjTranspose", 14},
        {"InvProjectionTranspose", 14}, {"ViewTranspose", 15}, {"InvViewTranspose", 16}, {"WorldTranspose", 17},
        {"InvWorldTranspose", 18}, {"WorldViewTranspose", 19}, {"InvWorldViewTranspose", 20},
        {"ViewProjTranspose", 21}, {"ViewProjectionTranspose", 21}, {"InvViewProjTranspose", 22},
        {"InvViewProjectionTranspose", 22}, {"WorldViewProjTranspose", 23}, {"WorldViewProjectionTranspose", 23},
        {"InvWorldViewProjTranspose", 24}, {"InvWorldViewProjectionTranspose", 24}, {"SkinWorldView", 25},
        {"InvSkinWorldView", 26}, {"SkinWorldViewTranspose", 27}, {"InvSkinWorldViewTranspose", 28},
        {"SkinWorldViewProj", 29}, {"SkinWorldViewProjection", 29}, {"InvSkinWorldViewProj", 30},
        {"InvSkinWorldViewProjection", 30}, {"SkinWorldViewProjTranspose", 31},
        {"SkinWorldViewProjectionTranspose", 31}, {"InvSkinWorldViewProjTranspose", 32},
        {"InvSkinWorldViewProjectionTranspose", 32}, {"BoneMatrix3", 33}, {"BoneMatrix4", 34},
        {"SkinBoneMatrix3", 35}, {"SkinBoneMatrix4", 36},
    };
    static const char* const kMaps[8] = {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Decal", "Shader"};
    static std::vector<std::string> texts;  // the generated names live as long as the table
    texts.reserve(32);
    for (uint32_t m = 0; m < 8; ++m) {
        const std::string plain = std::string("TexTransform") + kMaps[m];
        const std::string forms[4] = {plain, "Inv" + plain, plain + "Transpose", "Inv" + plain + "Transpose"};
        for (uint32_t f = 0; f < 4; ++f) {
            texts.push_back(forms[f]);
            names.push_back({nullptr, 37 + 4 * m + f});
        }
    }
    for (size_t i = 0, t = 0; i < names.size(); ++i)
        if (!names[i].m_pcName) names[i].m_pcName = texts[t++].c_str();
    const PrD3DPredefinedName rest[] = {
        {"LightPosWS", 69}, {"LightDirWS", 70}, {"LightPosOS", 71}, {"LightDirOS", 72},
        {"MaterialDiffuse", 73}, {"Diffuse", 73}, {"MaterialAmbient", 74}, {"Ambient", 74},
        {"MaterialSpecular", 75}, {"Specular", 75}, {"MaterialEmissive", 76}, {"MaterialPower", 77},
        {"SpecularPower", 77}, {"EyePos", 78}, {"EyeDir", 79}, {"TaylorSin", 80}, {"TaylorCos", 81},
        {"time", 82}, {"sin_time", 83}, {"cos_time", 84}, {"tan_time", 85}, {"time_sin_cos_tan", 86},
    };
    names.insert(names.end(), std::begin(rest), std::end(rest));
    return names;
}

const std::vector<PrD3DPredefinedName>& PrD3DPredefinedNames() {
    static const std::vector<PrD3DPredefinedName> names = PrD3DBuildPredefinedNames();
    return names;
}

bool PrD3DSameNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

void PrD3DGlobalConstantEntry::SetData(uint32_t size, const void* data) {
    if (size > m_kData.size()) m_kData.resize(size);
    if (data && size) std::memcpy(m_kData.data(), data, size);
}

bool PrD3DGlobalConstants::AddGlobalConstant(const std::string& name, uint32_t type, uint32_t size, const void* data) {
    if (!PrD3DShaderFactory::GetExisting() || name.empty()) return false;
    auto& registry = PrD3DGlobalRegistry();
    auto it = registry.find(name);
    if (it != registry.end()) {
        if (it->second->GetType() != type) return false;
        ++it->second->m_uiAdds;
        return true;
    }
    PrPointer<PrD3DGlobalConstantEntry> entry = new PrD3DGlobalConstantEntry(name, type);
    entry->SetData(size, data);
    entry->m_uiAdds = 1;
    registry.emplace(name, entry);
    return true;
}

bool PrD3DGlobalConstants::ReleaseGlobalConstant(const std::string& name) {
    auto& registry = PrD3DGlobalRegistry();
    auto it = registry.find(name);
    if (!PrD3DShaderFactory::GetExisting() || it == registry.end()) return false;
    if (--it->second->m_uiAdds == 0) registry.erase(it);
    return true;
}

PrD3DGlobalConstantEntry* PrD3DGlobalConstants::FindGlobalConstant(const std::string& name) {
    if (!PrD3DShaderFactory::GetExisting()) return nullptr;
    auto it = PrD3DGlobalRegistry().find(name);
    return it == PrD3DGlobalRegistry().end() ? nullptr : it->second.Get();
}

bool PrD3DGlobalConstants::GetGlobalConstant(const std::string& name, uint32_t& size, const void*& data) {
    PrD3DGlobalConstantEntry* entry = FindGlobalConstant(name);
    if (!entry) return false;
    size = entry->GetDataSize();
    data = entry->GetData();
    return true;
}

bool PrD3DGlobalConstants::SetGlobalConstant(const std::string& name, uint32_t size, const void* data) {
    PrD3DGlobalConstantEntry* entry = FindGlobalConstant(name);
    if (!entry) return false;
    entry->SetData(size, data);
    return true;
}

void PrD3DGlobalConstants::ReleaseAll() {
    PrD3DGlobalRegistry().clear();
}

bool PrD3DGlobalConstants::LookUpPredefinedMapping(const std::string& name, uint32_t& id, uint32_t& index) {
    std::string key = name;
    const size_t underscore = name.find('_');
    if (underscore != std::string::npos && underscore + 2 == name.size() &&
        std::isdigit(static_cast<unsigned char>(name[underscore + 1]))) {
        key = name.substr(0, underscore);
        const uint32_t digit = static_cast<uint32_t>(name[underscore + 1] - '0');
        for (const PrD3DPredefinedName& entry : PrD3DPredefinedNames())
            if (PrD3DSameNoCase(key, entry.m_pcName)) {
                id = entry.m_uiId;
                index = digit;
                return true;
            }
        return false;
    }
    for (const PrD3DPredefinedName& entry : PrD3DPredefinedNames())
        if (PrD3DSameNoCase(key, entry.m_pcName)) {
            id = entry.m_uiId;
            return true;
        }
    return false;
}
