#include "engine3d/main/PrExtraData.h"

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrExtraData, PrObject);
PrImplementRTTI(PrBinaryExtraData, PrExtraData);
PrImplementRTTI(PrBooleanExtraData, PrExtraData);
PrImplementRTTI(PrColorExtraData, PrExtraData);
PrImplementRTTI(PrFloatExtraData, PrExtraData);
PrImplementRTTI(PrFloatsExtraData, PrExtraData);
PrImplementRTTI(PrIntegerExtraData, PrExtraData);
PrImplementRTTI(PrIntegersExtraData, PrExtraData);
PrImplementRTTI(PrStringExtraData, PrExtraData);
PrImplementRTTI(PrStringsExtraData, PrExtraData);
PrImplementRTTI(PrSwitchStringExtraData, PrStringsExtraData);
PrImplementRTTI(PrVectorExtraData, PrExtraData);
PrImplementRTTI(PrVertWeightsExtraData, PrExtraData);
PrImplementRTTI(PrSCMExtraData, PrExtraData);

namespace {

// The array kinds: a u32 count, then the values in one block.
template <class T>
void LoadCounted(PrStream& stream, std::vector<T>& values) {
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, sizeof(T))) return;
    values.resize(count);
    stream.ReadArray(values.data(), count);
}

template <class T>
void StoreCounted(PrStream& stream, const std::vector<T>& values) {
    const auto count = static_cast<uint32_t>(values.size());
    stream.WriteValue(count);
    stream.Write(values.data(), static_cast<uint32_t>(count * sizeof(T)));
}

// "m_uiSize", then one line per value in the given format (index, value).
template <class T>
void ListCounted(PrDebugStrings& strings, const std::vector<T>& values, const char* format) {
    strings.push_back(PrDebugFormat("%s = %u", "m_uiSize", static_cast<unsigned>(values.size())));
    for (size_t i = 0; i < values.size(); ++i)
        strings.push_back(PrDebugFormat(format, static_cast<unsigned>(i), values[i]));
}

} // namespace

// ---------------------------------------------------------------------------
// Base

PrObject* PrExtraData::CreateObject() { return new PrExtraData; }

// A plain item is shared by the copy's owner, not copied.
PrObject* PrExtraData::CreateClone(PrCloneContext& context) {
    context.SetClone(this, this);
    return this;
}

void PrExtraData::CopyMembers(PrExtraData* clone, PrCloneContext& context) const {
    PrObject::CopyMembers(clone, context);
    clone->m_kName = m_kName;
}

void PrExtraData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 11)) {
        stream.ReadString(m_kName);
        return;
    }
    stream.ReadLinkID();
    uint32_t size = 0;
    stream.ReadValue(size);
    if (size && IsExactKindOf(&PrExtraData::ms_RTTI)) {
        if (!stream.CheckBytes(size, 1)) return;
        std::vector<uint8_t> bytes(size);
        if (!stream.Read(bytes.data(), size)) return;
        auto* binary = new PrBinaryExtraData(std::move(bytes));
        stream.ReplaceCurrentObject(binary);
        m_pkReplacement = binary;
    }
}

void PrExtraData::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    if (stream.GetFileVersion() < PR_VERSION(5, 0, 0, 11)) {
        m_pkOldNext = stream.GetNextLinkAs<PrExtraData>();
        if (m_pkReplacement) m_pkReplacement->m_pkOldNext = m_pkOldNext;
        m_pkReplacement = nullptr;
    }
}

void PrExtraData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteString(m_kName);
}

bool PrExtraData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrExtraData>(other);
    return o && m_kName == o->m_kName;
}

void PrExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    strings.push_back(PrDebugHeader("PrExtraData"));
    strings.push_back(PrDebugText("m_pcName", m_kName));
}

// ---------------------------------------------------------------------------
// Kinds

#define PR_EXTRA_CREATE(cls) \
    PrObject* cls::CreateObject() { return new cls; }

#define PR_EXTRA_CLONE_BEGIN(cls)                      \
    PrObject* cls::CreateClone(PrCloneContext& context) { \
        auto* clone = new cls;                         \
        CopyMembers(clone, context);

#define PR_EXTRA_CLONE_END \
    return clone;          \
    }

// Binary
PR_EXTRA_CREATE(PrBinaryExtraData)
PR_EXTRA_CLONE_BEGIN(PrBinaryExtraData)
clone->m_kData = m_kData;
PR_EXTRA_CLONE_END

void PrBinaryExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    LoadCounted(stream, m_kData);
}

void PrBinaryExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    StoreCounted(stream, m_kData);
}

bool PrBinaryExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrBinaryExtraData>(other) : nullptr;
    return o && m_kData == o->m_kData;
}

void PrBinaryExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBinaryExtraData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiSize", GetSize()));
}

// Boolean
PR_EXTRA_CREATE(PrBooleanExtraData)
PR_EXTRA_CLONE_BEGIN(PrBooleanExtraData)
clone->m_bValue = m_bValue;
PR_EXTRA_CLONE_END

void PrBooleanExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    stream.ReadBool(m_bValue);
}

void PrBooleanExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteBool(m_bValue);
}

bool PrBooleanExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrBooleanExtraData>(other) : nullptr;
    return o && m_bValue == o->m_bValue;
}

void PrBooleanExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBooleanExtraData"));
    strings.push_back(PrDebugBool("m_bValue", m_bValue));
}

// Colour
PR_EXTRA_CREATE(PrColorExtraData)
PR_EXTRA_CLONE_BEGIN(PrColorExtraData)
clone->m_kValue = m_kValue;
PR_EXTRA_CLONE_END

void PrColorExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 14)) {
        stream.ReadColorA(m_kValue);
    } else {
        PrColor c;
        stream.ReadColor(c);
        m_kValue = {c.r, c.g, c.b, 1.0f};
    }
}

void PrColorExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteColorA(m_kValue);
}

bool PrColorExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrColorExtraData>(other) : nullptr;
    return o && m_kValue == o->m_kValue;
}

void PrColorExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrColorExtraData"));
    strings.push_back(PrDebugColorA("Color", m_kValue));
}

// Float
PR_EXTRA_CREATE(PrFloatExtraData)
PR_EXTRA_CLONE_BEGIN(PrFloatExtraData)
clone->m_fValue = m_fValue;
PR_EXTRA_CLONE_END

void PrFloatExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    stream.ReadValue(m_fValue);
}

void PrFloatExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteValue(m_fValue);
}

bool PrFloatExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrFloatExtraData>(other) : nullptr;
    return o && m_fValue == o->m_fValue;
}

void PrFloatExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFloatExtraData"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fValue", m_fValue));
}

// Floats
PR_EXTRA_CREATE(PrFloatsExtraData)
PR_EXTRA_CLONE_BEGIN(PrFloatsExtraData)
clone->m_kValues = m_kValues;
PR_EXTRA_CLONE_END

void PrFloatsExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    LoadCounted(stream, m_kValues);
}

void PrFloatsExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    StoreCounted(stream, m_kValues);
}

bool PrFloatsExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrFloatsExtraData>(other) : nullptr;
    return o && m_kValues == o->m_kValues;
}

void PrFloatsExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFloatsExtraData"));
    ListCounted(strings, m_kValues, "m_pfValue[%u] = %g");
}

// Integer
PR_EXTRA_CREATE(PrIntegerExtraData)
PR_EXTRA_CLONE_BEGIN(PrIntegerExtraData)
clone->m_iValue = m_iValue;
PR_EXTRA_CLONE_END

void PrIntegerExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    stream.ReadValue(m_iValue);
}

void PrIntegerExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteValue(m_iValue);
}

bool PrIntegerExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrIntegerExtraData>(other) : nullptr;
    return o && m_iValue == o->m_iValue;
}

void PrIntegerExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrIntegerExtraData"));
    strings.push_back(PrDebugFormat("%s = %d", "m_iValue", m_iValue));
}

// Integers
PR_EXTRA_CREATE(PrIntegersExtraData)
PR_EXTRA_CLONE_BEGIN(PrIntegersExtraData)
clone->m_kValues = m_kValues;
PR_EXTRA_CLONE_END

void PrIntegersExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    LoadCounted(stream, m_kValues);
}

void PrIntegersExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    StoreCounted(stream, m_kValues);
}

bool PrIntegersExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrIntegersExtraData>(other) : nullptr;
    return o && m_kValues == o->m_kValues;
}

void PrIntegersExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrIntegersExtraData"));
    ListCounted(strings, m_kValues, "m_piValue[%u] = %d");
}

// String
PR_EXTRA_CREATE(PrStringExtraData)
PR_EXTRA_CLONE_BEGIN(PrStringExtraData)
clone->m_kValue = m_kValue;
PR_EXTRA_CLONE_END

void PrStringExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    stream.ReadString(m_kValue);
}

void PrStringExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteString(m_kValue);
}

bool PrStringExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrStringExtraData>(other) : nullptr;
    return o && m_kValue == o->m_kValue;
}

void PrStringExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrStringExtraData"));
    strings.push_back(PrDebugText("m_pString", m_kValue));
}

// Strings
PR_EXTRA_CREATE(PrStringsExtraData)
PR_EXTRA_CLONE_BEGIN(PrStringsExtraData)
clone->m_kValues = m_kValues;
PR_EXTRA_CLONE_END

