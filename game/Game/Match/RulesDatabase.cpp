#include "game/Game/Match/RulesDatabase.h"

#include <algorithm>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/Database.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Game/Match/Skills.h"

namespace KR {

namespace {

// Positions of the columns read here.
constexpr size_t kTypeColRace = 2;           // Player_Types.idRaces
constexpr size_t kTypeSkillColType = 1;      // Player_Type_Skills.idPlayer_Types
constexpr size_t kTypeSkillColSkill = 2;     // Player_Type_Skills.idSkill_Listing
constexpr size_t kStarColRace = 1;           // Races_StarPlayers.idRaces
constexpr size_t kStarColType = 2;           // Races_StarPlayers.idPlayer_Types

const char kStarKindWord[] = "AllStar_";

int32_t IntAt(const CRulesRow& row, size_t position) {
    const Sdk::CAny* value = GetRowValue(row, position);
    return value ? value->GetInt32() : 0;
}

std::string TextAt(const CRulesRow& row, size_t position) {
    const Sdk::CAny* value = GetRowValue(row, position);
    std::string text;
    if (value) value->GetStringIfString(text);
    return text;
}

// Reads one row by id into a row of the table's width; false when absent.
bool SelectRow(const std::string& table, CDatabase* database, int32_t id, size_t columns, CRulesRow& out) {
    CDBRow row(columns);
    if (!CQuery::SelectById(table, database, id, &row)) return false;
    out.assign(row.begin(), row.end());
    return true;
}

// Reads every row of a table, in the given order, each of the table's width.
// False (logged) when the statement cannot be run.
bool SelectAll(const std::string& table, const std::string& orderBy, CDatabase* database, size_t columns,
               std::vector<CRulesRow>& rows, Sdk::CLog* log) {
    rows.clear();
    Sdk::CDatabaseQuery cursor(database, "SELECT * FROM " + table + " ORDER BY " + orderBy);
    if (!cursor.IsOpen()) {
        SDK_LOG(log).Printf("Could not read the table %s", table.c_str());
        return false;
    }
    CDBRow row(columns);
    while (CQuery::FetchRow(cursor, &row)) rows.emplace_back(row.begin(), row.end());
    if (cursor.GetStatement() && cursor.GetStatement()->HasFailed()) {
        SDK_LOG(log).Printf("Could not read the table %s", table.c_str());
        return false;
    }
    return true;
}

} // namespace

bool CMatchRulesDatabase::Load(CDatabase* database, Sdk::CLog* log) {
    Clear();
    if (!database || !database->IsLoaded()) {
        SDK_LOG(log).WriteLine("Match rules: the main database is not loaded");
        return false;
    }
    const bool ok = LoadSkills(database, log) && LoadRaces(database, log) && LoadCharacterTypes(database, log) &&
                    CheckRacePositions(log) && LoadPositionSkills(database, log) && LoadStarPlayers(database, log);
    if (!ok) {
        Clear();
        return false;
    }
    m_bLoaded = true;
    return true;
}

void CMatchRulesDatabase::Clear() {
    if (!m_starNames.empty()) ClearStarPlayerNames();
    m_skills.clear();
    m_races.clear();
    m_types.clear();
    m_raceStars.clear();
    m_starNames.clear();
    m_bLoaded = false;
}

bool CMatchRulesDatabase::LoadSkills(CDatabase* database, Sdk::CLog* log) {
    const std::string table = DBTable_Skill_Listing();
    for (int32_t id = 1; id < SKILL_ID_MAX; ++id) {
        const char* key = GetSkillKeyName(id);
        if (!key || !*key) continue;
        CRulesRow row;
        if (!SelectRow(table, database, id, DBColumnCount_Skill_Listing, row)) {
            SDK_LOG(log).Printf("Skill_Listing has no row for skill %d (%s)", id, key);
            return false;
        }
        const std::string stored = TextAt(row, DB_COLUMN_DATA_CONSTANT);
        if (stored != key) {
            SDK_LOG(log).Printf("Skill_Listing row %d has the key '%s' instead of '%s'", id, stored.c_str(), key);
            return false;
        }
        m_skills.emplace(id, std::move(row));
    }
    return true;
}

bool CMatchRulesDatabase::LoadRaces(CDatabase* database, Sdk::CLog* log) {
    const std::string table = DBTable_Races();
    for (int32_t id = 1; id <= RACE_COUNT; ++id) {
        const char* key = GetRaceTableName(id);
        CRulesRow row;
        if (!SelectRow(table, database, id, DBColumnCount_Races, row)) {
            SDK_LOG(log).Printf("Races has no row for race %d (%s)", id, key);
            return false;
        }
        const std::string stored = TextAt(row, DB_COLUMN_DATA_CONSTANT);
        if (stored != key) {
            SDK_LOG(log).Printf("Races row %d has the key '%s' instead of '%s'", id, stored.c_str(), key);
            return false;
        }
        m_races.emplace(id, std::move(row));
    }
    return true;
}

bool CMatchRulesDatabase::LoadCharacterTypes(CDatabase* database, Sdk::CLog* log) {
    std::vector<CRulesRow> rows;
    if (!SelectAll(DBTable_Player_Types(), "ID", database, DBColumnCount_Player_Types, rows, log)) return false;

    // Star players are named by their rows: register the names first so that
    // their keys are known to the character-type table.
    std::vector<std::pair<int32_t, std::string>> stars;
    for (const CRulesRow& row : rows) {
        const int32_t id = IntAt(row, 0);
        const std::string key = TextAt(row, DB_COLUMN_DATA_CONSTANT);
        if (key.rfind(kStarKindWord, 0) != 0) continue;
        if (GetCharacterTypeKindOfId(id) != MODEL_KIND_STAR) {
            SDK_LOG(log).Printf("Player_Types row %d has the star key '%s' but is no star player", id, key.c_str());
            return false;
        }
        const std::string prefix = std::string(kStarKindWord) + GetRaceTableName(GetCharacterTypeRace(id)) + "_";
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) {
            SDK_LOG(log).Printf("Player_Types row %d has the key '%s'; a star of this id is named '%s<name>'", id,
                                key.c_str(), prefix.c_str());
            return false;
        }
        stars.emplace_back(id, key.substr(prefix.size()));
    }
    m_starNames = stars;
    if (!RegisterStarPlayerNames(stars)) {
        SDK_LOG(log).WriteLine("Player_Types: a star player's name was refused");
        return false;
    }

