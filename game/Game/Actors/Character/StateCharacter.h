#pragma once
// The character states.
//
// KR::CStateCharacter is the base of every state of a character's machine:
// it gives the character its machine belongs to. A character enters a state
// through one of four forms (immediate or queued, change or push; see the
// state-entry block of KR::CActorCharacter); a state is built by its
// factory (Sdk::CStateMachine::CreateState<T>, null when out of memory) and
// does all its work needing the character in OnInit and Enter. A short state
// (a dice throw, a choice) ends by popping itself; the state below resumes
// in Enter(previous), tests the class of the state that ended and reads its
// outcome from it (the ended state is deleted only after the machine's next
// Step).
//
// The answering states keep the answer they were given (GetAnswer, -1 until
// one came) so that the full states can act on it; the choice states whose
// answer ends them (second multi-block, juggernaut) pop themselves.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/State.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateCharacter : public CState {
    SDK_DECLARE_CLASS(CStateCharacter)
public:
    CStateCharacter();
    ~CStateCharacter() override;
    // The character whose machine holds the state: null before Init, or on
    // the machine of another kind of actor.
    CActorCharacter* GetCharacter() const;
    // The running match is real-time (false outside a match).
    static bool IsRealTimeFlow();
    // The state is of the class of that name or derives from it (a kind test
    // through the class descriptors, for states known here by name only).
    static bool IsKindOfName(const Sdk::CState* state, const char* className);
    // The character's current animation has ended (one without end never
    // ends; no animation counts as ended).
    static bool IsAnimationEnded(const CActorCharacter* character);
    int32_t GetAnswer() const { return m_iAnswer; }
    int GetAnswerCount() const { return m_iAnswers; }

protected:
    void SetAnswer(int32_t answer) { m_iAnswer = answer; ++m_iAnswers; }

private:
    int32_t m_iAnswer = -1;
    int m_iAnswers = 0;
};

// ---------------------------------------------------------------------------
// Idle: the resting state of a character on the pitch or in a dugout zone.
// Its Enter settles the last action (off-pitch zone and the teleport or
// lying state that shows a status, the wait for healing, the tackle zone,
// a pending order); while current it owns the character's tackle zone
// (added by Enter or a later Step, removed by Exit) and plays the standing
// animations.
class CStateCharacterIdle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterIdle)
public:
    static constexpr int32_t kFidgetMinMs = 6000;
    static constexpr int32_t kFidgetMaxMs = 14000;
    static constexpr int32_t kFacingDelayMs = 3000;

    CStateCharacterIdle();
    ~CStateCharacterIdle() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // The character's tackle zone is counted on the cells around it.
    bool HasTackleZone() const { return m_bTackleZone; }
    // Counts the zone (add) or takes it away, once each way.
    void SetTackleZone(bool on);
    int32_t GetFidgetTimer() const { return m_iFidgetTimer; }
    int32_t GetFacingTimer() const { return m_iFacingTimer; }
    bool IsTurning() const { return m_bTurning; }

    // Whether the character may exert a tackle zone now: neither BoneHead nor
    // ReallyStupid switched on, zones not suspended, on the pitch with a team.
    static bool CanExertTackleZone(const CActorCharacter* character);

private:
    void ClearFields();
    // Enter's steps after the common start; false when Enter ends there.
    bool SettleOffPitch(CActorCharacter* character, Sdk::CState* previous);
    void SettleOk(CActorCharacter* character, Sdk::CState* previous);
    void StepLooseBall(CActorCharacter* character);

    bool m_bTurning = false;
    bool m_bStandAnimStarted = false;
    bool m_bBallTried = false;
    bool m_bTackleZone = false;
    int32_t m_iFidgetTimer = 0;
    int32_t m_iFacingTimer = 0;
};

// The character stands or lies in one of its team's off-pitch zones: Enter
// places it at its spot of the zone (StateCharacterOutOfField.cpp).
class CStateCharacterIsOutOfField : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterIsOutOfField)
public:
    void Enter(Sdk::CState* previous) override;
    // The reserves' pose: the character stands.
    bool IsStanding() const { return m_bStanding; }

private:
    bool m_bStanding = false;
    bool m_bTurning = false;
    bool m_bStandAnimStarted = false;
    int32_t m_iFidgetTimer = 0;
};

// The lying states (knocked down, stunned, standing up) are declared in
// StateCharacterLying.h.

// The character is the object of another character's action (blocked,
// fouled, tackled, handed the ball, picked up) or waits until it may act; it
// only keeps still. The acting character's states end it. Pushed by
// KR::EnterWaitAction among others.
class CStateCharacterWaitAction : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitAction)
public:
    // Held by a team-mate: the held animation loops.
    bool Update(int32_t dt) override;
};

// The dice-throw states: StateCharacterThrowDice.h.

// The pass (KR::CStateCharacterLaunchBall) and the hand-off:
// StateCharacterPass.h.

// A blitzer that may not block after its blood-lust roll: its player team is
// asked whether the blitz becomes a plain move; the answer command calls
// Answer, which pops the choice and this state (the order below resumes with
// this state as previous).
class CStateCharacterChangeBlockToMove : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChangeBlockToMove)
public:
    void Enter(Sdk::CState* previous) override;
    // yes (non-zero): no block, pass, hand-off or foul any more this turn;
    // no: under rules later than 2.0.0.6 the blood-lust mark is cleared and
    // the character acts again from the next turn.
    void Answer(uint8_t value);
    bool IsAnswered() const { return GetAnswerCount() > 0; }
};

// A yes/no choice that ends with its answer: stores it and pops the state
// from its owner's machine.
class CStateCharacterChooseAndPop : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseAndPop)
public:
    void Answer(uint8_t value);
};

// The states of blocks, fouls and skill contests are declared by area:
// StateCharacterBlock.h, StateCharacterPush.h, StateCharacterFoul.h,
// StateCharacterChoices.h, StateCharacterThrowDiceSkills.h,
// StateCharacterTraits.h, StateCharacterBallChain.h.

// A passer or hand-off giver whose animosity roll failed waits while its
// team picks another receiver (command 95). StateCharacterWait.cpp.
class CStateCharacterWaitAnimosity : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitAnimosity)
public:
    void Enter(Sdk::CState* previous) override;
    // Once answered, waits for the side's animosity choice to end, then pops.
    bool Step(int32_t dt) override;
    // The receiver answer (null: none): the side's choice is popped, the old
    // partner stops waiting, the new one (unless the action is a pass) waits
    // for the action, and it becomes the action partner and destination.
    void TakeReceiver(CActorCharacter* receiver);
    void ChooseTarget(CActorCharacter* mate) { TakeReceiver(mate); }
    CActorCharacter* GetChosen() const { return m_pChosen; }
    // 3 a pass, 4 a hand-off.
    int32_t GetActionKind() const { return m_iActionKind; }
    void SetActionKind(int32_t kind) { m_iActionKind = kind; }
    bool IsAsked() const { return m_bAsked; }

private:
    CActorCharacter* m_pChosen = nullptr;
    int32_t m_iActionKind = 0;
    bool m_bAsked = false;
};

} // namespace KR
