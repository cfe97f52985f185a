#include "engine3d/animation/PrControllerSequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine3d/animation/PrControllerManager.h"
#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrControllerSequence, PrObject);

namespace {

constexpr float MIN_TRANSITION_TIME = 0.0001f;
constexpr const char* TRANSFORM_CONTROLLER = "PrTransformController";

bool IsMorphKey(const std::string& text) { return text.compare(0, 6, "morph:") == 0; }

} // namespace

PrObject* PrControllerSequence::CreateObject() { return new PrControllerSequence; }

PrControllerSequence::PrControllerSequence(const std::string& name, uint32_t capacity, uint32_t growBy,
                                           PrStringPalette* palette)
    : m_kName(name), m_uiGrowBy(growBy) {
    if (capacity > 0) {
        m_spStringPalette = palette ? palette : new PrStringPalette(320 * capacity);
        m_kEntries.resize(capacity);
        m_kTags.resize(capacity);
    }
}

PrControllerSequence::~PrControllerSequence() = default;

const char* PrControllerSequence::GetTagString(int32_t offset) const {
    return m_spStringPalette ? m_spStringPalette->GetString(offset) : nullptr;
}

// ---------------------------------------------------------------------------
// Entries

bool PrControllerSequence::GrowArrays() {
    if (m_uiGrowBy == 0) return false;
    m_kEntries.resize(m_kEntries.size() + m_uiGrowBy);
    m_kTags.resize(m_kEntries.size());
    return true;
}

int PrControllerSequence::AddInterpolatorEntry(PrInterpolator* interpolator, const char* objectName,
                                               const char* propertyType, const char* controllerType,
                                               const char* controllerID, const char* interpolatorID) {
    size_t slot = 0;
    while (slot < m_kEntries.size() && m_kEntries[slot].m_spInterpolator) ++slot;
    if (slot == m_kEntries.size() && !GrowArrays()) return -1;
    if (!m_spStringPalette) m_spStringPalette = new PrStringPalette;
    Entry& entry = m_kEntries[slot];
    entry = Entry();
    entry.m_spInterpolator = interpolator;
    IDTag& tag = m_kTags[slot];
    tag.m_iObjectName = m_spStringPalette->AddString(objectName);
    tag.m_iPropertyType = m_spStringPalette->AddString(propertyType);
    tag.m_iControllerType = m_spStringPalette->AddString(controllerType);
    tag.m_iControllerID = m_spStringPalette->AddString(controllerID);
    tag.m_iInterpolatorID = m_spStringPalette->AddString(interpolatorID);
    return static_cast<int>(slot);
}

bool PrControllerSequence::AddInterpolatorsFromController(const char* idString, PrInterpController* controller) {
    if (!idString || !controller) return false;
    std::string id(idString, ::strnlen(idString, 259));
    std::string object = id, property;
    const size_t first = id.find('\n');
    if (first != std::string::npos) {
        object = id.substr(0, first);
        const size_t second = id.find('\n', first + 1);
        if (second != std::string::npos && id.substr(first + 1, second - first - 1) == "PROP")
            property = id.substr(second + 1);
    }
    for (uint16_t i = 0; i < controller->GetInterpolatorCount(); ++i) {
        const int index = AddInterpolatorEntry(controller->GetInterpolator(i), object.c_str(),
                                               property.empty() ? nullptr : property.c_str(),
                                               controller->GetClassName(), controller->GetCtlrID(),
                                               controller->GetInterpolatorID(i));
        if (index < 0) return false;
        m_kEntries[index].m_spController = controller;
    }
    return true;
}

bool PrControllerSequence::AddController(const char* idString, PrInterpController* controller) {
    if (!idString || !controller) return false;
    controller->SetCycleType(m_eCycleType == CYCLE_CLAMP ? PrTimeController::CLAMP : PrTimeController::LOOP);
    controller->SetFrequency(m_fFrequency);
    controller->SetPhase(m_fPhase);
    controller->SetPlayBackwards(false);
    return AddInterpolatorsFromController(idString, controller);
}

void PrControllerSequence::ClearEntries() {
    for (Entry& entry : m_kEntries) {
        entry.m_spController = nullptr;
        entry.m_pkBlendInterp = nullptr;
        entry.m_ucBlendIdx = INVALID_INDEX;
    }
}

// ---------------------------------------------------------------------------
// Blend registration

void PrControllerSequence::SetInterpolatorsPriority(uint8_t priority) {
    for (Entry& entry : m_kEntries)
        if (entry.m_spInterpolator && entry.m_pkBlendInterp)
            entry.m_ucBlendIdx = entry.m_pkBlendInterp->AddInterpInfo(entry.m_spInterpolator, 0.0f,
                                                                      static_cast<int8_t>(priority), 1.0f);
}

