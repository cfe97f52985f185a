// The match manager's settings of the computer's purchases, its default AI
// tables, the menu lists of the main database, the team loaders (skills,
// casualties, tactics, equipment, type skills), the lookups and counts over
// the match teams and their results, and the petty cash.

#include <algorithm>
#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/NameGenerator.h"

namespace KR {

namespace {

const char* const kMatchSelectAll = " SELECT  *  FROM  ";

uint32_t MatchSettingU32(const Sdk::CDataTree& node, const char* path) {
    const Sdk::CDataTree* child = node.FindChild(path);
    return child != nullptr ? child->GetValue().GetUInt32() : 0u;
}

bool IsMatchPlayerAvailable(const CDBRow& row) {
    return row.size() > 42 && row[34].GetInt32() == 0 && row[42].GetInt32() == 0;
}

bool IsMatchPlayerAlive(const CDBRow& row) { return row.size() > 42 && row[42].GetInt32() == 0; }

bool IsMatchPlayerRegular(const CDBRow& row) { return row.size() > 39 && row[39].GetInt32() == 0; }

// Runs the query on the database and appends each row (width values) to the list.
bool AppendMatchRows(CDatabase* database, const std::string& statement, const std::string& table, size_t width,
                     std::vector<CDBRow>& list) {
    Sdk::CDatabaseQuery query;
    if (database == nullptr || !query.Open(database, statement)) {
        SDK_WARNING("Query FAILED on TABLE " + table);
        return false;
    }
    CDBRow row(width);
    while (query.FetchRow(&row)) list.push_back(row);
    return true;
}

} // namespace

CDatabase* CManagerMatch::GetMainDatabase() const {
    CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetMain() : nullptr;
}

// ---------------------------------------------------------------- settings

bool CManagerMatch::ReadAIInducementSettings(const Sdk::CDataTree* node) {
    if (node == nullptr) return false;
    if (!m_pInducementAISettings) m_pInducementAISettings = std::make_unique<CInducementsAISettings>();
    CInducementsAISettings& s = *m_pInducementAISettings;
    s.m_uiStopWhenCashLessThan = MatchSettingU32(*node, "StopWhenCashLessThan");
    s.m_uiBodyguardWeight = MatchSettingU32(*node, "Bodyguard/Weight");
    s.m_uiBriberyOfPlayerWeight = MatchSettingU32(*node, "BriberyOfPlayer/Weight");
    s.m_uiBriberyOfRefereeWeight = MatchSettingU32(*node, "BriberyOfReferee/Weight");
    s.m_uiSupporterWeightIfWizardBought = MatchSettingU32(*node, "Supporter/WeightIfWizardBought");
    s.m_uiWizardWeight = MatchSettingU32(*node, "Wizard/Weight");
    s.m_uiHooliganOpponentCashThreshold = MatchSettingU32(*node, "Hooligan/NbOpponentCashThreshold");
    s.m_uiHooliganWeightIfLess = MatchSettingU32(*node, "Hooligan/WeightIfLess");
    s.m_uiHooliganWeightIfMore = MatchSettingU32(*node, "Hooligan/WeightIfMore");
    s.m_uiBadLuckRerollsThreshold = MatchSettingU32(*node, "BadLuck/NbRerollsThreshold");
    s.m_uiBadLuckWeightIfLess = MatchSettingU32(*node, "BadLuck/WeightIfLess");
    s.m_uiBadLuckWeightIfMore = MatchSettingU32(*node, "BadLuck/WeightIfMore");
    s.m_uiLuckRerollsThreshold = MatchSettingU32(*node, "Luck/NbRerollsThreshold");
    s.m_uiLuckWeightIfLess = MatchSettingU32(*node, "Luck/WeightIfLess");
    s.m_uiLuckWeightIfMore = MatchSettingU32(*node, "Luck/WeightIfMore");
    s.m_uiDopePlayersThreshold = MatchSettingU32(*node, "DopePlayer/NbPlayersThreshold");
    s.m_uiDopeWeightIfLess = MatchSettingU32(*node, "DopePlayer/WeightIfLess");
    s.m_uiDopeWeightIfMore = MatchSettingU32(*node, "DopePlayer/WeightIfMore");
    s.m_uiBoostPlayersThreshold = MatchSettingU32(*node, "BoostPlayer/NbPlayersThreshold");
    s.m_uiBoostWeightIfLess = MatchSettingU32(*node, "BoostPlayer/WeightIfLess");
    s.m_uiBoostWeightIfMore = MatchSettingU32(*node, "BoostPlayer/WeightIfMore");
    s.m_uiDopeTestWeight = MatchSettingU32(*node, "DopeTest/Weight");
    return true;
}

bool CManagerMatch::InitMatchDefaults(const Sdk::CDataTree* node) {
    if (node == nullptr) return false;
    if (!ReadAIInducementSettings(node->FindChild("Inducements/AI"))) return false;

    Sdk::CLog* log = GetServices().m_pLog;
    SDK_LOG(log).WriteLine("Begin Defaults DB data");
    SDK_LOG(log).WriteLine("Formations");
    m_pDefaultFormations = std::make_unique<std::vector<CDBRow>>();
    bool ok = LoadFormations();
    if (ok) {
        SDK_LOG(log).WriteLine("Tactics");
        m_pDefaultTactics = std::make_unique<std::vector<CDBRow>>();
        ok = LoadTactics();
    }
    if (ok) {
        SDK_LOG(log).WriteLine("Roles");
        m_pDefaultRoles = std::make_unique<std::vector<CDBRow>>();
        ok = LoadRoles();
    }
    if (ok) {
        SDK_LOG(log).WriteLine("AIPositions");
        m_mapDefaultAIPositions = std::make_unique<std::map<int32_t, std::vector<CDBRow>>>();
        ok = LoadAIPositions();
    }
    SDK_LOG(log).WriteLine("End Defaults DB data");
    return ok;
}

bool CManagerMatch::LoadFormations() {
    if (!m_pDefaultFormations) return false;
    return AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_AI_Formations() + " ", DBTable_AI_Formations(),
                           3, *m_pDefaultFormations);
}

