// The optional-skill choices.

#include "game/Game/Actors/Character/StateCharacterChoices.h"

#include <cmath>
#include <utility>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/AIDecisions.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterChoice, "CStateCharacterChoice", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseShadowing, "CStateCharacterChooseUseShadowing",
                    &KR::CStateCharacterChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseTentacles, "CStateCharacterChooseUseTentacles",
                    &KR::CStateCharacterChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseDivingTackle, "CStateCharacterChooseUseDivingTackle",
                    &KR::CStateCharacterChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseStab, "CStateCharacterChooseUseStab",
                    &KR::CStateCharacterChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseJuggernaut, "CStateCharacterChooseUseJuggernaut",
                    &KR::CStateCharacterChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseWrestle, "CStateCharacterChooseUseWrestle",
                    &KR::CStateCharacterChoice::GetClassDesc())

namespace KR {

namespace {

// Texts of the questions and the waits.
constexpr int32_t kTextShadowingQuestion = 398;
constexpr int32_t kTextShadowingWait = 402;
constexpr int32_t kTextTentaclesWait = 503;
constexpr int32_t kTextTentaclesQuestion = 504;
constexpr int32_t kTextDivingTackleRoll = 276;
constexpr int32_t kTextDivingTackleQuestion = 218;
constexpr int32_t kTextDivingTackleWait = 622;
constexpr int32_t kTextStabQuestion = 1043;
constexpr int32_t kTextStabWait = 1308;
constexpr int32_t kTextJuggernautQuestion = 1951;
constexpr int32_t kTextJuggernautWaitNet = 102125;
constexpr int32_t kTextWrestleQuestion = 559;
constexpr int32_t kTextWrestleWait = 560;

struct SChoiceBoxStore {
    CChoiceBoxes::SBox question;
    CChoiceBoxes::SBox wait;
    std::function<void()> onYes;
    std::function<void()> onNo;
    int questions = 0;
};

SChoiceBoxStore& ChoiceBoxStore() {
    static SChoiceBoxStore store;
    return store;
}

CNetCommandManager* ChoiceCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

bool ChoiceIsIdle(const CActorCharacter* character) {
    return character != nullptr && Sdk::IsKindOf<CStateCharacterIdle>(character->GetCurrentState());
}

bool ChoiceIsFree(const CActorCharacter* character) {
    return ChoiceIsIdle(character) && !character->GetStatus()->m_bBusy;
}

bool ChoiceAsksEachTime(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character != nullptr ? character->GetSkills() : nullptr;
    return skills != nullptr && skills->IsSkillBlocked(skill, 2);
}

bool ChoiceSkillOn(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character != nullptr ? character->GetSkills() : nullptr;
    return skills != nullptr && skills->IsSkillActivated(skill);
}

// The closer of the shared yes/no handlers: the question box, and the wait
// box when asked.
CChoiceAnswerHandlers::Closer ChoiceCloser() {
    return [](bool withWaitBox) {
        CChoiceBoxes::HideQuestion();
        if (withWaitBox) CChoiceBoxes::HideWait();
    };
}

} // namespace

// ---------------------------------------------------------------- boxes

void CChoiceBoxes::ShowQuestion(int32_t textId, const std::string& text, int32_t playerNumber,
                                std::function<void()> onYes, std::function<void()> onNo) {
    SChoiceBoxStore& store = ChoiceBoxStore();
    store.question.bShown = true;
    store.question.iTextId = textId;
    store.question.strText = text;
    store.question.iPlayerNumber = playerNumber;
    store.question.bDefaultYes = false;
    store.onYes = std::move(onYes);
    store.onNo = std::move(onNo);
    ++store.questions;
}

void CChoiceBoxes::HideQuestion() {
    SChoiceBoxStore& store = ChoiceBoxStore();
    store.question = SBox();
    store.onYes = nullptr;
    store.onNo = nullptr;
}

void CChoiceBoxes::ShowWait(int32_t textId, const std::string& text) {
    SBox& wait = ChoiceBoxStore().wait;
    wait.bShown = true;
    wait.iTextId = textId;
    wait.strText = text;
}

void CChoiceBoxes::HideWait() { ChoiceBoxStore().wait = SBox(); }
const CChoiceBoxes::SBox& CChoiceBoxes::GetQuestion() { return ChoiceBoxStore().question; }
const CChoiceBoxes::SBox& CChoiceBoxes::GetWait() { return ChoiceBoxStore().wait; }
int CChoiceBoxes::GetQuestionCount() { return ChoiceBoxStore().questions; }

bool CChoiceBoxes::PressYes() {
    // A copy: the handler may close the box.
    std::function<void()> handler = ChoiceBoxStore().onYes;
    if (!GetQuestion().bShown || !handler) return false;
    handler();
    return true;
}

bool CChoiceBoxes::PressNo() {
    std::function<void()> handler = ChoiceBoxStore().onNo;
    if (!GetQuestion().bShown || !handler) return false;
    handler();
    return true;
}

void CChoiceBoxes::Reset() { ChoiceBoxStore() = SChoiceBoxStore(); }

// ---------------------------------------------------------------- common

int32_t CStateCharacterChoice::GetControllerKind(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr ? team->GetControllerKind() : -1;
}

std::string CStateCharacterChoice::FormatAbout(int32_t textId, const CActorCharacter* character) {
    if (character == nullptr) return CDiceLinks::GetFormattedText(textId, CTextArgs{});
    return CDiceLinks::GetFormattedText(
        textId, CTextArgs{{"CHARA", character->GetName()},
                          {"IDCHARA", CCharacteristics::FormatNumberText(character->GetNumber())}});
}

void CStateCharacterChoice::SetDecisionPending(const CActorCharacter* character, bool pending) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    if (CActorPlayerTeam* side = team != nullptr ? team->GetPlayerTeam() : nullptr) side->SetDecisionPending(pending);
}

