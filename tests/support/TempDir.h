#pragma once
// A fresh temporary folder for one test, removed with everything in it at the end.

#include <filesystem>
#include <string>

namespace Test {

class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Writes a file (parents created) and returns its path.
    std::string Write(const std::string& name, const std::string& content) const;
    // Reads a whole file; empty when missing.
    static std::string Read(const std::string& path);

private:
    std::filesystem::path m_path;
};

} // namespace Test

// Inside TEST bodies the name Test means gtest's fixture class: use ::Test::CTempDir
// or this alias.
using CTestTempDir = ::Test::CTempDir;
