#include "Sdk/File/FileSystem.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "Sdk/Common/Log.h"
#include "Sdk/File/Big/BigFile.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"

namespace Sdk {

struct CFileSystem::SArchive {
    std::string strPath;         // full path (normalised), the table key
    int iKind = ARCHIVE_UNKNOWN;
    std::string strMountPoint;   // as given
    std::string strMountFolder;  // data folder the entries appear in ("" = root)
    std::unique_ptr<CBigFile> pReader;
};

namespace {

constexpr uint32_t WRITE_BUFFER_LIMIT = 64 * 1024;

bool StatIs(const std::string& path, bool folder) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    return folder ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
}

// The disk path whose components match those of the path without regard to
// (ASCII) case, or empty. A component is taken as given when it exists as
// spelled; otherwise the first matching entry of its folder in name order.
std::string ResolveCaseInsensitive(const std::string& path, bool folder) {
    if (path.empty()) return std::string();
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return std::string();
    const bool absolute = path[0] == '/';
    std::string current = absolute ? "/" : std::string();
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string joined = current.empty() ? part : (current.back() == '/' ? current + part : current + "/" + part);
        struct stat st {};
        if (part == "." || part == ".." || ::stat(joined.c_str(), &st) == 0) {
            current = joined;
            continue;
        }
        const std::string folderPath = current.empty() ? std::string(".") : current;
        std::error_code error;
        std::filesystem::directory_iterator it(folderPath, error), end;
        if (error) return std::string();
        const std::string wanted = lower(part);
        std::string best;
        for (; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (lower(name) == wanted && (best.empty() || name < best)) best = name;
        }
        if (best.empty()) return std::string();
        current = current.empty() ? best : (current.back() == '/' ? current + best : current + "/" + best);
    }
    return StatIs(current, folder) ? current : std::string();
}

std::string StripDot(std::string path) {
    if (path == ".") return std::string();
    if (path.rfind("./", 0) == 0) path.erase(0, 2);
    return path;
}

bool StartsWithFolderNoCase(const std::string& text, const std::string& folder) {
    if (folder.empty()) return true;
    if (text.size() <= folder.size() || text[folder.size()] != '/') return false;
    return ToArchiveKey(text.substr(0, folder.size())) == ToArchiveKey(folder);
}

// Maps a data name through a mount folder; false when it lies outside.
bool ToEntryName(const std::string& name, const std::string& mountFolder, std::string& entry) {
    if (mountFolder.empty()) {
        entry = name;
        return true;
    }
    if (!StartsWithFolderNoCase(name, mountFolder)) return false;
    entry = name.substr(mountFolder.size() + 1);
    return true;
}

// Text mode reads "\r\n" as "\n", as the disk files do.
std::string ToTextMode(const std::string& data) {
    std::string out;
    out.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
        out += data[i];
    }
    return out;
}

} // namespace

CFileSystem::CFileSystem() = default;
CFileSystem::~CFileSystem() = default;

// -------------------------------------------------------------------- paths

std::string CFileSystem::MakePath(const std::string& name, int index) const {
    if (name.rfind("http://", 0) == 0) return name;
    if (CPathName::IsComplete(name)) return CPathName::Normalize(name);
    const std::string& base =
        (index < 0 || index >= static_cast<int>(m_extraBasePaths.size())) ? m_strBasePath
                                                                          : m_extraBasePaths[static_cast<size_t>(index)];
    std::string path = base;
    if (!m_strSubFolder.empty()) path += "/" + m_strSubFolder;
    if (!name.empty()) path += "/" + name;
    return CPathName::Normalize(path);
}

std::string CFileSystem::ResolveFolder(const std::string& folder) const {
    for (int i = -1; i < static_cast<int>(m_extraBasePaths.size()); ++i) {
        const std::string path = MakePath(folder, i);
        if (StatIs(path, true)) return path;
    }
    return MakePath(folder, -1);
}

std::string CFileSystem::ResolveVariant(const std::string& path, const std::string& variant) const {
    if (!variant.empty()) {
        const std::string candidate = CPathName::Join(variant, path);
        if (Exists(candidate) || DirectoryExists(candidate)) return MakePath(candidate);
    }
    return MakePath(path);
}

