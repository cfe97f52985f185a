#pragma once
// The dice engine of the characters: every roll of a match is a dice-throw
// state pushed on a character's machine.
//
// How an action state asks for a roll and reads it back:
//
//   // OnInit: the roll is wanted.
//   m_dodge.Want();
//   // Enter(previous): read what came back, then ask for the next roll.
//   if (m_dodge.TakeResult(previous)) m_iDodge = mover->DodgeTest(m_dodge.m_fValue, self);
//   if (m_dodge.IsToRoll()) {
//       self->SetRulesSubject(mover);     // the character the roll is about
//       m_dodge.MarkAsked();
//       self->PushStateThrowDiceDodge();  // pops itself when settled
//       return;
//   }
//
// The throw state draws (or takes the value a scenario hook forces), writes
// the match-log entry, announces KR::CStateMsgMatchDice, offers the re-rolls
// the rules allow (skill, team, Leader, Pro, free), asks the side's
// controller where a coach decides, and pops. The state below then gets
// Enter(previous = the throw) and reads GetResultDieIndex()/GetDieValue()
// (CRollRequest::TakeResult does it) before the throw is deleted.
//
// Values are on the percentage scale: one die face is worth U (16.667 in
// rules above 1.0.1.7, else 16.666666); a natural 1 is a value not above U,
// a natural 6 a value not below the top (100; 5U + 1 in old rules).
//
// Decisions reach a waiting roll as lockstep commands: 19 SelectResult(die),
// 20 AcceptReroll(false) (team re-roll), 21 AcceptReroll(true) (Pro),
// 22 DeclineReroll(), 92 OnOptionalSkillsAnswered(team index).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Match/Dice.h"

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorPlayerTeam;
class CActorTeam;
class CCell;

// One roll an action state needs. The value is -1 when no roll is needed,
// else the kept die once thrown; "wanted" is a flag of its own, so that a
// thrown value of exactly 0 is a result like any other (the roll is never
// asked again for it).
struct CRollRequest {
    float m_fValue = -1.0f;
    // The roll is to be thrown (set by Want, cleared when a result is taken).
    bool m_bWanted = false;
    // The roll was asked for and its throw is on the stack.
    bool m_bRolling = false;

    // Not needed (value -1, neither wanted nor asked).
    void Reset() { m_fValue = -1.0f; m_bWanted = false; m_bRolling = false; }
    // To be rolled: value 0, wanted.
    void Want() { m_fValue = 0.0f; m_bWanted = true; m_bRolling = false; }
    bool IsToRoll() const { return m_bWanted && !m_bRolling; }
    bool IsAsked() const { return m_bRolling; }
    // A value was thrown for it.
    bool HasResult() const { return !m_bWanted && !m_bRolling && m_fValue >= 0.0f; }
    void MarkAsked() { m_bRolling = true; }
    // When asked and previous is a dice throw: takes the kept die's raw value,
    // clears the flags and answers true. Anything else: false, nothing changed.
    bool TakeResult(const Sdk::CState* previous);
};

// The 30 dice kinds, as the class names and the log know them.
enum EDiceKind : int {
    DICE_ANIMOSITY,
    DICE_ARMOR,
    DICE_BLOCK,
    DICE_REZAVLUST,
    DICE_BONEHEAD,
    DICE_CASUALTIES,
    DICE_CATCHBALL,
    DICE_CHAINSAW,
    DICE_DAUNTLESS,
    DICE_DODGE,
    DICE_FOULAPPEARANCE,
    DICE_HYPNOTICGAZE,
    DICE_INJURY,
    DICE_ISHUNGRY,
    DICE_JUMPUP,
    DICE_LAND,
    DICE_LAUNCHBALL,
    DICE_LAUNCHCHARACTER,
    DICE_LEAP,
    DICE_PICKBALL,
    DICE_PRO,
    DICE_REALLYSTUPID,
    DICE_SAFETHROW,
    DICE_SHADOWING,
    DICE_STANDUP,
    DICE_TAKEROOT,
    DICE_TENTACLES,
    DICE_TRIPUP,
    DICE_TRYTOEAT,
    DICE_WILDANIMAL,
    DICE_KIND_COUNT
};

