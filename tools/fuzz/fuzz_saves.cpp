// libFuzzer entry for the saved-game check path. Each input is a candidate
// save file (the seeds are real championship saves, which the mutations
// damage): it is checked read-only as the save lists and loads check a file
// (readable as SQLite, plain tables, the header row, the version), and, when
// KRUNBALL_FUZZ_DATA names the built Data folder, opened into the game's
// championship database as loading a save does (missing tables completed,
// old tables upgraded). A file may be refused; it must never read or write
// out of bounds, leak or crash, and a refused file is never changed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Version.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/UserData/Saves.h"
#include "tests/support/SaveSandbox.h"

namespace {

std::string ReadFuzzFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Test::CSaveSandbox* s_sandbox = nullptr;
    static const std::string scratch = [] {
        Sdk::CLog::SetCurrent(nullptr);
        const char* folder = std::getenv("KRUNBALL_FUZZ_SCRATCH");
        std::string root(folder && *folder ? folder : "/tmp");
        const char* dataFolder = std::getenv("KRUNBALL_FUZZ_DATA");
        if (dataFolder && *dataFolder) {
            s_sandbox = new Test::CSaveSandbox;
            if (!s_sandbox->Init(root + "/sandbox", std::string(dataFolder) + "/DB/Main.db")) std::abort();
        }
        return root;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Read-only checks.
    const std::string path = scratch + "/Candidate.db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    KR::CSaves saves;
    const bool readable = saves.IsReadableSave(path);
    KR::CSavedGameHeader header;
    saves.ReadFileHeader(path, header, 1);
    Sdk::CVersion version;
    saves.GetFileVersion(1, path, &version);
    KR::TSavedGameHeaderList list;
    KR::CSaves::AddOrReplaceEntry(list, header);
    if (ReadFuzzFile(path) != bytes) std::abort(); // the checks changed the file

    // Loading into the game's database.
    if (s_sandbox != nullptr) {
        KR::CSaves* game = s_sandbox->Saves();
        std::string save;
        game->GetSaveFileName(1, "Fuzz", save);
        {
            std::ofstream out(save, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const bool loaded = game->Load(1, "Fuzz", new KR::CDatabaseUserTablesFilterChampionship, true);
        if (!readable && ReadFuzzFile(save) != bytes) std::abort(); // a refused save was changed
        if (loaded) {
            KR::CSavedGameHeader open;
            game->ReadHeader(game->GetDatabase(1), open);
        }
        game->GetDatabase(1)->Close();
        game->ReloadSlot(1);
    }
    return 0;
}
