#include "engine3d/animation/PrActorManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"

PrActorManager::PrActorManager(PrKFMTool* tool, bool cumulative) : m_spKFMTool(tool), m_bCumulative(cumulative) {}

PrActorManager::~PrActorManager() {
    m_kSequences.clear();
    m_spManager = nullptr;
}

PrActorManager* PrActorManager::CreateFromKFMFile(const char* path, bool cumulative, bool loadFiles) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    if (tool->ReadFile(path) != PrKFMTool::KFM_OK) return nullptr;
    return CreateFromTool(tool, path, cumulative, loadFiles);
}

void PrActorManager::SetBasePathFrom(PrKFMTool* tool, const char* kfmPath) {
    if (!kfmPath) return;
    std::string base(kfmPath);
    const size_t cut = base.find_last_of("/\\");
    tool->SetBasePath(cut == std::string::npos ? "" : base.substr(0, cut + 1));
}

PrActorManager* PrActorManager::CreateFromTool(PrKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles) {
    if (!tool) return nullptr;
    SetBasePathFrom(tool, kfmPath);
    auto* manager = new PrActorManager(tool, cumulative);
    if (loadFiles && !manager->LoadModel()) {
        delete manager;
        return nullptr;
    }
    return manager;
}

PrActorManager* PrActorManager::CreateForModel(PrKFMTool* tool, const char* kfmPath, PrAVObject* root,
                                               bool cumulative, bool loadFiles) {
    if (!tool) return nullptr;
    SetBasePathFrom(tool, kfmPath);
    auto* manager = new PrActorManager(tool, cumulative);
    if (!manager->ChangeModelRoot(root)) {
        delete manager;
        return nullptr;
    }
    if (loadFiles) manager->LoadAllSequences();
    return manager;
}

namespace {

// The first controller manager met depth first below the object.
PrControllerManager* FindControllerManager(PrAVObject* object) {
    if (!object) return nullptr;
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext())
        if (auto* manager = PrObject::CastTo<PrControllerManager>(c)) return manager;
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrControllerManager* manager = FindControllerManager(node->GetAt(i))) return manager;
    return nullptr;
}

} // namespace

PrActorManager* PrActorManager::Clone() { return CloneForRoot(m_spModelRoot, nullptr, true); }

PrActorManager* PrActorManager::CloneForRoot(PrAVObject* root, PrKFMTool* tool, bool cloneRoot) {
    if (!root) return nullptr;
    PrPointer<PrAVObject> newRoot = root;
    if (cloneRoot) {
        PrCloneContext context;
        context.m_eCopyType = PrCloneContext::COPY_EXACT;
        newRoot = static_cast<PrAVObject*>(root->CreateDeepCopy(context));
        if (!newRoot) return nullptr;
    }
    auto* copy = new PrActorManager(tool ? tool : m_spKFMTool.Get(), m_bCumulative);
    if (PrControllerManager* found = FindControllerManager(newRoot)) {
        copy->m_spModelRoot = newRoot;
        copy->m_spManager = found;
        copy->m_spBoneLOD = PrFindBoneLODController(newRoot);
        for (const auto& [id, sequence] : m_kSequences)
            if (PrControllerSequence* match = found->GetSequenceByName(sequence->GetName()))
                copy->m_kSequences[id] = match;
    } else {
        if (!copy->ChangeModelRoot(newRoot)) {
            delete copy;
            return nullptr;
        }
        for (const auto& [id, sequence] : m_kSequences) {
            PrCloneContext context;
            context.m_eCopyType = PrCloneContext::COPY_EXACT;
            PrPointer<PrControllerSequence> twin = static_cast<PrControllerSequence*>(sequence->CreateDeepCopy(context));
            if (twin && copy->m_spManager->AddSequence(twin)) copy->m_kSequences[id] = twin;
        }
    }
    copy->m_pkEventHandler = m_pkEventHandler;
    copy->m_kCallbacks = m_kCallbacks;
    copy->m_kIndependentIDs = m_kIndependentIDs;
    copy->m_bRebuildTimeline = !m_kCallbacks.empty();
    return copy;
}

