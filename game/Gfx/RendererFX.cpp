// KR::CRenderer: the effects manager (created from "FX", its two roots below
// the scene root and in the update roots), the replay participants, and the
// weather, compositing and GUI 3-D scene managers.

#include <new>

#include "Gfx/FXSpawner.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/AnimManagerRecorder.h"
#include "game/App/Game.h"
#include "game/Gfx/CompositingManager.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/GuiScenes.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/WeatherManager.h"

namespace KR {

namespace {

bool FxRootIsChildOf(PrNode* parent, PrNode* child) {
    return parent && child && child->GetParent() == parent;
}

} // namespace

bool CRenderer::InitFXManager(const Sdk::CDataTree* node) {
    m_pFXManager = std::make_unique<CFXManager>();
    if (!m_pFXManager->Init(this, node ? node->FindChild("FX") : nullptr, 0)) {
        SDK_LOG(m_pLog).WriteLine("Renderer : could not create the effects manager");
        m_pFXManager.reset();
        return false;
    }
    for (PrNode* root : {m_pFXManager->GetFirstRoot(), m_pFXManager->GetSecondRoot()})
        if (root && m_spSceneRoot) m_spSceneRoot->AttachChild(root);
    AddUpdateRoot(m_pFXManager->GetFirstRoot(), 0);
    AddUpdateRoot(m_pFXManager->GetSecondRoot(), 2);
    m_kFXReplayParticipants.clear();
    for (int32_t i = 0; i < 2; ++i)
        m_kFXReplayParticipants.push_back(
            std::make_unique<TReplayParticipant<Gfx::CFXSpawner>>(m_pFXManager->GetSpawner(i)));
    return true;
}

void CRenderer::ReleaseFXManager() {
    m_kFXReplayParticipants.clear();
    if (!m_pFXManager) return;
    for (PrNode* root : {m_pFXManager->GetFirstRoot(), m_pFXManager->GetSecondRoot()}) {
        RemoveUpdateRoot(root);
        if (PrNode* parent = root ? root->GetParent() : nullptr) parent->DetachChild(root);
    }
    m_pFXManager->Release();
    m_pFXManager.reset();
}

void CRenderer::UpdateFXManager(uint32_t dtMs) {
    if (m_pFXManager) m_pFXManager->Update(dtMs);
}

void CRenderer::ResetFXManager(int32_t argument) {
    if (!m_pFXManager) return;
    const Sdk::CDataTree* fx = m_pConfig ? m_pConfig->FindChild("FX") : nullptr;
    if (fx == nullptr) return;
    SDK_LOG(m_pLog).WriteLine("Reset FX Manager");

    PrNode* roots[2] = {m_pFXManager->GetFirstRoot(), m_pFXManager->GetSecondRoot()};
    bool wasUpdateRoot[2] = {RemoveUpdateRoot(roots[0]), RemoveUpdateRoot(roots[1])};
    bool wasChild[2] = {FxRootIsChildOf(m_spSceneRoot, roots[0]), FxRootIsChildOf(m_spSceneRoot, roots[1])};
    for (int i = 0; i < 2; ++i)
        if (wasChild[i]) m_spSceneRoot->DetachChild(roots[i]);
    if (wasChild[0] || wasChild[1]) m_spSceneRoot->Update(0.0f);

    m_kFXReplayParticipants.clear();
    m_pFXManager->Release();
    m_pFXManager->Init(this, fx, argument);

    roots[0] = m_pFXManager->GetFirstRoot();
    roots[1] = m_pFXManager->GetSecondRoot();
    for (int i = 0; i < 2; ++i)
        if (wasChild[i] && roots[i]) m_spSceneRoot->AttachChild(roots[i]);
    if (wasChild[0] || wasChild[1]) {
        m_spSceneRoot->Update(0.0f);
        m_spSceneRoot->UpdatePropertiesDownward();
        m_spSceneRoot->UpdateEffects();
    }
    if (wasUpdateRoot[0]) AddUpdateRoot(roots[0], 0);
    if (wasUpdateRoot[1]) AddUpdateRoot(roots[1], 2);
    for (int32_t i = 0; i < 2; ++i)
        if (Gfx::CFXSpawner* spawner = m_pFXManager->GetSpawner(i))
            m_kFXReplayParticipants.push_back(std::make_unique<TReplayParticipant<Gfx::CFXSpawner>>(spawner));
}

void CRenderer::CollectReplayParticipants(int group, std::vector<IReplayParticipant*>& out) {
    switch (group) {
    case CInstantReplayManager::GROUP_FX:
        for (const std::unique_ptr<IReplayParticipant>& participant : m_kFXReplayParticipants)
            out.push_back(participant.get());
        break;
    case CInstantReplayManager::GROUP_ANIM:
        if (Gfx::CPrRecorder* recorder = m_pAnimManager ? m_pAnimManager->GetRecorder() : nullptr) {
            m_pAnimReplayParticipant = std::make_unique<CRecorderReplayParticipant>(recorder);
            out.push_back(m_pAnimReplayParticipant.get());
        }
        break;
    default:
        // The characters', ball's and referee's graphics objects join once
        // the actors hold their scene objects.
        break;
    }
}

// ------------------------------------------------------------ weather

void CRenderer::SceneServiceDeleter::operator()(CMeteoManager* manager) const { delete manager; }
void CRenderer::SceneServiceDeleter::operator()(CCompositingManager* manager) const { delete manager; }
void CRenderer::SceneServiceDeleter::operator()(Win32::C3DSceneGUIManager* manager) const { delete manager; }

bool CRenderer::InitMeteoManager(const Sdk::CDataTree* node) {
    ReleaseMeteoManager();
    m_pMeteoManager.reset(new (std::nothrow) CMeteoManager);
    if (!m_pMeteoManager) return false;
    m_pMeteoManager->LoadSettings(node ? node->FindChild("Meteo") : nullptr);
    if (PrNode* root = m_pMeteoManager->GetRoot()) {
        if (m_spSceneRoot) {
            m_spSceneRoot->AttachChild(root);
            m_spSceneRoot->Update(0.0f);
            m_spSceneRoot->UpdatePropertiesDownward();
            m_spSceneRoot->UpdateEffects();
        }
        AddUpdateRoot(root, 0);
    }
    return true;
}

void CRenderer::ReleaseMeteoManager() {
    if (!m_pMeteoManager) return;
    if (PrNode* root = m_pMeteoManager->GetRoot()) {
        RemoveUpdateRoot(root);
        if (PrNode* parent = root->GetParent()) parent->DetachChild(root);
    }
    m_pMeteoManager->Clear();
    m_pMeteoManager.reset();
}

void CRenderer::UpdateMeteoManager(uint32_t frameMs) {
    if (m_pMeteoManager) m_pMeteoManager->Update(frameMs);
}

// ------------------------------------------------------------ compositing

void CRenderer::InitCompositingManager() {
    ReleaseCompositingManager();
    // Neither the handheld-style nor the gamepad platform composes textures.
    CGame* game = CGame::GetInstance();
    if (game && (game->IsPlatform(8) || game->IsPlatform(0x4000))) return;
    m_pCompositingManager.reset(new CCompositingManager);
    if (!m_pCompositingManager->Init(this)) m_pCompositingManager.reset();
}

void CRenderer::ResetCompositingManager() {
    if (!m_pCompositingManager) return;
    SDK_LOG(m_pLog).WriteLine("Reset Compositing Manager");
    m_pCompositingManager->Release();
    if (!m_pCompositingManager->Init(this)) m_pCompositingManager.reset();
}

void CRenderer::ReleaseCompositingManager() {
    if (!m_pCompositingManager) return;
    m_pCompositingManager->Release();
    m_pCompositingManager.reset();
}

// ------------------------------------------------------------ GUI 3-D scenes

void CRenderer::InitGuiSceneManager() {
    ReleaseGuiSceneManager();
    CGame* game = CGame::GetInstance();
    if (game && game->IsPlatform(8)) return;
    m_pGuiSceneManager.reset(new Win32::C3DSceneGUIManager);
    m_pGuiSceneManager->Init(this);
}

void CRenderer::ResetGuiSceneManager() {
    if (!m_pGuiSceneManager) return;
    m_pGuiSceneManager->Release();
    m_pGuiSceneManager->Init(this);
}

void CRenderer::RemoveGuiScenes() {
    if (m_pGuiSceneManager) m_pGuiSceneManager->RemoveAllScenes();
}

void CRenderer::ReleaseGuiSceneManager() {
    if (!m_pGuiSceneManager) return;
    m_pGuiSceneManager->Release();
    m_pGuiSceneManager.reset();
}

void CRenderer::UpdateGuiScenes(uint32_t frameMs) {
    if (!m_pGuiSceneManager) return;
    m_pGuiSceneManager->BuildPendingScene(frameMs);
    m_pGuiSceneManager->UpdateSceneAnimations(frameMs);
}

} // namespace KR
