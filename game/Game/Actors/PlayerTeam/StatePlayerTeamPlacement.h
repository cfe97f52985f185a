#pragma once
// The placement states of the player teams: the side whose turn it is to set
// up its players before a kick-off. Every side's state ends the set-up with
// command 9; the computer side first places its default formation with one
// command 8 per player, a human side places through its input and a network
// or replay side waits for the peer's (or the recording's) commands.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

namespace KR {

class CActorTeam;
class CCell;

// A human side places with its input; it ends when the player confirms
// (EndPlacement), or at once when the time of the placement has run out.
class CStatePlayerTeamPlacementHuman : public CStatePlayerTeamPlacement {
    SDK_DECLARE_CLASS(CStatePlayerTeamPlacementHuman)
public:
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    // Command 9, once.
    void EndPlacement();
    bool IsEnded() const { return m_bEnded; }

private:
    bool m_bEnded = false;
};

// The computer side: at Enter, keeps a set-up that meets the rules, or
// places the default formation (command 8 per player), then command 9.
class CStatePlayerTeamPlacementAI : public CStatePlayerTeamPlacement {
    SDK_DECLARE_CLASS(CStatePlayerTeamPlacementAI)
public:
    void Enter(Sdk::CState* previous) override;
    // The moves the side made at Enter (character, cell), in order.
    const std::vector<std::pair<CActorCharacter*, CCell*>>& GetMoves() const { return m_moves; }

private:
    std::vector<std::pair<CActorCharacter*, CCell*>> m_moves;
};

// A network peer's side: waits for the peer's commands.
class CStatePlayerTeamPlacementNet : public CStatePlayerTeamPlacement {
    SDK_DECLARE_CLASS(CStatePlayerTeamPlacementNet)
};

// A placement move (command 8) for the side owning the machine: the
// character of the side's team goes to a cell of the team's own half (a
// team-mate standing there swaps places with it). A character of another
// team, one that may not take the field, a missing cell or a cell outside the
// team's half is logged and refused.
bool ApplyPlacementMove(const Sdk::CStateMachine* owner, CActorCharacter* character, CCell* cell);

// The default set-up of the team's players for a kick-off: the players that
// may take the field (standing, in the reserves or on the field), in team
// order, each with its cell of the default formation of the team's side.
std::vector<std::pair<CActorCharacter*, CCell*>> ComputeDefaultPlacement(const CActorTeam& team);

} // namespace KR
