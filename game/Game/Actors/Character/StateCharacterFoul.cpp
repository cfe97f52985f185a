// The foul action, the real-time fight and the multiple-block choices.

#include "game/Game/Actors/Character/StateCharacterFoul.h"

#include <algorithm>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Utility/Random.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Net/NetCommandManager.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsAction, "CStateCharacterFoulsAction", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsActionTT, "CStateCharacterFoulsActionTT",
                    &KR::CStateCharacterFoulsAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsActionRT, "CStateCharacterFoulsActionRT",
                    &KR::CStateCharacterFoulsAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFightAction, "CStateCharacterFightAction", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseMultiBlock, "CStateCharacterChooseUseMultiBlock",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseSecondMultiBlock, "CStateCharacterChooseUseSecondMultiBlock",
                    &KR::CStateCharacterChooseAndPop::GetClassDesc())

namespace KR {

namespace {

// Scenario hooks the foul reads.
constexpr int kFoulHookDisableTimeFouls = 53;
constexpr int kFoulHookDisableRefereePunishing = 61;
constexpr int kFoulHookForceExpulsionOnFoul = 76;
// The sent-off announcement is a log entry of this kind.
constexpr int kFoulLogKind = 2;
// Action kind of a foul order whose Guard is not counted.
constexpr int32_t kFoulActionKindNoGuard = 8;

CActorPlayerTeam* FoulSideOf(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr ? team->GetPlayerTeam() : nullptr;
}

CTextArgs FoulCharacterArgs(const CActorCharacter* character, bool withTeam) {
    CTextArgs args;
    if (withTeam) args.push_back({"TEAM", CDiceLinks::GetTeamDisplayName(character->GetTeam())});
    args.push_back({"CHARA", character->GetCharacteristics().m_strName});
    args.push_back({"IDCHARA", character->GetNumberText()});
    return args;
}

bool FoulMatchStopsAll() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
}

// The presentation generator (never the match's: the blows and animation
// picks change nothing of the match).
uint32_t FoulPresentationDraw() {
    Sdk::CRandomGenerator* random = CThrowableObject::GetGeneralRandom();
    return random != nullptr ? random->Next() : 0u;
}

bool FoulIsStanding(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->GetStatus() == STATUS_OK;
}

void FoulPlay(CActorCharacter* character, const CAnimSet& set) {
    if (character != nullptr) character->PlayActionAnimation(&set);
}

// The controller kind of the character's side (0 human, 1 computer, 2
// network, 3 replay; -1 without a team).
int32_t FoulControllerKind(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr ? team->GetControllerKind() : -1;
}

// The match cue about the fouler at the foul's end.
constexpr int kFoulCueFoul = 30;

void FoulPlayCue(const CActorCharacter* character, int cue) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr)
        if (character != nullptr) sound->PlayCharacterCue(character, cue);
}

CNetCommandManager* FoulCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

} // namespace

// ============================================================== foul action

CStateCharacterFoulsAction::CStateCharacterFoulsAction()
    : m_pChainsawRoll(std::make_unique<CRollRequest>()), m_pFoulerArmourRoll(std::make_unique<CRollRequest>()),
      m_pFoulerInjuryRoll(std::make_unique<CRollRequest>()), m_pDefenderArmourRoll(std::make_unique<CRollRequest>()),
      m_pDefenderInjuryRoll(std::make_unique<CRollRequest>()) {}
CStateCharacterFoulsAction::~CStateCharacterFoulsAction() = default;

void CStateCharacterFoulsAction::ClearFields() {
    m_pChainsawRoll->Reset();
    m_pFoulerArmourRoll->Reset();
    m_pFoulerInjuryRoll->Reset();
    m_pDefenderArmourRoll->Reset();
    m_pDefenderInjuryRoll->Reset();
    m_iChainsawResult = m_iFoulerArmourResult = m_iFoulerInjuryResult = -1;
    m_iDefenderArmourResult = m_iDefenderInjuryResult = -1;
    m_iEngagementId = -1;
    m_vAssistants.clear();
    m_bWaitingAnswer = false;
    m_bEnded = false;
    m_bPopPosted = false;
    m_bRezavLustAsked = false;
    m_iAnimationTime = 0;
}

