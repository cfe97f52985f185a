// The catch of a ball in flight and the pick-up of a lying ball, with the
// character operations they share with the kick-off and the touchdown
// (match events, experience awards).
#include "game/Game/Actors/Character/StateCharacterCatch.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterCatchBall, "CStateCharacterCatchBall", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPickBall, "CStateCharacterPickBall", &KR::CStateCharacter::GetClassDesc())

bool CActorCharacter::PushStateCatchBall() { return PushStateTo<CStateCharacterCatchBall>(); }
bool CActorCharacter::PushStatePickBall() { return PushStateTo<CStateCharacterPickBall>(); }

// ================================================== the one catch roll

void CCatchRollSlot::ResetCatchRoll(bool wanted) {
    m_iCatchResult = -1;
    if (wanted) m_CatchRoll.Want();
    else m_CatchRoll.Reset();
}

bool CCatchRollSlot::TakeCatchResult(CActorCharacter* character, Sdk::CState* previous) {
    if (character == nullptr || !m_CatchRoll.TakeResult(previous)) return false;
    m_iCatchResult = std::max(0, CCatchLinks::CatchTest(character->GetRulesSubject(), m_CatchRoll.m_fValue));
    return true;
}

bool CCatchRollSlot::AskCatchRoll(CActorCharacter* character) {
    m_CatchRoll.MarkAsked();
    if (character != nullptr) {
        character->SetRulesSubject(character);
        if (CCatchLinks::PushCatchRoll(character)) return true;
    }
    m_CatchRoll.Reset();
    m_iCatchResult = 1;
    return false;
}

// ================================================== match events and awards

void CActorCharacter::RecordMatchEvent(int32_t kind, CActorCharacter* other) {
    const int32_t time = CCatchLinks::GetMatchTime();
    m_lastMatchEvent = SRecordedMatchEvent{kind, other, time};
    ++m_iMatchEventCount;
    const CGame* game = CGame::GetInstance();
    CManagerMatch* manager = game != nullptr && game->GetManager() != nullptr ? game->GetManager()->GetManagerMatch()
                                                                             : nullptr;
    if (manager != nullptr) manager->AddMatchEvent(kind, this, other, time);
}

int32_t CActorCharacter::AwardExperience(EBallAward award) {
    static constexpr int32_t kAwardFloatingText = 1067;
    static constexpr int kAwardFloatingStyle = 6;
    static constexpr int kAwardLogKind = 12;
    static constexpr int32_t kAwardLogText = 1066;
    const int32_t points = CCatchLinks::GetAwardPoints(award);
    m_iExperienceGained += points;
    CCatchLinks::ShowFloatingText(kAwardFloatingStyle, this, kAwardFloatingText);
    int32_t action = 102282;
    if (award == AWARD_COMPLETION) action = 102285;
    else if (award == AWARD_INTERCEPTION) action = 102284;
    char number[8];
    std::snprintf(number, sizeof(number), "%02d", static_cast<int>(GetNumber()));
    CTextArgs args;
    args.emplace_back("TEAM", CDiceLinks::GetTeamDisplayName(GetTeam()));
    args.emplace_back("CHARA", GetName());
    args.emplace_back("IDCHARA", number);
    args.emplace_back("SPP", std::to_string(points));
    args.emplace_back("ACTION", CDiceLinks::GetText(action));
    CDiceLinks::AddMatchLogEntry(kAwardLogKind, kAwardLogText, args, 0);
    return points;
}

// ================================================================== catch