bool PrActorManager::LoadModel() {
    const std::string path = m_spKFMTool->GetFullModelPath();
    if (path.empty()) return false;
    PrStream stream;
    if (!stream.LoadFile(path.c_str()) || stream.GetTopObjectCount() == 0) return false;
    auto* root = PrObject::CastTo<PrAVObject>(stream.GetTopObjectAt(0));
    if (!root || !ChangeModelRoot(root)) return false;
    LoadAllSequences();
    return true;
}

void PrActorManager::LoadAllSequences() {
    std::unique_ptr<PrStream> stream;
    std::string previous;
    for (SequenceID id : m_spKFMTool->GetSequenceCodes()) {
        const std::string file = m_spKFMTool->GetFullKFFilename(id);
        const bool load = !stream || file != previous;
        if (load) stream = std::make_unique<PrStream>();
        LoadSequence(id, *stream, load);
        previous = file;
    }
}

bool PrActorManager::LoadSequence(SequenceID id, PrStream& stream, bool loadFile) {
    const PrKFMTool::Sequence* info = m_spKFMTool->GetSequence(id);
    if (!info || !m_spManager) return false;
    if (loadFile) {
        const std::string file = m_spKFMTool->GetFullKFFilename(id);
        stream.RemoveAllTopObjects();
        if (file.empty() || !stream.LoadFile(file.c_str())) return false;
    }
    PrControllerSequence* sequence = m_spManager->AddSequenceFromStream(stream, info->m_uiAnimIndex);
    if (!sequence) return false;
    m_kSequences[id] = sequence;
    return true;
}

bool PrActorManager::ChangeModelRoot(PrAVObject* root) {
    if (!root || m_spKFMTool->GetModelRootName().empty()) return false;
    PrAVObject* object = root->GetObjectByName(m_spKFMTool->GetModelRootName());
    if (!object) return false;
    Reset();
    PrPointer<PrControllerManager> old = m_spManager;
    m_spManager = new PrControllerManager(object, m_bCumulative);
    if (old) {
        for (auto& [id, sequence] : m_kSequences) {
            PrPointer<PrControllerSequence> moved = old->RemoveSequence(sequence);
            if (moved) m_spManager->AddSequence(moved);
        }
        if (old->GetTarget()) old->GetTarget()->RemoveController(old);
    }
    m_spModelRoot = root;
    m_spBoneLOD = PrFindBoneLODController(root);
    return true;
}

PrAVObject* PrActorManager::GetAccumRoot() const {
    if (!m_spManager) return nullptr;
    return PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_spManager->GetTarget()));
}

PrControllerSequence* PrActorManager::GetSequence(SequenceID id) const {
    auto it = m_kSequences.find(id);
    return it == m_kSequences.end() ? nullptr : it->second.Get();
}

bool PrActorManager::SetTargetSequence(SequenceID id) {
    if (id != NO_SEQUENCE && !GetSequence(id)) return false;
    m_uiTargetID = id;
    return true;
}

void PrActorManager::Reset() {
    if (m_spManager) m_spManager->DeactivateAll(0.0f);
    m_uiTargetID = m_uiCurrentID = m_uiNextID = NO_SEQUENCE;
    m_pkCurrentSequence = m_pkNextSequence = nullptr;
    m_eTransitionState = TRANSITION_STATE_NONE;
    m_bBlendPending = false;
    m_fTransStartTime = FLT_MAX;
    m_fTransEndTime = -FLT_MAX;
    m_fSourceStartFrame = -FLT_MAX;
    m_bHasBlendTargetKey = false;
    m_kBlendTargetKey.clear();
    m_bChainActive = false;
    m_fChainStepTime = -FLT_MAX;
    m_kChainIDs.clear();
    m_kChainDurations.clear();
    m_kTimeline.clear();
    m_fNextEventTime = FLT_MAX;
    m_bRebuildTimeline = false;
}

// ---------------------------------------------------------------------------
// Update

