#pragma once
// Shader descriptions: what a shader needs (version ranges, flags, bones per
// partition, normal/binormal/tangent method) and which attributes it exposes,
// with the binary form of description files. Every number of that form is a
// 4-byte little-endian value; a text is a u32 length and its bytes (length 0
// is no text). A short read or write fails the whole operation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrRefObject.h"

class PrShaderDescBase : public PrRefObject {
public:
    // An empty name or description is none.
    const std::string& GetName() const { return m_kName; }
    void SetName(const std::string& name) { m_kName = name; }
    const std::string& GetDescription() const { return m_kDescription; }
    void SetDescription(const std::string& text) { m_kDescription = text; }
    virtual bool WriteToFile(PrBinaryStream& stream) const;
    virtual bool ReadFromFile(PrBinaryStream& stream);

private:
    std::string m_kName;
    std::string m_kDescription;
};

class PrShaderRequirementDesc : public PrShaderDescBase {
public:
    uint32_t GetMinVertexShaderVersion() const { return m_uiMinVS; }
    uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVS; }
    uint32_t GetMinPixelShaderVersion() const { return m_uiMinPS; }
    uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPS; }
    uint32_t GetMinUserVersion() const { return m_uiMinUser; }
    uint32_t GetMaxUserVersion() const { return m_uiMaxUser; }
    uint32_t GetFlags() const { return m_uiFlags; }
    // Each widens its range to include the version.
    void IncludeVertexShaderVersion(uint32_t v) { Include(m_uiMinVS, m_uiMaxVS, v); }
    void IncludePixelShaderVersion(uint32_t v) { Include(m_uiMinPS, m_uiMaxPS, v); }
    void IncludeUserVersion(uint32_t v) { Include(m_uiMinUser, m_uiMaxUser, v); }
    void SetFlagBits(uint32_t bits) { m_uiFlags |= bits; }
    uint32_t ClearFlagBits(uint32_t bits) { return m_uiFlags &= ~bits; }
    bool GetFlagBit(int bit) const { return bit >= 0 && bit < 3 && (m_uiFlags >> bit) & 1u; }
    void SetFlagBit(int bit, bool on) {
        if (bit < 0 || bit >= 3) return;
        if (on) SetFlagBits(1u << bit); else ClearFlagBits(1u << bit);
    }
    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(uint32_t bones) { m_uiBonesPerPartition = bones; }
    uint32_t GetBinormalTangentMethod() const { return m_uiNBTMethod; }
    void SetBinormalTangentMethod(uint32_t method) { m_uiNBTMethod = method; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    void SetSoftwareVPRequired(bool on) { m_bSoftwareVPRequired = on; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }
    void SetSoftwareVPFallback(bool on) { m_bSoftwareVPFallback = on; }
    // Widens the ranges with another's, ORs the flags, keeps the largest bone
    // count and the first non-zero method (descriptions built from implementations).
    void Accumulate(const PrShaderRequirementDesc& other);

    bool WriteToFile(PrBinaryStream& stream) const override;
    bool ReadFromFile(PrBinaryStream& stream) override;

private:
    static void Include(uint32_t& low, uint32_t& high, uint32_t v) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
    uint32_t m_uiMinVS = 0xFFFFFFFFu, m_uiMaxVS = 0;
    uint32_t m_uiMinPS = 0xFFFFFFFFu, m_uiMaxPS = 0;
    uint32_t m_uiMinUser = 0xFFFFFFFFu, m_uiMaxUser = 0;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiNBTMethod = 0;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
};

class PrShaderAttributeDesc : public PrShaderDescBase {
public:
    enum AttributeType : uint32_t {
        ATTRIB_TYPE_UNDEFINED = 0, ATTRIB_TYPE_BOOL, ATTRIB_TYPE_STRING, ATTRIB_TYPE_UNSIGNEDINT, ATTRIB_TYPE_FLOAT,
        ATTRIB_TYPE_POINT2, ATTRIB_TYPE_POINT3, ATTRIB_TYPE_POINT4, ATTRIB_TYPE_MATRIX3, ATTRIB_TYPE_MATRIX4,
        ATTRIB_TYPE_COLOR, ATTRIB_TYPE_TEXTURE, ATTRIB_TYPE_UNUSED1, ATTRIB_TYPE_UNUSED2, ATTRIB_TYPE_ARRAY, ATTRIB_TYPE_COUNT
    };
    enum : uint32_t { FLAG_RANGED = 1, FLAG_HIDDEN = 2 };

    AttributeType GetType() const { return static_cast<AttributeType>(m_uiType); }
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    bool IsRanged() const { return m_uiFlags & FLAG_RANGED; }

    // Values; setting one of another type changes the type first.
    void SetValueBool(bool value);
    void SetValueString(const std::string& text);
    void SetValueUnsignedInt(uint32_t value);
    void SetValueFloat(float value);
    // Point2/3/4, colour (3 components get alpha 1), 3x3 and 4x4 matrices.
    void SetValueFloats(AttributeType type, const float* values, uint32_t count);
    void SetValueTexture(uint32_t slot, const std::string& defaultName);
    void SetValueArray(uint32_t elementType, uint32_t elementSize, uint32_t count, const void* data);

