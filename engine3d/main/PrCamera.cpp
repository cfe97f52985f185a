#include "engine3d/main/PrCamera.h"

#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrScreenGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrCamera, PrAVObject);
PrImplementRTTI(PrScreenSpaceCamera, PrCamera);

PrObject* PrCamera::CreateObject() { return new PrCamera; }

PrCamera::PrCamera() {
    UpdateWorldData();
    m_kWorldBound.m_kCenter = m_kWorld.m_Translate;
}

PrCamera::~PrCamera() {
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
}

PrRenderer* PrCamera::GetRenderer() const { return static_cast<PrRenderer*>(m_spRenderer.Get()); }
void PrCamera::SetRenderer(PrRenderer* renderer) { m_spRenderer = renderer; }

void PrCamera::SetViewFrustum(const PrFrustum& frustum) {
    m_kViewFrustum = frustum;
    UpdatePlanes();
    UpdateWorldToClip();
}

void PrCamera::SetFrustumClamped(const PrFrustum& frustum) {
    PrFrustum clamped = frustum;
    clamped.m_fNear = std::max(clamped.m_fNear, clamped.m_fFar / ms_fMaxFarNearRatio);
    clamped.m_fNear = std::max(clamped.m_fNear, ms_fMinNearPlaneDist);
    SetViewFrustum(clamped);
}

void PrCamera::UpdateWorldData() {
    PrAVObject::UpdateWorldData();
    UpdateAxes();
    UpdatePlanes();
    UpdateWorldToClip();
}

void PrCamera::UpdateAxes() {
    m_kWorldDir = m_kWorld.m_Rotate.GetColumn(0);
    m_kWorldUp = m_kWorld.m_Rotate.GetColumn(1);
    m_kWorldRight = m_kWorld.m_Rotate.GetColumn(2);
}

void PrCamera::UpdateWorldBound() { m_kWorldBound.m_kCenter = m_kWorld.m_Translate; }

void PrCamera::PurgeRendererData(PrRenderer* renderer) {
    PrAVObject::PurgeRendererData(renderer);
    if (!renderer) return;
    for (uint32_t i = 0; i < m_kScreenPolygons.GetSize(); ++i)
        if (PrObject* polygon = m_kScreenPolygons.GetAt(i)) renderer->RemoveScreenPolygon(polygon);
    for (uint32_t i = 0; i < m_kScreenTextures.GetSize(); ++i)
        if (PrObject* texture = m_kScreenTextures.GetAt(i)) renderer->RemoveScreenTexture(texture);
}

void PrCamera::UpdatePlanes() {
    const PrPoint3& p = m_kWorld.m_Translate;
    const PrPoint3 &d = m_kWorldDir, &u = m_kWorldUp, &r = m_kWorldRight;
    const PrFrustum& f = m_kViewFrustum;
    auto unit = [](PrPoint3 v) {
        v.Unitize();
        return v;
    };
    m_akPlanes[NEAR_PLANE] = PrPlane(d, d.Dot(p + d * f.m_fNear));
    m_akPlanes[FAR_PLANE] = PrPlane(-d, (-d).Dot(p + d * f.m_fFar));
    if (f.m_bOrtho) {
        m_akPlanes[LEFT_PLANE] = PrPlane(unit(d.Cross(u)), p + r * f.m_fLeft);
        m_akPlanes[RIGHT_PLANE] = PrPlane(unit(d.Cross(-u)), p + r * f.m_fRight);
        m_akPlanes[TOP_PLANE] = PrPlane(unit(d.Cross(r)), p + u * f.m_fTop);
        m_akPlanes[BOTTOM_PLANE] = PrPlane(unit(d.Cross(-r)), p + u * f.m_fBottom);
    } else {
        m_akPlanes[LEFT_PLANE] = PrPlane(unit((d + r * f.m_fLeft).Cross(u)), p);
        m_akPlanes[RIGHT_PLANE] = PrPlane(unit((d + r * f.m_fRight).Cross(-u)), p);
        m_akPlanes[TOP_PLANE] = PrPlane(unit((d + u * f.m_fTop).Cross(r)), p);
        m_akPlanes[BOTTOM_PLANE] = PrPlane(unit((d + u * f.m_fBottom).Cross(-r)), p);
    }
}