bool CStateCharacterFoulsAction::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    const CActorCharacter* fouler = GetCharacter();
    if (fouler != nullptr && fouler->CanUseSkill(kSkillChainsaw, true)) m_pChainsawRoll->Want();
    else m_pDefenderArmourRoll->Want();
    m_iAnimationTime = AnimSets::KickGround.GetDuration(0);
    return true;
}

bool CStateCharacterFoulsAction::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

CActorCharacter* CStateCharacterFoulsAction::GetVictim() const {
    const CActorCharacter* fouler = GetCharacter();
    return fouler != nullptr ? fouler->GetActionTarget() : nullptr;
}

void CStateCharacterFoulsAction::PostOwnPop() {
    if (m_bPopPosted) return;
    m_bPopPosted = true;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterFoulsAction::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (!EnterFlow(previous)) return;
    EnterCommon(previous);
}

void CStateCharacterFoulsAction::EnterCommon(Sdk::CState* previous) {
    CActorCharacter* fouler = GetCharacter();
    if (fouler == nullptr || m_bEnded) return;
    CActorCharacter* victim = GetVictim();

    // 1. A fouler that fell ends the foul at once and lets the victim go.
    if (!FoulIsStanding(fouler) || victim == nullptr) {
        if (victim != nullptr && Sdk::IsKindOf<CStateCharacterWaitAction>(victim->GetCurrentState()))
            victim->PostPopState(victim->GetCurrentState());
        m_bEnded = true;
        m_iAnimationTime = 0;
        PostOwnPop();
        return;
    }

    // 2. Blood lust first (turn-based; asked once).
    if (!IsRealTimeFlow() && !m_bRezavLustAsked && fouler->CanUseSkill(kSkillRezavLust, true) &&
        !fouler->IsSkillActivated(kSkillRezavLust) && !fouler->GetRezavLustMark()) {
        m_bRezavLustAsked = true;
        fouler->PushStateRezavLust();
        return;
    }

    // 3.
    const bool fromThrow = Sdk::IsKindOf<CStateCharacterThrowDice>(previous);
    if (IsRulesVersionAbove(2, 0, 0, 6) && !fromThrow) CDiceLinks::RestoreQueuedRandomState();

    // 4. First Enter: the engagement. The armour roll counts the foul's
    // assists itself from the tackle zones; the assistants only take part
    // in the presentation and are marked for the engagement.
    if (m_iEngagementId < 0) {
        m_iEngagementId = 0;
        (void)kFoulActionKindNoGuard;
    }

    // 5. A returning throw.
    if (fromThrow) TakeRollResults(fouler, victim, previous);

    // 6. The next roll.
    if (AskNextRoll(fouler, victim)) return;
    const CRollRequest* const rolls[] = {m_pChainsawRoll.get(), m_pFoulerArmourRoll.get(), m_pFoulerInjuryRoll.get(),
                                         m_pDefenderArmourRoll.get(), m_pDefenderInjuryRoll.get()};
    for (const CRollRequest* roll : rolls)
        if (roll->IsAsked()) return;

    // 7. Nothing left to roll.
    FinishFoul(fouler, victim);
}

void CStateCharacterFoulsAction::TakeRollResults(CActorCharacter* fouler, CActorCharacter* victim,
                                                 Sdk::CState* previous) {
    auto* dice = Sdk::DynamicCast<CStateCharacterThrowDice>(previous);
    if (dice == nullptr) return;
    if (m_pChainsawRoll->IsAsked() && Sdk::IsKindOf<CStateCharacterThrowDiceChainsaw>(previous)) {
        const bool hit = dice->IsSuccess(dice->m_uResultDie);
        m_pChainsawRoll->TakeResult(previous);
        m_pChainsawRoll->m_fValue = std::max(m_pChainsawRoll->m_fValue, 0.0f);
        m_iChainsawResult = hit ? 1 : 0;
        if (hit) {
            CDiceLinks::SetChainsawArmourMark(victim, true);
            m_pDefenderArmourRoll->Want();
        } else {
            CDiceLinks::SetChainsawArmourMark(fouler, true);
            m_pFoulerArmourRoll->Want();
        }
        return;
    }
    CRollRequest* const requests[] = {m_pFoulerArmourRoll.get(), m_pFoulerInjuryRoll.get(), m_pDefenderArmourRoll.get(),
                                      m_pDefenderInjuryRoll.get()};
    for (int i = 0; i < 4; ++i) {
        CRollRequest* request = requests[i];
        if (!request->IsAsked() || !request->TakeResult(previous)) continue;
        request->m_fValue = std::max(request->m_fValue, 0.0f);
        CActorCharacter* subject = i < 2 ? fouler : victim;
        switch (i) {
        case 0:
            m_iFoulerArmourResult = subject->EvaluateArmour(request->m_fValue);
            if (m_iFoulerArmourResult == 1) m_pFoulerInjuryRoll->Want();
            break;
        case 1: m_iFoulerInjuryResult = subject->EvaluateInjury(request->m_fValue, true); break;
        case 2:
            m_iDefenderArmourResult = subject->EvaluateArmour(request->m_fValue);
            if (m_iDefenderArmourResult == 1) m_pDefenderInjuryRoll->Want();
            break;
        default: m_iDefenderInjuryResult = subject->EvaluateInjury(request->m_fValue, true); break;
        }
        return;
    }
}