bool CManagerMatch::LoadTactics() {
    if (!m_pDefaultTactics) return false;
    return AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_AI_Tactics() + " ", DBTable_AI_Tactics(), 6,
                           *m_pDefaultTactics);
}

bool CManagerMatch::LoadRoles() {
    if (!m_pDefaultRoles) return false;
    return AppendMatchRows(GetMainDatabase(),
                           kMatchSelectAll + DBTable_AI_Character_Roles() +
                               "  WHERE  idAI_Character_Role_Types  !=  '' ",
                           DBTable_AI_Character_Roles(), 4, *m_pDefaultRoles);
}

bool CManagerMatch::LoadAIPositions() {
    if (!m_mapDefaultAIPositions) return false;
    std::vector<CDBRow> rows;
    if (!AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_AI_Positions() + " ", DBTable_AI_Positions(), 8,
                         rows))
        return false;
    for (const CDBRow& row : rows) (*m_mapDefaultAIPositions)[row[1].GetInt32()].push_back(row);
    return true;
}

// ---------------------------------------------------------------- menu lists

bool CManagerMatch::GetAvailableStadiums(std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    std::vector<CDBRow> rows;
    if (!AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_Stadiums() + " ", DBTable_Stadiums(), 2, rows))
        return false;
    const Sdk::CFileSystem* files = GetServices().m_pDataFiles;
    for (const CDBRow& row : rows) {
        char folder[32];
        std::snprintf(folder, sizeof(folder), "Level_%02d", row[0].GetInt32());
        if (files != nullptr && files->DirectoryExists(std::string("3D/Level/") + folder)) list->push_back(row);
    }
    return true;
}

bool CManagerMatch::ListInducementTypes(std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    return AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_Inducement_Types() + " ",
                           DBTable_Inducement_Types(), 3, *list);
}

bool CManagerMatch::ListInducementsOfType(int32_t typeId, std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    return AppendMatchRows(GetMainDatabase(),
                           kMatchSelectAll + DBTable_Inducements() + "  WHERE  idInducement_Types  =  " +
                               std::to_string(typeId) + " ",
                           DBTable_Inducements(), 11, *list);
}