void PrActorManager::Update(float time) {
    m_fCurrentTime = time;
    DispatchDueEvents();

    if (m_eTransitionState != TRANSITION_STATE_NONE) {
        if (m_bBlendPending && m_fTransStartTime <= time) {
            const float duration = m_fTransEndTime - m_fTransStartTime;
            if (m_eTransitionState == TRANSITION_STATE_BLENDING)
                m_spManager->BlendFromSequence(m_pkCurrentSequence, m_pkNextSequence, duration,
                                               m_bHasBlendTargetKey ? m_kBlendTargetKey.c_str() : nullptr, 0, 1.0f,
                                               1.0f, nullptr);
            m_fTransStartTime = time;
            m_fTransEndTime = time + duration;
            m_bBlendPending = false;
        }
        if (m_fTransEndTime < time) {
            m_eTransitionState = TRANSITION_STATE_NONE;
            m_uiCurrentID = m_uiNextID;
            m_pkCurrentSequence = m_pkNextSequence;
            m_uiNextID = NO_SEQUENCE;
            m_pkNextSequence = nullptr;
            m_bRebuildTimeline = true;
        }
        return;
    }

    if (m_fNextEventTime < time) {
        m_bRebuildTimeline = false;
        RebuildTimeline();
    }

    SequenceID wanted = m_uiTargetID;
    if (m_bChainActive) {
        if (m_fChainStepTime == -FLT_MAX) {
            const SequenceID removed = m_kChainIDs.front();
            const float duration = m_kChainDurations.front();
            m_kChainIDs.pop_front();
            m_kChainDurations.pop_front();
            if (m_kChainIDs.empty()) {
                m_bChainActive = false;
                wanted = removed;
            } else {
                if (duration == -1.0f) {
                    PrControllerSequence* s = GetSequence(removed);
                    const float end = s ? s->GetNextTextKeyTime("end", time) : -FLT_MAX;
                    m_fChainStepTime = time + (end == -FLT_MAX ? 0.0f : std::max(0.0f, end - time - CHAIN_END_EARLY));
                } else {
                    m_fChainStepTime = time + duration;
                }
                return;
            }
        } else {
            if (!(m_fChainStepTime < time)) return;
            wanted = m_kChainIDs.front();
            m_fChainStepTime = -FLT_MAX;
        }
    }

    if (wanted == m_uiCurrentID) {
        if (m_bRebuildTimeline) {
            m_bRebuildTimeline = false;
            RebuildTimeline();
        }
        return;
    }
    if (wanted == NO_SEQUENCE) {
        RaiseActivation(EVENT_DEACTIVATED, m_uiCurrentID);
        m_uiCurrentID = NO_SEQUENCE;
        if (m_pkCurrentSequence) m_pkCurrentSequence->Deactivate(0.0f, false);
        m_pkCurrentSequence = nullptr;
        return;
    }
    if (!m_pkCurrentSequence) {
        PrControllerSequence* s = GetSequence(wanted);
        if (!s) return;
        if (s->GetState() == PrControllerSequence::STATE_INACTIVE) s->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        m_uiCurrentID = wanted;
        m_pkCurrentSequence = s;
        RaiseActivation(EVENT_ACTIVATED, wanted);
        m_spManager->Update(time);
        RebuildTimeline();
        DispatchDueEvents();
        return;
    }

    bool exists = false;
    if (m_spKFMTool->HasTransition(m_uiCurrentID, wanted, exists) != PrKFMTool::KFM_OK || !exists) return;
    SequenceID destinationID = wanted;
    PrControllerSequence* destination = GetSequence(wanted);
    PrKFMTool::Transition* transition = m_spKFMTool->GetTransition(m_uiCurrentID, wanted);
    if (transition->m_eType == PrKFMTool::TYPE_CHAIN) {
        m_kChainIDs.clear();
        m_kChainDurations.clear();
        for (const auto& step : transition->m_kChain) {
            m_kChainIDs.push_back(step.m_uiSequenceID);
            m_kChainDurations.push_back(step.m_fDuration);
        }
        m_kChainIDs.push_back(wanted);
        m_kChainDurations.push_back(-1.0f);
        destinationID = m_kChainIDs.front();
        destination = GetSequence(destinationID);
        transition = m_spKFMTool->GetTransition(m_uiCurrentID, destinationID);
        m_fChainStepTime = -FLT_MAX;
        m_bChainActive = true;
    }
    if (!destination || !transition) return;

    m_bHasBlendTargetKey = false;
    m_kBlendTargetKey.clear();
    m_fTransStartTime = time;
    if (transition->m_eType == PrKFMTool::TYPE_BLEND && !transition->m_kBlendPairs.empty()) {
        m_pkCurrentSequence->Update(time, false);
        float start = FLT_MAX;
        const PrKFMTool::BlendPair* chosen = nullptr;
        for (const auto& pair : transition->m_kBlendPairs) {
            if (pair.m_kStartKey.empty()) {
                start = time;
                chosen = &pair;
                break;
            }
            const float at = m_pkCurrentSequence->GetNextTextKeyTime(pair.m_kStartKey.c_str(), time);
            if (at != -FLT_MAX && at >= time && at < start) {
                start = at;
                chosen = &pair;
            }
        }
        // Without a usable start key (or with a clamped source past its end)
        // the blend starts at once rather than never.
        if (start == FLT_MAX) start = time;
        m_fTransStartTime = start;
        if (chosen && !chosen->m_kTargetKey.empty()) {
            m_bHasBlendTargetKey = true;
            m_kBlendTargetKey = chosen->m_kTargetKey;
        }
    }
    m_fTransEndTime = m_fTransStartTime + transition->m_fDuration;
    destination->Update(time, false);
    m_fSourceStartFrame = m_pkCurrentSequence->GetLastScaledTime();
    const float duration = transition->m_fDuration;
    switch (transition->m_eType) {
    case PrKFMTool::TYPE_CROSSFADE:
        m_spManager->CrossFade(m_pkCurrentSequence, destination, duration, 0, true, 1.0f, nullptr);
        m_eTransitionState = TRANSITION_STATE_CROSSFADING;
        break;
    case PrKFMTool::TYPE_MORPH:
        m_spManager->Morph(m_pkCurrentSequence, destination, duration, 0, 1.0f, 1.0f);
        m_eTransitionState = TRANSITION_STATE_MORPHING;
        break;
    case PrKFMTool::TYPE_BLEND:
        if (m_fTransStartTime == time) {
            m_spManager->BlendFromSequence(m_pkCurrentSequence, destination, duration,
                                           m_bHasBlendTargetKey ? m_kBlendTargetKey.c_str() : nullptr, 0, 1.0f, 1.0f,
                                           nullptr);
            m_bBlendPending = false;
        } else {
            m_bBlendPending = true;
        }
        m_eTransitionState = TRANSITION_STATE_BLENDING;
        break;
    default:
        break;
    }
    if (m_eTransitionState == TRANSITION_STATE_NONE) return;
    m_uiNextID = destinationID;
    m_pkNextSequence = destination;
    m_bRebuildTimeline = false;
    RebuildTimeline();
}