void PrControllerSequence::RemoveInterpolatorsFromBlend() {
    for (Entry& entry : m_kEntries)
        if (entry.m_pkBlendInterp && entry.m_ucBlendIdx != INVALID_INDEX) {
            entry.m_pkBlendInterp->RemoveInterpInfo(entry.m_ucBlendIdx);
            entry.m_ucBlendIdx = INVALID_INDEX;
        }
}

void PrControllerSequence::SetInterpolatorsWeightAndTime(float weight, float ease, float time) {
    for (Entry& entry : m_kEntries) {
        PrBlendInterpolator* blend = entry.m_pkBlendInterp;
        if (!blend || entry.m_ucBlendIdx == INVALID_INDEX) continue;
        const bool single = blend->GetInterpCount() == 1 && blend->GetSingleIndex() == entry.m_ucBlendIdx;
        if (single) {
            blend->SetSingleTime(time);
            // The weights still matter once a second sequence joins.
            blend->SetWeight(entry.m_ucBlendIdx, weight);
            blend->SetEaseSpinner(entry.m_ucBlendIdx, ease);
        } else {
            blend->SetWeight(entry.m_ucBlendIdx, weight);
            blend->SetEaseSpinner(entry.m_ucBlendIdx, ease);
        }
        blend->SetTime(entry.m_ucBlendIdx, time);
    }
}

void PrControllerSequence::SortEntriesByBlendInterpolator() {
    std::vector<size_t> order(m_kEntries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return std::less<const void*>()(m_kEntries[a].m_pkBlendInterp, m_kEntries[b].m_pkBlendInterp);
    });
    std::vector<Entry> entries;
    std::vector<IDTag> tags;
    for (size_t i : order) {
        entries.push_back(m_kEntries[i]);
        tags.push_back(m_kTags[i]);
    }
    m_kEntries.swap(entries);
    m_kTags.swap(tags);
}

// ---------------------------------------------------------------------------
// Playing

bool PrControllerSequence::Activate(uint8_t priority, bool startOver, float weight, float easeInTime,
                                    PrControllerSequence* timeSync, bool transition) {
    if (m_eState != STATE_INACTIVE) return false;
    if (timeSync) {
        bool inChain = false;
        for (PrControllerSequence* s = timeSync->m_pkPartner; s && !inChain; s = s->m_pkPartner) {
            inChain = s == this;
            if (s == timeSync) break;
        }
        if (inChain || !CanSyncTo(timeSync)) return false;
        m_pkPartner = timeSync;
    } else {
        m_pkPartner = nullptr;
    }
    SetInterpolatorsPriority(priority);
    m_fSeqWeight = weight;
    if (easeInTime > 0.0f) {
        m_eState = transition ? STATE_TRANSITION_IN : STATE_EASE_IN;
        m_fStartTime = UNSET_TIME;
        m_fEndTime = easeInTime;
    } else {
        m_eState = STATE_PLAYING;
    }
    if (startOver) m_fOffset = UNSET_TIME;
    m_fLastTime = UNSET_TIME;
    return true;
}

bool PrControllerSequence::Deactivate(float easeOutTime, bool transition) {
    if (m_eState == STATE_INACTIVE) return false;
    if (easeOutTime > 0.0f) {
        m_eState = transition ? STATE_TRANSITION_OUT : STATE_EASE_OUT;
        m_fStartTime = UNSET_TIME;
        m_fEndTime = easeOutTime;
        return true;
    }
    if (m_fLastTime != UNSET_TIME && m_fWeightedLastTime != UNSET_TIME)
        m_fOffset = m_fWeightedLastTime / m_fFrequency - m_fLastTime + (m_fOffset == UNSET_TIME ? 0.0f : m_fOffset);
    m_eState = STATE_INACTIVE;
    m_pkPartner = nullptr;
    m_fDestFrame = UNSET_TIME;
    RemoveInterpolatorsFromBlend();
    return true;
}

bool PrControllerSequence::StartBlend(PrControllerSequence* destination, float duration, float destFrame,
                                      uint8_t priority, float sourceWeight, float destWeight,
                                      PrControllerSequence* timeSync) {
    if (!destination) return false;
    Deactivate(0.0f, true);
    if (duration <= 0.0f) duration = MIN_TRANSITION_TIME;
    SetInterpolatorsPriority(priority);
    m_fSeqWeight = sourceWeight;
    m_eState = STATE_PLAYING;
    m_fLastTime = UNSET_TIME;
    if (!destination->Activate(priority, false, destWeight, duration, timeSync, true)) return false;
    Deactivate(duration, true);
    m_fDestFrame = m_fLastScaledTime == UNSET_TIME ? UNSET_TIME : m_fLastScaledTime / m_fFrequency;
    destination->m_fDestFrame = (destFrame - destination->m_fPhase) / destination->m_fFrequency;
    return true;
}

