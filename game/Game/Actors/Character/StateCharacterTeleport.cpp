// The teleports and their entry operations, with the change to the
// out-of-the-field state they end in.
#include "game/Game/Actors/Character/StateCharacterTeleport.h"

#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleport, "CStateCharacterTeleport", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportLyingOnField, "CStateCharacterTeleportLyingOnField",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportBeatenUpByCrowd, "CStateCharacterTeleportBeatenUpByCrowd",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportEatenByBigGuy, "CStateCharacterTeleportEatenByBigGuy",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportOutByReferee, "CStateCharacterTeleportOutByReferee",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportVampireDidntFeed, "CStateCharacterTeleportVampireDidntFeed",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportHealedOnField, "CStateCharacterTeleportHealedOnField",
                    &KR::CStateCharacterTeleport::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTeleportRegeneration, "CStateCharacterTeleportRegeneration",
                    &KR::CStateCharacterTeleportHealedOnField::GetClassDesc())

namespace {

constexpr float kTeleportTwoPi = 2.0f * 3.14159265358979f;
constexpr const char* kTeleportFallAnimation = "FallFtoB";
constexpr const char* kTeleportStandUpAnimation = "StandUp";

void PlayTeleportLeaveCue() {
    if (CActorMatch* match = CActorMatch::GetCurrent()) match->PlayLeaveFieldCue();
}

int32_t TeleportAnimationLength(const char* name) { return CAftermathLinks::GetAnimationLength(name); }

} // namespace

// ------------------------------------------------------------ entry operations

bool CActorCharacter::ChangeStateIsOutOfField() { return ChangeStateTo<CStateCharacterIsOutOfField>(); }
bool CActorCharacter::ChangeStateTeleportBeatenUpByCrowd() {
    return ChangeStateTo<CStateCharacterTeleportBeatenUpByCrowd>();
}
bool CActorCharacter::ChangeStateTeleportEatenByBigGuy() { return ChangeStateTo<CStateCharacterTeleportEatenByBigGuy>(); }
bool CActorCharacter::ChangeStateTeleportRegeneration() { return ChangeStateTo<CStateCharacterTeleportRegeneration>(); }
bool CActorCharacter::PostChangeStateTeleportLyingOnField(bool deferred) {
    return PostChangeStateTo<CStateCharacterTeleportLyingOnField>(deferred);
}
bool CActorCharacter::PostChangeStateTeleportOutByReferee(bool deferred) {
    return PostChangeStateTo<CStateCharacterTeleportOutByReferee>(deferred);
}
bool CActorCharacter::PostChangeStateTeleportVampireDidntFeed(bool deferred) {
    return PostChangeStateTo<CStateCharacterTeleportVampireDidntFeed>(deferred);
}
bool CActorCharacter::PostChangeStateTeleportHealedOnField(bool deferred) {
    return PostChangeStateTo<CStateCharacterTeleportHealedOnField>(deferred);
}

// ------------------------------------------------------------ the base

CStateCharacterTeleport::CStateCharacterTeleport() = default;
CStateCharacterTeleport::~CStateCharacterTeleport() = default;

bool CStateCharacterTeleport::IsKindOf(const Sdk::CState* state) {
    return state != nullptr && state->GetType().IsKindOf(CStateCharacterTeleport::GetClassDesc());
}

void CStateCharacterTeleport::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bArrived = true;
}

void CStateCharacterTeleport::Exit(Sdk::CState* next) {
    const CActorCharacter* character = GetCharacter();
    if (character != nullptr && character->GetZone() != CActorCharacter::ZONE_PITCH && IsKindOf(next)) return;
    CStateCharacter::Exit(next);
}

bool CStateCharacterTeleport::Step(int32_t /*dt*/) {
    if (!m_bArrived) return true;
    if (CActorCharacter* character = GetCharacter()) character->ChangeStateIsOutOfField();
    return true;
}

void CStateCharacterTeleport::Sink(int32_t dt) {
    const CActorCharacter* character = GetCharacter();
    CInterpolatedObject* position = character != nullptr ? character->GetInterpolatedObject() : nullptr;
    if (position == nullptr) return;
    PrPoint3 goal = position->GetGoal().kPosition;
    goal.z -= kSinkSpeed * static_cast<float>(dt) * 0.001f;
    position->SetPosition(goal, true);
}

