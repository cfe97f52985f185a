// Every class registered with the model-file stream survives a save and load
// (the loaded object matches, and saving it again gives the same bytes) and a
// deep copy (the copy matches and saves the same bytes). One table row per
// registered class name, with a populated instance inside a small graph; the
// default instance of each class, a few edge instances, the sample scenes and
// the old class names go through the same checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "EngineTestUtil.h"
#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrBltSource.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrSwitchNode.h"

using namespace EngineTest;

namespace {

// The graph to save (top) and the object of the class under test inside it.
struct Built {
    PrPointer<PrObject> top;
    PrObject* subject = nullptr;
    // Cloned first, in the same clone context as the top (for tops that only
    // name objects they do not own).
    PrObject* cloneFirst = nullptr;
};

// How the subject copies.
enum class Copy {
    Alone,    // a copy of the subject alone matches it
    InGraph,  // only its copy made with the graph matches (see the case)
    Shared,   // a copy is the object itself (see the case)
};

struct ClassCase {
    const char* name;
    std::function<Built()> make;
    Copy copy = Copy::Alone;
    // The obsolete vertex-weight extra data is never written.
    bool written = true;
};

// A node holding the object as its only child.
Built UnderRoot(PrAVObject* object) {
    auto* root = new PrNode;
    root->SetName("Root");
    root->AttachChild(object);
    return {root, object};
}

// Non-default stream flags and bound for geometry data.
template <class T>
T* Flagged(T* geometry) {
    PrGeometryData* data = geometry->GetModelData();
    data->SetKeepFlags(3);
    data->SetCompressFlags(2);
    data->SetBound(PrBound{{0.5f, 0.25f, 0}, 3});
    return geometry;
}

// Gives a scene object a name, a non-default transform, extra data, a
// controller and a property.
template <class T>
T* Dress(T* object, const char* name) {
    object->SetName(name);
    object->SetTranslate(PrPoint3(1, -2, 3.5f));
    PrMatrix3 rotation;
    rotation.MakeZRotation(0.5f);
    object->SetRotate(rotation);
    object->SetScale(2.0f);
    object->SetAppCulled(true);
    object->AddExtraData("note", new PrStringExtraData("dressed"));
    auto* controller = new PrTestController;
    controller->SetFrequency(3.0f);
    controller->SetTarget(object);
    auto* material = new PrMaterialProperty;
    material->SetAlpha(0.25f);
    object->AttachProperty(material);
    return object;
}

Built UnderShape(PrProperty* property) {
    auto* quad = MakeQuad("Holder");
    quad->AttachProperty(property);
    return {UnderRoot(quad).top, property};
}

Built WithExtra(PrExtraData* extra) {
    auto* node = new PrNode;
    node->SetName("Holder");
    node->AddExtraData("item", extra);
    return {node, extra};
}

PrSkinInstance* MakeSkin(PrNode* root, PrTriShape* skinned) { return AttachSampleSkin(root, skinned, PrPoint3(0, 1, 0)); }

Built SkinGraph(int part) {
    auto* root = new PrNode;
    root->SetName("Root");
    PrSkinInstance* instance = MakeSkin(root, MakeQuad("Skinned"));
    PrObject* subject = part == 0 ? static_cast<PrObject*>(instance)
                        : part == 1 ? static_cast<PrObject*>(instance->GetSkinData())
                                    : static_cast<PrObject*>(instance->GetSkinPartition());
    return {root, subject};
}

PrParticles* MakePoints(bool rotating) {
    auto* data = rotating ? static_cast<PrParticlesData*>(PrParticlesData::CreateRotatingObject()) : new PrParticlesData;
    data->ReplaceData(3, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), nullptr,
                      Array<PrColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), nullptr, 0, 0);
    data->SetRadii(Array<float>({1, 2, 3}));
    data->SetSizes(Array<float>({0.5f, 1, 1.5f}));
    data->SetRotations(Array<PrQuaternion>({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}));
    data->SetActiveVertexCount(2);
    return Dress(new PrParticles(data), "Points");
}

// A LOD node with two ranges over a near and a far quad.
PrLODNode* MakeRangeLOD(PrRangeLODData*& ranges) {
    auto* lod = new PrLODNode;
    ranges = new PrRangeLODData;
    ranges->SetCenter(PrPoint3(0, 1, 0));
    ranges->SetRanges({{0, 10}, {10, 50}});
    lod->SetLODData(ranges);
    lod->AttachChild(MakeQuad("Near"));
    lod->AttachChild(MakeQuad("Far"));
    return lod;
}

PrParticleMeshes* MakeMeshes() { return Dress(new PrParticleMeshes(MakeSampleMeshData()), "Meshes"); }

