#include "engine3d/main/PrNode.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrNode, PrAVObject);

PrObject* PrNode::CreateObject() { return new PrNode(0); }

PrNode::PrNode(uint32_t initialCapacity) : m_kChildren(initialCapacity, 1) {}

namespace {

// Children let go by a node being destroyed wait here and are released by the
// outermost node destructor on the stack, one after the other: a deep tree is
// torn down in a loop instead of one nested destructor per level.
thread_local std::vector<PrPointer<PrAVObject>>* t_pkReleasing = nullptr;

} // namespace

PrNode::~PrNode() {
    RemoveAllEffects();
    std::vector<PrPointer<PrAVObject>> releasing;
    const bool outermost = !t_pkReleasing;
    if (outermost) t_pkReleasing = &releasing;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrPointer<PrAVObject> child = m_kChildren.GetAt(i);
        if (!child) continue;
        child->SetParent(nullptr);
        t_pkReleasing->push_back(std::move(child));
    }
    m_kChildren.RemoveAll();
    if (!outermost) return;
    while (!releasing.empty()) {
        PrPointer<PrAVObject> child = std::move(releasing.back());
        releasing.pop_back();
        child = nullptr;  // may queue the child's own children
    }
    t_pkReleasing = nullptr;
}

// ---------------------------------------------------------------------------
// Children

bool PrNode::IsSelfOrAncestor(const PrAVObject* object) const {
    for (const PrAVObject* p = this; p; p = p->GetParent())
        if (p == object) return true;
    return false;
}

void PrNode::AttachChild(PrAVObject* child, bool firstEmpty) {
    if (!child || IsSelfOrAncestor(child)) return;
    PrPointer<PrAVObject> hold(child);
    if (PrNode* old = child->GetParent()) old->DetachChild(child);
    child->SetParent(this);
    if (firstEmpty)
        m_kChildren.AddFirstEmpty(child);
    else
        m_kChildren.Add(child);
}

PrPointer<PrAVObject> PrNode::DetachChild(PrAVObject* child) {
    if (!child) return nullptr;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (m_kChildren.GetAt(i).Get() == child) return DetachChildAt(i);
    return nullptr;
}

PrPointer<PrAVObject> PrNode::DetachChildAt(uint32_t index) {
    if (index >= m_kChildren.GetSize()) return nullptr;
    PrPointer<PrAVObject> child = m_kChildren.RemoveAt(index);
    if (child) child->SetParent(nullptr);
    return child;
}

PrPointer<PrAVObject> PrNode::ReplaceChildAt(uint32_t index, PrAVObject* child) {
    if (child && IsSelfOrAncestor(child)) return nullptr;
    PrPointer<PrAVObject> hold(child);
    PrPointer<PrAVObject> old = m_kChildren.GetAt(index);
    if (old) old->SetParent(nullptr);
    if (child) {
        if (PrNode* former = child->GetParent()) former->DetachChild(child);
        child->SetParent(this);
    }
    if (index < m_kChildren.GetAllocatedSize())
        m_kChildren.SetAt(index, child);
    else
        m_kChildren.SetAtGrow(index, child);
    return old;
}

void PrNode::PropagateBoundUp() {
    for (PrNode* node = this; node; node = node->GetParent()) node->UpdateWorldBound();
}

// ---------------------------------------------------------------------------
// Effects

bool PrNode::HasEffect(const PrDynamicEffect* effect) const {
    for (const PrDynamicEffect* e : m_kEffects)
        if (e == effect) return true;
    return false;
}

void PrNode::AddEffect(PrDynamicEffect* effect) {
    if (!effect) return;
    if (!HasEffect(effect)) m_kEffects.push_front(effect);
    effect->AddLitNode(this);
}

void PrNode::RemoveEffect(PrDynamicEffect* effect) {
    if (!effect || !HasEffect(effect)) return;
    m_kEffects.remove(effect);
    effect->m_kLitNodes.remove(this);
}

void PrNode::RemoveAllEffects() {
    while (!m_kEffects.empty()) {
        PrDynamicEffect* effect = m_kEffects.front();
        m_kEffects.pop_front();
        effect->m_kLitNodes.remove(this);
    }
}

