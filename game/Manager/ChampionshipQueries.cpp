// The championship manager's accessors and team lists of the loaded
// championship, and the two helpers of the group draws and calendars.

#include <list>

#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Utility/Random.h"

namespace KR {

bool CManagerChampionship::LoadCurrentChampionship(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  *  FROM  Team_Listing  WHERE  ID  =  ( SELECT  "
                                           "Championship_idTeam_Listing  FROM  SavedGameInfo  WHERE  ID  =  1 ) ");
    if (query.IsOpen() && CQuery::FetchRow(query, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
    return false;
}

int32_t CManagerChampionship::GetCompetitionFormat() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return -1;
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return -1;
    return rules.GetInt(DBColumn_idRule_Types_7());
}

bool CManagerChampionship::AreSponsorsEnabled() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    return LoadCurrentRules(&rules) && rules.GetInt(DBColumn_bSponsor_17()) == 1;
}

bool CManagerChampionship::GetTeams(std::vector<CDBRow>* list, bool campaign) const {
    const CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!KR_CHECK_OUTPUT(list) || !ManagerCheck(teams != nullptr, "No team manager", __FILE__, __LINE__)) return false;
    return teams->ListTeams(m_pDatabase, list, 0, -1, campaign);
}

bool CManagerChampionship::GetRankedTeams(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  DISTINCT  *  FROM  Team_Listing  WHERE  ID  IN  ( SELECT  "
                             "Team_Rankings.idTeam_Listing  FROM  Team_Rankings ) ",
                             DBTable_Team_Listing(), list, DBColumnCount_Team_Listing);
}

bool CManagerChampionship::GetTeamsOfCurrentPhase(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const int32_t ruleType = GetCurrentRuleType();
    const uint32_t season = GetCurrentSeason();
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  Team_Listing  WHERE  ID  IN  ( SELECT  Team_Rankings.idTeam_Listing  "
                             "FROM  Team_Rankings  WHERE  Team_Rankings.idRule_Types  =  " +
                                 ToText(ruleType) + "  AND  Team_Rankings.iSeason  =  " +
                                 ToText(static_cast<int32_t>(season)) + " ) ",
                             DBTable_Team_Listing(), list, DBColumnCount_Team_Listing);
}

bool CManagerChampionship::CreateCaches(CDatabase* database) {
    if (!database) return false;
    // A championship keeps the skill catalogue in the main database.
    CDatabase* catalogue = nullptr;
    {
        Sdk::CDatabaseQuery query(database, " SELECT  1  FROM  sqlite_master  WHERE  name  =  'Skill_Listing' ");
        const CDatabaseSet* set = GetServices().m_pDatabaseSet;
        if (!(query.IsOpen() && query.Step()) && set) catalogue = set->GetMain();
    }
    m_pSkillsCache = std::make_unique<CLearnableSkillsCache>();
    const bool skills = m_pSkillsCache->Build(database, catalogue);
    m_pEquipmentCache = std::make_unique<CEquipmentUpgradeCache>();
    const bool equipment = m_pEquipmentCache->Build(database);
    return skills && equipment;
}

void CManagerChampionship::DeleteCaches() {
    m_pSkillsCache.reset();
    m_pEquipmentCache.reset();
}

void ShuffleRows(std::vector<CDBRow>* rows, Sdk::CRandomGenerator* generator) {
    if (!rows || !generator) return;
    std::list<CDBRow> remaining(std::make_move_iterator(rows->begin()), std::make_move_iterator(rows->end()));
    rows->clear();
    while (!remaining.empty()) {
        const uint32_t k = static_cast<uint32_t>(generator->NextInt()) % static_cast<uint32_t>(remaining.size());
        auto it = remaining.begin();
        std::advance(it, k);
        rows->push_back(std::move(*it));
        remaining.erase(it);
    }
}

bool MakeRoundRobinDays(const std::vector<int32_t>& teams, std::vector<CDBRow>* rows, bool returnLegs,
                        uint32_t* days) {
    if (!rows || teams.empty()) return false;
    // An odd count plays as the next even count with a resting place as the
    // fixed last team: whoever meets it rests that day.
    const uint32_t n = static_cast<uint32_t>(teams.size());
    const uint32_t even = n % 2 == 0 ? n : n + 1;
    const uint32_t m = even - 1;
    const uint32_t perLeg = even - 1;
    const uint32_t total = returnLegs ? 2 * perLeg : perLeg;
    const uint32_t matches = even / 2;
    for (uint32_t i = 0; i < total; ++i) {
        for (uint32_t e = 0; e < matches; ++e) {
            const uint32_t a = e == 0 ? m : (i + m - e % m) % m;
            const uint32_t b = (i + e) % m;
            if (a >= n || b >= n) continue;  // the resting place
            const int32_t first = teams[a], second = teams[b];
            CDBRow row(DBColumnCount_Calendar);
            const bool evenDay = i % 2 == 0;
            row.SetInt(DBColumn_idTeam_Listing_Home_2(), evenDay ? first : second);
            row.SetInt(DBColumn_idTeam_Listing_Away_1(), evenDay ? second : first);
            row.SetInt(DBColumn_Championship_iDay_4(), static_cast<int32_t>(i + 1));
            rows->push_back(std::move(row));
        }
    }
    if (days) *days = total;
    return true;
}

} // namespace KR
