#include "engine3d/main/PrAVObject.h"

#include <cmath>
#include <vector>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTimeController.h"

PrImplementRTTI(PrCollisionObject, PrObject);
PrImplementRTTI(PrAVObject, PrObjectNET);

// ---------------------------------------------------------------------------
// Collision object base record

PrCollisionObject::PrCollisionObject(PrAVObject* object) { PrCollisionObject::SetSceneObject(object); }

void PrCollisionObject::SetSceneObject(PrAVObject* object) {
    m_pkSceneObject = object;
    if (object && object->GetCollisionObject() != this) object->SetCollisionObject(this);
}

void PrCollisionObject::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    stream.ReadLinkID();
}

void PrCollisionObject::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_pkSceneObject = stream.GetNextLinkAs<PrAVObject>();
}

bool PrCollisionObject::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_pkSceneObject) m_pkSceneObject->RegisterStreamables(stream);
    return true;
}

void PrCollisionObject::FixUpClone(PrCloneContext& context) {
    PrObject::FixUpClone(context);
    if (m_pkSceneObject && !context.IsProcessed(m_pkSceneObject)) m_pkSceneObject->FixUpClone(context);
}

bool PrCollisionObject::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrCollisionObject>(other);
    return o && (m_pkSceneObject != nullptr) == (o->m_pkSceneObject != nullptr);
}

void PrCollisionObject::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteLinkReference(m_pkSceneObject);
}

void PrCollisionObject::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrCollisionObject"));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkSceneObject", static_cast<const void*>(m_pkSceneObject)));
}

// ---------------------------------------------------------------------------

PrAVObject::PrAVObject() {
    m_kLocal.MakeIdentity();
    m_kWorld.MakeIdentity();
}

PrAVObject::~PrAVObject() {
    DetachAllProperties();
    if (m_spCollisionObject && m_spCollisionObject->GetSceneObject() == this)
        m_spCollisionObject->SetSceneObject(nullptr);
    m_spCollisionObject = nullptr;
}

void PrAVObject::AttachProperty(PrProperty* property) {
    if (property) m_kProperties.emplace_front(property);
}

void PrAVObject::DetachProperty(PrProperty* property) {
    for (auto it = m_kProperties.begin(); it != m_kProperties.end(); ++it) {
        if (it->Get() == property) {
            m_kProperties.erase(it);
            return;
        }
    }
}

PrPointer<PrProperty> PrAVObject::DetachPropertyOfType(int type) {
    for (auto it = m_kProperties.begin(); it != m_kProperties.end(); ++it) {
        if ((*it)->Type() == type) {
            PrPointer<PrProperty> found = *it;
            m_kProperties.erase(it);
            return found;
        }
    }
    return nullptr;
}

void PrAVObject::DetachAllProperties() { m_kProperties.clear(); }

PrProperty* PrAVObject::GetPropertyOfType(int type) const {
    for (const auto& p : m_kProperties)
        if (p->Type() == type) return p;
    return nullptr;
}

void PrAVObject::SetCollisionObject(PrCollisionObject* object) {
    if (object != m_spCollisionObject.Get()) {
        PrPointer<PrCollisionObject> old = m_spCollisionObject;
        m_spCollisionObject = object;
        // The object let go no longer points here.
        if (old && old->GetSceneObject() == this) old->SetSceneObject(nullptr);
    }
    if (object && object->GetSceneObject() != this) object->SetSceneObject(this);
}

// ---------------------------------------------------------------------------
// Update passes

void PrAVObject::UpdateObjectControllers(float time, bool properties) {
    if (properties) {
        for (const auto& p : m_kProperties)
            if (p->GetControllers()) p->Update(time);
    }
    for (PrTimeController* c = GetControllers(); c; c = c->GetNext()) c->Update(time);
}

bool PrAVObject::HasTransformControllers() const {
    for (PrTimeController* c = GetControllers(); c; c = c->GetNext())
        if (c->ChangesTransforms()) return true;
    return false;
}