bool CStateCharacterFoulsAction::AskNextRoll(CActorCharacter* fouler, CActorCharacter* victim) {
    struct SNext {
        CRollRequest* request;
        CActorCharacter* subject;
        bool (CActorCharacter::*push)();
    };
    const SNext order[] = {
        {m_pChainsawRoll.get(), fouler, &CActorCharacter::PushStateThrowDiceChainsaw},
        {m_pFoulerArmourRoll.get(), fouler, &CActorCharacter::PushStateThrowDiceArmor},
        {m_pFoulerInjuryRoll.get(), fouler, &CActorCharacter::PushStateThrowDiceInjury},
        {m_pDefenderArmourRoll.get(), victim, &CActorCharacter::PushStateThrowDiceArmor},
        {m_pDefenderInjuryRoll.get(), victim, &CActorCharacter::PushStateThrowDiceInjury},
    };
    for (const SNext& next : order) {
        if (!next.request->IsToRoll()) continue;
        if (next.request == m_pChainsawRoll.get()) fouler->UseSkill(kSkillChainsaw);
        next.request->MarkAsked();
        fouler->SetRulesSubject(next.subject);
        if ((fouler->*next.push)()) return true;
        // A throw that could not be pushed counts as not rolled: the foul
        // goes on without it rather than waiting for it.
        SDK_LOG(GetLog()).WriteLine("Foul: a roll could not be thrown");
        next.request->Reset();
    }
    return false;
}

void CStateCharacterFoulsAction::FinishFoul(CActorCharacter* fouler, CActorCharacter* victim) {
    fouler->SetRulesSubject(nullptr);
    const int32_t victimStatus = victim->GetStatus()->GetStatus();
    if (m_iDefenderArmourResult == 1) {
        victim->ApplyInjury(fouler, m_iDefenderInjuryResult, false, true);
    } else if (m_iFoulerArmourResult == 1) {
        fouler->ApplyInjury(fouler, m_iFoulerInjuryResult, false, true);
    }
    PlayFoulAnimations(fouler, victim, victimStatus);
    m_bEnded = true;
    EndFoul();
}

void CStateCharacterFoulsAction::PlayFoulAnimations(CActorCharacter* fouler, CActorCharacter* victim,
                                                    int32_t victimStatus) {
    if (m_iChainsawResult == 0 && m_iFoulerArmourResult == 1) {
        FoulPlay(fouler, AnimSets::HitCrushFallF);
        return;
    }
    if (victimStatus == STATUS_STUNNED) {
        FoulPlay(fouler, AnimSets::KickGround);
        FoulPlay(victim, AnimSets::BoxGroundF);
    } else if (victimStatus == STATUS_KNOCKED_DOWN) {
        FoulPlay(fouler, AnimSets::KickGround);
        FoulPlay(victim, victim->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN ? AnimSets::BoxGroundB
                                                                                : AnimSets::FallBtoF);
    }
}

void CStateCharacterFoulsAction::EndFoul() {
    CActorCharacter* fouler = GetCharacter();
    CActorCharacter* victim = GetVictim();
    if (fouler == nullptr) return;
    CStateMsgFouledCharacter fouled;
    fouled.SetCharacter(victim);
    CDiceLinks::PostToGame(fouled);
    if (victim != nullptr) victim->PostPopState(victim->GetCurrentState());
    fouler->SetSkillActivated(kSkillDirtyPlayer, false);
    for (CActorCharacter* assistant : m_vAssistants)
        if (assistant != nullptr && assistant->GetStatus()->m_iEngagementId == m_iEngagementId)
            assistant->GetStatus()->m_iEngagementId = -1;
    m_vAssistants.clear();
}