void PrStringsExtraData::LoadStrings(PrStream& stream) {
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 4)) return;
    m_kValues.assign(count, std::string());
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) stream.ReadString(m_kValues[i]);
}

void PrStringsExtraData::StoreStrings(PrStream& stream) const {
    stream.WriteValue(static_cast<uint32_t>(m_kValues.size()));
    for (const auto& s : m_kValues) stream.WriteString(s);
}

void PrStringsExtraData::ListStrings(PrDebugStrings& strings) const {
    strings.push_back(PrDebugFormat("%s = %u", "m_uiSize", GetSize()));
    for (size_t i = 0; i < m_kValues.size(); ++i) {
        const std::string label = "m_ppcValue[" + std::to_string(i) + "]";
        strings.push_back(PrDebugText(label.c_str(), m_kValues[i]));
    }
}

void PrStringsExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    LoadStrings(stream);
}

void PrStringsExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    StoreStrings(stream);
}

bool PrStringsExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrStringsExtraData>(other) : nullptr;
    return o && m_kValues == o->m_kValues;
}

void PrStringsExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrStringsExtraData"));
    ListStrings(strings);
}

// Switch strings
PR_EXTRA_CREATE(PrSwitchStringExtraData)
PR_EXTRA_CLONE_BEGIN(PrSwitchStringExtraData)
clone->m_kValues = m_kValues;
clone->m_iIndex = m_iIndex >= 0 && static_cast<uint32_t>(m_iIndex) < GetSize() ? m_iIndex : -1;
PR_EXTRA_CLONE_END

void PrSwitchStringExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    LoadStrings(stream);
    stream.ReadValue(m_iIndex);
}

void PrSwitchStringExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    StoreStrings(stream);
    stream.WriteValue(m_iIndex);
}

bool PrSwitchStringExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrSwitchStringExtraData>(other) : nullptr;
    return o && m_kValues == o->m_kValues && m_iIndex == o->m_iIndex;
}

void PrSwitchStringExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSwitchStringExtraData"));
    ListStrings(strings);
    strings.push_back(PrDebugFormat("%s = %d", "m_iIndex", m_iIndex));
}

// Vector
PR_EXTRA_CREATE(PrVectorExtraData)
PR_EXTRA_CLONE_BEGIN(PrVectorExtraData)
for (int i = 0; i < 4; ++i) clone->m_afValue[i] = m_afValue[i];
PR_EXTRA_CLONE_END

void PrVectorExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 14)) {
        stream.Read(m_afValue, 16);
    } else {
        stream.Read(m_afValue, 12);
        m_afValue[3] = 0.0f;
    }
}

void PrVectorExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.Write(m_afValue, 16);
}

bool PrVectorExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrVectorExtraData>(other) : nullptr;
    if (!o) return false;
    for (int i = 0; i < 4; ++i)
        if (m_afValue[i] != o->m_afValue[i]) return false;
    return true;
}

void PrVectorExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrVectorExtraData"));
    strings.push_back(PrDebugFormat("Vector = (%5.3f,%5.3f,%5.3f,%5.3f)", m_afValue[0], m_afValue[1], m_afValue[2],
                                    m_afValue[3]));
}

// Vertex weights (obsolete)
PR_EXTRA_CREATE(PrVertWeightsExtraData)
PR_EXTRA_CLONE_BEGIN(PrVertWeightsExtraData)
PR_EXTRA_CLONE_END

void PrVertWeightsExtraData::LoadBinary(PrStream& stream) {
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 16)) return;
    PrExtraData::LoadBinary(stream);
    std::vector<uint32_t> dropped;
    LoadCounted(stream, dropped);
}

void PrVertWeightsExtraData::StoreBinary(PrStream& stream) { (void)stream; }

bool PrVertWeightsExtraData::MatchesObject(const PrObject* other) const { return MatchesKind(other); }

void PrVertWeightsExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrVertWeightsExtraData"));
}

// Renderer bookkeeping
PrSCMExtraData::PrSCMExtraData(const std::string& name, uint32_t capacity0, uint32_t capacity1)
    : PrExtraData(name), m_auiCapacity{capacity0, capacity1} {
}

bool PrSCMExtraData::AddEntry(uint32_t list, uint32_t first, uint32_t second) {
    if (list >= 2 || m_akLists[list].size() >= m_auiCapacity[list]) return false;
    m_akLists[list].push_back({first, second});
    return true;
}

PrSCMExtraData::Entry PrSCMExtraData::GetEntry(uint32_t list, uint32_t index) const {
    if (list >= 2 || index >= m_akLists[list].size()) return {};
    return m_akLists[list][index];
}