void CStateCharacterTeleport::StartLying(int32_t& lyingTime, int32_t& elapsed) {
    lyingTime = 0;
    elapsed = 0;
    m_bArrived = false;
    PlayTeleportLeaveCue();
}

void CStateCharacterTeleport::StepLying(int32_t dt, int32_t lyingMs, int32_t sinkingMs, int32_t& lyingTime,
                                        int32_t& elapsed) {
    if (lyingTime < lyingMs) {
        lyingTime += dt;
        return;
    }
    elapsed += dt;
    Sink(dt);
    if (elapsed > sinkingMs) m_bArrived = true;
}

// ------------------------------------------------------------ lying on the pitch

void CStateCharacterTeleportLyingOnField::Enter(Sdk::CState* previous) {
    CStateCharacterTeleport::Enter(previous);
    StartLying(m_iLyingTime, m_iElapsed);
}

bool CStateCharacterTeleportLyingOnField::Step(int32_t dt) {
    if (m_bArrived) return CStateCharacterTeleport::Step(dt);
    StepLying(dt, kLyingMs, kSinkingMs, m_iLyingTime, m_iElapsed);
    return true;
}

// ------------------------------------------------------------ beaten up by the crowd

void CStateCharacterTeleportBeatenUpByCrowd::GetCrowdDirection(float x, float y, float halfX, float halfY, float& dx,
                                                              float& dy) {
    const bool withinX = std::fabs(x) <= halfX;
    const bool withinY = std::fabs(y) <= halfY;
    dx = x;
    dy = y;
    if (withinX && !withinY) dx = 0.0f;
    else if (!withinX && withinY) dy = 0.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
}

void CStateCharacterTeleportBeatenUpByCrowd::Enter(Sdk::CState* previous) {
    CStateCharacterTeleport::Enter(previous);
    m_bReplayPending = true;
    CActorCharacter* character = GetCharacter();
    if (character != nullptr) {
        float x = 0.0f, y = 0.0f;
        character->GetPosition2D(x, y);
        float dx = 0.0f, dy = 0.0f;
        GetCrowdDirection(x, y, static_cast<float>(GetFieldCellCountX()), static_cast<float>(GetFieldCellCountY()), dx,
                          dy);
        // The crowd faces the pitch.
        const float angle = std::atan2(-dx, -dy);
        CRenderer* renderer = CRenderer::GetCurrent();
        CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
        if (effects != nullptr && character->HasModel()) effects->SpawnEffectOnCharacter(kCrowdEffect, character, angle);
    }
    StartLying(m_iLyingTime, m_iElapsed);
}

bool CStateCharacterTeleportBeatenUpByCrowd::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character)) character->PlayAnimationByName("WaitFallF");
    return CStateCharacterTeleport::Update(dt);
}

bool CStateCharacterTeleportBeatenUpByCrowd::Step(int32_t dt) {
    if (m_bArrived) return CStateCharacterTeleport::Step(dt);
    if (m_bReplayPending && m_iLyingTime >= kReplayMs) {
        if (CActorMatch* match = CActorMatch::GetCurrent()) match->RequestInstantReplay(nullptr, GetCharacter(), kReplayKind);
        m_bReplayPending = false;
    }
    StepLying(dt, kBeatenMs, kSinkingMs, m_iLyingTime, m_iElapsed);
    return true;
}

// ------------------------------------------------------------ eaten by a big guy

void CStateCharacterTeleportEatenByBigGuy::Enter(Sdk::CState* previous) {
    CStateCharacterTeleport::Enter(previous);
    m_bArrived = true;
    // The change releases this state: nothing of it is used afterwards.
    if (CActorCharacter* character = GetCharacter()) character->ChangeStateIsOutOfField();
    PlayTeleportLeaveCue();
}

// ------------------------------------------------------------ the walk-outs

void CStateCharacterTeleportWalkOut::GetExitPoint(float x, float y, float& exitX, float& exitY) {
    exitX = x < 0.0f ? x - kExitOffset : x + kExitOffset;
    exitY = y;
}

