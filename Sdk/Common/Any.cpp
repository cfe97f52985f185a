#include "Sdk/Common/Any.h"
#include "Sdk/Common/ListParse.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Sdk {

CAny::CAny(CAny&& other) noexcept : m_value(other.m_value), m_iTag(other.m_iTag) {
    other.m_iTag = TAG_INT32;
    other.m_value.i64 = 0;
}

CAny& CAny::operator=(CAny&& other) noexcept {
    if (this != &other) {
        FreeText();
        m_value = other.m_value;
        m_iTag = other.m_iTag;
        other.m_iTag = TAG_INT32;
        other.m_value.i64 = 0;
    }
    return *this;
}

void CAny::FreeText() {
    if (m_iTag == TAG_STRING) {
        delete[] m_value.m_text.pText;
        m_value.m_text.pText = nullptr;
        m_value.m_text.uCapacity = 0;
    }
}

#define SDK_ANY_SETTER(Name, Type, Field, Tag) \
    bool CAny::Name(Type v) {                  \
        FreeText();                            \
        m_value.Field = v;                     \
        m_iTag = Tag;                          \
        return true;                           \
    }
SDK_ANY_SETTER(SetInt8, int8_t, i8, TAG_INT8)
SDK_ANY_SETTER(SetInt16, int16_t, i16, TAG_INT16)
SDK_ANY_SETTER(SetInt32, int32_t, i32, TAG_INT32)
SDK_ANY_SETTER(SetInt64, int64_t, i64, TAG_INT64)
SDK_ANY_SETTER(SetUInt8, uint8_t, u8, TAG_UINT8)
SDK_ANY_SETTER(SetUInt16, uint16_t, u16, TAG_UINT16)
SDK_ANY_SETTER(SetUInt32, uint32_t, u32, TAG_UINT32)
SDK_ANY_SETTER(SetUInt64, uint64_t, u64, TAG_UINT64)
SDK_ANY_SETTER(SetFloat, float, f, TAG_FLOAT)
SDK_ANY_SETTER(SetDouble, double, d, TAG_DOUBLE)
#undef SDK_ANY_SETTER

bool CAny::SetBool(bool v) {
    FreeText();
    m_value.b = v ? 1 : 0;
    m_iTag = TAG_BOOL;
    return true;
}

bool CAny::SetText(const char* text) {
    if (m_iTag != TAG_STRING) {
        m_value.m_text.pText = nullptr;
        m_value.m_text.uCapacity = 0;
    }
    const size_t len = text ? std::strlen(text) : 0;
    const uint32_t needed = static_cast<uint32_t>(len + 1);
    // The text may live inside our own buffer (SetText(GetText())): copy it first.
    std::string copy(text ? text : "", len);
    if (m_value.m_text.uCapacity < needed) {
        delete[] m_value.m_text.pText;
        m_value.m_text.pText = new char[needed];
        m_value.m_text.uCapacity = needed;
    }
    std::memcpy(m_value.m_text.pText, copy.data(), len);
    std::memset(m_value.m_text.pText + len, 0, m_value.m_text.uCapacity - len);
    m_iTag = TAG_STRING;
    return true;
}

void CAny::Assign(const CAny& source) {
    if (&source == this) return;
    switch (source.m_iTag) {
    case TAG_INT8: SetInt8(source.m_value.i8); break;
    case TAG_INT16: SetInt16(source.m_value.i16); break;
    case TAG_INT32: SetInt32(source.m_value.i32); break;
    case TAG_INT64: SetInt64(source.m_value.i64); break;
    case TAG_UINT8: SetUInt8(source.m_value.u8); break;
    case TAG_UINT16: SetUInt16(source.m_value.u16); break;
    case TAG_UINT32: SetUInt32(source.m_value.u32); break;
    case TAG_UINT64: SetUInt64(source.m_value.u64); break;
    case TAG_FLOAT: SetFloat(source.m_value.f); break;
    case TAG_DOUBLE: SetDouble(source.m_value.d); break;
    case TAG_BOOL: SetBool(source.m_value.b != 0); break;
    case TAG_STRING: SetText(source.m_value.m_text.pText); break;
    default: break;
    }
}

void CAny::Reset() {
    FreeText();
    m_value.i64 = 0;
    m_iTag = TAG_INT32;
}

// ---------------------------------------------------------------- parsing

static const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    return p;
}

