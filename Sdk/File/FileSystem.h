#pragma once
// Sdk::CFileSystem: a set of search roots (base path + sub-folder, plus extra
// base paths) and the archives mounted on it. The game keeps two: the data
// folder and the user folder. The same object goes by the names CFileSet,
// CFileRoot and CPathService.
//
// Roots: root -1 (the default) is base path + "/" + sub-folder; root i is
// extra base path [i] + "/" + sub-folder.
//
// Archives (.zip, .rar, .cat) are mounted under a mount point: an entry "e"
// of an archive mounted at "m" is seen as the data path "m/e" (an empty mount
// point puts the entries at the data folder's root; a mount point that ends
// in an archive extension stands for the folder of that name without the
// extension: "3d/Textures/Logos.cat" maps entries to "3d/Textures/Logos/").
// Paths are matched against archive entries without regard to case, either
// as data-relative names or as full paths under one of the roots.
//
// Lookups try the mounted archives first (the most recently mounted first),
// then the disk under each root in order (default root, then the extra
// ones), then the path as given. When no disk path exists as spelled, the
// same candidates are tried again with each path component matched without
// regard to case ("3D/Level" finds "3d/level"; an exact spelling wins, else
// the first match in name order).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Sdk/File/FileDisk.h"

namespace Sdk {

class CLog;
class CFileDisk;
class CBigFile;

class CFileSystem {
public:
    // Options of an existence test (null: the defaults).
    struct SLookupOptions {
        bool bArchives = true;  // search the mounted archives
        bool bDisk = true;      // search the disk
    };

    CFileSystem();
    virtual ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // Roots: base path (default "."), sub-folder (default "data"), extra base paths.
    void SetBasePath(const std::string& path) { m_strBasePath = path; }
    const std::string& GetBasePath() const { return m_strBasePath; }
    void SetSubFolder(const std::string& folder) { m_strSubFolder = folder; }
    const std::string& GetSubFolder() const { return m_strSubFolder; }
    void AddBasePath(const std::string& path) { m_extraBasePaths.push_back(path); }
    const std::vector<std::string>& GetExtraBasePaths() const { return m_extraBasePaths; }
    // The folder of a root (normalised); index -1 or out of range: the default root.
    std::string GetRootPath(int index = -1) const { return MakePath(std::string(), index); }

    // The log that receives the file system's error reports (null: the
    // kit's current log).
    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }
    // Error reports can be switched off (existence tests never report).
    void SetLogEnabled(bool enabled) { m_bLogEnabled = enabled; }
    bool IsLogEnabled() const { return m_bLogEnabled; }

    // ---------------------------------------------------------------- paths
    // root folder + "/" + name, normalised; a name beginning "http://" comes
    // back unchanged, and so does a complete (absolute) path, normalised.
    std::string MakePath(const std::string& name, int index = -1) const;
    std::string ResolvePath(const std::string& name, int index = -1) const { return MakePath(name, index); }
    std::string ResolveDataPath(const std::string& name, int index = -1) const { return MakePath(name, index); }
    std::string GetFullPath(const std::string& name, int index = -1) const { return MakePath(name, index); }
    void GetFullPath(std::string& out, const std::string& name, int index = -1) const { out = MakePath(name, index); }
    std::string Resolve(const std::string& name, int index = -1) const { return MakePath(name, index); }

    // The folder's full path under the first root where it exists on disk,
    // otherwise under the default root.
    std::string ResolveFolder(const std::string& folder) const;
    // The full path of a variant of a data file or folder: "variant/path"
    // when that exists (on disk or in an archive), otherwise the common
    // "path". An empty variant gives the common path.
    std::string ResolveVariant(const std::string& path, const std::string& variant) const;

    // ---------------------------------------------------------------- tests
    // True when the path names a file in a mounted archive or on disk (under
    // a root or at the path itself).
    bool Exists(const std::string& path, const SLookupOptions* options = nullptr) const;
    virtual bool FileExists(const std::string& path) const;
    // The same for a folder (a folder of archive entries counts).
    virtual bool DirectoryExists(const std::string& path) const;

