// The championship manager's end of a phase (dispatch to the handler of the
// phase's kind) and the end-of-season steps: sponsors, contracts, new season.

#include "game/DB/Schema.h"
#include "game/Manager/GroupDrawPots.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "Sdk/Common/Log.h"

namespace KR {

void CManagerChampionship::PostMessageBox(const std::string& text, float progress) const {
    CStateMsgGuiMsgBoxUpdate message(progress, text);
    if (CManagerGameLink* game = GetServices().m_pGame) game->SendToGameActor(message);
}

bool CManagerChampionship::InitEndOfPhase() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init end of phase");
    if (!IsLoaded() || !m_bEndOfPhase) return false;
    switch (m_iEndedPhaseKind) {
    case 1: return InitEndOfChampionship();
    case 2: return EndOfPhaseCupStep(this);
    case 4: return InitEndOfPlayoff();
    default: return false;
    }
}

bool CManagerChampionship::StepEndOfSeason() {
    if (!m_bEndOfSeason) return true;
    if (m_bSponsorsPending) {
        PostMessageBox("Processing sponsors");
        if (!ProcessSponsors()) return false;
        m_bSponsorsPending = false;
        m_bContractsPending = true;
        return true;
    }
    if (m_bContractsPending) {
        PostMessageBox("Processing contracts");
        if (!ProcessContracts()) return false;
        m_bContractsPending = false;
        return true;
    }
    return StartNewSeason();
}

bool CManagerChampionship::ProcessSponsors() {
    if (!AreSponsorsEnabled()) return true;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    if (IsCampaignDatabaseLoaded() && !(campaign && campaign->AreSponsorsAllowed())) return true;
    Sdk::CLogBlock block(GetServices().m_pLog, "Process sponsors");
    std::vector<CDBRow> teams;
    if (!GetRankedTeams(&teams)) return false;
    // Every team or none: a retry never pays a team twice.
    return RunManagerTransaction(m_pDatabase, [&]() {
        for (const CDBRow& team : teams)
            if (!ComputeSponsor(team)) return false;
        return true;
    });
}

bool CManagerChampionship::StartNewSeason() {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!CQuery::SelectById(DBTable_SavedGameInfo(), m_pDatabase, 1, &info)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    info.SetInt(DBColumn_Championship_iCurrentDay_8(), 1);
    info.SetInt(DBColumn_Championship_iCurrentSeason_9(), info.GetInt(DBColumn_Championship_iCurrentSeason_9()) + 1);
    CQueryContext context;
    if (!CQuery::UpdateRow(DBTABLE_SavedGameInfo, m_pDatabase, info, DBColumn_ID_0(), context)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    m_bEndOfSeason = false;
    m_bNewChampionship = false;
    m_bEndOfDay = false;
    m_bEndOfPhase = false;
    m_bUserTeamInRunning = true;
    return true;
}

} // namespace KR
