#pragma once
// The match states the command layer answers (least forms). Each keeps what
// it was given so the full state can act on it.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatch : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateMatch)
public:
    CStateMatch();
    ~CStateMatch() override;
};

class CStateMatchTossCreateResults : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossCreateResults)
public:
    // Takes the toss's random seed.
    void Randomize(uint32_t value);
    bool HasSeed() const { return m_bHasSeed; }
    uint32_t GetSeed() const { return m_uSeed; }

private:
    uint32_t m_uSeed = 0;
    bool m_bHasSeed = false;
};

class CStateMatchEngagementKickoffreturn : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturn)
public:
    void ChooseReturn(CActorCharacter* character, CCell* cell) { m_pCharacter = character; m_pCell = cell; }
    CActorCharacter* GetChosen() const { return m_pCharacter; }
    CCell* GetChosenCell() const { return m_pCell; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pCell = nullptr;
};

class CStateMatchEngagementTouchback : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementTouchback)
public:
    void ChooseCharacter(CActorCharacter* character) { m_pCharacter = character; m_bChosen = true; }
    CActorCharacter* GetChosen() const { return m_pCharacter; }
    bool IsChosen() const { return m_bChosen; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    bool m_bChosen = false;
};

class CStateMatchSelectTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchSelectTT)
};

// The placement phase.
class CStateMatchPlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacement)
};

// A turn-based action is being played out.
class CStateMatchActionTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchActionTT)
};

// Real-time play.
class CStateMatchGameplayRT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchGameplayRT)
};

// The kick has been resolved and the kick-off begins.
class CStateMatchEngagementKickoffBegin : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffBegin)
};

// The end of the match: the match flow ends it and the game unloads it.
class CStateMatchEnd : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEnd)
};

// Every character stands still (their states do nothing on Enter; idle
// characters set their stop flag).
class CStateMatchStopAllCharacters : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchStopAllCharacters)
};

class CStateMatchTurnoverTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTurnoverTT)
};

class CStateMatchOpponentTurnWizardTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchOpponentTurnWizardTT)
public:
    void StopWaiting() { m_iWaitCounter = 0; }
    int32_t GetWaitCounter() const { return m_iWaitCounter; }
    void SetWaitCounter(int32_t counter) { m_iWaitCounter = counter; }

private:
    int32_t m_iWaitCounter = 1;
};

} // namespace KR
