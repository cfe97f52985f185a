#include "game/Game/Match/ForcesAndWeaknesses.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/DB/Schema.h"
#include "game/Manager/MatchManagerTuning.h"

namespace KR {

namespace {

// Movement, strength, agility and armour sums of the first 11 players.
std::array<float, 4> SumMatchUpCharacteristics(const std::vector<CDBRow>& players) {
    std::array<float, 4> sums = {};
    const size_t count = std::min<size_t>(players.size(), 11);
    for (size_t i = 0; i < count; ++i) {
        const CDBRow& row = players[i];
        sums[0] += row.GetFloat(DBColumn_Characteristics_fMovementAllowance_13());
        sums[1] += row.GetFloat(DBColumn_Characteristics_fStrength_14());
        sums[2] += row.GetFloat(DBColumn_Characteristics_fAgility_15());
        sums[3] += row.GetFloat(DBColumn_Characteristics_fArmourValue_16());
    }
    return sums;
}

float DivideMatchUp(float value, uint32_t divisor) {
    return divisor ? value / static_cast<float>(divisor) : value;
}

float ClampMatchUp(float value, std::pair<float, float> range) {
    const float low = std::min(range.first, range.second);
    const float high = std::max(range.first, range.second);
    return std::clamp(value, low, high);
}

} // namespace

bool ComputeForcesAndWeaknesses(const std::vector<CDBRow>& own, const std::vector<CDBRow>& other,
                                const CForcesAndWeaknessesTuning* tuning, float* passRun, float* coolViolent,
                                float* slowFast) {
    if (!tuning || !passRun || !coolViolent || !slowFast) return false;
    const std::array<float, 4> a = SumMatchUpCharacteristics(own);
    const std::array<float, 4> b = SumMatchUpCharacteristics(other);
    const float movement = DivideMatchUp(a[0] - b[0], tuning->m_uMovementAllowanceDivisor);
    const float strength = DivideMatchUp(a[1] - b[1], tuning->m_uStrengthDivisor);
    const float agility = DivideMatchUp(a[2] - b[2], tuning->m_uAgilityDivisor);
    const float armour = DivideMatchUp(a[3] - b[3], tuning->m_uArmourValueDivisor);
    *passRun += agility - strength;
    *coolViolent += -(strength + armour);
    *slowFast += movement;
    *passRun = ClampMatchUp(DivideMatchUp(*passRun, tuning->m_uPassRunDivisor), tuning->m_PassRunClamp);
    *coolViolent = ClampMatchUp(DivideMatchUp(*coolViolent, tuning->m_uCoolViolentDivisor), tuning->m_CoolViolentClamp);
    *slowFast = ClampMatchUp(DivideMatchUp(*slowFast, tuning->m_uSlowFastDivisor), tuning->m_SlowFastClamp);
    return true;
}

} // namespace KR
