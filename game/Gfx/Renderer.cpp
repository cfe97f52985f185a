#include "game/Gfx/Renderer.h"

#include <algorithm>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/GfxLog.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/PlaceControllers.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Main/App.h"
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
#include "game/Gfx/3DHelpersManager.h"
#include "game/Gfx/3DRenderer.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/GlowManager.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/PitchGrid.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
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
    // What a failed or missing release left behind.
    if (m_spSceneRoot || m_p3DRenderer || m_pAnimManager || m_pObjectLoader) Release();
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

namespace {

// The scene root's selective-update flags set and cleared by Init.
constexpr uint16_t kRootFlagsSet = 0x2 | 0x4 | 0x8;
constexpr uint16_t kRootFlagsCleared = 0x10;
constexpr uint16_t kHiddenFlag = 0x1;
constexpr const char* kArrowModel = "3d/Objects/KickOff/KickOff.pmf";

void SetHidden(PrAVObject* object, bool hidden) {
    if (object == nullptr) return;
    const uint16_t flags = object->GetFlags();
    object->SetFlags(static_cast<uint16_t>(hidden ? flags | kHiddenFlag : flags & ~kHiddenFlag));
}

const COptions* GameOptions() {
    CGame* game = CGame::GetInstance();
    CUserData* userData = game ? game->GetUserData() : nullptr;
    return userData ? userData->GetOptions() : nullptr;
}

bool IsGamePlatform(int32_t flag) {
    CGame* game = CGame::GetInstance();
    return game != nullptr && game->IsPlatform(flag);
}

} // namespace

// The renderer's connection to the application window's messages.
struct CRenderer::SWindowLink {
    Sdk::CApp::WindowMessageSlot m_kSlot;
    Sdk::CApp* m_pApp = nullptr;
    ~SWindowLink() {
        if (m_pApp) m_pApp->DisconnectWindowMessage(&m_kSlot);
    }
};