    for (CRulesRow& row : rows) {
        const int32_t id = IntAt(row, 0);
        const std::string key = TextAt(row, DB_COLUMN_DATA_CONSTANT);
        const int32_t keyId = GetCharacterTypeIdFromKey(key);
        if (keyId == 0) {
            SDK_LOG(log).Printf("Player_Types row %d has the unknown key '%s'", id, key.c_str());
            return false;
        }
        if (keyId != id) {
            SDK_LOG(log).Printf("Player_Types row %d has the key '%s' of character type %d", id, key.c_str(), keyId);
            return false;
        }
        const int32_t raceId = IntAt(row, kTypeColRace);
        if (raceId != GetCharacterTypeRace(id)) {
            SDK_LOG(log).Printf("Player_Types row %d (%s) names race %d instead of %d", id, key.c_str(), raceId,
                                GetCharacterTypeRace(id));
            return false;
        }
        SCharacterTypeRules type;
        type.m_iId = id;
        type.m_iRaceId = raceId;
        type.m_iKind = GetCharacterTypeKind(id);
        type.m_strKey = key;
        type.m_row = std::move(row);
        m_types.emplace(id, std::move(type));
    }
    return true;
}

bool CMatchRulesDatabase::CheckRacePositions(Sdk::CLog* log) const {
    for (int32_t raceId = 1; raceId <= RACE_COUNT; ++raceId) {
        const bool offered = std::any_of(m_types.begin(), m_types.end(), [raceId](const auto& entry) {
            return entry.second.m_iRaceId == raceId && entry.second.m_iKind == MODEL_KIND_TEAM;
        });
        if (!offered) continue;
        for (int32_t id = 1; id <= CHARACTER_TYPE_ID_MAX; ++id) {
            if (GetCharacterTypeRace(id) != raceId || GetCharacterTypeKind(id) == MODEL_KIND_STAR) continue;
            if (!m_types.count(id)) {
                SDK_LOG(log).Printf("Player_Types has no row for character type %d (%s) of race %d", id,
                                    GetCharacterTypeKey(id).c_str(), raceId);
                return false;
            }
        }
    }
    return true;
}

