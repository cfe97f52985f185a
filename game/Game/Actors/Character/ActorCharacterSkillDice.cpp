// The character's rule computations behind the skill and trait rolls:
// ReallyStupid, WildAnimal, AlwaysHungry, Chainsaw, Dauntless, HypnoticGaze,
// Shadowing and Tentacles. Values are on the dice engine's percentage scale.

#include <algorithm>
#include <cstdint>

#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

namespace {

constexpr int32_t kTextReallyStupidHelp = 102531;
constexpr int32_t kTextWildAnimalBlock = 102535;
constexpr int32_t kTextWildAnimalBlitz = 102536;
constexpr int32_t kTextTackleZones = 1309;

float SkillDiceUnit() { return CStateCharacterThrowDice::GetFaceUnit(); }

// The detail selector after a modifier's text: "%d" alone when there is no
// modifier, else " + %d" appended.
void SkillDiceAppendDetail(std::string& text, int detail, float modifier) {
    if (detail == 0) return;
    if (modifier == 0.0f) text = Sdk::StrFormat("%d", detail);
    else text += Sdk::StrFormat(" + %d", detail);
}

// A die's value with a lost-control modifier: v + modifier, held within 0 and
// 5U + 1 in rules up to 1.0.1.7.
float SkillDiceLostControlValue(float value, float modifier) {
    const float sum = value + modifier;
    if (IsRulesAbove_1_0_1_7()) return sum;
    return std::clamp(sum, 0.0f, 5.0f * SkillDiceUnit() + 1.0f);
}

// The ReallyStupid / WildAnimal target: the skill's value; in rules up to
// 1.0.1.7 a helped roll folds the help into the target (a 2).
float SkillDiceLostControlTarget(const CActorCharacter& character, int32_t skill, bool helped) {
    if (!IsRulesAbove_1_0_1_7() && helped) return SkillDiceUnit() + 0.1f;
    return character.GetSkillValue(skill);
}

void SkillDiceFillOtherPart(CActorCharacter::SModifierParts* parts, float modifier) {
    if (parts == nullptr) return;
    parts->m_bOther = true;
    parts->m_fOther = modifier;
    parts->m_bSkill = false;
    parts->m_fSkill = 0.0f;
}

} // namespace

float GetChainsawTarget() {
    return IsRulesAbove_1_0_1_7() ? 2.0f * SkillDiceUnit() : SkillDiceUnit() + 0.1f;
}

// ---------------------------------------------------------------- ReallyStupid

bool CActorCharacter::HasStandingTeamMateNearby(const CActorCharacter* excluded) const {
    if (m_pCell == nullptr) return false;
    const bool newer = IsRulesVersionAbove(1, 0, 0, 7);
    for (CCell* cell : m_pCell->GetNeighbours()) {
        auto* other = CActorCharacter::OnCell(cell);
        if (other == nullptr || other == excluded || other == this || other->GetTeam() != m_pTeam) continue;
        const auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(other->GetCurrentState());
        if (idle == nullptr || !idle->HasTackleZone()) continue;
        if (newer) {
            const CSkillsManager* skills = other->GetSkills();
            if (skills != nullptr && skills->HasSkill(SKILL_REALLY_STUPID)) continue;
            if (other->GetStatus()->GetStatus() != STATUS_OK) continue;
        }
        return true;
    }
    return false;
}

float CActorCharacter::GetReallyStupidModifiers(int detail, std::string* text, SModifierParts* parts) const {
    const bool helped = HasStandingTeamMateNearby(nullptr);
    const float modifier = helped ? 2.0f * SkillDiceUnit() : 0.0f;
    if (text != nullptr) {
        if (helped) *text = CDiceLinks::GetText(kTextReallyStupidHelp);
        SkillDiceAppendDetail(*text, detail, modifier);
    }
    SkillDiceFillOtherPart(parts, modifier);
    return modifier;
}

float CActorCharacter::GetReallyStupidTarget() const {
    return SkillDiceLostControlTarget(*this, SKILL_REALLY_STUPID, HasStandingTeamMateNearby(nullptr));
}

float CActorCharacter::GetReallyStupidValue(float value) const {
    return SkillDiceLostControlValue(value, GetReallyStupidModifiers(0));
}

// ---------------------------------------------------------------- WildAnimal

bool CActorCharacter::IsWildAnimalHelped() const {
    if (m_iCurrentActionKind == ACTION_BLOCK) return true;
    return m_pTeam != nullptr && m_pTeam->GetActionSlot(0) == this;
}

