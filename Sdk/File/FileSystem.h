#pragma once
// Sdk::CFileSystem: a set of search roots (base path + sub-folder, plus extra
// base paths) and the archives mounted on it. The game keeps two: the data
// folder and the user folder.
//
// This header is the contract the rest of the kit codes against; the archive
// readers plug in behind MountArchive.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

class CLog;

class CFileSystem {
public:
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

    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }

    // base (or extra base [index]) + "/" + sub-folder + "/" + name, normalised;
    // a name beginning "http://" comes back unchanged.
    std::string MakePath(const std::string& name, int index = -1) const;

    // Reads a whole file found on disk under the roots (or as given, when the
    // path is absolute) or in a mounted archive. False, with a log line, when
    // it cannot be read.
    virtual bool ReadFile(const std::string& path, std::string& out) const;

    virtual bool FileExists(const std::string& path) const;
    virtual bool DirectoryExists(const std::string& path) const;

protected:
    std::string m_strBasePath = ".";
    std::string m_strSubFolder = "data";
    std::vector<std::string> m_extraBasePaths;
    CLog* m_pLog = nullptr;
};

} // namespace Sdk
