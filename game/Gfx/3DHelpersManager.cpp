#include "game/Gfx/3DHelpersManager.h"

#include "Gfx/Object.h"
#include "engine3d/main/PrNode.h"

namespace KR {

C3DHelpersManager::C3DHelpersManager() = default;

C3DHelpersManager::~C3DHelpersManager() { Release(); }

bool C3DHelpersManager::Init() {
    Release();
    m_spNode = new PrNode;
    m_spNode->SetName("3DHelper");
    m_spNode->SetScale(1.0f);
    return true;
}

bool C3DHelpersManager::LoadHelperModel(const Gfx::CObjectInit& init, std::unique_ptr<Gfx::CObject>& out) {
    if (out) {
        out->Unload();
        out.reset();
    }
    auto model = std::make_unique<Gfx::CObject>();
    if (!model->Load(init) || model->GetRoot() == nullptr) {
        model->Unload();
        return false;
    }
    out = std::move(model);
    return true;
}

bool C3DHelpersManager::LoadWayModel(const Gfx::CObjectInit& init) { return LoadHelperModel(init, m_pWay); }

bool C3DHelpersManager::LoadPointModel(const Gfx::CObjectInit& init) { return LoadHelperModel(init, m_pPoint); }

void C3DHelpersManager::Release() {
    for (std::unique_ptr<Gfx::CObject>* model : {&m_pWay, &m_pPoint}) {
        if (!*model) continue;
        (*model)->Unload();
        model->reset();
    }
    if (m_spNode) {
        if (PrNode* parent = m_spNode->GetParent()) parent->DetachChild(m_spNode);
        m_spNode = nullptr;
    }
}

} // namespace KR
