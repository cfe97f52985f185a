// The kick-off: the kicker's cinematic throw and the receiver's catch roll.
#include "game/Game/Actors/Character/StateCharacterKickoff.h"

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterKickoffThrowFade, "CStateCharacterKickoffThrowFade", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKickoffThrowRun, "CStateCharacterKickoffThrowRun", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKickoffThrowKick, "CStateCharacterKickoffThrowKick", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKickoffThrow, "CStateCharacterKickoffThrow", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKickoffCatch, "CStateCharacterKickoffCatch", &KR::CStateCharacter::GetClassDesc())

namespace {

// The scenario hook that skips the kick-off's cinematic and flight.
constexpr int kHookDisableKickoff = 65;
// The side zones (columns) and each side's line of scrimmage (row).
constexpr uint8_t kKickoffLeftZoneEnd = 3;
constexpr uint8_t kKickoffRightZoneStart = 11;
constexpr uint8_t kKickoffScrimmageRowSide0 = 13;
constexpr uint8_t kKickoffScrimmageRowSide1 = 12;

} // namespace

// The inner machine: its events go to the kick state.
class CStateCharacterKickoffThrow::CInnerMachine : public Sdk::CStateMachine {
public:
    explicit CInnerMachine(CStateCharacterKickoffThrow* kick) : m_pKick(kick) {}
    bool Notify(int kind, const Sdk::CStateMsg* msg) override { return m_pKick->OnInnerNotify(kind, msg); }

private:
    CStateCharacterKickoffThrow* m_pKick;
};

CStateCharacterKickoffThrow::CStateCharacterKickoffThrow() : m_pInner(std::make_unique<CInnerMachine>(this)) {}
CStateCharacterKickoffThrow::~CStateCharacterKickoffThrow() {
    if (m_pInner) m_pInner->Release();
}

Sdk::CStateMachine& CStateCharacterKickoffThrow::GetInnerMachine() { return *m_pInner; }
const Sdk::CState* CStateCharacterKickoffThrow::GetStep() const { return m_pInner->GetCurrentState(); }

bool CStateCharacterKickoffThrow::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pInner->Init();
    m_fElapsedS = 0.0f;
    m_pSavedCamera = nullptr;
    m_iPhaseMs = 0;
    if (CActorBall* ball = CCatchLinks::GetBall()) ball->SetThrower(nullptr);
    GetAnimationKeyTimes(FindCharacterAnimation("KickOff"), &m_iKickKeyMs, nullptr);
    return true;
}

bool CStateCharacterKickoffThrow::Release() {
    m_pInner->ClearCommands();
    m_pInner->PopAllStates();
    m_pSavedCamera = nullptr;
    m_iPhaseMs = 0;
    m_iKickKeyMs = 0;
    m_fElapsedS = 0.0f;
    m_pInner->Release();
    return CStateCharacter::Release();
}

void CStateCharacterKickoffThrow::SetKickGeometry(CCell* kickOffCell, float targetX, float targetY, bool highKick) {
    m_pKickOffCell = kickOffCell;
    m_afTarget[0] = targetX;
    m_afTarget[1] = targetY;
    m_bHasTarget = true;
    m_bHighKick = highKick;
}

void CStateCharacterKickoffThrow::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* kicker = GetCharacter();
    if (kicker == nullptr) return;
    // Entered again after a state pushed on the kick: the steps go on.
    if (m_pInner->GetCurrentState() != nullptr) return;
    kicker->SetCinematicDisplay(0);
    if (CDiceLinks::IsHookActive(kHookDisableKickoff)) {
        if (CActorBall* ball = CCatchLinks::GetBall()) {
            const CActorMatch* match = CDiceLinks::GetMatch();
            if (match != nullptr) ball->SetCatchModifier(match->GetTuningRecords().m_actionProbabilities.m_fBallKickoffModifier);
        }
        ChangeToKick();
        return;
    }
    m_pInner->ChangeState(new CStateCharacterKickoffThrowFade());
}

bool CStateCharacterKickoffThrow::Update(int32_t dt) {
    m_pInner->Update(dt);
    return true;
}

bool CStateCharacterKickoffThrow::Step(int32_t dt) {
    m_pInner->Process(dt);
    m_fElapsedS += static_cast<float>(dt) * 0.001f;
    return true;
}

void CStateCharacterKickoffThrow::Exit(Sdk::CState* next) {
    // Left for a state pushed on the kick: the steps stay.
    if (next == nullptr || !Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        m_pInner->PopStateIfCurrent();
        if (CActorCharacter* kicker = GetCharacter()) kicker->SetCinematicDisplay(-1);
    }
    CStateCharacter::Exit(next);
}

void CStateCharacterKickoffThrow::ChangeToRun() { m_pInner->ChangeState(new CStateCharacterKickoffThrowRun()); }
void CStateCharacterKickoffThrow::ChangeToKick() { m_pInner->ChangeState(new CStateCharacterKickoffThrowKick()); }