void CStateCharacterChoice::Exit(Sdk::CState* next) {
    CChoiceBoxes::HideQuestion();
    CChoiceBoxes::HideWait();
    CStateCharacter::Exit(next);
}

void CStateCharacterChoice::AskQuestion(int32_t textId, const std::string& text, const CActorCharacter* asked) {
    const CActorTeam* team = asked != nullptr ? asked->GetTeam() : nullptr;
    const int32_t player = team != nullptr ? team->GetIndex() : -1;
    // The buttons answer only while this state is the question's.
    auto current = [this]() {
        const CActorCharacter* owner = GetCharacter();
        return owner != nullptr && owner->GetCurrentState() == this;
    };
    CChoiceBoxes::ShowQuestion(
        textId, text, player, [this, current]() { if (current()) OnYes(); },
        [this, current]() { if (current()) OnNo(); });
}

void CStateCharacterChoice::ShowWaitAbout(int32_t textId, const CActorCharacter* about, const CActorCharacter* waiting) {
    if (GetControllerKind(waiting) != 0) return;
    CChoiceBoxes::ShowWait(textId, FormatAbout(textId, about));
}

void CStateCharacterChoice::PopNow() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

void CStateCharacterChoice::PopQueued() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

// ---------------------------------------------------------------- shadowing

bool CStateCharacterChooseUseShadowing::OnInit() {
    Clear();
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseShadowing::Release() {
    Clear();
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseShadowing::Clear() {
    m_pCandidates = nullptr;
    m_pAsked = nullptr;
    m_bStarted = false;
}

CActorTeam* CStateCharacterChooseUseShadowing::GetOpposingTeam() const {
    const CActorCharacter* mover = GetCharacter();
    return mover != nullptr ? CDiceLinks::GetOpposingTeam(mover) : nullptr;
}

void CStateCharacterChooseUseShadowing::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    Clear();
    CActorCharacter* mover = GetCharacter();
    if (auto* shadowable = Sdk::DynamicCast<CStateCharacterShadowable>(previous))
        m_pCandidates = &shadowable->GetShadowCandidates();
    else if (auto* move = Sdk::DynamicCast<CStateCharacterMove>(previous))
        m_pCandidates = &move->GetShadowCandidates();
    if (mover == nullptr || m_pCandidates == nullptr || m_pCandidates->empty()) {
        PopQueued();
        return;
    }
    if (IsRealTimeFlow()) {
        // One candidate by one range draw of the match generator, no question.
        const int32_t last = static_cast<int32_t>(m_pCandidates->size()) - 1;
        CRandomMersenneTwister* random = GetMatchRandom();
        const int32_t index = random != nullptr ? random->RangeInt(0, last) : 0;
        CActorCharacter* shadower = (*m_pCandidates)[static_cast<size_t>(index)];
        m_pCandidates->clear();
        Start(shadower);
        return;
    }
    if (CActorTeam* opposing = GetOpposingTeam())
        if (CActorPlayerTeam* side = opposing->GetPlayerTeam()) side->SetDecisionPending(true);
    ShowWaitAbout(kTextShadowingWait, mover, mover);
    if (!AskNext()) PopQueued();
}

bool CStateCharacterChooseUseShadowing::AskNext() {
    if (m_pCandidates == nullptr || m_pCandidates->empty()) return false;
    m_pAsked = m_pCandidates->back();
    m_pCandidates->pop_back();
    switch (GetControllerKind(m_pAsked)) {
    case 0: AskQuestion(kTextShadowingQuestion, FormatAbout(kTextShadowingQuestion, m_pAsked), m_pAsked); return true;
    case 1:
        if (CNetCommandManager* commands = ChoiceCommands())
            commands->MakeUseShadowing(AIDecideShadowing(m_pAsked, GetCharacter()) ? 1 : 0, nullptr);
        return true;
    case 2:
    case 3: return true;
    default: return false;
    }
}

void CStateCharacterChooseUseShadowing::OnYes() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_SHADOWING, this, ChoiceCloser()).OnYes();
}

