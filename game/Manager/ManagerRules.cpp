#include "game/Manager/ManagerRules.h"

#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerRules, "CManagerRules")

CManagerRules::CManagerRules() = default;
CManagerRules::~CManagerRules() = default;

namespace {

constexpr const char* kRulesRequiredKeys[] = {"MaxBalms",           "MaxRerolls",       "MaxPopularity",
                                              "MaxExperienceLevel", "ListMaxTeamValue", "Constraints"};

// A range "(min,max)" of the node, or the empty range when it is missing.
std::pair<int32_t, int32_t> ReadRulesRange(const Sdk::CDataTree& node, const char* path) {
    if (!node.HasChild(path)) return {1, 0};
    const Sdk::CIntPair range = node.GetChildRange(path);
    return {range.first, range.second};
}

} // namespace

bool CManagerRules::Init(const Sdk::CDataTree* node) {
    if (!HasAllConfigKeys(node, kRulesRequiredKeys)) return false;
    m_pConfig = std::make_unique<CRulesConfig>();
    CRulesConfig& config = *m_pConfig;
    auto cap = [node](const char* key) { return static_cast<uint8_t>(node->GetChildUInt(key, 0)); };
    config.m_uMaxBalms = cap("MaxBalms");
    config.m_uMaxRerolls = cap("MaxRerolls");
    config.m_uMaxPopularity = cap("MaxPopularity");
    config.m_uMaxPomPom = cap("MaxPomPom");
    config.m_uMaxExperienceLevel = cap("MaxExperienceLevel");
    config.m_vecMaxTeamValues = node->GetChildIntList("ListMaxTeamValue");
    config.m_vecWinnerPrizes = node->GetChildIntList("WinningPrice");
    config.m_vecRunnerUpPrizes = node->GetChildIntList("SecondPrice");
    config.m_SoloRangeNbTeams = ReadRulesRange(*node, "Constraints/Solo/RangeNbTeams");
    config.m_OnlineRangeNbTeams = ReadRulesRange(*node, "Constraints/GameCenter/RangeNbTeams");
    config.m_uMinNbTeamsPerGroup = node->GetChildUInt("Constraints/MinNbTeamsPerGroup", 0);

    const Sdk::CDataTree* constraints = node->FindChild("Constraints");
    for (const auto& child : constraints->GetChildren()) {
        if (!child->HasName("Team")) continue;
        const Sdk::CDataTree& team = *child;
        if (!team.HasChild("Nb")) return false;
        const uint32_t teams = team.GetChildUInt("Nb", 0);
        auto& groups = config.m_mapGroupConstraints[teams];
        config.m_mapPlayoffOnly[teams] = team.GetChildBool("CanPlayoffOnly", false);
        for (const auto& entry : team.GetChildren()) {
            if (!entry->HasName("Group")) continue;
            if (!entry->HasChild("Nb") || !entry->HasChild("ElimStart")) return false;
            groups[entry->GetChildUInt("Nb", 0)]["ElimStart"] = entry->GetChildUInt("ElimStart", 0);
        }
    }
    config.m_uNbTurns = static_cast<uint8_t>(constraints->GetChildUInt("TT/NbTurn", 0));
    config.m_vecClassicTurnDurations = constraints->GetChildIntList("TT/Classic/TurnDuration");
    config.m_vecBlitzTurnDurations = constraints->GetChildIntList("TT/Blitz/TurnDuration");
    config.m_vecMatchDurations = constraints->GetChildIntList("RT/MatchDuration");
    return true;
}

void CManagerRules::Release() { m_pConfig.reset(); }

uint8_t CManagerRules::GetBalms() const { return m_pConfig ? m_pConfig->m_uMaxBalms : 0; }
uint8_t CManagerRules::GetRerolls() const { return m_pConfig ? m_pConfig->m_uMaxRerolls : 0; }
uint8_t CManagerRules::GetPopularity() const { return m_pConfig ? m_pConfig->m_uMaxPopularity : 0; }
uint8_t CManagerRules::GetPomPom() const { return m_pConfig ? m_pConfig->m_uMaxPomPom : 0; }
uint8_t CManagerRules::GetExperience() const { return m_pConfig ? m_pConfig->m_uMaxExperienceLevel : 0; }
uint8_t CManagerRules::GetNbTurns() const { return m_pConfig ? m_pConfig->m_uNbTurns : 0; }
uint8_t CManagerRules::GetRuleFlag() const { return m_pConfig ? m_pConfig->m_uRuleFlag : 0; }

