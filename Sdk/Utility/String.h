#pragma once
// String helpers of the kit: replacing, case changes, slices, searches,
// prefix/suffix tests, trimming and small formatting helpers.
//
// Case-insensitive operations compare single bytes after the C locale's
// tolower, so only ASCII letters fold; other bytes (UTF-8 included) compare
// as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "Sdk/Common/StrFormat.h"

namespace Sdk {

// ---------------------------------------------------------------------------
// Formatting

// Sdk::StrFormat(format, ...) -> new string comes from StrFormat.h.
// This form formats into `out` and returns it.
std::string& StrFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats one int ("%+d" ...) into `out` and returns it.
std::string& StrFormatInt(int value, const char* format, std::string& out);

// Implementation detail of FormatStringOneArg.
template <class T>
std::string StrFormatOneArgImpl(const char* format, T value) {
    if (!format) return std::string();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return StrFormat(format, value);
#pragma GCC diagnostic pop
}

// printf-style formatting with one argument. A std::string argument is
// passed as its characters.
template <class T>
std::string FormatStringOneArg(const char* format, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<std::decay_t<T>>) {
        const std::string text{std::string_view(value)};
        return StrFormatOneArgImpl(format, text.c_str());
    } else {
        return StrFormatOneArgImpl(format, value);
    }
}
// The same into `out`, which is returned.
template <class T>
std::string& FormatStringOneArg(const char* format, const T& value, std::string& out) {
    out = FormatStringOneArg(format, value);
    return out;
}
// The (value, format, out) order of some callers, for numbers.
template <class T>
    requires std::is_arithmetic_v<T>
std::string& FormatStringOneArg(T value, const char* format, std::string& out) {
    out = FormatStringOneArg(format, value);
    return out;
}

// Signed decimal text of an int ("-12", "0", "345").
std::string IntToString(int value);
std::string& IntToString(int value, std::string& out);
// Decimal text of an unsigned 16-bit value, without sign or leading zeros.
std::string ToStringUInt16(uint16_t value);

// ---------------------------------------------------------------------------
// Changing a string in place

// Replaces every occurrence of `find` by `replacement`, scanning left to right
// and resuming behind each inserted replacement (inserted text is not searched
// again). Case-sensitive; an empty (or null) `find` changes nothing.
// Returns the number of replacements.
int StrReplace(std::string& text, std::string_view find, std::string_view replacement);
int StrReplace(std::string& text, const char* find, const char* replacement);

// Every character to upper / lower case (single byte, C locale). Returns `text`.
std::string& StrToUpper(std::string& text);
std::string& StrToLower(std::string& text);

// Removes the leading / trailing characters that belong to the set. Returns `text`.
std::string& StrTrimLeft(std::string& text, std::string_view set);
std::string& StrTrimRight(std::string& text, std::string_view set);
// Removes the leading / trailing run of one character. Returns `text`.
std::string& StrTrimLeft(std::string& text, char c);
std::string& StrTrimRight(std::string& text, char c);
// A copy without the leading and trailing characters that belong to the set.
std::string StrTrimCopy(std::string_view text, std::string_view set);
// Set forms under their short names.
std::string& TrimLeft(std::string& text, std::string_view set);
std::string& TrimRight(std::string& text, std::string_view set);
// One-character forms; the pointer forms do nothing for a null string.
void TrimLeftChar(std::string& text, char c);
void TrimRightChar(std::string& text, char c);
void TrimLeftChar(std::string* text, char c);
void TrimRightChar(std::string* text, char c);
// Removes the trailing run of characters of a zero-terminated set; returns the
// number of characters removed (0 for a null string or set).
int TrimRightChars(std::string* text, const char* set);
int TrimRightChars(std::string& text, const char* set);

// ---------------------------------------------------------------------------
// Slices (counts below 0 count as 0)

// The first / last n characters (the whole text when shorter).
std::string StrLeft(const std::string& text, int n);
std::string StrRight(const std::string& text, int n);
// `length` characters from `start` (start clamped to the text; a negative
// length takes the rest of the text).
std::string StrSub(const std::string& text, int start, int length = -1);
// Forms writing into `out` (returned).
std::string& StrLeft(std::string& out, const std::string& text, int n);
std::string& StrRight(std::string& out, const std::string& text, int n);
std::string& StrSub(std::string& out, const std::string& text, int start, int length);

// ---------------------------------------------------------------------------
// Searching

// Index of the first `c` at or after `start` (a negative start counts as 0),
// -1 when the start is not below the length or no occurrence follows.
int StrFind(const std::string& text, char c, int start = 0);
// Index of the last `c`, -1 when absent.
int StrFindLast(const std::string& text, char c);
// Position of `part` in `text`, both compared lower-cased; npos when absent.
// An empty part is found at 0.
size_t StrFindNoCase(std::string_view text, std::string_view part);
// The same as an int index, -1 when absent.
int StrIndexNoCase(std::string_view text, std::string_view part);

// ---------------------------------------------------------------------------
// Tests and comparisons (false when the text is shorter than the part)

bool StrStartsWith(std::string_view text, std::string_view prefix);
bool StrStartsWithNoCase(std::string_view text, std::string_view prefix);
inline bool StrBeginsWithNoCase(std::string_view text, std::string_view prefix) {
    return StrStartsWithNoCase(text, prefix);
}
bool StrEndsWith(std::string_view text, std::string_view suffix);
inline bool EndsWith(std::string_view text, std::string_view suffix) { return StrEndsWith(text, suffix); }
bool StrEndsWithNoCase(std::string_view text, std::string_view suffix);

// Same length and same characters; false for a null text.
bool StrEqualsCStr(const std::string& text, const char* cstr);
// Equal ignoring case; false for a null text.
bool IsEqualNoCase(const std::string& text, const char* cstr);

// Equal ignoring case.
bool StrEqualNoCase(std::string_view a, std::string_view b);
// Three-way comparison of the lower-cased bytes (unsigned): <0, 0, >0.
int StrCompareNoCase(std::string_view a, std::string_view b);

// Ordering for maps and sets keyed by text without regard to case.
struct CLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return StrCompareNoCase(a, b) < 0; }
};

// Lower-cased copy.
std::string StrLowerCopy(std::string_view text);

// ---------------------------------------------------------------------------
// Encoding

// The text without a leading UTF-8 byte-order mark (EF BB BF), if it has one.
std::string_view StrSkipUtf8Bom(std::string_view text);

// Converts wide text to the program's multibyte encoding (UTF-8). Code points
// that cannot be encoded become U+FFFD. Returns `out`.
std::string& WideToString(std::wstring_view wide, std::string& out);
std::string& WideToString(const wchar_t* wide, std::string& out);
std::string WideToString(std::wstring_view wide);

} // namespace Sdk
