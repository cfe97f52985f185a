// libFuzzer entry for the command line. An input is split at its zero bytes:
// the first part is the command-line text, the next (at most three) are the
// argument files "a1", "a2" and "a3" in the scratch folder (a token "@aN" in
// the text, or in an argument file, names the file there). The text is parsed by the game's parser (as at start-up and
// as a plain text), by the kit's parser with argument files on, and as a
// token list (one token per line); then every value the game reads is read.
// A command line may be refused; it must never read or write out of bounds,
// leak, loop or crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Main/CmdLine.h"
#include "Sdk/Utility/BoundedStringList.h"
#include "game/App/CmdLine.h"

namespace {

void ReadEveryGameValue(const KR::CCmdLine& line) {
    (void)line.GetExecAction();
    (void)line.NeedsExtendedHardwareProfile();
    (void)line.AsksToSkipVideos();
    (void)line.GetProcessPriorityLevel();
    (void)line.GetNetworkPort();
    (void)line.GetNetworkLocalName();
    (void)line.GetScriptChunk();
    (void)line.GetJoinAddress();
    (void)line.GetGameName();
    (void)line.GetLogin();
    (void)line.GetKey();
    (void)line.GetMaxPlayers();
    (void)line.GetMinPlayers();
    (void)line.GetNumPlayers();
    (void)line.GetRaceType();
    (void)line.GetRaceId();
    (void)line.GetLobbyId();
    (void)line.GetGamma();
    (void)line.GetError();
    (void)line.GetWarning();
    (void)line.Validate();
    line.WriteNetworkSummary(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string scratch = [] {
        Sdk::CLog::SetCurrent(nullptr);
        const char* folder = std::getenv("KRUNBALL_FUZZ_SCRATCH");
        return std::string(folder && *folder ? folder : "/tmp");
    }();
    // "@a" names an argument file in the scratch folder.
    const std::string reference = "@" + scratch + "/a";
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4) {
            parts.emplace_back();
        } else if (data[i] == '@' && i + 1 < size && data[i + 1] == 'a') {
            parts.back() += reference;
            ++i;
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    for (size_t i = 1; i <= 3; ++i) {
        std::ofstream out(scratch + "/a" + std::to_string(i), std::ios::binary | std::ios::trunc);
        if (i < parts.size()) out << parts[i];
    }
    const std::string& text = parts[0];

    {
        KR::CCmdLine line({"heap_default", "heap_low_fragmentation"});
        line.ParseStartupText(text, nullptr);
        ReadEveryGameValue(line);
        Sdk::CBoundedStringList usage;
        line.Usage(usage, "krunball");
    }
    {
        KR::CCmdLine line;
        line.ParseText(text, 0, KR::CCmdLine::StartsWithProgramPath(text));
        ReadEveryGameValue(line);
        (void)KR::CCmdLine::EndsStartUpAsScreenSaver("krunball.scr", text);
    }
    {
        Sdk::CCmdLineStd line({"heap_default"});
        line.ParseText(text);
        (void)line.Validate();
        (void)line.GetError();
    }
    {
        std::vector<std::string> tokens(1);
        for (char c : text) {
            if (c == '\n')
                tokens.emplace_back();
            else
                tokens.back() += c;
        }
        KR::CCmdLine line;
        line.Parse(tokens);
        ReadEveryGameValue(line);
        Sdk::CCmdLineStd kit;
        kit.Parse(tokens);
    }
    return 0;
}
