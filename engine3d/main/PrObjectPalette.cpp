#include "engine3d/main/PrObjectPalette.h"

#include <vector>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrAVObjectPalette, PrObject);
PrImplementRTTI(PrDefaultAVObjectPalette, PrAVObjectPalette);

PrObject* PrDefaultAVObjectPalette::CreateObject() { return new PrDefaultAVObjectPalette; }

PrAVObject* PrDefaultAVObjectPalette::FindObject(const std::string& name) {
    PrPointer<PrAVObject> found;
    if (m_kObjects.GetAt(name, found)) return found;
    if (!m_spRoot) return nullptr;
    PrAVObject* object = m_spRoot->GetObjectByName(name);
    if (object) m_kObjects.SetAt(name, object);
    return object;
}

void PrDefaultAVObjectPalette::PutObject(const std::string& name, PrAVObject* object) {
    if (object)
        m_kObjects.SetAt(name, object);
    else
        m_kObjects.Erase(name);
}

PrObject* PrDefaultAVObjectPalette::CreateClone(PrCloneContext& context) {
    auto* clone = new PrDefaultAVObjectPalette;
    CopyMembers(clone, context);
    return clone;
}

void PrDefaultAVObjectPalette::FixUpClone(PrCloneContext& context) {
    PrAVObjectPalette::FixUpClone(context);
    auto* clone = static_cast<PrDefaultAVObjectPalette*>(context.FindClone(this));
    if (!clone) return;
    if (m_spRoot) clone->m_spRoot = static_cast<PrAVObject*>(context.FindClone(m_spRoot));
    m_kObjects.ForEach([&](const std::string& name, const PrPointer<PrAVObject>& object) {
        if (auto* copy = static_cast<PrAVObject*>(context.FindClone(object))) clone->m_kObjects.SetAt(name, copy);
    });
}

// The links are resolved while reading, against the objects already created.
void PrDefaultAVObjectPalette::LoadBinary(PrStream& stream) {
    PrAVObjectPalette::LoadBinary(stream);
    PrObject* root = stream.ReadLinkNow();
    if (root && !root->IsKindOf(&PrAVObject::ms_RTTI)) {
        stream.SetLoadError(PrStream::ERR_BAD_LINK, "PrDefaultAVObjectPalette: root is not a scene object.");
        return;
    }
    m_spRoot = static_cast<PrAVObject*>(root);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 8)) return;
    std::vector<std::pair<std::string, PrAVObject*>> entries;
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        std::string name;
        stream.ReadString(name);
        PrObject* object = stream.ReadLinkNow();
        if (object && !object->IsKindOf(&PrAVObject::ms_RTTI)) {
            stream.SetLoadError(PrStream::ERR_BAD_LINK, "PrDefaultAVObjectPalette: entry is not a scene object.");
            return;
        }
        if (!name.empty() && object) entries.emplace_back(name, static_cast<PrAVObject*>(object));
    }
    // Entered last first, so the map iterates them in file order again.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) m_kObjects.SetAt(it->first, it->second);
}

bool PrDefaultAVObjectPalette::RegisterStreamables(PrStream& stream) {
    if (!PrAVObjectPalette::RegisterStreamables(stream)) return false;
    if (m_spRoot) m_spRoot->RegisterStreamables(stream);
    m_kObjects.ForEach([&](const std::string&, const PrPointer<PrAVObject>& object) { object->RegisterStreamables(stream); });
    return true;
}

void PrDefaultAVObjectPalette::StoreBinary(PrStream& stream) {
    PrAVObjectPalette::StoreBinary(stream);
    stream.WriteLinkReference(m_spRoot);
    stream.WriteValue(m_kObjects.GetCount());
    m_kObjects.ForEach([&](const std::string& name, const PrPointer<PrAVObject>& object) {
        stream.WriteString(name);
        stream.WriteLinkReference(object);
    });
}

bool PrDefaultAVObjectPalette::MatchesObject(const PrObject* other) const {
    if (!PrAVObjectPalette::MatchesObject(other)) return false;
    const auto* o = CastTo<PrDefaultAVObjectPalette>(other);
    if (!o || m_kObjects.GetCount() != o->m_kObjects.GetCount()) return false;
    // Each name must resolve in the other palette (its map, else its scene,
    // without remembering the answer) to a matching object.
    bool same = true;
    m_kObjects.ForEach([&](const std::string& name, const PrPointer<PrAVObject>& object) {
        PrPointer<PrAVObject> theirs;
        if (!o->m_kObjects.GetAt(name, theirs) && o->m_spRoot) theirs = o->m_spRoot->GetObjectByName(name);
        if (!theirs || !object->MatchesObject(theirs)) same = false;
    });
    return same;
}

void PrDefaultAVObjectPalette::ListDebugStrings(PrDebugStrings& strings) const {
    PrAVObjectPalette::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrAVObjectPalette"));
    strings.push_back(PrDebugHeader("PrDefaultAVObjectPalette"));
}