void CStateCharacterChooseUseShadowing::OnNo() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_SHADOWING, this, ChoiceCloser()).OnNo();
}

bool CStateCharacterChooseUseShadowing::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseShadowing>(&msg);
    if (answer == nullptr) return CStateCharacter::OnMessage(msg);
    if (m_bStarted) return false;
    if (m_pAsked == nullptr) {
        PopNow();
        return true;
    }
    if (answer->GetAnswer() != 0 && ChoiceIsFree(m_pAsked)) {
        Start(m_pAsked);
        return true;
    }
    if (m_pCandidates == nullptr || m_pCandidates->empty()) {
        m_pAsked = nullptr;
        PopNow();
    } else if (!AskNext()) {
        m_pAsked = nullptr;
        PopNow();
    }
    return true;
}

void CStateCharacterChooseUseShadowing::Start(CActorCharacter* shadower) {
    CActorCharacter* mover = GetCharacter();
    m_pAsked = shadower;
    m_pCandidates = nullptr;
    if (shadower == nullptr || mover == nullptr) return;
    m_bStarted = true;
    shadower->UseSkill(SKILL_SHADOWING);
    shadower->GetStatus()->m_bBusy = true;
    shadower->SetPassReceiver(mover);
    shadower->PushStateShadowing();
}

void CStateCharacterChooseUseShadowing::Exit(Sdk::CState* next) {
    if (CActorTeam* opposing = GetOpposingTeam())
        if (CActorPlayerTeam* side = opposing->GetPlayerTeam()) side->SetDecisionPending(false);
    CStateCharacterChoice::Exit(next);
}

// ---------------------------------------------------------------- tentacles

bool CStateCharacterChooseUseTentacles::OnInit() {
    m_pTentacler = nullptr;
    m_bStarted = false;
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseTentacles::Release() {
    m_pTentacler = nullptr;
    m_bStarted = false;
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseTentacles::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_pTentacler = nullptr;
    m_bStarted = false;
    CActorCharacter* mover = GetCharacter();
    if (const auto* move = Sdk::DynamicCast<CStateCharacterMove>(previous)) m_pTentacler = move->GetTentaclesUser();
    // The leap offers tentacles under rules later than 1.0.1.8; the leap
    // keeps no tentacle holder yet.
    if (mover == nullptr || m_pTentacler == nullptr) {
        PopNow();
        return;
    }
    if (IsRealTimeFlow()) {
        Start();
        return;
    }
    SetDecisionPending(m_pTentacler, true);
    ShowWaitAbout(kTextTentaclesWait, mover, mover);
    CNetCommandManager* commands = ChoiceCommands();
    switch (GetControllerKind(m_pTentacler)) {
    case 0:
        if (ChoiceAsksEachTime(m_pTentacler, SKILL_TENTACLES)) {
            AskQuestion(kTextTentaclesQuestion, FormatAbout(kTextTentaclesQuestion, m_pTentacler), m_pTentacler);
        } else if (commands != nullptr) {
            commands->MakeUseTentacles(m_pTentacler->CanUseSkill(SKILL_TENTACLES, true) ? 1 : 0);
        }
        break;
    case 1:
        if (commands != nullptr) commands->MakeUseTentacles(1);
        break;
    default: break;
    }
}

void CStateCharacterChooseUseTentacles::OnYes() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_TENTACLES, this, ChoiceCloser()).OnYes();
}

