#include "game/Gfx/PickableObject.h"

#include <vector>

#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"

SDK_IMPLEMENT_CLASS(KR::CPickableObject, "CPickableObject")

namespace KR {

namespace {
std::vector<int32_t> PickableValues(const Sdk::ID& id) {
    return {static_cast<int32_t>(id.m_uStoreId), static_cast<int32_t>(id.m_uSlot),
            static_cast<int32_t>(id.m_uSerial)};
}
} // namespace

CPickableObject::CPickableObject() = default;
CPickableObject::~CPickableObject() = default;

PrIntegersExtraData* CPickableObject::GetIdData() const {
    return m_spIdData;
}

bool CPickableObject::AttachIdentifier(PrNode* node, const Sdk::ID& id) {
    if (node == nullptr) return false;
    m_pNode = node;
    m_spIdData = new PrIntegersExtraData(PickableValues(id));
    node->RemoveExtraData(kExtraDataName);
    node->AddExtraData(kExtraDataName, m_spIdData);
    return true;
}

void CPickableObject::Release() {
    if (m_pNode != nullptr) m_pNode->RemoveExtraData(kExtraDataName);
    m_spIdData = nullptr;
    m_pNode = nullptr;
}

void CPickableObject::UpdateIdentifier(const Sdk::ID& id) {
    if (!m_spIdData) return;
    m_spIdData->SetArray(PickableValues(id));
}

bool CPickableObject::ReadIdentifier(const PrNode* node, Sdk::ID& id) {
    if (node == nullptr) return false;
    const auto* data = dynamic_cast<const PrIntegersExtraData*>(node->GetExtraData(kExtraDataName));
    if (data == nullptr || data->GetSize() < 3) return false;
    id = Sdk::ID(static_cast<uint16_t>(data->GetValue(0)), static_cast<uint16_t>(data->GetValue(1)),
                 static_cast<uint32_t>(data->GetValue(2)));
    return true;
}

} // namespace KR
