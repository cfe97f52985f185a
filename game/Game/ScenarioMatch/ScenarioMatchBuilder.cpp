#include "game/Game/ScenarioMatch/ScenarioMatchBuilder.h"

#include <cstdio>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/ScenarioMatch/ScenarioMatch.h"

namespace KR::ScenarioMatch {

std::unique_ptr<CScenarioMatch> CBuilder::LoadScenarioMatchFile(const std::string& path,
                                                                const Sdk::CFileSystem* fileSystem) {
    if (fileSystem == nullptr) {
        if (const CGame* game = CGame::GetInstance()) fileSystem = game->GetFileSystem();
    }
    std::unique_ptr<Sdk::CDataTree> tree = fileSystem != nullptr ? Sdk::LoadDataTree(fileSystem, path) : nullptr;
    if (!tree) {
        SDK_WARNING("Could not load ScenarioMatch file : " + path + " !");
        return nullptr;
    }
    int kind = KIND_LINEAR;
    std::unique_ptr<Scenario::CSequenceCondition> condition;
    BeginSequence();
    for (const auto& child : tree->GetChildren()) {
        if (child->GetName().empty()) continue;
        if (child->HasName("Hooks")) ReadHooks(child.get());
        else if (child->HasName("Sequence")) ParseSequenceBody(child.get(), kind, condition);
        else SDK_WARNING("Unknow ScenarioMatch root key : " + child->GetName());
    }
    std::unique_ptr<CScenarioMatch> scenario = CreateScenarioMatch(kind, std::move(condition));
    EndSequence();
    return scenario;
}

std::unique_ptr<CScenarioMatch> CBuilder::CreateScenarioMatch(int kind,
                                                              std::unique_ptr<Scenario::CSequenceCondition> condition) {
    auto scenario = std::make_unique<CScenarioMatch>();
    std::unique_ptr<Scenario::CSequence> root = CreateSequence(kind);
    if (root) root->SetSequenceCondition(std::move(condition));
    ApplyHooks(*scenario);
    if (!scenario->SetRootTask(std::move(root))) return nullptr;
    return scenario;
}

// ------------------------------------------------------------ match load

namespace {

std::string FormatTeamsKey(int32_t first, int32_t second) {
    char text[64];
    std::snprintf(text, sizeof(text), "Teams_%02d_%02d", first, second);
    return text;
}

} // namespace

std::set<std::string> BuildScenarioMatchKeys(const SMatchKeySource& source) {
    std::set<std::string> keys;
    if (source.bHasTeams) {
        keys.insert(FormatTeamsKey(source.aTeamIds[0], source.aTeamIds[1]));
        keys.insert(FormatTeamsKey(source.aTeamIds[1], source.aTeamIds[0]));
        keys.insert("Races_" + source.aRaceNames[0] + "_" + source.aRaceNames[1]);
        keys.insert("Races_" + source.aRaceNames[1] + "_" + source.aRaceNames[0]);
    }
    keys.insert("Level_" + (source.strLevel.empty() ? std::string("01") : source.strLevel));
    if (source.bHasCampaign) keys.insert("Campaign_" + source.strCampaign);
    switch (source.iRuleType) {
    case 1: keys.insert("Rule_Championship"); break;
    case 2: keys.insert("Rule_Cup"); break;
    case 3: keys.insert("Rule_GrandChelem"); break;
    case 4: keys.insert("Rule_Playoff"); break;
    default: break;
    }
    keys.insert("Default");
    return keys;
}

bool FindScenarioMatchFile(const std::string& key, bool desktop, const Sdk::CFileSystem* userRoot,
                           const Sdk::CFileSystem* dataRoot, std::string& path,
                           const Sdk::CFileSystem*& fileSystem) {
    const std::string folders[2] = {"Storyline/", "Scenario/"};
    for (int f = desktop ? 0 : 1; f < 2; ++f) {
        const std::string candidate = folders[f] + key + ".xml";
        for (const Sdk::CFileSystem* root : {userRoot, dataRoot}) {
            if (root != nullptr && root->FileExists(candidate)) {
                path = candidate;
                fileSystem = root;
                return true;
            }
        }
    }
    return false;
}

size_t LoadScenarioMatches(CActorGame& game, const SMatchKeySource& source, bool desktop,
                           const Sdk::CFileSystem* userRoot, const Sdk::CFileSystem* dataRoot) {
    size_t added = 0;
    for (const std::string& key : BuildScenarioMatchKeys(source)) {
        std::string path;
        const Sdk::CFileSystem* root = nullptr;
        if (!FindScenarioMatchFile(key, desktop, userRoot, dataRoot, path, root)) continue;
        CBuilder builder;
        if (std::unique_ptr<CScenarioMatch> scenario = builder.LoadScenarioMatchFile(path, root)) {
            game.AddScenario(std::move(scenario));
            ++added;
        }
    }
    return added;
}

} // namespace KR::ScenarioMatch
