#include "Gfx/Renderer.h"

#include <algorithm>

#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"

namespace Gfx {

SDK_IMPLEMENT_CLASS(Gfx::CRenderer, "CRenderer", &Gfx::Win32::CRenderer::GetClassDesc())

namespace {

PrDX9Renderer* EntryRendererDX9(const Win32::SceneEntry* entry) {
    PrRenderer* r = entry ? entry->m_pRenderer : nullptr;
    if (r == nullptr || !r->GetRTTI()->IsKindOf(&PrDX9Renderer::ms_RTTI)) return nullptr;
    return static_cast<PrDX9Renderer*>(r);
}

// The fog values of a configuration node over the given defaults.
void ReadFogNode(const Sdk::CDataTree* node, FogSettings& fog) {
    if (node == nullptr) return;
    fog.m_bActivated = node->GetChildBool("Activated", fog.m_bActivated);
    const Sdk::CFloat3 colour =
        node->GetChildVector3("Color", Sdk::CFloat3{fog.m_afColor[0], fog.m_afColor[1], fog.m_afColor[2]});
    fog.m_afColor[0] = colour.x;
    fog.m_afColor[1] = colour.y;
    fog.m_afColor[2] = colour.z;
    if (const Sdk::CDataTree* depth = node->FindChild("Depth")) fog.m_fDepth = depth->GetValueFloat();
    if (const Sdk::CDataTree* far = node->FindChild("Far")) fog.m_fFar = far->GetValueFloat();
}

} // namespace

CRenderer::CRenderer() = default;

CRenderer::~CRenderer() {
    if (m_pFog) m_pFog->DecRefCount();
    delete m_pExtension;
    ReleaseObjectLoader();
}

bool CRenderer::InitOptions(const Sdk::CDataTree* node) {
    if (!Win32::CRenderer::InitOptions(node)) return false;
    m_bRendering = true;
    m_bGuiEnabled = true;
    m_bEmptyFrame = false;
    m_bFrameEnabled = true;
    if (m_pFog) m_pFog->DecRefCount();
    m_pFog = nullptr;
    SetClearColor(PrColor{0.0f, 0.0f, 0.0f}, true);
    return true;
}

void CRenderer::Release() {
    m_bFrameEnabled = false;
    ReleaseExtension();
    Win32::CRenderer::Release();
}

void CRenderer::SetExtension(IRendererExtension* extension) {
    ReleaseExtension();
    m_pExtension = extension;
}

void CRenderer::ReleaseExtension() {
    if (m_pExtension == nullptr) return;
    m_pExtension->Release();
    delete m_pExtension;
    m_pExtension = nullptr;
}

bool CRenderer::OnSceneNodeHook(PrAVObject* /*node*/, uint32_t /*a*/, uint32_t /*b*/) { return false; }

void CRenderer::SetClearColor(const PrColor& colour, bool alsoFog) {
    m_afClearColor[0] = colour.r;
    m_afClearColor[1] = colour.g;
    m_afClearColor[2] = colour.b;
    m_afClearColor[3] = m_bGlow ? 0.0f : 1.0f;
    if (alsoFog && m_pFog) m_pFog->SetFogColor(colour);
    OnClearColorChanged();
}

void CRenderer::AttachScene(PrAVObject* scene) {
    if (scene == nullptr) return;
    Win32::CRenderer::AttachScene(scene);
    AttachFog(scene);
    scene->UpdatePropertiesDownward();
}

void CRenderer::DetachScene(PrAVObject* scene) {
    if (scene == nullptr) return;
    DetachFog(scene);
    Win32::CRenderer::DetachScene(scene);
}

void CRenderer::AttachFog(PrAVObject* node) {
    if (node == nullptr || m_pFog == nullptr) return;
    PrProperty* present = node->GetPropertyOfType(PrFogProperty::TYPE);
    if (present == m_pFog) return;
    if (present) node->DetachProperty(present);
    node->AttachProperty(m_pFog);
}

void CRenderer::DetachFog(PrAVObject* node) {
    if (node == nullptr || m_pFog == nullptr) return;
    node->DetachProperty(m_pFog);
}

void CRenderer::DetachAndRelease(PrNode*& node) {
    if (node == nullptr) return;
    DetachScene(node);
    node->DecRefCount();
    node = nullptr;
}

bool CRenderer::InitFog(const Sdk::CDataTree* node) {
    return ApplyFogConfig(node ? node->FindChild("Fog") : nullptr);
}

bool CRenderer::ApplyFogConfig(const Sdk::CDataTree* node) {
    FogSettings fog;
    fog.m_fDepth = 1.0f;
    fog.m_fFar = 1.0f;
    ReadFogNode(node, fog);
    const bool affectsBackground = node ? node->GetChildBool("AffectBackground", true) : true;

    if (m_pFog == nullptr) {
        m_pFog = new PrFogProperty;
        m_pFog->IncRefCount();
    }
    m_pFog->SetFog(false);
    m_pFog->SetDepth(1.0f);
    m_pFog->SetName("GlobalFog");

    m_kFogCurrent = fog;
    SetFog(m_kFogCurrent, affectsBackground, 0.0f);
    return true;
}

void CRenderer::SetFog(const FogSettings& settings, bool affectsBackground, float seconds) {
    m_bFogAffectsBackground = affectsBackground;
    m_kFogFrom = m_kFogCurrent;
    m_kFogTarget = settings;
    m_fFogElapsed = 0.0f;
    m_fFogDuration = seconds < 0.0f ? 0.0f : seconds;
    if (seconds > 0.0f) return;
    m_kFogCurrent = m_kFogTarget;
    ApplyCurrentFog();
}

void CRenderer::ApplyCurrentFog() {
    if (m_pFog) {
        m_pFog->SetDepth(std::max(0.0f, m_kFogCurrent.m_fDepth));
        m_pFog->SetFogColor(PrColor{m_kFogCurrent.m_afColor[0], m_kFogCurrent.m_afColor[1], m_kFogCurrent.m_afColor[2]});
        m_pFog->SetFog(m_kFogCurrent.m_bActivated);
        m_fFogFarScale = m_kFogCurrent.m_fFar;
    }
    if (m_bFogAffectsBackground)
        SetClearColor(PrColor{m_kFogCurrent.m_afColor[0], m_kFogCurrent.m_afColor[1], m_kFogCurrent.m_afColor[2]},
                      false);
}

void CRenderer::UpdateFog(int32_t frameMs) {
    if (!(m_fFogDuration > m_fFogElapsed)) return;
    m_fFogElapsed += static_cast<float>(frameMs) * 0.001f;
    const float t = m_fFogElapsed < 0.0f ? 0.0f : std::min(m_fFogElapsed, m_fFogDuration) / m_fFogDuration;
    const auto mix = [t](float to, float from) { return t * to + (1.0f - t) * from; };
    m_kFogCurrent.m_bActivated = t < 0.5f ? m_kFogFrom.m_bActivated : m_kFogTarget.m_bActivated;
    m_kFogCurrent.m_fDepth = mix(m_kFogTarget.m_fDepth, m_kFogFrom.m_fDepth);
    m_kFogCurrent.m_fFar = mix(m_kFogTarget.m_fFar, m_kFogFrom.m_fFar);
    for (int i = 0; i < 3; ++i) m_kFogCurrent.m_afColor[i] = mix(m_kFogTarget.m_afColor[i], m_kFogFrom.m_afColor[i]);
    ApplyCurrentFog();
}

void CRenderer::GetFog(FogSettings* out) const {
    if (out == nullptr || m_pFog == nullptr) return;
    out->m_bActivated = m_pFog->GetFog();
    out->m_fDepth = m_pFog->GetDepth();
    const PrColor& c = m_pFog->GetFogColor();
    out->m_afColor[0] = c.r;
    out->m_afColor[1] = c.g;
    out->m_afColor[2] = c.b;
    out->m_fFar = m_fFogFarScale;
}

void CRenderer::ApplyFogNode(const Sdk::CDataTree* node, bool affectsBackground) {
    if (m_pFog == nullptr || node == nullptr) return;
    FogSettings fog;
    fog.m_bActivated = m_pFog->GetFog();
    fog.m_fDepth = m_pFog->GetDepth();
    const PrColor& c = m_pFog->GetFogColor();
    fog.m_afColor[0] = c.r;
    fog.m_afColor[1] = c.g;
    fog.m_afColor[2] = c.b;
    fog.m_fFar = 1.0f;
    ReadFogNode(node, fog);
    SetFog(fog, affectsBackground, 0.0f);
}

bool CRenderer::SetGlowParameters(const float threshold[4], float width, float strength) {
    float values[6] = {threshold[0], threshold[1], threshold[2], threshold[3], width, strength};
    return SetGlowStepValues(values);
}

bool CRenderer::GetGlowParameters(float* threshold, float* width, float* strength) const {
    float values[6];
    if (!GetGlowStepValues(values)) return false;
    if (threshold) std::copy(values, values + 4, threshold);
    if (width) *width = values[4];
    if (strength) *strength = values[5];
    return true;
}

void CRenderer::Shutdown() {
    if (m_pFog) {
        m_pFog->DecRefCount();
        m_pFog = nullptr;
    }
    Win32::CRenderer::Shutdown();
}

bool CRenderer::RenderEmptyFrame(Win32::SceneEntry* entry) {
    if (entry && entry->m_pRenderer) {
        entry->m_pRenderer->StartScene();
        entry->m_pRenderer->FinishScene();
    }
    return true;
}

bool CRenderer::RenderOverlays(Win32::SceneEntry* /*entry*/) { return true; }

void CRenderer::RestoreDeviceObjects() {
    Win32::CRenderer::RestoreDeviceObjects();
    if (m_pObjectLoader) m_pObjectLoader->ReattachShaders(m_pRenderer);
}

bool CRenderer::InvalidateDeviceObjects() {
    if (m_pObjectLoader) m_pObjectLoader->DetachShaders(m_pRenderer);
    return Win32::CRenderer::InvalidateDeviceObjects();
}

void CRenderer::AttachObject(CObject* object) {
    if (object) AttachScene(object->GetRoot());
}

void CRenderer::DetachObject(CObject* object) {
    if (object) DetachScene(object->GetRoot());
}

bool CRenderer::CreateObjectLoader(const Sdk::CFileSystem* fileSystem) {
    ReleaseObjectLoader();
    m_pObjectLoader = new CObjectLoader(fileSystem, this);
    return m_pObjectLoader->Init(1);
}

void CRenderer::ReleaseObjectLoader() {
    if (m_pObjectLoader == nullptr) return;
    m_pObjectLoader->Release();
    delete m_pObjectLoader;
    m_pObjectLoader = nullptr;
}

void CRenderer::ResetObjectLoader() {
    if (m_pObjectLoader == nullptr) return;
    m_pObjectLoader->Release();
    m_pObjectLoader->Init(1);
}

bool CRenderer::RenderViews(Win32::SceneEntry* entry) {
    if (entry == nullptr) return false;
    if (!m_bFrameEnabled) return true;

    m_afClearColor[3] = m_bGlow ? 0.0f : 1.0f;
    PrCamera* camera = entry->m_pCamera;
    const bool fogOn = m_pFog != nullptr && m_pFog->GetFog();
    PrFrustum savedFrustum;
    bool farChanged = false;
    if (m_pFog) {
        const PrColor fogColour = m_pFog->GetFogColor();
        if (camera) {
            PrFrustum frustum = camera->GetViewFrustum();
            if (fogOn) {
                savedFrustum = frustum;
                frustum.m_fFar = frustum.m_fNear + m_fFogFarScale * (frustum.m_fFar - frustum.m_fNear);
                camera->SetViewFrustum(frustum);
                farChanged = true;
            }
            const float colour[3] = {fogColour.r, fogColour.g, fogColour.b};
            PrD3DGlobalConstants::SetGlobalConstant("FogColor", sizeof(colour), colour);
            const float d = m_pFog->GetDepth(), n = frustum.m_fNear, f = frustum.m_fFar;
            const float start = d * n + (1.0f - d) * f;
            float distance[3] = {0.0f, 0.0f, 0.0f};
            if (start != f && fogOn) {
                distance[0] = 1.0f / (f - start);
                distance[1] = -start / (f - start);
                distance[2] = 1.0f;
            }
            PrD3DGlobalConstants::SetGlobalConstant("FogDistance", sizeof(distance), distance);
        }
        SetClearColor(fogColour, false);
    }

    if (m_bRendering) {
        if (entry->m_pRenderer)
            entry->m_pRenderer->SetBackgroundColor(
                PrColorA{m_afClearColor[0], m_afClearColor[1], m_afClearColor[2], m_afClearColor[3]});
        Win32::CRenderer::RenderViews(entry);
    } else if (entry->m_pRenderer) {
        entry->m_pRenderer->SetBackgroundColor(PrColorA{0.0f, 0.0f, 0.0f, 1.0f});
        if (PrDX9Renderer* dx9 = EntryRendererDX9(entry)) dx9->ClearTarget(nullptr, PrDX9Renderer::CLEAR_ALL);
    }

    OnPostScene();
    if (farChanged && camera) camera->SetViewFrustum(savedFrustum);
    if (m_bEmptyFrame) RenderEmptyFrame(entry);
    if (m_bGuiEnabled) RenderOverlays(entry);
    if (entry->m_bPresent)
        if (PrDX9Renderer* dx9 = EntryRendererDX9(entry)) dx9->PresentFrame();
    return true;
}

} // namespace Gfx
