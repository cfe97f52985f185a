#pragma once
// KR::CManagerRanking: the ranking manager. A team's standing in one phase
// of a competition (rule type) and season is one "Team_Rankings" row of 11
// values: ID, idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints,
// iRanking, iWins, iDraws, iLosses, iTeamValue.

#include <cstdint>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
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

    // The championship manager whose database counts as the championship's
    // (set by KR::CManager).
    void SetManagerChampionship(const CManagerChampionship* championship) { m_pChampionship = championship; }

private:
    const CManagerChampionship* m_pChampionship = nullptr;
};

} // namespace KR
