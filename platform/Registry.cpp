#include "platform/Registry.h"

#include "platform/Error.h"

#include "platform/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform {

namespace {

const char* const kFileName = "registry.ini";
// A settings file larger than this is not a settings file the game wrote.
const size_t kMaxFileSize = 1024 * 1024;

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string SystemError(int error) {
    return std::strerror(error);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

struct ValuePath {
    std::string keyFolder; // relative folder of the key, '/'-separated
    std::string key;       // the key as written, for the file's header line
    std::string name;
};

bool SplitValuePath(const std::string& valuePath, ValuePath& out) {
    size_t last = valuePath.rfind('\\');
    if (last == std::string::npos) return false;
    out.key = valuePath.substr(0, last);
    out.name = valuePath.substr(last + 1);
    if (out.name.find('\0') != std::string::npos) return false;

    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = out.key.find('\\', start);
        parts.push_back(out.key.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!parts.empty() && EqualNoCase(parts.front(), "Software")) parts.erase(parts.begin());
    if (parts.empty()) return false;

    out.keyFolder.clear();
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos ||
            part.find('\0') != std::string::npos) {
            return false;
        }
        if (!out.keyFolder.empty()) out.keyFolder += '/';
        out.keyFolder += part;
    }
    return true;
}

void AppendEscaped(std::string& line, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\0': line += "\\0"; break;
        case '=': line += "\\="; break;
        case '#': line += "\\#"; break;
        default: line += c; break;
        }
    }
}

// Reads escaped text from line[pos..] up to an unescaped stopAt (or the end of
// the line when stopAt is 0). False on an unknown escape, a lone backslash at
// the end, a raw NUL, or a missing stopAt.
bool ReadEscaped(const std::string& line, size_t& pos, char stopAt, std::string& out) {
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '\0') return false;
        if (stopAt != '\0' && c == stopAt) return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size()) return false;
        switch (line[pos++]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case '=': out += '='; break;
        case '#': out += '#'; break;
        default: return false;
        }
    }
    return stopAt == '\0';
}

// Parses the file's text. Malformed lines are skipped; their numbers are listed
// in the returned description (empty when every line was sound).
std::string ParseEntries(const std::string& content, Entries& entries) {
    std::string skipped;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;

        size_t pos = 0;
        std::string name;
        std::string value;
        if (ReadEscaped(line, pos, '=', name) && ReadEscaped(line, pos, '\0', value)) {
            entries.emplace_back(std::move(name), std::move(value));
        } else {
            if (!skipped.empty()) skipped += ", ";
            skipped += std::to_string(lineNumber);
        }
    }
    return skipped;
}

enum class ELoad { Missing, Loaded, Unreadable };

// Loads the entries of a settings file. A corrupt file loads what it can
// (errorOut describes the rest); one too large to be a settings file loads
// nothing.
ELoad LoadEntries(const std::string& file, Entries& entries, std::string* errorOut) {
    entries.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ELoad::Missing;
        SetError(errorOut, "Could not open settings file '" + file + "': " + SystemError(errno));
        return ELoad::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetError(errorOut, "Settings file '" + file + "' is not a regular file");
        return ELoad::Unreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > kMaxFileSize) {
        ::close(fd);
        SetError(errorOut, "Settings file '" + file + "' is too large and was ignored");
        return ELoad::Loaded;
    }

    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            SetError(errorOut, "Could not read settings file '" + file + "': " + SystemError(error));
            return ELoad::Unreadable;
        }
        if (count == 0) break;
        content.append(buffer, static_cast<size_t>(count));
        if (content.size() > kMaxFileSize) {
            ::close(fd);
            SetError(errorOut, "Settings file '" + file + "' is too large and was ignored");
            return ELoad::Loaded;
        }
    }
    ::close(fd);

    std::string skipped = ParseEntries(content, entries);
    if (!skipped.empty()) {
        SetError(errorOut, "Settings file '" + file + "' has malformed lines (skipped): " + skipped);
    }
    return ELoad::Loaded;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool SaveEntries(const std::string& file, const std::string& key, const Entries& entries, std::string* errorOut) {
    std::string text = "# Settings of the key ";
    AppendEscaped(text, key);
    text += '\n';
    for (const auto& [name, value] : entries) {
        AppendEscaped(text, name);
        text += '=';
        AppendEscaped(text, value);
        text += '\n';
    }

    std::string temp = file + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(errorOut, "Could not create a temporary file beside '" + file + "': " + SystemError(errno));
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        SetError(errorOut, "Could not write settings file '" + file + "': " + SystemError(error));
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        SetError(errorOut, "Could not replace settings file '" + file + "': " + SystemError(error));
        return false;
    }
    return true;
}

} // namespace

CRegistry::CRegistry() : CRegistry(GetConfigFolder()) {}

CRegistry::CRegistry(std::string rootFolder) : m_root(std::move(rootFolder)) {
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

std::string CRegistry::GetSettingsFile(const std::string& valuePath) const {
    ValuePath parts;
    if (m_root.empty() || !SplitValuePath(valuePath, parts)) return std::string();
    return (m_root == "/" ? std::string() : m_root) + "/" + parts.keyFolder + "/" + kFileName;
}

bool CRegistry::Read(const std::string& valuePath, std::string& out, std::string* errorOut) const {
    out.clear();
    std::string file = GetSettingsFile(valuePath);
    if (file.empty()) {
        SetError(errorOut, m_root.empty() ? "No configuration folder is known (HOME is not set)"
                                          : "Invalid settings value path '" + valuePath + "'");
        return false;
    }
    ValuePath parts;
    SplitValuePath(valuePath, parts);

    Entries entries;
    if (LoadEntries(file, entries, errorOut) != ELoad::Loaded) return false;
    bool found = false;
    for (const auto& [name, value] : entries) {
        if (EqualNoCase(name, parts.name)) {
            out = value; // the last line of a name wins
            found = true;
        }
    }
    return found;
}

bool CRegistry::Write(const std::string& valuePath, const std::string& text, std::string* errorOut) {
    std::string file = GetSettingsFile(valuePath);
    if (file.empty()) {
        SetError(errorOut, m_root.empty() ? "No configuration folder is known (HOME is not set)"
                                          : "Invalid settings value path '" + valuePath + "'");
        return false;
    }
    ValuePath parts;
    SplitValuePath(valuePath, parts);

    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) {
        SetError(errorOut, "Could not create folder '" + folder.string() + "': " + error.message());
        return false;
    }

    // Sound lines of an existing file are kept; malformed ones are dropped. A
    // file that cannot be read at all is left alone.
    Entries entries;
    std::string loadError;
    if (LoadEntries(file, entries, &loadError) == ELoad::Unreadable) {
        SetError(errorOut, loadError);
        return false;
    }

    Entries updated;
    bool placed = false;
    for (auto& entry : entries) {
        if (!EqualNoCase(entry.first, parts.name)) {
            updated.push_back(std::move(entry));
        } else if (!placed) {
            updated.emplace_back(parts.name, text);
            placed = true;
        }
    }
    if (!placed) updated.emplace_back(parts.name, text);

    return SaveEntries(file, parts.key, updated, errorOut);
}

} // namespace Platform
