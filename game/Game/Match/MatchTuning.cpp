#include "game/Game/Match/MatchTuning.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

namespace {

uint8_t ReadByte(const Sdk::CDataTree& node, const char* key) {
    const Sdk::CDataTree* child = node.FindChild(key);
    if (!child) return 0;
    uint8_t value = 0;
    child->GetValue().GetUInt8(value);
    return value;
}

float ReadFloat(const Sdk::CDataTree& node, const char* key) {
    return node.GetChildFloat(key, 0.0f);
}

Sdk::CLog* TuningLog() {
    return GetMatchRulesHost().GetLog();
}

constexpr const char* kEventKeys[PUBLIC_EVENT_COUNT] = {
    "DeadValue", "InjuryValue", "TouchDownValue", "KOValue", "StunnedValue",
    "PassValue", "DodgeValue", "BlockValue", "CellValue",
};

const SThrowInPosition kDefaultThrowIns[] = {
    {-40.0f, -20.0f, 10.0f}, {-40.0f, 20.0f, 10.0f}, {0.0f, 40.0f, 10.0f},
    {0.0f, -40.0f, 10.0f}, {40.0f, -20.0f, 10.0f}, {40.0f, 20.0f, 10.0f},
};

} // namespace

bool CActionProbabilities::Load(const Sdk::CDataTree& node) {
    m_fBallKickoffModifier = ReadFloat(node, "BallKickoffModifier");
    m_fBallPublicModifier = ReadFloat(node, "BallPublicModifier");
    m_fBallPickModifier = ReadFloat(node, "BallPickModifier");
    m_fBallReboundModifier = ReadFloat(node, "BallReboundModifier");
    m_fBallInterceptionModifier = ReadFloat(node, "BallInterceptionModifier");
    m_fBallPerfectLaunchModifier = ReadFloat(node, "BallPerfectLaunchModifier");
    m_fBallScatterLaunchModifier = ReadFloat(node, "BallScatterLaunchModifier");
    m_fBallHandOffModifier = ReadFloat(node, "BallHandOffModifier");
    m_fTrippingUpModifier = ReadFloat(node, "TrippingUpModifier");
    m_fDodgingModifier = ReadFloat(node, "DodgingModifier");
    m_fStandUpProbability = ReadFloat(node, "StandUpProbability");
    m_fKOToReserveProbability = ReadFloat(node, "KOToReserveProbability");
    m_uChanceToFight = ReadByte(node, "ChanceToFight");
    m_uChanceToFightReduction = ReadByte(node, "ChanceToFightReduction");
    return true;
}

float CPublicPointsParameters::GetEventValue(int event) const {
    return (event >= 0 && event < PUBLIC_EVENT_COUNT) ? m_afEventValues[event] : 0.0f;
}

bool CPublicPointsParameters::Load(const Sdk::CDataTree& poolNode, bool realTime) {
    const char* flow = realTime ? "RT" : "TT";
    const Sdk::CDataTree* node = poolNode.FindChild(flow);
    if (!node) {
        SDK_LOG(TuningLog()).Printf("Match tuning: PublicPointsPool has no %s section", flow);
        return false;
    }
    m_fPublicPointsInit = ReadFloat(*node, "PublicPointsInit");
    m_fPublicPointsTotal = ReadFloat(*node, "PublicPointsTotal");
    m_fBoostMultiplier = ReadFloat(*node, "BoostMultiplier");
    for (int i = 0; i < PUBLIC_EVENT_COUNT; ++i) m_afEventValues[i] = ReadFloat(*node, kEventKeys[i]);
    return true;
}

bool CActionPointsParameters::Load(const Sdk::CDataTree& node) {
    m_uActionPointsTotal = ReadByte(node, "ActionPointsTotal");
    m_uOrderFixedValue = ReadByte(node, "OrderFixedValue");
    m_uCellValue = ReadByte(node, "CellValue");
    m_uThrowingValue = ReadByte(node, "ThrowingValue");
    m_uAttackValue = ReadByte(node, "AttackValue");
    m_uStandUpValue = ReadByte(node, "StandUpValue");
    m_uTurnoverValue = ReadByte(node, "TurnoverValue");
    m_iRegenOffsetMs = static_cast<int32_t>(ReadFloat(node, "RegenOffset") * 1000.0f);
    m_fRegenPerSec = ReadFloat(node, "RegenPerSec");
    return true;
}

bool CPublicThrowInsPositions::Load(const Sdk::CDataTree* node) {
    m_zero = SThrowInPosition();
    m_positions.clear();
    if (node) {
        for (const auto& child : node->GetChildren()) {
            if (child->GetValueString().empty()) continue;
            const Sdk::CFloat3 v = child->GetValueVector3();
            m_positions.push_back(SThrowInPosition{v.x, v.y, v.z});
        }
    }
    if (m_positions.empty()) m_positions.assign(std::begin(kDefaultThrowIns), std::end(kDefaultThrowIns));
    return true;
}

const SThrowInPosition& CPublicThrowInsPositions::GetNearest(const float position[2]) const {
    if (m_positions.empty()) return m_zero;
    const SThrowInPosition* best = &m_positions.front();
    float bestDistance = 0.0f;
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const float dx = m_positions[i].x - position[0];
        const float dy = m_positions[i].y - position[1];
        const float distance = dy * dy + dx * dx;
        if (i == 0 || distance < bestDistance) {
            bestDistance = distance;
            best = &m_positions[i];
        }
    }
    return *best;
}

bool SMatchTuningRecords::Load(const Sdk::CDataTree& matchNode, bool realTime) {
    const Sdk::CDataTree* probabilities = matchNode.FindDescendant("ActionProbabilities");
    if (!probabilities) {
        SDK_LOG(TuningLog()).WriteLine("Match tuning: no ActionProbabilities section");
        return false;
    }
    m_actionProbabilities.Load(*probabilities);

    const Sdk::CDataTree* pool = matchNode.FindChild("PublicPointsPool");
    if (!pool) {
        SDK_LOG(TuningLog()).WriteLine("Match tuning: no PublicPointsPool section");
        return false;
    }
    if (!m_publicPoints.Load(*pool, realTime)) return false;

    m_throwIns.Load(matchNode.FindChild("PublicThrowInsPositions"));

    if (realTime) {
        const Sdk::CDataTree* rt = matchNode.FindChild("RT");
        const Sdk::CDataTree* actionPoints = rt ? rt->FindDescendant("ActionPointsPool") : nullptr;
        if (!actionPoints) {
            SDK_LOG(TuningLog()).WriteLine("Match tuning: no RT//ActionPointsPool section");
            return false;
        }
        m_actionPoints.Load(*actionPoints);
    }
    return true;
}

} // namespace KR
