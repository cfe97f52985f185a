#include "engine3d/main/PrSwitchNode.h"

#include <algorithm>
#include <cmath>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrSwitchNode, PrNode);
PrImplementRTTI(PrLODData, PrObject);
PrImplementRTTI(PrRangeLODData, PrLODData);
PrImplementRTTI(PrScreenLODData, PrLODData);
PrImplementRTTI(PrLODNode, PrSwitchNode);
PrImplementRTTI(PrBSPNode, PrNode);
PrImplementRTTI(PrBillboardNode, PrNode);

namespace {

// Files before 10.0.1.2 keep the flags of these nodes in the high byte of the
// scene-object flag word.
uint16_t HighByteOfOldFlags(PrStream& stream, bool billboard) {
    uint32_t word = stream.GetOldFlags();
    if (billboard && stream.GetFileVersion() < PR_VERSION(4, 2, 0, 3))
        word = (word & 0x1FFF) | ((word & 0xE000) << 1);
    return static_cast<uint16_t>((word >> 8) & 0xFF);
}

} // namespace

// ---------------------------------------------------------------------------
// Switch

PrObject* PrSwitchNode::CreateObject() { return new PrSwitchNode; }

// The node's stamp only grows: a child that is new at a position gets stamp 0,
// which no update pass gives, so it is brought up to date before it is shown.
uint32_t& PrSwitchNode::StampAt(uint32_t index) {
    if (m_kChildStamps.size() < GetArrayCount()) m_kChildStamps.resize(GetArrayCount(), 0);
    if (index >= m_kChildStamps.size()) m_kChildStamps.resize(index + 1, 0);
    return m_kChildStamps[index];
}

void PrSwitchNode::AttachChild(PrAVObject* child, bool firstEmpty) {
    PrNode::AttachChild(child, firstEmpty);
    for (uint32_t i = 0; child && i < GetArrayCount(); ++i)
        if (GetAt(i) == child) StampAt(i) = 0;
}

PrPointer<PrAVObject> PrSwitchNode::DetachChildAt(uint32_t index) {
    PrPointer<PrAVObject> child = PrNode::DetachChildAt(index);
    if (child) StampAt(index) = 0;
    if (m_iIndex >= 0 && !GetActiveChild()) m_iIndex = -1;
    return child;
}

PrPointer<PrAVObject> PrSwitchNode::ReplaceChildAt(uint32_t index, PrAVObject* child) {
    PrPointer<PrAVObject> old = PrNode::ReplaceChildAt(index, child);
    StampAt(index) = 0;
    return old;
}

void PrSwitchNode::CatchUp(uint32_t index) {
    PrAVObject* child = GetAt(index);
    uint32_t& stamp = StampAt(index);
    if (!child || stamp == m_uiStamp) return;
    stamp = m_uiStamp;
    child->Update(m_fSavedTime, m_bSavedUpdateControllers);
}

void PrSwitchNode::CatchUpChildren() {
    if (!GetUpdateOnlyActiveChild()) return;
    for (uint32_t i = 0; i < GetArrayCount(); ++i) CatchUp(i);
}