bool CManagerMatch::ListInducementsOfTypeForRace(int32_t typeId, const int32_t& raceId,
                                                 std::vector<CDBRow>* list) const {
    std::vector<CDBRow> rows;
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    if (!ListInducementsOfType(typeId, &rows)) return false;
    for (const CDBRow& row : rows)
        if (IsInducementAvailable(raceId, row[0].GetInt32())) list->push_back(row);
    return true;
}

bool CManagerMatch::ListInducements(std::vector<CDBRow>* list) const {
    if (list == nullptr) return false;
    return AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_Inducements() + " ", DBTable_Inducements(), 11,
                           *list);
}

bool CManagerMatch::ListInducementsForRace(const int32_t& raceId, std::vector<CDBRow>* list) const {
    std::vector<CDBRow> rows;
    if (list == nullptr || !ListInducements(&rows)) return false;
    for (const CDBRow& row : rows)
        if (IsInducementAvailable(raceId, row[0].GetInt32())) list->push_back(row);
    return true;
}

bool CManagerMatch::ListDifficultyLevels(std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    return AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_Difficulty_Levels() + " ",
                           DBTable_Difficulty_Levels(), 3, *list);
}

bool CManagerMatch::LoadInducements(std::array<CDBRow, kInducementCount>* table) const {
    std::vector<CDBRow> rows;
    if (table == nullptr || !AppendMatchRows(GetMainDatabase(), kMatchSelectAll + DBTable_Inducements() + " ",
                                             DBTable_Inducements(), 11, rows))
        return false;
    // Rows outside 0 .. 17 have no kind the resolution knows: they are skipped.
    for (const CDBRow& row : rows) {
        const int32_t id = row[0].GetInt32();
        if (id >= 0 && id < kInducementCount) (*table)[static_cast<size_t>(id)] = row;
    }
    return true;
}

// ---------------------------------------------------------------- loaders

bool CManagerMatch::LoadTeamSkills(CDatabase* database, CMatchTeam& team, const std::string& prefix) const {
    const int32_t teamId = team.m_team[0].GetInt32();
    const std::string players = prefix + DBTable_Player_Listing();
    const std::string statement = " SELECT  idPlayer_Listing  ,  idSkill_Listing  FROM " + prefix + "Player_Skills" +
                                  " WHERE  idPlayer_Listing  IN  (  SELECT " + players + " . ID FROM " + players +
                                  " WHERE " + players + " . idTeam_Listing =  " + std::to_string(teamId) + "  ) ";
    Sdk::CDatabaseQuery query;
    if (database == nullptr || !query.Open(database, statement)) {
        SDK_WARNING("Query FAILED on TABLE Skill_Listing");
        return false;
    }
    while (query.Step()) {
        int32_t playerId = 0;
        int32_t skillId = 0;
        query.GetColumnInt(0, playerId);
        query.GetColumnInt(1, skillId);
        auto player = std::find_if(team.m_vecPlayersInit.begin(), team.m_vecPlayersInit.end(),
                                   [playerId](const CMatchPlayer& p) { return p.GetId() == playerId; });
        if (player == team.m_vecPlayersInit.end()) continue;
        // Skills the table does not hold (outside 0 .. 86) are skipped.
        CDBRow skill(DBColumnCount_Skill_Listing);
        if (m_pCharacters == nullptr || !m_pCharacters->LoadSkillsMap(skillId, &skill)) continue;
        if (skill.size() > 4 && skill[4].GetInt32() == 5) player->m_bCategory5Skill = true;
        player->m_skills.push_back(skill);
    }
    return true;
}

