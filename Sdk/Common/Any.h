#pragma once
// Sdk::CAny: the kit's tagged value. One value of one of twelve kinds with a
// text form; every typed getter converts any other kind through that text,
// so a value stored as text reads back as a number and the other way round.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {

class CAny {
public:
    enum ETag : int32_t {
        TAG_INT8 = 0, TAG_INT16 = 1, TAG_INT32 = 2, TAG_INT64 = 3,
        TAG_UINT8 = 4, TAG_UINT16 = 5, TAG_UINT32 = 6, TAG_UINT64 = 7,
        TAG_FLOAT = 8, TAG_DOUBLE = 9, TAG_BOOL = 10, TAG_STRING = 11,
    };

    CAny() = default;
    CAny(const std::string& text) { SetString(text); }
    CAny(const char* text) { SetCString(text); }
    CAny(bool value) { SetBool(value); }
    CAny(int32_t value) { SetInt32(value); }
    CAny(const CAny& other) { Assign(other); }
    CAny(CAny&& other) noexcept;
    ~CAny() { FreeText(); }
    CAny& operator=(const CAny& other) { Assign(other); return *this; }
    CAny& operator=(CAny&& other) noexcept;

    int32_t GetTag() const { return m_iTag; }
    bool IsString() const { return m_iTag == TAG_STRING; }

    // Setters: each frees an owned text first and returns true.
    bool SetInt8(int8_t v);
    bool SetInt16(int16_t v);
    bool SetInt32(int32_t v);
    bool SetInt64(int64_t v);
    bool SetUInt8(uint8_t v);
    bool SetUInt16(uint16_t v);
    bool SetUInt32(uint32_t v);
    bool SetUInt64(uint64_t v);
    bool SetFloat(float v);
    bool SetDouble(double v);
    bool SetBool(bool v);
    bool SetText(const char* text);  // null is the empty text
    bool SetString(const std::string& text) { return SetText(text.c_str()); }
    bool SetFromString(const std::string& text) { return SetText(text.c_str()); }
    bool SetCString(const char* text) { return SetText(text); }
    // Short names used by callers.
    bool SetInt(int32_t v) { return SetInt32(v); }
    bool AssignInt(int32_t v) { return SetInt32(v); }
    bool AssignBool(bool v) { return SetBool(v); }
    void Assign(const CAny& source);
    void Reset();

    // Typed getters: the value converted to the type, written to out.
    void GetInt8(int8_t& out) const;
    void GetInt16(int16_t& out) const;
    void GetInt32(int32_t& out) const;
    void GetInt64(int64_t& out) const;
    void GetUInt8(uint8_t& out) const;
    void GetUInt16(uint16_t& out) const;
    void GetUInt32(uint32_t& out) const;
    void GetUInt64(uint64_t& out) const;
    void GetFloat(float& out) const;
    void GetDouble(double& out) const;
    bool GetBool(bool& out) const;

    int32_t GetInt32() const { int32_t v = 0; GetInt32(v); return v; }
    // The value as an integer, 0 when it gives none.
    int32_t ToInt() const { return GetInt32(); }
    uint32_t GetUInt32() const { uint32_t v = 0; GetUInt32(v); return v; }
    int64_t GetInt64() const { int64_t v = 0; GetInt64(v); return v; }
    float GetFloat() const { float v = 0; GetFloat(v); return v; }
    double GetDouble() const { double v = 0; GetDouble(v); return v; }
    bool GetBool() const { bool v = false; return GetBool(v); }
    bool GetBoolValue() const { return GetBool(); }
    // Sets out to 0, then reads the text form back as an int (12.7 gives 12).
    void GetAsInt(int32_t& out) const { out = 0; GetInt32(out); }