namespace {

// The decimal at the start of a text as the C library reads it: leading
// white space, an optional sign, digits up to the first other character.
struct SDecimal {
    bool bNegative = false;
    bool bOverflow = false; // the digits exceed 64 bits
    uint64_t uMagnitude = 0;
};

SDecimal ScanDecimal(const char* p) {
    SDecimal d;
    p = SkipBlanks(p);
    if (*p == '+' || *p == '-') d.bNegative = (*p++ == '-');
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (d.uMagnitude > (UINT64_MAX - digit) / 10) d.bOverflow = true;
        else if (!d.bOverflow) d.uMagnitude = d.uMagnitude * 10 + digit;
    }
    return d;
}

} // namespace

int64_t CAny::ParseInt64(const char* text) {
    if (!text) return 0;
    const SDecimal d = ScanDecimal(text);
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
    if (d.bNegative) return d.bOverflow || d.uMagnitude > kLimit ? INT64_MIN : -static_cast<int64_t>(d.uMagnitude);
    return d.bOverflow || d.uMagnitude > kLimit ? INT64_MAX : static_cast<int64_t>(d.uMagnitude);
}

uint64_t CAny::ParseUInt64(const char* text) {
    if (!text) return 0;
    const SDecimal d = ScanDecimal(text);
    if (d.bOverflow) return d.bNegative ? 0 : UINT64_MAX;
    return d.bNegative ? ~d.uMagnitude + 1 : d.uMagnitude;
}

int32_t CAny::ParseInt32(const char* text) {
    // As the C library's atoi on this platform: a long conversion narrowed to int.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ParseInt64(text))));
}

double CAny::ParseDouble(const char* text) {
    if (!text) return 0.0;
    const char* p = SkipBlanks(text);
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    // Hexadecimal forms are not numbers here: "0x10" reads as 0.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return 0.0;
    return std::strtod(p, nullptr);
}

std::string CAny::FormatDouble(double value) {
    if (std::isnan(value) || std::isinf(value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", value);
        return buf;
    }
    if (value == 0.0) return std::signbit(value) ? "-0." : "0.";
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.31e", value);
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    auto stripZeros = [](std::string s) {
        const size_t dot = s.find('.');
        if (dot == std::string::npos) return s + ".";
        size_t end = s.size();
        while (end > dot + 1 && s[end - 1] == '0') --end;
        s.resize(end);
        return s;
    };
    if (exponent >= -1 && exponent <= 31) {
        char fixed[128];
        std::snprintf(fixed, sizeof fixed, "%.*f", 31 - exponent, value);
        return stripZeros(fixed);
    }
    std::string mantissa(sci, e ? static_cast<size_t>(e - sci) : std::strlen(sci));
    return stripZeros(mantissa) + (e ? std::string(e) : std::string());
}

// ---------------------------------------------------------------- text form

void CAny::ToString(std::string& out) const {
    char buf[48];
    switch (m_iTag) {
    case TAG_INT8: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(m_value.i8)); break;
    case TAG_INT16: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(m_value.i16)); break;
    case TAG_INT32: std::snprintf(buf, sizeof buf, "%d", m_value.i32); break;
    case TAG_INT64: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_value.i64)); break;
    case TAG_UINT8: std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(m_value.u8)); break;
    case TAG_UINT16: std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(m_value.u16)); break;
    case TAG_UINT32: std::snprintf(buf, sizeof buf, "%d", static_cast<int32_t>(m_value.u32)); break;
    case TAG_UINT64: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(m_value.u64)); break;
    case TAG_FLOAT: out = FormatDouble(static_cast<double>(m_value.f)); return;
    case TAG_DOUBLE: out = FormatDouble(m_value.d); return;
    case TAG_BOOL: out = m_value.b ? "1" : "0"; return;
    case TAG_STRING: out.assign(m_value.m_text.pText ? m_value.m_text.pText : ""); return;
    default: return; // unknown tag: out is left alone
    }
    out.assign(buf);
}

bool CAny::GetStringIfString(std::string& out) const {
    if (m_iTag != TAG_STRING) return false;
    out.assign(m_value.m_text.pText ? m_value.m_text.pText : "");
    return true;
}

bool CAny::operator==(const CAny& other) const {
    if (m_iTag != other.m_iTag) return false;
    return GetAsString() == other.GetAsString();
}

// ---------------------------------------------------------------- getters

template <class T>
void CAny::GetIntegral(T& out, int32_t tag, bool wide) const {
    if (m_iTag < TAG_INT8 || m_iTag > TAG_STRING) return;
    if (m_iTag == tag) {
        std::memcpy(&out, &m_value, sizeof(T));
        return;
    }
    std::string text;
    const char* p;
    if (m_iTag == TAG_STRING) {
        p = m_value.m_text.pText ? m_value.m_text.pText : "";
    } else {
        ToString(text);
        p = text.c_str();
    }
    if (wide) out = static_cast<T>(ParseInt64(p));
    else out = static_cast<T>(ParseInt32(p));
}

