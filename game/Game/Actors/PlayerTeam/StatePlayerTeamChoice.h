#pragma once
// The choice states of a player team: the questions a character state puts
// to the coach of a side (re-roll, block die, push destination, optional
// skills, apothecary, Igor ...). Included by ActorPlayerTeam.h.
//
// Every choice has a base class that decides nothing: it finds its subject
// (the character the question is about), raises the side's decision-pending
// flag and waits for the command that carries the answer (from the network
// peer, the replay, or the side's own real-time input). The turn-based
// computer variants (AITT, or AI in both flows) decide at once by the
// computer's rules and send the answer as a lockstep command; the turn-based
// human variants (HumanTT) open their box (not headless) and answer their
// default when the decision time runs out; the network variants (NetTT)
// wait like the base class. A choice state pops itself (queued) once it has
// sent its answer or when its subject is gone. The answer reaches the
// character on every machine when the command executes.

#include <cstdint>
#include <functional>
#include <vector>

namespace Sdk {
class CClassDesc;
}

namespace KR {

class CActorCharacter;
class CActorPlayerTeam;
class CActorTeam;
class CCell;
class CNetCommandManager;

// The common life of a choice state.
class CStatePlayerTeamChoice : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamChoice)
public:
    CStatePlayerTeamChoice();
    ~CStatePlayerTeamChoice() override;

    // The character the question is about (handed by the asking operation
    // before the push, or looked up at OnInit), and a second character some
    // questions name (the blocker of a side step).
    CActorCharacter* GetSubject() const { return m_pSubject; }
    void SetSubject(CActorCharacter* subject) { m_pSubject = subject; }
    CActorCharacter* GetOtherCharacter() const { return m_pOther; }
    void SetOtherCharacter(CActorCharacter* other) { m_pOther = other; }
    // Candidates the asking state offers (victims, receivers, interceptors).
    const std::vector<CActorCharacter*>& GetCandidates() const { return m_candidates; }
    void SetCandidates(std::vector<CActorCharacter*> candidates) { m_candidates = std::move(candidates); }

    CActorPlayerTeam* GetPlayerTeam() const;
    // The match team of the side that decides.
    CActorTeam* GetTeam() const;
    // The answer has been sent.
    bool IsAnswered() const { return m_bAnswered; }
    // Decision timer of the human variants (ms; limit -1: no timer).
    int32_t GetElapsed() const { return m_iElapsed; }
    int32_t GetLimit() const { return m_iLimit; }

    // Finds the subject; without one the state queues its own pop.
    bool OnInit() override;
    // Clears the answered flag, raises the decision-pending flag, then the
    // choice's own opening (the computer decides here).
    void Enter(Sdk::CState* previous) override;
    // Lowers the decision-pending flag.
    void Exit(Sdk::CState* next) override;
    // Human variants: the decision timer.
    bool Step(int32_t dt) override;

    // The command manager the answers go through (null: none).
    static CNetCommandManager* GetCommands();

protected:
    // The class of the character state that asks this question (null: the
    // subject must be handed by the asking operation).
    virtual const Sdk::CClassDesc* GetAskingStateClass() const { return nullptr; }
    // Looks for the character whose current state is of the asking class,
    // in this side's team first, then in the other team.
    virtual CActorCharacter* FindSubject() const;
    // Whether the question has a subject at all (the waiting state has none).
    virtual bool NeedsSubject() const { return true; }
    // The choice's opening in Enter (the base classes' own settling).
    virtual void Open() {}
    // Computer variants: the decision.
    virtual void Decide() {}
    // Human variants: the default answer when the time runs out.
    virtual void AnswerDefault() {}
    // Human variants are timed.
    virtual bool IsTimed() const { return false; }
    // The scenario hook that stops this question's timer (-1: none).
    virtual int GetTimerHook() const { return -1; }
    // The decision time of the human variants (ms).
    virtual int32_t ComputeLimit() const;

    // Sends the answer once: runs the maker when nothing was sent yet, marks
    // the state answered and queues its own pop. False when already answered.
    bool SendAnswer(const std::function<void(CNetCommandManager&)>& make);
    // Queues the pop of this state.
    void PopSelf();

