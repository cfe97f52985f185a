// The team manager's roster and money: player counts, free shirt numbers,
// the race name, the treasury, hiring and firing, the team value (stored and
// computed in one statement) and the buyable items.

#include <utility>
#include <vector>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

namespace {

// The first column of the first row of a count statement; false when the
// statement cannot run or yields no row.
bool QueryTeamCount(CDatabase* database, const std::string& statement, uint32_t* count) {
    Sdk::CDatabaseQuery query(database, statement);
    int32_t value = 0;
    if (!query.IsOpen() || !query.Step() || !query.GetColumnInt(0, value)) return false;
    *count = static_cast<uint32_t>(value);
    return true;
}

} // namespace

// ------------------------------------------------------------------ counts and look-ups

uint32_t CManagerTeam::CountTeamPlayers(const int& teamId, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return 0;
    uint32_t count = 0;
    if (QueryTeamCount(database, " SELECT  COUNT ( ID )  FROM  Player_Listing  WHERE  idTeam_Listing  =  " +
                                     ToText(int32_t(teamId)) + " ",
                       &count))
        return count;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing());
    return 0;
}

uint32_t CManagerTeam::CountTeamPlayersOfType(const int& teamId, CDatabase* database, const int& playerTypeId) const {
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return 0;
    uint32_t count = 0;
    if (QueryTeamCount(database, " SELECT  COUNT ( ID )  FROM  Player_Listing  WHERE  idTeam_Listing  =  " +
                                     ToText(int32_t(teamId)) + "  AND  idPlayer_Types  =  " +
                                     ToText(int32_t(playerTypeId)) + " ",
                       &count))
        return count;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing());
    return 0;
}

bool CManagerTeam::GetFreePlayerNumber(const int& teamId, CDatabase* database, unsigned char* number) const {
    if (!KR_CHECK_OUTPUT(number) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  iNumber  FROM  Player_Listing  WHERE  idTeam_Listing  =  " +
                                            ToText(int32_t(teamId)) + "  ORDER BY  iNumber  ASC ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing());
        return false;
    }
    // Numbers as shirts show them (low 8 bits); a repeated or stored 0 takes nothing.
    std::vector<uint8_t> worn;
    while (query.Step()) {
        int32_t value = 0;
        query.GetColumnInt(0, value);
        worn.push_back(static_cast<uint8_t>(value));
    }
    const uint8_t free = GetLowestFreeNumber(std::move(worn));
    if (free == 0) {
        SDK_WARNING("No free shirt number in team " + ToText(int32_t(teamId)));
        return false;
    }
    *number = free;
    return true;
}

bool CManagerTeam::GetTeamRaceName(const int& teamId, CDatabase* database, std::string* name) const {
    if (!KR_CHECK_OUTPUT(name)) return false;
    if (!database) {
        SDK_WARNING("Invalid NULL database");
        return false;
    }
    Sdk::CDatabaseQuery query(database, " SELECT  idStrings_Localized  FROM  Races  ,  ( SELECT  idRaces  AS  RACEID  "
                                        "FROM  Team_Listing  WHERE  ID  =  " +
                                            ToText(int32_t(teamId)) + " )  WHERE  Races.ID  =  RACEID ");
    int32_t textId = 0;
    if (!query.IsOpen() || !query.Step() || !query.GetColumnInt(0, textId)) {
        KR_WARN_QUERY_FAILED(DBTable_Races());
        return false;
    }
    if (const CLocalize* texts = GetServices().m_pLocalize) texts->GetText(static_cast<uint32_t>(textId), *name);
    return true;
}

// ------------------------------------------------------------------ money and roster