void CStateCharacterCatchBall::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* catcher = GetCharacter();
    CActorBall* ball = CCatchLinks::GetBallOrBomb();
    if (catcher == nullptr || ball == nullptr) {
        CCatchLinks::LogRefusal("Catch: no ball to catch");
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
        return;
    }
    CActorCharacter* lastCarrier = CCatchLinks::GetLastCarrier(*ball);
    const bool realBall = !Sdk::IsKindOf<CActorBomb>(ball);
    const bool targetWas = CCatchLinks::GetTargetReceiver(*ball) == catcher;
    ball->SetCarrier(catcher);

    const int32_t mode = catcher->GetBallReactionMode();
    if (mode == CActorCharacter::BALL_TARGET) {
        if (realBall) {
            if (!CCatchLinks::IsNoStatistics()) catcher->AddStatistic(CActorCharacter::STAT_INFLICTED_CATCHES);
            if (lastCarrier != nullptr && lastCarrier->GetTeam() == catcher->GetTeam() && targetWas)
                CreditCompletion(catcher, lastCarrier, *ball);
        }
        if (!CCatchLinks::GetWorldTuning().bAnimEnginePass) {
            catcher->PlayAnimationByName("Catch");
            // The ball reaches the hands on the animation's key time (the
            // animation player would time it; headless nothing plays).
            int32_t catchKey = 0;
            GetAnimationKeyTimes(FindCharacterAnimation("Catch"), &catchKey, nullptr);
            CCatchLinks::SetFlightArrival(*ball, catchKey, catcher);
        }
    } else if (mode == CActorCharacter::BALL_MAY_CATCH) {
        if (realBall) CreditInterception(catcher, lastCarrier, *ball);
        int32_t interceptKey = 0;
        GetAnimationKeyTimes(FindCharacterAnimation("Intercept"), &interceptKey, nullptr);
        CCatchLinks::SetFlightArrival(*ball, interceptKey, catcher);
        catcher->PlayAnimationByName("Intercept");
    }

    if (!realBall) {
        catcher->ChangeStateWaitLaunchBomb();
        return;
    }
    CDiceLinks::AddPublicEvent(catcher->GetTeam(), kPublicEventCatch);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

void CStateCharacterCatchBall::CreditCompletion(CActorCharacter* catcher, CActorCharacter* lastCarrier,
                                                const CActorBall& ball) {
    lastCarrier->RecordMatchEvent(0, catcher);
    OfferReplay(lastCarrier, kReplayCompletion);
    if (!CCatchLinks::IsNoStatistics()) {
        lastCarrier->AddStatistic(CActorCharacter::STAT_INFLICTED_PASSES);
        lastCarrier->AwardExperience(CActorCharacter::AWARD_COMPLETION);
    }
    if (ball.GetRangeLimit() == CCatchLinks::kLongBombLimit) {
        CStateMsgCharacterLongBomb longBomb;
        longBomb.SetCharacter(lastCarrier);
        SendToGameActor(longBomb);
    }
    CStateMsgCharacterCompletion completion;
    completion.SetCharacter(catcher);
    SendToGameActor(completion);
}

void CStateCharacterCatchBall::CreditInterception(CActorCharacter* catcher, CActorCharacter* lastCarrier,
                                                  CActorBall& /*ball*/) {
    OfferReplay(lastCarrier, kReplayInterception);
    if (!CCatchLinks::IsNoStatistics()) {
        catcher->AddStatistic(CActorCharacter::STAT_INFLICTED_INTERCEPTIONS);
        catcher->AwardExperience(CActorCharacter::AWARD_INTERCEPTION);
        if (lastCarrier != nullptr) lastCarrier->AddStatistic(CActorCharacter::STAT_SUSTAINED_INTERCEPTIONS);
    }
    CStateMsgCharacterInterception interception;
    interception.SetCharacter(catcher);
    SendToGameActor(interception);
    catcher->RecordMatchEvent(3, lastCarrier);
}

void CStateCharacterCatchBall::OfferReplay(CActorCharacter* lastCarrier, int32_t kind) {
    CActorCharacter* catcher = GetCharacter();
    CActorMatch* match = CDiceLinks::GetMatch();
    if (catcher == nullptr || match == nullptr) return;
    if (CCatchLinks::IsOnScoringRow(catcher)) return;
    match->RequestInstantReplay(lastCarrier, catcher, kind);
}

