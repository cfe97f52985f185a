#pragma once
// PrDX9MaterialManager: the device material of each material property, kept
// as the property's renderer data and refilled when the property's revision
// changes. The render-state cache sends the current record to the device when
// the manager reports a change.

#include <cstdint>
#include <unordered_set>

#include "platform/Device/Device.h"

class PrMaterialProperty;

class PrDX9MaterialManager {
public:
    // A device material and the property revision it was filled from.
    struct Record {
        Dev::Material m_kMaterial;
        uint32_t m_uiRevision = 0;
    };

    PrDX9MaterialManager() = default;
    PrDX9MaterialManager(const PrDX9MaterialManager&) = delete;
    PrDX9MaterialManager& operator=(const PrDX9MaterialManager&) = delete;
    // Deletes every record it made and clears the properties' renderer data.
    ~PrDX9MaterialManager();

    // Brings the property's record up to date and makes it current; true when
    // the record was refilled or another record became current.
    bool UpdateMaterial(PrMaterialProperty* property);
    // Deletes the property's record (the current record is forgotten when it
    // was that one).
    void PurgeMaterial(PrMaterialProperty* property);
    // Forgets the current record (after creation and every reset).
    void ForgetCurrent() { m_pkCurrent = nullptr; }

    const Record* GetCurrent() const { return m_pkCurrent; }
    bool GetChanged() const { return m_bChanged; }
    void SetChanged(bool on) { m_bChanged = on; }

private:
    Record* m_pkCurrent = nullptr;
    bool m_bChanged = false;
    std::unordered_set<PrMaterialProperty*> m_kProperties;
};
