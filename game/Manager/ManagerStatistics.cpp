#include "game/Manager/ManagerStatistics.h"

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

CManagerStatistics::CManagerStatistics() = default;
CManagerStatistics::~CManagerStatistics() = default;

bool CManagerStatistics::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerStatistics::Release() {}

bool CManagerStatistics::IsChampionshipDatabase(const CDatabase* database) const {
    return m_pChampionship && m_pChampionship->IsLoaded() && m_pChampionship->GetDatabase() == database;
}

bool CManagerStatistics::ResolveSeason(uint32_t& season) const {
    if (season != 0) return false;
    if (!m_pChampionship || !m_pChampionship->IsLoaded()) return true;
    season = m_pChampionship->GetCurrentSeason();
    return false;
}

std::string CManagerStatistics::GetMatchTablePrefix(const CDatabase* database, int side) const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    if (!set || !database || set->GetUser(CDatabaseSet::USER_MATCH) != database) return std::string();
    return side == 0 ? "Home_" : side == 1 ? "Away_" : "";
}

// ------------------------------------------------------------------ records

namespace {

// What a Get operation reads: the table (unprefixed), its key column, the
// prefix of the match database's copy and whether it is a season table.
struct SStatisticsRead {
    std::string m_strTable;
    bool m_bPlayer;
    std::string m_strPrefix;
    bool m_bSeason;
};

} // namespace

// The get-or-create read shared by the four Get operations.
static bool ReadStatisticsRow(const SStatisticsRead& read, int32_t id,
                              CDatabase* database, CDBRow* row, uint32_t season, bool championship,
                              bool latestSeason, const char* file, int line) {
    std::string statement = read.m_bPlayer ? " SELECT  *  FROM " + read.m_strPrefix + read.m_strTable +
                                                 " WHERE  idPlayer_Listing  =  " + ToText(id) + " "
                                           : " SELECT  *  FROM  " + read.m_strTable +
                                                 "  WHERE  idTeam_Listing  =  " + ToText(id) + " ";
    if (read.m_bSeason)
        statement += latestSeason ? std::string(" ORDER  BY  iSeason  DESC  LIMIT  1 ")
                                  : " AND  iSeason  =  " + std::to_string(season) + " ";
    {
        Sdk::CDatabaseQuery query(database, statement);
        if (!query.IsOpen()) {
            ManagerWarnQueryFailed(file, line, read.m_strTable);
            return false;
        }
        if (CQuery::FetchRow(query, row)) return true;
    }
    // Rows are created in the championship's database only (never in
    // latest-season mode, which is used without one).
    if (!championship || latestSeason) return true;
    CDBRow fresh(row->size());
    fresh[1].SetInt32(id);
    if (read.m_bSeason) fresh[2].SetUInt32(season);
    int32_t newId = 0;
    if (!CQuery::InsertRow(read.m_strTable, database, fresh, true, &newId)) {
        ManagerWarnQueryFailed(file, line, read.m_strTable);
        return false;
    }
    fresh[0].SetInt32(newId);
    *row = fresh;
    return true;
}

bool CManagerStatistics::GetPlayerStatistics(const int& playerId, CDatabase* database, CDBRow* row, int side) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    const SStatisticsRead read{DBTable_Statistics_Players(), true, GetMatchTablePrefix(database, side),
                               false};
    return ReadStatisticsRow(read, playerId, database, row, 0, IsChampionshipDatabase(database), false,
                             __FILE__, __LINE__);
}

bool CManagerStatistics::GetPlayerSeasonStatistics(const int& playerId, CDatabase* database, CDBRow* row, int side,
                                                   uint32_t season) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    const bool latest = ResolveSeason(season);
    const SStatisticsRead read{DBTable_Statistics_Season_Players(), true,
                               GetMatchTablePrefix(database, side), true};
    return ReadStatisticsRow(read, playerId, database, row, season, IsChampionshipDatabase(database), latest,
                             __FILE__, __LINE__);
}