PrTexturingProperty* MakeTexturing() {
    auto* texturing = new PrTexturingProperty;
    texturing->SetApplyMode(1);
    texturing->SetBaseTexture(PrSourceTexture::CreateFromPixelData(MakePixelData(true)));
    auto* bump = new PrTexturingProperty::BumpMap;
    bump->SetTexture(PrSourceTexture::CreateFromFile("Textures\\Grass.dds"));
    bump->m_fLumaScale = 2.0f;
    auto transform = std::make_unique<PrTexturingProperty::MapTransform>();
    transform->m_fRotate = 0.5f;
    bump->SetTransform(std::move(transform));
    bump->m_fLumaOffset = 0.125f;
    bump->m_fBumpMat01 = -0.25f;
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, bump);
    // Every other slot, each with its own values; the dark slot stays empty.
    PrTexture* shared = PrSourceTexture::CreateFromFile("Textures\\Shared.tga");
    for (uint32_t slot : std::initializer_list<uint32_t>{PrTexturingProperty::DETAIL_INDEX, PrTexturingProperty::GLOSS_INDEX,
                          PrTexturingProperty::GLOW_INDEX, PrTexturingProperty::DECAL_BASE,
                          PrTexturingProperty::DECAL_BASE + 1}) {
        auto* map = new PrTexturingProperty::Map;
        map->SetTexture(shared);
        map->m_eClamp = static_cast<int32_t>(slot % 4);
        map->m_eFilter = static_cast<int32_t>(slot % 6);
        map->m_uiTexCoord = slot;
        map->m_sL = static_cast<int16_t>(slot);
        map->m_sK = static_cast<int16_t>(-static_cast<int>(slot));
        if (slot == PrTexturingProperty::GLOW_INDEX) {
            auto glowTransform = std::make_unique<PrTexturingProperty::MapTransform>();
            glowTransform->SetTranslate(0.25f, 0.5f);
            glowTransform->SetScale(2.0f, 3.0f);
            map->SetTransform(std::move(glowTransform));
        }
        texturing->SetMap(slot, map);
    }
    auto* shaderMap = new PrTexturingProperty::ShaderMap(42);
    shaderMap->SetTexture(PrSourceTexture::CreateFromPixelData(MakePixelData(false)));
    texturing->SetShaderMap(1, shaderMap);
    texturing->SetShaderMap(3, new PrTexturingProperty::ShaderMap(7));
    return texturing;
}

PrScreenPolygon* MakePolygon() {
    // The polygon copies the arrays it is given.
    const PrPoint3 positions[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const PrPoint2 textures[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const PrColorA colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    auto* polygon = new PrScreenPolygon(4, positions, textures, colors);
    auto* alpha = new PrAlphaProperty;
    polygon->SetProperty(alpha);
    polygon->SetProperty(MakeTexturing());
    return polygon;
}

PrScreenTexture* MakeScreenTexture() {
    auto* texture = new PrScreenTexture(MakeTexturing());
    PrScreenTexture::ScreenRect rect;
    rect.m_sPixTop = -4;
    rect.m_sPixLeft = 7;
    rect.m_usPixWidth = 32;
    rect.m_usPixHeight = 16;
    rect.m_usTexTop = 2;
    rect.m_usTexLeft = 3;
    rect.m_kColor = PrColorA{0.5f, 0.25f, 1, 1};
    texture->AddRect(rect);
    rect.m_sPixTop = 40;
    texture->AddRect(rect);
    return texture;
}

PrCamera* FillCamera(PrCamera* camera) {
    PrFrustum frustum;
    frustum.m_fLeft = -0.75f;
    frustum.m_fFar = 500.0f;
    frustum.m_fTop = 0.6f;
    frustum.m_fNear = 0.5f;
    camera->SetViewFrustum(frustum);
    camera->SetViewPort(PrViewport{0.1f, 0.9f, 0.8f, 0.2f});
    camera->SetLODAdjust(0.5f);
    camera->AddScreenPolygon(MakePolygon());
    camera->AddScreenTexture(MakeScreenTexture());
    return Dress(camera, "Camera");
}

PrScreenGeometry* MakeScreenGeometry() {
    auto* data = new PrScreenGeometryData;
    data->SetPixelAccurate(true);
    data->AddElement(4, Array<PrPoint2>({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), nullptr,
                     Array<PrPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1);
    data->AddElement(3, Array<PrPoint2>({{10, 10}, {12, 10}, {11, 12}}),
                     Array<PrColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), nullptr, 0);
    data->RebuildFromElements();
    return Dress(new PrScreenGeometry(data), "Screen");
}

PrTriShape* MakeDynamic() {
    PrPoint3* dv = Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    auto* data = new PrTriShapeDynamicData(4, dv, nullptr, nullptr, nullptr, 0, 0, 2,
                                           Array<uint16_t>({0, 1, 2, 1, 3, 2}), 3, 1);
    return Dress(new PrTriShape(data), "Dynamic");
}

PrLines* MakeFlaggedLines() {
    auto* lines = new PrLines(4, Array<PrPoint3>({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {1, 0, 5}}),
                              Array<PrColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}), nullptr, 0, 0,
                              Array<uint8_t>({1, 0, 1, 0}));
    return Dress(lines, "Lines");
}

