// The team's rules side: zones, re-rolls, dice, turnovers and healing.
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Match/MatchRulesHost.h"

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
    // During play the rule of the match applies too: the turn ends.
    CauseTurnOver(character != nullptr ? character->GetCell() : nullptr, reason);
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

bool CActorTeam::IsTurnoverGateOpen(const CActorMatch& match) {
    if (match.IsRealTime()) return match.IsInState(CStateMatchGameplayRT::GetClassDesc());
    return match.IsInAction() || match.IsInSelect();
}

bool CActorTeam::CauseTurnOver(CCell* cell, int32_t reason) {
    CActorMatch* match = CActorMatch::GetCurrent();
    // Only while the ball is in play: no turnover during the kick-off, the
    // placements or once every character has been stopped.
    if (match == nullptr || !IsTurnoverGateOpen(*match)) return false;
    if (match->IsTurnoverGuardOn()) return false;
    const bool applied = match->IsRealTime() ? ApplyTurnOverRT(cell) : ApplyTurnOverTT(reason);
    if (!applied) return false;
    GetMatchRulesHost().PostToGameActor(CStateMsgMatchTurnOver(reason), true);
    return true;
}

bool CActorTeam::ApplyTurnOverTT(int32_t reason) {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || match->IsRealTime() || match->GetActiveTeam() != this) return false;
    if (match->GetTurnoverReason() != -1) return false;
    match->SetTurnoverReason(reason);
    if (match->GetTurnoverTeam() < 0) match->SetTurnoverTeam(m_iIndex);
    CTextArgs args{{"TEAM", GetDisplayName()}};
    if (const int32_t textId = GetTurnoverReasonTextId(reason); textId != 0) {
        std::string text = CDiceLinks::GetText(textId);
        args.emplace_back("TURNOVERREASON", text.empty() ? std::to_string(textId) : text);
    }
    CDiceLinks::AddMatchLogEntry(-1, 48, args, 0);
    return true;
}

bool CActorTeam::ApplyTurnOverRT(CCell* cell) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (cell == nullptr || match == nullptr || !Sdk::IsKindOf<CActorMatchRT>(match) ||
        !match->IsInState(CStateMatchGameplayRT::GetClassDesc()))
        return false;
    // The real-time penalty drains the action gauges, which this build's
    // characters do not have: the turnover is announced only.
    return true;
}

} // namespace KR