    bool GetValueBool() const { return m_bValue; }
    const std::string& GetValueString() const { return m_kText; }
    uint32_t GetValueUnsignedInt() const { return m_uiValue; }
    const float* GetValueFloats() const { return m_afValue; }
    uint32_t GetTextureSlot() const { return m_uiValue; }
    // Array value: element type, element size and count, and the copied block.
    uint32_t GetArrayElementType() const { return m_uiArrayType; }
    uint32_t GetArrayElementSize() const { return m_uiArraySize; }
    uint32_t GetArrayElementCount() const { return m_uiArrayCount; }
    const std::vector<uint8_t>& GetValueArray() const { return m_kArray; }
    const std::string& GetDefaultTextureName() const { return m_kTextureName; }

    // Ranges; false for types without one (the array range needs the value's shape).
    bool SetRangeUnsignedInt(uint32_t low, uint32_t high);
    bool SetRangeFloats(const float* low, const float* high, uint32_t count);
    bool SetRangeString(uint32_t maxWord);
    // Per-element minimum and maximum of an array value: each range block is
    // element size x count x 4 bytes; false unless the value is an array of
    // the same element size and count.
    bool SetRangeArray(uint32_t elementSize, uint32_t count, const void* low, const void* high);
    const std::vector<uint8_t>& GetRangeMinArray() const { return m_kArrayMin; }
    const std::vector<uint8_t>& GetRangeMaxArray() const { return m_kArrayMax; }
    uint32_t GetRangeMinUnsignedInt() const { return m_uiMin; }
    uint32_t GetRangeMaxUnsignedInt() const { return m_uiMax; }
    const float* GetRangeMinFloats() const { return m_afMin; }
    const float* GetRangeMaxFloats() const { return m_afMax; }

    void CopyFrom(const PrShaderAttributeDesc& other);
    bool WriteToFile(PrBinaryStream& stream) const override;
    bool ReadFromFile(PrBinaryStream& stream) override;

    // Number of floats of a float-valued type (0 for the others).
    static uint32_t FloatCount(uint32_t type);

private:
    void ChangeType(AttributeType type);
    template <class Self, class Io>
    static bool TransferValue(Self& self, Io io);

    uint32_t m_uiType = ATTRIB_TYPE_UNDEFINED;
    uint32_t m_uiFlags = 0;
    bool m_bValue = false;
    uint32_t m_uiValue = 0;  // unsigned value, or texture slot
    std::string m_kText;
    std::string m_kTextureName;
    float m_afValue[16] = {};
    float m_afMin[4] = {};
    float m_afMax[4] = {};
    uint32_t m_uiMin = 0, m_uiMax = 0;
    uint32_t m_uiArrayType = 0, m_uiArraySize = 0, m_uiArrayCount = 0;
    std::vector<uint8_t> m_kArray, m_kArrayMin, m_kArrayMax;
};

class PrShaderDesc : public PrShaderRequirementDesc {
public:
    uint32_t GetImplementationHint() const { return m_uiHint; }
    void SetImplementationHint(uint32_t hint) { m_uiHint = hint; }
    uint32_t GetImplementationCount() const { return static_cast<uint32_t>(m_kImplementations.size()); }
    static constexpr uint32_t MAX_IMPLEMENTATIONS = 1024;
    // Holds the description; the array grows to hold index i (indices from
    // MAX_IMPLEMENTATIONS on are ignored).
    void SetImplementationRequirements(uint32_t i, PrShaderRequirementDesc* requirements);
    const PrShaderRequirementDesc* GetImplementationRequirements(uint32_t i) const {
        return i < m_kImplementations.size() ? m_kImplementations[i].Get() : nullptr;
    }
    void AppendAttribute(PrShaderAttributeDesc* attribute) {
        if (attribute) m_kAttributes.emplace_back(attribute);
    }
    const std::vector<PrPointer<PrShaderAttributeDesc>>& GetAttributes() const { return m_kAttributes; }

private:
    uint32_t m_uiHint = 0;
    std::vector<PrPointer<PrShaderRequirementDesc>> m_kImplementations;
    std::vector<PrPointer<PrShaderAttributeDesc>> m_kAttributes;
};

class PrShaderLibraryDesc : public PrShaderRequirementDesc {
public:
    // Holds the description; false (nothing added) for null.
    bool AddShaderDesc(PrShaderDesc* desc) {
        if (!desc) return false;
        m_kShaders.emplace_back(desc);
        return true;
    }
    const std::vector<PrPointer<PrShaderDesc>>& GetShaderDescs() const { return m_kShaders; }

private:
    std::vector<PrPointer<PrShaderDesc>> m_kShaders;
};