void CStateCharacterCatchBall::Exit(Sdk::CState* next) {
    if (CActorCharacter* catcher = GetCharacter()) {
        catcher->SetBallReactionMode(CActorCharacter::BALL_REACTED);
        CStateMsgBallCaught caught;
        caught.SetCharacter(catcher);
        SendToGameActor(caught);
    }
    CStateCharacter::Exit(next);
}

// ================================================================ pick-up

bool CStateCharacterPickBall::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_PickRoll.Want();
    m_bArrivesAsCatch = false;
    m_iPickResult = -1;
    return true;
}

bool CStateCharacterPickBall::Release() {
    m_PickRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterPickBall::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    Sdk::CStateMachine* owner = GetOwner();
    if (character == nullptr || owner == nullptr) return;
    if (character->IsSkillActivated(SKILL_BONE_HEAD) || character->IsSkillActivated(SKILL_REALLY_STUPID)) {
        owner->PopStateIfCurrent(this);
        return;
    }

    const bool afterThrow = Sdk::IsKindOf<CStateCharacterThrowDice>(previous);
    if (IsKindOfName(previous, "CStateCharacterBlockAction") ||
        (IsRulesVersionAbove(1, 1, 3, 3) && Sdk::IsKindOf<CStateCharacterWaitAction>(previous))) {
        m_bArrivesAsCatch = true;
    } else if (!afterThrow) {
        m_bArrivesAsCatch = Sdk::IsKindOf<CStateCharacterIdle>(previous);
    }
    if (IsRulesVersionAbove(2, 0, 0, 6) && !afterThrow && !m_bArrivesAsCatch) CDiceLinks::RestoreQueuedRandomState();

    if (character->CanUseSkill(SKILL_NO_HANDS, true)) {
        character->UseSkill(SKILL_NO_HANDS);
        m_PickRoll.Reset();
        m_iPickResult = 1;
    }
    if (m_PickRoll.TakeResult(previous))
        m_iPickResult = std::max(0, CCatchLinks::PickUpTest(character->GetRulesSubject(), m_PickRoll.m_fValue));
    if (m_PickRoll.IsToRoll()) {
        character->SetRulesSubject(character);
        m_PickRoll.MarkAsked();
        if (CCatchLinks::PushPickUpRoll(character)) return;
        // No roll could be thrown: the pick-up fails.
        m_PickRoll.Reset();
        m_iPickResult = 1;
    }

    Resolve(character);
    character->PlayAnimationByName(character->GetCell() == character->GetNextPathCell() ? "Pick" : "RunPick");
    owner->PopStateIfCurrent(this);
}

void CStateCharacterPickBall::Resolve(CActorCharacter* character) {
    static constexpr int kFailureTextStyle = 3;
    static constexpr int32_t kTurnoverPickUp = 2;
    if (character->CanUseSkill(SKILL_BIG_HAND, true)) character->UseSkill(SKILL_BIG_HAND);
    CActorBall* ball = CCatchLinks::GetBallOrBomb();
    if (m_iPickResult != 0) {
        CCatchLinks::ShowFloatingText(kFailureTextStyle, character, m_bArrivesAsCatch ? 901 : 101481);
        if (ball != nullptr) CCatchLinks::BounceBall(*ball);
        if (!m_bArrivesAsCatch) {
            CCatchLinks::PlayComment(character, CCatchLinks::kCommentBallRecoverMiss);
            CDiceLinks::CauseTurnOver(character, kTurnoverPickUp);
        }
        return;
    }
    int32_t keyTime = 0;
    GetAnimationKeyTimes(FindCharacterAnimation(m_bArrivesAsCatch ? "Pick" : "RunPick"), &keyTime, nullptr);
    if (ball != nullptr) {
        ball->SetCarrier(character);
        CCatchLinks::SetFlightArrival(*ball, keyTime, character);
    }
    CStateMsgCharacterPickBall picked;
    picked.SetCharacter(character);
    SendToGameActor(picked);
    CCatchLinks::PlayComment(character, CCatchLinks::kCommentBallRecoverSuccess);
}

} // namespace KR