bool CManagerMatch::LoadTeamCasualties(CDatabase* database, CMatchTeam& team, const std::string& prefix) const {
    const int32_t teamId = team.m_team[0].GetInt32();
    const std::string players = prefix + DBTable_Player_Listing();
    const std::string statement = " SELECT  idPlayer_Listing  ,  idPlayer_Casualty_Types  FROM " + prefix +
                                  "Player_Casualties" + " WHERE  idPlayer_Listing  IN  (  SELECT " + players +
                                  " . ID FROM " + players + " WHERE " + players + " . idTeam_Listing =  " +
                                  std::to_string(teamId) + "  )  ORDER  BY  ID  DESC ";
    Sdk::CDatabaseQuery query;
    if (database == nullptr || !query.Open(database, statement)) {
        SDK_WARNING("Query FAILED on TABLE Player_Casualties");
        return false;
    }
    while (query.Step()) {
        int32_t playerId = 0;
        int32_t typeId = 0;
        query.GetColumnInt(0, playerId);
        query.GetColumnInt(1, typeId);
        CDBRow type(DBColumnCount_Player_Casualty_Types);
        if (m_pCharacters == nullptr || !m_pCharacters->LoadCasualtyTypeById(typeId, &type)) type = CDBRow(8);
        for (CMatchPlayer& player : team.m_vecPlayersInit)
            if (player.GetId() == playerId) player.m_casualties.push_back(type);
    }
    return true;
}

bool CManagerMatch::LoadTeamTactics(CMatchTeam& team, CDatabase* database, const std::string& prefix) const {
    if (database == nullptr || !database->IsLoaded()) {
        SDK_WARNING("Database not loaded");
        return false;
    }
    const std::string teamId = std::to_string(team.m_team[0].GetInt32());
    Sdk::CDatabaseQuery query;
    if (!query.Open(database,
                    kMatchSelectAll + prefix + DBTable_AI_Tactics() + " WHERE  idTeam_Listing  =  " + teamId + " ")) {
        SDK_WARNING("Query FAILED on TABLE AI_Tactics with ID " + teamId);
        return false;
    }
    CDBRow row(6);
    while (query.FetchRow(&row)) team.m_aiTactics.push_back(row);
    if (team.m_aiTactics.empty() && m_pDefaultTactics) team.m_aiTactics = *m_pDefaultTactics;
    return true;
}

bool CManagerMatch::LoadRaceEquipment(const int32_t& raceId, CDatabase* database, std::array<std::vector<CDBRow>, 4>* lists,
                                      const std::string& prefix) const {
    if (lists == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    if (database == nullptr || !database->IsLoaded()) {
        SDK_WARNING("No database loaded loaded");
        return false;
    }
    Sdk::CDatabaseQuery query;
    if (!query.Open(database, kMatchSelectAll + prefix + DBTable_Equipment_Listing() + " WHERE  idRaces  =  " +
                                  std::to_string(raceId) + " ")) {
        SDK_WARNING("Query FAILED on TABLE Equipment_Listing");
        return false;
    }
    CDBRow row(17);
    while (query.FetchRow(&row)) {
        const int32_t type = row[5].GetInt32();
        if (type >= 1 && type <= 4) (*lists)[static_cast<size_t>(type - 1)].push_back(row);
    }
    return true;
}

bool CManagerMatch::LoadRaceTypeSkills(const int32_t& raceId, CDatabase* database,
                                       std::map<int32_t, std::vector<CDBRow>>* skills,
                                       const std::string& prefix) const {
    if (skills == nullptr || database == nullptr || !database->IsLoaded()) return false;
    const std::string types = prefix + DBTable_Player_Types();
    // Player types of race 0 count for every race.
    const std::string statement = kMatchSelectAll + prefix + "Player_Type_Skills" + " WHERE idPlayer_Types IN  (  SELECT " +
                                  types + " . ID FROM " + types + " WHERE " + types + " . idRaces =  " +
                                  std::to_string(raceId) + "  OR " + types + " . idRaces =  0  ) ";
    Sdk::CDatabaseQuery query;
    if (!query.Open(database, statement)) {
        SDK_WARNING("Query FAILED on TABLE Player_Type_Skills");
        return false;
    }
    CDBRow row(4);
    while (query.FetchRow(&row)) {
        CDBRow skill(DBColumnCount_Skill_Listing);
        std::vector<CDBRow>& list = (*skills)[row[1].GetInt32()];
        if (m_pCharacters != nullptr && m_pCharacters->LoadSkillsMap(row[2].GetInt32(), &skill)) list.push_back(skill);
    }
    return true;
}

bool CManagerMatch::RegisterMatchPlayer(std::map<int32_t, std::vector<CDBRow>>& skills, CMatchPlayer* player) {
    if (player == nullptr) return false;
    for (const CDBRow& skill : skills[player->m_player[3].GetInt32()]) {
        if (skill.size() > 4 && skill[4].GetInt32() == 5) player->m_bCategory5Skill = true;
        player->m_skills.push_back(skill);
    }
    return true;
}

// ---------------------------------------------------------------- lookups and counts

bool CManagerMatch::IsRealTime() const { return m_rules.size() > 5 && m_rules[5].GetInt32() != 0; }

uint8_t CManagerMatch::GetFirstFreeNumber(const std::vector<CDBRow>& rows) {
    // Numbers worn twice count once, so a number in use is never answered.
    std::vector<uint8_t> numbers;
    for (const CDBRow& row : rows) numbers.push_back(static_cast<uint8_t>(row.size() > 12 ? row[12].GetInt32() : 0));
    return GetLowestFreeNumber(std::move(numbers));
}

uint8_t CManagerMatch::GetFreeShirtNumber(const CMatchTeam& team) {
    std::vector<CDBRow> rows;
    for (const CMatchPlayer& player : team.m_vecPlayersInit) rows.push_back(player.m_player);
    for (const CMatchPlayer& player : team.m_vecExtraPlayersInit) rows.push_back(player.m_player);
    return GetFirstFreeNumber(rows);
}

const CDBRow* CManagerMatch::FindPlayerTypeRow(const CMatchTeam& team, int32_t typeId) {
    for (const CDBRow& row : team.m_playerTypes)
        if (!row.empty() && row[0].GetInt32() == typeId) return &row;
    return nullptr;
}

const CDBRow* CManagerMatch::FindPlayerTypeById(int side, const int32_t& typeId) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? FindPlayerTypeRow(*team, typeId) : nullptr;
}

