#include "Sdk/File/PathName.h"

#include <atomic>
#include <cctype>
#include <cstring>

#include "Sdk/Utility/String.h"

namespace Sdk {

namespace {

const CPathNameCheck s_defaultCheck;
std::atomic<const CPathNameCheck*> s_pNameCheck{&s_defaultCheck};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDrive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

size_t FindLastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// Splits a path into its root text ("", "/", "//", "C:", "C:/") and its
// normalised name components.
void Decompose(std::string_view in, std::string& root, std::vector<std::string>& names) {
    std::string path(in);
    for (char& c : path)
        if (c == '\\') c = '/';

    root.clear();
    names.clear();
    size_t pos = 0;
    if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        root = "//";
        pos = 2;
    } else if (!path.empty() && path[0] == '/') {
        root = "/";
        pos = 1;
    } else if (IsDrive(path)) {
        root = path.substr(0, 2);
        pos = 2;
        if (pos < path.size() && path[pos] == '/') {
            root += '/';
            ++pos;
        }
    }

    const CPathNameCheck& check = CPathName::GetNameCheck();
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        if (name == ".") {
            // A leading "./" of a relative path is kept.
            if (root.empty() && names.empty()) names.push_back(name);
            continue;
        }
        if (name == "..") {
            if (!names.empty() && names.back() != ".." && names.back() != ".") {
                names.pop_back();
            } else if (root.empty()) {
                names.push_back(name);
            }
            // Above an absolute root there is nothing: dropped.
            continue;
        }
        if (!check.Check(name) || name.empty()) continue;
        names.push_back(std::move(name));
    }
}

std::string Compose(const std::string& root, const std::vector<std::string>& names, size_t from = 0) {
    std::string out = root;
    for (size_t i = from; i < names.size(); ++i) {
        if (i > from) out += '/';
        out += names[i];
    }
    return out;
}

// Root component as a list entry: "C:/" and "C:" both count as "C:".
std::vector<std::string> Components(std::string_view path) {
    std::string root;
    std::vector<std::string> names;
    Decompose(path, root, names);
    if (!root.empty()) {
        if (root.size() == 3 && root[1] == ':') root.pop_back();
        names.insert(names.begin(), root);
    }
    return names;
}

bool IsRootComponent(const std::string& component) {
    return component == "/" || component == "//" || (component.size() == 2 && component[1] == ':');
}

// Joins components that may start with a root component.
std::string JoinComponents(const std::vector<std::string>& comps, size_t from) {
    std::string out;
    for (size_t i = from; i < comps.size(); ++i) {
        const std::string& c = comps[i];
        if (i == from && IsRootComponent(c)) {
            out = (c.size() == 2 && c[1] == ':') ? c + "/" : c;
            continue;
        }
        if (!out.empty() && out.back() != '/') out += '/';
        out += c;
    }
    return out;
}

size_t SharedPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && StrEqualNoCase(a[n], b[n])) ++n;
    return n;
}

} // namespace

// -------------------------------------------------------------------- name check

void CPathName::SetNameCheck(const CPathNameCheck* check) {
    s_pNameCheck.store(check ? check : &s_defaultCheck);
}

const CPathNameCheck& CPathName::GetNameCheck() { return *s_pNameCheck.load(); }

// -------------------------------------------------------------------- normalising

std::string CPathName::Normalize(std::string_view path) {
    if (path.empty()) return std::string();
    std::string root;
    std::vector<std::string> names;
    Decompose(path, root, names);
    std::string out = Compose(root, names);
    if (out.empty()) out = ".";
    return out;
}

void CPathName::Normalize(std::string& out, std::string_view path) { out = Normalize(path); }

std::string CPathName::NormalizeCStr(const char* path) {
    return path ? Normalize(std::string_view(path)) : std::string();
}

void CPathName::NormalizeCStr(std::string& out, const char* path) { out = NormalizeCStr(path); }