bool CMatchRulesDatabase::LoadPositionSkills(CDatabase* database, Sdk::CLog* log) {
    std::vector<CRulesRow> rows;
    if (!SelectAll(DBTable_Player_Type_Skills(), "idPlayer_Types, iOrder, ID", database,
                   DBColumnCount_Player_Type_Skills, rows, log)) {
        return false;
    }
    for (const CRulesRow& row : rows) {
        const int32_t id = IntAt(row, 0);
        const int32_t typeId = IntAt(row, kTypeSkillColType);
        const int32_t skillId = IntAt(row, kTypeSkillColSkill);
        auto type = m_types.find(typeId);
        if (type == m_types.end()) {
            SDK_LOG(log).Printf("Player_Type_Skills row %d names character type %d, which Player_Types lacks", id,
                                typeId);
            return false;
        }
        if (!m_skills.count(skillId)) {
            SDK_LOG(log).Printf("Player_Type_Skills row %d names skill %d, which Skill_Listing lacks", id, skillId);
            return false;
        }
        type->second.m_skillIds.push_back(skillId);
    }
    return true;
}

bool CMatchRulesDatabase::LoadStarPlayers(CDatabase* database, Sdk::CLog* log) {
    std::vector<CRulesRow> rows;
    if (!SelectAll(DBTable_Races_StarPlayers(), "ID", database, DBColumnCount_Races_StarPlayers, rows, log)) {
        return false;
    }
    for (const CRulesRow& row : rows) {
        const int32_t id = IntAt(row, 0);
        const int32_t raceId = IntAt(row, kStarColRace);
        const int32_t typeId = IntAt(row, kStarColType);
        if (!m_races.count(raceId)) {
            SDK_LOG(log).Printf("Races_StarPlayers row %d names race %d, which Races lacks", id, raceId);
            return false;
        }
        auto type = m_types.find(typeId);
        if (type == m_types.end() || type->second.m_iKind != MODEL_KIND_STAR) {
            SDK_LOG(log).Printf("Races_StarPlayers row %d names star player %d, which Player_Types lacks", id,
                                typeId);
            return false;
        }
        m_raceStars.emplace_back(raceId, typeId);
    }
    return true;
}

const CRulesRow* CMatchRulesDatabase::GetSkillRow(int32_t skillId) const {
    auto it = m_skills.find(skillId);
    return it == m_skills.end() ? nullptr : &it->second;
}

const CRulesRow* CMatchRulesDatabase::GetRaceRow(int32_t raceId) const {
    auto it = m_races.find(raceId);
    return it == m_races.end() ? nullptr : &it->second;
}

const SCharacterTypeRules* CMatchRulesDatabase::GetCharacterType(int32_t typeId) const {
    auto it = m_types.find(typeId);
    return it == m_types.end() ? nullptr : &it->second;
}

bool CMatchRulesDatabase::LoadSkillRow(int32_t skillId, CRulesRow& out) const {
    const CRulesRow* row = GetSkillRow(skillId);
    if (!row) return false;
    out = *row;
    return true;
}

bool CMatchRulesDatabase::LoadRaceRow(int32_t raceId, CRulesRow& out) const {
    const CRulesRow* row = GetRaceRow(raceId);
    if (!row) return false;
    out = *row;
    return true;
}

bool CMatchRulesDatabase::GetTypeSkillRows(int32_t typeId, std::vector<CRulesRow>& rows) const {
    const SCharacterTypeRules* type = GetCharacterType(typeId);
    if (!type) return false;
    for (int32_t skillId : type->m_skillIds) rows.push_back(*GetSkillRow(skillId));
    return true;
}

std::vector<int32_t> CMatchRulesDatabase::GetRaceCharacterTypes(int32_t raceId) const {
    std::vector<int32_t> ids;
    for (const auto& [id, type] : m_types) {
        if (type.m_iRaceId == raceId) ids.push_back(id);
    }
    return ids;
}

std::vector<int32_t> CMatchRulesDatabase::GetRaceStarPlayers(int32_t raceId) const {
    std::vector<int32_t> ids;
    for (const auto& [race, type] : m_raceStars) {
        if (race == raceId) ids.push_back(type);
    }
    return ids;
}

} // namespace KR