bool CStateCharacterKickoffThrow::OnInnerNotify(int kind, const Sdk::CStateMsg* msg) {
    CActorCharacter* kicker = GetCharacter();
    Sdk::CState* step = m_pInner->GetCurrentState();
    if (kicker == nullptr || step == nullptr) return true;
    if (Sdk::IsKindOf<CStateCharacterKickoffThrowFade>(step)) {
        OnFadeNotify(kicker, kind);
    } else if (auto* run = Sdk::DynamicCast<CStateCharacterKickoffThrowRun>(step)) {
        OnRunNotify(kicker, run, kind, msg);
    } else if (Sdk::IsKindOf<CStateCharacterKickoffThrowKick>(step)) {
        OnKickNotify(kicker, kind, msg);
    }
    return true;
}

void CStateCharacterKickoffThrow::OnFadeNotify(CActorCharacter* kicker, int kind) {
    if (kind == Sdk::CStateMachine::NOTIFY_STATE_ENTERED) {
        float start[2];
        float end[2];
        GetKickPoints(kicker, start, end);
        const CActorMatch* match = CDiceLinks::GetMatch();
        CCell* target = match != nullptr ? const_cast<CActorMatch*>(match)->GetCellGrid().GetCellAtPosition(end) : nullptr;
        kicker->LookAtCell(target);
        kicker->ComputeWantedFacing();
        CCatchLinks::LoadLayout(kBlackLayout);
        CCatchLinks::SwitchSceneMode(false);
        CCatchLinks::UnloadLayout(kBlackBandLayout);
    } else if (kind == Sdk::CStateMachine::NOTIFY_STEP) {
        if (m_fElapsedS >= kFadeSeconds) ChangeToRun();
    }
}

void CStateCharacterKickoffThrow::OnRunNotify(CActorCharacter* kicker, CStateCharacterKickoffThrowRun* run, int kind,
                                              const Sdk::CStateMsg* msg) {
    switch (kind) {
    case Sdk::CStateMachine::NOTIFY_STATE_ENTERED:
        if (CDiceLinks::IsHookActive(kHookDisableKickoff)) {
            run->m_bSceneReady = true;
            run->m_iUpdateCount = 0;
            m_iPhaseMs = m_iKickKeyMs;
            return;
        }
        {
            CStateMsgMatchGameplayKickOff kickOff;
            kickOff.SetCharacter(kicker);
            SendToGameActor(kickOff);
        }
        CCatchLinks::PlayComment(kicker, CCatchLinks::kCommentRestart);
        kicker->PlayOneShotAnimation("KickOff", -1, 0);
        LaunchKick();
        run->m_bSceneReady = false;
        run->m_iUpdateCount = 0;
        m_iPhaseMs = 0;
        return;
    case Sdk::CStateMachine::NOTIFY_UPDATE:
        ++run->m_iUpdateCount;
        run->m_bSceneReady = kicker->Get3DObject() != nullptr;
        if (m_pSavedCamera == nullptr && run->m_iUpdateCount >= 2 && run->m_bSceneReady) {
            TakeOverCamera(kicker);
            CCatchLinks::UnloadLayout(kBlackLayout);
            CCatchLinks::SwitchSceneMode(true);
            CCatchLinks::LoadLayout(kBlackBandLayout);
        }
        return;
    case Sdk::CStateMachine::NOTIFY_STEP:
        if (m_iPhaseMs == -1) return;
        if (const auto* dt = Sdk::DynamicCast<Sdk::CStateMsgDt>(msg)) m_iPhaseMs += dt->GetDt();
        if (m_iPhaseMs >= m_iKickKeyMs) ChangeToKick();
        return;
    case Sdk::CStateMachine::NOTIFY_STATE_LEAVING:
        if (m_pSavedCamera == nullptr) {
            CCatchLinks::UnloadLayout(kBlackLayout);
            CCatchLinks::SwitchSceneMode(true);
            CCatchLinks::LoadLayout(kBlackBandLayout);
        }
        return;
    default: return;
    }
}

void CStateCharacterKickoffThrow::OnKickNotify(CActorCharacter* kicker, int kind, const Sdk::CStateMsg* msg) {
    if (kind == Sdk::CStateMachine::NOTIFY_STEP) {
        if (m_iPhaseMs == -1) return;
        if (const auto* dt = Sdk::DynamicCast<Sdk::CStateMsgDt>(msg)) m_iPhaseMs += dt->GetDt();
        if (m_iPhaseMs < kKickEndMs) return;
        m_iPhaseMs = -1;
        RestoreCamera();
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
        // The match flow's kick-off waits for the kick's end (its own state
        // reads the kicker's state; it keeps no notice yet).
        (void)kicker;
    } else if (kind == Sdk::CStateMachine::NOTIFY_STATE_LEAVING) {
        CCatchLinks::SwitchSceneMode(false);
        CCatchLinks::UnloadLayout(kBlackBandLayout);
    }
}

