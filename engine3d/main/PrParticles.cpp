#include "engine3d/main/PrParticles.h"

#include <algorithm>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrParticlesData, PrGeometryData);
PrImplementRTTI(PrParticleMeshesData, PrParticlesData);
PrImplementRTTI(PrParticles, PrGeometry);
PrImplementRTTI(PrParticleMeshes, PrParticles);

namespace {

// No particles give no arrays, so data without particles saves and loads the same.
std::unique_ptr<float[]> Filled(uint32_t count, float value) {
    if (count == 0) return nullptr;
    std::unique_ptr<float[]> a(new float[count]);
    std::fill(a.get(), a.get() + count, value);
    return a;
}

std::unique_ptr<PrQuaternion[]> Identities(uint32_t count) {
    if (count == 0) return nullptr;
    return std::unique_ptr<PrQuaternion[]>(new PrQuaternion[count]);
}

} // namespace

// ---------------------------------------------------------------------------
// Particle data

PrObject* PrParticlesData::CreateObject() { return new PrParticlesData; }

PrObject* PrParticlesData::CreateRotatingObject() {
    auto* data = new PrParticlesData;
    data->m_bRotationsStreamed = true;
    return data;
}

PrParticlesData::PrParticlesData() { SetConsistency(VOLATILE); }

PrParticlesData::PrParticlesData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                                 float* radii, float* sizes, PrQuaternion* rotations)
    : PrGeometryData(vertices, positions, normals, colors, nullptr, 0, 0),
      m_pfRadii(radii ? std::unique_ptr<float[]>(radii) : Filled(vertices, 1.0f)),
      m_usActive(vertices),
      m_pfSizes(sizes ? std::unique_ptr<float[]>(sizes) : Filled(vertices, 1.0f)),
      m_pkRotations(rotations ? std::unique_ptr<PrQuaternion[]>(rotations) : Identities(vertices)) {
    SetConsistency(VOLATILE);
}

void PrParticlesData::RemoveParticle(uint16_t i) {
    const uint16_t live = GetActiveVertexCount();
    if (i >= live) return;
    const uint16_t last = static_cast<uint16_t>(live - 1);
    if (i != last) {
        if (m_pkVertex) m_pkVertex[i] = m_pkVertex[last];
        if (m_pkColor) m_pkColor[i] = m_pkColor[last];
        if (m_pkNormal) m_pkNormal[i] = m_pkNormal[last];
        if (m_pfRadii) m_pfRadii[i] = m_pfRadii[last];
        if (m_pfSizes) m_pfSizes[i] = m_pfSizes[last];
        if (m_pkRotations) m_pkRotations[i] = m_pkRotations[last];
    }
    m_usActive = last;
}

void PrParticlesData::LoadBinary(PrStream& stream) {
    PrGeometryData::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    const uint32_t n = m_usVertices;
    if (v < PR_VERSION(4, 1, 0, 7)) {
        uint16_t dropped = 0;
        stream.ReadValue(dropped);
    }
    if (v >= PR_VERSION(10, 0, 1, 13)) {
        bool has = false;
        stream.ReadBool(has);
        m_pfRadii = Filled(n, 1.0f);
        if (has && (!stream.CheckBytes(n, 4) || !stream.ReadArray(m_pfRadii.get(), n))) return;
    } else {
        float radius = 1.0f;
        stream.ReadValue(radius);
        m_pfRadii = Filled(n, radius);
    }
    stream.ReadValue(m_usActive);
    bool hasSizes = false;
    if (v >= PR_VERSION(4, 1, 0, 7))
        stream.ReadBool(hasSizes);
    else
        stream.ReadBool32(hasSizes);
    m_pfSizes = Filled(n, 1.0f);
    if (hasSizes && (!stream.CheckBytes(n, 4) || !stream.ReadArray(m_pfSizes.get(), n))) return;
    bool hasRotations = false;
    if (m_bRotationsStreamed) {
        if (v >= PR_VERSION(4, 1, 0, 0))
            stream.ReadBool(hasRotations);
        else
            stream.ReadBool32(hasRotations);
    } else if (v >= PR_VERSION(5, 0, 0, 8)) {
        stream.ReadBool(hasRotations);
    }
    // Records without rotations (old ones, or marked absent) read as identities.
    m_pkRotations = Identities(n);
    if (hasRotations && (!stream.CheckBytes(n, 16) || !stream.ReadArray(m_pkRotations.get(), n)))
        return;
    if (v < PR_VERSION(10, 0, 1, 16)) SetConsistency(VOLATILE);
    if (!stream.HasFailed() && m_usActive > m_usVertices)
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "More live particles than particles.");
}

