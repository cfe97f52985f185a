// The armour, injury and casualty rolls of a character that falls or is hit.

#include <algorithm>
#include <cmath>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceArmor, "CStateCharacterThrowDiceArmor",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceInjury, "CStateCharacterThrowDiceInjury",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceCasualties, "CStateCharacterThrowDiceCasualties",
                    &KR::CStateCharacterThrowDice::GetClassDesc())

namespace {

constexpr int kSkillMightyBlow = 13;
constexpr int kSkillDirtyPlayer = 27;
constexpr int kSkillStunty = 59;
constexpr int kSkillDecay = 81;

// The state is of the named class or derives from it (the action states of
// blocks, fouls and piling on are told apart by their descriptors).
bool IsStateOfClassNamed(const Sdk::CState* state, const char* name) {
    if (state == nullptr) return false;
    const Sdk::CClassDesc* stack[32];
    int top = 0;
    stack[top++] = &state->GetType();
    while (top > 0) {
        const Sdk::CClassDesc* desc = stack[--top];
        if (desc->GetName() == name) return true;
        for (int i = 0; i < Sdk::CClassDesc::kMaxBases && top < 32; ++i) {
            const Sdk::CClassDesc* base = desc->GetBase(i);
            if (base == nullptr) break;
            stack[top++] = base;
        }
    }
    return false;
}

void ReadArmourInjuryFlags(SArmourInjuryFlags& flags, const Sdk::CState* previous, bool realTime) {
    flags.m_bFoul = IsStateOfClassNamed(previous, "CStateCharacterFoulsAction");
    flags.m_bBlock = IsStateOfClassNamed(previous, "CStateCharacterBlockAction");
    flags.m_bPilingOn = IsStateOfClassNamed(previous, "CStateCharacterPilingOn");
    flags.m_bPilingOnReroll = realTime && IsStateOfClassNamed(previous, "CStateCharacterPilingOnRT");
    if (IsStateOfClassNamed(previous, "CStateCharacterStopByArmorThrowing") || flags.m_bPilingOn) {
        // Mighty Blow used earlier in the same block is handed over by the
        // state below (it asks the armour roll to keep it).
    }
}

// The two dice stay readable for the state below the finished roll (a foul's
// referee looks for doubles); only the flags are cleared.
void ClearArmourInjuryFlags(SArmourInjuryFlags& flags) {
    const uint8_t first = flags.m_uFirstDie;
    const uint8_t second = flags.m_uSecondDie;
    flags = SArmourInjuryFlags();
    flags.m_uFirstDie = first;
    flags.m_uSecondDie = second;
}

} // namespace

// ---------------------------------------------------------------- Armour

void CStateCharacterThrowDiceArmor::GetRollName(std::string& out) { out = CDiceLinks::GetText(275); }

void CStateCharacterThrowDiceArmor::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    const bool mightyBlowUsed = m_bMightyBlowUsed;
    ReadArmourInjuryFlags(*this, previous, IsRealTimeFlow());
    m_bMightyBlowUsed = mightyBlowUsed;
    OfferReroll(-1, false, false, m_bPilingOnReroll);
}

void CStateCharacterThrowDiceArmor::Exit(Sdk::CState* next) {
    ClearArmourInjuryFlags(*this);
    m_bMightyBlowKept = false;
    m_iFoulAssists = 0;
    CStateCharacterThrowDice::Exit(next);
}

float CStateCharacterThrowDiceArmor::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetArmourThreshold() : 100.0f;
}

bool CStateCharacterThrowDiceArmor::IsSuccess(int index) {
    if (m_pSubject == nullptr) return true;
    const bool holds = m_pSubject->EvaluateArmour(GetDieValue(index, false)) != 1;
    return m_bPilingOnReroll ? !holds : holds;
}

uint8_t CStateCharacterThrowDiceArmor::GetResultDieIndex() {
    if (m_pSubject == nullptr) return 0;
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (m_pSubject->EvaluateArmour(m_vDice[i]) == 1) return static_cast<uint8_t>(i);
    return 0;
}

