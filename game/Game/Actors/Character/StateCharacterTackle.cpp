#include "game/Game/Actors/Character/StateCharacterTackle.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterTackle, "CStateCharacterTackle", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterTripUp, "CStateCharacterTripUp", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterStopByArmorThrowing, "CStateCharacterStopByArmorThrowing",
                    &KR::CStateCharacter::GetClassDesc())

namespace {

constexpr int kSkillChainsaw = 25;
constexpr int kSkillBallChain = 76;

void PopSelf(Sdk::CState* state) {
    if (Sdk::CStateMachine* machine = state->GetOwner()) machine->PopStateIfCurrent(state);
}

} // namespace

// ---------------------------------------------------------------- Tackle

bool CStateCharacterTackle::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_dodgeRoll.Want();
    m_armorRoll.Reset();
    m_injuryRoll.Reset();
    m_iDodgeResult = m_iArmorResult = m_iInjuryResult = -1;
    m_pFollower = nullptr;
    m_bFollowerPlaced = true;
    return true;
}

bool CStateCharacterTackle::Release() {
    m_dodgeRoll.Reset();
    m_armorRoll.Reset();
    m_injuryRoll.Reset();
    m_pFollower = nullptr;
    return CStateCharacter::Release();
}

void CStateCharacterTackle::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* tackler = GetCharacter();
    CActorCharacter* mover = tackler != nullptr ? tackler->GetTargetCharacter() : nullptr;
    if (mover == nullptr) {
        PopSelf(this);
        return;
    }
    const bool fromThrow = Sdk::IsKindOf<CStateCharacterThrowDice>(previous);
    if (IsRulesVersionAbove(2, 0, 0, 6) && !fromThrow) CDiceLinks::RestoreQueuedRandomState();
    if (m_dodgeRoll.TakeResult(previous)) {
        m_iDodgeResult = mover->DodgeTest(m_dodgeRoll.m_fValue, tackler);
        if (CDiceLinks::IsDebugVariableSet("PerfectDodge")) m_iDodgeResult = 0;
        if (m_iDodgeResult == 1) {
            CDiceLinks::SetChainsawArmourMark(mover, mover->CanUseSkill(kSkillChainsaw, true));
            m_armorRoll.Want();
            CStateMsgCharacterTurnoverDodge msg;
            msg.SetCharacter(mover);
            CDiceLinks::PostToGame(msg);
        }
    } else if (m_armorRoll.TakeResult(previous)) {
        m_iArmorResult = mover->EvaluateArmour(m_armorRoll.m_fValue);
        if (m_iArmorResult == 1 && CDiceLinks::IsDebugVariableSet("TackleWithoutInjury")) m_iArmorResult = 0;
        if (m_iArmorResult == 1) m_injuryRoll.Want();
    } else if (m_injuryRoll.TakeResult(previous)) {
        m_iInjuryResult = mover->EvaluateInjury(m_injuryRoll.m_fValue, true);
    }
    CRollRequest* const rolls[3] = {&m_dodgeRoll, &m_armorRoll, &m_injuryRoll};
    for (int i = 0; i < 3; ++i) {
        if (!rolls[i]->IsToRoll()) continue;
        tackler->SetRulesSubject(mover);
        rolls[i]->MarkAsked();
        if (i == 0) tackler->PushStateThrowDiceDodge();
        else if (i == 1) tackler->PushStateThrowDiceArmor();
        else tackler->PushStateThrowDiceInjury();
        return;
    }
    if (rolls[0]->IsAsked() || rolls[1]->IsAsked() || rolls[2]->IsAsked()) return;
    Finish(tackler, mover);
}

