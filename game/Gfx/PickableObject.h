#pragma once
// KR::CPickableObject: writes the owning actor's identifier on a model's
// scene root as the integer extra data "ID" (store id, slot index, serial:
// three 32-bit integers in that order), so that a hit on the model leads back
// to the actor. The actor calls Release before it unloads the model.

#include <cstdint>

#include "Sdk/App/ID.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "engine3d/main/PrRefObject.h"

class PrNode;
class PrIntegersExtraData;

namespace KR {

class CPickableObject : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CPickableObject)
public:
    static constexpr const char* kExtraDataName = "ID";

    CPickableObject();
    // Detaches nothing.
    virtual ~CPickableObject();

    virtual bool Init(PrNode* node, const Sdk::ID& id) { return AttachIdentifier(node, id); }
    // False for a null node; otherwise replaces any "ID" data on the node.
    virtual bool AttachIdentifier(PrNode* node, const Sdk::ID& id);
    virtual void Release();
    void UpdateIdentifier(const Sdk::ID& id);

    PrNode* GetNode() const { return m_pNode; }
    PrIntegersExtraData* GetIdData() const;

    // The identifier read back from a node's "ID" data; false without one.
    static bool ReadIdentifier(const PrNode* node, Sdk::ID& id);

private:
    PrNode* m_pNode = nullptr;
    PrPointer<PrIntegersExtraData> m_spIdData;
};

} // namespace KR