// ---------------------------------------------------------------------------
// Events

bool PrActorManager::AddIndependentSequence(SequenceID id) {
    if (!GetSequence(id)) return false;
    if (!IsIndependentSequence(id)) m_kIndependentIDs.push_back(id);
    m_bRebuildTimeline = true;
    return true;
}

void PrActorManager::RemoveIndependentSequence(SequenceID id) {
    std::erase(m_kIndependentIDs, id);
    m_bRebuildTimeline = true;
}

bool PrActorManager::IsIndependentSequence(SequenceID id) const {
    return std::find(m_kIndependentIDs.begin(), m_kIndependentIDs.end(), id) != m_kIndependentIDs.end();
}

void PrActorManager::RegisterCallback(EventType type, SequenceID id, const std::string& textKey) {
    m_kCallbacks.push_back({type, id, textKey});
    m_bRebuildTimeline = true;
}

void PrActorManager::RaiseActivation(EventType type, SequenceID id) {
    if (!m_pkEventHandler || id == NO_SEQUENCE) return;
    for (const CallbackData& c : m_kCallbacks) {
        if (c.m_eType != type || (c.m_uiSequenceID != id && c.m_uiSequenceID != ANY_SEQUENCE)) continue;
        if (type == EVENT_ACTIVATED) m_pkEventHandler->OnActivated(this, id, m_fCurrentTime, m_fCurrentTime);
        else m_pkEventHandler->OnDeactivated(this, id, m_fCurrentTime, m_fCurrentTime);
    }
}