bool PrControllerSequence::StartBlendAtTextKey(PrControllerSequence* destination, float duration,
                                               const char* destTextKey, uint8_t priority, float sourceWeight,
                                               float destWeight, PrControllerSequence* timeSync) {
    if (!destination) return false;
    float frame = destTextKey ? destination->GetTextKeyTime(destTextKey) : 0.0f;
    if (frame == -FLT_MAX) frame = 0.0f;
    return StartBlend(destination, duration, frame, priority, sourceWeight, destWeight, timeSync);
}

bool PrControllerSequence::StartMorph(PrControllerSequence* destination, float duration, uint8_t priority,
                                      float sourceWeight, float destWeight) {
    if (!destination) return false;
    Deactivate(0.0f, false);
    if (!Activate(priority, false, sourceWeight, duration, destination, true)) return false;
    if (destination->m_eState != STATE_INACTIVE) return false;
    destination->m_pkPartner = nullptr;
    destination->SetInterpolatorsPriority(priority);
    destination->m_fSeqWeight = destWeight;
    if (duration > 0.0f) {
        destination->m_eState = STATE_TRANSITION_IN;
        destination->m_fStartTime = UNSET_TIME;
        destination->m_fEndTime = duration;
    } else {
        destination->m_eState = STATE_PLAYING;
    }
    destination->m_fOffset = UNSET_TIME;
    destination->m_fLastTime = UNSET_TIME;
    m_eState = STATE_MORPH_OUT;
    return true;
}

float PrControllerSequence::ComputeScaledTime(float time, bool store) {
    const float weighted = m_fLastTime != UNSET_TIME && m_fWeightedLastTime != UNSET_TIME
                               ? m_fFrequency * (time - m_fLastTime) + m_fWeightedLastTime
                               : m_fFrequency * time;
    float t = weighted + m_fPhase;
    const float span = m_fEndKeyTime - m_fBeginKeyTime;
    if (m_eCycleType == CYCLE_LOOP) {
        if (span == 0.0f) {
            t = m_fBeginKeyTime;
        } else if (t != m_fEndKeyTime) {
            t = m_fBeginKeyTime + std::fmod(t - m_fBeginKeyTime, span);
            if (t < m_fBeginKeyTime) t += span;
        }
    }
    t = std::clamp(t, std::min(m_fBeginKeyTime, m_fEndKeyTime), m_fEndKeyTime);
    if (store) {
        m_fWeightedLastTime = weighted;
        m_fLastTime = time;
        m_fLastScaledTime = t;
    }
    return t;
}

void PrControllerSequence::Update(float time, bool updateInterpolators) {
    if (m_eState == STATE_INACTIVE) return;
    if (m_fOffset == UNSET_TIME) m_fOffset = -time;
    if (m_fStartTime == UNSET_TIME) {
        m_fStartTime = time;
        m_fEndTime = time + (m_fEndTime == UNSET_TIME ? 0.0f : m_fEndTime);
    }
    float ease = 1.0f, transition = 1.0f;
    switch (m_eState) {
    case STATE_EASE_IN:
        if (m_fEndTime > time) ease = (time - m_fStartTime) / (m_fEndTime - m_fStartTime);
        else m_eState = STATE_PLAYING;
        break;
    case STATE_EASE_OUT:
        if (m_fEndTime > time) {
            ease = (m_fEndTime - time) / (m_fEndTime - m_fStartTime);
        } else {
            Deactivate(0.0f, false);
            return;
        }
        break;
    case STATE_MORPH_OUT:
        if (m_pkPartner) {
            PrControllerSequence* partner = m_pkPartner;
            const float frame = partner->FindCorrespondingMorphFrame(this, time + m_fOffset);
            partner->m_fOffset = (frame - partner->m_fPhase) / partner->m_fFrequency - time;
        }
        m_eState = STATE_TRANSITION_OUT;
        [[fallthrough]];
    case STATE_TRANSITION_OUT:
        if (m_fEndTime > time) {
            transition = (m_fEndTime - time) / (m_fEndTime - m_fStartTime);
        } else {
            Deactivate(0.0f, true);
            return;
        }
        break;
    case STATE_TRANSITION_IN:
        if (m_fEndTime > time) {
            transition = (time - m_fStartTime) / (m_fEndTime - m_fStartTime);
        } else {
            if (m_fDestFrame != UNSET_TIME) {
                m_fOffset = m_fDestFrame - time;
                m_fDestFrame = UNSET_TIME;
            }
            m_eState = STATE_PLAYING;
        }
        break;
    default:
        break;
    }
    if (!updateInterpolators) return;
    float local;
    if (m_fDestFrame != UNSET_TIME) {
        local = m_fDestFrame;
    } else if (m_pkPartner) {
        PrControllerSequence* partner = m_pkPartner;
        if (partner->m_fLastTime != time + partner->m_fOffset) partner->Update(time, false);
        local = (FindCorrespondingMorphFrame(partner, time + partner->m_fOffset) - m_fPhase) / m_fFrequency;
    } else {
        local = time + m_fOffset;
    }
    const float scaled = ComputeScaledTime(local, true);
    SetInterpolatorsWeightAndTime(m_fSeqWeight * transition, ease, scaled);
}