bool CManagerStatistics::GetTeamStatistics(const int& teamId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    const SStatisticsRead read{DBTable_Statistics_Teams(), false, std::string(), false};
    return ReadStatisticsRow(read, teamId, database, row, 0, IsChampionshipDatabase(database), false, __FILE__,
                             __LINE__);
}

bool CManagerStatistics::GetTeamSeasonStatistics(const int& teamId, CDatabase* database, CDBRow* row,
                                                 uint32_t season) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    const bool latest = ResolveSeason(season);
    const SStatisticsRead read{DBTable_Statistics_Season_Teams(), false, std::string(), true};
    return ReadStatisticsRow(read, teamId, database, row, season, IsChampionshipDatabase(database), latest,
                             __FILE__, __LINE__);
}

// Writes a statistics row back by its ID; the warning names the row.
static bool SaveStatisticsRow(EDBTable table, const CDBRow& row, CDatabase* database, const char* file, int line) {
    CQueryContext context;
    if (CQuery::UpdateRow(table, database, row, DBColumn_ID_0(), context)) return true;
    ManagerWarnQueryFailed(file, line, GetDBTableSchema(table).m_szName, row.GetInt(DBColumn_ID_0()));
    return false;
}

bool CManagerStatistics::SavePlayerStatistics(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    return SaveStatisticsRow(DBTABLE_Statistics_Players, row, database, __FILE__, __LINE__);
}

bool CManagerStatistics::SavePlayerSeasonStatistics(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    return SaveStatisticsRow(DBTABLE_Statistics_Season_Players, row, database, __FILE__, __LINE__);
}

bool CManagerStatistics::SaveTeamStatistics(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    return SaveStatisticsRow(DBTABLE_Statistics_Teams, row, database, __FILE__, __LINE__);
}

bool CManagerStatistics::SaveTeamSeasonStatistics(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    return SaveStatisticsRow(DBTABLE_Statistics_Season_Teams, row, database, __FILE__, __LINE__);
}

bool CManagerStatistics::InsertPlayerStatistics(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (CQuery::InsertRow(DBTable_Statistics_Players(), database, row, true, nullptr)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Statistics_Players());
    return false;
}

bool CManagerStatistics::ClearStatistics(CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    // All five tables or none: a failed delete leaves every table as it was.
    return RunManagerTransaction(database, [&] {
        for (const std::string& table :
             {DBTable_Statistics_Players(), DBTable_Statistics_Season_Players(), DBTable_Statistics_Teams(),
              DBTable_Statistics_Season_Teams(), DBTable_Team_Rankings()})
            if (!database->ExecuteDML("DELETE FROM " + table + ";")) return false;
        return true;
    });
}

} // namespace KR

// --------------------------------------------------------- after a match