void CStateCharacterFoulsAction::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next) && !Sdk::IsKindOf<CStateCharacterRezavLust>(next))
        m_iAnimationTime = 0;
    CStateCharacter::Exit(next);
}

bool CStateCharacterFoulsAction::Step(int32_t dt) {
    if (!m_bEnded || m_bPopPosted) return true;
    if (m_bWaitingAnswer || dt < m_iAnimationTime) {
        m_iAnimationTime = std::max(0, m_iAnimationTime - dt);
        return true;
    }
    m_iAnimationTime = 0;
    FoulPlayCue(GetCharacter(), kFoulCueFoul);
    PostOwnPop();
    return true;
}

// ---------------------------------------------------------------- TT

CStateCharacterFoulsActionTT::CStateCharacterFoulsActionTT() = default;
CStateCharacterFoulsActionTT::~CStateCharacterFoulsActionTT() = default;

bool CStateCharacterFoulsActionTT::OnInit() {
    if (!CStateCharacterFoulsAction::OnInit()) return false;
    m_bSentOff = false;
    m_uArmourDie1 = m_uArmourDie2 = m_uInjuryDie1 = m_uInjuryDie2 = 0;
    return true;
}

bool CStateCharacterFoulsActionTT::Release() {
    m_bSentOff = false;
    m_uArmourDie1 = m_uArmourDie2 = m_uInjuryDie1 = m_uInjuryDie2 = 0;
    if (m_pBribeHandlers) m_pBribeHandlers->Unbind();
    m_pBribeHandlers.reset();
    return CStateCharacterFoulsAction::Release();
}

bool CStateCharacterFoulsActionTT::EnterFlow(Sdk::CState* previous) {
    if (const auto* armour = Sdk::DynamicCast<CStateCharacterThrowDiceArmor>(previous)) {
        m_uArmourDie1 = armour->m_uFirstDie;
        m_uArmourDie2 = armour->m_uSecondDie;
    } else if (const auto* injury = Sdk::DynamicCast<CStateCharacterThrowDiceInjury>(previous)) {
        m_uInjuryDie1 = injury->m_uFirstDie;
        m_uInjuryDie2 = injury->m_uSecondDie;
    }
    return true;
}

void CStateCharacterFoulsActionTT::EndFoul() {
    CStateCharacterFoulsAction::EndFoul();
    CActorCharacter* fouler = GetCharacter();
    if (fouler == nullptr) return;
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr) match->SetFoulUsed(true);
    m_bSentOff = CDiceLinks::IsHookActive(kFoulHookForceExpulsionOnFoul);

    // The referee looks at the dice.
    if (!m_bSentOff) {
        const bool armourDouble = m_uArmourDie1 != 0 && m_uArmourDie1 == m_uArmourDie2;
        const bool injuryDouble = m_uInjuryDie1 != 0 && m_uInjuryDie1 == m_uInjuryDie2;
        const bool victimBroken = m_iDefenderArmourResult == 1;
        int32_t text = -1;
        if (armourDouble && (!fouler->CanUseSkill(kSkillSneakyGit, true) || victimBroken)) text = kTextArmourDouble;
        else if (victimBroken && injuryDouble) text = kTextInjuryDouble;
        if (text >= 0) {
            m_bSentOff = true;
            CDiceLinks::AddMatchLogEntry(kFoulLogKind, text, FoulCharacterArgs(fouler, true), 0);
            CDiceLinks::PostToGame(CStateMsgMatchDice());
        }
    }

    // A side that holds a bribe may keep its player.
    const CActorTeam* team = fouler->GetTeam();
    if (m_bSentOff && team != nullptr && team->GetBriberies() > 0) AskBribe(fouler);
}