void CStateCharacterTackle::Finish(CActorCharacter* tackler, CActorCharacter* mover) {
    tackler->SetRulesSubject(nullptr);
    // The diving tackler found last (team 1 after team 0) follows the mover.
    for (int team = 0; team < 2; ++team) {
        CActorTeam* actorTeam = CDiceLinks::GetTeam(team);
        if (actorTeam == nullptr) continue;
        for (CActorCharacter* character : actorTeam->GetCharacters())
            if (character != nullptr && CDiceLinks::HasDivingTackleMark(character)) m_pFollower = character;
    }
    if (m_pFollower != nullptr) {
        m_bFollowerPlaced = false;
        m_pFollower->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
        CDiceLinks::SetDivingTackleMark(m_pFollower, false);
        m_pFollower->m_fBaseSpeed = 0.0f;
        CDiceLinks::SetMovementCell(m_pFollower, CDiceLinks::GetDepartureCell(mover));
    }
    if (m_iDodgeResult == 1) {
        if (!CDiceLinks::IsRealTime()) {
            CDiceLinks::MoveIntoNextCell(mover);
            mover->KnockDown(nullptr, m_iArmorResult, m_iInjuryResult, true);
            CDiceLinks::StopWhereItStands(mover);
            CDiceLinks::LooseBallOf(mover);
        }
    } else {
        CStateMsgCharacterDodge msg;
        msg.SetCharacter(mover);
        CDiceLinks::PostToGame(msg);
        CDiceLinks::AddPublicEvent(mover->GetTeam(), 6);
    }
    if (m_iDodgeResult == 1 && !CDiceLinks::IsInExtraTime()) {
        tackler->AddInflictedTackle();
        mover->AddSustainedTackle();
    }
    if (m_bFollowerPlaced) PopSelf(this);
}

bool CStateCharacterTackle::Step(int32_t /*dt*/) {
    if (!m_bFollowerPlaced && m_pFollower != nullptr) {
        // Headless: the follower takes its destination at once.
        CDiceLinks::PlaceAtMovementCell(m_pFollower);
        m_bFollowerPlaced = true;
    }
    if (m_bFollowerPlaced && m_iDodgeResult != -1) {
        CActorCharacter* tackler = GetCharacter();
        if (m_pFollower != nullptr && m_pFollower != tackler) {
            m_pFollower->PopStateIfCurrent();
        }
        PopSelf(this);
    }
    return true;
}

bool CStateCharacterTackle::Update(int32_t /*dt*/) { return true; }

void CStateCharacterTackle::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next) &&
        !Sdk::IsKindOf<CStateCharacterChooseUseDivingTackle>(next)) {
        CActorCharacter* tackler = GetCharacter();
        CActorCharacter* target = tackler != nullptr ? tackler->GetTargetCharacter() : nullptr;
        if (target != nullptr) {
            if (Sdk::IsKindOf<CStateCharacterThrowDice>(target->GetCurrentState()) == false &&
                target->GetCurrentState() != nullptr && CDiceLinks::IsTackleHeld(target))
                target->PopStateIfCurrent();
            CDiceLinks::ClearPreviousCell(target);
            tackler->SetTargetCharacter(nullptr);
        }
    }
    CStateCharacter::Exit(next);
}

// ---------------------------------------------------------------- TripUp

bool CStateCharacterTripUp::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_tripRoll.Want();
    m_armorRoll.Reset();
    m_injuryRoll.Reset();
    m_iTripResult = -1;
    m_iArmorResult = m_iInjuryResult = -1;
    m_bFromMove = false;
    return true;
}

