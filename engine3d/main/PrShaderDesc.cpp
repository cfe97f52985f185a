#include "engine3d/main/PrShaderDesc.h"

#include <algorithm>
#include <cstring>

namespace {

// Description files are at most this large per text; longer lengths are refused.
constexpr uint32_t MAX_TEXT = 1u << 20;

bool WriteU32(PrBinaryStream& s, uint32_t v) { return s.Write(&v, 4) == 4; }
bool ReadU32(PrBinaryStream& s, uint32_t& v) { return s.Read(&v, 4) == 4; }
bool WriteFloats(PrBinaryStream& s, const float* f, uint32_t n) { return s.Write(f, 4 * n) == 4 * n; }
bool ReadFloats(PrBinaryStream& s, float* f, uint32_t n) { return s.Read(f, 4 * n) == 4 * n; }

bool WriteText(PrBinaryStream& s, const std::string& text) {
    return WriteU32(s, static_cast<uint32_t>(text.size())) &&
           s.Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

bool ReadText(PrBinaryStream& s, std::string& text) {
    uint32_t length = 0;
    if (!ReadU32(s, length) || length > MAX_TEXT) return false;
    uint64_t left = 0;
    if (s.GetBytesLeft(left) && left < length) return false;
    text.assign(length, '\0');
    return s.Read(text.data(), length) == length;
}

} // namespace

bool PrShaderDescBase::WriteToFile(PrBinaryStream& stream) const {
    return WriteText(stream, m_kName) && WriteText(stream, m_kDescription);
}

bool PrShaderDescBase::ReadFromFile(PrBinaryStream& stream) {
    return ReadText(stream, m_kName) && ReadText(stream, m_kDescription);
}

// ---------------------------------------------------------------------------

void PrShaderRequirementDesc::Accumulate(const PrShaderRequirementDesc& o) {
    for (uint32_t v : {o.m_uiMinVS, o.m_uiMaxVS})
        if (o.m_uiMinVS <= o.m_uiMaxVS) IncludeVertexShaderVersion(v);
    for (uint32_t v : {o.m_uiMinPS, o.m_uiMaxPS})
        if (o.m_uiMinPS <= o.m_uiMaxPS) IncludePixelShaderVersion(v);
    for (uint32_t v : {o.m_uiMinUser, o.m_uiMaxUser})
        if (o.m_uiMinUser <= o.m_uiMaxUser) IncludeUserVersion(v);
    m_uiFlags |= o.m_uiFlags;
    m_uiBonesPerPartition = std::max(m_uiBonesPerPartition, o.m_uiBonesPerPartition);
    if (!m_uiNBTMethod) m_uiNBTMethod = o.m_uiNBTMethod;
}

bool PrShaderRequirementDesc::WriteToFile(PrBinaryStream& stream) const {
    if (!PrShaderDescBase::WriteToFile(stream)) return false;
    for (uint32_t v : {m_uiMinVS, m_uiMaxVS, m_uiMinPS, m_uiMaxPS, m_uiMinUser, m_uiMaxUser, m_uiFlags,
                       m_uiBonesPerPartition, m_uiNBTMethod, uint32_t(m_bSoftwareVPRequired),
                       uint32_t(m_bSoftwareVPFallback)})
        if (!WriteU32(stream, v)) return false;
    return true;
}

bool PrShaderRequirementDesc::ReadFromFile(PrBinaryStream& stream) {
    if (!PrShaderDescBase::ReadFromFile(stream)) return false;
    uint32_t required = 0, fallback = 0;
    for (uint32_t* v : {&m_uiMinVS, &m_uiMaxVS, &m_uiMinPS, &m_uiMaxPS, &m_uiMinUser, &m_uiMaxUser, &m_uiFlags,
                        &m_uiBonesPerPartition, &m_uiNBTMethod, &required, &fallback})
        if (!ReadU32(stream, *v)) return false;
    m_bSoftwareVPRequired = required != 0;
    m_bSoftwareVPFallback = fallback != 0;
    return true;
}

// ---------------------------------------------------------------------------

uint32_t PrShaderAttributeDesc::FloatCount(uint32_t type) {
    switch (type) {
        case ATTRIB_TYPE_FLOAT: return 1;
        case ATTRIB_TYPE_POINT2: return 2;
        case ATTRIB_TYPE_POINT3: return 3;
        case ATTRIB_TYPE_POINT4:
        case ATTRIB_TYPE_COLOR: return 4;
        case ATTRIB_TYPE_MATRIX3: return 9;
        case ATTRIB_TYPE_MATRIX4: return 16;
        default: return 0;
    }
}

void PrShaderAttributeDesc::ChangeType(AttributeType type) {
    if (m_uiType == type) return;
    if (m_uiType == ATTRIB_TYPE_STRING) m_kText.clear();
    if (m_uiType == ATTRIB_TYPE_ARRAY) {
        m_kArray.clear();
        m_kArrayMin.clear();
        m_kArrayMax.clear();
        m_uiArrayType = m_uiArraySize = m_uiArrayCount = 0;
    }
    if (m_uiType == ATTRIB_TYPE_TEXTURE) m_kTextureName.clear();
    m_uiType = type;
}

void PrShaderAttributeDesc::SetValueBool(bool value) {
    ChangeType(ATTRIB_TYPE_BOOL);
    m_bValue = value;
}

void PrShaderAttributeDesc::SetValueString(const std::string& text) {
    ChangeType(ATTRIB_TYPE_STRING);
    m_kText = text;
}

void PrShaderAttributeDesc::SetValueUnsignedInt(uint32_t value) {
    ChangeType(ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = value;
}

void PrShaderAttributeDesc::SetValueFloat(float value) { SetValueFloats(ATTRIB_TYPE_FLOAT, &value, 1); }

void PrShaderAttributeDesc::SetValueFloats(AttributeType type, const float* values, uint32_t count) {
    const uint32_t n = FloatCount(type);
    if (!n || !values) return;
    ChangeType(type);
    std::fill(std::begin(m_afValue), std::end(m_afValue), 0.0f);
    std::copy(values, values + std::min(n, count), m_afValue);
    if (type == ATTRIB_TYPE_COLOR && count == 3) m_afValue[3] = 1.0f;
}

void PrShaderAttributeDesc::SetValueTexture(uint32_t slot, const std::string& defaultName) {
    ChangeType(ATTRIB_TYPE_TEXTURE);
    m_uiValue = slot;
    m_kTextureName = defaultName;
}

void PrShaderAttributeDesc::SetValueArray(uint32_t elementType, uint32_t elementSize, uint32_t count, const void* data) {
    ChangeType(ATTRIB_TYPE_ARRAY);
    m_uiArrayType = elementType;
    m_uiArraySize = elementSize;
    m_uiArrayCount = count;
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
    m_kArray.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data ? bytes : 0));
}

