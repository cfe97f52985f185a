#include "Gfx/KRMaterials.h"

#include <sys/stat.h>

#include <cstdio>

#include "Gfx/D3DXEffectFile.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTexturingProperty.h"

PrImplementRTTI(KRMaterial, PrD3DXEffectShader);
PrImplementRTTI(DMMaterial, KRMaterial);
PrImplementRTTI(PostProcess, KRMaterial);
PrImplementRTTI(DBLightIndexing, KRMaterial);
PrImplementRTTI(ShadowedMaterial, KRMaterial);
PrImplementRTTI(SHMaterial, ShadowedMaterial);
PrImplementRTTI(GroundMaterial, ShadowedMaterial);
PrImplementRTTI(FurMaterial, SHMaterial);
PrImplementRTTI(NDFShader, SHMaterial);

const char* const g_apcGameMaterialClasses[8] = {"KRMaterial", "NDFShader",   "DMMaterial", "FurMaterial",
                                                 "GroundMaterial", "PostProcess", "SHMaterial", "DBLightIndexing"};

namespace {
bool MaterialFileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// ---------------------------------------------------------------------------
// Volume textures

VolumeTextureManager::VolumeTextureManager() {
    char folder[260];
    std::snprintf(folder, sizeof folder, "%s/Data/Textures", PrGetEngineShaderFolder().c_str());
    m_kFolder = folder;
}

VolumeTextureManager::~VolumeTextureManager() { m_kTextures.clear(); }

PrTexture* VolumeTextureManager::GetTexture(const char* name, bool relative) {
    if (!name || !*name) return nullptr;
    char path[260];
    if (relative) std::snprintf(path, sizeof path, "%s/%s", m_kFolder.c_str(), name);
    else std::snprintf(path, sizeof path, "%s", name);
    auto known = m_kTextures.find(path);
    if (known != m_kTextures.end()) return known->second;
    if (!MaterialFileExists(path)) return nullptr;
    PrTexture* texture = nullptr;
    Dev::ImageInfo info;
    const bool volume =
        Dev::GetImageInfoFromFile(path, &info) == Dev::D3D_OK && info.ResourceType == Dev::D3DRTYPE_VOLUMETEXTURE;
    if (volume) {
        PrDX9Renderer* renderer = GetCurrentEffectRenderer();
        if (!renderer || !renderer->GetD3DDevice()) return nullptr;
        Dev::BaseTexture* d3d = nullptr;
        if (Dev::CreateVolumeTextureFromFile(renderer->GetD3DDevice(), path, 0, Dev::D3DPOOL_MANAGED, &d3d) !=
                Dev::D3D_OK || !d3d)
            return nullptr;
        texture = renderer->CreateTextureFromD3D(d3d);
        if (!texture) {
            d3d->Release();
            return nullptr;
        }
    } else {
        texture = PrSourceTexture::CreateFromFile(path);
    }
    if (!texture) return nullptr;
    texture->SetName(path);
    m_kTextures[path] = texture;
    return texture;
}

bool VolumeTextureManager::RestoreTexture(PrTexture* texture) {
    if (!texture) return false;
    if (PrObject::IsKindOfRtti(&PrSourceTexture::ms_RTTI, texture)) return true;
    auto known = m_kTextures.find(texture->GetName());
    if (known == m_kTextures.end()) return false;
    Dev::ImageInfo info;
    PrDX9Renderer* renderer = GetCurrentEffectRenderer();
    if (Dev::GetImageInfoFromFile(known->first, &info) != Dev::D3D_OK ||
        info.ResourceType != Dev::D3DRTYPE_VOLUMETEXTURE || !renderer || !renderer->GetD3DDevice())
        return false;
    Dev::BaseTexture* d3d = nullptr;
    if (Dev::CreateVolumeTextureFromFile(renderer->GetD3DDevice(), known->first, 0, Dev::D3DPOOL_MANAGED, &d3d) !=
            Dev::D3D_OK || !d3d)
        return false;
    if (renderer->AttachD3DTexture(texture, d3d)) return true;
    d3d->Release();
    return false;
}

// ---------------------------------------------------------------------------
// Materials

void KRMaterial::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                 PrPropertyState* properties) {
    PrD3DXEffectShader::SetFlagsForDraw(descriptor, geometry, skin, properties);
    const size_t bones = skin ? skin->GetBones().size() : 0;
    descriptor.SetFlag("NbBones", !skin ? 4 : bones <= 20 ? 20 : 60);
}

