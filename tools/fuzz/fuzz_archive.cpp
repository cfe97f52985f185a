// libFuzzer entry for the archive readers. Each input is written as an
// archive file (a zip, rar or cat by its first bytes; otherwise the kind its
// size picks), opened, mounted through the kit's file system, and every entry
// (at most 32) is looked up and read through the file system. An archive may
// fail to open or an entry to read; neither may read or write out of bounds,
// leak or crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/File/Big/BigFile.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string scratch = [] {
        Sdk::CLog::SetCurrent(nullptr);
        const char* folder = std::getenv("KRUNBALL_FUZZ_SCRATCH");
        return std::string(folder && *folder ? folder : "/tmp");
    }();
    const auto starts = [&](const char* magic) {
        const size_t n = std::strlen(magic);
        return size >= n && std::memcmp(data, magic, n) == 0;
    };
    const char* extension = nullptr;
    if (starts("PK"))
        extension = ".zip";
    else if (starts("Rar!"))
        extension = ".rar";
    else if (starts("KRCAT1"))
        extension = ".cat";
    else
        extension = (size % 3 == 0) ? ".zip" : (size % 3 == 1) ? ".rar" : ".cat";
    const std::string path = scratch + "/fuzz_archive" + extension;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::unique_ptr<Sdk::CBigFile> archive = Sdk::CBigFile::OpenArchive(path, nullptr);
    Sdk::CFileSystem files;
    files.SetBasePath(scratch);
    files.SetSubFolder("");
    files.SetLogEnabled(false);
    if (!files.MountArchive(path, "Mounted")) return 0;
    if (archive) {
        size_t count = 0;
        for (const Sdk::CBigFile::SEntry& entry : archive->GetEntries()) {
            if (++count > 32) break;
            const std::string name = "Mounted/" + entry.strName;
            std::string content;
            (void)files.Exists(name);
            (void)files.ReadFile(name, content);
            (void)files.ListArchiveFiles(Sdk::CPathName::GetDirectory(name));
            (void)archive->HasFolder(Sdk::CPathName::GetDirectory(entry.strName));
        }
    }
    (void)files.ListArchiveFiles("Mounted");
    files.CloseArchive(path);
    return 0;
}
