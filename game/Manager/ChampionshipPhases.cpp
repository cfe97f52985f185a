// The championship manager's phase starts and ends: the first phase of a new
// competition, the start handlers, rewards and trophies, the play-off rounds
// and the end of a season.

#include <cstdio>
#include <map>

#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"

namespace KR {

bool CManagerChampionship::SetStartingPhase(const CDBRow& rules) {
    switch (rules.GetInt(DBColumn_idRule_Types_7())) {
    case 1:
    case 3: m_iNextPhaseKind = 1; break;
    case 2: m_iNextPhaseKind = 2; break;
    case 4: m_iNextPhaseKind = 4; break;
    default: m_iNextPhaseKind = -1; return false;
    }
    m_bNewChampionship = true;
    m_bStartOfPhase = true;
    return true;
}

bool CManagerChampionship::InitStartOfPhase() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init start of phase");
    if (!IsLoaded() || !m_bStartOfPhase) return false;
    if (m_iNextPhaseKind != 1 && m_iNextPhaseKind != 2 && m_iNextPhaseKind != 4) return false;
    m_bStartOfPhase = true;
    m_bGenerateGroups = true;
    m_bGenerateCalendar = false;
    m_bInsertData = false;
    m_bGenerateSponsors = false;
    switch (m_iNextPhaseKind) {
    case 1: return InitStartOfChampionship();
    case 2: return InitStartOfCup();
    default: return InitStartOfPlayoff();
    }
}

// The phase of that kind is being played, from day 1.
bool CManagerChampionship::StartPhaseOfKind(int32_t kind) {
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!IsLoaded() || !CQuery::SelectById(DBTable_SavedGameInfo(), m_pDatabase, 1, &info)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    info.SetInt(DBColumn_Championship_idRule_Types_Current_7(), kind);
    info.SetInt(DBColumn_Championship_iCurrentDay_8(), 1);
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_SavedGameInfo, m_pDatabase, info, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
    return false;
}

bool CManagerChampionship::InitStartOfChampionship() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init start of championship");
    return StartPhaseOfKind(1);
}

bool CManagerChampionship::InitStartOfCup() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init start of cup");
    return StartPhaseOfKind(2);
}

bool CManagerChampionship::InitStartOfPlayoff() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init start of playoff");
    return StartPhaseOfKind(4);
}

bool CManagerChampionship::InitEndOfChampionship() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init end of championship");
    return RewardPhaseOfKind(1);
}

bool CManagerChampionship::InitEndOfPlayoff() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init end of playoff");
    return RewardPhaseOfKind(4);
}

// Rewards of the first two of every group of the ended phase and a trophy
// for each first, all or none (a retry never pays twice).
bool CManagerChampionship::RewardPhaseOfKind(int32_t kind) {
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(teams && ranking, "No team or ranking manager", __FILE__, __LINE__)) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const uint32_t winnerReward = static_cast<uint32_t>(rules.GetInt(DBColumn_Reward_iWinner_15()));
    const uint32_t loserReward = static_cast<uint32_t>(rules.GetInt(DBColumn_Reward_iLoser_16()));
    std::vector<CDBRow> rankings;
    if (!ranking->GetGroupRankings(m_pDatabase, kind, static_cast<int32_t>(GetCurrentSeason()), 0, &rankings))
        return false;
    int32_t campaignId = 0;
    if (IsCampaignDatabaseLoaded() && !GetCurrentCampaignId(&campaignId)) return false;
    Sdk::CLog* log = GetServices().m_pLog;
    return RunManagerTransaction(m_pDatabase, [&]() {
        for (const CDBRow& ranked : rankings) {
            const CDBRow& row = ranked;
            const int32_t team = row.GetInt(DBColumn_idTeam_Listing_1());
            const uint8_t rank = static_cast<uint8_t>(row.GetInt(DBColumn_iRanking_6()));
            if (rank != 1 && rank != 2) continue;
            const uint32_t reward = rank == 1 ? winnerReward : loserReward;
            if (reward != 0) {
                const int64_t cash = static_cast<int64_t>(teams->GetTeamCash(team, m_pDatabase)) + reward;
                if (!teams->SetTeamCash(team, m_pDatabase, static_cast<int>(cash))) return false;
                SDK_LOG(log).Printf("Reward of team %02d: %u", team, reward);
            }
            if (rank != 1) continue;
            if (kind == 1) SDK_LOG(log).WriteLine("Add trophy");
            CDBRow match(DBColumnCount_Calendar);
            if (!GetLastMatchOfTeam(team, kind, &match)) return false;
            CDBRow trophy(DBColumnCount_Trophy_Listing);
            trophy.SetInt(DBColumn_idCalendar_2(), match.GetInt(DBColumn_ID_0()));
            trophy.SetInt(DBColumn_idTeam_Listing_3(), team);
            trophy.SetInt(DBColumn_iSeason_4(), row.GetInt(DBColumn_iSeason_3()));
            trophy.SetInt(DBColumn_idRule_Types_5(), row.GetInt(DBColumn_idRule_Types_2()));
            if (kind == 1) trophy.SetInt(DBColumn_iGroup_6(), row.GetInt(DBColumn_iGroup_4()));
            trophy.SetInt(DBColumn_idCampaign_Listing_7(), campaignId);
            if (!AddTrophy(trophy)) return false;
        }
        return true;
    });
}

