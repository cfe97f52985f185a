#pragma once
// The foul action, the real-time fight and the multiple-block choices.
//
// The foul (KR::CStateCharacterFoulsAction, TT and RT forms) lives on the
// fouler's machine above its order on the target. It never rolls itself: it
// asks for the chainsaw, armour and injury rolls of both characters through
// KR::CRollRequest records, in a fixed order, and reads each result when its
// Enter runs again with the finished throw as previous. Once no roll is left
// the injury is applied, the foul animations play, the foul is announced
// (KR::CStateMsgFouledCharacter) and the turn-based referee looks at the
// dice: a double on the armour roll (unless Sneaky Git and the armour held)
// or on the injury roll sends the fouler off, unless its side bribes the
// referee. Step ends the foul once the animation time is over.
//
// The real-time fight (KR::CStateCharacterFightAction) holds two engaged
// characters for a time computed from the weaker side's characteristics;
// the block below it resolves the fight when it pops.
//
// The multiple-block choices ask the attacker's side whether Multiple Block
// is used and against which second opponent, and whether the second block
// is made; their answers travel as lockstep commands 52 and 53.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

class CActorCharacter;
class CChoiceAnswerHandlers;
struct CRollRequest;

class CStateCharacterFoulsAction : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterFoulsAction)
public:
    // Skill ids the foul reads.
    static constexpr int32_t kSkillSneakyGit = 23;
    static constexpr int32_t kSkillChainsaw = 25;
    static constexpr int32_t kSkillDirtyPlayer = 27;
    static constexpr int32_t kSkillRezavLust = 84;

    CStateCharacterFoulsAction();
    ~CStateCharacterFoulsAction() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // Counts the foul animation down (and holds while a bribe answer is
    // awaited), then plays the foul cue and pops the foul.
    bool Step(int32_t dt) override;
    // Announces the foul, lets the victim and the assistants go.
    virtual void EndFoul();

    // ---- results (-1: none)
    // 1 the chainsaw hit, 0 it kicked back.
    int32_t GetChainsawResult() const { return m_iChainsawResult; }
    // Armour: 1 broken; injury: 0 stunned, 1 knocked out, 2 casualty.
    int32_t GetFoulerArmourResult() const { return m_iFoulerArmourResult; }
    int32_t GetFoulerInjuryResult() const { return m_iFoulerInjuryResult; }
    int32_t GetDefenderArmourResult() const { return m_iDefenderArmourResult; }
    int32_t GetDefenderInjuryResult() const { return m_iDefenderInjuryResult; }
    int32_t GetAnimationTime() const { return m_iAnimationTime; }
    int32_t GetEngagementId() const { return m_iEngagementId; }
    bool IsWaitingAnswer() const { return m_bWaitingAnswer; }
    bool IsEnded() const { return m_bEnded; }
    const std::vector<CActorCharacter*>& GetAssistants() const { return m_vAssistants; }
    // The victim: the fouler's action target.
    CActorCharacter* GetVictim() const;

protected:
    // Flow parts of Enter before the common part (returns false when Enter
    // ends there).
    virtual bool EnterFlow(Sdk::CState* /*previous*/) { return true; }
    void EnterCommon(Sdk::CState* previous);
    // Applies the injury, plays the animations and ends the foul (once).
    void FinishFoul(CActorCharacter* fouler, CActorCharacter* victim);
    void PlayFoulAnimations(CActorCharacter* fouler, CActorCharacter* victim, int32_t victimStatus);
    // The finished throw (previous) of the request that was rolling.
    void TakeRollResults(CActorCharacter* fouler, CActorCharacter* victim, Sdk::CState* previous);
    // Asks the next roll; true when a throw was pushed.
    bool AskNextRoll(CActorCharacter* fouler, CActorCharacter* victim);
    void PostOwnPop();
    void ClearFields();

    std::unique_ptr<CRollRequest> m_pChainsawRoll;
    std::unique_ptr<CRollRequest> m_pFoulerArmourRoll;
    std::unique_ptr<CRollRequest> m_pFoulerInjuryRoll;
    std::unique_ptr<CRollRequest> m_pDefenderArmourRoll;
    std::unique_ptr<CRollRequest> m_pDefenderInjuryRoll;
    int32_t m_iChainsawResult = -1;
    int32_t m_iFoulerArmourResult = -1;
    int32_t m_iFoulerInjuryResult = -1;
    int32_t m_iDefenderArmourResult = -1;
    int32_t m_iDefenderInjuryResult = -1;
    int32_t m_iAnimationTime = 0;
    int32_t m_iEngagementId = -1;
    std::vector<CActorCharacter*> m_vAssistants;
    bool m_bWaitingAnswer = false;
    // The foul has been settled (EndFoul ran, or it ended at once).
    bool m_bEnded = false;
    bool m_bPopPosted = false;
    // The blood-lust question was put once.
    bool m_bRezavLustAsked = false;
};