void CStateCharacterThrowDiceArmor::Throw() {
    const SDie die = GetTeamDie(m_pTeam, 6);
    int d1 = std::clamp<int>(RollDie(die), 1, 6);
    int d2 = std::clamp<int>(RollDie(die), 1, 6);
    m_mapSkillModifiers.clear();
    int k = 0;
    m_iFoulAssists = 0;
    CActorCharacter* owner = GetOwnerCharacter();
    const bool forcedBreak = IsHookActive(Scenario::HOOK_FORCING_ARMOR_INJURY) ||
                             (m_bFoul && IsHookActive(Scenario::HOOK_FORCING_FOULED_INJURED));
    const bool forcedHold = !forcedBreak && IsHookActive(Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN);
    const float threshold = GetRequiredValue();
    auto breaks = [&](int total) { return ThresholdStepToPercent(total) >= threshold; };
    if (forcedBreak) {
        d1 = d2 = 6;
    } else if (forcedHold) {
        d1 = d2 = 1;
    } else if (owner != nullptr && m_pSubject != nullptr) {
        const int total = d1 + d2;
        if (m_bFoul && owner->CanUseSkill(kSkillDirtyPlayer, true) && !breaks(total)) {
            owner->UseSkill(kSkillDirtyPlayer, true);
            if (owner->GetSkills() != nullptr) owner->GetSkills()->SetSkillActivated(kSkillDirtyPlayer, true);
            const int value = static_cast<int>(owner->GetSkillValue(kSkillDirtyPlayer));
            k += value;
            m_mapSkillModifiers[kSkillDirtyPlayer] = value;
        } else if (m_bBlock && owner != m_pSubject && owner->CanUseSkill(kSkillMightyBlow, true) && !breaks(total)) {
            const int value = static_cast<int>(owner->GetSkillValue(kSkillMightyBlow));
            if (!IsRulesAbove_1_0_1_7() || breaks(total + value)) {
                owner->UseSkill(kSkillMightyBlow, true);
                if (owner->GetSkills() != nullptr) owner->GetSkills()->SetSkillActivated(kSkillMightyBlow, true);
                k += value;
                m_mapSkillModifiers[kSkillMightyBlow] = value;
                m_bMightyBlowUsed = true;
            }
        } else {
            const int spell = CDiceLinks::GetSpellMark(m_pSubject);
            if (spell == 1 || spell == 2) {
                if (ThresholdStepToPercent(total + 1) >= threshold && ThresholdStepToPercent(total) < threshold) {
                    k += 1;
                    m_mapSkillModifiers[kSkillMightyBlow] = 1;
                } else {
                    m_bMightyBlowKept = true;
                }
            }
        }
    }
    m_uFirstDie = static_cast<uint8_t>(d1);
    m_uSecondDie = static_cast<uint8_t>(d2);
    m_iSkillModifier = k;
    const int total = std::clamp(m_iFoulAssists + k + d1 + d2, 2, 12);
    AddDie(ThresholdStepToPercent(total));
    AnnounceResult(d1, d2, k, m_iFoulAssists);
}

void CStateCharacterThrowDiceArmor::Announce() {
    AnnounceResult(m_uFirstDie, m_uSecondDie, m_iSkillModifier, m_iFoulAssists);
}

// ---------------------------------------------------------------- Injury

void CStateCharacterThrowDiceInjury::GetRollName(std::string& out) { out = CDiceLinks::GetText(277); }

void CStateCharacterThrowDiceInjury::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    const bool mightyBlowUsed = m_bMightyBlowUsed;
    ReadArmourInjuryFlags(*this, previous, IsRealTimeFlow());
    m_bMightyBlowUsed = mightyBlowUsed;
    OfferReroll(-1, false, false, m_bPilingOnReroll);
}

void CStateCharacterThrowDiceInjury::Exit(Sdk::CState* next) {
    ClearArmourInjuryFlags(*this);
    CStateCharacterThrowDice::Exit(next);
}

bool CStateCharacterThrowDiceInjury::IsSuccess(int index) {
    if (m_pSubject == nullptr) return true;
    const bool stunned = m_pSubject->EvaluateInjury(GetDieValue(index, false), true) == 0;
    return m_bPilingOnReroll ? !stunned : stunned;
}

uint8_t CStateCharacterThrowDiceInjury::GetResultDieIndex() {
    if (m_pSubject == nullptr || m_vDice.empty()) return 0;
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (m_pSubject->EvaluateInjury(m_vDice[i], false) == 0) return static_cast<uint8_t>(i);
    return static_cast<uint8_t>(m_vDice.size() - 1);
}