void PrParticlesData::StoreBinary(PrStream& stream) {
    PrGeometryData::StoreBinary(stream);
    const uint32_t n = m_usVertices;
    stream.WriteBool(m_pfRadii != nullptr);
    if (m_pfRadii) stream.Write(m_pfRadii.get(), 4 * n);
    stream.WriteValue(GetActiveVertexCount());
    stream.WriteBool(m_pfSizes != nullptr);
    if (m_pfSizes) stream.Write(m_pfSizes.get(), 4 * n);
    stream.WriteBool(m_pkRotations != nullptr);
    if (m_pkRotations) {
        for (uint32_t i = 0; i < n; ++i) {
            m_pkRotations[i].SnapToZero();
            stream.WriteQuaternion(m_pkRotations[i]);
        }
    }
}

bool PrParticlesData::MatchesObject(const PrObject* other) const {
    if (!PrGeometryData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrParticlesData>(other);
    const uint32_t n = m_usVertices;
    return o && GetActiveVertexCount() == o->GetActiveVertexCount() && SameArray(m_pfRadii.get(), o->m_pfRadii.get(), n) &&
           SameArray(m_pfSizes.get(), o->m_pfSizes.get(), n) &&
           SameArray(m_pkRotations.get(), o->m_pkRotations.get(), n);
}

void PrParticlesData::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometryData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrParticlesData"));
    strings.push_back(PrDebugFormat("%s = %p", "m_pfRadii", static_cast<const void*>(m_pfRadii.get())));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usActive", m_usActive));
    strings.push_back(PrDebugFormat("%s = %p", "m_pfSizes", static_cast<const void*>(m_pfSizes.get())));
}

// ---------------------------------------------------------------------------
// Mesh particle data

PrObject* PrParticleMeshesData::CreateObject() { return new PrParticleMeshesData; }

PrParticleMeshesData::PrParticleMeshesData() : m_spContainer(new PrNode) { m_bRotationsStreamed = true; }

PrParticleMeshesData::~PrParticleMeshesData() = default;

PrNode* PrParticleMeshesData::GetContainerNode() const { return static_cast<PrNode*>(m_spContainer.Get()); }
void PrParticleMeshesData::SetContainerNode(PrNode* node) { m_spContainer = node; }

void PrParticleMeshesData::PlaceMeshes() {
    PrNode* container = GetContainerNode();
    if (!container) return;
    for (uint16_t i = 0; i < GetActiveVertexCount(); ++i) {
        PrAVObject* child = container->GetAt(i);
        if (!child) continue;
        if (m_pkVertex) child->SetTranslate(m_pkVertex[i]);
        if (m_pkRotations) {
            PrMatrix3 rotation;
            m_pkRotations[i].ToRotation(rotation);
            child->SetRotate(rotation);
        }
        const float scale = (m_pfSizes ? m_pfSizes[i] : 1.0f) * (m_pfRadii ? m_pfRadii[i] : 1.0f);
        if (scale >= 0.0f) child->SetScale(scale);
    }
}

void PrParticleMeshesData::SetActiveVertexCount(uint16_t count) {
    if (PrNode* container = GetContainerNode())
        for (uint32_t i = count; i < GetActiveVertexCount(); ++i) container->DetachChildAt(i);
    PrParticlesData::SetActiveVertexCount(count);
}

void PrParticleMeshesData::RemoveParticle(uint16_t i) {
    const uint16_t live = GetActiveVertexCount();
    if (i >= live) return;
    const uint16_t last = static_cast<uint16_t>(live - 1);
    if (PrNode* container = GetContainerNode()) {
        if (i == last) {
            container->DetachChildAt(i);
        } else {
            PrPointer<PrAVObject> moved = container->DetachChildAt(last);
            container->ReplaceChildAt(i, moved);
        }
    }
    PrParticlesData::RemoveParticle(i);
}

void PrParticleMeshesData::LoadBinary(PrStream& stream) {
    PrParticlesData::LoadBinary(stream);
    stream.ReadLinkID();
}

void PrParticleMeshesData::LinkObject(PrStream& stream) {
    PrParticlesData::LinkObject(stream);
    m_spContainer = stream.GetNextLinkAs<PrNode>();
}

bool PrParticleMeshesData::RegisterStreamables(PrStream& stream) {
    if (!PrParticlesData::RegisterStreamables(stream)) return false;
    if (m_spContainer) m_spContainer->RegisterStreamables(stream);
    return true;
}