float PrControllerSequence::GetTextKeyTime(const char* name) const {
    if (!name || !m_spTextKeys) return -FLT_MAX;
    return m_spTextKeys->GetKeyTime(name);
}

float PrControllerSequence::GetNextTextKeyTime(const char* name, float time) {
    if (!name || !m_spTextKeys) return -FLT_MAX;
    const float offset = m_fOffset == UNSET_TIME ? -time : m_fOffset;
    const float s = ComputeScaledTime(time + offset, false);
    bool found = false;
    float first = 0.0f, next = 0.0f;
    bool haveNext = false;
    for (const PrTextKey& key : m_spTextKeys->GetKeys()) {
        if (key.m_kText != name) continue;
        if (!found) first = key.m_fTime;
        found = true;
        if (key.m_fTime >= s) {
            next = key.m_fTime;
            haveNext = true;
            break;
        }
    }
    if (!found) return -FLT_MAX;
    if (!haveNext) next = m_eCycleType == CYCLE_LOOP ? first + (m_fEndKeyTime - m_fBeginKeyTime) : m_fBeginKeyTime;
    return time + (next - s - m_fPhase) / m_fFrequency;
}

bool PrControllerSequence::KeyTimeMatch(const char* name, float& time) const {
    if (!m_spTextKeys) return false;
    for (const PrTextKey& key : m_spTextKeys->GetKeys())
        if (key.m_kText == name) {
            time = key.m_fTime;
            return true;
        }
    return false;
}

float PrControllerSequence::FindCorrespondingMorphFrame(PrControllerSequence* other, float otherTime) {
    if (!other || !other->m_spTextKeys) return m_fBeginKeyTime;
    const float s = other->ComputeScaledTime(otherTime, false);
    const float otherSpan = other->m_fEndKeyTime - other->m_fBeginKeyTime;
    const PrTextKey* prev = nullptr;
    const PrTextKey* next = nullptr;
    const PrTextKey* firstMorph = nullptr;
    const PrTextKey* lastMorph = nullptr;
    for (const PrTextKey& key : other->m_spTextKeys->GetKeys()) {
        if (!IsMorphKey(key.m_kText)) continue;
        if (!firstMorph) firstMorph = &key;
        lastMorph = &key;
        if (key.m_fTime < s) prev = &key;
        else if (!next) next = &key;
    }
    if (!firstMorph) return m_fBeginKeyTime;
    float prevTime = prev ? prev->m_fTime : lastMorph->m_fTime - otherSpan;
    float nextTime = next ? next->m_fTime : firstMorph->m_fTime + otherSpan;
    if (!prev) prev = lastMorph;
    if (!next) next = firstMorph;
    const float fraction = nextTime != prevTime ? (s - prevTime) / (nextTime - prevTime) : 0.0f;
    float p = 0.0f, n = 0.0f;
    KeyTimeMatch(prev->m_kText.c_str(), p);
    KeyTimeMatch(next->m_kText.c_str(), n);
    const float span = m_fEndKeyTime - m_fBeginKeyTime;
    if (n < p) n += span;
    float result = p + (n - p) * fraction;
    if (result > m_fEndKeyTime) result -= span;
    else if (result < m_fBeginKeyTime) result += span;
    return result;
}

bool PrControllerSequence::CanSyncTo(const PrControllerSequence* other) const {
    if (!other || !m_spTextKeys || !other->m_spTextKeys) return false;
    auto has = [](const PrTextKeyExtraData* keys, const std::string& text) {
        for (const PrTextKey& k : keys->GetKeys())
            if (k.m_kText == text) return true;
        return false;
    };
    bool any = false;
    for (const PrTextKey& k : other->m_spTextKeys->GetKeys()) {
        if (!IsMorphKey(k.m_kText)) continue;
        if (!has(m_spTextKeys, k.m_kText)) return false;
        any = true;
    }
    for (const PrTextKey& k : m_spTextKeys->GetKeys())
        if (IsMorphKey(k.m_kText) && !has(other->m_spTextKeys, k.m_kText)) return false;
    return any;
}

// ---------------------------------------------------------------------------
// Binding

