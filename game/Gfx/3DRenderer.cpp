#include "game/Gfx/3DRenderer.h"

#include "game/Gfx/Renderer.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::C3DRenderer, "C3DRenderer", &Sdk::Gb::C3DRenderer::GetClassDesc())

bool C3DRenderer::OnDeviceLost() {
    if (!Sdk::Gb::C3DRenderer::OnDeviceLost()) return false;
    if (m_pGameRenderer) m_pGameRenderer->OnClearColorChanged();
    return true;
}

bool C3DRenderer::OnDeviceReset(bool beforeReset) {
    Sdk::Gb::C3DRenderer::OnDeviceReset(beforeReset);
    if (m_pGameRenderer) m_pGameRenderer->OnDeviceReset(beforeReset);
    return true;
}

} // namespace KR