namespace KR {

namespace {

// Positions in a career team row ("Statistics_Teams"); the season row holds
// each one position further.
constexpr int kTeamStatisticsSummed[] = {
    2,  3,                                                  // iMatchPlayed, iMVP
    4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,             // Inflicted_
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,             // Sustained_
    27, 28, 29,                                             // iWins, iDraws, iLoss
    34, 35,                                                 // iSpectators, iCashEarned
};
constexpr int kTeamStatisticsBest = 30;                     // iBestMatchRating
constexpr int kTeamStatisticsAverages[] = {31, 36, 37, 38}; // Average_iMatchRating, iPossessionBall, Occupation_
constexpr int kStatisticsMatchPlayed = 2;                   // iMatchPlayed (career position)

// value := (value * (n - 1) + match) / n, truncated toward zero; a row with
// no match played (n = 0) keeps its averages.
void UpdateStatisticsAverages(CDBRow& row, int offset, const CDBRow& match) {
    const int32_t n = row.GetIntAt(kStatisticsMatchPlayed + offset);
    if (n == 0) return;
    for (int position : kTeamStatisticsAverages) {
        const int64_t value = row.GetIntAt(position + offset);
        const int64_t total = value * (n - 1) + match.GetIntAt(position);
        row[position + offset].SetInt32(static_cast<int32_t>(total / n));
    }
}

} // namespace

bool CManagerStatistics::AddTeamMatchStatistics(const int& teamId, CDatabase* database, const CDBRow& matchRow) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (matchRow.size() < static_cast<size_t>(DBColumnCount_Statistics_Teams)) return false;
    return RunManagerTransaction(database, [&] {
        CDBRow career(DBColumnCount_Statistics_Teams);
        CDBRow season(DBColumnCount_Statistics_Season_Teams);
        if (!GetTeamStatistics(teamId, database, &career)) return false;
        if (!GetTeamSeasonStatistics(teamId, database, &season, 0)) return false;
        for (int position : kTeamStatisticsSummed) {
            const int32_t value = matchRow.GetIntAt(position);
            career[position].SetInt32(career.GetIntAt(position) + value);
            season[position + 1].SetInt32(season.GetIntAt(position + 1) + value);
        }
        const int32_t rating = matchRow.GetIntAt(kTeamStatisticsBest);
        if (rating > career.GetIntAt(kTeamStatisticsBest)) career[kTeamStatisticsBest].SetInt32(rating);
        if (rating > season.GetIntAt(kTeamStatisticsBest + 1)) season[kTeamStatisticsBest + 1].SetInt32(rating);
        UpdateStatisticsAverages(season, 1, matchRow);
        UpdateStatisticsAverages(career, 0, matchRow);
        return SaveTeamStatistics(career, database) && SaveTeamSeasonStatistics(season, database);
    });
}

bool CManagerStatistics::AddPlayerMatchStatistics(const int& playerId, CDatabase* database,
                                                  const CDBRow& matchRow) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (matchRow.size() < static_cast<size_t>(DBColumnCount_Statistics_Players)) return false;
    return RunManagerTransaction(database, [&] {
        CDBRow career(DBColumnCount_Statistics_Players);
        CDBRow season(DBColumnCount_Statistics_Season_Players);
        if (!GetPlayerStatistics(playerId, database, &career, -1)) return false;
        if (!GetPlayerSeasonStatistics(playerId, database, &season, -1, 0)) return false;
        for (int position = 2; position < DBColumnCount_Statistics_Players; ++position) {
            const int32_t value = matchRow.GetIntAt(position);
            career[position].SetInt32(career.GetIntAt(position) + value);
            season[position + 1].SetInt32(season.GetIntAt(position + 1) + value);
        }
        return SavePlayerStatistics(career, database) && SavePlayerSeasonStatistics(season, database);
    });
}

// --------------------------------------------------------- leaders and ranks

namespace {

// The statistic and direction a caller names, as they may enter a
// statement: a column of the table, " DESC " or " ASC ". Anything else is
// refused with a warning.
bool CheckStatisticsOrder(EDBTable table, const std::string& column, const std::string* direction, const char* file,
                          int line) {
    if (GetDBTableSchema(table).FindColumn(column) < 0) {
        Sdk::Report(file, line, Sdk::OUTPUT_WARNING, "Unknown column " + column);
        return false;
    }
    if (direction && StatisticsDirection(*direction).empty()) {
        Sdk::Report(file, line, Sdk::OUTPUT_WARNING, "Unknown sort direction " + *direction);
        return false;
    }
    return true;
}

} // namespace

std::string StatisticsDirection(const std::string& direction) {
    const size_t first = direction.find_first_not_of(' ');
    const size_t last = direction.find_last_not_of(' ');
    const std::string word = first == std::string::npos ? std::string() : direction.substr(first, last - first + 1);
    std::string upper;
    for (char c : word) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper == "DESC") return " DESC ";
    if (upper == "ASC") return " ASC ";
    return std::string();
}