void CAny::GetUInt64(uint64_t& out) const {
    // An unsigned 32-bit value keeps its number (its text form is the signed
    // one, which would sign-extend 4294967295 to 2^64 - 1), and a text above
    // the signed 64-bit range reads in full.
    if (m_iTag == TAG_UINT32) { out = m_value.u32; return; }
    if (m_iTag == TAG_STRING) { out = ParseUInt64(m_value.m_text.pText ? m_value.m_text.pText : ""); return; }
    GetIntegral(out, TAG_UINT64, true);
}

void CAny::GetInt8(int8_t& out) const { GetIntegral(out, TAG_INT8, false); }
void CAny::GetInt16(int16_t& out) const { GetIntegral(out, TAG_INT16, false); }
void CAny::GetInt32(int32_t& out) const { GetIntegral(out, TAG_INT32, false); }
void CAny::GetInt64(int64_t& out) const { GetIntegral(out, TAG_INT64, true); }
void CAny::GetUInt8(uint8_t& out) const { GetIntegral(out, TAG_UINT8, false); }
void CAny::GetUInt16(uint16_t& out) const { GetIntegral(out, TAG_UINT16, false); }
void CAny::GetUInt32(uint32_t& out) const { GetIntegral(out, TAG_UINT32, false); }

void CAny::GetFloat(float& out) const {
    if (m_iTag == TAG_FLOAT) { out = m_value.f; return; }
    double d = 0;
    GetDouble(d);
    if (m_iTag >= TAG_INT8 && m_iTag <= TAG_STRING) out = static_cast<float>(d);
}

void CAny::GetDouble(double& out) const {
    if (m_iTag == TAG_DOUBLE) { out = m_value.d; return; }
    if (m_iTag < TAG_INT8 || m_iTag > TAG_STRING) return;
    if (m_iTag == TAG_STRING) { out = ParseDouble(m_value.m_text.pText ? m_value.m_text.pText : ""); return; }
    std::string text;
    ToString(text);
    out = ParseDouble(text.c_str());
}

bool CAny::GetBool(bool& out) const {
    if (m_iTag == TAG_BOOL) { out = m_value.b != 0; return out; }
    if (m_iTag < TAG_INT8 || m_iTag > TAG_STRING) return out;
    if (m_iTag == TAG_STRING) {
        out = ParseInt32(m_value.m_text.pText ? m_value.m_text.pText : "") != 0;
        return out;
    }
    std::string text;
    ToString(text);
    out = ParseInt32(text.c_str()) != 0;
    return out;
}

// ---------------------------------------------------------------- pairs

// The two pieces of "(a,b)" as the pair readers cut them.
static void CutPair(const std::string& t, std::string& first, std::string& second) {
    const long n = static_cast<long>(t.size());
    auto find = [&](char c, long start) -> long {
        if (start < 0) start = 0;
        if (start >= n) return -1;
        const size_t pos = t.find(c, static_cast<size_t>(start));
        return pos == std::string::npos ? -1 : static_cast<long>(pos);
    };
    auto piece = [&](long start, long count) -> std::string {
        if (n == 0) return std::string();
        size_t s = static_cast<size_t>(start);
        if (s >= static_cast<size_t>(n)) s = static_cast<size_t>(n - 1);
        size_t c = static_cast<size_t>(count); // a negative count wraps to "up to the end"
        return t.substr(s, c);
    };
    const long a = find('(', 0);
    const long b = find(',', a + 1);
    const long c = find(')', b + 1);
    first = piece(a + 1, b - a - 1);
    second = piece(b + 1, c - b - 1);
}

void CAny::GetIntPair(std::pair<int32_t, int32_t>& out) const {
    std::string text, a, b;
    ToString(text);
    CutPair(text, a, b);
    out.first = ParseInt32(a.c_str());
    out.second = ParseInt32(b.c_str());
}

void CAny::GetFloatPair(std::pair<float, float>& out) const {
    std::string text, a, b;
    ToString(text);
    CutPair(text, a, b);
    out.first = static_cast<float>(ParseDouble(a.c_str()));
    out.second = static_cast<float>(ParseDouble(b.c_str()));
}

void CAny::ToList(std::vector<std::string>& out) const {
    std::string text;
    ToString(text);
    ParseNestedList(text, 0, out);
}

