#include "game/Sound/SoundRaces.h"

#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"
#include "game/App/Game.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

namespace {

struct SSoundVoiceType {
    int iType;
    const char* pName; // after the race key
};

struct SSoundRace {
    int iId;
    const char* pKey;
    std::vector<SSoundVoiceType> types; // positions and big guy
    std::vector<int> stars;
};

const std::vector<SSoundRace>& SoundRaces() {
    static const std::vector<SSoundRace> races = {
        {1, "Human", {{1, "Lineman"}, {2, "Catcher"}, {3, "Thrower"}, {4, "Blitzer"}, {5, "Ogre"}}, {37, 99}},
        {2, "Dwarf", {{6, "Blocker"}, {7, "Runner"}, {8, "Blitzer"}, {9, "TrollSlayer"}, {10, "DeathRoller"}}, {38}},
        {3, "Verminar", {{16, "Lineman"}, {17, "Thrower"}, {18, "GutterRunner"}, {19, "Blitzer"}, {20, "RatOgre"}}, {39}},
        {4, "Orc", {{21, "Lineman"}, {22, "Goblin"}, {23, "Thrower"}, {24, "BlackBlocker"}, {25, "Blitzer"}, {26, "Troll"}},
         {43, 53}},
        {5, "Lizardman", {{27, "Skink"}, {28, "Saurus"}, {29, "Kroxigor"}}, {42}},
        {6, "Goblin", {{30, "Gob"}, {31, "Looney"}, {45, "Pogoer"}, {46, "Fanatic"}, {107, "Bombardier"}, {44, "Troll"}},
         {41, 100, 133}},
        {7, "WoodElf", {{11, "Lineman"}, {12, "Catcher"}, {13, "Thrower"}, {14, "WarDancer"}, {15, "Treeman"}}, {40}},
        {8, "Chaos", {{32, "Beastman"}, {33, "Warrior"}, {34, "Minotaur"}}, {36, 102}},
        {9, "DarkElf", {{47, "Lineman"}, {48, "Runner"}, {49, "Assassin"}, {50, "Blitzer"}, {51, "WitchElf"}}, {52}},
        {10, "Undead", {{54, "Skeleton"}, {55, "Zombie"}, {56, "Ghoul"}, {57, "Wight"}, {58, "Mummy"}}, {59}},
        {11, "Halfling", {{60, "Halfling"}, {61, "Treeman"}}, {103}},
        {12, "Norse", {{62, "Lineman"}, {63, "Thrower"}, {64, "Runner"}, {65, "Berserker"}, {66, "Ulfwerener"}, {67, "Yhetee"}},
         {106}},
        {13, "Amazon", {{68, "Linewoman"}, {69, "Thrower"}, {70, "Catcher"}, {71, "Blitzer"}}, {}},
        {14, "Elf", {{72, "Lineman"}, {73, "Thrower"}, {74, "Catcher"}, {75, "Blitzer"}}, {101}},
        {15, "HighElf", {{77, "Lineman"}, {78, "Thrower"}, {79, "Catcher"}, {80, "Blitzer"}}, {}},
        {16, "Tombara", {{81, "Skeleton"}, {82, "ThroRa"}, {83, "BlitzRa"}, {84, "TombGuardian"}}, {104, 105}},
        {17, "Necromantic", {{86, "Zombie"}, {87, "Ghoul"}, {88, "Wight"}, {90, "Werewolf"}, {89, "FleshGolem"}}, {}},
        {18, "Morbrax", {{91, "Rotter"}, {92, "Pestigor"}, {93, "MorbraxWarrior"}, {94, "BeastOfMorbrax"}}, {}},
        {19, "Ogre", {{95, "Snotling"}, {96, "Ogre"}}, {}},
        {20, "Vampire", {{97, "Thrall"}, {98, "Vampire"}}, {}},
        {21, "ChaosDwarf", {{108, "Hobgoblin"}, {109, "Blocker"}, {110, "BullCentaur"}, {111, "Minotaur"}}, {134}},
        {22, "Underworld",
         {{123, "Goblin"}, {124, "VerminarLineman"}, {125, "VerminarThrower"}, {126, "VerminarBlitzer"},
          {127, "WarpstoneTroll"}},
         {}},
        {23, "Gorvath", {{129, "PitFighter"}, {130, "Herald"}, {131, "Bloodletter"}, {132, "Bloodthirster"}}, {}},
    };
    return races;
}

const SSoundRace* FindSoundRace(int raceId) {
    for (const SSoundRace& race : SoundRaces())
        if (race.iId == raceId) return &race;
    return nullptr;
}

std::string SoundStarKey(const SSoundRace& race, int type) { return std::string(race.pKey) + "Star" + std::to_string(type); }

void AddSoundRaceKeys(const SSoundRace& race, CSoundKeySet& keys) {
    for (const SSoundVoiceType& type : race.types) keys.insert(std::string(race.pKey) + type.pName);
    for (int star : race.stars) keys.insert(SoundStarKey(race, star));
}

} // namespace

std::string GetSoundRaceKey(int raceId) {
    const SSoundRace* race = FindSoundRace(raceId);
    return race != nullptr ? race->pKey : std::string();
}

