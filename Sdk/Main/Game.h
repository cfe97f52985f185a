#pragma once
// Sdk::CGame: the kit's game object, between Sdk::CApp and the game's own
// application class. It adds the game clock and the actor store.
//
// Game clock. Each frame-clock tick (OnFrameTick) turns the clock's frame
// time into scaled milliseconds: x = seconds x time scale x 1000 + the kept
// remainder; the whole milliseconds of x are added to the 64-bit game time
// and become the frame's milliseconds (GetFrameTimeMs); the rest is kept as
// the new remainder; then OnFrame runs (its result is the tick's). The step
// time is a second 64-bit millisecond counter that the game's fixed-step
// loop moves on (AdvanceStepTime). ResetTimer clears both and the remainder.
//
// Step fraction (GetStepFraction, also GetInterpolationFraction): with s the
// step duration in ms: 1 when s is 0; 0 when the game time is not past the
// step time; 1 when a whole step or more is due; otherwise
// (game time - step time) / s.
//
// Actor store. Init (after the application's) creates one store and calls
// ClearActorRoot; Release first calls ReleaseActorRoot, writes what remains
// of the actor tree to the log in the block "Actors" and deletes the store,
// then releases the application.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Main/App.h"

namespace Sdk {

class CGame : public CApp {
    SDK_DECLARE_CLASS(CGame)
public:
    CGame();
    ~CGame() override;

    bool Init() override;
    void Release() override;

    // ---- time
    bool OnFrameTick(float seconds) override;
    // The frame's work; true to go on.
    virtual bool OnFrame() { return true; }
    void SetTimeScale(float scale) { m_fTimeScale = scale; }
    float GetTimeScale() const { return m_fTimeScale; }
    uint64_t GetGameTime() const { return m_uGameTime; }
    uint64_t GetStepTime() const { return m_uStepTime; }
    void SetStepTime(uint64_t ms) { m_uStepTime = ms; }
    void AdvanceStepTime(uint32_t ms) { m_uStepTime += ms; }
    float GetTimeRemainder() const { return m_fTimeRemainder; }
    // Scaled milliseconds of the current frame.
    uint32_t GetFrameTimeMs() const { return m_uFrameTimeMs; }
    // The fixed step length in ms (the game supplies it).
    virtual uint32_t GetStepDuration() const { return m_uStepDuration; }
    void SetStepDuration(uint32_t ms) { m_uStepDuration = ms; }
    float GetStepFraction() const;
    float GetInterpolationFraction() const { return GetStepFraction(); }
    float GetFramesPerSecond() const;
    // Resets the frame clock and clears the game time, step time and
    // remainder. The game's own timer reset extends it.
    virtual void ResetTimer(bool unlimited = false);

    // ---- actor store
    CActorStore* GetActorStore() const { return m_pActorStore.get(); }
    void ClearActorRoot();
    bool CreateActorRoot();
    bool ReleaseActorRoot();
    CActor* GetActorRoot() const;
    // Processes the root's machine and destroys the marked actors.
    bool StepActorRoot(int32_t dt);
    // Creation hook of the game: registers the actor under the parent (the
    // root when null) and runs its Init; null (the actor deleted) on failure.
    virtual CActor* CreateActor(CActor* actor, const CActorInit* init, CActor* parent = nullptr);
    CActor* AddActor(CActor* actor, const CActorInit* init, CActor* parent = nullptr);
    CActor* RemoveActorById(const ID& id);
    CActor* RemoveActorByName(const std::string& name);
    bool DestroyActor(CActor* actor, bool deferred = false);
    void DestroyAllActors();
    size_t DestroyMarkedActors();
    void CollectActors(std::vector<CActor*>& actors) const;
    CActor* FindActor(const ID& id) const;
    CActor* FindChild(const CActor* parent, const CActorStore::ActorPredicate& predicate) const;
    // Writes the actor tree to the log (from the root and the other trees
    // for null).
    void LogActors(const CActor* from = nullptr) const;

protected:
    uint64_t m_uGameTime = 0;
    uint64_t m_uStepTime = 0;
    float m_fTimeRemainder = 0.0f;
    float m_fTimeScale = 1.0f;
    uint32_t m_uFrameTimeMs = 0;
    uint32_t m_uStepDuration = 0;

private:
    std::unique_ptr<CActorStore> m_pActorStore;
};

} // namespace Sdk