void CStateCharacterThrowDiceInjury::Throw() {
    const SDie die = GetTeamDie(m_pTeam, 6);
    int d1 = std::clamp<int>(RollDie(die), 1, 6);
    int d2 = std::clamp<int>(RollDie(die), 1, 6);
    int total = d1 + d2;
    CActorCharacter* owner = GetOwnerCharacter();
    const bool ownerMightyBlow = owner != nullptr && owner->CanUseSkill(kSkillMightyBlow, true);
    const int modifier = m_pSubject != nullptr ? m_pSubject->GetInjuryModifier() : 0;
    const int stunLimit = CDiceLinks::GetInjuryLimit(1);
    const int casualtyLimit = CDiceLinks::GetInjuryLimit(2);
    bool forced = true;
    if (IsHookActive(Scenario::HOOK_FORCING_INJURY_CASUALTY) ||
        (m_bFoul && IsHookActive(Scenario::HOOK_FORCING_FOULED_INJURED))) {
        total = 12;
    } else if (IsHookActive(Scenario::HOOK_FORCING_INJURY_STUNNED)) {
        // Below the knock-out limit whatever Mighty Blow and the injury
        // modifier add afterwards.
        total = stunLimit - 1 - (ownerMightyBlow ? static_cast<int>(owner->GetSkillValue(kSkillMightyBlow)) : 0) - modifier;
    } else if (IsHookActive(Scenario::HOOK_FORCING_INJURY_KNOCK_OUT)) {
        total = casualtyLimit - 1 - (ownerMightyBlow ? 1 : 0);
    } else {
        forced = false;
    }
    if (forced) {
        d1 = total / 2;
        d2 = total - d1;
    }
    m_mapSkillModifiers.clear();
    int k = 0;
    if (owner != nullptr && m_pSubject != nullptr) {
        if (m_bFoul) {
            if (owner->CanUseSkill(kSkillDirtyPlayer, true) && !owner->IsSkillActivated(kSkillDirtyPlayer)) {
                owner->UseSkill(kSkillDirtyPlayer, true);
                if (owner->GetSkills() != nullptr) owner->GetSkills()->SetSkillActivated(kSkillDirtyPlayer, true);
                k = static_cast<int>(owner->GetSkillValue(kSkillDirtyPlayer));
                m_mapSkillModifiers[kSkillDirtyPlayer] = k;
            }
        } else if (m_bBlock && owner != m_pSubject) {
            if (ownerMightyBlow && !owner->IsSkillActivated(kSkillMightyBlow)) {
                owner->UseSkill(kSkillMightyBlow, true);
                if (owner->GetSkills() != nullptr) owner->GetSkills()->SetSkillActivated(kSkillMightyBlow, true);
                m_bMightyBlowUsed = true;
                k = static_cast<int>(owner->GetSkillValue(kSkillMightyBlow));
                m_mapSkillModifiers[kSkillMightyBlow] = k;
            }
        } else {
            const int spell = CDiceLinks::GetSpellMark(m_pSubject);
            if ((spell == 1 || spell == 2) && m_bMightyBlowUsed) {
                k = 1;
                m_mapSkillModifiers[kSkillMightyBlow] = 1;
            }
        }
        if (!IsRulesVersionAbove(1, 1, 3, 3) && m_pSubject == owner && m_pSubject->CanUseSkill(kSkillStunty, true)) {
            k += 1;
            m_mapSkillModifiers[kSkillStunty] = 1;
        }
    }
    m_uFirstDie = static_cast<uint8_t>(d1);
    m_uSecondDie = static_cast<uint8_t>(d2);
    m_iSkillModifier = k;
    AddDie(static_cast<float>(total + k));
    AnnounceResult(d1, d2, k, 0);
    if (m_pSubject != nullptr && !IsRealTimeFlow()) {
        const int result = m_pSubject->EvaluateInjury(static_cast<float>(total + k), false);
        if (IsRulesVersionAbove(1, 1, 3, 3)) {
            const bool knockedOut = result == 1 && !(total != 9 && m_pSubject->CanUseSkill(63, true));
            if (knockedOut || result == 2) CDiceLinks::ChangeBallHold(2, +1);
        } else if (result == 2) {
            m_bKeepBallHold = true;
        }
    }
}

void CStateCharacterThrowDiceInjury::Announce() { AnnounceResult(m_uFirstDie, m_uSecondDie, m_iSkillModifier, 0); }

// ---------------------------------------------------------------- Casualties

void CStateCharacterThrowDiceCasualties::GetRollName(std::string& out) { out = CDiceLinks::GetText(278); }

void CStateCharacterThrowDiceCasualties::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    OfferReroll(-1, false, false, false);
}

bool CStateCharacterThrowDiceCasualties::IsSuccess(int index) {
    return m_pSubject == nullptr || m_pSubject->GetCasualtyIndex(GetDieValue(index, false)) == 0;
}

uint8_t CStateCharacterThrowDiceCasualties::GetResultDieIndex() {
    if (m_pSubject == nullptr) return 0;
    uint8_t best = 0;
    int bestIndex = 0;
    for (size_t i = 0; i < m_vDice.size(); ++i) {
        const int index = m_pSubject->GetCasualtyIndex(m_vDice[i]);
        if (i == 0 || index < bestIndex) {
            best = static_cast<uint8_t>(i);
            bestIndex = index;
        }
    }
    return best;
}

void CStateCharacterThrowDiceCasualties::Throw() {
    const SDie die = GetTeamDie(m_pTeam, 100);
    auto draw = [&](bool clearMark) {
        const uint8_t v = RollDie(die);
        if (IsHookActive(Scenario::HOOK_FORCING_CASUALTY_NO_EFFECT) || CDiceLinks::HasLightCasualtyMark(m_pSubject)) {
            if (clearMark) CDiceLinks::SetStuntyLightCasualtyMark(m_pSubject, false);
            return static_cast<float>(die.m_uLow);
        }
        if (IsHookActive(Scenario::HOOK_FORCING_CASUALTY_DEAD)) return static_cast<float>(die.m_uHigh);
        return static_cast<float>(v);
    };
    AddDie(draw(true));
    Announce();
    if (m_pSubject != nullptr && m_pSubject->CanUseSkill(kSkillDecay, true)) {
        AddDie(draw(false));
        Announce();
    }
}

} // namespace KR
