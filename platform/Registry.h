#pragma once
// Per-user settings store addressed like registry values.
//
// A value path such as "Software\Zelwright\KrunballEvergild\Language" is split
// at its last backslash into a key ("Software\Zelwright\KrunballEvergild") and
// a value name ("Language"). Each key is one small text file,
//   <config folder>/Zelwright/KrunballEvergild/registry.ini
// (a leading "Software" component is dropped), holding one "name=value" line
// per value. Backslashes, line breaks, '=' and '#' are escaped with a backslash;
// lines starting with '#' are comments. Value names compare without case, as
// registry names do. Only text values exist.

#include <string>

namespace Platform {

class CRegistry {
public:
    // Settings below the user's config folder (Platform::GetConfigFolder()).
    CRegistry();
    // Settings below the given folder instead.
    explicit CRegistry(std::string rootFolder);

    // Reads a text value. False when the key, the file or the value is missing,
    // or the path is not a valid value path; out is then emptied. A file with
    // malformed lines is still read: those lines are skipped and described in
    // errorOut (when given), while the result tells whether the value was found.
    bool Read(const std::string& valuePath, std::string& out, std::string* errorOut = nullptr) const;

    // Writes a text value, creating the key's folders when missing. The file is
    // replaced atomically (a temporary file renamed over it). False with an
    // error text when the path is invalid or the file cannot be written.
    bool Write(const std::string& valuePath, const std::string& text, std::string* errorOut = nullptr);

    // The settings file that holds the key of a value path; empty when the path
    // cannot name a key (no backslash, or a component that is empty, "." or
    // "..", or holds a '/').
    std::string GetSettingsFile(const std::string& valuePath) const;

    const std::string& GetRootFolder() const { return m_root; }

private:
    std::string m_root;
};

} // namespace Platform