bool CManagerMatch::CopyPlayerTypeById(int side, const int32_t& typeId, CDBRow* out) const {
    if (!GetTeam(side) || out == nullptr) return false;
    if (const CDBRow* row = FindPlayerTypeById(side, typeId)) out->CopyFirstValues(*row, 13);
    return true;
}

CMatchPlayer* CManagerMatch::FindPlayerByNumber(int side, uint8_t number) const {
    CMatchTeam* team = GetTeam(side);
    if (!team) return nullptr;
    for (CMatchPlayer& player : team->m_vecPlayersInit)
        if (static_cast<uint8_t>(player.m_player[12].GetInt32()) == number) return &player;
    return nullptr;
}

CMatchPlayer* CManagerMatch::FindPlayerById(int side, const int32_t& id) const {
    CMatchTeam* team = GetTeam(side);
    if (!team) return nullptr;
    for (CMatchPlayer& player : team->m_vecPlayersInit)
        if (player.GetId() == id) return &player;
    return nullptr;
}

int CManagerMatch::CountAvailablePlayers(int side) const {
    const CMatchTeam* team = GetTeam(side);
    if (!team) {
        SDK_WARNING("Null team init pointer!");
        return 0;
    }
    return static_cast<int>(std::count_if(team->m_vecPlayersInit.begin(), team->m_vecPlayersInit.end(),
                                          [](const CMatchPlayer& p) { return IsMatchPlayerAvailable(p.m_player); }));
}

int CManagerMatch::CountAvailablePlayersOfType(int side, const int32_t& typeId) const {
    const CMatchTeam* team = GetTeam(side);
    if (!team) {
        SDK_WARNING("Null team init pointer!");
        return 0;
    }
    return static_cast<int>(std::count_if(team->m_vecPlayersInit.begin(), team->m_vecPlayersInit.end(),
                                          [typeId](const CMatchPlayer& p) {
                                              return IsMatchPlayerAvailable(p.m_player) &&
                                                     p.m_player[3].GetInt32() == typeId;
                                          }));
}

bool CManagerMatch::GetAvailablePlayerRefs(int side, std::vector<CMatchPlayer*>* out) const {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    CMatchTeam* team = GetTeam(side);
    if (!team) {
        SDK_WARNING("Null team init pointer!");
        return false;
    }
    out->clear();
    for (CMatchPlayer& player : team->m_vecPlayersInit)
        if (IsMatchPlayerAvailable(player.m_player)) out->push_back(&player);
    return true;
}

