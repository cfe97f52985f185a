#include "Gfx/D3DXEffectAttributeList.h"

#include <strings.h>

bool PrD3DXEffectAttributeList::Add(PrShaderAttributeDesc* desc) {
    if (!desc) return false;
    m_kList.emplace_front(desc);
    return true;
}

PrShaderAttributeDesc* PrD3DXEffectAttributeList::Find(const char* name) const {
    if (!name) return nullptr;
    for (auto it = m_kList.rbegin(); it != m_kList.rend(); ++it)
        if (strcasecmp((*it)->GetName().c_str(), name) == 0) return it->Get();
    return nullptr;
}

PrShaderAttributeDesc* PrD3DXEffectAttributeList::Start(const char* name, bool hidden) {
    if (!name || Find(name)) return nullptr;
    auto* desc = new PrShaderAttributeDesc;
    desc->SetName(name);
    desc->SetFlags(hidden ? static_cast<uint32_t>(PrShaderAttributeDesc::FLAG_HIDDEN) : 0u);
    return desc;
}

bool PrD3DXEffectAttributeList::AddBool(const char* name, bool hidden, bool value) {
    PrShaderAttributeDesc* desc = Start(name, hidden);
    if (!desc) return false;
    desc->SetValueBool(value);
    return Add(desc);
}

bool PrD3DXEffectAttributeList::AddUnsignedInt(const char* name, bool hidden, uint32_t value, const uint32_t* low,
                                               const uint32_t* high) {
    PrShaderAttributeDesc* desc = Start(name, hidden);
    if (!desc) return false;
    desc->SetValueUnsignedInt(value);
    if (low && high && desc->SetRangeUnsignedInt(*low, *high))
        desc->SetFlags(desc->GetFlags() | PrShaderAttributeDesc::FLAG_RANGED);
    return Add(desc);
}

bool PrD3DXEffectAttributeList::AddFloats(const char* name, bool hidden, PrShaderAttributeDesc::AttributeType type,
                                          const float* value, uint32_t count, const float* low, const float* high) {
    PrShaderAttributeDesc* desc = Start(name, hidden);
    if (!desc) return false;
    desc->SetValueFloats(type, value, count);
    if (low && high && desc->SetRangeFloats(low, high, count))
        desc->SetFlags(desc->GetFlags() | PrShaderAttributeDesc::FLAG_RANGED);
    return Add(desc);
}

bool PrD3DXEffectAttributeList::AddFloat(const char* name, bool hidden, float value, const float* low,
                                         const float* high) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_FLOAT, &value, 1, low, high);
}
bool PrD3DXEffectAttributeList::AddPoint2(const char* name, bool hidden, const float* value, const float* low,
                                          const float* high) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_POINT2, value, 2, low, high);
}
bool PrD3DXEffectAttributeList::AddPoint3(const char* name, bool hidden, const float* value, const float* low,
                                          const float* high) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_POINT3, value, 3, low, high);
}
bool PrD3DXEffectAttributeList::AddPoint4(const char* name, bool hidden, const float* value, const float* low,
                                          const float* high) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_POINT4, value, 4, low, high);
}
bool PrD3DXEffectAttributeList::AddMatrix3(const char* name, bool hidden, const float* value9) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_MATRIX3, value9, 9, nullptr, nullptr);
}
bool PrD3DXEffectAttributeList::AddMatrix4(const char* name, bool hidden, const float* value16) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, value16, 16, nullptr, nullptr);
}
bool PrD3DXEffectAttributeList::AddColor(const char* name, bool hidden, const float* value, uint32_t components) {
    return AddFloats(name, hidden, PrShaderAttributeDesc::ATTRIB_TYPE_COLOR, value, components == 3 ? 3 : 4,
                     nullptr, nullptr);
}
bool PrD3DXEffectAttributeList::AddTexture(const char* name, bool hidden, uint32_t mapIndex, const char* defaultFile) {
    PrShaderAttributeDesc* desc = Start(name, hidden);
    if (!desc) return false;
    desc->SetValueTexture(mapIndex, defaultFile ? defaultFile : "");
    return Add(desc);
}
