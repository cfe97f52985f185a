#include "game/Manager/ManagerSponsor.h"

#include <cmath>

#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

CManagerSponsor::CManagerSponsor() = default;
CManagerSponsor::~CManagerSponsor() = default;

namespace {

std::vector<uint8_t> ReadSponsorByteList(const Sdk::CDataTree& node, const char* key) {
    std::vector<uint8_t> bytes;
    if (const Sdk::CDataTree* child = node.FindChild(key)) child->GetValue().GetByteVector(bytes);
    return bytes;
}

std::list<int32_t> ReadSponsorIntList(const Sdk::CDataTree& node, const char* key) {
    std::list<int32_t> values;
    if (const Sdk::CDataTree* child = node.FindChild(key)) child->GetValue().GetIntList(values);
    return values;
}

} // namespace

const std::vector<const char*>& CManagerSponsor::GetRequiredKeys() {
    static const std::vector<const char*> keys = {
        "DefaultRelationship",
        "RangeRelationship",
        "Budget/RelationshipMultiplier",
        "Budget/AddCash",
        "Objectives/StatisticRanking/ValuePerRanking",
        "AI/Objectives/NbMatchsToWin/Percentage",
        "AI/Objectives/Popularity/MinRequired",
        "AI/Objectives/StatisticsRanking/Nb",
    };
    return keys;
}

bool CManagerSponsor::CheckConfiguration(const Sdk::CDataTree* node) {
    return HasAllConfigKeys(node, GetRequiredKeys());
}

bool CManagerSponsor::Init(const Sdk::CDataTree* node) {
    if (!CheckConfiguration(node)) return false;
    auto config = std::make_unique<CSponsorConfig>();
    config->m_uiDefaultRelationship = static_cast<uint8_t>(node->GetChildUInt("DefaultRelationship", 0));
    config->m_RangeRelationship = node->GetRange("RangeRelationship");
    config->m_winRatioPercentages = ReadSponsorIntList(*node, "Objectives/WinRatio/PercentageList");
    config->m_uiNbMaxStatisticRankings =
        static_cast<uint8_t>(node->GetChildUInt("Objectives/StatisticRanking/NbMax", 0));
    config->m_uiValuePerRanking = node->GetChildUInt("Objectives/StatisticRanking/ValuePerRanking", 0);
    config->m_uiRelationshipMultiplier = node->GetChildUInt("Budget/RelationshipMultiplier", 0);
    config->m_uiAddCash = node->GetChildUInt("Budget/AddCash", 0);
    config->m_aiMatchsToWinPercentages = ReadSponsorByteList(*node, "AI/Objectives/NbMatchsToWin/Percentage");
    config->m_aiMinPopularity = ReadSponsorByteList(*node, "AI/Objectives/Popularity/MinRequired");
    config->m_aiNbStatisticRankings = ReadSponsorByteList(*node, "AI/Objectives/StatisticsRanking/Nb");
    m_pConfig = std::move(config);
    return true;
}

void CManagerSponsor::Release() {
    m_current = CSponsorRecord();
    m_pConfig.reset();
}

CDatabase* CManagerSponsor::GetMainDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetMain() : nullptr;
}

bool CManagerSponsor::GetTeamSponsor(const int32_t& teamId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Team_Sponsors  WHERE  idTeam_Listing  =  " +
                                            ToText(teamId) + " ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Sponsors());
        return false;
    }
    if (CQuery::FetchRow(query, row)) return true;
    query.Close();
    const bool championship = m_pChampionship && m_pChampionship->GetDatabase() == database;
    if (!championship || row->size() < DBColumnCount_Team_Sponsors) return true;
    row->SetInt(DBColumn_idTeam_Listing_2(), teamId);
    (*row)[3] = Sdk::CAny(int32_t(m_pConfig ? m_pConfig->m_uiDefaultRelationship : 0));
    row->SetInt(DBColumn_idSponsor_Objectives_7(), 6);
    int32_t newId = 0;
    if (!CQuery::InsertRow(DBTable_Team_Sponsors(), database, *row, true, &newId)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Sponsors());
        return false;
    }
    (*row)[0] = Sdk::CAny(newId);
    return true;
}

