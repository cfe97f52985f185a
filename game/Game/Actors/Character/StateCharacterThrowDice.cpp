#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDice, "CStateCharacterThrowDice", &KR::CStateCharacter::GetClassDesc())

namespace {

constexpr int kSkillLeader = 14;
constexpr int kSkillLoner = 44;
constexpr int kSkillPro = 50;
constexpr int kLogKindRoll = 2;
constexpr int kLogKindReroll = 8;
constexpr int32_t kTextReroll = 42;
constexpr int32_t kTextRoll = 49;
constexpr int32_t kTextLonerAction = 93;
constexpr int32_t kTextSuccess = 102239;
constexpr int32_t kTextFailure = 102240;
constexpr int32_t kTextExtraModifier = 102242;
constexpr int32_t kTextInjuryModifier = 102327;
constexpr int32_t kTextNatural = 102492;
constexpr int32_t kTextAgilityRoll = 102519;
constexpr int32_t kTextStrengthRoll = 102537;

} // namespace

bool CRollRequest::TakeResult(const Sdk::CState* previous) {
    if (!m_bRolling) return false;
    auto* dice = const_cast<CStateCharacterThrowDice*>(Sdk::DynamicCast<CStateCharacterThrowDice>(previous));
    if (dice == nullptr) return false;
    m_fValue = dice->GetDieValue(dice->m_uResultDie, false);
    m_bWanted = false;
    m_bRolling = false;
    return true;
}

CStateCharacterThrowDice::CStateCharacterThrowDice() = default;
CStateCharacterThrowDice::~CStateCharacterThrowDice() = default;

// ---------------------------------------------------------------- scale

float CStateCharacterThrowDice::GetFaceUnit() { return GetFaceStep(); }

float CStateCharacterThrowDice::GetTopValue() {
    return IsRulesAbove_1_0_1_7() ? 100.0f : 5.0f * GetFaceStep() + 1.0f;
}

bool CStateCharacterThrowDice::IsNaturalOne(float value) { return value <= GetFaceUnit(); }
bool CStateCharacterThrowDice::IsNaturalSix(float value) { return value >= GetTopValue(); }

int CStateCharacterThrowDice::ConvertValueByKind(int kind, float value) {
    switch (kind) {
    case 1:
        return ValueToTenScale(value);
    case 2:
    case 4:
        return ConvertValueRulesVersion(value);
    case 3: {
        // The two-dice total whose cumulative chance the value is.
        const float* table = GetArmourTable();
        for (int total = 2; total < ARMOUR_TABLE_SIZE; ++total)
            if (value <= table[total] + 0.001f) return total;
        return 12;
    }
    default:
        return static_cast<int>(value);
    }
}

SDie CStateCharacterThrowDice::GetTeamDie(const CActorTeam* team, int faces) {
    return CDiceLinks::GetTeamDie(team, faces);
}

bool CStateCharacterThrowDice::IsRealTimeFlow() const { return CDiceLinks::IsRealTime(); }
bool CStateCharacterThrowDice::IsHookActive(int hook) { return CDiceLinks::IsHookActive(hook); }

// ---------------------------------------------------------------- lifecycle

bool CStateCharacterThrowDice::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_uResultDie = 0;
    m_bKeepBallHold = false;
    m_bProUsed = false;
    m_bRerollUsed = false;
    CActorCharacter* owner = GetOwnerCharacter();
    m_pSubject = owner != nullptr ? owner->GetRulesSubject() : nullptr;
    m_pTeam = m_pSubject != nullptr ? m_pSubject->GetTeam() : nullptr;
    return true;
}

bool CStateCharacterThrowDice::Release() {
    m_uResultDie = 0;
    m_pTeam = nullptr;
    m_pSubject = nullptr;
    m_bKeepBallHold = false;
    m_bProUsed = false;
    m_bRerollUsed = false;
    return CStateCharacter::Release();
}

void CStateCharacterThrowDice::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bOffered = false;
    m_bThrown = false;
    m_bRerolled = false;
    m_bFinished = false;
    const bool realTime = IsRealTimeFlow();
    for (int i = 0; i < 2; ++i) m_abAnswered[i] = m_abAsked[i] = realTime;
    CDiceLinks::ChangeBallHold(1, +1);
    if (!IsRulesAbove_1_0_1_7()) m_bRerollUsed = false;
    m_mapSkillModifiers.clear();
    CActorCharacter* owner = GetOwnerCharacter();
    CDiceLinks::SetControllerBusy(owner != nullptr ? owner->GetTeam() : nullptr, true);
}