// The best-team query shared by the career and season forms.
static bool QueryBestStatisticsTeam(EDBTable table, CDatabase* database, const std::string& orderColumn,
                                    const std::string& direction, bool season, uint32_t seasonNumber, CDBRow* team,
                                    CDBRow* statistics, const char* file, int line) {
    if (!ManagerCheck(team != nullptr, kManagerNullOutput, file, line)) return false;
    if (!ManagerCheck(IsManagerDatabaseLoaded(database), "Database not loaded", file, line)) return false;
    if (!CheckStatisticsOrder(table, orderColumn, &direction, file, line)) return false;
    const std::string name = GetDBTableSchema(table).m_szName;
    std::string statement = " SELECT  *  FROM  " + name + "  WHERE  iMatchPlayed  !=  0";
    if (season) {
        statement += " ";
        if (seasonNumber != 0) statement += " AND  iSeason  =  " + std::to_string(seasonNumber) + " ";
        statement += " ORDER  BY ";
    } else {
        statement += "  ORDER  BY ";
    }
    statement += orderColumn + " " + StatisticsDirection(direction) + " LIMIT  1 ";
    CDBRow leader(static_cast<size_t>(GetDBTableSchema(table).m_iColumnCount));
    {
        Sdk::CDatabaseQuery query(database, statement);
        if (!query.IsOpen()) {
            ManagerWarnQueryFailed(file, line, name);
            return false;
        }
        CQuery::FetchRow(query, &leader);
    }
    if (statistics) statistics->CopyFirstValues(leader, leader.size());
    const int32_t teamId = leader.GetIntAt(1);
    if (teamId == 0) return true;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Team_Listing  WHERE  Team_Listing.ID  =  " +
                                            ToText(teamId) + " ");
    if (!query.IsOpen()) {
        ManagerWarnQueryFailed(file, line, name);
        return false;
    }
    CQuery::FetchRow(query, team);
    return true;
}

bool CManagerStatistics::GetBestTeam(CDatabase* database, const std::string& orderColumn,
                                     const std::string& direction, CDBRow* team, CDBRow* statistics) const {
    return QueryBestStatisticsTeam(DBTABLE_Statistics_Teams, database, orderColumn, direction, false, 0, team,
                                   statistics, __FILE__, __LINE__);
}

bool CManagerStatistics::GetBestTeamOfSeason(CDatabase* database, const std::string& orderColumn,
                                             const std::string& direction, uint32_t season, CDBRow* team,
                                             CDBRow* statistics) const {
    return QueryBestStatisticsTeam(DBTABLE_Statistics_Season_Teams, database, orderColumn, direction, true, season,
                                   team, statistics, __FILE__, __LINE__);
}

// The rank scan shared by the career and season forms.
static uint8_t ScanStatisticsRank(EDBTable table, CDatabase* database, int32_t teamId, const std::string& orderColumn,
                                  bool season, uint32_t seasonNumber, bool descending, uint8_t* count,
                                  const char* file, int line) {
    if (!ManagerCheck(IsManagerDatabaseLoaded(database), "Database not loaded", file, line)) return 0;
    if (!CheckStatisticsOrder(table, orderColumn, nullptr, file, line)) return 0;
    const std::string name = GetDBTableSchema(table).m_szName;
    std::string statement = " SELECT  *  FROM  " + name;
    if (season) statement += "  WHERE  iSeason  =  " + std::to_string(seasonNumber);
    statement += "  ORDER  BY " + orderColumn + (descending ? " DESC " : " ASC ");
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        ManagerWarnQueryFailed(file, line, name);
        return 0;
    }
    uint8_t i = 0;
    uint8_t place = 0;
    while (query.Step()) {
        int32_t id = 0;
        query.GetColumnInt(1, id);
        if (id == teamId) {
            place = static_cast<uint8_t>(i + 1);
            if (!count) break;
        }
        // Places and counts are bytes: past 255 rows the scan stops, and a
        // team not met by then stands at 255 (a team met keeps its place).
        if (i == 255) {
            if (place == 0) place = 255;
            break;
        }
        ++i;
    }
    if (count) *count = i;
    return place;
}

