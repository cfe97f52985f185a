#pragma once
// KR::CActorBall: the match ball. One per match; the match actor hands it out
// (GetBall), and KR::CActorBomb is the same actor with small overrides.
//
// The ball's machine holds exactly one of five states: Idle (lying on a
// cell), Carried (held by a character), Launched (in flight after a pass,
// kick or throw-in), Rebound (bouncing one cell in a random direction) and
// OutField (in the crowd, thrown back after 2000 ms). Each frame the ball
// tracks the cell under it, credits forward progress (running metres to its
// carrier, passing metres to its thrower) and detects touchdowns.
//
// Units: positions are pitch metres, the pitch centre at the origin, x
// across and y along the pitch; the goal lines lie at y = -24 and +24. Flights
// are the throwable object's (gravity 9.81), written to an interpolated
// object; both exist without a model, so a bare ball (one made from a plain
// actor record, as the tests build it) flies, lands and bounces headless.
//
// Hold counters: six counters, each raised and lowered by one family of
// callers (0 kick-off return, 1 dice throws, 2 injury rolls, 3 kick-off
// events, 4 pause during a launch, 5 hidden by a scenario). While their sum
// is positive the ball is on hold: no state steps, the flight stands still.
// A counter never goes below 0 (an unpaired lower is ignored).

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "anim/Interfaces.h"
#include "engine3d/main/PrMath.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Actors/Game/StateMsgArgs.h"
#include "game/Gfx/FXManager.h"

namespace Gfx {
class CObjectInit;
}
namespace Sdk {
class CDataTree;
}

namespace KR {

class CActorBomb;
class CActorCharacter;
class CBall3D;
class CCell;
class CInterpolatedObject;
class CPickableObject;
class CRenderer;
class CThrowableObject;
class CActorBallTargetInterface;

// The ball's init record: its configuration node, the model's object init
// (owned) and the start position (metres).
class CActorBallInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorBallInit)
public:
    static constexpr const char* kDefaultModel = "3d/Objects/Ball/Ball.pmf";

    explicit CActorBallInit(Sdk::CDataTree* config = nullptr);
    ~CActorBallInit() override;
    CActorBallInit(const CActorBallInit&) = delete;
    CActorBallInit& operator=(const CActorBallInit&) = delete;

    // Builds the record from the ball's node (the game configuration's
    // "Actors/Game/Match/Ball"; null: every default): the child "Object"
    // names the model (default GetDefaultModel()), resolved against the data
    // folder; the object init gets the start position x 100 (z 0), the
    // renderer and the model's folder + "Textures" as texture folder; on the
    // handheld-style platform the skinning optimisation is off.
    bool Build(Sdk::CDataTree* ballNode, const std::string& dataFolder, CRenderer* renderer, float startX,
               float startY);
    // The model used when the node names none (the bomb has its own).
    virtual const char* GetDefaultModel() const { return kDefaultModel; }

    Gfx::CObjectInit* GetObjectInit() const { return m_pObjectInit.get(); }
    float m_afStart[2] = {0.0f, 0.0f};

private:
    std::unique_ptr<Gfx::CObjectInit> m_pObjectInit;
};

// One of the ball's three effects: the effects manager's handle and the
// height added to the point it is placed at.
struct SBallEffect {
    CFXHandle handle;
    float fHeightOffset = 0.0f;
    bool bShown = false;
};

class CActorBall : public CActor {
    SDK_DECLARE_CLASS(CActorBall)
public:
    static constexpr int kHoldCounters = 6;
    // Flag bits: 0 live (catching enabled, touchdowns count), 1 set at Init,
    // 2 cleared at Init and on entering Idle.
    static constexpr uint32_t kFlagLive = 1u;
    static constexpr uint32_t kFlagInit = 2u;
    static constexpr uint32_t kFlagBit2 = 4u;
    // The height of the ball's centre lying on the ground (metres).
    static constexpr float kRestHeight = 0.175f;
    // Flight kinds of the throwable object.
    static constexpr int32_t kFlightToCharacter = 0;
    static constexpr int32_t kFlightHop = 1;
    static constexpr int32_t kFlightToPoint = 2;
    // The statistics columns of the metres.
    static constexpr size_t kStatMetersRunning = 14;
    static constexpr size_t kStatMetersPassing = 15;
    // The in-game log texts of the bounce and the throw-in.
    static constexpr int32_t kTextBounce = 1339;
    static constexpr int32_t kTextThrowInDirection = 1336;
    static constexpr int32_t kTextThrowInDistance = 1337;

    CActorBall();
    ~CActorBall() override;

