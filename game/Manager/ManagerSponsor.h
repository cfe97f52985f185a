#pragma once
// KR::CManagerSponsor: the sponsor manager. Its current record holds the
// multiplier and base amount of the sponsor being looked at.

#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CManagerChampionship;
class CManagerTeam;

// The "Sponsor" configuration.
struct CSponsorConfig {
    uint8_t m_uiDefaultRelationship = 0;
    std::pair<int32_t, int32_t> m_RangeRelationship{0, 0};
    std::list<int32_t> m_winRatioPercentages;
    uint32_t m_uiNbMaxStatisticRankings = 0;
    uint32_t m_uiValuePerRanking = 0;
    uint32_t m_uiRelationshipMultiplier = 0;
    uint32_t m_uiAddCash = 0;
    std::vector<uint8_t> m_aiMatchsToWinPercentages;
    std::vector<uint8_t> m_aiMinPopularity;
    std::vector<uint8_t> m_aiNbStatisticRankings;
};

struct CSponsorRecord {
    uint32_t m_uMultiplier = 0;
    uint32_t m_uBase = 0;
};

class CManagerSponsor : public CManagerBase {
public:
    CManagerSponsor();
    ~CManagerSponsor() override;

    // Fails for a missing node or a missing required key (CheckConfiguration);
    // otherwise reads the configuration (absent optional keys: 0, empty).
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // True when the eight required keys are present: "DefaultRelationship",
    // "RangeRelationship", "Budget/RelationshipMultiplier", "Budget/AddCash",
    // "Objectives/StatisticRanking/ValuePerRanking",
    // "AI/Objectives/NbMatchsToWin/Percentage",
    // "AI/Objectives/Popularity/MinRequired", "AI/Objectives/StatisticsRanking/Nb".
    static bool CheckConfiguration(const Sdk::CDataTree* node);
    static const std::vector<const char*>& GetRequiredKeys();
    // Null before Init.
    const CSponsorConfig* GetConfig() const { return m_pConfig.get(); }

    // ((percent / 100) x multiplier + base), rounded toward zero to whole thousands.
    int32_t ComputeAmount(float percent) const;

    // ---- budgets and objectives
    // The budget of a relationship level: (relationship multiplier x
    // relationship / 100 + added cash), truncated to whole thousands (0 before Init).
    int32_t ComputeBudget(int32_t relationship) const;
    // The budget share of an objective: points = first places x value per
    // ranking + the objective's "iObjectiveValue" (main database) + win
    // ratio; the budget x points / 340, truncated to whole thousands. 0, with
    // a warning, when the objective cannot be read.
    int32_t ComputeObjectiveBudget(int32_t relationship, uint8_t winRatio, uint8_t firstPlaces,
                                   const int32_t& objectiveId) const;
    // Gives the contract ("Team_Sponsors" row) the objective ("ID" and
    // "iObjective" of the "Sponsor_Objectives" row) and writes it back.
    bool AssignObjective(CDBRow& sponsor, CDatabase* database, const CDBRow& objective) const;

    // The team's contract ("Team_Sponsors", 10 values) into *row. A team
    // without one in the current championship's database gets one (default
    // relationship, objective 6, a new ID); in another database the row
    // stays as the search left it (true).
    bool GetTeamSponsor(const int32_t& teamId, CDatabase* database, CDBRow* row) const;
    // Every "Sponsor_Objectives" row (5 values), highest "iObjectiveValue"
    // first, appended, the relative targets made absolute for the team:
    // objective 2 is a percentage of the championship's teams, objective 4 a
    // percentage increase of the team's value. Needs a loaded championship.
    bool GetSponsorObjectives(const int32_t& teamId, CDatabase* database, std::vector<CDBRow>* list) const;
    // Every "Sponsor_Names" row, appended.
    bool GetSponsorNames(std::vector<CDBRow>* list) const;
    // The managers the queries read (set by KR::CManager).
    void SetManagers(const CManagerTeam* teams, const CManagerChampionship* championship) {
        m_pTeams = teams;
        m_pChampionship = championship;
    }

    CSponsorRecord& GetCurrentRecord() { return m_current; }
    const CSponsorRecord& GetCurrentRecord() const { return m_current; }

private:
    CDatabase* GetMainDatabase() const;

    CSponsorRecord m_current;
    const CManagerTeam* m_pTeams = nullptr;
    const CManagerChampionship* m_pChampionship = nullptr;
    std::unique_ptr<CSponsorConfig> m_pConfig;
};

} // namespace KR
