#pragma once
// Command-line options. Every option has a set flag, a case-sensitivity flag,
// a list of names (the first is its name, the others aliases) and a
// description. Switches ("CCmdLineArgFlag") are named on the command line with
// a "/", "-" or "+" prefix; value options take the plain tokens (parameters).

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

class CBoundedStringList;

class CCmdLineArg {
    SDK_DECLARE_ROOT_CLASS(CCmdLineArg)
public:
    CCmdLineArg() = default;
    virtual ~CCmdLineArg() = default;
    CCmdLineArg(const CCmdLineArg&) = delete;
    CCmdLineArg& operator=(const CCmdLineArg&) = delete;

    // Makes the name the first name and stores the description. False (and
    // nothing changed) for an empty name.
    virtual bool Init(const std::string& name, const std::string& description);

    // The first name, or empty text.
    const std::string& GetName() const;
    const std::string& GetDescription() const { return m_strDescription; }
    const std::vector<std::string>& GetNames() const { return m_names; }

    // The option as the usage line shows it. With an empty prefix (a value
    // given as a plain parameter): "<name>"; otherwise prefix + name, then
    // " <" + value name + ">" when a value name is given. Optional options
    // are put in brackets.
    virtual std::string Syntax(const std::string& prefix, bool optional, const std::string& valueName) const;
    // The option's own syntax for the prefix.
    virtual std::string Syntax(const std::string& prefix) const;

    // Adds the help line prefix + name + " : " + description.
    virtual void HelpLines(CBoundedStringList& lines, const std::string& prefix, const std::string& valueName) const;
    virtual void HelpLines(CBoundedStringList& lines, const std::string& prefix) const;

    bool IsSet() const { return m_bSet; }
    void SetSet(bool set) { m_bSet = set; }

    // Whether the option takes a parameter at all.
    virtual bool TakesValue() const = 0;
    // Whether the option has a usable value once parsing is over.
    virtual bool HasValue() const = 0;
    // Whether the option can take a parameter now.
    virtual bool CanTakeValue() const = 0;
    // Converts a parameter into the option's value; false when it is refused.
    virtual bool Parse(const std::string& text) = 0;

    // True when one of the names equals the text (without case unless the
    // option is case-sensitive).
    bool HasName(const std::string& name) const;
    // Adds an alias; false for an empty name or one already present.
    bool AddName(const std::string& name);
    void SetCaseSensitive(bool on) { m_bCaseSensitive = on; }
    bool IsCaseSensitive() const { return m_bCaseSensitive; }

private:
    bool m_bSet = false;
    bool m_bCaseSensitive = false;
    std::vector<std::string> m_names;
    std::string m_strDescription;
};

// A switch: named on the command line, takes no value.
class CCmdLineArgFlag : public CCmdLineArg {
    SDK_DECLARE_CLASS(CCmdLineArgFlag)
public:
    using CCmdLineArg::Syntax;
    // A switch is always optional: "[" + prefix + name + "]".
    std::string Syntax(const std::string& prefix) const override;
    bool TakesValue() const override { return false; }
    bool HasValue() const override { return true; }
    bool CanTakeValue() const override { return false; }
    bool Parse(const std::string&) override { return false; }
};

// Conversion of a parameter text into a value. Numbers read the leading
// number of the text (after blanks) and give 0 when there is none; unsigned
// numbers take the leading decimal digits and stop at the largest value; texts
// are taken unchanged. Every text is accepted.
bool ParseCmdLineValue(const std::string& text, uint32_t& out);
bool ParseCmdLineValue(const std::string& text, uint64_t& out);
bool ParseCmdLineValue(const std::string& text, int32_t& out);
bool ParseCmdLineValue(const std::string& text, float& out);
bool ParseCmdLineValue(const std::string& text, std::string& out);