void PrActorManager::DispatchDueEvents() {
    if (!m_pkEventHandler || m_kTimeline.empty()) return;
    bool any = false;
    while (!m_kTimeline.empty() && m_kTimeline.front().m_fTime < m_fCurrentTime) {
        const TimelineData e = m_kTimeline.front();
        m_kTimeline.pop_front();
        switch (e.m_eType) {
        case EVENT_ACTIVATED: m_pkEventHandler->OnActivated(this, e.m_uiSequenceID, m_fCurrentTime, e.m_fTime); break;
        case EVENT_DEACTIVATED:
            m_pkEventHandler->OnDeactivated(this, e.m_uiSequenceID, m_fCurrentTime, e.m_fTime);
            break;
        case EVENT_TEXT_KEY:
            m_pkEventHandler->OnTextKey(this, e.m_uiSequenceID, e.m_kTextKey, m_fCurrentTime, e.m_fTime);
            break;
        case EVENT_END_OF_SEQUENCE:
            m_pkEventHandler->OnEndOfSequence(this, e.m_uiSequenceID, m_fCurrentTime, e.m_fTime);
            break;
        }
        any = true;
    }
    if (any) m_bRebuildTimeline = true;
}

namespace {

// Clip time of a sequence `seconds` after it stood at `frame`: clamped at its
// end for a clamped sequence, wrapped by whole loops otherwise.
float ActorAdvanceClip(const PrControllerSequence* s, float frame, float seconds) {
    const float f = frame + seconds * s->GetFrequency();
    const float begin = s->GetBeginKeyTime(), end = s->GetEndKeyTime(), span = end - begin;
    if (s->GetCycleType() == PrControllerSequence::CYCLE_CLAMP) return std::min(f, end);
    if (span <= 0.0f || f <= end) return f;
    return begin + std::fmod(f - begin, span);
}

// Seconds from clip time `frame` to clip time `key` (once round the loop when
// the key lies behind).
float ActorSecondsToKey(const PrControllerSequence* s, float frame, float key) {
    float delta = key - frame;
    if (delta < 0.0f) delta += s->GetEndKeyTime() - s->GetBeginKeyTime();
    const float frequency = s->GetFrequency();
    return frequency > 0.0f ? std::max(0.0f, delta) / frequency : 0.0f;
}

} // namespace

float PrActorManager::FrameOnArrival(PrControllerSequence* source, float sourceFrame,
                                     PrControllerSequence* destination, const PrKFMTool::Transition& transition,
                                     const std::string* blendTargetKey) {
    switch (transition.m_eType) {
    case PrKFMTool::TYPE_BLEND: {
        // The blend ends on the destination's target key ("start" without one).
        const char* key = blendTargetKey && !blendTargetKey->empty() ? blendTargetKey->c_str() : "start";
        const float at = destination->GetTextKeyTime(key);
        return at != -FLT_MAX ? at : destination->GetBeginKeyTime();
    }
    case PrKFMTool::TYPE_MORPH: {
        const float frequency = source->GetFrequency();
        const float local = frequency > 0.0f ? (sourceFrame - source->GetPhase()) / frequency : sourceFrame;
        const float frame = destination->FindCorrespondingMorphFrame(source, local);
        return ActorAdvanceClip(destination, frame, transition.m_fDuration);
    }
    default:
        // A cross-fade starts the destination over.
        return ActorAdvanceClip(destination, destination->GetBeginKeyTime(), transition.m_fDuration);
    }
}

float PrActorManager::KeyTimeFrom(PrControllerSequence* sequence, const char* key, float current, float frame) {
    const float keyTime = sequence->GetTextKeyTime(key);
    if (keyTime == -FLT_MAX) return -FLT_MAX;
    return current + ActorSecondsToKey(sequence, frame, keyTime);
}