bool CManagerTeam::SetTeamCash(const int& teamId, CDatabase* database, int cash) {
    if (!KR_CHECK_LOADED(database)) return false;
    // The first temporary team database keeps its treasury.
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    if (set && database == set->GetUser(CDatabaseSet::USER_TEAM_HOME)) {
        int32_t stored = 0;
        if (!CQuery::SelectIntById(DBTable_Team_Listing(), database, DBColumn_iCash_9(), teamId, &stored)) return false;
        cash = stored;
    }
    const int32_t value = cash;
    if (CQuery::Update(DBTable_Team_Listing(), database, DBColumn_iCash_9(), teamId, value)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
    return false;
}

bool CManagerTeam::AddPlayerToTeam(const int& teamId, CDatabase* database, unsigned char number,
                                   const int& playerId) {
    if (!KR_CHECK_LOADED(database)) return false;
    if (number == 0) return false;
    if (!m_pCharacters) {
        SDK_WARNING("No character manager");
        return false;
    }
    CDBRow player(DBColumnCount_Player_Listing);
    if (!m_pCharacters->LoadPlayerById(playerId, database, &player)) return false;
    player.SetInt(DBColumn_idTeam_Listing_4(), teamId);
    player.SetInt(DBColumn_idTeam_Listing_Previous_5(), 0);
    player.GetValue(DBColumn_iNumber_12()).SetUInt8(number);
    player.SetInt(DBColumn_bGenerated_39(), 0);
    // A fresh contract: every season of it remains.
    player.GetValue(DBColumn_Contract_iSeasonRemaining_29()) = player.GetValue(DBColumn_Contract_iDuration_28());
    return m_pCharacters->UpdatePlayer(player, database);
}

bool CManagerTeam::RemovePlayerFromTeam(const int& teamId, CDatabase* database, const int& playerId) {
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow player(DBColumnCount_Player_Listing);
    if (!CQuery::SelectById(DBTable_Player_Listing(), database, playerId, &player)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    }
    player.SetInt(DBColumn_idTeam_Listing_Previous_5(), teamId);
    player.SetInt(DBColumn_idTeam_Listing_4(), 0);
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Player_Listing, database, player, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return false;
}

bool CManagerTeam::UpdateTeamValue(const int& teamId, CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow team(DBColumnCount_Team_Listing);
    if (!LoadTeamById(teamId, database, &team)) return false;
    // A value that cannot be computed leaves the stored one alone.
    int32_t value = 0;
    if (!ComputeTeamValue(team, database, &value)) return false;
    // The value and the running championship's standing change together or not at all.
    return RunManagerTransaction(database, [&]() -> bool {
        if (!CQuery::Update(DBTable_Team_Listing(), database, DBColumn_iValue_7(), teamId, value)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
            return false;
        }
        if (!m_pChampionship || !m_pChampionship->IsLoaded()) return true;
        if (!m_pRankings) {
            SDK_WARNING("No ranking manager");
            return false;
        }
        CDBRow ranking(DBColumnCount_Team_Rankings);
        if (!m_pRankings->GetTeamRanking(teamId, database, m_pChampionship->GetCurrentRuleType(),
                                         static_cast<int32_t>(m_pChampionship->GetCurrentSeason()), &ranking))
            return false;
        ranking.GetValue(DBColumn_iTeamValue_10()).SetUInt32(static_cast<uint32_t>(value));
        return m_pRankings->SaveTeamRanking(ranking, database);
    });
}

// ------------------------------------------------------------------ value and items

int32_t CManagerTeam::ComputeTeamValue(const CDBRow& team, CDatabase* database) const {
    int32_t value = 0;
    return ComputeTeamValue(team, database, &value) ? value : 0;
}

bool CManagerTeam::ComputeTeamValue(const CDBRow& team, CDatabase* database, int32_t* value) const {
    if (!KR_CHECK_OUTPUT(value) || !KR_CHECK_LOADED(database)) return false;
    const int32_t teamId = team.GetInt(DBColumn_ID_0());
    const int32_t raceId = team.GetInt(DBColumn_idRaces_2());
    const int64_t rerollPrice = m_pRaces ? m_pRaces->GetRerollPrice(raceId, database) : 0;
    // Counts, prices and the divisor travel as numbers; the players stay in the database.
    const int64_t items = int64_t(team.GetInt(DBColumn_bApothecary_12())) * GetItemPrice(ITEM_APOTHECARY) +
                          int64_t(team.GetInt(DBColumn_iPopularity_8())) * GetItemPrice(ITEM_POPULARITY) +
                          int64_t(team.GetInt(DBColumn_iCheerleaders_10())) * GetItemPrice(ITEM_CHEERLEADERS) +
                          int64_t(team.GetInt(DBColumn_iAssistantCoaches_19())) * GetItemPrice(ITEM_ASSISTANT_COACHES) +
                          int64_t(team.GetInt(DBColumn_iRerolls_13())) * rerollPrice;
    const std::string fit = " FROM  Player_Listing  WHERE  idTeam_Listing  =  " + ToText(teamId) +
                            "  AND  iMatchSuspended  =  0  AND  bDead  =  0 ";
    const std::string statement = " SELECT  ( CASE  WHEN  ( SELECT  COUNT ( ID ) " + fit + " )  >  0  THEN  ( SELECT  "
                                  "SUM ( iValue ) " + fit + " )  ELSE  0  END )  +  ( " + std::to_string(items) +
                                  "  /  " + std::to_string(m_uiTeamValueDividor) +
                                  " )  FROM  Team_Listing  WHERE  Team_Listing.ID  =  " + ToText(teamId) + " ";
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen() || !query.Step()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
        return false;
    }
    int32_t result = 0;
    query.GetColumnInt(0, result);  // NULL (a divisor of 0) reads 0
    *value = result;
    return true;
}

bool CManagerTeam::SetTeamItemCount(const int& teamId, CDatabase* database, int32_t itemId, int32_t count) {
    if (!KR_CHECK_LOADED_WITH(database, "No database loaded")) return false;
    int position = 0;
    switch (itemId) {
    case ITEM_BALMS: position = 11; break;
    case ITEM_POPULARITY: position = 8; break;
    case ITEM_CHEERLEADERS: position = 10; break;
    case ITEM_APOTHECARY: position = 12; break;
    case ITEM_REROLLS: position = 13; break;
    default: return false;
    }
    if (CQuery::Update(DBTable_Team_Listing(), database, DBColumnAt_Team_Listing(position), teamId, count)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
    return false;
}

bool CManagerTeam::LoadBuyableItems(TRowList* list) const {
    if (!list) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    return KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  Team_BuyableItems ", DBTable_Team_BuyableItems(), list,
                             DBColumnCount_Team_BuyableItems);
}

} // namespace KR
