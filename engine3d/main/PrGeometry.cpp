#include "engine3d/main/PrGeometry.h"

#include "engine3d/main/PrAccumulator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <numeric>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTimeController.h"

PrImplementRTTI(PrGeometryData, PrObject);
PrImplementRTTI(PrGeometry, PrAVObject);

namespace {

std::mutex g_kIDLock;
uint16_t g_usNextID = 1;

uint16_t NextDataID() {
    std::lock_guard<std::mutex> lock(g_kIDLock);
    return g_usNextID++;
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry data

PrGeometryData::PrGeometryData() : m_usID(NextDataID()) {}

PrGeometryData::PrGeometryData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                               PrPoint2* textures, uint16_t textureSets, uint16_t normalBinormalTangent)
    : m_usID(NextDataID()) {
    ReplaceData(vertices, positions, normals, colors, textures, textureSets, normalBinormalTangent);
}

PrGeometryData::~PrGeometryData() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeGeometryData(this);
    ReleaseArrays();
}

void PrGeometryData::ReleaseArrays() {
    if (m_spGroup)
        for (int i = std::popcount(m_uiCarved); i > 0; --i) m_spGroup->ReleaseCarve();
    m_uiCarved = 0;
    m_pkVertex.reset();
    m_pkNormal.reset();
    m_pkColor.reset();
    m_pkTexture.reset();
}

template <class T>
void PrGeometryData::ReplaceArray(std::unique_ptr<T[]>& holder, T* array, uint32_t carvedBit) {
    if (holder.get() == array) return;
    if ((m_uiCarved & carvedBit) && m_spGroup) m_spGroup->ReleaseCarve();
    m_uiCarved &= ~carvedBit;
    holder.reset(array);
}
template void PrGeometryData::ReplaceArray(std::unique_ptr<uint16_t[]>&, uint16_t*, uint32_t);

template <class T>
bool PrGeometryData::ReadArray(PrStream& stream, std::unique_ptr<T[]>& holder, uint64_t count, uint32_t carvedBit) {
    if (!stream.CheckBytes(count, sizeof(T)) || !CarveFromGroup(stream, sizeof(T) * count)) return false;
    if (m_spGroup) m_uiCarved |= carvedBit;
    holder.reset(new T[count]);
    return stream.ReadArray(holder.get(), count);
}
template bool PrGeometryData::ReadArray(PrStream&, std::unique_ptr<uint16_t[]>&, uint64_t, uint32_t);

void PrGeometryData::ReplaceData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                                 PrPoint2* textures, uint16_t textureSets, uint16_t normalBinormalTangent) {
    ReplaceArray(m_pkVertex, positions, CARVED_VERTEX);
    ReplaceArray(m_pkNormal, normals, CARVED_NORMAL);
    ReplaceArray(m_pkColor, colors, CARVED_COLOR);
    ReplaceArray(m_pkTexture, textures, CARVED_TEXTURE);
    m_usVertices = vertices;
    m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & 0x0FC0) | (textureSets & TEXTURE_SET_MASK) |
                                          (normalBinormalTangent & NBT_MASK));
    if (vertices && positions) m_kBound.ComputeFromPoints(vertices, positions);
}

void PrGeometryData::ReleaseVertexArrays() {
    ReplaceData(0, nullptr, nullptr, nullptr, nullptr, GetTextureSets(), GetNormalBinormalTangent());
}

void PrGeometryData::CreateNormals(bool clear) {
    if (!m_pkNormal) m_pkNormal.reset(new PrPoint3[GetNormalCount()]);
    if (clear) std::fill(m_pkNormal.get(), m_pkNormal.get() + GetNormalCount(), PrPoint3::ZERO);
}

PrPoint2* PrGeometryData::GetTextureSet(uint16_t set) const {
    if (!m_pkTexture || set >= GetTextureSets()) return nullptr;
    return m_pkTexture.get() + static_cast<size_t>(set) * m_usVertices;
}

