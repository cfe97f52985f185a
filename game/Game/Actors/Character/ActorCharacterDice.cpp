// The character's side of the dice engine: the roll entries and the rule
// computations of dodges, armour, injuries, casualties, leaps, landings,
// jump-ups, knock-downs and re-roll spending.

#include <algorithm>
#include <cmath>

#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"

namespace KR {

namespace {

template <class T>
bool PushDiceEngineState(CActorCharacter& character) {
    auto* state = new T();
    if (character.PushState(state)) return true;
    SDK_ERRORF("Could not push %s on character %u", state->GetName().c_str(), static_cast<unsigned>(character.GetNumber()));
    delete state;
    return false;
}

float DiceFaceUnit() { return CStateCharacterThrowDice::GetFaceUnit(); }
int DiceFaceOf(float value) { return CStateCharacterThrowDice::ConvertValueByKind(2, value); }

} // namespace

// ---------------------------------------------------------------- entries

bool CActorCharacter::PushStateThrowDicePro() { return PushDiceEngineState<CStateCharacterThrowDicePro>(*this); }
bool CActorCharacter::PushStateThrowDiceDodge() { return PushDiceEngineState<CStateCharacterThrowDiceDodge>(*this); }
bool CActorCharacter::PushStateThrowDiceArmor() { return PushDiceEngineState<CStateCharacterThrowDiceArmor>(*this); }
bool CActorCharacter::PushStateThrowDiceInjury() { return PushDiceEngineState<CStateCharacterThrowDiceInjury>(*this); }
bool CActorCharacter::PushStateThrowDiceCasualties() {
    return PushDiceEngineState<CStateCharacterThrowDiceCasualties>(*this);
}
bool CActorCharacter::PostPushStateThrowDiceCasualties(bool deferred) {
    return PostPushStateTo<CStateCharacterThrowDiceCasualties>(deferred);
}
bool CActorCharacter::PushStateThrowDiceLeap() { return PushDiceEngineState<CStateCharacterThrowDiceLeap>(*this); }
bool CActorCharacter::PushStateThrowDiceLand() { return PushDiceEngineState<CStateCharacterThrowDiceLand>(*this); }
bool CActorCharacter::PushStateThrowDiceJumpUp() { return PushDiceEngineState<CStateCharacterThrowDiceJumpUp>(*this); }
bool CActorCharacter::PushStateThrowDiceStandUp() { return PushDiceEngineState<CStateCharacterThrowDiceStandUp>(*this); }
bool CActorCharacter::PushStateThrowDiceTripUp() { return PushDiceEngineState<CStateCharacterThrowDiceTripUp>(*this); }
bool CActorCharacter::PushStateThrowDiceLaunchCharacter() {
    return PushDiceEngineState<CStateCharacterThrowDiceLaunchCharacter>(*this);
}
bool CActorCharacter::PushStateTackle() { return PushDiceEngineState<CStateCharacterTackle>(*this); }
bool CActorCharacter::PushStateTripUp() { return PushDiceEngineState<CStateCharacterTripUp>(*this); }
bool CActorCharacter::PushStateStopByArmorThrowing() {
    return PushDiceEngineState<CStateCharacterStopByArmorThrowing>(*this);
}

// ---------------------------------------------------------------- skills


// ---------------------------------------------------------------- dodge

float CActorCharacter::GetDodgeRequiredValue(const CActorCharacter* tackler) const {
    const bool newer = IsRulesAbove_1_0_1_7();
    if (CDiceLinks::GetDestinationCell(this) == nullptr) return newer ? 100.0f : CStateCharacterThrowDice::GetTopValue();
    const float unit = DiceFaceUnit();
    float agility = m_characteristics.GetTotalAG();
    const float strength = m_characteristics.GetTotalST();
    if (CanUseSkill(22, true)) {
        if (IsRulesVersionAbove(1, 0, 1, 10)) {
            const int grade = ValueToTenScale(strength);
            if (DiceFaceOf(agility) < grade) agility = static_cast<float>(std::min(grade, 6)) * unit;
        } else if (strength > agility) {
            agility = strength;
        }
    }
    if (newer) return 100.0f - agility + unit;
    const float value = 100.0f - agility - GetDodgeModifiers(tackler, 0) + 0.1f;
    return std::clamp(value, unit + 0.1f, CStateCharacterThrowDice::GetTopValue());
}

float CActorCharacter::GetDodgeModifiers(const CActorCharacter* tackler, int detail, std::string* text,
                                         float* tackleZoneOut, float* skillOut) const {
    if (tackler == nullptr) return -100.0f;
    const float unit = DiceFaceUnit();
    if (text != nullptr) text->clear();
    const float weather = CDiceLinks::GetWeatherDodgeModifier();
    if (text != nullptr)
        *text += CDiceLinks::GetFormattedText(1326, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(weather))}});
    // Tails: every team-mate of the tackler next to the dodger that counts
    // adds its own PrehensiveTail value.
    float tails = 0.0f;
    const int tacklerTeam = tackler->GetTeamIndex();
    if (m_pCell != nullptr) {
        for (CCell* cell : m_pCell->GetNeighbours()) {
            auto* other = CActorCharacter::OnCell(cell);
            if (other == nullptr || other->GetTeamIndex() != tacklerTeam || !other->CanUseSkill(49, true)) continue;
            const bool counts = other == tackler || CDiceLinks::IsIdleEngaged(other) ||
                                (IsRulesVersionAbove(1, 1, 3, 3) && CDiceLinks::IsMovingEngaged(other));
            if (counts) tails += other->GetSkillValue(49);
        }
    }
    if (text != nullptr && tails != 0.0f)
        *text += CDiceLinks::GetFormattedText(1318, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(tails))}});
    if (CanUseSkill(16, true)) {
        const float v = GetSkillValue(16);
        tails += v;
        if (text != nullptr)
            *text += CDiceLinks::GetFormattedText(1319, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(v))}});
    }
    if (CanUseSkill(83, true)) {
        const float v = GetSkillValue(83);
        tails += v;
        if (text != nullptr)
            *text += CDiceLinks::GetFormattedText(1747, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(v))}});
    }
    if (text != nullptr && detail != 0) *text += Sdk::StrFormat(" + %d", detail);
    float zones = 0.0f;
    const bool stunty = CanUseSkill(59, true);
    const bool secretWeapon = CanUseSkill(54, true);
    const CCell* destination = CDiceLinks::GetDestinationCell(this);
    if (!(stunty && !secretWeapon)) {
        int count = 0;
        if (destination != nullptr) {
            const int opposing = GetTeamIndex() == 0 ? 1 : 0;
            count = destination->GetTackleZones(opposing);
            for (CCell* cell : destination->GetNeighbours()) {
                auto* other = CActorCharacter::OnCell(cell);
                if (other != nullptr && other->GetTeamIndex() == opposing && other->CanUseSkill(83, true) &&
                    CDiceLinks::IsIdleEngaged(other))
                    --count;
            }
        }
        zones = -static_cast<float>(count) * unit;
        const bool tacklerBusy = CDiceLinks::IsInTackleState(tackler) ||
                                 Sdk::IsKindOf<CStateCharacterThrowDiceDodge>(tackler->GetCurrentState());
        if (destination != nullptr && destination->IsNeighbour(tackler->GetCell()) && tacklerBusy &&
            !tackler->CanUseSkill(83, true))
            zones -= unit;
        if (text != nullptr) {
            *text += Sdk::StrFormat(" + %d", DiceFaceOf(zones)) + CDiceLinks::GetText(102527);
            *text += stunty && secretWeapon ? CDiceLinks::GetText(102532) : std::string("}");
        }
    } else if (text != nullptr) {
        *text += CDiceLinks::GetText(102530);
    }
    if (tackleZoneOut != nullptr && skillOut != nullptr) {
        *tackleZoneOut = zones + weather;
        *skillOut = static_cast<float>(detail) * unit + tails;
    }
    return tails + weather + zones;
}

