#include "game/Game/Match/RaceModels.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

namespace {

constexpr const char* kRaceNames[RACE_COUNT] = {
    "Human", "Dwarf", "Verminar", "Orc", "Lizardman", "Goblin", "WoodElf", "Chaos",
    "DarkElf", "Undead", "Halfling", "Norse", "Amazon", "Elf", "HighElf", "Tombara",
    "Necromantic", "Morbrax", "Ogre", "Vampire", "ChaosDwarf", "Underworld", "Gorvath",
};

std::string ReadDataConstant(const CRulesRow& row) {
    const Sdk::CAny* value = GetRowValue(row, DB_COLUMN_DATA_CONSTANT);
    return value ? value->GetAsString() : std::string();
}

std::string ResolveModelFolder(const std::string& relative) {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (const Sdk::CFileSystem* user = host.GetUserFileSystem()) {
        const std::string path = user->ResolveFolder(relative);
        if (Sdk::FileExists(path)) return path;
    }
    if (const Sdk::CFileSystem* data = host.GetDataFileSystem()) return data->ResolveFolder(relative);
    return Sdk::CPathName::Normalize(relative);
}

} // namespace

const char* GetRaceTableName(int32_t raceId) {
    return (raceId >= 1 && raceId <= RACE_COUNT) ? kRaceNames[raceId - 1] : nullptr;
}

int32_t GetRaceIdFromName(const std::string& name) {
    for (int32_t i = 0; i < RACE_COUNT; ++i) {
        if (name == kRaceNames[i]) return i + 1;
    }
    return 0;
}

bool GetRaceModelName(int32_t raceId, int side, std::string& name) {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (const char* tableName = GetRaceTableName(raceId)) name = tableName;
    name = host.GetGameVariableString(side == 0 ? "TeamLocal3DRace" : "TeamVisitor3DRace", name);

    if (name.empty()) {
        int32_t teamRace = 0;
        if (host.GetMatchTeamRace(side, teamRace)) {
            if (const char* tableName = GetRaceTableName(teamRace)) name = tableName;
        }
    }
    if (name.empty()) {
        CRulesRow row;
        if (host.LoadRaceRow(raceId, ERaceRowSource::Championship, row)) {
            const std::string constant = ReadDataConstant(row);
            if (GetRaceIdFromName(constant) != 0) name = constant;
        }
    }
    if (name.empty()) {
        CRulesRow row;
        if (host.LoadRaceRow(raceId, ERaceRowSource::Main, row)) name = ReadDataConstant(row);
    }
    if (name.empty()) {
        SDK_LOG(host.GetLog()).Printf("Race %d has no race model name", raceId);
        return false;
    }
    return true;
}

bool GetRaceModelNameFromRow(const CRulesRow& row, int side, std::string& name) {
    const Sdk::CAny* value = GetRowValue(row, DB_COLUMN_ID_RACES);
    if (!value) {
        SDK_LOG(GetMatchRulesHost().GetLog()).Printf("Row of %zu columns has no race id", row.size());
        return false;
    }
    int32_t raceId = 0;
    value->GetAsInt(raceId);
    return GetRaceModelName(raceId, side, name);
}

void BuildCharacterModelPaths(int kind, const std::string& race, const std::string& type, std::string* folder,
                              std::string* modelFile, std::string* raceOut, std::string* typeOut) {
    if (!folder && !modelFile) return;
    if (kind == MODEL_KIND_TEAM && race == "Orc" && type == "Goblin") {
        BuildCharacterModelPaths(MODEL_KIND_TEAM, "Goblin", "Gob", folder, modelFile, raceOut, typeOut);
        return;
    }
    std::string relative = GetMatchRulesHost().GetSkinFolder();
    switch (kind) {
    case MODEL_KIND_TEAM:
        relative = Sdk::CPathName::Join(Sdk::CPathName::Join(Sdk::CPathName::Join(relative, "Team"), race), type);
        break;
    case MODEL_KIND_BIG_GUY:
        relative = Sdk::CPathName::Join(Sdk::CPathName::Join(relative, "BigGuy"), type);
        break;
    case MODEL_KIND_STAR:
        relative = Sdk::CPathName::Join(Sdk::CPathName::Join(relative, "AllStar"), type);
        break;
    default:
        relative = Sdk::CPathName::Join(Sdk::CPathName::Join(relative, race), type);
        break;
    }
    const std::string resolved = ResolveModelFolder(relative);
    if (folder) *folder = resolved;
    if (modelFile) *modelFile = Sdk::CPathName::Join(resolved, type + ".kfm");
    if (raceOut) *raceOut = race;
    if (typeOut) *typeOut = type;
}

int CountSkinTextures(const std::string& folder) {
    const std::string stem = Sdk::CPathName::GetFileName(folder);
    const std::string textures = Sdk::CPathName::Join(folder, "Textures/Set_00");
    IMatchRulesHost& host = GetMatchRulesHost();
    int count = 0;
    for (int n = 1; n <= 9; ++n) {
        if (!host.DataFileExists(Sdk::CPathName::Join(textures, stem + Sdk::StrFormat("_%02d_D.dds", n)))) break;
        ++count;
    }
    return count;
}

int CountNumberedNodes(const void* model, const std::string& baseName, std::vector<const void*>* nodes) {
    if (!model) return 0;
    IMatchRulesHost& host = GetMatchRulesHost();
    int count = 0;
    for (int n = 1;; ++n) {
        const void* node = host.FindSceneNodeByName(model, Sdk::StrFormat("%s_%02d", baseName.c_str(), n));
        if (!node) break;
        if (nodes) nodes->push_back(node);
        ++count;
    }
    return count;
}

} // namespace KR
