// The championship manager's group draws (league divisions, cup pools,
// play-off ties), the calendar of a phase's groups and the ranking rows of
// the groups drawn.

#include <algorithm>

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/GroupDrawPots.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// True when the user's team is among the first `places` teams of a group.
bool IsUserTeamDrawn(const CManagerChampionship::TGroupTable& groups, uint8_t count, uint8_t places, int32_t team) {
    for (uint8_t g = 1; g <= count && g != 0; ++g) {
        const auto it = groups.find(g);
        if (it == groups.end()) continue;
        const size_t n = std::min<size_t>(places, it->second.size());
        if (std::find(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n), team) !=
            it->second.begin() + static_cast<std::ptrdiff_t>(n))
            return true;
    }
    return false;
}

// Puts the user's team into the group in place of its last drawn team.
void PlaceUserTeam(std::vector<int32_t>& group, int32_t team) {
    if (!group.empty()) group.pop_back();
    group.push_back(team);
}

} // namespace

bool CManagerChampionship::StartGroupDraw(SGroupDrawStartOut& start) const {
    start.m_rules = CDBRow(DBColumnCount_Rule_Listing);
    start.m_user = CDBRow(DBColumnCount_Team_Listing);
    if (!LoadCurrentRules(&start.m_rules)) return false;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    start.m_bSimulating = campaign && campaign->IsSimulatingChampionships();
    if (!start.m_bSimulating) {
        if (!LoadCurrentChampionship(&start.m_user)) return false;
        start.m_iUserTeam = start.m_user.GetInt(DBColumn_ID_0());
        start.m_iReference = start.m_user.GetInt(DBColumn_iValue_7());
    }
    return true;
}

bool CManagerChampionship::IsCampaignDatabaseLoaded() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set && IsManagerDatabaseLoaded(set->GetUser(CDatabaseSet::USER_CAMPAIGN));
}

bool CManagerChampionship::DrawNewGroups(const SGroupDrawStartOut& start, uint8_t groups, uint8_t places,
                                         bool firstGroupFirst) {
    std::vector<CDBRow> candidates;
    if (!GetTeams(&candidates, start.m_bSimulating)) return false;
    CGroupDrawPots pots;
    pots.Fill(GetUnsyncRandom(), start.m_iReference, candidates);
    for (uint8_t n = 1; n <= groups && n != 0; ++n) {
        const uint8_t g = firstGroupFirst ? n : static_cast<uint8_t>(groups + 1 - n);
        if (firstGroupFirst) SDK_LOG(GetServices().m_pLog).Printf("Group %02d of %02d", g, groups);
        std::vector<int32_t>& group = m_mapGroupTeams[g];
        for (uint8_t i = 0; i < places; ++i) {
            const uint32_t id = pots.DrawTeam();
            if (id > 0) group.push_back(static_cast<int32_t>(id));
        }
    }
    if (!start.m_bSimulating && !IsUserTeamDrawn(m_mapGroupTeams, groups, places, start.m_iUserTeam))
        PlaceUserTeam(m_mapGroupTeams[firstGroupFirst ? 1 : groups], start.m_iUserTeam);
    return true;
}

bool CManagerChampionship::GenerateGroups(int32_t phaseKind) {
    m_mapGroupTeams.clear();
    switch (phaseKind) {
    case 1: return GenerateGroupsChampionship();
    case 2: return GenerateGroupsCup();
    case 4: return GenerateGroupsPlayoff();
    default: return false;
    }
}