int PrGeometryData::CompareVertices(uint16_t a, uint16_t b, uint32_t mask) const {
    auto cmp = [](float x, float y) { return x < y ? -1 : x > y ? 1 : 0; };
    int r = 0;
    if ((mask & 1) && m_pkVertex) {
        const PrPoint3 &p = m_pkVertex[a], &q = m_pkVertex[b];
        if ((r = cmp(p.x, q.x)) || (r = cmp(p.y, q.y)) || (r = cmp(p.z, q.z))) return r;
    }
    if ((mask & 2) && m_pkNormal) {
        const PrPoint3 &p = m_pkNormal[a], &q = m_pkNormal[b];
        if ((r = cmp(p.x, q.x)) || (r = cmp(p.y, q.y)) || (r = cmp(p.z, q.z))) return r;
    }
    if ((mask & 4) && m_pkColor) {
        const PrColorA &p = m_pkColor[a], &q = m_pkColor[b];
        if ((r = cmp(p.r, q.r)) || (r = cmp(p.g, q.g)) || (r = cmp(p.b, q.b)) || (r = cmp(p.a, q.a))) return r;
    }
    if ((mask & 8) && m_pkTexture) {
        for (uint16_t s = 0; s < GetTextureSets(); ++s) {
            const PrPoint2* set = GetTextureSet(s);
            if ((r = cmp(set[a].x, set[b].x)) || (r = cmp(set[a].y, set[b].y))) return r;
        }
    }
    return 0;
}

void PrGeometryData::SortVertexIndices(std::unique_ptr<uint16_t[]>& order, std::unique_ptr<uint16_t[]>& rank,
                                       uint32_t mask) const {
    order.reset(new uint16_t[m_usVertices]);
    rank.reset(new uint16_t[m_usVertices]);
    std::iota(order.get(), order.get() + m_usVertices, static_cast<uint16_t>(0));
    std::stable_sort(order.get(), order.get() + m_usVertices,
                     [&](uint16_t a, uint16_t b) { return CompareVertices(a, b, mask) < 0; });
    for (uint16_t i = 0; i < m_usVertices; ++i) rank[order[i]] = i;
}

uint32_t PrGeometryData::GetGroupBlockSize() const {
    uint32_t size = 0;
    if (m_pkVertex) size += 12u * m_usVertices;
    if (m_pkNormal) size += 12u * GetNormalCount();
    if (m_pkColor) size += 16u * m_usVertices;
    if (m_pkTexture) size += 8u * m_usVertices * GetTextureSets();
    return size;
}

bool PrGeometryData::CarveFromGroup(PrStream& stream, uint64_t bytes) {
    if (!m_spGroup) return true;
    if (!m_spGroup->Carve(bytes)) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Object group too small for its arrays.");
        return false;
    }
    return true;
}

bool PrGeometryData::CheckIndices(PrStream& stream, const uint16_t* indices, uint64_t count) const {
    for (uint64_t i = 0; i < count; ++i) {
        if (indices[i] >= m_usVertices) {
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Vertex index out of range.");
            return false;
        }
    }
    return true;
}

PrObject* PrGeometryData::CreateClone(PrCloneContext& context) {
    context.SetClone(this, this);
    return this;
}

