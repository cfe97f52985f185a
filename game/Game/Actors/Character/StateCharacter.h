#pragma once
// The character states the command layer answers (least forms).
//
// KR::CStateCharacter gives the character its machine belongs to. The
// answering states keep the answer they were given (GetAnswer, -1 until one
// came) so that the full states can act on it; the choice states whose
// answer ends them (second multi-block, juggernaut) pop themselves.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateCharacter : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCharacter)
public:
    CStateCharacter();
    ~CStateCharacter() override;
    // The character whose machine holds the state (null when none).
    CActorCharacter* GetCharacter() const;
    int32_t GetAnswer() const { return m_iAnswer; }
    int GetAnswerCount() const { return m_iAnswers; }

protected:
    void SetAnswer(int32_t answer) { m_iAnswer = answer; ++m_iAnswers; }

private:
    int32_t m_iAnswer = -1;
    int m_iAnswers = 0;
};

class CStateCharacterIdle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterIdle)
};

// The character is off the pitch (in the dugout or sent off).
class CStateCharacterIsOutOfField : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterIsOutOfField)
};

class CStateCharacterKnockedDown : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDown)
};

class CStateCharacterKnockedDownTT : public CStateCharacterKnockedDown {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDownTT)
};

class CStateCharacterKnockedDownRT : public CStateCharacterKnockedDown {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDownRT)
};

// Pushed by KR::EnterWaitAction: the character waits for an action order.
class CStateCharacterWaitAction : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitAction)
};

// The dice-throw states: StateCharacterThrowDice.h.

class CStateCharacterLaunchBall : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterLaunchBall)
public:
    void SetInterceptor(CActorCharacter* character) { m_pInterceptor = character; SetAnswer(1); }
    void EndPassBlock() { m_bPassBlockEnded = true; SetAnswer(2); }
    void AnswerHailMary(uint8_t use) { SetAnswer(use); }
    CActorCharacter* GetInterceptor() const { return m_pInterceptor; }
    bool IsPassBlockEnded() const { return m_bPassBlockEnded; }

private:
    CActorCharacter* m_pInterceptor = nullptr;
    bool m_bPassBlockEnded = false;
};

class CStateCharacterPilingOn : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterPilingOn)
};

class CStateCharacterPilingOnTT : public CStateCharacterPilingOn {
    SDK_DECLARE_CLASS(CStateCharacterPilingOnTT)
public:
    void Answer(uint8_t use) { SetAnswer(use); }
};

class CStateCharacterChooseUseDivingTackle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseDivingTackle)
public:
    void Answer(uint8_t use) { SetAnswer(use); }
    // The dodge roll asks this diver (answer 1: it dives).
    void SetCandidate(CActorCharacter* diver) { m_pCandidate = diver; }
    CActorCharacter* GetCandidate() const { return m_pCandidate; }
    // The diver may dive on the dodger: an opponent that stands and can use
    // DivingTackle (34).
    static bool IsEligible(const CActorCharacter* diver, const CActorCharacter* dodger);

private:
    CActorCharacter* m_pCandidate = nullptr;
};

class CStateCharacterChangeBlockToMove : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChangeBlockToMove)
public:
    void Answer(uint8_t value) { SetAnswer(value); }
};

// A yes/no choice that ends with its answer: stores it and pops the state
// from its owner's machine.
class CStateCharacterChooseAndPop : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseAndPop)
public:
    void Answer(uint8_t value);
};

class CStateCharacterChooseUseSecondMultiBlock : public CStateCharacterChooseAndPop {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseSecondMultiBlock)
};

class CStateCharacterChooseUseJuggernaut : public CStateCharacterChooseAndPop {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseJuggernaut)
};

class CStateCharacterChoosePushDestination : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChoosePushDestination)
public:
    void ChooseDestination(CCell* cell, uint8_t slot, uint8_t noCell) {
        m_pCell = cell;
        m_uNoCell = noCell;
        SetAnswer(slot);
    }
    CCell* GetChosenCell() const { return m_pCell; }
    uint8_t GetNoCell() const { return m_uNoCell; }

private:
    CCell* m_pCell = nullptr;
    uint8_t m_uNoCell = 0;
};

class CStateCharacterRezavLust : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterRezavLust)
public:
    void ChooseVictim(CActorCharacter* victim) { m_pChosen = victim; SetAnswer(1); }
    CActorCharacter* GetChosen() const { return m_pChosen; }

private:
    CActorCharacter* m_pChosen = nullptr;
};

class CStateCharacterWaitAnimosity : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitAnimosity)
public:
    void ChooseTarget(CActorCharacter* mate) { m_pChosen = mate; SetAnswer(1); }
    CActorCharacter* GetChosen() const { return m_pChosen; }

private:
    CActorCharacter* m_pChosen = nullptr;
};

} // namespace KR