void CStateCharacterChooseUseTentacles::OnNo() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_TENTACLES, this, ChoiceCloser()).OnNo();
}

bool CStateCharacterChooseUseTentacles::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseTentacles>(&msg);
    if (answer == nullptr) return CStateCharacter::OnMessage(msg);
    if (m_bStarted) return false;
    if (m_pTentacler != nullptr && answer->GetAnswer() != 0 && ChoiceIsFree(m_pTentacler)) Start();
    else PopNow();
    return true;
}

void CStateCharacterChooseUseTentacles::Start() {
    CActorCharacter* mover = GetCharacter();
    CActorCharacter* holder = m_pTentacler;
    if (mover == nullptr || holder == nullptr) return;
    m_bStarted = true;
    holder->UseSkill(SKILL_TENTACLES);
    holder->GetStatus()->m_bBusy = true;
    holder->SetPassReceiver(mover);
    holder->PushStateUseTentacles();
}

void CStateCharacterChooseUseTentacles::Exit(Sdk::CState* next) {
    SetDecisionPending(m_pTentacler, false);
    CStateCharacterChoice::Exit(next);
}

// ---------------------------------------------------------------- diving tackle

bool CStateCharacterChooseUseDivingTackle::OnInit() {
    Clear();
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseDivingTackle::Release() {
    Clear();
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseDivingTackle::Clear() {
    m_Candidates.clear();
    m_pAsked = nullptr;
    m_pDodger = nullptr;
    m_iResultDodge = 0;
    m_iRequired = 0;
    m_iDieResult = 0;
    m_iTotal = 0;
    m_strModifiers.clear();
}

bool CStateCharacterChooseUseDivingTackle::IsEligible(const CActorCharacter* diver, const CActorCharacter* dodger) {
    if (diver == nullptr || dodger == nullptr || diver == dodger) return false;
    const CCharacterStatus* status = diver->GetStatus();
    if (!diver->CanUseSkill(SKILL_DIVING_TACKLE, false) || status->GetStatus() != STATUS_OK) return false;
    if (diver->GetTeamIndex() == dodger->GetTeamIndex()) return false;
    const bool aimsAtDodger = diver->GetActionTarget() == dodger;
    if (!ChoiceIsIdle(diver) && !aimsAtDodger) return false;
    if ((status->m_bBusy && !aimsAtDodger) || status->m_bFollowing) return false;
    if (ChoiceSkillOn(diver, SKILL_TAKE_ROOT)) return false;
    if (IsRulesVersionAbove(1, 1, 3, 3) &&
        (diver->CanUseSkill(SKILL_BALL_CHAIN, true) || ChoiceSkillOn(diver, SKILL_BONE_HEAD) ||
         ChoiceSkillOn(diver, SKILL_REALLY_STUPID) || status->m_bTackleZoneSuspended))
        return false;
    return true;
}

void CStateCharacterChooseUseDivingTackle::Enter(Sdk::CState* previous) {
    // The dodge roll asks from inside its own Enter: every end of this Enter
    // is a queued pop, so that the roll resumes after it has settled.
    CStateCharacter::Enter(previous);
    Clear();
    CActorCharacter* tackler = GetCharacter();
    auto* dodge = Sdk::DynamicCast<CStateCharacterThrowDiceDodge>(previous);
    if (tackler == nullptr || dodge == nullptr) {
        PopQueued();
        return;
    }
    // The dodge roll's values as the question shows them.
    const int kind = dodge->GetDiceKind();
    m_iResultDodge = CStateCharacterThrowDice::ConvertValueByKind(
        kind, dodge->GetDieValue(static_cast<int>(dodge->GetResultDieIndex()), false));
    m_iRequired = CStateCharacterThrowDice::ConvertValueByKind(kind, dodge->GetRequiredValue());
    m_iDieResult = CStateCharacterThrowDice::ConvertValueByKind(kind, dodge->GetDieValue(0, false));
    float sum = 0.0f;
    dodge->GetModifiers(sum, 0, &m_strModifiers);
    const int modifier = CStateCharacterThrowDice::ConvertValueByKind(kind, std::fabs(sum));
    m_iTotal = (sum < 0.0f ? -modifier : modifier) + m_iDieResult;
    m_pDodger = dodge->GetSubject() != nullptr ? dodge->GetSubject() : tackler->GetRulesSubject();

    // The opponents of the dodger around the cell it leaves.
    const CCell* start = CDiceLinks::GetDepartureCell(m_pDodger);
    if (start != nullptr)
        for (CCell* cell : start->GetNeighbours()) {
            auto* diver = CActorCharacter::OnCell(cell);
            if (IsEligible(diver, m_pDodger)) m_Candidates.push_back(diver);
        }
    if (m_Candidates.empty()) {
        PopQueued();
        return;
    }
    SetDecisionPending(tackler, true);
    if (IsRealTimeFlow()) {
        m_pAsked = AIChooseDivingTackler(m_Candidates, tackler);
        PopQueued();
        return;
    }
    if (GetControllerKind(tackler) == 2)
        ShowWaitAbout(kTextDivingTackleWait, tackler, m_pDodger);
    if (!AskLast()) {
        m_pAsked = nullptr;
        PopQueued();
    }
}

std::string CStateCharacterChooseUseDivingTackle::BuildQuestion() const {
    std::string text = Sdk::StrFormat("%s (%d+): %d + %s = %d", CDiceLinks::GetText(kTextDivingTackleRoll).c_str(),
                                      m_iRequired, m_iDieResult, m_strModifiers.c_str(), m_iTotal);
    text += "\n\n";
    text += CDiceLinks::GetFormattedText(
        kTextDivingTackleQuestion,
        CTextArgs{{"CHARA", m_pAsked->GetName()},
                  {"IDCHARA", CCharacteristics::FormatNumberText(m_pAsked->GetNumber())},
                  {"RESULTDODGE", Sdk::StrFormat("%d", m_iResultDodge)}});
    return text;
}

bool CStateCharacterChooseUseDivingTackle::AskLast() {
    if (m_Candidates.empty()) return false;
    m_pAsked = m_Candidates.back();
    CActorCharacter* tackler = GetCharacter();
    CNetCommandManager* commands = ChoiceCommands();
    switch (GetControllerKind(m_pAsked)) {
    case 0:
        if (ChoiceAsksEachTime(m_pAsked, SKILL_DIVING_TACKLE)) {
            AskQuestion(kTextDivingTackleQuestion, BuildQuestion(), m_pAsked);
        } else if (commands != nullptr) {
            commands->MakeDivingTackle(tackler, m_pAsked->CanUseSkill(SKILL_DIVING_TACKLE, true) ? 1 : 0);
        }
        return true;
    case 1:
        if (commands != nullptr)
            commands->MakeDivingTackle(tackler, AIChooseDivingTackler(m_Candidates, tackler) == m_pAsked ? 1 : 0);
        return true;
    case 2:
    case 3: return true;
    default: return false;
    }
}

void CStateCharacterChooseUseDivingTackle::OnYes() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_DIVING_TACKLE, this, ChoiceCloser()).OnYes();
}

