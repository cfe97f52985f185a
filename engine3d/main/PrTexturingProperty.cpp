#include "engine3d/main/PrTexturingProperty.h"

#include <cmath>
#include <tuple>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrTexturingProperty, PrProperty);

namespace {

const char* const kClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const kFilterNames[] = {"FILTER_NEAREST",         "FILTER_BILERP",          "FILTER_TRILERP",
                                    "FILTER_NEAREST_MIPNEAREST", "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};

bool SameTexture(const PrTexture* a, const PrTexture* b) {
    if (!a || !b) return !a && !b;
    return a->MatchesObject(b);
}

void ListMap(PrDebugStrings& strings, const PrTexturingProperty::Map& map) {
    strings.push_back(PrDebugFormat("%s = %p", "m_spTexture ", static_cast<const void*>(map.GetTexture())));
    strings.push_back(PrDebugEnum("m_eClamp ", static_cast<uint32_t>(map.m_eClamp), kClampNames, 4));
    strings.push_back(PrDebugEnum("m_eFilter ", static_cast<uint32_t>(map.m_eFilter), kFilterNames, 6));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiTexCoord ", map.m_uiTexCoord));
    strings.push_back(PrDebugFormat("%s = %hd", "m_sL", map.m_sL));
    strings.push_back(PrDebugFormat("%s = %hd", "m_sK", map.m_sK));
}

} // namespace

// ---------------------------------------------------------------------------
// Maps

void PrTexturingProperty::MapTransform::UpdateMatrix() {
    const float c = std::cos(m_fRotate), s = std::sin(m_fRotate);
    const float su = m_fScaleU, sv = m_fScaleV, tu = m_fTranslateU, tv = m_fTranslateV;
    const float cu = m_fCenterU, cv = m_fCenterV;
    if (m_eMethod == 0) {
        m_kMatrix = PrMatrix3(c * su, -s * sv, cu + c * (tu - cu) - s * (tv - cv), s * su, c * sv,
                              cv + s * (tu - cu) + c * (tv - cv), 0, 0, 1);
    } else if (m_eMethod == 1) {
        m_kMatrix = PrMatrix3(c * su, s * su, cu + su * (c * (-tu - cu) + s * (tv - cv)), -s * sv, c * sv,
                              cv + sv * (c * (tv - cv) - s * (-tu - cu)), 0, 0, 1);
    }
    m_bChanged = false;
}

PrTexturingProperty::Map::Map(const Map& other)
    : m_eClamp(other.m_eClamp),
      m_eFilter(other.m_eFilter),
      m_uiTexCoord(other.m_uiTexCoord),
      m_sL(other.m_sL),
      m_sK(other.m_sK),
      m_spTexture(other.m_spTexture),
      m_pkTransform(other.m_pkTransform ? std::make_unique<MapTransform>(*other.m_pkTransform) : nullptr) {}

PrTexturingProperty::Map::~Map() = default;

void PrTexturingProperty::Map::LoadBinary(PrStream& stream) {
    const uint32_t v = stream.GetFileVersion();
    stream.ReadLinkID();
    stream.ReadValue(m_eClamp);
    stream.ReadValue(m_eFilter);
    stream.ReadValue(m_uiTexCoord);
    stream.ReadValue(m_sL);
    stream.ReadValue(m_sK);
    if (v < PR_VERSION(4, 1, 0, 16)) {
        uint16_t dropped = 0;
        stream.ReadValue(dropped);
    }
    if (v >= PR_VERSION(10, 0, 1, 10)) {
        bool hasTransform = false;
        stream.ReadBool(hasTransform);
        if (hasTransform) {
            auto transform = std::make_unique<MapTransform>();
            std::apply([&](auto&... value) { (stream.ReadValue(value), ...); }, transform->StreamFields());
            transform->m_bChanged = true;
            m_pkTransform = std::move(transform);
        }
    }
}

void PrTexturingProperty::Map::StoreBinary(PrStream& stream) const {
    stream.WriteLinkReference(m_spTexture);
    stream.WriteValue(m_eClamp);
    stream.WriteValue(m_eFilter);
    stream.WriteValue(m_uiTexCoord);
    stream.WriteValue(m_sL);
    stream.WriteValue(m_sK);
    stream.WriteBool(m_pkTransform != nullptr);
    if (m_pkTransform)
        std::apply([&](const auto&... value) { (stream.WriteValue(value), ...); }, m_pkTransform->StreamFields());
}

bool PrTexturingProperty::Map::Matches(const Map& o) const {
    if (!SameTexture(m_spTexture, o.m_spTexture)) return false;
    if ((m_pkTransform == nullptr) != (o.m_pkTransform == nullptr)) return false;
    if (m_pkTransform && !(*m_pkTransform == *o.m_pkTransform)) return false;
    return m_eClamp == o.m_eClamp && m_eFilter == o.m_eFilter && m_uiTexCoord == o.m_uiTexCoord && m_sL == o.m_sL &&
           m_sK == o.m_sK;
}

void PrTexturingProperty::BumpMap::LoadBinary(PrStream& stream) {
    Map::LoadBinary(stream);
    stream.ReadValue(m_fLumaScale);
    stream.ReadValue(m_fLumaOffset);
    stream.ReadValue(m_fBumpMat00);
    stream.ReadValue(m_fBumpMat01);
    stream.ReadValue(m_fBumpMat10);
    stream.ReadValue(m_fBumpMat11);
}

void PrTexturingProperty::BumpMap::StoreBinary(PrStream& stream) const {
    Map::StoreBinary(stream);
    stream.WriteValue(m_fLumaScale);
    stream.WriteValue(m_fLumaOffset);
    stream.WriteValue(m_fBumpMat00);
    stream.WriteValue(m_fBumpMat01);
    stream.WriteValue(m_fBumpMat10);
    stream.WriteValue(m_fBumpMat11);
}

bool PrTexturingProperty::BumpMap::Matches(const Map& other) const {
    const auto* o = dynamic_cast<const BumpMap*>(&other);
    return o && Map::Matches(other) && m_fLumaScale == o->m_fLumaScale && m_fLumaOffset == o->m_fLumaOffset &&
           m_fBumpMat00 == o->m_fBumpMat00 && m_fBumpMat01 == o->m_fBumpMat01 && m_fBumpMat10 == o->m_fBumpMat10 &&
           m_fBumpMat11 == o->m_fBumpMat11;
}

void PrTexturingProperty::ShaderMap::LoadBinary(PrStream& stream) {
    Map::LoadBinary(stream);
    stream.ReadValue(m_uiID);
}

void PrTexturingProperty::ShaderMap::StoreBinary(PrStream& stream) const {
    Map::StoreBinary(stream);
    stream.WriteValue(m_uiID);
}

bool PrTexturingProperty::ShaderMap::Matches(const Map& other) const {
    const auto* o = dynamic_cast<const ShaderMap*>(&other);
    return o && Map::Matches(other) && m_uiID == o->m_uiID;
}

// ---------------------------------------------------------------------------
// Property

PrObject* PrTexturingProperty::CreateObject() { return new PrTexturingProperty; }

PrTexturingProperty::PrTexturingProperty() : m_kMaps(DECAL_BASE + 1) {}

PrTexturingProperty::~PrTexturingProperty() = default;

void PrTexturingProperty::SetMap(uint32_t slot, Map* map) {
    std::unique_ptr<Map> owned(map);
    if (slot == BUMP_INDEX && owned && !dynamic_cast<BumpMap*>(owned.get())) return;
    if (slot >= m_kMaps.size()) {
        if (!owned) return;
        m_kMaps.resize(slot + 1);
    }
    m_kMaps[slot] = std::move(owned);
    UpdateCounts();
}

void PrTexturingProperty::SetBaseTexture(PrTexture* texture) {
    if (!m_kMaps[BASE_INDEX]) m_kMaps[BASE_INDEX] = std::make_unique<Map>();
    m_kMaps[BASE_INDEX]->SetTexture(texture);
}

PrTexturingProperty::ShaderMap* PrTexturingProperty::GetShaderMap(uint32_t index) const {
    return index < GetShaderMapCount() ? (*m_pkShaderMaps)[index].get() : nullptr;
}

void PrTexturingProperty::StoreShaderMap(uint32_t index, ShaderMap* map) {
    std::unique_ptr<ShaderMap> owned(map);
    if (!m_pkShaderMaps) m_pkShaderMaps = std::make_unique<std::vector<std::unique_ptr<ShaderMap>>>();
    if (index >= m_pkShaderMaps->size()) {
        if (!owned) return;
        m_pkShaderMaps->resize(index + 1);
    }
    (*m_pkShaderMaps)[index] = std::move(owned);
}

void PrTexturingProperty::UpdateCounts() {
    m_bMultiTexture = false;
    m_uiDecalCount = 0;
    for (size_t i = 1; i < m_kMaps.size(); ++i) {
        if (!m_kMaps[i]) continue;
        m_bMultiTexture = true;
        if (i >= DECAL_BASE && m_kMaps[i]->GetTexture()) ++m_uiDecalCount;
    }
}

PrObject* PrTexturingProperty::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTexturingProperty;
    CopyMembers(clone, context);
    return clone;
}