PrSourceCubeMap* MakeCube() {
    auto* cube = new PrSourceCubeMap;
    cube->SetName("Sky");
    for (uint32_t face = 0; face < PrSourceCubeMap::FACES; ++face)
        if (face != 4) cube->SetFacePixelData(face, MakePixelData(face % 2 == 0));
    cube->SetStatic(false);
    return cube;
}

Built Palette() {
    auto* root = new PrNode;
    root->SetName("Root");
    auto* a = MakeQuad("A");
    root->AttachChild(a);
    auto* b = new PrNode;
    b->SetName("B");
    root->AttachChild(b);
    auto* palette = new PrDefaultAVObjectPalette(root);
    palette->PutObject("A", a);
    palette->PutObject("B", b);
    return {palette, palette, root};
}

Built Lights(PrDynamicEffect* light) {
    auto* root = new PrNode;
    root->SetName("Root");
    auto* lit = new PrNode;
    lit->SetName("Lit");
    auto* dark = new PrNode;
    dark->SetName("Dark");
    root->AttachChild(lit);
    root->AttachChild(dark);
    root->AttachChild(Dress(light, "Light"));
    lit->AddEffect(light);
    light->AddUnaffectedNode(dark);
    return {root, light};
}

PrLight* Colored(PrLight* light) {
    light->SetDimmer(0.75f);
    light->SetAmbientColor(PrColor{0.1f, 0.2f, 0.3f});
    light->SetDiffuseColor(PrColor{0.5f, 0.25f, 1.0f});
    light->SetSpecularColor(PrColor{0.9f, 0.8f, 0.7f});
    light->SetSwitch(false);
    return light;
}

