#pragma once
// KR::CActorBall: the match ball (least form): its cell, its carrier, its
// position on the pitch plane and the target point of its 3D object.
// KR::CActorBomb is the bomb, which the match hands out in the ball's place
// while one is in play.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorCharacter;
class CCell;

class CActorBall : public CActor {
    SDK_DECLARE_CLASS(CActorBall)
public:
    CActorBall();
    ~CActorBall() override;

    CCell* GetCell() const { return m_pCell; }
    void SetCell(CCell* cell) { m_pCell = cell; }
    CActorCharacter* GetCarrier() const { return m_pCarrier; }
    void SetCarrier(CActorCharacter* carrier) { m_pCarrier = carrier; }
    void GetPosition2D(float& x, float& y) const { x = m_afPosition[0]; y = m_afPosition[1]; }
    void SetPosition2D(float x, float y) { m_afPosition[0] = x; m_afPosition[1] = y; }
    // The target point of the 3D object; false without a 3D object.
    bool GetTargetPoint(float& x, float& y) const;
    void SetTargetPoint(float x, float y) { m_afTarget[0] = x; m_afTarget[1] = y; m_bHasObject = true; }

    // The character carries the match's ball (the current match actor's).
    static bool IsCarrier(const CActorCharacter* character);

    // Catching is allowed (bit 0 of the ball's flags; set at creation).
    bool IsCatchingEnabled() const { return (m_uFlags & kFlagCatching) != 0; }
    void SetCatchingEnabled(bool enabled) { m_uFlags = enabled ? (m_uFlags | kFlagCatching) : (m_uFlags & ~kFlagCatching); }
    // Hide requests, one counter per source (sources 0 to 7; scenarios use
    // 5). hide adds one, show withdraws one; a counter never goes below 0.
    // The ball counts as hidden while any counter is above 0.
    void AddHideRequest(int source, bool hide);
    bool IsHidden() const;
    int32_t GetHideRequests(int source) const { return source >= 0 && source < kHideSources ? m_aiHide[source] : 0; }
    // The ball's 3D node is shown.
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    // A touchdown has been scored with this ball.
    bool IsTouchdownScored() const { return m_bTouchdownScored; }
    void SetTouchdownScored(bool scored) { m_bTouchdownScored = scored; }

    static constexpr int kHideSources = 8;
    static constexpr uint32_t kFlagCatching = 1u;

    // ======================================================================
    // The ball as the characters see it (idle ball: no flights yet).
    // ======================================================================
    // Hold counters, one per hold number (0 to 7): 1 the action hold, 2 the
    // injury hold. Release never goes below 0.
    static constexpr int kHoldNumbers = 8;
    void AddHold(int number);
    void ReleaseHold(int number);
    bool IsHeld(int number) const { return GetHoldCount(number) > 0; }
    bool IsAnyHeld() const;
    int32_t GetHoldCount(int number) const { return number >= 0 && number < kHoldNumbers ? m_aiHolds[number] : 0; }
    // The ball is in play (false before the kick-off and after a touchdown).
    bool IsInPlay() const { return m_bInPlay; }
    void SetInPlay(bool inPlay) { m_bInPlay = inPlay; }
    // The ball lies on its cell: its machine's current state is CStateBallIdle.
    bool IsLyingIdle() const;
    // Puts the ball on a cell, lying idle, without a carrier (changes its
    // machine to CStateBallIdle at once).
    void PlaceIdle(CCell* cell);
    // The character takes the ball (CStateBallCarried, cell = its cell).
    void GiveTo(CActorCharacter* carrier);
    // The catch modifier left by a pass or a bounce (percentage scale) and
    // the range limit of the current pass.
    float GetCatchModifier() const { return m_fCatchModifier; }
    void SetCatchModifier(float modifier) { m_fCatchModifier = modifier; }
    float GetRangeLimit() const { return m_fRangeLimit; }
    void SetRangeLimit(float limit) { m_fRangeLimit = limit; }
    CActorCharacter* GetLastThrower() const { return m_pLastThrower; }
    void SetLastThrower(CActorCharacter* thrower) { m_pLastThrower = thrower; }
    // Blocks against the ball's carrier (byte counter).
    uint8_t GetCarrierBlockCount() const { return m_uCarrierBlocks; }
    void AddCarrierBlock() { ++m_uCarrierBlocks; }

private:
    int32_t m_aiHolds[kHoldNumbers] = {};
    bool m_bInPlay = true;
    float m_fCatchModifier = 0.0f;
    float m_fRangeLimit = 0.0f;
    CActorCharacter* m_pLastThrower = nullptr;
    uint8_t m_uCarrierBlocks = 0;

    CCell* m_pCell = nullptr;
    CActorCharacter* m_pCarrier = nullptr;
    float m_afPosition[2] = {0.0f, 0.0f};
    float m_afTarget[2] = {0.0f, 0.0f};
    bool m_bHasObject = false;
    uint32_t m_uFlags = kFlagCatching;
    int32_t m_aiHide[kHideSources] = {};
    bool m_bVisible = true;
    bool m_bTouchdownScored = false;
};

class CActorBomb : public CActorBall {
    SDK_DECLARE_CLASS(CActorBomb)
};

// The ball's states (least forms): lying on a cell, carried.
class CStateBall : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateBall)
public:
    CStateBall();
    ~CStateBall() override;
};

class CStateBallIdle : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallIdle)
};

class CStateBallCarried : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallCarried)
};

} // namespace KR