void PrGeometryData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(10, 1, 0, 114)) {
        uint32_t group = 0;
        stream.ReadValue(group);
        SetObjectGroup(stream.GetGroupFromIndex(group));
    }
    stream.ReadValue(m_usVertices);
    if (v >= PR_VERSION(10, 0, 1, 16)) {
        stream.ReadValue(m_ucKeepFlags);
        stream.ReadValue(m_ucCompressFlags);
    }
    auto readHas = [&](bool& has) {
        if (v >= PR_VERSION(4, 1, 0, 0))
            stream.ReadBool(has);
        else
            stream.ReadBool32(has);
    };
    const uint32_t n = m_usVertices;
    bool has = false;
    readHas(has);
    if (has && !ReadArray(stream, m_pkVertex, n, CARVED_VERTEX)) return;
    if (v >= PR_VERSION(10, 0, 0, 2)) stream.ReadValue(m_usDataFlags);
    readHas(has);
    if (has && !ReadArray(stream, m_pkNormal, GetNormalCount(), CARVED_NORMAL)) return;
    stream.ReadPoint3(m_kBound.m_kCenter);
    stream.ReadValue(m_kBound.m_fRadius);
    readHas(has);
    if (has && !ReadArray(stream, m_pkColor, n, CARVED_COLOR)) return;
    if (v < PR_VERSION(5, 0, 0, 10)) {
        uint16_t sets = 0;
        stream.ReadValue(sets);
        m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | (sets & TEXTURE_SET_MASK));
    } else if (v < PR_VERSION(10, 0, 0, 2)) {
        stream.ReadValue(m_usDataFlags);
        // These files give the flags after the normals, which were read as one
        // per vertex: the array holds no binormals or tangents.
        if (m_pkNormal) m_usDataFlags &= static_cast<uint16_t>(~NBT_MASK);
    }
    if (v < PR_VERSION(4, 1, 0, 0)) {
        uint32_t dropped = 0;
        stream.ReadValue(dropped);
    }
    if (GetTextureSets() && !ReadArray(stream, m_pkTexture, static_cast<uint64_t>(n) * GetTextureSets(), CARVED_TEXTURE))
        return;
    if (v >= PR_VERSION(5, 0, 0, 10)) stream.ReadValue(m_usDirtyFlags);
}

void PrGeometryData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    if (!m_pkTexture) m_usDataFlags &= static_cast<uint16_t>(~TEXTURE_SET_MASK);
    stream.WriteValue(stream.GetGroupIndex(m_spGroup));
    stream.WriteValue(m_usVertices);
    stream.WriteValue(m_ucKeepFlags);
    stream.WriteValue(m_ucCompressFlags);
    stream.WriteBool(m_pkVertex != nullptr);
    if (m_pkVertex) stream.Write(m_pkVertex.get(), 12u * m_usVertices);
    stream.WriteValue(m_usDataFlags);
    stream.WriteBool(m_pkNormal != nullptr);
    if (m_pkNormal) stream.Write(m_pkNormal.get(), 12u * GetNormalCount());
    stream.WritePoint3(m_kBound.m_kCenter);
    stream.WriteValue(m_kBound.m_fRadius);
    stream.WriteBool(m_pkColor != nullptr);
    if (m_pkColor) stream.Write(m_pkColor.get(), 16u * m_usVertices);
    if (m_pkTexture) stream.Write(m_pkTexture.get(), 8u * m_usVertices * GetTextureSets());
    stream.WriteValue(static_cast<uint16_t>(m_usDirtyFlags & CONSISTENCY_MASK));
}

bool PrGeometryData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrGeometryData>(other);
    if (!o || m_usVertices != o->m_usVertices || m_ucKeepFlags != o->m_ucKeepFlags ||
        m_ucCompressFlags != o->m_ucCompressFlags)
        return false;
    const uint32_t n = m_usVertices;
    if (!SameArray(m_pkVertex.get(), o->m_pkVertex.get(), n)) return false;
    if (GetNormalBinormalTangent() != o->GetNormalBinormalTangent() ||
        !SameArray(m_pkNormal.get(), o->m_pkNormal.get(), GetNormalCount()))
        return false;
    if (!(m_kBound == o->m_kBound)) return false;
    if (!SameArray(m_pkColor.get(), o->m_pkColor.get(), n)) return false;
    if ((m_pkTexture == nullptr) != (o->m_pkTexture == nullptr)) return false;
    if (m_pkTexture && (GetTextureSets() != o->GetTextureSets() ||
                        !SameArray(m_pkTexture.get(), o->m_pkTexture.get(), static_cast<uint64_t>(n) * GetTextureSets())))
        return false;
    return true;
}