CPathName& CPathName::Append(std::string_view relative) {
    m_strPath = Join(m_strPath, relative);
    return *this;
}

// -------------------------------------------------------------------- joining

std::string CPathName::Join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return Normalize(name);
    if (name.empty()) return Normalize(folder);
    std::string joined(folder);
    joined += '/';
    joined += name;
    return Normalize(joined);
}

// -------------------------------------------------------------------- parts

std::string CPathName::GetFileName(std::string_view path) {
    const size_t sep = FindLastSeparator(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string CPathName::GetBaseName(std::string_view path) {
    std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string CPathName::GetPathWithoutExtension(std::string_view path) {
    const size_t sep = FindLastSeparator(path);
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string CPathName::GetExtension(std::string_view path) {
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string CPathName::ChangeExtension(std::string_view path, std::string_view extension) {
    std::string out = GetPathWithoutExtension(path);
    if (!extension.empty()) {
        if (extension[0] != '.') out += '.';
        out += extension;
    }
    return out;
}

std::string CPathName::GetDirectory(std::string_view path) {
    const size_t sep = FindLastSeparator(path);
    if (sep == std::string_view::npos) return std::string();
    if (sep == 0) return "/";
    return std::string(path.substr(0, sep));
}

std::vector<std::string> CPathName::Split(std::string_view path) { return Components(path); }

std::string CPathName::GetTopComponent(std::string_view path) {
    const std::vector<std::string> comps = Components(path);
    return comps.empty() ? std::string() : comps.front();
}

std::string CPathName::GetFirstComponent(std::string_view path) {
    const size_t sep = path.find_first_of("/\\");
    return std::string(sep == std::string_view::npos ? path : path.substr(0, sep));
}

std::string CPathName::GetPathAfterFirst(std::string_view path) {
    const size_t sep = path.find_first_of("/\\");
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(sep + 1));
}

std::string CPathName::GetFirstElement(std::string_view path) {
    const size_t sep = path.find_first_of("/\\:");
    return std::string(sep == std::string_view::npos ? path : path.substr(0, sep));
}

bool CPathName::IsComplete(std::string_view path) {
    if (path.size() >= 3 && IsDrive(path) && IsSeparator(path[2])) return true;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;
    if (!path.empty() && path.back() == ':') return true;
    if (!path.empty() && path[0] == '/') return true;
    return false;
}

int CPathName::Compare(std::string_view a, std::string_view b) {
    const std::vector<std::string> ca = Components(a);
    const std::vector<std::string> cb = Components(b);
    const size_t n = ca.size() < cb.size() ? ca.size() : cb.size();
    for (size_t i = 0; i < n; ++i) {
        const int c = ca[i].compare(cb[i]);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (ca.size() == cb.size()) return 0;
    return ca.size() < cb.size() ? -1 : 1;
}

std::string CPathName::MakeRelative(std::string_view path, std::string_view base) {
    const std::vector<std::string> cp = Components(path);
    const std::vector<std::string> cb = Components(base);
    return JoinComponents(cp, SharedPrefix(cp, cb));
}

std::string CPathName::MakeRelativeTo(std::string_view path, std::string_view base) {
    return MakeRelativePath(path, base);
}

std::string MakeRelativePath(std::string_view path, std::string_view base) {
    const std::vector<std::string> cp = Components(path);
    const std::vector<std::string> cb = Components(base);
    const size_t shared = SharedPrefix(cp, cb);
    const bool rooted = (!cp.empty() && IsRootComponent(cp[0])) || (!cb.empty() && IsRootComponent(cb[0]));
    if (shared == 0 && rooted) return JoinComponents(cp, 0);
    std::vector<std::string> out;
    for (size_t i = shared; i < cb.size(); ++i) out.emplace_back("..");
    for (size_t i = shared; i < cp.size(); ++i) out.push_back(cp[i]);
    return JoinComponents(out, 0);
}

} // namespace Sdk
