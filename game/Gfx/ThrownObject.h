#pragma once
// KR::CThrowableObject: moves a 3D object that is carried in a character's
// hand or flies on a ballistic path (the ball, the bomb, objects thrown onto
// the pitch, characters thrown by team-mates). The flight is computed in game
// units at the game's fixed logic step and written as the goal of an
// interpolated object, which smooths the node between steps; in flight the
// object turns in one of four rotation styles; at the throw or catch point
// of an animation it passes from one character's carry node to another's.
//
// Gravity 9.81: a fall of h takes sqrt(h x 0.20387359) s and
// z(t) = z0 + vz t - 4.905 t^2.
//
// Rotation styles: 0 spiral (spins about z for ever), 1 settle (over the
// whole flight), 2 tumble (whole turns about x), 3 none. The random angles,
// spin rates and turn counts come from the game's general (unsynchronised)
// generator, never from the match generator.
//
// Hand-over: SetTargetCharacter (delay, character) names the character that
// takes the object next; the moment is `delay` ms after the deciding
// character's current animation time once its animation reached its target
// state, or, failing that, 1000 ms later (time-out). A delay of 0 hands over
// at once. Catching hangs the object's root on the new holder's carry node
// (or leaves it under the match scene root when the holder has none);
// releasing puts it back under the scene root, flying from the hand.

#include <cstdint>

#include <memory>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "anim/Interfaces.h"
#include "engine3d/main/PrMath.h"

class PrNode;

namespace Gfx {
class CObject;
}
namespace Sdk {
class CRandomGenerator;
}

namespace KR {

class CActorCharacter;
class CInterpolatedObject;

class CThrowableObject : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CThrowableObject)
public:
    static constexpr float kFallFactor = 0.20387359f; // 2 / 9.81
    static constexpr float kHalfGravity = 4.905f;
    static constexpr uint32_t kHeldDelay = 9999999u;
    static constexpr int32_t kIdleMark = -1;

    // Values cleared, continue-to-ground set, rotation style -1, the three
    // animation callbacks made (catch, release, event).
    CThrowableObject();
    virtual ~CThrowableObject();

    // Binds the interpolated object, the graphics object and the ground
    // height; resets the flight (landed, no holder, marks -1). True.
    virtual bool Init(CInterpolatedObject* interpolated, Gfx::CObject* object, float groundHeight);
    virtual void Reserved() {}
    // Per frame: the hand-over, then (no holder) rotation and the node.
    virtual bool Update(uint32_t dtMs);
    // One logic step of the flight.
    virtual bool Step(uint32_t dtMs);

    bool Launch(int32_t rotationStyle, const PrPoint3& start, const PrPoint3& end, uint8_t endLying, float apex,
                bool follow);
    void LaunchDelayed(int32_t rotationStyle, const PrPoint3& start, const PrPoint3& end, uint8_t endLying,
                       float apex, uint32_t delayMs);
    void PrepareLaunch(int32_t rotationStyle, const PrPoint3& end, uint8_t endLying, float apex);
    void LaunchPrepared();
    void FlyFrom(const PrPoint3& position);

    PrPoint2 GetGroundPosition() const;
    PrPoint3 GetVelocity() const { return PrPoint3(m_afSegSpeed[0], m_afSegSpeed[1], m_fSegSpeedZ); }
    PrPoint3 GetHolderHandPosition() const;

    void SetTargetCharacter(uint32_t delayMs, CActorCharacter* character);
    // Animation callbacks (also reachable through the callback objects).
    void OnCatch();
    void OnRelease();
    void OnAnimEvent();

    // ---- state
    bool IsLanded() const { return m_bLanded; }
    CActorCharacter* GetHolder() const { return m_pHolder; }
    CActorCharacter* GetPendingTarget() const { return m_pPendingTarget; }
    int32_t GetRotationStyle() const { return m_iRotationStyle; }
    float GetTotalTime() const { return m_fTotalTime; }
    float GetElapsedTime() const { return m_fElapsed; }
    float GetApex() const { return m_fApex; }
    const PrPoint3& GetStart() const { return m_kStart; }
    const PrPoint3& GetEnd() const { return m_kEnd; }
    PrPoint2 GetGroundSpeed() const { return PrPoint2{m_afGroundSpeed[0], m_afGroundSpeed[1]}; }
    uint32_t GetStartDelay() const { return m_uStartDelay; }
    uint32_t GetStepCounter() const { return m_uStepCounter; }
    float GetSpinRate() const { return m_fSpinRate; }
    // Angular rates about x, y, z (radians per second).
    const float* GetAngularRates() const { return m_afRates; }
    int32_t GetHandoverMark() const { return m_iHandoverMark; }
    int32_t GetTimeoutMark() const { return m_iTimeoutMark; }
    uint32_t GetWaitedTime() const { return m_uWaited; }
    float GetGroundHeight() const { return m_fGroundHeight; }
    Gfx::CObject* GetObject() const { return m_pObject; }
    // The callbacks handed to the animation system.
    Anim::ICallbackInterface* GetCatchCallback() const { return m_pCatchCallback.get(); }
    Anim::ICallbackInterface* GetReleaseCallback() const { return m_pReleaseCallback.get(); }
    Anim::ICallbackInterface* GetEventCallback() const { return m_pEventCallback.get(); }
    CInterpolatedObject* GetInterpolated() const { return m_pInterpolated; }

    // The logic step of the running game in ms (50 without one).
    static uint32_t GetLogicStepMs();
    // The generator the rotations draw from: the game's general generator,
    // or a process-wide one when no game runs.
    static Sdk::CRandomGenerator* GetGeneralRandom();

