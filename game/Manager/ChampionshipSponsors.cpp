// The championship manager's sponsors: the computer teams sign their
// contracts at the start of a season, and every contract is evaluated at its
// end (targets met or missed move the relationship, the sponsor pays again).

#include <cstdint>
#include <string>
#include <vector>

#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// The statistics whose season leader counts as a first place, in the order
// they are examined, with their sort direction.
struct SSponsorRanking {
    const char* m_szColumn;
    const char* m_szDirection;
};
constexpr SSponsorRanking kSponsorPlayerRankings[] = {
    {"Inflicted_iMetersRunning", " DESC "}, {"Inflicted_iMetersPassing", " DESC "},
    {"Inflicted_iCasualties", " DESC "},    {"Inflicted_iTackles", " DESC "},
    {"Inflicted_iTouchdowns", " DESC "},    {"Inflicted_iCatches", " DESC "},
    {"Inflicted_iInterceptions", " DESC "},
};
constexpr SSponsorRanking kSponsorTeamRankings[] = {
    {"iCashEarned", " DESC "},    {"iSpectators", " DESC "},    {"Average_iMatchRating", " DESC "},
    {"Occupation_iTheir", " DESC "}, {"iPossessionBall", " DESC "}, {"Inflicted_iTouchdowns", " DESC "},
    {"Sustained_iTouchdowns", " ASC "},
};

// One entry of a sponsor target list, drawn uniformly; false (with a
// warning) for an empty list, from which nothing can be drawn.
bool DrawSponsorTarget(const std::vector<uint8_t>& list, const char* key, Sdk::CRandomGenerator* random,
                       uint8_t* value) {
    if (list.empty()) {
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_WARNING,
                    std::string("Empty sponsor list \"") + key + "\": no target can be drawn");
        return false;
    }
    *value = list[static_cast<size_t>(random->RangeInt(0, static_cast<int32_t>(list.size()) - 1))];
    return true;
}

} // namespace

bool CManagerChampionship::ProcessAISponsors() {
    std::vector<CDBRow> teams;
    if (!GetRankedTeams(&teams)) return false;
    CDBRow user(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&user)) return false;
    const int32_t userTeam = user.GetInt(DBColumn_ID_0());
    for (const CDBRow& team : teams) {
        if (team.GetInt(DBColumn_ID_0()) == userTeam) continue;
        if (!ProcessAISponsor(team)) return false;
    }
    return true;
}

