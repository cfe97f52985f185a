#include "game/Manager/ManagerRace.h"

#include <algorithm>

namespace KR {

namespace {

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The four races without an apothecary.
bool IsRaceWithoutApothecary(int raceId) { return IsOneOf(raceId, {10, 16, 17, 18}); }

} // namespace

CManagerRace::CManagerRace() = default;
CManagerRace::~CManagerRace() = default;

bool CManagerRace::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerRace::Release() {}

bool CManagerRace::CanHaveApothecary(int raceId) { return !IsRaceWithoutApothecary(raceId); }

bool CManagerRace::IsSkillAllowed(int /*ma*/, int st, int ag, int /*av*/, int skillId) {
    if (IsOneOf(skillId, {6, 8, 11, 23, 34, 41, 56, 60})) return st != 5;
    if (IsOneOf(skillId, {7, 30})) return st != 4 && st != 5;
    if (skillId == 59) return st + ag < 5 && st < 4;
    if (skillId == 75) return st < 4;
    return true;
}

int8_t CManagerRace::GetSkillPriceSteps(int /*ma*/, int /*st*/, int /*ag*/, int /*av*/, int skillId) {
    if (IsOneOf(skillId, {10, 14, 17, 19, 26, 30, 38, 58, 69, 70, 74, 75})) return 3;
    if (IsOneOf(skillId, {11, 15, 32, 36, 47, 52, 59, 63, 64})) return 1;
    if (skillId == 18) return -1;
    if (IsOneOf(skillId, {31, 46, 67})) return -2;
    if (IsOneOf(skillId, {20, 51})) return -3;
    return 2;
}

int32_t CManagerRace::StepsToPrice(int32_t steps) { return steps <= 10 ? steps * 10000 : (steps + 10) * 5000; }

int32_t CManagerRace::ComputePlayerPrice(int ma, int st, int ag, int av, const std::vector<int32_t>& skillIds) {
    int32_t g = 5;
    switch (ma) {
    case 2: g = 1; break;
    case 3: g = 2; break;
    case 4: g = 3; break;
    case 5: g = 4; break;
    case 6: g = 5; break;
    case 7: g = 7; break;
    case 8: g = 8; break;
    case 9: g = 9; break;
    default: break;
    }
    switch (av) {
    case 5: g -= 4; break;
    case 6: g -= 3; break;
    case 7: g -= 2; break;
    case 9: g += 1; break;
    case 10: g += 3; break;
    default: break;
    }
    g += 3 * st - 9;
    if (st > 3) g += 3;
    if (st > 6) g += 3;
    g += 2 * ag - 6;
    if (ag > 3 && st > 3) g += 1;
    for (int32_t skill : skillIds) g += GetSkillPriceSteps(ma, st, ag, av, skill);
    const bool hasBlock = std::find(skillIds.begin(), skillIds.end(), 30) != skillIds.end();
    const bool hasDodge = std::find(skillIds.begin(), skillIds.end(), 7) != skillIds.end();
    if (hasBlock && hasDodge) g += 1;
    return StepsToPrice(g);
}

bool CManagerRace::CanAddSkill(int ma, int st, int ag, int av, int32_t typePrice, int skillId) {
    if (!IsSkillAllowed(ma, st, ag, av, skillId)) return false;
    int32_t steps = typePrice >= 105000 ? (typePrice - 50000) / 5000 : typePrice / 10000;
    steps += GetSkillPriceSteps(ma, st, ag, av, skillId);
    const int32_t price = StepsToPrice(steps);
    return price >= 30000 && price <= 130000;
}

} // namespace KR