// Base of every dice-throw state (abstract: each kind supplies the pure
// operations).
class CStateCharacterThrowDice : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterThrowDice)
public:
    // "none" of a face argument of AnnounceResult.
    static constexpr int kNoFace = -1;
    static constexpr size_t kMaxDice = 3;

    CStateCharacterThrowDice();
    ~CStateCharacterThrowDice() override;

    // ---- state operations
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // ---- decisions (lockstep commands 19 to 22 and 92)
    // Closes a pending re-roll question and keeps that die.
    virtual void SelectResult(int index);
    // Takes the re-roll a controller chose: Pro (true) or the team re-roll.
    virtual void AcceptReroll(bool withPro);
    // Closes a pending re-roll question and hands the die choice on.
    virtual void DeclineReroll();
    // A side answered the optional-skills question (0 or 1, once each).
    void OnOptionalSkillsAnswered(int teamIndex);
    // Command-layer names of the same operations.
    void ChooseResult(uint8_t index) { SelectResult(index); }
    void FinishOptionalSkills(uint8_t teamIndex) { OnOptionalSkillsAnswered(teamIndex); }

    // ---- the kind's operations
    virtual bool CanUsePro();
    float GetRequiredResult() { return GetRequiredValue(); }
    // The modifier sum on the percentage scale (false: none). detail is the
    // detail selector (a skill modifier); text, when given, gets the detail text.
    virtual bool GetModifiers(float& sum, int detail, std::string* text);
    virtual void GetRollName(std::string& out) = 0;
    virtual uint8_t GetResultDieIndex() = 0;
    // Display kind of the values: 4 a die face, 2 an agility die, 3 the
    // two-dice chance of the armour.
    virtual int GetDiceKind() = 0;
    virtual float GetRequiredValue() = 0;
    virtual void Throw() = 0;
    virtual bool IsSuccess(int index) = 0;
    virtual bool WaitsForOptionalSkills() { return false; }
    virtual bool IsOptionalSkillQuestionEnabled() { return false; }
    virtual void GetDetailText(std::string& out, CActorCharacter* /*character*/) { out.clear(); }
    virtual int GetRerollSkill() { return -1; }
    virtual bool IsTeamRerollAllowed() { return true; }
    virtual bool IsProAllowed() { return true; }
    virtual bool HasFreeReroll() { return false; }
    virtual void Announce() { AnnounceResult(kNoFace, kNoFace, 0, 0); }
    virtual EDiceKind GetKind() const = 0;

    // ---- the chain
    void FinishWithResult(int index);
    void OfferReroll(int skill, bool teamAllowed, bool proAllowed, bool freeReroll);
    void Reroll(bool finish, bool spend);
    bool UseLeaderReroll();
    bool CanUseTeamReroll();
    bool CanOfferReroll() { return CanUseTeamReroll() || CanUsePro(); }
    // True when the Loner test failed (the re-roll is lost).
    bool RollLoner();
    // Spends one of the team's re-rolls for the subject and logs it (kind 8, text 42).
    void SpendTeamReroll();
    bool ResumeAfterPro(Sdk::CState* previous);

    // ---- dice
    void ClearDice() { m_vDice.clear(); }
    void AddDie(float value);
    size_t GetDiceCount() const { return m_vDice.size(); }
    // 0 for an empty list; an index past the end reads the last die.
    float GetDieValue(int index, bool withModifiers);
    void ClearSkillModifiers() { m_mapSkillModifiers.clear(); }
    // The log entry and KR::CStateMsgMatchDice (faces -1: none).
    void AnnounceResult(int firstFace, int secondFace, int skillModifier, int extraModifier);

    // ---- outcome and parties
    uint8_t m_uResultDie = 0;
    const std::vector<float>& GetDice() const { return m_vDice; }
    CActorCharacter* GetSubject() const { return m_pSubject; }
    CActorTeam* GetTeam() const { return m_pTeam; }
    bool IsFinished() const { return m_bFinished; }
    bool IsRerolled() const { return m_bRerolled; }
    bool IsProUsed() const { return m_bProUsed; }
    bool IsRerollUsed() const { return m_bRerollUsed; }
    bool HasNaturalFaces() const { return m_bNaturalFaces; }
    const std::map<int, int>& GetSkillModifiers() const { return m_mapSkillModifiers; }

    // ---- scale helpers (rules version aware)
    static float GetFaceUnit();
    static float GetTopValue();
    static bool IsNaturalOne(float value);
    static bool IsNaturalSix(float value);
    // ConvertValueByKind: 1 strength grade, 2 and 4 a die face, 3 a two-dice
    // total (armour chance table).
    static int ConvertValueByKind(int kind, float value);
    // The team's die of that many faces (6, 8 or 100); {1, 6} without a team.
    static SDie GetTeamDie(const CActorTeam* team, int faces);

