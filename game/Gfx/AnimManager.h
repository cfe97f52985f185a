#pragma once
// KR::CAnimManager: the game's one animation manager, over the animation
// system's manager (Anim::CManager). The renderer creates it, starts it with
// InitFromFiles ("3D/Behaviors.xml", "3D/Pipelines.xml") and calls UpdateMs
// once per frame; character models register after loading.
//
// Everything it animates is a graphics object (Gfx::CObject) that the
// animation system knows by its entry id (the object's m_iSlot). A request
// for a null object, or for an object whose partial animation is on (its
// animation lock), is ignored and answers 0 or false.
//
// Animations are chosen from labelled sets (KR::CAnimSet, KR::AnimSets::*):
// a set is a list of interchangeable variants, each a sequence id of the
// character's animation file and its duration in milliseconds. Random
// variants come from the game's unsynchronised generator, never from the
// match generator.
//
// Names of the callers: RegisterObject = CreateActor, Create = Init (with
// start-up parameters), UnregisterObject = ReleaseActor + UpdateMs(0),
// Update = UpdateMs.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Utility/Random.h"
#include "anim/Manager.h"

namespace Anim {
class ICallbackInterface;
class ITargetInterface;
} // namespace Anim

namespace Sdk {
class CFileSystem;
}

namespace Gfx {
class CObject;
}

namespace KR {

class CActorCharacter;
class CAnimManagerRecorder;

// One named group of interchangeable animations (never changed after start).
class CAnimSet {
public:
    // {sequence id, duration in ms} per variant, at least one.
    CAnimSet(std::initializer_list<std::pair<int32_t, int32_t>> variants);

    size_t GetVariantCount() const { return m_aSequenceIds.size(); }
    bool HasVariant(int32_t variant) const {
        return variant >= 0 && static_cast<size_t>(variant) < m_aSequenceIds.size();
    }
    // The variant's sequence id and duration (-1 and 0 outside the set).
    int32_t GetSequenceId(int32_t variant) const { return HasVariant(variant) ? m_aSequenceIds[variant] : -1; }
    int32_t GetDuration(int32_t variant) const { return HasVariant(variant) ? m_aDurations[variant] : 0; }
    int32_t GetMinDuration() const { return m_iMinDuration; }
    const std::vector<int32_t>& GetSequenceIds() const { return m_aSequenceIds; }
    const std::vector<int32_t>& GetDurations() const { return m_aDurations; }

