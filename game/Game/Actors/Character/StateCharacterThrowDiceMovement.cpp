// The rolls of moving bodies: leap, land, jump up, stand up, trip up (going
// for it) and the throw of a team-mate.

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Scenario/Hooks.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceMovement, "CStateCharacterThrowDiceMovement",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceLeap, "CStateCharacterThrowDiceLeap",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceLand, "CStateCharacterThrowDiceLand",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceJumpUp, "CStateCharacterThrowDiceJumpUp",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceStandUp, "CStateCharacterThrowDiceStandUp",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceTripUp, "CStateCharacterThrowDiceTripUp",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceLaunchCharacter, "CStateCharacterThrowDiceLaunchCharacter",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())

// ---------------------------------------------------------------- shared

void CStateCharacterThrowDiceMovement::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(-1, true, true, false);
}

uint8_t CStateCharacterThrowDiceMovement::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

void CStateCharacterThrowDiceMovement::Throw() {
    const float value = RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    AddDie(value);
    if (!WaitsForOptionalSkills())
        AnnounceResult(IsRulesAbove_1_0_1_7() ? ConvertValueByKind(GetDiceKind(), value) : kNoFace, kNoFace, 0, 0);
}

void CStateCharacterThrowDiceMovement::AnnounceFace(int index) {
    const int face = IsRulesAbove_1_0_1_7() ? ConvertValueByKind(GetDiceKind(), GetDieValue(index, false)) : kNoFace;
    AnnounceResult(face, kNoFace, 0, 0);
}

void CStateCharacterThrowDiceMovement::Announce() { AnnounceFace(GetResultDieIndex()); }

// ---------------------------------------------------------------- Leap

CStateCharacterThrowDiceLeap::CStateCharacterThrowDiceLeap() { m_bNaturalFaces = true; }
void CStateCharacterThrowDiceLeap::GetRollName(std::string& out) { out = CDiceLinks::GetText(456); }

bool CStateCharacterThrowDiceLeap::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetLeapModifiers(detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

float CStateCharacterThrowDiceLeap::GetRequiredValue() { return m_pSubject != nullptr ? m_pSubject->GetLeapTarget() : 100.0f; }
bool CStateCharacterThrowDiceLeap::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestLeap(GetDieValue(index, false)) == 0;
}

// ---------------------------------------------------------------- Land

CStateCharacterThrowDiceLand::CStateCharacterThrowDiceLand() { m_bNaturalFaces = true; }
void CStateCharacterThrowDiceLand::GetRollName(std::string& out) { out = CDiceLinks::GetText(477); }

bool CStateCharacterThrowDiceLand::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetLandModifiers(detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

float CStateCharacterThrowDiceLand::GetRequiredValue() { return m_pSubject != nullptr ? m_pSubject->GetLandTarget() : 100.0f; }
bool CStateCharacterThrowDiceLand::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestLand(GetDieValue(index, false)) == 0;
}

// ---------------------------------------------------------------- JumpUp

CStateCharacterThrowDiceJumpUp::CStateCharacterThrowDiceJumpUp() { m_bNaturalFaces = true; }
void CStateCharacterThrowDiceJumpUp::GetRollName(std::string& out) { out = CDiceLinks::GetText(515); }

bool CStateCharacterThrowDiceJumpUp::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetJumpUpModifiers(detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

float CStateCharacterThrowDiceJumpUp::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetJumpUpTarget() : 100.0f;
}
bool CStateCharacterThrowDiceJumpUp::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->TestJumpUp(GetDieValue(index, false)) == 0;
}

// ---------------------------------------------------------------- StandUp

void CStateCharacterThrowDiceStandUp::GetRollName(std::string& out) { out = CDiceLinks::GetText(915); }
float CStateCharacterThrowDiceStandUp::GetRequiredValue() { return GetStandUpTarget(); }

void CStateCharacterThrowDiceStandUp::Throw() {
    AddDie(RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind()));
    AnnounceResult(kNoFace, kNoFace, 0, 0);
}

bool CStateCharacterThrowDiceStandUp::IsSuccess(int index) { return GetDieValue(index, false) >= GetStandUpTarget(); }

float GetStandUpTarget() {
    const float value = CDiceLinks::GetStandUpProbability();
    return IsRulesAbove_1_0_1_7() ? value : value + 0.1f;
}

// ---------------------------------------------------------------- TripUp

float GetTripUpTarget() { return FacesToPercent(CDiceLinks::GetWeather() == 4 ? 3 : 2); }
bool TestTripUp(float value) { return value >= GetTripUpTarget(); }

void CStateCharacterThrowDiceTripUp::GetRollName(std::string& out) { out = CDiceLinks::GetText(271); }

void CStateCharacterThrowDiceTripUp::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(60, true, true, false);
}

float CStateCharacterThrowDiceTripUp::GetRequiredValue() { return GetTripUpTarget(); }

void CStateCharacterThrowDiceTripUp::Throw() {
    const float value = IsHookActive(Scenario::HOOK_FORCING_GO_FOR_IT) ? 100.0f
                                                                        : RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind());
    AddDie(value);
    AnnounceResult(ConvertValueByKind(GetDiceKind(), value), kNoFace, 0, 0);
}

bool CStateCharacterThrowDiceTripUp::IsSuccess(int index) { return TestTripUp(GetDieValue(index, false)); }

// ---------------------------------------------------------------- LaunchCharacter

CStateCharacterThrowDiceLaunchCharacter::CStateCharacterThrowDiceLaunchCharacter() { m_bNaturalFaces = true; }

void CStateCharacterThrowDiceLaunchCharacter::Enter(Sdk::CState* previous) {
    // The roll waits for the optional-skills answers: Step throws and offers.
    CStateCharacterThrowDice::Enter(previous);
    ResumeAfterPro(previous);
}

void CStateCharacterThrowDiceLaunchCharacter::GetRollName(std::string& out) { out = CDiceLinks::GetText(478); }

// The team-mate throw's computations: the cells are the thrower's and the
// one it looks at (the throw's target).
bool CStateCharacterThrowDiceLaunchCharacter::GetModifiers(float& sum, int detail, std::string* text) {
    sum = m_pSubject != nullptr ? m_pSubject->GetThrowTeamMateModifiers(nullptr, nullptr, detail, text) : 0.0f;
    return m_pSubject != nullptr;
}

float CStateCharacterThrowDiceLaunchCharacter::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetThrowTeamMateRequiredValue(nullptr, nullptr, false) : 100.0f;
}

bool CStateCharacterThrowDiceLaunchCharacter::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->EvaluateThrowTeamMate(GetDieValue(index, false)) == 0;
}

bool CStateCharacterThrowDiceLaunchCharacter::IsOptionalSkillQuestionEnabled() {
    return CDiceLinks::GetOptionalSkillQuestionBit(1);
}

void CStateCharacterThrowDiceLaunchCharacter::GetDetailText(std::string& out, CActorCharacter* character) {
    out = CDiceLinks::GetFormattedText(
        1870, CTextArgs{{"CHARACTER", character != nullptr ? character->GetCharacteristics().m_strName : std::string()}});
}

} // namespace KR
