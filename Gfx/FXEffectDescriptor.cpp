#include "Gfx/FXEffectDescriptor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {
std::array<uint32_t, 256> MakeContextCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
} // namespace

uint32_t HashContextName(const char* name) {
    if (!name) return 0;
    static const std::array<uint32_t, 256> table = MakeContextCrcTable();
    uint32_t crc = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        crc = table[(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint64_t CFXFlag::GetValue() const { return (m_pkOwner->GetFlagWord() & m_ulMask) >> m_uiShift; }

void CFXEffectDescriptor::DefineFlag(uint32_t number, const char* name, uint32_t shift, uint64_t mask) {
    if (number >= m_kFlags.size()) m_kFlags.resize(number + 1);
    m_kFlags[number] = std::make_unique<CFXFlag>(*this, name ? name : "", shift, mask);
}

const CFXFlag* CFXEffectDescriptor::FindFlag(const char* name) const {
    if (!name) return nullptr;
    for (const auto& flag : m_kFlags)
        if (flag && flag->GetName() == name) return flag.get();
    return nullptr;
}

bool CFXEffectDescriptor::SetFlag(const char* name, uint64_t value) {
    const CFXFlag* flag = FindFlag(name);
    if (!flag) return false;
    m_ulFlagWord = (m_ulFlagWord & ~flag->GetMask()) | ((value << flag->GetShift()) & flag->GetMask());
    return true;
}

uint64_t CFXEffectDescriptor::GetFlagValue(const char* name) const {
    const CFXFlag* flag = FindFlag(name);
    return flag ? flag->GetValue() : 0;
}

void CFXContextSetups::Add(uint32_t contextId, uint64_t andMask, uint64_t orMask) {
    auto at = std::upper_bound(m_kSetups.begin(), m_kSetups.end(), contextId,
                               [](uint32_t id, const CFXContextSetup& s) { return id < s.m_uiContextId; });
    m_kSetups.insert(at, CFXContextSetup{contextId, andMask, orMask});
}

const CFXContextSetup* CFXContextSetups::Find(uint32_t contextId) const {
    auto at = std::lower_bound(m_kSetups.begin(), m_kSetups.end(), contextId,
                               [](const CFXContextSetup& s, uint32_t id) { return s.m_uiContextId < id; });
    return at != m_kSetups.end() && at->m_uiContextId == contextId ? &*at : nullptr;
}

void CFXContextSetups::Apply(uint32_t contextId, CFXEffectDescriptor& descriptor) const {
    if (m_kSetups.empty()) return;
    if (const CFXContextSetup* setup = Find(contextId))
        descriptor.SetFlagWord((descriptor.GetFlagWord() & setup->m_ulAndMask) | setup->m_ulOrMask);
}

namespace {
void AppendFlagDefines(std::vector<CFXDefine>& out, const CFXEffectDescriptor& descriptor) {
    for (uint32_t i = 0; i < descriptor.GetFlagCount(); ++i) {
        const CFXFlag* flag = descriptor.GetFlag(i);
        if (!flag) continue;
        char value[8];
        std::snprintf(value, sizeof value, "%d", static_cast<int>(flag->GetValue()));
        out.push_back(CFXDefine{flag->GetName(), value});
    }
}
} // namespace

std::vector<CFXDefine> BuildDefines(const CFXEffectDescriptor& descriptor, const CFXEffectDescriptor& publicFlags) {
    std::vector<CFXDefine> defines;
    defines.reserve(descriptor.GetFlagCount() + publicFlags.GetFlagCount() + 2);
    AppendFlagDefines(defines, descriptor);
    AppendFlagDefines(defines, publicFlags);
    defines.push_back(CFXDefine{"CFXLIBRARY_COMPILE", "1"});
    defines.push_back(CFXDefine{});
    return defines;
}

void DefineBaseMaterialFlags(CFXEffectDescriptor& d) {
    d.DefineFlag(0, "NbBones", 0, 0x3F);
    d.DefineFlag(1, "NbBonesPerVertex", 6, 0x1C0);
    d.DefineFlag(2, "NbUVSets", 9, 0xE00);
    d.DefineFlag(3, "HasVertexColor", 12, 1ull << 12);
    d.DefineFlag(4, "HasBT", 13, 1ull << 13);
    d.DefineFlag(5, "HasBaseMap", 14, 1ull << 14);
    d.DefineFlag(6, "HasGlowMap", 15, 1ull << 15);
    d.DefineFlag(7, "HasGlossMap", 16, 1ull << 16);
    static const char* const shaderMaps[8] = {"HasShaderMap0", "HasShaderMap1", "HasShaderMap2", "HasShaderMap3",
                                              "HasShaderMap4", "HasShaderMap5", "HasShaderMap6", "HasShaderMap7"};
    for (uint32_t i = 0; i < 8; ++i) d.DefineFlag(8 + i, shaderMaps[i], 17 + i, 1ull << (17 + i));
    d.DefineFlag(16, "HasBaseMapTransform", 25, 1ull << 25);
}

void DefinePublicFlags(CFXEffectDescriptor& d) {
    d.DefineFlag(0, "DepthWrite", 0, 0x1);
    d.DefineFlag(1, "DepthRead", 1, 0x2);
    d.DefineFlag(2, "Anisotropy", 2, 0xC);
    static const char* const single[] = {"UseAGBNormalMap",      "SceneShadowMap",       "GlowingObject",
                                         "ShowDiffuseMap",       "ShowNormalMap",        "ShowSpecMap",
                                         "ShowGlowMap",          "ShowCubeMap",          "IgnoreShadows",
                                         "ShowDiffuseLighting",  "ShowSpecularLighting", "IgnoreNormalMap",
                                         "UsePCF",               "FullLightingIndexed"};
    for (uint32_t i = 0; i < 14; ++i) d.DefineFlag(3 + i, single[i], 4 + i, 1ull << (4 + i));
    d.DefineFlag(17, "EndPublic", 18, 0);
}
