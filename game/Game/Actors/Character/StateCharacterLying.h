#pragma once
// The lying states of a character and standing up.
//
// KR::CStateCharacterKnockedDownTT/RT hold a character whose status is
// "KnockedDown" (on its back); KR::CStateCharacterStunnedTT/RT one whose
// status is "Stunned" (face down) until it rolls over onto its back and
// becomes knocked down. Turn-based, the lying states wait for turn events;
// real-time, for the times "KnockedDownTime" and "StunnedTime". A lying
// state entered with another status pops itself at once.
//
// KR::CStateCharacterStandingUp gets a knocked-down character up: turn-based
// it costs "KnockedDownNbCellReduction" squares (a character whose movement
// allowance is below the cost rolls the stand-up roll and spends its whole
// allowance either way); a JumpUp character pays nothing and rolls only to
// stand up for a block when it is not its team's reference character. A
// failed roll leaves the character down; success sets the status back to
// "OK" and plays the stand-up animation, after which the state pops.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CStateCharacterKnockedDown : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDown)
public:
    // Lying display; true.
    bool Update(int32_t dt) override;
    // Sets the status lying flag again.
    void Exit(Sdk::CState* next) override;

protected:
    // The common Enter; false when the state pops (status not 2).
    bool EnterLying(Sdk::CState* previous);
};

class CStateCharacterKnockedDownTT : public CStateCharacterKnockedDown {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDownTT)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStateCharacterKnockedDownRT : public CStateCharacterKnockedDown {
    SDK_DECLARE_CLASS(CStateCharacterKnockedDownRT)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    // The get-up timer (stopped by the scenario hook DisableTimeKnockDown).
    bool Step(int32_t dt) override;
    int32_t GetElapsed() const { return m_iElapsed; }

private:
    int32_t m_iElapsed = 0;
};

class CStateCharacterStunned : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterStunned)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    // The roll-over's end: status 2, then the queued change to knocked down.
    bool Step(int32_t dt) override;
    bool IsRollingOver() const { return m_bRollingOver; }
    // Starts the roll onto the back.
    void StartRollOver();

protected:
    bool m_bRollingOver = false;
};

class CStateCharacterStunnedTT : public CStateCharacterStunned {
    SDK_DECLARE_CLASS(CStateCharacterStunnedTT)
public:
    void Enter(Sdk::CState* previous) override;
    // The turn events that start the roll-over.
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

class CStateCharacterStunnedRT : public CStateCharacterStunned {
    SDK_DECLARE_CLASS(CStateCharacterStunnedRT)
public:
    bool OnInit() override;
    bool Release() override;
    bool Step(int32_t dt) override;
    int32_t GetElapsed() const { return m_iElapsed; }

private:
    int32_t m_iElapsed = 0;
};

class CStateCharacterStandingUp : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterStandingUp)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // -1 before the outcome is known, then 0 up or 1 stays down.
    int32_t IsFailed() const { return m_bFailed; }
    uint8_t GetCost() const { return m_uiCost; }
    int32_t GetJumpUpResult() const { return m_iJumpUpResult; }
    const CRollRequest& GetJumpUpRoll() const { return m_pJumpUpRoll; }
    const CRollRequest& GetStandUpRoll() const { return m_pStandUpRoll; }

    // The length of the stand-up animation (ms).
    static int32_t GetStandUpLength();

private:
    void ResetFields();

    int32_t m_iElapsed = 0;
    CRollRequest m_pJumpUpRoll;
    CRollRequest m_pStandUpRoll;
    int32_t m_bFailed = -1;
    int32_t m_iJumpUpResult = -1;
    uint8_t m_uiCost = 0;
    // The outcome is settled (the cost spent); the character got up.
    bool m_bSettled = false;
    bool m_bUp = false;
};

} // namespace KR