void PrSwitchNode::UpdateActiveChild(float time, UpdatePass pass) {
    ++m_uiStamp;
    if (pass != UpdatePass::FULL)
        UpdateObjectControllers(time, (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0);
    else if (m_bSavedUpdateControllers)
        UpdateObjectControllers(time, true);
    UpdateWorldData();
    PrAVObject* child = GetActiveChild();
    // Without an active child the bound stays as it was.
    if (!child) return;
    if (pass == UpdatePass::FULL)
        child->Update(time, m_bSavedUpdateControllers);
    else if (pass == UpdatePass::SELECTED)
        UpdateChildSelectively(child, time);
    else if (child->GetFlags() & SELECTIVE_UPDATE_MASK)
        child->UpdateRigid(time);
    StampAt(static_cast<uint32_t>(m_iIndex)) = m_uiStamp;
    m_kWorldBound = child->GetWorldBound();
}

void PrSwitchNode::Update(float time, bool updateControllers) {
    m_fSavedTime = time;
    m_bSavedUpdateControllers = updateControllers;
    if (GetUpdateOnlyActiveChild())
        UpdateActiveChild(time, UpdatePass::FULL);
    else
        PrNode::Update(time, updateControllers);
}

void PrSwitchNode::UpdateSelected(float time) {
    m_fSavedTime = time;
    if (GetUpdateOnlyActiveChild())
        UpdateActiveChild(time, UpdatePass::SELECTED);
    else
        PrNode::UpdateSelected(time);
}

void PrSwitchNode::UpdateRigid(float time) {
    m_fSavedTime = time;
    if (GetUpdateOnlyActiveChild())
        UpdateActiveChild(time, UpdatePass::RIGID);
    else
        PrNode::UpdateRigid(time);
}

void PrSwitchNode::UpdateControllers(float time) {
    if (!GetUpdateOnlyActiveChild()) {
        PrNode::UpdateControllers(time);
        return;
    }
    PrAVObject* child = GetActiveChild();
    if (!child) return;
    UpdateObjectControllers(time, true);
    child->UpdateControllers(time);
}

void PrSwitchNode::UpdateModelBound() {
    CatchUpChildren();
    PrNode::UpdateModelBound();
}

void PrSwitchNode::PushPropertyState(PrPropertyState* state) {
    CatchUpChildren();
    PrNode::PushPropertyState(state);
}

void PrSwitchNode::PushEffectState(PrDynamicEffectState* state) {
    CatchUpChildren();
    PrNode::PushEffectState(state);
}

void PrSwitchNode::UpdateWorldBound() {
    if (!GetUpdateOnlyActiveChild()) {
        PrNode::UpdateWorldBound();
        return;
    }
    if (PrAVObject* child = GetActiveChild())
        m_kWorldBound = child->GetWorldBound();
    else
        m_kWorldBound.m_fRadius = 0.0f;
}

void PrSwitchNode::OnVisible(PrCamera* camera) {
    PrAVObject* child = GetActiveChild();
    if (!child) return;
    if (GetUpdateOnlyActiveChild()) CatchUp(static_cast<uint32_t>(m_iIndex));
    child->Cull(camera);
}

void PrSwitchNode::CopySwitch(PrSwitchNode* clone, PrCloneContext& context) {
    CopyInto(clone, context);
    clone->m_usSwitchFlags = m_usSwitchFlags;
    clone->m_iIndex = m_iIndex;
}

PrObject* PrSwitchNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSwitchNode;
    CopySwitch(clone, context);
    return clone;
}

void PrSwitchNode::LoadBinary(PrStream& stream) {
    PrNode::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2))
        stream.ReadValue(m_usSwitchFlags);
    else
        m_usSwitchFlags = HighByteOfOldFlags(stream, false);
    stream.ReadValue(m_iIndex);
}

void PrSwitchNode::StoreBinary(PrStream& stream) {
    PrNode::StoreBinary(stream);
    stream.WriteValue(m_usSwitchFlags);
    stream.WriteValue(m_iIndex);
}