void DMMaterial::DefineFlags(CFXEffectDescriptor& descriptor) {
    KRMaterial::DefineFlags(descriptor);
    descriptor.DefineFlag(17, "DummyFlag1", 26, 1ull << 26);
    descriptor.DefineFlag(18, "DummyFlag2", 27, 1ull << 27);
}

void DMMaterial::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                 PrPropertyState* properties) {
    KRMaterial::SetFlagsForDraw(descriptor, geometry, skin, properties);
    descriptor.SetFlag("DummyFlag1", 1);
    descriptor.SetFlag("DummyFlag2", 0);
}

PostProcess::PostProcess() {
    AddContextSetup(HashContextName("BlurBilinear"), 0xF3FFFFFFull, 0x04000000ull);
    AddContextSetup(HashContextName("BlurGaussianX"), 0xF3FFFFFFull, 0x08000000ull);
    AddContextSetup(HashContextName("BlurGaussianY"), 0xF3FFFFFFull, 0x0C000000ull);
    AddContextSetup(HashContextName("PostFinal"), 0xEFFFFFFFull, 0x10000000ull);
    AddContextSetup(HashContextName("RemoveLowLuminance"), 0xBFFFFFFFull, 0x40000000ull);
    AddContextSetup(HashContextName("GlowAssembly"), 0xDFFFFFFFull, 0x20000000ull);
    AddContextSetup(HashContextName("Gutter"), 0x7FFFFFFFull, 0x80000000ull);
}

void PostProcess::DefineFlags(CFXEffectDescriptor& descriptor) {
    KRMaterial::DefineFlags(descriptor);
    descriptor.DefineFlag(17, "BlurMethod", 26, 0xC000000ull);
    descriptor.DefineFlag(18, "PostFinal", 28, 1ull << 28);
    descriptor.DefineFlag(19, "GlowAssembly", 29, 1ull << 29);
    descriptor.DefineFlag(20, "RemoveLowLuminance", 30, 1ull << 30);
    descriptor.DefineFlag(21, "Gutter", 31, 1ull << 31);
    descriptor.SetFlagWord(descriptor.GetFlagWord() & ~0xFC000000ull);
}

void ShadowedMaterial::DefineFlags(CFXEffectDescriptor& descriptor) {
    KRMaterial::DefineFlags(descriptor);
    descriptor.DefineFlag(17, "Shadows", 26, 1ull << 26);
    descriptor.DefineFlag(18, "HasAlphaTest", 27, 1ull << 27);
    descriptor.SetFlagWord(descriptor.GetFlagWord() & ~0x0C000000ull);
}

void ShadowedMaterial::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                       PrPropertyState* properties) {
    KRMaterial::SetFlagsForDraw(descriptor, geometry, skin, properties);
    PrTexturingProperty* texturing = properties ? properties->Get<PrTexturingProperty>() : nullptr;
    const PrTexturingProperty::ShaderMap* shadowMap = texturing ? texturing->GetShaderMap(7) : nullptr;
    descriptor.SetFlag("Shadows", shadowMap && shadowMap->GetTexture() && geometry && geometry->GetShadowReceiver());
    const PrAlphaProperty* alpha = properties ? properties->Get<PrAlphaProperty>() : nullptr;
    descriptor.SetFlag("HasAlphaTest", alpha && (alpha->GetFlags() & 0x200));
}

bool SHMaterial::SetupGeometry(PrGeometry* geometry) {
    if (!PrD3DXEffectShader::SetupGeometry(geometry)) return false;
    for (PrTimeController* c = geometry->GetControllers(); c; c = c->GetNext())
        if (PrObject::IsKindOfRtti(&PrDX9SHController::ms_RTTI, c)) return true;
    PrPointer<PrDX9SHController> controller = new PrDX9SHController;
    controller->SetTarget(geometry);
    return true;
}

void GroundMaterial::DefineFlags(CFXEffectDescriptor& descriptor) {
    ShadowedMaterial::DefineFlags(descriptor);
    descriptor.DefineFlag(18, "NormalMapTexCoord", 27, 1ull << 27);
}

void GroundMaterial::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                     PrPropertyState* properties) {
    ShadowedMaterial::SetFlagsForDraw(descriptor, geometry, skin, properties);
    PrTexturingProperty* texturing = properties ? properties->Get<PrTexturingProperty>() : nullptr;
    const PrTexturingProperty::ShaderMap* map0 = texturing ? texturing->GetShaderMap(0) : nullptr;
    const uint64_t set = map0 ? map0->m_uiTexCoord : 0;
    descriptor.SetFlagWord((descriptor.GetFlagWord() & ~(1ull << 27)) | (set << 27));
}

