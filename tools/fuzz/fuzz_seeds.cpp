// Writes the seed inputs of the fuzz targets (tools/fuzz/README.md):
//   fuzz_seeds <seed folder> <built Data folder>
// One folder per target below the seed folder, each file one input in the
// target's input form. Everything is made here or taken from the built Data
// folder; nothing comes from outside the build.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/NetManager.h"
#include "tests/Sdk/File/Big/ArchiveFixtures.h"
#include "tests/support/SaveSandbox.h"

namespace {

namespace fs = std::filesystem;

std::string ReadSeedFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CSeedWriter {
public:
    explicit CSeedWriter(fs::path root) : m_root(std::move(root)) {}
    void Add(const std::string& target, const std::string& bytes) {
        const fs::path folder = m_root / target;
        fs::create_directories(folder);
        const fs::path path = folder / ("seed" + std::to_string(m_count++));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        if (!fs::exists(path)) m_ok = false;
    }
    bool Ok() const { return m_ok; }

private:
    fs::path m_root;
    int m_count = 0;
    bool m_ok = true;
};

std::string Le32(uint32_t value) {
    std::string out;
    Fixture::PutU32(out, value);
    return out;
}

// A tree with the shapes the data files have: nested nodes, values of each
// kind, a list and a table of rows.
std::unique_ptr<Sdk::CDataTree> MakeSeedTree() {
    auto tree = std::make_unique<Sdk::CDataTree>("Game");
    Sdk::CDataTree* video = tree->GetOrCreateChild("Options/Video");
    video->CreateChild("Resolution", Sdk::CAny("(1024,768)"));
    video->CreateChild("Fullscreen", Sdk::CAny(1));
    video->CreateChild("Gamma", Sdk::CAny("1.25"));
    tree->CreateChild("Name", Sdk::CAny("Krunball & <Evergild> \"quoted\""));
    Sdk::CDataTree* sheet = tree->CreateChild("Sheet1");
    for (int row = 0; row < 3; ++row) {
        Sdk::CDataTree* r = sheet->CreateChild("Row");
        r->CreateChild("Name", Sdk::CAny("Orc;" + std::to_string(row)));
        r->CreateChild("Score", Sdk::CAny(row * 10));
        r->CreateChild("Note", Sdk::CAny(row == 1 ? std::string("a \"b\", c") : std::string()));
    }
    return tree;
}

void AddDataSeeds(CSeedWriter& seeds, const fs::path& dataFolder, const fs::path& scratch) {
    const auto add = [&](int selector, const std::string& text) {
        seeds.Add("data", std::string(1, static_cast<char>(selector)) + text);
    };
    for (const char* name : {"Manager/Colors/Colors.xml", "Sound/SoundsMatchOrc.xml", "KrunballEvergild.xml"}) {
        const std::string text = ReadSeedFile(dataFolder / name);
        if (text.empty() || text.size() > 16000) continue;
        add(Sdk::CDataParser::FORMAT_XML, text);
        add(5, text);
    }
    const std::string graphics = ReadSeedFile(dataFolder / "Graphics.csv");
    if (!graphics.empty()) {
        add(Sdk::CDataParser::FORMAT_CSV, graphics);
        add(6, graphics);
    }
    const std::unique_ptr<Sdk::CDataTree> tree = MakeSeedTree();
    const struct {
        const char* file;
        int selector;
        const Sdk::CDataTree* node;
        int sheet;
    } files[] = {
        {"seed.xml", Sdk::CDataParser::FORMAT_XML, tree.get(), -1},
        {"seed.cfg", Sdk::CDataParser::FORMAT_CFG, tree->FindChild("Options/Video"), -1},
        {"seed.csv", Sdk::CDataParser::FORMAT_CSV, tree->FindChild("Sheet1"), -1},
        {"seed.xls", Sdk::CDataParser::FORMAT_XLS, tree.get(), -1},
        {"seed.ods", Sdk::CDataParser::FORMAT_ODS, tree.get(), -1},
    };
    for (const auto& file : files) {
        const fs::path path = scratch / file.file;
        if (!Sdk::CDataParser::Save(file.node, "Game", nullptr, path.string(), file.sheet)) continue;
        const std::string text = ReadSeedFile(path);
        add(file.selector, text);
        if (file.selector != Sdk::CDataParser::FORMAT_ODS) add(5, text);
    }
    add(6, "Key1 value one\r\nKey2\tvalue two\nKey3\n");
}

void AddArchiveSeeds(CSeedWriter& seeds, const fs::path& scratch) {
    const Fixture::Files files = {
        {"Readme.txt", "Krunball Evergild"},
        {"Folder/", ""},
        {"Folder/Data.xml", "<Root><Value>1</Value></Root>"},
        {"Folder/Deep/Empty.bin", ""},
        {"Folder/Deep/Bytes.bin", std::string("\x00\x01\x02\x03\xFF", 5)},
    };
    const fs::path zip = scratch / "seed.zip";
    if (Fixture::WriteZip(zip.string(), files)) seeds.Add("archive", ReadSeedFile(zip));
    seeds.Add("archive", Fixture::BuildRar4(files));
    const fs::path cat = scratch / "seed.cat";
    if (Fixture::WriteCat(cat.string(), files)) seeds.Add("archive", ReadSeedFile(cat));
}

void AddCmdLineSeeds(CSeedWriter& seeds) {
    const std::string z(1, '\0');
    for (const std::string& text : {
             std::string("-debug -window -gamma 1.2 -process_priority HIGH -heap heap_default"),
             std::string("krunball.exe -host -port 2000 -name Cup -login Bob -key k3y -min_players 2 -max_players 8"),
             std::string("-join 192.168.1.20 -num_players 4 -race_type 3 -race_id 12 -ladder"),
             std::string("-script -script_func Start -replay -replay_filename \"My Replay.db\" -s /c:1234"),
             std::string("-connect_lobby 109775241058543776 -openautomate \"Name=Value;Other=2\" -dlc_detect"),
             std::string("-firewall_trigger -reset_config -low_config -low_multisampling -dxdiag_hardwareinfo"),
             std::string("-? -v -c -p -a -l -skipvideos -sqldb -dump_main_db -dump_user_db -nvperf -dxdiag"),
             std::string("-debug @a1") + z + "-window -port 19282 @a2" + z + "-gamma 0.8\n-host\n@a1",
             std::string("@a1") + z + "@a1" + z + "@a2" + z + "@a3",
             std::string("-port\n4000\n-join\n10.0.0.1\n-login\nAlice"),
         })
        seeds.Add("cmdline", text);
}

void AddOptionsSeeds(CSeedWriter& seeds, Test::CSaveSandbox& sandbox) {
    const std::string config = ReadSeedFile(sandbox.UserData().GetOptions()->GetConfigFilePath());
    const std::string hints = "<Hints.xml><Welcome>0</Welcome><Options>1</Options><Match>yes</Match></Hints.xml>";
    seeds.Add("options", config + std::string(1, '\0') + hints);
    seeds.Add("options", config + std::string(1, '\0') + "<Hints.xml/>");
    seeds.Add("options", config);
}

void AddSavesSeeds(CSeedWriter& seeds, Test::CSaveSandbox& sandbox) {
    if (!sandbox.SaveChampionship("Seed", 3)) return;
    std::string path;
    sandbox.Saves()->GetSaveFileName(Test::CSaveSandbox::kChampionship, "Seed", path);
    sandbox.Saves()->GetDatabase(Test::CSaveSandbox::kChampionship)->Close();
    seeds.Add("saves", ReadSeedFile(path));
}

void AddNetSeeds(CSeedWriter& seeds) {
    const auto add = [&](int selector, const std::string& body) {
        seeds.Add("net", std::string(1, static_cast<char>(selector)) + body);
    };
    // A batch message: front fields, a 6-byte header, three 4-byte items, padding.
    std::string batch = Le32(Sdk::CNetBatchMessage::kMagic) + Le32(7) + Le32(3) + Le32(4) + Le32(6);
    batch += "HEADER" + std::string("item") + "two!" + "3rd.";
    batch += std::string(2, '\0');
    add(0, batch);
    add(0, Le32(Sdk::CNetBatchMessage::kMagic) + Le32(1) + Le32(0) + Le32(0) + Le32(0));
    add(0, "a plain players' message");
    // Connectionless datagrams: host query, host answer, ping, ping answer.
    add(1, std::string(1, '\x01') + Le32(12345));
    add(1, std::string(1, '\x03') + Le32(777));
    std::string answer = std::string(1, '\x02') + Le32(12345) + Le32(8) + "HOSTINFO";
    add(2, answer);
    add(2, std::string(1, '\x04') + Le32(777) + Le32(4) + Le32(42));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <seed folder> <built Data folder>\n");
        return 2;
    }
    Sdk::CLog::SetCurrent(nullptr);
    const fs::path root = argv[1];
    const fs::path dataFolder = argv[2];
    std::error_code error;
    fs::remove_all(root, error);
    const fs::path scratch = root / "scratch";
    fs::create_directories(scratch);

    CSeedWriter seeds(root);
    AddDataSeeds(seeds, dataFolder, scratch);
    AddArchiveSeeds(seeds, scratch);
    AddCmdLineSeeds(seeds);
    AddNetSeeds(seeds);
    bool ok = seeds.Ok();
    {
        Test::CSaveSandbox sandbox;
        if (sandbox.Init((scratch / "sandbox").string(), (dataFolder / "DB" / "Main.db").string())) {
            AddOptionsSeeds(seeds, sandbox);
            AddSavesSeeds(seeds, sandbox);
        } else {
            std::fprintf(stderr, "fuzz_seeds: the save sandbox did not start\n");
            ok = false;
        }
    }
    fs::remove_all(scratch, error);
    for (const char* target : {"data", "archive", "cmdline", "options", "saves", "net"}) {
        if (!fs::is_directory(root / target) || fs::is_empty(root / target)) {
            std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", target);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