    // Pairs and lists read from the text form: "(a,b)".
    void GetIntPair(std::pair<int32_t, int32_t>& out) const;
    void GetFloatPair(std::pair<float, float>& out) const;
    std::pair<int32_t, int32_t> GetIntPair() const { std::pair<int32_t, int32_t> p; GetIntPair(p); return p; }
    std::pair<float, float> GetFloatPair() const { std::pair<float, float> p; GetFloatPair(p); return p; }
    // The top-level items of the parenthesised list in the text form.
    void ToList(std::vector<std::string>& out) const;
    // Integers of a parenthesised list (each item a leading decimal).
    void GetIntList(std::vector<int32_t>& out) const;
    std::vector<int32_t> GetAsIntVector() const { std::vector<int32_t> v; GetIntList(v); return v; }
    // The same into a linked list, and into bytes (the low 8 bits of each
    // integer). A value without a list leaves out as it was.
    void GetIntList(std::list<int32_t>& out) const;
    void GetByteVector(std::vector<uint8_t>& out) const;

    // Text form.
    void ToString(std::string& out) const;
    void ToStringFwd(std::string& out) const { ToString(out); }
    std::string GetAsString() const { std::string s; ToString(s); return s; }
    std::string ToString() const { return GetAsString(); }
    // Copies a tag-11 value into out (true); any other tag leaves out alone.
    bool GetStringIfString(std::string& out) const;
    // The owned text, or null for other tags.
    const char* GetText() const { return m_iTag == TAG_STRING ? m_value.m_text.pText : nullptr; }
    uint32_t GetTextCapacity() const { return m_iTag == TAG_STRING ? m_value.m_text.uCapacity : 0; }

    bool operator==(const CAny& other) const;

    // Text conversions shared by every reader.
    static int32_t ParseInt32(const char* text);   // as atoi
    static int64_t ParseInt64(const char* text);   // as _atoi64
    // Unsigned: a minus negates modulo 2^64; beyond 64 bits UINT64_MAX (0
    // for a negative number).
    static uint64_t ParseUInt64(const char* text);
    static double ParseDouble(const char* text);   // as atof
    static std::string FormatDouble(double value); // 32 significant digits

private:
    void FreeText();
    template <class T> void GetIntegral(T& out, int32_t tag, bool wide) const;

    union {
        int8_t i8; int16_t i16; int32_t i32; int64_t i64;
        uint8_t u8; uint16_t u16; uint32_t u32; uint64_t u64;
        float f; double d; uint8_t b;
        struct { char* pText; uint32_t uCapacity; } m_text;
    } m_value{.i64 = 0};
    int32_t m_iTag = TAG_INT32;
};

// ---------------------------------------------------------------- lists
// Parenthesised lists: "(" items separated by "," ")"; an item may hold
// parenthesised groups, whose commas do not separate items: "(a,b(x,y),e)"
// has the items "a", "b(x,y)" and "e". Items are kept as written (no trimming).

// Position of the first "," in [from, to) outside any parenthesised group;
// std::string::npos when there is none.
size_t FindTopLevelSeparator(const char* text, size_t from, size_t to);

// Parses the first list that starts at or after pos. False (pos and out
// unchanged) when the text has no "(" there. The empty list "()" gives true
// and leaves pos and out unchanged. Otherwise out is replaced by the items and
// pos moves behind the closing ")" (to the end of a list that never closes).
// A list whose first item is itself a list, "((1,2),(3,4))", gives its
// sub-lists written back as "(1,2)" and "(3,4)".
bool ParseNestedList(const char* text, size_t& pos, std::vector<std::string>& out);
// A list whose items are lists: one vector per sub-list (items that are not
// lists are skipped). False when the outer list never closes.
bool ParseNestedListItems(const char* text, size_t& pos, std::vector<std::vector<std::string>>& out);
// As ParseNestedListItems, but the k-th sub-list replaces inOut[k]; false
// when inOut has no element for a sub-list.
bool ParseNestedListInto(const char* text, size_t& pos, std::vector<std::vector<std::string>>& inOut);

// Convenience forms: the first list at or after pos (0) of a whole string.
bool ParseNestedList(const std::string& text, size_t pos, std::vector<std::string>& out);
bool ParseNestedList(const std::string& text, std::vector<std::string>& out);
bool ParseNestedListItems(const std::string& text, std::vector<std::vector<std::string>>& out);

} // namespace Sdk
