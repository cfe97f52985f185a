#include "game/Localize/LocalizeArgs.h"

#include <algorithm>

#include "Sdk/Utility/String.h"
#include "game/Localize/Localize.h"

namespace KR {

namespace {

std::string ToUpper(const std::string& name) {
    std::string upper = name;
    Sdk::StrToUpper(upper);
    return upper;
}

Sdk::CAny TextValue(const std::string& text) { return Sdk::CAny(text); }

Sdk::CAny IdValue(uint32_t id) {
    Sdk::CAny value;
    value.SetUInt32(id);
    return value;
}

} // namespace

void CLocalizeArgs::AddArg(const std::string& name, int kind, const Sdk::CAny& value) {
    const std::string upper = ToUpper(name);
    for (CLocalizeArg& arg : m_args) {
        if (arg.m_strName == upper) {
            arg.m_iKind = kind;
            arg.m_value = value;
            return;
        }
    }
    m_args.push_back(CLocalizeArg{upper, kind, value});
    // Descending byte order: a name comes before every shorter name it begins with.
    std::sort(m_args.begin(), m_args.end(),
              [](const CLocalizeArg& a, const CLocalizeArg& b) { return a.m_strName > b.m_strName; });
}

void CLocalizeArgs::AddTextId(const std::string& name, const uint32_t& id) {
    AddArg(name, CLocalizeArg::KIND_TEXT_ID, IdValue(id));
}

void CLocalizeArgs::AddFormat(const std::string& name, const uint32_t& id) {
    AddArg(name, CLocalizeArg::KIND_FORMAT_ID, IdValue(id));
}

void CLocalizeArgs::AddCString(const std::string& name, const char* text) {
    AddArg(name, CLocalizeArg::KIND_VALUE, Sdk::CAny(text));
}

void CLocalizeArgs::AddString(const std::string& name, const std::string& text) {
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(text));
}

void CLocalizeArgs::AddInt(const std::string& name, int value) {
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(Sdk::StrFormat("%d", value)));
}

void CLocalizeArgs::AddUnsigned(const std::string& name, unsigned value) {
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(Sdk::StrFormat("%u", value)));
}

void CLocalizeArgs::AddFloat(const std::string& name, float value) {
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(Sdk::StrFormat("%f", static_cast<double>(value))));
}

void CLocalizeArgs::AddIntPadded(const std::string& name, int value, unsigned width) {
    const std::string format = Sdk::StrFormat("%%0%ud", width);
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(Sdk::FormatStringOneArg(format.c_str(), value)));
}

void CLocalizeArgs::AddUnsignedPadded(const std::string& name, unsigned value, unsigned width) {
    const std::string format = Sdk::StrFormat("%%0%uu", width);
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(Sdk::FormatStringOneArg(format.c_str(), value)));
}

void CLocalizeArgs::AddFloatPadded(const std::string& name, float value, unsigned width, unsigned decimals) {
    const std::string format = Sdk::StrFormat("%%0%u.0%uf", width, decimals);
    AddArg(name, CLocalizeArg::KIND_VALUE,
           TextValue(Sdk::FormatStringOneArg(format.c_str(), static_cast<double>(value))));
}

void CLocalizeArgs::AddNumber(const std::string& name, const double& value) {
    std::string text;
    if (const CLocalize* service = CLocalize::GetCurrent()) service->FormatNumber(value, text);
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(text));
}

void CLocalizeArgs::AddDuration(const std::string& name, const int& milliseconds) {
    std::string text;
    if (const CLocalize* service = CLocalize::GetCurrent()) service->FormatDuration(milliseconds, text, true);
    AddArg(name, CLocalizeArg::KIND_VALUE, TextValue(text));
}

void CLocalizeArgs::CopyFrom(const CLocalizeArgs* other) {
    if (!other || other == this) return;
    m_args = other->m_args;
}

void CLocalizeArgs::Remove(const std::string& name) {
    const auto found = std::find_if(m_args.begin(), m_args.end(),
                                    [&](const CLocalizeArg& arg) { return arg.m_strName == name; });
    if (found != m_args.end()) m_args.erase(found);
}

const CLocalizeArg* CLocalizeArgs::Find(const std::string& name) const {
    for (const CLocalizeArg& arg : m_args)
        if (arg.m_strName == name) return &arg;
    return nullptr;
}

bool CLocalizeArgs::Substitute(const CLocalize* service, std::string& text) const {
    for (const CLocalizeArg& arg : m_args) {
        const std::string placeholder = "$" + arg.m_strName;
        switch (arg.m_iKind) {
        case CLocalizeArg::KIND_TEXT_ID: {
            if (!service) break;
            std::string value;
            service->GetText(arg.m_value.GetUInt32(), value);
            Sdk::StrReplace(text, placeholder, value);
            break;
        }
        case CLocalizeArg::KIND_FORMAT_ID: {
            if (!service) break;
            // The nested text is filled without this argument, so a format
            // that names itself is expanded once.
            CLocalizeArgs nested(*this);
            nested.Remove(arg.m_strName);
            std::string value;
            service->GetFormattedText(arg.m_value.GetUInt32(), value, &nested);
            Sdk::StrReplace(text, placeholder, value);
            break;
        }
        case CLocalizeArg::KIND_VALUE:
            Sdk::StrReplace(text, placeholder, arg.m_value.GetAsString());
            break;
        default:
            break;
        }
    }
    return true;
}

const std::vector<std::string>& GetLocParamNames() {
    static const std::vector<std::string> names = {
#define KR_LOC_PARAM(Name) #Name,
#include "game/Localize/LocalizeParams.inl"
#undef KR_LOC_PARAM
    };
    return names;
}

} // namespace KR
