#pragma once
// PrActorManager: the animation front end of one animated model. It holds the
// model's KFM description, its scene root and its controller manager; the
// game asks for a target sequence by ID and each update moves from the
// current sequence to the target along the transition the KFM defines
// (blend, morph, cross-fade, or a chain through intermediate sequences), and
// raises timed events (activated, deactivated, text key, end of sequence).

#include <cfloat>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine3d/animation/PrBoneLODController.h"
#include "engine3d/animation/PrControllerManager.h"
#include "engine3d/animation/PrKFMTool.h"

class PrStream;

class PrActorManager : public PrRefObject {
public:
    using SequenceID = uint32_t;
    static constexpr SequenceID NO_SEQUENCE = 0xFFFFFFFEu;   // -2
    static constexpr SequenceID ANY_SEQUENCE = 0xFFFFFFFFu;  // -1
    static constexpr float CHAIN_END_EARLY = 0.0333f;

    enum EventType : uint32_t {
        EVENT_ACTIVATED = 0,
        EVENT_DEACTIVATED = 1,
        EVENT_TEXT_KEY = 2,
        EVENT_END_OF_SEQUENCE = 3,
    };
    enum TransitionState : uint32_t {
        TRANSITION_STATE_NONE = 0,
        TRANSITION_STATE_BLENDING = 1,
        TRANSITION_STATE_MORPHING = 2,
        TRANSITION_STATE_CROSSFADING = 3,
    };

    class EventHandler {
    public:
        virtual ~EventHandler() = default;
        virtual void OnActivated(PrActorManager* manager, SequenceID id, float currentTime, float eventTime) = 0;
        virtual void OnDeactivated(PrActorManager* manager, SequenceID id, float currentTime, float eventTime) = 0;
        virtual void OnTextKey(PrActorManager* manager, SequenceID id, const std::string& key, float currentTime,
                               float eventTime) = 0;
        virtual void OnEndOfSequence(PrActorManager* manager, SequenceID id, float currentTime, float eventTime) = 0;
    };

    struct CallbackData {
        EventType m_eType = EVENT_ACTIVATED;
        SequenceID m_uiSequenceID = ANY_SEQUENCE;
        std::string m_kTextKey;
    };
    struct TimelineData {
        float m_fTime = 0.0f;
        EventType m_eType = EVENT_ACTIVATED;
        SequenceID m_uiSequenceID = NO_SEQUENCE;
        std::string m_kTextKey;
    };

    // Reads the KFM file; with loadFiles, loads the model and every sequence.
    // Null on any failure.
    static PrActorManager* CreateFromKFMFile(const char* path, bool cumulative, bool loadFiles = true);
    static PrActorManager* CreateFromTool(PrKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles = true);
    // A manager for a model already in memory: its root must hold the KFM's
    // model root; with loadFiles the sequences are loaded. Null on failure.
    static PrActorManager* CreateForModel(PrKFMTool* tool, const char* kfmPath, PrAVObject* root, bool cumulative,
                                          bool loadFiles = true);
    ~PrActorManager() override;

    // A manager for a copy of this model (the copy's controller manager and
    // sequences, the same KFM description, handler and registrations).
    PrActorManager* Clone();
    // A manager for another root (deep-copied first with cloneRoot) and the
    // tool (this manager's when null). A root without a controller manager
    // gets one with copies of this manager's sequences; otherwise the
    // sequences are found by name in the root's manager. Null when the root
    // cannot be animated.
    PrActorManager* CloneForRoot(PrAVObject* root, PrKFMTool* tool, bool cloneRoot);

    bool LoadModel();
    void LoadAllSequences();
    bool LoadSequence(SequenceID id, PrStream& stream, bool loadFile);
    bool ChangeModelRoot(PrAVObject* root);

    // Asks for a sequence; false for an ID with no loaded sequence.
    bool SetTargetSequence(SequenceID id);
    // Deactivates everything and clears the transition state.
    void Reset();
    void Update(float time);

    PrKFMTool* GetKFMTool() const { return m_spKFMTool; }
    PrAVObject* GetModelRoot() const { return m_spModelRoot; }
    PrAVObject* GetAccumRoot() const;
    PrControllerManager* GetControllerManager() const { return m_spManager; }
    // The first bone-LOD controller below the model root (none without one).
    PrBoneLODController* GetBoneLODController() const { return m_spBoneLOD; }
    PrControllerSequence* GetSequence(SequenceID id) const;
    SequenceID GetTargetID() const { return m_uiTargetID; }
    SequenceID GetCurrentID() const { return m_uiCurrentID; }
    SequenceID GetNextID() const { return m_uiNextID; }
    PrControllerSequence* GetCurrentSequence() const { return m_pkCurrentSequence; }
    TransitionState GetTransitionState() const { return m_eTransitionState; }
    float GetTransitionStartTime() const { return m_fTransStartTime; }
    float GetTransitionEndTime() const { return m_fTransEndTime; }
    bool IsChainActive() const { return m_bChainActive; }
    const std::map<SequenceID, PrPointer<PrControllerSequence>>& GetSequences() const { return m_kSequences; }

