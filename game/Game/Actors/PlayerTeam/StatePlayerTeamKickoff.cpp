#include "game/Game/Actors/PlayerTeam/StatePlayerTeamKickoff.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamKickoffBase, "CStatePlayerTeamKickoffBase", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamEngageBall, "CStatePlayerTeamEngageBall", &KR::CStatePlayerTeamKickoffBase::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamEngageBallHuman, "CStatePlayerTeamEngageBallHuman", &KR::CStatePlayerTeamEngageBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamEngageBallAI, "CStatePlayerTeamEngageBallAI", &KR::CStatePlayerTeamEngageBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamKickoffreturn, "CStatePlayerTeamKickoffreturn", &KR::CStatePlayerTeamKickoffBase::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamKickoffreturnHumanTT, "CStatePlayerTeamKickoffreturnHumanTT", &KR::CStatePlayerTeamKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamKickoffreturnAITT, "CStatePlayerTeamKickoffreturnAITT", &KR::CStatePlayerTeamKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamKickoffreturnNetTT, "CStatePlayerTeamKickoffreturnNetTT", &KR::CStatePlayerTeamKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTouchback, "CStatePlayerTeamTouchback", &KR::CStatePlayerTeamKickoffBase::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTouchbackHuman, "CStatePlayerTeamTouchbackHuman", &KR::CStatePlayerTeamTouchback::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTouchbackAI, "CStatePlayerTeamTouchbackAI", &KR::CStatePlayerTeamTouchback::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTouchbackNet, "CStatePlayerTeamTouchbackNet", &KR::CStatePlayerTeamTouchback::GetClassDesc())

namespace {

CNetCommandManager* KickoffTeamCommands() {
    return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
}

// The factory of the player-team state of a kick-off step, by the flags.
template <class Human, class Computer, class Network, class Replay>
Sdk::CState* KickoffTeamStateFor(uint32_t flags) {
    if ((flags & CActorPlayerTeam::FLAG_HUMAN) != 0) return new Human();
    if ((flags & CActorPlayerTeam::FLAG_COMPUTER) != 0) return new Computer();
    if ((flags & CActorPlayerTeam::FLAG_NETWORK) != 0) return new Network();
    if ((flags & CActorPlayerTeam::FLAG_REPLAY) != 0) return new Replay();
    return nullptr;
}

} // namespace

// ============================================================ player-team operations

bool CActorPlayerTeam::StartEngageBall() {
    Sdk::CState* state = KickoffTeamStateFor<CStatePlayerTeamEngageBallHuman, CStatePlayerTeamEngageBallAI,
                                             CStatePlayerTeamEngageBall, CStatePlayerTeamEngageBall>(GetControllerFlags());
    return state != nullptr && ChangeState(state);
}

bool CActorPlayerTeam::StartKickoffReturn() {
    const uint32_t flags = GetControllerFlags();
    Sdk::CState* state = nullptr;
    if ((flags & FLAG_TURN_BASED) != 0)
        state = KickoffTeamStateFor<CStatePlayerTeamKickoffreturnHumanTT, CStatePlayerTeamKickoffreturnAITT,
                                    CStatePlayerTeamKickoffreturnNetTT, CStatePlayerTeamKickoffreturn>(flags);
    else if ((flags & FLAG_REAL_TIME) != 0)
        state = new CStatePlayerTeamKickoffreturn();
    return state != nullptr && PushState(state);
}

bool CActorPlayerTeam::StartTouchback() {
    Sdk::CState* state = KickoffTeamStateFor<CStatePlayerTeamTouchbackHuman, CStatePlayerTeamTouchbackAI,
                                             CStatePlayerTeamTouchbackNet, CStatePlayerTeamTouchback>(GetControllerFlags());
    return state != nullptr && ChangeState(state);
}

// ============================================================ common part

CActorPlayerTeam* CStatePlayerTeamKickoffBase::GetPlayerTeam() const { return dynamic_cast<CActorPlayerTeam*>(GetOwner()); }

