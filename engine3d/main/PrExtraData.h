#pragma once
// Extra data: small named values attached to named engine objects. Every kind
// streams the base record (its name) and then its value; kinds compare their
// values only, the plain PrExtraData its class and name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrObject.h"

class PrExtraData : public PrObject {
    PrDeclareRTTI(PrExtraData)
public:
    PrExtraData() = default;
    explicit PrExtraData(const std::string& name) : m_kName(name) {}

    // An empty name leaves the item without one.
    void SetName(const std::string& name) { m_kName = name; }
    const std::string& GetName() const { return m_kName; }

    // Written with its owner.
    virtual bool IsStreamable() const { return true; }
    // Copied when its owner is cloned.
    virtual bool IsCloneable() const { return true; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;

    // Next item of an old file's chain (files before 5.0.0.11).
    PrExtraData* GetOldChainNext() const { return m_pkOldNext; }
    void SetOldChainNext(PrExtraData* next) { m_pkOldNext = next; }

    static PrObject* CreateObject();

protected:
    void CopyMembers(PrExtraData* clone, PrCloneContext& context) const;
    // The kinds share the base-part comparison of classes and skip names.
    bool MatchesKind(const PrObject* other) const { return PrObject::MatchesObject(other); }

    std::string m_kName;
    PrExtraData* m_pkOldNext = nullptr;
    PrExtraData* m_pkReplacement = nullptr;
};

#define PR_EXTRA_DATA_COMMON(cls)                                        \
    PrDeclareRTTI(cls)                                                   \
public:                                                                  \
    PrObject* CreateClone(PrCloneContext& context) override;             \
    void LoadBinary(PrStream& stream) override;                          \
    void StoreBinary(PrStream& stream) override;                         \
    bool MatchesObject(const PrObject* other) const override;            \
    void ListDebugStrings(PrDebugStrings& strings) const override;       \
    static PrObject* CreateObject();

class PrBinaryExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrBinaryExtraData)
    PrBinaryExtraData() = default;
    explicit PrBinaryExtraData(std::vector<uint8_t> data) : m_kData(std::move(data)) {}
    void SetValue(std::vector<uint8_t> data) { m_kData = std::move(data); }
    const std::vector<uint8_t>& GetValue() const { return m_kData; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_kData.size()); }

private:
    std::vector<uint8_t> m_kData;
};

class PrBooleanExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrBooleanExtraData)
    PrBooleanExtraData() = default;
    explicit PrBooleanExtraData(bool value) : m_bValue(value) {}
    void SetValue(bool value) { m_bValue = value; }
    bool GetValue() const { return m_bValue; }

private:
    bool m_bValue = false;
};

class PrColorExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrColorExtraData)
    PrColorExtraData() = default;
    explicit PrColorExtraData(const PrColorA& value) : m_kValue(value) {}
    void SetValue(const PrColorA& value) { m_kValue = value; }
    void SetColor(float r, float g, float b, float a) { m_kValue = {r, g, b, a}; }
    const PrColorA& GetValue() const { return m_kValue; }

private:
    PrColorA m_kValue{0.0f, 0.0f, 0.0f, 1.0f};
};

class PrFloatExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrFloatExtraData)
    PrFloatExtraData() = default;
    explicit PrFloatExtraData(float value) : m_fValue(value) {}
    void SetValue(float value) { m_fValue = value; }
    float GetValue() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
};

// Values and accessors of the array kinds.
template <class T>
class PrTValuesExtraData : public PrExtraData {
public:
    // Copies the values; an empty array leaves the item empty.
    void SetArray(std::vector<T> values) { m_kValues = std::move(values); }
    const std::vector<T>& GetArray() const { return m_kValues; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_kValues.size()); }
    // False, and no change, for an index at or past the count.
    bool SetValue(uint32_t index, T value) {
        if (index >= m_kValues.size()) return false;
        m_kValues[index] = value;
        return true;
    }
    // 0 for an index at or past the count.
    T GetValue(uint32_t index) const { return index < m_kValues.size() ? m_kValues[index] : T(); }

protected:
    PrTValuesExtraData() = default;
    explicit PrTValuesExtraData(std::vector<T> values) : m_kValues(std::move(values)) {}

    std::vector<T> m_kValues;
};

