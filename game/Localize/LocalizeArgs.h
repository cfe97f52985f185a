#pragma once
// KR::CLocalizeArgs: the named arguments of a format text. A format text of
// "Strings_Formatted" holds placeholders: "$" followed directly by an
// argument's name in upper case, with no terminator ($VALUE). Substitution
// replaces every occurrence of each argument's placeholder, exact case.
//
// Names are stored in upper case, each at most once, and the list is kept in
// descending name order, so that of two names where one begins with the
// other the longer one is replaced first ("TEAMS" before "TEAM").
//
// Kinds of arguments:
//   KIND_TEXT_ID   the id of a text of "Strings_Localized";
//   KIND_FORMAT_ID the id of a format text, filled with the same arguments
//                  (less this one, so nested formats always end);
//   KIND_VALUE     a value, used through its text form.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"

namespace KR {

class CLocalize;

struct CLocalizeArg {
    enum EKind { KIND_TEXT_ID = 0, KIND_FORMAT_ID = 1, KIND_VALUE = 2 };

    std::string m_strName;
    int m_iKind = KIND_VALUE;
    Sdk::CAny m_value;
};

class CLocalizeArgs {
public:
    CLocalizeArgs() = default;
    ~CLocalizeArgs() = default;
    CLocalizeArgs(const CLocalizeArgs&) = default;
    CLocalizeArgs& operator=(const CLocalizeArgs&) = default;

    void AddTextId(const std::string& name, const uint32_t& id);
    void AddFormat(const std::string& name, const uint32_t& id);
    void AddCString(const std::string& name, const char* text);
    void AddString(const std::string& name, const std::string& text);
    void AddInt(const std::string& name, int value);             // "%d"
    void AddUnsigned(const std::string& name, unsigned value);   // "%u"
    void AddFloat(const std::string& name, float value);         // "%f"
    // Zero-padded to the width: AddIntPadded(n, 5, 2) gives "05".
    void AddIntPadded(const std::string& name, int value, unsigned width);
    void AddUnsignedPadded(const std::string& name, unsigned value, unsigned width);
    // Zero-padded with the decimals: (5, 2) formats as "%05.02f".
    void AddFloatPadded(const std::string& name, float value, unsigned width, unsigned decimals);
    // The amount / duration as the current text service formats it
    // (CLocalize::FormatNumber, CLocalize::FormatDuration with the first
    // variant); the empty text without a current service.
    void AddNumber(const std::string& name, const double& value);
    void AddDuration(const std::string& name, const int& milliseconds);
    void AddNumberFwd(const std::string& name, const double& value) { AddNumber(name, value); }
    void AddDurationFwd(const std::string& name, const int& milliseconds) { AddDuration(name, milliseconds); }

    // The common step of every Add: the name in upper case replaces the kind
    // and value of an argument of that name, or is appended (and the list
    // sorted again).
    void AddArg(const std::string& name, int kind, const Sdk::CAny& value);
    // Replaces every argument by copies of the other list's; null changes nothing.
    void CopyFrom(const CLocalizeArgs* other);
    // Removes the argument of that (upper-case) name, if present.
    void Remove(const std::string& name);

    // Puts every argument in place of its placeholder, in list order. Text and
    // format ids need a service (without one they are skipped and their
    // placeholders stay); a missing text replaces its placeholder by nothing.
    // Always true.
    bool Substitute(const CLocalize* service, std::string& text) const;

    const std::vector<CLocalizeArg>& GetArgs() const { return m_args; }
    size_t GetCount() const { return m_args.size(); }
    // The argument of that (upper-case) name, or null.
    const CLocalizeArg* Find(const std::string& name) const;

private:
    std::vector<CLocalizeArg> m_args;
};

// ---------------------------------------------------------------- names
// LocParam_<NAME>(): the placeholder name NAME.
#define KR_LOC_PARAM(Name) \
    inline std::string LocParam_##Name() { return #Name; }
#include "game/Localize/LocalizeParams.inl"
#undef KR_LOC_PARAM

// Every placeholder name above, in the order of LocalizeParams.inl.
const std::vector<std::string>& GetLocParamNames();

// The font that list-filling code gives to the items of small multi-column lists.
inline std::string FontName_KR_SmallList_01() { return "KR_SmallList-01"; }

} // namespace KR
