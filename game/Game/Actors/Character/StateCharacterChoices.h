#pragma once
// The optional-skill choices: shadowing, tentacles, diving tackle, stab,
// juggernaut and wrestle. Each is pushed over the action that offers the
// skill (a move, a block, a dodge roll), puts its question to the side that
// decides and brings the answer back as a lockstep command, whoever gives
// it: a human through the match's yes/no box, the computer through its rule
// (game/Game/Match/AIDecisions.h), a network peer or a replay through its
// own commands. The state never acts on a click directly.
//
// How each ends:
// - Stab, Juggernaut, Wrestle and DivingTackle pop themselves; the action
//   beneath reads the answer in its Enter(previous): IsUsed (stab, wrestle),
//   GetJuggernautAnswer (1 use), GetWrestler, GetAsked (the diver, null: no
//   dive).
// - Shadowing and Tentacles start the contest on the opponent who uses the
//   skill (KR::CStateCharacterShadowing / KR::CStateCharacterUseTentacles on
//   the opponent's machine, the mover its action target) and stay until
//   that contest pops them; a refusal pops them at once.
//
// Answers: commands 50 (shadowing), 51 (tentacles), 54 (diving tackle, on
// the tackler), 55 (wrestle), 56 (stab), 104 (juggernaut, on the blocker).
// 50, 51, 55 and 56 come back as character messages; 54 and 104 call the
// state's TakeAnswer when it is the named character's current state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

class CActorCharacter;
class CActorTeam;

// The match's question and wait boxes as the choice states use them. The
// GUI's boxes are not built yet: the boxes are kept here (one question box
// with its Yes/No handlers, one wait box), shown and hidden by the states;
// the GUI reads them, and the tests press the buttons through PressYes and
// PressNo.
class CChoiceBoxes {
public:
    struct SBox {
        bool bShown = false;
        int32_t iTextId = 0;
        std::string strText;
        // The player number that may answer (question box); the side index.
        int32_t iPlayerNumber = -1;
        // The default button: false No (the choice states' default).
        bool bDefaultYes = false;
    };
    static void ShowQuestion(int32_t textId, const std::string& text, int32_t playerNumber,
                             std::function<void()> onYes, std::function<void()> onNo);
    static void HideQuestion();
    static void ShowWait(int32_t textId, const std::string& text);
    static void HideWait();
    static const SBox& GetQuestion();
    static const SBox& GetWait();
    // Runs the bound handler of the shown question box; false when none.
    static bool PressYes();
    static bool PressNo();
    // Closes both boxes and forgets the handlers (a match's end, the tests).
    static void Reset();
    // How many question boxes were opened since the last Reset.
    static int GetQuestionCount();
};

// The common work of the six choices.
class CStateCharacterChoice : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChoice)
public:
    // The controller kind of a character's side: 0 a human on this machine,
    // 1 the computer, 2 a network peer, 3 a replay (-1 without a team).
    static int32_t GetControllerKind(const CActorCharacter* character);
    // The arguments "CHARA" and "IDCHARA" (two digits) of a character.
    static std::string FormatAbout(int32_t textId, const CActorCharacter* character);
    // Raises or lowers the decision-pending flag of the character's side.
    static void SetDecisionPending(const CActorCharacter* character, bool pending);

protected:
    void Exit(Sdk::CState* next) override;
    // The question box to the character's side, its buttons calling the
    // state's OnYes/OnNo while the state is current.
    void AskQuestion(int32_t textId, const std::string& text, const CActorCharacter* asked);
    // The wait box with the formatted text about the character, shown only
    // when the waiting side is a human on this machine.
    void ShowWaitAbout(int32_t textId, const CActorCharacter* about, const CActorCharacter* waiting);
    virtual void OnYes() {}
    virtual void OnNo() {}
    // Pops the state now (when current) or through the queue.
    void PopNow();
    void PopQueued();
};

class CStateCharacterChooseUseShadowing : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseShadowing)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    CActorCharacter* GetAsked() const { return m_pAsked; }