bool PrShaderAttributeDesc::SetRangeUnsignedInt(uint32_t low, uint32_t high) {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT) return false;
    m_uiMin = low;
    m_uiMax = high;
    return true;
}

bool PrShaderAttributeDesc::SetRangeFloats(const float* low, const float* high, uint32_t count) {
    const uint32_t n = FloatCount(m_uiType);
    if (!n || n > 4 || !low || !high) return false;
    std::fill(std::begin(m_afMin), std::end(m_afMin), 0.0f);
    std::fill(std::begin(m_afMax), std::end(m_afMax), 0.0f);
    std::copy(low, low + std::min(n, count), m_afMin);
    std::copy(high, high + std::min(n, count), m_afMax);
    if (m_uiType == ATTRIB_TYPE_COLOR && count == 3) m_afMin[3] = m_afMax[3] = 1.0f;
    return true;
}

bool PrShaderAttributeDesc::SetRangeArray(uint32_t elementSize, uint32_t count, const void* low, const void* high) {
    if (m_uiType != ATTRIB_TYPE_ARRAY || elementSize != m_uiArraySize || count != m_uiArrayCount || !low || !high)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count * 4;
    m_kArrayMin.assign(static_cast<const uint8_t*>(low), static_cast<const uint8_t*>(low) + bytes);
    m_kArrayMax.assign(static_cast<const uint8_t*>(high), static_cast<const uint8_t*>(high) + bytes);
    return true;
}

bool PrShaderAttributeDesc::SetRangeString(uint32_t maxWord) {
    if (m_uiType != ATTRIB_TYPE_STRING) return false;
    m_uiMax = maxWord;
    return true;
}