std::vector<std::string> CFileSystem::DataNames(const std::string& path) const {
    std::vector<std::string> names;
    if (path.rfind("http://", 0) == 0) return names;
    const std::string normal = StripDot(CPathName::Normalize(path));
    for (int i = -1; i < static_cast<int>(m_extraBasePaths.size()); ++i) {
        const std::string root = StripDot(GetRootPath(i));
        if (root.empty()) continue;
        if (StartsWithFolderNoCase(normal, root)) names.push_back(normal.substr(root.size() + 1));
        else if (ToArchiveKey(normal) == ToArchiveKey(root)) names.emplace_back();
    }
    if (!CPathName::IsComplete(normal)) names.push_back(normal);
    return names;
}

// -------------------------------------------------------------------- lookups

std::string CFileSystem::FindOnDisk(const std::string& path, bool folder) const {
    if (path.empty() || path.rfind("http://", 0) == 0) return std::string();
    if (!CPathName::IsComplete(path)) {
        for (int i = -1; i < static_cast<int>(m_extraBasePaths.size()); ++i) {
            const std::string candidate = MakePath(path, i);
            if (StatIs(candidate, folder)) return candidate;
        }
    }
    if (StatIs(path, folder)) return path;
    // Data names may differ in case from the files on disk ("3D/" for "3d/"):
    // each component is then matched without regard to case.
    if (!CPathName::IsComplete(path)) {
        for (int i = -1; i < static_cast<int>(m_extraBasePaths.size()); ++i) {
            const std::string found = ResolveCaseInsensitive(MakePath(path, i), folder);
            if (!found.empty()) return found;
        }
    }
    return ResolveCaseInsensitive(path, folder);
}

const CFileSystem::SArchive* CFileSystem::FindInArchives(const std::string& path, std::string& entry) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_archives.empty()) return nullptr;
    const std::vector<std::string> names = DataNames(path);
    for (auto it = m_archives.rbegin(); it != m_archives.rend(); ++it) {
        const SArchive& archive = **it;
        for (const std::string& name : names) {
            std::string candidate;
            if (!name.empty() && ToEntryName(name, archive.strMountFolder, candidate) &&
                archive.pReader->HasFile(candidate)) {
                entry = candidate;
                return &archive;
            }
        }
    }
    return nullptr;
}

bool CFileSystem::FolderInArchives(const std::string& path) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::vector<std::string> names = DataNames(path);
    for (const auto& archive : m_archives) {
        const std::string& mount = archive->strMountFolder;
        for (const std::string& name : names) {
            if (name.empty()) return true;
            std::string entry;
            if (ToEntryName(name, mount, entry)) {
                if (archive->pReader->HasFolder(entry)) return true;
            } else if (ToArchiveKey(name) == ToArchiveKey(mount) || StartsWithFolderNoCase(mount, name)) {
                return true;
            }
        }
    }
    return false;
}

bool CFileSystem::Exists(const std::string& path, const SLookupOptions* options) const {
    const SLookupOptions defaults;
    const SLookupOptions& opt = options ? *options : defaults;
    std::string entry;
    if (opt.bArchives && FindInArchives(path, entry)) return true;
    return opt.bDisk && !FindOnDisk(path, false).empty();
}

bool CFileSystem::FileExists(const std::string& path) const { return Exists(path); }

bool CFileSystem::DirectoryExists(const std::string& path) const {
    if (FolderInArchives(path)) return true;
    return !FindOnDisk(path, true).empty();
}

// -------------------------------------------------------------------- archives

std::string CFileSystem::LocateArchive(const std::string& path) const {
    const std::string found = FindOnDisk(path, false);
    return found.empty() ? std::string() : CPathName::Normalize(found);
}

std::vector<std::unique_ptr<CFileSystem::SArchive>>::const_iterator CFileSystem::FindArchive(
    const std::string& path) const {
    std::vector<std::string> keys{StripDot(CPathName::Normalize(path))};
    if (!CPathName::IsComplete(path))
        for (int i = -1; i < static_cast<int>(m_extraBasePaths.size()); ++i)
            keys.push_back(StripDot(MakePath(path, i)));
    for (auto it = m_archives.begin(); it != m_archives.end(); ++it)
        for (const std::string& key : keys)
            if (StripDot((*it)->strPath) == key) return it;
    return m_archives.end();
}