    // ---- life
    // A CActorBallInit builds the 3D ball, the interpolated, throwable and
    // pickable objects and the effects, and puts the ball at rest at its
    // start (Idle). A plain actor record makes a bare ball: interpolated and
    // throwable objects without a model, live, no state until placed.
    bool OnInit(const Sdk::CActorInit* init) override;
    bool Release() override;
    bool Update(int32_t dt) override;
    bool Process(int32_t dt) override;
    bool OnPreMessage(const Sdk::CStateMsg& msg) override;
    // Effects 1 and 2 (the bomb 6 and 7) into handles 1 and 2; true.
    virtual bool CreateEffects();
    virtual int32_t GetEffectNumber(int handle) const;

    // ---- carrier, thrower, receiver
    CActorCharacter* GetCarrier() const { return m_pCarrier; }
    // No effect when the character already carries the ball. Otherwise the
    // possession counter is reset, the old carrier becomes the previous
    // carrier; a new carrier of the thrower's team (not a bomb, not in extra
    // time) credits the thrower 2 passing metres when its row lies beyond
    // the last tracked row in the thrower's direction of attack; the new
    // carrier becomes the last carrier and its cell the last tracked cell.
    void SetCarrier(CActorCharacter* carrier);
    CActorCharacter* GetLastCarrier() const { return m_pLastCarrier; }
    CActorCharacter* GetPreviousCarrier() const { return m_pPreviousCarrier; }
    // The character that last launched the ball (the bomb ignores null).
    virtual void SetThrower(CActorCharacter* thrower);
    CActorCharacter* GetThrower() const { return m_pThrower; }
    CActorCharacter* GetTargetReceiver() const { return m_pTargetReceiver; }
    void SetTargetReceiver(CActorCharacter* receiver) { m_pTargetReceiver = receiver; }
    // A thrower whose ball nobody of its team holds causes its team's
    // turnover (reason 1); receiver and thrower are then cleared.
    virtual void CheckThrowTurnover();
    // The character carries the match's ball (the current match actor's).
    static bool IsCarrier(const CActorCharacter* character);
    uint8_t GetPossessionCounter() const { return m_uPossession; }
    // Blocks against the ball's carrier (byte counter).
    uint8_t GetCarrierBlockCount() const { return m_uCarrierBlocks; }
    void AddCarrierBlock() { ++m_uCarrierBlocks; }

    // ---- place and position
    CCell* GetCell() const { return m_pCell; }
    void SetCell(CCell* cell) { m_pCell = cell; }
    CCell* GetLastTrackedCell() const { return m_pLastTrackedCell; }
    // The ball's plane position: the flight's (kept on the carrier's cell
    // centre while carried).
    void GetPosition2D(float& x, float& y) const;
    PrPoint3 GetPosition() const;
    // Puts the ball at the position at once (no interpolation) and makes the
    // cell under it the ball's cell.
    void SetPosition(const PrPoint3& position);
    void SetPosition2D(float x, float y) { SetPosition(PrPoint3(x, y, 0.0f)); }
    // Puts the ball at the position with the default heading; no cell change.
    void SetPositionFacing(const PrPoint3& position);
    // Puts the ball at rest: no flight target character, flight landed,
    // Idle (at once, unless already Idle), position and cell updated.
    void PlaceAt(const PrPoint3& position);
    void PlaceAt2D(float x, float y) { PlaceAt(PrPoint3(x, y, 0.0f)); }
    // PlaceAt the centre of the cell (nothing for a null cell).
    void PlaceAtCell(CCell* cell);
    // The character holds the ball at once (Carried now; position and cell
    // its). The catch and pick-up states set the carrier instead and let
    // the ball's own states take it.
    void GiveTo(CActorCharacter* carrier);
    // The carrier loses the ball: it bounces from its cell, or (outOfField)
    // goes to the crowd.
    virtual void Drop(bool outOfField);

    // ---- flights
    // Starts a flight of the throwable object (kind, start, target, flag
    // value, apex, blend from the present motion); no state change. False
    // without a throwable object.
    bool Launch(int32_t kind, const PrPoint3& start, const PrPoint3& target, uint8_t flag, float apex, bool blend);
    // The launching action's launch: from the ball's present position (its
    // carrier's hand height while carried) to the cell's centre at rest
    // height, or to the receiver's cell centre at catch height; the state
    // changes to Launched at once (a carrier leaves the ball there).
    bool LaunchToCell(CCell* cell, float apex);
    bool LaunchToCharacter(CActorCharacter* receiver, float apex);
    // The flight target point of the current pass (read by the pass cue and
    // the pass modifiers); false when none was set.
    bool GetTargetPoint(float& x, float& y) const;
    void SetTargetPoint(float x, float y);
    bool IsFlightLanded() const;
    CThrowableObject* GetThrowable() const { return m_pThrowable.get(); }
    CInterpolatedObject* GetInterpolated() const { return m_pInterpolated.get(); }
    CBall3D* GetBall3D() const { return m_pBall3D.get(); }
    CPickableObject* GetPickable() const { return m_pPickable.get(); }
    CActorBallTargetInterface* GetTargetInterface() const { return m_pTargetInterface.get(); }

