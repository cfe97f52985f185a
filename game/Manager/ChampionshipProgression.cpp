// The championship manager's stages: end of day, end of phase, end of season
// and start of phase, the forced end of a season and the integrity check.

#include <algorithm>

#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/MatchSimulator.h"
#include "Sdk/Common/Log.h"

namespace KR {

namespace {

// The phases of a season of each competition format, in order.
const std::vector<int32_t>* PhasesOfFormat(int32_t format) {
    static const std::vector<int32_t> league{1}, cup{2, 4}, all{1, 2, 4}, playoff{4};
    switch (format) {
    case 1: return &league;
    case 2: return &cup;
    case 3: return &all;
    case 4: return &playoff;
    default: return nullptr;
    }
}

} // namespace

bool CManagerChampionship::StartEndOfDay() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Start end of day");
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CMatchSimulator* simulator = m_pManagers ? m_pManagers->GetMatchSimulator() : nullptr;
    if (!ManagerCheck(simulator != nullptr, "No match simulator", __FILE__, __LINE__)) return false;
    CDBRow rules(DBColumnCount_Rule_Listing), user(DBColumnCount_Team_Listing);
    if (!LoadCurrentRules(&rules) || !LoadCurrentChampionship(&user)) return false;
    const int32_t userId = user.GetInt(DBColumn_ID_0());
    const CManagerGameLink* game = GetServices().m_pGame;
    const bool simulateAll = game && game->IsDebug() && CGameVariables::GetInstance() &&
                             CGameVariables::GetBool("SimulateUserMatch", false);
    std::vector<CDBRow> matches;
    if (!GetMatchesOfDay(&matches)) return false;
    if (!simulateAll) {
        // The user's match of the day was played on the pitch.
        std::vector<CDBRow> others;
        for (CDBRow& match : matches)
            if (match.GetInt(DBColumn_idTeam_Listing_Home_2()) != userId &&
                match.GetInt(DBColumn_idTeam_Listing_Away_1()) != userId)
                others.push_back(std::move(match));
        matches.swap(others);
    }
    if (!simulator->Start(matches, rules)) return false;
    if (simulateAll) m_bEndOfDay = true;
    if (m_pTeamStaff) m_pTeamStaff->m_bStale = true;
    return true;
}

bool CManagerChampionship::SetCurrentDay(uint8_t day) {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    if (CQuery::Update(DBTable_SavedGameInfo(), m_pDatabase, DBColumn_Championship_iCurrentDay_8(), 1, day))
        return true;
    KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
    return false;
}

bool CManagerChampionship::ProceedToNextDay() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Proceed to next day");
    const uint8_t day = static_cast<uint8_t>(GetCurrentDay() + 1);
    if (!SetCurrentDay(day)) return false;
    m_bNewChampionship = false;
    m_bEndOfDay = false;
    m_bStartOfPhase = false;
    m_bEndOfPhase = false;
    m_bEndOfSeason = false;
    if (GetNbDaysOfCurrentPhase() < day) {
        m_iEndedPhaseKind = GetCurrentRuleType();
        m_bEndOfPhase = true;
    }
    return true;
}

bool CManagerChampionship::StepEndOfPhase(int32_t* /*elapsed*/) {
    if (!m_bEndOfPhase) return true;
    if (!SelectNextPhase()) return false;
    m_bEndOfPhase = false;
    return true;
}

bool CManagerChampionship::SelectNextPhase() {
    const std::vector<int32_t>* phases = PhasesOfFormat(GetCompetitionFormat());
    const int32_t ended = GetCurrentRuleType();
    if (!phases) return false;
    const auto it = std::find(phases->begin(), phases->end(), ended);
    if (it == phases->end()) return false;
    m_bStartOfPhase = true;
    m_bEndOfPhase = false;
    m_bEndOfDay = false;
    m_bNewChampionship = false;
    m_bEndOfSeason = false;
    if (it + 1 != phases->end()) {
        m_iNextPhaseKind = *(it + 1);
    } else {
        m_iNextPhaseKind = phases->front();
        m_bEndOfSeason = true;
    }
    return true;
}