namespace {

// Puts the controller directly behind the manager in the manager's target's chain.
void MoveBehindManager(PrTimeController* controller, PrControllerManager* manager) {
    PrObjectNET* target = manager->GetTarget();
    if (!target || controller == manager) return;
    PrPointer<PrTimeController> hold(controller);
    if (target->HasController(controller)) target->RemoveController(controller);
    controller->SetNext(manager->GetNext());
    manager->SetNext(controller);
}

} // namespace

bool PrControllerSequence::BindTransformsToMultiTarget(PrAVObject* root, PrAVObject* scene) {
    if (!root || !scene) return false;
    bool created = false;
    auto* multi = static_cast<PrMultiTargetTransformController*>(
        root->FindControllerOfRtti(&PrMultiTargetTransformController::ms_RTTI));
    const bool cumulative = m_pkOwner && m_pkOwner->GetCumulative();
    if (!multi) {
        uint16_t count = 0;
        for (size_t i = 0; i < m_kEntries.size(); ++i) {
            const char* type = GetTagString(m_kTags[i].m_iControllerType);
            if (m_kEntries[i].m_spInterpolator && type && std::strcmp(type, TRANSFORM_CONTROLLER) == 0) ++count;
        }
        if (count == 0) return false;
        multi = new PrMultiTargetTransformController(count);
        multi->SetTarget(root);
        created = true;
    }
    multi->SetManagerControlled(true);
    if (m_pkOwner && m_pkOwner->GetTarget() == root) MoveBehindManager(multi, m_pkOwner);
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        Entry& entry = m_kEntries[i];
        const char* type = GetTagString(m_kTags[i].m_iControllerType);
        if (!entry.m_spInterpolator || entry.m_pkBlendInterp || !type || std::strcmp(type, TRANSFORM_CONTROLLER) != 0)
            continue;
        const char* name = GetTagString(m_kTags[i].m_iObjectName);
        PrAVObject* object = name ? scene->GetObjectByName(name) : nullptr;
        if (!object || (cumulative && object == m_pkAccumRoot)) continue;
        uint16_t index = multi->GetInterpolatorIndex(object->GetName().c_str());
        if (index == PrInterpController::INVALID_INDEX || multi->GetTarget(index) != object) {
            index = multi->AddTarget(object);
            if (index == PrInterpController::INVALID_INDEX) {
                // A later sequence animates more objects than the controller has slots for.
                multi->SetSlotCountKeeping(static_cast<uint16_t>(multi->GetSlotCount() + 1));
                index = multi->AddTarget(object);
            }
        }
        if (index == PrInterpController::INVALID_INDEX) continue;
        if (PrTimeController* own = object->FindControllerOfRtti(&PrTransformController::ms_RTTI))
            object->RemoveController(own);
        auto* blend = static_cast<PrBlendInterpolator*>(multi->GetInterpolator(index));
        blend->SetManagerControlled(true);
        entry.m_spController = multi;
        entry.m_pkBlendInterp = blend;
        entry.m_ucBlendIdx = INVALID_INDEX;
    }
    return created;
}

bool PrControllerSequence::BindToManager(PrAVObject* root) {
    if (!m_pkOwner) return false;
    // Objects are found by name below the manager's target. (A palette would
    // take references on them, which must not happen while a copy is being
    // made: its objects are not held by anything yet.)
    PrAVObject* scene = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkOwner->GetTarget()));
    if (!scene) return false;
    m_pkAccumRoot = m_kAccumRootName.empty() ? nullptr : scene->GetObjectByName(m_kAccumRootName);
    bool changed = BindTransformsToMultiTarget(root, scene);
    const bool cumulative = m_pkOwner->GetCumulative();
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        Entry& entry = m_kEntries[i];
        if (!entry.m_spInterpolator || entry.m_pkBlendInterp) continue;
        if (!entry.m_spInterpolator->ResolveDependencies(scene)) continue;
        const IDTag& tag = m_kTags[i];
        const char* name = GetTagString(tag.m_iObjectName);
        PrAVObject* object = name ? scene->GetObjectByName(name) : nullptr;
        if (!object) continue;
        PrObjectNET* target = object;
        if (const char* property = GetTagString(tag.m_iPropertyType); property && *property) {
            target = nullptr;
            for (const auto& p : object->GetProperties())
                if (std::strcmp(p->GetClassName(), property) == 0) target = p;
            if (!target) continue;
        }
        const char* type = GetTagString(tag.m_iControllerType);
        const char* ctlrID = GetTagString(tag.m_iControllerID);
        PrInterpController* controller = nullptr;
        for (PrTimeController* c = target->GetControllers(); c && !controller; c = c->GetNext()) {
            auto* ic = PrObject::CastTo<PrInterpController>(c);
            if (!ic || !type || std::strcmp(ic->GetClassName(), type) != 0) continue;
            const char* id = ic->GetCtlrID();
            if ((!id && !ctlrID) || (id && ctlrID && std::strcmp(id, ctlrID) == 0)) controller = ic;
        }
        if (!controller && entry.m_spController) {
            controller = entry.m_spController;
            controller->SetTarget(target);
            if (target == m_pkOwner->GetTarget()) MoveBehindManager(controller, m_pkOwner);
            changed = true;
        }
        if (!controller) continue;
        const uint16_t index = controller->GetInterpolatorIndex(GetTagString(tag.m_iInterpolatorID));
        if (index == PrInterpController::INVALID_INDEX) continue;
        auto* blend = PrObject::CastTo<PrBlendInterpolator>(controller->GetInterpolator(index));
        if (!blend) {
            const bool accumulate = cumulative && object == m_pkAccumRoot;
            blend = controller->CreateBlendInterpolator(index, true, accumulate, 0.0f, 2);
            if (!blend) continue;
            controller->SetInterpolator(blend, index);
        }
        controller->SetManagerControlled(true);
        entry.m_spController = controller;
        entry.m_pkBlendInterp = blend;
    }
    if (changed) {
        if (auto* av = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkOwner->GetTarget()))) {
            bool selective = false, rigid = false;
            av->SetSelectiveUpdateFlags(selective, true, rigid);
        }
    }
    SortEntriesByBlendInterpolator();
    // Reported as failed only when the sequence has interpolators and none of them found its target.
    bool any = false, bound = false;
    for (const Entry& entry : m_kEntries) {
        any = any || entry.m_spInterpolator;
        bound = bound || entry.m_pkBlendInterp;
    }
    return bound || !any;
}

