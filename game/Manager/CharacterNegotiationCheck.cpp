// The character manager's check of a player's negotiation demand against a team.

#include <cmath>

#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

int32_t CManagerCharacter::CheckNegotiationCondition(const CDBRow& player, CDatabase* database,
                                                     const CDBRow& team) const {
    if (player.GetInt(DBColumn_Negotiation_iRemainingTries_31()) == 0) return 2;
    const int32_t condition = player.GetInt(DBColumn_idNegotiation_Condition_Types_30());
    const int32_t demand = player.GetInt(DBColumn_Negotiation_iConditionDemand_32());
    const int32_t teamId = team.GetInt(DBColumn_ID_0());

    if (condition == 1) {
        // A position at least as good as the demanded one (1st is the best).
        if (!m_pNegotiationRanking || !m_pNegotiationChampionship) return 1;
        const int32_t season = static_cast<int32_t>(m_pNegotiationChampionship->GetCurrentSeason()) - 1;
        CDBRow ranking(DBColumnCount_Team_Rankings);
        ranking.SetInt(DBColumn_ID_0(), -1);
        if (!m_pNegotiationRanking->FindTeamRankingOfRuleType(
                teamId, database, m_pNegotiationChampionship->GetCompetitionFormat(), season, &ranking) ||
            ranking.GetInt(DBColumn_ID_0()) == -1)
            return 1;
        const uint8_t position = static_cast<uint8_t>(ranking.GetInt(DBColumn_iRanking_6()));
        return position >= 1 && position <= demand ? 0 : 1;
    }
    if (condition < 2 || condition > 4) return 0;

    std::vector<CDBRow> players;
    if (!m_pNegotiationTeams || !m_pNegotiationTeams->LoadTeamPlayers(teamId, database, &players)) return 2;
    if (condition == 2) {
        int32_t total = 0;
        for (const CDBRow& row : players) total += row.GetInt(DBColumn_iExperience_18());
        return total < demand ? 1 : 0;
    }
    const int32_t experience = player.GetInt(DBColumn_iExperience_18());
    size_t more = 0;
    for (const CDBRow& row : players) more += row.GetInt(DBColumn_iExperience_18()) > experience;
    // An empty team has nobody more experienced: a share of 0.
    const float share = players.empty() ? 0.0f : static_cast<float>(more) / static_cast<float>(players.size());
    const float threshold = m_pNegotiation ? m_pNegotiation->m_fMoreOrLessExperienceThreshold : 0.0f;
    if (condition == 4) return threshold <= share ? 1 : 0;
    return threshold >= share ? 1 : 0;
}

} // namespace KR