std::string GetSoundVoiceKey(int playerTypeId) {
    for (const SSoundRace& race : SoundRaces()) {
        for (const SSoundVoiceType& type : race.types)
            if (type.iType == playerTypeId) return std::string(race.pKey) + type.pName;
        for (int star : race.stars)
            if (star == playerTypeId) return SoundStarKey(race, star);
    }
    return std::string();
}

void CollectMatchSoundKeysFor(const std::vector<int>& teamRaces, const std::vector<int>& playerTypes,
                              CSoundKeySet& raceKeys, CSoundKeySet* skipKeys) {
    raceKeys.clear();
    if (skipKeys != nullptr)
        for (const SSoundRace& race : SoundRaces())
            for (int star : race.stars) skipKeys->insert(SoundStarKey(race, star));
    raceKeys.insert("StarPlayers");
    for (size_t side = 0; side < teamRaces.size(); ++side) {
        std::vector<int> races = {teamRaces[side]};
        if (teamRaces[side] == 4) races.push_back(6); // an Orc team brings goblins
        for (int id : races) {
            const SSoundRace* race = FindSoundRace(id);
            if (race == nullptr) continue;
            // The side's 3D race may be replaced ("TeamLocal3DRace" /
            // "TeamVisitor3DRace"); the key is the model race's name.
            std::string key;
            if (!GetRaceModelName(id, static_cast<int>(side), key) || key.empty()) key = race->pKey;
            raceKeys.insert(key);
            if (skipKeys != nullptr) AddSoundRaceKeys(*race, *skipKeys);
        }
    }
    if (skipKeys != nullptr)
        for (int type : playerTypes) {
            const std::string key = GetSoundVoiceKey(type);
            if (!key.empty()) skipKeys->erase(key);
        }
}

void CollectMatchSoundKeys(CSoundKeySet& raceKeys, CSoundKeySet* skipKeys) {
    // Home then away, from the match manager's match teams; a side that has
    // no match team adds nothing.
    std::vector<int> races;
    std::vector<int> types;
    const CGame* game = CGame::GetInstance();
    const CManagerMatch* match =
        game != nullptr && game->GetManager() != nullptr ? game->GetManager()->GetManagerMatch() : nullptr;
    for (int side = 0; side < 2; ++side) {
        const CMatchTeam* team = match != nullptr ? match->GetTeam(side) : nullptr;
        races.push_back(team != nullptr ? team->m_iRaceId : 0);
        if (team == nullptr) continue;
        const CDBColumn typeColumn = DBColumn_idPlayer_Types_3();
        for (const CMatchPlayerInit& entry : team->m_vecPlayersInit)
            if (entry.m_player.HasPosition(typeColumn.GetIndex())) types.push_back(entry.m_player.GetInt(typeColumn));
    }
    CollectMatchSoundKeysFor(races, types, raceKeys, skipKeys);
}

bool GetRaceFromSoundName(const std::string& name, int* raceId, std::string* raceKey) {
    const SSoundRace* best = nullptr;
    for (const SSoundRace& race : SoundRaces()) {
        const std::string key = race.pKey;
        if (Sdk::StrEndsWithNoCase(name, key) && (best == nullptr || key.size() > std::string(best->pKey).size()))
            best = &race;
    }
    if (raceId != nullptr) *raceId = best != nullptr ? best->iId : -1;
    if (raceKey != nullptr) *raceKey = best != nullptr ? best->pKey : std::string();
    return best != nullptr;
}

bool IsRaceSoundInMatch(const CSoundKeySet& raceKeys, const std::string& name) {
    std::string key;
    if (!GetRaceFromSoundName(name, nullptr, &key)) return true;
    return raceKeys.count(key) != 0;
}

bool IsRaceSoundGenderInMatch(int form, const CSoundKeySet& raceKeys, const std::string& name) {
    int race = -1;
    std::string key;
    if (!GetRaceFromSoundName(name, &race, &key)) return true;
    if (raceKeys.count(key) == 0) return false;
    if (form == 0) return !RaceHasFemalePlayers(race, 1);
    if (form == 1) return RaceHasFemalePlayers(race, 0);
    return false;
}

namespace {
std::vector<std::string> CharacterSoundArchivePaths(const Sdk::CFileSystem& files, const std::string& key) {
    std::vector<std::string> paths;
    for (const char* extension : {".zip", ".rar", ".cat"})
        paths.push_back(files.GetFullPath(Sdk::CPathName::Normalize("Sound/Characters/" + key + extension)));
    return paths;
}
} // namespace

void OpenCharacterSoundArchives(const std::string& key) {
    const CGame* game = CGame::GetInstance();
    Sdk::CFileSystem* files = game != nullptr ? game->GetFileSystem() : nullptr;
    if (files == nullptr) return;
    for (const std::string& path : CharacterSoundArchivePaths(*files, key))
        if (Sdk::FileExists(path)) files->OpenArchive(path, std::string());
}

void CloseCharacterSoundArchives(const std::string& key) {
    const CGame* game = CGame::GetInstance();
    Sdk::CFileSystem* files = game != nullptr ? game->GetFileSystem() : nullptr;
    if (files == nullptr) return;
    for (const std::string& path : CharacterSoundArchivePaths(*files, key)) files->CloseArchive(path);
}

} // namespace KR
