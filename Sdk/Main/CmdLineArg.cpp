#include "Sdk/Main/CmdLineArg.h"

#include <cctype>
#include <cstdlib>
#include <limits>

#include "Sdk/Utility/BoundedStringList.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CCmdLineArg, "CCmdLineArg")
SDK_IMPLEMENT_CLASS(CCmdLineArgFlag, "CCmdLineArgFlag", &CCmdLineArg::GetClassDesc())
SDK_IMPLEMENT_CLASS(CCmdLineArgValueRestricted, "CCmdLineArgValueRestricted",
                    &CCmdLineArgValue<std::string>::GetClassDesc())

namespace {

size_t SkipBlanks(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The leading decimal digits (after blanks and an optional "+"), stopping at max.
template <class U>
U LeadingDigits(const std::string& text) {
    size_t i = SkipBlanks(text);
    if (i < text.size() && text[i] == '+') ++i;
    U value = 0;
    const U max = std::numeric_limits<U>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const U digit = static_cast<U>(text[i] - '0');
        if (value > (max - digit) / 10) return max;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

// ------------------------------------------------------------------ CCmdLineArg

bool CCmdLineArg::Init(const std::string& name, const std::string& description) {
    if (name.empty()) return false;
    if (m_names.empty())
        m_names.push_back(name);
    else
        m_names[0] = name;
    m_strDescription = description;
    return true;
}

const std::string& CCmdLineArg::GetName() const {
    static const std::string s_empty;
    return m_names.empty() ? s_empty : m_names.front();
}

std::string CCmdLineArg::Syntax(const std::string& prefix, bool optional, const std::string& valueName) const {
    std::string text;
    if (prefix.empty()) {
        text = "<" + GetName() + ">";
    } else {
        text = prefix + GetName();
        if (!valueName.empty()) text += " <" + valueName + ">";
    }
    if (optional) text = "[" + text + "]";
    return text;
}

std::string CCmdLineArg::Syntax(const std::string& prefix) const { return Syntax(prefix, false, std::string()); }

void CCmdLineArg::HelpLines(CBoundedStringList& lines, const std::string& prefix,
                            const std::string& /*valueName*/) const {
    lines.Add(prefix + GetName() + " : " + m_strDescription);
}

void CCmdLineArg::HelpLines(CBoundedStringList& lines, const std::string& prefix) const {
    HelpLines(lines, prefix, std::string());
}

bool CCmdLineArg::HasName(const std::string& name) const {
    for (const std::string& own : m_names) {
        if (m_bCaseSensitive ? own == name : StrEqualNoCase(own, name)) return true;
    }
    return false;
}

bool CCmdLineArg::AddName(const std::string& name) {
    if (name.empty()) return false;
    for (const std::string& own : m_names) {
        if (own == name) return false;
    }
    m_names.push_back(name);
    return true;
}

// -------------------------------------------------------------- CCmdLineArgFlag

std::string CCmdLineArgFlag::Syntax(const std::string& prefix) const { return Syntax(prefix, true, std::string()); }

// ----------------------------------------------------------------- value parsing

bool ParseCmdLineValue(const std::string& text, uint32_t& out) {
    out = LeadingDigits<uint32_t>(text);
    return true;
}

bool ParseCmdLineValue(const std::string& text, uint64_t& out) {
    out = LeadingDigits<uint64_t>(text);
    return true;
}

bool ParseCmdLineValue(const std::string& text, int32_t& out) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        out = std::numeric_limits<int32_t>::max();
    else if (value < std::numeric_limits<int32_t>::min())
        out = std::numeric_limits<int32_t>::min();
    else
        out = static_cast<int32_t>(value);
    return true;
}

bool ParseCmdLineValue(const std::string& text, float& out) {
    out = std::strtof(text.c_str(), nullptr);
    return true;
}

bool ParseCmdLineValue(const std::string& text, std::string& out) {
    out = text;
    return true;
}

// --------------------------------------------------- CCmdLineArgValueRestricted

void CCmdLineArgValueRestricted::AddAllowedValue(const std::string& value, const std::string& description) {
    m_allowed.push_back({value, description});
}

void CCmdLineArgValueRestricted::SetAllowedValues(const std::vector<std::string>& values) {
    m_allowed.clear();
    for (const std::string& value : values) m_allowed.push_back({value, std::string()});
}

bool CCmdLineArgValueRestricted::IsAllowed(const std::string& value) const {
    for (const SAllowedValue& allowed : m_allowed) {
        if (allowed.value == value) return true;
    }
    return false;
}

std::string CCmdLineArgValueRestricted::Syntax(const std::string& prefix) const {
    std::string text = CCmdLineArgValue<std::string>::Syntax(prefix);
    std::string joined;
    for (size_t i = 0; i < m_allowed.size(); ++i) {
        if (i > 0) joined += "|";
        joined += m_allowed[i].value;
    }
    const std::string marker = "<value>";
    const size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), joined);
    return text;
}

void CCmdLineArgValueRestricted::HelpLines(CBoundedStringList& lines, const std::string& prefix) const {
    CCmdLineArgValue<std::string>::HelpLines(lines, prefix);
    lines.Add("Value : ");
    lines.Add("");
    for (const SAllowedValue& allowed : m_allowed) {
        std::string value = allowed.value;
        if (value.size() < 16) value.append(16 - value.size(), ' ');
        lines.Add(" - " + value + " " + allowed.description);
    }
}

} // namespace Sdk
