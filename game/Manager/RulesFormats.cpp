// The competition formats that the configured constraints of the rule-set
// manager allow: team counts, league divisions, cup pools, play-off levels
// and matches per group.

#include "Sdk/Common/Log.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerRules.h"

namespace KR {

uint32_t CManagerRules::GetMinTeamsPerGroup() const {
    const uint32_t minimum = m_pConfig ? m_pConfig->m_uMinNbTeamsPerGroup : 0;
    return minimum == 0 ? 1 : minimum;
}

bool CManagerRules::GetTeamCountChoices(std::vector<int32_t>* counts, bool online, int32_t minimum) const {
    if (!KR_CHECK_OUTPUT(counts)) return false;
    if (!m_pConfig) return true;
    const std::pair<int32_t, int32_t> range = online ? m_pConfig->m_OnlineRangeNbTeams : m_pConfig->m_SoloRangeNbTeams;
    for (int64_t count = range.first; count <= range.second; count += 2)
        if (count >= minimum) counts->push_back(static_cast<int32_t>(count));
    return true;
}

bool CManagerRules::GetConstrainedTeamCounts(std::vector<int32_t>* counts) const {
    if (!KR_CHECK_OUTPUT(counts)) return false;
    if (!m_pConfig) return true;
    for (const auto& entry : m_pConfig->m_mapGroupConstraints) counts->push_back(static_cast<int32_t>(entry.first));
    return true;
}

bool CManagerRules::GetGroupCounts(uint32_t teams, std::vector<int32_t>* counts) const {
    if (!KR_CHECK_OUTPUT(counts)) return false;
    if (!m_pConfig) return true;
    const auto found = m_pConfig->m_mapGroupConstraints.find(teams);
    if (found == m_pConfig->m_mapGroupConstraints.end()) return true;
    for (const auto& entry : found->second) counts->push_back(static_cast<int32_t>(entry.first));
    return true;
}

uint32_t CManagerRules::GetElimStart(uint32_t teams, uint32_t groups) const {
    if (!m_pConfig) return 0;
    const auto team = m_pConfig->m_mapGroupConstraints.find(teams);
    if (team == m_pConfig->m_mapGroupConstraints.end()) return 0;
    const auto group = team->second.find(groups);
    if (group == team->second.end()) return 0;
    const auto value = group->second.find("ElimStart");
    return value == group->second.end() ? 0 : value->second;
}

bool CManagerRules::GetMatchesPerGroupChoices(uint32_t teams, uint32_t groups,
                                              std::pair<int32_t, int32_t>* choices) const {
    if (!KR_CHECK_OUTPUT(choices)) return false;
    const uint32_t perGroup = groups == 0 ? 0 : teams / groups;
    const int32_t single = perGroup == 0 ? 0 : static_cast<int32_t>(perGroup - 1);
    *choices = {single, 2 * single};
    return true;
}

void CManagerRules::GetFormatChoices(int32_t ruleType, int32_t teams, int32_t* adjustedTeams,
                                     std::vector<int32_t>* divisions, std::vector<int32_t>* pools,
                                     std::vector<int32_t>* playoffLevels) const {
    if (!adjustedTeams || !divisions || !pools || !playoffLevels) return;
    divisions->clear();
    pools->clear();
    playoffLevels->clear();
    uint32_t n = teams > 0 ? static_cast<uint32_t>(teams) : 0;
    if (n % 2 != 0) ++n;
    const uint32_t minimum = GetMinTeamsPerGroup();
    if (ruleType == 4) {
        uint32_t e = 1;
        while (e * 2 <= n) e *= 2;
        *adjustedTeams = static_cast<int32_t>(e);
        playoffLevels->push_back(static_cast<int32_t>(e / 2));
        return;
    }
    if (ruleType == 1 || ruleType == 3) {
        for (uint32_t f = 1; n / f >= minimum; ++f)
            if ((n / f) % 2 == 0 && n % f == 0) divisions->push_back(static_cast<int32_t>(f));
    }
    if (ruleType != 1) {
        for (uint32_t d = 1; d <= n; d *= 2) {
            const uint32_t q = n / d;
            if (q < minimum || q % 2 != 0 || n % d != 0) break;
            pools->push_back(static_cast<int32_t>(d));
        }
        for (uint32_t d = 1; 2 * d <= n; d *= 2) playoffLevels->push_back(static_cast<int32_t>(d));
    }
    *adjustedTeams = static_cast<int32_t>(n);
}

void CManagerRules::GetPlayoffLevels(int32_t ruleType, int32_t teams, int32_t pools,
                                     std::vector<int32_t>* levels) const {
    if (!levels) return;
    levels->clear();
    if (ruleType == 4) {
        levels->push_back(teams / 2);
        return;
    }
    for (int64_t c = 1; 2 * c <= teams; c *= 2) {
        if (2 * c < pools) continue;
        SDK_LOG(GetServices().m_pLog).WriteLine(std::to_string(c));
        levels->push_back(static_cast<int32_t>(c));
    }
}

} // namespace KR