bool CManagerMatch::GetAvailablePlayers(int side, std::vector<CMatchPlayer>* out) const {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    const CMatchTeam* team = GetTeam(side);
    if (!team) return false;
    out->clear();
    for (const CMatchPlayer& player : team->m_vecPlayersInit)
        if (IsMatchPlayerAvailable(player.m_player)) out->push_back(player);
    return true;
}

bool CManagerMatch::GetMatchPlayers(int side, std::vector<CMatchPlayerResult*>* out) const {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    CMatchTeamResult* result = GetTeamData(side);
    if (!result) {
        SDK_WARNING("Null team data pointer!");
        return false;
    }
    out->clear();
    for (CMatchPlayerResult& player : result->m_players)
        if (IsMatchPlayerAvailable(player.m_player)) out->push_back(&player);
    return true;
}

uint8_t CManagerMatch::CountResultPlayers(const CMatchTeamResult& result, bool regularOnly, const int32_t* typeId) {
    uint8_t count = 0;
    for (const CMatchPlayerResult& player : result.m_players) {
        if (!IsMatchPlayerAlive(player.m_player)) continue;
        if (regularOnly && !IsMatchPlayerRegular(player.m_player)) continue;
        if (typeId != nullptr && player.m_player[3].GetInt32() != *typeId) continue;
        ++count;
    }
    return count;
}

uint8_t CManagerMatch::CountTeamPlayers(int side, bool regularOnly, const int32_t* typeId) const {
    if (const CMatchTeamResult* result = GetTeamData(side)) return CountResultPlayers(*result, regularOnly, typeId);
    const CMatchTeam* team = GetTeam(side);
    if (!team) return 0;
    uint8_t count = 0;
    for (const CMatchPlayer& player : team->m_vecPlayersInit) {
        if (!IsMatchPlayerAlive(player.m_player)) continue;
        if (regularOnly && !IsMatchPlayerRegular(player.m_player)) continue;
        if (typeId != nullptr && player.m_player[3].GetInt32() != *typeId) continue;
        ++count;
    }
    return count;
}

bool CManagerMatch::CreateTeamResults() {
    if (!m_pTeams) return false;
    m_pTeamStatistics = std::make_unique<std::array<CMatchTeamResult, 2>>();
    for (size_t side = 0; side < 2; ++side) {
        CMatchTeam& team = (*m_pTeams)[side];
        CMatchTeamResult& result = (*m_pTeamStatistics)[side];
        result.m_uiTeamId = static_cast<uint32_t>(team.m_team[0].GetInt32());
        result.m_pDatabase = m_pTeamDatabases ? (*m_pTeamDatabases)[side].m_pDatabase : nullptr;
        result.m_ePlayerType = team.m_ePlayerType;
        result.m_eTeam = team.m_eTeam;
        result.m_team.CopyFirstValues(team.m_team, 20);
        result.m_race.CopyFirstValues(team.m_race, 6);
        result.m_playerTypes = team.m_playerTypes;
        result.m_players.reserve(team.m_vecPlayersInit.size());
        for (const CMatchPlayer& player : team.m_vecPlayersInit) {
            CMatchPlayerResult entry;
            entry.m_player.CopyFirstValues(player.m_player, 44);
            // The type link points into the result's own copy of the types, so
            // the journeymen list can read it after a simulated match too.
            entry.m_pTeamResult = &result;
            result.m_players.push_back(std::move(entry));
        }
        for (CMatchPlayerResult& entry : result.m_players) {
            const int32_t typeId = entry.m_player[3].GetInt32();
            for (const CDBRow& type : result.m_playerTypes)
                if (!type.empty() && type[0].GetInt32() == typeId) {
                    entry.m_pType = &type;
                    break;
                }
        }
    }
    return true;
}