bool FurMaterial::SetupGeometry(PrGeometry* geometry) {
    if (!SHMaterial::SetupGeometry(geometry)) return false;
    if (PrObject::CastTo<PrFloatExtraData>(geometry->GetExtraData("Gravity"))) return true;
    if (auto* old = PrObject::CastTo<PrFloatExtraData>(geometry->GetExtraData("gravity"))) {
        PrPointer<PrFloatExtraData> keep = old;
        geometry->RemoveExtraData("gravity");
        keep->SetName("Gravity");
        geometry->AddExtraData("Gravity", keep);
        return true;
    }
    geometry->AddExtraData("Gravity", new PrFloatExtraData(50.0f));
    return true;
}

NDFShader::NDFShader() { AddContextSetup(HashContextName("Glow"), 0x0FFFFFFFull, 0xC0000000ull); }

NDFShader::~NDFShader() { m_spNDFTexture = nullptr; }

void NDFShader::DefineFlags(CFXEffectDescriptor& descriptor) {
    SHMaterial::DefineFlags(descriptor);
    descriptor.DefineFlag(18, "NDFMethod", 27, 1ull << 27);
    descriptor.DefineFlag(19, "Ambient", 28, 1ull << 28);
    descriptor.DefineFlag(20, "Diffuse", 29, 1ull << 29);
    descriptor.DefineFlag(21, "Specular", 30, 1ull << 30);
    descriptor.DefineFlag(22, "Glow", 31, 1ull << 31);
    descriptor.SetFlagWord((descriptor.GetFlagWord() & ~0xFC000000ull) | 0x78000000ull);
}

void NDFShader::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                PrPropertyState* properties) {
    SHMaterial::SetFlagsForDraw(descriptor, geometry, skin, properties);
    descriptor.SetFlag("NDFMethod", 1);
}

bool NDFShader::Initialize(PrDX9Renderer* renderer) {
    if (!SHMaterial::Initialize(renderer)) return false;
    if (m_pkToolkit) {
        m_pkVolumes = &m_pkToolkit->GetVolumeTextureManager();
        m_spNDFTexture = m_pkVolumes->GetTexture("KrunballNDF.dds", true);
    }
    return true;
}

bool NDFShader::SetupGeometry(PrGeometry* geometry) {
    const bool result = SHMaterial::SetupGeometry(geometry);
    auto* texturing = geometry ? static_cast<PrTexturingProperty*>(geometry->GetPropertyOfType(PrTexturingProperty::TYPE))
                               : nullptr;
    if (texturing) {
        if (!texturing->GetShaderMap(3)) {
            auto* map = new PrTexturingProperty::ShaderMap(3);
            map->m_uiTexCoord = 0;
            texturing->SetShaderMap(3, map);
        }
        texturing->GetShaderMap(3)->SetTexture(m_spNDFTexture);
    }
    return result;
}

void NDFShader::SetupPass(const DrawContext& context) {
    if (m_spNDFTexture && !m_spNDFTexture->GetRendererData() && m_pkVolumes) m_pkVolumes->RestoreTexture(m_spNDFTexture);
    SHMaterial::SetupPass(context);
}

// ---------------------------------------------------------------------------
// Registration

namespace {
template <class T>
PrD3DXEffectShader* CreateGameMaterial() {
    return new T;
}
} // namespace

void RegisterGameMaterialClasses(PrD3DXEffectShaderLibrary& library) {
    library.RegisterMaterialClass("KRMaterial", &CreateGameMaterial<KRMaterial>);
    library.RegisterMaterialClass("NDFShader", &CreateGameMaterial<NDFShader>);
    library.RegisterMaterialClass("DMMaterial", &CreateGameMaterial<DMMaterial>);
    library.RegisterMaterialClass("FurMaterial", &CreateGameMaterial<FurMaterial>);
    library.RegisterMaterialClass("GroundMaterial", &CreateGameMaterial<GroundMaterial>);
    library.RegisterMaterialClass("PostProcess", &CreateGameMaterial<PostProcess>);
    library.RegisterMaterialClass("SHMaterial", &CreateGameMaterial<SHMaterial>);
    library.RegisterMaterialClass("DBLightIndexing", &CreateGameMaterial<DBLightIndexing>);
}

void PrD3DXEffectShaderLibrary::RegisterMaterials() {
    if (!m_pkToolkit) m_pkToolkit = new KRShaderToolkit;
    RegisterGameMaterialClasses(*this);
    DefinePublicFlags(m_kPublicFlags);
}

void PrD3DXEffectShaderLibrary::UnregisterMaterials() {
    delete m_pkToolkit;
    m_pkToolkit = nullptr;
    for (const char* name : g_apcGameMaterialClasses) m_kClasses.erase(name);
}
