#pragma once
// The skill and trait dice kinds: the rolls that skills and traits ask for.
// Each settles its roll only; the state that pushed it reads the kept die
// (KR::CRollRequest::TakeResult) and applies the outcome.
//
// Every kind: one die on the percentage scale, drawn from the team's d100;
// the team re-roll and Pro are offered under the engine's conditions, no
// skill re-roll, no optional-skills wait. The rule computations behind the
// targets, modifiers and tests are the subject's (ActorCharacterSkillDice.cpp).

#include <cstdint>
#include <string>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

// Shared body of the skill and trait kinds (no class descriptor of its own:
// each kind's descriptor has the dice-throw base as parent).
class CStateCharacterThrowDiceSkillKind : public CStateCharacterThrowDice {
public:
    // Base entry; unless a Pro throw comes back, offers the team re-roll and Pro.
    void Enter(Sdk::CState* previous) override;
    // The first die that succeeds, else the first.
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }

protected:
    // One draw of the team's percentage die on the kind's scale, added to the list.
    float DrawDie();
    // The face of a value on the kind's scale.
    int FaceOf(float value) { return ConvertValueByKind(GetDiceKind(), value); }
    // A draw announced with its face.
    void FaceThrow();
    // A draw announced with its face in rules above 1.0.1.7, without before.
    void PlainThrowWithFace();
    // A draw announced without a face.
    void PlainThrowNoFace();
    // Announces the face of the die GetResultDieIndex names (onlyNewer: in
    // rules above 1.0.1.7 only, else without a face).
    void AnnounceKeptFace(bool onlyNewer);
    // The die of the highest value (the first of equal values); modified:
    // each die's value with the kind's modifiers.
    uint8_t GetHighestDieIndex(bool modified);
    // Shadowing and tentacles: the subject's value of a die, the die of the
    // highest value (the first of equal values) and the success test (rules
    // up to 1.0.1.7 a 6; up to 1.1.3.3 a value above 5; later the required face).
    using ContestValue = int (CActorCharacter::*)(float) const;
    uint8_t GetHighestContestIndex(ContestValue value);
    bool IsContestSuccess(int index, ContestValue value);
    // The name of a skill as the subject's skills manager gives it.
    std::string GetSubjectSkillName(int32_t skill) const;
    float GetSubjectSkillValue(int32_t skill) const;
};

// FoulAppearance of a block's target: a 2 or better; nothing modifies it.
class CStateCharacterThrowDiceFoulAppearance : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceFoulAppearance)
public:
    static bool IsTypeOf(const Sdk::CState* state);
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { FaceThrow(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(false); }
    EDiceKind GetKind() const override { return DICE_FOULAPPEARANCE; }
};

// Animosity of a passer or a hand-off giver: a 2 or better.
class CStateCharacterThrowDiceAnimosity : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceAnimosity)
public:
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { FaceThrow(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(false); }
    EDiceKind GetKind() const override { return DICE_ANIMOSITY; }
};

// Blood lust of a vampire: a 2 or better; its modifier is 0.
class CStateCharacterThrowDiceRezavLust : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceRezavLust)
public:
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { FaceThrow(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(false); }
    EDiceKind GetKind() const override { return DICE_REZAVLUST; }
};

// BoneHead: the skill's value; the highest die counts. Scenario hook
// ForcingBoneHead makes the die a 6.
class CStateCharacterThrowDiceBoneHead : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceBoneHead)
public:
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override { return GetHighestDieIndex(false); }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_BONEHEAD; }
};

// TakeRoot: the skill's value; the highest die counts.
class CStateCharacterThrowDiceTakeRoot : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceTakeRoot)
public:
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override { return GetHighestDieIndex(false); }
    float GetRequiredValue() override;
    void Throw() override { PlainThrowNoFace(); }
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_TAKEROOT; }
};

// ReallyStupid: a standing team-mate nearby helps.
class CStateCharacterThrowDiceReallyStupid : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceReallyStupid)
public:
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowWithFace(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(true); }
    EDiceKind GetKind() const override { return DICE_REALLYSTUPID; }
};

// WildAnimal: blocking or blitzing helps.
class CStateCharacterThrowDiceWildAnimal : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceWildAnimal)
public:
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowWithFace(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(true); }
    EDiceKind GetKind() const override { return DICE_WILDANIMAL; }
};

// AlwaysHungry of a team-mate thrower: does it try to eat the team-mate?
class CStateCharacterThrowDiceIsHungry : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceIsHungry)
public:
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowNoFace(); }
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_ISHUNGRY; }
};

// AlwaysHungry, second roll: the team-mate escapes on a success.
class CStateCharacterThrowDiceTryToEat : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceTryToEat)
public:
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowNoFace(); }
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_TRYTOEAT; }
};

// Chainsaw of a blocker or a fouler: a success hits, a failure kicks back.
class CStateCharacterThrowDiceChainsaw : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceChainsaw)
public:
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowNoFace(); }
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_CHAINSAW; }
};

// Dauntless of a blocker against its action target.
class CStateCharacterThrowDiceDauntless : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceDauntless)
public:
    void GetRollName(std::string& out) override;
    float GetRequiredValue() override;
    void Throw() override { PlainThrowNoFace(); }
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_DAUNTLESS; }
};

// HypnoticGaze: an agility roll, less one face per opposing tackle zone.
class CStateCharacterThrowDiceHypnoticGaze : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceHypnoticGaze)
public:
    CStateCharacterThrowDiceHypnoticGaze();
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 2; }
    float GetRequiredValue() override;
    void Throw() override { FaceThrow(); }
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceKeptFace(false); }
    EDiceKind GetKind() const override { return DICE_HYPNOTICGAZE; }
};

// Shadowing: the mover (subject) tries to get away from its shadower (the
// subject's shadowing opponent): 2d6 + own MA - shadower's MA, 8 or more.
class CStateCharacterThrowDiceShadowing : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceShadowing)
public:
    static bool IsTypeOf(const Sdk::CState* state);
    // The state as a shadowing roll; null for another class.
    static CStateCharacterThrowDiceShadowing* Cast(Sdk::CState* state);
    bool CanUsePro() override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_SHADOWING; }
};

// Tentacles: the mover (subject) tries to get away from the holder (the
// subject's tentacle holder): 2d6 + own ST - holder's ST, 6 or more.
class CStateCharacterThrowDiceTentacles : public CStateCharacterThrowDiceSkillKind {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceTentacles)
public:
    static bool IsTypeOf(const Sdk::CState* state);
    // The state as a tentacles roll; null for another class.
    static CStateCharacterThrowDiceTentacles* Cast(Sdk::CState* state);
    bool CanUsePro() override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_TENTACLES; }

    // The parts of the last throw (cleared at the start of every throw):
    // the two dice, the subject's and the holder's strength points.
    int8_t m_iDie1 = 0;
    int8_t m_iDie2 = 0;
    int8_t m_iOwnStrength = 0;
    int8_t m_iOtherStrength = 0;

private:
    // The log entry of the throw from the four parts (withSpace: the
    // throw's DETAIL form; false: the re-announcement's).
    void LogParts(bool withSpace);
};

// The Chainsaw target: a 2 (U + 0.1 in rules up to 1.0.1.7).
float GetChainsawTarget();

} // namespace KR
