// KR::CRenderer: the scene list, the update roots, the frame time scale and
// the instant replays.

#include <algorithm>
#include <cmath>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Gfx/3DRenderer.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/AnimManagerRecorder.h"
#include "game/Gfx/GlowManager.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/PitchGrid.h"
#include "game/Gfx/Renderer.h"

namespace KR {

// ------------------------------------------------------------ scene list

Gfx::Win32::SceneEntry* CRenderer::AddScene(PrNode* root, PrCamera* camera, PrDX9RenderTarget* target,
                                            uint32_t disabledSteps, bool atFront, const float background[3],
                                            bool ownBackground, const float glow[6]) {
    auto* entry = new Gfx::Win32::SceneEntry;
    entry->m_pRoot = root;
    entry->m_pCamera = camera;
    entry->m_pRenderer = GetEngineRenderer();
    entry->m_uiDisabledSteps = disabledSteps;
    entry->m_pRenderTarget = target;
    entry->m_bPresent = true;
    if (background) std::copy(background, background + 3, entry->m_afBackground);
    entry->m_bOwnBackground = ownBackground;
    if (glow) std::copy(glow, glow + 6, entry->m_afGlow);

    if (m_pSceneHead == nullptr) {
        m_pSceneHead = entry;
        m_pMainScene = entry;
    } else if (atFront) {
        entry->m_pNext = m_pSceneHead;
        m_pSceneHead->m_pPrevious = entry;
        m_pSceneHead = entry;
    } else {
        Gfx::Win32::SceneEntry* last = m_pSceneHead;
        while (last->m_pNext) last = last->m_pNext;
        last->m_pNext = entry;
        entry->m_pPrevious = last;
    }
    return entry;
}

void CRenderer::RemoveScene(Gfx::Win32::SceneEntry* entry) {
    if (entry == m_pSceneHead && m_pSceneHead) m_pSceneHead = m_pSceneHead->m_pNext;
    if (entry == m_pMainScene) m_pMainScene = m_pSceneHead;
    if (entry == nullptr) return;
    if (entry->m_pPrevious) entry->m_pPrevious->m_pNext = entry->m_pNext;
    if (entry->m_pNext) entry->m_pNext->m_pPrevious = entry->m_pPrevious;
    delete entry;
}

size_t CRenderer::GetSceneCount() const {
    size_t count = 0;
    for (const Gfx::Win32::SceneEntry* entry = m_pSceneHead; entry; entry = entry->m_pNext) ++count;
    return count;
}

void CRenderer::SetCamera(PrCamera* camera) {
    m_spCamera = camera;
    if (m_pMainScene) m_pMainScene->m_pCamera = camera;
}

// ------------------------------------------------------------ update roots

bool CRenderer::AddUpdateRoot(PrNode* node, int32_t mode) {
    if (node == nullptr) return true;
    return InsertUpdateRoot(node, mode);
}

bool CRenderer::InsertUpdateRoot(PrNode* node, int32_t mode) {
    for (const UpdateRoot& root : m_kUpdateRoots)
        if (root.m_spNode == node) return false;
    m_kUpdateRoots.push_back(UpdateRoot{node, mode});
    return true;
}

bool CRenderer::RemoveUpdateRoot(PrNode* node) {
    const size_t before = m_kUpdateRoots.size();
    std::erase_if(m_kUpdateRoots, [node](const UpdateRoot& root) { return root.m_spNode == node; });
    return m_kUpdateRoots.size() != before;
}

void CRenderer::UpdateRoots() { UpdateRoots(m_fClock); }

void CRenderer::UpdateRoots(float clock) {
    for (const UpdateRoot& root : m_kUpdateRoots) {
        PrNode* node = root.m_spNode;
        if (node == nullptr) continue;
        switch (root.m_iMode) {
        case 0: node->Update(clock); break;
        case 1:
            if (g_bUpdateSelected) node->UpdateSelected(clock);
            else node->Update(clock);
            break;
        case 2: node->Update(m_fRealClock); break;
        default: break;
        }
    }
}

// ------------------------------------------------------------ managers

uint32_t CRenderer::ScaleFrameTime(float frameTimeMs) {
    float scaled = frameTimeMs;
    if (CGame* game = CGame::GetInstance())
        for (int32_t i = 0; i < 5; ++i) scaled *= game->GetFloatParam(i);
    return scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0u;
}

bool CRenderer::CreateInstantReplayManager() {
    if (!m_pInstantReplay) {
        m_pInstantReplay = std::make_unique<CInstantReplayManager>();
        m_pInstantReplay->SetLog(m_pLog);
        m_pInstantReplay->SetParticipantSource(
            [this](CInstantReplayManager::EGroup group, CInstantReplayManager::ParticipantList& out) {
                CollectReplayParticipants(group, out);
            });
    }
    return true;
}

// ------------------------------------------------------------ instant replays

void CRenderer::StartInstantReplay(float seconds) {
    if (!m_pInstantReplay) return;
    if (m_fReplayReturnTime == kNoReplayPending) m_fReplayReturnTime = m_fClock;
    m_pInstantReplay->BeginReplay(m_fClock);
    m_bReplayPlaying = true;
    m_fClock = m_fReplayReturnTime - (seconds == 0.0f ? 10.0f : seconds);
}

void CRenderer::StopInstantReplay() {
    if (!m_pInstantReplay) return;
    if (m_fReplayReturnTime != kNoReplayPending) {
        m_pInstantReplay->EndReplay();
        m_fClock = m_fReplayReturnTime;
    }
    m_bReplayPlaying = false;
    m_fReplayReturnTime = kNoReplayPending;
}

bool CRenderer::EnableInstantReplayRecording(bool on) {
    if (!m_pInstantReplay) return false;
    SDK_LOG(m_pLog).WriteLine(on ? "Start recording instant replays" : "Stop recording instant replays");
    const bool previous = m_pInstantReplay->IsRecording();
    m_pInstantReplay->SetRecording(on);
    return previous;
}

bool CRenderer::IsReplayPlaying() const { return m_pInstantReplay && m_pInstantReplay->IsPlaying(); }

void CRenderer::ClearInstantReplay() {
    if (m_pInstantReplay) m_pInstantReplay->Clear();
}

} // namespace KR