bool CStateCharacterTripUp::Release() {
    m_tripRoll.Reset();
    m_armorRoll.Reset();
    m_injuryRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterTripUp::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* self = GetCharacter();
    if (self == nullptr) return;
    m_bFromMove = m_bFromMove || CDiceLinks::IsMoveState(previous);
    if (m_tripRoll.TakeResult(previous)) {
        m_iTripResult = TestTripUp(m_tripRoll.m_fValue) ? 1 : 0;
        if (m_iTripResult == 0) {
            CDiceLinks::SetChainsawArmourMark(self, self->CanUseSkill(kSkillChainsaw, true));
            if (self->CanUseSkill(kSkillBallChain, true)) {
                m_iArmorResult = 1;
                m_injuryRoll.Want();
            } else {
                m_armorRoll.Want();
            }
        }
    } else if (m_armorRoll.TakeResult(previous)) {
        m_iArmorResult = self->GetRulesSubject()->EvaluateArmour(m_armorRoll.m_fValue);
        if (m_iArmorResult == 1) m_injuryRoll.Want();
    } else if (m_injuryRoll.TakeResult(previous)) {
        m_iInjuryResult = self->GetRulesSubject()->EvaluateInjury(m_injuryRoll.m_fValue, true);
    }
    CRollRequest* const rolls[3] = {&m_tripRoll, &m_armorRoll, &m_injuryRoll};
    for (int i = 0; i < 3; ++i) {
        if (!rolls[i]->IsToRoll()) continue;
        self->SetRulesSubject(self);
        rolls[i]->MarkAsked();
        if (i == 0) self->PushStateThrowDiceTripUp();
        else if (i == 1) self->PushStateThrowDiceArmor();
        else self->PushStateThrowDiceInjury();
        return;
    }
    if (rolls[0]->IsAsked() || rolls[1]->IsAsked() || rolls[2]->IsAsked()) return;
    CDiceLinks::UseGoingForItSquare(self);
    if (m_iTripResult == 0) {
        CDiceLinks::SetGoingForItActive(self, false);
        self->KnockDown(nullptr, m_iArmorResult, m_iInjuryResult, true);
        if (m_bFromMove) CDiceLinks::StopWhereItStands(self);
        CDiceLinks::LooseBallOf(self);
    }
    PopSelf(this);
}

// ---------------------------------------------------------------- StopByArmorThrowing

bool CStateCharacterStopByArmorThrowing::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_armorRoll.Want();
    m_injuryRoll.Reset();
    m_iArmorResult = m_iInjuryResult = -1;
    m_bFromMove = false;
    return true;
}

bool CStateCharacterStopByArmorThrowing::Release() {
    m_armorRoll.Reset();
    m_injuryRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterStopByArmorThrowing::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* self = GetCharacter();
    if (self == nullptr || self->GetCell() == nullptr || self->GetZone() != 0 || !CDiceLinks::MayStopByArmour(previous)) {
        PopSelf(this);
        return;
    }
    m_bFromMove = m_bFromMove || CDiceLinks::IsMoveState(previous);
    if (m_armorRoll.TakeResult(previous)) {
        m_iArmorResult = self->GetRulesSubject()->EvaluateArmour(m_armorRoll.m_fValue);
        if (m_iArmorResult == 1) m_injuryRoll.Want();
    } else if (m_injuryRoll.TakeResult(previous)) {
        m_iInjuryResult = self->GetRulesSubject()->EvaluateInjury(m_injuryRoll.m_fValue, true);
    }
    if (m_armorRoll.IsToRoll() || m_injuryRoll.IsToRoll()) {
        self->SetRulesSubject(self);
        if (m_armorRoll.IsToRoll()) {
            m_armorRoll.MarkAsked();
            self->PushStateThrowDiceArmor();
        } else {
            m_injuryRoll.MarkAsked();
            self->PushStateThrowDiceInjury();
        }
        return;
    }
    if (m_armorRoll.IsAsked() || m_injuryRoll.IsAsked()) return;
    if (m_bFromMove) CDiceLinks::StopWhereItStands(self);
    const int32_t status = self->GetStatus()->GetStatus();
    auto armourOutcome = [&]() {
        if (m_iArmorResult == 0) {
            CDiceLinks::CauseTurnOver(self, 0);
            self->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
        } else if (m_iArmorResult == 1) {
            self->ApplyInjury(nullptr, m_iInjuryResult, true, true);
        }
    };
    if (status == STATUS_KNOCKED_DOWN) {
        armourOutcome();
    } else if (status != STATUS_OK) {
        if (m_iArmorResult == 1) self->KnockDown(nullptr, 1, m_iInjuryResult, true);
    } else {
        armourOutcome();
        self->DropHeldObject();
        CDiceLinks::LooseBallOf(self);
    }
    PopSelf(this);
}

} // namespace KR