bool CRenderer::Init(const Sdk::CDataTree* node, Sdk::CFileSystem* dataFileSystem,
                     Sdk::CFileSystem* /*userFileSystem*/, C3DVideoMode* videoMode, void* window, Sdk::CLog* log,
                     Sdk::CGuiSystem* guiSystem, int32_t windowWidth, int32_t windowHeight) {
    m_pLog = log;
    m_pDataFileSystem = dataFileSystem;
    m_uFrameCount = 0;
    // 1. The options of the node.
    if (node == nullptr) {
        SDK_LOG(m_pLog).WriteLine("Renderer : no configuration node");
        return false;
    }
    m_spConfigCopy = std::make_unique<Sdk::CDataTree>(*node);
    m_pConfig = m_spConfigCopy.get();
    Gfx::SetLogHooks(&CRenderer::OnGfxLogFormat, &CRenderer::OnGfxLog);
    if (!InitOptions(node)) return false;
    // 2. Developer commands.
    if (!RegisterConsoleCommands()) return false;
    // 3. The scene root.
    m_fRealClock = 0.0f;
    m_iArrowShowCount = 0;
    m_spSceneRoot = new PrNode;
    m_spSceneRoot->SetName("RendererScene");
    m_spSceneRoot->SetFlags(static_cast<uint16_t>((m_spSceneRoot->GetFlags() | kRootFlagsSet) & ~kRootFlagsCleared));
    m_kUpdateRoots.clear();
    // 4. Fog.
    if (dataFileSystem) SetDataFolder(dataFileSystem->GetRootPath());
    if (!InitFog(node)) return false;
    if (!m_bFog) SetFogEnabled(false);

    // 5. The 3-D device: the user's video mode, else the window's size.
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
    // 6. The device set-up of the graphics renderer.
    if (!InitDevice(node, m_p3DRenderer->GetRenderer())) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not initialize the graphics renderer");
        return false;
    }
    // 7. Cursors.
    SetCursor(CGameVariables::GetBool("VersionHoard", false) ? "NormalHoard" : "Normal", 0);
    SetCursor("Empty", 1);
    LoadCursors();
    // 9. The main scene, drawn every frame and presented.
    m_pGuiSystem = guiSystem;
    m_spCamera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fNear = 10.0f;
    frustum.m_fFar = 100000.0f;
    m_spCamera->SetViewFrustum(frustum);
    m_spCamera->Update(0.0f);
    AttachScene(m_spSceneRoot);
    AddScene(m_spSceneRoot, m_spCamera, nullptr, 0, false);
    // 10. Animation.
    m_pAnimManager = std::make_unique<CAnimManager>();
    if (!m_pAnimManager->InitFromFiles(m_pDataFileSystem)) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not start the animation manager");
        return false;
    }
    // 11. Models (effect phases, scene objects) load through the object loader.
    if (!CreateObjectLoader(dataFileSystem)) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the object loader");
        return false;
    }
    if (IsGamePlatform(COptions::kPlatformHandheld) && m_pObjectLoader) {
        m_pObjectLoader->ClearSearchSettings();
        m_pObjectLoader->AddTextureFolder("Textures");
    }
    // 12 - 15. Effects and weather, their roots below the scene root and in
    // the update list (effect nodes kinds 0 and 2, weather kind 0).
    if (!InitFXManager(node)) return false;
    if (!InitMeteoManager(node)) return false;
    m_spSceneRoot->Update(0.0f);
    m_spSceneRoot->UpdatePropertiesDownward();
    m_spSceneRoot->UpdateEffects();
    // 16.
    ResetFXManager(0);
    // 17. Glow.
    m_pGlowManager = std::make_unique<CGlowManager>();
    m_pGlowManager->SetRenderer(this);
    if (!m_pGlowManager->Init()) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the glow manager");
        return false;
    }
    // 18. The pitch cell overlay, from the "Cells" node (defaults without one).
    m_pCellDisplay = std::make_unique<CCellDisplay>();
    if (!m_pCellDisplay->Configure(this, node->FindChild("Cells"))) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the cell display");
        return false;
    }
    // 19. The camera of 2-D overlays.
    auto* overlay = new PrScreenSpaceCamera;
    m_spScreenSpaceCamera = overlay;
    overlay->SetupPixelSpace();
    overlay->Update(0.0f);
    if (PrAVObject* scene = overlay->GetScene()) scene->Update(0.0f);
    // 20. Window messages and texture failures.
    m_pWindowLink = std::make_unique<SWindowLink>();
    m_pWindowLink->m_kSlot.SetFunction([this, window](const Sdk::CWindowMessage& message) {
        return OnWindowMessage(window, message.message);
    });
    if (auto* app = dynamic_cast<Sdk::CApp*>(Sdk::CApp::GetInstance())) {
        if (app->ConnectWindowMessage(&m_pWindowLink->m_kSlot)) m_pWindowLink->m_pApp = app;
    }
    PrTexture::SetErrorImageHook(&CRenderer::OnTextureLoadFailure);
    // 21.
    m_bDebugLines = CGameVariables::GetBool("DebugLines", m_bDebugLines);
    // 22.
    ProcessUserData();
    // 23. Compositing (desktop only), GUI 3-D scenes and 3-D helpers (not on
    // the handheld platform).
    InitCompositingManager();
    InitGuiSceneManager();
    if (!IsGamePlatform(COptions::kPlatformHandheld)) Create3DHelpers();
    // 24.
    m_fClock = 0.0f;
    m_fReplayReturnTime = kNoReplayPending;
    m_bReplayPlaying = false;
    // 25. - 27.
    LoadGuiSettings();
    CreateArrow();
    DecideInstantReplay(node);
    // 28.
    if (const COptions* options = GameOptions()) SetAnisotropy(static_cast<uint32_t>(std::max(0, options->GetAnisotropy())));

    m_bInitialized = true;
    SDK_LOG(m_pLog).WriteLine("Renderer : " + m_p3DRenderer->GetRenderer()->GetDescription());
    return true;
}