void PrCamera::UpdateWorldToClip() {
    const PrPoint3& p = m_kWorld.m_Translate;
    const PrPoint3 &d = m_kWorldDir, &u = m_kWorldUp, &r = m_kWorldRight;
    const PrFrustum& f = m_kViewFrustum;
    // A frustum of zero width, height or depth maps everything to 0.
    auto inverse = [](float span) { return span != 0.0f ? 1.0f / span : 0.0f; };
    const float a = inverse(f.m_fRight - f.m_fLeft), b = inverse(f.m_fTop - f.m_fBottom), c = inverse(f.m_fFar - f.m_fNear);
    m_fInvHalfWidth = 2 * a;
    m_fInvHalfHeight = 2 * b;
    const float sx = -r.Dot(p), sy = -u.Dot(p), sz = -d.Dot(p);
    float* m = m_afWorldToClip;
    auto row = [m](int i, const PrPoint3& v, float w) {
        m[4 * i] = v.x;
        m[4 * i + 1] = v.y;
        m[4 * i + 2] = v.z;
        m[4 * i + 3] = w;
    };
    if (f.m_bOrtho) {
        row(0, r * (2 * a), 2 * a * sx - a * (f.m_fRight + f.m_fLeft));
        row(1, u * (2 * b), 2 * b * sy - b * (f.m_fTop + f.m_fBottom));
        row(2, d * c, c * sz - c * f.m_fNear);
        row(3, PrPoint3::ZERO, 1);
    } else {
        const float h = a * (f.m_fRight + f.m_fLeft), v = b * (f.m_fTop + f.m_fBottom);
        row(0, r * (2 * a) - d * h, 2 * a * sx - h * sz);
        row(1, u * (2 * b) - d * v, 2 * b * sy - v * sz);
        row(2, d * (c * f.m_fFar), c * f.m_fFar * sz - c * f.m_fFar * f.m_fNear);
        row(3, d, sz);
    }
}

bool PrCamera::WorldPtToScreenPt(const PrPoint3& point, float& x, float& y) const {
    const float* m = m_afWorldToClip;
    auto dot = [&](int i) { return m[4 * i] * point.x + m[4 * i + 1] * point.y + m[4 * i + 2] * point.z + m[4 * i + 3]; };
    const float w = dot(3);
    if (w <= 1e-5f) return false;
    const float cx = dot(0) / w, cy = dot(1) / w;
    if (cx < -1.0f || cx > 1.0f || cy < -1.0f || cy > 1.0f) return false;
    x = 0.5f * (m_kPort.m_fRight - m_kPort.m_fLeft) * cx + 0.5f * (m_kPort.m_fRight + m_kPort.m_fLeft);
    y = 0.5f * (m_kPort.m_fTop - m_kPort.m_fBottom) * cy + 0.5f * (m_kPort.m_fTop + m_kPort.m_fBottom);
    return true;
}

bool PrCamera::WindowPointToRay(int32_t x, int32_t y, PrPoint3& origin, PrPoint3& direction) const {
    PrRenderer* renderer = GetRenderer();
    if (!renderer || !renderer->GetTargetWidth() || !renderer->GetTargetHeight()) return false;
    const float nx = static_cast<float>(x) / static_cast<float>(renderer->GetTargetWidth());
    const float ny = 1.0f - static_cast<float>(y) / static_cast<float>(renderer->GetTargetHeight());
    const PrViewport& port = m_kPort;
    if (nx < port.m_fLeft || nx > port.m_fRight || ny < port.m_fBottom || ny > port.m_fTop) return false;
    if (port.m_fRight == port.m_fLeft || port.m_fTop == port.m_fBottom) return false;
    const PrFrustum& f = m_kViewFrustum;
    const float u = f.m_fLeft + (nx - port.m_fLeft) / (port.m_fRight - port.m_fLeft) * (f.m_fRight - f.m_fLeft);
    const float v = f.m_fBottom + (ny - port.m_fBottom) / (port.m_fTop - port.m_fBottom) * (f.m_fTop - f.m_fBottom);
    const PrPoint3& p = m_kWorld.m_Translate;
    if (f.m_bOrtho) {
        direction = m_kWorldDir;
        direction.Unitize();
        origin = p + m_kWorldRight * (u - (f.m_fRight + f.m_fLeft)) + m_kWorldUp * (v - (f.m_fTop + f.m_fBottom));
    } else {
        origin = p;
        direction = m_kWorldDir + m_kWorldRight * u + m_kWorldUp * v;
        direction.Unitize();
    }
    return true;
}