// ---------------------------------------------------------------------------
// Cloning and streaming

PrObject* PrControllerSequence::CreateClone(PrCloneContext& context) {
    auto* clone = new PrControllerSequence;
    PrObject::CopyMembers(clone, context);
    clone->m_kName = m_kName;
    clone->m_uiGrowBy = m_uiGrowBy;
    clone->m_kEntries.resize(m_kEntries.size());
    clone->m_kTags = m_kTags;
    for (size_t i = 0; i < m_kEntries.size(); ++i)
        if (m_kEntries[i].m_spInterpolator)
            clone->m_kEntries[i].m_spInterpolator =
                static_cast<PrInterpolator*>(m_kEntries[i].m_spInterpolator->FindOrCreateClone(context));
    clone->m_fSeqWeight = m_fSeqWeight;
    if (m_spTextKeys) clone->m_spTextKeys = static_cast<PrTextKeyExtraData*>(m_spTextKeys->FindOrCreateClone(context));
    clone->m_eCycleType = m_eCycleType;
    clone->m_fFrequency = m_fFrequency;
    clone->m_fPhase = m_fPhase;
    clone->m_fBeginKeyTime = m_fBeginKeyTime;
    clone->m_fEndKeyTime = m_fEndKeyTime;
    clone->m_kAccumRootName = m_kAccumRootName;
    if (m_spStringPalette)
        clone->m_spStringPalette = static_cast<PrStringPalette*>(m_spStringPalette->FindOrCreateClone(context));
    return clone;
}

void PrControllerSequence::FixUpClone(PrCloneContext& context) {
    if (context.IsProcessed(this)) return;
    PrObject::FixUpClone(context);
    context.SetProcessed(this);
    for (Entry& entry : m_kEntries)
        if (entry.m_spInterpolator) entry.m_spInterpolator->FixUpClone(context);
}