void PrTexturingProperty::CopyMembers(PrTexturingProperty* clone, PrCloneContext& context) {
    PrProperty::CopyMembers(clone, context);
    clone->m_uiApplyMode = m_uiApplyMode;
    clone->m_uiDecalCount = m_uiDecalCount;
    clone->m_bMultiTexture = m_bMultiTexture;
    clone->m_kMaps.clear();
    clone->m_kMaps.resize(m_kMaps.size());
    for (size_t i = 0; i < m_kMaps.size(); ++i)
        if (m_kMaps[i]) clone->m_kMaps[i].reset(m_kMaps[i]->Copy());
    if (m_pkShaderMaps) {
        if (!clone->m_pkShaderMaps) clone->m_pkShaderMaps = std::make_unique<std::vector<std::unique_ptr<ShaderMap>>>();
        for (uint32_t i = 0; i < GetShaderMapCount(); ++i)
            if (const ShaderMap* map = GetShaderMap(i)) clone->StoreShaderMap(i, new ShaderMap(*map));
    }
}

void PrTexturingProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v < PR_VERSION(10, 0, 1, 2)) {
        uint16_t old = 0;
        stream.ReadValue(old);
        stream.SetOldFlags(old);
    }
    stream.ReadValue(m_uiApplyMode);
    uint32_t count = 0;
    const uint32_t presenceSize = v >= PR_VERSION(4, 1, 0, 0) ? 1 : 4;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, presenceSize)) return;
    const bool noBumpSlot = v <= PR_VERSION(3, 3, 0, 12);
    m_kMaps.clear();
    m_kMaps.resize(noBumpSlot && count > BUMP_INDEX ? count + 1 : count);
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        bool present = false;
        if (presenceSize == 1)
            stream.ReadBool(present);
        else
            stream.ReadBool32(present);
        if (!present) continue;
        const uint32_t slot = noBumpSlot && i >= BUMP_INDEX ? i + 1 : i;
        std::unique_ptr<Map> map = slot == BUMP_INDEX ? std::make_unique<BumpMap>() : std::make_unique<Map>();
        map->LoadBinary(stream);
        m_kMaps[slot] = std::move(map);
    }
    m_pkShaderMaps.reset();
    if (v >= PR_VERSION(5, 0, 0, 17)) {
        uint32_t shaderCount = 0;
        if (!stream.ReadValue(shaderCount) || !stream.CheckBytes(shaderCount, 1)) return;
        if (shaderCount) m_pkShaderMaps = std::make_unique<std::vector<std::unique_ptr<ShaderMap>>>(shaderCount);
        for (uint32_t i = 0; i < shaderCount && !stream.HasFailed(); ++i) {
            bool present = false;
            stream.ReadBool(present);
            if (!present) continue;
            auto map = std::make_unique<ShaderMap>();
            map->LoadBinary(stream);
            (*m_pkShaderMaps)[i] = std::move(map);
        }
    }
    m_bMultiTexture = false;
    for (size_t i = 1; i < m_kMaps.size(); ++i)
        if (m_kMaps[i]) m_bMultiTexture = true;
}

