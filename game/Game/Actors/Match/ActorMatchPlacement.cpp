// The match actor's placement services: the placement rules' geometry and
// values, the characters' placement cells, the settling test and the default
// formation.

#include <algorithm>
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

// ---------------------------------------------------------------- geometry

SPitchGeometry SPitchGeometry::Get() {
    SPitchGeometry pitch;
    pitch.iCountX = GetFieldCellCountX();
    pitch.iCountY = GetFieldCellCountY();
    pitch.iWide = GetFieldMarginX();
    pitch.iCentre = GetFieldInnerCellCountX();
    pitch.iMargin = GetFieldMarginY();
    pitch.iLength = GetFieldInnerCellCountY();
    return pitch;
}

// ---------------------------------------------------------------- sampler

CPlacementSampler::CPlacementSampler(int32_t lo, int32_t hi, CRandomMersenneTwister* random)
    : m_iLo(lo), m_iHi(hi), m_pRandom(random) {
    Reset();
}

void CPlacementSampler::Reset() {
    m_values.clear();
    for (int32_t value = m_iLo; value <= m_iHi; ++value) m_values.push_back(value);
    m_uLeft = m_values.size();
}

bool CPlacementSampler::Next(int32_t& value) {
    if (m_uLeft == 0) {
        Reset();
        return false;
    }
    const size_t index = m_pRandom != nullptr ? static_cast<size_t>(m_pRandom->NextRaw() % m_uLeft) : 0u;
    value = m_values[index];
    std::swap(m_values[index], m_values[m_uLeft - 1]);
    --m_uLeft;
    return true;
}

// ---------------------------------------------------------------- values of the match

int32_t PlacementTimeoutOf(const CActorMatch& match) { return match.GetPlacementTimeout(); }
uint8_t MinNbCharacterOnFieldOf(const CActorMatch& match) { return match.GetMinNbCharacterOnField(); }
uint8_t MinNbCharacterOnKickZoneOf(const CActorMatch& match) { return match.GetMinNbCharacterOnKickZone(); }
uint8_t MaxNbCharacterPerWildOf(const CActorMatch& match) { return match.GetMaxNbCharacterPerWild(); }
CCell* KickPointOf(const CActorMatch& match) { return match.GetKickerCell(); }
void SetKickPointOf(CActorMatch& match, CCell* cell) { match.SetKickerCell(cell); }

CActorTeam* TeamByKickoffRoleOf(int role) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return nullptr;
    return game->GetTeamByKickoffRole(role);
}

// ---------------------------------------------------------------- characters and zones

std::vector<CActorCharacter*> PlacementCharactersInZone(const CActorTeam& team, int32_t zone) {
    std::vector<CActorCharacter*> characters;
    for (CActorCharacter* character : team.GetCharacters())
        if (character != nullptr && character->GetZone() == zone) characters.push_back(character);
    return characters;
}

size_t PlacementCharactersOnPitch(const CActorTeam& team) {
    const SPitchGeometry pitch = SPitchGeometry::Get();
    size_t count = 0;
    for (const CActorCharacter* character : team.GetCharacters()) {
        const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
        if (cell != nullptr && pitch.IsOnPitch(cell->GetY())) ++count;
    }
    return count;
}

void MovePlacementCharacterToZone(CActorTeam& team, CActorCharacter* character, int32_t zone) {
    if (character == nullptr || character->GetZone() == zone) return;
    team.RemoveCharacterFromZone(character, zone, true);
}

bool IsPlacementCellFree(const CCell* cell) { return cell != nullptr && cell->GetOccupant() == nullptr; }

bool SendCharacterToPlacementCell(CActorCharacter* character, CCell* cell) {
    if (character == nullptr || cell == nullptr) return false;
    if (character->GetCell() == cell) return true;
    auto* occupant = CActorCharacter::OnCell(cell);
    if (occupant != nullptr && occupant->GetTeam() != character->GetTeam()) return false;
    CCell* old = character->GetCell();
    if (occupant != nullptr) {
        // The team-mate standing there swaps places with the character.
        occupant->SetOccupiedCell(nullptr);
        occupant->SetCell(nullptr);
    }
    if (old != nullptr) {
        character->SetOccupiedCell(nullptr);
        character->SetCell(nullptr);
    }
    const bool placed = character->PlaceOnCell(cell);
    if (occupant != nullptr && old != nullptr) occupant->PlaceOnCell(old);
    return placed;
}

int32_t PlacementCommandDelay() {
    const CNetManager* net = CNetManager::GetInstance();
    return net != nullptr ? net->GetCommandLatency() : 300;
}

void HoldPlacementTimers(bool& held) {
    // No online timers run in a match without a game centre session; the
    // pair only keeps its hold once.
    held = true;
}

void ReleasePlacementTimers(bool& held) { held = false; }

void LoadPlacementModel(CActorCharacter& character) {
    if (character.HasModel()) return;
    std::string text;
    character.Load3D(character.GetTeamIndex(), nullptr, true, &text);
    if (character.HasModel()) character.ShowModel();
}

// ---------------------------------------------------------------- settling

