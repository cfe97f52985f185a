#pragma once
// The negative traits (lost control, animosity), blood lust and the bite,
// the hypnotic gaze, and the tentacles and shadowing contests.
//
// Each state asks its rolls through KR::CRollRequest records (see the head
// of StateCharacterThrowDice.h), reads the kept die when the throw pops and
// pops itself once it has applied the outcome:
//   SkillsLostControl  BoneHead, TakeRoot, WildAnimal, ReallyStupid in that
//                      order; the first trait rolled decides.
//   Animosity          a 1 switches Animosity on (the pass and the hand-off
//                      read the switch).
//   RezavLust          the blood-lust roll at the start of a vampire's action
//                      and, at its end, the question which thrall it bites
//                      (TakeVictim, command 89); no thrall: "VampireDidntFeed".
//   BiteCharacter      the vampire bites the waiting thrall (injury roll).
//   HypnoticGaze       a success suspends the victim's tackle zones until it
//                      acts again.
//   UseTentacles,      the contest of a mover leaving a square next to an
//   Shadowing          opponent that uses the skill on it; the contest runs on
//                      the user's machine and pops the mover's choice state.

#include <cstdint>
#include <memory>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;

// The traits that can cost a player its action, rolled before the action.
class CStateCharacterSkillsLostControl : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterSkillsLostControl)
public:
    // The four traits in their rolling order.
    enum ETrait { TRAIT_BONE_HEAD, TRAIT_TAKE_ROOT, TRAIT_WILD_ANIMAL, TRAIT_REALLY_STUPID, TRAIT_COUNT };
    static int32_t GetTraitSkill(int trait);

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    // The kept die of a trait's roll (-1 until rolled).
    float GetDie(int trait) const { return trait >= 0 && trait < TRAIT_COUNT ? m_afDice[trait] : -1.0f; }

private:
    CRollRequest* GetRoll(int trait) const;
    // The first trait with a die decides; the others are ignored.
    void Decide(CActorCharacter* character);
    void LoseControl(CActorCharacter* character, int trait, bool asBoneHead);
    void PopSelf();

    std::unique_ptr<CRollRequest> m_pBoneHeadRoll;
    std::unique_ptr<CRollRequest> m_pTakeRootRoll;
    std::unique_ptr<CRollRequest> m_pWildAnimalRoll;
    std::unique_ptr<CRollRequest> m_pReallyStupidRoll;
    float m_afDice[TRAIT_COUNT] = {-1.0f, -1.0f, -1.0f, -1.0f};
};

// The animosity roll of a passer or a hand-off giver.
class CStateCharacterAnimosity : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterAnimosity)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

private:
    std::unique_ptr<CRollRequest> m_pAnimosityRoll;
};

// Blood lust of a vampire: the roll when its action starts; at the end of an
// action in blood lust, the bite of a thrall or the failure to feed.
class CStateCharacterRezavLust : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterRezavLust)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // The answer of the vampire's side (command 89): the thrall to bite, or
    // null (the vampire does not feed). A victim that is not a team-mate
    // standing next to the vampire is refused and logged (false; the state
    // keeps waiting).
    bool TakeVictim(CActorCharacter* victim);
    // The command layer's name of the answer.
    void ChooseVictim(CActorCharacter* victim) { TakeVictim(victim); }
    // -1 no roll yet, 1 failed (blood lust), 0 passed.
    int32_t GetResult() const { return m_iRezavLustResult; }
    CActorCharacter* GetChosen() const { return m_pChosen; }
    bool IsWaitingForVictim() const { return m_bWaitingForVictim; }
    // The victim may be bitten by that vampire: a team-mate of it on a cell
    // next to the vampire's (thralls are the player type 97).
    static bool IsThrallNextTo(const CActorCharacter* vampire, const CActorCharacter* victim);

private:
    void PopSelf();
    void ClearFields();

    std::unique_ptr<CRollRequest> m_pRezavLustRoll;
    int32_t m_iRezavLustResult = -1;
    CActorCharacter* m_pSavedTarget = nullptr;
    CActorCharacter* m_pChosen = nullptr;
    bool m_bFromIdle = false;
    bool m_bWaitingForVictim = false;
    bool m_bVictimTaken = false;
};

