// KR::CStateCharacterIdle: the resting state of a character.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Utility/Random.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterIdle, "CStateCharacterIdle", &KR::CStateCharacter::GetClassDesc())

CStateCharacterIdle::CStateCharacterIdle() = default;
CStateCharacterIdle::~CStateCharacterIdle() = default;

void CStateCharacterIdle::ClearFields() {
    m_bTurning = false;
    m_bStandAnimStarted = false;
    m_bBallTried = false;
    m_bTackleZone = false;
    m_iFidgetTimer = 0;
    m_iFacingTimer = 0;
}

bool CStateCharacterIdle::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    return true;
}

bool CStateCharacterIdle::Release() {
    ClearFields();
    if (CActorCharacter* character = GetCharacter()) character->ClearPendingList();
    return CStateCharacter::Release();
}

bool CStateCharacterIdle::CanExertTackleZone(const CActorCharacter* character) {
    if (character == nullptr) return false;
    if (character->GetStatus()->m_bTackleZoneSuspended) return false;
    const CSkillsManager* skills = character->GetSkills();
    if (skills != nullptr &&
        (skills->IsSkillActivated(SKILL_BONE_HEAD) || skills->IsSkillActivated(SKILL_REALLY_STUPID)))
        return false;
    return true;
}

// The zone is counted only while the character occupies a cell; the flag
// follows the request either way, so that removing counts exactly what
// adding counted.
void CStateCharacterIdle::SetTackleZone(bool on) {
    if (on == m_bTackleZone) return;
    m_bTackleZone = on;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || character->GetCell() == nullptr) return;
    character->GetCell()->ExertTackleZone(character->GetTeamIndex(), on);
}

namespace {

constexpr const char* kStandingAnimation = "Breathing";

// 6000 to 14000 ms from the presentation generator (never the match's).
int32_t DrawIdleFidgetTimer() {
    Sdk::CRandomGenerator* random = CThrowableObject::GetGeneralRandom();
    const uint32_t span = static_cast<uint32_t>(CStateCharacterIdle::kFidgetMaxMs - CStateCharacterIdle::kFidgetMinMs) + 1u;
    return CStateCharacterIdle::kFidgetMinMs + static_cast<int32_t>(random->Next() % span);
}

// The zone of a team a status sends a character to, or -1 for none.
int32_t GetIdleOffPitchZone(int32_t status, bool bloodLustOutcome) {
    switch (status) {
    case STATUS_OK:
    case STATUS_KNOCKED_DOWN:
    case STATUS_STUNNED: return bloodLustOutcome ? CActorCharacter::ZONE_RESERVES : -1;
    case STATUS_VAMPIRE_DIDNT_FEED: return CActorCharacter::ZONE_RESERVES;
    case STATUS_KNOCKED_OUT:
    case STATUS_SWELTERING_HEAT: return CActorCharacter::ZONE_KNOCKED_OUT;
    case STATUS_OUT_BY_REFEREE:
    case STATUS_INJURED:
    case STATUS_DEAD: return CActorCharacter::ZONE_CASUALTY;
    default: return -1;
    }
}

} // namespace

void CStateCharacterIdle::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    CCharacterStatus* status = character->GetStatus();
    CActorTeam* team = character->GetTeam();
    const bool realTime = IsRealTimeFlow();

    // Igor tends the character first (turn-based; the mark is set only for
    // a team that has Igor).
    if (!realTime && character->GetIgorMark() && team != nullptr) {
        status->m_bBusy = true;
        character->PushStateWaitIgor();
        return;
    }

    character->SetStopped(false);
    if (status->GetStatus() != STATUS_OK || character->GetZone() != CActorCharacter::ZONE_PITCH)
        if (CSkillsManager* skills = character->GetSkills()) skills->SetSkillActivated(SKILL_TAKE_ROOT, false);

    // The wait for healing.
    if (status->CanReceiveApothecary() && previous != nullptr && !IsKindOfName(previous, "CStateCharacterWaitIgor") &&
        !IsKindOfName(previous, "CStateCharacterWaitHeal")) {
        status->m_bBusy = true;
        if (realTime) character->PushStateWaitHealRT();
        else character->PushStateWaitHealTT();
        return;
    }

    if (CanExertTackleZone(character)) SetTackleZone(true);

    character->CommitPendingInjury();
    status->m_bBusy = false;
    status->m_bBewitched = false;
    status->m_bChainsawArmour = false;
    status->m_bStabbed = false;
    status->m_iSpellMark = -1;
    character->SetCurrentActionKind(ACTION_NONE);
    character->SetPassAtCellKept(false);
    if (team == nullptr) return;

    if (!SettleOffPitch(character, previous)) return;
    SettleOk(character, previous);
}