std::vector<PrActorManager::ChainStepPlan> PrActorManager::PlanChain() {
    std::vector<ChainStepPlan> plan;
    if (!m_bChainActive || m_kChainIDs.empty() || !m_pkCurrentSequence) return plan;
    const std::vector<SequenceID> ids(m_kChainIDs.begin(), m_kChainIDs.end());
    const std::vector<float> durations(m_kChainDurations.begin(), m_kChainDurations.end());
    if (durations.size() != ids.size()) return plan;

    // The step known now: the next sequence of a running transition (the
    // head of the lists), the current one that has just been reached (still
    // the head), or the current one with its leaving time scheduled.
    ChainStepPlan step;
    size_t nextIndex = 1;
    float dwell = durations[0];
    float leaves = -FLT_MAX;
    if (m_eTransitionState != TRANSITION_STATE_NONE) {
        const PrKFMTool::Transition* x = m_spKFMTool->GetTransition(m_uiCurrentID, m_uiNextID);
        if (!x || !m_pkNextSequence) return plan;
        step.m_uiID = m_uiNextID;
        step.m_fCurrent = m_fTransEndTime;
        step.m_fFrame = FrameOnArrival(m_pkCurrentSequence, m_fSourceStartFrame, m_pkNextSequence, *x,
                                       m_bHasBlendTargetKey ? &m_kBlendTargetKey : nullptr);
    } else {
        step.m_uiID = m_uiCurrentID;
        step.m_fCurrent = m_fCurrentTime;
        step.m_fFrame = m_pkCurrentSequence->GetLastScaledTime();
        if (m_fChainStepTime != -FLT_MAX) {
            nextIndex = 0;
            leaves = m_fChainStepTime;
        }
    }

    for (size_t i = nextIndex;; ++i) {
        PrControllerSequence* source = GetSequence(step.m_uiID);
        if (i >= ids.size() || !source) {
            if (i < ids.size()) step.m_fLeaves = leaves;
            plan.push_back(step);
            return plan;
        }
        if (leaves == -FLT_MAX) {
            // A step of -1 lasts until just before its "end" key.
            if (dwell == -1.0f) {
                const float end = KeyTimeFrom(source, "end", step.m_fCurrent, step.m_fFrame);
                leaves = end == -FLT_MAX ? step.m_fCurrent
                                         : step.m_fCurrent + std::max(0.0f, end - step.m_fCurrent - CHAIN_END_EARLY);
            } else {
                leaves = step.m_fCurrent + dwell;
            }
        }
        PrControllerSequence* destination = GetSequence(ids[i]);
        const PrKFMTool::Transition* x = m_spKFMTool->GetTransition(step.m_uiID, ids[i]);
        if (!destination || !x || x->m_eType == PrKFMTool::TYPE_CHAIN) {
            step.m_fLeaves = leaves;
            plan.push_back(step);
            return plan;
        }
        // The source's clip time when the chain moves on; a blend waits for
        // the soonest start key of its pairs (at once without a usable one).
        const float frame = ActorAdvanceClip(source, step.m_fFrame, leaves - step.m_fCurrent);
        float start = leaves;
        const std::string* targetKey = nullptr;
        if (x->m_eType == PrKFMTool::TYPE_BLEND) {
            float wait = FLT_MAX;
            for (const auto& pair : x->m_kBlendPairs) {
                float w = 0.0f;
                if (!pair.m_kStartKey.empty()) {
                    const float key = source->GetTextKeyTime(pair.m_kStartKey.c_str());
                    if (key == -FLT_MAX) continue;
                    if (source->GetCycleType() == PrControllerSequence::CYCLE_CLAMP && key < frame) continue;
                    w = ActorSecondsToKey(source, frame, key);
                }
                if (w < wait) {
                    wait = w;
                    targetKey = &pair.m_kTargetKey;
                }
                if (pair.m_kStartKey.empty()) break;
            }
            if (wait != FLT_MAX) start += wait;
        }
        step.m_fLeaves = start;
        plan.push_back(step);
        ChainStepPlan next;
        next.m_uiID = ids[i];
        next.m_fCurrent = start + x->m_fDuration;
        next.m_fFrame = FrameOnArrival(source, frame, destination, *x, targetKey);
        step = next;
        dwell = durations[i];
        leaves = -FLT_MAX;
    }
}