void CStateCharacterThrowDice::Exit(Sdk::CState* next) {
    m_bOffered = false;
    m_bThrown = false;
    m_bRerolled = false;
    m_bFinished = false;
    const bool realTime = IsRealTimeFlow();
    for (int i = 0; i < 2; ++i) m_abAnswered[i] = m_abAsked[i] = realTime;
    if (IsRulesVersionAbove(1, 1, 3, 3) || !m_bKeepBallHold) CDiceLinks::ChangeBallHold(1, -1);
    CActorCharacter* owner = GetOwnerCharacter();
    CDiceLinks::SetControllerBusy(owner != nullptr ? owner->GetTeam() : nullptr, false);
    CStateCharacter::Exit(next);
}

bool CStateCharacterThrowDice::Step(int32_t /*dt*/) {
    if (!WaitsForOptionalSkills()) return true;
    const int a = m_pSubject != nullptr ? m_pSubject->GetTeamIndex() : 0;
    const int b = a == 0 ? 1 : 0;
    if (a < 0 || a > 1) return true;
    if (!m_bThrown) {
        ClearDice();
        Throw();
        m_bThrown = true;
    }
    if (!CDiceLinks::AreBothSidesLocalHumans()) {
        if (!m_abAsked[0] && !m_abAsked[1] && !m_abAnswered[0] && !m_abAnswered[1]) {
            AskOptionalSkills(CDiceLinks::GetTeam(a));
            AskOptionalSkills(CDiceLinks::GetTeam(b));
            m_abAsked[a] = m_abAsked[b] = true;
        }
    } else {
        if (!m_abAsked[a] && !m_abAnswered[a]) {
            AskOptionalSkills(CDiceLinks::GetTeam(a));
            m_abAsked[a] = true;
            return true;
        }
        if (m_abAnswered[a] && !m_abAsked[b] && !m_abAnswered[b]) {
            AskOptionalSkills(CDiceLinks::GetTeam(b));
            m_abAsked[b] = true;
        }
    }
    if (!m_abAnswered[a]) return true;
    if (m_abAnswered[b] && !m_bFinished && !m_bOffered) {
        Announce();
        OfferReroll(GetRerollSkill(), IsTeamRerollAllowed(), IsProAllowed(), HasFreeReroll());
    }
    if (m_abAnswered[a] && m_abAnswered[b] && m_bFinished) {
        if (m_bRerolled) Announce();
        if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
    }
    return true;
}

// ---------------------------------------------------------------- controllers

void CStateCharacterThrowDice::AskReRollSingle(CActorTeam* team) { CDiceLinks::AskChooseReRollSingle(team); }
void CStateCharacterThrowDice::AskReRollBlock(CActorTeam* team) { CDiceLinks::AskChooseReRollBlock(team); }
void CStateCharacterThrowDice::AskOptionalSkills(CActorTeam* team) { CDiceLinks::AskChooseOptionalSkills(team); }

void CStateCharacterThrowDice::CloseRerollQuestion() {
    if (!CDiceLinks::CloseReRollQuestion(CDiceLinks::GetTeam(0))) CDiceLinks::CloseReRollQuestion(CDiceLinks::GetTeam(1));
}

void CStateCharacterThrowDice::OnOptionalSkillsAnswered(int teamIndex) {
    if (teamIndex < 0 || teamIndex > 1 || m_abAnswered[teamIndex]) return;
    m_abAnswered[teamIndex] = true;
    CDiceLinks::CloseOptionalSkillsQuestion(CDiceLinks::GetTeam(teamIndex));
}

// ---------------------------------------------------------------- the chain

void CStateCharacterThrowDice::FinishWithResult(int index) {
    m_uResultDie = static_cast<uint8_t>(std::max(index, 0));
    m_bFinished = true;
    if (!WaitsForOptionalSkills()) {
        if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
    }
}