    // ---- state changes
    bool IsIdle() const;
    bool IsCarried() const;
    bool IsLaunched() const;
    bool IsRebounding() const;
    bool IsOutField() const;
    void ChangeToOutField();
    void PostChangeToIdle();
    void PostChangeToCarried();
    void PostChangeToRebound();
    void PostChangeToLaunched();
    CActorBomb* AsBomb();
    bool IsBomb() const;

    // ---- flags and the ball modifier
    bool IsLive() const { return (m_uFlags & kFlagLive) != 0; }
    void SetLive(bool live) { m_uFlags = live ? (m_uFlags | kFlagLive) : (m_uFlags & ~kFlagLive); }
    // The scenario's and the kick-off's names of the live flag.
    bool IsCatchingEnabled() const { return IsLive(); }
    void SetCatchingEnabled(bool enabled) { SetLive(enabled); }
    bool IsInPlay() const { return IsLive(); }
    void SetInPlay(bool inPlay) { SetLive(inPlay); }
    uint32_t GetFlags() const { return m_uFlags; }
    void ClearFlag(uint32_t bit) { m_uFlags &= ~bit; }
    // The current ball modifier (percentage scale) of the catch and pick-up
    // rolls, and the range limit of the current pass.
    float GetCatchModifier() const { return m_fCatchModifier; }
    void SetCatchModifier(float modifier) { m_fCatchModifier = modifier; }
    float GetRangeLimit() const { return m_fRangeLimit; }
    void SetRangeLimit(float limit) { m_fRangeLimit = limit; }
    uint8_t GetExtraBounces() const { return m_uExtraBounces; }
    void SetExtraBounces(uint8_t bounces) { m_uExtraBounces = bounces; }
    bool IsPauseRequested() const { return m_bPauseRequested; }
    void RequestHighlight() { m_bHighlightRequested = true; }
    bool IsHighlightRequested() const { return m_bHighlightRequested; }

    // ---- hold counters
    // Raises (+1) or lowers (-1, never below 0) the counter of the index.
    void AddHold(bool raise, int index);
    bool HasHold(int index) const { return GetHoldCount(index) > 0; }
    // The sum of the counters is above 0.
    bool IsOnHold() const;
    // Every counter back to 0 (start of a turn).
    void ClearHolds();
    int32_t GetHoldCount(int index) const { return index >= 0 && index < kHoldCounters ? m_aiHolds[index] : 0; }
    // Hidden by a scenario (counter 5).
    bool IsHidden() const { return HasHold(5); }

    // ---- visibility
    void SetVisible(bool visible);
    bool IsVisible() const;
    // A touchdown has been scored with this ball (scenario conditions).
    bool IsTouchdownScored() const { return m_bTouchdownScored; }
    void SetTouchdownScored(bool scored) { m_bTouchdownScored = scored; }

    // ---- pitch
    // The flight's target lies outside the pitch rectangle and so does the
    // ball (a throw-in in progress is not outside).
    bool IsOutsidePitch() const;
    // Every character's catch kind (its ball-reaction mode) of both teams
    // back to 3, the value it starts with.
    void ResetAllCatchKinds();
    // The launch marks (throw mode of the status) of a team's characters
    // cleared.
    void ClearTeamLaunchMarks(int teamIndex);
    // Forward progress and touchdown (per frame, after Process).
    void TrackCell();
    bool IsTouchdown();

    // ---- effects
    const SBallEffect& GetEffect(int handle) const { return m_aEffects[handle >= 1 && handle <= 3 ? handle - 1 : 0]; }

    // The match's draw of the bounce direction (one integer, low three bits)
    // or the forced direction; -1 when the engagement target is forced.
    static int32_t DrawBounceDirection();
    // The direction table of the bounces and scatters (index 0 to 7).
    static void GetDirection(int32_t index, int32_t& dx, int32_t& dy);

private:
    friend class CStateBall;
    friend class CStateBallIdle;
    friend class CStateBallCarried;
    friend class CStateBallLaunched;
    friend class CStateBallRebound;
    friend class CStateBallOutField;