void PrGeometryData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrGeometryData"));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usVertices", m_usVertices));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkVertex", static_cast<const void*>(m_pkVertex.get())));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkNormal", static_cast<const void*>(m_pkNormal.get())));
    strings.push_back(PrDebugFormat("%s = %d", "NormalBinormalTangent", GetNormalBinormalTangent()));
    strings.push_back(PrDebugBound("m_kBound", m_kBound));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkColor", static_cast<const void*>(m_pkColor.get())));
    strings.push_back(PrDebugFormat("%s = %hu", "Num Texture Sets", GetTextureSets()));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkTexture", static_cast<const void*>(m_pkTexture.get())));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usDirtyFlags", m_usDirtyFlags));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucKeepFlags", m_ucKeepFlags));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucCompressFlags", m_ucCompressFlags));
}

// ---------------------------------------------------------------------------
// Geometry

PrGeometry::PrGeometry() = default;

PrGeometry::PrGeometry(PrGeometryData* data) : m_spModelData(data) {}

PrGeometry::~PrGeometry() {
    PrShaderFactory::DetachShader(this);
    m_spModelData = nullptr;
}

PrDynamicEffectState* PrGeometry::GetEffectState() const {
    return static_cast<PrDynamicEffectState*>(m_spEffectState.Get());
}

void PrGeometry::SetEffectState(PrDynamicEffectState* state) { m_spEffectState = state; }

void PrGeometry::SetSkinInstance(PrSkinInstance* skin) { m_spSkinInstance = skin; }

void PrGeometry::SetModelData(PrGeometryData* data) {
    if (!data || !data->IsKindOf(GetModelDataRTTI())) return;
    if (m_spCollisionObject) m_spCollisionObject->ModelDataWillChange();
    m_spModelData = data;
    if (m_spCollisionObject) m_spCollisionObject->ModelDataChanged();
}

PrGeometryData* PrGeometry::SetConsistency(bool hardwareSkinning) {
    if (!m_spModelData) return nullptr;
    uint16_t c = PrGeometryData::STATIC;
    for (PrTimeController* ctl = GetControllers(); ctl; ctl = ctl->GetNext())
        if (ctl->ChangesVertexData()) c = PrGeometryData::VOLATILE;
    if (m_spSkinInstance) {
        const bool partitioned = m_spSkinInstance->GetSkinPartition() != nullptr;
        PrRenderer* renderer = PrRenderer::GetRenderer();
        const bool deviceSkins = renderer && (renderer->GetFlags() & PR_CAPS_HARDWARESKINNING);
        if (!partitioned || (!hardwareSkinning && !deviceSkins)) c = PrGeometryData::VOLATILE;
    }
    m_spModelData->SetConsistency(c);
    return m_spModelData;
}

void PrGeometry::CalculateNormals() {
    if (m_spModelData) m_spModelData->CalculateNormals();
}

void PrGeometry::PushLightsOnly(PrDynamicEffectState* state) {
    if (state && state->HasTextureEffects()) {
        auto* lights = new PrDynamicEffectState;
        for (PrDynamicEffect* light : state->GetLights()) lights->AddEffect(light);
        state = lights;
    }
    PrGeometry::PushEffectState(state);
}

void PrGeometry::RenderImmediate(PrRenderer* renderer) {
    if (!renderer) return;
    renderer->SetCurrentStates(m_spPropertyState, GetEffectState());
    for (PrTimeController* c = GetControllers(); c; c = c->GetNext()) c->BeforeDisplay();
    renderer->SetActivePlaneMask(m_uiPlaneMask);
    DrawPrimitive(renderer);
}