private:
    CActorCharacter* m_pSubject = nullptr;
    CActorCharacter* m_pOther = nullptr;
    std::vector<CActorCharacter*> m_candidates;
    bool m_bAnswered = false;
    int32_t m_iElapsed = 0;
    int32_t m_iLimit = -1;
};

// Declares a choice base class with the class of its asking character state.
#define KR_DECLARE_CHOICE_BASE(Class, Base)                                  \
    class Class : public Base {                                              \
        SDK_DECLARE_CLASS(Class)                                             \
    protected:                                                               \
        const Sdk::CClassDesc* GetAskingStateClass() const override;         \
    };
// A computer variant: decides in Enter.
#define KR_DECLARE_CHOICE_AI(Class, Base) \
    class Class : public Base {           \
        SDK_DECLARE_CLASS(Class)          \
    protected:                            \
        void Decide() override;           \
    };
// A human variant: answers its default when the decision time runs out.
#define KR_DECLARE_CHOICE_HUMAN(Class, Base)          \
    class Class : public Base {                       \
        SDK_DECLARE_CLASS(Class)                      \
    protected:                                        \
        bool IsTimed() const override { return true; } \
        void AnswerDefault() override;                \
    };
// A network variant: waits like its base.
#define KR_DECLARE_CHOICE_NET(Class, Base) \
    class Class : public Base {            \
        SDK_DECLARE_CLASS(Class)           \
    };

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamPushCharacter, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamPushCharacterHumanTT, CStatePlayerTeamPushCharacter)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamPushCharacterAITT, CStatePlayerTeamPushCharacter)

// The side-step, interception and pass-block choices are declared in
// ActorPlayerTeam.h.

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamUseHailMary, CStatePlayerTeamChoice)
// The human's hail-mary question asks nothing: it answers at once, a hail
// mary only when the target is out of a normal pass's reach.
class CStatePlayerTeamUseHailMaryHumanTT : public CStatePlayerTeamUseHailMary {
    SDK_DECLARE_CLASS(CStatePlayerTeamUseHailMaryHumanTT)
protected:
    bool IsTimed() const override { return true; }
    void Open() override { AnswerDefault(); }
    void AnswerDefault() override;
};
KR_DECLARE_CHOICE_AI(CStatePlayerTeamUseHailMaryAITT, CStatePlayerTeamUseHailMary)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamUsePilingOn, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamUsePilingOnHumanTT, CStatePlayerTeamUsePilingOn)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamUsePilingOnAITT, CStatePlayerTeamUsePilingOn)

class CStatePlayerTeamChooseOptionalSkills : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamChooseOptionalSkills)
protected:
    const Sdk::CClassDesc* GetAskingStateClass() const override;
    // Under the scenario hook "DisableOptionalSkills" a human is not asked:
    // the question closes at once with its default (nothing chosen).
    void Open() override;
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamChooseOptionalSkillsHumanTT, CStatePlayerTeamChooseOptionalSkills)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamChooseOptionalSkillsAI, CStatePlayerTeamChooseOptionalSkills)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamChooseOptionalSkillsNetTT, CStatePlayerTeamChooseOptionalSkills)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamChooseReRoll, CStatePlayerTeamChoice)
class CStatePlayerTeamChooseReRollSingle : public CStatePlayerTeamChooseReRoll {
    SDK_DECLARE_CLASS(CStatePlayerTeamChooseReRollSingle)
protected:
    int GetTimerHook() const override;
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamChooseReRollSingleHumanTT, CStatePlayerTeamChooseReRollSingle)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamChooseReRollSingleAITT, CStatePlayerTeamChooseReRollSingle)
class CStatePlayerTeamChooseReRollBlock : public CStatePlayerTeamChooseReRoll {
    SDK_DECLARE_CLASS(CStatePlayerTeamChooseReRollBlock)
protected:
    int GetTimerHook() const override;
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamChooseReRollBlockHumanTT, CStatePlayerTeamChooseReRollBlock)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamChooseReRollBlockAITT, CStatePlayerTeamChooseReRollBlock)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamChooseReRollBlockNetTT, CStatePlayerTeamChooseReRollBlock)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamChangeBlockToMove, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamChangeBlockToMoveHumanTT, CStatePlayerTeamChangeBlockToMove)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamChangeBlockToMoveAITT, CStatePlayerTeamChangeBlockToMove)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamChangeBlockToMoveNetTT, CStatePlayerTeamChangeBlockToMove)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamLaunchBall, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamLaunchBallHuman, CStatePlayerTeamLaunchBall)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamLaunchBallAI, CStatePlayerTeamLaunchBall)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamLaunchBallNet, CStatePlayerTeamLaunchBall)

