#include "game/Manager/ManagerChampionship.h"

#include "game/DB/DBRow.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerRules.h"
#include "game/Manager/ManagerRows.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"

namespace KR {

CManagerChampionship::CManagerChampionship() {
    ResetState(true);
    RegisterScriptCommands();
}

CManagerChampionship::~CManagerChampionship() { UnregisterScriptCommands(); }

CTeamStaffTable::CTeamStaffTable() {
    for (const int32_t kind : {1, 2, 3, 11, 12, 13}) {
        m_mapEdited[kind] = 0;
        m_mapKept[kind] = 0;
        m_mapOwned[kind] = 0;
        m_mapMaximum[kind] = 0;
    }
}

bool CManagerChampionship::ReadRecruitmentSettings(const Sdk::CDataTree& node, CRecruitmentSettings& settings) {
    settings.m_RangeNbPlayers = node.GetRange("AI/Recruitment/RangeNbPlayers");
    settings.m_iMaxPriceModifier = node.GetChildInt("AI/Recruitment/MaxPriceModifier", 0);
    settings.m_fExperiencedMinAgeingPercentage =
        node.GetChildFloat("AI/Recruitment/ExperiencedPlayer/MinAgeingPercentage", 0.0f);
    settings.m_iRookieMaxPrice = node.GetChildInt("AI/Recruitment/RookiePlayer/MaxPrice", 0);
    settings.m_uRookieMinNbPlayers =
        static_cast<uint8_t>(node.GetChildUInt("AI/Recruitment/RookiePlayer/MinNbPlayers", 0));
    settings.m_vecRosterWeights.clear();

    const Sdk::CDataTree* purchase = node.FindChild("AI/Recruitment/NextPurchase");
    if (!purchase) return false;
    const size_t count = purchase->CountChildren("RosterWeight");
    for (size_t i = 0; i < count; ++i) {
        const Sdk::CDataTree* entry = purchase->FindChild("RosterWeight", static_cast<int>(i));
        if (!entry || !entry->HasChild("NbPlayers")) return false;
        CRosterWeight weight;
        weight.m_uNbPlayers = static_cast<uint8_t>(entry->GetChildUInt("NbPlayers", 0));
        weight.m_uRookiePlayer = entry->GetChildUInt("RookiePlayer", 0);
        weight.m_uSkilledPlayer = entry->GetChildUInt("SkilledPlayer", 0);
        weight.m_uCheerleader = entry->GetChildUInt("Cheerleader", 0);
        weight.m_uReroll = entry->GetChildUInt("Reroll", 0);
        weight.m_uApothecary = entry->GetChildUInt("Apothecary", 0);
        settings.m_vecRosterWeights.push_back(weight);
    }
    return true;
}

bool CManagerChampionship::Init(const Sdk::CDataTree* node) {
    if (!node) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    m_pDatabase = set ? set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) : nullptr;
    m_uiUserTeamStartingCash = node->GetChildUInt("UserTeamStartingCash", 0);
    m_uiTeamSeasonCash = node->GetChildUInt("TeamSeasonCash", 0);
    m_uiTeamValueThreshold = node->GetChildUInt("GroupGeneration/Championship/TeamValueThreshold", 0);
    m_pRecruitment = std::make_unique<CRecruitmentSettings>();
    if (!ReadRecruitmentSettings(*node, *m_pRecruitment)) return false;
    m_pTeamStaff = std::make_unique<CTeamStaffTable>();
    return true;
}

void CManagerChampionship::Release() {
    m_pRecruitment.reset();
    m_pTeamStaff.reset();
    m_pDatabase = nullptr;
}

bool CManagerChampionship::Step(float /*frameTime*/) { return true; }

bool CManagerChampionship::InitEndOfCup() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Init end of cup");
    return KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded");
}

bool CManagerChampionship::IsLoaded() const { return m_pDatabase && m_pDatabase->GetHandle() != nullptr; }

bool CManagerChampionship::LoadCurrentRules(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !IsManagerDatabaseLoaded(m_pDatabase)) return false;
    // A single match's team database has no rules of its own: the rules
    // manager's current rules stand for them.
    if (IsUserDatabase(kSingleMatchTeamDatabase)) {
        const CManagerRules* rules = m_pManagers ? m_pManagers->GetManagerRules() : nullptr;
        return rules && rules->InitRuleRow(row);
    }
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  *  FROM  Rule_Listing ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Rule_Listing());
        return false;
    }
    CQuery::FetchRow(query, row);  // an empty table leaves the row as it was
    return true;
}

namespace {

// One integer of the championship's "SavedGameInfo" row 1.
bool SelectSavedGameInfoInt(CDatabase* database, const CDBColumn& column, int32_t* value) {
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    if (CQuery::SelectIntById(DBTable_SavedGameInfo(), database, column, 1, value)) return true;
    KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
    return false;
}

} // namespace

int32_t CManagerChampionship::GetCurrentRuleType() const {
    int32_t value = -1;
    return SelectSavedGameInfoInt(m_pDatabase, DBColumn_Championship_idRule_Types_Current_7(), &value) ? value : -1;
}

uint8_t CManagerChampionship::GetCurrentDay() const {
    int32_t value = 0;
    return SelectSavedGameInfoInt(m_pDatabase, DBColumn_Championship_iCurrentDay_8(), &value)
               ? static_cast<uint8_t>(value)
               : 0;
}

uint32_t CManagerChampionship::GetCurrentSeason() const {
    int32_t value = 0;
    return SelectSavedGameInfoInt(m_pDatabase, DBColumn_Championship_iCurrentSeason_9(), &value)
               ? static_cast<uint32_t>(value)
               : 0;
}

void AddToPlayerStatistic(CDBRow& record, const CDBColumn& column, int32_t amount) {
    if (record.HasPosition(column.GetIndex())) record.SetInt(column, record.GetInt(column) + amount);
    const CDBColumn played = DBColumn_iMatchPlayed_2();
    if (record.HasPosition(played.GetIndex())) record.SetInt(played, 1);
}

} // namespace KR