bool CManagerChampionship::StepStartOfPhase(int32_t* /*elapsed*/) {
    if (!m_bStartOfPhase) return true;
    if (m_bGenerateGroups) {
        PostMessageBox("Generating groups", 0.0f);
        if (!GenerateGroups()) return false;
        m_bGenerateGroups = false;
        m_bGenerateCalendar = true;
    } else if (m_bGenerateCalendar) {
        PostMessageBox("Generating calendar", 0.25f);
        if (!GenerateCalendar()) return false;
        m_bGenerateCalendar = false;
        m_bInsertData = true;
    } else if (m_bInsertData) {
        PostMessageBox("Inserting data", 0.5f);
        if (!InsertTeamsRanking() || !AddDivisionCash()) return false;
        m_bInsertData = false;
        m_bGenerateSponsors = m_bStartOfPhase = AreSponsorsEnabled();
    } else if (m_bGenerateSponsors) {
        PostMessageBox("Generating sponsors", 0.75f);
        if (!ProcessAISponsors()) return false;
        m_bGenerateSponsors = false;
        m_bStartOfPhase = false;
    }
    return true;
}

bool CManagerChampionship::InitForceEndOfSeason() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Init force end of season");
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    m_bForceEndOfSeason = true;
    m_bInitEndOfDay = true;
    m_bInitEndOfPhase = true;
    m_bInitStartOfPhase = true;
    m_bInitEndOfSeason = false;
    return true;
}

bool CManagerChampionship::StepForceEndOfSeason(int32_t* elapsed) {
    if (!m_bForceEndOfSeason) return true;
    if (!m_bEndOfPhase && !m_bEndOfSeason && !m_bStartOfPhase) m_bEndOfDay = true;
    if (m_bEndOfDay) {
        if (m_bInitEndOfDay && !StartEndOfDay()) return false;
        m_bInitEndOfDay = false;
        if (!StepEndOfDay(elapsed)) return false;
        if (m_bEndOfDay) return true;  // the day is still being simulated
        m_bInitEndOfDay = true;
        m_bInitEndOfPhase = true;
    } else if (m_bEndOfPhase) {
        if (m_bInitEndOfPhase && !InitEndOfPhase()) return false;
        m_bInitEndOfPhase = false;
        if (m_bEndOfPhase) {
            if (!SelectNextPhase()) return false;
            m_bEndOfPhase = false;
        }
        m_bInitEndOfSeason = true;
        m_bInitStartOfPhase = true;
    } else if (m_bEndOfSeason) {
        if (m_bInitEndOfSeason && !InitEndOfSeason()) return false;
        m_bInitEndOfSeason = false;
        if (!StepEndOfSeason()) return false;
        if (!m_bEndOfSeason) {
            m_bForceEndOfSeason = false;
            m_bInitEndOfSeason = true;
            m_bInitStartOfPhase = true;
        }
    } else if (m_bStartOfPhase) {
        if (m_bInitStartOfPhase && !InitStartOfPhase()) return false;
        m_bInitStartOfPhase = false;
        if (!StepStartOfPhase(elapsed)) return false;
    }
    if (!m_bEndOfDay && !ProcessAITeams()) return false;
    return true;
}

bool CManagerChampionship::CheckAndFixIntegrity() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Championship: Check and fix integrity");
    const auto fail = [log](const char* text) {
        SDK_LOG(log).WriteLine(text);
        return false;
    };
    if (!IsLoaded()) return fail("DB not loaded");
    const uint32_t season = GetCurrentSeason();
    if (season == 0) return fail("Wrong current season?");
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return fail("Can't get rule");
    const int32_t kind = GetCurrentRuleType();
    std::vector<CDBRow> matches;
    if (kind == -1 || !GetMatches(season, 0, 0, kind, &matches)) return fail("Can't get match list");
    if (!matches.empty()) return true;

    SDK_LOG(log).WriteLine("Empty calendar for current season: New season generating failed?");
    if (!m_pDatabase->ExecuteDML(" DELETE  FROM  Team_Rankings  WHERE  iSeason  =  " +
                                 ToText(static_cast<int32_t>(season))))
        return fail("Can't clean TeamRankings DB table");
    if (!SetStartingPhase(rules)) return fail("Set starting phase of first season failed");
    if (season > 1) m_bNewChampionship = false;
    if (!InitStartOfPhase()) return fail("Init start of phase failed");
    // Bounded: a start of phase has four sub-steps.
    for (int step = 0; m_bStartOfPhase; ++step)
        if (step >= 8 || !StepStartOfPhase(nullptr)) return fail("Step start of phase failed");
    return true;
}

} // namespace KR
