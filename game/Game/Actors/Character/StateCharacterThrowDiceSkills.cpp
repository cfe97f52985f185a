// The skill and trait dice kinds.

#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceFoulAppearance, "CStateCharacterThrowDiceFoulAppearance",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceAnimosity, "CStateCharacterThrowDiceAnimosity",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceRezavLust, "CStateCharacterThrowDiceRezavLust",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceBoneHead, "CStateCharacterThrowDiceBoneHead",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceTakeRoot, "CStateCharacterThrowDiceTakeRoot",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceReallyStupid, "CStateCharacterThrowDiceReallyStupid",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceWildAnimal, "CStateCharacterThrowDiceWildAnimal",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceIsHungry, "CStateCharacterThrowDiceIsHungry",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceTryToEat, "CStateCharacterThrowDiceTryToEat",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceChainsaw, "CStateCharacterThrowDiceChainsaw",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceDauntless, "CStateCharacterThrowDiceDauntless",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceHypnoticGaze, "CStateCharacterThrowDiceHypnoticGaze",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceShadowing, "CStateCharacterThrowDiceShadowing",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceTentacles, "CStateCharacterThrowDiceTentacles",
                    &KR::CStateCharacterThrowDice::GetClassDesc())

namespace KR {

namespace {

constexpr int32_t kSkillDiceHookForcingBoneHead = 12;
constexpr int kSkillDiceLogKind = 2;
constexpr int32_t kSkillDiceLogText = 49;
constexpr int32_t kTextMovementUnit = 10;
constexpr int32_t kTextStrengthUnit = 102537;
constexpr int32_t kTextOpponent = 102246;
constexpr int32_t kTextSkillDiceSuccess = 102239;
constexpr int32_t kTextSkillDiceFailure = 102240;

// Two dice faces: the value every 2+ roll needs.
float SkillDiceTwoFaces() { return 2.0f * CStateCharacterThrowDice::GetFaceUnit(); }

// The roll's match-log line (kind 2, text 49, no result code) of a
// contest throw: shadowing or tentacles.
void SkillDiceLogContest(CStateCharacterThrowDice& dice, const std::string& detail, int result, bool success) {
    CActorCharacter* subject = dice.GetSubject();
    std::string name;
    dice.GetRollName(name);
    CDiceLinks::AddMatchLogEntry(
        kSkillDiceLogKind, kSkillDiceLogText,
        CTextArgs{{"TEAM", CDiceLinks::GetTeamDisplayName(dice.GetTeam())},
                  {"CHARA", subject != nullptr ? subject->GetCharacteristics().m_strName : std::string()},
                  {"IDCHARA", CActorCharacter::NumberTextOf(subject)},
                  {"ACTION", name},
                  {"REQUIREDRESULT",
                   Sdk::StrFormat("%d", CStateCharacterThrowDice::ConvertValueByKind(4, dice.GetRequiredValue()))},
                  {"DETAIL", detail},
                  {"DICERESULT", Sdk::StrFormat("%d", result)},
                  {"SUCCESS", CDiceLinks::GetText(success ? kTextSkillDiceSuccess : kTextSkillDiceFailure)}},
        0);
}

int SkillDiceMovementPoints(const CActorCharacter* character) {
    return character != nullptr ? RatingToStars(character->GetCharacteristics().GetTotalMA()) : 0;
}

int SkillDiceStrengthPoints(const CActorCharacter* character) {
    return character != nullptr ? ValueToTenScale(character->GetCharacteristics().GetTotalST()) : 0;
}

} // namespace

// ---------------------------------------------------------------- shared

void CStateCharacterThrowDiceSkillKind::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(-1, true, true, false);
}

uint8_t CStateCharacterThrowDiceSkillKind::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

float CStateCharacterThrowDiceSkillKind::DrawDie() {
    const float value = RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    AddDie(value);
    return value;
}

