// Application toolkit.
#include "Gfx/AppToolkit.h"

#include <cmath>
#include <strings.h>

#include "Gfx/PostProcess.h"
#include "Gfx/SceneRenderSteps.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"

bool CAppToolkit::Init(const CAppToolkitSettings& settings) {
    m_pkRenderer = settings.m_pkRenderer;
    return true;
}

KRAppToolkit::KRAppToolkit()
    : m_spDefaultLight(new PrDirectionalLight), m_pkFrameRenderer(std::make_unique<CFrameRenderer>()),
      m_pkTargets(std::make_unique<Gfx::Win32::CDX9RenderTargetMgr>()),
      m_pkShaders(std::make_unique<CShaderManager>()) {
    // Shines along (0, 0.7071, -0.7071): the first column of its rotation.
    const float h = 1.0f / std::sqrt(2.0f);
    m_spDefaultLight->SetRotate(PrMatrix3(0.0f, 0.0f, 1.0f, h, 1.0f, 0.0f, -h, 0.0f, 0.0f));
    m_spDefaultLight->SetDiffuseColor(PrColor{1.0f, 1.0f, 1.0f});
    m_spDefaultLight->IncRevision();
    m_spDefaultLight->Update(0.0f);
}

KRAppToolkit::~KRAppToolkit() {
    // A toolkit deleted without Release releases first: the steps hold render
    // targets of the manager deleted below.
    if (m_pkFrameRenderer && !m_pkFrameRenderer->GetSteps().empty()) Release();
    m_spDefaultLight = nullptr;
    m_pkShaders.reset();
    m_pkTargets.reset();
    m_pkFrameRenderer.reset();
}

bool KRAppToolkit::Init(const CAppToolkitSettings& settings) {
    CAppToolkit::Init(settings);
    m_pkPostStep = nullptr;
    m_pkShadowStep = nullptr;
    m_pkEngineRenderer = settings.m_pkRenderer;
    m_pkSettingsRenderer = settings.m_pkRenderer;
    m_bPostProcess = settings.m_bPostProcess;
    m_bGrass = settings.m_bGrass;
    m_iShadowLevel = settings.m_iShadowLevel;
    m_iShadowMapSize = settings.m_iShadowMapSize;
    m_bAdvanced = settings.m_bAdvanced;
    m_pkShaders->SetRenderer(m_pkRenderer);
    m_iVendorMode = m_pkRenderer && m_pkRenderer->GetDescription().find("NVIDIA") != std::string::npos ? 2 : 1;
    if (!m_pkTargets->SetRenderer(m_pkRenderer)) return false;
    if (!BuildSteps(m_bAdvanced != 0)) return false;
    m_pkDebugLines = std::make_unique<Gfx::CDebugLines>(8);
    return true;
}

// The shadow, grass, light-indexing and shape steps are not part of this
// pipeline yet: they are absent from the list as a step whose Init failed
// would be, their bits left as the settings make them.
bool KRAppToolkit::BuildSteps(bool advanced) {
    CFrameRendererInfo info;
    info.m_pkRenderer = m_pkEngineRenderer;
    if (!m_pkFrameRenderer->Init(info)) return false;
    uint32_t mask = 0xFFFFFFE3u;
    CRenderStepSettings full{m_pkEngineRenderer, this, 1};
    CRenderStepSettings plain{m_pkEngineRenderer, nullptr, 0};
    if (advanced) {
        m_pkLightIndexingStep = nullptr;
        m_pkSkyStep = m_pkFrameRenderer->AddStep<CRenderStepSky>(RENDER_STEP_SKY, &full);
    } else {
        mask &= ~(RENDER_STEP_LIGHT_INDEXING | RENDER_STEP_SKY);
    }
    m_pkFrameRenderer->AddStep<CRenderStepOpaque>(RENDER_STEP_OPAQUE, &plain);
    m_pkFrameRenderer->AddStep<CRenderStepNoSorter>(RENDER_STEP_NO_SORTER, &plain);
    m_pkFrameRenderer->AddStep<CRenderStepAlpha>(RENDER_STEP_ALPHA, &plain);
    if (m_iShadowLevel > 0)
        m_pkShadowStep = nullptr;
    else
        mask &= ~RENDER_STEP_SHADOW;
    if (!m_bGrass) mask &= ~RENDER_STEP_GRASS;
    m_pkFrameRenderer->AddStep<CRenderStepMain>(RENDER_STEP_MAIN, &full);
    if (advanced) m_pkShapeStep = nullptr;
    mask &= ~RENDER_STEP_SHAPE;
    if (m_bPostProcess)
        m_pkPostStep = m_pkFrameRenderer->AddStep<CRenderStepPost>(RENDER_STEP_POST, &full);
    else
        mask &= ~RENDER_STEP_POST;
    m_pkFrameRenderer->AddStep<CRenderStepOutline>(RENDER_STEP_OUTLINE, &full);
    m_pkFrameRenderer->SetActiveSteps(mask);
    return true;
}

