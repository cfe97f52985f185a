#include "engine3d/dx9renderer/PrDX9MaterialManager.h"

#include "engine3d/main/PrProperty.h"

PrDX9MaterialManager::~PrDX9MaterialManager() {
    for (PrMaterialProperty* property : m_kProperties) {
        delete static_cast<Record*>(property->GetRendererData());
        property->SetRendererData(nullptr);
    }
}

bool PrDX9MaterialManager::UpdateMaterial(PrMaterialProperty* property) {
    if (!property) return false;
    auto* record = static_cast<Record*>(property->GetRendererData());
    if (!record) {
        record = new Record;
        property->SetRendererData(record);
        m_kProperties.insert(property);
    }
    bool changed = false;
    if (record->m_uiRevision != property->GetRevision()) {
        const float alpha = property->GetAlpha();
        auto fill = [alpha](Dev::ColorValue& out, const PrColor& c) { out = {c.r, c.g, c.b, alpha}; };
        fill(record->m_kMaterial.Diffuse, property->GetDiffuseColor());
        fill(record->m_kMaterial.Ambient, property->GetAmbientColor());
        fill(record->m_kMaterial.Specular, property->GetSpecularColor());
        fill(record->m_kMaterial.Emissive, property->GetEmittance());
        record->m_kMaterial.Power = property->GetShineness();
        record->m_uiRevision = property->GetRevision();
        changed = true;
    }
    if (record != m_pkCurrent) {
        m_pkCurrent = record;
        changed = true;
    }
    if (changed) m_bChanged = true;
    return changed;
}

void PrDX9MaterialManager::PurgeMaterial(PrMaterialProperty* property) {
    if (!property) return;
    auto* record = static_cast<Record*>(property->GetRendererData());
    if (!record || !m_kProperties.erase(property)) return;
    if (record == m_pkCurrent) m_pkCurrent = nullptr;
    delete record;
    property->SetRendererData(nullptr);
}
