// The team's rules side: zones, re-rolls, dice, turnovers and healing.
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace KR {

bool CActorTeam::GetZoneSpot(const CActorCharacter* character, int32_t zone, float& x, float& y) const {
    if (character == nullptr || zone < ZONE_CASUALTY || zone > ZONE_KNOCKED_OUT) return false;
    // The dugout runs along the team's touchline, one box after the other
    // (reserves, knocked out, casualties), two rows of eight spots each.
    const float side = m_iIndex == 0 ? -1.0f : 1.0f;
    const int boxOrder = zone == ZONE_RESERVES ? 0 : (zone == ZONE_KNOCKED_OUT ? 1 : 2);
    const int number = character->GetNumber();
    x = side * (17.0f + static_cast<float>(number / 8) * 1.5f);
    y = -18.0f + static_cast<float>(boxOrder) * 13.0f + static_cast<float>(number % 8) * 1.5f;
    return true;
}

size_t CActorTeam::CountCharactersInZone(int32_t zone) const {
    size_t count = 0;
    for (const CActorCharacter* character : m_characters) count += character != nullptr && character->GetZone() == zone;
    return count;
}

bool CActorTeam::UseReRoll() {
    if (m_iReRolls <= 0) return false;
    UseReroll();
    return true;
}

SDie CActorTeam::GetDieRange(int kind) const {
    switch (kind) {
    case 8:
        return SDie{1, 8};
    case 100:
        return SDie{1, 100};
    default:
        return SDie{1, 6};
    }
}

void CActorTeam::CauseTurnOver(CActorCharacter* character, int32_t reason) {
    m_turnovers.push_back(STurnover{character, reason});
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->GetTurnoverTeam() < 0) match->SetTurnoverTeam(m_iIndex);
}

bool CActorTeam::CanUseApothecary(const CActorCharacter* character) const {
    return m_uApothecaries > 0 && character != nullptr && character->GetStatus()->CanReceiveApothecary();
}

bool CActorTeam::UseApothecary() {
    if (m_uApothecaries == 0) return false;
    --m_uApothecaries;
    return true;
}

bool CActorTeam::SpendBalms(uint8_t price) {
    if (m_uBalms < price) return false;
    m_uBalms = static_cast<uint8_t>(m_uBalms - price);
    return true;
}

bool CActorTeam::CauseTurnOver(CCell* cell, int32_t reason) {
    (void)cell, (void)reason;
    return false;
}

bool CActorTeam::ApplyTurnOverTT(int32_t reason) {
    (void)reason;
    return false;
}

bool CActorTeam::ApplyTurnOverRT(CCell* cell) {
    (void)cell;
    return false;
}

} // namespace KR