bool CManagerChampionship::GenerateGroupsChampionship() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Process generate groups championship");
    SGroupDrawStartOut start;
    if (!StartGroupDraw(start)) return false;
    const uint8_t groups = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_Championship_iNbGroups_8()));
    const uint8_t teams = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_iNbTeams_6()));
    if (groups == 0) {
        SDK_WARNING("The rules have no division (Championship_iNbGroups 0)");
        return false;
    }
    const uint8_t places = static_cast<uint8_t>(teams / groups);
    const uint32_t season = GetCurrentSeason();

    // A new league: the lowest division first, the user's team into it.
    if (m_bNewChampionship) return DrawNewGroups(start, groups, places, false);

    // A new season: last season's divisions in ranking order, then the last
    // of each division and the first of the one below change places.
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(ranking != nullptr, "No ranking manager", __FILE__, __LINE__)) return false;
    for (uint8_t g = 1; g <= groups && g != 0; ++g) {
        if (!ranking->GetGroupTeamIds(m_pDatabase, 1, static_cast<int32_t>(season) - 1, g, &m_mapGroupTeams[g]))
            return false;
    }
    for (uint8_t g = 2; g <= groups && g != 0; ++g) {
        SDK_LOG(log).Printf("Demote %d -> %d, Promote %d -> %d", g - 1, g, g, g - 1);
        std::vector<int32_t>& upper = m_mapGroupTeams[static_cast<uint8_t>(g - 1)];
        std::vector<int32_t>& lower = m_mapGroupTeams[g];
        if (upper.size() != lower.size()) continue;
        if (places == 0 || upper.size() < places) {
            SDK_WARNINGF("Divisions %d and %d hold %d teams, fewer than %d: nobody moves", g - 1, g,
                         static_cast<int>(upper.size()), places);
            continue;
        }
        std::swap(upper[places - 1u], lower[0]);
    }
    return true;
}

bool CManagerChampionship::GenerateGroupsCup() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Process generate groups cup");
    SGroupDrawStartOut start;
    if (!StartGroupDraw(start)) return false;
    const uint8_t groups = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_Cup_iNbGroups_10()));
    if (groups == 0) {
        SDK_WARNING("The rules have no cup group (Cup_iNbGroups 0)");
        return false;
    }
    const uint8_t places = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_iNbTeams_6()) / groups);

    // A new cup: the first group first, the user's team into it.
    if (m_bNewChampionship) return DrawNewGroups(start, groups, places, true);

    // After a league phase: the ranked teams drawn at random.
    std::vector<CDBRow> ranked;
    if (!GetRankedTeams(&ranked)) return false;
    const uint8_t count = static_cast<uint8_t>(ranked.size());
    if (count == 0) {
        SDK_WARNING("No ranked team to draw the cup groups from");
        return false;
    }
    Sdk::CRandomBag bag(0, count - 1, GetUnsyncRandom());
    for (uint8_t g = 1; g <= groups && g != 0; ++g) {
        SDK_LOG(log).Printf("Group %02d of %02d", g, groups);
        for (uint8_t i = 0; i < places; ++i)
            m_mapGroupTeams[g].push_back(ranked[static_cast<size_t>(bag.Draw())].GetInt(DBColumn_ID_0()));
    }
    return true;
}