bool PrSwitchNode::MatchesObject(const PrObject* other) const {
    if (!PrNode::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSwitchNode>(other);
    return o && m_iIndex == o->m_iIndex && GetUpdateOnlyActiveChild() == o->GetUpdateOnlyActiveChild();
}

void PrSwitchNode::ListDebugStrings(PrDebugStrings& strings) const {
    PrNode::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSwitchNode"));
    strings.push_back(PrDebugFormat("%s = %d", "m_iIndex", m_iIndex));
    strings.push_back(PrDebugBool("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}

// ---------------------------------------------------------------------------
// LOD data

void PrRangeLODData::SetRanges(const std::vector<std::pair<float, float>>& ranges) {
    m_kRanges.clear();
    for (const auto& [nearDistance, farDistance] : ranges) m_kRanges.push_back({nearDistance, farDistance, nearDistance, farDistance});
}

void PrRangeLODData::UpdateWorldData(PrAVObject* node) {
    m_kWorldCenter = node->GetWorldTransform() * m_kCenter;
    for (Range& r : m_kRanges) {
        r.m_fWorldNear = r.m_fNear * node->GetWorldScale();
        r.m_fWorldFar = r.m_fFar * node->GetWorldScale();
    }
}

int PrRangeLODData::SelectLevel(const PrCamera* camera, const PrAVObject*) const {
    const float depth = std::fabs((m_kWorldCenter - camera->GetWorldTranslate()).Dot(camera->GetWorldDirection())) *
                        camera->GetLODAdjust();
    for (size_t i = 0; i < m_kRanges.size(); ++i)
        if (m_kRanges[i].m_fWorldNear <= depth && depth < m_kRanges[i].m_fWorldFar) return static_cast<int>(i);
    return -1;
}

int PrRangeLODData::LevelToIndex(int level) const {
    if (m_kRanges.empty()) return -1;
    level = std::clamp(level, 0, static_cast<int>(m_kRanges.size()) - 1);
    float previous = -3.4028235e38f;
    int picked = -1;
    for (int pass = 0; pass <= level; ++pass) {
        int best = -1;
        for (size_t i = 0; i < m_kRanges.size(); ++i) {
            const float nearDistance = m_kRanges[i].m_fNear;
            if (nearDistance > previous && (best < 0 || nearDistance <= m_kRanges[best].m_fNear)) best = static_cast<int>(i);
        }
        if (best < 0) break;
        picked = best;
        previous = m_kRanges[best].m_fNear;
    }
    return picked;
}

PrObject* PrRangeLODData::CreateObject() { return new PrRangeLODData; }

PrObject* PrRangeLODData::CreateClone(PrCloneContext& context) {
    auto* clone = new PrRangeLODData(*this);
    CopyMembers(clone, context);
    return clone;
}

void PrRangeLODData::ReadRule(PrStream& stream) {
    stream.ReadPoint3(m_kCenter);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 8)) return;
    m_kRanges.assign(count, {});
    for (Range& r : m_kRanges) {
        stream.ReadValue(r.m_fNear);
        stream.ReadValue(r.m_fFar);
        r.m_fWorldNear = r.m_fNear;
        r.m_fWorldFar = r.m_fFar;
    }
}

void PrRangeLODData::LoadBinary(PrStream& stream) {
    PrLODData::LoadBinary(stream);
    ReadRule(stream);
}

void PrRangeLODData::StoreBinary(PrStream& stream) {
    PrLODData::StoreBinary(stream);
    stream.WritePoint3(m_kCenter);
    stream.WriteValue(static_cast<uint32_t>(m_kRanges.size()));
    for (const Range& r : m_kRanges) {
        stream.WriteValue(r.m_fNear);
        stream.WriteValue(r.m_fFar);
    }
}

bool PrRangeLODData::MatchesObject(const PrObject* other) const {
    if (!PrLODData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrRangeLODData>(other);
    // The centre is not compared.
    if (!o || m_kRanges.size() != o->m_kRanges.size()) return false;
    for (size_t i = 0; i < m_kRanges.size(); ++i)
        if (m_kRanges[i].m_fNear != o->m_kRanges[i].m_fNear || m_kRanges[i].m_fFar != o->m_kRanges[i].m_fFar)
            return false;
    return true;
}

void PrRangeLODData::ListDebugStrings(PrDebugStrings& strings) const {
    PrLODData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrRangeLODData"));
    strings.push_back(PrDebugPoint("m_kCenter", m_kCenter));
    strings.push_back(PrDebugPoint("m_kWorldCenter", m_kWorldCenter));
    for (size_t i = 0; i < m_kRanges.size(); ++i)
        strings.push_back(PrDebugFormat("range[%d] = %g   %g", static_cast<int>(i), m_kRanges[i].m_fNear, m_kRanges[i].m_fFar));
}

void PrScreenLODData::UpdateWorldData(PrAVObject* node) {
    if (m_kBound.m_fRadius != 0.0f) {
        m_kWorldBound.Update(m_kBound, node->GetWorldTransform());
        return;
    }
    auto* parent = CastTo<PrNode>(node);
    if (!parent) {
        m_kWorldBound = node->GetWorldBound();
        return;
    }
    // Taken from every child, so the measured size does not follow the level
    // shown; kept in the node's space once the children have a bound.
    if (auto* switchNode = CastTo<PrSwitchNode>(node)) switchNode->CatchUpChildren();
    if (!parent->MergeChildBounds(m_kWorldBound)) return;
    PrTransform inverse;
    node->GetWorldTransform().Invert(inverse);
    m_kBound.Update(m_kWorldBound, inverse);
}

PrLODData* PrScreenLODData::Duplicate() const {
    auto* copy = new PrScreenLODData;
    copy->m_kBound = m_kBound;
    copy->m_kProportions = m_kProportions;
    return copy;
}

int PrScreenLODData::LevelToIndex(int level) const {
    if (level < 0) return 0;
    return std::min(level, static_cast<int>(m_kProportions.size()));
}

int PrScreenLODData::SelectLevel(const PrCamera* camera, const PrAVObject*) const {
    const float d = (m_kWorldBound.m_kCenter - camera->GetWorldTranslate()).Length();
    const float r = m_kWorldBound.m_fRadius;
    if (r > d || d <= 1e-6f) return 0;
    const PrFrustum& f = camera->GetViewFrustum();
    const float size = f.m_bOrtho ? r : r / d;
    const float height = f.m_fTop - f.m_fBottom, width = f.m_fRight - f.m_fLeft;
    const float scale = std::max(height != 0.0f ? 2.0f / height : 0.0f, width != 0.0f ? 2.0f / width : 0.0f);
    const float proportion = camera->GetLODAdjust() * size * scale;
    for (size_t i = 0; i < m_kProportions.size(); ++i)
        if (m_kProportions[i] <= proportion) return static_cast<int>(i);
    return static_cast<int>(m_kProportions.size());
}

PrObject* PrScreenLODData::CreateObject() { return new PrScreenLODData; }

PrObject* PrScreenLODData::CreateClone(PrCloneContext& context) {
    auto* clone = new PrScreenLODData(*this);
    CopyMembers(clone, context);
    return clone;
}

void PrScreenLODData::LoadBinary(PrStream& stream) {
    PrLODData::LoadBinary(stream);
    stream.ReadPoint3(m_kBound.m_kCenter);
    stream.ReadValue(m_kBound.m_fRadius);
    stream.ReadPoint3(m_kWorldBound.m_kCenter);
    stream.ReadValue(m_kWorldBound.m_fRadius);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 4)) return;
    m_kProportions.resize(count);
    stream.ReadArray(m_kProportions.data(), count);
}

void PrScreenLODData::StoreBinary(PrStream& stream) {
    PrLODData::StoreBinary(stream);
    stream.WritePoint3(m_kBound.m_kCenter);
    stream.WriteValue(m_kBound.m_fRadius);
    stream.WritePoint3(m_kWorldBound.m_kCenter);
    stream.WriteValue(m_kWorldBound.m_fRadius);
    stream.WriteValue(static_cast<uint32_t>(m_kProportions.size()));
    stream.Write(m_kProportions.data(), static_cast<uint32_t>(4 * m_kProportions.size()));
}

bool PrScreenLODData::MatchesObject(const PrObject* other) const {
    if (!PrLODData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrScreenLODData>(other);
    return o && m_kBound == o->m_kBound && m_kWorldBound == o->m_kWorldBound && m_kProportions == o->m_kProportions;
}

void PrScreenLODData::ListDebugStrings(PrDebugStrings& strings) const {
    PrLODData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrScreenLODData"));
    strings.push_back(PrDebugBound("Bound", m_kBound));
    strings.push_back(PrDebugBound("World Bound", m_kWorldBound));
    for (size_t i = 0; i < m_kProportions.size(); ++i)
        strings.push_back(PrDebugFormat("Proportion[%d] = %g", static_cast<int>(i), m_kProportions[i]));
}

// ---------------------------------------------------------------------------
// LOD node

PrObject* PrLODNode::CreateObject() { return new PrLODNode; }

void PrLODNode::UpdateWorldData() {
    PrSwitchNode::UpdateWorldData();
    if (m_spLODData) m_spLODData->UpdateWorldData(this);
}

void PrLODNode::OnVisible(PrCamera* camera) {
    if (m_bLODActive && m_spLODData) {
        int index = m_spLODData->SelectLevel(camera, this);
        while (index >= 0 && (static_cast<uint32_t>(index) >= GetArrayCount() || !GetAt(static_cast<uint32_t>(index))))
            --index;
        m_iIndex = index;
    }
    PrSwitchNode::OnVisible(camera);
}

PrObject* PrLODNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrLODNode;
    CopySwitch(clone, context);
    clone->m_spLODData = m_spLODData ? m_spLODData->Duplicate() : nullptr;
    clone->m_bLODActive = m_bLODActive;
    return clone;
}

void PrLODNode::LoadBinary(PrStream& stream) {
    PrSwitchNode::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 12)) {
        stream.ReadLinkID();
        return;
    }
    // Older files hold a range LOD inline.
    auto* ranges = new PrRangeLODData;
    m_spLODData = ranges;
    ranges->ReadRule(stream);
}

