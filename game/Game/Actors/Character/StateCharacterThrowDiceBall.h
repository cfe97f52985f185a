#pragma once
// The ball's dice kinds: the catch, the pass, the pick-up and the plain
// agility roll of a thrower with SafeThrow. Each settles its roll only; the
// state that pushed it reads the kept die's raw value
// (KR::CRollRequest::TakeResult) and applies the subject's own test
// (CatchTest, EvaluatePass, PickUpTest; SafeThrow: the agility target), whose
// computations live in ActorCharacterBallRules.cpp.
//
// Entry: set the rules subject, then PushStateThrowDiceCatchBall,
// ...LaunchBall, ...PickBall or ...SafeThrow (immediate pushes).

#include <cstdint>
#include <string>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

// The mark of a pick-up action state whose ball comes to the character as a
// catch (a pass or a bounce ending on its cell): the pick-up action derives
// from it, and the pick-up roll and the pick-up modifiers read it.
struct SPickBallCatchMark {
    bool m_bArrivesAsCatch = false;
};

// Shared body of the catch and the pick-up (no class descriptor of its own:
// both kinds' descriptors have the dice-throw base as parent).
class CStateCharacterThrowDiceBallCatchKind : public CStateCharacterThrowDice {
public:
    CStateCharacterThrowDiceBallCatchKind();
    // The first successful die, else the first.
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 2; }
    // The kept die's face (older rules: with ExtraArm).
    void Announce() override;

protected:
    // One draw of the team's percentage die (the forced value instead when
    // not negative), older rules' ExtraArm, added and announced.
    void ThrowWithForcing(float forced);
    // The face of the value and, under rules up to 1.0.1.7, the ExtraArm
    // face added to it (its use recorded) as the skill modifier.
    void AnnounceWithExtraArm(float value);
};

// The catch of a pass, hand-off, kick-off or bounce, and the interceptor's roll.
class CStateCharacterThrowDiceCatchBall : public CStateCharacterThrowDiceBallCatchKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceCatchBall)
public:
    void Enter(Sdk::CState* previous) override;
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    int GetRerollSkill() override { return 6; }
    EDiceKind GetKind() const override { return DICE_CATCHBALL; }
};

// The thrower's pass roll: waits for the optional-skills answers.
class CStateCharacterThrowDiceLaunchBall : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceLaunchBall)
public:
    CStateCharacterThrowDiceLaunchBall();
    static bool IsTypeOf(const Sdk::CState* state);
    static CStateCharacterThrowDiceLaunchBall* Cast(Sdk::CState* state);
    void Enter(Sdk::CState* previous) override;
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override;
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    bool WaitsForOptionalSkills() override { return true; }
    bool IsOptionalSkillQuestionEnabled() override;
    void GetDetailText(std::string& out, CActorCharacter* character) override;
    int GetRerollSkill() override { return 47; }
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_LAUNCHBALL; }
    // The pass class of a die's raw value (0 accurate, 1 inaccurate, 2 fumble).
    int GetPassClass(int index);
};

// Picking the ball up from the character's cell (a catch when the ball
// comes to it).
class CStateCharacterThrowDicePickBall : public CStateCharacterThrowDiceBallCatchKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDicePickBall)
public:
    static bool IsTypeOf(const Sdk::CState* state);
    static CStateCharacterThrowDicePickBall* Cast(Sdk::CState* state);
    void Enter(Sdk::CState* previous) override;
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    int GetRerollSkill() override;
    EDiceKind GetKind() const override { return DICE_PICKBALL; }

    // The pick-up counts as a catch (name, re-roll skill and modifiers).
    bool m_bCountsAsCatch = false;
    // Entered from a pick-up action state.
    bool m_bFromPickBallAction = false;
};

// SafeThrow: the thrower's raw die against its agility target.
class CStateCharacterThrowDiceSafeThrow : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceSafeThrow)
public:
    void Enter(Sdk::CState* previous) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 2; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_SAFETHROW; }
};

} // namespace KR
