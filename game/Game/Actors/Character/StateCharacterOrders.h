#pragma once
// The order states of a character: the start of a move order (action on
// move) and of an order on a target (action on target), and the least forms
// of the action states an order posts that later work fills in.
//
// Action kinds of an order (KR::CActorCharacter::GetCurrentActionKind):
// 0 none, 1 go next to a team-mate, 2 block, 3 throw a team-mate (the
// pick-up, CStateCharacterPickCharacter), 4 the team-mate in the thrower's
// hands is thrown (CStateCharacterLaunchCharacter, entered by the pick-up or
// the throw order, never posted by an order), 5 pass, 7 hand-off, 8 foul,
// 9 ball-and-chain push, 10 hypnotic gaze.

#include <cstdint>
#include <memory>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

enum EActionKind : int32_t {
    ACTION_NONE = 0,
    ACTION_GO_NEXT_TO_MATE = 1,
    ACTION_BLOCK = 2,
    ACTION_THROW_TEAM_MATE = 3,
    ACTION_TEAM_MATE_IN_FLIGHT = 4,
    ACTION_PASS = 5,
    ACTION_HAND_OFF = 7,
    ACTION_FOUL = 8,
    ACTION_BALL_AND_CHAIN_PUSH = 9,
    ACTION_HYPNOTIC_GAZE = 10,
};

// Per-turn action flags of a character (bits).
enum EActionFlag : uint32_t {
    ACTION_FLAG_BLOCK = 2,
    ACTION_FLAG_NO_BLITZ = 4,
    ACTION_FLAG_PASS = 8,
    ACTION_FLAG_HAND_OFF = 16,
    ACTION_FLAG_FOUL = 32,
};

// ---------------------------------------------------------------------------
// Action on move: the checks before any action (blood lust, the skills that
// may cost the action, standing up), then the move.
class CStateCharacterActionOnMove : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterActionOnMove)
};

class CStateCharacterActionOnMoveTT : public CStateCharacterActionOnMove {
    SDK_DECLARE_CLASS(CStateCharacterActionOnMoveTT)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStateCharacterActionOnMoveRT : public CStateCharacterActionOnMove {
    SDK_DECLARE_CLASS(CStateCharacterActionOnMoveRT)
public:
    void Enter(Sdk::CState* previous) override;
};

// ---------------------------------------------------------------------------
// Action on target: the pre-action checks, the approach (a move pushed over
// it), then the choice and launch of the action state. It stays under the
// move, the throws, the choices and the action state it posts.
class CStateCharacterActionOnTarget : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterActionOnTarget)
public:
    CStateCharacterActionOnTarget();
    ~CStateCharacterActionOnTarget() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // The rule tests of the flow.
    virtual bool CanPassNow(CActorCharacter* target) = 0;
    virtual bool CanHandOffNow(CActorCharacter* target) = 0;
    virtual bool CanThrowTeamMateNow(CActorCharacter* target) = 0;
    virtual bool CanBlockNow(CActorCharacter* target) = 0;
    virtual bool CanFoulNow(CActorCharacter* target) = 0;
    virtual bool CanPushWithBallAndChainNow(CActorCharacter* target) = 0;

    bool IsNextToTarget() const { return m_bNextToTarget; }
    bool IsLaunched() const { return m_bLaunched; }
    bool IsWaitingSecond() const { return m_bWaitSecond; }
    CActorCharacter* GetSecondTarget() const { return m_pSecondTarget; }
    CActorCharacter* GetDumpOffCharacter() const { return m_pDumpOffCharacter; }
    CRollRequest* GetFoulAppearanceRequest() const { return m_pFoulAppearance.get(); }
    bool IsTurning() const { return m_bTurning; }
    bool IsTargetTurning() const { return m_bTargetTurning; }
    bool IsWaitingTargetMove() const { return m_bWaitTargetMove; }
    bool IsFirstPrepared() const { return m_bFirstPrepared; }

protected:
    // Chooses and launches the action against target (or only approaches).
    void Launch(CActorCharacter* target);
    // The target is about to be blocked or gazed (waitAction: it pushes the
    // wait state when it is not moving). A blocked ball carrier that can
    // dump off the ball is asked to pass first (turn-based flow).
    void PrepareTarget(CActorCharacter* target, bool waitAction);
    // Posts the action state of the character's action kind (false: none).
    bool PostActionState(CActorCharacter* character, CActorCharacter* target);
    // The target of the current step: the pending second target of a
    // multiple block once the first is prepared, else the action target.
    CActorCharacter* GetCurrentStepTarget(CActorCharacter* character) const;
    // The character may pass to the target: a possible turn-based hand-off
    // excludes the pass; then CanPassTo, or busy with the ball and no pass yet.
    bool CanPassAtLaunch(CActorCharacter* target);
    // The order pops itself (posted: safe from inside any handler).
    void PostOwnPop();
    void ClearFields();

    bool m_bNextToTarget = false;
    bool m_bLaunched = false;
    bool m_bTurning = false;
    bool m_bTargetTurning = false;
    bool m_bWaitTargetMove = false;
    bool m_bMultiBlock = false;
    bool m_bFirstPrepared = false;
    bool m_bSecondAsked = false;
    bool m_bWaitSecond = false;
    CActorCharacter* m_pDumpOffCharacter = nullptr;
    CActorCharacter* m_pSecondTarget = nullptr;
    bool m_bStandUpFirst = false;
    bool m_bBallPauseSent = false;
    // Created by OnInit (not needed), freed by Release.
    std::unique_ptr<CRollRequest> m_pFoulAppearance;
    bool m_bFoulAppearanceDone = false;
};

class CStateCharacterActionOnTargetTT : public CStateCharacterActionOnTarget {
    SDK_DECLARE_CLASS(CStateCharacterActionOnTargetTT)
public:
    void Enter(Sdk::CState* previous) override;
    bool CanPassNow(CActorCharacter* target) override;
    bool CanHandOffNow(CActorCharacter* target) override;
    bool CanThrowTeamMateNow(CActorCharacter* target) override;
    bool CanBlockNow(CActorCharacter* target) override;
    bool CanFoulNow(CActorCharacter* target) override;
    bool CanPushWithBallAndChainNow(CActorCharacter* target) override;
};

class CStateCharacterActionOnTargetRT : public CStateCharacterActionOnTarget {
    SDK_DECLARE_CLASS(CStateCharacterActionOnTargetRT)
public:
    bool CanPassNow(CActorCharacter* target) override;
    bool CanHandOffNow(CActorCharacter* target) override;
    bool CanThrowTeamMateNow(CActorCharacter* target) override;
    bool CanBlockNow(CActorCharacter* target) override;
    bool CanFoulNow(CActorCharacter* target) override;
    bool CanPushWithBallAndChainNow(CActorCharacter* target) override;
};

// ---------------------------------------------------------------------------
// Least forms of the action states an order posts whose rules come later:
// each logs nothing of its own, and on Enter posts the end of the order (its
// own pop, then the pop of the order below it), so that the character comes
// back to its resting state.
class CStateCharacterPendingAction : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterPendingAction)
public:
    void Enter(Sdk::CState* previous) override;
};

#define KR_DECLARE_PENDING_ACTION_STATE(Class, Base) \
    class Class : public Base {                      \
        SDK_DECLARE_CLASS(Class)                     \
    };


} // namespace KR