bool CManagerChampionship::ProcessEndOfPlayoffDay() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Process end of playoff day");
    m_bUserTeamInRunning = true;
    if (GetCurrentRuleType() != 4) return true;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    const bool simulating = campaign && campaign->IsSimulatingChampionships();
    if (!simulating) m_bUserTeamInRunning = false;
    const uint32_t season = GetCurrentSeason();
    const uint8_t day = GetCurrentDay();
    // While a campaign simulates a championship, nobody's team is the user's.
    int32_t user = 0;
    if (!simulating) {
        CDBRow team(DBColumnCount_Team_Listing);
        if (!LoadCurrentChampionship(&team)) return false;
        user = team.GetInt(DBColumn_ID_0());
    }
    std::vector<CDBRow> matches;
    if (!GetMatches(season, day, 0, 4, &matches)) return false;
    std::map<uint8_t, std::map<int32_t, uint32_t>> totals;
    for (const CDBRow& match : matches) {
        std::map<int32_t, uint32_t>& tie = totals[static_cast<uint8_t>(match.GetInt(DBColumn_Championship_iGroup_5()))];
        tie[match.GetInt(DBColumn_idTeam_Listing_Home_2())] += static_cast<uint32_t>(match.GetInt(DBColumn_Home_iScore_41()));
        tie[match.GetInt(DBColumn_idTeam_Listing_Away_1())] += static_cast<uint32_t>(match.GetInt(DBColumn_Away_iScore_10()));
    }
    if (totals.size() < 2) return true;  // the final
    // The larger total wins; equal totals go to the smaller team ID.
    const auto winner = [&](uint8_t tie) {
        int32_t best = 0;
        uint32_t most = 0;
        bool first = true;
        for (const auto& [team, total] : totals[tie]) {
            if (first || total > most) {
                best = team;
                most = total;
                first = false;
            }
        }
        return best;
    };
    const uint8_t next = static_cast<uint8_t>(day + 1);
    const size_t count = totals.size();
    for (size_t i = 2; i <= count; i += 2) {
        const int32_t a = winner(static_cast<uint8_t>(i - 1));
        const int32_t b = winner(static_cast<uint8_t>(i));
        if (user != 0 && (a == user || b == user)) m_bUserTeamInRunning = true;
        const int32_t kind = GetCurrentRuleType();
        if (kind == -1) return false;
        std::vector<CDBRow> round;
        if (!GetMatches(season, next, static_cast<uint8_t>(i / 2), kind, &round)) return false;
        for (CDBRow& match : round) {
            const bool awayLeg = match.GetBool(DBColumn_Playoff_bAwayGame_9());
            match.SetInt(DBColumn_idTeam_Listing_Home_2(), awayLeg ? b : a);
            match.SetInt(DBColumn_idTeam_Listing_Away_1(), awayLeg ? a : b);
            if (!UpdateCalendarRow(match)) return false;
        }
    }
    if (GetNbDaysOfCurrentPhase() < next) m_bUserTeamInRunning = true;
    return true;
}

