// Small services of the match manager that the pre- and post-match menus,
// the match actors and the end-of-match processing use: comparisons of the
// two teams, the spiralling-expenses bracket, the match durations, players
// by number, inducement types, the match event log and two row orders.

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

namespace {

int32_t QueryTeamValue(const CMatchTeam& team) { return team.m_team.GetInt(DBColumn_iValue_7()); }

} // namespace

bool CManagerMatch::IsHomeTeamValueNotGreater() const {
    if (!m_pTeams) return false;
    return QueryTeamValue((*m_pTeams)[0]) <= QueryTeamValue((*m_pTeams)[1]);
}

int CManagerMatch::GetMostValuedSide() const {
    if (!m_pTeams) return 0;
    return QueryTeamValue((*m_pTeams)[1]) > QueryTeamValue((*m_pTeams)[0]) ? 1 : 0;
}

bool CManagerMatch::IsMostValuedSideTurn() const {
    if (!m_pTeams || (*m_pTeams)[0].m_ePlayerType != 0 || (*m_pTeams)[1].m_ePlayerType != 0) return false;
    return GetMostValuedSide() == m_iHigherValueTeam;
}

bool CManagerMatch::CanTeamAfford(int side, uint32_t amount) const {
    const CMatchTeam* team = GetTeam(side);
    if (!team) return false;
    return static_cast<uint32_t>(team->m_team.GetInt(DBColumn_iCash_9())) >= amount;
}

void CManagerMatch::GetSpirallingExpensesBracket(int side, int32_t* low, int32_t* high) const {
    const CMatchTeamResult* result = GetTeamData(side);
    if (!result || !low || !high) return;
    const int32_t value = result->m_team.GetInt(DBColumn_iValue_7());
    *low = 0;
    *high = 0;
    if (!m_pDebriefingSettings) return;
    const CMatchDebriefingTuning& tuning = *m_pDebriefingSettings;
    const int32_t maximum = static_cast<int32_t>(tuning.m_uSpirallingMaxValue);
    if (value >= maximum) {
        *low = maximum;
        *high = maximum;
        return;
    }
    for (const CSpirallingExpensesBracket& bracket : tuning.m_vecSpirallingExpenses) {
        if (bracket.m_iMin <= value && value <= bracket.m_iMax) {
            *low = bracket.m_iMin;
            *high = bracket.m_iMax;
            return;
        }
    }
}

int CManagerMatch::GetRealTimeHalfDuration() const {
    if (m_rules.size() <= 37) return 0;
    return static_cast<int>(m_rules.GetValue(DBColumn_MatchDuration_iRT_37()).GetUInt32() / 2);
}

int CManagerMatch::GetTurnBasedDuration() const {
    if (m_rules.size() <= 38) return 0;
    return static_cast<int>(m_rules.GetValue(DBColumn_MatchDuration_iTT_38()).GetUInt32());
}

CMatchPlayerResult* CManagerMatch::FindResultPlayerByNumber(int side, uint8_t number) const {
    CMatchTeamResult* result = GetTeamData(side);
    if (!result) return nullptr;
    for (CMatchPlayerResult& player : result->m_players)
        if (player.m_player.GetValue(DBColumn_iNumber_12()).GetUInt32() == number) return &player;
    return nullptr;
}

bool CManagerMatch::LoadInducementTypes(int32_t inducementId, std::vector<CDBRow>* rows) const {
    if (!rows) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    CDatabase* main = GetServices().m_pDatabaseSet ? GetServices().m_pDatabaseSet->GetMain() : nullptr;
    const std::string statement = " SELECT  *  FROM  " + DBTable_Inducement_Types() +
                                  "  WHERE  ID  IN  (  SELECT  " + DBTable_Inducements() +
                                  ".idInducement_Types  FROM  " + DBTable_Inducements() + "  WHERE  ID  =  " +
                                  std::to_string(inducementId) + "  ) ";
    Sdk::CDatabaseQuery query;
    if (!main || !main->IsLoaded() || !query.Open(main, statement)) {
        SDK_WARNING("Query FAILED on TABLE " + DBTable_Inducement_Types());
        return false;
    }
    CDBRow row(static_cast<size_t>(query.GetStatement()->GetColumnCount()));
    while (query.FetchRow(&row)) rows->push_back(row);
    return true;
}

void CManagerMatch::AddMatchEvent(int32_t kind, const IMatchCharacter* actor, const IMatchCharacter* other,
                                  int32_t time) {
    AppendMatchEvent(kind, actor ? actor->GetNumber() : 0, actor ? actor->GetTeamIndex() : 0,
                     other ? other->GetNumber() : 0, other ? other->GetTeamIndex() : 0, time);
}

void CManagerMatch::AppendMatchEvent(int32_t kind, uint8_t actorNumber, int32_t actorSide, uint8_t otherNumber,
                                     int32_t otherSide, int32_t time) {
    m_matchEvents.push_back(CMatchEvent{kind, actorNumber, actorSide, otherNumber, otherSide, time});
}

bool CompareRowsByPriceDescending(const CDBRow* a, const CDBRow* b) {
    return a->GetInt(DBColumn_iPrice_11()) > b->GetInt(DBColumn_iPrice_11());
}

bool CompareRowsByNumber(const CDBRow* a, const CDBRow* b) {
    return a->GetInt(DBColumn_iNumber_12()) < b->GetInt(DBColumn_iNumber_12());
}

} // namespace KR
