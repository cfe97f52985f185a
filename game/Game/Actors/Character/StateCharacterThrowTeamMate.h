#pragma once
// The team-mate throw: a strong player with ThrowTeamMate picks up a small
// team-mate standing next to it and throws it towards a cell.
//
//   thrower:   CStateCharacterPickCharacter (AlwaysHungry rolls, animation)
//              -> CStateCharacterLaunchCharacter (throw roll, "Pass") -> pop
//   team-mate: waiting -> held (no cell, no tackle zone)
//              -> CStateCharacterThrowed (the flight)
//              -> CStateCharacterLand (landing cell, bounces, rolls, glide)
//              -> its resting state
//
// An eaten team-mate ends in the teleport of eaten players; one that escapes
// lands where it stands. The flight is the team-mate's flight object
// (CActorCharacter::GetFlightObject), which moves its position object with
// or without a model.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;
class CCell;

// The animation records the team-mate throw plays on the thrown character
// (records of the characters' set).
struct SThrowTeamMateAnimations {
    static constexpr const char* kEaten = "GobTaken";
    static constexpr const char* kInHand = "GobInHand";
    static constexpr const char* kFlight = "GobInHand";
    static constexpr const char* kLandCrowd = "RunFallF_F";
    static constexpr const char* kLandFallBack = "JumpBad_B";
    static constexpr const char* kLandFall = "JumpBad_F";
    static constexpr const char* kLandStanding = "Jump";
};

class CStateCharacterPickCharacter : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterPickCharacter)
public:
    // An escaping team-mate is let go after this time (ms).
    static constexpr int32_t kEscapeMs = 1000;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    int32_t GetRemainingMs() const { return m_iRemainingMs; }
    int32_t GetHideInMs() const { return m_iHideInMs; }
    const CRollRequest& GetHungryRoll() const { return m_HungryRoll; }
    const CRollRequest& GetEatRoll() const { return m_EatRoll; }
    // -1, 0 hungry, 1 not hungry.
    int32_t GetHungryResult() const { return m_iHungryResult; }
    // -1, 0 eaten, 1 the team-mate escapes.
    int32_t GetEatResult() const { return m_iEatResult; }
    bool IsResolved() const { return m_bResolved; }

private:
    void Resolve(CActorCharacter* thrower, CActorCharacter* mate);
    void Finish(CActorCharacter* thrower, CActorCharacter* mate);
    void PopThrower(CActorCharacter* thrower);

    int32_t m_iRemainingMs = -1;
    int32_t m_iHideInMs = -1;
    CRollRequest m_HungryRoll;
    CRollRequest m_EatRoll;
    int32_t m_iHungryResult = -1;
    int32_t m_iEatResult = -1;
    bool m_bResolved = false;
    bool m_bFinished = false;
};

class CStateCharacterLaunchCharacter : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterLaunchCharacter)
public:
    // The throw's range (position units): the pass target is brought within it.
    static constexpr float kThrowRange = 14.724137f;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;

    uint32_t GetElapsedMs() const { return m_iElapsedMs; }
    const CRollRequest& GetThrowRoll() const { return m_ThrowRoll; }
    // -1, 0 success, 1 fumble.
    int32_t GetThrowResult() const { return m_iThrowResult; }
    bool IsLaunched() const { return m_bLaunched; }

    // The flight parameter (apex) of a throw over that distance:
    // log10(10 x distance) + 1.5.
    static float FlightApex(float distance);

private:
    void Launch(CActorCharacter* thrower);

    uint32_t m_iElapsedMs = 0;
    bool m_bCheckRange = true;
    CRollRequest m_ThrowRoll;
    int32_t m_iThrowResult = -1;
    bool m_bLaunched = false;
    bool m_bPopPosted = false;
};

class CStateCharacterThrowed : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterThrowed)
public:
    void Enter(Sdk::CState* previous) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // No flight object, a finished flight, or the position within 3 units
    // of the flight's target point.
    static bool IsFlightOver(const CActorCharacter* character);

private:
    bool m_bLanding = false;
};

class CStateCharacterLand : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterLand)
public:
    CStateCharacterLand();

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    const CRollRequest& GetLandRoll() const { return m_LandRoll; }
    const CRollRequest& GetArmourRoll() const { return m_ArmourRoll; }
    const CRollRequest& GetInjuryRoll() const { return m_InjuryRoll; }
    const CRollRequest& GetCrowdRoll() const { return m_CrowdRoll; }
    int32_t GetLandResult() const { return m_iLandResult; }
    int32_t GetArmourResult() const { return m_iArmourResult; }
    int32_t GetInjuryResult() const { return m_iInjuryResult; }
    CActorCharacter* GetLandedOn() const { return m_pLandedOn; }
    const float* GetLandPoint() const { return m_vLandPoint; }
    bool IsInCrowd() const { return m_bInCrowd; }
    CCell* GetLandCell() const { return m_pLandCell; }
    // The landing bounces drawn (one match draw each).
    int GetBounceCount() const { return m_iBounces; }
    // The first landing (cell, bounces) is settled.
    bool IsPlaced() const { return m_bPlaced; }

private:
    // Step 2 of Enter: the landing cell, the bounces off occupied cells.
    void PlaceLanding(CActorCharacter* character);
    // Step 5: the fall, the ball, the animation.
    void Settle(CActorCharacter* character);

    CRollRequest m_LandRoll;
    CRollRequest m_ArmourRoll;
    CRollRequest m_InjuryRoll;
    CRollRequest m_CrowdRoll;
    int32_t m_iLandResult = -1;
    int32_t m_iArmourResult = -1;
    int32_t m_iInjuryResult = -1;
    CActorCharacter* m_pLandedOn = nullptr;
    float m_vLandPoint[2] = {0.0f, 0.0f};
    bool m_bInCrowd = false;
    CCell* m_pLandCell = nullptr;
    int m_iBounces = 0;
    bool m_bPlaced = false;
    bool m_bSettled = false;
    bool m_bPopPosted = false;
    // The ball's injury hold before and after the crowd roll: the roll
    // raised it (a knock-out or a casualty), so the landing lowers it once.
    int32_t m_iHoldBeforeCrowdRoll = -1;
    bool m_bCrowdRaisedHold = false;
};

// The scatters of a thrown team-mate: a draw d (0..7) steps the point one
// cell (2 units) in the ball's direction d (CActorBall::GetDirection), the
// same eight directions as the ball's scatters and bounces.
struct SThrowScatter {
    // One draw of the match generator (next integer modulo 8); the point
    // moves one cell that way; the match log gets textId with RESULT =
    // index + 1 and KR::CStateMsgMatchDice is posted. Returns the index
    // (-1 without a generator: the point stays).
    static int Draw(float point[2], int32_t textId);
};

} // namespace KR
