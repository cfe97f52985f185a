#include "game/Gui/GuiManager.h"

#include <string>

#include "Sdk/Common/Log.h"

namespace KR {

CGuiManager::CGuiManager() = default;
CGuiManager::~CGuiManager() = default;

bool CGuiManager::Init(const Sdk::CDataTree* node, Sdk::Gb::C3DRenderer* /*renderer*/,
                       Sdk::CFileSystem* /*dataFileSystem*/, Sdk::CFileSystem* /*userFileSystem*/,
                       CLocalize* /*localize*/, const CProduct* /*product*/, Sdk::CInputManager* inputManager,
                       Sdk::CInputDevice* pointerDevice, Sdk::CLog* log) {
    if (node == nullptr) return false;
    m_pInputManager = inputManager;
    m_pPointerDevice = pointerDevice;
    m_pLog = log;
    m_bStarted = true;
    SDK_LOG(m_pLog).WriteLine("GUI : no GUI system (nothing is shown)");
    return true;
}

void CGuiManager::Release() {
    m_bStarted = false;
    m_pInputManager = nullptr;
    m_pPointerDevice = nullptr;
    m_pLog = nullptr;
    m_bBlackLayout = false;
}

bool CGuiManager::Update(const uint32_t* /*frameMs*/) { return true; }

bool CGuiManager::LoadBlackLayout() {
    if (!m_bBlackLayout) SDK_LOG(m_pLog).WriteLine(std::string("GUI : load layout ") + kBlackLayout);
    m_bBlackLayout = true;
    return true;
}

bool CGuiManager::UnloadBlackLayout() {
    if (m_bBlackLayout) SDK_LOG(m_pLog).WriteLine(std::string("GUI : unload layout ") + kBlackLayout);
    m_bBlackLayout = false;
    return true;
}

} // namespace KR
