#pragma once
// The leap and the dive: two short states that move a character through the
// air.
//
// KR::CStateCharacterLeap is the jump of a character with Leap over a
// neighbouring cell (or into an adjacent one) that its move reaches when the
// planned path holds a leap: the move marks the jump's start and landing
// cells on the character (m_pLeapFromCell, m_pLeapToCell; see
// CActorCharacter::MarkLeapCells) and pushes the leap once the character
// stands on the start cell. Before leaving, opposing players may hold the
// leaper with Tentacles or follow it with Shadowing; then the leap roll
// decides whether it lands on its feet; a failed leap is followed by the
// armour and injury rolls of the fall, and a ball it carried bounces.
//
// KR::CStateCharacterDive is the dive for a loose ball: the ball's bounce
// pushes it (CActorCharacter::PushStateDive) on the character the ball comes
// to; it rolls the catch (its one catch roll, KR::CCatchRollSlot) and, on a
// success, takes the ball.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterCatch.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;
class CCell;

// What the leap, the dive and the team-mate throw ask of the ball beyond
// the catch's links (CCatchLinks) and the dice links' loss of the ball
// (CDiceLinks::LooseBallOf), in one place.
struct SBallGameLinks {
    // A successful dive: the character becomes the ball's carrier, the
    // ball's flight ends in its hands after the "Catch" key time, and the
    // character plays "Catch" and turns to the ball's cell.
    static void TakeDivedBall(CActorCharacter* character);
    // The ball the character carries lies on the cell (null: the ball keeps
    // its cell): the ball records the character as its last thrower.
    static void LayBallWith(CActorCharacter* character, CCell* cell);
    // The ball's hold counters (1 the action hold, 2 the injury hold; 0
    // without a ball) and the injury hold's release.
    static int32_t GetHold(int number);
    static int32_t GetInjuryHold() { return GetHold(2); }
    static void LowerInjuryHold();
};

class CStateCharacterLeap : public CStateCharacterShadowable {
    SDK_DECLARE_CLASS(CStateCharacterLeap)
public:
    // The jump's speed (game units per second).
    static constexpr float kJumpSpeed = 2.0f;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    CCell* GetFromCell() const { return m_pFromCell; }
    CCell* GetToCell() const { return m_pToCell; }
    const CRollRequest& GetLeapRoll() const { return m_LeapRoll; }
    const CRollRequest& GetArmourRoll() const { return m_ArmourRoll; }
    const CRollRequest& GetInjuryRoll() const { return m_InjuryRoll; }
    // -1 not rolled, 0 success, 1 failure.
    int32_t GetLeapResult() const { return m_iLeapResult; }
    int32_t GetArmourResult() const { return m_iArmourResult; }
    int32_t GetInjuryResult() const { return m_iInjuryResult; }
    bool IsToAdjacent() const { return m_bToAdjacent; }
    bool IsMovedToTarget() const { return m_bMovedToTarget; }
    CActorCharacter* GetTentaclesUser() const { return m_pTentaclesUser; }
    // The jump has started (cell taken, animation played).
    bool IsJumping() const { return m_bJumping; }
    // The animation the jump played (empty before).
    const char* GetJumpAnimation() const { return m_pszJumpAnimation; }

    // The opponent next to the leaper's cell offered Tentacles: standing,
    // idle and available, neither busy nor following, Tentacles usable; the
    // greatest strength sum (the first found of equals). Null: none.
    static CActorCharacter* FindTentaclesUser(const CActorCharacter* leaper);
    // The jump animation: success "RunDodge" (adjacent) or "Jump"; failure
    // "RunFallF_B"/"JumpBad_B" for a character knocked down, else
    // "RunFallF_F"/"JumpBad_F".
    static const char* ChooseJumpAnimation(bool success, bool adjacent, int32_t status);

private:
    void ClearFields();
    // Serves the next wanted roll; true when one was pushed.
    bool PushNextRoll(CActorCharacter* character);
    // Step 10: the walk along the path to the landing cell, the cell, the
    // fall of a failed leap and the animation; false when a going-for-it
    // roll was pushed first.
    bool StartJump(CActorCharacter* character);
    void PopCurrent(CActorCharacter* character);

    CCell* m_pFromCell = nullptr;
    CCell* m_pToCell = nullptr;
    CRollRequest m_LeapRoll;
    CRollRequest m_ArmourRoll;
    CRollRequest m_InjuryRoll;
    int32_t m_iLeapResult = -1;
    int32_t m_iArmourResult = -1;
    int32_t m_iInjuryResult = -1;
    bool m_bToAdjacent = false;
    bool m_bMovedToTarget = false;
    CActorCharacter* m_pTentaclesUser = nullptr;
    bool m_bJumping = false;
    const char* m_pszJumpAnimation = "";
    float m_fSavedAnimSpeed = 1.0f;
};

class CStateCharacterDive : public CStateCharacter, public CCatchRollSlot {
    SDK_DECLARE_CLASS(CStateCharacterDive)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
};

} // namespace KR