bool CManagerChampionship::GenerateGroupsPlayoff() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Process generate groups playoff");
    SGroupDrawStartOut start;
    if (!StartGroupDraw(start)) return false;
    const uint8_t ties = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_Playoff_iStartingLevel_12()));
    Sdk::CRandomGenerator* random = GetUnsyncRandom();

    if (m_bNewChampionship || m_iEndedPhaseKind == 4) {
        std::vector<CDBRow> candidates;
        bool read = false;
        if (m_bNewChampionship) {
            if (!start.m_bSimulating && ties > 0) m_mapGroupTeams[random->GetRangeU8(1, ties)].push_back(start.m_iUserTeam);
            read = GetTeams(&candidates, start.m_bSimulating);
        } else {
            read = GetRankedTeams(&candidates);
        }
        if (!read) return false;
        if (candidates.size() + 1 < 2u * ties) {
            SDK_WARNINGF("%d candidates cannot fill %d play-off ties", static_cast<int>(candidates.size()), ties);
            return false;
        }
        const bool newChampionship = m_bNewChampionship;
        const bool fromPlayoff = m_iEndedPhaseKind == 4 && !m_bNewChampionship;
        const int32_t user = start.m_iUserTeam;
        // A team takes one place only: drawn again, it is passed over.
        const auto placed = [&](int32_t team) {
            for (const auto& entry : m_mapGroupTeams)
                if (std::find(entry.second.begin(), entry.second.end(), team) != entry.second.end()) return true;
            return false;
        };
        const auto admit = [&](int32_t team) {
            return ((team != user && newChampionship) || fromPlayoff) && !placed(team);
        };

        if (IsCampaignDatabaseLoaded()) {
            // Within a campaign the places left go to the teams closest in value.
            CGroupDrawPots pots;
            pots.Fill(random, start.m_iReference, candidates);
            candidates.clear();
            for (uint8_t k = 1; k <= ties && k != 0; ++k) {
                const size_t size = m_mapGroupTeams[k].size();
                size_t admitted = 0;
                while (admitted + size < 2) {
                    CDBRow row(DBColumnCount_Team_Listing);
                    const uint32_t id = pots.DrawTeam(&row);
                    if (admit(static_cast<int32_t>(id))) {
                        candidates.push_back(row);
                        ++admitted;
                    } else if (id == 0 && pots.GetRemaining() == 0) {
                        SDK_WARNING("The draw ran out of teams for the play-off ties");
                        return false;
                    }
                }
            }
            if (candidates.empty()) return true;
        }

        // Every free place from a bag of the candidates; a whole round of the
        // bag that places nobody means the candidates cannot fill the ties.
        const uint8_t count = static_cast<uint8_t>(candidates.size());
        if (count == 0) {
            SDK_WARNING("No candidate for the play-off ties");
            return false;
        }
        Sdk::CRandomBag bag(0, count - 1, random);
        bool progress = true;
        for (uint8_t l = 1; l <= ties && l != 0; ++l) {
            std::vector<int32_t>& tie = m_mapGroupTeams[l];
            while (tie.size() < 2) {
                bool restarted = false;
                const int32_t team = candidates[static_cast<size_t>(bag.Draw(&restarted))].GetInt(DBColumn_ID_0());
                if (restarted) {
                    if (!progress) {
                        SDK_WARNING("The candidates cannot fill the play-off ties");
                        return false;
                    }
                    progress = false;
                }
                if (admit(team)) {
                    tie.push_back(team);
                    progress = true;
                }
            }
        }
        return true;
    }

    // Seeded from the league or cup phase that has just ended.
    m_bUserTeamInRunning = false;
    const uint32_t season = GetCurrentSeason();
    uint8_t groups = 0;
    if (m_iEndedPhaseKind == 1) groups = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_Championship_iNbGroups_8()));
    if (m_iEndedPhaseKind == 2) groups = static_cast<uint8_t>(start.m_rules.GetInt(DBColumn_Cup_iNbGroups_10()));
    if (groups == 0) {
        SDK_WARNINGF("No group to seed the play-off from (ended phase %d)", m_iEndedPhaseKind);
        return false;
    }
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(ranking != nullptr, "No ranking manager", __FILE__, __LINE__)) return false;
    // k qualifiers of each group meet the mirrored group's in reverse order;
    // a single group plays its first against its 2L-th, and so on (L ties).
    const uint32_t qualifiers = (2u * ties) / groups;
    const uint32_t pairings = groups == 1 ? 1u : groups / 2u;
    const uint32_t perPairing = groups == 1 ? ties : qualifiers;
    uint8_t next = 1;
    for (uint32_t j = 1; j <= pairings; ++j) {
        std::vector<CDBRow> first, mirrored;
        if (!ranking->GetGroupRankings(m_pDatabase, m_iEndedPhaseKind, static_cast<int32_t>(season),
                                       static_cast<int32_t>(j), &first) ||
            !ranking->GetGroupRankings(m_pDatabase, m_iEndedPhaseKind, static_cast<int32_t>(season),
                                       static_cast<int32_t>(groups - j + 1), &mirrored))
            return false;
        if (first.size() < qualifiers || mirrored.size() < qualifiers) {
            SDK_WARNINGF("Groups %u and %u rank fewer than %u teams: no play-off", j, groups - j + 1, qualifiers);
            return false;
        }
        for (uint32_t i = 0; i < perPairing; ++i) {
            const int32_t a = first[i].GetInt(DBColumn_idTeam_Listing_1());
            const int32_t b = mirrored[qualifiers - 1 - i].GetInt(DBColumn_idTeam_Listing_1());
            if (a == start.m_iUserTeam || b == start.m_iUserTeam) m_bUserTeamInRunning = true;
            m_mapGroupTeams[next].push_back(a);
            m_mapGroupTeams[next].push_back(b);
            ++next;
        }
    }
    return true;
}

