#include "game/Game/Match/CharacterTypes.h"

#include <algorithm>
#include <map>

#include "Sdk/Common/Log.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RaceModels.h"

namespace KR {

namespace {

struct SCharacterTypeRow {
    int32_t id;
    int32_t race;
    const char* type; // null for a star player (named by the database)
    int kind;
};

constexpr SCharacterTypeRow kTypes[] = {
    // Human
    {1, 1, "Lineman", 0}, {2, 1, "Catcher", 0}, {3, 1, "Thrower", 0}, {4, 1, "Blitzer", 0}, {5, 1, "Ogre", 1},
    {37, 1, nullptr, 2}, {99, 1, nullptr, 2},
    // Dwarf
    {6, 2, "Blocker", 0}, {7, 2, "Runner", 0}, {8, 2, "Blitzer", 0}, {9, 2, "TrollSlayer", 0},
    {10, 2, "DeathRoller", 0}, {38, 2, nullptr, 2},
    // Verminar
    {16, 3, "Lineman", 0}, {17, 3, "Thrower", 0}, {18, 3, "GutterRunner", 0}, {19, 3, "Blitzer", 0},
    {20, 3, "RatOgre", 1}, {39, 3, nullptr, 2},
    // Orc
    {21, 4, "Lineman", 0}, {22, 4, "Goblin", 0}, {23, 4, "Thrower", 0}, {24, 4, "BlackBlocker", 0},
    {25, 4, "Blitzer", 0}, {26, 4, "Troll", 1}, {43, 4, nullptr, 2}, {53, 4, nullptr, 2},
    // Lizardman
    {27, 5, "Skink", 0}, {28, 5, "Saurus", 0}, {29, 5, "Kroxigor", 1}, {42, 5, nullptr, 2},
    // Goblin
    {30, 6, "Gob", 0}, {31, 6, "Looney", 0}, {45, 6, "Pogoer", 0}, {46, 6, "Fanatic", 0},
    {107, 6, "Bombardier", 0}, {44, 6, "Troll", 1}, {41, 6, nullptr, 2}, {100, 6, nullptr, 2},
    {133, 6, nullptr, 2},
    // WoodElf
    {11, 7, "Lineman", 0}, {12, 7, "Catcher", 0}, {13, 7, "Thrower", 0}, {14, 7, "WarDancer", 0},
    {15, 7, "Treeman", 1}, {40, 7, nullptr, 2},
    // Chaos
    {32, 8, "Beastman", 0}, {33, 8, "Warrior", 0}, {34, 8, "Minotaur", 1}, {36, 8, nullptr, 2},
    {102, 8, nullptr, 2},
    // DarkElf
    {47, 9, "Lineman", 0}, {48, 9, "Runner", 0}, {49, 9, "Assassin", 0}, {50, 9, "Blitzer", 0},
    {51, 9, "WitchElf", 0}, {52, 9, nullptr, 2},
    // Undead
    {54, 10, "Skeleton", 0}, {55, 10, "Zombie", 0}, {56, 10, "Ghoul", 0}, {57, 10, "Wight", 0},
    {58, 10, "Mummy", 1}, {59, 10, nullptr, 2},
    // Halfling
    {60, 11, "Halfling", 0}, {61, 11, "Treeman", 1}, {103, 11, nullptr, 2},
    // Norse
    {62, 12, "Lineman", 0}, {63, 12, "Thrower", 0}, {64, 12, "Runner", 0}, {65, 12, "Berserker", 0},
    {66, 12, "Ulfwerener", 0}, {67, 12, "Yhetee", 1}, {106, 12, nullptr, 2},
    // Amazon
    {68, 13, "Linewoman", 0}, {69, 13, "Thrower", 0}, {70, 13, "Catcher", 0}, {71, 13, "Blitzer", 0},
    // Elf
    {72, 14, "Lineman", 0}, {73, 14, "Thrower", 0}, {74, 14, "Catcher", 0}, {75, 14, "Blitzer", 0},
    {101, 14, nullptr, 2},
    // HighElf
    {77, 15, "Lineman", 0}, {78, 15, "Thrower", 0}, {79, 15, "Catcher", 0}, {80, 15, "Blitzer", 0},
    // Tombara
    {81, 16, "Skeleton", 0}, {82, 16, "ThroRa", 0}, {83, 16, "BlitzRa", 0}, {84, 16, "TombGuardian", 0},
    {104, 16, nullptr, 2}, {105, 16, nullptr, 2},
    // Necromantic
    {86, 17, "Zombie", 0}, {87, 17, "Ghoul", 0}, {88, 17, "Wight", 0}, {90, 17, "Werewolf", 0},
    {89, 17, "FleshGolem", 1},
    // Morbrax
    {91, 18, "Rotter", 0}, {92, 18, "Pestigor", 0}, {93, 18, "MorbraxWarrior", 0}, {94, 18, "BeastOfMorbrax", 1},
    // Ogre
    {95, 19, "Snotling", 0}, {96, 19, "Ogre", 0},
    // Vampire
    {97, 20, "Thrall", 0}, {98, 20, "Vampire", 0},
    // ChaosDwarf
    {108, 21, "Hobgoblin", 0}, {109, 21, "Blocker", 0}, {110, 21, "BullCentaur", 0}, {111, 21, "Minotaur", 1},
    {134, 21, nullptr, 2},
    // Underworld
    {123, 22, "Goblin", 0}, {124, 22, "VerminarLineman", 0}, {125, 22, "VerminarThrower", 0},
    {126, 22, "VerminarBlitzer", 0}, {127, 22, "WarpstoneTroll", 1},
    // Gorvath
    {129, 23, "PitFighter", 0}, {130, 23, "Herald", 0}, {131, 23, "Bloodletter", 0}, {132, 23, "Bloodthirster", 1},
};
static_assert(std::size(kTypes) == CHARACTER_TYPE_COUNT);

const SCharacterTypeRow* FindType(int32_t id) {
    for (const SCharacterTypeRow& row : kTypes) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

std::string* StarNames() {
    static std::string s_names[CHARACTER_TYPE_ID_MAX + 1];
    return s_names;
}

const char* KindWord(int kind) {
    switch (kind) {
    case 1: return "BigGuy";
    case 2: return "AllStar";
    default: return "Team";
    }
}

struct SModelSubstitute {
    int m_iKind = 0;
    std::string m_strRace;
    std::string m_strType;
};

using CSubstituteTable = std::map<std::string, std::map<std::string, SModelSubstitute>>;

CSubstituteTable& SubstituteTable() {
    static CSubstituteTable s_table;
    return s_table;
}

void ApplyOverrides(int side, std::string& race, std::string& type) {
    const IMatchRulesHost& host = GetMatchRulesHost();
    race = host.GetGameVariableString(side == 0 ? "TeamLocal3DRace" : "TeamVisitor3DRace", race);
    type = host.GetGameVariableString(side == 0 ? "TeamLocal3DType" : "TeamVisitor3DType", type);
}

} // namespace

int GetCharacterTypeKind(int32_t typeId) {
    const SCharacterTypeRow* row = FindType(typeId);
    return row ? row->kind : 0;
}

int GetCharacterTypeKindOfId(int32_t typeId) {
    return GetCharacterTypeKind(typeId);
}

int32_t GetCharacterTypeRace(int32_t typeId) {
    const SCharacterTypeRow* row = FindType(typeId);
    return row ? row->race : 0;
}

bool GetCharacterTypeNames(int32_t typeId, std::string& race, std::string& type) {
    const SCharacterTypeRow* row = FindType(typeId);
    if (!row) return false;
    race = GetRaceTableName(row->race);
    type = row->type ? row->type : StarNames()[typeId];
    return true;
}

std::string GetCharacterTypeKey(int32_t typeId) {
    std::string race, type;
    if (!GetCharacterTypeNames(typeId, race, type) || type.empty()) return std::string();
    return std::string(KindWord(GetCharacterTypeKind(typeId))) + "_" + race + "_" + type;
}

int32_t GetCharacterTypeIdFromKey(const std::string& key) {
    if (key.empty()) return 0;
    for (const SCharacterTypeRow& row : kTypes) {
        if (GetCharacterTypeKey(row.id) == key) return row.id;
    }
    return 0;
}

bool GetCharacterTypeId(const CRulesRow& row, int32_t& typeId) {
    typeId = 0;
    const Sdk::CAny* value = GetRowValue(row, DB_COLUMN_DATA_CONSTANT);
    if (!value) {
        SDK_LOG(GetMatchRulesHost().GetLog()).Printf("Player_Types row of %zu columns has no DATA_CONSTANT",
                                                     row.size());
        return false;
    }
    typeId = GetCharacterTypeIdFromKey(value->GetAsString());
    return typeId != 0;
}

bool RegisterStarPlayerName(int32_t typeId, const std::string& name) {
    if (GetCharacterTypeKind(typeId) != 2 || name.empty()) {
        SDK_LOG(GetMatchRulesHost().GetLog())
            .Printf("Character type %d cannot be named '%s' as a star player", typeId, name.c_str());
        return false;
    }
    StarNames()[typeId] = name;
    return true;
}

bool RegisterStarPlayerNames(const std::vector<std::pair<int32_t, std::string>>& stars) {
    bool ok = true;
    for (const auto& [id, name] : stars) ok = RegisterStarPlayerName(id, name) && ok;
    return ok;
}

void ClearStarPlayerNames() {
    for (int32_t id = 0; id <= CHARACTER_TYPE_ID_MAX; ++id) StarNames()[id].clear();
}

void GetModelKindByNames(const std::string& race, const std::string& type, std::string* raceOut,
                         std::string* typeOut, int* kind) {
    if (kind) {
        const int32_t raceId = GetRaceIdFromName(race);
        for (const SCharacterTypeRow& row : kTypes) {
            if (row.race != raceId || raceId == 0) continue;
            const std::string name = row.type ? row.type : StarNames()[row.id];
            if (!name.empty() && name == type) {
                *kind = row.kind;
                break;
            }
        }
    }
    if (raceOut) *raceOut = race;
    if (typeOut) *typeOut = type;
}

void BuildModelSubstituteTable() {
    CSubstituteTable& table = SubstituteTable();
    auto add = [&table](const char* race, const char* type, int kind, const char* toRace, const char* toType) {
        table[race][type] = SModelSubstitute{kind, toRace, toType};
    };
    add("DarkElf", "Assassin", 0, "WoodElf", "Lineman");
    add("DarkElf", "Blitzer", 0, "WoodElf", "Lineman");
    add("DarkElf", "Lineman", 0, "WoodElf", "Lineman");
    add("DarkElf", "Runner", 0, "WoodElf", "Lineman");
    add("DarkElf", "WitchElf", 0, "WoodElf", "WarDancer");
    add("Undead", "Ghoul", 0, "Human", "Catcher");
    add("Undead", "Skeleton", 0, "Human", "Lineman");
    add("Undead", "Wight", 0, "Human", "Blitzer");
    add("Undead", "Zombie", 0, "Human", "Thrower");
    add("Undead", "Mummy", 1, "Human", "Ogre");
    add("Halfling", "Halfling", 0, "Goblin", "Gob");
    add("Halfling", "Treeman", 1, "WoodElf", "Treeman");
    add("Amazon", "Linewoman", 0, "WoodElf", "Lineman");
    add("Amazon", "Thrower", 0, "WoodElf", "Thrower");
    add("Amazon", "Catcher", 0, "WoodElf", "Catcher");
    add("Amazon", "Blitzer", 0, "WoodElf", "WarDancer");
    for (const char* elves : {"Elf", "HighElf"}) {
        add(elves, "Lineman", 0, "DarkElf", "Lineman");
        add(elves, "Thrower", 0, "DarkElf", "Assassin");
        add(elves, "Catcher", 0, "DarkElf", "Runner");
        add(elves, "Blitzer", 0, "DarkElf", "Blitzer");
    }
    add("Tombara", "Skeleton", 0, "Undead", "Skeleton");
    add("Tombara", "ThroRa", 0, "Human", "Thrower");
    add("Tombara", "BlitzRa", 0, "Human", "Blitzer");
    add("Tombara", "TombGuardian", 1, "Human", "Ogre");
    add("Necromantic", "Zombie", 0, "Undead", "Zombie");
    add("Necromantic", "Ghoul", 0, "Undead", "Ghoul");
    add("Necromantic", "Wight", 0, "Undead", "Wight");
    add("Necromantic", "Werewolf", 1, "Human", "Ogre");
    add("Necromantic", "FleshGolem", 1, "Human", "Ogre");
    add("Norse", "Lineman", 0, "Orc", "Lineman");
    add("Norse", "Thrower", 0, "Orc", "Thrower");
    add("Norse", "Runner", 0, "Orc", "Thrower");
    add("Norse", "Berserker", 0, "Orc", "BlackBlocker");
    add("Norse", "Ulfwerener", 0, "Orc", "Blitzer");
    add("Norse", "Yhetee", 1, "Orc", "Troll");
    add("Morbrax", "Rotter", 0, "Chaos", "Beastman");
    add("Morbrax", "Pestigor", 0, "Chaos", "Beastman");
    add("Morbrax", "MorbraxWarrior", 0, "Chaos", "Warrior");
    add("Morbrax", "BeastOfMorbrax", 1, "Orc", "Troll");
    add("Ogre", "Snotling", 0, "Lizardman", "Skink");
    add("Ogre", "Ogre", 1, "Human", "Ogre");
    add("Vampire", "Thrall", 0, "Goblin", "Gob");
    add("Vampire", "Vampire", 0, "Human", "Lineman");
}

void GetModelSubstitute(int side, const std::string& race, const std::string& type, std::string* raceOut,
                        std::string* typeOut, int* kindOut) {
    static const bool s_bBuilt = (BuildModelSubstituteTable(), true);
    (void)s_bBuilt;
    SModelSubstitute substitute;
    const CSubstituteTable& table = SubstituteTable();
    if (auto byRace = table.find(race); byRace != table.end()) {
        if (auto byType = byRace->second.find(type); byType != byRace->second.end()) substitute = byType->second;
    }
    ApplyOverrides(side, substitute.m_strRace, substitute.m_strType);
    if (raceOut) *raceOut = substitute.m_strRace;
    if (typeOut) *typeOut = substitute.m_strType;
    if (kindOut) *kindOut = substitute.m_iKind;
}

void GetCharacterTypeInfoById(int32_t typeId, int side, SCharacterTypeInfo& info) {
    IMatchRulesHost& host = GetMatchRulesHost();
    info = SCharacterTypeInfo();
    std::string race, type;
    GetCharacterTypeNames(typeId, race, type);
    ApplyOverrides(side, race, type);
    int kind = GetCharacterTypeKind(typeId);
    GetModelKindByNames(race, type, nullptr, nullptr, &kind);

    std::string folder, file;
    BuildCharacterModelPaths(kind, std::string(race), std::string(type), &folder, &file, &race, &type);
    if (!host.DataFileExists(file)) {
        SDK_LOG(host.GetLog()).Printf("Could not find mesh %s: using default", file.c_str());
        GetModelSubstitute(side, std::string(race), std::string(type), &race, &type, &kind);
        BuildCharacterModelPaths(kind, std::string(race), std::string(type), &folder, &file, &race, &type);
        if (!host.DataFileExists(file)) {
            SDK_LOG(host.GetLog()).Printf("Could not find mesh %s: using default", file.c_str());
            kind = MODEL_KIND_TEAM;
            BuildCharacterModelPaths(kind, "Orc", "Lineman", &folder, &file, &race, &type);
        }
    }
    info.m_iKind = kind;
    info.m_strRace = race;
    info.m_strType = type;
    info.m_strFolder = folder;
    info.m_strModelFile = file;
}

void GetCharacterTypeInfo(const CRulesRow& row, int side, SCharacterTypeInfo& info) {
    int32_t typeId = 0;
    if (!GetCharacterTypeId(row, typeId)) {
        const Sdk::CAny* key = GetRowValue(row, DB_COLUMN_DATA_CONSTANT);
        const Sdk::CAny* id = GetRowValue(row, 0);
        SDK_LOG(GetMatchRulesHost().GetLog())
            .Printf("Player type %d ('%s') matches no character type", id ? id->GetInt32() : 0,
                    key ? key->GetAsString().c_str() : "");
    }
    GetCharacterTypeInfoById(typeId, side, info);
}

bool IsFemaleCharacterType(int32_t typeId) {
    switch (typeId) {
    case 14: case 51: case 68: case 69: case 70: case 71: case 99: return true;
    default: return false;
    }
}

bool RaceHasFemalePlayers(int32_t raceId, int mode) {
    if (mode == 0) return raceId == 1 || raceId == 7 || raceId == 9 || raceId == 13;
    if (mode == 1) return raceId == 13;
    return false;
}

} // namespace KR