void CStateCharacterThrowDice::OfferReroll(int skill, bool teamAllowed, bool proAllowed, bool freeReroll) {
    const bool block = GetKind() == DICE_BLOCK;
    if (!WaitsForOptionalSkills() && GetKind() != DICE_DODGE) {
        ClearDice();
        Throw();
    }
    m_bOffered = true;
    const bool skillOption = skill != -1 && m_pSubject != nullptr && m_pSubject->CanUseSkill(skill, true);
    const bool teamOption = teamAllowed && CanUseTeamReroll();
    const bool proOption = proAllowed && CanUsePro();
    const bool anyOption = skillOption || teamOption || proOption || freeReroll;
    const bool realTime = IsRealTimeFlow();
    if (!block && (!anyOption || IsSuccess(GetResultDieIndex()))) {
        FinishWithResult(GetResultDieIndex());
        return;
    }
    if (skillOption) {
        m_pSubject->UseSkill(skill, false);
        Reroll(true, false);
        return;
    }
    if (!teamOption && !proOption && !freeReroll) {
        if (realTime || !block) {
            FinishWithResult(GetResultDieIndex());
            return;
        }
    }
    if (!realTime) {
        // The attacker's side is asked first (re-roll, keep, or hand the
        // die to the side that chooses it).
        if (block) AskReRollBlock(m_pTeam);
        else AskReRollSingle(m_pTeam);
        return;
    }
    if (!proOption) {
        Reroll(true, !freeReroll);
        return;
    }
    PushProThrow();
}

void CStateCharacterThrowDice::PushProThrow() {
    m_bProUsed = true;
    if (m_pSubject != nullptr) m_pSubject->UseSkill(kSkillPro, false);
    CActorCharacter* owner = GetOwnerCharacter();
    if (owner == nullptr) return;
    owner->SetRulesSubject(m_pSubject);
    owner->PushStateThrowDicePro();
}

void CStateCharacterThrowDice::Reroll(bool finish, bool spend) {
    bool lost = false;
    if (spend && m_pSubject != nullptr) {
        if (m_pSubject->CanUseSkill(kSkillLoner, true)) {
            m_pSubject->UseSkill(kSkillLoner, false);
            const float throwValue = RollScaled(GetTeamDie(m_pTeam, 100), 4);
            lost = m_pSubject->GetSkillValue(kSkillLoner) > throwValue;
        }
        if (!UseLeaderReroll()) {
            SpendTeamReroll();
        }
    }
    if (!lost) {
        if (IsRulesAbove_1_0_1_7()) m_bRerollUsed = true;
        if (!IsRealTimeFlow() || GetKind() == DICE_BLOCK) ClearDice();
        Throw();
        m_bRerolled = true;
        if (GetKind() == DICE_DODGE) {
            auto* dodge = static_cast<CStateCharacterThrowDiceDodge*>(this);
            if (IsRulesAbove_1_0_1_7() ? dodge->m_bDivingTacklePending : dodge->OfferDivingTackle()) return;
        }
    }
    if (!IsRealTimeFlow()) PlayRerollCue();
    if (finish) FinishWithResult(GetResultDieIndex());
}

void CStateCharacterThrowDice::PlayRerollCue() {
    // The subject's re-roll won or missed cue.
    if (m_pSubject != nullptr) m_pSubject->PlayCue(IsSuccess(GetResultDieIndex()) ? CUE_REROLL_WIN : CUE_REROLL_MISS);
}

void CStateCharacterThrowDice::AcceptReroll(bool withPro) {
    m_bRerollUsed = true;
    CDiceLinks::PostToGame(CStateMsgMatchReroll());
    CloseRerollQuestion();
    if (withPro) {
        PushProThrow();
        return;
    }
    const bool hasRerolls = CDiceLinks::GetTeamRerolls(m_pTeam) > 0;
    bool lost = false;
    if (UseLeaderReroll()) {
        if (IsRulesVersionAbove(1, 1, 3, 3)) lost = RollLoner();
        CDiceLinks::PostToGui(CStateMsgGuiMatchUpdateRerollsPanel());
    } else if (hasRerolls && m_pSubject != nullptr) {
        lost = RollLoner();
        SpendTeamReroll();
    } else {
        CDiceLinks::PostToGui(CStateMsgGuiMatchUpdateRerollsPanel());
    }
    if (!lost) {
        if (!IsRealTimeFlow() || GetKind() == DICE_BLOCK) ClearDice();
        Throw();
        m_bRerolled = true;
        if (GetKind() == DICE_DODGE) {
            auto* dodge = static_cast<CStateCharacterThrowDiceDodge*>(this);
            if (IsRulesAbove_1_0_1_7() ? dodge->m_bDivingTacklePending : dodge->OfferDivingTackle()) return;
        }
    }
    if (GetKind() == DICE_BLOCK) {
        AskReRollBlock(GetBlockChooserTeam());
    } else if (m_vDice.size() == 1) {
        FinishWithResult(GetResultDieIndex());
    } else {
        AskReRollSingle(m_pTeam);
    }
}

