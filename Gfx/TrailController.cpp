#include "Gfx/TrailController.h"

#include <algorithm>
#include <cfloat>

#include "Gfx/Renderer.h"
#include "Gfx/UserProperties.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

PrImplementRTTI(Gfx::CTrailController, PrTimeController);

namespace Gfx {

namespace {

// The vertex count must fit 16 bits: 2 x segments + 2 <= 65535.
constexpr uint16_t kTrailMaxSegments = 32766;

uint16_t TrailSegments(const CTrailParams& params) {
    return std::min<uint16_t>(std::max<uint16_t>(params.m_usNbQuads, 1), kTrailMaxSegments);
}

void TrailSetHidden(PrAVObject* object, bool hidden) {
    if (object) object->SetAppCulled(hidden);
}

} // namespace

CTrailController::CTrailController(const CTrailParams& params, CRenderer* renderer)
    : m_kParams(params), m_pRenderer(renderer) {
    m_kParams.m_usNbQuads = TrailSegments(params);
    m_usVertexCapacity = static_cast<uint16_t>(2 * m_kParams.m_usNbQuads + 2);
    m_fInterval = m_kParams.m_fLife / static_cast<float>(m_kParams.m_usNbQuads);
}

CTrailController::~CTrailController() {
    if (m_spRibbon) {
        if (m_pRenderer) m_pRenderer->DetachScene(m_spRibbon);
        if (PrNode* parent = m_spRibbon->GetParent()) parent->DetachChild(m_spRibbon);
        m_spRibbon = nullptr;
    }
    m_kSampleTimes.clear();
}

bool CTrailController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrTriShape>(target) != nullptr;
}

PrObject* CTrailController::CreateClone(PrCloneContext& context) {
    auto* clone = new CTrailController(m_kParams, m_pRenderer);
    CopyMembers(clone, context);
    clone->m_kEdgeA = m_kEdgeA;
    clone->m_kEdgeB = m_kEdgeB;
    clone->m_bEmitting = m_bEmitting;
    return clone;
}

void CTrailController::Start(float time) {
    m_fLastSampleTime = time;
    m_fLastTime = time;
    m_kParams.m_bActive = true;
    PrTimeController::Start(time);
}

void CTrailController::Stop() {
    PrTimeController::Stop();
    m_kParams.m_bActive = false;
}

const PrTransform& CTrailController::SourceWorld() const {
    static const PrTransform identity;
    auto* shape = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    return shape ? shape->GetWorldTransform() : identity;
}

PrTriShapeDynamicData* CTrailController::GetRibbonData() const {
    return m_spRibbon ? static_cast<PrTriShapeDynamicData*>(m_spRibbon->GetModelData()) : nullptr;
}

PrPoint3 CTrailController::Place(const PrPoint3& point, const PrTransform& transform) const {
    if (m_kParams.m_bNoRotation) return point + transform.m_Translate;
    return transform * point;
}

