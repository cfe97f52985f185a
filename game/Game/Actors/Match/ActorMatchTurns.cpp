// The match actor's part of the turns: the transitions into the turn states
// and the questions the turns ask about the sides.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

namespace {

// Both teams of the game actor have that controller kind.
bool TurnsMatchTeamsAre(int32_t kind, bool both) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return false;
    const CActorTeam* home = game->GetTeam(0);
    const CActorTeam* away = game->GetTeam(1);
    if (!both) return home != nullptr && home->GetControllerKind() == kind;
    return home != nullptr && away != nullptr && home->GetControllerKind() == kind && away->GetControllerKind() == kind;
}

} // namespace

void CActorMatch::ChangeToSelectTT() {
    if ((GetModeFlags() & 3) == 0) return;
    ChangeState(new CStateMatchSelectTT());
}

void CActorMatch::PostChangeToSelectTT() {
    if ((GetModeFlags() & 3) == 0) return;
    PostChangeState<CStateMatchSelectTT>();
}

void CActorMatch::PostPushSelectTT() {
    if ((GetModeFlags() & 3) == 0) return;
    PostPushState<CStateMatchSelectTT>();
}

void CActorMatch::PushTurnoverTT() { PushState(new CStateMatchTurnoverTT()); }
void CActorMatch::PostPushTurnoverTT() { PostPushState<CStateMatchTurnoverTT>(); }
void CActorMatch::PostChangeToOpponentTurnWizard() { PostChangeState<CStateMatchOpponentTurnWizardTT>(); }
void CActorMatch::ChangeToActionTT() { ChangeState(new CStateMatchActionTT()); }

bool CActorMatch::IsReplayMatch() const { return TurnsMatchTeamsAre(3, false); }
bool CActorMatch::IsComputerOnlyMatch() const { return TurnsMatchTeamsAre(1, true); }

} // namespace KR