void PrLODNode::LinkObject(PrStream& stream) {
    PrSwitchNode::LinkObject(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 12)) m_spLODData = stream.GetNextLinkAs<PrLODData>();
}

bool PrLODNode::RegisterStreamables(PrStream& stream) {
    if (!PrSwitchNode::RegisterStreamables(stream)) return false;
    if (m_spLODData) m_spLODData->RegisterStreamables(stream);
    return true;
}

void PrLODNode::StoreBinary(PrStream& stream) {
    PrSwitchNode::StoreBinary(stream);
    stream.WriteLinkReference(m_spLODData);
}

bool PrLODNode::MatchesObject(const PrObject* other) const {
    if (!PrSwitchNode::MatchesObject(other)) return false;
    const auto* o = CastTo<PrLODNode>(other);
    if (!o) return false;
    if (!m_spLODData || !o->m_spLODData) return !m_spLODData && !o->m_spLODData;
    return m_spLODData->MatchesObject(o->m_spLODData);
}

void PrLODNode::ListDebugStrings(PrDebugStrings& strings) const {
    PrSwitchNode::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLODNode"));
    if (m_spLODData)
        m_spLODData->ListDebugStrings(strings);
    else
        strings.push_back("NULL LOD Data");
}

// ---------------------------------------------------------------------------
// BSP node