protected:
    void OnYes() override;
    void OnNo() override;

private:
    void Clear();
    // Takes the last candidate off the list and asks it; false when there
    // is none or its side cannot be asked.
    bool AskNext();
    void Start(CActorCharacter* shadower);
    CActorTeam* GetOpposingTeam() const;

    std::vector<CActorCharacter*>* m_pCandidates = nullptr;
    CActorCharacter* m_pAsked = nullptr;
    // The shadower's contest runs: later answers are ignored.
    bool m_bStarted = false;
};

class CStateCharacterChooseUseTentacles : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseTentacles)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    CActorCharacter* GetTentacler() const { return m_pTentacler; }

protected:
    void OnYes() override;
    void OnNo() override;

private:
    void Start();

    CActorCharacter* m_pTentacler = nullptr;
    // The holder's contest runs: later answers are ignored.
    bool m_bStarted = false;
};

class CStateCharacterChooseUseDivingTackle : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseDivingTackle)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;

    // Command 54: the asked candidate's answer.
    void TakeAnswer(uint8_t use);
    void Answer(uint8_t use) { TakeAnswer(use); }
    // The diver (null: nobody dives), read by the dodge roll.
    CActorCharacter* GetAsked() const { return m_pAsked; }
    CActorCharacter* GetCandidate() const { return m_pAsked; }
    CActorCharacter* GetDodger() const { return m_pDodger; }
    const std::vector<CActorCharacter*>& GetCandidates() const { return m_Candidates; }
    int32_t GetRequired() const { return m_iRequired; }
    int32_t GetDieResult() const { return m_iDieResult; }
    int32_t GetTotal() const { return m_iTotal; }
    // The diver may dive on the dodger (all must hold): it has DivingTackle
    // and status OK, is of the other team, is idle or aims at the dodger,
    // is not busy (or aims at the dodger) nor following, has no TakeRoot
    // switched on; under rules later than 1.1.3.3 also no usable BallChain,
    // no BoneHead nor ReallyStupid switched on, and tackle zones not
    // suspended.
    static bool IsEligible(const CActorCharacter* diver, const CActorCharacter* dodger);

protected:
    void OnYes() override;
    void OnNo() override;

private:
    void Clear();
    bool AskLast();
    std::string BuildQuestion() const;

    std::vector<CActorCharacter*> m_Candidates;
    CActorCharacter* m_pAsked = nullptr;
    CActorCharacter* m_pDodger = nullptr;
    int32_t m_iResultDodge = 0;
    int32_t m_iRequired = 0;
    int32_t m_iDieResult = 0;
    int32_t m_iTotal = 0;
    std::string m_strModifiers;
};

class CStateCharacterChooseUseStab : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseStab)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    bool IsUsed() const { return m_bUse; }

protected:
    void OnYes() override;
    void OnNo() override;

    bool m_bUse = false;
};

class CStateCharacterChooseUseJuggernaut : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseJuggernaut)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;

    // The answer handler (a Yes or No click, the computer): makes command
    // 104 once.
    void Answer(uint8_t answer);
    // Command 104: keeps the answer, lowers the side's decision-pending
    // flag and pops the state.
    void TakeAnswer(uint8_t answer);
    int32_t GetJuggernautAnswer() const { return m_iAnswer; }
    bool IsSent() const { return m_bSent; }

protected:
    void OnYes() override { Answer(1); }
    void OnNo() override { Answer(0); }

private:
    int32_t m_iAnswer = 0;
    bool m_bSent = false;
};

class CStateCharacterChooseUseWrestle : public CStateCharacterChoice {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseWrestle)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    bool IsUsed() const { return m_bUse; }
    CActorCharacter* GetWrestler() const { return m_pWrestler; }

protected:
    void OnYes() override;
    void OnNo() override;

private:
    // Asks the wrestler (m_pWrestler) against the other character.
    void AskWrestler(CActorCharacter* other);

    bool m_bUse = false;
    CActorCharacter* m_pWrestler = nullptr;
};

} // namespace KR
