// The dodge roll and the Pro re-roll.

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDicePro, "CStateCharacterThrowDicePro",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceDodge, "CStateCharacterThrowDiceDodge",
                    &KR::CStateCharacterThrowDice::GetClassDesc())

// ---------------------------------------------------------------- Pro

void CStateCharacterThrowDicePro::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    OfferReroll(-1, true, false, false);
}

void CStateCharacterThrowDicePro::GetRollName(std::string& out) { out = CDiceLinks::GetText(495); }

float CStateCharacterThrowDicePro::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetSkillValue(50) : 0.0f;
}

void CStateCharacterThrowDicePro::Throw() {
    AddDie(RollScaled(GetTeamDie(m_pTeam, 100), GetDiceKind()));
    AnnounceResult(kNoFace, kNoFace, 0, 0);
}

bool CStateCharacterThrowDicePro::IsSuccess(int index) { return !(GetRequiredValue() > GetDieValue(index, false)); }

uint8_t CStateCharacterThrowDicePro::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

// ---------------------------------------------------------------- Dodge

CStateCharacterThrowDiceDodge::CStateCharacterThrowDiceDodge() { m_bNaturalFaces = true; }

void CStateCharacterThrowDiceDodge::GetRollName(std::string& out) { out = CDiceLinks::GetText(276); }

bool CStateCharacterThrowDiceDodge::Step(int32_t /*dt*/) {
    if (m_bFinished) {
        if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
    }
    return true;
}

bool CStateCharacterThrowDiceDodge::GetModifiers(float& sum, int detail, std::string* text) {
    sum = 0.0f;
    if (m_pSubject == nullptr) return false;
    sum = m_pSubject->GetDodgeModifiers(GetOwnerCharacter(), detail, text);
    return true;
}

float CStateCharacterThrowDiceDodge::GetRequiredValue() {
    return m_pSubject != nullptr ? m_pSubject->GetDodgeRequiredValue(GetOwnerCharacter()) : 100.0f;
}

bool CStateCharacterThrowDiceDodge::IsSuccess(int index) {
    return m_pSubject != nullptr && m_pSubject->DodgeTest(GetDieValue(index, false), GetOwnerCharacter()) == 0;
}

uint8_t CStateCharacterThrowDiceDodge::GetResultDieIndex() {
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (IsSuccess(static_cast<int>(i))) return static_cast<uint8_t>(i);
    return 0;
}

int CStateCharacterThrowDiceDodge::GetRerollSkill() {
    CActorCharacter* owner = GetOwnerCharacter();
    return owner != nullptr && owner->CanUseSkill(57, true) ? -1 : 7;
}

void CStateCharacterThrowDiceDodge::Throw() {
    const SDie die = GetTeamDie(m_pTeam, 100);
    float value = 0.0f;
    if (IsHookActive(Scenario::HOOK_FORCING_DODGE_FAIL)) value = GetFaceUnit();
    else if (IsHookActive(Scenario::HOOK_FORCING_DODGE)) value = static_cast<float>(die.m_uHigh);
    else value = RollScaled(die, 2);
    const int face = ConvertValueByKind(2, value);
    m_mapSkillModifiers.clear();
    int modifier = 0;
    if (m_pDivingTackler != nullptr) {
        m_pDivingTackler->UseSkill(34, false);
        const float v = m_pDivingTackler->GetSkillValue(34);
        value += v;
        modifier = -static_cast<int>(static_cast<float>(ConvertValueByKind(2, std::fabs(v))) - 0.1f);
        m_mapSkillModifiers[34] = modifier;
        value = std::clamp(value, static_cast<float>(die.m_uLow) + 0.1f, static_cast<float>(die.m_uHigh));
    }
    AddDie(value);
    if (IsRulesAbove_1_0_1_7() && OfferDivingTackle()) {
        m_bDivingTacklePending = true;
        return;
    }
    AnnounceResult(face, kNoFace, modifier, 0);
}

bool CStateCharacterThrowDiceDodge::OfferDivingTackle() {
    if (m_bDivingTackleDone || m_pDivingTackler != nullptr || m_vDice.empty()) return false;
    const uint8_t kept = GetResultDieIndex();
    if (!IsSuccess(kept)) return false;
    if (IsRulesVersionAbove(2, 0, 1, 0)) {
        const int face = ConvertValueByKind(2, GetDieValue(kept, false));
        if (face == 1 || face == 6) return false;
    }
    CActorCharacter* owner = GetOwnerCharacter();
    const CCell* start = CDiceLinks::GetDepartureCell(m_pSubject);
    if (owner == nullptr || start == nullptr || m_pSubject == nullptr) return false;
    // The question is put only when someone may dive; it collects and asks
    // the divers itself.
    for (CCell* cell : start->GetNeighbours()) {
        auto* diver = CActorCharacter::OnCell(cell);
        if (CStateCharacterChooseUseDivingTackle::IsEligible(diver, m_pSubject))
            return owner->PushStateChooseUseDivingTackle();
    }
    return false;
}

void CStateCharacterThrowDiceDodge::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) return;
    const bool newer = IsRulesAbove_1_0_1_7();
    if (auto* question = Sdk::DynamicCast<CStateCharacterChooseUseDivingTackle>(previous)) {
        m_bDivingTacklePending = false;
        m_bDivingTackleDone = true;
        const int face = ConvertValueByKind(2, GetDieValue(0, false));
        int modifier = 0;
        CActorCharacter* diver = question->GetAsked();
        if (diver != nullptr && !m_vDice.empty()) {
            m_pDivingTackler = diver;
            CDiceLinks::SetMovementCell(diver, CDiceLinks::GetDepartureCell(m_pSubject));
            CDiceLinks::SetDivingTackleMark(diver, true);
            const float v = diver->GetSkillValue(34);
            ClearSkillModifiers();
            const SDie die = GetTeamDie(m_pTeam, 100);
            m_vDice[0] = std::clamp(m_vDice[0] + v, static_cast<float>(die.m_uLow) + 0.1f, static_cast<float>(die.m_uHigh));
            modifier = -static_cast<int>(static_cast<float>(ConvertValueByKind(2, std::fabs(v))) - 0.1f);
            m_mapSkillModifiers[34] = modifier;
        }
        AnnounceResult(face, kNoFace, modifier, 0);
        if (m_bRerollUsed) {
            FinishWithResult(GetResultDieIndex());
            if (newer) return;
        }
    } else {
        ClearDice();
        Throw();
        if (m_bDivingTacklePending) return;
    }
    if (m_bFinished) return;
    if (!newer && OfferDivingTackle()) {
        m_bDivingTacklePending = true;
        return;
    }
    int skill = 7;
    CActorCharacter* owner = GetOwnerCharacter();
    if (owner != nullptr && owner->CanUseSkill(57, true)) skill = -1;
    if (skill != -1 && IsRulesVersionAbove(2, 0, 1, 6) && m_pSubject != nullptr && m_pSubject->GetCell() != nullptr) {
        for (CCell* cell : m_pSubject->GetCell()->GetNeighbours()) {
            auto* other = CActorCharacter::OnCell(cell);
            if (other == nullptr || other->GetTeamIndex() == m_pSubject->GetTeamIndex()) continue;
            if (IsRulesVersionAbove(2, 0, 1, 7) && !CDiceLinks::IsStanding(other)) continue;
            if (other->CanUseSkill(57, true)) {
                skill = -1;
                break;
            }
        }
    }
    OfferReroll(skill, true, true, false);
}

} // namespace KR