PrDynamicEffectState* PrNode::CombineEffects(PrDynamicEffectState* parentState, bool copy) {
    PrDynamicEffectState* state = parentState;
    bool copied = false;
    if (parentState) {
        for (PrDynamicEffect* effect : parentState->GetAllEffects()) {
            if (!effect->IsUnaffected(this)) continue;
            if (!copied) {
                state = parentState->Copy();
                copied = true;
            }
            state->RemoveEffect(effect);
        }
    }
    if (!m_kEffects.empty()) {
        if (!state) {
            state = new PrDynamicEffectState;
        } else if (copy && !copied) {
            state = state->Copy();
        }
        for (PrDynamicEffect* effect : m_kEffects) state->AddEffect(effect);
    }
    return state;
}

PrPointer<PrDynamicEffectState> PrNode::BuildEffectState() {
    std::vector<PrNode*> path;
    for (PrNode* node = this; node; node = node->GetParent()) path.push_back(node);
    PrPointer<PrDynamicEffectState> state;
    for (auto it = path.rbegin(); it != path.rend(); ++it) state = (*it)->CombineEffects(state, false);
    return state;
}

// ---------------------------------------------------------------------------
// Passes

bool PrNode::MergeChildBounds(PrBound& bound) const {
    bound.m_fRadius = 0.0f;
    bool first = true;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* child = m_kChildren.GetAt(i);
        if (!child || child->GetWorldBound().m_fRadius == 0.0f) continue;
        if (first) {
            bound = child->GetWorldBound();
            first = false;
        } else {
            bound.Merge(child->GetWorldBound());
        }
    }
    return !first;
}

void PrNode::MergeChildBounds() { MergeChildBounds(m_kWorldBound); }

void PrNode::UpdateControllers(float time) {
    UpdateObjectControllers(time, true);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->UpdateControllers(time);
}

void PrNode::Update(float time, bool updateControllers) {
    if (updateControllers) UpdateObjectControllers(time, true);
    UpdateWorldData();
    m_kWorldBound.m_fRadius = 0.0f;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->Update(time, updateControllers);
    MergeChildBounds();
    if (std::isnan(m_kWorldBound.m_fRadius)) m_kWorldBound = PrBound();
}

void PrNode::UpdateChildSelectively(PrAVObject* child, float time) {
    if (!child || !(child->GetFlags() & SELECTIVE_UPDATE_MASK)) return;
    if (child->GetFlags() & SELECTIVE_RIGID_MASK)
        child->UpdateRigid(time);
    else
        child->UpdateSelected(time);
}

void PrNode::UpdateSelected(float time) {
    UpdateObjectControllers(time, (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0);
    if (m_usFlags & SELECTIVE_XFORMS_MASK) UpdateWorldData();
    m_kWorldBound.m_fRadius = 0.0f;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) UpdateChildSelectively(m_kChildren.GetAt(i), time);
    MergeChildBounds();
}

void PrNode::UpdateRigid(float time) {
    UpdateObjectControllers(time, (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0);
    if (m_usFlags & SELECTIVE_XFORMS_MASK) {
        UpdateWorldData();
        m_kWorldBound.Update(m_kModelBound, m_kWorld);
    }
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* child = m_kChildren.GetAt(i);
        if (child && (child->GetFlags() & SELECTIVE_UPDATE_MASK)) child->UpdateRigid(time);
    }
}

void PrNode::UpdateModelBound() {
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->UpdateModelBound();
    PrTransform inverse;
    m_kWorld.Invert(inverse);
    m_kModelBound.Update(m_kWorldBound, inverse);
}

void PrNode::UpdateWorldBound() { MergeChildBounds(); }

