// The early end of a match: a side gives up, the network peer leaves, or the
// two machines of a network match fall out of step. The match actor decides
// whether the event is handled at all, who forfeits, records the forfeit
// with the match manager and sends the flow to its end state.
#include <string>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchEndScenes.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetManager.h"

namespace KR {

namespace {

void EarlyEndLog(const CActorMatch& match, const char* line) {
    if (Sdk::CLog* log = match.GetLog()) SDK_LOG(log).WriteLine(line);
}

// The lockstep runs between two machines (not the local loop of a match
// played at this machine alone).
CNetManager* EarlyEndNetworkLockstep() {
    CNetManager* net = CNetManager::GetInstance();
    return net != nullptr && net->IsLockstepRunning() && !net->IsLocalMode() ? net : nullptr;
}

void EarlyEndDesynchronise() {
    if (CNetManager* net = EarlyEndNetworkLockstep()) net->ChangeSync(false, net->GetSessionNumber());
}

CActorPlayerTeam* EarlyEndPlayerTeam(const CActorGame& game, size_t index) {
    const CActorTeam* team = game.GetTeam(index);
    return team != nullptr ? team->GetPlayerTeam() : nullptr;
}

// Both team slots are filled.
bool EarlyEndHasBothTeams(const CActorGame& game) { return game.GetTeam(0) != nullptr && game.GetTeam(1) != nullptr; }

} // namespace

bool CActorMatch::CheckGiveUp() {
    if (!m_bQuitRequested || !IsGiveUpAllowed()) return false;
    m_bQuitRequested = false;
    CActorGame* tree = CActorGame::GetCurrent();
    if (CActorGui* gui = tree != nullptr ? tree->GetGuiActor() : nullptr) {
        for (int box = 0; box < CActorGui::MSGBOX_COUNT; ++box) gui->SetMessageBoxShown(box, false);
    }
    CStateMsgMatchPrematureEndOfMatch end(GetForfeitingTeam(), IsInProlongation() ? 1 : 0);
    if (tree != nullptr)
        tree->HandleMessage(end, true);
    else
        OnPrematureEndOfMatch(end.GetValue(0), end.GetValue(1) != 0);
    EarlyEndLog(*this, "we can quit match now: SendMsg(CStateMsgMatchPrematureEndOfMatch)");
    return true;
}

bool CActorMatch::HandleEarlyEndMessage(const Sdk::CStateMsg& msg) {
    if (const auto* end = Sdk::DynamicCast<CStateMsgMatchPrematureEndOfMatch>(&msg)) {
        OnPrematureEndOfMatch(end->GetValue(0), end->GetValue(1) != 0);
        return true;
    }
    if (const auto* left = Sdk::DynamicCast<CNetEventDestroyPlayer>(&msg)) {
        OnPeerLeft(left->GetPlayerId());
        return true;
    }
    if (Sdk::IsKindOf<CNetEventNetworkSyncFailure>(&msg)) {
        OnNetworkSyncFailure();
        return true;
    }
    return false;
}

void CActorMatch::OnPrematureEndOfMatch(int32_t forfeitingTeam, bool inProlongation) {
    if (EarlyEndNetworkLockstep() != nullptr) {
        EarlyEndLog(*this, "Premature end of match: desyncronize");
        EarlyEndDesynchronise();
    }
    if (IsPrematureEndDone()) return;
    // A team outside the match is nobody's forfeit.
    if (forfeitingTeam != 0 && forfeitingTeam != 1) forfeitingTeam = -1;
    SetForfeitingTeam(forfeitingTeam);
    if (forfeitingTeam >= 0) {
        CManagerMatch* manager = m_pReportManager;
        if (manager == nullptr) {
            const CGame* game = CGame::GetInstance();
            if (game != nullptr && game->GetManager() != nullptr) manager = game->GetManager()->GetManagerMatch();
        }
        if (manager != nullptr && GetRandom() != nullptr)
            manager->ApplyPrematureEndOfMatch(*GetRandom(), forfeitingTeam, inProlongation);
        else
            EarlyEndLog(*this, "Premature end of match: no match manager to record the forfeit");
    }
    if (Sdk::IsKindOf<CStateMatchPlacementWait>(GetCurrentState())) PopState();
    ClearCommands();
    PostChangeToEnd();
    SetPrematureEndDone(true);
}

void CActorMatch::OnPeerLeft(uint64_t peerId) {
    EarlyEndDesynchronise();
    const Sdk::CState* current = GetCurrentState();
    if (Sdk::IsKindOf<CStateMatchEnd>(current) || Sdk::IsKindOf<CStateMatchEndingScene>(current)) {
        EarlyEndLog(*this, "Interrupted network connection : will not be handled as we are ending the match.");
        return;
    }
    CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && Sdk::IsKindOf<CStateGameMatchUnload>(game->GetCurrentState())) {
        EarlyEndLog(*this, "Interrupted network connection : will not be handled as we are unloading the match.");
        return;
    }
    if (IsDisconnectionHandled()) return;
    SetDisconnectionHandled(true);
    EarlyEndLog(*this, "Interrupted network connection during match.");
    if (game == nullptr || !EarlyEndHasBothTeams(*game)) {
        EarlyEndLog(*this, "early disconnection");
        SetForfeitingTeam(-1);
        m_bQuitRequested = true;
        return;
    }
    const CNetManager* net = CNetManager::GetInstance();
    const bool thisMachineLeft = net != nullptr && net->GetLocalPlayerId().ToUInt64() == peerId;
    const uint32_t networkFlags = GetModeFlags() | CActorPlayerTeam::FLAG_NETWORK;
    for (size_t index = 0; index < 2; ++index) {
        const CActorPlayerTeam* playerTeam = EarlyEndPlayerTeam(*game, index);
        if (playerTeam == nullptr || playerTeam->GetControllerFlags() != networkFlags) continue;
        const int32_t other = index == 0 ? 1 : 0;
        SetForfeitingTeam(thisMachineLeft ? other : static_cast<int32_t>(index));
        break;
    }
    if (m_bQuitRequested) {
        EarlyEndLog(*this, "Interrupted network connection : will not be handled as we are about to quit the match.");
        return;
    }
    for (size_t index = 0; index < 2; ++index) {
        if (CActorPlayerTeam* playerTeam = EarlyEndPlayerTeam(*game, index)) playerTeam->PostDisconnected(false);
    }
}

