// catpack: packs a folder into a .cat archive, lists one, or checks one.
//
//   catpack <folder> <archive.cat>   pack every file below the folder
//   catpack -l <archive.cat>         list the entries (size, CRC-32, name)
//   catpack -c <archive.cat>         read every entry and check its CRC-32
//
// Exit code 0 on success, 1 on failure, 2 on a usage error.

#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/File/Big/CatFile.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: catpack <folder> <archive.cat>\n"
                 "       catpack -l <archive.cat>\n"
                 "       catpack -c <archive.cat>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    Sdk::CLogOutputConsole console;
    console.SetLineWidth(4096);
    Sdk::CLog log(&console);

    const std::string first = argv[1];
    const std::string second = argv[2];
    if (first == "-l" || first == "-c") {
        Sdk::CBigFileCat archive;
        if (!archive.Open(second, &log)) return 1;
        bool ok = true;
        for (const Sdk::CBigFile::SEntry& entry : archive.GetEntries()) {
            if (first == "-l") {
                std::printf("%10llu  %08x  %s\n", static_cast<unsigned long long>(entry.uSize), entry.uCrc,
                            entry.strName.c_str());
                continue;
            }
            std::string data;
            if (!archive.ReadFile(entry.strName, data, &log)) ok = false;
        }
        if (first == "-c" && ok) std::printf("%zu entries checked\n", archive.GetEntries().size());
        return ok ? 0 : 1;
    }
    if (!first.empty() && first[0] == '-') return Usage();
    return Sdk::PackCatFolder(first, second, &log) ? 0 : 1;
}