void CStateCharacterChooseUseDivingTackle::OnNo() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_DIVING_TACKLE, this, ChoiceCloser()).OnNo();
}

void CStateCharacterChooseUseDivingTackle::TakeAnswer(uint8_t use) {
    SetAnswer(use);
    if (!m_Candidates.empty()) m_Candidates.pop_back();
    if (m_pAsked == nullptr) {
        PopNow();
        return;
    }
    if (use != 0 && (ChoiceIsFree(m_pAsked) || m_pAsked == GetCharacter())) {
        m_pAsked->UseSkill(SKILL_DIVING_TACKLE);
        PopNow();
        return;
    }
    if (m_Candidates.empty() || !AskLast()) {
        m_pAsked = nullptr;
        PopNow();
    }
}

void CStateCharacterChooseUseDivingTackle::Exit(Sdk::CState* next) {
    SetDecisionPending(GetCharacter(), false);
    m_iResultDodge = 0;
    CStateCharacterChoice::Exit(next);
}

// ---------------------------------------------------------------- stab

bool CStateCharacterChooseUseStab::OnInit() {
    m_bUse = false;
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseStab::Release() {
    m_bUse = false;
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseStab::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bUse = false;
    CActorCharacter* blocker = GetCharacter();
    CActorCharacter* target = blocker != nullptr ? blocker->GetActionTarget() : nullptr;
    if (target == nullptr || !blocker->CanUseSkill(SKILL_STAB, true)) {
        PopQueued();
        return;
    }
    CNetCommandManager* commands = ChoiceCommands();
    if (IsRealTimeFlow()) {
        if (commands != nullptr) commands->MakeUseStab(blocker, AIDecideStab(blocker, target) ? 1 : 0);
        return;
    }
    SetDecisionPending(blocker, true);
    switch (GetControllerKind(blocker)) {
    case 0: AskQuestion(kTextStabQuestion, FormatAbout(kTextStabQuestion, blocker), blocker); break;
    case 1:
        if (commands != nullptr) commands->MakeUseStab(blocker, AIDecideStab(blocker, target) ? 1 : 0);
        break;
    default: break;
    }
    ShowWaitAbout(kTextStabWait, blocker, target);
}

void CStateCharacterChooseUseStab::OnYes() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_STAB, this, ChoiceCloser()).OnYes();
}