void CStateCharacterTeleportWalkOut::StartWalkOut() {
    m_iRollOverClock = 0;
    m_iStandUpClock = 0;
    m_iElapsed = 0;
    m_bWalking = false;
    m_bArrived = false;
    float x = 0.0f, y = 0.0f;
    if (const CActorCharacter* character = GetCharacter()) character->GetPosition2D(x, y);
    GetExitPoint(x, y, m_ptExit[0], m_ptExit[1]);
}

bool CStateCharacterTeleportWalkOut::IsRollingOver() const {
    return m_iRollOverClock < TeleportAnimationLength(kTeleportFallAnimation);
}

bool CStateCharacterTeleportWalkOut::IsStandingUp() const {
    return !IsRollingOver() && m_iStandUpClock < TeleportAnimationLength(kTeleportStandUpAnimation);
}

void CStateCharacterTeleportWalkOut::Enter(Sdk::CState* previous) {
    CStateCharacterTeleport::Enter(previous);
    StartWalkOut();
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    const int32_t previousStatus = character->GetStatus()->GetPreviousStatus();
    if (previousStatus == STATUS_KNOCKED_DOWN) {
        // Lying on its back already: it stands up at once.
        character->PlayOneShotAnimation(kTeleportStandUpAnimation, -1, 0);
        m_iRollOverClock = TeleportAnimationLength(kTeleportFallAnimation);
    } else if (previousStatus != STATUS_OK) {
        character->PlayOneShotAnimation(kTeleportFallAnimation, -1, 0);
    } else {
        // Standing: no stand-up phase of its own (the stand-up still plays
        // once the roll-over time has run).
        m_iStandUpClock = TeleportAnimationLength(kTeleportStandUpAnimation);
    }
}

void CStateCharacterTeleportWalkOut::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter()) {
        character->SetBaseSpeed(0.0f);
        character->m_bHasLookAtPoint = false;
    }
    CStateCharacterTeleport::Exit(next);
}

bool CStateCharacterTeleportWalkOut::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character)) character->PlayAnimationByName("Breathing");
    return CStateCharacterTeleport::Update(dt);
}

bool CStateCharacterTeleportWalkOut::Step(int32_t dt) {
    if (m_bArrived) return CStateCharacterTeleport::Step(dt);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    const int32_t rollOverLength = TeleportAnimationLength(kTeleportFallAnimation);
    if (m_iRollOverClock < rollOverLength) {
        m_iRollOverClock += dt;
        if (m_iRollOverClock >= rollOverLength) character->PlayOneShotAnimation(kTeleportStandUpAnimation, -1, 0);
        return true;
    }
    if (m_iStandUpClock < TeleportAnimationLength(kTeleportStandUpAnimation)) {
        m_iStandUpClock += dt;
        return true;
    }
    if (!m_bWalking) {
        if (character->GetInterpolatedObject() == nullptr) {
            m_bArrived = true;
            return true;
        }
        float x = 0.0f, y = 0.0f;
        character->GetPosition2D(x, y);
        float dx = m_ptExit[0] - x;
        float dy = m_ptExit[1] - y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        }
        const float facing = std::fmod(std::atan2(-dx, -dy) + kTeleportTwoPi, kTeleportTwoPi);
        character->SetOrientation(facing);
        character->SetTargetOrientation(facing);
        character->m_pLookAtCell = nullptr;
        character->m_bHasLookAtPoint = true;
        character->m_afLookAtPoint[0] = m_ptExit[0];
        character->m_afLookAtPoint[1] = m_ptExit[1];
        character->SetBaseSpeed(character->m_fRunSpeed);
        character->PlayAnimationByName("RunWithoutBall");
        m_bWalking = true;
    }
    character->MoveTowardsPoint(dt, m_ptExit);
    m_iElapsed += dt;
    if (m_iElapsed > kWalkingMs) m_bArrived = true;
    return true;
}

// ------------------------------------------------------------ healed on the pitch

void CStateCharacterTeleportHealedOnField::Enter(Sdk::CState* previous) {
    CStateCharacterTeleport::Enter(previous);
    StartWalkOut();
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    character->PlayOneShotAnimation(kTeleportFallAnimation, -1, 0);
    // The character's cue kHealedCue: the character keeps no cue list yet.
}

} // namespace KR