bool PrAVObject::HasPropertyControllers() const {
    for (const auto& p : m_kProperties)
        if (p->GetControllers()) return true;
    return false;
}

void PrAVObject::UpdateControllers(float time) { UpdateObjectControllers(time, true); }

void PrAVObject::UpdateWorldData() {
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    if (m_spCollisionObject) m_spCollisionObject->RefreshWorldVolume();
}

void PrAVObject::Update(float time, bool updateControllers) {
    if (updateControllers) UpdateObjectControllers(time, true);
    UpdateWorldData();
    UpdateWorldBound();
}

void PrAVObject::UpdateSelected(float time) {
    UpdateObjectControllers(time, (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0);
    if (m_usFlags & SELECTIVE_XFORMS_MASK) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void PrAVObject::UpdateRigid(float time) { UpdateSelected(time); }

void PrAVObject::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) {
    const bool t = HasTransformControllers();
    rigid = !t;
    const bool tr = selectiveUpdateTransforms || t;
    const bool p = HasPropertyControllers();
    if (p || tr || GetControllers()) {
        selectiveUpdate = true;
        SetFlag(SELECTIVE_UPDATE_MASK, true);
        SetFlag(SELECTIVE_XFORMS_MASK, tr);
    } else {
        selectiveUpdate = false;
        SetFlag(SELECTIVE_UPDATE_MASK, false);
        SetFlag(SELECTIVE_XFORMS_MASK, false);
    }
    SetFlag(SELECTIVE_PROP_CONTROLLER_MASK, p);
    SetFlag(SELECTIVE_RIGID_MASK, true);
}

PrAVObject* PrAVObject::GetObjectByName(const std::string& name) {
    return !name.empty() && GetName() == name ? this : nullptr;
}

void PrAVObject::UpdateAndNotifyParent(float time, bool updateControllers) {
    Update(time, updateControllers);
    if (m_pkParent) m_pkParent->PropagateBoundUp();
}

void PrAVObject::UpdateSelectedAndNotifyParent(float time) {
    UpdateSelected(time);
    if (m_pkParent) m_pkParent->PropagateBoundUp();
}

// Built from the root down without recursion: a new default state at the root,
// each object on the way applying its own properties to it.
PrPointer<PrPropertyState> PrAVObject::BuildPropertyState() {
    std::vector<const PrAVObject*> path;
    for (const PrAVObject* object = this; object; object = object->GetParent()) path.push_back(object);
    PrPointer<PrPropertyState> state = new PrPropertyState;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        for (const auto& p : (*it)->m_kProperties) state->SetProperty(p);
    return state;
}

void PrAVObject::UpdatePropertiesDownward() {
    PrPointer<PrPropertyState> state = m_pkParent ? m_pkParent->BuildPropertyState() : PrPointer<PrPropertyState>(new PrPropertyState);
    PushPropertyState(state);
}

void PrAVObject::UpdateEffects() {
    PrPointer<PrDynamicEffectState> state = m_pkParent ? m_pkParent->BuildEffectState() : nullptr;
    PushEffectState(state);
}

PrPropertyState* PrAVObject::CombineProperties(PrPropertyState* parentState, bool copy) {
    if (m_kProperties.empty() && parentState) return parentState;
    PrPropertyState* state = !parentState ? new PrPropertyState : copy ? new PrPropertyState(*parentState) : parentState;
    for (const auto& p : m_kProperties) state->SetProperty(p);
    return state;
}

void PrAVObject::Cull(PrCamera* camera) {
    if (!camera || GetAppCulled()) return;
    const uint32_t saved = camera->GetActivePlaneMask();
    uint32_t mask = saved;
    for (int i = 0; i < PrCamera::MAX_PLANES && mask; ++i) {
        const uint32_t bit = 1u << i;
        if (!(mask & bit)) continue;
        const int side = camera->GetPlane(i).WhichSide(m_kWorldBound);
        if (side < 0) {
            camera->SetActivePlaneMask(saved);
            return;
        }
        if (side > 0) mask &= ~bit;
    }
    camera->SetActivePlaneMask(mask);
    OnVisible(camera);
    camera->SetActivePlaneMask(saved);
}

void PrAVObject::PurgeRendererData(PrRenderer* renderer) {
    if (!renderer) return;
    if (auto* material = static_cast<PrMaterialProperty*>(GetPropertyOfType(PrProperty::MATERIAL)))
        renderer->PurgeMaterial(material);
}

// ---------------------------------------------------------------------------
// Streaming

void PrAVObject::LoadBinary(PrStream& stream) {
    PrObjectNET::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    uint16_t flags = 0;
    stream.ReadValue(flags);
    if (v < PR_VERSION(4, 1, 0, 11)) flags = static_cast<uint16_t>((flags & 0x7) | ((flags & ~0x7) << 1));
    if (v < PR_VERSION(4, 1, 0, 12)) flags = static_cast<uint16_t>((flags & 0xF) | 0x70 | ((flags & 0xFF0) << 4));
    if (v < PR_VERSION(5, 0, 0, 1)) flags = static_cast<uint16_t>((flags & 0xFF) | ((flags & 0xFF00) << 1));

    stream.ReadPoint3(m_kLocal.m_Translate);
    stream.ReadMatrix3(m_kLocal.m_Rotate);
    stream.ReadValue(m_kLocal.m_fScale);

    if (v < PR_VERSION(5, 0, 0, 19)) {
        const uint32_t mode = (flags >> 1) & 7;
        flags = static_cast<uint16_t>((flags & 1) | ((flags >> 4) << 1));
        PrPoint3 velocity;
        stream.ReadPoint3(velocity);
        stream.ReadLinkIDs();
        bool hasBound = false;
        if (v < PR_VERSION(4, 1, 0, 0))
            stream.ReadBool32(hasBound);
        else
            stream.ReadBool(hasBound);
        if (hasBound || !(velocity == PrPoint3::ZERO) || mode != 2) {
            if (PrStream::CreateFunction create = PrStream::FindCreateFunction("PrCollisionData")) {
                PrObject* created = create();
                if (auto* collision = CastTo<PrCollisionObject>(created)) {
                    SetCollisionObject(collision);
                    collision->LoadOldCollisionData(this, mode, hasBound, stream);
                } else {
                    delete created;
                }
            }
        }
    } else {
        stream.ReadLinkIDs();
        stream.ReadLinkID();
    }
    if (v < PR_VERSION(10, 0, 1, 2)) {
        stream.SetOldFlags(flags);
        flags &= 0x3F;
    }
    m_usFlags = flags;
    if (v < PR_VERSION(10, 0, 1, 6) && m_spCollisionObject) m_spCollisionObject->ConvertOldVersion(v, 0);
}

void PrAVObject::LinkObject(PrStream& stream) {
    PrObjectNET::LinkObject(stream);
    const uint32_t v = stream.GetFileVersion();
    const uint32_t count = stream.GetNextCount();
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        PrProperty* property = stream.GetNextLinkAs<PrProperty>();
        if (!property) continue;
        if (v <= PR_VERSION(4, 1, 0, 7))
            m_kProperties.emplace_back(property);
        else
            m_kProperties.emplace_front(property);
    }
    if (v >= PR_VERSION(5, 0, 0, 19)) {
        SetCollisionObject(stream.GetNextLinkAs<PrCollisionObject>());
        if (m_spCollisionObject && v <= PR_VERSION(10, 0, 1, 5)) m_spCollisionObject->ConvertOldVersion(v, 0);
    }
}

