#pragma once
// The match flow: the turn states.
//
// Once a drive has begun, the turn-based match's stack holds the action
// state at the bottom; the selection state is pushed on it once an action
// has settled and pops itself when a selection is confirmed; the turnover
// state is pushed on the selection state for a turnover. The selection
// state owns the sequence of turns: it hands the turn from one team to the
// other, advances the turn counter, announces half time and the last turns,
// and lets the team that has just played call its wizard first (the
// opponent-turn window). The spell state freezes both sides while a wizard's
// spell is carried out.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

// ---- messages of the turns (posted to the game actor, which hands them to
// every actor)
// A selection state was entered.
KR_DECLARE_ARGS_MSG(CStateMsgMatchEnterSelect, CStateMsgMatch)
// A human team's turn begins. Values: 0 the team's index.
KR_DECLARE_ARGS_MSG(CStateMsgMatchBeginHumanTurnHuman, CStateMsgMatch)
// An action state was entered.
KR_DECLARE_ARGS_MSG(CStateMsgMatchEnterAction, CStateMsgMatch)
// The wizard window between two turns opens / closes. Values: 0 the caster
// is a human side (1) or not (0).
KR_DECLARE_ARGS_MSG(CStateMsgMatchWizardOpponentTurnStart, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchWizardOpponentTurnEnd, CStateMsgMatch)

// The characters of the team are settled: in strict mode none has a state;
// otherwise each one's state is absent or idle, out of the field, stunned,
// teleporting or knocked down. True for a null team.
bool AreTeamCharactersSettled(bool strict, const CActorTeam* team);
// Both teams of the game actor settled (not strict).
bool AreAllCharactersSettled();

// The selection state: the active team picks a character and an action.
class CStateMatchSelectTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchSelectTT)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Ends the active team's turn and starts the next one (a second call
    // for the same turn does nothing).
    void EndTurn();
    // The active team's side waits and the turnover state is pushed.
    void StartTurnover();

    bool IsSelectionValidated() const { return m_bSelectionValidated; }
    bool IsTurnEnding() const { return m_bTurnEnding; }
    CActorTeam* GetTeam() const { return m_pTeam; }
    // Entered from the opponent-turn wizard window.
    bool IsEnteredFromWizard() const { return m_bFromWizard; }

private:
    // The warning of the last turns, shown when a pair of turns ends.
    void ShowLastTurnsWarning();

    bool m_bSelectionValidated = false;
    bool m_bTurnEnding = false;
    CActorTeam* m_pTeam = nullptr;
    bool m_bFromWizard = false;
};

// The action state: a chosen action is carried out; once everything has
// settled, a new selection is pushed. The first time it is left after a
// kick-off it starts the first turn of the drive.
class CStateMatchActionTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchActionTT)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // Time left before the selection is pushed (ms; -1 not running).
    int32_t GetSettleTimer() const { return m_iSettleTimer; }
    bool IsDriveStart() const { return m_bDriveStart; }
    bool IsFromFreeTurn() const { return m_bFromFreeTurn; }

private:
    // The touchdown check; true when it ends this Step.
    bool CheckTouchdown();
    // The ball (or the bomb in play) is in flight or bouncing.
    bool IsBallMoving() const;
    // Starts the first turn of a drive (Exit after a kick-off).
    void StartDrive();
    // Hands the active side back to its selection after an action.
    void EndAction(Sdk::CState* next);
    void HoldTimers();
    void ReleaseTimers();

    int32_t m_iSettleTimer = -1;
    bool m_bDriveStart = false;
    bool m_bFromFreeTurn = false;
    // The playing timers are held by this state (held once, released once).
    bool m_bTimersHeld = false;
};

// The turnover state: the turnover box for 2000 ms, then the announcement,
// and the pop at 4000 ms.
class CStateMatchTurnoverTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTurnoverTT)
public:
    static constexpr uint32_t kAnnounceMs = 2000;
    static constexpr uint32_t kDurationMs = 4000;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    uint32_t GetElapsed() const { return m_uElapsed; }
    bool IsAnnounced() const { return m_iAnnounced != 0; }

private:
    uint32_t m_uElapsed = 0;
    int32_t m_iAnnounced = 0;
};

// The wizard window between two turns: the team that has just played may
// still cast its wizard's spell before its opponent starts.
class CStateMatchOpponentTurnWizardTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchOpponentTurnWizardTT)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // The caster's side gives the window up: the next Step closes it.
    void StopWaiting() { m_iTimeLeft = 0; }
    int32_t GetTimeLeft() const { return m_iTimeLeft; }
    // The controller kind of the team allowed to cast (-1 none).
    int32_t GetCasterKind() const { return m_iCasterKind; }

private:
    void CloseWindow();

    int32_t m_iCasterKind = -1;
    int32_t m_iTimeLeft = 0;
};

// A wizard's spell is being cast: both sides wait, and no turnover is
// caused until the spell is over.
class CStateMatchWizardUseSpellTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchWizardUseSpellTT)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // Called by the wizard when its spell is over.
    void SpellDone();
    bool IsSpellDone() const { return m_bSpellDone; }
    bool IsInOpponentWindow() const { return m_bInOpponentWindow; }

private:
    // Pops this state once the spell is done, both sides wait and every
    // character has settled.
    void LeaveWhenSettled();

    bool m_bSpellDone = false;
    bool m_bInOpponentWindow = false;
    bool m_bLeft = false;
};

class CStateMatchGameplayRT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchGameplayRT)
};

} // namespace KR