// The turn-based foul: the referee's check on the dice, the bribe and the
// sending off.
class CStateCharacterFoulsActionTT : public CStateCharacterFoulsAction {
    SDK_DECLARE_CLASS(CStateCharacterFoulsActionTT)
public:
    // Texts of the announcements and the bribe question.
    static constexpr int32_t kTextArmourDouble = 358;
    static constexpr int32_t kTextInjuryDouble = 1080;
    static constexpr int32_t kTextBribeQuestion = 558;
    // Turnover reason of a sending off.
    static constexpr int32_t kTurnoverSentOff = 7;

    CStateCharacterFoulsActionTT();
    ~CStateCharacterFoulsActionTT() override;

    bool OnInit() override;
    bool Release() override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    void EndFoul() override;

    bool IsSentOff() const { return m_bSentOff; }
    // The dice of the last armour and injury rolls (0: none).
    uint8_t GetArmourDie(int index) const { return index == 0 ? m_uArmourDie1 : m_uArmourDie2; }
    uint8_t GetInjuryDie(int index) const { return index == 0 ? m_uInjuryDie1 : m_uInjuryDie2; }
    // The human's yes/no answer handlers of the open bribe question (null:
    // none open).
    CChoiceAnswerHandlers* GetBribeHandlers() const { return m_pBribeHandlers.get(); }

protected:
    bool EnterFlow(Sdk::CState* previous) override;
    // Puts the bribe question to the fouler's side.
    void AskBribe(CActorCharacter* fouler);
    void SendOff(CActorCharacter* fouler);
    void CloseBribeQuestion(CActorCharacter* fouler);

    bool m_bSentOff = false;
    uint8_t m_uArmourDie1 = 0;
    uint8_t m_uArmourDie2 = 0;
    uint8_t m_uInjuryDie1 = 0;
    uint8_t m_uInjuryDie2 = 0;
    std::unique_ptr<CChoiceAnswerHandlers> m_pBribeHandlers;
};

// The real-time foul: the side's foul timer, Sneaky Git or the referee.
class CStateCharacterFoulsActionRT : public CStateCharacterFoulsAction {
    SDK_DECLARE_CLASS(CStateCharacterFoulsActionRT)
public:
    void Exit(Sdk::CState* next) override;

protected:
    bool EnterFlow(Sdk::CState* previous) override;
};

// The fight durations of the real-time match ("RT/Fight/Duration/...",
// milliseconds): the base time and the weights of strength, agility, armour
// and movement.
struct SFightDuration {
    int32_t iBaseMs = 0;
    int32_t iStrengthMs = 0;
    int32_t iAgilityMs = 0;
    int32_t iArmourMs = 0;
    int32_t iMovementMs = 0;
};