protected:
    // The owner (the character whose machine runs the roll).
    CActorCharacter* GetOwnerCharacter() const { return GetCharacter(); }
    bool IsRealTimeFlow() const;
    // A scenario hook is on.
    static bool IsHookActive(int hook);
    // Asks the subject's (or another team's) controller.
    void AskReRollSingle(CActorTeam* team);
    void AskReRollBlock(CActorTeam* team);
    void AskOptionalSkills(CActorTeam* team);
    // Pops a pending re-roll question of either controller (team 0 first).
    void CloseRerollQuestion();
    // The team that chooses the block die (the block kind overrides).
    virtual CActorTeam* GetBlockChooserTeam() { return m_pTeam; }
    void PushProThrow();
    void PlayRerollCue();

    std::vector<float> m_vDice;
    CActorTeam* m_pTeam = nullptr;
    CActorCharacter* m_pSubject = nullptr;
    bool m_bKeepBallHold = false;
    bool m_bProUsed = false;
    bool m_bRerollUsed = false;
    bool m_bNaturalFaces = false;
    std::map<int, int> m_mapSkillModifiers;
    bool m_bFinished = false;
    bool m_abAnswered[2] = {false, false};
    bool m_abAsked[2] = {false, false};
    bool m_bRerolled = false;
    bool m_bThrown = false;
    bool m_bOffered = false;
};

// ---- the kinds of this engine ---------------------------------------------

// A Pro re-roll (skill 50) of the roll below it: one die against the Pro
// value; a team re-roll may follow, Pro never.
class CStateCharacterThrowDicePro : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDicePro)
public:
    void Enter(Sdk::CState* previous) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    bool IsProAllowed() override { return false; }
    EDiceKind GetKind() const override { return DICE_PRO; }
};

// The dodge of the subject (the mover) pushed on the tackler (the owner).
class CStateCharacterThrowDiceDodge : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceDodge)
public:
    CStateCharacterThrowDiceDodge();
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 2; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    int GetRerollSkill() override;
    EDiceKind GetKind() const override { return DICE_DODGE; }
    // Pushes the diving-tackle question when a diver may come; true then.
    bool OfferDivingTackle();

    CActorCharacter* m_pDivingTackler = nullptr;
    bool m_bDivingTackleDone = false;
    bool m_bDivingTacklePending = false;
};

// Fields shared by the armour and injury rolls (set in Enter from the state below).
struct SArmourInjuryFlags {
    bool m_bFoul = false;
    bool m_bBlock = false;
    bool m_bPilingOn = false;
    bool m_bMightyBlowUsed = false;
    bool m_bPilingOnReroll = false;
    uint8_t m_uFirstDie = 0;
    uint8_t m_uSecondDie = 0;
    int32_t m_iSkillModifier = 0;
};