PrObject* PrBSPNode::CreateObject() { return new PrBSPNode; }

PrBSPNode::PrBSPNode() : PrNode(2) {}

void PrBSPNode::UpdateWorldData() {
    PrNode::UpdateWorldData();
    m_kWorldPlane.m_kNormal = m_kWorld.m_Rotate * m_kModelPlane.m_kNormal;
    m_kWorldPlane.m_fConstant =
        m_kModelPlane.m_fConstant * m_kWorld.m_fScale + m_kWorld.m_Translate.Dot(m_kWorldPlane.m_kNormal);
}

void PrBSPNode::OnVisible(PrCamera* camera) {
    float side = m_kWorldPlane.Distance(camera->GetWorldTranslate());
    // On the plane: the view direction, taken as a point, decides.
    if (side == 0.0f) side = m_kWorldPlane.Distance(camera->GetWorldDirection());
    const uint32_t first = side < 0.0f ? 1 : 0;
    for (uint32_t i : {first, 1 - first})
        if (PrAVObject* child = GetAt(i)) child->Cull(camera);
}

void PrBSPNode::ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) {
    // The plane moves with the children: with X and t what they receive, the
    // normal becomes n X^-1 (n as a row) and the constant grows by n' . t.
    PrMatrix3 x, inverse;
    PrPoint3 t;
    ChildExtraTransform(rotation, translation, onLeft, x, t);
    if (x.Inverse(inverse)) {
        m_kModelPlane.m_kNormal = inverse.TransposeTimesPoint(m_kModelPlane.m_kNormal);
        m_kModelPlane.m_fConstant += m_kModelPlane.m_kNormal.Dot(t);
    }
    PrNode::ApplyTransform(rotation, translation, onLeft);
}