void CStateCharacterThrowDiceSkillKind::FaceThrow() {
    const float value = DrawDie();
    AnnounceResult(FaceOf(value), kNoFace, 0, 0);
}

void CStateCharacterThrowDiceSkillKind::PlainThrowWithFace() {
    const float value = DrawDie();
    AnnounceResult(IsRulesAbove_1_0_1_7() ? FaceOf(value) : kNoFace, kNoFace, 0, 0);
}

void CStateCharacterThrowDiceSkillKind::PlainThrowNoFace() {
    DrawDie();
    AnnounceResult(kNoFace, kNoFace, 0, 0);
}

void CStateCharacterThrowDiceSkillKind::AnnounceKeptFace(bool onlyNewer) {
    const int face =
        onlyNewer && !IsRulesAbove_1_0_1_7() ? kNoFace : FaceOf(GetDieValue(GetResultDieIndex(), false));
    AnnounceResult(face, kNoFace, 0, 0);
}

uint8_t CStateCharacterThrowDiceSkillKind::GetHighestDieIndex(bool modified) {
    size_t best = 0;
    for (size_t i = 1; i < m_vDice.size(); ++i)
        if (GetDieValue(static_cast<int>(i), modified) > GetDieValue(static_cast<int>(best), modified)) best = i;
    return static_cast<uint8_t>(best);
}

uint8_t CStateCharacterThrowDiceSkillKind::GetHighestContestIndex(ContestValue value) {
    if (m_pSubject == nullptr) return 0;
    size_t best = 0;
    for (size_t i = 1; i < m_vDice.size(); ++i)
        if ((m_pSubject->*value)(m_vDice[i]) > (m_pSubject->*value)(m_vDice[best])) best = i;
    return static_cast<uint8_t>(best);
}

bool CStateCharacterThrowDiceSkillKind::IsContestSuccess(int index, ContestValue value) {
    const float die = GetDieValue(index, false);
    if (!IsRulesAbove_1_0_1_7()) return ConvertValueByKind(4, die) == 6;
    if (m_pSubject == nullptr) return false;
    const int result = (m_pSubject->*value)(die);
    if (IsRulesVersionAbove(1, 1, 3, 3)) return result >= ConvertValueByKind(4, GetRequiredValue());
    return result > 5;
}

std::string CStateCharacterThrowDiceSkillKind::GetSubjectSkillName(int32_t skill) const {
    std::string name;
    if (m_pSubject != nullptr && m_pSubject->GetSkills() != nullptr) m_pSubject->GetSkills()->GetSkillName(skill, name);
    return name;
}

float CStateCharacterThrowDiceSkillKind::GetSubjectSkillValue(int32_t skill) const {
    return m_pSubject != nullptr ? m_pSubject->GetSkillValue(skill) : 0.0f;
}

// ---------------------------------------------------------------- FoulAppearance, Animosity, RezavLust

bool CStateCharacterThrowDiceFoulAppearance::IsTypeOf(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDiceFoulAppearance>(state);
}
void CStateCharacterThrowDiceFoulAppearance::GetRollName(std::string& out) { out = CDiceLinks::GetText(102539); }
float CStateCharacterThrowDiceFoulAppearance::GetRequiredValue() { return SkillDiceTwoFaces(); }
bool CStateCharacterThrowDiceFoulAppearance::IsSuccess(int index) { return GetDieValue(index, false) >= SkillDiceTwoFaces(); }

void CStateCharacterThrowDiceAnimosity::GetRollName(std::string& out) { out = CDiceLinks::GetText(103163); }
float CStateCharacterThrowDiceAnimosity::GetRequiredValue() { return SkillDiceTwoFaces(); }
bool CStateCharacterThrowDiceAnimosity::IsSuccess(int index) { return GetDieValue(index, false) >= SkillDiceTwoFaces(); }

