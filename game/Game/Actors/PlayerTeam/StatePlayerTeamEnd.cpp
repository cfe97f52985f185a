#include "game/Game/Actors/PlayerTeam/StatePlayerTeamEnd.h"

#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamDisconnected, "CStatePlayerTeamDisconnected",
                    &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamDisconnectedHuman, "CStatePlayerTeamDisconnectedHuman",
                    &KR::CStatePlayerTeamDisconnected::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamDisconnectedAI, "CStatePlayerTeamDisconnectedAI",
                    &KR::CStatePlayerTeamDisconnected::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamNetSyncFailure, "CStatePlayerTeamNetSyncFailure",
                    &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamNetSyncFailureHuman, "CStatePlayerTeamNetSyncFailureHuman",
                    &KR::CStatePlayerTeamNetSyncFailure::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamNetSyncFailureAI, "CStatePlayerTeamNetSyncFailureAI",
                    &KR::CStatePlayerTeamNetSyncFailure::GetClassDesc())

namespace {

constexpr uint32_t kEndMatchBits = CActorPlayerTeam::FLAG_REAL_TIME | CActorPlayerTeam::FLAG_TURN_BASED;

void GiveUpEndedMatch() {
    if (CActorMatch* match = CActorMatch::GetCurrent()) match->RequestQuit(true);
}

} // namespace

void CStatePlayerTeamDisconnectedAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamDisconnected::Enter(previous);
    GiveUpEndedMatch();
}

void CStatePlayerTeamNetSyncFailureAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamNetSyncFailure::Enter(previous);
    GiveUpEndedMatch();
}

Sdk::StateFactory CActorPlayerTeam::SelectDisconnectedFactory(uint32_t flags) {
    if ((flags & kEndMatchBits) == 0) return nullptr;
    if ((flags & FLAG_HUMAN) != 0) return &Sdk::CStateMachine::CreateState<CStatePlayerTeamDisconnectedHuman>;
    if ((flags & FLAG_COMPUTER) != 0) return &Sdk::CStateMachine::CreateState<CStatePlayerTeamDisconnectedAI>;
    if ((flags & (FLAG_NETWORK | FLAG_REPLAY)) != 0)
        return &Sdk::CStateMachine::CreateState<CStatePlayerTeamDisconnected>;
    return nullptr;
}

Sdk::StateFactory CActorPlayerTeam::SelectNetSyncFailureFactory(uint32_t flags) {
    if ((flags & kEndMatchBits) == 0) return nullptr;
    if ((flags & FLAG_HUMAN) != 0) return &Sdk::CStateMachine::CreateState<CStatePlayerTeamNetSyncFailureHuman>;
    if ((flags & FLAG_COMPUTER) != 0) return &Sdk::CStateMachine::CreateState<CStatePlayerTeamNetSyncFailureAI>;
    if ((flags & (FLAG_NETWORK | FLAG_REPLAY)) != 0)
        return &Sdk::CStateMachine::CreateState<CStatePlayerTeamNetSyncFailure>;
    return nullptr;
}

bool CActorPlayerTeam::PostDisconnected(bool deferred) {
    const Sdk::StateFactory factory = SelectDisconnectedFactory(GetControllerFlags());
    return factory != nullptr && PostPushState(factory, deferred);
}

bool CActorPlayerTeam::PostNetSyncFailure(bool deferred) {
    const Sdk::StateFactory factory = SelectNetSyncFailureFactory(GetControllerFlags());
    return factory != nullptr && PostPushState(factory, deferred);
}

} // namespace KR
