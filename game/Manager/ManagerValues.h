#pragma once
// Range and list values of the managers' configuration and list columns:
// "(" items separated by "," ")". Every reader here goes through the one
// number-list reader, Sdk::ParseList (see Sdk/Common/ListParse.h); these
// forms only add what their callers rely on: the destination is replaced by
// a non-empty list and kept as it was for "()".

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Sdk {
class CArchive;
}

namespace KR {

// The next list at or after cursor into out (see above). False when there is
// no "(" (out and cursor unchanged).
bool ParseIntList(const char* text, size_t& cursor, std::vector<int32_t>& out);
bool ParseIntLinkedList(const char* text, size_t& cursor, std::list<int32_t>& out);
// Each item's integer cut to its low 8 bits.
bool ParseByteList(const char* text, size_t& cursor, std::vector<uint8_t>& out);
// The items as floats into out[0 .. capacity - 1] (the array is not cleared;
// further items are dropped). A list whose first item is a group is refused.
bool ParseFloatArray(const char* text, size_t& cursor, float* out, size_t capacity = 4);
// A new integer list from position 0 of the text.
std::vector<int32_t> ParseIntVector(const std::string& text);

// "(a,b,c,d)", each float with 32 significant digits (as values are written
// into archives and SQL text). Always true.
bool FormatFloat4List(const float values[4], std::string& text);
// Stores the quadruple under name, or loads it back (a loaded "()" leaves the
// values as they are). False for a null archive or a failed exchange (the
// values unchanged).
bool SerializeFloat4(Sdk::CArchive* archive, const std::string& name, float values[4]);
// "1" / "0" for SQL text.
std::string MakeBoolString(const bool& value);

} // namespace KR
