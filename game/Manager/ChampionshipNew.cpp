// A new championship: the rows that make a freshly created championship
// database a playable competition (rules, the user's custom race and team,
// the saved-game row), then the choice of its first phase.

#include <cstdio>
#include <ctime>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Version.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

std::string CManagerChampionship::FormatAvailableRaces(uint32_t mask) {
    char text[16];
    std::snprintf(text, sizeof(text), "%04x", mask);
    return text;
}

bool CManagerChampionship::PopulateNewChampionshipDatabase(const std::string& name, CDBRow& rules,
                                                           int32_t difficulty, CDBRow* team) {
    SDK_LOG(GetServices().m_pLog).Printf("Populate new championship database");
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    if (!KR_CHECK_OUTPUT(team)) return false;
    CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    const CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(races != nullptr && teams != nullptr, "No team manager", __FILE__, __LINE__)) return false;
    // A divisor of 0 would leave the value undefined: the team is refused.
    const uint32_t dividor = teams->GetTeamValueDividor();
    if (!ManagerCheck(dividor != 0, "TeamValueDividor is 0", __FILE__, __LINE__)) return false;

    // The rows go in together: a failure leaves the new database empty.
    const bool written = RunManagerTransaction(m_pDatabase, [&]() {
        rules.SetInt(DBColumn_ID_0(), 1);
        rules.SetInt(DBColumn_idStringsLocalized_2(), 0);
        CQueryContext context;
        if (!CQuery::UpdateRow(DBTABLE_Rule_Listing, m_pDatabase, rules, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_Rule_Listing());
            return false;
        }
        CDatabase* customRaces = GetUserDatabase(kCustomRaceDatabase);
        if (IsManagerDatabaseLoaded(customRaces) && !races->InsertCustomRace(m_pDatabase, customRaces, team))
            return false;
        team->SetInt(DBColumn_iCash_9(), static_cast<int32_t>(m_uiUserTeamStartingCash));
        team->SetInt(DBColumn_iValue_7(), static_cast<int32_t>(m_uiUserTeamStartingCash / dividor));
        int32_t teamId = 0;
        if (!CQuery::InsertRow(DBTable_Team_Listing(), m_pDatabase, *team, true, &teamId)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
            return false;
        }
        team->SetInt(DBColumn_ID_0(), teamId);

        // The logo: race key, one separator, two digits.
        const std::string logo = team->GetValueAsString(DBColumn_strLogo_3());
        const int32_t logoIndex =
            logo.size() >= 2 ? static_cast<int32_t>(std::strtol(logo.substr(logo.size() - 2).c_str(), nullptr, 10))
                             : static_cast<int32_t>(std::strtol(logo.c_str(), nullptr, 10));
        const std::string raceKey = logo.size() > 3 ? logo.substr(0, logo.size() - 3) : std::string();
        int32_t logoRace = 0;
        {
            Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  ID  FROM  Races  WHERE  DATA_CONSTANT  =  ? ",
                                      Sdk::TDatabaseParamList{Sdk::CDatabaseParam(raceKey)});
            if (!query.IsOpen()) {
                KR_WARN_QUERY_FAILED(DBTable_Races());
                return false;
            }
            if (query.Step()) query.GetColumnInt(0, logoRace);
        }
        uint32_t mask = 0;
        if (!races->GetRaceMask(m_pDatabase, &mask, false)) return false;

        CDBRow info(DBColumnCount_SavedGameInfo);
        info.SetInt(DBColumn_ID_0(), 1);
        info.SetString(DBColumn_strName_1(), name);
        info.SetInt(DBColumn_strSaveDate_2(), static_cast<int32_t>(MakeSaveDate()));
        info.SetInt(DBColumn_Championship_iCurrentDay_8(), 1);
        info.SetInt(DBColumn_Championship_iCurrentSeason_9(), 1);
        info.SetInt(DBColumn_Championship_idTeam_Listing_4(), teamId);
        info.SetString(DBColumn_Championship_idTeamLogo_6(), logo);
        info.SetString(DBColumn_strTeamLogo_22(), logo);
        info.SetInt(DBColumn_iLogoRace_23(), logoRace);
        info.SetInt(DBColumn_iLogoIndex_24(), logoIndex);
        info.SetString(DBColumn_Championship_strTeamName_5(), team->GetValueAsString(DBColumn_strName_1()));
        info.SetInt(DBColumn_Championship_iTeamCash_10(), team->GetInt(DBColumn_iCash_9()));
        info.SetInt(DBColumn_Championship_iTeamValue_11(), team->GetInt(DBColumn_iValue_7()));
        info.SetInt(DBColumn_Championship_iTeamPopularity_12(), team->GetInt(DBColumn_iPopularity_8()));
        info.SetString(DBColumn_strVersion_3(), GetLatestVersion().ToString());
        info.SetString(DBColumn_Match_strSave_17(), std::string());
        info.SetInt(DBColumn_Match_idDifficultyLevels_18(), difficulty);
        info.SetString(DBColumn_strAvailableRaces_25(), FormatAvailableRaces(mask));
        if (!CQuery::InsertRow(DBTable_SavedGameInfo(), m_pDatabase, info, true, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        return true;
    });
    return written && SetStartingPhase(rules);
}

} // namespace KR