bool CManagerMatch::GetTeamPlayers(int side, std::vector<CDBRow>* out, bool onlyAvailable) const {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    if (const CMatchTeamResult* result = GetTeamData(side)) {
        for (const CMatchPlayerResult& player : result->m_players) out->push_back(player.m_player);
    } else if (const CMatchTeam* team = GetTeam(side)) {
        for (const CMatchPlayer& player : team->m_vecPlayersInit) out->push_back(player.m_player);
    } else {
        return false;
    }
    if (onlyAvailable)
        out->erase(std::remove_if(out->begin(), out->end(), [](const CDBRow& row) { return !IsMatchPlayerAvailable(row); }),
                   out->end());
    std::stable_sort(out->begin(), out->end(), [](const CDBRow& a, const CDBRow& b) {
        return (a.size() > 12 ? a[12].GetInt32() : 0) < (b.size() > 12 ? b[12].GetInt32() : 0);
    });
    return true;
}

bool CManagerMatch::ListJourneymen(int side, std::vector<CDBRow>* out) const {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    const CMatchTeamResult* result = GetTeamData(side);
    if (!result) return false;
    out->clear();
    for (const CMatchPlayerResult& player : result->m_players) {
        const CDBRow& row = player.m_player;
        // A result without its type cannot tell a journeyman from a mercenary.
        if (player.m_pType == nullptr || player.m_pType->size() <= 11) continue;
        if (row[42].GetInt32() != 0 || row[39].GetInt32() == 0 || row[40].GetInt32() != 0) continue;
        const int32_t mercenary = (*player.m_pType)[11].GetInt32() + 30000;
        if (row[27].GetInt32() != mercenary) out->push_back(row);
    }
    return true;
}

bool CManagerMatch::CanHireJourneymen(int side) const {
    if (!m_pTeams) return false;
    std::vector<CDBRow> journeymen;
    if (!ListJourneymen(side, &journeymen) || journeymen.empty()) return false;
    const int alive = CountTeamPlayers(side, false, nullptr);
    const int maximum = m_pTeamManager != nullptr ? m_pTeamManager->GetRangeNbPlayers().second : 0;
    return alive - static_cast<int>(static_cast<uint8_t>(journeymen.size())) < maximum;
}

bool CManagerMatch::GetTypeSkills(int side, const int32_t& typeId, std::vector<CDBRow>* out) const {
    const CMatchTeamSlot* slot = GetTeamSlot(side);
    if (!slot || out == nullptr) return false;
    const auto found = slot->m_playerTypeSkills.find(typeId);
    if (found == slot->m_playerTypeSkills.end()) return false;
    *out = found->second;
    return true;
}

bool CManagerMatch::AppendInducement(int side, int32_t inducementId, const CMatchPlayerRef& player) {
    CMatchTeamSlot* slot = GetTeamSlot(side);
    if (!slot) return false;
    slot->m_inducements.push_back({inducementId, player});
    return true;
}

bool CManagerMatch::AddPlayerInducement(int side, const int32_t& inducementId, const int32_t& playerId) {
    if (!m_pTeams || !IsSide(side)) return false;
    for (int owner : {side, 1 - side})
        if (FindPlayerById(owner, playerId) != nullptr) {
            AppendInducement(side, inducementId, CMatchPlayerRef{owner, playerId});
            break;
        }
    return true;
}

// ---------------------------------------------------------------- petty cash

uint32_t CManagerMatch::GetTeamValue(int side) const {
    const CMatchTeam* team = GetTeam(side);
    if (!team) return 0;
    uint32_t value = static_cast<uint32_t>(team->m_team[7].GetInt32());
    for (const CMatchPlayer& player : team->m_vecPlayersInit)
        if (player.m_player[39].GetInt32() != 0 && player.m_player[34].GetInt32() == 0)
            value += static_cast<uint32_t>(player.m_player[33].GetInt32());
    return value + (team->m_uiPettyCashTotal - team->m_uiPettyCashBonus) / 1000u;
}

int32_t CManagerMatch::GetPettyCashBonus(int side) const {
    const uint32_t home = GetTeamValue(0);
    const uint32_t away = GetTeamValue(1);
    const int richer = home <= away ? 1 : 0;
    if (side == richer) return 0;
    return static_cast<int32_t>(((side == 0 ? away : home) - (side == 0 ? home : away)) * 1000u);
}