void CTrailController::SetTarget(PrObjectNET* target) {
    PrTimeController::SetTarget(target);
    auto* shape = PrObject::CastTo<PrTriShape>(static_cast<PrObject*>(target));
    if (!shape || m_spRibbon) return;
    PrTriShapeData* data = shape->GetShapeData();
    if (!data || !data->GetVertices()) return;

    // The longest edge over all triangles.
    float best = -3.4028235e38f;
    const PrPoint3* vertices = data->GetVertices();
    for (uint16_t i = 0; i < data->GetTriangleCount(); ++i) {
        uint16_t t[3];
        if (!data->GetTriangle(i, t[0], t[1], t[2])) continue;
        const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& pair : pairs) {
            const PrPoint3& p = vertices[t[pair[0]]];
            const PrPoint3& q = vertices[t[pair[1]]];
            const float length = (q - p).SqrLength();
            if (length > best) {
                best = length;
                if (q.z > p.z) {
                    m_kEdgeA = p;
                    m_kEdgeB = q;
                } else {
                    m_kEdgeA = q;
                    m_kEdgeB = p;
                }
            }
        }
    }

    const uint16_t segments = m_kParams.m_usNbQuads;
    const uint16_t vertexCount = m_usVertexCapacity;
    auto* positions = new PrPoint3[vertexCount];
    for (uint16_t i = 0; i + 1 < vertexCount; i += 2) {
        positions[i] = m_kEdgeA;
        positions[i + 1] = m_kEdgeB;
    }
    PrPoint2* textures = nullptr;
    auto* texturing = static_cast<PrTexturingProperty*>(shape->GetPropertyOfType(PrProperty::TEXTURING));
    if (texturing && texturing->GetBaseMap() && texturing->GetBaseMap()->GetTexture()) {
        textures = new PrPoint2[vertexCount];
        for (uint16_t pair = 0; pair <= segments; ++pair) {
            const float u = pair == segments ? 1.0f : static_cast<float>(pair) / static_cast<float>(segments);
            textures[2 * pair] = {u, 1.0f};
            textures[2 * pair + 1] = {u, 0.0f};
        }
    }
    const uint16_t triangles = static_cast<uint16_t>(2 * segments);
    auto* indices = new uint16_t[3u * triangles];
    for (uint32_t i = 0; i < segments; ++i) {
        uint16_t* tri = indices + 6 * i;
        const auto v = static_cast<uint16_t>(2 * i);
        tri[0] = v;
        tri[1] = static_cast<uint16_t>(v + 2);
        tri[2] = static_cast<uint16_t>(v + 1);
        tri[3] = static_cast<uint16_t>(v + 2);
        tri[4] = static_cast<uint16_t>(v + 1);
        tri[5] = static_cast<uint16_t>(v + 3);
    }
    auto* ribbonData = new PrTriShapeDynamicData(vertexCount, positions, nullptr, nullptr, textures,
                                                 textures ? 1 : 0, 0, triangles, indices, 2, 0);
    ribbonData->SetBound(PrBound{{0.0f, 0.0f, 0.0f}, RIBBON_RADIUS});
    m_spRibbon = new PrTriShape(ribbonData);
    m_spRibbon->SetName(shape->GetName() + " Trail");

    for (const PrPointer<PrProperty>& property : shape->GetProperties()) {
        if (!property || property->GetType() == PrProperty::STENCIL) continue;
        if (auto* copy = static_cast<PrProperty*>(property->CreateDeepCopy())) m_spRibbon->AttachProperty(copy);
    }
    PrStencilProperty* stencil = nullptr;
    if (PrProperty* base = PrProperty::GetDefault(PrProperty::STENCIL))
        stencil = static_cast<PrStencilProperty*>(base->CreateDeepCopy());
    if (!stencil) stencil = new PrStencilProperty;
    stencil->m_eDrawMode = PrStencilProperty::DRAW_BOTH;
    m_spRibbon->AttachProperty(stencil);
    for (uint32_t i = 0; i < shape->GetExtraDataSize(); ++i) {
        PrExtraData* extra = shape->GetExtraDataAt(i);
        if (!extra) continue;
        if (auto* copy = static_cast<PrExtraData*>(extra->CreateDeepCopy())) m_spRibbon->AddExtraData(copy);
    }

    m_pRibbonParent = m_pRenderer ? m_pRenderer->GetScene() : nullptr;
    if (m_pRibbonParent) m_pRibbonParent->AttachChild(m_spRibbon);
    m_spRibbon->UpdatePropertiesDownward();
    m_spRibbon->UpdateEffects();
    m_spRibbon->Update(0.0f, true);
    if (m_pRenderer) m_pRenderer->AttachScene(m_spRibbon);
    TrailSetHidden(m_spRibbon, true);
    m_kPrevious = shape->GetWorldTransform();
}

void CTrailController::RemoveFrontSegment() {
    if (m_usSegments == 0) return;
    PrTriShapeDynamicData* data = GetRibbonData();
    if (data) {
        PrPoint3* positions = data->GetVertices();
        // Pairs 1 .. segments (the head included) move one pair down.
        for (uint16_t pair = 0; pair < m_usSegments; ++pair) {
            positions[2 * pair] = positions[2 * pair + 2];
            positions[2 * pair + 1] = positions[2 * pair + 3];
        }
    }
    --m_usSegments;
    if (!m_kSampleTimes.empty()) m_kSampleTimes.pop_front();
}

void CTrailController::AddSegment(const PrTransform& previous, const PrTransform& current, float time, float s) {
    if (2 * m_usSegments + 1 >= m_usVertexCapacity) return;
    PrTriShapeDynamicData* data = GetRibbonData();
    if (!data) return;
    const PrPoint3 a = Place(m_kEdgeA, previous) * (1.0f - s) + Place(m_kEdgeA, current) * s;
    const PrPoint3 b = Place(m_kEdgeB, previous) * (1.0f - s) + Place(m_kEdgeB, current) * s;
    data->GetVertices()[2 * m_usSegments] = a;
    data->GetVertices()[2 * m_usSegments + 1] = b;
    ++m_usSegments;
    m_kSampleTimes.push_back(time);
}

