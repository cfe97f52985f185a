#include "engine3d/main/PrMainLibrary.h"

#include <utility>
#include <vector>

#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrBltSource.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrSwitchNode.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

namespace {

bool g_bMainStarted = false;
// Set by the first PrLibrariesStartUp (which runs the log behaviour), cleared
// by the shut-down that closes the log files.
bool g_bStaticDataReady = false;
std::vector<std::pair<PrLibraryFunction, PrLibraryFunction>> g_kLibraries;

struct Registration {
    const char* m_pcName;
    PrStream::CreateFunction m_pfnCreate;
};

// Class names in registration order; old names create the current classes.
const Registration kClasses[] = {
    {"PrAlphaAccumulator", &PrAlphaAccumulator::CreateObject},
    {"PrAlphaProperty", &PrAlphaProperty::CreateObject},
    {"PrAmbientLight", &PrAmbientLight::CreateObject},
    {"PrAutoNormalParticles", &PrParticles::CreateObject},
    {"PrAutoNormalParticlesData", &PrParticlesData::CreateObject},
    {"PrBillboardNode", &PrBillboardNode::CreateObject},
    {"PrBinaryExtraData", &PrBinaryExtraData::CreateObject},
    {"PrBltSource", &PrBltSource::CreateObject},
    {"PrBooleanExtraData", &PrBooleanExtraData::CreateObject},
    {"PrBSPNode", &PrBSPNode::CreateObject},
    {"PrCamera", &PrCamera::CreateObject},
    {"PrScreenSpaceCamera", &PrScreenSpaceCamera::CreateObject},
    {"PrClusterAccumulator", &PrAlphaAccumulator::CreateObject},
    {"PrCollisionSwitch", &PrNode::CreateObject},
    {"PrColorExtraData", &PrColorExtraData::CreateObject},
    {"PrDefaultAVObjectPalette", &PrDefaultAVObjectPalette::CreateObject},
    {"PrDirectionalLight", &PrDirectionalLight::CreateObject},
    {"PrDitherProperty", &PrDitherProperty::CreateObject},
    {"PrExtraData", &PrExtraData::CreateObject},
    {"PrFloatExtraData", &PrFloatExtraData::CreateObject},
    {"PrFloatsExtraData", &PrFloatsExtraData::CreateObject},
    {"PrFogProperty", &PrFogProperty::CreateObject},
    {"PrIntegerExtraData", &PrIntegerExtraData::CreateObject},
    {"PrIntegersExtraData", &PrIntegersExtraData::CreateObject},
    {"PrLODNode", &PrLODNode::CreateObject},
    {"PrLines", &PrLines::CreateObject},
    {"PrLinesData", &PrLinesData::CreateObject},
    {"PrMaterialProperty", &PrMaterialProperty::CreateObject},
    {"PrNode", &PrNode::CreateObject},
    {"PrPalette", &PrPalette::CreateObject},
    {"PrParticleMeshes", &PrParticleMeshes::CreateObject},
    {"PrParticleMeshesData", &PrParticleMeshesData::CreateObject},
    {"PrParticles", &PrParticles::CreateObject},
    {"PrParticlesData", &PrParticlesData::CreateObject},
    {"PrPixelData", &PrPixelData::CreateObject},
    {"PrPointLight", &PrPointLight::CreateObject},
    {"PrRangeLODData", &PrRangeLODData::CreateObject},
    {"PrRendererSpecificProperty", &PrRendererSpecificProperty::CreateObject},
    {"PrRotatingParticles", &PrParticles::CreateObject},
    {"PrRotatingParticlesData", &PrParticlesData::CreateRotatingObject},
    {"PrScreenLODData", &PrScreenLODData::CreateObject},
    {"PrScreenGeometry", &PrScreenGeometry::CreateObject},
    {"PrScreenGeometryData", &PrScreenGeometryData::CreateObject},
    {"PrScreenPolygon", &PrScreenPolygon::CreateObject},
    {"PrScreenTexture", &PrScreenTexture::CreateObject},
    {"PrShadeProperty", &PrShadeProperty::CreateObject},
    {"PrSkinData", &PrSkinData::CreateObject},
    {"PrSkinInstance", &PrSkinInstance::CreateObject},
    {"PrSkinPartition", &PrSkinPartition::CreateObject},
    {"PrSortAdjustNode", &PrSortAdjustNode::CreateObject},
    {"PrSourceTexture", &PrSourceTexture::CreateObject},
    {"PrSourceCubeMap", &PrSourceCubeMap::CreateObject},
    {"PrSpecularProperty", &PrSpecularProperty::CreateObject},
    {"PrSpotLight", &PrSpotLight::CreateObject},
    {"PrStencilProperty", &PrStencilProperty::CreateObject},
    {"PrStringExtraData", &PrStringExtraData::CreateObject},
    {"PrStringsExtraData", &PrStringsExtraData::CreateObject},
    {"PrSwitchNode", &PrSwitchNode::CreateObject},
    {"PrSwitchStringExtraData", &PrSwitchStringExtraData::CreateObject},
    {"PrTextureEffect", &PrTextureEffect::CreateObject},
    {"PrTexturingProperty", &PrTexturingProperty::CreateObject},
    {"PrTriShape", &PrTriShape::CreateObject},
    {"PrTriShapeData", &PrTriShapeData::CreateObject},
    {"PrTriShapeDynamicData", &PrTriShapeDynamicData::CreateObject},
    {"PrTriStrips", &PrTriStrips::CreateObject},
    {"PrTriStripsData", &PrTriStripsData::CreateObject},
    {"PrVectorExtraData", &PrVectorExtraData::CreateObject},
    {"PrVertexColorProperty", &PrVertexColorProperty::CreateObject},
    {"PrVertWeightsExtraData", &PrVertWeightsExtraData::CreateObject},
    {"PrWireframeProperty", &PrWireframeProperty::CreateObject},
    {"PrZBufferProperty", &PrZBufferProperty::CreateObject},
};

} // namespace

