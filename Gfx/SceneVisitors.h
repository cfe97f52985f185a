#pragma once
// Small visitors over a model's scene graph and the depth-limited walk that
// drives them: fur stripping and collection, shadow discs, trails, skin
// re-partitioning, fog removal, alpha and material collection and a shape
// finder; plus the update-flag operation.
//
// Walk(object, visitor, depth): nothing for a null object; the visitor runs
// on the object and the walk descends only when it answers true and depth is
// not 0 (-1: unlimited; each level takes one off). A node's child slots are
// copied before its children are visited, so a visitor may attach or detach
// children; empty slots are skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class PrAVObject;
class PrAlphaProperty;
class PrFogProperty;
class PrMaterialProperty;
class PrObject;
class PrTimeController;
class PrTriShape;

namespace Gfx {

class CRenderer;

class CSceneVisitor {
public:
    virtual ~CSceneVisitor() = default;
    // True: descend into the object's children.
    virtual bool Visit(PrAVObject* object) = 0;
};

void Walk(PrAVObject* object, CSceneVisitor& visitor, int32_t depth = -1);

// Removes fur gravity and spring controllers; hides geometry drawn by the
// fur shaders ("FurFinShader", "FurMaterial", any case).
class CFurStripVisitor : public CSceneVisitor {
public:
    bool Visit(PrAVObject* object) override;
};

// Appends every fur gravity and spring controller, in list order.
class CFurCollectVisitor : public CSceneVisitor {
public:
    explicit CFurCollectVisitor(std::vector<PrTimeController*>& out) : m_kOut(out) {}
    bool Visit(PrAVObject* object) override;

private:
    std::vector<PrTimeController*>& m_kOut;
};

// Hides (or shows) every object named "ShadowDisc" (any case).
class CShadowDiscVisitor : public CSceneVisitor {
public:
    explicit CShadowDiscVisitor(bool hide) : m_bHide(hide) {}
    bool Visit(PrAVObject* object) override;

private:
    bool m_bHide;
};

// Re-partitions the skins of triangle geometry that has none built yet:
// 4 bones per partition without a renderer, for geometry without a shader
// when only shaded geometry counts, or for vertex shaders up to 1.0; 20
// below 2.0; 60 otherwise.
class CObjectPostLoadingOptimizeSkinning : public CSceneVisitor {
public:
    CObjectPostLoadingOptimizeSkinning(uint8_t bonesPerVertex = 4, bool onlyWithShader = true,
                                       bool builderFlag = false)
        : m_bBuilderFlag(builderFlag), m_ucBonesPerVertex(bonesPerVertex), m_bOnlyWithShader(onlyWithShader) {}
    bool Visit(PrAVObject* object) override;
    // The bones per partition used for a geometry of the renderer's
    // vertex-shader version (0: no renderer).
    uint32_t BonesFor(bool hasShader, uint32_t vertexShaderVersion, bool haveRenderer) const;
    // The vertex-shader version (a D3DVS_VERSION token) to decide with; 0: none.
    void SetVertexShaderVersion(uint32_t version, bool haveRenderer) {
        m_uiVertexShaderVersion = version;
        m_bHaveRenderer = haveRenderer;
    }

private:
    bool m_bBuilderFlag;
    uint8_t m_ucBonesPerVertex;
    bool m_bOnlyWithShader;
    uint32_t m_uiVertexShaderVersion = 0;
    bool m_bHaveRenderer = false;
};

// Gives objects named "nofog" (any case), and objects blending with both
// blend-mode fields 0, the shared fog-off property; their subtrees are skipped.
class CFogRemovalVisitor : public CSceneVisitor {
public:
    explicit CFogRemovalVisitor(PrFogProperty* fogOff) : m_pkFogOff(fogOff) {}
    bool Visit(PrAVObject* object) override;

private:
    PrFogProperty* m_pkFogOff;
};

// Appends every alpha property (the object when it is one, else its own).
class CAlphaCollectVisitor : public CSceneVisitor {
public:
    explicit CAlphaCollectVisitor(std::vector<PrAlphaProperty*>& out) : m_kOut(out) {}
    bool Visit(PrAVObject* object) override;

private:
    std::vector<PrAlphaProperty*>& m_kOut;
};

// Appends every material property (the object when it is one, else its own).
class CMaterialCollectVisitor : public CSceneVisitor {
public:
    explicit CMaterialCollectVisitor(std::vector<PrMaterialProperty*>& out) : m_kOut(out) {}
    bool Visit(PrAVObject* object) override;

private:
    std::vector<PrMaterialProperty*>& m_kOut;
};

// Runs Gfx::CreateTrails on each object with the renderer and the vector.
class CTrailVisitor : public CSceneVisitor {
public:
    CTrailVisitor(CRenderer* renderer, std::vector<PrTimeController*>& out) : m_pkRenderer(renderer), m_kOut(out) {}
    bool Visit(PrAVObject* object) override;

private:
    CRenderer* m_pkRenderer;
    std::vector<PrTimeController*>& m_kOut;
};

// Stops at the first triangle shape whose name equals the wanted one (any
// case; an empty wanted name takes any shape).
class CShapeFinderVisitor : public CSceneVisitor {
public:
    CShapeFinderVisitor(PrTriShape*& out, const std::string& name) : m_pkOut(out), m_strName(name) {}
    bool Visit(PrAVObject* object) override;

private:
    PrTriShape*& m_pkOut;
    const std::string& m_strName;
};

// flags 2: the subtree of root, depth first; flags 4: root and its
// ancestors. True when a shape was found.
bool FindTriShape(PrAVObject* root, PrTriShape*& out, const std::string& name, int32_t flags);
bool FindFirstTriShape(PrAVObject* root, PrTriShape*& out, int32_t flags);

// Marks the object for update: bits 1-3 of its flag word set, bit 4
// cleared; upward also marks its ancestors, downward its descendants up to
// maxDepth levels below.
void SetUpdateFlags(PrAVObject* object, int32_t maxDepth, bool upward, bool downward, int32_t depth);

} // namespace Gfx