void PrGeometry::ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) {
    if (!m_spModelData) return;
    PrMatrix3 m = rotation;
    PrPoint3 u = translation;
    if (onLeft) {
        // A zero scale cannot carry the change into the vertices' space.
        if (m_kLocal.m_fScale == 0.0f) return;
        const PrMatrix3& l = m_kLocal.m_Rotate;
        const PrPoint3& t = m_kLocal.m_Translate;
        m = l.TransposeTimes(rotation * l);
        u = l.TransposeTimesPoint(rotation * t + translation - t) * (1.0f / m_kLocal.m_fScale);
    }
    PrGeometryData& data = *m_spModelData;
    const uint16_t n = data.GetVertexCount();
    if (PrPoint3* vertices = data.GetVertices()) {
        for (uint16_t i = 0; i < n; ++i) vertices[i] = m * vertices[i] + u;
        PrBound bound;
        bound.ComputeFromPoints(n, vertices);
        data.SetBound(bound);
    }
    if (PrPoint3* normals = data.GetNormals()) {
        PrMatrix3 inverse;
        m.Inverse(inverse);
        const PrMatrix3 normalMatrix = inverse.Transpose();
        for (uint16_t i = 0; i < n; ++i) normals[i] = normalMatrix * normals[i];
    }
    data.MarkAsChanged(PrGeometryData::VERTEX_MASK | PrGeometryData::NORMAL_MASK);
}

void PrGeometry::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) {
    PrAVObject::SetSelectiveUpdateFlags(selectiveUpdate, selectiveUpdateTransforms, rigid);
    if (m_spSkinInstance) {
        SetFlag(SELECTIVE_UPDATE_MASK | SELECTIVE_XFORMS_MASK, true);
        selectiveUpdate = true;
        rigid = false;
    }
}

void PrGeometry::PushPropertyState(PrPropertyState* state) { m_spPropertyState = CombineProperties(state, true); }

void PrGeometry::PushEffectState(PrDynamicEffectState* state) { m_spEffectState = state; }

void PrGeometry::UpdateWorldBound() {
    if (!m_spModelData) return;
    m_kWorldBound.Update(m_spModelData->GetBound(), m_kWorld);
    if (std::isnan(m_kWorldBound.m_fRadius)) m_kWorldBound = PrBound();
}

void PrGeometry::OnVisible(PrCamera* camera) {
    m_uiPlaneMask = camera->GetActivePlaneMask();
    // Culled by a culling process: collected instead of drawn.
    if (PrCullingProcess* process = camera->GetCullingProcess()) {
        process->AppendToVisibleSet(this);
        return;
    }
    PrRenderer* renderer = camera->GetRenderer();
    // The renderer's sorter may take the geometry to draw it later, sorted.
    if (renderer)
        if (PrAccumulator* sorter = renderer->GetSorter(); sorter && sorter->GetCamera() && sorter->Collect(this)) return;
    RenderImmediate(renderer);
}

void PrGeometry::PurgeRendererData(PrRenderer* renderer) {
    PrAVObject::PurgeRendererData(renderer);
    if (!renderer) return;
    if (m_spModelData) renderer->PurgeGeometryData(m_spModelData);
    if (m_spSkinInstance) {
        renderer->ReleaseSkinInstanceData(m_spSkinInstance);
        renderer->PurgeSkinPartitions(m_spSkinInstance->GetSkinPartition());
    }
}

void PrGeometry::LoadBinary(PrStream& stream) {
    PrAVObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    stream.ReadLinkID();
    stream.ReadLinkID();
    if (v >= PR_VERSION(5, 0, 0, 21)) {
        bool hasShader = false;
        stream.ReadBool(hasShader);
        if (hasShader) {
            std::string name;
            uint32_t implementation = 0;
            stream.ReadString(name);
            stream.ReadValue(implementation);
            m_spShader = new PrShader(name, implementation);
        }
    }
    if (v >= PR_VERSION(10, 0, 1, 8) && stream.GetUserVersion() != 0) stream.ReadValue(m_ucPriority);
}

