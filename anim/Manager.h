#pragma once
// Anim::CManager: the one object of the animation system that the game
// holds. It forwards everything to its core (Anim::CManagerCore), which
// exists between Init and Release; without a core, or for an id that names
// no actor, every query answers false, 0 or null and every request does
// nothing (an activation record handed over is released at once).
//
// Actors: the game creates one animated actor per character model with an
// actor descriptor; the actor id (the index in the core's actor table) is
// written back into the descriptor and into the id field the descriptor
// points at. A descriptor id of 0 or less takes the first empty slot (a slot
// emptied by ReleaseActor is reused at once); a larger id places the actor
// there, and an id whose slot is occupied is refused (false). ReleaseActor
// takes effect before it returns.
//
// Behaviours are asked for by name with an activation record (anim/Activate.h),
// which the manager always consumes: "Default" (always there) plays one
// key-frame sequence on the actor's key-frame block with a cross-fade of the
// record's transition time; "Fall" plays a key-frame fall and its get-up when
// the actor's pipeline has no physics blocks. Other names are those of the
// behaviours file.
//
// End callbacks: a key-frame sequence started with an end callback queues it
// when its clock passes the sequence's end; queued callbacks are called in
// order at the end of the UpdateMs that queued them, on the caller's thread.
// IsActorAtEnd is the key-frame block's test: the requested sequence is the
// one the actor's 3D actor manager plays.
//
// The core runs in direct mode: a request takes effect during the call that
// posts it and the update runs on the caller's thread. The game never starts
// the core's own thread (StartThread starts it only for a core initialised
// with m_bThreaded, which the game never asks for).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PrActorManager;

namespace Anim {

class CManagerCore;
class CMotionGraph;
class IActorEventTarget;
class CProgressListener;
class IBehaviorActivate;

// What creates one animated actor.
struct CActorDescriptor {
    // The actor id, in and out: 0 or less takes the first free slot.
    int32_t m_iId = -1;
    // Where the id is also written (the graphics object's entry id), or null.
    int32_t* m_pId = nullptr;
    // The 3D engine actor manager of the character's model (not owned).
    PrActorManager* m_pActorManager = nullptr;
    // The character's motion graph, optional (not owned).
    CMotionGraph* m_pMotionGraph = nullptr;
    // A second actor manager to bind to instead of the first (not owned).
    PrActorManager* m_pSecondActorManager = nullptr;
    // The path of the actor's ragdoll description file.
    std::string m_strAssetId;
    // The name of the actor's pipeline (empty: the default pipeline).
    std::string m_strPipeline;
    // The character's motion file (the model file with ".kfm" -> ".xml").
    std::string m_strMotionFile;
    // The name the actor is known by (the recording's actor list).
    std::string m_strName;
    // Receives the actor manager's animation events (optional, not owned).
    IActorEventTarget* m_pEventTarget = nullptr;
};

// The start-up parameters of the animation system, with their defaults.
struct CManagerParams {
    std::vector<CActorDescriptor> m_kActors;
    // The physics world runs a thread of its own (the game's "Threading").
    bool m_bPhysicsThreaded = true;
    // Give the physics world a ground plane.
    bool m_bGroundPlane = true;
    // Create no physics world.
    bool m_bNoPhysics = false;
    // Passed to the physics world's time-step set-up.
    int32_t m_iPhysicsStepMode = 1;
    std::string m_strBehaviorsFile;
    std::string m_strPipelinesFile;
    // Told once before each start-up actor is created; may be null.
    CProgressListener* m_pProgressListener = nullptr;
    // The core runs its own periodic thread (never in this build).
    bool m_bThreaded = false;
    // A further value of the physics set-up, 2 by default.
    int32_t m_iReserved = 2;
    // Seconds between two updates of the core's own thread.
    float m_fPeriod = 0.0f;
};

// A copy of the animation state of every actor, for instant replays.
class CSnapshot;

class CManager {
public:
    CManager();
    virtual ~CManager();
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;

    // False without a core or when the descriptor's id names an occupied
    // slot (or one from CManagerCore::kMaxActors on); true otherwise (the id
    // is written back).
    virtual bool CreateActor(CActorDescriptor& descriptor);
    // Creates the core (after releasing an earlier one), then its Init: false
    // when a start-up actor could not be created.
    virtual bool Init(const CManagerParams& params);
    // Removes the actor at once (the game follows it with UpdateMs(0)).
    virtual void ReleaseActor(int32_t id);
    // The core's release, then the core goes.
    virtual void Release();
    // Advances every actor by ms x 0.001 seconds; false without a core.
    virtual bool UpdateMs(uint32_t ms);
    // True whenever a core exists.
    virtual bool IsReady() const;
    // A notification about an actor; does nothing here.
    virtual void NotifyObject(int32_t id, bool flag);

    // The actor's animation time in seconds since its last start (0 for an
    // unknown id).
    float GetActorTime(int32_t id) const;
    // The playback rate of the actor's current animation.
    void SetActorSpeed(int32_t id, float speed);
    float GetActorSpeed(int32_t id) const;
    // Whether the actor's current animation has reached its target.
    bool IsActorAtEnd(int32_t id) const;
    // Starts the named behaviour on the actor; the record is consumed (and
    // released at once when the id names no actor).
    void ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation);
    void DeactivateBehavior(const std::string& name, int32_t id);
    bool IsBehaviorActive(const std::string& name, int32_t id) const;
    void BindActorManager(int32_t id, PrActorManager* actorManager);
    // Replay snapshots (null without a core).
    CSnapshot* TakeSnapshot() const;
    void ReleaseSnapshot(CSnapshot* snapshot) const;
    // Blends a towards b by t and applies the result.
    void InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t);
    // Paused: actors do not advance (the replay mode of the recorder).
    void SetPaused(bool paused);
    bool IsPaused() const;
    // Starts the core's own thread when it is threaded (never here).
    void StartThread();

    CManagerCore* GetCore() const { return m_pCore.get(); }

private:
    std::unique_ptr<CManagerCore> m_pCore;
};

} // namespace Anim
