#include "engine3d/animation/PrKeyframeManager.h"

#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrSequence, PrObject);
PrImplementRTTI(PrSequenceStreamHelper, PrObjectNET);
PrImplementRTTI(PrKeyframeManager, PrTimeController);

// ---------------------------------------------------------------------------
// Old sequence

PrObject* PrSequence::CreateObject() { return new PrSequence; }

uint32_t PrSequence::Add(const std::string& targetName, PrTimeController* controller) {
    m_kNames.push_back(targetName);
    m_kControllers.emplace_back(controller);
    return GetCount() - 1;
}

void PrSequence::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    stream.ReadString(m_kName);
    stream.ReadValue(m_uiUnused);
    stream.ReadLinkID();
    uint32_t count = 0;
    // Each pair holds at least a length and a link.
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 8)) return;
    m_kNames.assign(count, {});
    for (std::string& name : m_kNames) {
        stream.ReadString(name);
        stream.ReadLinkID();
    }
    m_uiLoadCount = count;
}

void PrSequence::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_spTextKeys = stream.GetNextLinkAs<PrTextKeyExtraData>();
    m_kControllers.assign(m_uiLoadCount, nullptr);
    for (auto& controller : m_kControllers) controller = stream.GetNextLinkAs<PrTimeController>();
    m_uiLoadCount = 0;
}

bool PrSequence::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_spTextKeys) m_spTextKeys->RegisterStreamables(stream);
    for (auto& controller : m_kControllers)
        if (controller) controller->RegisterStreamables(stream);
    return true;
}

void PrSequence::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteString(m_kName);
    stream.WriteValue(m_uiUnused);
    stream.WriteLinkReference(m_spTextKeys);
    stream.WriteValue(GetCount());
    for (uint32_t i = 0; i < GetCount(); ++i) {
        stream.WriteString(m_kNames[i]);
        stream.WriteLinkReference(m_kControllers[i]);
    }
}

bool PrSequence::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrSequence*>(other);
    if (m_kName != o->m_kName || m_kNames != o->m_kNames || !m_spTextKeys != !o->m_spTextKeys) return false;
    if (m_spTextKeys && !m_spTextKeys->MatchesObject(o->m_spTextKeys)) return false;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (!m_kControllers[i] != !o->m_kControllers[i]) return false;
        if (m_kControllers[i] && !m_kControllers[i]->MatchesObject(o->m_kControllers[i])) return false;
    }
    return true;
}

void PrSequence::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSequence"));
    strings.push_back(PrDebugText("m_kName", m_kName));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiArraySize", GetCount()));
}

PrObject* PrSequenceStreamHelper::CreateObject() { return new PrSequenceStreamHelper; }

// ---------------------------------------------------------------------------
// Reading and converting

namespace {

// The oldest files: the helper's extra data names the targets of its controllers.
PrPointer<PrSequence> ConvertStreamHelper(PrObjectNET* helper, const char* name) {
    PrPointer<PrObjectNET> keep = helper;
    PrPointer<PrSequence> sequence = new PrSequence(name ? name : helper->GetName());
    for (uint32_t i = 0; i < helper->GetExtraDataSize(); ++i) {
        if (auto* keys = PrObject::CastTo<PrTextKeyExtraData>(helper->GetExtraDataAt(i))) {
            sequence->SetTextKeys(keys);
            helper->RemoveExtraDataAt(i);
            break;
        }
    }
    PrPointer<PrTimeController> controller = helper->GetControllers();
    for (uint32_t i = 0; i < helper->GetExtraDataSize(); ++i) {
        const auto* extra = helper->GetExtraDataAt(i);
        const auto* text = PrObject::CastTo<PrStringExtraData>(extra);
        PrTimeController* current = controller;
        PrPointer<PrTimeController> next = current ? current->GetNext() : nullptr;
        sequence->Add(text ? text->GetValue() : std::string(),
                      PrObject::CastTo<PrTransformController>(current) ? current : nullptr);
        if (current) helper->RemoveController(current);
        controller = next;
    }
    return sequence;
}

} // namespace

PrPointer<PrSequence> PrGetOldSequenceFromStream(PrStream& stream, uint32_t index, const char* name) {
    if (index >= stream.GetTopObjectCount()) return nullptr;
    PrPointer<PrSequence> sequence;
    if (stream.GetFileVersion() > PR_VERSION(4, 1, 0, 2)) {
        sequence = PrObject::CastTo<PrSequence>(stream.GetTopObjectAt(index));
    } else if (auto* helper = PrObject::CastTo<PrObjectNET>(stream.GetTopObjectAt(index))) {
        sequence = ConvertStreamHelper(helper, name);
    }
    if (sequence && name) sequence->SetName(name);
    return sequence;
}

PrPointer<PrSequence> PrGetOldSequenceFromFile(const char* fileName, uint32_t index, const char* name) {
    PrStream stream;
    if (!fileName || !stream.LoadFile(fileName)) return nullptr;
    return PrGetOldSequenceFromStream(stream, index, name);
}