const std::vector<ClassCase>& Cases() {
    static const std::vector<ClassCase> cases = {
        {"PrAlphaAccumulator", [] {
             auto* sorter = new PrAlphaAccumulator;
             sorter->SetSortByClosestPoint(true);
             sorter->SetObserveNoSortHint(false);
             auto* node = Dress(new PrSortAdjustNode, "Adjust");
             node->SetSortingMode(PrSortAdjustNode::SORTING_SUBSORT);
             node->SetSubSorter(sorter);
             return Built{node, sorter};
         }},
        {"PrAlphaProperty", [] {
             auto* p = new PrAlphaProperty;
             p->SetFlags(0x12ED);
             p->SetTestRef(99);
             return UnderShape(p);
         }},
        {"PrAmbientLight", [] { return Lights(Colored(new PrAmbientLight)); }, Copy::InGraph},
        {"PrAutoNormalParticles", [] { return UnderRoot(MakePoints(false)); }},
        {"PrAutoNormalParticlesData", [] {
             PrParticles* points = Flagged(MakePoints(false));
             return Built{UnderRoot(points).top, points->GetModelData()};
         }},
        {"PrBillboardNode", [] {
             auto* billboard = Dress(new PrBillboardNode, "Billboard");
             billboard->SetMode(PrBillboardNode::RIGID_FACE_CENTER);
             billboard->AttachChild(MakeQuad("Sprite"));
             return UnderRoot(billboard);
         }},
        {"PrBinaryExtraData", [] { return WithExtra(new PrBinaryExtraData({1, 2, 3, 0, 255})); }},
        {"PrBooleanExtraData", [] { return WithExtra(new PrBooleanExtraData(true)); }},
        // A blit source is an image resource, shared by copies.
        {"PrBltSource", [] {
             auto* held = new PrBltSource;
             held->SetPixelData(MakePixelData(true));
             return Built{held, held};
         }, Copy::Shared},
        {"PrBSPNode", [] {
             auto* bsp = Dress(new PrBSPNode, "BSP");
             bsp->SetModelPlane(PrPlane(PrPoint3(0, 0, 1), 2.0f));
             bsp->ReplaceChildAt(1, MakeQuad("Back"));
             return UnderRoot(bsp);
         }},
        {"PrCamera", [] { return UnderRoot(FillCamera(new PrCamera)); }},
        {"PrClusterAccumulator", [] {
             auto* sorter = new PrAlphaAccumulator;
             sorter->SetSortByClosestPoint(true);
             return Built{sorter, sorter};
         }},
        {"PrCollisionSwitch", [] {
             auto* node = Dress(new PrNode, "Collision");
             node->AttachChild(MakeQuad("Inside"));
             return UnderRoot(node);
         }},
        {"PrColorExtraData", [] { return WithExtra(new PrColorExtraData(PrColorA{0.1f, 0.2f, 0.3f, 0.4f})); }},
        // A palette copies only the entries whose objects were copied with it.
        {"PrDefaultAVObjectPalette", [] { return Palette(); }, Copy::InGraph},
        {"PrDirectionalLight", [] { return Lights(Colored(new PrDirectionalLight)); }, Copy::InGraph},
        {"PrDitherProperty", [] {
             auto* p = new PrDitherProperty;
             p->SetFlags(p->GetFlags() ^ 1);
             return UnderShape(p);
         }},
        {"PrExtraData", [] { return WithExtra(new PrExtraData); }},
        {"PrFloatExtraData", [] { return WithExtra(new PrFloatExtraData(2.5f)); }},
        {"PrFloatsExtraData", [] { return WithExtra(new PrFloatsExtraData({1.0f, -2.0f, 3.25f})); }},
        {"PrFogProperty", [] {
             auto* fog = new PrFogProperty;
             fog->SetFog(true);
             fog->SetDepth(0.25f);
             fog->SetFogColor(PrColor{0.5f, 0.5f, 1.0f});
             return UnderShape(fog);
         }},
        {"PrIntegerExtraData", [] { return WithExtra(new PrIntegerExtraData(-7)); }},
        {"PrIntegersExtraData", [] { return WithExtra(new PrIntegersExtraData({5, -6, 7})); }},
        {"PrLODNode", [] {
             PrRangeLODData* ranges = nullptr;
             return UnderRoot(Dress(MakeRangeLOD(ranges), "LOD"));
         }},
        {"PrLines", [] { return UnderRoot(MakeFlaggedLines()); }},
        {"PrLinesData", [] {
             PrLines* lines = Flagged(MakeFlaggedLines());
             return Built{UnderRoot(lines).top, lines->GetModelData()};
         }},
        {"PrMaterialProperty", [] {
             auto* material = new PrMaterialProperty;
             material->SetAlpha(0.5f);
             material->SetShineness(20.0f);
             material->SetEmittance(PrColor{0.1f, 0.2f, 0.3f});
             return UnderShape(material);
         }},
        {"PrNode", [] {
             auto* node = Dress(new PrNode, "Node");
             node->AttachChild(MakeQuad("First"));
             node->ReplaceChildAt(2, MakeStrips("Third"));
             return UnderRoot(node);
         }},
        {"PrPalette", [] {
             PrPixelData* pixels = MakePixelData(true);
             return Built{pixels, pixels->GetPalette()};
         }},
        {"PrParticleMeshes", [] { return UnderRoot(MakeMeshes()); }},
        {"PrParticleMeshesData", [] {
             PrParticleMeshes* meshes = MakeMeshes();
             return Built{UnderRoot(meshes).top, meshes->GetModelData()};
         }},
        {"PrParticles", [] { return UnderRoot(MakePoints(false)); }},
        {"PrParticlesData", [] {
             PrParticles* points = Flagged(MakePoints(false));
             return Built{UnderRoot(points).top, points->GetModelData()};
         }},
        {"PrPixelData", [] {
             PrPixelData* pixels = MakePixelData(false);
             return Built{pixels, pixels};
         }},
        {"PrPointLight", [] {
             auto* point = static_cast<PrPointLight*>(Colored(new PrPointLight));
             point->SetLinearAttenuation(0.5f);
             point->SetQuadraticAttenuation(0.125f);
             return Lights(point);
         }, Copy::InGraph},
        {"PrRangeLODData", [] {
             PrRangeLODData* ranges = nullptr;
             PrLODNode* lod = MakeRangeLOD(ranges);
             return Built{lod, ranges};
         }},
        {"PrRendererSpecificProperty", [] { return UnderShape(new PrRendererSpecificProperty); }},
        {"PrRotatingParticles", [] { return UnderRoot(MakePoints(true)); }},
        {"PrRotatingParticlesData", [] {
             PrParticles* points = MakePoints(true);
             return Built{UnderRoot(points).top, points->GetModelData()};
         }},
        {"PrScreenGeometry", [] { return UnderRoot(MakeScreenGeometry()); }},
        {"PrScreenGeometryData", [] {
             PrScreenGeometry* screen = MakeScreenGeometry();
             return Built{UnderRoot(screen).top, screen->GetModelData()};
         }},
        {"PrScreenLODData", [] {
             auto* lod = new PrLODNode;
             auto* screen = new PrScreenLODData;
             screen->SetBound(PrBound{{0, 1, 0}, 2});
             screen->SetProportions({0.5f, 0.1f});
             lod->SetLODData(screen);
             lod->AttachChild(MakeQuad("Near"));
             lod->AttachChild(MakeQuad("Far"));
             lod->AttachChild(MakeQuad("Farther"));
             return Built{lod, screen};
         }},
        {"PrScreenPolygon", [] {
             PrScreenPolygon* polygon = MakePolygon();
             auto* camera = new PrCamera;
             camera->AddScreenPolygon(polygon);
             return Built{camera, polygon};
         }},
        {"PrScreenSpaceCamera", [] { return UnderRoot(FillCamera(new PrScreenSpaceCamera)); }},
        {"PrScreenTexture", [] {
             PrScreenTexture* texture = MakeScreenTexture();
             auto* camera = new PrCamera;
             camera->AddScreenTexture(texture);
             return Built{camera, texture};
         }},
        {"PrShadeProperty", [] {
             auto* p = new PrShadeProperty;
             p->SetFlags(p->GetFlags() ^ 1);
             return UnderShape(p);
         }},
        // Skin data is shared between copies of a skinned mesh.
        {"PrSkinData", [] { return SkinGraph(1); }, Copy::Shared},
        {"PrSkinInstance", [] { return SkinGraph(0); }},
        {"PrSkinPartition", [] { return SkinGraph(2); }},
        {"PrSortAdjustNode", [] {
             auto* node = Dress(new PrSortAdjustNode, "Adjust");
             node->SetSortingMode(PrSortAdjustNode::SORTING_OFF);
             node->AttachChild(MakeQuad("Inside"));
             return UnderRoot(node);
         }},
        {"PrSourceCubeMap", [] {
             PrSourceCubeMap* cube = MakeCube();
             auto* texturing = new PrTexturingProperty;
             texturing->SetBaseTexture(cube);
             return Built{UnderShape(texturing).top, cube};
         }},
        {"PrSourceTexture", [] {
             PrSourceTexture::FormatPrefs prefs;
             prefs.m_ePixelLayout = 3;
             prefs.m_eMipMapped = 2;
             prefs.m_eAlphaFmt = 1;
             PrSourceTexture* texture = PrSourceTexture::CreateFromPixelData(MakePixelData(true), prefs);
             texture->SetStatic(false);
             texture->SetLoadDirect(true);
             auto* effect = new PrTextureEffect;
             effect->SetEffectTexture(texture);
             effect->m_eTextureMode = PrTextureEffect::ENVIRONMENT_MAP;
             return Built{Lights(effect).top, texture};
         }},
        {"PrSpecularProperty", [] {
             auto* p = new PrSpecularProperty;
             p->SetFlags(p->GetFlags() ^ 1);
             return UnderShape(p);
         }},
        {"PrSpotLight", [] {
             auto* spot = static_cast<PrSpotLight*>(Colored(new PrSpotLight));
             spot->SetSpotAngle(30.0f);
             spot->SetSpotExponent(2.0f);
             spot->SetConstantAttenuation(0.5f);
             return Lights(spot);
         }, Copy::InGraph},
        {"PrStencilProperty", [] {
             auto* stencil = new PrStencilProperty;
             stencil->m_uiRef = 9;
             stencil->m_uiMask = 0x0F;
             return UnderShape(stencil);
         }},
        {"PrStringExtraData", [] { return WithExtra(new PrStringExtraData("hello")); }},
        {"PrStringsExtraData", [] { return WithExtra(new PrStringsExtraData({"a", "", "c"})); }},
        {"PrSwitchNode", [] {
             auto* sw = Dress(new PrSwitchNode, "Switch");
             sw->AttachChild(MakeQuad("Off"));
             sw->AttachChild(MakeQuad("On"));
             sw->SetIndex(1);
             sw->SetUpdateOnlyActiveChild(false);
             return UnderRoot(sw);
         }},
        {"PrSwitchStringExtraData", [] {
             auto* sw = new PrSwitchStringExtraData;
             sw->SetArray({"x", "y"});
             sw->SetIndex(1);
             return WithExtra(sw);
         }},
        {"PrTextureEffect", [] {
             auto* effect = new PrTextureEffect;
             PrSourceTexture::FormatPrefs prefs;
             prefs.m_ePixelLayout = 2;
             prefs.m_eMipMapped = 1;
             prefs.m_eAlphaFmt = 3;
             effect->SetEffectTexture(PrSourceTexture::CreateFromFile("Textures\\Env.dds", prefs));
             effect->m_kModelProjMat.MakeXRotation(0.25f);
             effect->m_kModelProjTrans = PrPoint3(1, 2, 3);
             effect->m_eFilter = 2;
             effect->m_eClamp = 1;
             effect->m_eTextureMode = PrTextureEffect::ENVIRONMENT_MAP;
             effect->m_eCoordMode = PrTextureEffect::SPHERE_MAP;
             effect->m_bPlaneEnable = true;
             effect->m_kModelPlane = PrPlane(PrPoint3(0, 1, 0), -3.0f);
             effect->m_sL = 4;
             effect->m_sK = -12;
             return Lights(effect);
         }, Copy::InGraph},
        {"PrTexturingProperty", [] { return UnderShape(MakeTexturing()); }},
        {"PrTriShape", [] {
             PrTriShape* quad = Dress(MakeQuad("Quad"), "Quad");
             quad->AttachProperty(MakeTexturing());
             quad->SetShader(new PrShader("Skin", 3));
             quad->SetPriority(7);
             return UnderRoot(quad);
         }},
        {"PrTriShapeData", [] {
             PrTriShape* quad = Flagged(MakeQuad("Quad"));
             return Built{UnderRoot(quad).top, quad->GetModelData()};
         }},
        {"PrTriShapeDynamicData", [] {
             PrTriShape* shape = Flagged(MakeDynamic());
             return Built{UnderRoot(shape).top, shape->GetModelData()};
         }},
        {"PrTriStrips", [] { return UnderRoot(Dress(MakeStrips("Strips"), "Strips")); }},
        {"PrTriStripsData", [] {
             PrTriStrips* strips = Flagged(MakeStrips("Strips"));
             return Built{UnderRoot(strips).top, strips->GetModelData()};
         }},
        {"PrVectorExtraData", [] {
             auto* vec = new PrVectorExtraData;
             vec->SetValue(1, 2, 3, 4);
             return WithExtra(vec);
         }},
        {"PrVertexColorProperty", [] {
             auto* p = new PrVertexColorProperty;
             p->m_usFlags = 0x28;
             p->m_eSource = PrVertexColorProperty::SOURCE_EMISSIVE;
             p->m_eLighting = PrVertexColorProperty::LIGHTING_E;
             return UnderShape(p);
         }},
        {"PrVertWeightsExtraData", [] { return WithExtra(new PrVertWeightsExtraData); }, Copy::Alone, false},
        {"PrWireframeProperty", [] {
             auto* p = new PrWireframeProperty;
             p->SetFlags(p->GetFlags() ^ 1);
             return UnderShape(p);
         }},
        {"PrZBufferProperty", [] {
             auto* p = new PrZBufferProperty;
             p->SetZBufferWrite(false);
             p->m_eTest = 5;
             return UnderShape(p);
         }},
    };
    return cases;
}