bool PrCamera::LookAtWorldPoint(const PrPoint3& target, const PrPoint3& up) {
    PrPoint3 f = m_kWorld.m_Translate - target;
    if (f.SqrLength() < 1e-10f) return false;
    f.Unitize();
    const PrPoint3 s = up.Cross(f);
    if (s.SqrLength() < 0.5f) return false;
    const PrPoint3 w = f.Cross(s);
    if (w.SqrLength() < 0.5f) return false;
    PrMatrix3 rotation;
    rotation.SetColumn(0, -f);
    rotation.SetColumn(1, w);
    rotation.SetColumn(2, s);
    if (m_pkParent) rotation = m_pkParent->GetWorldRotate().TransposeTimes(rotation);
    m_kLocal.m_Rotate = rotation;
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}

PrRenderer* PrCamera::BeginClick() {
    PrRenderer* renderer = GetRenderer();
    if (!renderer) return nullptr;
    const float frustum[6] = {m_kViewFrustum.m_fLeft, m_kViewFrustum.m_fRight, m_kViewFrustum.m_fTop,
                              m_kViewFrustum.m_fBottom, m_kViewFrustum.m_fNear, m_kViewFrustum.m_fFar};
    const float port[4] = {m_kPort.m_fLeft, m_kPort.m_fRight, m_kPort.m_fTop, m_kPort.m_fBottom};
    renderer->SetCamera(m_kWorld.m_Translate, m_kWorldDir, m_kWorldUp, m_kWorldRight, frustum,
                        m_kViewFrustum.m_bOrtho, port);
    renderer->StartScene();
    return renderer;
}

bool PrCamera::FinishClick(PrRenderer* renderer) {
    DrawScreenPolygons();
    DrawScreenTextures();
    renderer->FinishScene();
    return true;
}

bool PrCamera::Click() {
    PrRenderer* renderer = BeginClick();
    if (!renderer) return false;
    if (m_spScene && m_spScene->GetWorldBound().m_fRadius != 0.0f) {
        // The renderer's sorter collects during the cull and draws sorted after
        // it. A sorter that is busy with another camera is left out for this
        // frame (geometry then draws at once) and given back afterwards.
        PrPointer<PrAccumulator> saved = renderer->GetSorter();
        PrAccumulator* sorter = saved;
        if (sorter && !sorter->BeginCollect(this)) {
            renderer->SetSorter(nullptr);
            sorter = nullptr;
        }
        m_spScene->Cull(this);
        if (sorter) sorter->EndCollect();
        renderer->SetSorter(saved);
    }
    return FinishClick(renderer);
}

void PrCamera::DrawScreenPolygons() {
    PrRenderer* renderer = GetRenderer();
    if (!renderer || !m_kScreenPolygons.GetSize()) return;
    // The states to restore are held here: the renderer lets go of them while
    // the polygons are current.
    PrPointer<PrPropertyState> savedProperties = renderer->GetCurrentPropertyState();
    PrPointer<PrDynamicEffectState> savedEffects = renderer->GetCurrentEffectState();
    for (uint32_t i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        auto* polygon = PrObject::CastTo<PrScreenPolygon>(m_kScreenPolygons.GetAt(i).Get());
        if (!polygon) continue;
        // The polygon draws with its own properties (defaults for empty slots) and no effects.
        PrPointer<PrPropertyState> state = new PrPropertyState;
        for (int type = 0; type < PrProperty::MAX_TYPES; ++type)
            if (PrProperty* property = polygon->GetProperty(type)) state->SetProperty(property);
        renderer->SetCurrentStates(state, nullptr);
        renderer->DrawScreenPolygon(polygon);
    }
    renderer->SetCurrentStates(savedProperties, savedEffects);
}

void PrCamera::DrawScreenTextures() {
    PrRenderer* renderer = GetRenderer();
    if (!renderer) return;
    for (uint32_t i = 0; i < m_kScreenTextures.GetSize(); ++i)
        if (auto* texture = PrObject::CastTo<PrScreenTexture>(m_kScreenTextures.GetAt(i).Get()))
            renderer->DrawScreenTexture(texture);
}

