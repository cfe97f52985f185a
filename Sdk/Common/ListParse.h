#pragma once
// Flat parenthesised lists of numbers, "(4,2,6,6)": the one reader behind the
// integer-list conversions of Sdk::CAny (GetIntList, GetAsIntVector).
//
// ParseList reads the first list at or after pos; its items are converted by
// the leading-number rule (blanks skipped, no number gives 0: "(1,,2)" gives
// 1, 0, 2) and appended. pos moves behind the closing ")" (to the end of a
// list that never closes); "()" appends nothing and moves pos behind it as
// well, so that a caller reading list after list goes on (Sdk::ParseNestedList
// does the same). False (pos and out unchanged) when there is no "(". The
// array forms fill the array from its start and ignore items beyond its
// capacity; written (optional) receives the number of items stored. The
// byte form keeps the low 8 bits of each integer.
//
// A list whose first character is itself "(" is a list of groups: each group
// item gives the first number of the group ("((1,2),(3,4),5)" gives 1, 3, 5).
// In a flat list a group item reads as 0 ("(1,(2,3),4)" gives 1, 0, 4).

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Sdk {

class CAny;

bool ParseList(const char* text, size_t& pos, std::vector<int32_t>& out);
bool ParseList(const char* text, size_t& pos, std::list<int32_t>& out);
bool ParseList(const char* text, size_t& pos, std::vector<uint8_t>& out);
bool ParseList(const char* text, size_t& pos, int32_t* out, size_t capacity, size_t* written = nullptr);
bool ParseList(const char* text, size_t& pos, float* out, size_t capacity, size_t* written = nullptr);
// The same from position 0 of a whole string.
bool FromString(const std::string& text, std::vector<int32_t>& out);
bool FromString(const std::string& text, std::list<int32_t>& out);
bool FromString(const std::string& text, std::vector<uint8_t>& out);
bool FromString(const std::string& text, float* out, size_t capacity, size_t* written = nullptr);
// The text of a string-valued value (other values: false, nothing added).
bool FromStringValue(const CAny& value, std::vector<int32_t>& out);
bool FromStringValue(const CAny& value, std::list<int32_t>& out);

} // namespace Sdk