    std::vector<int32_t> m_aSequenceIds;
    int32_t m_iMinDuration = 0;
    std::vector<int32_t> m_aDurations;
};

// The sets of the characters (labelled in the debug trace by these names).
namespace AnimSets {
extern const CAnimSet Box;
extern const CAnimSet BoxGroundB;
extern const CAnimSet BoxGroundF;
extern const CAnimSet Breathing;
extern const CAnimSet Call;
extern const CAnimSet Catch;
extern const CAnimSet CrushGround;
extern const CAnimSet Dodge;
extern const CAnimSet FallBtoF;
extern const CAnimSet FallCrushB;
extern const CAnimSet FallCrushF;
extern const CAnimSet FallFtoB;
extern const CAnimSet FallPushB;
extern const CAnimSet FallPushF;
extern const CAnimSet GobInHand;
extern const CAnimSet GobTaken;
extern const CAnimSet HandOff;
extern const CAnimSet HandOnGob;
extern const CAnimSet Hit;
extern const CAnimSet HitCrush;
extern const CAnimSet HitCrushFallB;
extern const CAnimSet HitCrushFallF;
extern const CAnimSet HitPush;
extern const CAnimSet Injury;
extern const CAnimSet Intercept;
extern const CAnimSet Jump;
extern const CAnimSet JumpBad_B;
extern const CAnimSet JumpBad_F;
extern const CAnimSet KickGround;
extern const CAnimSet KickOff;
extern const CAnimSet Pass;
extern const CAnimSet Pick;
extern const CAnimSet Push;
extern const CAnimSet RunCatchB;
extern const CAnimSet RunCatchF;
extern const CAnimSet RunCatchL;
extern const CAnimSet RunCatchR;
extern const CAnimSet RunDodge;
extern const CAnimSet RunFallB_B;
extern const CAnimSet RunFallB_F;
extern const CAnimSet RunFallF_B;
extern const CAnimSet RunFallF_F;
extern const CAnimSet RunFallL_B;
extern const CAnimSet RunFallL_F;
extern const CAnimSet RunFallR_B;
extern const CAnimSet RunFallR_F;
extern const CAnimSet RunIntercept;
extern const CAnimSet RunPick;
extern const CAnimSet RunTacle;
extern const CAnimSet RunWithBall;
extern const CAnimSet RunWithoutBall;
extern const CAnimSet StandBy;
extern const CAnimSet StandUp;
extern const CAnimSet Sub;
extern const CAnimSet BigGuyEat;
extern const CAnimSet TakingGob;
extern const CAnimSet ThrowingGob;
extern const CAnimSet TouchDown;
extern const CAnimSet TurnL90;
extern const CAnimSet TurnR90;
extern const CAnimSet Wait;
extern const CAnimSet WaitFallB;
extern const CAnimSet WaitFallF;
extern const CAnimSet Walk;
// Unlabelled: the menus' idle set (sequence 0, 1666 ms).
extern const CAnimSet MenuIdle;
} // namespace AnimSets

// The trace label of a set ("" for an unlabelled set or null), found by
// identity; the set of a label (null when none).
const char* GetAnimSetLabel(const CAnimSet* set);
const CAnimSet* FindAnimSet(const std::string& label);
// The number of labelled sets.
size_t GetAnimSetCount();

class CAnimManager : public Anim::CManager {
public:
    // The files InitFromFiles hands to the animation system.
    static constexpr const char* kBehaviorsFile = "3D/Behaviors.xml";
    static constexpr const char* kPipelinesFile = "3D/Pipelines.xml";
    // Key-frame requests blend over this many seconds.
    static constexpr float kBlendTime = 0.25f;

    CAnimManager();
    // Releases nothing: the owner calls Release first.
    ~CAnimManager() override;

    // ---- the animation system's life
    // Creates the recorder when there is none, then registers the object.
    bool CreateActor(Anim::CActorDescriptor& descriptor) override;
    bool RegisterObject(Anim::CActorDescriptor& descriptor) { return CreateActor(descriptor); }
    // The descriptor of a graphics object: the address of its entry id, its
    // actor manager and its motion file (the model file with ".kfm" and
    // ".motion" replaced by ".xml").
    static Anim::CActorDescriptor MakeDescriptor(Gfx::CObject* object, const std::string& modelFile);
    // A new recorder, then the animation system (Create).
    bool Init(const Anim::CManagerParams& params) override;
    bool Create(const Anim::CManagerParams& params) { return Init(params); }
    // The object's entry goes; one update of 0 ms makes it take effect.
    bool UnregisterObject(int32_t id);
    // The recorder goes, then the animation system.
    void Release() override;
    bool Update(uint32_t elapsedMs) { return UpdateMs(elapsedMs); }
    // The start-up parameters of InitFromFiles (both files resolved through
    // the file system when one is given, the threading switch from the game
    // variable "Threading", the third flag on).
    static Anim::CManagerParams MakeStartupParams(const Sdk::CFileSystem* fileSystem);
    bool InitFromFiles(const Sdk::CFileSystem* fileSystem);
    // The system's worker thread (there is none: the update runs on the
    // caller's thread).
    void StartUpdateThread() { StartThread(); }

