// The character's computations of the ball's agility rolls: pass, catch,
// pick-up and team-mate throw (required value, modifiers with their detail
// texts, and the test of a die value), the Disturbing Presence of the
// opponents around a cell, and the plain agility target.

#include <algorithm>
#include <string>

#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceBall.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Match/Weather.h"

namespace KR {

namespace {

constexpr const char* kBallRulesSource = "Game/Actors/Character/ActorCharacter";

// Range band limits (position units, two per cell).
constexpr float kBallRangeQuick = 7.793103f;
constexpr float kBallRangeShort = 14.724137f;
constexpr float kBallRangeLong = 21.655171f;
constexpr float kBallRangeBomb = 27.137929f;

// Texts of the modifier pieces.
constexpr int32_t kTextBallTackleZones = 1309;
constexpr int32_t kTextBallStrongArm = 1311;
constexpr int32_t kTextBallAccurate = 1312;
constexpr int32_t kTextBallStunty = 1313;
constexpr int32_t kTextBallDisturbingPresence = 1314;
constexpr int32_t kTextBallExtraArm = 1315;
constexpr int32_t kTextBallLongLegs = 1316;
constexpr int32_t kTextBallModifierPositive = 1320;
constexpr int32_t kTextBallModifierNegative = 1321;
constexpr int32_t kTextBallModifierNone = 1322;
constexpr int32_t kTextBallModifierLongLegs = 1323;
constexpr int32_t kTextBallBounce = 1325;
constexpr int32_t kTextBallWeather = 1739;
constexpr int32_t kTextBallDivingCatch = 1748;
constexpr int32_t kTextBallRangeQuick = 102523;
constexpr int32_t kTextBallNervesOfSteel = 102528;
constexpr int32_t kTextBallBigHand = 102529;
constexpr int32_t kTextBallLongLegsClose = 102533;
constexpr int32_t kTextBallThrowTeamMate = 102534;
constexpr int32_t kTextWeatherVerySunny = 102781;
constexpr int32_t kTextWeatherPouringRain = 102783;

float BallRulesUnit() { return CStateCharacterThrowDice::GetFaceUnit(); }
float BallRulesTop() { return CStateCharacterThrowDice::GetTopValue(); }
int BallRulesFaces(float value) { return CStateCharacterThrowDice::ConvertValueByKind(2, value); }

std::string BallRulesPiece(int32_t id, float modifier) {
    return CDiceLinks::GetFormattedText(id, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", BallRulesFaces(modifier))}});
}

std::string BallRulesWeatherPiece(int32_t labelId) {
    return CDiceLinks::GetFormattedText(kTextBallWeather,
                                        CTextArgs{{"MODIFIER", "-1"}, {"WEATHER", CDiceLinks::GetText(labelId)}});
}

// Text and second outputs together, the one wrong combination of the
// optional arguments.
bool BallRulesBadArguments(const std::string* text, const CActorCharacter::SModifierParts* parts) {
    return text != nullptr && parts != nullptr;
}

void BallRulesFillParts(CActorCharacter::SModifierParts* parts, float other, float skill) {
    if (parts == nullptr) return;
    parts->m_bOther = true;
    parts->m_fOther = other;
    parts->m_bSkill = true;
    parts->m_fSkill = skill;
}

CActorBall* BallRulesBall() {
    CActorMatch* match = CDiceLinks::GetMatch();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

// The cell under the ball's flight target (null without one).
CCell* BallRulesTargetCell(const CActorBall* ball) {
    CActorMatch* match = CDiceLinks::GetMatch();
    float x = 0.0f;
    float y = 0.0f;
    if (ball == nullptr || match == nullptr || !ball->GetTargetPoint(x, y)) return nullptr;
    const float pos[2] = {x, y};
    return match->GetCellGrid().GetCellAtPosition(pos);
}

// The line from `from` towards `to` reaches it within the length.
bool BallRulesReaches(const CCell* from, const CCell* to, float length) {
    const CCell* reached = GetCellTowardsWithinRange(from, to, length);
    return reached != nullptr && reached->GetX() == to->GetX() && reached->GetY() == to->GetY();
}

int BallRulesOpposingZones(const CActorCharacter& character, const CCell* cell) {
    if (cell == nullptr) return 0;
    const int team = character.GetTeamIndex();
    if (team != 0 && team != 1) return 0;
    return cell->GetTackleZones(team == 0 ? 1 : 0);
}

// The skill's value when usable (0 otherwise), its text piece appended.
float BallRulesSkillTerm(const CActorCharacter& character, int32_t skill, int32_t textId, std::string* text) {
    if (!character.CanUseSkill(skill, true)) return 0.0f;
    const float value = character.GetSkillValue(skill);
    if (text != nullptr) *text += BallRulesPiece(textId, value);
    return value;
}

// The tackle-zone term: none with the skill that ignores them (its text),
// else minus U per opposing zone on the cell.
float BallRulesZoneTerm(const CActorCharacter& character, const CCell* cell, int32_t ignoringSkill,
                        int32_t ignoringText, std::string* text) {
    if (character.CanUseSkill(ignoringSkill, true)) {
        if (text != nullptr) *text += CDiceLinks::GetText(ignoringText);
        return 0.0f;
    }
    const float zones = -static_cast<float>(BallRulesOpposingZones(character, cell)) * BallRulesUnit();
    if (text != nullptr && zones != 0.0f) *text += BallRulesPiece(kTextBallTackleZones, zones);
    return zones;
}

// The thrower's skills of a pass or a team-mate throw: StrongArm (only
// when the range term is 0 or less), Accurate, Stunty.
float BallRulesThrowingSkills(const CActorCharacter& character, float range, std::string* text) {
    float skills = 0.0f;
    if (range <= 0.0f) skills += BallRulesSkillTerm(character, SKILL_STRONG_ARM, kTextBallStrongArm, text);
    skills += BallRulesSkillTerm(character, SKILL_ACCURATE, kTextBallAccurate, text);
    skills += BallRulesSkillTerm(character, SKILL_STUNTY, kTextBallStunty, text);
    return skills;
}

// The Disturbing Presence at the cell, its piece appended when not 0.
float BallRulesPresenceTerm(const CActorCharacter& character, const CCell* cell, bool markUsed, std::string* text) {
    const float presence = character.GetDisturbingPresenceModifier(markUsed, cell);
    if (text != nullptr && presence != 0.0f) *text += BallRulesPiece(kTextBallDisturbingPresence, presence);
    return presence;
}

void BallRulesDetail(int detail, std::string* text) {
    if (text != nullptr && detail != 0) *text += Sdk::StrFormat(" + %d", detail);
}

// Older rules' form of every target: 100 - A - modifiers + 0.1, held within U + 0.1 and 5U + 1.
float BallRulesOldTarget(float agility, float modifiers) {
    const float unit = BallRulesUnit();
    return std::clamp(100.0f - agility - modifiers + 0.1f, unit + 0.1f, 5.0f * unit + 1.0f);
}

} // namespace

// ---------------------------------------------------------------- common

float CActorCharacter::GetAgilityTarget() const {
    const float agility = m_characteristics.GetTotalAG();
    if (IsRulesAbove_1_0_1_7()) return 100.0f - agility + BallRulesUnit();
    return std::clamp(100.0f - agility + 0.1f, BallRulesUnit() + 0.1f, 5.0f * BallRulesUnit() + 1.0f);
}

float CActorCharacter::GetDisturbingPresenceModifier(bool markUsed, const CCell* cell) const {
    if (cell == nullptr) cell = m_pCell;
    const CActorTeam* opposing = GetOpposingTeam();
    if (cell == nullptr || opposing == nullptr) return 0.0f;
    const bool newer = IsRulesAbove_1_0_1_7();
    float sum = 0.0f;
    for (CActorCharacter* other : opposing->GetCharacters()) {
        if (other == nullptr || other->GetCell() == nullptr || !other->CanUseSkill(SKILL_DISTURBING_PRESENCE, true))
            continue;
        if (CCell::GetStepDistance(*other->GetCell(), *cell) > 3) continue;
        if (markUsed) other->UseSkill(SKILL_DISTURBING_PRESENCE, false);
        const float value = other->GetSkillValue(SKILL_DISTURBING_PRESENCE);
        sum += newer ? value : -value;
    }
    return sum;
}

// ---------------------------------------------------------------- pass

int CActorCharacter::GetPassRangeBand(const CCell* from, const CCell* to) {
    if (from == nullptr || to == nullptr) return 3;
    if (BallRulesReaches(from, to, kBallRangeQuick)) return 0;
    if (BallRulesReaches(from, to, kBallRangeShort)) return 1;
    if (BallRulesReaches(from, to, kBallRangeLong)) return 2;
    return 3;
}

float CActorCharacter::GetPassRangeLimit(int band) {
    switch (band) {
    case 0:
        return kBallRangeQuick;
    case 1:
        return kBallRangeShort;
    case 2:
        return kBallRangeLong;
    default:
        return kBallRangeBomb;
    }
}

float CActorCharacter::GetPassModifiers(const CCell* from, const CCell* to, int detail, std::string* text,
                                        SModifierParts* parts) const {
    if (BallRulesBadArguments(text, parts)) return -BallRulesTop();
    if (text != nullptr) text->clear();
    const bool newer = IsRulesAbove_1_0_1_7();
    if ((IsRulesVersionAbove(1, 1, 2, 1) && CanUseSkill(SKILL_HAIL_MARY_PASS, true)) ||
        (newer && IsSkillActivated(SKILL_HAIL_MARY_PASS))) {
        Sdk::Report(kBallRulesSource, 0, Sdk::OUTPUT_ASSERT, "No LaunchBall modifiers for Hail Mary Pass skill !!!");
        BallRulesFillParts(parts, 0.0f, 0.0f);
        return 0.0f;
    }
    CActorBall* ball = BallRulesBall();
    if (from == nullptr && ball != nullptr) from = ball->GetCell();
    if (to == nullptr) to = BallRulesTargetCell(ball);
    if (from == nullptr || to == nullptr) {
        BallRulesFillParts(parts, 0.0f, 0.0f);
        return 0.0f;
    }
    const float unit = BallRulesUnit();
    const int band = GetPassRangeBand(from, to);
    if (ball != nullptr) ball->SetRangeLimit(GetPassRangeLimit(band));
    const float range = static_cast<float>(1 - band) * unit;
    if (text != nullptr) *text += CDiceLinks::GetText(kTextBallRangeQuick + band);
    float weather = 0.0f;
    if (CDiceLinks::GetWeather() == WEATHER_VERY_SUNNY) {
        weather = -unit;
        if (text != nullptr) *text += BallRulesWeatherPiece(kTextWeatherVerySunny);
    }
    float skills = BallRulesThrowingSkills(*this, range, text);
    skills += BallRulesPresenceTerm(*this, from, false, text);
    BallRulesDetail(detail, text);
    const float zones = BallRulesZoneTerm(*this, from, SKILL_NERVES_OF_STEEL, kTextBallNervesOfSteel, text);
    BallRulesFillParts(parts, zones + range + weather, static_cast<float>(detail) * unit + skills);
    return skills + range + zones + weather;
}

float CActorCharacter::GetPassRequiredValue(const CCell* from, const CCell* to, bool withModifiers) const {
    const float agility = m_characteristics.GetTotalAG();
    const float unit = BallRulesUnit();
    if (IsRulesAbove_1_0_1_7()) {
        if (IsRulesVersionAbove(1, 1, 2, 1) &&
            (withModifiers ? CanUseSkill(SKILL_HAIL_MARY_PASS, true) : IsSkillActivated(SKILL_HAIL_MARY_PASS)))
            return 2.0f * unit;
        const float value = 100.0f - agility + unit;
        return withModifiers ? value - GetPassModifiers(from, to, 0) : value;
    }
    if (IsSkillActivated(SKILL_HAIL_MARY_PASS)) return unit + 0.1f;
    return BallRulesOldTarget(agility, GetPassModifiers(from, to, 0));
}

int CActorCharacter::EvaluatePass(float value, bool applyEffects, bool* natural) {
    if (natural != nullptr) *natural = false;
    const float unit = BallRulesUnit();
    const bool hailMary = IsSkillActivated(SKILL_HAIL_MARY_PASS);
    int result = -1;
    float modified = value;
    if (IsRulesAbove_1_0_1_7()) {
        if (CStateCharacterThrowDice::IsNaturalOne(value) || CStateCharacterThrowDice::IsNaturalSix(value)) {
            if (natural != nullptr) *natural = true;
            result = CStateCharacterThrowDice::IsNaturalOne(value) ? 2 : (hailMary ? 1 : 0);
        } else if (hailMary) {
            result = 1;
        } else {
            modified = value + GetPassModifiers(nullptr, nullptr, 0);
        }
    }
    if (result < 0 && applyEffects) {
        for (int32_t skill : {SKILL_STRONG_ARM, SKILL_ACCURATE, SKILL_STUNTY})
            if (CanUseSkill(skill, true)) UseSkill(skill, true);
        if (CanUseSkill(SKILL_NERVES_OF_STEEL, true) && BallRulesOpposingZones(*this, m_pCell) > 0)
            UseSkill(SKILL_NERVES_OF_STEEL, true);
        GetDisturbingPresenceModifier(true, m_pCell);
    }
    if (result < 0) {
        if (IsRulesAbove_1_0_1_7()) {
            if (modified <= unit) result = 2;
        } else if (value <= unit) {
            result = 2;
        } else if (IsRulesVersionAbove(1, 0, 1, 2) && CStateCharacterThrowDice::IsNaturalSix(value)) {
            result = 0;
        } else if (value + GetPassModifiers(nullptr, nullptr, 0) <= unit) {
            result = 2;
        } else if (hailMary) {
            result = 1;
        }
    }
    if (result < 0) result = GetPassRequiredValue(nullptr, nullptr, false) > modified ? 1 : 0;
    m_iLastPassResult = result;
    return result;
}

// ---------------------------------------------------------------- catch

float CActorCharacter::GetCatchModifiers(bool markUsed, int detail, std::string* text, SModifierParts* parts) const {
    if (BallRulesBadArguments(text, parts)) return -BallRulesTop();
    if (text != nullptr) text->clear();
    const float unit = BallRulesUnit();
    const CActorBall* ball = BallRulesBall();
    float ballModifier = 0.0f;
    if (IsRulesVersionAbove(1, 0, 1, 8) && ball != nullptr) {
        ballModifier = ball->GetCatchModifier();
        if (text != nullptr) {
            const int faces = BallRulesFaces(ballModifier);
            const bool longLegs = CanUseSkill(SKILL_LONG_LEGS, true);
            const int32_t id = faces > 0 ? kTextBallModifierPositive
                                         : (faces < 0 ? kTextBallModifierNegative
                                                      : (longLegs ? kTextBallModifierLongLegs : kTextBallModifierNone));
            *text += BallRulesPiece(id, ballModifier);
            if (longLegs && faces != 0) *text += CDiceLinks::GetText(kTextBallLongLegsClose);
        }
    }
    float skills = 0.0f;
    if (IsRulesAbove_1_0_1_7()) {
        skills += BallRulesSkillTerm(*this, SKILL_EXTRA_ARM, kTextBallExtraArm, text);
        if (!IsRulesVersionAbove(1, 0, 1, 8)) skills += BallRulesSkillTerm(*this, SKILL_LONG_LEGS, kTextBallLongLegs, text);
    }
    if (IsRulesVersionAbove(1, 1, 3, 3) && CanUseSkill(SKILL_DIVING_CATCH, true) && ball != nullptr) {
        const CActorCharacter* thrower = ball->GetLastThrower();
        if (thrower != nullptr && thrower->GetActionTarget() == this) {
            skills += unit;
            if (text != nullptr) *text += BallRulesPiece(kTextBallDivingCatch, unit);
        }
    }
    const float presence = BallRulesPresenceTerm(*this, m_pCell, markUsed, text);
    float weather = 0.0f;
    if (CDiceLinks::GetWeather() == WEATHER_POURING_RAIN) {
        weather = -unit;
        if (text != nullptr) *text += BallRulesWeatherPiece(kTextWeatherPouringRain);
    }
    BallRulesDetail(detail, text);
    const float zones = BallRulesZoneTerm(*this, m_pCell, SKILL_NERVES_OF_STEEL, kTextBallNervesOfSteel, text);
    BallRulesFillParts(parts, zones + ballModifier + weather, static_cast<float>(detail) * unit + skills + presence);
    return ballModifier + skills + presence + weather + zones;
}

float CActorCharacter::GetCatchRequiredValue(bool markUsed) const {
    const float agility = m_characteristics.GetTotalAG();
    if (IsRulesAbove_1_0_1_7()) return 100.0f - agility + BallRulesUnit();
    return BallRulesOldTarget(agility, GetCatchModifiers(markUsed, 0));
}

int CActorCharacter::CatchTest(float value, bool markUsed) {
    const bool newer = IsRulesAbove_1_0_1_7();
    if (newer) {
        if (CStateCharacterThrowDice::IsNaturalOne(value)) return 1;
        if (CStateCharacterThrowDice::IsNaturalSix(value)) return 0;
    }
    value += GetCatchModifiers(markUsed, 0);
    if (markUsed) {
        if (CanUseSkill(SKILL_NERVES_OF_STEEL, true)) UseSkill(SKILL_NERVES_OF_STEEL, true);
        if (newer && CanUseSkill(SKILL_EXTRA_ARM, true)) UseSkill(SKILL_EXTRA_ARM, true);
        if (newer && !IsRulesVersionAbove(1, 0, 1, 8) && CanUseSkill(SKILL_LONG_LEGS, true))
            UseSkill(SKILL_LONG_LEGS, true);
    }
    return GetCatchRequiredValue(markUsed) > value ? 1 : 0;
}

// ---------------------------------------------------------------- pick-up

bool CActorCharacter::IsPickUpArrivingAsCatch() const {
    const Sdk::CState* state = GetCurrentState();
    if (const auto* roll = Sdk::DynamicCast<CStateCharacterThrowDicePickBall>(state)) return roll->m_bCountsAsCatch;
    const auto* mark = dynamic_cast<const SPickBallCatchMark*>(state);
    return mark != nullptr && mark->m_bArrivesAsCatch;
}

float CActorCharacter::GetPickUpModifiers(int detail, std::string* text, SModifierParts* parts) const {
    if (BallRulesBadArguments(text, parts)) return -BallRulesTop();
    if (text != nullptr) text->clear();
    const float unit = BallRulesUnit();
    const CActorBall* ball = BallRulesBall();
    const float ballModifier = ball != nullptr ? ball->GetCatchModifier() : 0.0f;
    if (text != nullptr) {
        const bool none = IsRulesVersionAbove(1, 1, 3, 3) && BallRulesFaces(ballModifier) == 0;
        *text += BallRulesPiece(none ? kTextBallModifierNone : kTextBallBounce, ballModifier);
        if (!IsRulesVersionAbove(1, 1, 2, 1))
            *text += CanUseSkill(SKILL_LONG_LEGS, true) ? CDiceLinks::GetText(kTextBallLongLegsClose) : std::string("}");
    }
    float skills = 0.0f;
    if (IsRulesAbove_1_0_1_7()) skills += BallRulesSkillTerm(*this, SKILL_EXTRA_ARM, kTextBallExtraArm, text);
    const CCell* cell = ball != nullptr && ball->GetCell() != nullptr ? ball->GetCell() : m_pCell;
    if (IsRulesVersionAbove(2, 0, 0, 6) && IsPickUpArrivingAsCatch()) {
        skills += BallRulesPresenceTerm(*this, cell, false, text);
    }
    float weather = 0.0f;
    if (CDiceLinks::GetWeather() == WEATHER_POURING_RAIN &&
        !(IsRulesVersionAbove(2, 0, 1, 2) && CanUseSkill(SKILL_BIG_HAND, true))) {
        weather = -unit;
        if (text != nullptr) *text += BallRulesWeatherPiece(kTextWeatherPouringRain);
    }
    BallRulesDetail(detail, text);
    const float zones = BallRulesZoneTerm(*this, cell, SKILL_BIG_HAND, kTextBallBigHand, text);
    BallRulesFillParts(parts, zones + ballModifier + weather, static_cast<float>(detail) * unit + skills);
    return skills + ballModifier + zones + weather;
}

float CActorCharacter::GetPickUpRequiredValue(bool withModifiers) const {
    const float agility = m_characteristics.GetTotalAG();
    if (IsRulesAbove_1_0_1_7()) {
        const float value = 100.0f - agility + BallRulesUnit();
        return withModifiers ? value - GetPickUpModifiers(0) : value;
    }
    return BallRulesOldTarget(agility, GetPickUpModifiers(0));
}

int CActorCharacter::PickUpTest(float value, bool applyEffects) {
    const bool newer = IsRulesAbove_1_0_1_7();
    if (newer) {
        if (CStateCharacterThrowDice::IsNaturalOne(value)) return 1;
        if (CStateCharacterThrowDice::IsNaturalSix(value)) return 0;
    }
    value += GetPickUpModifiers(0);
    if (applyEffects && CanUseSkill(SKILL_EXTRA_ARM, true)) UseSkill(SKILL_EXTRA_ARM, true);
    return GetPickUpRequiredValue(false) > value ? 1 : 0;
}

// ---------------------------------------------------------------- team-mate throw

float CActorCharacter::GetThrowTeamMateModifiers(const CCell* from, const CCell* to, int detail, std::string* text,
                                                 SModifierParts* parts) const {
    if (BallRulesBadArguments(text, parts)) return -BallRulesTop();
    if (text != nullptr) text->clear();
    const bool newer = IsRulesAbove_1_0_1_7();
    const float top = BallRulesTop();
    if (newer && IsSkillActivated(SKILL_THROW_TEAM_MATE)) return -top;
    if (newer && IsSkillActivated(SKILL_HAIL_MARY_PASS)) {
        Sdk::Report(kBallRulesSource, 0, Sdk::OUTPUT_ASSERT, "Throw Team-Mate skill not useable with Hail Mary Pass skill!");
        return -top;
    }
    const CActorCharacter* thrown = GetActionTarget() != nullptr ? GetActionTarget() : GetHeldCharacter();
    if (thrown == nullptr) return newer ? -top : top;
    if (from == nullptr) from = m_pCell;
    if (to == nullptr) to = m_pLookAtCell;
    if (from == nullptr || to == nullptr) return newer ? -top : top;
    const float unit = BallRulesUnit();
    float range = 0.0f;
    if (BallRulesReaches(from, to, kBallRangeQuick)) {
        range = newer ? unit : 0.0f;
        if (text != nullptr) *text += CDiceLinks::GetText(kTextBallRangeQuick);
    } else if (newer) {
        if (!BallRulesReaches(from, to, kBallRangeShort)) return -top;
        if (text != nullptr) *text += CDiceLinks::GetText(kTextBallRangeQuick + 1);
    } else {
        range = -unit;
    }
    float skills = 0.0f;
    if (newer) {
        skills -= unit;
        if (text != nullptr) *text += CDiceLinks::GetText(kTextBallThrowTeamMate);
        skills += BallRulesThrowingSkills(*this, range, text);
    }
    skills += BallRulesPresenceTerm(*this, from, false, text);
    BallRulesDetail(detail, text);
    float zones = 0.0f;
    if (newer) {
        zones = BallRulesZoneTerm(*this, from, SKILL_NERVES_OF_STEEL, kTextBallNervesOfSteel, text);
    } else {
        zones = -static_cast<float>(BallRulesOpposingZones(*this, from)) * unit;
        if (text != nullptr && zones != 0.0f) *text += BallRulesPiece(kTextBallTackleZones, zones);
    }
    BallRulesFillParts(parts, zones + range, static_cast<float>(detail) * unit + skills);
    return skills + range + zones;
}

float CActorCharacter::GetThrowTeamMateRequiredValue(const CCell* from, const CCell* to, bool withModifiers) const {
    const float agility = m_characteristics.GetTotalAG();
    if (IsRulesAbove_1_0_1_7()) {
        const float value = 100.0f - agility + BallRulesUnit();
        return withModifiers ? value - GetThrowTeamMateModifiers(from, to, 0) : value;
    }
    return BallRulesOldTarget(agility, GetThrowTeamMateModifiers(from, to, 0));
}

int CActorCharacter::EvaluateThrowTeamMate(float value) const {
    const float unit = BallRulesUnit();
    if (IsRulesAbove_1_0_1_7()) {
        if (IsSkillActivated(SKILL_HAIL_MARY_PASS)) return 1;
        if (CStateCharacterThrowDice::IsNaturalOne(value)) return 1;
        if (CStateCharacterThrowDice::IsNaturalSix(value)) return 0;
        return value + GetThrowTeamMateModifiers(nullptr, nullptr, 0) <= unit ? 1 : 0;
    }
    if (value <= unit || value + GetThrowTeamMateModifiers(nullptr, nullptr, 0) <= unit) return 1;
    return 0;
}

} // namespace KR