bool CStateCharacterThrowDiceRezavLust::GetModifiers(float& /*sum*/, int /*detail*/, std::string* /*text*/) {
    // Nothing modifies blood lust: the sum stays as the caller set it.
    return true;
}
void CStateCharacterThrowDiceRezavLust::GetRollName(std::string& out) { out = CDiceLinks::GetText(102815); }
float CStateCharacterThrowDiceRezavLust::GetRequiredValue() { return SkillDiceTwoFaces(); }
bool CStateCharacterThrowDiceRezavLust::IsSuccess(int index) { return GetDieValue(index, false) >= SkillDiceTwoFaces(); }

// ---------------------------------------------------------------- BoneHead, TakeRoot

void CStateCharacterThrowDiceBoneHead::GetRollName(std::string& out) { out = GetSubjectSkillName(SKILL_BONE_HEAD); }
float CStateCharacterThrowDiceBoneHead::GetRequiredValue() { return GetSubjectSkillValue(SKILL_BONE_HEAD); }
bool CStateCharacterThrowDiceBoneHead::IsSuccess(int index) {
    return GetDieValue(index, false) >= GetSubjectSkillValue(SKILL_BONE_HEAD);
}

void CStateCharacterThrowDiceBoneHead::Throw() {
    if (IsHookActive(kSkillDiceHookForcingBoneHead)) AddDie(100.0f);
    else DrawDie();
    AnnounceResult(kNoFace, kNoFace, 0, 0);
}

void CStateCharacterThrowDiceTakeRoot::GetRollName(std::string& out) { out = GetSubjectSkillName(SKILL_TAKE_ROOT); }
float CStateCharacterThrowDiceTakeRoot::GetRequiredValue() { return GetSubjectSkillValue(SKILL_TAKE_ROOT); }
bool CStateCharacterThrowDiceTakeRoot::IsSuccess(int index) {
    return GetDieValue(index, false) >= GetSubjectSkillValue(SKILL_TAKE_ROOT);
}

// ---------------------------------------------------------------- ReallyStupid, WildAnimal

bool CStateCharacterThrowDiceReallyStupid::GetModifiers(float& sum, int detail, std::string* text) {
    if (m_pSubject == nullptr) {
        sum = 0.0f;
        return false;
    }
    sum = m_pSubject->GetReallyStupidModifiers(detail, text);
    return true;
}
void CStateCharacterThrowDiceReallyStupid::GetRollName(std::string& out) {
    out = GetSubjectSkillName(SKILL_REALLY_STUPID);
}
uint8_t CStateCharacterThrowDiceReallyStupid::GetResultDieIndex() { return GetHighestDieIndex(IsRulesAbove_1_0_1_7()); }
float CStateCharacterThrowDiceReallyStupid::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetReallyStupidTarget() : 100.0f;
}
bool CStateCharacterThrowDiceReallyStupid::IsSuccess(int index) {
    if (m_pSubject == nullptr) return false;
    const float raw = GetDieValue(index, false);
    const float value = IsRulesAbove_1_0_1_7() ? m_pSubject->GetReallyStupidValue(raw) : raw;
    return value >= m_pSubject->GetReallyStupidTarget();
}

bool CStateCharacterThrowDiceWildAnimal::GetModifiers(float& sum, int detail, std::string* text) {
    if (m_pSubject == nullptr) {
        sum = 0.0f;
        return false;
    }
    sum = m_pSubject->GetWildAnimalModifiers(detail, text);
    return true;
}
void CStateCharacterThrowDiceWildAnimal::GetRollName(std::string& out) { out = GetSubjectSkillName(SKILL_WILD_ANIMAL); }
uint8_t CStateCharacterThrowDiceWildAnimal::GetResultDieIndex() { return GetHighestDieIndex(IsRulesAbove_1_0_1_7()); }
float CStateCharacterThrowDiceWildAnimal::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetWildAnimalTarget() : 100.0f;
}
bool CStateCharacterThrowDiceWildAnimal::IsSuccess(int index) {
    if (m_pSubject == nullptr) return false;
    const float raw = GetDieValue(index, false);
    const float value = IsRulesAbove_1_0_1_7() ? m_pSubject->GetWildAnimalValue(raw) : raw;
    return value >= m_pSubject->GetWildAnimalTarget();
}

