#pragma once
// KR::CManagerRanking: the ranking manager. A team's standing in one phase
// of a competition (rule type) and season is one "Team_Rankings" row of 11
// values: ID, idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints,
// iRanking, iWins, iDraws, iLosses, iTeamValue.

#include <cstdint>
#include <vector>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBColumn;
class CDBRow;
class CManagerChampionship;

class CManagerRanking : public CManagerBase {
public:
    CManagerRanking();
    ~CManagerRanking() override;

    // True.
    bool Init(const Sdk::CDataTree* node) override;
    // Nothing to release.
    void Release() override;

    // The team's row for the rule type and season (season 0: the team's
    // latest season of that rule type) into *row. When there is none and the
    // database is the loaded championship's, a row (team, rule type, season,
    // the rest as *row holds it) is inserted first and *row receives its new
    // ID; in another database the row stays as given (true). False on a null
    // row, a database that is not open, or a failed statement.
    bool GetTeamRanking(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, CDBRow* row) const;
    bool LoadTeamRanking(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, CDBRow* row) const {
        return GetTeamRanking(teamId, database, ruleType, season, row);
    }
    // Writes every column of the row but ID to the stored row of its ID.
    bool SaveTeamRanking(const CDBRow& row, CDatabase* database) const;

    // ---- results and positions
    // One result for the team's row of the rule type and season: the result
    // column ("iWins", "iDraws" or "iLosses") + 1 and "iPoints" + points. A
    // team without such a row is left without one (true). False when the
    // database is not open, the column is none of the three ("Unknown
    // column <name>") or the statement fails.
    bool AddMatchResult(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, uint8_t points,
                        const CDBColumn& resultColumn) const;
    bool AddWin(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, uint8_t points) const;
    bool AddDraw(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, uint8_t points) const;
    bool AddLoss(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season, uint8_t points) const;
    // The team's group / position (GetTeamRanking's row); 0 on failure.
    uint8_t GetTeamGroup(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season) const;
    uint8_t GetTeamPosition(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season) const;
    // Recomputes the positions 1 .. n of one group of the loaded
    // championship's current season (rule type: the current one, or the one
    // given): more points first, then more wins, more draws, fewer losses,
    // the higher team value. All positions or none are written (one
    // transaction); false without a loaded championship or on a failure.
    bool UpdateGroupRanking(int32_t group) const;
    bool UpdateGroupRankingOfRuleType(int32_t group, int32_t ruleType) const;

    // ---- queries (lists are appended to, never cleared; group 0: all groups)
    // The group's ranking rows (11 values) by position.
    bool GetGroupRankings(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                          std::vector<CDBRow>* rows) const;
    // The group's "Team_Listing" rows (20 values) by position.
    bool GetGroupTeamRows(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                          std::vector<CDBRow>* rows) const;
    // The group's team IDs by position.
    bool GetGroupTeamIds(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                         std::vector<int32_t>* teamIds) const;
    // Every ranking row of the season, by position.
    bool GetSeasonRankings(CDatabase* database, int32_t season, std::vector<CDBRow>* rows) const;
    // The season's teams, each once: the highest rule type first, then by
    // points, wins, draws (more first) and losses (fewer first).
    bool GetRankedTeams(CDatabase* database, int32_t season, std::vector<int32_t>* teamIds) const;
    // The team's rows of the season (one per rule type it played).
    bool GetTeamRankingsOfSeason(const int& teamId, CDatabase* database, int32_t season,
                                 std::vector<CDBRow>* rows) const;
    // The team's row of the rule type (3 is read as 4) in the season into
    // *row (left as it was when there is none; true). False for season 0.
    bool FindTeamRankingOfRuleType(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                                   CDBRow* row) const;
    // The team's most recently created ranking row into *row.
    bool GetLastTeamRanking(const int& teamId, CDatabase* database, CDBRow* row) const;

    // The championship manager whose database counts as the championship's
    // (set by KR::CManager).
    void SetManagerChampionship(const CManagerChampionship* championship) { m_pChampionship = championship; }

private:
    const CManagerChampionship* m_pChampionship = nullptr;
};

} // namespace KR
