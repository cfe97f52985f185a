// The championship manager's reset and save, the accessors of the rules and
// the user's team, and the season upkeep (new season's generation list,
// purge of dead players and old seasons).

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerRules.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/NameGenerator.h"
#include "game/UserData/Saves.h"

namespace KR {

static_assert(CManagerChampionship::kChampionshipDatabase == 1 && CManagerChampionship::kCustomRaceDatabase == 3 &&
                  CManagerChampionship::kSingleMatchTeamDatabase == 4 &&
                  CManagerChampionship::kOnlineTeamDatabase == 6 && CManagerChampionship::kCampaignDatabase == 7 &&
                  CManagerChampionship::kStoryCopySave == 10,
              "the championship's database roles follow the user-database numbering");

CDatabase* CManagerChampionship::GetUserDatabase(int user) const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetUser(user) : nullptr;
}

bool CManagerChampionship::IsUserDatabase(int user) const {
    return m_pDatabase != nullptr && m_pDatabase == GetUserDatabase(user);
}

void CManagerChampionship::ResetState(bool reopen) {
    m_bNewChampionship = false;
    m_bInitEndOfDay = m_bInitEndOfPhase = m_bInitEndOfSeason = m_bInitStartOfPhase = false;
    m_bEndOfDay = m_bStartOfPhase = m_bEndOfPhase = m_bEndOfSeason = m_bForceEndOfSeason = false;
    m_bBuyExperiencedPlayers = m_bSponsorsPending = m_bContractsPending = false;
    m_bGenerateSponsors = m_bGenerateGroups = m_bGenerateCalendar = m_bInsertData = false;
    m_bUserTeamInRunning = false;
    // Result 3 survives a reset: the end-of-season menus read it afterwards.
    m_abSeasonResult[0] = m_abSeasonResult[1] = m_abSeasonResult[2] = m_abSeasonResult[4] = false;
    DeleteCaches();
    m_iNbGenerationPlayerTypes = 0;
    if (m_pTeamStaff) m_pTeamStaff->m_bStale = true;
    if (m_pDatabase) {
        if (!reopen) return;
        m_pDatabase->Close();
    }
    if (!reopen) return;
    m_pDatabase = GetUserDatabase(kChampionshipDatabase);
    if (CNameGenerator* names = m_pManagers ? m_pManagers->GetNameGenerator() : nullptr) {
        const CDatabaseSet* set = GetServices().m_pDatabaseSet;
        if (set && set->GetMain()) names->InitOnDatabase(set->GetMain());
    }
}

bool CManagerChampionship::UpdateSavedGameInfo() {
    if (!IsLoaded()) return false;
    CDBRow team(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&team)) return false;
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!CQuery::SelectById(DBTable_SavedGameInfo(), m_pDatabase, 1, &info)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    if (m_pTeamStaff && !m_pTeamStaff->m_bStale) {
        CTeamStaffTable& staff = *m_pTeamStaff;
        team.SetInt(DBColumn_iBalms_11(), staff.GetValue(1));
        team.SetInt(DBColumn_iRerolls_13(), staff.GetValue(12));
        team.SetInt(DBColumn_iCheerleaders_10(), staff.GetValue(3));
        team.SetInt(DBColumn_iPopularity_8(), staff.GetValue(2));
        team.SetInt(DBColumn_bApothecary_12(), staff.GetValue(11));
        team.SetInt(DBColumn_iAssistantCoaches_19(), staff.GetValue(13));
    }
    CQueryContext context;
    if (!CQuery::UpdateRow(DBTABLE_Team_Listing, m_pDatabase, team, DBColumn_ID_0(), context)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
        return false;
    }
    info.SetInt(DBColumn_Championship_iTeamCash_10(), team.GetInt(DBColumn_iCash_9()));
    info.SetInt(DBColumn_Championship_iTeamPopularity_12(), team.GetInt(DBColumn_iPopularity_8()));
    info.SetInt(DBColumn_Championship_iTeamValue_11(), team.GetInt(DBColumn_iValue_7()));
    info.SetString(DBColumn_Championship_strTeamName_5(), team.GetValueAsString(1));
    if (const CManagerGameLink* game = GetServices().m_pGame; game && game->IsStoryPlaying()) {
        std::string name, context;
        if (game->GetStoryInfo(name, context)) {
            info.SetString(DBColumn_Story_strName_28(), name);
            info.SetString(DBColumn_Story_strContext_29(), context);
        }
    }
    CQueryContext infoContext;
    if (!CQuery::UpdateRow(DBTABLE_SavedGameInfo, m_pDatabase, info, DBColumn_ID_0(), infoContext)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    return true;
}