void CStateCharacterThrowDice::SelectResult(int index) {
    CloseRerollQuestion();
    FinishWithResult(index);
}

void CStateCharacterThrowDice::DeclineReroll() {
    CloseRerollQuestion();
    if (GetKind() == DICE_BLOCK) AskReRollBlock(GetBlockChooserTeam());
    else AskReRollSingle(m_pTeam);
}

bool CStateCharacterThrowDice::CanUseTeamReroll() {
    if (m_bRerollUsed || m_bProUsed) return false;
    const bool realTime = IsRealTimeFlow();
    if (!realTime) {
        if (CDiceLinks::IsSelectionPhase() && !CDiceLinks::IsActionPhase()) return false;
        if (CDiceLinks::IsRerollUsedThisTurn()) return false;
        if (CDiceLinks::GetActiveTeam() != m_pTeam) return false;
    }
    if (!CDiceLinks::IsActionPhase()) return false;
    if (realTime ? (m_pSubject != nullptr && m_pSubject->IsReRollMarked()) : CDiceLinks::GetTeamRerolls(m_pTeam) > 0)
        return true;
    if (m_pTeam == nullptr) return false;
    for (CActorCharacter* character : m_pTeam->GetCharacters())
        if (character != nullptr && character->CanUseSkill(kSkillLeader, true) && !character->IsSkillActivated(kSkillLeader))
            return true;
    return false;
}

bool CStateCharacterThrowDice::UseLeaderReroll() {
    if (m_pTeam == nullptr) return false;
    CActorCharacter* leader = nullptr;
    for (CActorCharacter* character : m_pTeam->GetCharacters()) {
        if (character != nullptr && character->CanUseSkill(kSkillLeader, true) &&
            !character->IsSkillActivated(kSkillLeader)) {
            leader = character;
            break;
        }
    }
    if (leader == nullptr) return false;
    leader->UseSkill(kSkillLeader, false);
    if (!IsRealTimeFlow()) CDiceLinks::SetRerollUsedThisTurn();
    for (CActorCharacter* character : m_pTeam->GetCharacters()) {
        if (character != nullptr && character->CanUseSkill(kSkillLeader, false) && character->GetSkills() != nullptr)
            character->GetSkills()->SetSkillActivated(kSkillLeader, true);
    }
    return true;
}

bool CStateCharacterThrowDice::CanUsePro() {
    if (m_bRerollUsed) return false;
    if (!IsRealTimeFlow()) {
        if (CDiceLinks::IsSelectionPhase() && !CDiceLinks::IsActionPhase()) return false;
        if (CDiceLinks::GetActiveTeam() != m_pTeam) return false;
    }
    if (m_bProUsed) return false;
    return m_pSubject != nullptr && m_pSubject->CanUseSkill(kSkillPro, true) && GetKind() != DICE_PRO;
}

void CStateCharacterThrowDice::SpendTeamReroll() {
    m_pSubject->SpendTeamReroll();
    CDiceLinks::AddMatchLogEntry(
        kLogKindReroll, kTextReroll,
        CTextArgs{{"TEAM", CDiceLinks::GetTeamDisplayName(m_pTeam)},
                  {"NBREROLLREMAINING", Sdk::StrFormat("%d", CDiceLinks::GetTeamRerolls(m_pTeam))},
                  {"NBREROLLINITIAL", Sdk::StrFormat("%d", CDiceLinks::GetTeamInitialRerolls(m_pTeam))},
                  {"CHARA", m_pSubject->GetCharacteristics().m_strName},
                  {"IDCHARA", m_pSubject->GetNumberText()}},
        0);
}

bool CStateCharacterThrowDice::RollLoner() {
    if (m_pSubject == nullptr || !m_pSubject->CanUseSkill(kSkillLoner, true)) return false;
    const float required = m_pSubject->GetSkillValue(kSkillLoner);
    const float throwValue = RollScaled(GetTeamDie(m_pTeam, 100), 4);
    const bool success = !(required > throwValue);
    CDiceLinks::AddMatchLogEntry(
        kLogKindRoll, kTextRoll,
        CTextArgs{{"TEAM", CDiceLinks::GetTeamDisplayName(m_pTeam)},
                  {"ACTION", CDiceLinks::GetText(kTextLonerAction)},
                  {"REQUIREDRESULT", Sdk::StrFormat("%d", ConvertValueByKind(4, required))},
                  {"CHARA", m_pSubject->GetCharacteristics().m_strName},
                  {"IDCHARA", m_pSubject->GetNumberText()},
                  {"DICERESULT", Sdk::StrFormat("%d", ConvertValueByKind(4, throwValue))},
                  {"DETAIL", ""},
                  {"SUCCESS", CDiceLinks::GetText(success ? kTextSuccess : kTextFailure)}},
        success ? 1 : 2);
    CDiceLinks::PostToGame(CStateMsgMatchDice());
    if (!success) {
        m_pSubject->UseSkill(kSkillLoner, false);
        return true;
    }
    return false;
}

