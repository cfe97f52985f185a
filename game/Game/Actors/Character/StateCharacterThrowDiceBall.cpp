// The ball's dice kinds: catch, pass, pick-up and SafeThrow, and their entry
// operations on the character.

#include "game/Game/Actors/Character/StateCharacterThrowDiceBall.h"

#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceCatchBall, "CStateCharacterThrowDiceCatchBall",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceLaunchBall, "CStateCharacterThrowDiceLaunchBall",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDicePickBall, "CStateCharacterThrowDicePickBall",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceSafeThrow, "CStateCharacterThrowDiceSafeThrow",
                    &KR::CStateCharacterThrowDice::GetClassDesc())

namespace {

// The forcing hooks of the ball's rolls (scenario hook table numbers).
constexpr int kBallDiceHookForcingPickBallFail = 10;
constexpr int kBallDiceHookForcingSureHands = 11;
constexpr int kBallDiceHookForcingPerfectLaunchBall = 35;
constexpr int kBallDiceHookForcingCatchBall = 36;
constexpr int kBallDiceHookForcingPickBall = 37;

constexpr int32_t kTextBallDiceLaunch = 272;
constexpr int32_t kTextBallDiceCatch = 273;
constexpr int32_t kTextBallDicePickUp = 274;
constexpr int32_t kTextBallDiceSafeThrow = 102538;
constexpr int32_t kTextBallDicePassQuestion = 1869;
constexpr int32_t kTextBallDicePassAccurate = 102520;

} // namespace

// ---------------------------------------------------------------- catch and pick-up body

CStateCharacterThrowDiceBallCatchKind::CStateCharacterThrowDiceBallCatchKind() { m_bNaturalFaces = true; }

uint8_t CStateCharacterThrowDiceBallCatchKind::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

void CStateCharacterThrowDiceBallCatchKind::ThrowWithForcing(float forced) {
    float value = RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    if (forced >= 0.0f) value = forced;
    const int face = ConvertValueByKind(GetDiceKind(), value);
    m_mapSkillModifiers.clear();
    int skillModifier = 0;
    if (!IsRulesAbove_1_0_1_7() && m_pSubject != nullptr && m_pSubject->CanUseSkill(SKILL_EXTRA_ARM, true)) {
        m_pSubject->UseSkill(SKILL_EXTRA_ARM, false);
        const float extra = m_pSubject->GetSkillValue(SKILL_EXTRA_ARM);
        const int extraFace = ConvertValueByKind(GetDiceKind(), extra);
        value = static_cast<float>(ConvertValueByKind(GetDiceKind(), value + extra - 0.01f)) * GetFaceUnit();
        m_mapSkillModifiers[SKILL_EXTRA_ARM] = extraFace;
        skillModifier = extraFace;
    }
    AddDie(value);
    AnnounceResult(face, kNoFace, IsRulesAbove_1_0_1_7() ? 0 : skillModifier, 0);
}

void CStateCharacterThrowDiceBallCatchKind::AnnounceWithExtraArm(float value) {
    int skillModifier = 0;
    if (!IsRulesAbove_1_0_1_7() && m_pSubject != nullptr && m_pSubject->CanUseSkill(SKILL_EXTRA_ARM, true)) {
        m_pSubject->UseSkill(SKILL_EXTRA_ARM, false);
        skillModifier = ConvertValueByKind(GetDiceKind(), m_pSubject->GetSkillValue(SKILL_EXTRA_ARM));
    }
    AnnounceResult(ConvertValueByKind(GetDiceKind(), value), kNoFace, skillModifier, 0);
}

void CStateCharacterThrowDiceBallCatchKind::Announce() {
    AnnounceWithExtraArm(GetDieValue(GetResultDieIndex(), false));
}

// ---------------------------------------------------------------- CatchBall

void CStateCharacterThrowDiceCatchBall::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(SKILL_CATCH, true, true, false);
}

bool CStateCharacterThrowDiceCatchBall::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetCatchModifiers(false, detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

void CStateCharacterThrowDiceCatchBall::GetRollName(std::string& out) { out = CDiceLinks::GetText(kTextBallDiceCatch); }

float CStateCharacterThrowDiceCatchBall::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetCatchRequiredValue(false) : 100.0f;
}