void CRenderer::LoadGuiSettings() {
    if (m_pDataFileSystem == nullptr || !m_pDataFileSystem->Exists("3d/Gui/Gui.xml")) return;
    std::unique_ptr<Sdk::CDataTree> gui = Sdk::CDataParser::Load(m_pDataFileSystem, "3d/Gui/Gui.xml");
    const Sdk::CDataTree* renderer = gui ? gui->FindChild("Renderer") : nullptr;
    if (renderer == nullptr) return;
    if (const Sdk::CDataTree* fog = renderer->FindChild("Fog")) LoadFogSettings(fog);
    const Sdk::CDataTree* glow = renderer->FindChild("Glow");
    if (glow == nullptr) return;
    SGlowSet set;
    float threshold[4] = {}, width = 0.0f, strength = 0.0f;
    if (!GetPostGlowParameters(threshold, &width, &strength)) return;
    const Sdk::CFloat4 read =
        glow->GetChildFloat4("Threshold", Sdk::CFloat4{threshold[0], threshold[1], threshold[2], threshold[3]});
    set.m_afThreshold[0] = read.x;
    set.m_afThreshold[1] = read.y;
    set.m_afThreshold[2] = read.z;
    set.m_afThreshold[3] = read.w;
    set.m_fWidth = glow->GetChildFloat("Width", width);
    set.m_fStrength = glow->GetChildFloat("Strength", strength);
    if (SetPostGlowParameters(set.m_afThreshold, set.m_fWidth, set.m_fStrength)) {
        if (m_pGlowManager) m_pGlowManager->SetBaseGlow(set);
    } else {
        SDK_LOG(m_pLog).WriteLine("Could not change \"post\" render-step glow parameters");
    }
}

void CRenderer::CreateArrow() {
    m_pArrow = std::make_unique<Gfx::CArrowController>();
    m_pArrow->Init();
    const Gfx::CObjectInit init(kArrowModel, PrPoint3(0.0f, 0.0f, 0.0f), this);
    if (!m_pArrow->Load(init) || GetArrowNode() == nullptr) {
        SDK_LOG(m_pLog).WriteLine("Could not create arrow!");
        m_pArrow->Release();
        m_pArrow.reset();
        return;
    }
    SetHidden(GetArrowNode(), true);
    m_iArrowShowCount = 0;
}

PrNode* CRenderer::GetArrowNode() const {
    Gfx::CObject* model = m_pArrow ? m_pArrow->GetModel() : nullptr;
    return model ? model->GetRoot() : nullptr;
}

PrScreenSpaceCamera* CRenderer::GetScreenSpaceCamera() const {
    return static_cast<PrScreenSpaceCamera*>(static_cast<PrCamera*>(m_spScreenSpaceCamera));
}

void CRenderer::Create3DHelpers() {
    m_p3DHelpers = std::make_unique<C3DHelpersManager>();
    m_p3DHelpers->Init();
    const Gfx::CObjectInit way(C3DHelpersManager::kWayModel, PrPoint3(0.0f, 0.0f, 0.0f), this);
    const Gfx::CObjectInit point(C3DHelpersManager::kPointModel, PrPoint3(0.0f, 0.0f, 0.0f), this);
    if (!m_p3DHelpers->LoadWayModel(way) || !m_p3DHelpers->LoadPointModel(point)) {
        m_p3DHelpers->Release();
        m_p3DHelpers.reset();
    }
}

