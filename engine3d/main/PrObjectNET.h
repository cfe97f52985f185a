#pragma once
// PrObjectNET: an engine object with a name, extra data kept sorted by name
// (so that lookups are binary searches) and a chain of time controllers.
// An empty name is no name.

#include <string>
#include <vector>

#include "engine3d/main/PrObject.h"

class PrExtraData;
class PrTimeController;

class PrObjectNET : public PrObject {
    PrDeclareRTTI(PrObjectNET)
public:
    PrObjectNET();
    ~PrObjectNET() override;

    void SetName(const std::string& name) { m_kName = name; }
    const std::string& GetName() const { return m_kName; }

    // Extra data. An item without a name is named from its class ("PrStringED000").
    bool AddExtraData(PrExtraData* extra);
    // The item must carry the given name or none (it then takes it).
    bool AddExtraData(const std::string& name, PrExtraData* extra);
    PrExtraData* GetExtraData(const std::string& name) const;
    bool RemoveExtraData(const std::string& name);
    bool RemoveExtraDataAt(uint32_t index);
    void RemoveAllExtraData();
    // Reserves room for n items; false for 0.
    bool SetExtraDataSize(uint32_t n);
    uint32_t GetExtraDataSize() const { return static_cast<uint32_t>(m_kExtraData.size()); }
    uint32_t GetExtraDataCapacity() const { return m_uiExtraCapacity; }
    PrExtraData* GetExtraDataAt(uint32_t index) const;

    // Controllers.
    PrTimeController* GetControllers() const;
    void SetControllers(PrTimeController* head);
    void PrependController(PrTimeController* controller);
    void AppendController(PrTimeController* controller);
    void RemoveController(PrTimeController* controller);
    bool HasController(const PrTimeController* controller) const;
    PrTimeController* FindControllerOfRtti(const PrRTTI* rtti) const;

    PrDeclareStreamable(PrObjectNET)
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;

protected:
    // Copies name (by the copy type), extra data and controllers into the clone.
    void CopyMembers(PrObjectNET* clone, PrCloneContext& context);
    bool InsertExtraData(PrExtraData* extra);

private:
    std::string m_kName;
    PrPointer<PrTimeController> m_spControllers;
    std::vector<PrPointer<PrExtraData>> m_kExtraData;
    uint32_t m_uiExtraCapacity = 0;
    // Head of an old file's extra-data chain, between linking and after-link.
    PrExtraData* m_pkOldExtraChain = nullptr;
};