int CActorCharacter::DodgeTest(float value, const CActorCharacter* tackler) const {
    if (CDiceLinks::IsDebugVariableSet("PerfectDodge")) return 0;
    const float required = GetDodgeRequiredValue(tackler);
    if (IsRulesAbove_1_0_1_7()) {
        if (value <= DiceFaceUnit()) return 1;
        if (value >= 100.0f) return 0;
        value += GetDodgeModifiers(tackler, 0);
    }
    if (tackler != nullptr) {
        const float duration = CDiceLinks::GetArcadeDodgeDuration(m_pTeam);
        const float counter = CDiceLinks::GetArcadeDodgeCounter(m_pTeam);
        if (duration > 0.0f && counter > 0.0f) value = std::clamp(value + counter / duration * 100.0f, 0.0f, 100.0f);
    }
    return required > value ? 1 : 0;
}

// ---------------------------------------------------------------- armour, injury, casualty

float CActorCharacter::GetArmourThreshold() const {
    const float armour = m_characteristics.m_fBaseAV;
    const int modifier = static_cast<int>(m_characteristics.m_fBuffAV + m_characteristics.m_fDebuffAV);
    const float* table = GetArmourTable();
    int step = 12;
    if (armour < table[2]) {
        step = 2;
    } else if (armour <= 100.0f) {
        for (int i = 2; i < ARMOUR_TABLE_SIZE; ++i) {
            if (table[i] >= armour - 0.01f) {
                step = i;
                break;
            }
        }
    }
    step = std::clamp(step + modifier, 2, 12);
    return ThresholdStepToPercent(step + 1);
}

