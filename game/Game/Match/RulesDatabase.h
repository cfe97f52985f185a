#pragma once
// The match rules data read from the main content database: the skills
// ("Skill_Listing"), the races ("Races"), the character types
// ("Player_Types", whose "ID" is the character-type id and whose
// "DATA_CONSTANT" is that type's key), the starting skills of each position
// ("Player_Type_Skills") and the star players ("Races_StarPlayers" and the
// star's own "Player_Types" row, "AllStar_<race>_<star name>").
//
// Load is all or nothing. The rows the rules expect are:
// - a "Skill_Listing" row for every skill id that has a key, with that key;
// - a "Races" row for each of the 23 races, with the race's key;
// - for every race that has at least one position in "Player_Types", all the
//   positions and the big guy of that race;
// - a "Player_Types" row whose "ID" is the id of its key and whose race is
//   the race of that id;
// - the skills and types named by "Player_Type_Skills" and the races and star
//   types named by "Races_StarPlayers".
// A missing or wrong row is logged with its id and fails the load; nothing
// is kept then (the star names registered by a failed load are cleared).
// A successful load registers the star players' names (RegisterStarPlayerNames).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Match/RulesRow.h"

namespace Sdk { class CLog; }

namespace KR {

class CDatabase;

struct SCharacterTypeRules {
    int32_t m_iId = 0;
    int32_t m_iRaceId = 0;
    int m_iKind = 0;
    std::string m_strKey;
    CRulesRow m_row;                  // the whole "Player_Types" row
    std::vector<int32_t> m_skillIds;  // its starting skills, in "iOrder"
};

class CMatchRulesDatabase {
public:
    // Reads everything from the open database; false (logged) on the first
    // missing or wrong row, or when the database is null or not open.
    bool Load(CDatabase* database, Sdk::CLog* log);
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    // The stored rows; null when absent.
    const CRulesRow* GetSkillRow(int32_t skillId) const;
    const CRulesRow* GetRaceRow(int32_t raceId) const;
    const SCharacterTypeRules* GetCharacterType(int32_t typeId) const;
    // Copies of the rows, as the rules host hands them out; false when absent.
    bool LoadSkillRow(int32_t skillId, CRulesRow& out) const;
    bool LoadRaceRow(int32_t raceId, CRulesRow& out) const;

    // The "Skill_Listing" rows of a type's starting skills, in order (the rows
    // CSkillsManager::LoadFromRows takes); false for an unknown type.
    bool GetTypeSkillRows(int32_t typeId, std::vector<CRulesRow>& rows) const;
    // The character-type ids of a race's rows, in id order.
    std::vector<int32_t> GetRaceCharacterTypes(int32_t raceId) const;
    // The star players a race may hire ("Races_StarPlayers"), in row order.
    std::vector<int32_t> GetRaceStarPlayers(int32_t raceId) const;
    // (character-type id, star name) of every star row.
    const std::vector<std::pair<int32_t, std::string>>& GetStarPlayerNames() const { return m_starNames; }

    size_t GetSkillCount() const { return m_skills.size(); }
    size_t GetRaceCount() const { return m_races.size(); }
    size_t GetCharacterTypeCount() const { return m_types.size(); }

private:
    bool LoadSkills(CDatabase* database, Sdk::CLog* log);
    bool LoadRaces(CDatabase* database, Sdk::CLog* log);
    bool LoadCharacterTypes(CDatabase* database, Sdk::CLog* log);
    bool CheckRacePositions(Sdk::CLog* log) const;
    bool LoadPositionSkills(CDatabase* database, Sdk::CLog* log);
    bool LoadStarPlayers(CDatabase* database, Sdk::CLog* log);

    std::map<int32_t, CRulesRow> m_skills;
    std::map<int32_t, CRulesRow> m_races;
    std::map<int32_t, SCharacterTypeRules> m_types;
    std::vector<std::pair<int32_t, int32_t>> m_raceStars;  // (race id, type id)
    std::vector<std::pair<int32_t, std::string>> m_starNames;
    bool m_bLoaded = false;
};

} // namespace KR