// The status-dependent part of Enter: off-pitch zone, crowd gauge, the
// teleports and lying states; false when Enter ends here.
bool CStateCharacterIdle::SettleOffPitch(CActorCharacter* character, Sdk::CState*) {
    CCharacterStatus* status = character->GetStatus();
    CActorMatch* match = CActorMatch::GetCurrent();

    if (character->GetSkills() != nullptr && character->GetSkills()->HasSkill(SKILL_BALL_CHAIN) &&
        (status->GetStatus() == STATUS_KNOCKED_DOWN || status->GetStatus() == STATUS_STUNNED))
        status->SetStatus(STATUS_KNOCKED_OUT);

    // Blood lust: a vampire that needed to feed and did not.
    bool didNotFeed = false;
    if (status->m_bPendingFeed && !status->m_bFed && !character->GetRezavLustMark()) {
        const int32_t value = status->GetStatus();
        if (value == STATUS_KNOCKED_DOWN || value == STATUS_STUNNED) didNotFeed = true;
    }
    if (status->GetStatus() != STATUS_KNOCKED_DOWN) character->SetRezavLustMark(false);

    const int32_t zone = GetIdleOffPitchZone(status->GetStatus(), didNotFeed);
    if (zone >= 0) {
        // The zone leaves the pitch with the character: its counts go first
        // (a character taken off the pitch keeps no tackle zone on it).
        SetTackleZone(false);
        character->SetZone(zone);
        if (zone == CActorCharacter::ZONE_CASUALTY) {
            CStateMsgCharacterDie die;
            die.SetCharacter(character);
            SendToGameActor(die);
        }
    }

    if (match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters")) {
        status->m_bBusy = true;
        character->ClearPendingList();
        return false;
    }

    if (status->m_bRegenerated || status->m_bCrowd) {
        const bool regenerated = status->m_bRegenerated;
        if (regenerated) status->m_bRegenerated = false;
        else status->m_bCrowd = false;
        character->SetBallChaseMark(0);
        character->ClearPendingList();
        status->m_bBusy = true;
        if (regenerated) character->ChangeStateTeleportRegeneration();
        else character->ChangeStateTeleportBeatenUpByCrowd();
        return false;
    }

    if (didNotFeed) status->SetStatus(STATUS_VAMPIRE_DIDNT_FEED);

    bool handled = true;
    switch (status->GetStatus()) {
    case STATUS_KNOCKED_DOWN: character->PostPushStateKnockedDown(); break;
    case STATUS_STUNNED: character->PostPushStateStunned(); break;
    case STATUS_OUT_BY_REFEREE: character->PostChangeStateTeleportOutByReferee(); break;
    case STATUS_VAMPIRE_DIDNT_FEED: character->PostChangeStateTeleportVampireDidntFeed(); break;
    case STATUS_KNOCKED_OUT:
    case STATUS_INJURED:
    case STATUS_DEAD:
    case STATUS_SWELTERING_HEAT: character->PostChangeStateTeleportLyingOnField(); break;
    default: handled = false; break;
    }
    if (!handled) return true;
    status->m_bBusy = true;
    character->SetBallChaseMark(0);
    character->ClearPendingList();
    return false;
}

void CStateCharacterIdle::SettleOk(CActorCharacter* character, Sdk::CState* previous) {
    // A follow-up left by the action the character waited in.
    if (character->ResumeFollowUp(previous)) return;

    m_bStandAnimStarted = character->IsIdleAnimation() && !IsAnimationEnded(character);
    m_bTurning = false;
    m_iFidgetTimer = DrawIdleFidgetTimer();
    if (!IsKindOfName(previous, "CStateCharacterPickBall") && !IsKindOfName(previous, "CStateCharacterCatchBall"))
        m_bBallTried = false;

    if (character->IsBlitzPossible() && character->GetDeferredCount() != 0) {
        character->LookAtCell(nullptr);
        character->ComputeWantedFacing();
        character->SendNextPendingCommand();
        return;
    }
    Update(0);
    m_iFacingTimer = kFacingDelayMs;
    m_bBallTried = false;
}