void CRenderer::DecideInstantReplay(const Sdk::CDataTree* node) {
    const Sdk::CDataTree* replay = node ? node->FindChild("InstantReplay") : nullptr;
    bool allowed = replay != nullptr && replay->GetChildBool("AllowInstantReplay", false);
    if (!allowed) allowed = CGameVariables::GetBool("VersionInstantReplay", false);
    if (allowed) allowed = !CGameVariables::GetBool("TestSuiteNoInstantReplay", false);
    if (allowed) {
        const COptions* options = GameOptions();
        allowed = options == nullptr || options->AreInstantReplaysEnabled();
    }
    m_bReplayAllowed = allowed;
    if (allowed) CreateInstantReplayManager();
}

void CRenderer::Release() {
    // 1.
    m_spScreenSpaceCamera = nullptr;
    m_kUpdateRoots.clear();
    if (m_pInstantReplay && m_bReplayPlaying) StopInstantReplay();
    m_pInstantReplay.reset();
    m_fClock = 0.0f;
    m_fReplayReturnTime = kNoReplayPending;
    m_bReplayPlaying = false;
    m_pWindowLink.reset();
    // 2.
    if (m_p3DHelpers) {
        m_p3DHelpers->Release();
        m_p3DHelpers.reset();
    }
    if (m_pArrow) {
        m_pArrow->Release();
        m_pArrow.reset();
    }
    ReleaseGuiSceneManager();
    ReleaseCompositingManager();
    // 3.
    if (m_bInitialized) PrTexture::SetErrorImageHook(nullptr);
    // 4. - 6.
    ReleaseFXManager();
    ReleaseMeteoManager();
    if (m_pGlowManager) {
        m_pGlowManager->Release();
        m_pGlowManager.reset();
    }
    if (m_pCellDisplay) {
        m_pCellDisplay->Release();
        m_pCellDisplay.reset();
    }
    // 7.
    ReleaseObjectLoader();
    RemoveGrass();
    if (m_spSceneRoot) DetachScene(m_spSceneRoot);
    m_spSceneRoot = nullptr;
    m_spCamera = nullptr;
    // 9. - 10.
    Shutdown();
    while (m_pSceneHead) RemoveScene(m_pSceneHead);
    // 11.
    m_pAnimReplayParticipant.reset();
    if (m_pAnimManager) {
        m_pAnimManager->Release();
        m_pAnimManager.reset();
    }
    m_fRealClock = 0.0f;
    // 12. The device goes after the graphics renderer has let its resources go.
    Gfx::CRenderer::Release();
    if (m_p3DRenderer) {
        m_p3DRenderer->Release();
        m_p3DRenderer.reset();
    }
    if (m_bInitialized) Gfx::SetLogHooks(nullptr, nullptr);
    UnregisterDebugCommands();
    m_bInitialized = false;
    m_pGuiSystem = nullptr;
    m_pConfig = nullptr;
    m_spConfigCopy.reset();
    m_pLog = nullptr;
}

bool CRenderer::Update(float frameTime) {
    const uint32_t frameMs = frameTime > 0.0f ? static_cast<uint32_t>(frameTime) : 0u;
    return Update(&frameMs);
}