// The real-time fight of a block: the fighter (the owner) and its opponent
// (its action target) exchange blows for the fight time.
class CStateCharacterFightAction : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterFightAction)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // Picks the next blow pair whenever the fighter's animation ended
    // (presentation draws only).
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    int32_t GetFightTime() const { return m_iFightTime; }

    // The fight time of two characters: T0 + whole(min(M)/10 x W4) +
    // whole(min(R)/10 x W3) + whole(min(A)/10 x W2) + whole(min(S)/10 x W1),
    // each minimum over both (movement stars, armour step, agility points,
    // strength on the ten scale).
    static int32_t ComputeFightTime(const CActorCharacter& fighter, const CActorCharacter& opponent,
                                    const SFightDuration& duration);
    // The durations of the running real-time match (zeros outside one).
    static SFightDuration GetMatchFightDuration();

private:
    // Plays the blow pair: striking true: the fighter strikes (sets 67-68),
    // the opponent is hit (29-31); false the reverse.
    static void PlayBlowPair(CActorCharacter* fighter, CActorCharacter* opponent, bool fighterStrikes);
    void PostOwnPop();

    int32_t m_iFightTime = 0;
    bool m_bPopPosted = false;
};

// The MultipleBlock choice of an order: whether the attacker uses Multiple
// Block and against which second opponent. The answer (command 52) arrives
// as KR::CStateMsgCharacterUseMultiBlock; the order below reads GetChosen
// when the choice pops.
class CStateCharacterChooseUseMultiBlock : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseMultiBlock)
public:
    // Texts of the question and of the opponent's wait box.
    static constexpr int32_t kTextQuestion = 511;
    static constexpr int32_t kTextWait = 512;
    // The skill's use mode: bit 0 and bit 1 not usable now, bit 2 ask.
    static constexpr uint32_t kUseModeBlocked = 1u;
    static constexpr uint32_t kUseModeNotNow = 2u;
    static constexpr uint32_t kUseModeAsk = 4u;

    CStateCharacterChooseUseMultiBlock();
    ~CStateCharacterChooseUseMultiBlock() override;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    // Yes to the question: with two or more candidates the side chooses the
    // victim, with one that one is sent.
    void UseMultiBlock();

    // The second target chosen (null: none).
    CActorCharacter* GetChosen() const { return m_pSecondVictim; }
    void Choose(CActorCharacter* second) { m_pSecondVictim = second; }
    const std::vector<CActorCharacter*>& GetCandidates() const { return m_vVictimCandidates; }
    bool IsAnswerSent() const { return m_bSent; }
    CChoiceAnswerHandlers* GetQuestionHandlers() const { return m_pHandlers.get(); }

    // The characters the attacker may block second: on a cell next to it,
    // not its action target, of the other team, on the pitch, neither busy
    // nor following nor marked as moving, idle.
    static void CollectCandidates(const CActorCharacter* attacker, std::vector<CActorCharacter*>& out);
    // The computer's second victim: the weakest candidate (lowest strength,
    // then lowest armour; the first of equals). Null for none.
    static CActorCharacter* ChooseAutomatically(const CActorCharacter* attacker,
                                                const std::vector<CActorCharacter*>& candidates);
    // The use mode of the attacker's Multiple Block (the question bits of
    // the side's options; asked unless set otherwise).
    static uint32_t GetUseMode(const CActorCharacter* attacker);

private:
    // Makes command 52 with the victim (null: none), once.
    void Send(CActorCharacter* victim);
    void ApplyUseMode();

    CActorCharacter* m_pSecondVictim = nullptr;
    std::vector<CActorCharacter*> m_vVictimCandidates;
    bool m_bSent = false;
    bool m_bPopPosted = false;
    std::unique_ptr<CChoiceAnswerHandlers> m_pHandlers;
};

// Whether the second block of a Multiple Block is made; the answer (command
// 53, 1 yes) pops it.
class CStateCharacterChooseUseSecondMultiBlock : public CStateCharacterChooseAndPop {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseSecondMultiBlock)
public:
    static constexpr int32_t kTextQuestion = 797;

    CStateCharacterChooseUseSecondMultiBlock();
    ~CStateCharacterChooseUseSecondMultiBlock() override;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    CChoiceAnswerHandlers* GetQuestionHandlers() const { return m_pHandlers.get(); }

private:
    std::unique_ptr<CChoiceAnswerHandlers> m_pHandlers;
};

} // namespace KR
