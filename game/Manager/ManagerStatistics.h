#pragma once
// KR::CManagerStatistics: the statistics manager. It keeps the all-time
// (career) and per-season counters of players and teams in four tables of a
// game database: "Statistics_Players" (23 values a row),
// "Statistics_Season_Players" (24), "Statistics_Teams" (39) and
// "Statistics_Season_Teams" (40); the season tables hold "iSeason" at
// position 2 and every later column one position further.
//
// The manager holds no state: every operation takes the database it works
// on. A missing row is created (every counter 0) only in the database of
// the loaded championship; elsewhere the caller's row is left as it was and
// the read still succeeds. Season 0 in the Get operations means the current
// season of the loaded championship (or, without one, the latest season the
// row has).

#include <cstdint>
#include <string>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBRow;
class CManagerChampionship;

// The sort direction a caller names, as it enters a statement: " DESC " or
// " ASC " (for "desc", " ASC" ...); empty for anything else.
std::string StatisticsDirection(const std::string& direction);

class CManagerStatistics : public CManagerBase {
public:
    CManagerStatistics();
    ~CManagerStatistics() override;

    // True.
    bool Init(const Sdk::CDataTree* node) override;
    // Nothing to release.
    void Release() override;

    // The championship manager whose database counts as the championship's
    // and whose current season season 0 stands for (set by KR::CManager).
    void SetManagerChampionship(const CManagerChampionship* championship) { m_pChampionship = championship; }

    // ---- records
    // The player's row into *row (23 / 24 values). side chooses the match
    // database's copy: 0 "Home_", 1 "Away_", any other value none (other
    // databases never take a prefix).
    bool GetPlayerStatistics(const int& playerId, CDatabase* database, CDBRow* row, int side) const;
    bool GetPlayerSeasonStatistics(const int& playerId, CDatabase* database, CDBRow* row, int side,
                                   uint32_t season) const;
    // The team's row into *row (39 / 40 values).
    bool GetTeamStatistics(const int& teamId, CDatabase* database, CDBRow* row) const;
    bool GetTeamSeasonStatistics(const int& teamId, CDatabase* database, CDBRow* row, uint32_t season) const;
    // Write the row back to the stored row of its ID (an ID matching no row
    // changes nothing and succeeds).
    bool SavePlayerStatistics(const CDBRow& row, CDatabase* database) const;
    bool SavePlayerSeasonStatistics(const CDBRow& row, CDatabase* database) const;
    bool SaveTeamStatistics(const CDBRow& row, CDatabase* database) const;
    bool SaveTeamSeasonStatistics(const CDBRow& row, CDatabase* database) const;
    // Inserts a player's career row (23 values; the database chooses the ID).
    bool InsertPlayerStatistics(const CDBRow& row, CDatabase* database) const;
    // Empties the four statistics tables and "Team_Rankings", all or nothing
    // (one transaction).
    bool ClearStatistics(CDatabase* database) const;

    // ---- accumulation after a match
    // Adds a team's match row (39 values laid out as "Statistics_Teams":
    // counters summed, best rating the maximum, "Average_iMatchRating",
    // "iPossessionBall", "Occupation_iOwn" and "Occupation_iTheir" running
    // averages over the matches played) to its career row and its row of the
    // current season. Both rows or neither are written (one transaction).
    bool AddTeamMatchStatistics(const int& teamId, CDatabase* database, const CDBRow& matchRow) const;
    // Adds a player's match row (23 values laid out as "Statistics_Players",
    // every counter summed) to his career and current-season rows; both or
    // neither are written.
    bool AddPlayerMatchStatistics(const int& playerId, CDatabase* database, const CDBRow& matchRow) const;

    // ---- leaders and ranks
    // The order column must be a column of the statistics table queried and
    // the direction " DESC " or " ASC " (blanks around the word optional);
    // anything else is refused with a warning and false (rank 0).
    //
    // The team leading the statistic among teams with a match played: its
    // "Team_Listing" row into *team and, when given, its statistics row into
    // *statistics (zeros when no team has played). Season 0: every season.
    bool GetBestTeam(CDatabase* database, const std::string& orderColumn, const std::string& direction, CDBRow* team,
                     CDBRow* statistics) const;
    bool GetBestTeamOfSeason(CDatabase* database, const std::string& orderColumn, const std::string& direction,
                             uint32_t season, CDBRow* team, CDBRow* statistics) const;
    // The team's place (from 1; 0 when it has no row) when every team row is
    // ordered by the statistic; *count (may be null) receives the number of
    // rows. Places and counts stop at 255.
    uint8_t GetTeamStatisticRank(CDatabase* database, const int& teamId, const std::string& orderColumn,
                                 bool descending, uint8_t* count) const;
    uint8_t GetTeamStatisticRankOfSeason(CDatabase* database, const int& teamId, const std::string& orderColumn,
                                         uint32_t season, bool descending, uint8_t* count) const;
    // The "Player_Listing" row of the player leading the statistic among
    // players with a match played who are or were in a team (of the given
    // team: ties go to the lower player ID).
    bool GetBestPlayer(CDatabase* database, const std::string& orderColumn, const std::string& direction,
                       CDBRow* player) const;
    bool GetBestPlayerOfSeason(CDatabase* database, const std::string& orderColumn, const std::string& direction,
                               uint32_t season, CDBRow* player) const;
    bool GetBestTeamPlayerOfSeason(CDatabase* database, const int& teamId, const std::string& orderColumn,
                                   const std::string& direction, uint32_t season, CDBRow* player) const;

private:
    bool IsChampionshipDatabase(const CDatabase* database) const;
    // Season 0 becomes the loaded championship's current season; true
    // (latest-season mode) when there is no championship to ask.
    bool ResolveSeason(uint32_t& season) const;
    // "Home_" (side 0) or "Away_" (side 1) in the match database; else empty.
    std::string GetMatchTablePrefix(const CDatabase* database, int side) const;
    const CManagerChampionship* m_pChampionship = nullptr;
};

} // namespace KR