// Classes whose equality sees no value of their own: the accumulators keep
// their options in memory only (their records are the object record), a blit
// source compares as a plain object, the renderer-specific property's data is
// the renderer's, and vertex weights are never written.
bool HoldsNoComparedValue(const std::string& name) {
    static const std::set<std::string> names = {"PrAlphaAccumulator", "PrClusterAccumulator", "PrBltSource",
                                                "PrRendererSpecificProperty", "PrVertWeightsExtraData"};
    return names.count(name) != 0;
}

// Classes the tests themselves register.
bool RegisteredByTests(const std::string& name) { return name == "PrTestController"; }

// Saves the tops, loads them back, and checks matching both ways and that the
// loaded objects save to the same bytes.
// loadedTop (optional) receives the first loaded top object.
void CheckRoundTrip(const std::vector<PrObject*>& tops, const std::string& what,
                    PrPointer<PrObject>* loadedTop = nullptr) {
    SCOPED_TRACE(what);
    PrStream out;
    for (PrObject* o : tops) out.AddTopObject(o);
    std::vector<char> bytes;
    ASSERT_TRUE(out.SaveBuffer(bytes));
    PrStream in;
    ASSERT_TRUE(Load(in, bytes)) << in.GetErrorMessage();
    ASSERT_EQ(in.GetTopObjectCount(), tops.size());
    PrStream again;
    for (size_t i = 0; i < tops.size(); ++i) {
        PrObject* loaded = in.GetTopObjectAt(static_cast<uint32_t>(i));
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->GetClassName(), tops[i]->GetClassName());
        EXPECT_TRUE(loaded->MatchesObject(tops[i])) << "loaded top " << i;
        EXPECT_TRUE(tops[i]->MatchesObject(loaded)) << "top " << i;
        again.AddTopObject(loaded);
        if (loadedTop && i == 0) *loadedTop = loaded;
    }
    std::vector<char> second;
    ASSERT_TRUE(again.SaveBuffer(second));
    EXPECT_TRUE(second == bytes) << "second save differs (" << second.size() << " vs " << bytes.size() << " bytes)";
}

