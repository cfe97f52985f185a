#include "Sdk/Common/Version.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "Sdk/Common/StrFormat.h"

namespace Sdk {

namespace {

// The top-level comma-separated items between the first "(" at or after
// `pos` and its matching ")"; nested parentheses stay inside an item.
// Nothing when there is no "(" or it is never closed.
std::vector<std::string> ReadNestedList(const std::string& text, size_t pos) {
    std::vector<std::string> items;
    const size_t open = text.find('(', pos);
    if (open == std::string::npos) return items;
    int depth = 0;
    std::string item;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                items.push_back(item);
                return items;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            items.push_back(item);
            item.clear();
            continue;
        }
        item += c;
    }
    return {};
}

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

    const std::vector<std::string> items = ReadNestedList("(" + copy.substr(begin, end - begin) + ")", 0);
    if (items.size() < 4) return false;
    Set(ReadInt(items[0]), ReadInt(items[1]), ReadInt(items[2]), ReadInt(items[3]));
    return true;
}

std::string CVersion::ToString() const {
    return StrFormat("%d.%d.%d.%d", m_uMajor, m_uMinor, m_uBuild, m_uRevision);
}

} // namespace Sdk
