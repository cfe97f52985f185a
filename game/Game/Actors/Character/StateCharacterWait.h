#pragma once
// The waiting states of a character: the heal waits (turn-based and
// real-time), the Igor wait, the dump-off wait, the bomb wait and the
// animosity wait. The character does nothing of its own while its side,
// the healing rules or another character decide.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

// A casualty result: (entry, sub-entry) of the casualty table; 255 none.
struct SCasualtyResult {
    uint8_t uEntry = 255;
    uint8_t uSubEntry = 255;
    bool IsNone() const { return uEntry == 255; }
};

// The casualty lookup: the value rounded, then the first row of the match's
// casualty table whose limit is at least it (0 when none).
uint8_t LookUpCasualty(float value);
// The row is the casualty table's last one (death).
bool IsDeathCasualty(uint8_t entry);
// The casualty with regeneration: a character with Regeneration rolls the
// team's die against the skill; on success it goes to the reserves with the
// status "OK"; on failure (and without the skill) the result stands: dead
// when either entry is the table's last row, else injured. A failed
// regeneration with the team's Igor available marks the character for it.
void ApplyCasualtyWithRegeneration(CActorCharacter& character, const SCasualtyResult& result);

class CStateCharacterWaitHeal : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitHeal)
public:
    CStateCharacterWaitHeal();
    ~CStateCharacterWaitHeal() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    const SCasualtyResult& GetFirstResult() const { return m_aFirst; }
    const SCasualtyResult& GetFinalResult() const { return m_aFinal; }
    const SCasualtyResult& GetApothecaryResult() const { return m_aApothecary; }
    uint8_t GetDiceCount() const { return m_uiDiceCount; }
    bool IsGivenUp() const { return m_bGivenUp; }
    bool IsKnockedOutOnly() const { return m_bKnockedOutOnly; }

    // The balm price of the character's status.
    static uint8_t GetBalmPrice(int32_t status);

protected:
    // The shared part of Enter; false when the kind's part must not run.
    bool EnterShared(Sdk::CState* previous);
    // The healed-on-the-pitch end: status "OK", reserves, the walk-out.
    void HealOnPitch(CActorCharacter& character);
    // The kind's own end of Exit (the turn-based wait leaves the queue).
    virtual void LeaveWait() {}

    bool m_bGivenUp = false;
    CRollRequest m_pCasualtyRoll;
    CRollRequest m_pApothecaryRoll;
    uint8_t m_uiDiceCount = 0;
    SCasualtyResult m_aFinal;
    SCasualtyResult m_aFirst;
    SCasualtyResult m_aApothecary;
    int32_t m_iRerolledDie = 0;
    bool m_bKnockedOutOnly = false;
};

class CStateCharacterWaitHealTT : public CStateCharacterWaitHeal {
    SDK_DECLARE_CLASS(CStateCharacterWaitHealTT)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsAsked() const { return m_bAsked; }
    int32_t GetLimit() const { return m_iLimit; }

protected:
    void LeaveWait() override;

private:
    void AskIfFirst(CActorCharacter& character);

    bool m_bAsked = false;
    int32_t m_iLimit = 0;
    int32_t m_iElapsed = 0;
};

// The real-time heal wait (StateCharacterWaitHealRT.cpp): announced once to
// the game actor, it waits for a heal decision from the HUD or the computer
// until "WaitHealDuration" has run out (at once on a touchdown).
class CStateCharacterWaitHealRT : public CStateCharacterWaitHeal {
    SDK_DECLARE_CLASS(CStateCharacterWaitHealRT)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    int32_t GetElapsed() const { return m_iElapsed; }
    int32_t GetLimit() const { return m_iLimit; }
    bool IsAnnounced() const { return m_bAnnounced; }

private:
    int32_t m_iElapsed = 0;
    int32_t m_iLimit = 0;
    bool m_bAnnounced = false;
};

// A character whose regeneration failed waits while its team decides on
// its Igor.
class CStateCharacterWaitIgor : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitIgor)
public:
    void Enter(Sdk::CState* previous) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

// ---- the dump-off and bomb waits (StateCharacterWaitBall.cpp)

// A ball carrier about to be blocked waits while its team decides a
// dump-off: it exerts its tackle zone meanwhile (newer rules) and pops once
// the blocker goes on (the blocker waits for its action again).
class CStateCharacterWaitDumpOff : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitDumpOff)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    CActorCharacter* GetBlocker() const { return m_pBlocker; }

private:
    CActorCharacter* m_pBlocker = nullptr;
    // The cell whose neighbours got the tackle zone (null: none added).
    CCell* m_pZoneCell = nullptr;
    int m_iZoneTeam = -1;
};

// The character that caught the bomb holds it until its team is asked to
// throw it (once the bomb is free or its holder throws).
class CStateCharacterWaitLaunchBomb : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterWaitLaunchBomb)
public:
    void Enter(Sdk::CState* previous) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool IsAsked() const { return m_bAsked; }

private:
    bool m_bAsked = false;
};

} // namespace KR