void CheckClone(PrObject* source, const std::string& what, PrObject* first = nullptr, PrObject* inside = nullptr,
                bool sameBytes = true) {
    SCOPED_TRACE(what);
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> before;
    if (first) before = first->CreateDeepCopy(context);
    PrPointer<PrObject> copy = source->CreateDeepCopy(context);
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_TRUE(copy->MatchesObject(source));
    EXPECT_TRUE(source->MatchesObject(copy));
    // What equality does not look at must be copied too: the copy saves to the same bytes.
    if (sameBytes) {
        EXPECT_TRUE(Save({copy}) == Save({source})) << "copy saves differently";
    }
    if (inside && inside != source) {
        // The copy of the object inside the graph matches it too (objects a
        // copy shares have none).
        PrObject* insideCopy = context.FindClone(inside);
        if (!insideCopy) return;
        EXPECT_TRUE(insideCopy->MatchesObject(inside));
        EXPECT_TRUE(inside->MatchesObject(insideCopy));
    }
}

} // namespace

TEST(EveryClass, TableCoversEveryRegisteredClass) {
    std::set<std::string> table;
    for (const ClassCase& c : Cases()) EXPECT_TRUE(table.insert(c.name).second) << "twice in the table: " << c.name;
    std::set<std::string> registered;
    for (const std::string& name : PrStream::GetRegisteredClassNames())
        if (!RegisteredByTests(name)) registered.insert(name);
    for (const std::string& name : registered) EXPECT_TRUE(table.count(name)) << "no case for " << name;
    for (const std::string& name : table) EXPECT_TRUE(registered.count(name)) << "not registered: " << name;
}

