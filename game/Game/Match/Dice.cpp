#include "game/Game/Match/Dice.h"

#include <algorithm>
#include <atomic>

#include "Sdk/Common/Output.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

namespace {

// The match generator; reported once when the game has none.
CRandomMersenneTwister* GetRollSource() {
    CRandomMersenneTwister* random = GetMatchRandom();
    if (!random) {
        static std::atomic<bool> s_bReported{false};
        if (!s_bReported.exchange(true)) SDK_ERROR("No match random generator: dice give their lowest face");
    }
    return random;
}

uint8_t DrawFace(const SDie& die) {
    const uint8_t low = die.m_uLow;
    const uint8_t high = die.m_uHigh;
    CRandomMersenneTwister* random = GetRollSource();
    if (!random) return std::min(low, high);
    if (low > high) return static_cast<uint8_t>(random->RangeInt(high, low));
    const uint32_t span = static_cast<uint32_t>(high - low) + 1;
    return static_cast<uint8_t>(low + static_cast<uint32_t>(random->NextInt()) % span);
}

struct SBlockTotals {
    float attacker = 0.0f;
    float defender = 0.0f;
};

SBlockTotals GetBlockTotals(const IMatchCharacter& attacker, const CCell* attackerCell,
                            const IMatchCharacter& defender, int8_t modifier) {
    const int support = GetMatchRulesHost().GetMatchTuning().m_uSupportInfluence;
    int defenderAssists = support * defender.CountAssistingTeamMates(attackerCell);
    int attackerAssists = support * attacker.CountAssistingTeamMates(defender.GetCell());
    if (modifier > 0) attackerAssists += modifier * support;
    else if (modifier < 0) defenderAssists += -modifier * support;
    SBlockTotals totals;
    totals.attacker = attacker.GetCharacteristics().GetTotalST() + static_cast<float>(attackerAssists);
    totals.defender = defender.GetCharacteristics().GetTotalST() + static_cast<float>(defenderAssists);
    return totals;
}

} // namespace

uint8_t RollDie(const SDie& die) {
    const uint8_t face = DrawFace(die);
    IMatchRulesHost& host = GetMatchRulesHost();
    if (die.m_uHigh == 6 && host.IsDebug()) host.CountDieRoll(face);
    return face;
}

float RollScaled(const SDie& die, int scaleKind) {
    const bool newer = IsRulesAbove_1_0_1_7();
    float v = 0.0f;
    if (newer) {
        CRandomMersenneTwister* random = GetRollSource();
        v = random ? random->RangeFloat(0.0f, 100.0f) : 0.0f;
    } else {
        v = static_cast<float>(DrawFace(die));
    }
    switch (scaleKind) {
    case SCALE_MOVEMENT:
        return StarsToRating(RatingToStars(v));
    case SCALE_STRENGTH:
        return TenScaleToValue(ValueToTenScale(v));
    case SCALE_AGILITY:
    case SCALE_AGILITY_2:
        return FacesToPercent(newer ? PercentToFacesAwayFromZero(v) : ConvertValueRulesVersion(v));
    case SCALE_ARMOUR:
        return ThresholdStepToPercent(GetThresholdStep(v));
    default:
        return 0.0f;
    }
}

int GetBlockDiceCount(float weaker, float stronger) {
    auto reduce = [](float total) { return total < 0.0f ? 0.0f : total - 20.0f; };
    const float a = reduce(weaker);
    const float b = reduce(stronger);
    if (b - a < static_cast<float>(GetMatchRulesHost().GetMatchTuning().m_uMinStrengthDifference)) return 1;
    return b > 2.0f * a ? 3 : 2;
}

int GetBlockDiceCountFor(const IMatchCharacter& attacker, const CCell* attackerCell, const IMatchCharacter& defender,
                         int8_t modifier) {
    const SBlockTotals totals = GetBlockTotals(attacker, attackerCell, defender, modifier);
    return GetBlockDiceCount(std::min(totals.attacker, totals.defender), std::max(totals.attacker, totals.defender));
}

const IMatchCharacter* GetBlockDiceChooser(const IMatchCharacter& attacker, const CCell* attackerCell,
                                           const IMatchCharacter& defender, int8_t modifier) {
    const SBlockTotals totals = GetBlockTotals(attacker, attackerCell, defender, modifier);
    return totals.defender <= totals.attacker ? &attacker : &defender;
}

} // namespace KR