    void SetEventHandler(EventHandler* handler) { m_pkEventHandler = handler; }
    // Registers an event kind for one sequence (or ANY_SEQUENCE).
    void RegisterCallback(EventType type, SequenceID id, const std::string& textKey = "");
    // The next time of an event of the kind for the sequence; -FLT_MAX for none.
    float GetNextEventTime(EventType type, SequenceID id, const char* textKey = nullptr);
    const std::list<TimelineData>& GetTimeline() const { return m_kTimeline; }

    // Sequences the caller plays itself beside the target mechanism (through
    // the controller manager): no activation or deactivation events are
    // predicted for them, and their text keys follow their own clock.
    bool AddIndependentSequence(SequenceID id);
    void RemoveIndependentSequence(SequenceID id);
    bool IsIndependentSequence(SequenceID id) const;

private:
    PrActorManager(PrKFMTool* tool, bool cumulative);
    static void SetBasePathFrom(PrKFMTool* tool, const char* kfmPath);
    void DispatchDueEvents();
    void RaiseActivation(EventType type, SequenceID id);
    void RebuildTimeline();
    float PredictEvent(const CallbackData& callback, SequenceID id);

    // One sequence of the running chain as predicted: when it becomes current,
    // its clip time then, and when the chain leaves it (the start of the
    // transition out of it; FLT_MAX for the chain's destination).
    struct ChainStepPlan {
        SequenceID m_uiID = NO_SEQUENCE;
        float m_fCurrent = 0.0f;
        float m_fFrame = 0.0f;
        float m_fLeaves = FLT_MAX;
    };
    // The steps still ahead of a running chain, starting with the next
    // sequence (during a transition) or the current one; empty without a
    // chain. Stops at a step whose transition is missing or is a chain itself.
    std::vector<ChainStepPlan> PlanChain();
    // The clip time of destination at the end of the transition from source
    // (at sourceFrame when it starts), with the blend target key when a blend.
    static float FrameOnArrival(PrControllerSequence* source, float sourceFrame, PrControllerSequence* destination,
                                const PrKFMTool::Transition& transition, const std::string* blendTargetKey);
    // The predicted time of a text key of a sequence that becomes current at
    // `current` with clip time `frame`; -FLT_MAX without the key.
    static float KeyTimeFrom(PrControllerSequence* sequence, const char* key, float current, float frame);

    PrPointer<PrKFMTool> m_spKFMTool;
    PrPointer<PrAVObject> m_spModelRoot;
    PrPointer<PrControllerManager> m_spManager;
    PrPointer<PrBoneLODController> m_spBoneLOD;
    EventHandler* m_pkEventHandler = nullptr;
    SequenceID m_uiTargetID = NO_SEQUENCE;
    float m_fCurrentTime = -FLT_MAX;
    bool m_bRebuildTimeline = false;
    float m_fNextEventTime = FLT_MAX;
    TransitionState m_eTransitionState = TRANSITION_STATE_NONE;
    bool m_bBlendPending = false;
    float m_fTransStartTime = FLT_MAX;
    float m_fTransEndTime = -FLT_MAX;
    float m_fSourceStartFrame = -FLT_MAX;
    std::string m_kBlendTargetKey;
    bool m_bHasBlendTargetKey = false;
    SequenceID m_uiCurrentID = NO_SEQUENCE;
    PrControllerSequence* m_pkCurrentSequence = nullptr;
    SequenceID m_uiNextID = NO_SEQUENCE;
    PrControllerSequence* m_pkNextSequence = nullptr;
    bool m_bChainActive = false;
    float m_fChainStepTime = -FLT_MAX;
    std::list<SequenceID> m_kChainIDs;
    std::list<float> m_kChainDurations;
    bool m_bCumulative = false;
    std::map<SequenceID, PrPointer<PrControllerSequence>> m_kSequences;
    std::vector<CallbackData> m_kCallbacks;
    std::list<TimelineData> m_kTimeline;
    std::vector<SequenceID> m_kIndependentIDs;
};