TEST(EveryClass, PopulatedInstancesSurviveSaveLoadAndClone) {
    for (const ClassCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        PrStream::CreateFunction create = PrStream::FindCreateFunction(c.name);
        ASSERT_NE(create, nullptr);
        PrPointer<PrObject> fresh = create();
        Built built = c.make();
        ASSERT_NE(built.top.Get(), nullptr);
        ASSERT_NE(built.subject, nullptr);
        // The case builds what the registered name creates.
        EXPECT_STREQ(built.subject->GetClassName(), fresh->GetClassName());
        // The populated values are compared (else the checks below prove little).
        if (!HoldsNoComparedValue(c.name)) {
            EXPECT_FALSE(built.subject->MatchesObject(fresh)) << "populated instance matches a default one";
        }

        if (c.written) {
            PrPointer<PrObject> loaded;
            CheckRoundTrip({built.top}, "graph", &loaded);
            // A loaded graph copies as well as a built one.
            if (loaded && !built.cloneFirst)
                CheckClone(loaded, "clone of the loaded graph");
            if (built.subject != built.top.Get()) CheckRoundTrip({built.top, built.subject}, "graph and subject");
        } else {
            // Never written: the graph saves as if it did not hold the object.
            PrPointer<PrObject> bare = c.make().top;
            auto* holder = PrObject::CastTo<PrObjectNET>(bare.Get());
            ASSERT_NE(holder, nullptr);
            holder->RemoveAllExtraData();
            EXPECT_TRUE(Save({built.top}) == Save({bare}));
        }
        CheckClone(built.top, "clone of the graph", built.cloneFirst, built.subject, c.written);
        if (c.copy == Copy::Alone) CheckClone(built.subject, "clone of the subject", nullptr, nullptr, c.written);
        if (c.copy == Copy::Shared) {
            PrCloneContext context;
            PrPointer<PrObject> copy = built.subject->CreateDeepCopy(context);
            EXPECT_EQ(copy.Get(), built.subject);
            EXPECT_EQ(context.FindClone(built.subject), built.subject);
        }
    }
}

TEST(EveryClass, DefaultInstancesSurviveSaveLoadAndClone) {
    for (const ClassCase& c : Cases()) {
        if (!c.written) continue;
        SCOPED_TRACE(c.name);
        PrPointer<PrObject> fresh = PrStream::FindCreateFunction(c.name)();
        CheckRoundTrip({fresh}, "alone");
        CheckClone(fresh, "clone");
    }
}

TEST(EveryClass, EmptyScreenPolygonSurvivesSaveLoad) {
    PrPointer<PrCamera> camera = new PrCamera;
    camera->AddScreenPolygon(new PrScreenPolygon);
    camera->AddScreenPolygon(new PrScreenPolygon(0, nullptr, nullptr, nullptr));
    CheckRoundTrip({camera}, "camera with empty polygons");
    CheckClone(camera, "clone");
}

TEST(EveryClass, SkinnedShapeCopiedAloneMatches) {
    PrPointer<PrNode> root = new PrNode;
    PrTriShape* skinned = MakeQuad("Skinned");
    MakeSkin(root, skinned);
    Dress(skinned, "Skinned");
    skinned->AttachProperty(MakeTexturing());
    // The copy shares the skin instance (its bones were not copied), whose
    // root parent still holds the source: saving the copy also writes the source.
    CheckClone(skinned, "shape alone", nullptr, nullptr, false);
    CheckClone(root, "whole tree", nullptr, skinned);
}

TEST(EveryClass, SampleScenesSurviveSaveLoadAndClone) {
    for (PrNode* (*make)() : {&MakeSampleScene, &MakeSmallScene}) {
        PrPointer<PrNode> scene = make();
        CheckRoundTrip({scene}, scene->GetName());
        // A copied camera has no scene, so the copy is not compared byte for byte.
        CheckClone(scene, scene->GetName(), nullptr, nullptr, false);
    }
}