bool CManagerSponsor::GetSponsorObjectives(const int32_t& teamId, CDatabase* database,
                                           std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    CDatabase* championship = m_pChampionship ? m_pChampionship->GetDatabase() : nullptr;
    if (!KR_CHECK_LOADED_WITH(championship, "No championship loaded")) return false;
    Sdk::CDatabaseQuery query(GetMainDatabase(),
                              " SELECT  *  FROM  Sponsor_Objectives  ORDER  BY  iObjectiveValue  DESC ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Sponsor_Objectives());
        return false;
    }
    CDBRow objective(DBColumnCount_Sponsor_Objectives);
    while (CQuery::FetchRow(query, &objective)) {
        const int32_t target = objective[3].GetInt32();
        switch (objective[0].GetInt32()) {
        case 2: {
            CDBRow rules(DBColumnCount_Rule_Listing);
            if (!m_pChampionship->LoadCurrentRules(&rules)) return false;
            uint8_t teams = 0;
            rules[6].GetUInt8(teams);
            objective[3] = Sdk::CAny(static_cast<int32_t>(int64_t(target) * teams / 100));
            break;
        }
        case 4: {
            CDBRow team(DBColumnCount_Team_Listing);
            if (!m_pTeams || !m_pTeams->LoadTeamById(teamId, database, &team)) return false;
            const int64_t value = team[7].GetInt32();
            objective[3] = Sdk::CAny(static_cast<int32_t>(value + value * target / 100));
            break;
        }
        default: break;
        }
        list->push_back(objective);
        objective = CDBRow(DBColumnCount_Sponsor_Objectives);
    }
    return true;
}

bool CManagerSponsor::GetSponsorNames(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(GetMainDatabase(), " SELECT  *  FROM  Sponsor_Names ", DBTable_Sponsor_Names(), list,
                             DBColumnCount_Sponsor_Names);
}

int32_t CManagerSponsor::ComputeAmount(float percent) const {
    const float ratio = percent / 100.0f;
    const double amount = static_cast<double>(ratio) * m_current.m_uMultiplier + m_current.m_uBase;
    return static_cast<int32_t>(std::trunc(amount / 1000.0)) * 1000;
}

int32_t CManagerSponsor::ComputeBudget(int32_t relationship) const {
    if (!m_pConfig) return 0;
    const float ratio = static_cast<float>(relationship) / 100.0f;
    const double amount = static_cast<double>(m_pConfig->m_uiRelationshipMultiplier) * ratio + m_pConfig->m_uiAddCash;
    return static_cast<int32_t>(std::trunc(amount / 1000.0)) * 1000;
}

int32_t CManagerSponsor::ComputeObjectiveBudget(int32_t relationship, uint8_t winRatio, uint8_t firstPlaces,
                                                const int32_t& objectiveId) const {
    int32_t value = 0;
    if (!m_pConfig || !CQuery::SelectIntById(DBTable_Sponsor_Objectives(), GetMainDatabase(),
                                             DBColumn_iObjectiveValue_4(), objectiveId, &value)) {
        KR_WARN_QUERY_FAILED(DBTable_Sponsor_Objectives(), objectiveId);
        return 0;
    }
    const uint32_t points = firstPlaces * m_pConfig->m_uiValuePerRanking + static_cast<uint32_t>(value) + winRatio;
    const float share = static_cast<float>(points) / 340.0f;
    const double budget = static_cast<double>(static_cast<uint32_t>(ComputeBudget(relationship))) * share;
    return static_cast<int32_t>(std::trunc(budget / 1000.0)) * 1000;
}

bool CManagerSponsor::AssignObjective(CDBRow& sponsor, CDatabase* database, const CDBRow& objective) const {
    if (!KR_CHECK_LOADED(database)) return false;
    sponsor.SetInt(DBColumn_idSponsor_Objectives_7(), objective.GetInt(DBColumn_ID_0()));
    sponsor.SetInt(DBColumn_iObjective_8(), objective.GetInt(DBColumn_iObjective_3()));
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Team_Sponsors, database, sponsor, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Sponsors(), sponsor.GetInt(DBColumn_ID_0()));
    return false;
}

} // namespace KR