void CManagerRules::SetRuleFlag(uint8_t flag) {
    if (m_pConfig) m_pConfig->m_uRuleFlag = flag;
}

// ------------------------------------------------------------------ rule sets

bool CManagerRules::LoadRules(std::vector<CDBRow>* rows) const {
    if (!rows) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    if (!KR_CHECK_LOADED(main)) return false;
    return KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  Rule_Listing  ORDER  BY  idRule_Types  ASC ",
                             DBTable_Rule_Listing(), rows, DBColumnCount_Rule_Listing);
}

bool CManagerRules::LoadRuleTypes(std::vector<CDBRow>* rows) const {
    if (!KR_CHECK_OUTPUT(rows)) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    if (!KR_CHECK_LOADED(main)) return false;
    return KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  Rule_Types ", DBTable_Rule_Types(), rows,
                             DBColumnCount_Rule_Types);
}

bool CManagerRules::InitRuleRow(CDBRow* row) const {
    if (!row) return false;
    for (Sdk::CAny& value : *row) value.SetInt32(0);
    if (row->size() < static_cast<size_t>(DBColumnCount_Rule_Listing)) return true;
    (*row)[DBColumn_Max_iPopularity_31().GetIndex()].SetUInt8(GetPopularity());
    (*row)[DBColumn_Max_iBalms_29().GetIndex()].SetUInt8(GetBalms());
    (*row)[DBColumn_Max_iCheerleaders_28().GetIndex()].SetUInt8(GetPomPom());
    (*row)[DBColumn_Max_iRerolls_30().GetIndex()].SetUInt8(GetRerolls());
    (*row)[DBColumn_Max_iExperienceLevel_32().GetIndex()].SetUInt8(GetExperience());
    (*row)[DBColumn_bEquipment_34().GetIndex()].SetBool(true);
    return true;
}

bool CManagerRules::SaveRules(CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    // A user-made rule set is always set 1, shown by its own name.
    row.SetInt(DBColumn_ID_0(), 1);
    row.SetInt(DBColumn_idStringsLocalized_2(), 0);
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Rule_Listing, database, row, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Rule_Listing());
    return false;
}

bool CManagerRules::SaveNewRules(CDBRow& row) const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* save = set ? set->GetUser(CDatabaseSet::USER_RULES) : nullptr;
    if (!KR_CHECK_LOADED_WITH(save, "No rule loaded")) return false;
    return RunManagerTransaction(save, [&] {
        if (!SaveRules(row, save)) return false;
        CDBRow information(DBColumnCount_SavedGameInfo);
        information[DBColumn_strVersion_3().GetIndex()].SetString(GetLatestVersion().ToString());
        information[DBColumn_strName_1().GetIndex()] = row[DBColumn_strName_4().GetIndex()];
        if (CQuery::InsertRow(DBTable_SavedGameInfo(), save, information, true, nullptr)) return true;
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    });
}

// ------------------------------------------------------------------ lists

bool CManagerRules::GetListMaxTeamValue(std::vector<int32_t>* values) const {
    if (!KR_CHECK_OUTPUT(values)) return false;
    *values = m_pConfig ? m_pConfig->m_vecMaxTeamValues : std::vector<int32_t>();
    return true;
}

bool CManagerRules::GetMatchDurations(std::vector<int32_t>* values) const {
    if (!KR_CHECK_OUTPUT(values)) return false;
    *values = m_pConfig ? m_pConfig->m_vecMatchDurations : std::vector<int32_t>();
    return true;
}

bool CManagerRules::GetTurnDurations(bool blitz, std::vector<int32_t>* values) const {
    if (!KR_CHECK_OUTPUT(values)) return false;
    if (!m_pConfig) {
        values->clear();
    } else {
        *values = blitz ? m_pConfig->m_vecBlitzTurnDurations : m_pConfig->m_vecClassicTurnDurations;
    }
    return true;
}

} // namespace KR
