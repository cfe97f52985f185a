#pragma once
// The pass and the hand-off: the ball carrier's actions that give the ball
// to another character (StateCharacterPass.cpp, StateCharacterHandOff.cpp).
//
// KR::CStateCharacterLaunchBall runs on the thrower's machine and settles,
// in a fixed order, every question and roll a pass raises before the ball
// leaves the hands: the opposing side's pass block (turn-based), SafeThrow,
// the hail-mary question, the interception question and roll, the pass roll
// with the scatter of an inaccurate pass, the receiver's catch roll. Each
// roll is a dice-throw state pushed on the thrower (its rules subject set to
// the character the roll is about); each question is a choice state of a
// player team whose answer comes back as a lockstep command calling one of
// the continuations (OnPassBlockDone, OnHailMaryChoice, OnInterceptorChosen).
// Once everything is settled the ball is launched with the outcome known and
// the state ends when the throwing animation has run.
//
// KR::CStateCharacterHandOff hands the ball to the giver's action target, a
// standing team-mate next to it: the receiver's catch roll only, then both
// play their animations and the ball reaches the receiver on the hand-off's
// key time.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorBall;
class CActorCharacter;
class CCell;

class CStateCharacterLaunchBall : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterLaunchBall)
public:
    // Pass classes (m_iPassResult).
    static constexpr int32_t PASS_NONE = -1;
    static constexpr int32_t PASS_ACCURATE = 0;
    static constexpr int32_t PASS_INACCURATE = 1;
    static constexpr int32_t PASS_FUMBLED = 2;
    // Launch flag bit the pass sets on the ball.
    static constexpr uint32_t kBallLaunchFlag = 4;
    // Height of the flight's end point over an interceptor and a receiver.
    static constexpr float kInterceptorHeight = 3.5f;
    static constexpr float kCatchHeight = 1.5f;
    // Release delay handed to the flight while the animation engine releases
    // the ball ("AnimEngineBehaviors/Pass").
    static constexpr int32_t kAnimEngineReleaseDelay = 99999999;

    CStateCharacterLaunchBall();
    ~CStateCharacterLaunchBall() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // ---- continuations (the answers of the player teams' questions)
    // The opposing side finished its pass-block reaction.
    void OnPassBlockDone();
    // The hail-mary question is answered.
    void OnHailMaryChoice(bool use);
    // The opposing side named its interceptor (null: nobody). True when a
    // roll was pushed or a question asked.
    bool OnInterceptorChosen(CActorCharacter* interceptor);
    // The command layer's names of the continuations.
    void SetInterceptor(CActorCharacter* character) { OnInterceptorChosen(character); }
    void EndPassBlock() { OnPassBlockDone(); }
    void AnswerHailMary(uint8_t use) { OnHailMaryChoice(use != 0); }

    // ---- what tests and the catching side read
    CActorCharacter* GetInterceptor() const { return m_pInterceptor; }
    bool IsPassBlockEnded() const { return m_bPassBlockDone; }
    bool IsPassBlockOffered() const { return m_bPassBlockOffered; }
    bool IsHailMarySettled() const { return m_bHailMarySettled; }
    bool IsInterceptionSettled() const { return m_bInterceptionSettled; }
    bool IsBeyondRange() const { return m_bBeyondRange; }
    bool IsNaturalFumble() const { return m_bNaturalFumble; }
    bool IsLaunched() const { return m_bLaunched; }
    int32_t GetPassResult() const { return m_iPassResult; }
    int32_t GetInterceptionResult() const { return m_iInterceptionResult; }
    int32_t GetCatchResult() const { return m_iCatchResult; }
    int32_t GetSafeThrowResult() const { return m_iSafeThrowResult; }
    uint32_t GetElapsedMs() const { return m_iElapsedMs; }
    const CRollRequest& GetPassRoll() const { return m_PassRoll; }
    const CRollRequest& GetInterceptionRoll() const { return m_InterceptionRoll; }
    const CRollRequest& GetCatchRoll() const { return m_CatchRoll; }
    const CRollRequest& GetSafeThrowRoll() const { return m_SafeThrowRoll; }

    // The scatter direction of a draw index (0..7) as (column, row) steps.
    static void GetScatterStep(int index, int& column, int& row);
    // Three scatter draws of the match generator, each moving the point one
    // cell (2 units) along its direction, each logged as text 1338 (RESULT =
    // index + 1) and announced (KR::CStateMsgMatchDice).
    static void ScatterPoint(float& x, float& y);

private:
    // Reads back the roll that just ended.
    void ReadBackRoll(Sdk::CState* previous);
    // After the interception roll or a SafeThrow: whether the interception stands.
    void SettleInterception();
    // Pushes the next roll or asks the next question (true), false when nothing is left.
    bool NextStep();
    // A continuation's next step: the next roll or question, else the throw.
    void Advance();
    // The hail-mary question's outcome (use: HailMaryPass on, no interception).
    void SettleHailMary(bool use);
    // The interceptor is known (null: nobody); true when its roll was pushed
    // or a later step pushed or asked something.
    bool ChooseInterceptor(CActorCharacter* interceptor);
    // Everything is settled: face the target, the carrier let go, launch.
    void ThrowNow();
    // The ball leaves the hands; true when the launch finished the pass (a fumbled bomb).
    bool Launch();
    void ClearFields();

    uint32_t m_iElapsedMs = 0;
    CActorCharacter* m_pInterceptor = nullptr;
    int32_t m_iPassResult = PASS_NONE;
    int32_t m_iInterceptionResult = -1;
    int32_t m_iCatchResult = -1;
    int32_t m_iSafeThrowResult = -1;
    CRollRequest m_PassRoll;
    CRollRequest m_InterceptionRoll;
    CRollRequest m_CatchRoll;
    CRollRequest m_SafeThrowRoll;
    bool m_bCheckRange = false;
    bool m_bInterceptionSettled = false;
    bool m_bHailMarySettled = false;
    bool m_bFaceTarget = false;
    bool m_bPassBlockOffered = false;
    bool m_bBeyondRange = false;
    bool m_bNaturalFumble = false;
    bool m_bBallGiven = false;
    bool m_bAnimosityChecked = false;
    // Kept beside the Part's fields: the pass block's answer came, and the
    // ball has been launched (the throwing animation runs).
    bool m_bPassBlockDone = false;
    bool m_bLaunched = false;
};

class CStateCharacterHandOff : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterHandOff)
public:
    CStateCharacterHandOff();
    ~CStateCharacterHandOff() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // -1 not rolled, 0 the receiver catches, 1 it fails.
    int32_t GetCatchResult() const { return m_iCatchResult; }
    const CRollRequest& GetCatchRoll() const { return m_CatchRoll; }
    int32_t GetRemainingMs() const { return m_iRemainingMs; }
    // The ball changed hands (the animations run).
    bool IsExchanged() const { return m_iRemainingMs >= 0; }

private:
    void ClearFields();

    int32_t m_iCatchResult = -1;
    CRollRequest m_CatchRoll;
    int32_t m_iRemainingMs = -1;
    bool m_bAnimosityChecked = false;
};

} // namespace KR