void KRAppToolkit::Release() {
    m_pkDebugLines.reset();
    m_pkFrameRenderer->ReleaseSteps();
    m_pkPostStep = nullptr;
    m_pkShadowStep = nullptr;
    m_pkLightIndexingStep = nullptr;
    m_pkShapeStep = nullptr;
    m_pkSkyStep = nullptr;
    m_pkTargets->ReleaseAll();
}

// ---------------------------------------------------------------------------
// Main lights

PrDirectionalLight* KRAppToolkit::FindMainLight(PrAVObject* object) {
    if (!object) return nullptr;
    if (auto* light = PrObject::CastTo<PrDirectionalLight>(object)) {
        const std::string* name = &light->GetName();
        if (name->empty() && light->GetParent()) name = &light->GetParent()->GetName();
        if (strcasecmp(name->c_str(), "MainLight") == 0) return light;
        return nullptr;
    }
    if (auto* node = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrDirectionalLight* light = FindMainLight(node->GetAt(i))) return light;
    }
    return nullptr;
}

// The spherical-harmonics lighting leaves the main light out: the effect
// shaders light geometry with it directly ("LightDir", "LightColor").
void KRAppToolkit::AssignLight(PrAVObject* object, PrDirectionalLight* light) {
    if (!object) return;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        for (PrTimeController* c = geometry->GetControllers(); c; c = c->GetNext())
            if (auto* sh = PrObject::CastTo<PrDX9SHController>(c)) {
                sh->SetExcludedLight(light);
                break;
            }
        return;
    }
    if (auto* node = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) AssignLight(node->GetAt(i), light);
    }
}

void KRAppToolkit::AddObject(PrAVObject* object) {
    if (PrDirectionalLight* light = FindMainLight(object)) {
        AssignLight(object, light);
        m_kLights.insert(light);
        if (!m_pkMainLight) m_pkMainLight = light;
    } else {
        AssignLight(object, m_pkMainLight);
    }
    if (m_pkFrameRenderer) m_pkFrameRenderer->AddObject(object);
}

void KRAppToolkit::RemoveObject(PrAVObject* object) {
    if (m_pkMainLight) {
        PrDirectionalLight* light = FindMainLight(object);
        m_kLights.erase(light);
        if (light == m_pkMainLight) m_pkMainLight = m_kLights.empty() ? nullptr : *m_kLights.begin();
        AssignLight(object, nullptr);
    }
    if (m_pkFrameRenderer) m_pkFrameRenderer->RemoveObject(object);
}

// ---------------------------------------------------------------------------
// Frames

void KRAppToolkit::SetShaderConstants(PrCamera* camera) {
    PrDirectionalLight* light = m_pkMainLight ? m_pkMainLight : m_spDefaultLight.Get();
    const PrPoint3 dir = light->GetWorldDirection();
    PrD3DGlobalConstants::SetGlobalConstant("LightDir", 12, &dir);
    const float dimmer = light->GetDimmer();
    const PrColor& diffuse = light->GetDiffuseColor();
    const float colour[3] = {diffuse.r * dimmer, diffuse.g * dimmer, diffuse.b * dimmer};
    PrD3DGlobalConstants::SetGlobalConstant("LightColor", 12, colour);
    if (m_pkLightIndexingStep) {
        const PrColor& ambient = light->GetAmbientColor();
        const float amb[3] = {ambient.r * dimmer, ambient.g * dimmer, ambient.b * dimmer};
        PrD3DGlobalConstants::SetGlobalConstant("AmbientColor", 12, amb);
    }
    PrPoint3 eyePos, eyeDir;
    if (camera) {
        eyePos = camera->GetWorldTranslate();
        eyeDir = camera->GetWorldDirection();
    }
    PrD3DGlobalConstants::SetGlobalConstant("EyePos", 12, &eyePos);
    PrD3DGlobalConstants::SetGlobalConstant("EyeDir", 12, &eyeDir);
    PrDX9SHController::IncrementFrameStamp();
}

