#include "game/Game/Actors/Match/ObjectThrower.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"

namespace KR {

bool CObjectThrower::Load(const Sdk::CDataTree* node) {
    m_bLoaded = false;
    m_kinds.clear();
    if (node == nullptr) {
        SDK_LOG_CURRENT().WriteLine("Object thrower: no \"ThrownObjects\" node in the match configuration");
        return false;
    }
    for (const auto& child : node->GetChildren()) m_kinds.push_back(child->GetName());
    m_bLoaded = true;
    return true;
}

void CObjectThrower::Update(int32_t /*dt*/) {}

void CObjectThrower::Release() {
    m_kinds.clear();
    m_bLoaded = false;
}

} // namespace KR