void CStateCharacterKickoffThrow::GetKickPoints(CActorCharacter* kicker, float start[2], float end[2]) const {
    const CCell* from = m_pKickOffCell != nullptr ? m_pKickOffCell : kicker->GetCell();
    start[0] = start[1] = 0.0f;
    if (from != nullptr) {
        start[0] = from->GetCentre().x;
        start[1] = from->GetCentre().y;
    }
    end[0] = end[1] = 0.0f;
    if (m_bHasTarget) {
        end[0] = m_afTarget[0];
        end[1] = m_afTarget[1];
    } else if (const CActorBall* ball = CCatchLinks::GetBall()) {
        float x = 0.0f;
        float y = 0.0f;
        if (ball->GetTargetPoint(x, y)) {
            end[0] = x;
            end[1] = y;
        }
    }
}

void CStateCharacterKickoffThrow::LaunchKick() {
    CActorCharacter* kicker = GetCharacter();
    if (kicker == nullptr) return;
    const CCell* cell = kicker->GetCell();
    const CActorTeam* team = kicker->GetTeam();
    if (cell != nullptr && team != nullptr && kicker->CanUseSkill(SKILL_KICK, true)) {
        const bool sideZone = cell->GetX() <= kKickoffLeftZoneEnd || cell->GetX() >= kKickoffRightZoneStart;
        const uint8_t scrimmage = team->GetSide() == 0 ? kKickoffScrimmageRowSide0 : kKickoffScrimmageRowSide1;
        if (!sideZone && cell->GetY() != scrimmage) kicker->UseSkill(SKILL_KICK);
    }
    CActorBall* ball = CCatchLinks::GetBall();
    if (ball == nullptr) {
        CCatchLinks::LogRefusal("Kick-off: no ball to kick");
        return;
    }
    ball->SetCarrier(nullptr);
    CCatchLinks::SetFlightArrival(*ball, 0, kicker);
    float start[2];
    float end[2];
    GetKickPoints(kicker, start, end);
    const float distance = std::hypot(end[0] - start[0], end[1] - start[1]);
    m_fFlightParameter = std::log10(10.0f * distance) + 0.5f + (m_bHighKick ? 4.0f : 0.0f);
    if (CDiceLinks::IsHookActive(kHookDisableKickoff)) {
        CCatchLinks::RestBall(*ball);
        return;
    }
    CCatchLinks::LaunchBall(*ball, start, end, m_fFlightParameter, m_iKickKeyMs);
    m_bKickLaunched = true;
}

void CStateCharacterKickoffThrow::TakeOverCamera(CActorCharacter* kicker) {
    CActorCamera* camera = CCatchLinks::GetCamera();
    if (camera == nullptr) return;
    m_pSavedCamera = camera->GetCameraNode();
    if (m_pSavedCamera == nullptr) return;
    camera->PushState(new CStateCameraMatchScene());
    if (PrCamera* player = CCatchLinks::FindPlayerCamera(kicker)) camera->SetCameraNode(player);
}

void CStateCharacterKickoffThrow::RestoreCamera() {
    if (m_pSavedCamera == nullptr) return;
    if (CActorCamera* camera = CCatchLinks::GetCamera()) {
        camera->SetCameraNode(m_pSavedCamera);
        camera->PopStateIfCurrent();
    }
    m_pSavedCamera = nullptr;
}

// ============================================================ kick-off catch

bool CStateCharacterKickoffCatch::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ResetCatchRoll(false);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    if (character->CanUseSkill(SKILL_NO_HANDS, true)) {
        character->UseSkill(SKILL_NO_HANDS);
        return true;
    }
    character->SetRulesSubject(character);
    m_CatchRoll.Want();
    return true;
}

bool CStateCharacterKickoffCatch::Release() {
    m_CatchRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterKickoffCatch::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    Sdk::CStateMachine* owner = GetOwner();
    if (character == nullptr || owner == nullptr) return;
    if (TakeCatchResult(character, previous) && m_iCatchResult == 0) {
        character->SetBallReactionMode(CActorCharacter::BALL_TARGET);
        if (CCatchLinks::GetWorldTuning().bAnimEngineCatch) character->PlayAnimationByName("Catch");
    }
    if (!m_CatchRoll.IsToRoll()) {
        owner->PostPopState(this);
        return;
    }
    if (CActorBall* ball = CCatchLinks::GetBall()) {
        const CActorMatch* match = CDiceLinks::GetMatch();
        if (match != nullptr) ball->SetCatchModifier(match->GetTuningRecords().m_actionProbabilities.m_fBallKickoffModifier);
    }
    // No roll could be thrown: no catch.
    if (!AskCatchRoll(character)) owner->PostPopState(this);
}

} // namespace KR