class PrFloatsExtraData : public PrTValuesExtraData<float> {
    PR_EXTRA_DATA_COMMON(PrFloatsExtraData)
    PrFloatsExtraData() = default;
    explicit PrFloatsExtraData(std::vector<float> values) : PrTValuesExtraData(std::move(values)) {}
};

class PrIntegerExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrIntegerExtraData)
    PrIntegerExtraData() = default;
    explicit PrIntegerExtraData(int32_t value) : m_iValue(value) {}
    void SetValue(int32_t value) { m_iValue = value; }
    int32_t GetValue() const { return m_iValue; }

private:
    int32_t m_iValue = 0;
};

class PrIntegersExtraData : public PrTValuesExtraData<int32_t> {
    PR_EXTRA_DATA_COMMON(PrIntegersExtraData)
    PrIntegersExtraData() = default;
    explicit PrIntegersExtraData(std::vector<int32_t> values) : PrTValuesExtraData(std::move(values)) {}
};

class PrStringExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrStringExtraData)
    PrStringExtraData() = default;
    explicit PrStringExtraData(const std::string& value) : m_kValue(value) {}
    void SetValue(const std::string& value) { m_kValue = value; }
    const std::string& GetValue() const { return m_kValue; }

private:
    std::string m_kValue;
};

class PrStringsExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrStringsExtraData)
    PrStringsExtraData() = default;
    explicit PrStringsExtraData(std::vector<std::string> values) : m_kValues(std::move(values)) {}
    void SetArray(std::vector<std::string> values) { m_kValues = std::move(values); }
    const std::vector<std::string>& GetArray() const { return m_kValues; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_kValues.size()); }

protected:
    void LoadStrings(PrStream& stream);
    void StoreStrings(PrStream& stream) const;
    void ListStrings(PrDebugStrings& strings) const;

    std::vector<std::string> m_kValues;
};

class PrSwitchStringExtraData : public PrStringsExtraData {
    PR_EXTRA_DATA_COMMON(PrSwitchStringExtraData)
    PrSwitchStringExtraData() = default;
    void SetIndex(int32_t index) { m_iIndex = index; }
    int32_t GetIndex() const { return m_iIndex; }

private:
    int32_t m_iIndex = -1;
};

class PrVectorExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrVectorExtraData)
    PrVectorExtraData() = default;
    void SetValue(float x, float y, float z, float w) { m_afValue[0] = x; m_afValue[1] = y; m_afValue[2] = z; m_afValue[3] = w; }
    const float* GetValue() const { return m_afValue; }

private:
    float m_afValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Obsolete: removed from its owner after loading and never written.
class PrVertWeightsExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrVertWeightsExtraData)
    PrVertWeightsExtraData() = default;
    bool IsStreamable() const override { return false; }
};

// Renderer bookkeeping attached to a geometry by the Direct3D renderer under
// the name "__PRISM_SCMData": two lists of (word, word) entries of fixed
// capacity. It is neither saved nor copied by a clone (the clone's owner
// shares it), and it has no create function.
class PrSCMExtraData : public PrExtraData {
    PrDeclareRTTI(PrSCMExtraData)
public:
    static constexpr const char* DEFAULT_NAME = "__PRISM_SCMData";
    struct Entry {
        uint32_t m_uiFirst = 0;
        uint32_t m_uiSecond = 0;
    };

    PrSCMExtraData(const std::string& name, uint32_t capacity0, uint32_t capacity1);

    bool IsStreamable() const override { return false; }
    bool IsCloneable() const override { return false; }
    void ListDebugStrings(PrDebugStrings& strings) const override { PrExtraData::ListDebugStrings(strings); }

    // list is 0 or 1. Adding to a full list (or another list number) is refused.
    bool AddEntry(uint32_t list, uint32_t first, uint32_t second);
    uint32_t GetCount(uint32_t list) const { return list < 2 ? static_cast<uint32_t>(m_akLists[list].size()) : 0; }
    uint32_t GetCapacity(uint32_t list) const { return list < 2 ? m_auiCapacity[list] : 0; }
    // The entry, or a zero entry for an index at or past the count.
    Entry GetEntry(uint32_t list, uint32_t index) const;
    void RemoveAllEntries(uint32_t list) {
        if (list < 2) m_akLists[list].clear();
    }

private:
    uint32_t m_auiCapacity[2];
    std::vector<Entry> m_akLists[2];
};