// Which thrall the vampire in blood lust bites: the candidates are the
// side's thralls (player type 97) next to the vampire; command 89 answers.
class CStatePlayerTeamRezavLust : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamRezavLust)
protected:
    const Sdk::CClassDesc* GetAskingStateClass() const override;
    // Gathers the candidates; under rules up to 2.0.0.2 no candidate answers
    // "none" at once. A vampire without a cell: the question pops unanswered.
    void Open() override;
    // Sends command 89 with that victim (null: none).
    void AnswerVictim(CActorCharacter* victim);
    bool m_bNoVampire = false;
};
class CStatePlayerTeamRezavLustHumanTT : public CStatePlayerTeamRezavLust {
    SDK_DECLARE_CLASS(CStatePlayerTeamRezavLustHumanTT)
protected:
    bool IsTimed() const override { return true; }
    // Also "none" at once under current rules when no thrall stands next to
    // the vampire, or when the vampire is not standing.
    void Open() override;
    void AnswerDefault() override;
};
KR_DECLARE_CHOICE_AI(CStatePlayerTeamRezavLustAITT, CStatePlayerTeamRezavLust)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamRezavLustNetTT, CStatePlayerTeamRezavLust)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamAnimosity, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamAnimosityHumanTT, CStatePlayerTeamAnimosity)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamAnimosityAITT, CStatePlayerTeamAnimosity)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamAnimosityNetTT, CStatePlayerTeamAnimosity)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamSelectMultiBlockVictim, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamSelectMultiBlockVictimHumanTT, CStatePlayerTeamSelectMultiBlockVictim)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamSelectMultiBlockVictimAI, CStatePlayerTeamSelectMultiBlockVictim)

class CStatePlayerTeamChooseApothecaryResult : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamChooseApothecaryResult)
public:
    // The two results to choose from: (entry, sub-entry) each, 255 none.
    void SetResults(const uint8_t first[2], const uint8_t second[2]);
    const uint8_t* GetResult(int index) const { return m_aauResults[index == 0 ? 0 : 1]; }

protected:
    const Sdk::CClassDesc* GetAskingStateClass() const override;
    int GetTimerHook() const override;
    // Takes the results from the subject's heal wait.
    void Open() override;
    // Sends command 23 with the result of that index.
    void AnswerResult(int index);

private:
    uint8_t m_aauResults[2][2] = {{255, 255}, {255, 255}};
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamChooseApothecaryResultHumanTT, CStatePlayerTeamChooseApothecaryResult)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamChooseApothecaryResultAITT, CStatePlayerTeamChooseApothecaryResult)

class CStatePlayerTeamNeedHeal : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamNeedHeal)
protected:
    const Sdk::CClassDesc* GetAskingStateClass() const override;
    int GetTimerHook() const override;
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamNeedHealHumanTT, CStatePlayerTeamNeedHeal)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamNeedHealAITT, CStatePlayerTeamNeedHeal)

KR_DECLARE_CHOICE_BASE(CStatePlayerTeamUseIgor, CStatePlayerTeamChoice)
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamUseIgorHumanTT, CStatePlayerTeamUseIgor)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamUseIgorAITT, CStatePlayerTeamUseIgor)

// The side waits while the other side decides (no subject).
class CStatePlayerTeamWaiting : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamWaiting)
protected:
    bool NeedsSubject() const override { return false; }
};
KR_DECLARE_CHOICE_NET(CStatePlayerTeamWaitingHuman, CStatePlayerTeamWaiting)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamWaitingAI, CStatePlayerTeamWaiting)

} // namespace KR