// A value option of type T (uint32_t, uint64_t, int32_t, float or std::string).
// It is given by a plain parameter. Without a default it is required: parsing
// fails when no parameter reached it.
template <class T>
class CCmdLineArgValue : public CCmdLineArg {
    SDK_DECLARE_CLASS(CCmdLineArgValue)
public:
    using ValueType = T;
    using CCmdLineArg::Syntax;
    using CCmdLineArg::HelpLines;

    // Init with the value name "value".
    bool Init(const std::string& name, const std::string& description) override {
        return Init(name, description, "value");
    }
    virtual bool Init(const std::string& name, const std::string& description, const std::string& valueName) {
        if (!CCmdLineArg::Init(name, description)) return false;
        m_strValueName = valueName;
        return true;
    }

    // Stores the default as both default and current value.
    void SetDefault(const T& value) {
        m_default = value;
        m_value = value;
        m_bHasDefault = true;
    }
    bool HasDefault() const { return m_bHasDefault; }
    const T& GetDefault() const { return m_default; }
    const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }
    const std::string& GetValueName() const { return m_strValueName; }
    void SetValueName(const std::string& name) { m_strValueName = name; }

    // Optional when it has a default; the value name shows after a prefix.
    std::string Syntax(const std::string& prefix) const override {
        return Syntax(prefix, m_bHasDefault, prefix.empty() ? std::string() : m_strValueName);
    }
    void HelpLines(CBoundedStringList& lines, const std::string& prefix) const override {
        HelpLines(lines, prefix, m_strValueName);
    }

    bool TakesValue() const override { return true; }
    bool HasValue() const override { return m_bHasDefault || IsSet(); }
    bool CanTakeValue() const override { return !IsSet(); }
    bool Parse(const std::string& text) override { return ParseCmdLineValue(text, m_value); }

protected:
    std::string m_strValueName = "value";
    bool m_bHasDefault = false;
    T m_default{};
    T m_value{};
};

// One descriptor "CCmdLineArgValue" per value type.
template <class T>
const CClassDesc& CCmdLineArgValue<T>::GetClassDesc() {
    static const CClassDesc s_desc("CCmdLineArgValue", {&CCmdLineArg::GetClassDesc()});
    return s_desc;
}

using CCmdLineArgUInt = CCmdLineArgValue<uint32_t>;
using CCmdLineArgUInt64 = CCmdLineArgValue<uint64_t>;
using CCmdLineArgInt = CCmdLineArgValue<int32_t>;
using CCmdLineArgFloat = CCmdLineArgValue<float>;
using CCmdLineArgString = CCmdLineArgValue<std::string>;

// A text value that must be one of a list of allowed values. The text is
// taken unchanged when parsed and checked once parsing is over (HasValue).
class CCmdLineArgValueRestricted : public CCmdLineArgValue<std::string> {
    SDK_DECLARE_CLASS(CCmdLineArgValueRestricted)
public:
    struct SAllowedValue {
        std::string value;
        std::string description;
    };

    using CCmdLineArgValue<std::string>::Syntax;
    using CCmdLineArgValue<std::string>::HelpLines;

    void AddAllowedValue(const std::string& value, const std::string& description = std::string());
    // Replaces the list (descriptions empty).
    void SetAllowedValues(const std::vector<std::string>& values);
    void ClearAllowedValues() { m_allowed.clear(); }
    const std::vector<SAllowedValue>& GetAllowedValues() const { return m_allowed; }
    // Exact comparison.
    bool IsAllowed(const std::string& value) const;

    // The value syntax with "<value>" replaced by the allowed values joined with "|".
    std::string Syntax(const std::string& prefix) const override;
    // The help line, then "Value : ", an empty line and one line per allowed
    // value: " - " + value padded with blanks to 16 characters + " " + description.
    void HelpLines(CBoundedStringList& lines, const std::string& prefix) const override;
    // True when the current value is one of the allowed values.
    bool HasValue() const override { return IsAllowed(m_value); }

private:
    std::vector<SAllowedValue> m_allowed;
};

} // namespace Sdk