CActorTeam* CStatePlayerTeamKickoffBase::GetTeam() const {
    const CActorPlayerTeam* playerTeam = GetPlayerTeam();
    return playerTeam != nullptr ? playerTeam->GetTeam() : nullptr;
}

void CStatePlayerTeamKickoffBase::StartClock() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    m_iElapsed = 0;
    m_iLimit = match != nullptr ? match->GetDecisionTime(GetTeam()) : -1;
    if (m_iLimit < 0 && match != nullptr) m_iLimit = CKickoffLinks::GetDefaultTimeout(match);
    m_iLimit = std::max(m_iLimit, 0);
    m_bClockRunning = true;
}

bool CStatePlayerTeamKickoffBase::AdvanceClock(int32_t dt) {
    if (!m_bClockRunning) return false;
    m_iElapsed += dt;
    if (m_iElapsed < m_iLimit) return false;
    m_iElapsed = m_iLimit;
    m_bClockRunning = false;
    return true;
}

// ============================================================ target

CCell* CStatePlayerTeamEngageBall::GetDefaultAimCell() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return nullptr;
    const CActorTeam* receiving = CKickoffLinks::GetTeamByRole(1);
    // The middle row of the receiving half, the centre column.
    const int halfRows = GetLastCellBeforeHalfway() - GetFieldMarginY() + 1;
    const int nearRow = GetFieldMarginY() + (halfRows - 1) / 2;
    const int row = receiving != nullptr && receiving->GetSide() == 0 ? GetFieldCellCountY() - 1 - nearRow : nearRow;
    const int column = GetFieldMarginX() + GetFieldInnerCellCountX() / 2;
    return match->GetCell(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

void CStatePlayerTeamEngageBallHuman::Enter(Sdk::CState* previous) {
    CStatePlayerTeamEngageBall::Enter(previous);
    if (CGameVariables::GetBool("GuiSkipEngagement", false)) ChooseTarget(GetDefaultAimCell());
}

void CStatePlayerTeamEngageBallHuman::ChooseTarget(CCell* cell) {
    if (m_bSent || cell == nullptr) return;
    if (CNetCommandManager* commands = KickoffTeamCommands()) m_bSent = commands->MakeKickOffTarget(cell);
}

void CStatePlayerTeamEngageBallAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamEngageBall::Enter(previous);
    CCell* target = GetDefaultAimCell();
    if (target == nullptr) return;
    if (CNetCommandManager* commands = KickoffTeamCommands()) commands->MakeKickOffTarget(target);
}

// ============================================================ kick-off return

bool CStatePlayerTeamKickoffreturn::ChooseDefaultReturn(CActorCharacter*& returner, CCell*& cell) {
    returner = nullptr;
    cell = nullptr;
    CActorMatch* match = CActorMatch::GetCurrent();
    const auto* state =
        match != nullptr ? Sdk::DynamicCast<CStateMatchEngagementKickoffreturn>(match->GetCurrentState()) : nullptr;
    if (state == nullptr) return false;
    returner = state->FindReturner();
    if (returner == nullptr || returner->GetCell() == nullptr) return false;
    float lx = 0.0f;
    float ly = 0.0f;
    match->GetKickoffLandingPoint(lx, ly);
    const CCell* from = returner->GetCell();
    const int s = std::max(0, static_cast<int>(returner->GetSkillValue(SKILL_KICK_OFF_RETURN)));
    float best = -1.0f;
    for (int dy = -s; dy <= s; ++dy) {
        for (int dx = -s; dx <= s; ++dx) {
            const int x = static_cast<int>(from->GetX()) + dx;
            const int y = static_cast<int>(from->GetY()) + dy;
            if (x < 0 || y < 0 || x > 255 || y > 255) continue;
            if (!CStateMatchEngagementKickoffreturn::IsReturnCellAllowed(returner, static_cast<uint8_t>(x),
                                                                          static_cast<uint8_t>(y)))
                continue;
            CCell* candidate = match->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            const SPitchPoint centre = candidate->GetCentre();
            const float d = (centre.x - lx) * (centre.x - lx) + (centre.y - ly) * (centre.y - ly);
            if (best < 0.0f || d < best) {
                best = d;
                cell = candidate;
            }
        }
    }
    if (cell == nullptr) cell = returner->GetCell();
    return true;
}