float CActorCharacter::GetWildAnimalModifiers(int detail, std::string* text, SModifierParts* parts) const {
    const bool helped = IsWildAnimalHelped();
    const float modifier = helped ? 2.0f * SkillDiceUnit() : 0.0f;
    if (text != nullptr) {
        if (helped)
            *text = "2 {" + CDiceLinks::GetText(m_iCurrentActionKind == ACTION_BLOCK ? kTextWildAnimalBlock
                                                                                        : kTextWildAnimalBlitz);
        SkillDiceAppendDetail(*text, detail, modifier);
    }
    SkillDiceFillOtherPart(parts, modifier);
    return modifier;
}

float CActorCharacter::GetWildAnimalTarget() const {
    return SkillDiceLostControlTarget(*this, SKILL_WILD_ANIMAL, IsWildAnimalHelped());
}

float CActorCharacter::GetWildAnimalValue(float value) const {
    return SkillDiceLostControlValue(value, GetWildAnimalModifiers(0));
}

// ---------------------------------------------------------------- AlwaysHungry, Chainsaw

int CActorCharacter::TestAlwaysHungry(float value) const {
    if (!CanUseSkill(SKILL_ALWAYS_HUNGRY, true)) return -1;
    return value >= GetSkillValue(SKILL_ALWAYS_HUNGRY) ? 1 : 0;
}

int CActorCharacter::TestChainsaw(float value) const {
    if (!CanUseSkill(SKILL_CHAINSAW, true)) return -1;
    return value >= GetChainsawTarget() ? 1 : 0;
}

// ---------------------------------------------------------------- Dauntless

float CActorCharacter::GetDauntlessTarget() const {
    const float own = m_characteristics.GetTotalST();
    const float other = m_pTargetCharacter != nullptr ? m_pTargetCharacter->GetCharacteristics().GetTotalST() : 0.0f;
    int face = 0;
    if (other > own) {
        face = ValueToTenScale(other) - ValueToTenScale(own);
        if (IsRulesVersionAbove(1, 0, 1, 10)) face += 1;
    } else {
        face = IsRulesAbove_1_0_1_7() ? 7 : 6;
    }
    const float target = static_cast<float>(face) * SkillDiceUnit();
    return IsRulesAbove_1_0_1_7() ? target : target + 0.1f;
}

// ---------------------------------------------------------------- HypnoticGaze

float CActorCharacter::GetHypnoticGazeTarget() const {
    return 100.0f - m_characteristics.GetTotalAG() + SkillDiceUnit();
}

float CActorCharacter::GetHypnoticGazeModifiers(int /*detail*/, std::string* text, SModifierParts* parts) const {
    float modifier = 0.0f;
    if (m_pCell != nullptr) {
        const int opposing = GetTeamIndex() == 0 ? 1 : 0;
        modifier = -static_cast<float>(m_pCell->GetTackleZones(opposing)) * SkillDiceUnit();
    }
    if (text != nullptr && modifier != 0.0f)
        *text += CDiceLinks::GetFormattedText(
            kTextTackleZones,
            CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", CStateCharacterThrowDice::ConvertValueByKind(2, modifier))}});
    if (parts != nullptr) {
        parts->m_bOther = true;
        parts->m_fOther = modifier;
    }
    return modifier;
}

int CActorCharacter::TestHypnoticGaze(float value) const {
    if (IsRulesVersionAbove(2, 0, 0, 5)) {
        if (value <= SkillDiceUnit()) return 1;
        if (value >= 100.0f) return 0;
    }
    return value + GetHypnoticGazeModifiers(0) >= GetHypnoticGazeTarget() ? 0 : 1;
}

// ---------------------------------------------------------------- Shadowing, Tentacles

int CActorCharacter::GetShadowingValue(float value) const {
    const int face = CStateCharacterThrowDice::ConvertValueByKind(4, value);
    if (IsRulesVersionAbove(2, 0, 0, 3)) return face;
    // Rules 1.1.3.4 to 2.0.0.3 kept the result in an unsigned byte.
    if (IsRulesVersionAbove(1, 1, 3, 3)) return static_cast<uint8_t>(face);
    return static_cast<uint8_t>(face + RatingToStars(m_characteristics.GetTotalMA()));
}

int CActorCharacter::GetTentaclesValue(float value) const {
    const int face = CStateCharacterThrowDice::ConvertValueByKind(4, value);
    if (IsRulesVersionAbove(1, 1, 3, 3)) return face;
    const int offPath = m_pCell != m_pNextPathCell ? 1 : 0;
    return face + ValueToTenScale(m_characteristics.GetTotalST()) + offPath;
}

} // namespace KR