bool CStateCharacterThrowDice::ResumeAfterPro(Sdk::CState* previous) {
    auto* pro = Sdk::DynamicCast<CStateCharacterThrowDicePro>(previous);
    if (pro == nullptr) return false;
    CActorCharacter* holder = IsRulesAbove_1_0_1_7() ? m_pSubject : GetOwnerCharacter();
    const float proValue = holder != nullptr ? holder->GetSkillValue(kSkillPro) : 0.0f;
    const float die = pro->GetDieValue(pro->m_uResultDie, false);
    const bool block = GetKind() == DICE_BLOCK;
    const bool realTime = IsRealTimeFlow();
    if (proValue > die) {
        if (realTime || !block) {
            FinishWithResult(GetResultDieIndex());
        } else if (IsRulesVersionAbove(1, 1, 3, 3)) {
            m_bThrown = true;
        } else {
            AskReRollBlock(GetOwnerCharacter() != nullptr ? GetOwnerCharacter()->GetTeam() : m_pTeam);
        }
        return true;
    }
    if (realTime || !block) {
        Reroll(true, false);
    } else {
        Reroll(false, false);
        if (!IsRulesVersionAbove(1, 1, 3, 3))
            AskReRollBlock(GetOwnerCharacter() != nullptr ? GetOwnerCharacter()->GetTeam() : m_pTeam);
    }
    return true;
}

// ---------------------------------------------------------------- dice

void CStateCharacterThrowDice::AddDie(float value) {
    m_vDice.push_back(value);
    while (m_vDice.size() > kMaxDice) m_vDice.erase(m_vDice.begin());
}

float CStateCharacterThrowDice::GetDieValue(int index, bool withModifiers) {
    if (m_vDice.empty()) return 0.0f;
    const size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_vDice.size() - 1);
    const float value = m_vDice[i];
    if (!IsRulesAbove_1_0_1_7() || !withModifiers) return value;
    if (m_bNaturalFaces && (IsNaturalOne(value) || value >= 100.0f)) return value;
    float sum = 0.0f;
    if (GetModifiers(sum, 0, nullptr)) return value + sum;
    return value;
}

bool CStateCharacterThrowDice::GetModifiers(float& sum, int /*detail*/, std::string* text) {
    sum = 0.0f;
    if (text != nullptr) text->clear();
    return false;
}

