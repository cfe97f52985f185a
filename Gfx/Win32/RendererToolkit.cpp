// The graphics renderer's calls into the render pipeline's toolkit and the
// effect shader library, kept in one place.

#include "Gfx/AppToolkit.h"
#include "Gfx/D3DXEffectFile.h"
#include "Gfx/PostProcess.h"
#include "Gfx/Win32/Renderer.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"

namespace Gfx::Win32 {

bool CRenderer::CreateToolkit() {
    if (m_pToolkit == nullptr) m_pToolkit = new KRAppToolkit;
    CAppToolkitSettings settings;
    settings.m_pkRenderer = m_pRenderer;
    settings.m_bPostProcess = m_bGlow ? 1 : 0;
    settings.m_bGrass = m_bGrass ? 1 : 0;
    settings.m_iShadowLevel = m_iShadows;
    settings.m_iShadowMapSize = static_cast<int>(m_uiShadowMapSize);
    settings.m_bAdvanced = m_bLightIndexing ? 1 : 0;
    return m_pToolkit->Init(settings);
}

void CRenderer::DestroyToolkit() {
    if (m_pToolkit == nullptr) return;
    m_pToolkit->Release();
    delete m_pToolkit;
    m_pToolkit = nullptr;
}

void CRenderer::ToolkitAddObject(PrAVObject* object) {
    if (m_pToolkit) m_pToolkit->AddObject(object);
}

void CRenderer::ToolkitRemoveObject(PrAVObject* object) {
    if (m_pToolkit) m_pToolkit->RemoveObject(object);
}

void CRenderer::ToolkitOnDeviceReset(bool beforeReset) {
    if (m_pToolkit) m_pToolkit->OnDeviceReset(beforeReset);
}

void CRenderer::ToolkitReleaseShaders() {
    if (m_pToolkit) m_pToolkit->ReleaseShaders();
}

void CRenderer::ToolkitRestoreShaders() {
    if (m_pToolkit) m_pToolkit->RestoreShaders();
}

void CRenderer::ToolkitRenderView(PrCamera* camera, PrNode* root) {
    if (m_pToolkit == nullptr) return;
    m_pToolkit->SetShaderConstants(camera);
    m_pToolkit->RenderFrame(camera, root);
}

void CRenderer::ToolkitAddDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour) {
    if (m_pToolkit) m_pToolkit->AddDebugLine(from, to, PrColorA{colour.r, colour.g, colour.b, 1.0f});
}

uint32_t CRenderer::GetActiveSteps() const {
    CFrameRenderer* frame = m_pToolkit ? m_pToolkit->GetFrameRenderer() : nullptr;
    return frame ? frame->GetActiveSteps() : 0;
}

void CRenderer::SetActiveSteps(uint32_t mask) {
    if (CFrameRenderer* frame = m_pToolkit ? m_pToolkit->GetFrameRenderer() : nullptr) frame->SetActiveSteps(mask);
}

bool CRenderer::GetGlowStepValues(float out[6]) const {
    CRenderStepPost* post = m_pToolkit ? m_pToolkit->GetPostStep() : nullptr;
    if (post == nullptr) return false;
    post->GetGlowParameters(out);
    return true;
}

bool CRenderer::SetGlowStepValues(const float values[6]) {
    CRenderStepPost* post = m_pToolkit ? m_pToolkit->GetPostStep() : nullptr;
    if (post == nullptr) return false;
    post->SetGlowParameters(values);
    return true;
}

CDX9RenderTargetMgr* CRenderer::GetToolkitTargets() const { return m_pToolkit ? m_pToolkit->GetTargets() : nullptr; }

bool CRenderer::CreateEffectLibrary(PrDX9Renderer* renderer) {
    const std::string folder = GetShaderFolder();
    const char* const folders[] = {folder.c_str()};
    PrD3DXEffectShaderLibrary* library = CreateD3DXEffectShaderLibrary(renderer, 1, folders, true);
    if (library == nullptr) return false;
    PrShaderFactory::ReplaceLibrary(library);
    return true;
}

void CRenderer::ForgetEffectLibrary() { ForgetD3DXEffectShaderLibrary(); }

} // namespace Gfx::Win32