    void ResetFields();
    void ReleaseObjects();
    void UpdateEffects();
    void StopEffects();
    // The pause-during-launch check of Launched and Rebound: raises hold 4
    // once the flight has covered half its horizontal way.
    void CheckPauseDuringLaunch();
    void CreditMeters(CActorCharacter* character, size_t column, int32_t amount);

    std::unique_ptr<CPickableObject> m_pPickable;
    std::unique_ptr<CBall3D> m_pBall3D;
    std::unique_ptr<CInterpolatedObject> m_pInterpolated;
    std::unique_ptr<CThrowableObject> m_pThrowable;
    std::unique_ptr<CActorBallTargetInterface> m_pTargetInterface;
    CCell* m_pCell = nullptr;
    CCell* m_pLastTrackedCell = nullptr;
    CActorCharacter* m_pCarrier = nullptr;
    CActorCharacter* m_pLastCarrier = nullptr;
    CActorCharacter* m_pPreviousCarrier = nullptr;
    CActorCharacter* m_pThrower = nullptr;
    CActorCharacter* m_pTargetReceiver = nullptr;
    uint8_t m_uPossession = 0;
    float m_fCatchModifier = 0.0f;
    uint32_t m_uFlags = kFlagLive | kFlagInit;
    bool m_bHighlightRequested = false;
    bool m_bPauseRequested = false;
    uint8_t m_uExtraBounces = 0;
    int32_t m_aiHolds[kHoldCounters] = {};
    SBallEffect m_aEffects[3];

    float m_fRangeLimit = 0.0f;
    uint8_t m_uCarrierBlocks = 0;
    float m_afTarget[2] = {0.0f, 0.0f};
    bool m_bHasTarget = false;
    bool m_bVisible = true;
    bool m_bTouchdownScored = false;
};

// What the animations use to look at or reach for the ball.
class CActorBallTargetInterface : public Anim::ITargetInterface {
public:
    explicit CActorBallTargetInterface(CActorBall* ball) : m_pBall(ball) {}
    // The 3D ball node's world translation (zero without a node).
    PrPoint3 GetTargetTransform() const;
    // The flight position x 100 (zero without a throwable object).
    PrPoint3 GetTargetPosition() const;
    // Anim::ITargetInterface: the target position; the flight's velocity.
    const PrPoint3* GetPosition() override;
    PrPoint3* GetVelocity(PrPoint3* out) override;

private:
    CActorBall* m_pBall = nullptr;
    PrPoint3 m_kPosition;
};

// ---- the ball's states
class CStateBall : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateBall)
public:
    CStateBall();
    ~CStateBall() override;
    // The owner as a ball (or bomb), else null.
    CActorBall* GetBall() const;
};

class CStateBallIdle : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallIdle)
public:
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    bool IsLandedOnOccupied() const { return m_bLandedOnOccupied; }

private:
    bool m_bLandedOnOccupied = false;
};

class CStateBallCarried : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallCarried)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
};

class CStateBallLaunched : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallLaunched)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
};

class CStateBallRebound : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallRebound)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    // The one character next to the ball that dives for it (Diving Catch,
    // standing, idle, ball handling not spent); null with none or several.
    static CActorCharacter* FindDivingCatcher(const CActorBall& ball);
    // The scatter direction of the bounce (-1: none, the target forced).
    int32_t GetDirection() const { return m_iDirection; }

private:
    int32_t m_iDirection = -1;
};

class CStateBallOutField : public CStateBall {
    SDK_DECLARE_CLASS(CStateBallOutField)
public:
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    // The in-pitch cells that give the throw-in direction from an edge cell.
    static void FindThrowInCells(const CCell* edge, std::vector<CCell*>& out);
    // The throw-in: draws, log lines 1336 and 1337, the flight; nothing
    // without a cell or candidates.
    void ThrowIn();
    int32_t GetElapsed() const { return m_iElapsed; }

private:
    int32_t m_iElapsed = 0;
};

// ---- the ball's messages
// The carrier changed: the new carrier (null when the ball leaves it); value
// 0 is 1 when the ball leaves its carrier for another state. Posted to the
// game actor while the match is in its action state.
KR_DECLARE_ARGS_MSG(CStateMsgBallCarrier, CStateMsgArgs)
// The ball entered Launched (to the camera actor alone).
KR_DECLARE_ARGS_MSG(CStateMsgBallLaunched, CStateMsgArgs)

} // namespace KR

// The bomb is the ball's second form: whoever sees the ball sees the bomb.
#include "game/Game/Actors/Bomb/ActorBomb.h"