bool CManagerChampionship::SaveChampionship() {
    SDK_LOG(GetServices().m_pLog).Printf("Save championship");
    if (!IsLoaded() || !UpdateSavedGameInfo()) return false;
    if (IsUserDatabase(kOnlineTeamDatabase)) return true;
    int kind = -1;
    if (IsUserDatabase(kChampionshipDatabase)) kind = kChampionshipDatabase;
    else if (IsUserDatabase(kCampaignDatabase)) kind = kCampaignDatabase;
    if (kind < 0) return true;
    CSaves* saves = GetServices().m_pSaves;
    if (const CManagerGameLink* game = GetServices().m_pGame; game && game->IsStoryPlaying()) {
        const std::string coach = game->GetStoryVariable("CoachName");
        std::string path;
        if (!saves || !saves->GetSaveFileName(kStoryCopySave, coach, path)) return false;
        return Sdk::CopyFileChecked(m_pDatabase->GetFileName(), path, false);
    }
    return saves && saves->CommitWorkFile(kind);
}

int32_t CManagerChampionship::GetDifficultyLevel() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return 2;
    int32_t value = 2;
    if (CQuery::SelectIntById(DBTable_SavedGameInfo(), m_pDatabase, DBColumn_Match_idDifficultyLevels_18(), 1,
                              &value))
        return value;
    KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
    return 2;
}

uint8_t CManagerChampionship::GetNbDaysOfPhase(const CDBRow& rules, int32_t kind) {
    switch (kind) {
    case 1: return static_cast<uint8_t>(rules.GetInt(DBColumn_Championship_iNbMatchsPerGroup_9()));
    case 2: return static_cast<uint8_t>(rules.GetInt(DBColumn_Cup_iNbMatchsPerGroup_11()));
    case 4: {
        int32_t level = rules.GetInt(DBColumn_Playoff_iStartingLevel_12());
        uint8_t rounds = 1;
        while (level > 1) {
            level /= 2;
            ++rounds;
        }
        return rounds;
    }
    default: return 0;
    }
}

uint8_t CManagerChampionship::GetNbDaysOfPhaseKind(int32_t kind) const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return 0;
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return 0;
    return GetNbDaysOfPhase(rules, kind);
}

uint8_t CManagerChampionship::GetNbDaysOfCurrentPhase() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return 0;
    return GetNbDaysOfPhaseKind(GetCurrentRuleType());
}

bool CManagerChampionship::AddTrophy(const CDBRow& row) const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    if (CQuery::InsertRow(DBTable_Trophy_Listing(), m_pDatabase, row, true, nullptr)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Trophy_Listing());
    return false;
}

namespace {

// The team's career statistics row ("iMatchPlayed" read by the callers).
bool ReadChampionshipTeamStatistics(const CManager* managers, CDatabase* database, int32_t team, CDBRow* row) {
    const CManagerStatistics* statistics = managers ? managers->GetManagerStatistics() : nullptr;
    return statistics && statistics->GetTeamStatistics(team, database, row);
}

} // namespace

int32_t CManagerChampionship::GetTeamRerollPrice(const CDBRow& team) const {
    const int32_t id = team.GetInt(DBColumn_ID_0());
    const int32_t race = team.GetInt(DBColumn_idRaces_2());
    CDBRow statistics(DBColumnCount_Statistics_Teams);
    if (!ReadChampionshipTeamStatistics(m_pManagers, m_pDatabase, id, &statistics)) return 0;
    const CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    const int32_t price = races ? races->GetRerollPrice(race, m_pDatabase) : 0;
    return statistics.GetInt(DBColumn_iMatchPlayed_2()) != 0 ? price * 2 : price;
}

uint8_t CManagerChampionship::GetMaxPopularity() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return 0;
    CDBRow team(DBColumnCount_Team_Listing), rules(DBColumnCount_Rule_Listing);
    CDBRow statistics(DBColumnCount_Statistics_Teams);
    if (!LoadCurrentChampionship(&team) || !LoadCurrentRules(&rules) ||
        !ReadChampionshipTeamStatistics(m_pManagers, m_pDatabase, team.GetInt(DBColumn_ID_0()), &statistics))
        return 0;
    if (statistics.GetInt(DBColumn_iMatchPlayed_2()) == 0) return 9;
    return static_cast<uint8_t>(rules.GetInt(DBColumn_Max_iPopularity_31()));
}