void CStateCharacterThrowDiceCatchBall::Throw() {
    ThrowWithForcing(IsHookActive(kBallDiceHookForcingCatchBall) ? 100.0f : -1.0f);
}

bool CStateCharacterThrowDiceCatchBall::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->CatchTest(GetDieValue(index, false), false) == 0;
}

// ---------------------------------------------------------------- LaunchBall

CStateCharacterThrowDiceLaunchBall::CStateCharacterThrowDiceLaunchBall() { m_bNaturalFaces = true; }

bool CStateCharacterThrowDiceLaunchBall::IsTypeOf(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDiceLaunchBall>(state);
}

CStateCharacterThrowDiceLaunchBall* CStateCharacterThrowDiceLaunchBall::Cast(Sdk::CState* state) {
    return Sdk::DynamicCast<CStateCharacterThrowDiceLaunchBall>(state);
}

void CStateCharacterThrowDiceLaunchBall::Enter(Sdk::CState* previous) {
    // The roll waits for the optional-skills answers: the base's Step throws,
    // asks, announces and offers the Pass re-roll.
    CStateCharacterThrowDice::Enter(previous);
    ResumeAfterPro(previous);
}

bool CStateCharacterThrowDiceLaunchBall::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetPassModifiers(nullptr, nullptr, detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

void CStateCharacterThrowDiceLaunchBall::GetRollName(std::string& out) { out = CDiceLinks::GetText(kTextBallDiceLaunch); }

int CStateCharacterThrowDiceLaunchBall::GetDiceKind() {
    return m_pSubject != nullptr && m_pSubject->IsSkillActivated(SKILL_HAIL_MARY_PASS) ? 4 : 2;
}

float CStateCharacterThrowDiceLaunchBall::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetPassRequiredValue(nullptr, nullptr, false) : 100.0f;
}

void CStateCharacterThrowDiceLaunchBall::Throw() {
    float value = RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    if (IsHookActive(kBallDiceHookForcingPerfectLaunchBall)) value = 100.0f;
    AddDie(value);
}

int CStateCharacterThrowDiceLaunchBall::GetPassClass(int index) {
    return m_pSubject != nullptr ? m_pSubject->EvaluatePass(GetDieValue(index, false), false) : 2;
}

bool CStateCharacterThrowDiceLaunchBall::IsSuccess(int index) {
    const int passClass = GetPassClass(index);
    if (passClass == 0) return true;
    return passClass == 1 && m_pSubject != nullptr && m_pSubject->IsSkillActivated(SKILL_HAIL_MARY_PASS);
}

uint8_t CStateCharacterThrowDiceLaunchBall::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    for (size_t i = m_vDice.size(); i > 0; --i)
        if (GetPassClass(static_cast<int>(i - 1)) == 2) return static_cast<uint8_t>(i - 1);
    return 0;
}

bool CStateCharacterThrowDiceLaunchBall::IsOptionalSkillQuestionEnabled() {
    return CDiceLinks::GetOptionalSkillQuestionBit(1);
}

void CStateCharacterThrowDiceLaunchBall::Announce() {
    AnnounceResult(ConvertValueByKind(GetDiceKind(), GetDieValue(GetResultDieIndex(), false)), kNoFace, 0, 0);
}

void CStateCharacterThrowDiceLaunchBall::GetDetailText(std::string& out, CActorCharacter* character) {
    out.clear();
    if (m_vDice.empty()) return;
    const int last = static_cast<int>(m_vDice.size()) - 1;
    const int passClass = GetPassClass(last);
    std::string modifiers;
    float sum = 0.0f;
    GetModifiers(sum, 0, &modifiers);
    const int kind = GetDiceKind();
    const CTextArgs args{
        {"DICERESULT", Sdk::StrFormat("%d", ConvertValueByKind(kind, GetDieValue(last, false)))},
        {"MODIFIER", modifiers},
        {"RESULTMOD", Sdk::StrFormat("%d", ConvertValueByKind(kind, GetDieValue(last, true)))},
        {"REQUIRED", Sdk::StrFormat("%d", ConvertValueByKind(kind, GetRequiredResult()))},
        {"SUCCESS", CDiceLinks::GetText(kTextBallDicePassAccurate + passClass)},
        {"PLAYER", character != nullptr ? character->GetCharacteristics().m_strName : std::string()},
    };
    out = CDiceLinks::GetFormattedText(kTextBallDicePassQuestion, args);
}

