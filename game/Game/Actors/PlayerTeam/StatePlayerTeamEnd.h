#pragma once
// The player-team states of a match that ends early: the peer of a network
// match left (Disconnected) or the two machines fell out of step
// (NetSyncFailure). A computer side gives the match up at once (the match
// actor's quit request; the forfeiting team is the one the match actor
// decided); a human side waits for its player's choice in the box the GUI
// shows; a network or replay side only waits.

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

namespace KR {

class CStatePlayerTeamDisconnected : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamDisconnected)
};

class CStatePlayerTeamDisconnectedHuman : public CStatePlayerTeamDisconnected {
    SDK_DECLARE_CLASS(CStatePlayerTeamDisconnectedHuman)
};

class CStatePlayerTeamDisconnectedAI : public CStatePlayerTeamDisconnected {
    SDK_DECLARE_CLASS(CStatePlayerTeamDisconnectedAI)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStatePlayerTeamNetSyncFailure : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamNetSyncFailure)
};

class CStatePlayerTeamNetSyncFailureHuman : public CStatePlayerTeamNetSyncFailure {
    SDK_DECLARE_CLASS(CStatePlayerTeamNetSyncFailureHuman)
};

class CStatePlayerTeamNetSyncFailureAI : public CStatePlayerTeamNetSyncFailure {
    SDK_DECLARE_CLASS(CStatePlayerTeamNetSyncFailureAI)
public:
    void Enter(Sdk::CState* previous) override;
};

} // namespace KR