void CStateCharacterChooseUseStab::OnNo() {
    CChoiceAnswerHandlers(CChoiceAnswerHandlers::QUESTION_USE_STAB, this, ChoiceCloser()).OnNo();
}

bool CStateCharacterChooseUseStab::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseStab>(&msg);
    if (answer == nullptr) return CStateCharacter::OnMessage(msg);
    CActorCharacter* blocker = GetCharacter();
    if (blocker == nullptr || answer->GetCharacter() != blocker) return false;
    m_bUse = answer->GetAnswer() != 0;
    SetAnswer(m_bUse ? 1 : 0);
    SetDecisionPending(blocker, false);
    if (m_bUse) {
        blocker->UseSkill(SKILL_STAB);
        if (!IsRealTimeFlow()) blocker->SetFirstTurnToAct(1);
    }
    PopNow();
    return true;
}

void CStateCharacterChooseUseStab::Exit(Sdk::CState* next) { CStateCharacterChoice::Exit(next); }

// ---------------------------------------------------------------- juggernaut

bool CStateCharacterChooseUseJuggernaut::OnInit() {
    m_iAnswer = 0;
    m_bSent = false;
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseJuggernaut::Release() {
    m_iAnswer = 0;
    m_bSent = false;
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseJuggernaut::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_iAnswer = 0;
    m_bSent = false;
    CActorCharacter* blocker = GetCharacter();
    if (blocker == nullptr || !blocker->CanUseSkill(SKILL_JUGGERNAUT, true)) {
        PopNow();
        return;
    }
    SetDecisionPending(blocker, true);
    switch (GetControllerKind(blocker)) {
    case 0:
        AskQuestion(kTextJuggernautQuestion, FormatAbout(kTextJuggernautQuestion, blocker), blocker);
        break;
    case 1: Answer(1); break;
    case 2:
        if (GetControllerKind(blocker->GetActionTarget()) == 0)
            CChoiceBoxes::ShowWait(kTextJuggernautWaitNet, CDiceLinks::GetText(kTextJuggernautWaitNet));
        break;
    default: break;
    }
}

void CStateCharacterChooseUseJuggernaut::Answer(uint8_t answer) {
    if (m_bSent) return;
    m_bSent = true;
    if (CNetCommandManager* commands = ChoiceCommands()) commands->MakeJuggernaut(GetCharacter(), answer);
}

void CStateCharacterChooseUseJuggernaut::TakeAnswer(uint8_t answer) {
    m_iAnswer = answer;
    SetAnswer(answer);
    // The question is closed: the side decides nothing any more.
    SetDecisionPending(GetCharacter(), false);
    PopNow();
}

void CStateCharacterChooseUseJuggernaut::Exit(Sdk::CState* next) { CStateCharacterChoice::Exit(next); }

// ---------------------------------------------------------------- wrestle

bool CStateCharacterChooseUseWrestle::OnInit() {
    m_bUse = false;
    m_pWrestler = nullptr;
    return CStateCharacter::OnInit();
}

bool CStateCharacterChooseUseWrestle::Release() {
    m_bUse = false;
    m_pWrestler = nullptr;
    return CStateCharacter::Release();
}

void CStateCharacterChooseUseWrestle::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bUse = false;
    m_pWrestler = nullptr;
    CActorCharacter* blocker = GetCharacter();
    CActorCharacter* target = blocker != nullptr ? blocker->GetActionTarget() : nullptr;
    if (target == nullptr) {
        PopQueued();
        return;
    }
    const bool blockerCan = blocker->CanUseSkill(SKILL_WRESTLE, true);
    const bool targetCan = target->CanUseSkill(SKILL_WRESTLE, true);
    if (!blockerCan && !targetCan) {
        PopQueued();
        return;
    }
    if (IsRealTimeFlow()) {
        uint8_t use = 0;
        if (blockerCan && AIDecideWrestle(blocker, target)) {
            m_pWrestler = blocker;
            use = 1;
        } else if (targetCan && AIDecideWrestle(target, blocker)) {
            m_pWrestler = target;
            use = 1;
        } else {
            m_pWrestler = blocker;
        }
        if (CNetCommandManager* commands = ChoiceCommands()) commands->MakeUseWrestle(m_pWrestler, use);
        return;
    }
    m_pWrestler = blockerCan ? blocker : target;
    CActorCharacter* other = m_pWrestler == blocker ? target : blocker;
    AskWrestler(other);
    ShowWaitAbout(kTextWrestleWait, m_pWrestler, other);
}

