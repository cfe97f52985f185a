// The campaign manager's simulation of the period's other championships:
// each is settled in one draw among the campaign's teams that played nothing
// this period, weighted by team value, and rewards the teams' prestige.

#include <cstdint>
#include <string>
#include <vector>

#include "game/DB/Schema.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// A team's weight in the draw of a final order: (value / 100) x 3.
uint32_t SimulationWeight(const CDBRow& team) {
    return static_cast<uint32_t>(team.GetInt(DBColumn_iValue_7())) / 100u * 3u;
}

// Removes the first row of that ID from the list.
void RemoveTeamRow(std::vector<CDBRow>& list, int32_t id) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->GetInt(DBColumn_ID_0()) == id) {
            list.erase(it);
            return;
        }
}

} // namespace

bool CManagerCampaign::GetChampionshipsToSimulate(std::vector<CDBRow>* list) const {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED_WITH(database, "Campaign not loaded") || !KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  " + DBTable_Campaign_Listing() + "  WHERE  " +
                                 DBColumn_iPeriod_1().GetName() + "  =  " + ToText(GetCurrentPeriod()) + "  AND  " +
                                 DBColumn_bPlayed_10().GetName() + "  =  0 ",
                             DBTable_Campaign_Listing(), list, DBColumnCount_Campaign_Listing);
}

bool CManagerCampaign::GetCampaignTeams(std::vector<CDBRow>* list) const {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  " + DBTable_Team_Listing() + "  WHERE  ID  IN  ( SELECT  " +
                                 DBColumn_idTeam_Listing_1().GetName() + "  FROM  " + DBTable_Team_Prestiges() +
                                 " ) ",
                             DBTable_Team_Listing(), list, DBColumnCount_Team_Listing);
}

bool CManagerCampaign::GetTeamsForSimulation(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    list->clear();
    if (!GetCampaignTeams(list)) return false;
    for (const CDBRow& played : m_vecPlayedTeams) RemoveTeamRow(*list, played.GetInt(DBColumn_ID_0()));
    return true;
}

std::string CManagerCampaign::GetPlayerTeamName() const {
    CDatabase* database = GetDatabase();
    std::string name;
    if (!KR_CHECK_LOADED(database)) return name;
    if (!CQuery::SelectStringById(DBTable_SavedGameInfo(), database, DBColumn_Championship_strTeamName_5(), 1, &name)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        name.clear();
    }
    return name;
}

bool CManagerCampaign::SimulateChampionships() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Simulate championships");
    std::vector<CDBRow> championships;
    if (!GetChampionshipsToSimulate(&championships)) return false;
    m_bSimulatingChampionships = true;
    std::vector<CDBRow> candidates;
    if (!GetTeamsForSimulation(&candidates)) SDK_LOG(log).WriteLine("The teams of the simulation were not read");
    Sdk::CRandomGenerator* random = GetUnsyncRandom();
    CDatabase* database = GetDatabase();

    bool ok = true;
    for (const CDBRow& championship : championships) {
        const int32_t id = championship.GetInt(DBColumn_ID_0());
        CDBRow rules(DBColumnCount_Campaign_Rule_Listing);
        if (!GetCampaignRule(championship.GetValueAsString(DBColumn_strChampionshipRule_2()), &rules)) {
            ok = false;
            break;
        }
        Sdk::CLogBlock simulating(log, "Simulating campaign");
        const int32_t n = rules.GetInt(DBColumn_iNbTeams_6());
        if (candidates.empty()) {
            // No team left to play it: it stays unplayed rather than drawn from nothing.
            SDK_WARNING("No team left to simulate the campaign championship");
            ok = false;
            break;
        }
        Sdk::CRandomBag bag(0, static_cast<int32_t>(candidates.size()) - 1, random);
        std::vector<CDBRow> participants;
        uint64_t total = 0;
        for (int32_t i = 0; i < n; ++i) {
            participants.push_back(candidates[static_cast<size_t>(bag.Draw())]);
            total += SimulationWeight(participants.back());
        }
        std::vector<CDBRow> pool = participants;
        std::vector<int32_t> order;
        for (int32_t i = 0; i < n && !pool.empty(); ++i) {
            const uint64_t r = random->Next() % (total + 1);
            uint64_t sum = 0;
            for (auto it = pool.begin(); it != pool.end(); ++it) {
                sum += SimulationWeight(*it);
                if (r > sum) continue;
                order.push_back(it->GetInt(DBColumn_ID_0()));
                total -= SimulationWeight(*it);
                pool.erase(it);
                break;
            }
        }
        if (!UpdateTeamsPrestige(championship, order)) SDK_LOG(log).WriteLine("Update teams prestige failed");
        for (const CDBRow& participant : participants) RemoveTeamRow(candidates, participant.GetInt(DBColumn_ID_0()));
        if (!CQuery::Update(DBTable_Campaign_Listing(), database, DBColumn_bPlayed_10(), id, int32_t(1))) {
            KR_WARN_QUERY_FAILED(DBTable_Campaign_Listing(), id);
            ok = false;
            break;
        }
    }
    // Cleared on every path: the processing never stays in simulation mode.
    m_bSimulatingChampionships = false;
    return ok;
}

} // namespace KR
