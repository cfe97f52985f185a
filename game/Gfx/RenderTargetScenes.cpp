#include "game/Gfx/RenderTargetScenes.h"

namespace KR::Win32 {

C3DSceneRTManager::~C3DSceneRTManager() { DestroyAll(); }

bool C3DSceneRTManager::Init(CRenderer* renderer) {
    m_pRenderer = renderer;
    m_pFirst = nullptr;
    return true;
}

void C3DSceneRTManager::DestroyAll() {
    // The last created first.
    C3DSceneRT* last = m_pFirst;
    while (last && last->m_pNext) last = last->m_pNext;
    while (last) {
        C3DSceneRT* previous = last->m_pPrevious;
        delete last;
        last = previous;
    }
    m_pFirst = nullptr;
    m_pRenderer = nullptr;
}

void C3DSceneRTManager::Append(C3DSceneRT* scene) {
    if (scene == nullptr) return;
    scene->m_pNext = nullptr;
    scene->m_pPrevious = nullptr;
    if (m_pFirst == nullptr) {
        m_pFirst = scene;
        return;
    }
    C3DSceneRT* last = m_pFirst;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = scene;
    scene->m_pPrevious = last;
}

bool C3DSceneRTManager::Unlink(C3DSceneRT* scene) {
    for (C3DSceneRT* s = m_pFirst; s; s = s->m_pNext) {
        if (s != scene) continue;
        if (s->m_pPrevious) s->m_pPrevious->m_pNext = s->m_pNext;
        if (s->m_pNext) s->m_pNext->m_pPrevious = s->m_pPrevious;
        if (m_pFirst == s) m_pFirst = s->m_pNext;
        s->m_pNext = s->m_pPrevious = nullptr;
        return true;
    }
    return false;
}

size_t C3DSceneRTManager::GetCount() const {
    size_t count = 0;
    for (C3DSceneRT* s = m_pFirst; s; s = s->m_pNext) ++count;
    return count;
}

} // namespace KR::Win32