uint8_t CManagerStatistics::GetTeamStatisticRank(CDatabase* database, const int& teamId,
                                                 const std::string& orderColumn, bool descending,
                                                 uint8_t* count) const {
    return ScanStatisticsRank(DBTABLE_Statistics_Teams, database, teamId, orderColumn, false, 0, descending, count,
                              __FILE__, __LINE__);
}

uint8_t CManagerStatistics::GetTeamStatisticRankOfSeason(CDatabase* database, const int& teamId,
                                                         const std::string& orderColumn, uint32_t season,
                                                         bool descending, uint8_t* count) const {
    return ScanStatisticsRank(DBTABLE_Statistics_Season_Teams, database, teamId, orderColumn, true, season,
                              descending, count, __FILE__, __LINE__);
}

// The best-player query of the three forms: teamId null takes every player
// who is or was in a team; season -1 is the career table.
static bool QueryBestStatisticsPlayer(CDatabase* database, const int32_t* teamId, const std::string& orderColumn,
                                      const std::string& direction, int64_t season, CDBRow* player, const char* file,
                                      int line) {
    if (!ManagerCheck(player != nullptr, kManagerNullOutput, file, line)) return false;
    if (!ManagerCheck(IsManagerDatabaseLoaded(database), "Database not loaded", file, line)) return false;
    const EDBTable table = season < 0 ? DBTABLE_Statistics_Players : DBTABLE_Statistics_Season_Players;
    if (!CheckStatisticsOrder(table, orderColumn, &direction, file, line)) return false;
    const std::string s = GetDBTableSchema(table).m_szName;
    std::string statement = " SELECT  *  FROM  Player_Listing  WHERE  ID  =  (  SELECT  " + s +
                            ".idPlayer_Listing  FROM  " + s + "  WHERE  " + s +
                            ".idPlayer_Listing  IN  (  SELECT  ID  FROM  Player_Listing  WHERE  ";
    statement += teamId ? "idTeam_Listing  =  " + ToText(*teamId)
                        : std::string("idTeam_Listing  !=  0  OR  idTeam_Listing_Previous  !=  0");
    statement += "  )";
    if (season < 0) {
        statement += "  AND  " + s + ".iMatchPlayed  !=  0  ORDER  BY " + orderColumn + " " +
                     StatisticsDirection(direction);
    } else {
        statement += " ";
        if (season != 0) statement += " AND  " + s + ".iSeason  =  " + std::to_string(season) + " ";
        statement += " AND  " + s + ".iMatchPlayed  !=  0  ORDER  BY " + orderColumn + " " +
                     StatisticsDirection(direction);
        // Ties among a team's players go to the lower player ID.
        if (teamId) statement += " ,  " + s + ".idPlayer_Listing  ASC ";
    }
    statement += " LIMIT  1  ) ";
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        ManagerWarnQueryFailed(file, line, s);
        return false;
    }
    CQuery::FetchRow(query, player);
    return true;
}

bool CManagerStatistics::GetBestPlayer(CDatabase* database, const std::string& orderColumn,
                                       const std::string& direction, CDBRow* player) const {
    return QueryBestStatisticsPlayer(database, nullptr, orderColumn, direction, -1, player, __FILE__, __LINE__);
}

bool CManagerStatistics::GetBestPlayerOfSeason(CDatabase* database, const std::string& orderColumn,
                                               const std::string& direction, uint32_t season, CDBRow* player) const {
    return QueryBestStatisticsPlayer(database, nullptr, orderColumn, direction, season, player, __FILE__, __LINE__);
}

bool CManagerStatistics::GetBestTeamPlayerOfSeason(CDatabase* database, const int& teamId,
                                                   const std::string& orderColumn, const std::string& direction,
                                                   uint32_t season, CDBRow* player) const {
    const int32_t team = teamId;
    return QueryBestStatisticsPlayer(database, &team, orderColumn, direction, season, player, __FILE__, __LINE__);
}

} // namespace KR