namespace {

// The list of the value's text form into out; without a list out is unchanged.
template <class TContainer>
void ReadListOfAny(const CAny& value, TContainer& out) {
    std::string text;
    value.ToString(text);
    TContainer items;
    if (!FromString(text, items)) return;
    out = std::move(items);
}

} // namespace

void CAny::GetIntList(std::vector<int32_t>& out) const { ReadListOfAny(*this, out); }
void CAny::GetIntList(std::list<int32_t>& out) const { ReadListOfAny(*this, out); }
void CAny::GetByteVector(std::vector<uint8_t>& out) const { ReadListOfAny(*this, out); }

// ---------------------------------------------------------------- lists

size_t FindTopLevelSeparator(const char* text, size_t from, size_t to) {
    if (!text || from >= to) return std::string::npos;
    size_t i = from;
    while (i < to && text[i] != '\0') {
        if (text[i] == '(') {
            // Skip the group up to its matching ")" (or the end of the range).
            int depth = 1;
            while (depth > 0) {
                ++i;
                if (i >= to || text[i] == '\0') return std::string::npos;
                if (text[i] == '(') ++depth;
                else if (text[i] == ')') --depth;
            }
        } else if (text[i] == ',') {
            return i;
        }
        ++i;
    }
    return std::string::npos;
}

namespace {

// Position of the ")" closing the "(" at b, or the text's length when it never closes.
size_t FindClosing(const char* text, size_t b, size_t length) {
    int depth = 1;
    size_t e = b + 1;
    while (e < length) {
        if (text[e] == '(') ++depth;
        else if (text[e] == ')' && --depth == 0) break;
        ++e;
    }
    return e;
}

// The first list at or after pos: the text's length, its "(" at b and its
// close at e (the length when it never closes). False without a "(".
bool FindListAt(const char* text, size_t pos, size_t& length, size_t& b, size_t& e) {
    if (!text) return false;
    length = std::strlen(text);
    if (pos >= length) return false;
    const char* open = std::strchr(text + pos, '(');
    if (!open) return false;
    b = static_cast<size_t>(open - text);
    e = FindClosing(text, b, length);
    return true;
}

// Calls item(from, to) for every top-level item of the list between the "("
// at b and its close e.
template <class TItem>
void ForEachItemBetween(const char* text, size_t b, size_t e, TItem&& item) {
    size_t start = b + 1;
    for (;;) {
        const size_t sep = FindTopLevelSeparator(text, start, e);
        if (sep == std::string::npos) {
            item(start, e);
            return;
        }
        item(start, sep);
        start = sep + 1;
    }
}

template <class Sink>
bool ParseSubLists(const char* text, size_t& pos, Sink&& sink) {
    const size_t length = std::strlen(text);
    size_t p = pos;
    while (p < length && text[p] != '(') ++p;
    if (p >= length) return false;
    ++p;
    size_t k = 0;
    for (;;) {
        if (p >= length) return false; // the outer list never closes
        if (text[p] == '(') {
            std::vector<std::string> items;
            const size_t start = p;
            if (!ParseNestedList(text, p, items)) return false;
            if (p == start) p = start + 2; // "()": an empty sub-list
            if (!sink(k++, std::move(items))) return false;
            continue;
        }
        if (text[p] == ')') {
            pos = p + 1;
            return true;
        }
        ++p; // a separator, or an item that is not a list
    }
}

} // namespace

bool ParseNestedList(const char* text, size_t& pos, std::vector<std::string>& out) {
    size_t length = 0, b = 0, e = 0;
    if (!FindListAt(text, pos, length, b, e)) return false;
    if (e == b + 1) { // "()": nothing, but the position moves on
        pos = e + 1;
        return true;
    }
    out.clear();
    if (text[b + 1] == '(') {
        size_t p = b;
        std::vector<std::vector<std::string>> lists;
        if (!ParseNestedListItems(text, p, lists)) return false;
        for (const std::vector<std::string>& list : lists) {
            std::string joined = "(";
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) joined += ',';
                joined += list[i];
            }
            joined += ')';
            out.push_back(std::move(joined));
        }
        pos = p;
        return true;
    }
    ForEachItemBetween(text, b, e, [&](size_t from, size_t to) { out.emplace_back(text + from, to - from); });
    pos = e < length ? e + 1 : length;
    return true;
}

bool ParseNestedListItems(const char* text, size_t& pos, std::vector<std::vector<std::string>>& out) {
    if (!text) return false;
    out.clear();
    return ParseSubLists(text, pos, [&](size_t, std::vector<std::string>&& items) {
        out.push_back(std::move(items));
        return true;
    });
}

