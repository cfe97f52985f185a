#pragma once
// Scene-object palette: names to the scene objects of one model, so that
// animation data, which names its targets, finds them quickly. The default
// palette can also search its root's subtree for a name it does not know yet.
// The palette holds a reference to every object it names, so an entry never
// outlives its object.

#include <string>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrContainers.h"

class PrAVObjectPalette : public PrObject {
    PrDeclareRTTI(PrAVObjectPalette)
public:
    virtual PrAVObject* FindObject(const std::string& name) = 0;
    // A null object removes the name.
    virtual void PutObject(const std::string& name, PrAVObject* object) = 0;
    virtual void SetRoot(PrAVObject* root) = 0;
    virtual PrAVObject* GetRoot() const = 0;
};

class PrDefaultAVObjectPalette : public PrAVObjectPalette {
    PrDeclareRTTI(PrDefaultAVObjectPalette)
public:
    explicit PrDefaultAVObjectPalette(PrAVObject* root = nullptr) : m_spRoot(root) {}

    PrAVObject* FindObject(const std::string& name) override;
    void PutObject(const std::string& name, PrAVObject* object) override;
    void SetRoot(PrAVObject* root) override { m_spRoot = root; }
    PrAVObject* GetRoot() const override { return m_spRoot; }
    uint32_t GetCount() const { return m_kObjects.GetCount(); }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    void FixUpClone(PrCloneContext& context) override;
    static PrObject* CreateObject();

private:
    PrTStringPointerMap<PrPointer<PrAVObject>> m_kObjects{37};
    PrPointer<PrAVObject> m_spRoot;
};