void PrTexturingProperty::LinkObject(PrStream& stream) {
    PrProperty::LinkObject(stream);
    m_uiDecalCount = 0;
    for (size_t i = 0; i < m_kMaps.size() && !stream.HasFailed(); ++i) {
        if (!m_kMaps[i]) continue;
        m_kMaps[i]->SetTexture(stream.GetNextLinkAs<PrTexture>());
        if (i >= DECAL_BASE && m_kMaps[i]->GetTexture()) ++m_uiDecalCount;
    }
    for (uint32_t i = 0; i < GetShaderMapCount() && !stream.HasFailed(); ++i)
        if ((*m_pkShaderMaps)[i]) (*m_pkShaderMaps)[i]->SetTexture(stream.GetNextLinkAs<PrTexture>());
}

bool PrTexturingProperty::RegisterStreamables(PrStream& stream) {
    if (!PrProperty::RegisterStreamables(stream)) return false;
    for (const auto& map : m_kMaps)
        if (map && map->GetTexture()) map->GetTexture()->RegisterStreamables(stream);
    for (uint32_t i = 0; i < GetShaderMapCount(); ++i)
        if (ShaderMap* map = GetShaderMap(i); map && map->GetTexture()) map->GetTexture()->RegisterStreamables(stream);
    return true;
}

