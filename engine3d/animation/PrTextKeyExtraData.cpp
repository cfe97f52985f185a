#include "engine3d/animation/PrTextKeyExtraData.h"

#include <cfloat>
#include <cstring>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrTextKeyExtraData, PrExtraData);
PrImplementRTTI(PrStringPalette, PrObject);

PrObject* PrTextKeyExtraData::CreateObject() { return new PrTextKeyExtraData; }

PrObject* PrTextKeyExtraData::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTextKeyExtraData;
    CopyMembers(clone, context);
    clone->m_kKeys = m_kKeys;
    return clone;
}

float PrTextKeyExtraData::GetKeyTime(const char* text) const {
    if (!text) return -FLT_MAX;
    for (const PrTextKey& key : m_kKeys)
        if (key.m_kText == text) return key.m_fTime;
    return -FLT_MAX;
}

void PrTextKeyExtraData::LoadBinary(PrStream& stream) {
    PrExtraData::LoadBinary(stream);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 8)) return;
    m_kKeys.resize(count);
    for (PrTextKey& key : m_kKeys) {
        stream.ReadValue(key.m_fTime);
        if (!stream.ReadString(key.m_kText)) return;
    }
}

void PrTextKeyExtraData::StoreBinary(PrStream& stream) {
    PrExtraData::StoreBinary(stream);
    stream.WriteValue(static_cast<uint32_t>(m_kKeys.size()));
    for (const PrTextKey& key : m_kKeys) {
        stream.WriteValue(key.m_fTime);
        stream.WriteString(key.m_kText);
    }
}

bool PrTextKeyExtraData::MatchesObject(const PrObject* other) const {
    const auto* o = MatchesKind(other) ? CastTo<PrTextKeyExtraData>(other) : nullptr;
    return o && m_kKeys == o->m_kKeys;
}

void PrTextKeyExtraData::ListDebugStrings(PrDebugStrings& strings) const {
    PrExtraData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTextKeyExtraData"));
    for (size_t i = 0; i < m_kKeys.size(); ++i)
        strings.push_back(PrDebugFormat("key %u: %g %s", static_cast<unsigned>(i), m_kKeys[i].m_fTime,
                                        m_kKeys[i].m_kText.c_str()));
}

// ---------------------------------------------------------------------------

PrObject* PrStringPalette::CreateObject() { return new PrStringPalette; }

int32_t PrStringPalette::AddString(const char* text) {
    if (!text) return -1;
    const size_t len = std::strlen(text);
    for (size_t at = 0; at < m_kBuffer.size();) {
        const char* s = m_kBuffer.data() + at;
        const size_t n = ::strnlen(s, m_kBuffer.size() - at);
        if (n == len && std::memcmp(s, text, len) == 0) return static_cast<int32_t>(at);
        at += n + 1;
    }
    const auto offset = static_cast<int32_t>(m_kBuffer.size());
    m_kBuffer.insert(m_kBuffer.end(), text, text + len);
    m_kBuffer.push_back('\0');
    return offset;
}

const char* PrStringPalette::GetString(int32_t offset) const {
    if (offset < 0 || static_cast<size_t>(offset) >= m_kBuffer.size()) return nullptr;
    if (offset > 0 && m_kBuffer[offset - 1] != '\0') return nullptr;
    return m_kBuffer.data() + offset;
}

PrObject* PrStringPalette::CreateClone(PrCloneContext& context) {
    auto* clone = new PrStringPalette;
    PrObject::CopyMembers(clone, context);
    clone->m_kBuffer = m_kBuffer;
    return clone;
}

void PrStringPalette::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    uint32_t length = 0;
    if (!stream.ReadValue(length) || !stream.CheckBytes(length, 1)) return;
    m_kBuffer.resize(length);
    stream.Read(m_kBuffer.data(), length);
    uint32_t again = 0;
    stream.ReadValue(again);
    if (!m_kBuffer.empty() && m_kBuffer.back() != '\0') m_kBuffer.push_back('\0');  // every text ends
}

void PrStringPalette::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    const uint32_t length = GetLength();
    stream.WriteValue(length);
    stream.Write(m_kBuffer.data(), length);
    stream.WriteValue(length);
}

bool PrStringPalette::MatchesObject(const PrObject* other) const {
    return PrObject::MatchesObject(other) && m_kBuffer == static_cast<const PrStringPalette*>(other)->m_kBuffer;
}

void PrStringPalette::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrStringPalette"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiLength", GetLength()));
}