void CTrailController::UpdateHead(const PrTransform& transform) {
    if (2 * m_usSegments + 1 >= m_usVertexCapacity) return;
    PrTriShapeDynamicData* data = GetRibbonData();
    if (!data) return;
    data->GetVertices()[2 * m_usSegments] = Place(m_kEdgeA, transform);
    data->GetVertices()[2 * m_usSegments + 1] = Place(m_kEdgeB, transform);
    if (PrPoint2* uv = data->GetTextures()) {
        for (uint16_t pair = 0; pair < m_usSegments; ++pair) {
            const float u = static_cast<float>(pair) / static_cast<float>(m_usSegments);
            uv[2 * pair].x = u;
            uv[2 * pair + 1].x = u;
        }
        uv[2 * m_usSegments].x = 1.0f;
        uv[2 * m_usSegments + 1].x = 1.0f;
    }
    data->SetActiveTriangleCount(static_cast<uint16_t>(2 * m_usSegments));
    data->SetActiveVertexCount(static_cast<uint16_t>(2 * m_usSegments + 2));
    data->MarkAsChanged(PrGeometryData::VERTEX_MASK | PrGeometryData::TEXTURE_MASK);
    PrBound bound = data->GetBound();
    bound.m_kCenter = transform.m_Translate;
    data->SetBound(bound);
    TrailSetHidden(m_spRibbon, m_usSegments == 0);
    m_spRibbon->UpdateWorldBound();
}

void CTrailController::Update(float time) {
    const float life = m_kParams.m_fLife;
    const float interval = m_fInterval;
    const int segmentsMax = m_kParams.m_usNbQuads;
    const bool active = m_kParams.m_bActive;

    if (active && !(time < m_fLastTime)) {
        while (m_usSegments > 0 && !m_kSampleTimes.empty() && m_kSampleTimes.front() + life < time)
            RemoveFrontSegment();
    } else {
        while (m_usSegments > 0) RemoveFrontSegment();
        m_kSampleTimes.clear();
    }
    TrailSetHidden(m_spRibbon, !active);
    const PrTransform& world = SourceWorld();
    if (!active) {
        m_fLastSampleTime = time;
        m_kPrevious = world;
        m_fLastTime = time;
        return;
    }
    const int n = static_cast<int>((time - m_fLastSampleTime) / interval);
    if (m_usSegments + n > segmentsMax)
        m_fLastSampleTime = time - interval * static_cast<float>(segmentsMax - m_usSegments - 1);
    if (!(time > m_fLastSampleTime)) {
        m_fLastTime = time;
        return;
    }
    if (time > m_fLastSampleTime + interval) {
        const float first = m_fLastSampleTime;
        float s = 0.0f;
        int passes = 0;
        do {
            if (m_bEmitting) AddSegment(m_kPrevious, world, m_fLastSampleTime, s);
            m_fLastSampleTime += interval;
            s += interval / (time - first);
            if (++passes >= MAX_PASSES) {
                m_fLastSampleTime = time;
                break;
            }
        } while (m_fLastSampleTime + interval < time);
        m_kPrevious = world;
    }
    UpdateHead(world);
    if (m_spRibbon) m_spRibbon->Update(time, true);
    m_fLastTime = time;
}

namespace {

void TrailCollectShapes(PrAVObject* object, std::vector<PrTriShape*>& out) {
    if (!object) return;
    if (auto* shape = PrObject::CastTo<PrTriShape>(object)) out.push_back(shape);
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) TrailCollectShapes(node->GetAt(i), out);
}

} // namespace

void CreateTrails(PrAVObject* node, CRenderer* renderer, std::vector<PrTimeController*>* list) {
    if (!node) return;
    auto* text = PrObject::CastTo<PrStringExtraData>(node->GetExtraData("UserPropBuffer"));
    if (!text || text->GetValue().find("Trail") == std::string::npos) return;
    std::vector<PrTriShape*> shapes;
    TrailCollectShapes(node, shapes);
    for (PrTriShape* shape : shapes) {
        CTrailParams params;
        ReadTrailParameters(params, text);
        CTrailController* controller = CreateTrailController(shape, params, renderer);
        if (controller && list) list->push_back(controller);
    }
}

CTrailController* CreateTrailController(PrTriShape* shape, const CTrailParams& params, CRenderer* renderer) {
    if (!shape || !renderer) return nullptr;
    if (shape->FindControllerOfRtti(&CTrailController::ms_RTTI)) return nullptr;
    TrailSetHidden(shape, true);
    auto* controller = new CTrailController(params, renderer);
    controller->SetTarget(shape);
    return controller;
}

} // namespace Gfx