void PrCamera::MarkScreenPolygonsChanged() {
    for (uint32_t i = 0; i < m_kScreenPolygons.GetSize(); ++i)
        if (auto* polygon = PrObject::CastTo<PrScreenPolygon>(m_kScreenPolygons.GetAt(i).Get()))
            polygon->SetChangeFlags(static_cast<uint16_t>(polygon->GetChangeFlags() | PrScreenPolygon::CHANGED_POSITIONS));
}

// ---------------------------------------------------------------------------

void PrCamera::CopyMembers(PrCamera* clone, PrCloneContext& context) {
    PrAVObject::CopyMembers(clone, context);
    clone->m_usCameraFlags = m_usCameraFlags;
    std::copy(std::begin(m_afWorldToClip), std::end(m_afWorldToClip), clone->m_afWorldToClip);
    clone->m_kWorld.m_Translate = m_kWorld.m_Translate;
    clone->m_kWorldDir = m_kWorldDir;
    clone->m_kWorldUp = m_kWorldUp;
    clone->m_kWorldRight = m_kWorldRight;
    clone->m_kViewFrustum = m_kViewFrustum;
    clone->m_kPort = m_kPort;
    clone->m_fLODAdjust = m_fLODAdjust;
    for (int i = 0; i < MAX_PLANES; ++i) clone->m_akPlanes[i] = m_akPlanes[i];
    for (auto [from, to] : {std::pair{&m_kScreenPolygons, &clone->m_kScreenPolygons},
                            std::pair{&m_kScreenTextures, &clone->m_kScreenTextures}}) {
        for (uint32_t i = 0; i < from->GetSize(); ++i) {
            PrObject* item = from->GetAt(i);
            to->SetAtGrow(i, item ? item->CreateClone(context) : nullptr);
        }
    }
}

PrObject* PrCamera::CreateClone(PrCloneContext& context) {
    auto* clone = new PrCamera;
    CopyMembers(clone, context);
    return clone;
}

void PrCamera::LoadBinary(PrStream& stream) {
    PrAVObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(10, 0, 1, 2))
        stream.ReadValue(m_usCameraFlags);
    else
        m_usCameraFlags = static_cast<uint16_t>((stream.GetOldFlags() >> 6) & 0x1FF);
    PrFrustum& f = m_kViewFrustum;
    for (float* value : {&f.m_fLeft, &f.m_fRight, &f.m_fTop, &f.m_fBottom, &f.m_fNear, &f.m_fFar})
        stream.ReadValue(*value);
    f.m_bOrtho = false;
    if (v >= PR_VERSION(10, 0, 1, 5)) stream.ReadBool(f.m_bOrtho);
    for (float* value : {&m_kPort.m_fLeft, &m_kPort.m_fRight, &m_kPort.m_fTop, &m_kPort.m_fBottom})
        stream.ReadValue(*value);
    stream.ReadValue(m_fLODAdjust);
    stream.ReadLinkID();
    stream.ReadLinkIDs();
    if (v >= PR_VERSION(4, 1, 0, 4)) stream.ReadLinkIDs();
    if (v >= PR_VERSION(10, 0, 1, 7) && v <= PR_VERSION(10, 0, 1, 14)) stream.ReadLinkIDs();
}

void PrCamera::LinkObject(PrStream& stream) {
    PrAVObject::LinkObject(stream);
    const uint32_t v = stream.GetFileVersion();
    m_spScene = stream.GetNextLinkAs<PrAVObject>();
    const int lists = v >= PR_VERSION(10, 0, 1, 7) && v <= PR_VERSION(10, 0, 1, 14) ? 3
                      : v >= PR_VERSION(4, 1, 0, 4)                                  ? 2
                                                                                     : 1;
    for (int list = 0; list < lists && !stream.HasFailed(); ++list) {
        const uint32_t count = stream.GetNextCount();
        for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
            PrObject* item = stream.GetNextLink();
            if (list == 2) continue;  // the third list is read and dropped
            const PrRTTI* wanted = list == 0 ? &PrScreenPolygon::ms_RTTI : &PrScreenTexture::ms_RTTI;
            if (item && !item->IsKindOf(wanted)) {
                stream.SetLoadError(PrStream::ERR_BAD_LINK, std::string(item->GetClassName()) + ": not a " +
                                                                wanted->GetName() + " of a camera.");
                return;
            }
            (list == 0 ? m_kScreenPolygons : m_kScreenTextures).SetAtGrow(i, item);
        }
    }
    UpdateWorldData();
    m_kWorldBound.m_kCenter = m_kWorld.m_Translate;
}