void CStatePlayerTeamKickoffreturn::SendReturn(CActorCharacter* returner, CCell* cell) {
    if (m_bSent) return;
    if (CNetCommandManager* commands = KickoffTeamCommands()) m_bSent = commands->MakeKickOffReturn(returner, cell);
}

void CStatePlayerTeamKickoffreturnHumanTT::Enter(Sdk::CState* previous) {
    CStatePlayerTeamKickoffreturn::Enter(previous);
    StartClock();
}

bool CStatePlayerTeamKickoffreturnHumanTT::Step(int32_t dt) {
    if (!IsSent() && AdvanceClock(dt)) {
        // Out of time: the returner stays where it is.
        CActorCharacter* returner = nullptr;
        CCell* cell = nullptr;
        if (ChooseDefaultReturn(returner, cell)) SendReturn(returner, returner->GetCell());
    }
    return CStatePlayerTeamKickoffreturn::Step(dt);
}

bool CStatePlayerTeamKickoffreturnHumanTT::ChooseReturn(CActorCharacter* returner, uint8_t x, uint8_t y) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (IsSent() || match == nullptr || !Sdk::IsKindOf<CStateMatchEngagementKickoffreturn>(match->GetCurrentState()))
        return false;
    if (!CStateMatchEngagementKickoffreturn::IsReturnCandidate(returner) ||
        !CStateMatchEngagementKickoffreturn::IsReturnCellAllowed(returner, x, y))
        return false;
    SendReturn(returner, match->GetCell(x, y));
    return IsSent();
}

void CStatePlayerTeamKickoffreturnAITT::Enter(Sdk::CState* previous) {
    CStatePlayerTeamKickoffreturn::Enter(previous);
    CActorCharacter* returner = nullptr;
    CCell* cell = nullptr;
    if (ChooseDefaultReturn(returner, cell)) SendReturn(returner, cell);
}

// ============================================================ touchback

CActorCharacter* CStatePlayerTeamTouchback::ChooseDefaultTaker(const CActorTeam* team) {
    if (team == nullptr) return nullptr;
    for (CActorCharacter* character : CKickoffLinks::GetField(team)) {
        if (character == nullptr || character->GetStatus() == nullptr) continue;
        if (character->GetStatus()->GetStatus() != STATUS_OK) continue;
        if (character->CanUseSkill(SKILL_NO_HANDS, true)) continue;
        return character;
    }
    return nullptr;
}

void CStatePlayerTeamTouchback::SendTaker(CActorCharacter* character) {
    if (m_bSent || character == nullptr) return;
    if (CNetCommandManager* commands = KickoffTeamCommands()) m_bSent = commands->MakeTouchbackCharacter(character);
}

void CStatePlayerTeamTouchbackHuman::Enter(Sdk::CState* previous) {
    CStatePlayerTeamTouchback::Enter(previous);
    StartClock();
}

bool CStatePlayerTeamTouchbackHuman::Step(int32_t dt) {
    if (AdvanceClock(dt)) SendTaker(ChooseDefaultTaker(GetTeam()));
    return CStatePlayerTeamTouchback::Step(dt);
}

void CStatePlayerTeamTouchbackAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamTouchback::Enter(previous);
    CActorCharacter* taker = ChooseDefaultTaker(GetTeam());
    // Nobody able: the first of the pitch is named anyway, so that the
    // command comes and the match flow's own choice settles it.
    if (taker == nullptr && GetTeam() != nullptr) {
        for (CActorCharacter* character : CKickoffLinks::GetField(GetTeam())) {
            if (character != nullptr) {
                taker = character;
                break;
            }
        }
    }
    SendTaker(taker);
}

} // namespace KR