bool PrAVObject::RegisterStreamables(PrStream& stream) {
    if (!PrObjectNET::RegisterStreamables(stream)) return false;
    for (const auto& p : m_kProperties) p->RegisterStreamables(stream);
    if (m_spCollisionObject) m_spCollisionObject->RegisterStreamables(stream);
    return true;
}

void PrAVObject::StoreBinary(PrStream& stream) {
    PrObjectNET::StoreBinary(stream);
    stream.WriteValue(m_usFlags);
    stream.WritePoint3(m_kLocal.m_Translate);
    m_kLocal.m_Rotate.SnapToZero();
    stream.WriteMatrix3(m_kLocal.m_Rotate);
    stream.WriteValue(m_kLocal.m_fScale);
    stream.WriteValue(static_cast<uint32_t>(m_kProperties.size()));
    for (auto it = m_kProperties.rbegin(); it != m_kProperties.rend(); ++it) stream.WriteLinkReference(*it);
    stream.WriteLinkReference(m_spCollisionObject);
}

bool PrAVObject::MatchesObject(const PrObject* other) const {
    if (!PrObjectNET::MatchesObject(other)) return false;
    const auto* o = CastTo<PrAVObject>(other);
    if (!o || GetAppCulled() != o->GetAppCulled() || !(m_kLocal == o->m_kLocal)) return false;
    if (m_kProperties.size() != o->m_kProperties.size()) return false;
    for (auto a = m_kProperties.begin(), b = o->m_kProperties.begin(); a != m_kProperties.end(); ++a, ++b)
        if (!(*a)->MatchesObject(*b)) return false;
    if (!m_spCollisionObject || !o->m_spCollisionObject) return !m_spCollisionObject && !o->m_spCollisionObject;
    return m_spCollisionObject->MatchesObject(o->m_spCollisionObject);
}