int CActorCharacter::EvaluateArmour(float value) const {
    if (value >= GetArmourThreshold()) return 1;
    if (CDiceLinks::HasChainsawArmourMark(this)) {
        if (!IsRulesVersionAbove(1, 1, 3, 3)) return 2;
        if (CDiceLinks::GetDepartureRecord(this) == nullptr && !CDiceLinks::IsGoingForItPending(this)) return 2;
    }
    return 0;
}

int CActorCharacter::EvaluateInjury(float total, bool allowSkills) {
    const bool newer3 = IsRulesVersionAbove(1, 1, 3, 3);
    const int modifier = newer3 && CDiceLinks::HasStabbedMark(this) ? 0 : m_iInjuryModifier;
    const int stunLimit = CDiceLinks::GetInjuryLimit(1);
    const int casualtyLimit = CDiceLinks::GetInjuryLimit(2);
    const int n = static_cast<uint8_t>(modifier + static_cast<int>(total));
    int result = 0;
    if (n >= casualtyLimit) {
        result = 2;
    } else if (n >= stunLimit) {
        result = 1;
        if (allowSkills && n - 1 < stunLimit && CanUseSkill(63, true)) {
            UseSkill(63, false);
            result = 0;
        }
    }
    if (newer3 && allowSkills && CanUseSkill(59, true)) {
        if (result == 1 && n + 1 == casualtyLimit) {
            UseSkill(59, false);
            CDiceLinks::SetStuntyLightCasualtyMark(this, true);
            result = 2;
        } else if (result == 0 && n + 1 == stunLimit) {
            UseSkill(59, false);
            result = 1;
        }
    }
    if (result == 0 && CanUseSkill(76, true)) result = 1;
    if (result == 2 && CDiceLinks::IsInExtraTime()) result = 1;
    return result;
}

int CActorCharacter::GetCasualtyIndex(float value) const {
    const int n = static_cast<int>(std::lround(value));
    const size_t rows = CDiceLinks::GetCasualtyRowCount();
    for (size_t row = 0; row < rows; ++row)
        if (CDiceLinks::GetCasualtyLimit(row) >= n) return static_cast<int>(row);
    return 0;
}

// ---------------------------------------------------------------- leap, land, jump up

namespace {

float AgilityKindTarget(const CActorCharacter& character, float modifier) {
    const float agility = character.GetCharacteristics().GetTotalAG();
    if (IsRulesAbove_1_0_1_7()) return 100.0f - agility + 16.667f;
    return std::clamp(100.0f - agility - modifier + 0.1f, 16.766666f, 84.33333f);
}

int AgilityKindTest(float value, float target, float modifier) {
    if (IsRulesAbove_1_0_1_7()) {
        if (value <= 16.667f) return 1;
        if (value >= 100.0f) return 0;
        value += modifier;
    }
    return value >= target ? 0 : 1;
}

} // namespace

float CActorCharacter::GetLeapModifiers(int detail, std::string* text) const {
    const float modifier = CanUseSkill(32, true) ? GetSkillValue(32) : 0.0f;
    if (text != nullptr) {
        text->clear();
        if (modifier != 0.0f)
            *text = CDiceLinks::GetFormattedText(1317, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(modifier))}});
        if (detail != 0) *text += modifier == 0.0f ? Sdk::StrFormat("%d", detail) : Sdk::StrFormat(" + %d", detail);
    }
    return modifier;
}

float CActorCharacter::GetLeapTarget() const { return AgilityKindTarget(*this, GetLeapModifiers(0)); }
int CActorCharacter::TestLeap(float value) const { return AgilityKindTest(value, GetLeapTarget(), GetLeapModifiers(0)); }