void CActorMatch::OnNetworkSyncFailure() {
    if (Sdk::IsKindOf<CStateMatchEnd>(GetCurrentState())) {
        EarlyEndLog(*this, "Network synchronization failure : will not be handled as we are ending the match.");
        return;
    }
    if (m_bQuitRequested) {
        EarlyEndLog(*this, "Network synchronization failure : will not be handled as we are about to quit the match.");
        return;
    }
    if (!IsSyncCheckArmed() || IsSyncCheckSuspended() || IsPrematureEndDone()) return;
    SetSyncCheckArmed(false);
    EarlyEndLog(*this, "Network synchronization failure during match.");
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr || !EarlyEndHasBothTeams(*game)) {
        EarlyEndLog(*this, "early disconnection");
        SetForfeitingTeam(-1);
        m_bQuitRequested = true;
        return;
    }
    const uint32_t humanFlags = GetModeFlags() | CActorPlayerTeam::FLAG_HUMAN;
    for (size_t index = 0; index < 2; ++index) {
        CActorPlayerTeam* playerTeam = EarlyEndPlayerTeam(*game, index);
        if (playerTeam == nullptr || playerTeam->GetControllerFlags() != humanFlags) continue;
        playerTeam->PostNetSyncFailure(false);
        if (CGame* app = CGame::GetInstance()) app->SetFloatParamFlag(true, 0);
    }
}

} // namespace KR