void CStateCharacterFoulsActionTT::AskBribe(CActorCharacter* fouler) {
    CActorPlayerTeam* side = FoulSideOf(fouler);
    if (side != nullptr) side->SetDecisionPending(true);
    m_bWaitingAnswer = true;
    switch (FoulControllerKind(fouler)) {
    case 0:
        // The yes/no box of text 558 is bound to these handlers; its answer
        // comes back as command 43.
        m_pBribeHandlers =
            std::make_unique<CChoiceAnswerHandlers>(CChoiceAnswerHandlers::QUESTION_CONFIRM_FOUL, this);
        CDiceLinks::GetFormattedText(kTextBribeQuestion, FoulCharacterArgs(fouler, false));
        break;
    case 1:
        if (CNetCommandManager* commands = FoulCommands()) commands->MakeBribery(fouler, 1);
        break;
    default: break; // the answer arrives from the peer or the replay
    }
}

void CStateCharacterFoulsActionTT::CloseBribeQuestion(CActorCharacter* fouler) {
    if (m_pBribeHandlers) {
        m_pBribeHandlers->Unbind();
        m_pBribeHandlers.reset();
    }
    if (CActorPlayerTeam* side = FoulSideOf(fouler)) side->SetDecisionPending(false);
}

bool CStateCharacterFoulsActionTT::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* bribery = Sdk::DynamicCast<CStateMsgCharacterUseBribery>(&msg);
    CActorCharacter* fouler = GetCharacter();
    if (bribery == nullptr || fouler == nullptr || bribery->GetCharacter() != fouler || !m_bWaitingAnswer)
        return CStateCharacterFoulsAction::OnMessage(msg);
    m_bWaitingAnswer = false;
    CloseBribeQuestion(fouler);
    CActorTeam* team = fouler->GetTeam();
    if (bribery->GetAnswer() != 0 && team != nullptr && team->GetBriberies() > 0) {
        team->SetBriberies(static_cast<uint8_t>(team->GetBriberies() - 1));
        m_bSentOff = false;
    }
    return true;
}

void CStateCharacterFoulsActionTT::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        CActorCharacter* fouler = GetCharacter();
        if (CActorMatch* match = CActorMatch::GetCurrent()) match->SetFoulUsed(true);
        if (fouler != nullptr) {
            if (m_bWaitingAnswer || m_pBribeHandlers) CloseBribeQuestion(fouler);
            if (m_bSentOff) SendOff(fouler);
        }
        m_bSentOff = false;
    }
    CStateCharacterFoulsAction::Exit(next);
}

void CStateCharacterFoulsActionTT::SendOff(CActorCharacter* fouler) {
    if (CDiceLinks::IsHookActive(kFoulHookDisableRefereePunishing)) return;
    fouler->GetStatus()->SetStatus(STATUS_OUT_BY_REFEREE);
    if (CActorBall::IsCarrier(fouler)) {
        const CActorMatch* match = CActorMatch::GetCurrent();
        if (CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr) ball->PlaceAtCell(fouler->GetCell());
        fouler->m_bCarrying = false;
    }
    if (CActorTeam* team = fouler->GetTeam()) team->CauseTurnOver(fouler, kTurnoverSentOff);
}

// ---------------------------------------------------------------- RT

bool CStateCharacterFoulsActionRT::EnterFlow(Sdk::CState* /*previous*/) {
    // The side's foul timer starts again (its foul mark).
    if (!CDiceLinks::IsHookActive(kFoulHookDisableTimeFouls))
        if (const CActorCharacter* fouler = GetCharacter(); fouler != nullptr && fouler->GetTeam() != nullptr)
            fouler->GetTeam()->SetFoulUsed(true);
    return true;
}

void CStateCharacterFoulsActionRT::Exit(Sdk::CState* next) {
    CActorCharacter* fouler = GetCharacter();
    if (fouler != nullptr && !Sdk::IsKindOf<CStateCharacterThrowDice>(next) &&
        fouler->CanUseSkill(kSkillSneakyGit, true) && m_iDefenderArmourResult != 1)
        fouler->UseSkill(kSkillSneakyGit);
    CStateCharacterFoulsAction::Exit(next);
}

// ============================================================== fight

SFightDuration CStateCharacterFightAction::GetMatchFightDuration() {
    SFightDuration duration;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || !match->IsRealTime()) return duration;
    const SMatchWorldTuning& tuning = match->GetWorldTuning();
    duration.iBaseMs = tuning.iFightBaseTimeMs;
    duration.iStrengthMs = tuning.iFightStrengthMs;
    duration.iAgilityMs = tuning.iFightAgilityMs;
    duration.iArmourMs = tuning.iFightArmourMs;
    duration.iMovementMs = tuning.iFightMovementMs;
    return duration;
}