    // ---------------------------------------------------------------- archives
    // Mounts an archive found on disk (as given, or under a root). The kind
    // follows the ending: ".zip" 0, ".rar" 1, ".cat" 2. False, without a
    // message, for another ending, a missing file or a path already mounted;
    // false with a log line naming the file when the archive is damaged.
    bool MountArchive(const std::string& path, const std::string& mountPoint = std::string());
    bool OpenArchive(const std::string& path, const std::string& mountPoint = std::string()) {
        return MountArchive(path, mountPoint);
    }
    bool RegisterArchive(const std::string& path, const std::string& mountPoint = std::string()) {
        return MountArchive(path, mountPoint);
    }
    // True when the archive is mounted afterwards (mounted at the root when
    // it was not mounted yet).
    bool LoadArchive(const std::string& path);
    // Unmounts an archive: false for another ending or a path not mounted.
    bool CloseArchive(const std::string& path);
    bool UnloadArchive(const std::string& path) { return CloseArchive(path); }
    void CloseAllArchives();
    bool IsArchiveMounted(const std::string& path) const;
    // Full paths of the mounted archives, in mount order.
    std::vector<std::string> GetMountedArchives() const;
    // The names of the files directly in a data folder that the mounted
    // archives hold, each name once (compared without case).
    std::vector<std::string> ListArchiveFiles(const std::string& folder) const;

    // ---------------------------------------------------------------- reading
    // Opens a file. Read modes (1, or 9 for text) give a file whose whole
    // content is in its buffer (GetData / GetSize); the write modes open the
    // disk file under the default root (or at a complete path). Null, with
    // the log line "FS COULD NOT LOAD FILE : <path>", when it cannot be
    // opened. The size limit is the read buffer's size.
    std::unique_ptr<CFileDisk> Open(const std::string& path, uint32_t mode = 1,
                                    uint32_t sizeLimit = 0x7FFFFFFF) const;
    std::unique_ptr<CFileDisk> OpenFile(const std::string& path, uint32_t mode = 1) const {
        return Open(path, mode);
    }

    // Reads a whole file (binary) found in a mounted archive or on disk.
    // False, with a log line, when it cannot be read.
    virtual bool ReadFile(const std::string& path, std::string& out) const;

protected:
    struct SArchive;

    // The disk path where the file (or folder) is found, or empty.
    std::string FindOnDisk(const std::string& path, bool folder) const;
    // The archive and entry name that hold a file, or null.
    const SArchive* FindInArchives(const std::string& path, std::string& entry) const;
    bool FolderInArchives(const std::string& path) const;
    // Data-relative names a path may stand for.
    std::vector<std::string> DataNames(const std::string& path) const;
    // Where an archive path lies on disk (empty when it does not exist).
    std::string LocateArchive(const std::string& path) const;
    std::vector<std::unique_ptr<SArchive>>::const_iterator FindArchive(const std::string& path) const;
    CLog* GetErrorLog() const;
    void ReportLoadFailure(const std::string& path) const;

    std::string m_strBasePath = ".";
    std::string m_strSubFolder = "data";
    std::vector<std::string> m_extraBasePaths;
    CLog* m_pLog = nullptr;
    bool m_bLogEnabled = true;

    std::vector<std::unique_ptr<SArchive>> m_archives;  // mount order
    mutable std::recursive_mutex m_mutex;
};

using CFileSet = CFileSystem;
using CFileRoot = CFileSystem;
using CPathService = CFileSystem;

// The file system's existence test under the name some callers use.
inline bool FileSystemExists(const CFileSystem& fs, const std::string& path,
                             const CFileSystem::SLookupOptions* options = nullptr) {
    return fs.Exists(path, options);
}

} // namespace Sdk
