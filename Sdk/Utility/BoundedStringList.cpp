#include "Sdk/Utility/BoundedStringList.h"

namespace Sdk {

CBoundedStringList& CBoundedStringList::Add(const std::string& text) {
    m_lines.push_back(text);
    Trim();
    return *this;
}

CBoundedStringList& CBoundedStringList::Add(const char* text) {
    if (text == nullptr) return *this;
    return Add(std::string(text));
}

void CBoundedStringList::SetMaximum(size_t count) {
    m_uMaximum = count;
    Trim();
}

void CBoundedStringList::Trim() {
    while (m_lines.size() > m_uMaximum) m_lines.pop_front();
}

std::string CBoundedStringList::Join(const std::string& separator) const {
    std::string out;
    for (const std::string& line : m_lines) {
        out += line;
        out += separator;
    }
    return out;
}

} // namespace Sdk