// ---------------------------------------------------------------- PickBall

bool CStateCharacterThrowDicePickBall::IsTypeOf(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDicePickBall>(state);
}

CStateCharacterThrowDicePickBall* CStateCharacterThrowDicePickBall::Cast(Sdk::CState* state) {
    return Sdk::DynamicCast<CStateCharacterThrowDicePickBall>(state);
}

void CStateCharacterThrowDicePickBall::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    m_bCountsAsCatch = false;
    m_bFromPickBallAction = false;
    if (CStateCharacter::IsKindOfName(previous, "CStateCharacterPickBall")) {
        m_bFromPickBallAction = true;
        const auto* mark = dynamic_cast<const SPickBallCatchMark*>(previous);
        m_bCountsAsCatch = mark != nullptr && mark->m_bArrivesAsCatch;
    }
    OfferReroll(GetRerollSkill(), true, true, false);
}

int CStateCharacterThrowDicePickBall::GetRerollSkill() {
    if (!(m_bFromPickBallAction && m_bCountsAsCatch)) return SKILL_SURE_HANDS;
    return IsRulesVersionAbove(1, 1, 3, 3) ? SKILL_CATCH : -1;
}

bool CStateCharacterThrowDicePickBall::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetPickUpModifiers(detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

void CStateCharacterThrowDicePickBall::GetRollName(std::string& out) {
    out = CDiceLinks::GetText(m_bCountsAsCatch ? kTextBallDiceCatch : kTextBallDicePickUp);
}

float CStateCharacterThrowDicePickBall::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetPickUpRequiredValue(false) : 100.0f;
}

void CStateCharacterThrowDicePickBall::Throw() {
    float forced = -1.0f;
    if (!m_bRerollUsed) {
        if (IsHookActive(kBallDiceHookForcingPickBallFail)) forced = GetFaceUnit();
        else if (IsHookActive(kBallDiceHookForcingPickBall)) forced = 100.0f;
    } else if (IsHookActive(kBallDiceHookForcingSureHands) || IsHookActive(kBallDiceHookForcingPickBall)) {
        forced = 100.0f;
    }
    ThrowWithForcing(forced);
}

bool CStateCharacterThrowDicePickBall::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->PickUpTest(GetDieValue(index, false), false) == 0;
}

// ---------------------------------------------------------------- SafeThrow

void CStateCharacterThrowDiceSafeThrow::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(-1, true, true, false);
}

void CStateCharacterThrowDiceSafeThrow::GetRollName(std::string& out) {
    out = CDiceLinks::GetText(kTextBallDiceSafeThrow);
}

uint8_t CStateCharacterThrowDiceSafeThrow::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

float CStateCharacterThrowDiceSafeThrow::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetAgilityTarget() : 100.0f;
}

void CStateCharacterThrowDiceSafeThrow::Throw() {
    const float value = RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    AddDie(value);
    AnnounceResult(ConvertValueByKind(GetDiceKind(), value), kNoFace, 0, 0);
}

bool CStateCharacterThrowDiceSafeThrow::IsSuccess(int index) {
    return m_pSubject != nullptr && GetDieValue(index, false) >= m_pSubject->GetAgilityTarget();
}

void CStateCharacterThrowDiceSafeThrow::Announce() {
    AnnounceResult(ConvertValueByKind(GetDiceKind(), GetDieValue(GetResultDieIndex(), false)), kNoFace, 0, 0);
}

// ---------------------------------------------------------------- entries

bool CActorCharacter::PushStateThrowDiceCatchBall() { return PushStateTo<CStateCharacterThrowDiceCatchBall>(); }
bool CActorCharacter::PushStateThrowDiceLaunchBall() { return PushStateTo<CStateCharacterThrowDiceLaunchBall>(); }
bool CActorCharacter::PushStateThrowDicePickBall() { return PushStateTo<CStateCharacterThrowDicePickBall>(); }
bool CActorCharacter::PushStateThrowDiceSafeThrow() { return PushStateTo<CStateCharacterThrowDiceSafeThrow>(); }

} // namespace KR