PrObject* PrBSPNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBSPNode;
    CopyInto(clone, context);
    clone->m_kModelPlane = m_kModelPlane;
    return clone;
}

void PrBSPNode::LoadBinary(PrStream& stream) {
    PrNode::LoadBinary(stream);
    stream.ReadPoint3(m_kModelPlane.m_kNormal);
    stream.ReadValue(m_kModelPlane.m_fConstant);
}

void PrBSPNode::StoreBinary(PrStream& stream) {
    PrNode::StoreBinary(stream);
    stream.WritePoint3(m_kModelPlane.m_kNormal);
    stream.WriteValue(m_kModelPlane.m_fConstant);
}

bool PrBSPNode::MatchesObject(const PrObject* other) const {
    if (!PrNode::MatchesObject(other)) return false;
    const auto* o = CastTo<PrBSPNode>(other);
    return o && m_kModelPlane == o->m_kModelPlane;
}

void PrBSPNode::ListDebugStrings(PrDebugStrings& strings) const {
    PrNode::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBSPNode"));
    strings.push_back(PrDebugPlane("m_kModelPlane", m_kModelPlane));
    strings.push_back(PrDebugPlane("m_kWorldPlane", m_kWorldPlane));
}

// ---------------------------------------------------------------------------
// Billboard

PrObject* PrBillboardNode::CreateObject() { return new PrBillboardNode; }

void PrBillboardNode::GrowBoundToOrigin() {
    if (!GetChildCount()) return;
    const float d = (m_kWorldBound.m_kCenter - m_kWorld.m_Translate).Length();
    m_kWorldBound.m_fRadius += d;
    m_kWorldBound.m_kCenter = m_kWorld.m_Translate;
}

void PrBillboardNode::UpdateWorldBound() {
    if (!GetChildCount()) return;
    PrNode::UpdateWorldBound();
    GrowBoundToOrigin();
}

void PrBillboardNode::Update(float time, bool updateControllers) {
    m_fSavedTime = time;
    m_bSavedUpdateControllers = updateControllers;
    PrNode::Update(time, updateControllers);
    GrowBoundToOrigin();
}

void PrBillboardNode::UpdateSelected(float time) {
    m_fSavedTime = time;
    PrNode::UpdateSelected(time);
    GrowBoundToOrigin();
}

void PrBillboardNode::UpdateRigid(float time) {
    m_fSavedTime = time;
    PrNode::UpdateRigid(time);
    GrowBoundToOrigin();
}