// The vampire bites the thrall it chose (its action target, waiting).
class CStateCharacterBiteCharacter : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterBiteCharacter)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;

    int32_t GetBiteClock() const { return m_iBiteClock; }

private:
    void PushInjuryRoll(CActorCharacter* vampire, CActorCharacter* victim);
    void Finish(CActorCharacter* victim);
    void ClearFields();

    std::unique_ptr<CRollRequest> m_pInjuryRoll;
    bool m_bVampireTurning = false;
    bool m_bVictimTurning = false;
    bool m_bAnimationsStarted = false;
    int32_t m_iBiteClock = -1;
};

// The hypnotic gaze of a character on its action target.
class CStateCharacterHypnoticGaze : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterHypnoticGaze)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    // 0 success, 1 failure, -1 not rolled.
    int32_t GetResult() const { return m_iGazeResult; }

private:
    void PopBoth(CActorCharacter* victim);

    std::unique_ptr<CRollRequest> m_pGazeRoll;
    int32_t m_iGazeResult = -1;
};

// The contest of a mover and the opponent that uses Tentacles or Shadowing
// on it (the state runs on the user, whose action target is the mover).
class CStateCharacterSkillContest : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterSkillContest)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    int32_t GetUserValue() const { return m_iUserValue; }
    int32_t GetMoverValue() const { return m_iMoverValue; }
    // -1 not decided, 1 the mover is caught (held or followed), 0 it got away.
    int32_t GetCaught() const { return m_iCaught; }

protected:
    // The kind's parts.
    virtual bool IsShadowing() const = 0;
    virtual bool PushThrow(CActorCharacter* user) = 0;
    // The throw's value of a die for its subject.
    virtual int32_t GetContestValue(CActorCharacter* subject, float die) const = 0;
    virtual void LinkMover(CActorCharacter* mover, CActorCharacter* user) const = 0;
    virtual void ApplyOutcome(CActorCharacter* user, CActorCharacter* mover, bool caught) = 0;

    bool Decide() const;
    void WriteLog(CActorCharacter* user, CActorCharacter* mover, bool caught) const;
    void Finish(CActorCharacter* user, CActorCharacter* mover);

    std::unique_ptr<CRollRequest> m_pUserRoll;
    std::unique_ptr<CRollRequest> m_pMoverRoll;
    int32_t m_iUserValue = 0;
    int32_t m_iMoverValue = 0;
    // The display value (face) of the required value of the mover's throw.
    int32_t m_iRequired = 0;
    int32_t m_iCaught = -1;
    bool m_bFinished = false;
};

class CStateCharacterUseTentacles : public CStateCharacterSkillContest {
    SDK_DECLARE_CLASS(CStateCharacterUseTentacles)
public:
    void Exit(Sdk::CState* next) override;

protected:
    bool IsShadowing() const override { return false; }
    bool PushThrow(CActorCharacter* user) override;
    int32_t GetContestValue(CActorCharacter* subject, float die) const override;
    void LinkMover(CActorCharacter* mover, CActorCharacter* user) const override;
    void ApplyOutcome(CActorCharacter* user, CActorCharacter* mover, bool caught) override;
};

class CStateCharacterShadowing : public CStateCharacterSkillContest {
    SDK_DECLARE_CLASS(CStateCharacterShadowing)
public:
    void Exit(Sdk::CState* next) override;

protected:
    bool IsShadowing() const override { return true; }
    bool PushThrow(CActorCharacter* user) override;
    int32_t GetContestValue(CActorCharacter* subject, float die) const override;
    void LinkMover(CActorCharacter* mover, CActorCharacter* user) const override;
    void ApplyOutcome(CActorCharacter* user, CActorCharacter* mover, bool caught) override;

private:
    // The mover (the outcome clears the shadower's action target).
    CActorCharacter* m_pShadowedMover = nullptr;
};

} // namespace KR