bool CManagerChampionship::GenerateRoundRobinCalendar() {
    Sdk::CLog* log = GetServices().m_pLog;
    CDBRow user(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&user)) return false;
    const uint32_t season = GetCurrentSeason();
    const int32_t ruleType = GetCurrentRuleType();
    if (ruleType != 1 && ruleType != 2) {
        SDK_WARNINGF("No round robin for the phase of rule type %d", ruleType);
        return false;
    }
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const uint8_t groups = static_cast<uint8_t>(
        rules.GetInt(ruleType == 1 ? DBColumn_Championship_iNbGroups_8() : DBColumn_Cup_iNbGroups_10()));
    const int32_t matches =
        rules.GetInt(ruleType == 1 ? DBColumn_Championship_iNbMatchsPerGroup_9() : DBColumn_Cup_iNbMatchsPerGroup_11());
    if (groups == 0) {
        SDK_WARNING("The rules have no group (0 groups)");
        return false;
    }
    const bool challenge = rules.GetInt(DBColumn_bChallenge_14()) != 0;
    const uint8_t perGroup = static_cast<uint8_t>(rules.GetInt(DBColumn_iNbTeams_6()) / groups);
    const int32_t rounds = perGroup % 2 == 1 ? perGroup : perGroup - 1;
    const bool returnLegs = rounds < matches;
    const int32_t userTeam = user.GetInt(DBColumn_ID_0());

    std::map<uint8_t, std::vector<CDBRow>> fixtures;
    for (const auto& [group, teams] : m_mapGroupTeams) {
        SDK_LOG(log).Printf("Group %d of %d", group, groups);
        MakeRoundRobinDays(teams, &fixtures[group], returnLegs);
    }
    SDK_LOG(log).WriteLine("Insert into database");
    // All of a phase's fixtures or none.
    return RunManagerTransaction(m_pDatabase, [&]() {
        CQueryContext context;
        for (auto& [group, rows] : fixtures) {
            for (CDBRow& row : rows) {
                row.SetInt(DBColumn_Championship_iSeason_3(), static_cast<int32_t>(season));
                row.SetInt(DBColumn_Championship_idRule_Types_6(), ruleType);
                row.SetInt(DBColumn_Championship_iGroup_5(), group);
                if (challenge && row.GetInt(DBColumn_idTeam_Listing_Home_2()) == userTeam)
                    row.SetInt(DBColumn_idTeam_Listing_Away_1(), 0);
                if (!CQuery::Insert(DBTable_Calendar(), m_pDatabase, row, context, true, nullptr)) {
                    KR_WARN_QUERY_FAILED(DBTable_Calendar());
                    return false;
                }
            }
        }
        return true;
    });
}

bool CManagerChampionship::InsertTeamsRanking() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Process insert teams ranking");
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    const CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(ranking && teams, "No ranking or team manager", __FILE__, __LINE__)) return false;
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const int32_t ruleType = GetCurrentRuleType();
    const int32_t season = static_cast<int32_t>(GetCurrentSeason());
    const bool done = RunManagerTransaction(m_pDatabase, [&]() {
        for (const auto& [group, ids] : m_mapGroupTeams) {
            SDK_LOG(log).Printf("Group %02d", group);
            for (const int32_t id : ids) {
                CDBRow row(DBColumnCount_Team_Rankings);
                if (!ranking->GetTeamRanking(id, m_pDatabase, ruleType, season, &row)) return false;
                if (ruleType != 4) row.SetInt(DBColumn_iGroup_4(), group);
                row.SetInt(DBColumn_iTeamValue_10(), static_cast<int32_t>(teams->GetTeamValue(id, m_pDatabase)));
                if (!ranking->SaveTeamRanking(row, m_pDatabase)) return false;
            }
        }
        return true;
    });
    if (done) m_mapGroupTeams.clear();
    return done;
}

} // namespace KR