void PrNode::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) {
    const bool t = HasTransformControllers();
    const bool tr = selectiveUpdateTransforms || t;
    selectiveUpdate = tr;
    rigid = true;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* child = m_kChildren.GetAt(i);
        if (!child) continue;
        bool childSelected = false, childRigid = true;
        child->SetSelectiveUpdateFlags(childSelected, tr, childRigid);
        if (childSelected) selectiveUpdate = true;
        if (!childRigid) rigid = false;
    }
    const bool p = HasPropertyControllers();
    if (p || GetControllers()) selectiveUpdate = true;
    SetFlag(SELECTIVE_UPDATE_MASK, selectiveUpdate);
    SetFlag(SELECTIVE_XFORMS_MASK, tr);
    SetFlag(SELECTIVE_PROP_CONTROLLER_MASK, p);
    SetFlag(SELECTIVE_RIGID_MASK, rigid);
    if (t) rigid = false;
}

void PrNode::PushPropertyState(PrPropertyState* state) {
    PrPointer<PrPropertyState> combined = CombineProperties(state, true);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->PushPropertyState(combined);
}

void PrNode::PushEffectState(PrDynamicEffectState* state) {
    PrPointer<PrDynamicEffectState> combined = CombineEffects(state, true);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->PushEffectState(combined);
}

void PrNode::ChildExtraTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft,
                                 PrMatrix3& childRotation, PrPoint3& childTranslation) const {
    if (!onLeft) {
        childRotation = rotation;
        childTranslation = translation;
        return;
    }
    // The node keeps its own transform (R, t, s); its children get the same
    // change expressed in the node's frame.
    const PrMatrix3& r = m_kLocal.m_Rotate;
    const PrPoint3& t = m_kLocal.m_Translate;
    childRotation = r.TransposeTimes(rotation * r);
    childTranslation = r.TransposeTimesPoint(rotation * t + translation - t) / m_kLocal.m_fScale;
}

void PrNode::ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) {
    PrMatrix3 m;
    PrPoint3 u;
    ChildExtraTransform(rotation, translation, onLeft, m, u);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->ApplyTransform(m, u, true);
}

PrAVObject* PrNode::GetObjectByName(const std::string& name) {
    if (PrAVObject* found = PrAVObject::GetObjectByName(name)) return found;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* child = m_kChildren.GetAt(i);
        if (!child) continue;
        if (PrAVObject* found = child->GetObjectByName(name)) return found;
    }
    return nullptr;
}

void PrNode::OnVisible(PrCamera* camera) {
    if (m_kWorldBound.m_fRadius == 0.0f) return;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->Cull(camera);
}

void PrNode::PurgeRendererData(PrRenderer* renderer) {
    PrAVObject::PurgeRendererData(renderer);
    if (!renderer) return;
    for (PrDynamicEffect* effect : m_kEffects) renderer->PurgeEffect(effect);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->PurgeRendererData(renderer);
}

// ---------------------------------------------------------------------------
// Cloning

void PrNode::CopyInto(PrNode* clone, PrCloneContext& context) {
    PrAVObject::CopyMembers(clone, context);
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* child = m_kChildren.GetAt(i);
        if (!child) {
            clone->m_kChildren.SetAtGrow(i, nullptr);
            continue;
        }
        if (auto* copy = static_cast<PrAVObject*>(child->CreateClone(context))) clone->ReplaceChildAt(i, copy);
    }
}

PrObject* PrNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrNode(m_kChildren.GetSize());
    CopyInto(clone, context);
    return clone;
}

void PrNode::FixUpClone(PrCloneContext& context) {
    PrAVObject::FixUpClone(context);
    if (auto* copy = static_cast<PrNode*>(context.FindClone(this))) {
        for (PrDynamicEffect* effect : m_kEffects) {
            auto* target = static_cast<PrDynamicEffect*>(context.FindClone(effect));
            if (!target) target = effect;
            if (!copy->HasEffect(target)) copy->m_kEffects.push_back(target);
            target->AddLitNode(copy);
        }
    }
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->FixUpClone(context);
}

// ---------------------------------------------------------------------------
// Streaming

void PrNode::LoadBinary(PrStream& stream) {
    PrAVObject::LoadBinary(stream);
    stream.ReadLinkIDs();
    stream.ReadLinkIDs();
}