bool PrCamera::RegisterStreamables(PrStream& stream) {
    if (!PrAVObject::RegisterStreamables(stream)) return false;
    if (m_spScene) m_spScene->RegisterStreamables(stream);
    for (auto* list : {&m_kScreenPolygons, &m_kScreenTextures})
        for (uint32_t i = 0; i < list->GetSize(); ++i)
            if (PrObject* item = list->GetAt(i)) item->RegisterStreamables(stream);
    return true;
}

void PrCamera::StoreBinary(PrStream& stream) {
    PrAVObject::StoreBinary(stream);
    stream.WriteValue(m_usCameraFlags);
    const PrFrustum& f = m_kViewFrustum;
    for (float value : {f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_fNear, f.m_fFar}) stream.WriteValue(value);
    stream.WriteBool(f.m_bOrtho);
    for (float value : {m_kPort.m_fLeft, m_kPort.m_fRight, m_kPort.m_fTop, m_kPort.m_fBottom})
        stream.WriteValue(value);
    stream.WriteValue(m_fLODAdjust);
    stream.WriteLinkReference(m_spScene);
    for (auto* list : {&m_kScreenPolygons, &m_kScreenTextures}) {
        stream.WriteValue(list->GetSize());
        for (uint32_t i = 0; i < list->GetSize(); ++i) stream.WriteLinkReference(list->GetAt(i));
    }
}