// ---------------------------------------------------------------- IsHungry, TryToEat

void CStateCharacterThrowDiceIsHungry::GetRollName(std::string& out) { out = CDiceLinks::GetText(472); }
float CStateCharacterThrowDiceIsHungry::GetRequiredValue() { return GetSubjectSkillValue(SKILL_ALWAYS_HUNGRY); }
bool CStateCharacterThrowDiceIsHungry::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestAlwaysHungry(GetDieValue(index, false)) == 1;
}

void CStateCharacterThrowDiceTryToEat::GetRollName(std::string& out) { out = CDiceLinks::GetText(473); }
float CStateCharacterThrowDiceTryToEat::GetRequiredValue() { return GetSubjectSkillValue(SKILL_ALWAYS_HUNGRY); }
bool CStateCharacterThrowDiceTryToEat::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestAlwaysHungry(GetDieValue(index, false)) == 1;
}

// ---------------------------------------------------------------- Chainsaw, Dauntless

void CStateCharacterThrowDiceChainsaw::GetRollName(std::string& out) { out = CDiceLinks::GetText(469); }
float CStateCharacterThrowDiceChainsaw::GetRequiredValue() { return GetChainsawTarget(); }
bool CStateCharacterThrowDiceChainsaw::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestChainsaw(GetDieValue(index, false)) == 1;
}
uint8_t CStateCharacterThrowDiceChainsaw::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i) {
        if (m_pSubject == nullptr || m_pSubject->TestChainsaw(m_vDice[i]) == -1) break;
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    }
    return 0;
}

void CStateCharacterThrowDiceDauntless::GetRollName(std::string& out) { out = CDiceLinks::GetText(821); }
float CStateCharacterThrowDiceDauntless::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetDauntlessTarget() : 100.0f;
}
bool CStateCharacterThrowDiceDauntless::IsSuccess(int index) {
    return m_pSubject != nullptr && GetDieValue(index, false) >= m_pSubject->GetDauntlessTarget();
}

// ---------------------------------------------------------------- HypnoticGaze

CStateCharacterThrowDiceHypnoticGaze::CStateCharacterThrowDiceHypnoticGaze() { m_bNaturalFaces = true; }

bool CStateCharacterThrowDiceHypnoticGaze::GetModifiers(float& sum, int detail, std::string* text) {
    if (m_pSubject == nullptr) {
        sum = 0.0f;
        return false;
    }
    sum = m_pSubject->GetHypnoticGazeModifiers(detail, text);
    return true;
}
void CStateCharacterThrowDiceHypnoticGaze::GetRollName(std::string& out) { out = CDiceLinks::GetText(102630); }
float CStateCharacterThrowDiceHypnoticGaze::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetHypnoticGazeTarget() : 100.0f;
}
bool CStateCharacterThrowDiceHypnoticGaze::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestHypnoticGaze(GetDieValue(index, false)) == 0;
}

// ---------------------------------------------------------------- Shadowing

bool CStateCharacterThrowDiceShadowing::IsTypeOf(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDiceShadowing>(state);
}
CStateCharacterThrowDiceShadowing* CStateCharacterThrowDiceShadowing::Cast(Sdk::CState* state) {
    return Sdk::DynamicCast<CStateCharacterThrowDiceShadowing>(state);
}

void CStateCharacterThrowDiceShadowing::GetRollName(std::string& out) { out = CDiceLinks::GetText(511); }

float CStateCharacterThrowDiceShadowing::GetRequiredValue() {
    return IsRulesVersionAbove(1, 1, 3, 3) ? 8.0f * GetFaceUnit() : 0.0f;
}

uint8_t CStateCharacterThrowDiceShadowing::GetResultDieIndex() {
    return GetHighestContestIndex(&CActorCharacter::GetShadowingValue);
}

