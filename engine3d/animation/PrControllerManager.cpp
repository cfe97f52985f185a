#include "engine3d/animation/PrControllerManager.h"

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrControllerManager, PrTimeController);

PrObject* PrControllerManager::CreateObject() { return new PrControllerManager; }

PrControllerManager::PrControllerManager(PrAVObject* target, bool cumulative) : m_bCumulative(cumulative) {
    PrTimeController::SetTarget(target);
}


PrControllerManager::~PrControllerManager() {
    for (auto& sequence : m_kSequences)
        if (sequence && sequence->GetOwner() == this) sequence->SetOwner(nullptr);
}

bool PrControllerManager::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrControllerManager::Update(float time) {
    if (!GetActive()) return;
    for (size_t i = 0; i < m_kSequences.size(); ++i)
        if (PrControllerSequence* sequence = m_kSequences[i]) sequence->Update(time, true);
}

uint32_t PrControllerManager::GetSequenceCount() const {
    uint32_t n = 0;
    for (const auto& s : m_kSequences) n += s ? 1 : 0;
    return n;
}

PrControllerSequence* PrControllerManager::GetSequenceByName(const std::string& name) const {
    auto it = m_kNameMap.find(name);
    return it == m_kNameMap.end() ? nullptr : m_kSequences[it->second].Get();
}

void PrControllerManager::Store(PrControllerSequence* sequence) {
    size_t slot = 0;
    while (slot < m_kSequences.size() && m_kSequences[slot]) ++slot;
    if (slot == m_kSequences.size()) m_kSequences.emplace_back();
    m_kSequences[slot] = sequence;
    m_kNameMap[sequence->GetName()] = static_cast<uint32_t>(slot);
}

bool PrControllerManager::AddSequence(PrControllerSequence* sequence, const char* name, bool bind) {
    if (!sequence || sequence->GetOwner()) return false;
    PrPointer<PrControllerSequence> hold(sequence);
    sequence->SetOwner(this);
    if (sequence->GetAccumRootName().empty() && m_pkTarget) sequence->SetAccumRootName(m_pkTarget->GetName());
    if (bind && !sequence->BindToManager(PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget)))) {
        sequence->SetOwner(nullptr);
        return false;
    }
    if (name) sequence->SetName(name);
    Store(sequence);
    return true;
}

PrControllerSequence* PrGetSequenceFromStream(PrStream& stream, uint32_t index) {
    if (index >= stream.GetTopObjectCount()) return nullptr;
    return PrObject::CastTo<PrControllerSequence>(stream.GetTopObjectAt(index));
}

PrControllerSequence* PrControllerManager::AddSequenceFromStream(PrStream& stream, uint32_t index, const char* name) {
    PrControllerSequence* sequence = PrGetSequenceFromStream(stream, index);
    return sequence && AddSequence(sequence, name) ? sequence : nullptr;
}

PrPointer<PrControllerSequence> PrControllerManager::RemoveSequence(PrControllerSequence* sequence) {
    for (auto& s : m_kSequences) {
        if (s != sequence || !sequence) continue;
        PrPointer<PrControllerSequence> removed = s;
        s = nullptr;
        auto it = m_kNameMap.find(removed->GetName());
        if (it != m_kNameMap.end() && m_kSequences.size() > it->second && !m_kSequences[it->second])
            m_kNameMap.erase(it);
        removed->Deactivate(0.0f, false);
        removed->ClearEntries();
        removed->SetOwner(nullptr);
        return removed;
    }
    return nullptr;
}

bool PrControllerManager::CrossFade(PrControllerSequence* source, PrControllerSequence* destination, float duration,
                                    uint8_t priority, bool startOver, float destWeight,
                                    PrControllerSequence* timeSync) {
    if (!source || !destination || source->GetState() == PrControllerSequence::STATE_INACTIVE ||
        destination->GetState() != PrControllerSequence::STATE_INACTIVE)
        return false;
    source->Deactivate(duration, true);
    return destination->Activate(priority, startOver, destWeight, duration, timeSync, true);
}