bool PrCamera::MatchesObject(const PrObject* other) const {
    if (!PrAVObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrCamera>(other);
    if (!o) return false;
    const PrFrustum &a = m_kViewFrustum, &b = o->m_kViewFrustum;
    if (a.m_fLeft != b.m_fLeft || a.m_fRight != b.m_fRight || a.m_fTop != b.m_fTop || a.m_fBottom != b.m_fBottom ||
        a.m_fNear != b.m_fNear || a.m_fFar != b.m_fFar)
        return false;
    if (m_kPort.m_fLeft != o->m_kPort.m_fLeft || m_kPort.m_fRight != o->m_kPort.m_fRight ||
        m_kPort.m_fTop != o->m_kPort.m_fTop || m_kPort.m_fBottom != o->m_kPort.m_fBottom || m_fLODAdjust != o->m_fLODAdjust)
        return false;
    for (auto [x, y] : {std::pair{&m_kScreenPolygons, &o->m_kScreenPolygons},
                        std::pair{&m_kScreenTextures, &o->m_kScreenTextures}}) {
        if (x->GetSize() != y->GetSize()) return false;
        for (uint32_t i = 0; i < x->GetSize(); ++i) {
            PrObject *p = x->GetAt(i), *q = y->GetAt(i);
            if ((p == nullptr) != (q == nullptr) || (p && !p->MatchesObject(q))) return false;
        }
    }
    return true;
}

void PrCamera::ListDebugStrings(PrDebugStrings& strings) const {
    PrAVObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrCamera"));
    const PrFrustum& f = m_kViewFrustum;
    strings.push_back(PrDebugFormat("%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", "m_kViewFrustum", f.m_fNear, f.m_fFar,
                                    f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_bOrtho ? 1u : 0u));
    strings.push_back(PrDebugFormat("%s = (L=%g,R=%g,T=%g,B=%g)", "m_kPort", m_kPort.m_fLeft, m_kPort.m_fRight,
                                    m_kPort.m_fTop, m_kPort.m_fBottom));
    strings.push_back(PrDebugPoint("m_kWorldDir", m_kWorldDir));
    strings.push_back(PrDebugPoint("m_kWorldUp", m_kWorldUp));
    strings.push_back(PrDebugPoint("m_kWorldRight", m_kWorldRight));
}

// ---------------------------------------------------------------------------
// Screen-space camera

PrObject* PrScreenSpaceCamera::CreateObject() { return new PrScreenSpaceCamera; }

PrScreenSpaceCamera::PrScreenSpaceCamera() {
    auto* root = new PrNode;
    m_spScene = root;
    auto* zbuffer = new PrZBufferProperty;
    zbuffer->SetZBufferTest(false);
    zbuffer->SetZBufferWrite(false);
    root->AttachProperty(zbuffer);
    root->SetTranslate(PrPoint3(0.0f, 0.0f, 1.0f));
    root->UpdatePropertiesDownward();
    root->UpdateEffects();
    m_kViewFrustum.m_bOrtho = true;
    UpdateWorldData();
    m_kWorldBound.m_kCenter = m_kWorld.m_Translate;
    m_spAccumulator = new PrBackToFrontAccumulator;
}

PrScreenSpaceCamera::~PrScreenSpaceCamera() = default;

PrAccumulator* PrScreenSpaceCamera::GetAccumulator() const {
    return static_cast<PrAccumulator*>(m_spAccumulator.Get());
}

void PrScreenSpaceCamera::UpdateAxes() {
    m_kWorldRight = m_kWorld.m_Rotate.GetColumn(0);
    m_kWorldUp = -m_kWorld.m_Rotate.GetColumn(1);
    m_kWorldDir = m_kWorld.m_Rotate.GetColumn(2);
}

bool PrScreenSpaceCamera::SetupPixelSpace() {
    PrRenderer* renderer = GetRenderer();
    if (!renderer) renderer = PrRenderer::GetRenderer();
    if (!renderer) return false;
    const float w = static_cast<float>(renderer->GetTargetWidth());
    const float h = static_cast<float>(renderer->GetTargetHeight());
    const PrFrustum frustum{0.5f, w + 0.5f, h - 0.5f, -0.5f, 1.0f, GetGlobalFarDistance(), true};
    if (m_spScene) m_spScene->SetTranslate(PrPoint3(0.0f, -h, frustum.m_fNear));
    SetViewFrustum(frustum);
    return true;
}

bool PrScreenSpaceCamera::Click() {
    PrRenderer* renderer = BeginClick();
    if (!renderer) return false;
    // The overlay scene is sorted by the camera's own accumulator; one that is
    // already collecting lets the scene draw unsorted.
    PrPointer<PrAccumulator> saved = renderer->GetSorter();
    PrAccumulator* sorter = GetAccumulator();
    if (sorter && !sorter->BeginCollect(this)) sorter = nullptr;
    renderer->SetSorter(sorter);
    if (m_spScene && m_spScene->GetWorldBound().m_fRadius != 0.0f) m_spScene->Cull(this);
    // Finished in every case, so that the next frame can start it again.
    if (sorter) sorter->EndCollect();
    renderer->SetSorter(saved);
    return FinishClick(renderer);
}

void PrScreenSpaceCamera::PurgeRendererData(PrRenderer* renderer) {
    PrCamera::PurgeRendererData(renderer);
    if (renderer && m_spScene) m_spScene->PurgeRendererData(renderer);
}

PrObject* PrScreenSpaceCamera::CreateClone(PrCloneContext& context) {
    auto* clone = new PrScreenSpaceCamera;
    CopyMembers(clone, context);
    if (m_spScene) clone->m_spScene = PrObject::CastTo<PrAVObject>(m_spScene->FindOrCreateClone(context));
    return clone;
}

void PrScreenSpaceCamera::FixUpClone(PrCloneContext& context) {
    PrCamera::FixUpClone(context);
    // The overlay scene is fixed up here unless a parent of its own does it.
    if (m_spScene && !m_spScene->GetParent()) m_spScene->FixUpClone(context);
}

void PrScreenSpaceCamera::ListDebugStrings(PrDebugStrings& strings) const {
    PrCamera::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrScreenSpaceCamera"));
}

// ---------------------------------------------------------------------------
// Culling process

PrCullingProcess::~PrCullingProcess() = default;

void PrCullingProcess::ComputeWorldPlanes(const PrCamera& camera) {
    const PrFrustum& f = m_kViewVolume;
    const PrPoint3& p = camera.GetWorldTranslate();
    const PrPoint3 &d = camera.GetWorldDirection(), &u = camera.GetWorldUpVector(), &r = camera.GetWorldRightVector();
    auto through = [](const PrPoint3& normal, const PrPoint3& point) { return PrPlane(normal, normal.Dot(point)); };
    m_akWorldPlanes[PrCamera::NEAR_PLANE] = through(d, p + d * f.m_fNear);
    m_akWorldPlanes[PrCamera::FAR_PLANE] = through(-d, p + d * f.m_fFar);
    if (f.m_bOrtho) {
        m_akWorldPlanes[PrCamera::LEFT_PLANE] = through(r, p + r * f.m_fLeft);
        m_akWorldPlanes[PrCamera::RIGHT_PLANE] = through(-r, p + r * f.m_fRight);
        m_akWorldPlanes[PrCamera::TOP_PLANE] = through(-u, p + u * f.m_fTop);
        m_akWorldPlanes[PrCamera::BOTTOM_PLANE] = through(u, p + u * f.m_fBottom);
    } else {
        auto side = [&](const PrPoint3& normal, float extent) {
            return through(normal * (1.0f / std::sqrt(1.0f + extent * extent)), p);
        };
        m_akWorldPlanes[PrCamera::LEFT_PLANE] = side(r - d * f.m_fLeft, f.m_fLeft);
        m_akWorldPlanes[PrCamera::RIGHT_PLANE] = side(d * f.m_fRight - r, f.m_fRight);
        m_akWorldPlanes[PrCamera::TOP_PLANE] = side(d * f.m_fTop - u, f.m_fTop);
        m_akWorldPlanes[PrCamera::BOTTOM_PLANE] = side(u - d * f.m_fBottom, f.m_fBottom);
    }
    m_uiPlaneMask = PrCamera::ALL_PLANES;
}

void PrCullingProcess::Process(PrCamera* camera, PrAVObject* scene, VisibleSet* visibleSet) {
    // One traversal at a time: a call from inside a running one does nothing.
    if (!camera || !scene || m_pkViewer) return;
    m_pkViewer = camera;
    m_kViewVolume = camera->GetViewFrustum();
    ComputeWorldPlanes(*camera);
    VisibleSet* saved = m_pkVisibleSet;
    if (visibleSet) m_pkVisibleSet = visibleSet;
    m_kCollected.clear();
    if (m_pkVisibleSet && !scene->GetAppCulled()) CullObject(scene);
    m_pkVisibleSet = saved;
    m_pkViewer = nullptr;
}

void PrCullingProcess::CullObject(PrAVObject* object) {
    PrCamera* camera = m_pkViewer;
    if (!camera || !object) return;
    // The camera's culling pass runs with this process's planes and mask, and
    // visible geometry reports to this process instead of drawing.
    PrPlane savedPlanes[PrCamera::MAX_PLANES];
    std::copy(std::begin(camera->m_akPlanes), std::end(camera->m_akPlanes), savedPlanes);
    std::copy(std::begin(m_akWorldPlanes), std::end(m_akWorldPlanes), camera->m_akPlanes);
    const uint32_t savedMask = camera->m_uiPlaneMask;
    PrCullingProcess* savedProcess = camera->m_pkCullingProcess;
    camera->m_uiPlaneMask = m_uiPlaneMask;
    camera->m_pkCullingProcess = this;
    object->Cull(camera);
    camera->m_pkCullingProcess = savedProcess;
    camera->m_uiPlaneMask = savedMask;
    std::copy(std::begin(savedPlanes), std::end(savedPlanes), camera->m_akPlanes);
}

void PrCullingProcess::AppendToVisibleSet(PrGeometry* geometry) {
    if (!geometry) return;
    m_kCollected.push_back(geometry);
    if (m_bUseAppendHook)
        AppendVisible(geometry);
    else if (m_pkVisibleSet)
        m_pkVisibleSet->push_back(geometry);
}

void PrCamera::ApplyViewportToRenderer(bool flag) const {
    PrRenderer* renderer = PrRenderer::GetRenderer();
    if (!renderer) return;
    const float port[4] = {m_kPort.m_fLeft, m_kPort.m_fRight, m_kPort.m_fTop, m_kPort.m_fBottom};
    renderer->ApplyViewport(port, flag);
}