void PrControllerSequence::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v <= PR_VERSION(10, 1, 0, 103)) {
        stream.ReadString(m_kName);
        stream.ReadString(m_kAccumRootName);
        stream.ReadLinkID();
        uint32_t count = 0;
        if (!stream.ReadValue(count) || !stream.CheckBytes(count, 8)) return;
        m_uiGrowBy = 12;
        m_kEntries.resize(count);
        m_kTags.resize(count);
        m_kOldNames.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (!stream.ReadString(m_kOldNames[i])) return;
            stream.ReadLinkID();
        }
        return;
    }
    stream.ReadString(m_kName);
    uint32_t capacity = 0;
    stream.ReadValue(capacity);
    stream.ReadValue(m_uiGrowBy);
    const bool paletteTags = v >= PR_VERSION(10, 1, 0, 113);
    if (!stream.CheckBytes(capacity, paletteTags ? 32 : 28)) return;
    m_kEntries.resize(capacity);
    m_kTags.resize(capacity);
    if (!paletteTags) m_spStringPalette = new PrStringPalette;
    for (uint32_t i = 0; i < capacity && !stream.HasFailed(); ++i) {
        stream.ReadLinkID();
        stream.ReadLinkID();
        if (v <= PR_VERSION(10, 1, 0, 106)) {
            stream.ReadLinkID();  // discarded
            uint16_t unused = 0;
            stream.ReadValue(unused);
        }
        IDTag& tag = m_kTags[i];
        if (paletteTags) {
            stream.ReadLinkID();
            stream.ReadValue(tag.m_iObjectName);
            stream.ReadValue(tag.m_iPropertyType);
            stream.ReadValue(tag.m_iControllerType);
            stream.ReadValue(tag.m_iControllerID);
            stream.ReadValue(tag.m_iInterpolatorID);
        } else {
            int32_t* fields[] = {&tag.m_iObjectName, &tag.m_iPropertyType, &tag.m_iControllerType,
                                 &tag.m_iControllerID, &tag.m_iInterpolatorID};
            for (int32_t* field : fields) {
                std::string text;
                if (!stream.ReadString(text)) return;
                *field = text.empty() ? -1 : m_spStringPalette->AddString(text.c_str());
            }
        }
    }
    stream.ReadValue(m_fSeqWeight);
    stream.ReadLinkID();
    uint32_t cycle = 0;
    stream.ReadValue(cycle);
    m_eCycleType = cycle == CYCLE_CLAMP ? CYCLE_CLAMP : CYCLE_LOOP;
    stream.ReadValue(m_fFrequency);
    stream.ReadValue(m_fPhase);
    stream.ReadValue(m_fBeginKeyTime);
    stream.ReadValue(m_fEndKeyTime);
    if (v <= PR_VERSION(10, 1, 0, 106)) {
        uint8_t unused = 0;
        stream.ReadValue(unused);
    }
    stream.ReadLinkID();
    stream.ReadString(m_kAccumRootName);
    if (paletteTags) stream.ReadLinkID();
}

void PrControllerSequence::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v <= PR_VERSION(10, 1, 0, 103)) {
        m_spTextKeys = stream.GetNextLinkAs<PrTextKeyExtraData>();
        for (Entry& entry : m_kEntries) entry.m_spController = stream.GetNextLinkAs<PrInterpController>();
        return;
    }
    const bool paletteTags = v >= PR_VERSION(10, 1, 0, 113);
    for (Entry& entry : m_kEntries) {
        entry.m_spInterpolator = stream.GetNextLinkAs<PrInterpolator>();
        entry.m_spController = stream.GetNextLinkAs<PrInterpController>();
        if (v <= PR_VERSION(10, 1, 0, 106)) stream.GetNextLink();
        if (paletteTags) stream.GetNextLinkAs<PrStringPalette>();  // the sequence's palette, linked once below
    }
    m_spTextKeys = stream.GetNextLinkAs<PrTextKeyExtraData>();
    // The owner is set when a manager adopts the sequence.
    stream.GetNextLinkAs<PrControllerManager>();
    if (paletteTags) {
        if (PrStringPalette* palette = stream.GetNextLinkAs<PrStringPalette>()) m_spStringPalette = palette;
    }
    // Tags that point outside the palette are dropped.
    for (IDTag& tag : m_kTags) {
        int32_t* fields[] = {&tag.m_iObjectName, &tag.m_iPropertyType, &tag.m_iControllerType, &tag.m_iControllerID,
                             &tag.m_iInterpolatorID};
        for (int32_t* field : fields)
            if (*field != -1 && !GetTagString(*field)) *field = -1;
    }
}

void PrControllerSequence::AfterLink(PrStream& stream) {
    PrObject::AfterLink(stream);
    if (stream.GetFileVersion() > PR_VERSION(10, 1, 0, 103) || m_kOldNames.empty()) return;
    // Old files: entries held controllers and object names only.
    float lo = FLT_MAX, hi = -FLT_MAX;
    std::vector<PrPointer<PrInterpController>> controllers;
    for (Entry& entry : m_kEntries) {
        if (entry.m_spController) {
            lo = std::min(lo, entry.m_spController->GetBeginKeyTime());
            hi = std::max(hi, entry.m_spController->GetEndKeyTime());
        }
        controllers.push_back(entry.m_spController);
        entry = Entry();
    }
    for (IDTag& tag : m_kTags) tag = IDTag();
    if (lo == FLT_MAX && hi == -FLT_MAX) lo = hi = 0.0f;
    m_fBeginKeyTime = lo;
    m_fEndKeyTime = hi;
    if (!controllers.empty() && controllers[0]) {
        m_eCycleType = controllers[0]->GetCycleType() == PrTimeController::CLAMP ? CYCLE_CLAMP : CYCLE_LOOP;
        m_fFrequency = controllers[0]->GetFrequency();
        m_fPhase = controllers[0]->GetPhase();
    }
    for (size_t i = 0; i < controllers.size(); ++i)
        if (controllers[i]) AddController(m_kOldNames[i].c_str(), controllers[i]);
    m_kOldNames.clear();
}