bool CManagerChampionship::ProcessAISponsor(const CDBRow& team) {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const CManagerSponsor* sponsors = m_pManagers ? m_pManagers->GetManagerSponsor() : nullptr;
    if (!ManagerCheck(sponsors && sponsors->GetConfig(), "No sponsor manager", __FILE__, __LINE__)) return false;
    const int32_t teamId = team.GetInt(DBColumn_ID_0());
    CDBRow contract(DBColumnCount_Team_Sponsors);
    if (!sponsors->GetTeamSponsor(teamId, m_pDatabase, &contract)) return false;
    if (contract.GetInt(DBColumn_bSigned_9()) != 0) return true;
    SDK_LOG(GetServices().m_pLog).Printf("Process AI sponsor of team %02d", teamId);

    const CSponsorConfig& config = *sponsors->GetConfig();
    Sdk::CRandomGenerator* random = GetUnsyncRandom();
    uint8_t popularity = 0, winRatio = 0, firstPlaces = 0;
    if (!DrawSponsorTarget(config.m_aiMinPopularity, "AI/Objectives/Popularity/MinRequired", random, &popularity) ||
        !DrawSponsorTarget(config.m_aiMatchsToWinPercentages, "AI/Objectives/NbMatchsToWin/Percentage", random,
                           &winRatio) ||
        !DrawSponsorTarget(config.m_aiNbStatisticRankings, "AI/Objectives/StatisticsRanking/Nb", random, &firstPlaces))
        return false;
    const int32_t objectiveId = team.GetInt(DBColumn_iPopularity_8()) > popularity ? 3 : 6;

    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    CDBRow objective(DBColumnCount_Sponsor_Objectives);
    if (!CQuery::SelectById(DBTable_Sponsor_Objectives(), main, objectiveId, &objective)) {
        KR_WARN_QUERY_FAILED(DBTable_Sponsor_Objectives(), objectiveId);
        return false;
    }
    if (contract.GetInt(DBColumn_idSponsor_Names_1()) == 0) {
        Sdk::CDatabaseQuery query(main, " SELECT  count( ID )  FROM  " + DBTable_Sponsor_Names() + " ");
        int32_t names = 0;
        if (!query.IsOpen() || !query.Step() || !query.GetColumnInt(0, names) || names < 1) {
            KR_WARN_QUERY_FAILED(DBTable_Sponsor_Names());
            return false;
        }
        contract.SetInt(DBColumn_idSponsor_Names_1(), random->RangeInt(1, names));
    }
    contract.SetInt(DBColumn_iWinRatio_4(), winRatio);
    contract.SetInt(DBColumn_iCurrentWinRatio_5(), 0);
    contract.SetInt(DBColumn_iNbFirstInStatistic_6(), firstPlaces);
    contract.SetInt(DBColumn_bSigned_9(), 1);
    if (!sponsors->AssignObjective(contract, m_pDatabase, objective)) return false;

    const int32_t payment = sponsors->ComputeObjectiveBudget(contract.GetInt(DBColumn_iRelationship_3()), winRatio,
                                                             firstPlaces, objectiveId);
    const int32_t cash = team.GetInt(DBColumn_iCash_9()) + payment;
    if (!CQuery::Update(DBTable_Team_Listing(), m_pDatabase, DBColumn_iCash_9(), teamId, cash)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
        return false;
    }
    return true;
}

