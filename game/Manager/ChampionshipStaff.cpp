// The team staff table of the user's team: filled from the team and the rules
// when stale, stepped, kept and reverted by the team screens.

#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerStatistics.h"

namespace KR {

void CTeamStaffTable::Increment(int32_t kind) {
    uint8_t& value = m_mapEdited[kind];
    if (value < m_mapMaximum[kind]) ++value;
}

void CTeamStaffTable::Decrement(int32_t kind) {
    uint8_t& value = m_mapEdited[kind];
    if (value > 0) --value;
}

CTeamStaffTable* CManagerChampionship::GetTeamStaffTable() {
    if (!IsLoaded() || !m_pTeamStaff) return nullptr;
    CTeamStaffTable& table = *m_pTeamStaff;
    if (!table.m_bStale) return &table;
    // Rows that cannot be read count with every value 0.
    CDBRow rules(DBColumnCount_Rule_Listing), team(DBColumnCount_Team_Listing);
    CDBRow statistics(DBColumnCount_Statistics_Teams);
    LoadCurrentRules(&rules);
    LoadCurrentChampionship(&team);
    if (const CManagerStatistics* stats = m_pManagers ? m_pManagers->GetManagerStatistics() : nullptr)
        stats->GetTeamStatistics(team.GetInt(DBColumn_ID_0()), m_pDatabase, &statistics);
    const bool fresh =
        statistics.GetInt(DBColumn_iMatchPlayed_2()) == 0 || IsUserDatabase(kSingleMatchTeamDatabase);
    const std::pair<int32_t, CDBColumn> columns[] = {
        {11, DBColumn_bApothecary_12()}, {3, DBColumn_iCheerleaders_10()},    {2, DBColumn_iPopularity_8()},
        {12, DBColumn_iRerolls_13()},    {13, DBColumn_iAssistantCoaches_19()},
    };
    for (const auto& [kind, column] : columns) {
        const uint8_t value = static_cast<uint8_t>(team.GetInt(column));
        table.m_mapOwned[kind] = fresh ? 0 : value;
        table.m_mapEdited[kind] = value;
    }
    table.m_mapMaximum[12] = static_cast<uint8_t>(rules.GetInt(DBColumn_Max_iRerolls_30()));
    table.m_mapMaximum[3] = static_cast<uint8_t>(rules.GetInt(DBColumn_Max_iCheerleaders_28()));
    table.m_mapMaximum[2] = GetMaxPopularity();
    table.m_mapMaximum[11] = 1;
    table.m_mapMaximum[13] = 18;
    table.m_bStale = false;
    return &table;
}

} // namespace KR