private:
    void StepFlight(uint32_t dtMs);
    void ExtendToGround();
    void UpdateHandover(uint32_t dtMs);
    void DoHandover();
    void InitRotation();
    void UpdateRotation(uint32_t dtMs);

    Gfx::CObject* m_pObject = nullptr;
    CInterpolatedObject* m_pInterpolated = nullptr;
    std::unique_ptr<Anim::ICallbackInterface> m_pCatchCallback;
    std::unique_ptr<Anim::ICallbackInterface> m_pReleaseCallback;
    std::unique_ptr<Anim::ICallbackInterface> m_pEventCallback;
    // prepared launch
    int32_t m_iPreparedStyle = 0;
    CActorCharacter* m_pPreparedThrower = nullptr;
    PrPoint3 m_kPreparedEnd;
    uint8_t m_uPreparedEndLying = 0;
    float m_fPreparedApex = 0.0f;

    CActorCharacter* m_pHolder = nullptr;
    CActorCharacter* m_pPendingTarget = nullptr;
    bool m_bLanded = false;
    bool m_bRotationStarted = false;
    bool m_bContinueToGround = true;
    int32_t m_iRotationStyle = -1;
    float m_afStartAngles[3] = {};
    float m_afRates[3] = {};
    float m_fSpinRate = 0.0f;
    float m_afRotElapsed[4] = {};
    float m_afRotDuration[4] = {};
    uint8_t m_uEndLying = 0;
    // hand-over
    uint8_t m_uEventReached = 0;
    uint32_t m_uWaited = 0;
    int32_t m_iHandoverMark = kIdleMark;
    int32_t m_iTimeoutMark = kIdleMark;

    float m_fGroundHeight = 0.0f;
    float m_fApex = 0.0f;
    uint8_t m_uFollow = 0;
    float m_afGroundSpeed[2] = {};
    PrPoint3 m_kStart;
    PrPoint3 m_kEnd;
    float m_fElapsed = 0.0f;
    float m_fTotalTime = 0.0f;
    // active segment
    float m_afSegSpeed[2] = {};
    float m_afSegOrigin[2] = {};
    float m_fSegTime = 0.0f;
    float m_fSegSpeedZ = 0.0f;
    float m_fSegOriginZ = 0.0f;
    float m_fSegTimeZ = 0.0f;
    uint32_t m_uStartDelay = 0;
    uint32_t m_uStepCounter = 0;
};

} // namespace KR
