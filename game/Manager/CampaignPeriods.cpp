// The campaign manager's queries and prestige, the population of a new
// campaign, the start of a campaign championship, the end of a period and
// the next period, leaving a campaign and the repair of an interrupted save.
// Every multi-step write runs in one transaction: a failure leaves the
// campaign database as it was.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// The rule columns a campaign championship takes from its campaign rule.
CDBColumn CampaignRuleColumn(size_t index) {
    switch (index) {
    case 0: return DBColumn_iNbTeams_6();
    case 1: return DBColumn_idRule_Types_7();
    case 2: return DBColumn_Championship_iNbGroups_8();
    case 3: return DBColumn_Championship_iNbMatchsPerGroup_9();
    case 4: return DBColumn_Cup_iNbGroups_10();
    case 5: return DBColumn_Cup_iNbMatchsPerGroup_11();
    case 6: return DBColumn_Playoff_iStartingLevel_12();
    case 7: return DBColumn_Playoff_iDoubleElimination_13();
    case 8: return DBColumn_Reward_iWinner_15();
    default: return DBColumn_Reward_iLoser_16();
    }
}
constexpr size_t kCampaignRuleColumns = 10;

// The rule options a new campaign switches on when asked for all of them.
CDBColumn CampaignOptionColumn(size_t index) {
    switch (index) {
    case 0: return DBColumn_bChallenge_14();
    case 1: return DBColumn_bSponsor_17();
    case 2: return DBColumn_bAgeing_20();
    case 3: return DBColumn_bNegociation_21();
    case 4: return DBColumn_bEquipment_34();
    case 5: return DBColumn_bExtendedInducements_42();
    case 6: return DBColumn_bContracts_43();
    case 7: return DBColumn_bTraining_44();
    default: return DBColumn_bBuyExperiencedPlayers_18();
    }
}
constexpr size_t kCampaignOptionColumns = 9;

// The save date of a new campaign: month, day, hour and minute as
// "%02d%02d%02d%02d" read as an integer (the month's leading zero is lost).
uint32_t CampaignSaveDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

} // namespace

CDatabase* CManagerCampaign::GetDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetUser(CDatabaseSet::USER_CAMPAIGN) : nullptr;
}

void CManagerCampaign::SetLastPeriod(bool on) {
    m_bLastPeriod = on;
    if (on) m_bSponsorsAllowed = true;
}

// ------------------------------------------------------------------ queries

bool CManagerCampaign::LoadCurrentRules(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (CQuery::SelectById(DBTable_Rule_Listing(), GetDatabase(), 1, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Rule_Listing());
    return false;
}

bool CManagerCampaign::LoadCurrentCampaign(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  " + DBTable_Campaign_Listing() + "  WHERE  ID  =  ( SELECT  " +
                                            DBColumn_Campaign_idCampaign_Listing_13().GetName() + "  FROM  " +
                                            DBTable_SavedGameInfo() + "  WHERE  ID  =  1 ) ");
    return query.IsOpen() && CQuery::FetchRow(query, row);
}

bool CManagerCampaign::GetCampaigns(std::vector<CDBRow>* list) const {
    if (!ManagerCheck(list != nullptr, "Trying to use a null pointer as output!", __FILE__, __LINE__)) return false;
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    return KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  " + DBTable_Campaign_Listing() + " ",
                             DBTable_Campaign_Listing(), list, DBColumnCount_Campaign_Listing);
}

bool CManagerCampaign::GetTeamPrestigeRanking(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  " + DBTable_Team_Prestiges() + "  ORDER  BY  " +
                                            DBColumn_iPrestige_2().GetName() + "  DESC ");
    if (!query.IsOpen()) return false;
    return FetchAllRows(query, list, DBColumnCount_Team_Prestiges);
}

namespace {

// An integer of SavedGameInfo row 1 of the campaign database (0 on failure,
// with the warning).
int32_t ReadCampaignSavedInt(CDatabase* database, const CDBColumn& column) {
    if (!KR_CHECK_LOADED(database)) return 0;
    int32_t value = 0;
    if (CQuery::SelectIntById(DBTable_SavedGameInfo(), database, column, 1, &value)) return value;
    KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
    return 0;
}

} // namespace

int32_t CManagerCampaign::GetUserTeamPrestige() const {
    return ReadCampaignSavedInt(GetDatabase(), DBColumn_Campaign_iTeamPrestige_15());
}

int32_t CManagerCampaign::GetCurrentPeriod() const {
    return ReadCampaignSavedInt(GetDatabase(), DBColumn_Campaign_iCurrentPeriod_16());
}