void PrTexturingProperty::StoreBinary(PrStream& stream) {
    PrProperty::StoreBinary(stream);
    stream.WriteValue(m_uiApplyMode);
    stream.WriteValue(GetMapCount());
    for (const auto& map : m_kMaps) {
        stream.WriteBool(map != nullptr);
        if (map) map->StoreBinary(stream);
    }
    stream.WriteValue(GetShaderMapCount());
    for (uint32_t i = 0; i < GetShaderMapCount(); ++i) {
        ShaderMap* map = GetShaderMap(i);
        stream.WriteBool(map != nullptr);
        if (map) map->StoreBinary(stream);
    }
}

bool PrTexturingProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTexturingProperty>(other);
    if (!o || m_uiApplyMode != o->m_uiApplyMode || m_kMaps.size() != o->m_kMaps.size()) return false;
    for (size_t i = 0; i < m_kMaps.size(); ++i) {
        const Map* a = m_kMaps[i].get();
        const Map* b = o->m_kMaps[i].get();
        if (!a || !b) {
            if (a || b) return false;
        } else if (!a->Matches(*b)) {
            return false;
        }
    }
    if (GetShaderMapCount() != o->GetShaderMapCount()) return false;
    for (uint32_t i = 0; i < GetShaderMapCount(); ++i) {
        const ShaderMap* a = GetShaderMap(i);
        const ShaderMap* b = o->GetShaderMap(i);
        if (!a || !b) {
            if (a || b) return false;
        } else if (!a->Matches(*b)) {
            return false;
        }
    }
    return true;
}

void PrTexturingProperty::ListDebugStrings(PrDebugStrings& strings) const {
    static const char* const titles[] = {"MultiTexture Decal Map", "MultiTexture Dark Map", "MultiTexture Detail Map",
                                         "MultiTexture Gloss Map", "MultiTexture Glow Map", "MultiTexture Bump Map"};
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTexturingProperty"));
    for (size_t i = 0; i < m_kMaps.size(); ++i) {
        const Map* map = m_kMaps[i].get();
        if (!map) continue;
        strings.push_back(PrDebugFormat("%s = %u", i < DECAL_BASE ? titles[i] : titles[0], static_cast<unsigned>(i)));
        if (const auto* bump = dynamic_cast<const BumpMap*>(map)) {
            strings.push_back(PrDebugFormat("%s = %g", "m_fLumaScale", bump->m_fLumaScale));
            strings.push_back(PrDebugFormat("%s = %g", "m_fLumaOffset", bump->m_fLumaOffset));
            strings.push_back(PrDebugFormat("%s = %g", "m_fBumpMat00", bump->m_fBumpMat00));
            strings.push_back(PrDebugFormat("%s = %g", "m_fBumpMat01", bump->m_fBumpMat01));
            strings.push_back(PrDebugFormat("%s = %g", "m_fBumpMat10", bump->m_fBumpMat10));
            strings.push_back(PrDebugFormat("%s = %g", "m_fBumpMat11", bump->m_fBumpMat11));
        }
        ListMap(strings, *map);
    }
    for (uint32_t i = 0; i < GetShaderMapCount(); ++i) {
        const ShaderMap* map = GetShaderMap(i);
        if (!map) continue;
        strings.push_back(PrDebugFormat("%s = %u", "Shader Map", i));
        strings.push_back(PrDebugFormat("%s = %u", "m_uiID", map->m_uiID));
        ListMap(strings, *map);
    }
}
