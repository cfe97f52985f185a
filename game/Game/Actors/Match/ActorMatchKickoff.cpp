// The match actor's part of the kick-off: its transitions, the landing
// marker and the cancel of the sides' input; the forfeit rule and the
// turnover announcement of the match-flow states.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetManager.h"

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"

namespace KR {

void CActorMatch::ChangeToKickoffReturn() {
    const uint8_t flags = GetModeFlags();
    if ((flags & 1) != 0)
        PostChangeState<CStateMatchEngagementKickoffreturnRT>();
    else if ((flags & 2) != 0)
        PostChangeState<CStateMatchEngagementKickoffreturnTT>();
}

void CActorMatch::ChangeToKickoffEnd() {
    if ((GetModeFlags() & 3) != 0) PostChangeState<CStateMatchEngagementKickoffEnd>();
}

void CActorMatch::PostChangeToEngagement() {
    if ((GetModeFlags() & 3) != 0) PostChangeState<CStateMatchEngagement>();
}

void CActorMatch::ShowKickoffLandingMarker(bool show) {
    m_bKickoffLandingMarker = show;
    // The quest track lists the landing line only while the ball comes down
    // off the pitch.
    m_bKickoffLandingLine = show && IsPositionOutsideField(m_afKickoffLanding);
}

void CActorMatch::CancelPlayerInput() {
    if (IsRealTime()) return;
    const CActorTeam* active = GetActiveTeam();
    if (active == nullptr) return;
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t t = 0; t < 2 && game != nullptr; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->ClearSelection();
    }
}

} // namespace KR

// ============================================================ forfeit rule and turnover announcement