bool CManagerCampaign::IsCampaignChosen() const {
    return ReadCampaignSavedInt(GetDatabase(), DBColumn_Campaign_idCampaign_Listing_13()) != 0;
}

bool CManagerCampaign::HasLockedCampaigns() const {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED_WITH(database, "Campaign not loaded")) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  count( ID )  FROM  " + DBTable_Campaign_Listing() + "  WHERE  " +
                                            DBColumn_bUnlocked_11().GetName() + "  <>  1 ");
    int32_t count = 0;
    if (!query.IsOpen() || !query.Step() || !query.GetColumnInt(0, count)) {
        KR_WARN_QUERY_FAILED(DBTable_Campaign_Listing());
        return false;
    }
    return count > 0;
}

bool CManagerCampaign::GetTeamPrestige(int32_t teamId, int32_t* prestige) const {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(prestige)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  " + DBColumn_iPrestige_2().GetName() + "  FROM  " +
                                            DBTable_Team_Prestiges() + "  WHERE  " +
                                            DBColumn_idTeam_Listing_1().GetName() + "  =  " + ToText(teamId) + " ");
    if (!query.IsOpen() || !query.Step() || !query.GetColumnInt(0, *prestige)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Prestiges());
        return false;
    }
    return true;
}

bool CManagerCampaign::SetTeamPrestige(int32_t teamId, int32_t prestige) const {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    if (database->ExecuteDML(" UPDATE  " + DBTable_Team_Prestiges() + "  SET  " + DBColumn_iPrestige_2().GetName() +
                             "  =  " + ToText(prestige) + "  WHERE  " + DBColumn_idTeam_Listing_1().GetName() +
                             "  =  " + ToText(teamId) + " "))
        return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Prestiges());
    return false;
}

bool CManagerCampaign::UpdateTeamsPrestige(const CDBRow& campaign, const std::vector<int32_t>& teams) const {
    const int32_t maximum = campaign.GetInt(DBColumn_Reward_iMaxPrestige_8());
    const int32_t minimum = campaign.GetInt(DBColumn_Reward_iMinPrestige_7());
    const size_t n = teams.size();
    for (size_t i = 0; i < n; ++i) {
        int32_t old = 0;
        if (!GetTeamPrestige(teams[i], &old)) return false;
        const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        const double reward = (1.0 - static_cast<double>(t)) * maximum + static_cast<double>(t) * minimum;
        int32_t prestige = old + static_cast<int32_t>(std::trunc(reward));
        if (prestige < 0) prestige = 0;
        if (!SetTeamPrestige(teams[i], prestige)) return false;
        SDK_LOG(GetServices().m_pLog).Printf("Team ID %d -> new prestige: %d", teams[i], prestige);
    }
    return true;
}

bool CManagerCampaign::ResetSuspendedPlayers() const {
    CDatabase* database = GetDatabase();
    if (IsManagerDatabaseLoaded(database) &&
        database->ExecuteDML(" UPDATE  " + DBTable_Player_Listing() + "  SET  " +
                             DBColumn_iMatchSuspended_34().GetName() + "  =  0 "))
        return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing());
    return false;
}

bool CManagerCampaign::ResetChampionship() const {
    CDatabase* database = GetDatabase();
    // The four tables together or none of them.
    const bool done = IsManagerDatabaseLoaded(database) && RunManagerTransaction(database, [&]() {
        for (const std::string& table : {DBTable_Statistics_Season_Players(), DBTable_Statistics_Season_Teams(),
                                         DBTable_Calendar(), DBTable_Team_Rankings()})
            if (!database->ExecuteDML(" DELETE  FROM  " + table + " ")) return false;
        return true;
    });
    return ManagerCheck(done, "Reset championship failed", __FILE__, __LINE__);
}

// ------------------------------------------------------------------ new campaign

