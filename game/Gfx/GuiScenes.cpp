#include "game/Gfx/GuiScenes.h"

#include "Gfx/Object.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/MT/Thread.h"
#include "Sdk/File/FileSystem.h"
#include "game/App/Game.h"
#include "game/Gfx/RenderTargetScenes.h"
#include "game/Gfx/Renderer.h"

namespace KR::Win32 {

const char* const C3DSceneGUIManager::kPreloadedModels[3] = {
    "3d/Objects/Gui/Gui_Player.pmf",
    "3d/Objects/Gui/Gui_Rules.pmf",
    "3d/Objects/Gui/Gui_Team.pmf",
};

namespace {

Sdk::CLog* GuiScenesLog() {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game ? game->GetLog() : nullptr;
    return log ? log : Sdk::CLog::GetCurrent();
}

// Whether a GUI window of that name exists. The GUI layer has no windows to
// show a scene in yet, so every request finds none.
bool GuiSceneWindowExists(const std::string& /*name*/) { return false; }

} // namespace

C3DSceneGUIManager::C3DSceneGUIManager() = default;

C3DSceneGUIManager::~C3DSceneGUIManager() { Release(); }

bool C3DSceneGUIManager::Init(CRenderer* renderer) {
    Release();
    m_pRenderer = renderer;
    m_pSceneManager = std::make_unique<C3DSceneRTManager>();
    m_pSceneManager->Init(renderer);
    m_afPedestal[0] = m_afPedestal[1] = 0.0f;
    m_afCameraOffsets[0] = m_afCameraOffsets[1] = m_afCameraOffsets[2] = 0.0f;
    m_iReserved = 0;
    m_uiPreloaded = 0;

    Sdk::CLog* log = GuiScenesLog();
    Sdk::CLogBlock block = Sdk::OpenLogEntry(log, __FILE__, __LINE__).OpenBlock("GUI Scenes preloading");
    CGame* game = CGame::GetInstance();
    const Sdk::CFileSystem* files = game ? game->GetFileSystem() : nullptr;
    if (files == nullptr && renderer) files = renderer->GetDataFileSystem();
    for (const char* model : kPreloadedModels) {
        SDK_LOG(log).WriteLine(model);
        const std::string path = files ? files->Resolve(model) : std::string(model);
        // Loaded once (then released) so that the scenes' later loads find
        // the model in the loader's cache.
        if (renderer == nullptr || files == nullptr || !files->FileExists(path)) continue;
        Gfx::CObjectInit init(path.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), renderer, 0, false, false, true, false);
        Gfx::CObject object;
        if (object.Load(init)) ++m_uiPreloaded;
        object.Unload();
    }
    return true;
}

void C3DSceneGUIManager::Release() {
    RemoveAllScenes();
    if (m_pSceneManager) {
        m_pSceneManager->DestroyAll();
        m_pSceneManager.reset();
    }
    m_pRenderer = nullptr;
}

void C3DSceneGUIManager::PrecacheAll() {
    for (LiveScene& live : m_kScenes)
        if (live.m_pScene) live.m_pScene->PrecacheGeometry();
}

void C3DSceneGUIManager::SetupShadersAll() {
    for (LiveScene& live : m_kScenes)
        if (live.m_pScene) live.m_pScene->SetupShaders();
}

void C3DSceneGUIManager::AddRequest(const C3DSceneGUIRequest& request) {
    m_kPending.push_back(request);
    m_kPending.back().m_pThread.reset();
}

void C3DSceneGUIManager::BuildPendingScene(uint32_t /*frameMs*/) {
    if (m_kPending.empty()) return;
    // A request whose window has gone is dropped without a message; scenes
    // are built once the GUI layer has windows to show them in.
    if (!GuiSceneWindowExists(m_kPending.back().m_strWindow)) m_kPending.pop_back();
}

void C3DSceneGUIManager::UpdateSceneAnimations(uint32_t /*frameMs*/) {
    // No live scene has figures yet.
}

void C3DSceneGUIManager::ClearPendingRequests() {
    for (C3DSceneGUIRequest& request : m_kPending) {
        if (!request.m_pThread) continue;
        request.m_pThread->SetPriority(Sdk::MT::CThread::PRIORITY_NORMAL);
        request.m_pThread->Wait();
        request.m_pThread->Close();
        request.m_pThread.reset();
    }
    m_kPending.clear();
}

void C3DSceneGUIManager::RemoveAllScenes() {
    ClearPendingRequests();
    for (LiveScene& live : m_kScenes) {
        if (m_pSceneManager && m_pSceneManager->Unlink(live.m_pScene)) delete live.m_pScene;
        live.m_pScene = nullptr;
        // The window's "Image" and the imageset go with the GUI layer's windows.
    }
    m_kScenes.clear();
    m_afCameraOffsets[0] = m_afCameraOffsets[1] = m_afCameraOffsets[2] = 0.0f;
}

} // namespace KR::Win32
