// The graphics renderer's calls into the render pipeline's toolkit and the
// effect shader library, kept in one place.
//
// The pipeline toolkit and the effect library are not in the tree yet: no
// toolkit is made (Init stops there with false) and no effect library loads.

#include "Gfx/Win32/Renderer.h"

namespace Gfx::Win32 {

bool CRenderer::CreateToolkit() { return false; }
void CRenderer::DestroyToolkit() { m_pToolkit = nullptr; }
void CRenderer::ToolkitAddObject(PrAVObject* /*object*/) {}
void CRenderer::ToolkitRemoveObject(PrAVObject* /*object*/) {}
void CRenderer::ToolkitOnDeviceReset(bool /*beforeReset*/) {}
void CRenderer::ToolkitReleaseShaders() {}
void CRenderer::ToolkitRestoreShaders() {}
void CRenderer::ToolkitRenderView(PrCamera* /*camera*/, PrNode* /*root*/) {}
void CRenderer::ToolkitAddDebugLine(const PrPoint3& /*from*/, const PrPoint3& /*to*/, const PrColor& /*colour*/) {}
uint32_t CRenderer::GetActiveSteps() const { return 0; }
void CRenderer::SetActiveSteps(uint32_t /*mask*/) {}
bool CRenderer::GetGlowStepValues(float /*out*/[6]) const { return false; }
bool CRenderer::SetGlowStepValues(const float /*values*/[6]) { return false; }
CDX9RenderTargetMgr* CRenderer::GetToolkitTargets() const { return nullptr; }
bool CRenderer::CreateEffectLibrary(PrDX9Renderer* /*renderer*/) { return false; }
void CRenderer::ForgetEffectLibrary() {}

} // namespace Gfx::Win32
