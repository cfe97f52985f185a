#include "game/Gfx/Renderer.h"

#include <algorithm>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/GfxLog.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/dx9renderer/PrDX9RenderState.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrShaderToolkit.h"
#include "engine3d/main/PrTexture.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Gfx/3DRenderer.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/GlowManager.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/UserData/VideoMode.h"
#include "platform/Device/DevTypes.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CRenderer, "CRenderer", &Gfx::CRenderer::GetClassDesc())

bool g_bLODEnabled = false;
bool g_bUpdateSelected = true;

namespace {
CRenderer* s_pCurrentGameRenderer = nullptr;
// The set-cursor message of the window system.
constexpr uint32_t kSetCursorMessage = 0x20;
} // namespace

CRenderer* CRenderer::GetCurrent() { return s_pCurrentGameRenderer; }

CRenderer::CRenderer() {
    m_bAnimUpdate = CGameVariables::GetBool("AnimUpdate", true);
    s_pCurrentGameRenderer = this;
    RegisterScriptFunctions();
    // The effect library's progress and errors go to the game log.
    SetEffectLibraryMessageHook([](const char* text) { OnGfxLog(text); });
}

CRenderer::~CRenderer() {
    SetEffectLibraryMessageHook(nullptr);
    UnregisterDebugCommands();
    if (m_pGrass) m_pGrass->DecRefCount();
    if (s_pCurrentGameRenderer == this) s_pCurrentGameRenderer = nullptr;
}

Sdk::Gb::C3DRenderer* CRenderer::Get3DRenderer() const { return m_p3DRenderer.get(); }

PrDX9Renderer* CRenderer::GetEngineRenderer() const {
    return m_p3DRenderer ? m_p3DRenderer->GetRenderer() : nullptr;
}

bool CRenderer::IsNullDevice() const {
    PrDX9Renderer* engine = GetEngineRenderer();
    return engine == nullptr || engine->GetDescription().find("Null") != std::string::npos;
}

bool CRenderer::Init(const Sdk::CDataTree* node, Sdk::CFileSystem* dataFileSystem,
                     Sdk::CFileSystem* /*userFileSystem*/, C3DVideoMode* videoMode, void* window, Sdk::CLog* log,
                     Sdk::CGuiSystem* guiSystem, int32_t windowWidth, int32_t windowHeight) {
    m_pLog = log;
    if (node == nullptr) {
        SDK_LOG(m_pLog).WriteLine("Renderer : no configuration node");
        return false;
    }
    m_pGuiSystem = guiSystem;
    m_pDataFileSystem = dataFileSystem;
    m_uFrameCount = 0;
    Gfx::SetLogHooks(&CRenderer::OnGfxLogFormat, &CRenderer::OnGfxLog);

    RegisterDebugCommands();
    if (!InitOptions(node)) return false;
    if (dataFileSystem) SetDataFolder(dataFileSystem->GetRootPath());
    InitFog(node);
    if (!m_bFog) SetFogEnabled(false);

    // The 3-D device: the user's video mode, else the window's size.
    Sdk::C3DVideoMode& mode = m_kVideoMode;
    mode = Sdk::C3DVideoMode(false, 1024, 768, 32, 0, 0);
    if (videoMode) {
        mode = Sdk::C3DVideoMode(videoMode->bFullscreen, static_cast<uint32_t>(std::max(1, videoMode->iWidth)),
                                 static_cast<uint32_t>(std::max(1, videoMode->iHeight)),
                                 static_cast<uint32_t>(std::max(0, videoMode->iDepth)),
                                 static_cast<uint32_t>(std::max(0, videoMode->iFrequency)),
                                 static_cast<uint32_t>(std::max(0, videoMode->iAdapter)));
    } else if (windowWidth > 0 && windowHeight > 0) {
        mode.m_uiWidth = static_cast<uint32_t>(windowWidth);
        mode.m_uiHeight = static_cast<uint32_t>(windowHeight);
    }
    m_p3DRenderer = std::make_unique<C3DRenderer>();
    m_p3DRenderer->SetGameRenderer(this);
    Sdk::Gb::C3DRendererInit init;
    init.m_pNode = node->FindChild("Gb");
    init.m_pVideoMode = &mode;
    init.m_pWindow = window;
    init.m_pLog = log;
    if (!m_p3DRenderer->Create(&init)) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the 3D device : " +
                                  PrDX9Renderer::GetCreationError());
        return false;
    }

    if (!Gfx::CRenderer::Init(node, m_p3DRenderer->GetRenderer())) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not initialize the graphics renderer");
        return false;
    }

    // The main scene, drawn every frame and presented.
    m_spSceneRoot = new PrNode;
    m_spSceneRoot->SetName("RendererScene");
    m_spCamera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fNear = 10.0f;
    frustum.m_fFar = 100000.0f;
    m_spCamera->SetViewFrustum(frustum);
    m_spCamera->Update(0.0f);
    AttachScene(m_spSceneRoot);
    AddScene(m_spSceneRoot, m_spCamera, nullptr, 0, false);
    // Models (effect phases, scene objects) load through the frame layer's loader.
    if (!CreateObjectLoader(dataFileSystem)) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the object loader");
        return false;
    }
    m_pConfig = node;
    m_fClock = 0.0f;
    m_fRealClock = 0.0f;
    m_fReplayReturnTime = kNoReplayPending;
    m_bReplayPlaying = false;
    if (!InitSceneManagers(node)) return false;

    PrTexture::SetErrorImageHook(&CRenderer::OnTextureLoadFailure);
    m_bInitialized = true;
    SDK_LOG(m_pLog).WriteLine("Renderer : " + m_p3DRenderer->GetRenderer()->GetDescription());
    return true;
}