float PrActorManager::PredictEvent(const CallbackData& callback, SequenceID id) {
    const bool transition = m_eTransitionState != TRANSITION_STATE_NONE;
    if (IsIndependentSequence(id)) {
        if (callback.m_eType == EVENT_ACTIVATED || callback.m_eType == EVENT_DEACTIVATED) return -FLT_MAX;
        PrControllerSequence* s = GetSequence(id);
        const char* key = callback.m_eType == EVENT_END_OF_SEQUENCE ? "end" : callback.m_kTextKey.c_str();
        const float at = s ? s->GetNextTextKeyTime(key, m_fCurrentTime) : -FLT_MAX;
        return at == -FLT_MAX || at < m_fCurrentTime ? -FLT_MAX : at;
    }
    // Steps of a running chain: plan[0] is the next sequence during a
    // transition, otherwise the current one; later entries follow in order.
    const std::vector<ChainStepPlan> plan = PlanChain();
    switch (callback.m_eType) {
    case EVENT_ACTIVATED:
        if (id == m_uiNextID && transition) return m_fTransEndTime;
        if (id == m_uiCurrentID) return -FLT_MAX;
        for (size_t i = 1; i < plan.size(); ++i)
            if (plan[i].m_uiID == id && plan[i].m_fCurrent >= m_fCurrentTime) return plan[i].m_fCurrent;
        return -FLT_MAX;
    case EVENT_DEACTIVATED:
        if (id == m_uiCurrentID && transition) return m_fTransStartTime >= m_fCurrentTime ? m_fTransStartTime : -FLT_MAX;
        for (const ChainStepPlan& step : plan)
            if (step.m_uiID == id && step.m_fLeaves != FLT_MAX && step.m_fLeaves >= m_fCurrentTime)
                return step.m_fLeaves;
        return -FLT_MAX;
    case EVENT_TEXT_KEY:
    case EVENT_END_OF_SEQUENCE: {
        const char* key = callback.m_eType == EVENT_END_OF_SEQUENCE ? "end" : callback.m_kTextKey.c_str();
        PrControllerSequence* s = GetSequence(id);
        if (!s) return -FLT_MAX;
        if (id == m_uiCurrentID) {
            const float at = s->GetNextTextKeyTime(key, m_fCurrentTime);
            if (at == -FLT_MAX || at < m_fCurrentTime) return -FLT_MAX;
            if (at == m_fCurrentTime && s->GetTextKeyTime(key) != s->GetBeginKeyTime()) return -FLT_MAX;
            if (transition && at > m_fTransStartTime) return -FLT_MAX;
            if (!plan.empty() && !transition && at > plan[0].m_fLeaves) return -FLT_MAX;
            return at;
        }
        if (id == m_uiNextID && transition) {
            // Becomes current at the transition's end, at its arrival frame.
            const PrKFMTool::Transition* x = m_spKFMTool->GetTransition(m_uiCurrentID, m_uiNextID);
            if (!x || !m_pkCurrentSequence) return -FLT_MAX;
            const float frame = FrameOnArrival(m_pkCurrentSequence, m_fSourceStartFrame, s, *x,
                                               m_bHasBlendTargetKey ? &m_kBlendTargetKey : nullptr);
            const float at = KeyTimeFrom(s, key, m_fTransEndTime, frame);
            if (at == -FLT_MAX || (!plan.empty() && at > plan[0].m_fLeaves)) return -FLT_MAX;
            return at;
        }
        // A later chain step: the first that reaches the key before it is left.
        for (size_t i = 1; i < plan.size(); ++i) {
            if (plan[i].m_uiID != id) continue;
            const float at = KeyTimeFrom(s, key, plan[i].m_fCurrent, plan[i].m_fFrame);
            if (at != -FLT_MAX && at <= plan[i].m_fLeaves && at >= m_fCurrentTime) return at;
        }
        return -FLT_MAX;
    }
    }
    return -FLT_MAX;
}

float PrActorManager::GetNextEventTime(EventType type, SequenceID id, const char* textKey) {
    CallbackData c{type, id, textKey ? textKey : ""};
    return PredictEvent(c, id);
}

void PrActorManager::RebuildTimeline() {
    m_kTimeline.clear();
    auto insert = [this](float time, const CallbackData& c, SequenceID id) {
        if (time == -FLT_MAX) return;
        auto it = m_kTimeline.begin();
        while (it != m_kTimeline.end() && it->m_fTime <= time) ++it;
        m_kTimeline.insert(it, {time, c.m_eType, id, c.m_kTextKey});
    };
    for (const CallbackData& c : m_kCallbacks) {
        if (c.m_uiSequenceID == ANY_SEQUENCE) {
            for (const auto& [id, sequence] : m_kSequences) insert(PredictEvent(c, id), c, id);
        } else {
            insert(PredictEvent(c, c.m_uiSequenceID), c, c.m_uiSequenceID);
        }
    }
    m_fNextEventTime = m_kTimeline.empty() ? FLT_MAX : m_kTimeline.front().m_fTime;
}