bool CStateCharacterThrowDiceShadowing::IsSuccess(int index) {
    return IsContestSuccess(index, &CActorCharacter::GetShadowingValue);
}

void CStateCharacterThrowDiceShadowing::Throw() {
    if (!IsRulesVersionAbove(1, 1, 3, 3)) {
        DrawDie();
        return;
    }
    const SDie six = GetTeamDie(m_pTeam, 6);
    const int d1 = RollDie(six);
    const int d2 = RollDie(six);
    const int own = SkillDiceMovementPoints(m_pSubject);
    CActorCharacter* shadower = m_pSubject != nullptr ? m_pSubject->GetShadowingOpponent() : nullptr;
    const int other = SkillDiceMovementPoints(shadower);
    int result = d1 + d2 + own - other;
    // Rules 1.1.3.4 to 2.0.0.3 kept the sum in an unsigned byte (a negative
    // sum wrapped into a large one); current rules keep its sign.
    if (!IsRulesVersionAbove(2, 0, 0, 3)) result = static_cast<uint8_t>(result);
    AddDie(static_cast<float>(result) * GetFaceUnit());
    if (!IsRulesVersionAbove(2, 0, 1, 0)) return;
    const std::string unit = CDiceLinks::GetText(kTextMovementUnit);
    const std::string detail = Sdk::StrFormat("%d + %d + %d{%s} - %d{%s}(%s) = ", d1, d2, own, unit.c_str(), other,
                                              unit.c_str(), CDiceLinks::GetText(kTextOpponent).c_str());
    SkillDiceLogContest(*this, detail, result, IsSuccess(GetResultDieIndex()));
}

bool CStateCharacterThrowDiceShadowing::CanUsePro() {
    if (!IsRulesAbove_1_0_1_7()) return CStateCharacterThrowDice::CanUsePro();
    if (m_bRerollUsed || m_bProUsed) return false;
    return m_pSubject != nullptr && m_pSubject->CanUseSkill(SKILL_PRO, true);
}

// ---------------------------------------------------------------- Tentacles

bool CStateCharacterThrowDiceTentacles::IsTypeOf(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDiceTentacles>(state);
}
CStateCharacterThrowDiceTentacles* CStateCharacterThrowDiceTentacles::Cast(Sdk::CState* state) {
    return Sdk::DynamicCast<CStateCharacterThrowDiceTentacles>(state);
}

void CStateCharacterThrowDiceTentacles::GetRollName(std::string& out) { out = CDiceLinks::GetText(492); }

float CStateCharacterThrowDiceTentacles::GetRequiredValue() {
    return IsRulesVersionAbove(1, 1, 3, 3) ? 6.0f * GetFaceUnit() : 0.0f;
}

uint8_t CStateCharacterThrowDiceTentacles::GetResultDieIndex() {
    return GetHighestContestIndex(&CActorCharacter::GetTentaclesValue);
}

bool CStateCharacterThrowDiceTentacles::IsSuccess(int index) {
    return IsContestSuccess(index, &CActorCharacter::GetTentaclesValue);
}

void CStateCharacterThrowDiceTentacles::Throw() {
    m_iDie1 = m_iDie2 = m_iOwnStrength = m_iOtherStrength = 0;
    if (!IsRulesVersionAbove(1, 1, 3, 3)) {
        DrawDie();
        return;
    }
    const SDie six = GetTeamDie(m_pTeam, 6);
    m_iDie1 = static_cast<int8_t>(RollDie(six));
    m_iDie2 = static_cast<int8_t>(RollDie(six));
    m_iOwnStrength = static_cast<int8_t>(SkillDiceStrengthPoints(m_pSubject));
    m_iOtherStrength =
        static_cast<int8_t>(SkillDiceStrengthPoints(m_pSubject != nullptr ? m_pSubject->GetTentacleHolder() : nullptr));
    const int8_t result = static_cast<int8_t>(m_iDie1 + m_iDie2 + m_iOwnStrength - m_iOtherStrength);
    AddDie(static_cast<float>(result) * GetFaceUnit());
    LogParts(true);
}