int32_t CStateCharacterFightAction::ComputeFightTime(const CActorCharacter& fighter, const CActorCharacter& opponent,
                                                     const SFightDuration& duration) {
    const CCharacteristics& a = fighter.GetCharacteristics();
    const CCharacteristics& b = opponent.GetCharacteristics();
    const int strength = std::min(ValueToTenScale(a.GetTotalST()), ValueToTenScale(b.GetTotalST()));
    const int agility = std::min(ConvertValueRulesVersion(a.GetTotalAG()), ConvertValueRulesVersion(b.GetTotalAG()));
    const int armour = std::min(GetThresholdStep(a.GetTotalAV()), GetThresholdStep(b.GetTotalAV()));
    const int movement = std::min(RatingToStars(a.GetTotalMA()), RatingToStars(b.GetTotalMA()));
    auto term = [](int value, int32_t weight) {
        return static_cast<int32_t>(static_cast<float>(value) / 10.0f * static_cast<float>(weight));
    };
    return duration.iBaseMs + term(movement, duration.iMovementMs) + term(armour, duration.iArmourMs) +
           term(agility, duration.iAgilityMs) + term(strength, duration.iStrengthMs);
}

void CStateCharacterFightAction::PlayBlowPair(CActorCharacter* fighter, CActorCharacter* opponent,
                                              bool fighterStrikes) {
    FoulPlay(fighterStrikes ? fighter : opponent, AnimSets::Box);
    FoulPlay(fighterStrikes ? opponent : fighter, AnimSets::Hit);
}

void CStateCharacterFightAction::PostOwnPop() {
    if (m_bPopPosted) return;
    m_bPopPosted = true;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterFightAction::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bPopPosted = false;
    if (FoulMatchStopsAll()) return;
    CActorCharacter* fighter = GetCharacter();
    CActorCharacter* opponent = fighter != nullptr ? fighter->GetActionTarget() : nullptr;
    if (opponent == nullptr || !FoulIsStanding(fighter) || !FoulIsStanding(opponent)) {
        PostOwnPop();
        return;
    }
    PlayBlowPair(fighter, opponent, FoulPresentationDraw() % 3u != 0u);
    opponent->SetPassReceiver(fighter);
    if (!IsRealTimeFlow()) return;
    m_iFightTime = fighter->m_bFightResolved ? 0 : ComputeFightTime(*fighter, *opponent, GetMatchFightDuration());
    fighter->SetRealTimeClock(0);
    opponent->SetRealTimeClock(0);
}

bool CStateCharacterFightAction::Update(int32_t dt) {
    CActorCharacter* fighter = GetCharacter();
    CActorCharacter* opponent = fighter != nullptr ? fighter->GetActionTarget() : nullptr;
    if (fighter != nullptr && opponent != nullptr && fighter->HasModel() && IsAnimationEnded(fighter))
        PlayBlowPair(fighter, opponent, FoulPresentationDraw() % 3u == 0u);
    return CStateCharacter::Update(dt);
}

bool CStateCharacterFightAction::Step(int32_t dt) {
    CActorCharacter* fighter = GetCharacter();
    CActorCharacter* opponent = fighter != nullptr ? fighter->GetActionTarget() : nullptr;
    if (m_bPopPosted || FoulMatchStopsAll()) return true;
    if (!FoulIsStanding(fighter) || !FoulIsStanding(opponent)) {
        PostOwnPop();
        return true;
    }
    m_iFightTime = std::max(0, m_iFightTime - dt);
    if (m_iFightTime <= 0) PostOwnPop();
    return true;
}

void CStateCharacterFightAction::Exit(Sdk::CState* next) {
    if (CActorCharacter* fighter = GetCharacter()) {
        fighter->GetStatus()->m_bInFight = false;
        if (CActorCharacter* opponent = fighter->GetActionTarget()) opponent->GetStatus()->m_bInFight = false;
    }
    m_iFightTime = 0;
    CStateCharacter::Exit(next);
}

bool CActorCharacter::PushStateFightAction() { return PushStateTo<CStateCharacterFightAction>(); }
bool CActorCharacter::PostPushStateFightAction(bool deferred) {
    return PostPushStateTo<CStateCharacterFightAction>(deferred);
}