bool CManagerChampionship::ComputeSponsor(const CDBRow& team) {
    Sdk::CLog* log = GetServices().m_pLog;
    const int32_t teamId = team.GetInt(DBColumn_ID_0());
    SDK_LOG(log).Printf("Compute sponsor of team id %02d", teamId);
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const CManagerSponsor* sponsors = m_pManagers ? m_pManagers->GetManagerSponsor() : nullptr;
    const CManagerStatistics* statistics = m_pManagers ? m_pManagers->GetManagerStatistics() : nullptr;
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(sponsors && sponsors->GetConfig() && statistics && ranking && teams,
                      "No sponsor, statistics, ranking or team manager", __FILE__, __LINE__))
        return false;
    const uint32_t season = GetCurrentSeason();

    CDBRow seasonRow(DBColumnCount_Statistics_Season_Teams);
    if (!statistics->GetTeamSeasonStatistics(teamId, m_pDatabase, &seasonRow, season)) return false;
    CDBRow contract(DBColumnCount_Team_Sponsors);
    if (!sponsors->GetTeamSponsor(teamId, m_pDatabase, &contract)) return false;

    // Win ratio against its target.
    const uint8_t target = static_cast<uint8_t>(contract.GetInt(DBColumn_iWinRatio_4()));
    const uint8_t played = static_cast<uint8_t>(seasonRow.GetInt(DBColumn_iMatchPlayed_3()));
    const uint8_t wins = static_cast<uint8_t>(seasonRow.GetInt(DBColumn_iWins_28()));
    const uint8_t ratio =
        played == 0 ? 0 : static_cast<uint8_t>(static_cast<double>(wins) * 100.0 / static_cast<double>(played));
    int32_t change = ratio >= target ? target : -static_cast<int32_t>(target);

    // First places in the season's statistics rankings.
    const uint8_t required = static_cast<uint8_t>(contract.GetInt(DBColumn_iNbFirstInStatistic_6()));
    uint32_t count = 0;
    if (required > 0) {
        SDK_LOG(log).WriteLine("Check player statistics ranking");
        for (const SSponsorRanking& entry : kSponsorPlayerRankings) {
            if (count >= required) break;
            CDBRow best(DBColumnCount_Player_Listing);
            if (!statistics->GetBestPlayerOfSeason(m_pDatabase, entry.m_szColumn, entry.m_szDirection, season, &best))
                return false;
            if (best.GetInt(DBColumn_idTeam_Listing_4()) == teamId) ++count;
        }
    }
    SDK_LOG(log).WriteLine("Check team statistics ranking");
    for (const SSponsorRanking& entry : kSponsorTeamRankings) {
        if (count >= required) break;
        CDBRow best(DBColumnCount_Team_Listing);
        if (!statistics->GetBestTeamOfSeason(m_pDatabase, entry.m_szColumn, entry.m_szDirection, season, &best,
                                             nullptr))
            return false;
        if (best.GetInt(DBColumn_ID_0()) == teamId) ++count;
    }
    change += static_cast<int32_t>(count * sponsors->GetConfig()->m_uiValuePerRanking);

    // The specific objective.
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    const int32_t objectiveId = contract.GetInt(DBColumn_idSponsor_Objectives_7());
    CDBRow objective(DBColumnCount_Sponsor_Objectives);
    if (!CQuery::SelectById(DBTable_Sponsor_Objectives(), main, objectiveId, &objective)) {
        KR_WARN_QUERY_FAILED(DBTable_Sponsor_Objectives(), objectiveId);
        return false;
    }
    const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(objective.GetInt(DBColumn_iObjectiveValue_4())));
    const int32_t threshold = objective.GetInt(DBColumn_iObjective_3());
    bool known = true, met = false;
    switch (objectiveId) {
    case 1: {
        std::vector<CDBRow> rows;
        if (!ranking->GetTeamRankingsOfSeason(teamId, m_pDatabase, static_cast<int32_t>(season), &rows)) return false;
        for (const CDBRow& row : rows)
            if (row.GetInt(DBColumn_iRanking_6()) == 1) met = true;
        break;
    }
    case 2: {
        CDBRow rules(DBColumnCount_Rule_Listing);
        if (!LoadCurrentRules(&rules)) return false;
        int32_t ruleType = rules.GetInt(DBColumn_idRule_Types_7());
        if (ruleType == 2 || ruleType == 3) ruleType = 4;
        CDBRow row(DBColumnCount_Team_Rankings);
        if (!ranking->GetTeamRanking(teamId, m_pDatabase, ruleType, static_cast<int32_t>(season), &row)) return false;
        // A place to reach: 1st up to the threshold's place meets it (no place, 0, does not).
        const uint8_t place = static_cast<uint8_t>(row.GetInt(DBColumn_iRanking_6()));
        met = place >= 1 && place <= threshold;
        break;
    }
    case 3: met = static_cast<uint8_t>(team.GetInt(DBColumn_iPopularity_8())) >= threshold; break;
    case 4: met = team.GetInt(DBColumn_iValue_7()) >= threshold; break;
    case 5: {
        // A team that played no match has no average and misses it.
        const int32_t matches = seasonRow.GetInt(DBColumn_iMatchPlayed_3());
        met = matches > 0 && seasonRow.GetInt(DBColumn_iSpectators_35()) / matches >= threshold;
        break;
    }
    default: known = false; break;
    }
    if (known) change += met ? value : -value;

    int32_t relationship = contract.GetInt(DBColumn_iRelationship_3()) + change / 10;
    if (relationship < 0) relationship = 0;
    if (relationship > 100) relationship = 100;
    contract.SetInt(DBColumn_iRelationship_3(), relationship);
    contract.SetInt(DBColumn_bSigned_9(), 0);
    CQueryContext context;
    if (!CQuery::UpdateRow(DBTABLE_Team_Sponsors, m_pDatabase, contract, DBColumn_ID_0(), context)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Sponsors(), contract.GetInt(DBColumn_ID_0()));
        return false;
    }
    const int32_t payment = sponsors->ComputeObjectiveBudget(relationship, target, required, objectiveId);
    return teams->SetTeamCash(teamId, m_pDatabase, team.GetInt(DBColumn_iCash_9()) + payment);
}

} // namespace KR
