// The hand-off: KR::CStateCharacterHandOff.
#include <algorithm>
#include <string>
#include <vector>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterHandOff, "CStateCharacterHandOff", &KR::CStateCharacter::GetClassDesc())

namespace {

constexpr int32_t kHandOffTextCatchMissed = 901;
constexpr int32_t kHandOffStyleBad = 3;

CActorBall* HandOffBall() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

void HandOffPlayComment(const CActorCharacter* character, const char* kind) {
    CActorGame* game = CActorGame::GetCurrent();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    if (sound == nullptr || character == nullptr) return;
    const std::vector<std::string>& names = CActorSoundManager::GetCommentKindNames();
    const auto found = std::find(names.begin(), names.end(), kind);
    if (found != names.end()) sound->PlayCharacterCue(character, static_cast<int>(found - names.begin()));
}

// The receiver waits for the hand-off in its waiting state: that state is
// let go (a resting state is never popped).
void HandOffReleaseReceiver(CActorCharacter* receiver, bool queued) {
    if (receiver == nullptr) return;
    Sdk::CState* current = receiver->GetCurrentState();
    if (!Sdk::IsKindOf<CStateCharacterWaitAction>(current)) return;
    if (queued) receiver->PostPopState(current);
    else receiver->PopStateIfCurrent(current);
}

bool HandOffIsDetour(const Sdk::CState* state) {
    return Sdk::IsKindOf<CStateCharacterThrowDice>(state) || Sdk::IsKindOf<CStateCharacterRezavLust>(state) ||
           Sdk::IsKindOf<CStateCharacterAnimosity>(state) || Sdk::IsKindOf<CStateCharacterWaitAnimosity>(state);
}

} // namespace

CStateCharacterHandOff::CStateCharacterHandOff() = default;
CStateCharacterHandOff::~CStateCharacterHandOff() = default;

void CStateCharacterHandOff::ClearFields() {
    m_iCatchResult = -1;
    m_CatchRoll.Reset();
    m_iRemainingMs = -1;
    m_bAnimosityChecked = false;
}

bool CStateCharacterHandOff::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    m_CatchRoll.Want();
    return true;
}

