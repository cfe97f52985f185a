#pragma once
// The match flow: the turn states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchSelectTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchSelectTT)
};

class CStateMatchActionTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchActionTT)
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

class CStateMatchWizardUseSpellTT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchWizardUseSpellTT)
};

class CStateMatchGameplayRT : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchGameplayRT)
};

} // namespace KR