void KRAppToolkit::RenderFrame(PrCamera* camera, PrAVObject* scene) {
    if (!m_pkFrameRenderer || !m_pkRenderer) return;
    if (PrDX9RenderState* states = m_pkRenderer->GetRenderState()) {
        states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 15);
        m_pkRenderer->ClearTarget(nullptr, PrDX9Renderer::CLEAR_BACKBUFFER | PrDX9Renderer::CLEAR_ZBUFFER);
        states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 7);
    }
    CSceneCuller* master = m_pkFrameRenderer->GetCuller();
    master->SetCamera(camera);
    master->SetScene(scene);
    if (m_pkFrameRenderer->IsEnabled()) {
        const uint32_t frame = m_pkFrameRenderer->GetFrame();
        m_pkFrameRenderer->Render(master, frame, m_pkFrameRenderer->GetActiveSteps());
        m_pkFrameRenderer->SetFrame(frame + 1);
    }
    if (m_pkDebugLines && camera) {
        m_pkRenderer->SetCamera(camera);
        m_pkRenderer->StartScene();
        m_pkDebugLines->Update();
        for (uint32_t i = 0; i < m_pkDebugLines->GetBatchCount(); ++i)
            if (PrLines* lines = m_pkDebugLines->GetBatch(i)) lines->RenderImmediate(m_pkRenderer);
        m_pkRenderer->FinishScene();
    }
    if (m_pkDebugLines) m_pkDebugLines->Clear();
}

void KRAppToolkit::DisplayFrame() {
    if (m_pkFrameRenderer && m_pkRenderer) m_pkRenderer->PresentFrame();
}

void KRAppToolkit::OnDeviceReset(bool lost) {
    m_pkTargets->SetDeviceLost(lost);
    m_pkFrameRenderer->OnDeviceReset(lost);
}

void KRAppToolkit::ReleaseShaders() {
    m_pkFrameRenderer->ReleaseShaders();
    m_pkShaders->ReleaseAll();
}

void KRAppToolkit::RestoreShaders() {
    m_pkShaders->ReloadAll();
    m_pkFrameRenderer->RestoreShaders();
}

// ---------------------------------------------------------------------------
// Debug drawing

void KRAppToolkit::AddDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColorA& colour) {
    if (m_pkDebugLines) m_pkDebugLines->AddLine(from, to, colour);
}

void KRAppToolkit::DrawDebugSphere(const PrPoint3& centre, float radius, const PrColorA& colour, uint32_t segments,
                                   uint32_t ringsX, uint32_t ringsY, uint32_t ringsZ) {
    if (!m_pkDebugLines || segments == 0) return;
    // The unit circle, shared and rebuilt when the segment count changes.
    static std::vector<PrPoint3> s_kCircle;
    if (s_kCircle.size() != segments + 1) {
        s_kCircle.resize(segments + 1);
        for (uint32_t k = 0; k <= segments; ++k) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(segments);
            s_kCircle[k] = PrPoint3(std::sin(a), std::cos(a), 0.0f);
        }
    }
    const uint32_t rings[3] = {ringsX, ringsY, ringsZ};
    for (int axis = 0; axis < 3; ++axis) {
        const uint32_t n = rings[axis];
        for (uint32_t i = 0; i < n; ++i) {
            const float o = -1.0f + static_cast<float>(2 * i + 1) / static_cast<float>(n);
            const float r = radius * std::sqrt(std::max(0.0f, 1.0f - o * o));
            PrPoint3 c = centre;
            (&c.x)[axis] += radius * o;
            // The circle's plane turned a quarter turn about the axis: the
            // circle lies across the axis.
            auto point = [&](const PrPoint3& p) {
                switch (axis) {
                case 0: return PrPoint3(c.x, c.y + r * p.y, c.z + r * p.x);
                case 1: return PrPoint3(c.x + r * p.x, c.y, c.z + r * p.y);
                default: return PrPoint3(c.x + r * p.x, c.y + r * p.y, c.z);
                }
            };
            for (uint32_t k = 0; k < segments; ++k)
                m_pkDebugLines->AddLine(point(s_kCircle[k]), point(s_kCircle[k + 1]), colour);
        }
    }
}
