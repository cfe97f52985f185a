#include "engine3d/main/PrObjectNET.h"

#include <algorithm>
#include <cstring>

#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTimeController.h"

PrImplementRTTI(PrObjectNET, PrObject);

PrObjectNET::PrObjectNET() = default;

PrObjectNET::~PrObjectNET() {
    // Controllers that outlive their target must not point at it.
    for (PrTimeController* c = m_spControllers; c; c = c->GetNext())
        if (c->GetTarget() == this) c->ForgetTarget();
    m_spControllers = nullptr;
    RemoveAllExtraData();
}

// ---------------------------------------------------------------------------
// Extra data

bool PrObjectNET::InsertExtraData(PrExtraData* extra) {
    PrPointer<PrExtraData> hold(extra);
    if (m_kExtraData.size() == m_uiExtraCapacity) m_uiExtraCapacity = m_uiExtraCapacity * 2 + 1;
    // Sorted by name, bytes compared as unsigned.
    auto pos = std::lower_bound(m_kExtraData.begin(), m_kExtraData.end(), extra->GetName(),
                                [](const PrPointer<PrExtraData>& item, const std::string& name) {
                                    return item->GetName() < name;
                                });
    if (pos != m_kExtraData.end() && (*pos)->GetName() == extra->GetName()) return false;
    m_kExtraData.insert(pos, hold);
    return true;
}

bool PrObjectNET::AddExtraData(PrExtraData* extra) {
    if (!extra) return false;
    if (extra->GetName().empty()) {
        std::string base = extra->GetClassName();
        const size_t at = base.find("ExtraData");
        base = at == std::string::npos ? std::string() : base.substr(0, at);
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "ED%03u", static_cast<unsigned>(m_kExtraData.size()));
        extra->SetName(base + suffix);
    }
    return InsertExtraData(extra);
}

bool PrObjectNET::AddExtraData(const std::string& name, PrExtraData* extra) {
    if (name.empty() || !extra) return false;
    if (!extra->GetName().empty() && extra->GetName() != name) return false;
    if (extra->GetName().empty()) extra->SetName(name);
    return InsertExtraData(extra);
}

PrExtraData* PrObjectNET::GetExtraData(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto pos = std::lower_bound(m_kExtraData.begin(), m_kExtraData.end(), name,
                                [](const PrPointer<PrExtraData>& item, const std::string& key) {
                                    return item->GetName() < key;
                                });
    return pos != m_kExtraData.end() && (*pos)->GetName() == name ? pos->Get() : nullptr;
}

bool PrObjectNET::RemoveExtraData(const std::string& name) {
    for (size_t i = 0; i < m_kExtraData.size(); ++i)
        if (m_kExtraData[i]->GetName() == name) return RemoveExtraDataAt(static_cast<uint32_t>(i));
    return false;
}

bool PrObjectNET::RemoveExtraDataAt(uint32_t index) {
    if (index >= m_kExtraData.size()) return false;
    m_kExtraData.erase(m_kExtraData.begin() + index);
    return true;
}

void PrObjectNET::RemoveAllExtraData() {
    while (!m_kExtraData.empty()) m_kExtraData.pop_back();
    m_uiExtraCapacity = 0;
}

bool PrObjectNET::SetExtraDataSize(uint32_t n) {
    if (!n) return false;
    m_kExtraData.reserve(n);
    m_uiExtraCapacity = std::max<uint32_t>(n, static_cast<uint32_t>(m_kExtraData.size()));
    return true;
}

PrExtraData* PrObjectNET::GetExtraDataAt(uint32_t index) const {
    return index < m_kExtraData.size() ? m_kExtraData[index].Get() : nullptr;
}

// ---------------------------------------------------------------------------
// Controllers

PrTimeController* PrObjectNET::GetControllers() const { return m_spControllers; }

void PrObjectNET::SetControllers(PrTimeController* head) { m_spControllers = head; }

void PrObjectNET::PrependController(PrTimeController* controller) {
    if (!controller) return;
    PrPointer<PrTimeController> hold(controller);
    controller->SetNext(m_spControllers);
    m_spControllers = controller;
}

void PrObjectNET::AppendController(PrTimeController* controller) {
    if (!controller) return;
    if (!m_spControllers) {
        m_spControllers = controller;
        return;
    }
    PrTimeController* tail = m_spControllers;
    while (tail->GetNext()) tail = tail->GetNext();
    tail->SetNext(controller);
}