void CStateCharacterThrowDiceTentacles::LogParts(bool withSpace) {
    const std::string unit = CDiceLinks::GetText(kTextStrengthUnit);
    const std::string detail =
        Sdk::StrFormat(withSpace ? "%d + %d + %d%s - %d%s(%s) = " : "%d + %d + %d%s - %d%s(%s) =", m_iDie1, m_iDie2,
                       m_iOwnStrength, unit.c_str(), m_iOtherStrength, unit.c_str(),
                       CDiceLinks::GetText(kTextOpponent).c_str());
    int result = m_iDie1 + m_iDie2 + m_iOwnStrength - m_iOtherStrength;
    if (withSpace) result = static_cast<int8_t>(result);
    else if (!IsRulesVersionAbove(2, 0, 0, 3)) result = static_cast<uint8_t>(result);
    SkillDiceLogContest(*this, detail, result, IsSuccess(GetResultDieIndex()));
}

void CStateCharacterThrowDiceTentacles::Announce() {
    if (IsRulesVersionAbove(1, 1, 3, 3)) LogParts(false);
}

bool CStateCharacterThrowDiceTentacles::CanUsePro() {
    if (!IsRulesAbove_1_0_1_7()) return CStateCharacterThrowDice::CanUsePro();
    if (m_bRerollUsed) return false;
    if (IsRulesVersionAbove(1, 1, 3, 3) && m_pSubject != nullptr) {
        CActorCharacter* target = m_pSubject->GetActionTarget();
        if (target != nullptr && target->IsWaitingForAction()) return false;
    }
    if (m_bProUsed) return false;
    return m_pSubject != nullptr && m_pSubject->CanUseSkill(SKILL_PRO, true);
}

// ---------------------------------------------------------------- entries

bool CActorCharacter::PushStateThrowDiceFoulAppearance() { return PushStateTo<CStateCharacterThrowDiceFoulAppearance>(); }
bool CActorCharacter::PushStateThrowDiceAnimosity() { return PushStateTo<CStateCharacterThrowDiceAnimosity>(); }
bool CActorCharacter::PushStateThrowDiceRezavLust() { return PushStateTo<CStateCharacterThrowDiceRezavLust>(); }
bool CActorCharacter::PushStateThrowDiceBoneHead() { return PushStateTo<CStateCharacterThrowDiceBoneHead>(); }
bool CActorCharacter::PushStateThrowDiceTakeRoot() { return PushStateTo<CStateCharacterThrowDiceTakeRoot>(); }
bool CActorCharacter::PushStateThrowDiceReallyStupid() { return PushStateTo<CStateCharacterThrowDiceReallyStupid>(); }
bool CActorCharacter::PushStateThrowDiceWildAnimal() { return PushStateTo<CStateCharacterThrowDiceWildAnimal>(); }
bool CActorCharacter::PushStateThrowDiceIsHungry() { return PushStateTo<CStateCharacterThrowDiceIsHungry>(); }
bool CActorCharacter::PushStateThrowDiceTryToEat() { return PushStateTo<CStateCharacterThrowDiceTryToEat>(); }
bool CActorCharacter::PushStateThrowDiceChainsaw() { return PushStateTo<CStateCharacterThrowDiceChainsaw>(); }
bool CActorCharacter::PushStateThrowDiceDauntless() { return PushStateTo<CStateCharacterThrowDiceDauntless>(); }
bool CActorCharacter::PushStateThrowDiceHypnoticGaze() { return PushStateTo<CStateCharacterThrowDiceHypnoticGaze>(); }
bool CActorCharacter::PushStateThrowDiceShadowing() { return PushStateTo<CStateCharacterThrowDiceShadowing>(); }
bool CActorCharacter::PushStateThrowDiceTentacles() { return PushStateTo<CStateCharacterThrowDiceTentacles>(); }

} // namespace KR