void PrGeometry::LinkObject(PrStream& stream) {
    PrAVObject::LinkObject(stream);
    PrObject* data = stream.GetNextLink();
    if (data && !data->IsKindOf(GetModelDataRTTI())) {
        stream.SetLoadError(PrStream::ERR_BAD_LINK,
                            std::string(GetClassName()) + ": model data of class " + data->GetClassName() + ".");
        return;
    }
    m_spModelData = static_cast<PrGeometryData*>(data);
    m_spSkinInstance = stream.GetNextLinkAs<PrSkinInstance>();
}

void PrGeometry::AfterLink(PrStream& stream) {
    PrAVObject::AfterLink(stream);
    if (m_spShader) PrShaderFactory::AttachShader(this, m_spShader->GetName(), m_spShader->GetImplementation());
}

bool PrGeometry::RegisterStreamables(PrStream& stream) {
    if (!PrAVObject::RegisterStreamables(stream)) return false;
    if (m_spModelData) m_spModelData->RegisterStreamables(stream);
    if (m_spSkinInstance) m_spSkinInstance->RegisterStreamables(stream);
    return true;
}

void PrGeometry::StoreBinary(PrStream& stream) {
    PrAVObject::StoreBinary(stream);
    stream.WriteLinkReference(m_spModelData);
    stream.WriteLinkReference(m_spSkinInstance);
    const bool hasShader = m_spShader && m_spShader->HasName();
    stream.WriteBool(hasShader);
    if (hasShader) {
        stream.WriteString(m_spShader->GetName());
        stream.WriteValue(m_spShader->GetImplementation());
    }
    stream.WriteValue(m_ucPriority);
}

bool PrGeometry::MatchesObject(const PrObject* other) const {
    if (!PrAVObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrGeometry>(other);
    if (!o) return false;
    if ((m_spSkinInstance == nullptr) != (o->m_spSkinInstance == nullptr)) return false;
    if (m_spSkinInstance && !m_spSkinInstance->MatchesObject(o->m_spSkinInstance)) return false;
    if (!m_spModelData || !o->m_spModelData) return !m_spModelData && !o->m_spModelData;
    return m_spModelData->MatchesObject(o->m_spModelData);
}

void PrGeometry::ListDebugStrings(PrDebugStrings& strings) const {
    PrAVObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrGeometry"));
    strings.push_back(PrDebugFormat("%s = %u", "Priority", m_ucPriority));
}

void PrGeometry::CopyMembers(PrGeometry* clone, PrCloneContext& context) {
    PrAVObject::CopyMembers(clone, context);
    clone->m_spModelData = m_spModelData;
    clone->m_uiRenderMask = m_uiRenderMask;
    clone->m_uiRenderMask2 = m_uiRenderMask2;
    clone->m_ucShadowReceiver = m_ucShadowReceiver;
    clone->m_ucPriority = m_ucPriority;
    clone->m_ucNoSort = m_ucNoSort;
    clone->m_ucBuiltFromData = m_ucBuiltFromData;
    clone->m_uiPlaneMask = m_uiPlaneMask;
}

void PrGeometry::FixUpClone(PrCloneContext& context) {
    PrAVObject::FixUpClone(context);
    auto* clone = static_cast<PrGeometry*>(context.FindClone(this));
    if (!clone) return;
    if (m_spSkinInstance) {
        if (PrObject* copy = context.FindClone(m_spSkinInstance)) {
            clone->m_spSkinInstance = static_cast<PrSkinInstance*>(copy);
        } else {
            clone->m_spSkinInstance = static_cast<PrSkinInstance*>(m_spSkinInstance->CreateClone(context));
            m_spSkinInstance->FixUpClone(context);
        }
    }
    if (m_spShader) {
        if (m_spShader->GetRTTI() == &PrShader::ms_RTTI || !PrShaderFactory::GetInstance())
            clone->m_spShader = new PrShader(m_spShader->GetName(), m_spShader->GetImplementation());
        else
            PrShaderFactory::AttachShader(clone, m_spShader->GetName(), m_spShader->GetImplementation());
    }
}