void PrShaderAttributeDesc::CopyFrom(const PrShaderAttributeDesc& o) {
    SetName(o.GetName());
    SetDescription(o.GetDescription());
    ChangeType(static_cast<AttributeType>(o.m_uiType));
    m_uiFlags = o.m_uiFlags;
    m_kTextureName.clear();
    m_bValue = o.m_bValue;
    m_uiValue = o.m_uiValue;
    m_kText = o.m_kText;
    m_kTextureName = o.m_kTextureName;
    std::copy(std::begin(o.m_afValue), std::end(o.m_afValue), m_afValue);
    std::copy(std::begin(o.m_afMin), std::end(o.m_afMin), m_afMin);
    std::copy(std::begin(o.m_afMax), std::end(o.m_afMax), m_afMax);
    m_uiMin = o.m_uiMin;
    m_uiMax = o.m_uiMax;
    m_uiArrayType = o.m_uiArrayType;
    m_uiArraySize = o.m_uiArraySize;
    m_uiArrayCount = o.m_uiArrayCount;
    m_kArray = o.m_kArray;
    m_kArrayMin = o.m_kArrayMin;
    m_kArrayMax = o.m_kArrayMax;
}

namespace {

// The two directions of the description-file form, for TransferValue.
struct DescWriter {
    PrBinaryStream& s;
    bool U32(uint32_t v) { return WriteU32(s, v); }
    bool Bool(bool v) { return WriteU32(s, v ? 1u : 0u); }
    bool Floats(const float* f, uint32_t n) { return WriteFloats(s, f, n); }
    bool Text(const std::string& text) { return WriteText(s, text); }
};

struct DescReader {
    PrBinaryStream& s;
    bool U32(uint32_t& v) { return ReadU32(s, v); }
    bool Bool(bool& v) {
        uint32_t word = 0;
        if (!ReadU32(s, word)) return false;
        v = word != 0;
        return true;
    }
    bool Floats(float* f, uint32_t n) { return ReadFloats(s, f, n); }
    bool Text(std::string& text) { return ReadText(s, text); }
};

} // namespace

// The value (and range, when the attribute has one) after the type word.
// Arrays, undefined and unused types carry nothing more.
template <class Self, class Io>
bool PrShaderAttributeDesc::TransferValue(Self& self, Io io) {
    const bool ranged = self.IsRanged();
    switch (self.m_uiType) {
        case ATTRIB_TYPE_BOOL: return io.Bool(self.m_bValue);
        case ATTRIB_TYPE_STRING: return io.Text(self.m_kText) && (!ranged || io.U32(self.m_uiMax));
        case ATTRIB_TYPE_UNSIGNEDINT:
            return io.U32(self.m_uiValue) && (!ranged || (io.U32(self.m_uiMin) && io.U32(self.m_uiMax)));
        case ATTRIB_TYPE_FLOAT:
        case ATTRIB_TYPE_POINT2:
        case ATTRIB_TYPE_POINT3:
        case ATTRIB_TYPE_POINT4:
        case ATTRIB_TYPE_COLOR: {
            const uint32_t n = FloatCount(self.m_uiType);
            return io.Floats(self.m_afValue, n) &&
                   (!ranged || (io.Floats(self.m_afMin, n) && io.Floats(self.m_afMax, n)));
        }
        case ATTRIB_TYPE_MATRIX3:
        case ATTRIB_TYPE_MATRIX4: return io.Floats(self.m_afValue, FloatCount(self.m_uiType));
        case ATTRIB_TYPE_TEXTURE: return io.U32(self.m_uiValue) && io.Text(self.m_kTextureName);
        default: return true;
    }
}

bool PrShaderAttributeDesc::WriteToFile(PrBinaryStream& stream) const {
    return PrShaderDescBase::WriteToFile(stream) && WriteU32(stream, m_uiFlags) && WriteU32(stream, m_uiType) &&
           TransferValue(*this, DescWriter{stream});
}

bool PrShaderAttributeDesc::ReadFromFile(PrBinaryStream& stream) {
    uint32_t flags = 0, type = 0;
    if (!PrShaderDescBase::ReadFromFile(stream) || !ReadU32(stream, flags) || !ReadU32(stream, type)) return false;
    if (type >= ATTRIB_TYPE_COUNT) return false;
    ChangeType(static_cast<AttributeType>(type));
    m_uiFlags = flags;
    return TransferValue(*this, DescReader{stream});
}

// ---------------------------------------------------------------------------

void PrShaderDesc::SetImplementationRequirements(uint32_t i, PrShaderRequirementDesc* requirements) {
    // Held here so that a description refused for its index is released.
    PrPointer<PrShaderRequirementDesc> held = requirements;
    if (i >= MAX_IMPLEMENTATIONS) return;
    if (i >= m_kImplementations.size()) m_kImplementations.resize(static_cast<size_t>(i) + 1);
    m_kImplementations[i] = std::move(held);
}