namespace KR {

namespace {

constexpr int32_t kForfeitTextNobody = 1129;
constexpr int32_t kForfeitTextTeam = 1130;
constexpr int32_t kForfeitTextKnockedOut = 1131;
constexpr int32_t kForfeitTextBothKnockedOut = 1132;
constexpr int32_t kForfeitLabelRealTime = 102380;
constexpr int32_t kForfeitLabelTurnBased = 102381;
constexpr int32_t kTurnoverText = 520;

bool ForfeitCanField(const CActorTeam* team) {
    return team != nullptr && (team->CountCharactersInZone(CActorTeam::ZONE_PITCH) > 0 ||
                               team->CountCharactersInZone(CActorTeam::ZONE_RESERVES) > 0);
}

bool ForfeitHasKnockedOut(const CActorTeam* team) {
    return team != nullptr && team->CountCharactersInZone(CActorTeam::ZONE_KNOCKED_OUT) > 0;
}

std::string ForfeitName(const CActorTeam* team) { return team != nullptr ? team->GetRawName() : std::string(); }

CNetCommandManager* ForfeitCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

} // namespace

uint8_t CStateMatch::ComputeForfeitTouchdownsTT(int32_t half, uint8_t turnsPerHalf, int32_t turnCounter) {
    const int32_t c = half == 0 ? 4 : 0;
    const int32_t perHalf = turnsPerHalf;
    const int32_t t = std::clamp<int32_t>(static_cast<int8_t>(perHalf - turnCounter - 1), 0, perHalf);
    return static_cast<uint8_t>(c + (t + 1) / 2);
}

uint8_t CStateMatch::ComputeForfeitTouchdownsRT(int32_t half, int32_t halfLengthMs, int32_t prolongationMs,
                                                int32_t elapsedMs) {
    const int64_t c = half == 0 ? 4 : 0;
    const int64_t left = std::llabs(static_cast<int64_t>(halfLengthMs) + prolongationMs - elapsedMs);
    return static_cast<uint8_t>(c + left / 60000 + 1);
}

uint8_t CStateMatch::GetForfeitTouchdowns() const {
    const CActorMatch* match = GetMatchActor();
    if (match == nullptr) return 0;
    // The real-time match keeps no clock of its half yet: no time left.
    if (match->IsRealTime()) return ComputeForfeitTouchdownsRT(match->GetHalf(), 0, 0, 0);
    return ComputeForfeitTouchdownsTT(match->GetHalf(), match->GetTurnsPerHalf(), match->GetTurnCounter());
}

bool CStateMatch::CheckTeamsCanField(SFieldCheck& caller) {
    CActorMatch* match = GetMatchActor();
    const CActorGame* game = CActorGame::GetCurrent();
    if (match == nullptr || game == nullptr) return false;
    CActorTeam* teams[2] = {game->GetTeam(0), game->GetTeam(1)};
    const bool canField[2] = {ForfeitCanField(teams[0]), ForfeitCanField(teams[1])};
    if (canField[0] && canField[1]) return false;

    caller.abNoMorePlayers[0] = caller.abNoMorePlayers[1] = false;
    caller.bPlacementAbandoned = true;
    CTextArgs args;
    const int x = canField[0] ? 1 : 0;
    CActorTeam* cannot = teams[x];
    CActorTeam* other = teams[1 - x];
    const std::string turnOrTime =
        CDiceLinks::GetText(match->IsRealTime() ? kForfeitLabelRealTime : kForfeitLabelTurnBased);
    int32_t outcome = -1;
    if (canField[0] != canField[1]) {
        if (!ForfeitHasKnockedOut(cannot)) {
            const uint8_t n = GetForfeitTouchdowns();
            if (other != nullptr) other->SetScore(static_cast<uint8_t>(other->GetScore() + n));
            args = {{"TEAM1", ForfeitName(cannot)}, {"TEAM2", ForfeitName(other)}, {"NBTOUCHDOWN", std::to_string(n)}};
            caller.iTextId = kForfeitTextTeam;
            outcome = 1;
        } else {
            if (other != nullptr) other->SetScore(static_cast<uint8_t>(other->GetScore() + 1));
            args = {{"TURNORTIME", turnOrTime}, {"TEAM1", ForfeitName(cannot)}, {"TEAM2", ForfeitName(other)}};
            caller.iTextId = kForfeitTextKnockedOut;
        }
    } else if (ForfeitHasKnockedOut(teams[0]) || ForfeitHasKnockedOut(teams[1])) {
        args = {{"TURNORTIME", turnOrTime}};
        caller.iTextId = kForfeitTextBothKnockedOut;
    } else {
        caller.iTextId = kForfeitTextNobody;
        outcome = 1;
    }
    caller.strMessage = CDiceLinks::GetFormattedText(caller.iTextId, args);

    if (outcome != 1) {
        // Two turns go by (the real-time clock of the half is not kept yet).
        if (!match->IsRealTime()) match->SetTurnCounter(match->GetTurnCounter() + 2);
        outcome = !match->IsHalfOver() ? 2 : (match->GetHalf() == 0 ? 0 : 1);
    }
    caller.iEndKind = outcome;

    CActorGui* gui = game->GetGuiActor();
    for (int t = 0; t < 2; ++t) {
        const CActorTeam* team = teams[t];
        if (team == nullptr) continue;
        if (team->GetControllerKind() == 0) {
            if (gui != nullptr) {
                gui->SetMessageBoxShown(CActorGui::MSGBOX_OK, true);
                gui->GameLog(0, caller.strMessage, 0);
            } else {
                // No box can be shown: the side confirms at once.
                OnForfeitMessageConfirmed(0);
            }
            if (match->IsBothHuman()) return true;
        } else if (team->GetControllerKind() == 1) {
            if (CNetCommandManager* commands = ForfeitCommands()) commands->MakeValidateNoMorePlayer(team->GetIndex());
        }
    }
    return true;
}

bool CStateMatch::OnForfeitMessageConfirmed(int32_t /*value*/) {
    CActorMatch* match = GetMatchActor();
    const CActorGame* game = CActorGame::GetCurrent();
    CNetCommandManager* commands = ForfeitCommands();
    if (match != nullptr && commands != nullptr) {
        if (match->IsBothHuman()) {
            commands->MakeValidateNoMorePlayer(0);
            commands->MakeValidateNoMorePlayer(1);
        } else if (game != nullptr) {
            for (size_t t = 0; t < 2; ++t) {
                const CActorTeam* team = game->GetTeam(t);
                if (team != nullptr && team->GetControllerKind() == 0) commands->MakeValidateNoMorePlayer(team->GetIndex());
            }
        }
    }
    if (game != nullptr && game->GetGuiActor() != nullptr) {
        for (int box = 0; box < CActorGui::MSGBOX_COUNT; ++box) game->GetGuiActor()->SetMessageBoxShown(box, false);
    }
    return true;
}

bool CStateMatch::ForfeitMessageCallback(void* context, int32_t value) {
    auto* state = static_cast<CStateMatch*>(context);
    return state != nullptr && state->OnForfeitMessageConfirmed(value);
}

std::string CStateMatch::AnnounceTurnover(bool* announced) const {
    if (announced != nullptr) *announced = true;
    const CActorMatch* match = GetMatchActor();
    CTextArgs args;
    if (const CActorTeam* active = match != nullptr ? match->GetActiveTeam() : nullptr)
        args.emplace_back("TEAM", active->GetRawName());
    int32_t label = -1;
    switch (match != nullptr ? match->GetTurnoverReason() : -1) {
    case 0: label = 264; break;
    case 1: label = 265; break;
    case 2: label = 266; break;
    case 4: label = 267; break;
    case 5: label = 268; break;
    case 7: label = 269; break;
    case 8: label = 102833; break;
    default: break;
    }
    if (label >= 0) args.emplace_back("TURNOVERREASON", CDiceLinks::GetText(label));
    const std::string text = CDiceLinks::GetFormattedText(kTurnoverText, args);
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->GetGuiActor() != nullptr) game->GetGuiActor()->GameLog(0, text, 0);
    return text;
}

} // namespace KR
