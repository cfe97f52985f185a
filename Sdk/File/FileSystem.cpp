#include "Sdk/File/FileSystem.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "Sdk/Common/Log.h"

namespace Sdk {

CFileSystem::CFileSystem() = default;
CFileSystem::~CFileSystem() = default;

std::string CFileSystem::MakePath(const std::string& name, int index) const {
    if (name.rfind("http://", 0) == 0) return name;
    const std::string& base =
        (index < 0 || index >= static_cast<int>(m_extraBasePaths.size())) ? m_strBasePath
                                                                          : m_extraBasePaths[static_cast<size_t>(index)];
    return base + "/" + m_strSubFolder + "/" + name;
}

static std::string Resolve(const CFileSystem& fs, const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return fs.MakePath(path);
}

bool CFileSystem::ReadFile(const std::string& path, std::string& out) const {
    std::ifstream in(Resolve(*this, path), std::ios::binary);
    if (!in) {
        if (m_pLog) SDK_LOG(m_pLog).WriteLine("FS COULD NOT LOAD FILE : " + path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool CFileSystem::FileExists(const std::string& path) const {
    struct stat st {};
    return ::stat(Resolve(*this, path).c_str(), &st) == 0;
}

bool CFileSystem::DirectoryExists(const std::string& path) const {
    struct stat st {};
    return ::stat(Resolve(*this, path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace Sdk