PrControllerSequence* PrConvertOldSequence(PrSequence* sequence) {
    if (!sequence) return nullptr;
    const uint32_t count = sequence->GetCount() ? sequence->GetCount() : 1;
    auto* converted = new PrControllerSequence(sequence->GetName(), count, count);
    bool first = true;
    for (uint32_t i = 0; i < sequence->GetCount(); ++i) {
        auto* controller = PrObject::CastTo<PrInterpController>(sequence->GetController(i));
        if (sequence->GetTargetName(i).empty() || !controller) continue;
        if (first) {
            converted->SetCycleType(controller->GetCycleType() == PrTimeController::CLAMP
                                        ? PrControllerSequence::CYCLE_CLAMP
                                        : PrControllerSequence::CYCLE_LOOP);
            converted->SetFrequency(controller->GetFrequency());
            converted->SetPhase(controller->GetPhase());
            converted->SetBeginKeyTime(controller->GetBeginKeyTime());
            converted->SetEndKeyTime(controller->GetEndKeyTime());
            first = false;
        }
        converted->AddController(sequence->GetTargetName(i).c_str(), controller);
    }
    converted->SetTextKeys(sequence->GetTextKeys());
    converted->SetAccumRootName("");
    return converted;
}

// ---------------------------------------------------------------------------
// Keyframe manager

PrObject* PrKeyframeManager::CreateObject() { return new PrKeyframeManager; }

void PrKeyframeManager::AddSequence(PrSequence* sequence) {
    if (sequence) m_kSequences[sequence->GetName()] = sequence;
}

PrSequence* PrKeyframeManager::GetSequence(const std::string& name) const {
    auto it = m_kSequences.find(name);
    return it == m_kSequences.end() ? nullptr : it->second.Get();
}

bool PrKeyframeManager::AddSequenceFromFile(const char* fileName, const char* name, uint32_t index) {
    PrPointer<PrSequence> sequence = PrGetOldSequenceFromFile(fileName, index, name);
    if (!sequence) return false;
    m_kSequences[sequence->GetName()] = sequence;
    m_kFiles[sequence->GetName()] = {true, sequence->GetName(), fileName, static_cast<int32_t>(index)};
    return true;
}

PrObject* PrKeyframeManager::CreateClone(PrCloneContext& context) {
    auto* clone = new PrKeyframeManager;
    CopyMembers(clone, context);
    clone->m_kSequences = m_kSequences;
    clone->m_kFiles = m_kFiles;
    return clone;
}

void PrKeyframeManager::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 5)) return;
    m_kLoading.clear();
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        Stored stored;
        stream.ReadBool(stored.m_bInFile);
        if (stream.GetFileVersion() <= PR_VERSION(4, 1, 0, 2) && !stored.m_bInFile) {
            // The embedded sequences of the oldest files are not read here.
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrKeyframeManager: embedded sequences of this version");
            return;
        }
        if (stored.m_bInFile) {
            stream.ReadString(stored.m_kName);
            stream.ReadString(stored.m_kFile);
            stream.ReadValue(stored.m_iIndex);
        } else {
            stream.ReadLinkID();
        }
        m_kLoading.push_back(stored);
    }
}

void PrKeyframeManager::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    for (const Stored& stored : m_kLoading) {
        if (stored.m_bInFile) {
            // Loaded at once; a missing file leaves the sequence out.
            if (!AddSequenceFromFile(stored.m_kFile.c_str(), stored.m_kName.c_str(), static_cast<uint32_t>(stored.m_iIndex)))
                m_kFiles[stored.m_kName] = stored;
        } else if (auto* sequence = stream.GetNextLinkAs<PrSequence>()) {
            m_kSequences[sequence->GetName()] = sequence;
        }
    }
    m_kLoading.clear();
}

bool PrKeyframeManager::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    for (auto& [name, sequence] : m_kSequences)
        if (!m_kFiles.count(name)) sequence->RegisterStreamables(stream);
    return true;
}

void PrKeyframeManager::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    std::vector<std::pair<const Stored*, PrSequence*>> items;
    for (const auto& [name, stored] : m_kFiles) items.emplace_back(&stored, nullptr);
    for (const auto& [name, sequence] : m_kSequences)
        if (!m_kFiles.count(name)) items.emplace_back(nullptr, sequence.Get());
    stream.WriteValue(static_cast<uint32_t>(items.size()));
    for (const auto& [stored, sequence] : items) {
        stream.WriteBool(stored != nullptr);
        if (stored) {
            stream.WriteString(stored->m_kName);
            stream.WriteString(stored->m_kFile);
            stream.WriteValue(stored->m_iIndex);
        } else {
            stream.WriteLinkReference(sequence);
        }
    }
}

bool PrKeyframeManager::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrKeyframeManager*>(other);
    if (m_kSequences.size() != o->m_kSequences.size()) return false;
    for (const auto& [name, sequence] : m_kSequences) {
        PrSequence* match = o->GetSequence(name);
        if (!match || !sequence->MatchesObject(match)) return false;
    }
    return true;
}

void PrKeyframeManager::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrKeyframeManager"));
}