// Old class names load as the classes they create now: the class table of a
// saved graph is given the old name and the graph must load to the same objects.
TEST(EveryClass, OldClassNamesLoadAsCurrentClasses) {
    auto lengthPrefixed = [](const std::string& text) {
        std::string out(4, '\0');
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(out.data(), &n, 4);
        return out + text;
    };
    int aliases = 0;
    for (const ClassCase& c : Cases()) {
        if (!c.written) continue;
        PrPointer<PrObject> fresh = PrStream::FindCreateFunction(c.name)();
        const std::string current = fresh->GetClassName();
        if (current == c.name) continue;
        SCOPED_TRACE(c.name);
        ++aliases;
        Built built = c.make();
        const std::vector<char> saved = Save({built.top});
        std::string bytes(saved.begin(), saved.end());
        const size_t at = bytes.find(lengthPrefixed(current));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 4 + current.size(), lengthPrefixed(c.name));
        PrStream in;
        ASSERT_TRUE(Load(in, std::vector<char>(bytes.begin(), bytes.end()))) << in.GetErrorMessage();
        ASSERT_EQ(in.GetTopObjectCount(), 1u);
        EXPECT_TRUE(in.GetTopObjectAt(0)->MatchesObject(built.top));
        EXPECT_TRUE(Save({in.GetTopObjectAt(0)}) == saved);
    }
    EXPECT_GT(aliases, 0);
}

// Edge instances: empty lists, holes, missing optional parts.
TEST(EveryClass, EdgeInstancesSurviveSaveLoadAndClone) {
    struct Edge {
        const char* what;
        std::function<PrObject*()> make;
        // A copied camera has no scene and a palette copied alone has no root,
        // so those copies save differently.
        bool copySavesTheSame = true;
    };
    const Edge edges[] = {
        {"node with only holes", [] {
             auto* node = new PrNode;
             node->ReplaceChildAt(3, nullptr);
             return node;
         }},
        {"shape without vertices", [] {
             return new PrTriShape(new PrTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
         }},
        {"strips without strips", [] {
             return new PrTriStrips(
                 new PrTriStripsData(2, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}}), nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                     nullptr, nullptr));
         }},
        {"lines without vertices", [] { return new PrLines(0, nullptr, nullptr, nullptr, 0, 0, nullptr); }},
        {"level-of-detail node without data", [] {
             auto* lod = new PrLODNode;
             lod->AttachChild(MakeQuad("Only"));
             lod->SetLODActive(false);
             return lod;
         }},
        {"switch node showing nothing", [] {
             auto* sw = new PrSwitchNode;
             sw->AttachChild(MakeQuad("A"));
             sw->SetIndex(-1);
             return sw;
         }},
        {"skin without partition", [] {
             auto* root = new PrNode;
             PrSkinInstance* instance = MakeSkin(root, MakeQuad("Skinned"));
             instance->SetSkinPartition(nullptr);
             return root;
         }},
        {"4-bit image of odd size", [] {
             auto* pixels = new PrPixelData(3, 5, PrImageFormat::PD_PAL4, 1);
             for (uint32_t i = 0; i < pixels->GetTotalSizeInBytes(); ++i) pixels->GetPixels(0)[i] = static_cast<uint8_t>(i * 13);
             pixels->SetPalette(new PrPalette(false, std::vector<uint32_t>(16, 0xFF102030u)));
             return pixels;
         }},
        {"empty extra data values", [] {
             auto* node = new PrNode;
             node->AddExtraData("s", new PrStringExtraData(""));
             node->AddExtraData("ss", new PrStringsExtraData(std::vector<std::string>{}));
             node->AddExtraData("b", new PrBinaryExtraData(std::vector<uint8_t>{}));
             node->AddExtraData("fs", new PrFloatsExtraData(std::vector<float>{}));
             node->AddExtraData("is", new PrIntegersExtraData(std::vector<int32_t>{}));
             // Refused (no name): the item stays the caller's.
             PrPointer<PrExtraData> unnamed = new PrIntegerExtraData(1);
             node->AddExtraData("", unnamed);
             return node;
         }},
        {"particles none alive", [] {
             PrParticles* points = MakePoints(true);
             points->GetModelData()->SetActiveVertexCount(0);
             return points;
         }},
        {"texturing with shader maps only", [] {
             auto* texturing = new PrTexturingProperty;
             texturing->SetShaderMap(2, new PrTexturingProperty::ShaderMap(5));
             PrTriShape* quad = MakeQuad("Q");
             quad->AttachProperty(texturing);
             return quad;
         }},
        {"camera with a scene and empty screen lists", [] {
             auto* root = new PrNode;
             auto* camera = new PrCamera;
             auto* scene = new PrNode;
             scene->SetName("Scene");
             root->AttachChild(scene);
             root->AttachChild(camera);
             camera->SetScene(scene);
             return root;
         }, false},
        {"screen polygon without colours or textures", [] {
             auto* camera = new PrCamera;
             const PrPoint3 positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             camera->AddScreenPolygon(new PrScreenPolygon(3, positions, nullptr, nullptr));
             camera->AddScreenTexture(new PrScreenTexture);
             return camera;
         }},
        {"screen geometry without elements", [] { return new PrScreenGeometry(new PrScreenGeometryData); }},
        {"palette without entries", [] { return new PrDefaultAVObjectPalette(new PrNode); }, false},
    };
    for (const Edge& e : edges) {
        PrPointer<PrObject> top = e.make();
        CheckRoundTrip({top}, e.what);
        CheckClone(top, e.what, nullptr, nullptr, e.copySavesTheSame);
    }
}