bool CManagerCampaign::PopulateNewCampaignDatabase(const std::string& name, bool realTime, int32_t difficulty,
                                                   CDBRow& team, bool allOptions) {
    Sdk::CLog* log = GetServices().m_pLog;
    SDK_LOG(log).WriteLine("Populate new campaign database");
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    const CManagerChampionship* championship = m_pManagers ? m_pManagers->GetManagerChampionship() : nullptr;
    if (!ManagerCheck(races && championship, "No race or championship manager", __FILE__, __LINE__)) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* raceDatabase = set ? set->GetUser(CDatabaseSet::USER_RACE) : nullptr;
    const CDBRow original = team;

    // The whole population or nothing: a failure leaves the new save as it was.
    const bool done = RunManagerTransaction(database, [&]() {
        if (IsManagerDatabaseLoaded(raceDatabase) && !races->InsertCustomRace(database, raceDatabase, &team))
            return false;
        team.SetInt(DBColumn_iCash_9(), static_cast<int32_t>(championship->GetUserTeamStartingCash()));
        int32_t teamId = 0;
        if (!CQuery::InsertRow(DBTable_Team_Listing(), database, team, true, &teamId)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
            return false;
        }
        team.SetInt(DBColumn_ID_0(), teamId);

        // Starting prestige of every team of a listed race, by team value.
        std::vector<CDBRow> teams;
        if (!KR_QUERY_ALL_ROWS(database,
                               " SELECT  *  FROM  " + DBTable_Team_Listing() + "  WHERE  " +
                                   DBColumn_idTeam_Listing_Filters_15().GetName() + "  =  0 ",
                               DBTable_Team_Listing(), &teams, DBColumnCount_Team_Listing))
            return false;
        std::vector<int32_t> raceIds;
        if (!races->GetRaceIds(database, &raceIds, false, true)) return false;
        Sdk::CRandomGenerator* random = GetUnsyncRandom();
        for (const CDBRow& row : teams) {
            const int32_t id = row.GetInt(DBColumn_ID_0());
            const int32_t value = row.GetInt(DBColumn_iValue_7());
            const int32_t race = row.GetInt(DBColumn_idRaces_2());
            if (std::find(raceIds.begin(), raceIds.end(), race) == raceIds.end()) continue;
            int32_t prestige = 0;
            if (id != teamId) {
                for (const CPrestigeRange& range : m_vecPrestigeRanges) {
                    if (range.iValueMin > value || value > range.iValueMax) continue;
                    prestige = random->RangeInt(range.iPrestigeMin, range.iPrestigeMax);
                    break;
                }
            }
            CDBRow entry(DBColumnCount_Team_Prestiges);
            entry.SetInt(DBColumn_idTeam_Listing_1(), id);
            entry.SetInt(DBColumn_iPrestige_2(), prestige);
            if (!CQuery::InsertRow(DBTable_Team_Prestiges(), database, entry, true, nullptr)) {
                KR_WARN_QUERY_FAILED(DBTable_Team_Prestiges());
                return false;
            }
        }

        // The logo: race key, one separator, two digits.
        const std::string logo = team.GetValueAsString(DBColumn_strLogo_3());
        const int32_t logoIndex = logo.size() >= 2 ? std::atoi(logo.substr(logo.size() - 2).c_str()) : 0;
        const std::string raceKey = logo.size() >= 3 ? logo.substr(0, logo.size() - 3) : std::string();
        int32_t logoRace = 0;
        {
            // The key comes from the user's team: bound, never spliced in.
            Sdk::CDatabaseQuery query(database,
                                      " SELECT  ID  FROM  " + DBTable_Races() + "  WHERE  DATA_CONSTANT  =  ? ",
                                      Sdk::TDatabaseParamList{raceKey});
            if (!query.IsOpen()) {
                KR_WARN_QUERY_FAILED(DBTable_Races());
                return false;
            }
            if (query.Step()) query.GetColumnInt(0, logoRace);
        }
        uint32_t mask = 0;
        if (!races->GetRaceMask(database, &mask, false)) return false;

        CDBRow info(DBColumnCount_SavedGameInfo);
        info.SetString(DBColumn_strName_1(), name);
        info.SetInt(DBColumn_strSaveDate_2(), static_cast<int32_t>(CampaignSaveDate()));
        info.SetString(DBColumn_strVersion_3(), GetLatestVersion().ToString());
        info.SetInt(DBColumn_Championship_idTeam_Listing_4(), teamId);
        info.SetString(DBColumn_Championship_strTeamName_5(), team.GetValueAsString(DBColumn_strName_1()));
        info.SetString(DBColumn_Championship_idTeamLogo_6(), logo);
        info.SetInt(DBColumn_Championship_iTeamCash_10(), team.GetInt(DBColumn_iCash_9()));
        info.SetInt(DBColumn_Championship_iTeamValue_11(), team.GetInt(DBColumn_iValue_7()));
        info.SetInt(DBColumn_Championship_iTeamPopularity_12(), team.GetInt(DBColumn_iPopularity_8()));
        info.SetInt(DBColumn_Campaign_bRealTime_14(), realTime ? 1 : 0);
        info.SetInt(DBColumn_Campaign_iCurrentPeriod_16(), 1);
        info.SetInt(DBColumn_Match_idDifficultyLevels_18(), difficulty);
        info.SetString(DBColumn_strTeamLogo_22(), logo);
        info.SetInt(DBColumn_iLogoRace_23(), logoRace);
        info.SetInt(DBColumn_iLogoIndex_24(), logoIndex);
        info.SetString(DBColumn_strAvailableRaces_25(), Sdk::StrFormat("%04x", mask));
        if (!CQuery::InsertRow(DBTable_SavedGameInfo(), database, info, true, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }

        CDBRow rules(DBColumnCount_Rule_Listing);
        if (!CQuery::SelectById(DBTable_Rule_Listing(), database, 1, &rules)) {
            KR_WARN_QUERY_FAILED(DBTable_Rule_Listing(), 1);
            return false;
        }
        rules.SetInt(DBColumn_bRealTime_5(), realTime ? 1 : 0);
        if (allOptions)
            for (size_t i = 0; i < kCampaignOptionColumns; ++i) rules.SetInt(CampaignOptionColumn(i), 1);
        CQueryContext context;
        if (!CQuery::UpdateRow(DBTABLE_Rule_Listing, database, rules, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_Rule_Listing(), 1);
            return false;
        }
        return true;
    });
    // The caller's row stays as it came when nothing was written.
    if (!done) team = original;
    return done;
}

bool CManagerCampaign::StartCampaignChampionship(const CDBRow& campaign, const CDBRow& rule) {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    const bool done = RunManagerTransaction(database, [&]() {
        CDBRow info(DBColumnCount_SavedGameInfo);
        CQueryContext context;
        if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        info.SetInt(DBColumn_Championship_iCurrentDay_8(), 1);
        info.SetInt(DBColumn_Championship_iCurrentSeason_9(), 1);
        info.SetInt(DBColumn_Campaign_idCampaign_Listing_13(), campaign.GetInt(DBColumn_ID_0()));
        if (!CQuery::UpdateRow(DBTABLE_SavedGameInfo, database, info, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        for (size_t i = 0; i < kCampaignRuleColumns; ++i) {
            const CDBColumn column = CampaignRuleColumn(i);
            if (!CQuery::Update(DBTable_Rule_Listing(), database, column, 1, rule.GetInt(column))) {
                KR_WARN_QUERY_FAILED(DBTable_Rule_Listing(), 1);
                return false;
            }
        }
        return true;
    });
    if (!done) return false;
    if (CManagerChampionship* championship = m_pManagers ? m_pManagers->GetManagerChampionship() : nullptr)
        if (!championship->SetStartingPhase(rule))
            SDK_LOG(GetServices().m_pLog).WriteLine("The starting phase of the campaign championship was not set");
    return true;
}

// ------------------------------------------------------------------ periods

bool CManagerCampaign::ProcessEndOfPeriod() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "End of period");
    const auto fail = [log](const char* line) {
        SDK_LOG(log).WriteLine(line);
        return false;
    };
    CDatabase* database = GetDatabase();
    CManagerChampionship* championship = m_pManagers ? m_pManagers->GetManagerChampionship() : nullptr;
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(championship && ranking, "No championship or ranking manager", __FILE__, __LINE__)) return false;
    CDBRow campaign(DBColumnCount_Campaign_Listing);
    if (!LoadCurrentCampaign(&campaign)) return fail("Can't get current campaign");
    CDBRow user(DBColumnCount_Team_Listing);
    if (!championship->LoadCurrentChampionship(&user)) return fail("Can't get user team");
    const int32_t userTeam = user.GetInt(DBColumn_ID_0());
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return fail("Can't get current rule");
    std::vector<int32_t> order;
    if (!ranking->GetRankedTeams(database, 1, &order)) return fail("Can't get season overall ranking");

    std::vector<CDBRow> played;
    const char* failure = nullptr;
    // The rewards, unlocking and bookkeeping together or not at all.
    const bool done = RunManagerTransaction(database, [&]() {
        if (!UpdateTeamsPrestige(campaign, order)) SDK_LOG(log).WriteLine("Update teams prestige failed");
        int32_t prestige = 0;
        if (!GetTeamPrestige(userTeam, &prestige)) {
            failure = "Can't get user team prestige";
            return false;
        }
        if (!database->ExecuteDML(" UPDATE  " + DBTable_Campaign_Listing() + "  SET  " +
                                  DBColumn_bUnlocked_11().GetName() + "  =  1  WHERE  " +
                                  DBColumn_iMinimumRequiredPrestige_9().GetName() + "  <=  " + ToText(prestige) +
                                  " ")) {
            SDK_WARNING("Unlocking of campaigns failed");
            return false;
        }
        if (!HasLockedCampaigns())
            if (CManagerGameLink* game = GetServices().m_pGame) game->ValidateAchievement(3);
        CDBRow info(DBColumnCount_SavedGameInfo);
        if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        SDK_LOG(log).WriteLine("Flag current campaign as played");
        if (!database->ExecuteDML(" UPDATE  " + DBTable_Campaign_Listing() + "  SET  " +
                                  DBColumn_bPlayed_10().GetName() + "  =  1  WHERE  ID  =  " +
                                  ToText(info.GetInt(DBColumn_Campaign_idCampaign_Listing_13())) + " ")) {
            KR_WARN_QUERY_FAILED(DBTable_Campaign_Listing());
            return false;
        }
        info.SetInt(DBColumn_Campaign_idCampaign_Listing_13(), 0);
        info.SetInt(DBColumn_Championship_iCurrentDay_8(), 0);
        info.SetInt(DBColumn_Championship_iCurrentSeason_9(), 0);
        info.SetInt(DBColumn_Championship_iTeamCash_10(), user.GetInt(DBColumn_iCash_9()));
        info.SetInt(DBColumn_Championship_iTeamPopularity_12(), user.GetInt(DBColumn_iPopularity_8()));
        info.SetInt(DBColumn_Championship_iTeamValue_11(), user.GetInt(DBColumn_iValue_7()));
        info.SetInt(DBColumn_Campaign_iTeamPrestige_15(), prestige);
        CQueryContext context;
        if (!CQuery::UpdateRow(DBTABLE_SavedGameInfo, database, info, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        if (!championship->GetRankedTeams(&played)) {
            failure = "Can't get playing teams list";
            return false;
        }
        if (!ResetSuspendedPlayers()) {
            failure = "Reset suspended players state failed";
            return false;
        }
        return true;
    });
    if (!done) return failure ? fail(failure) : false;
    m_vecPlayedTeams.insert(m_vecPlayedTeams.begin(), played.begin(), played.end());
    return true;
}

bool CManagerCampaign::ProcessToNextPeriod() {
    CDatabase* database = GetDatabase();
    int32_t period = 0;
    if (!IsManagerDatabaseLoaded(database) ||
        !CQuery::SelectIntById(DBTable_SavedGameInfo(), database, DBColumn_Campaign_iCurrentPeriod_16(), 1, &period)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    m_vecPlayedTeams.clear();
    ++period;
    bool newCycle = false;
    if (period > m_uiNbPeriods) {
        SDK_LOG(GetServices().m_pLog).WriteLine("Start of new cycle");
        period = 1;
        newCycle = true;
    }
    if (!CQuery::Update(DBTable_SavedGameInfo(), database, DBColumn_Campaign_iCurrentPeriod_16(), 1, period)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    if (newCycle) m_bSponsorsAllowed = false;
    m_bEndOfPeriod = false;
    m_bLastPeriod = false;
    if (!ResetChampionship()) SDK_LOG(GetServices().m_pLog).WriteLine("The championship tables were not emptied");
    return true;
}

bool CManagerCampaign::QuitCampaign() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Quit campaign");
    if (CManagerChampionship* championship = m_pManagers ? m_pManagers->GetManagerChampionship() : nullptr)
        championship->ResetState(true);
    if (CDatabase* database = GetDatabase()) database->Close();
    m_vecPlayedTeams.clear();
    m_bSimulatingChampionships = false;
    return true;
}

bool CManagerCampaign::CheckAndFixIntegrity(int32_t* chosen) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Campaign: Check and fix integrity");
    CDatabase* database = GetDatabase();
    if (!IsManagerDatabaseLoaded(database)) {
        SDK_LOG(log).WriteLine("DB not loaded");
        return false;
    }
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) {
        SDK_LOG(log).WriteLine("Can't get SavedGameInfo");
        return false;
    }
    if (info.GetInt(DBColumn_Championship_iCurrentSeason_9()) <= 1) return true;
    SDK_LOG(log).WriteLine("Invalid season number: Didn't end properly?");
    if (!ProcessEndOfPeriod()) {
        SDK_LOG(log).WriteLine("Process end of period failed");
        return false;
    }
    if (!ProcessToNextPeriod()) {
        SDK_LOG(log).WriteLine("Process to next period failed");
        return false;
    }
    if (chosen) *chosen = 0;
    return true;
}

} // namespace KR