void CStateCharacterThrowDice::AnnounceResult(int firstFace, int secondFace, int skillModifier, int extraModifier) {
    const bool newer = IsRulesAbove_1_0_1_7();
    const int kind = GetDiceKind();
    CActorCharacter* subject = m_pSubject;
    std::string name;
    GetRollName(name);
    std::string action = name;
    if (kind == 2 || kind == 1) {
        int32_t extra = kTextAgilityRoll;
        if (kind == 1) {
            extra = kTextStrengthRoll;
        } else if (IsRulesVersionAbove(1, 1, 2, 1) && GetKind() == DICE_DODGE && subject != nullptr &&
                   subject->CanUseSkill(22, true) &&
                   ConvertValueByKind(1, subject->GetCharacteristics().GetTotalST()) >
                       ConvertValueByKind(2, subject->GetCharacteristics().GetTotalAG())) {
            extra = kTextStrengthRoll;
        }
        action += " " + CDiceLinks::GetText(extra);
    }
    action += " ";
    const int required = ConvertValueByKind(kind, GetRequiredResult());

    // DETAIL.
    std::string detail;
    bool natural = false;
    bool followed = false;
    bool winText = false;
    const bool empty = newer ? firstFace == kNoFace
                             : ((firstFace == kNoFace || secondFace == kNoFace) && skillModifier == 0 && extraModifier == 0);
    if (!empty) {
        detail = Sdk::StrFormat("%d", firstFace);
        if (newer && m_bNaturalFaces && (firstFace == 1 || firstFace == 6)) {
            natural = true;
            detail += " " + CDiceLinks::GetText(kTextNatural);
        } else {
            float sum = 0.0f;
            std::string text;
            if (GetModifiers(sum, skillModifier, &text) && !text.empty()) {
                detail += " + " + text;
                winText = true;
                followed = true;
            }
            if (secondFace != kNoFace) {
                detail += Sdk::StrFormat(" + %d", secondFace);
                followed = true;
            }
            if (skillModifier == 0) {
                m_mapSkillModifiers.clear();
            } else if (!winText) {
                followed = true;
                for (const auto& [skill, value] : m_mapSkillModifiers) {
                    std::string skillName;
                    if (subject != nullptr && subject->GetSkills() != nullptr) subject->GetSkills()->GetSkillName(skill, skillName);
                    detail += Sdk::StrFormat(" + %d {%s}", value, skillName.c_str());
                }
            }
            if (extraModifier != 0) {
                detail += Sdk::StrFormat(" + %d{%s}", extraModifier, CDiceLinks::GetText(kTextExtraModifier).c_str());
                followed = true;
            }
            if (GetKind() == DICE_INJURY && subject != nullptr && subject->GetInjuryModifier() != 0) {
                // The stabbed mark of the subject's status leaves it out in newer rules.
                detail += Sdk::StrFormat(" + (%d%s)", subject->GetInjuryModifier(),
                                         CDiceLinks::GetText(kTextInjuryModifier).c_str());
                followed = true;
            }
            if (followed) detail += " = ";
        }
    }

    CTextArgs args{{"TEAM", CDiceLinks::GetTeamDisplayName(m_pTeam)},
                   {"ACTION", action},
                   {"REQUIREDRESULT", Sdk::StrFormat("%d", required)},
                   {"CHARA", subject != nullptr ? subject->GetCharacteristics().m_strName : std::string()},
                   {"IDCHARA", CActorCharacter::NumberTextOf(subject)},
                   {"DETAIL", detail}};
    int result = 0;
    int32_t textId = kTextRoll;
    const size_t last = m_vDice.empty() ? 0 : m_vDice.size() - 1;
    switch (GetKind()) {
    case DICE_INJURY: {
        textId = 53;
        const int injury = subject != nullptr ? subject->EvaluateInjury(GetDieValue(static_cast<int>(last), false), false) : 0;
        args.emplace_back("CONSEQUENCE", CDiceLinks::GetText(injury == 0 ? 285 : injury == 1 ? 286 : 288));
        const int total = (subject != nullptr ? subject->GetInjuryModifier() : 0) + firstFace + secondFace + skillModifier;
        args.emplace_back("DICERESULT", Sdk::StrFormat("%d", total));
        break;
    }
    case DICE_CASUALTIES: {
        textId = 54;
        const int row = subject != nullptr ? subject->GetCasualtyIndex(GetDieValue(static_cast<int>(last), false)) : 0;
        args.emplace_back("DICERESULT", CDiceLinks::GetText(CDiceLinks::GetCasualtyTextId(static_cast<size_t>(row), false)));
        args.emplace_back("CONSEQUENCE", CDiceLinks::GetText(CDiceLinks::GetCasualtyTextId(static_cast<size_t>(row), true)));
        break;
    }
    default: {
        if (GetKind() == DICE_TRIPUP && CDiceLinks::GetWeather() == 4) textId = 1774;
        int u = ConvertValueByKind(kind, GetDieValue(static_cast<int>(last), true));
        // A contest's result is the subject's value of the die.
        if (subject != nullptr && GetKind() == DICE_SHADOWING)
            u = subject->GetShadowingValue(GetDieValue(static_cast<int>(last), false));
        else if (subject != nullptr && GetKind() == DICE_TENTACLES)
            u = subject->GetTentaclesValue(GetDieValue(static_cast<int>(last), false));
        const bool faceAlone = !empty && !followed && !natural;
        if (!newer || !(natural || faceAlone)) args.emplace_back("DICERESULT", Sdk::StrFormat("%d", u));
        else args.emplace_back("DICERESULT", "");
        const bool success = !(u < required || u == 1);
        args.emplace_back("SUCCESS", CDiceLinks::GetText(success ? kTextSuccess : kTextFailure));
        result = success ? 1 : 2;
        break;
    }
    }
    CDiceLinks::AddMatchLogEntry(kLogKindRoll, textId, args, result);
    CDiceLinks::PostToGame(CStateMsgMatchDice());
}

} // namespace KR