bool AreAllCharactersSettled(bool strict) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return true;
    for (size_t index = 0; index < 2; ++index) {
        const CActorTeam* team = game->GetTeam(index);
        if (team == nullptr) continue;
        for (const CActorCharacter* character : team->GetCharacters()) {
            if (character == nullptr) continue;
            const Sdk::CState* state = character->GetState(0);
            if (state == nullptr) continue;
            if (strict) return false;
            if (Sdk::IsKindOf<CStateCharacterIdle>(state) || Sdk::IsKindOf<CStateCharacterIsOutOfField>(state)) continue;
            if (Sdk::IsKindOf<CStateCharacterStunned>(state) || Sdk::IsKindOf<CStateCharacterTeleport>(state) ||
                Sdk::IsKindOf<CStateCharacterKnockedDown>(state))
                continue;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- placement cells

CCell* GetCharacterPlacementCell(CActorCharacter* character, bool* usedBench) {
    if (usedBench != nullptr) *usedBench = false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (character == nullptr || match == nullptr) return nullptr;
    if (CCell* remembered = match->GetRememberedPlacementCell(character)) return remembered;
    if (usedBench != nullptr) *usedBench = true;
    const CActorTeam* team = character->GetTeam();
    const int side = team != nullptr ? team->GetSide() : 1;
    const SPitchGeometry pitch = SPitchGeometry::Get();
    const int number = character->GetNumber();
    const int x = number % pitch.iCountX;
    const int rowsIn = number / pitch.iCountX;
    const int row = side != 0 ? rowsIn : pitch.iCountY - 1 - rowsIn;
    CCell* computed = match->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(std::clamp(row, 0, pitch.iCountY - 1)));
    if (row != pitch.GetInnerBenchRow(side) && !pitch.IsOnPitch(row)) return computed;
    // The benches hold one row behind the end zone: the first free cell of
    // it, else none (a character never waits on a cell of the pitch).
    const int outer = pitch.GetOuterBenchRow(side);
    for (int column = 0; column < pitch.iCountX; ++column) {
        CCell* cell = match->GetCell(static_cast<uint8_t>(column), static_cast<uint8_t>(outer));
        if (IsPlacementCellFree(cell)) return cell;
    }
    return pitch.IsOnPitch(row) ? nullptr : computed;
}

std::vector<CCell*> GetDefaultFormationCells(int side, size_t count) {
    // (column, rows behind the line of scrimmage): three on the line, a
    // player in each wide zone, then the cover, the deep player last.
    static constexpr int kFormation[][2] = {{7, 0}, {6, 0}, {8, 0}, {2, 1}, {12, 1}, {4, 2},
                                            {10, 2}, {5, 4}, {9, 4}, {7, 6}, {7, 9}};
    std::vector<CCell*> cells;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return cells;
    const SPitchGeometry pitch = SPitchGeometry::Get();
    const int line = pitch.GetLineOfScrimmageRow(side);
    for (const auto& entry : kFormation) {
        if (cells.size() >= count) break;
        const int row = side != 0 ? line - entry[1] : line + entry[1];
        if (CCell* cell = match->GetCell(static_cast<uint8_t>(entry[0]), static_cast<uint8_t>(row))) cells.push_back(cell);
    }
    return cells;
}

// ---------------------------------------------------------------- match actor

CCell* CActorMatch::GetRememberedPlacementCell(const CActorCharacter* character) const {
    const auto found = m_placementCells.find(character);
    return found != m_placementCells.end() ? found->second : nullptr;
}

void CActorMatch::SetRememberedPlacementCell(const CActorCharacter* character, CCell* cell) {
    if (character == nullptr) return;
    if (cell == nullptr) m_placementCells.erase(character);
    else m_placementCells[character] = cell;
}

bool CActorMatch::HasTakenPart(const CActorCharacter* character) const {
    return character != nullptr && m_tookPart.count(character) != 0;
}

void CActorMatch::SetTookPart(const CActorCharacter* character, bool tookPart) {
    if (character == nullptr) return;
    if (tookPart) m_tookPart.insert(character);
    else m_tookPart.erase(character);
}

void CActorMatch::SetPlacementRules(int32_t timeoutMs, uint8_t minOnField, uint8_t maxPerWideZone,
                                    uint8_t minOnKickZone) {
    m_iPlacementTimeoutMs = timeoutMs;
    m_uMinNbCharacterOnField = std::max(minOnField, minOnKickZone);
    m_uMaxNbCharacterPerWild = maxPerWideZone;
    m_uMinNbCharacterOnKickZone = minOnKickZone;
}

bool CActorMatch::CanSaveOrGiveUp() const {
    if (const CGame* game = CGame::GetInstance(); game != nullptr && game->IsFloatParamOff(1)) return false;
    const Sdk::CState* current = GetState(0);
    if (Sdk::IsKindOf<CStateMatchPlacement>(current)) return true;
    if (Sdk::IsKindOf<CStateMatchHalfend>(current) || Sdk::IsKindOf<CStateMatchStopAllCharacters>(current)) return false;
    const CActorGame* actorGame = CActorGame::GetCurrent();
    if (actorGame == nullptr) return false;
    for (size_t index = 0; index < 2; ++index) {
        const CActorTeam* team = actorGame->GetTeam(index);
        const CActorPlayerTeam* player = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (player == nullptr) return index == 0;
        const Sdk::CState* state = player->GetState(0);
        if (state == nullptr) return false;
        if (!Sdk::IsKindOf<CStatePlayerTeamSelect>(state) && !Sdk::IsKindOf<CStatePlayerTeamWaiting>(state) &&
            !Sdk::IsKindOf<CStatePlayerTeamPlacement>(state))
            return false;
    }
    return true;
}

} // namespace KR