class CStateCharacterThrowDiceArmor : public CStateCharacterThrowDice, public SArmourInjuryFlags {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceArmor)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 3; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    bool IsTeamRerollAllowed() override { return false; }
    bool IsProAllowed() override { return false; }
    bool HasFreeReroll() override { return m_bPilingOnReroll; }
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_ARMOR; }

    bool m_bMightyBlowKept = false;
    int32_t m_iFoulAssists = 0;
};

class CStateCharacterThrowDiceInjury : public CStateCharacterThrowDice, public SArmourInjuryFlags {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceInjury)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override;
    bool IsSuccess(int index) override;
    bool IsTeamRerollAllowed() override { return false; }
    bool IsProAllowed() override { return false; }
    bool HasFreeReroll() override { return m_bPilingOnReroll; }
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_INJURY; }
};

class CStateCharacterThrowDiceCasualties : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceCasualties)
public:
    void Enter(Sdk::CState* previous) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override;
    bool IsSuccess(int index) override;
    bool IsTeamRerollAllowed() override { return false; }
    bool IsProAllowed() override { return false; }
    EDiceKind GetKind() const override { return DICE_CASUALTIES; }
};

// The movement kinds: one die against a target; the pushing state applies
// the character's test to the kept raw value.
class CStateCharacterThrowDiceMovement : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceMovement)
public:
    void Enter(Sdk::CState* previous) override;
    uint8_t GetResultDieIndex() override;
    void Throw() override;
    void Announce() override;

protected:
    // The face of the kept die (older rules: none).
    void AnnounceFace(int index);
};

class CStateCharacterThrowDiceLeap : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceLeap)
public:
    CStateCharacterThrowDiceLeap();
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_LEAP; }
};

class CStateCharacterThrowDiceLand : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceLand)
public:
    CStateCharacterThrowDiceLand();
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_LAND; }
};

class CStateCharacterThrowDiceJumpUp : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceJumpUp)
public:
    CStateCharacterThrowDiceJumpUp();
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 2; }
    float GetRequiredValue() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_JUMPUP; }
};

class CStateCharacterThrowDiceStandUp : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceStandUp)
public:
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    void Announce() override { AnnounceResult(kNoFace, kNoFace, 0, 0); }
    EDiceKind GetKind() const override { return DICE_STANDUP; }
};

// One going-for-it square: 2+ (3+ in a Blizzard); SureFeet re-rolls.
class CStateCharacterThrowDiceTripUp : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceTripUp)
public:
    void Enter(Sdk::CState* previous) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    void Throw() override;
    bool IsSuccess(int index) override;
    int GetRerollSkill() override { return 60; }
    EDiceKind GetKind() const override { return DICE_TRIPUP; }
};

// The throw of a team-mate; waits for the optional-skills answers.
class CStateCharacterThrowDiceLaunchCharacter : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceLaunchCharacter)
public:
    CStateCharacterThrowDiceLaunchCharacter();
    void Enter(Sdk::CState* previous) override;
    bool GetModifiers(float& sum, int detail, std::string* text) override;
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 2; }
    float GetRequiredValue() override;
    bool IsSuccess(int index) override;
    bool WaitsForOptionalSkills() override { return true; }
    bool IsOptionalSkillQuestionEnabled() override;
    void GetDetailText(std::string& out, CActorCharacter* character) override;
    int GetRerollSkill() override { return 47; }
    EDiceKind GetKind() const override { return DICE_LAUNCHCHARACTER; }
};

// Trip-up target: face 2 (face 3 in a Blizzard); true when the raw value reaches it.
float GetTripUpTarget();
bool TestTripUp(float value);
// The stand-up target: the match's "StandUpProbability" (+0.1 in old rules).
float GetStandUpTarget();

} // namespace KR