// ============================================================== multiple block

CStateCharacterChooseUseMultiBlock::CStateCharacterChooseUseMultiBlock() = default;
CStateCharacterChooseUseMultiBlock::~CStateCharacterChooseUseMultiBlock() = default;

void CStateCharacterChooseUseMultiBlock::CollectCandidates(const CActorCharacter* attacker,
                                                           std::vector<CActorCharacter*>& out) {
    out.clear();
    const CCell* cell = attacker != nullptr ? attacker->GetCell() : nullptr;
    if (cell == nullptr) return;
    for (CCell* neighbour : cell->GetNeighbours()) {
        auto* other = CActorCharacter::OnCell(neighbour);
        if (other == nullptr || other == attacker->GetActionTarget() || other->GetCell() == nullptr) continue;
        if (other->GetTeam() == attacker->GetTeam() || other->GetZone() != CActorCharacter::ZONE_PITCH) continue;
        const CCharacterStatus* status = other->GetStatus();
        if (status->m_bBusy || status->m_bFollowing || other->m_bMarkedAsMoving) continue;
        if (!Sdk::IsKindOf<CStateCharacterIdle>(other->GetCurrentState())) continue;
        out.push_back(other);
    }
}

CActorCharacter* CStateCharacterChooseUseMultiBlock::ChooseAutomatically(
    const CActorCharacter* /*attacker*/, const std::vector<CActorCharacter*>& candidates) {
    CActorCharacter* best = nullptr;
    for (CActorCharacter* candidate : candidates) {
        if (candidate == nullptr) continue;
        if (best == nullptr) {
            best = candidate;
            continue;
        }
        const CCharacteristics& c = candidate->GetCharacteristics();
        const CCharacteristics& b = best->GetCharacteristics();
        if (c.GetTotalST() < b.GetTotalST() || (c.GetTotalST() == b.GetTotalST() && c.GetTotalAV() < b.GetTotalAV()))
            best = candidate;
    }
    return best;
}

uint32_t CStateCharacterChooseUseMultiBlock::GetUseMode(const CActorCharacter* /*attacker*/) {
    // The side's option bits for optional skills are not kept: every
    // question is asked.
    return CDiceLinks::GetOptionalSkillQuestionBit(0) ? kUseModeAsk : 0u;
}

void CStateCharacterChooseUseMultiBlock::Send(CActorCharacter* victim) {
    if (m_bSent) return;
    m_bSent = true;
    if (CNetCommandManager* commands = FoulCommands()) commands->MakeUseMultiBlock(victim);
    else SDK_LOG(GetLog()).WriteLine("Multiple block: no command manager for the answer");
}

void CStateCharacterChooseUseMultiBlock::UseMultiBlock() {
    CActorCharacter* attacker = GetCharacter();
    if (m_pHandlers) m_pHandlers->Unbind();
    if (m_vVictimCandidates.size() >= 2) {
        if (CActorPlayerTeam* side = FoulSideOf(attacker)) side->AskSelectMultiBlockVictim(false, attacker);
        return;
    }
    Send(m_vVictimCandidates.empty() ? nullptr : m_vVictimCandidates.front());
}

void CStateCharacterChooseUseMultiBlock::ApplyUseMode() {
    const uint32_t mode = GetUseMode(GetCharacter());
    if ((mode & kUseModeAsk) != 0) {
        m_pHandlers = std::make_unique<CChoiceAnswerHandlers>(CChoiceAnswerHandlers::QUESTION_NO_FURTHER_VICTIM, this);
        if (const CActorCharacter* attacker = GetCharacter())
            CDiceLinks::GetFormattedText(kTextQuestion, FoulCharacterArgs(attacker, false));
    } else if ((mode & (kUseModeBlocked | kUseModeNotNow)) == 0) {
        UseMultiBlock();
    } else {
        Send(nullptr);
    }
}