void PrObjectNET::RemoveController(PrTimeController* controller) {
    if (!controller) return;
    PrPointer<PrTimeController> hold(controller);
    if (m_spControllers == controller) {
        m_spControllers = controller->GetNext();
        controller->SetNext(nullptr);
        return;
    }
    for (PrTimeController* c = m_spControllers; c; c = c->GetNext()) {
        if (c->GetNext() == controller) {
            c->SetNext(controller->GetNext());
            controller->SetNext(nullptr);
            return;
        }
    }
}

bool PrObjectNET::HasController(const PrTimeController* controller) const {
    for (PrTimeController* c = m_spControllers; c; c = c->GetNext())
        if (c == controller) return true;
    return false;
}

PrTimeController* PrObjectNET::FindControllerOfRtti(const PrRTTI* rtti) const {
    for (PrTimeController* c = m_spControllers; c; c = c->GetNext())
        if (c->IsKindOf(rtti)) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Streaming

void PrObjectNET::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    stream.ReadString(m_kName);
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 11))
        stream.ReadLinkIDs();
    else
        stream.ReadLinkID();
    stream.ReadLinkID();
}

void PrObjectNET::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 11)) {
        const uint32_t count = stream.GetNextCount();
        if (count) SetExtraDataSize(count);
        for (uint32_t i = 0; i < count; ++i)
            if (PrExtraData* extra = stream.GetNextLinkAs<PrExtraData>()) AddExtraData(extra);
    } else {
        m_pkOldExtraChain = stream.GetNextLinkAs<PrExtraData>();
    }
    m_spControllers = stream.GetNextLinkAs<PrTimeController>();
}

void PrObjectNET::AfterLink(PrStream& stream) {
    PrObject::AfterLink(stream);
    for (PrExtraData* item = m_pkOldExtraChain; item;) {
        PrExtraData* next = item->GetOldChainNext();
        item->SetOldChainNext(nullptr);
        AddExtraData(item);
        item = next;
    }
    m_pkOldExtraChain = nullptr;
    for (size_t i = 0; i < m_kExtraData.size();) {
        if (m_kExtraData[i]->IsExactKindOf(&PrVertWeightsExtraData::ms_RTTI))
            m_kExtraData.erase(m_kExtraData.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

static PrTimeController* FirstStreamable(PrTimeController* c) {
    while (c && !c->IsStreamable()) c = c->GetNext();
    return c;
}

bool PrObjectNET::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    for (const auto& extra : m_kExtraData)
        if (extra->IsStreamable()) extra->RegisterStreamables(stream);
    if (PrTimeController* head = FirstStreamable(m_spControllers)) head->RegisterStreamables(stream);
    return true;
}

void PrObjectNET::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteString(m_kName);
    uint32_t count = 0;
    for (const auto& extra : m_kExtraData)
        if (extra->IsStreamable()) ++count;
    stream.WriteValue(count);
    for (const auto& extra : m_kExtraData)
        if (extra->IsStreamable()) stream.WriteLinkReference(extra);
    stream.WriteLinkReference(FirstStreamable(m_spControllers));
}

bool PrObjectNET::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrObjectNET>(other);
    if (!o || m_kName != o->m_kName || m_kExtraData.size() != o->m_kExtraData.size()) return false;
    for (size_t i = 0; i < m_kExtraData.size(); ++i)
        if (!m_kExtraData[i]->MatchesObject(o->m_kExtraData[i])) return false;
    const PrTimeController* a = m_spControllers;
    const PrTimeController* b = o->m_spControllers;
    for (; a && b; a = a->GetNext(), b = b->GetNext())
        if (!a->MatchesObject(b)) return false;
    return !a && !b;
}

void PrObjectNET::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrObjectNET"));
    strings.push_back(PrDebugText("m_pcName", m_kName));
    for (const auto& extra : m_kExtraData) extra->ListDebugStrings(strings);
    for (const PrTimeController* c = m_spControllers; c; c = c->GetNext()) c->ListDebugStrings(strings);
}

void PrObjectNET::CopyMembers(PrObjectNET* clone, PrCloneContext& context) {
    PrObject::CopyMembers(clone, context);
    clone->m_kName = context.CopyName(m_kName);
    for (const auto& extra : m_kExtraData) {
        if (!extra->IsCloneable()) continue;
        if (auto* copy = static_cast<PrExtraData*>(extra->CreateClone(context))) clone->AddExtraData(copy);
    }
    if (m_spControllers) clone->m_spControllers = static_cast<PrTimeController*>(m_spControllers->CreateClone(context));
}

void PrObjectNET::FixUpClone(PrCloneContext& context) {
    PrObject::FixUpClone(context);
    for (const auto& extra : m_kExtraData) extra->FixUpClone(context);
    if (m_spControllers) m_spControllers->FixUpClone(context);
}
