#include "game/Game/Actors/PlayerTeam/StatePlayerTeamTurn.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamSelectAITT, "CStatePlayerTeamSelectAITT", &KR::CStatePlayerTeamSelect::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamAction, "CStatePlayerTeamAction", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamActionHumanTT, "CStatePlayerTeamActionHumanTT",
                    &KR::CStatePlayerTeamAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamActionAITT, "CStatePlayerTeamActionAITT", &KR::CStatePlayerTeamAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamGameplay, "CStatePlayerTeamGameplay", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamGameplayHumanRT, "CStatePlayerTeamGameplayHumanRT",
                    &KR::CStatePlayerTeamGameplay::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamGameplayAIRT, "CStatePlayerTeamGameplayAIRT",
                    &KR::CStatePlayerTeamGameplay::GetClassDesc())

// ------------------------------------------------------------ hand-overs

namespace {

template <class T>
Sdk::CState* TurnHandOverCreate() {
    return Sdk::CStateMachine::CreateState<T>();
}

// The class of a hand-over for a side: human, computer, or the plain class
// for a network or replay side; the mode bit picks the variant where the
// turn-based and the real-time flow differ.
template <class Plain, class HumanTT, class HumanRT, class AITT, class AIRT>
Sdk::StateFactory TurnHandOverPick(uint32_t flags) {
    const bool realTime = (flags & CActorPlayerTeam::FLAG_REAL_TIME) != 0;
    if ((flags & CActorPlayerTeam::FLAG_HUMAN) != 0)
        return realTime ? &TurnHandOverCreate<HumanRT> : &TurnHandOverCreate<HumanTT>;
    if ((flags & CActorPlayerTeam::FLAG_COMPUTER) != 0)
        return realTime ? &TurnHandOverCreate<AIRT> : &TurnHandOverCreate<AITT>;
    return &TurnHandOverCreate<Plain>;
}

} // namespace

Sdk::StateFactory CActorPlayerTeam::SelectHandOverFactory(EHandOver handOver, uint32_t flags) {
    if ((flags & (FLAG_REAL_TIME | FLAG_TURN_BASED)) == 0) return nullptr;
    switch (handOver) {
    case HANDOVER_SELECT:
        return TurnHandOverPick<CStatePlayerTeamSelect, CStatePlayerTeamSelectHumanTT, CStatePlayerTeamSelect,
                                CStatePlayerTeamSelectAITT, CStatePlayerTeamSelect>(flags);
    case HANDOVER_ACTION:
        return TurnHandOverPick<CStatePlayerTeamAction, CStatePlayerTeamActionHumanTT, CStatePlayerTeamAction,
                                CStatePlayerTeamActionAITT, CStatePlayerTeamAction>(flags);
    case HANDOVER_GAMEPLAY:
        return TurnHandOverPick<CStatePlayerTeamGameplay, CStatePlayerTeamGameplay, CStatePlayerTeamGameplayHumanRT,
                                CStatePlayerTeamGameplay, CStatePlayerTeamGameplayAIRT>(flags);
    case HANDOVER_WAITING:
    case HANDOVER_CHANGE_WAITING:
        return TurnHandOverPick<CStatePlayerTeamWaiting, CStatePlayerTeamWaitingHuman, CStatePlayerTeamWaitingHuman,
                                CStatePlayerTeamWaitingAI, CStatePlayerTeamWaitingAI>(flags);
    case HANDOVER_DISCONNECTED:
        return TurnHandOverPick<CStatePlayerTeamDisconnected, CStatePlayerTeamDisconnectedHuman,
                                CStatePlayerTeamDisconnectedHuman, CStatePlayerTeamDisconnectedAI,
                                CStatePlayerTeamDisconnectedAI>(flags);
    case HANDOVER_NET_SYNC_FAILURE:
        return TurnHandOverPick<CStatePlayerTeamNetSyncFailure, CStatePlayerTeamNetSyncFailureHuman,
                                CStatePlayerTeamNetSyncFailureHuman, CStatePlayerTeamNetSyncFailureAI,
                                CStatePlayerTeamNetSyncFailureAI>(flags);
    default: return nullptr;
    }
}

bool CActorPlayerTeam::HandOver(EHandOver handOver, bool deferred) {
    const Sdk::StateFactory factory = SelectHandOverFactory(handOver, GetKindFlags());
    if (factory == nullptr) return false;
    const bool change =
        handOver == HANDOVER_SELECT || handOver == HANDOVER_GAMEPLAY || handOver == HANDOVER_CHANGE_WAITING;
    return change ? PostChangeState(factory, deferred) : PostPushState(factory, deferred);
}

bool CActorPlayerTeam::ChangeToWaiting() {
    const Sdk::StateFactory factory = SelectHandOverFactory(HANDOVER_CHANGE_WAITING, GetKindFlags());
    Sdk::CState* state = factory != nullptr ? factory() : nullptr;
    return state != nullptr && ChangeState(state);
}

CActorTeam* CActorPlayerTeam::GetOpponentTeam() const {
    const CActorTeam* own = GetTeam();
    const CActorGame* game = CActorGame::GetCurrent();
    if (own == nullptr || game == nullptr) return nullptr;
    for (size_t index = 0; index < 2; ++index) {
        CActorTeam* team = game->GetTeam(index);
        if (team != nullptr && team != own) return team;
    }
    return nullptr;
}

// ------------------------------------------------------------ computer selection

void CStatePlayerTeamSelectAITT::Enter(Sdk::CState* previous) {
    CStatePlayerTeamSelect::Enter(previous);
    m_bEndSent = false;
    auto* player = dynamic_cast<CActorPlayerTeam*>(GetOwner());
    CActorTeam* team = player != nullptr ? player->GetTeam() : nullptr;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (team == nullptr || match == nullptr || !match->IsTurnBased() || match->GetActiveTeam() != team) return;
    CNetCommandManager* commands = CStatePlayerTeamChoice::GetCommands();
    if (commands == nullptr) {
        SDK_LOG(GetLog()).Printf("%s: no command manager to end the turn", GetName().c_str());
        return;
    }
    m_bEndSent = commands->MakeEndTurnForTeam(team, static_cast<uint8_t>(match->GetKickOffEvent()));
}

} // namespace KR