void PrParticleMeshesData::StoreBinary(PrStream& stream) {
    PrParticlesData::StoreBinary(stream);
    stream.WriteLinkReference(m_spContainer);
}

bool PrParticleMeshesData::MatchesObject(const PrObject* other) const {
    if (!PrParticlesData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrParticleMeshesData>(other);
    if (!o) return false;
    if (!m_spContainer || !o->m_spContainer) return !m_spContainer && !o->m_spContainer;
    return m_spContainer->MatchesObject(o->m_spContainer);
}

void PrParticleMeshesData::ListDebugStrings(PrDebugStrings& strings) const {
    PrParticlesData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrParticleMeshesData"));
}

// ---------------------------------------------------------------------------
// Particles

PrObject* PrParticles::CreateObject() { return new PrParticles; }

void PrParticles::DrawPrimitive(PrRenderer* renderer) { renderer->DrawParticles(this); }

void PrParticles::PushEffectState(PrDynamicEffectState* state) { PushLightsOnly(state); }

PrGeometryData* PrParticles::SetConsistency(bool hardwareSkinning) {
    (void)hardwareSkinning;
    if (m_spModelData) m_spModelData->SetConsistency(PrGeometryData::VOLATILE);
    return m_spModelData;
}

PrObject* PrParticles::CreateClone(PrCloneContext& context) { return CloneAs<PrParticles>(context); }

void PrParticles::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometry::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrParticles"));
}

PrObject* PrParticleMeshes::CreateObject() { return new PrParticleMeshes; }

void PrParticleMeshes::Update(float time, bool updateControllers) {
    m_fLastTime = time;
    m_bLastUpdateControllers = updateControllers;
    if (updateControllers) UpdateObjectControllers(time, true);
    UpdateWorldData();
    UpdateWorldBound();
}

void PrParticleMeshes::UpdateSelected(float time) {
    m_fLastTime = time;
    UpdateObjectControllers(time, (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0);
    if (m_usFlags & SELECTIVE_XFORMS_MASK) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void PrParticleMeshes::UpdateRigid(float time) { UpdateSelected(time); }

void PrParticleMeshes::UpdateWorldData() {
    PrParticles::UpdateWorldData();
    PrParticleMeshesData* data = GetMeshesData();
    PrNode* container = data ? data->GetContainerNode() : nullptr;
    if (!container) return;
    data->PlaceMeshes();
    container->SetRotate(m_kWorld.m_Rotate);
    container->SetTranslate(m_kWorld.m_Translate);
    container->SetScale(m_kWorld.m_fScale);  // negative scales are ignored
    container->Update(m_fLastTime, false);
    if (data->TakeTransformsChanged()) {
        UpdatePropertiesDownward();
        UpdateEffects();
    }
}

void PrParticleMeshes::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) {
    (void)selectiveUpdateTransforms;
    PrParticles::SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
    if (PrParticleMeshesData* data = GetMeshesData()) {
        if (PrNode* container = data->GetContainerNode()) {
            container->SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
            container->SetFlags(static_cast<uint16_t>(container->GetFlags() & ~SELECTIVE_RIGID_MASK));
        }
    }
    rigid = false;
}

void PrParticleMeshes::PushPropertyState(PrPropertyState* state) {
    PrParticles::PushPropertyState(state);
    if (PrParticleMeshesData* data = GetMeshesData())
        if (PrNode* container = data->GetContainerNode()) container->PushPropertyState(GetPropertyState());
}

void PrParticleMeshes::PushEffectState(PrDynamicEffectState* state) {
    PrParticles::PushEffectState(state);
    if (PrParticleMeshesData* data = GetMeshesData())
        if (PrNode* container = data->GetContainerNode()) container->PushEffectState(GetEffectState());
}

void PrParticleMeshes::OnVisible(PrCamera* camera) {
    if (PrParticleMeshesData* data = GetMeshesData())
        if (PrNode* container = data->GetContainerNode()) container->Cull(camera);
}

void PrParticleMeshes::PurgeRendererData(PrRenderer* renderer) {
    PrParticles::PurgeRendererData(renderer);
    if (PrParticleMeshesData* data = GetMeshesData())
        if (PrNode* container = data->GetContainerNode()) container->PurgeRendererData(renderer);
}

PrObject* PrParticleMeshes::CreateClone(PrCloneContext& context) { return CloneAs<PrParticleMeshes>(context); }

void PrParticleMeshes::ListDebugStrings(PrDebugStrings& strings) const {
    PrParticles::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrParticleMeshes"));
}
