#include "Sdk/Utility/String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

namespace Sdk {

namespace {

inline char LowerChar(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

inline bool EqualNoCase(char a, char b) { return LowerChar(a) == LowerChar(b); }

bool RangeEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!EqualNoCase(a[i], b[i])) return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Formatting

std::string& StrFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    out = StrFormatV(format, args);
    va_end(args);
    return out;
}

std::string& StrFormatInt(int value, const char* format, std::string& out) {
    out = StrFormatOneArgImpl(format, value);
    return out;
}

std::string IntToString(int value) { return std::to_string(value); }

std::string& IntToString(int value, std::string& out) {
    out = std::to_string(value);
    return out;
}

std::string ToStringUInt16(uint16_t value) { return std::to_string(static_cast<unsigned>(value)); }

// ---------------------------------------------------------------------------
// Changing a string in place

int StrReplace(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        pos += replacement.size();
        ++count;
    }
    return count;
}

int StrReplace(std::string& text, const char* find, const char* replacement) {
    if (!find) return 0;
    return StrReplace(text, std::string_view(find), replacement ? std::string_view(replacement) : std::string_view());
}

std::string& StrToUpper(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string& StrToLower(std::string& text) {
    for (char& c : text) c = LowerChar(c);
    return text;
}

std::string& StrTrimLeft(std::string& text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

std::string& StrTrimRight(std::string& text, std::string_view set) {
    const size_t last = text.find_last_not_of(set);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string StrTrimCopy(std::string_view text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(set) - first + 1));
}

std::string& StrTrimLeft(std::string& text, char c) { return StrTrimLeft(text, std::string_view(&c, 1)); }
std::string& StrTrimRight(std::string& text, char c) { return StrTrimRight(text, std::string_view(&c, 1)); }

std::string& TrimLeft(std::string& text, std::string_view set) { return StrTrimLeft(text, set); }
std::string& TrimRight(std::string& text, std::string_view set) { return StrTrimRight(text, set); }

void TrimLeftChar(std::string& text, char c) { StrTrimLeft(text, c); }
void TrimRightChar(std::string& text, char c) { StrTrimRight(text, c); }

void TrimLeftChar(std::string* text, char c) {
    if (text) StrTrimLeft(*text, c);
}

void TrimRightChar(std::string* text, char c) {
    if (text) StrTrimRight(*text, c);
}

int TrimRightChars(std::string* text, const char* set) {
    if (!text || !set) return 0;
    const size_t before = text->size();
    StrTrimRight(*text, std::string_view(set));
    return static_cast<int>(before - text->size());
}

int TrimRightChars(std::string& text, const char* set) { return TrimRightChars(&text, set); }

// ---------------------------------------------------------------------------
// Slices

std::string StrLeft(const std::string& text, int n) {
    if (n <= 0) return std::string();
    return text.substr(0, static_cast<size_t>(n));
}

std::string StrRight(const std::string& text, int n) {
    if (n <= 0) return std::string();
    const size_t count = std::min(text.size(), static_cast<size_t>(n));
    return text.substr(text.size() - count);
}

std::string StrSub(const std::string& text, int start, int length) {
    const size_t from = std::min(text.size(), static_cast<size_t>(std::max(start, 0)));
    if (length < 0) return text.substr(from);
    return text.substr(from, static_cast<size_t>(length));
}

std::string& StrLeft(std::string& out, const std::string& text, int n) {
    out = StrLeft(text, n);
    return out;
}

std::string& StrRight(std::string& out, const std::string& text, int n) {
    out = StrRight(text, n);
    return out;
}

std::string& StrSub(std::string& out, const std::string& text, int start, int length) {
    out = StrSub(text, start, length);
    return out;
}

// ---------------------------------------------------------------------------
// Searching

int StrFind(const std::string& text, char c, int start) {
    const size_t from = static_cast<size_t>(std::max(start, 0));
    if (from >= text.size()) return -1;
    const size_t pos = text.find(c, from);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int StrFindLast(const std::string& text, char c) {
    const size_t pos = text.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

size_t StrFindNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return std::string::npos;
    const size_t last = text.size() - part.size();
    for (size_t i = 0; i <= last; ++i) {
        if (RangeEqualNoCase(text.substr(i, part.size()), part)) return i;
    }
    return std::string::npos;
}

int StrIndexNoCase(std::string_view text, std::string_view part) {
    const size_t pos = StrFindNoCase(text, part);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// ---------------------------------------------------------------------------
// Tests and comparisons

bool StrStartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool StrStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && RangeEqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool StrEndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool StrEndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && RangeEqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool StrEqualsCStr(const std::string& text, const char* cstr) {
    return cstr != nullptr && std::string_view(text) == std::string_view(cstr);
}

bool IsEqualNoCase(const std::string& text, const char* cstr) {
    return cstr != nullptr && RangeEqualNoCase(text, cstr);
}

bool StrEqualNoCase(std::string_view a, std::string_view b) { return RangeEqualNoCase(a, b); }

int StrCompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(LowerChar(a[i]));
        const unsigned char cb = static_cast<unsigned char>(LowerChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string StrLowerCopy(std::string_view text) {
    std::string copy(text);
    StrToLower(copy);
    return copy;
}

// ---------------------------------------------------------------------------
// Encoding

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string_view StrSkipUtf8Bom(std::string_view text) {
    if (StrStartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

std::string& WideToString(std::wstring_view wide, std::string& out) {
    out.clear();
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(wide[i]);
        // A UTF-16 surrogate pair (text that came from a 16-bit source).
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
            const uint32_t low = static_cast<uint32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string& WideToString(const wchar_t* wide, std::string& out) {
    if (!wide) {
        out.clear();
        return out;
    }
    return WideToString(std::wstring_view(wide), out);
}

std::string WideToString(std::wstring_view wide) {
    std::string out;
    WideToString(wide, out);
    return out;
}

} // namespace Sdk