void PrNode::LinkObject(PrStream& stream) {
    PrAVObject::LinkObject(stream);
    const uint32_t children = stream.GetNextCount();
    if (children) m_kChildren.SetSize(children);
    for (uint32_t i = 0; i < children && !stream.HasFailed(); ++i) {
        PrAVObject* child = stream.GetNextLinkAs<PrAVObject>();
        if (!child) {
            m_kChildren.SetAt(i, nullptr);
            continue;
        }
        // The walk up stops past the depth limit, so a long chain of links
        // costs no more than the limit per child.
        uint32_t depth = 0;
        bool loop = false;
        for (const PrAVObject* p = this; p && depth <= MAX_TREE_DEPTH; p = p->GetParent(), ++depth)
            loop = loop || p == child;
        if (depth > MAX_TREE_DEPTH)
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrNode: the node tree is too deep.");
        else if (loop)
            stream.SetLoadError(PrStream::ERR_BAD_LINK, "PrNode: a child is the node itself or its ancestor.");
        else
            ReplaceChildAt(i, child);
    }
    const bool atHead = stream.GetFileVersion() > PR_VERSION(4, 1, 0, 7);
    const uint32_t effects = stream.GetNextCount();
    for (uint32_t i = 0; i < effects && !stream.HasFailed(); ++i) {
        PrDynamicEffect* effect = stream.GetNextLinkAs<PrDynamicEffect>();
        if (!effect || HasEffect(effect)) continue;
        if (atHead)
            m_kEffects.push_front(effect);
        else
            m_kEffects.push_back(effect);
        effect->AddLitNode(this);
    }
}

// A root checks the depth of its whole tree once every link is made (links may
// have joined deep subtrees from the bottom up), walking it without recursion.
void PrNode::AfterLink(PrStream& stream) {
    PrAVObject::AfterLink(stream);
    if (m_pkParent) return;
    std::vector<std::pair<const PrNode*, uint32_t>> pending{{this, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) {
            const PrAVObject* child = node->GetAt(i);
            if (!child) continue;
            if (depth + 1 > MAX_TREE_DEPTH) {
                stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrNode: the node tree is too deep.");
                return;
            }
            if (const auto* inner = CastTo<PrNode>(child)) pending.emplace_back(inner, depth + 1);
        }
    }
}

bool PrNode::RegisterStreamables(PrStream& stream) {
    if (!PrAVObject::RegisterStreamables(stream)) return false;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i)
        if (PrAVObject* child = m_kChildren.GetAt(i)) child->RegisterStreamables(stream);
    for (PrDynamicEffect* effect : m_kEffects) effect->RegisterStreamables(stream);
    return true;
}

void PrNode::StoreBinary(PrStream& stream) {
    PrAVObject::StoreBinary(stream);
    stream.WriteValue(m_kChildren.GetSize());
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) stream.WriteLinkReference(m_kChildren.GetAt(i));
    stream.WriteValue(static_cast<uint32_t>(m_kEffects.size()));
    for (auto it = m_kEffects.rbegin(); it != m_kEffects.rend(); ++it) stream.WriteLinkReference(*it);
}

bool PrNode::MatchesObject(const PrObject* other) const {
    if (!PrAVObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrNode>(other);
    if (!o || m_kChildren.GetSize() != o->m_kChildren.GetSize() || m_kEffects.size() != o->m_kEffects.size())
        return false;
    for (uint32_t i = 0; i < m_kChildren.GetSize(); ++i) {
        PrAVObject* a = m_kChildren.GetAt(i);
        PrAVObject* b = o->m_kChildren.GetAt(i);
        if (!a || !b) {
            if (a || b) return false;
        } else if (!a->MatchesObject(b)) {
            return false;
        }
    }
    for (auto a = m_kEffects.begin(), b = o->m_kEffects.begin(); a != m_kEffects.end(); ++a, ++b)
        if (!(*a)->MatchesObject(*b)) return false;
    return true;
}

void PrNode::ListDebugStrings(PrDebugStrings& strings) const {
    PrAVObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrNode"));
    strings.push_back(PrDebugBool("m_bVisual", false));
    int i = 0;
    for (const PrDynamicEffect* effect : m_kEffects)
        strings.push_back(PrDebugFormat("effect[%d] = %p", i++, static_cast<const void*>(effect)));
}
