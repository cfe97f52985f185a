#include "engine3d/main/PrKitFiles.h"

#include <string>

#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrBinaryStream.h"

namespace {

const Sdk::CFileSystem* g_pkFileSystem = nullptr;

// A stream that reports "not ready": the file could not be read.
class PrUnreadableFile : public PrBinaryStream {
public:
    bool IsReady() const override { return false; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void*, uint32_t) override { return 0; }
};

PrBinaryStream* KitCreate(const char* name, uint32_t mode, uint32_t bufferSize) {
    if (mode != PrFile::READ_ONLY || !g_pkFileSystem) return PrFile::DefaultCreate(name, mode, bufferSize);
    std::string bytes;
    if (!name || !g_pkFileSystem->ReadFile(name, bytes)) return new PrUnreadableFile;
    return new PrMemStream(std::move(bytes));
}

bool KitAccess(const char* name, uint32_t mode) {
    if (mode != PrFile::READ_ONLY || !g_pkFileSystem) return PrFile::DefaultAccessTest(name, mode);
    return name && *name && g_pkFileSystem->FileExists(name) && !g_pkFileSystem->DirectoryExists(name);
}

} // namespace

void PrUseKitFileSystem(const Sdk::CFileSystem* fileSystem) {
    g_pkFileSystem = fileSystem;
    PrSetFileCreateFunc(fileSystem ? &KitCreate : nullptr);
    PrSetFileAccessFunc(fileSystem ? &KitAccess : nullptr);
}

const Sdk::CFileSystem* PrGetKitFileSystem() { return g_pkFileSystem; }
