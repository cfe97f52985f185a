#include "game/Manager/ManagerSponsor.h"

#include <cmath>

#include "Sdk/Data/DataTree.h"

namespace KR {

CManagerSponsor::CManagerSponsor() = default;
CManagerSponsor::~CManagerSponsor() = default;

namespace {

std::vector<uint8_t> ReadSponsorByteList(const Sdk::CDataTree& node, const char* key) {
    std::vector<uint8_t> bytes;
    for (int32_t value : node.GetChildIntList(key)) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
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
    if (!node) return false;
    for (const char* key : GetRequiredKeys())
        if (!node->HasChild(key)) return false;
    return true;
}

bool CManagerSponsor::Init(const Sdk::CDataTree* node) {
    if (!CheckConfiguration(node)) return false;
    auto config = std::make_unique<CSponsorConfig>();
    config->m_uiDefaultRelationship = static_cast<uint8_t>(node->GetChildUInt("DefaultRelationship", 0));
    config->m_RangeRelationship = node->GetRange("RangeRelationship");
    config->m_winRatioPercentages = node->GetChildIntList("Objectives/WinRatio/PercentageList");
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

void CManagerSponsor::Release() { m_current = CSponsorRecord(); }

int32_t CManagerSponsor::ComputeAmount(float percent) const {
    const float ratio = percent / 100.0f;
    const double amount = static_cast<double>(ratio) * m_current.m_uMultiplier + m_current.m_uBase;
    return static_cast<int32_t>(std::trunc(amount / 1000.0)) * 1000;
}

} // namespace KR