bool CRenderer::Update(const uint32_t* frameMs) {
    // 1.
    if (!m_bInitialized || m_bInUpdate) return true;
    struct SUpdating {
        bool& m_bFlag;
        ~SUpdating() { m_bFlag = false; }
    } updating{m_bInUpdate = true};
    ++m_uFrameCount;
    // 2.
    if (m_pMainScene) {
        m_pMainScene->m_pCamera = m_spCamera;
        m_pMainScene->m_pRenderer = GetEngineRenderer();
    }
    // 3.
    CGame* game = CGame::GetInstance();
    const uint32_t frame = frameMs ? *frameMs : 0u;
    uint32_t step = frame;
    const uint32_t real = game ? game->GetFrameDurationMs() : frame;
    const float t0 = m_fClock;
    // 4. - 6.
    if (m_pInstantReplay && m_fReplayReturnTime < m_fClock) StopInstantReplay();
    const bool playing = IsReplayPlaying();
    if (m_bReplayPlaying) {
        const float factor = game ? game->GetFloatParam(1) : 1.0f;
        step = static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(real) * factor));
    }
    // 7.
    if (m_pAnimManager && m_bAnimUpdate) m_pAnimManager->UpdateMs(step);
    // 8.
    UpdateMeteoManager(frame);
    // 9.
    if (!playing) {
        UpdateFXManager(frame);
        const uint32_t scaled = ScaleFrameTime(static_cast<float>(real));
        if (m_pGlowManager) m_pGlowManager->Update(scaled);
        UpdateFogTransition(static_cast<int32_t>(scaled));
    }
    // 10. The cell overlay shows the states wanted since the last frame and
    // hides while a replay runs.
    if (m_pCellDisplay) {
        if (!m_bReplayPlaying) m_pCellDisplay->Update();
        SetHidden(m_pCellDisplay->GetRootNode(), m_bReplayPlaying);
    }
    // 11.
    UpdateGuiScenes(frame);
    // 12. The cursor's animation runs on real time.
    if (Gfx::Win32::CHardwareMouse* mouse = GetHardwareMouse()) mouse->Update(real);
    // 13.
    if (PrNode* arrow = GetArrowNode()) SetHidden(arrow, m_iArrowShowCount <= 0);
    m_iArrowShowCount = 0;
    // 14. - 15.
    if (m_pInstantReplay) m_pInstantReplay->Update(m_fClock);
    if (m_bUpdate) UpdateRoots(t0);
    // 16.
    m_fClock += static_cast<float>(step) * 0.001f;
    m_fRealClock += static_cast<float>(real) * 0.001f;
    // 18.
    if (m_pSceneHead == nullptr || m_pSceneHead->m_pRenderer == nullptr) return true;
    if (!m_bRenderEnabled) return true;
    return RenderViews(m_pSceneHead);
}

void CRenderer::ResetSystems(bool resetGuiScenes) {
    if (!m_bResetEnabled) return;
    Sdk::CLogBlock block(m_pLog, "Reset rendering systems");
    if (resetGuiScenes) ResetGuiSceneManager();
    if (m_pArrow) {
        if (Gfx::CObject* model = m_pArrow->GetModel()) model->Unload();
    }
    if (GetToolkit() != nullptr) {
        // The shadow step keeps no projected quads between frames: nothing to clear.
        SDK_LOG(m_pLog).WriteLine("Clear Shadow Quads");
    }
    ResetCompositingManager();
    if (m_p3DHelpers) {
        SDK_LOG(m_pLog).WriteLine("Reset 3D Helpers");
        // Both models come back with the helpers, so waypoints show in every match.
        Create3DHelpers();
    }
    if (m_pInstantReplay) {
        if (m_bReplayPlaying) StopInstantReplay();
        m_pInstantReplay->Clear();
    }
    SDK_LOG(m_pLog).WriteLine("Stop FXs");
    if (m_pFXManager) m_pFXManager->ClearEffects();
    ResetFXManager(0);
    CompactSceneRoot();
    SDK_LOG(m_pLog).WriteLine("Reset Object Loader");
    ResetObjectLoader();
    if (m_pArrow) {
        m_pArrow->Release();
        m_pArrow.reset();
        CreateArrow();
    }
}

void CRenderer::CompactSceneRoot() {
    if (!m_spSceneRoot) return;
    const auto compact = [](PrNode* node) {
        std::vector<PrPointer<PrAVObject>> children;
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) children.emplace_back(child);
        if (children.size() == node->GetArrayCount()) return;
        for (const PrPointer<PrAVObject>& child : children) node->DetachChild(child);
        for (const PrPointer<PrAVObject>& child : children) node->AttachChild(child);
    };
    compact(m_spSceneRoot);
    for (uint32_t i = 0; i < m_spSceneRoot->GetArrayCount(); ++i)
        if (PrNode* child = PrObject::CastTo<PrNode>(m_spSceneRoot->GetAt(i))) compact(child);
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