    // ---- playing sets (durations in milliseconds)
    // Synchronised pair; the longer duration, 0 for a null object or set or a
    // variant outside its set.
    virtual int32_t PlayPair(Gfx::CObject* a, const CAnimSet* setA, int32_t variantA, Gfx::CObject* b,
                             const CAnimSet* setB, int32_t variantB);
    // One variant; its duration (0 for a null object or set or a variant
    // outside the set).
    virtual int32_t PlayVariant(Gfx::CObject* object, const CAnimSet* set, int32_t variant, int32_t ignored,
                                float startTime);
    virtual int32_t PlayVariant(Gfx::CObject* object, const CAnimSet* set, int32_t variant, float startTime);
    virtual int32_t PlayRandomPair(CActorCharacter* a, const CAnimSet* setA, CActorCharacter* b,
                                   const CAnimSet* setB);
    virtual int32_t PlayRandomPair(Gfx::CObject* a, const CAnimSet* setA, Gfx::CObject* b, const CAnimSet* setB);
    virtual int32_t PlayRandom(Gfx::CObject* object, const CAnimSet* set, int32_t ignored, float startTime);
    virtual int32_t PlayRandom(Gfx::CObject* object, const CAnimSet* set, float startTime);
    virtual void PlayPairNow(Gfx::CObject* a, const CAnimSet* setA, int32_t variantA, Gfx::CObject* b,
                             const CAnimSet* setB, int32_t variantB);
    virtual void PlayDefault(Gfx::CObject* object, const CAnimSet* set, int32_t variant, float startTime);

    // ---- behaviours
    virtual void StopBehavior(const std::string& behavior, Gfx::CObject* object);
    virtual bool IsBehaviorActive(const std::string& behavior, Gfx::CObject* object);
    using Anim::CManager::IsBehaviorActive;
    virtual bool HasReachedTargetState(Gfx::CObject* object);
    // Seconds.
    virtual float GetAnimationTime(Gfx::CObject* object);
    virtual void SetPlaybackRate(Gfx::CObject* object, float rate);
    using Anim::CManager::NotifyObject;
    virtual void NotifyObject(Gfx::CObject* object, bool flag);
    // Consumes the parameters (released when the request is ignored).
    virtual void StartBehavior(const std::string& behavior, Gfx::CObject* object,
                               Anim::IBehaviorActivate* parameters);

    void PlayIdle(Gfx::CObject* object, Anim::ITargetInterface* lookTarget, bool flag);
    void PlayMographBreathing(Gfx::CObject* object);
    void PlayCatch(Gfx::CObject* object, Anim::ITargetInterface* target, Anim::ICallbackInterface* catchCallback,
                   Anim::ICallbackInterface* characterCallback);
    void PlayHandOff(Gfx::CObject* object, Anim::ITargetInterface* target, Anim::ICallbackInterface* value);
    void PlayPass(Gfx::CObject* object, Anim::ITargetInterface* target, Anim::ICallbackInterface* value);
    void PlayFall(Gfx::CObject* object, int32_t kind, float x, float y, float force, float p4, float p5);

    // ---- debug trace
    // The trace line of a request ("DEBUG : Behavior::...(ID=..) Anim::...(Variant=..) (Opponent)").
    static std::string FormatTrace(const std::string& behavior, int32_t id, const std::string& setLabel,
                                   int32_t variant, bool opponent);
    // Writes the line to the GUI actor's game log when the game runs in debug
    // mode with "LogAnims" on and the object is the watched character's (or
    // its action target's) 3D object.
    void Trace(Gfx::CObject* object, const std::string& behavior, const CAnimSet* set, int32_t variant,
               int32_t id);

    CAnimManagerRecorder* GetRecorder() const { return m_pRecorder.get(); }
    // The object is not null and its animation lock is off.
    static bool IsValid(const Gfx::CObject* object);

private:
    // One draw of the game's unsynchronised generator, modulo count.
    int32_t DrawVariant(size_t count);

    std::unique_ptr<CAnimManagerRecorder> m_pRecorder;
    // Draws when the game object has no unsynchronised generator.
    Sdk::CRandomGenerator m_kFallbackRandom;
};

} // namespace KR
