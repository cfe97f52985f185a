#pragma once
// Sdk::CArchive: the serialisation interface. An object saves and restores
// its state through one routine that calls the same operations in both
// directions: open a section, exchange each member by name, close the
// section. The storing flag decides the direction. Every value crosses as a
// decimal text keyed by its name, so a concrete archive only stores and
// fetches named texts (SerializeText).
//
// Text forms: floating-point values with 32 significant digits (12 -> "12.",
// 0.5 -> "0.5", 0.05 and 1e33 in exponent notation), integers in decimal (an unsigned 32-bit value as the
// signed decimal of its bits), bool "1"/"0". Loading converts the text back
// with the leading-number rule (no number gives 0).

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {

class CLog;

class CArchive : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CArchive)
public:
    virtual ~CArchive();

    // Called first by every serialising routine; true.
    virtual bool Prepare() { return true; }
    // True when values are keyed by their names (every archive here).
    virtual bool UsesNames() const { return true; }

    // With a trace log: "Begin " / "End " + name, indented between. True.
    virtual bool BeginSection(const std::string& name);
    virtual bool EndSection(const std::string& name);
    bool BeginBlock(const std::string& name) { return BeginSection(name); }
    bool EndBlock(const std::string& name) { return EndSection(name); }

    // Stores the text under the name, or replaces it by the text held under
    // the name. False when the value cannot be stored or is not held.
    virtual bool SerializeText(const std::string& name, std::string& value) = 0;

    // Typed exchange: storing converts the value to text and stores it;
    // loading fetches the text and converts it back. False (the value left
    // unchanged) when SerializeText fails.
    virtual bool Serialize(const std::string& name, double& value);
    virtual bool Serialize(const std::string& name, float& value);
    virtual bool Serialize(const std::string& name, uint64_t& value);
    virtual bool Serialize(const std::string& name, uint32_t& value);
    virtual bool Serialize(const std::string& name, uint16_t& value);
    virtual bool Serialize(const std::string& name, uint8_t& value);
    virtual bool Serialize(const std::string& name, int64_t& value);
    virtual bool Serialize(const std::string& name, int32_t& value);
    virtual bool Serialize(const std::string& name, int16_t& value);
    virtual bool Serialize(const std::string& name, int8_t& value);
    virtual bool Serialize(const std::string& name, bool& value);
    bool Serialize(const std::string& name, std::string& value) { return SerializeText(name, value); }

    // Named forms of the typed exchange.
    bool SerializeDouble(const std::string& name, double& v) { return Serialize(name, v); }
    bool SerializeFloat(const std::string& name, float& v) { return Serialize(name, v); }
    bool SerializeUInt64(const std::string& name, uint64_t& v) { return Serialize(name, v); }
    bool SerializeUInt32(const std::string& name, uint32_t& v) { return Serialize(name, v); }
    bool SerializeUInt(const std::string& name, uint32_t& v) { return Serialize(name, v); }
    bool SerializeUInt16(const std::string& name, uint16_t& v) { return Serialize(name, v); }
    bool SerializeUInt8(const std::string& name, uint8_t& v) { return Serialize(name, v); }
    bool SerializeInt64(const std::string& name, int64_t& v) { return Serialize(name, v); }
    bool SerializeInt32(const std::string& name, int32_t& v) { return Serialize(name, v); }
    bool SerializeInt16(const std::string& name, int16_t& v) { return Serialize(name, v); }
    bool SerializeInt8(const std::string& name, int8_t& v) { return Serialize(name, v); }
    bool SerializeBool(const std::string& name, bool& v) { return Serialize(name, v); }

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }
    void SetStoring(bool storing) { m_bStoring = storing; }
    CLog* GetLog() const { return m_pLog; }
    void SetLog(CLog* log) { m_pLog = log; }

    // The trace log (null: no tracing) and the direction (true: the archive
    // receives values). Callers set the flag before the first exchange.
    CLog* m_pLog = nullptr;
    bool m_bStoring = false;

protected:
    CArchive() = default;
    // Writes "name = value" to the trace log, when there is one.
    void TraceValue(const std::string& name, const std::string& value) const;
};

// Opens a named section for its lifetime (nothing without an archive); the
// section is closed on every way out of the serialising routine.
class CArchiveSection : public CNonCopyable {
public:
    CArchiveSection(CArchive* archive, std::string name);
    ~CArchiveSection();
    CArchive* GetArchive() const { return m_pArchive; }
    const std::string& GetName() const { return m_strName; }

private:
    CArchive* m_pArchive;
    std::string m_strName;
};
using CArchiveBlock = CArchiveSection;

// The archive's exchange of the value, or false without an archive.
template <class T>
bool SerializeNullSafe(CArchive* archive, const std::string& name, T& value) {
    return archive ? archive->Serialize(name, value) : false;
}

// Opens the section name and runs fn(archive, object) inside it; false
// without an archive.
template <class T, class Fn>
bool SerializeBlock(CArchive* archive, const std::string& name, T& object, Fn&& fn) {
    if (!archive) return false;
    CArchiveSection section(archive, name);
    return fn(archive, object);
}

// A vector member: a section under the member's name holding "size" (the
// element count) and then the elements "_0", "_1" ... in order. Loading
// empties the vector and reads "size" elements; a failing "size" or element
// ends with false.
template <class T>
bool SerializeVector(CArchive* archive, const std::string& name, std::vector<T>& values) {
    if (!archive) return false;
    CArchiveSection section(archive, name);
    uint32_t size = static_cast<uint32_t>(values.size());
    if (!archive->Serialize("size", size)) return false;
    if (archive->IsStoring()) {
        for (uint32_t i = 0; i < size; ++i)
            if (!archive->Serialize("_" + std::to_string(i), values[i])) return false;
        return true;
    }
    // Elements are added one by one, so a corrupt count fails at the first
    // missing element instead of allocating it all up front.
    values.clear();
    values.reserve(size < 4096 ? size : 4096);
    for (uint32_t i = 0; i < size; ++i) {
        T element{};
        if (!archive->Serialize("_" + std::to_string(i), element)) return false;
        values.push_back(element);
    }
    return true;
}

} // namespace Sdk