PrMatrix3 PrBillboardNode::ComputeFacing(const PrCamera* camera) const {
    PrMatrix3 identity;
    const int mode = GetMode();
    if (mode > RIGID_FACE_CENTER) return identity;
    // Camera vectors in the parent's frame.
    PrTransform parent;
    if (m_pkParent) parent = m_pkParent->GetWorldTransform();
    const PrMatrix3& pr = parent.m_Rotate;
    const PrPoint3 cameraPos = pr.TransposeTimesPoint(camera->GetWorldTranslate() - parent.m_Translate) *
                               (parent.m_fScale != 0.0f ? 1.0f / parent.m_fScale : 0.0f);
    const PrPoint3 toCamera = cameraPos - m_kLocal.m_Translate;
    if (mode == ROTATE_ABOUT_UP) {
        const float scale = m_kWorld.m_fScale != 0.0f ? m_kWorld.m_fScale : 1.0f;
        float x = toCamera.x / scale, z = toCamera.z / scale;
        const float length = std::sqrt(x * x + z * z);
        if (length < 1e-12f) return identity;
        x /= length;
        z /= length;
        return PrMatrix3(z, 0, x, 0, 1, 0, -x, 0, z);
    }
    PrPoint3 facing = -pr.TransposeTimesPoint(camera->GetWorldDirection());
    PrPoint3 up = pr.TransposeTimesPoint(camera->GetWorldUpVector());
    PrPoint3 right = pr.TransposeTimesPoint(camera->GetWorldRightVector());
    if (mode == ALWAYS_FACE_CENTER || mode == RIGID_FACE_CENTER) {
        if (toCamera.SqrLength() < 0.001f) return identity;
        PrPoint3 target = toCamera;
        target.Unitize();
        const float cosine = facing.Dot(target);
        if (cosine < 0.999999f) {
            PrPoint3 axis = facing.Cross(target);
            axis.Unitize();
            PrMatrix3 turn;
            turn.MakeRotation(-PrACos(cosine), axis.x, axis.y, axis.z);
            facing = turn * facing;
            up = turn * up;
            right = turn * right;
        }
    }
    if (mode == ALWAYS_FACE_CAMERA || mode == ALWAYS_FACE_CENTER) {
        const float length = std::sqrt(right.y * right.y + up.y * up.y);
        if (length <= 1e-6f) {
            right = -right;
            up = -up;
        } else {
            const float s = right.y / length, c = up.y / length;
            const PrPoint3 newRight = right * c - up * s;
            up = right * s + up * c;
            right = newRight;
        }
    }
    PrMatrix3 rotation;
    rotation.SetColumn(0, right);
    rotation.SetColumn(1, up);
    rotation.SetColumn(2, facing);
    return rotation;
}

void PrBillboardNode::OnVisible(PrCamera* camera) {
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    const PrMatrix3 parentRotate = m_pkParent ? m_pkParent->GetWorldRotate() : PrMatrix3();
    m_kWorld.m_Rotate = parentRotate * ComputeFacing(camera);
    for (uint32_t i = 0; i < GetArrayCount(); ++i)
        if (PrAVObject* child = GetAt(i)) child->Update(m_fSavedTime, m_bSavedUpdateControllers);
    PrNode::OnVisible(camera);
}

PrObject* PrBillboardNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBillboardNode;
    CopyInto(clone, context);
    clone->m_usBillboardFlags = m_usBillboardFlags;
    return clone;
}

void PrBillboardNode::LoadBinary(PrStream& stream) {
    PrNode::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2))
        stream.ReadValue(m_usBillboardFlags);
    else
        m_usBillboardFlags = HighByteOfOldFlags(stream, true);
}

void PrBillboardNode::StoreBinary(PrStream& stream) {
    PrNode::StoreBinary(stream);
    stream.WriteValue(m_usBillboardFlags);
}

bool PrBillboardNode::MatchesObject(const PrObject* other) const {
    if (!PrNode::MatchesObject(other)) return false;
    const auto* o = CastTo<PrBillboardNode>(other);
    return o && GetMode() == o->GetMode();
}

void PrBillboardNode::ListDebugStrings(PrDebugStrings& strings) const {
    static const char* const modes[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                        "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
    PrNode::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBillboardNode"));
    strings.push_back(PrDebugEnum("m_eMode", GetMode(), modes, 5));
}
