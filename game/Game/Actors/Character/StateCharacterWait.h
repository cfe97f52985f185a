#pragma once
// The waiting states of a character: the heal waits (turn-based and
// real-time), the Igor wait, the dump-off wait, the bomb wait and the
// animosity wait. The character does nothing of its own while its side,
// the healing rules or another character decide.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

// A casualty result: (entry, sub-entry) of the casualty table; 255 none.
struct SCasualtyResult {
    uint8_t uEntry = 255;
    uint8_t uSubEntry = 255;
    bool IsNone() const { return uEntry == 255; }
};

class CStateCharacterWaitHeal : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitHeal)
public:
    CStateCharacterWaitHeal();
    ~CStateCharacterWaitHeal() override;

    const SCasualtyResult& GetFirstResult() const { return m_aFirst; }
    const SCasualtyResult& GetFinalResult() const { return m_aFinal; }
    const SCasualtyResult& GetApothecaryResult() const { return m_aApothecary; }
    uint8_t GetDiceCount() const { return m_uiDiceCount; }
    bool IsGivenUp() const { return m_bGivenUp; }
    bool IsKnockedOutOnly() const { return m_bKnockedOutOnly; }

protected:
    bool m_bGivenUp = false;
    float m_fCasualtyRoll = -1.0f;
    bool m_bCasualtyPending = false;
    float m_fApothecaryRoll = -1.0f;
    bool m_bApothecaryPending = false;
    uint8_t m_uiDiceCount = 0;
    SCasualtyResult m_aFinal;
    SCasualtyResult m_aFirst;
    SCasualtyResult m_aApothecary;
    int32_t m_iRerolledDie = 0;
    bool m_bKnockedOutOnly = false;
};

class CStateCharacterWaitHealTT : public CStateCharacterWaitHeal {
    SDK_DECLARE_CLASS(CStateCharacterWaitHealTT)
};

class CStateCharacterWaitHealRT : public CStateCharacterWaitHeal {
    SDK_DECLARE_CLASS(CStateCharacterWaitHealRT)
};

class CStateCharacterWaitIgor : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitIgor)
};

} // namespace KR