bool PrControllerManager::Morph(PrControllerSequence* source, PrControllerSequence* destination, float duration,
                                uint8_t priority, float sourceWeight, float destWeight) {
    return source && source->StartMorph(destination, duration, priority, sourceWeight, destWeight);
}

bool PrControllerManager::BlendFromSequence(PrControllerSequence* source, PrControllerSequence* destination,
                                            float duration, const char* destTextKey, uint8_t priority,
                                            float sourceWeight, float destWeight, PrControllerSequence* timeSync) {
    return source &&
           source->StartBlendAtTextKey(destination, duration, destTextKey, priority, sourceWeight, destWeight, timeSync);
}

void PrControllerManager::DeactivateAll(float easeOutTime) {
    for (auto& s : m_kSequences)
        if (s) s->Deactivate(easeOutTime, false);
}

// ---------------------------------------------------------------------------

PrObject* PrControllerManager::CreateClone(PrCloneContext& context) {
    auto* clone = new PrControllerManager;
    PrTimeController::CopyMembers(clone, context);
    clone->m_bCumulative = m_bCumulative;
    for (const auto& s : m_kSequences) {
        if (!s) continue;
        auto* copy = static_cast<PrControllerSequence*>(s->FindOrCreateClone(context));
        if (copy && !copy->GetOwner()) {
            copy->SetOwner(clone);
            clone->Store(copy);
        }
    }
    return clone;
}

void PrControllerManager::FixUpClone(PrCloneContext& context) {
    if (context.IsProcessed(this)) return;
    PrTimeController::FixUpClone(context);
    context.SetProcessed(this);
    for (auto& s : m_kSequences)
        if (s) s->FixUpClone(context);
    auto* clone = static_cast<PrControllerManager*>(context.FindClone(this));
    if (clone && clone != this) {
        for (auto& s : clone->m_kSequences)
            if (s) s->BindToManager(PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(clone->m_pkTarget)));
    }
}

void PrControllerManager::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadBool(m_bCumulative);
    stream.ReadLinkIDs();
    if (stream.GetFileVersion() > PR_VERSION(10, 1, 0, 103)) stream.ReadLinkID();
}

void PrControllerManager::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    const uint32_t count = stream.GetNextCount();
    for (uint32_t i = 0; i < count; ++i) {
        PrControllerSequence* sequence = stream.GetNextLinkAs<PrControllerSequence>();
        if (!sequence || sequence->GetOwner()) continue;
        sequence->SetOwner(this);
        if (sequence->GetAccumRootName().empty() && m_pkTarget) sequence->SetAccumRootName(m_pkTarget->GetName());
        Store(sequence);
    }
    // A stored palette is not kept (see the class).
    if (stream.GetFileVersion() > PR_VERSION(10, 1, 0, 103)) stream.GetNextLinkAs<PrDefaultAVObjectPalette>();
}

void PrControllerManager::AfterLink(PrStream& stream) {
    PrTimeController::AfterLink(stream);
    for (auto& s : m_kSequences)
        if (s) s->BindToManager(PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget)));
}

bool PrControllerManager::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    for (auto& s : m_kSequences)
        if (s) s->RegisterStreamables(stream);
    return true;
}

void PrControllerManager::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteBool(m_bCumulative);
    stream.WriteValue(GetSequenceCount());
    for (auto& s : m_kSequences)
        if (s) stream.WriteLinkReference(s);
    stream.WriteLinkReference(nullptr);  // no palette
}

bool PrControllerManager::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrControllerManager*>(other);
    if (m_bCumulative != o->m_bCumulative || GetSequenceCount() != o->GetSequenceCount()) return false;
    for (const auto& s : m_kSequences) {
        if (!s) continue;
        PrControllerSequence* match = o->GetSequenceByName(s->GetName());
        if (!match || !s->MatchesObject(match)) return false;
    }
    return true;
}

void PrControllerManager::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrControllerManager"));
    strings.push_back(PrDebugBool("m_bCumulative", m_bCumulative));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiSequenceCount", GetSequenceCount()));
}
