#include "game/Gfx/Renderer.h"

#include "Sdk/Common/Log.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CRenderer, "CRenderer")

namespace {
bool s_bNvPerfHud = false;
}

CRenderer::CRenderer() = default;
CRenderer::~CRenderer() = default;

void CRenderer::SetNvPerfHud(bool enabled) { s_bNvPerfHud = enabled; }
bool CRenderer::IsNvPerfHud() { return s_bNvPerfHud; }

bool CRenderer::Init(const Sdk::CDataTree* node, Sdk::CFileSystem* /*dataFileSystem*/,
                     Sdk::CFileSystem* /*userFileSystem*/, C3DVideoMode* /*videoMode*/, void* /*window*/,
                     Sdk::CLog* log, Sdk::CGuiSystem* guiSystem) {
    m_pLog = log;
    if (node == nullptr) {
        SDK_LOG(m_pLog).WriteLine("Renderer : no configuration node");
        return false;
    }
    m_pGuiSystem = guiSystem;
    m_uFrameCount = 0;
    m_bInitialized = true;
    SDK_LOG(m_pLog).WriteLine("Renderer : null device (nothing is drawn)");
    return true;
}

void CRenderer::Release() {
    m_bInitialized = false;
    m_pGuiSystem = nullptr;
    m_pLog = nullptr;
}

bool CRenderer::Update(float /*frameTime*/) {
    if (m_bInitialized) ++m_uFrameCount;
    return true;
}

} // namespace KR