float CActorCharacter::GetLandModifiers(int detail, std::string* text) const {
    const int opposing = GetTeamIndex() == 0 ? 1 : 0;
    const float modifier = m_pCell != nullptr ? -static_cast<float>(m_pCell->GetTackleZones(opposing)) * DiceFaceUnit() : 0.0f;
    if (text != nullptr) {
        text->clear();
        const CTextArgs args{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(modifier))}};
        if (modifier != 0.0f) {
            *text = detail != 0 ? Sdk::StrFormat("%d", detail) + CDiceLinks::GetFormattedText(1309, args)
                                : CDiceLinks::GetFormattedText(1310, args);
        } else if (detail != 0) {
            *text = Sdk::StrFormat("%d", detail);
        }
    }
    return modifier;
}

float CActorCharacter::GetLandTarget() const { return AgilityKindTarget(*this, GetLandModifiers(0)); }
int CActorCharacter::TestLand(float value) const { return AgilityKindTest(value, GetLandTarget(), GetLandModifiers(0)); }

float CActorCharacter::GetJumpUpModifiers(int detail, std::string* text) const {
    const float modifier = GetSkillValue(41);
    if (text != nullptr) {
        *text = CDiceLinks::GetFormattedText(1327, CTextArgs{{"MODIFIER", Sdk::StrFormat("%d", DiceFaceOf(modifier))}});
        if (detail != 0) *text += Sdk::StrFormat(" + %d", detail);
    }
    return modifier;
}

float CActorCharacter::GetJumpUpTarget() const { return AgilityKindTarget(*this, GetJumpUpModifiers(0)); }
int CActorCharacter::TestJumpUp(float value) const {
    return AgilityKindTest(value, GetJumpUpTarget(), GetJumpUpModifiers(0));
}

// ---------------------------------------------------------------- falls

void CActorCharacter::KnockDown(CActorCharacter* cause, int armourResult, int injuryResult, bool turnover) {
    if (armourResult == 0) {
        if (turnover) CDiceLinks::CauseTurnOver(this, 0);
        m_status.SetStatus(STATUS_KNOCKED_DOWN);
    } else if (armourResult == 1) {
        const bool byOpponent = cause == nullptr || !IsRulesAbove_1_0_1_7() || cause->GetTeamIndex() != GetTeamIndex();
        ApplyInjury(cause, injuryResult, byOpponent, turnover);
    }
}

void CActorCharacter::ApplyInjury(CActorCharacter* cause, int injuryResult, bool byOpponent, bool turnover) {
    if (injuryResult >= 0 && injuryResult <= 2) SetPendingInjury(cause, injuryResult, byOpponent);
    if (turnover) CDiceLinks::CauseTurnOver(this, 0);
    switch (injuryResult) {
    case 0: m_status.SetStatus(STATUS_STUNNED); break;
    case 1: m_status.SetStatus(STATUS_KNOCKED_OUT); break;
    case 2: m_status.SetStatus(STATUS_INJURED); break;
    default: m_status.SetStatus(STATUS_KNOCKED_DOWN); break;
    }
    PlayInjuryCue(injuryResult);
}

void CActorCharacter::DropHeldObject() {}
void CActorCharacter::AddInflictedTackle() {
    ++m_iInflictedTackles;
    AddStatistic(STAT_INFLICTED_TACKLES);
}
void CActorCharacter::AddSustainedTackle() {
    ++m_iSustainedTackles;
    AddStatistic(STAT_SUSTAINED_TACKLES);
}

// ---------------------------------------------------------------- re-rolls

void CActorCharacter::SpendTeamReroll() {
    if (CDiceLinks::IsRealTime()) SpendReRollMark();
    else SpendTeamRerollTT();
}

void CActorCharacter::SpendTeamRerollTT() {
    if (m_pTeam == nullptr || m_pTeam->GetReRolls() <= 0) return;
    m_pTeam->SetReRolls(m_pTeam->GetReRolls() - 1);
    CDiceLinks::PostToGui(CStateMsgGuiMatchUpdateRerollsPanel());
    CDiceLinks::SetRerollUsedThisTurn();
}

void CActorCharacter::SpendReRollMark() {
    if (!m_bReRollMarked) return;
    m_bReRollMarked = false;
    if (m_pTeam != nullptr && m_pTeam->GetReRolls() > 0) m_pTeam->SetReRolls(m_pTeam->GetReRolls() - 1);
    CDiceLinks::PostToGui(CStateMsgGuiMatchUpdateRerollsPanel());
}

} // namespace KR