void PrMainLibraryStartUp() {
    if (g_bMainStarted) return;
    g_bMainStarted = true;
    PrProperty::SetDefault(PrProperty::ALPHA, new PrAlphaProperty);
    PrProperty::SetDefault(PrProperty::DITHER, new PrDitherProperty);
    PrProperty::SetDefault(PrProperty::FOG, new PrFogProperty);
    PrProperty::SetDefault(PrProperty::MATERIAL, new PrMaterialProperty);
    PrProperty::SetDefault(PrProperty::RENDERER_SPECIFIC, new PrRendererSpecificProperty);
    PrProperty::SetDefault(PrProperty::SHADE, new PrShadeProperty);
    PrProperty::SetDefault(PrProperty::SPECULAR, new PrSpecularProperty);
    PrProperty::SetDefault(PrProperty::STENCIL, new PrStencilProperty);
    PrProperty::SetDefault(PrProperty::TEXTURING, new PrTexturingProperty);
    PrProperty::SetDefault(PrProperty::VERTEX_COLOR, new PrVertexColorProperty);
    PrProperty::SetDefault(PrProperty::WIREFRAME, new PrWireframeProperty);
    PrProperty::SetDefault(PrProperty::ZBUFFER, new PrZBufferProperty);
    PrImageConverter::SetCurrent(new PrImageConverter);
    PrPixelData::SetPlaceholderDescriptor(PrImageFormat::PD_RGBA32);
    PrStream::CreateRegistries();
    for (const Registration& r : kClasses) PrStream::RegisterCreateFunction(r.m_pcName, r.m_pfnCreate);
    PrScreenGeometryData::CreateElementPool(8);
}

void PrMainLibraryShutDown() {
    if (!g_bMainStarted) return;
    g_bMainStarted = false;
    for (const Registration& r : kClasses) PrStream::UnregisterCreateFunction(r.m_pcName);
    for (int type = 0; type < PrProperty::MAX_TYPES; ++type) PrProperty::SetDefault(type, nullptr);
    PrImageConverter::SetCurrent(nullptr);
    // Drops the cached placeholder images with the rest of the core's objects.
    PrPixelData::SetPlaceholderDescriptor(PrPixelData::GetPlaceholderDescriptor());
    PrStream::DestroyRegistries();
    PrScreenGeometryData::DestroyElementPool();
}

int PrAddLibrary(PrLibraryFunction init, PrLibraryFunction shutdown) {
    const std::pair<PrLibraryFunction, PrLibraryFunction> entry(init, shutdown);
    bool present = false;
    for (const auto& e : g_kLibraries) present = present || e == entry;
    if (!present && g_kLibraries.size() < 16) g_kLibraries.push_back(entry);
    return static_cast<int>(g_kLibraries.size());
}

void PrLibrariesStartUp() {
    if (!g_bStaticDataReady) {
        g_bStaticDataReady = true;
        PrLogBehavior::GetCurrent()->Apply();
    }
    PrMainLibraryStartUp();
    for (const auto& e : g_kLibraries)
        if (e.first) e.first();
}

// The other libraries shut down in the order they were added, then the core.
void PrLibrariesShutDown() {
    for (const auto& e : g_kLibraries)
        if (e.second) e.second();
    PrMainLibraryShutDown();
    if (g_bStaticDataReady) {
        g_bStaticDataReady = false;
        PrLogFileCloseAll();
    }
}
