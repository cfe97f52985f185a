#include "Sdk/Common/Byte4.h"

#include "Sdk/Common/StrFormat.h"

namespace Sdk {

std::string CByte4::ToString() const {
    return StrFormat("%u.%u.%u.%u", m_bytes[0], m_bytes[1], m_bytes[2], m_bytes[3]);
}

std::string CByte4::ToStringInParentheses() const { return "(" + ToString() + ")"; }

bool CByte4::FromString(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = text.substr(1, text.size() - 2);
    }

    uint8_t parts[4] = {};
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        unsigned value = 0;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 3) return false;
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (digits == 0 || value > 255) return false;
        parts[part] = static_cast<uint8_t>(value);
    }
    if (pos != text.size()) return false;
    Set(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

} // namespace Sdk