void CStateCharacterChooseUseMultiBlock::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr || m_bSent || m_bPopPosted) return;
    CollectCandidates(attacker, m_vVictimCandidates);
    if (m_vVictimCandidates.empty()) {
        Send(nullptr);
        return;
    }
    if (IsRealTimeFlow()) {
        Send(ChooseAutomatically(attacker, m_vVictimCandidates));
        return;
    }
    if (CActorPlayerTeam* side = FoulSideOf(attacker)) side->SetDecisionPending(true);
    const bool oldRules = !IsRulesVersionAbove(2, 0, 0, 6);
    if (oldRules) {
        const uint32_t mode = GetUseMode(attacker);
        if ((mode & kUseModeAsk) == 0) {
            ApplyUseMode();
            return;
        }
    }
    switch (FoulControllerKind(attacker)) {
    case 0:
        // The opponent's wait box (text 512) and this side's question.
        if (!oldRules) ApplyUseMode();
        else m_pHandlers = std::make_unique<CChoiceAnswerHandlers>(CChoiceAnswerHandlers::QUESTION_NO_FURTHER_VICTIM, this);
        break;
    case 1: Send(ChooseAutomatically(attacker, m_vVictimCandidates)); break;
    default: break; // the answer arrives from the peer or the replay
    }
}

bool CStateCharacterChooseUseMultiBlock::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseMultiBlock>(&msg);
    if (answer == nullptr || m_bPopPosted) return CStateCharacter::OnMessage(msg);
    CActorCharacter* attacker = GetCharacter();
    if (CActorPlayerTeam* side = FoulSideOf(attacker))
        if (auto* choice = Sdk::DynamicCast<CStatePlayerTeamSelectMultiBlockVictim>(side->GetCurrentState()))
            side->PostPopState(choice);
    // Only a candidate of this question is taken; anything else is none.
    CActorCharacter* victim = answer->GetCharacter();
    if (victim != nullptr &&
        std::find(m_vVictimCandidates.begin(), m_vVictimCandidates.end(), victim) == m_vVictimCandidates.end()) {
        SDK_LOG(GetLog()).WriteLine("Multiple block: the chosen victim is not a candidate");
        victim = nullptr;
    }
    m_pSecondVictim = victim;
    m_bSent = true;
    m_bPopPosted = true;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
    return true;
}

void CStateCharacterChooseUseMultiBlock::Exit(Sdk::CState* next) {
    if (m_pHandlers) {
        m_pHandlers->Unbind();
        m_pHandlers.reset();
    }
    if (CActorPlayerTeam* side = FoulSideOf(GetCharacter())) side->SetDecisionPending(false);
    CStateCharacter::Exit(next);
}

// ---------------------------------------------------------------- second block

CStateCharacterChooseUseSecondMultiBlock::CStateCharacterChooseUseSecondMultiBlock() = default;
CStateCharacterChooseUseSecondMultiBlock::~CStateCharacterChooseUseSecondMultiBlock() = default;

void CStateCharacterChooseUseSecondMultiBlock::Enter(Sdk::CState* previous) {
    CStateCharacterChooseAndPop::Enter(previous);
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr || GetAnswerCount() > 0 || m_pHandlers) return;
    CNetCommandManager* commands = FoulCommands();
    if (IsRealTimeFlow()) {
        if (commands != nullptr) commands->MakeSecondMultiBlock(attacker, 1);
        return;
    }
    if (CActorPlayerTeam* side = FoulSideOf(attacker)) side->SetDecisionPending(true);
    switch (FoulControllerKind(attacker)) {
    case 0:
        // The yes/no box of text 797 is bound to these handlers.
        m_pHandlers =
            std::make_unique<CChoiceAnswerHandlers>(CChoiceAnswerHandlers::QUESTION_SECOND_MULTI_BLOCK, this);
        CDiceLinks::GetText(kTextQuestion);
        break;
    case 1:
        if (commands != nullptr) commands->MakeSecondMultiBlock(attacker, 1);
        break;
    default: break;
    }
}

void CStateCharacterChooseUseSecondMultiBlock::Exit(Sdk::CState* next) {
    if (m_pHandlers) {
        m_pHandlers->Unbind();
        m_pHandlers.reset();
    }
    if (CActorPlayerTeam* side = FoulSideOf(GetCharacter())) side->SetDecisionPending(false);
    CStateCharacterChooseAndPop::Exit(next);
}

bool CActorCharacter::PushStateChooseUseMultiBlock() { return PushStateTo<CStateCharacterChooseUseMultiBlock>(); }
bool CActorCharacter::PushStateChooseUseSecondMultiBlock() {
    return PushStateTo<CStateCharacterChooseUseSecondMultiBlock>();
}

} // namespace KR
