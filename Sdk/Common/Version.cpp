#include "Sdk/Common/Version.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/StrFormat.h"

namespace Sdk {

namespace {

// Decimal text to int as atoi reads it (leading blanks, sign, digits), with
// out-of-range values held at the int limits instead of overflowing.
int ReadInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

bool CVersion::Parse(const std::string& text) {
    *this = CVersion();
    std::string copy = text;
    for (char& c : copy) {
        if (c == '.') c = ',';
    }
    size_t begin = copy.find_first_not_of('[');
    if (begin == std::string::npos) begin = copy.size();
    while (begin < copy.size() && copy[begin] == '(') ++begin;
    size_t end = copy.size();
    while (end > begin && copy[end - 1] == ')') --end;
    while (end > begin && copy[end - 1] == ']') --end;

    // The items are those of one parenthesised list; nested parentheses stay
    // inside an item. A list that never closes (an inner "(" left open) counts
    // as none: the blank behind the closing ")" tells it apart, as the reader
    // then stops at the very end of the text.
    const std::string list = "(" + copy.substr(begin, end - begin) + ") ";
    std::vector<std::string> items;
    size_t pos = 0;
    if (!ParseNestedList(list.c_str(), pos, items) || pos >= list.size() || items.size() < 4) return false;
    Set(ReadInt(items[0]), ReadInt(items[1]), ReadInt(items[2]), ReadInt(items[3]));
    return true;
}

std::string CVersion::ToString() const {
    return StrFormat("%d.%d.%d.%d", m_uMajor, m_uMinor, m_uBuild, m_uRevision);
}

} // namespace Sdk