bool CStateCharacterHandOff::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterHandOff::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* giver = GetCharacter();
    Sdk::CStateMachine* owner = GetOwner();
    if (giver == nullptr || owner == nullptr || IsExchanged()) return;
    CActorCharacter* receiver = giver->GetActionTarget();
    const bool realTime = CActorCharacter::IsRealTimeMatch();

    if (!realTime) {
        if (!giver->GetStatus()->m_bFed && giver->CanUseSkill(SKILL_REZAV_LUST, true) &&
            !giver->IsSkillActivated(SKILL_REZAV_LUST)) {
            giver->PushStateRezavLust();
            return;
        }
        if (!m_bAnimosityChecked && receiver != nullptr && IsAnimosityRefused(giver, receiver)) {
            m_bAnimosityChecked = true;
            giver->PushStateAnimosity();
            return;
        }
    }
    if (Sdk::IsKindOf<CStateCharacterAnimosity>(previous) && giver->IsSkillActivated(SKILL_ANIMOSITY)) {
        if (CActorTeam* team = giver->GetTeam())
            if (CActorPlayerTeam* side = team->GetPlayerTeam()) side->AskAnimosity(false, giver);
        giver->PushStateTo<CStateCharacterWaitAnimosity>();
        return;
    }
    if (giver->GetStatus()->GetStatus() != STATUS_OK || receiver == nullptr ||
        receiver->GetStatus()->GetStatus() != STATUS_OK || giver->IsSkillActivated(SKILL_REZAV_LUST)) {
        owner->PopStateIfCurrent(this);
        HandOffReleaseReceiver(receiver, false);
        return;
    }
    CActorMatch* match = CActorMatch::GetCurrent();
    if (!realTime && match != nullptr && match->IsHandOffUsed()) {
        HandOffReleaseReceiver(receiver, true);
        owner->PostPopState(this);
        return;
    }
    // No roll for a receiver without hands or whose tackle zones are
    // suspended.
    const bool noHands = receiver->CanUseSkill(SKILL_NO_HANDS, true);
    if (m_CatchRoll.IsToRoll() &&
        (noHands || (IsRulesVersionAbove(2, 0, 1, 0) && receiver->GetStatus()->m_bTackleZoneSuspended))) {
        if (noHands) receiver->UseSkill(SKILL_NO_HANDS);
        m_iCatchResult = 1;
        m_CatchRoll.Reset();
    }
    if (IsRulesVersionAbove(2, 0, 0, 6) && !Sdk::IsKindOf<CStateCharacterThrowDice>(previous) && match != nullptr)
        match->ApplyNextReseed();
    if (m_CatchRoll.TakeResult(previous)) {
        m_CatchRoll.m_fValue = std::max(0.0f, m_CatchRoll.m_fValue);
        m_iCatchResult = giver->GetRulesSubject()->CatchTest(m_CatchRoll.m_fValue, true);
    }
    CActorBall* ball = HandOffBall();
    if (m_CatchRoll.IsToRoll()) {
        if (ball != nullptr && match != nullptr)
            ball->SetCatchModifier(match->GetTuningRecords().m_actionProbabilities.m_fBallHandOffModifier);
        m_CatchRoll.MarkAsked();
        giver->SetRulesSubject(receiver);
        if (giver->PushStateThrowDiceCatchBall()) return;
        // The roll could not start: the receiver fails.
        m_CatchRoll.Reset();
        m_iCatchResult = 1;
    }

    // The exchange.
    if (ball != nullptr) {
        ball->SetThrower(giver);
        ball->SetCarrier(receiver);
    }
    giver->PlayActionAnimation(FindCharacterAnimation("HandOff"));
    receiver->PlayActionAnimation(FindCharacterAnimation("Catch"));
    if (m_iCatchResult != 0) {
        if (CActorGame* game = CActorGame::GetCurrent())
            if (CActorGui* gui = game->GetGuiActor()) gui->ShowFloatingText(kHandOffStyleBad, receiver, kHandOffTextCatchMissed);
        if (ball != nullptr) ball->Drop(false);
    } else if (ball != nullptr && ball->GetThrowable() != nullptr) {
        int32_t arrival = 0;
        GetAnimationKeyTimes(FindCharacterAnimation("HandOff"), &arrival, nullptr);
        ball->GetThrowable()->SetTargetCharacter(static_cast<uint32_t>(arrival), receiver);
    }
    m_iRemainingMs = GetAnimationLength(FindCharacterAnimation("HandOff"));
}

bool CStateCharacterHandOff::Update(int32_t dt) {
    const bool result = CStateCharacter::Update(dt);
    if (!IsExchanged()) return result;
    const CAnimSet* breathing = FindCharacterAnimation("Breathing");
    CActorCharacter* giver = GetCharacter();
    if (giver != nullptr && IsAnimationEnded(giver)) giver->PlayAnimation(breathing);
    CActorCharacter* receiver = giver != nullptr ? giver->GetActionTarget() : nullptr;
    if (receiver != nullptr && IsAnimationEnded(receiver)) receiver->PlayAnimation(breathing);
    return result;
}

bool CStateCharacterHandOff::Step(int32_t dt) {
    if (!IsExchanged() || m_iRemainingMs == 0) return true;
    if (m_iRemainingMs > dt) {
        m_iRemainingMs -= dt;
        return true;
    }
    m_iRemainingMs = 0;
    CActorCharacter* giver = GetCharacter();
    HandOffPlayComment(giver, m_iCatchResult != 0 ? "ActionCatchMissContact" : "ActionPassSuccessContact");
    if (giver != nullptr) HandOffReleaseReceiver(giver->GetActionTarget(), true);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
    return true;
}

void CStateCharacterHandOff::Exit(Sdk::CState* next) {
    if (!HandOffIsDetour(next)) {
        // A hand-off that ends, even one refused, uses up the team's hand-off.
        CActorMatch* match = CActorMatch::GetCurrent();
        if (!CActorCharacter::IsRealTimeMatch() && match != nullptr) match->SetHandOffUsed(true);
        if (CActorCharacter* giver = GetCharacter()) giver->SetActionTarget(nullptr);
    }
    CStateCharacter::Exit(next);
}

} // namespace KR