void CManagerMatch::SetPettyCash(int side, uint32_t amount) {
    CMatchTeam* team = GetTeam(side);
    CMatchTeam* other = GetTeam(1 - side);
    if (!team || !other) return;
    const uint32_t otherContribution = other->m_uiPettyCashTotal - other->m_uiPettyCashBonus;
    team->m_uiPettyCashTotal += amount;
    const uint32_t bonus = static_cast<uint32_t>(GetPettyCashBonus(side));
    team->m_uiPettyCashBonus = bonus;
    team->m_uiPettyCashTotal = amount + bonus;
    team->m_uiPettyCashSet = 1;
    const uint32_t otherBonus = static_cast<uint32_t>(GetPettyCashBonus(1 - side));
    other->m_uiPettyCashBonus = otherBonus;
    other->m_uiPettyCashTotal = otherBonus + otherContribution;
}

bool CManagerMatch::GiveComputerPettyCash(CMatchTeam& team) {
    const uint32_t cash = static_cast<uint32_t>(team.m_team[9].GetInt32());
    const CInducementsTuning* settings = m_pInducementSettings.get();
    if (settings != nullptr && cash >= settings->m_uAIPettyCashThreshold)
        SetPettyCash(team.m_eTeam, settings->m_uAIPettyCashToAdd);
    return true;
}

} // namespace KR

namespace KR {

bool CManagerMatch::ListTrainingLoadTypes(std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    return AppendMatchRows(GetMainDatabase(),
                           " SELECT  *  FROM  Training_Load_Types  ORDER  BY  Modifier_fProgressSpeed ",
                           "Training_Load_Types", 4, *list);
}

bool CManagerMatch::ListTrainingIntensityTypes(std::vector<CDBRow>* list) const {
    if (list == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    return AppendMatchRows(GetMainDatabase(),
                           " SELECT  *  FROM  Training_Intensity_Types  ORDER  BY  Modifier_fProgressSpeed ",
                           "Training_Intensity_Types", 4, *list);
}

bool CManagerMatch::SwitchInducementTurn() {
    if (!m_pTeams || (*m_pTeams)[0].m_ePlayerType != 0 || (*m_pTeams)[1].m_ePlayerType != 0) return false;
    const int mostValued = (*m_pTeams)[1].m_team[7].GetInt32() > (*m_pTeams)[0].m_team[7].GetInt32() ? 1 : 0;
    if (m_iHigherValueTeam == mostValued) {
        m_iHigherValueTeam = 1 - mostValued;
        return true;
    }
    m_iHigherValueTeam = mostValued;
    return false;
}

bool CManagerMatch::RenameJourneymen(int side) {
    CMatchTeam* team = GetTeam(side);
    if (!team || m_pRaces == nullptr || m_pNames == nullptr) return false;
    CDBRow type(DBColumnCount_Player_Types);
    if (!m_pRaces->LoadJourneymanType(team->m_team[2].GetInt32(), GetMainDatabase(), &type)) return false;
    const int32_t nameType = type[4].GetInt32();
    for (CMatchPlayer& player : team->m_vecPlayersInit) {
        const CDBRow& row = player.m_player;
        if (row[42].GetInt32() != 0 || row[39].GetInt32() == 0 || row[40].GetInt32() != 0) continue;
        std::string name;
        if (!m_pNames->GenerateName(nameType, &name)) continue;
        SDK_LOG(GetServices().m_pLog).WriteLine("Rename journeymen :" + name);
        player.m_player[2].SetString(name);
    }
    return true;
}

bool CManagerMatch::AddPlayerOfType(int side, int32_t typeId, bool star, int32_t extraSkill) {
    if (!IsSide(side) || m_pCharacters == nullptr || m_pRaces == nullptr) return false;
    CDatabase* database = GetTeamDatabase(side);
    if (!star) {
        CDBRow row(44);
        if (m_pCharacters->GenerateRookiePlayer(typeId, database, &row)) AddPlayerToMatchTeam(side, row, extraSkill);
        return true;
    }
    const CMatchTeam* team = GetTeam(side);
    std::vector<CDBRow> stars;
    if (!team || !m_pRaces->LoadStarPlayersOfRace(team->m_team[2].GetInt32(), database, &stars)) return false;
    for (const CDBRow& row : stars)
        if (row[3].GetInt32() == typeId) {
            AddPlayerToMatchTeam(side, row, extraSkill);
            break;
        }
    return true;
}

} // namespace KR