void CStateCharacterChooseUseWrestle::AskWrestler(CActorCharacter* other) {
    SetDecisionPending(m_pWrestler, true);
    switch (GetControllerKind(m_pWrestler)) {
    case 0: AskQuestion(kTextWrestleQuestion, FormatAbout(kTextWrestleQuestion, m_pWrestler), m_pWrestler); break;
    case 1:
        if (CNetCommandManager* commands = ChoiceCommands())
            commands->MakeUseWrestle(m_pWrestler, AIDecideWrestle(m_pWrestler, other) ? 1 : 0);
        break;
    default: break;
    }
}

void CStateCharacterChooseUseWrestle::OnYes() {
    if (CNetCommandManager* commands = ChoiceCommands()) commands->MakeUseWrestle(m_pWrestler, 1);
    CChoiceBoxes::HideQuestion();
}

void CStateCharacterChooseUseWrestle::OnNo() {
    if (CNetCommandManager* commands = ChoiceCommands()) commands->MakeUseWrestle(m_pWrestler, 0);
    CChoiceBoxes::HideQuestion();
}

bool CStateCharacterChooseUseWrestle::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseWrestle>(&msg);
    if (answer == nullptr) return CStateCharacter::OnMessage(msg);
    if (m_pWrestler == nullptr || answer->GetCharacter() != m_pWrestler) return false;
    CActorCharacter* blocker = GetCharacter();
    CActorCharacter* target = blocker != nullptr ? blocker->GetActionTarget() : nullptr;
    m_bUse = answer->GetAnswer() != 0;
    SetAnswer(m_bUse ? 1 : 0);
    SetDecisionPending(m_pWrestler, false);
    if (m_bUse) {
        m_pWrestler->UseSkill(SKILL_WRESTLE);
        PopNow();
        return true;
    }
    if (m_pWrestler == blocker && target != nullptr && target->CanUseSkill(SKILL_WRESTLE, true)) {
        // The blocker declined: the target is asked next.
        CChoiceBoxes::HideWait();
        m_pWrestler = target;
        AskWrestler(blocker);
        ShowWaitAbout(kTextWrestleWait, target, blocker);
        return true;
    }
    PopNow();
    return true;
}

void CStateCharacterChooseUseWrestle::Exit(Sdk::CState* next) { CStateCharacterChoice::Exit(next); }

// ---------------------------------------------------------------- entries

bool CActorCharacter::PushStateChooseUseShadowing() { return PushStateTo<CStateCharacterChooseUseShadowing>(); }
bool CActorCharacter::PushStateChooseUseTentacles() { return PushStateTo<CStateCharacterChooseUseTentacles>(); }
bool CActorCharacter::PushStateChooseUseDivingTackle() { return PushStateTo<CStateCharacterChooseUseDivingTackle>(); }
bool CActorCharacter::PushStateChooseUseStab() { return PushStateTo<CStateCharacterChooseUseStab>(); }
bool CActorCharacter::PushStateChooseUseJuggernaut() { return PushStateTo<CStateCharacterChooseUseJuggernaut>(); }
bool CActorCharacter::PushStateChooseUseWrestle() { return PushStateTo<CStateCharacterChooseUseWrestle>(); }

} // namespace KR