void CStateCharacterIdle::Exit(Sdk::CState* next) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr) {
        CCharacterStatus* status = character->GetStatus();
        if (status->m_bTackleZoneSuspended && !Sdk::IsKindOf<CStateCharacterWaitAction>(next))
            status->m_bTackleZoneSuspended = false;
        status->m_iEngagementId = -1;
        character->m_pFollowUpCell = nullptr;
        character->m_pFollowUpCharacter = nullptr;
        if (next == nullptr && status->GetStatus() == STATUS_OK) character->PlayAnimationByName(kStandingAnimation);
    }
    m_iFidgetTimer = 0;
    SetTackleZone(false);
    CStateCharacter::Exit(next);
}

bool CStateCharacterIdle::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    const bool ok = character->GetStatus()->GetStatus() == STATUS_OK;
    const char* standing = character->GetHeldCharacter() != nullptr ? "HandOnGob" : kStandingAnimation;
    if (IsAnimationEnded(character) && ok) {
        character->PlayAnimationByName(standing);
        m_bStandAnimStarted = true;
        m_bTurning = false;
    }
    if (!ok) return true;
    if (character->NeedsTurn()) {
        if (!m_bTurning) {
            character->PlayAnimationByName(character->GetTurnDelta() > 0.0f ? "TurnR90" : "TurnL90");
            m_bStandAnimStarted = false;
            m_bTurning = true;
        }
        return true;
    }
    m_bTurning = false;
    if (!m_bStandAnimStarted) {
        character->PlayAnimationByName(standing);
        m_bStandAnimStarted = true;
    }
    if (character->GetHeldCharacter() != nullptr) return true;
    m_iFidgetTimer -= dt;
    if (m_iFidgetTimer < dt) {
        m_iFidgetTimer = DrawIdleFidgetTimer();
        if (!character->m_bCarrying) character->PlayOneShotAnimation("Wait", -1, 0);
    }
    return true;
}

bool CStateCharacterIdle::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    if (!m_bTackleZone && CanExertTackleZone(character)) SetTackleZone(true);

    m_iFacingTimer -= dt;
    if (m_iFacingTimer < dt) {
        m_iFacingTimer = 0;
        character->LookAtCell(nullptr);
        character->ComputeWantedFacing();
    }
    StepLooseBall(character);
    return true;
}

// The loose ball: a ball lying on the character's cell is picked up (once; a
// second time it bounces away), a ball in flight coming within 2 pitch units
// of the cell's centre is caught by a pass target or an interceptor.
void CStateCharacterIdle::StepLooseBall(CActorCharacter* character) {
    CCharacterStatus* status = character->GetStatus();
    CActorBall* ball = CCatchLinks::GetBallOrBomb();
    if (ball == nullptr || status->m_bBusy || !ball->IsInPlay() || ball->GetCarrier() != nullptr) return;
    if (character->IsSkillActivated(SKILL_BONE_HEAD) || character->IsSkillActivated(SKILL_REALLY_STUPID)) return;
    if (status->m_bTackleZoneSuspended) return;
    CCell* cell = character->GetCell();
    if (cell == nullptr) return;
    const int32_t mode = character->GetBallReactionMode();
    if (mode == CActorCharacter::BALL_REACTED) {
        if (!ball->IsLyingIdle() || ball->GetCell() != cell) return;
        if (IsRulesVersionAbove(2, 0, 1, 6) && character->GetCurrentSpeed() != 0.0f) m_bBallTried = true;
        if (m_bBallTried) {
            CCatchLinks::BounceBall(*ball);
            return;
        }
        m_bBallTried = true;
        status->m_bBusy = true;
        character->PushStatePickBall();
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    ball->GetPosition2D(x, y);
    const SPitchPoint centre = cell->GetCentre();
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    if (dx * dx + dy * dy > 4.0f) return;
    if (character->CanUseSkill(SKILL_NO_HANDS, true)) {
        character->UseSkill(SKILL_NO_HANDS);
    } else if (mode == CActorCharacter::BALL_TARGET || mode == CActorCharacter::BALL_MAY_CATCH) {
        status->m_bBusy = true;
        character->PushStateCatchBall();
    }
    character->SetBallReactionMode(CActorCharacter::BALL_REACTED);
}

} // namespace KR