void CRenderer::Release() {
    ReleaseSceneManagers();
    ReleaseObjectLoader();
    while (m_pSceneHead) RemoveScene(m_pSceneHead);
    m_kUpdateRoots.clear();
    if (m_spSceneRoot) DetachScene(m_spSceneRoot);
    m_spSceneRoot = nullptr;
    m_spCamera = nullptr;
    RemoveGrass();
    Shutdown();
    Gfx::CRenderer::Release();
    if (m_p3DRenderer) {
        m_p3DRenderer->Release();
        m_p3DRenderer.reset();
    }
    if (m_bInitialized) {
        PrTexture::SetErrorImageHook(nullptr);
        Gfx::SetLogHooks(nullptr, nullptr);
    }
    UnregisterDebugCommands();
    m_bInitialized = false;
    m_pGuiSystem = nullptr;
    m_pLog = nullptr;
}

bool CRenderer::Update(float frameTime) {
    if (!m_bInitialized || m_bInUpdate) return true;
    m_bInUpdate = true;
    ++m_uFrameCount;
    UpdateFog(static_cast<int32_t>(frameTime));
    if (m_pMainScene) {
        m_pMainScene->m_pCamera = m_spCamera;
        m_pMainScene->m_pRenderer = GetEngineRenderer();
    }
    UpdateSceneManagers(frameTime);
    if (m_pSceneHead && m_pSceneHead->m_pRenderer) RenderViews(m_pSceneHead);
    m_bInUpdate = false;
    return true;
}

void CRenderer::SetFogEnabled(bool enabled) {
    m_bFog = enabled;
    if (enabled || GetFogProperty() == nullptr) return;
    Gfx::FogSettings off = GetCurrentFog();
    off.m_bActivated = false;
    SetFog(off, false, 0.0f);
}

// ------------------------------------------------------------ overrides

void CRenderer::DrawDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour) {
    // Metres to centimetres.
    Gfx::CRenderer::DrawDebugLine(from * 100.0f, to * 100.0f, colour);
}

void CRenderer::OnDeviceReset(bool beforeReset) {
    Gfx::CRenderer::OnDeviceReset(beforeReset);
    // The device forgets its sampler states: sampler 0 magnifies linearly again.
    PrDX9Renderer* engine = GetEngineRenderer();
    PrDX9RenderState* states = engine ? engine->GetRenderState() : nullptr;
    if (states && states->GetSamplerState(0, Dev::D3DSAMP_MAGFILTER) != Dev::D3DTEXF_LINEAR)
        states->SetSamplerState(0, Dev::D3DSAMP_MAGFILTER, Dev::D3DTEXF_LINEAR);
}

bool CRenderer::RenderOverlays(Gfx::Win32::SceneEntry* /*entry*/) {
    // The GUI system and the screen-space camera draw here once they exist.
    return true;
}

void CRenderer::RestoreDeviceObjects() { Gfx::CRenderer::RestoreDeviceObjects(); }

bool CRenderer::InvalidateDeviceObjects() { return Gfx::CRenderer::InvalidateDeviceObjects(); }

bool CRenderer::OnWindowMessage(void* window, uint32_t message) {
    return Gfx::CRenderer::OnWindowMessage(window, message);
}

bool CRenderer::OnLoadProgress() {
    CGame* game = CGame::GetInstance();
    CActorGame* actor = game ? game->GetActorGame() : nullptr;
    if (actor == nullptr) return false;
    CStateMsgMatchLoadUpdate message;
    actor->HandleMessage(message, true);
    return true;
}

bool CRenderer::OnSceneNodeHook(PrAVObject* /*node*/, uint32_t /*a*/, uint32_t /*b*/) {
    m_bRenderFlag = false;
    return false;
}

// ------------------------------------------------------------ grass

void CRenderer::SetGrassNode(PrNode* node) {
    RemoveGrass();
    m_pGrass = node;
    if (m_pGrass) m_pGrass->IncRefCount();
}

void CRenderer::SetGrassVisible(bool visible) {
    if (m_pGrass == nullptr) return;
    const uint16_t flags = m_pGrass->GetFlags();
    m_pGrass->SetFlags(static_cast<uint16_t>(visible ? flags & ~1u : flags | 1u));
}

bool CRenderer::IsGrassVisible() const { return m_pGrass != nullptr && !(m_pGrass->GetFlags() & 1u); }

void CRenderer::RemoveGrass() {
    if (m_pGrass == nullptr) return;
    if (PrNode* parent = m_pGrass->GetParent()) parent->DetachChild(m_pGrass);
    m_pGrass->DecRefCount();
    m_pGrass = nullptr;
}

} // namespace KR