bool PrControllerSequence::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    for (Entry& entry : m_kEntries) {
        if (entry.m_spInterpolator) entry.m_spInterpolator->RegisterStreamables(stream);
        if (entry.m_spController) entry.m_spController->RegisterStreamables(stream);
    }
    if (m_spTextKeys) m_spTextKeys->RegisterStreamables(stream);
    if (m_spStringPalette) m_spStringPalette->RegisterStreamables(stream);
    return true;
}

void PrControllerSequence::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteString(m_kName);
    stream.WriteValue(GetArraySize());
    stream.WriteValue(m_uiGrowBy);
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        stream.WriteLinkReference(m_kEntries[i].m_spInterpolator);
        stream.WriteLinkReference(m_kEntries[i].m_spController);
        const IDTag& tag = m_kTags[i];
        stream.WriteLinkReference(m_spStringPalette);
        stream.WriteValue(tag.m_iObjectName);
        stream.WriteValue(tag.m_iPropertyType);
        stream.WriteValue(tag.m_iControllerType);
        stream.WriteValue(tag.m_iControllerID);
        stream.WriteValue(tag.m_iInterpolatorID);
    }
    stream.WriteValue(m_fSeqWeight);
    stream.WriteLinkReference(m_spTextKeys);
    stream.WriteValue(static_cast<uint32_t>(m_eCycleType));
    stream.WriteValue(m_fFrequency);
    stream.WriteValue(m_fPhase);
    stream.WriteValue(m_fBeginKeyTime);
    stream.WriteValue(m_fEndKeyTime);
    stream.WriteLinkReference(m_pkOwner);
    stream.WriteString(m_kAccumRootName);
    stream.WriteLinkReference(m_spStringPalette);
}

bool PrControllerSequence::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrControllerSequence*>(other);
    if (m_kName != o->m_kName || m_kEntries.size() != o->m_kEntries.size() || m_fSeqWeight != o->m_fSeqWeight ||
        m_eCycleType != o->m_eCycleType || m_fFrequency != o->m_fFrequency || m_fPhase != o->m_fPhase ||
        m_fBeginKeyTime != o->m_fBeginKeyTime || m_fEndKeyTime != o->m_fEndKeyTime ||
        m_kAccumRootName != o->m_kAccumRootName || !m_spTextKeys != !o->m_spTextKeys)
        return false;
    if (m_spTextKeys && !m_spTextKeys->MatchesObject(o->m_spTextKeys)) return false;
    auto same = [](const char* a, const char* b) { return (!a && !b) || (a && b && std::strcmp(a, b) == 0); };
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const Entry& a = m_kEntries[i];
        const Entry& b = o->m_kEntries[i];
        if (!a.m_spInterpolator != !b.m_spInterpolator) return false;
        if (a.m_spInterpolator && !a.m_spInterpolator->MatchesObject(b.m_spInterpolator)) return false;
        const IDTag& x = m_kTags[i];
        const IDTag& y = o->m_kTags[i];
        if (!same(GetTagString(x.m_iObjectName), o->GetTagString(y.m_iObjectName)) ||
            !same(GetTagString(x.m_iPropertyType), o->GetTagString(y.m_iPropertyType)) ||
            !same(GetTagString(x.m_iControllerType), o->GetTagString(y.m_iControllerType)) ||
            !same(GetTagString(x.m_iControllerID), o->GetTagString(y.m_iControllerID)) ||
            !same(GetTagString(x.m_iInterpolatorID), o->GetTagString(y.m_iInterpolatorID)))
            return false;
    }
    return true;
}

void PrControllerSequence::ListDebugStrings(PrDebugStrings& strings) const {
    static const char* const states[] = {"INACTIVE", "ANIMATING", "EASEIN", "EASEOUT",
                                         "TRANSSOURCE", "TRANSDEST", "MORPHSOURCE"};
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrControllerSequence"));
    strings.push_back(PrDebugText("m_kName", m_kName));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiArraySize", GetArraySize()));
    strings.push_back(PrDebugFormat("%s = %g", "m_fSeqWeight", m_fSeqWeight));
    strings.push_back(PrDebugFormat("%s = %g", "m_fFrequency", m_fFrequency));
    strings.push_back(PrDebugFormat("%s = %g", "m_fBeginKeyTime", m_fBeginKeyTime));
    strings.push_back(PrDebugFormat("%s = %g", "m_fEndKeyTime", m_fEndKeyTime));
    strings.push_back(PrDebugEnum("m_eState", m_eState, states, 7));
    strings.push_back(PrDebugText("m_kAccumRootName", m_kAccumRootName));
}