bool CManagerChampionship::HasPlayerTeamNeverPlayed() const {
    if (!IsLoaded()) return false;
    CDBRow team(DBColumnCount_Team_Listing), statistics(DBColumnCount_Statistics_Teams);
    return LoadCurrentChampionship(&team) &&
           ReadChampionshipTeamStatistics(m_pManagers, m_pDatabase, team.GetInt(DBColumn_ID_0()), &statistics) &&
           statistics.GetInt(DBColumn_iMatchPlayed_2()) == 0;
}

bool CManagerChampionship::HasPlayerTeamBye() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CDBRow team(DBColumnCount_Team_Listing), match(DBColumnCount_Calendar);
    if (!LoadCurrentChampionship(&team)) return false;
    const int32_t id = team.GetInt(DBColumn_ID_0());
    return GetTeamMatchOfDay(id, &match) && match.GetInt(DBColumn_idTeam_Listing_Home_2()) == id &&
           match.GetInt(DBColumn_idTeam_Listing_Away_1()) == 0;
}

bool CManagerChampionship::SelectGenerationPlayerTypes(std::vector<std::pair<int32_t, int32_t>>* list,
                                                       int32_t team) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    const uint32_t season = GetCurrentSeason();
    const int32_t ruleType = GetCurrentRuleType();
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const int32_t perType =
        characters && characters->GetGeneration() ? characters->GetGeneration()->m_uiExperiencedPerType : 0;
    std::string statement =
        " SELECT  Player_Types.ID ,  sum( bGenerated )  AS  NbGenerated  FROM  Player_Types  LEFT  OUTER  JOIN  "
        "Player_Listing  ON  Player_Listing.idPlayer_Types  =  Player_Types.ID  WHERE  Player_Types.idRaces  IN  ( "
        "SELECT  Team_Listing.idRaces  FROM  Team_Listing  WHERE  Team_Listing.ID  IN  ( SELECT  DISTINCT  "
        "Team_Rankings.idTeam_Listing  FROM  Team_Rankings  WHERE  Team_Rankings.iSeason  =  " +
        ToText(static_cast<int32_t>(season)) + "  AND  Team_Rankings.idRule_Types  =  " + ToText(ruleType);
    if (team != 0) statement += "  AND  Team_Rankings.idTeam_Listing  =  " + ToText(team);
    statement += " ) )  AND  Player_Types.DATA_CONSTANT  NOT  LIKE  '%AllStar%'  GROUP  BY  Player_Types.ID  "
                 "HAVING  NbGenerated  <  " +
                 ToText(perType) + "  OR  NbGenerated  =  '' ";
    Sdk::CDatabaseQuery query(m_pDatabase, statement);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types());
        return false;
    }
    while (query.Step()) {
        int32_t type = 0, count = 0;
        query.GetColumnInt(0, type);
        query.GetColumnInt(1, count);
        list->emplace_back(type, count);
    }
    return true;
}

bool CManagerChampionship::PurgeDatabase() {
    if (!IsLoaded()) return false;
    const std::string season = ToText(static_cast<int32_t>(GetCurrentSeason()));
    const char* const deadPlayers[] = {
        "DELETE FROM Player_Skills             WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE "
        "bDead = 1)",
        "DELETE FROM Player_Casualties         WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE "
        "bDead = 1)",
        "DELETE FROM Statistics_Players        WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE "
        "bDead = 1)",
        "DELETE FROM Statistics_Season_Players WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE "
        "bDead = 1)",
        "DELETE FROM Player_Listing            WHERE bDead = 1",
    };
    const std::string oldSeasons[] = {
        "DELETE FROM Team_Rankings             WHERE iSeason < " + season,
        "DELETE FROM Calendar                  WHERE Championship_iSeason < " + season,
        "DELETE FROM Statistics_Season_Players WHERE iSeason < " + season,
        "DELETE FROM Statistics_Season_Teams   WHERE iSeason < " + season,
    };
    // All deletions or none: a player's rows never outlive him halfway.
    const bool purged = RunManagerTransaction(m_pDatabase, [&]() {
        for (const char* statement : deadPlayers)
            if (!m_pDatabase->ExecuteDML(statement)) return false;
        for (const std::string& statement : oldSeasons)
            if (!m_pDatabase->ExecuteDML(statement)) return false;
        return true;
    });
    if (!purged) return false;
    m_pDatabase->ExecuteDML("VACUUM;");
    return true;
}

} // namespace KR
