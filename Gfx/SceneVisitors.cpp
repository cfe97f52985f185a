#include "Gfx/SceneVisitors.h"

#include <strings.h>

#include "Gfx/D3DXEffectShader.h"
#include "Gfx/TrailController.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

namespace Gfx {

namespace {

bool SceneNameIs(const PrAVObject* object, const char* name) {
    return strcasecmp(object->GetName().c_str(), name) == 0;
}

bool IsFurController(const PrTimeController* controller) {
    return PrObject::IsKindOfRtti(&PrFurGravityController::ms_RTTI, controller) ||
           PrObject::IsKindOfRtti(&PrFurSpringController::ms_RTTI, controller);
}

// The node's children copied, empty slots included (as null).
std::vector<PrAVObject*> CopyChildSlots(PrNode* node) {
    std::vector<PrAVObject*> children(node->GetArrayCount());
    for (uint32_t i = 0; i < children.size(); ++i) children[i] = node->GetAt(i);
    return children;
}

} // namespace

void Walk(PrAVObject* object, CSceneVisitor& visitor, int32_t depth) {
    if (object == nullptr || !visitor.Visit(object) || depth == 0) return;
    auto* node = PrObject::CastTo<PrNode>(object);
    if (node == nullptr) return;
    // The visitor may change the node's children: walk a copy, each child
    // held while it is visited.
    for (PrAVObject* child : CopyChildSlots(node)) {
        if (child == nullptr) continue;
        PrPointer<PrAVObject> hold(child);
        Walk(child, visitor, depth - 1);
    }
}

bool CFurStripVisitor::Visit(PrAVObject* object) {
    for (PrTimeController* c = object->GetControllers(); c;) {
        PrTimeController* next = c->GetNext();
        if (IsFurController(c)) object->RemoveController(c);
        c = next;
    }
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        if (auto* shader = dynamic_cast<PrD3DXEffectShader*>(geometry->GetShader())) {
            const char* name = shader->GetName().c_str();
            if (strcasecmp(name, "FurFinShader") == 0 || strcasecmp(name, "FurMaterial") == 0)
                object->SetFlags(static_cast<uint16_t>(object->GetFlags() | 0x1));
        }
    }
    return true;
}

bool CFurCollectVisitor::Visit(PrAVObject* object) {
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext())
        if (IsFurController(c)) m_kOut.push_back(c);
    return true;
}

bool CShadowDiscVisitor::Visit(PrAVObject* object) {
    if (SceneNameIs(object, "ShadowDisc")) {
        const uint16_t flags = object->GetFlags();
        object->SetFlags(static_cast<uint16_t>(m_bHide ? flags | 0x1 : flags & ~0x1));
    }
    return true;
}

uint32_t CObjectPostLoadingOptimizeSkinning::BonesFor(bool hasShader, uint32_t vertexShaderVersion,
                                                      bool haveRenderer) const {
    if (!haveRenderer || (m_bOnlyWithShader && !hasShader)) return 4;
    // Compare major.minor of the version token.
    const uint32_t version = vertexShaderVersion & 0xFFFF;
    if (version <= 0x0100) return 4;
    if (version < 0x0200) return 20;
    return 60;
}

bool CObjectPostLoadingOptimizeSkinning::Visit(PrAVObject* object) {
    if (object == nullptr) return false;
    auto* geometry = PrObject::CastTo<PrTriBasedGeom>(object);
    if (geometry == nullptr) return true;
    PrSkinInstance* skin = geometry->GetSkinInstance();
    if (skin == nullptr || skin->GetSkinPartition() != nullptr) return true;
    auto* data = PrObject::CastTo<PrTriBasedGeomData>(geometry->GetModelData());
    if (data == nullptr || skin->GetSkinData() == nullptr) return true;
    const uint32_t bones = BonesFor(geometry->GetShader() != nullptr, m_uiVertexShaderVersion, m_bHaveRenderer);
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    if (partition->MakePartitions(data, skin->GetSkinData(), bones, m_ucBonesPerVertex, m_bBuilderFlag))
        skin->SetSkinPartition(partition);
    return true;
}

bool CFogRemovalVisitor::Visit(PrAVObject* object) {
    bool noFog = SceneNameIs(object, "nofog");
    if (!noFog) {
        auto* alpha = static_cast<PrAlphaProperty*>(object->GetPropertyOfType(PrProperty::ALPHA));
        noFog = alpha && alpha->GetAlphaBlending() && alpha->GetSrcBlendMode() == 0 && alpha->GetDestBlendMode() == 0;
    }
    if (!noFog) return true;
    if (PrProperty* fog = object->GetPropertyOfType(PrProperty::FOG)) object->DetachProperty(fog);
    if (m_pkFogOff) object->AttachProperty(m_pkFogOff);
    return false;
}

bool CAlphaCollectVisitor::Visit(PrAVObject* object) {
    if (auto* alpha = static_cast<PrAlphaProperty*>(object->GetPropertyOfType(PrProperty::ALPHA)))
        m_kOut.push_back(alpha);
    return true;
}

bool CMaterialCollectVisitor::Visit(PrAVObject* object) {
    if (auto* material = static_cast<PrMaterialProperty*>(object->GetPropertyOfType(PrProperty::MATERIAL)))
        m_kOut.push_back(material);
    return true;
}

bool CTrailVisitor::Visit(PrAVObject* object) {
    CreateTrails(object, m_pkRenderer, &m_kOut);
    return true;
}

bool CShapeFinderVisitor::Visit(PrAVObject* object) {
    if (m_pkOut) return false;
    if (auto* shape = PrObject::CastTo<PrTriShape>(object)) {
        if (m_strName.empty() || strcasecmp(m_strName.c_str(), shape->GetName().c_str()) == 0) {
            m_pkOut = shape;
            return false;
        }
    }
    return true;
}

bool FindTriShape(PrAVObject* root, PrTriShape*& out, const std::string& name, int32_t flags) {
    out = nullptr;
    CShapeFinderVisitor finder(out, name);
    if (flags & 2) Walk(root, finder, -1);
    if (flags & 4) {
        PrAVObject* object = root;
        if (object) finder.Visit(object);
        while (out == nullptr && PrObject::CastTo<PrNode>(object) != nullptr) {
            object = object->GetParent();
            if (object == nullptr) break;
            finder.Visit(object);
        }
    }
    return out != nullptr;
}

bool FindFirstTriShape(PrAVObject* root, PrTriShape*& out, int32_t flags) {
    static const std::string kAnyName;
    return FindTriShape(root, out, kAnyName, flags);
}

void SetUpdateFlags(PrAVObject* object, int32_t maxDepth, bool upward, bool downward, int32_t depth) {
    if (depth > maxDepth) return;
    if (downward) {
        if (auto* node = PrObject::CastTo<PrNode>(object)) {
            for (PrAVObject* child : CopyChildSlots(node))
                if (child) SetUpdateFlags(child, maxDepth, false, true, depth + 1);
        }
    }
    if (object == nullptr) return;
    if (upward) SetUpdateFlags(object->GetParent(), maxDepth, true, false, depth);
    object->SetFlags(static_cast<uint16_t>((object->GetFlags() & ~0x10) | 0x0E));
}

} // namespace Gfx