bool ParseNestedListInto(const char* text, size_t& pos, std::vector<std::vector<std::string>>& inOut) {
    if (!text) return false;
    return ParseSubLists(text, pos, [&](size_t k, std::vector<std::string>&& items) {
        if (k >= inOut.size()) return false;
        inOut[k] = std::move(items);
        return true;
    });
}

bool ParseNestedList(const std::string& text, size_t pos, std::vector<std::string>& out) {
    return ParseNestedList(text.c_str(), pos, out);
}

bool ParseNestedList(const std::string& text, std::vector<std::string>& out) {
    size_t pos = 0;
    return ParseNestedList(text.c_str(), pos, out);
}

bool ParseNestedListItems(const std::string& text, std::vector<std::vector<std::string>>& out) {
    size_t pos = 0;
    return ParseNestedListItems(text.c_str(), pos, out);
}

// ---------------------------------------------------------------- flat number lists

namespace {

// Calls item(begin, end, nested) for every item of the first list at or
// after pos and moves pos behind it; false when there is no "(". nested: the
// list's first character is itself "(" (a list of groups).
template <class TItem>
bool ForEachListItem(const char* text, size_t& pos, TItem&& item) {
    size_t length = 0, b = 0, e = 0;
    if (!FindListAt(text, pos, length, b, e)) return false;
    const bool nested = e > b + 1 && text[b + 1] == '(';
    if (e > b + 1) ForEachItemBetween(text, b, e, [&](size_t from, size_t to) { item(from, to, nested); });
    pos = e < length ? e + 1 : length;
    return true;
}

// The number of one item: its leading number; in a list of groups, a group
// item gives the first number of the group (an empty group gives 0).
int32_t ListItemToInt(const char* text, size_t begin, size_t end, bool nested) {
    const std::string item(text + begin, end - begin);
    if (nested && !item.empty() && item[0] == '(') {
        std::vector<int32_t> inner;
        size_t pos = 0;
        ParseList(item.c_str(), pos, inner);
        return inner.empty() ? 0 : inner.front();
    }
    return CAny::ParseInt32(item.c_str());
}

} // namespace

bool ParseList(const char* text, size_t& pos, std::vector<int32_t>& out) {
    return ForEachListItem(text, pos, [&](size_t b, size_t e, bool n) { out.push_back(ListItemToInt(text, b, e, n)); });
}

bool ParseList(const char* text, size_t& pos, std::list<int32_t>& out) {
    return ForEachListItem(text, pos, [&](size_t b, size_t e, bool n) { out.push_back(ListItemToInt(text, b, e, n)); });
}

bool ParseList(const char* text, size_t& pos, std::vector<uint8_t>& out) {
    return ForEachListItem(text, pos, [&](size_t b, size_t e, bool n) {
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(ListItemToInt(text, b, e, n)) & 0xFFu));
    });
}

bool ParseList(const char* text, size_t& pos, int32_t* out, size_t capacity, size_t* written) {
    size_t count = 0;
    const bool found = ForEachListItem(text, pos, [&](size_t b, size_t e, bool n) {
        if (out && count < capacity) out[count++] = ListItemToInt(text, b, e, n);
    });
    if (written) *written = count;
    return found;
}

bool ParseList(const char* text, size_t& pos, float* out, size_t capacity, size_t* written) {
    size_t count = 0;
    const bool found = ForEachListItem(text, pos, [&](size_t b, size_t e, bool) {
        if (out && count < capacity)
            out[count++] = static_cast<float>(CAny::ParseDouble(std::string(text + b, e - b).c_str()));
    });
    if (written) *written = count;
    return found;
}

bool FromString(const std::string& text, std::vector<int32_t>& out) {
    size_t pos = 0;
    return ParseList(text.c_str(), pos, out);
}

bool FromString(const std::string& text, std::list<int32_t>& out) {
    size_t pos = 0;
    return ParseList(text.c_str(), pos, out);
}

bool FromString(const std::string& text, std::vector<uint8_t>& out) {
    size_t pos = 0;
    return ParseList(text.c_str(), pos, out);
}

bool FromString(const std::string& text, float* out, size_t capacity, size_t* written) {
    size_t pos = 0;
    return ParseList(text.c_str(), pos, out, capacity, written);
}

bool FromStringValue(const CAny& value, std::vector<int32_t>& out) {
    if (!value.IsString()) return false;
    std::string text;
    value.ToString(text);
    return FromString(text, out);
}

bool FromStringValue(const CAny& value, std::list<int32_t>& out) {
    if (!value.IsString()) return false;
    std::string text;
    value.ToString(text);
    return FromString(text, out);
}

} // namespace Sdk