bool CFileSystem::MountArchive(const std::string& path, const std::string& mountPoint) {
    const int kind = GetArchiveKind(path);
    if (kind == ARCHIVE_UNKNOWN) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (FindArchive(path) != m_archives.end()) return false;
    const std::string located = LocateArchive(path);
    if (located.empty()) return false;
    for (const auto& archive : m_archives)
        if (StripDot(archive->strPath) == StripDot(located)) return false;

    auto archive = std::make_unique<SArchive>();
    archive->strPath = located;
    archive->iKind = kind;
    archive->strMountPoint = mountPoint;
    std::string folder = StripDot(CPathName::Normalize(mountPoint));
    if (GetArchiveKind(folder) != ARCHIVE_UNKNOWN) folder = CPathName::GetPathWithoutExtension(folder);
    archive->strMountFolder = folder;
    archive->pReader = CBigFile::Create(kind);
    if (!archive->pReader || !archive->pReader->Open(located, GetErrorLog())) return false;
    m_archives.push_back(std::move(archive));
    return true;
}

bool CFileSystem::LoadArchive(const std::string& path) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (FindArchive(path) != m_archives.end()) return true;
    }
    return MountArchive(path, std::string());
}

bool CFileSystem::CloseArchive(const std::string& path) {
    if (GetArchiveKind(path) == ARCHIVE_UNKNOWN) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = FindArchive(path);
    if (it == m_archives.end()) return false;
    m_archives.erase(it);
    return true;
}

void CFileSystem::CloseAllArchives() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_archives.clear();
}

bool CFileSystem::IsArchiveMounted(const std::string& path) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return FindArchive(path) != m_archives.end();
}

std::vector<std::string> CFileSystem::GetMountedArchives() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& archive : m_archives) out.push_back(archive->strPath);
    return out;
}

std::vector<std::string> CFileSystem::ListArchiveFiles(const std::string& folder) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    const std::string wanted = ToArchiveKey(StripDot(CPathName::Normalize(folder)));
    for (auto it = m_archives.rbegin(); it != m_archives.rend(); ++it) {
        const SArchive& archive = **it;
        for (const CBigFile::SEntry& entry : archive.pReader->GetEntries()) {
            const std::string dataName =
                archive.strMountFolder.empty() ? entry.strName : archive.strMountFolder + "/" + entry.strName;
            const std::string dir = CPathName::GetDirectory(dataName);
            if (ToArchiveKey(dir) != wanted) continue;
            const std::string name = CPathName::GetFileName(dataName);
            if (seen.insert(ToArchiveKey(name)).second) out.push_back(name);
        }
    }
    return out;
}

// -------------------------------------------------------------------- reading

CLog* CFileSystem::GetErrorLog() const { return m_pLog ? m_pLog : CLog::GetCurrent(); }

void CFileSystem::ReportLoadFailure(const std::string& path) const {
    if (m_bLogEnabled) SDK_LOG(GetErrorLog()).Printf("FS COULD NOT LOAD FILE : %s", path.c_str());
}

std::unique_ptr<CFileDisk> CFileSystem::Open(const std::string& path, uint32_t mode, uint32_t sizeLimit) const {
    const bool reading = (mode & CFileDisk::MODE_READ) && !(mode & (CFileDisk::MODE_WRITE | CFileDisk::MODE_APPEND));
    if (reading) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            std::string entry;
            if (const SArchive* archive = FindInArchives(path, entry)) {
                std::string data;
                if (archive->pReader->ReadFile(entry, data, GetErrorLog())) {
                    if (mode & CFileDisk::MODE_TEXT) data = ToTextMode(data);
                    auto file = CFileDisk::CreateFromMemory(data.data(), data.size());
                    if (file) return file;
                }
                ReportLoadFailure(path);
                return nullptr;
            }
        }
        const std::string found = FindOnDisk(path, false);
        if (!found.empty()) {
            auto file = CFileDisk::CreateAndOpen(found, mode, sizeLimit);
            if (file->IsOpen()) return file;
        }
        ReportLoadFailure(path);
        return nullptr;
    }
    const std::string target = MakePath(path);
    const uint32_t buffer = sizeLimit < WRITE_BUFFER_LIMIT ? sizeLimit : WRITE_BUFFER_LIMIT;
    auto file = CFileDisk::CreateAndOpen(target, mode, buffer);
    if (file->IsOpen()) return file;
    ReportLoadFailure(path);
    return nullptr;
}

bool CFileSystem::ReadFile(const std::string& path, std::string& out) const {
    out.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::string entry;
        if (const SArchive* archive = FindInArchives(path, entry)) {
            if (archive->pReader->ReadFile(entry, out, GetErrorLog())) return true;
            ReportLoadFailure(path);
            return false;
        }
    }
    const std::string found = FindOnDisk(path, false);
    if (found.empty() || !ReadWholeFile(found, out)) {
        ReportLoadFailure(path);
        return false;
    }
    return true;
}

} // namespace Sdk