bool CManagerChampionship::InitEndOfSeason() {
    Sdk::CLog* log = GetServices().m_pLog;
    SDK_LOG(log).WriteLine("Init end of season");
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const uint32_t season = GetCurrentSeason();

    // A copy of the database per season for the championship test mode.
    if (CGameVariables::GetInstance() && CGameVariables::GetBool("TestChamp", false)) {
        std::string target = m_pDatabase->GetFileName();
        Sdk::StrReplace(target, ".db", "");
        char suffix[64];
        std::snprintf(suffix, sizeof(suffix), "_%d_%d.db", static_cast<int>(season),
                      static_cast<int>(CGameVariables::GetInt("TestChampNbSeasons", 0)));
        Sdk::CopyFileChecked(m_pDatabase->GetFileName(), Sdk::CPathName::Normalize(target + suffix), true);
    }

    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const CManagerGameLink* game = GetServices().m_pGame;
    const bool handheld = game && game->IsHandheldPlatform();
    if (rules.GetBool(DBColumn_bContracts_43()) && !handheld && m_uiTeamSeasonCash != 0 &&
        !m_pDatabase->ExecuteDML(" UPDATE  Team_Listing  SET  iCash  =  iCash  +  " +
                                 ToText(static_cast<CRowId>(m_uiTeamSeasonCash)) +
                                 "  WHERE  ID  IN  ( SELECT  DISTINCT  idTeam_Listing  FROM  Team_Rankings ) ")) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
        return false;
    }
    m_bSponsorsPending = true;
    m_bContractsPending = false;

    if (IsCampaignDatabaseLoaded() && !MarkCampaignEndOfPeriod()) return false;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    if (campaign && campaign->IsSimulatingChampionships()) return true;

    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(ranking != nullptr, "No ranking manager", __FILE__, __LINE__)) return false;
    CDBRow user(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&user)) return false;
    const int32_t userId = user.GetInt(DBColumn_ID_0());
    std::vector<int32_t> order;
    if (!ranking->GetRankedTeams(m_pDatabase, static_cast<int32_t>(season), &order)) return false;
    if (!order.empty() && order.front() == userId)
        if (CManagerGameLink* link = GetServices().m_pGame) link->ValidateAchievement(11);

    const int32_t format = rules.GetInt(DBColumn_idRule_Types_7());
    for (bool& flag : m_abSeasonResult) flag = false;
    std::vector<CDBRow> rows;
    if (!ranking->GetTeamRankingsOfSeason(userId, m_pDatabase, static_cast<int32_t>(season), &rows)) return false;
    bool cup = false, playoff = false;
    for (const CDBRow& row : rows) {
        const int32_t group = row.GetInt(DBColumn_iGroup_4());
        const uint8_t rank = static_cast<uint8_t>(row.GetInt(DBColumn_iRanking_6()));
        switch (row.GetInt(DBColumn_idRule_Types_2())) {
        case 1: {
            const int32_t groups = rules.GetInt(DBColumn_Championship_iNbGroups_8());
            const int32_t size = groups > 0 ? rules.GetInt(DBColumn_iNbTeams_6()) / groups : 0;
            if (rank == 1 && group != 1)
                m_abSeasonResult[0] = true;
            else if (rank == size && group != groups)
                m_abSeasonResult[1] = true;
            break;
        }
        case 2: cup = true; break;
        case 4:
            m_abSeasonResult[rank == 1 ? 2 : 3] = true;
            playoff = true;
            break;
        default: break;
        }
    }
    if (format != 1 && cup && !playoff) m_abSeasonResult[4] = true;
    return true;
}

} // namespace KR
