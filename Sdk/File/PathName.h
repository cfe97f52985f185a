#pragma once
// Sdk::CPathName: path texts in the kit's normal form, and the helpers that
// take paths apart and put them together.
//
// Normal form: every "\" becomes "/"; runs of "/" become one, except a
// leading "//" (a network root); "." components are dropped (a leading "./"
// and the path "." itself are kept); "name/.." pairs are folded away; no
// trailing "/" (except the root "/"). Letter case is kept.

#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// The name check that normalisation runs on every component. It may rewrite
// the component; returning false drops it. The default check accepts every
// name unchanged.
class CPathNameCheck {
public:
    virtual ~CPathNameCheck() = default;
    virtual bool Check(std::string& /*component*/) const { return true; }
};

class CPathName {
public:
    CPathName() = default;
    CPathName(const std::string& path) : m_strPath(Normalize(path)) {}
    CPathName(const char* path) : m_strPath(NormalizeCStr(path)) {}

    const std::string& Get() const { return m_strPath; }
    const std::string& ToString() const { return m_strPath; }
    const char* c_str() const { return m_strPath.c_str(); }
    bool IsEmpty() const { return m_strPath.empty(); }
    operator const std::string&() const { return m_strPath; }

    // Appends a relative path element by element (normalised).
    CPathName& Append(std::string_view relative);
    CPathName& operator/=(std::string_view relative) { return Append(relative); }

    bool operator==(const CPathName& other) const { return Compare(m_strPath, other.m_strPath) == 0; }
    bool operator<(const CPathName& other) const { return Compare(m_strPath, other.m_strPath) < 0; }

    // ---------------------------------------------------------------- name check
    // The process-wide name check (null restores the default, which accepts
    // every name). The check object is not owned.
    static void SetNameCheck(const CPathNameCheck* check);
    static const CPathNameCheck& GetNameCheck();
    // Installs the default check (done by the application at start-up).
    static void InstallDefaultNameCheck() { SetNameCheck(nullptr); }

    // ---------------------------------------------------------------- normalising
    static std::string Normalize(std::string_view path);
    static void Normalize(std::string& out, std::string_view path);
    static std::string NormalizeCStr(const char* path);
    static void NormalizeCStr(std::string& out, const char* path);

    // ---------------------------------------------------------------- joining
    // folder + "/" + name, normalised; an empty folder gives the name alone.
    static std::string Join(std::string_view folder, std::string_view name);
    // The same with the arguments the other way round: (name, folder).
    static std::string JoinNameFolder(std::string_view name, std::string_view folder) {
        return Join(folder, name);
    }
    static std::string ToPathString(std::string_view folder, std::string_view name) {
        return Join(folder, name);
    }
    static void ToPathString(std::string& out, std::string_view folder, std::string_view name) {
        out = Join(folder, name);
    }
    // Appends a relative path to a base path, element by element.
    static std::string Append(std::string_view base, std::string_view relative) {
        return Join(base, relative);
    }

    // ---------------------------------------------------------------- parts
    // The part after the last "/" or "\" (the whole text when there is none).
    static std::string GetFileName(std::string_view path);
    static void GetFileName(std::string_view path, std::string& out) { out = GetFileName(path); }
    // The file name without folder and extension (up to its last ".").
    static std::string GetBaseName(std::string_view path);
    static std::string GetBaseNameCopy(std::string_view path) { return GetBaseName(path); }
    // The whole path up to the last "." of its file-name part (the folder is
    // kept); the whole path when the file name has no ".". Used to put
    // another extension on a file in the same folder.
    static std::string GetPathWithoutExtension(std::string_view path);
    // The extension of the file-name part from its last ".", dot included;
    // empty when there is none.
    static std::string GetExtension(std::string_view path);
    static std::string GetExtensionCopy(std::string_view path) { return GetExtension(path); }
    // Replaces the extension (folder and base name kept); the new extension
    // may be given with or without its dot; an empty one removes it.
    static std::string ChangeExtension(std::string_view path, std::string_view extension);

    // The part before the last "/" or "\" (without it); empty for a
    // one-component path; "/" for a file in the root folder.
    static std::string GetDirectory(std::string_view path);
    static void GetDirectory(std::string_view path, std::string& out) { out = GetDirectory(path); }
    static std::string GetFolder(std::string_view path) { return GetDirectory(path); }
    static std::string GetParentPath(std::string_view path) { return GetDirectory(path); }
    static bool HasParentPath(std::string_view path) { return !GetDirectory(path).empty(); }

    // The components of a normalised path. An absolute path starts with its
    // root component: "/", "//" or a drive ("C:").
    static std::vector<std::string> Split(std::string_view path);
    // First component of a relative path; root component of an absolute one.
    static std::string GetTopComponent(std::string_view path);
    // The text before the first "/" (the whole text when there is none).
    static std::string GetFirstComponent(std::string_view path);
    // The text after the first "/" (empty when there is none).
    static std::string GetPathAfterFirst(std::string_view path);
    // The text before the first "/" or ":".
    static std::string GetFirstElement(std::string_view path);

    // Absolute test: a drive letter followed by ":/" (3 or more characters),
    // a leading "//", a trailing ":", or a leading "/".
    static bool IsComplete(std::string_view path);

    // Path order: component by component, each pair compared as byte texts,
    // a proper prefix first. Negative, 0 or positive.
    static int Compare(std::string_view a, std::string_view b);
    // True when the two paths have different components.
    static bool IsDifferent(std::string_view a, std::string_view b) { return Compare(a, b) != 0; }

    // The path with the leading components it shares with the base (compared
    // without case) removed; nothing else is added.
    static std::string MakeRelative(std::string_view path, std::string_view base);
    // The path relative to the base folder, with one ".." for each base
    // component that is not shared (see Sdk::MakeRelativePath).
    static std::string MakeRelativeTo(std::string_view path, std::string_view base);

private:
    std::string m_strPath;
};

// The path relative to a base folder: the shared leading components (compared
// without case) are dropped and one ".." is put for each remaining component
// of the base. Paths on different roots come back normalised but unchanged.
std::string MakeRelativePath(std::string_view path, std::string_view base);

} // namespace Sdk
