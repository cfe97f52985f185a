#include "game/App/GameMain.h"

#include "Sdk/Memory/MemorySystem.h"
#include "game/App/Game.h"

namespace KR {

std::string BuildCommandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        if (!text.empty()) text += ' ';
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) text += '"' + argument + '"';
        else text += argument;
    }
    return text;
}

int GameMain(const std::string& commandLine) {
    Sdk::CreateMemoryManagers();
    {
        CGame game;
        game.Run(1, nullptr, nullptr, commandLine.c_str(), 1, 0);
    }
    Sdk::ReportMemory();
    return 0;
}

} // namespace KR