void PrAVObject::ListDebugStrings(PrDebugStrings& strings) const {
    PrObjectNET::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrAVObject"));
    strings.push_back(PrDebugBool("m_bAppCulled", GetAppCulled()));
    strings.push_back(PrDebugPoint("m_localTranslate", m_kLocal.m_Translate));
    strings.push_back(PrDebugMatrix("m_localRotate", m_kLocal.m_Rotate));
    strings.push_back(PrDebugFormat("%s = %g", "m_fLocalScale", m_kLocal.m_fScale));
    strings.push_back(PrDebugPoint("m_worldTranslate", m_kWorld.m_Translate));
    strings.push_back(PrDebugMatrix("m_worldRotate", m_kWorld.m_Rotate));
    strings.push_back(PrDebugFormat("%s = %g", "m_worldScale", m_kWorld.m_fScale));
    strings.push_back(PrDebugBound("m_kWorldBound", m_kWorldBound));
    strings.push_back(PrDebugBool("SelUpdate", m_usFlags & SELECTIVE_UPDATE_MASK));
    strings.push_back(PrDebugBool("SelUpdateTransforms", m_usFlags & SELECTIVE_XFORMS_MASK));
    strings.push_back(PrDebugBool("SelUpdateRigid", m_usFlags & SELECTIVE_RIGID_MASK));
    strings.push_back(PrDebugBool("SelUpdatePropControllers", m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK));
    for (const auto& p : m_kProperties)
        strings.push_back(PrDebugFormat("%s = %p", p->GetClassName(), static_cast<const void*>(p.Get())));
    if (m_spCollisionObject)
        strings.push_back(
            PrDebugFormat("%s = %p", "m_spCollisionObject", static_cast<const void*>(m_spCollisionObject.Get())));
}

void PrAVObject::CopyMembers(PrAVObject* clone, PrCloneContext& context) {
    PrObjectNET::CopyMembers(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_kLocal = m_kLocal;
    clone->m_kProperties = m_kProperties;
    if (m_spCollisionObject) {
        if (auto* copy = static_cast<PrCollisionObject*>(m_spCollisionObject->CreateClone(context)))
            clone->SetCollisionObject(copy);
    }
}

void PrAVObject::FixUpClone(PrCloneContext& context) {
    PrObjectNET::FixUpClone(context);
    if (m_spCollisionObject) m_spCollisionObject->FixUpClone(context);
}
