#include "game/Game/Actors/PlayerTeam/StatePlayerTeamPlacement.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPlacementHuman, "CStatePlayerTeamPlacementHuman",
                    &KR::CStatePlayerTeamPlacement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPlacementAI, "CStatePlayerTeamPlacementAI",
                    &KR::CStatePlayerTeamPlacement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPlacementNet, "CStatePlayerTeamPlacementNet",
                    &KR::CStatePlayerTeamPlacement::GetClassDesc())

namespace {

// The placing state of the match when it is current.
CStateMatchPlacement* CurrentMatchPlacement() {
    CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? Sdk::DynamicCast<CStateMatchPlacement>(match->GetState(0)) : nullptr;
}

CActorTeam* PlacementOwnTeam(const Sdk::CState& state) {
    const auto* player = dynamic_cast<const CActorPlayerTeam*>(state.GetOwner());
    return player != nullptr ? player->GetTeam() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- dispatch

bool CActorPlayerTeam::PostChangeToPlacement(bool deferred) {
    const uint32_t flags = GetControllerFlags();
    if ((flags & (FLAG_REAL_TIME | FLAG_TURN_BASED)) == 0) return false;
    if (flags & FLAG_HUMAN) return PostChangeState<CStatePlayerTeamPlacementHuman>(deferred);
    if (flags & FLAG_COMPUTER) return PostChangeState<CStatePlayerTeamPlacementAI>(deferred);
    if (flags & FLAG_NETWORK) return PostChangeState<CStatePlayerTeamPlacementNet>(deferred);
    if (flags & FLAG_REPLAY) return PostChangeState<CStatePlayerTeamPlacement>(deferred);
    return false;
}

// ---------------------------------------------------------------- moves

bool ApplyPlacementMove(const Sdk::CStateMachine* owner, CActorCharacter* character, CCell* cell) {
    const auto* player = dynamic_cast<const CActorPlayerTeam*>(owner);
    CActorTeam* team = player != nullptr ? player->GetTeam() : nullptr;
    Sdk::CLog* log = owner != nullptr ? owner->GetLog() : nullptr;
    if (team == nullptr || character == nullptr || character->GetTeam() != team) {
        SDK_LOG(log).WriteLine("Placement move dropped: the character is not one of the placing side's");
        return false;
    }
    const int32_t zone = character->GetZone();
    if (cell == nullptr || (zone != CActorTeam::ZONE_PITCH && zone != CActorTeam::ZONE_RESERVES) ||
        character->GetStatus()->GetStatus() != STATUS_OK) {
        SDK_LOG(log).WriteLine("Placement move dropped: no cell, or the character may not take the field");
        return false;
    }
    if (!SPitchGeometry::Get().IsInOwnHalf(cell->GetY(), team->GetSide())) {
        SDK_LOG(log).WriteLine("Placement move dropped: the cell is not in the team's half");
        return false;
    }
    return SendCharacterToPlacementCell(character, cell);
}

// ---------------------------------------------------------------- human

void CStatePlayerTeamPlacementHuman::Enter(Sdk::CState* previous) {
    CStatePlayerTeamPlacement::Enter(previous);
    m_bEnded = false;
}

bool CStatePlayerTeamPlacementHuman::Step(int32_t dt) {
    CStatePlayerTeamPlacement::Step(dt);
    const CStateMatchPlacement* placement = CurrentMatchPlacement();
    if (!m_bEnded && placement != nullptr && placement->GetPlacingTeam() == PlacementOwnTeam(*this) &&
        placement->GetTimeLeft() <= 0)
        EndPlacement();
    return true;
}

void CStatePlayerTeamPlacementHuman::EndPlacement() {
    if (m_bEnded) return;
    CNetCommandManager* commands = CStatePlayerTeamChoice::GetCommands();
    if (commands == nullptr) {
        SDK_LOG(GetLog()).WriteLine("CStatePlayerTeamPlacementHuman: no command manager for the end of placement");
        return;
    }
    m_bEnded = true;
    commands->MakePlacementEnd();
}

// ---------------------------------------------------------------- computer

std::vector<std::pair<CActorCharacter*, CCell*>> ComputeDefaultPlacement(const CActorTeam& team) {
    std::vector<CActorCharacter*> players;
    for (CActorCharacter* character : team.GetCharacters()) {
        if (character == nullptr) continue;
        const int32_t zone = character->GetZone();
        if (zone != CActorTeam::ZONE_PITCH && zone != CActorTeam::ZONE_RESERVES) continue;
        if (character->GetStatus()->GetStatus() != STATUS_OK) continue;
        players.push_back(character);
    }
    const std::vector<CCell*> cells = GetDefaultFormationCells(team.GetSide(), players.size());
    std::vector<std::pair<CActorCharacter*, CCell*>> placement;
    for (size_t i = 0; i < cells.size() && i < players.size(); ++i) placement.emplace_back(players[i], cells[i]);
    return placement;
}

void CStatePlayerTeamPlacementAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamPlacement::Enter(previous);
    m_moves.clear();
    CNetCommandManager* commands = CStatePlayerTeamChoice::GetCommands();
    if (commands == nullptr) {
        SDK_LOG(GetLog()).WriteLine("CStatePlayerTeamPlacementAI: no command manager for the placement");
        return;
    }
    const CActorTeam* team = PlacementOwnTeam(*this);
    // A set-up that meets the rules (the cells of the previous kick-off) is
    // kept as it stands.
    bool keep = false;
    if (const CStateMatchPlacement* placement = CurrentMatchPlacement(); placement != nullptr && team != nullptr &&
                                                                         placement->GetPlacingTeam() == team) {
        bool onField = false, line = false, left = false, right = false;
        placement->CheckPlacementRules(&onField, &line, &left, &right);
        keep = onField && line && left && right &&
               PlacementCharactersOnPitch(*team) > 0;
    }
    if (team != nullptr && !keep) {
        for (const auto& [character, cell] : ComputeDefaultPlacement(*team)) {
            if (character->GetCell() == cell) continue;
            commands->MakePlaceCharacter(character, cell);
            m_moves.emplace_back(character, cell);
        }
    }
    commands->MakePlacementEnd();
}

} // namespace KR
