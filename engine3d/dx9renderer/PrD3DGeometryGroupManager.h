#pragma once
// Geometry groups decide where the vertices of a drawable live: the static
// group cuts chips from shared managed buffers per vertex format, the
// unshared group gives every stream a managed buffer of its own, and the
// dynamic group writes data that changes every frame into default-pool rings.
// PrD3DGeometryGroupManager makes and destroys groups and adds and removes
// drawables (making and dropping their device records).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine3d/dx9renderer/PrDX9VertexBufferManager.h"
#include "engine3d/dx9renderer/PrVBSet.h"
#include "engine3d/main/PrGeometryGroupManager.h"

class PrScreenPolygon;
class PrScreenTexture;

// The renderer's group: the core's group with the operations of the kinds.
class PrD3DGeometryGroup : public PrGeometryGroup {
public:
    PrD3DGeometryGroup() = default;
    // Records still in the group lose it (and their chips) first.
    ~PrD3DGeometryGroup() override;

    virtual void Purge() = 0;
    virtual void AddScreenTexture(PrScreenTexture* texture);
    virtual void AddScreenPolygon(PrScreenPolygon* polygon);
    virtual void AddGeometry(PrGeometryData* data, PrSkinInstance* skin, const PrSkinPartition::Partition* partition);
    virtual void RemoveScreenTexture(PrScreenTexture* texture);
    virtual void RemoveScreenPolygon(PrScreenPolygon* polygon);
    virtual void RemovePartition(const PrSkinPartition::Partition* partition);
    virtual void RemoveGeometry(PrGeometryData* data);
    virtual PrVBChip* AllocateChip(PrGeometryDeviceData* record, uint32_t stream) = 0;
    virtual void ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) = 0;
    virtual bool IsDynamic() const { return false; }

    uint32_t GetObjectCount() const { return m_uiObjectCount.load(); }
    Dev::Device* GetDevice() const { return m_spDevice.Get(); }
    void SetDevice(Dev::Device* device) { m_spDevice = Dev::Ref<Dev::Device>::Share(device); }
    // The record leaves the group: chips released, index buffer dropped. The
    // record itself stays with whoever holds it.
    void RemoveRecord(PrGeometryDeviceData* record);

    // Vertex-format key: the FVF, or the stride of the stream with bit 31 when
    // a declaration describes the layout.
    static uint32_t FormatKey(const PrGeometryDeviceData* record, uint32_t stream);

protected:
    // Whether the texture-set count of new records is capped at the device's
    // blend stages.
    virtual bool CapsTextureSets() const { return true; }
    PrGeometryDeviceData* NewRecord(uint32_t primitiveType, uint32_t contentFlags);
    void DropRecord(const void* slotObject, PrGeometryDeviceData* record);

    std::atomic<uint32_t> m_uiObjectCount{0};
    Dev::Ref<Dev::Device> m_spDevice;
    std::set<PrGeometryDeviceData*> m_kRecords;
};

class PrStaticGeometryGroup : public PrD3DGeometryGroup {
public:
    ~PrStaticGeometryGroup() override;
    void Purge() override;
    PrVBChip* AllocateChip(PrGeometryDeviceData* record, uint32_t stream) override;
    void ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) override;
    uint32_t GetSetCount() const { return static_cast<uint32_t>(m_kSets.size()); }
    PrVBSet* GetSet(uint32_t key) const;

private:
    std::map<uint32_t, std::unique_ptr<PrVBSet>> m_kSets;
};

class PrUnsharedGeometryGroup : public PrD3DGeometryGroup {
public:
    ~PrUnsharedGeometryGroup() override;
    void Purge() override {}
    PrVBChip* AllocateChip(PrGeometryDeviceData* record, uint32_t stream) override;
    void ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) override;

protected:
    bool CapsTextureSets() const override { return false; }
};

class PrDynamicGeometryGroup : public PrD3DGeometryGroup {
public:
    enum : uint32_t { RING_CAPACITY = 2048 };
    ~PrDynamicGeometryGroup() override;
    void Purge() override;
    void AddScreenTexture(PrScreenTexture* texture) override;
    void AddScreenPolygon(PrScreenPolygon* polygon) override;
    void AddGeometry(PrGeometryData* data, PrSkinInstance* skin, const PrSkinPartition::Partition* partition) override;
    PrVBChip* AllocateChip(PrGeometryDeviceData* record, uint32_t stream) override;
    // The chips stay with the group; only the record's entry is cleared.
    void ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) override;
    bool IsDynamic() const override { return true; }

private:
    std::map<uint32_t, std::unique_ptr<PrVBDynamicSet>> m_kRings;
    std::map<uint32_t, std::unique_ptr<PrVBChip>> m_kChips;
    std::vector<std::unique_ptr<PrVBDynamicSet>> m_kStreamRings;
    std::vector<std::unique_ptr<PrVBChip>> m_kStreamChips;
    uint32_t m_uiNextSlot = 0;
};

class PrD3DGeometryGroupManager : public PrGeometryGroupManager {
public:
    PrD3DGeometryGroupManager(Dev::Device* device, PrDX9VertexBufferManager* vertexBuffers);
    ~PrD3DGeometryGroupManager() override;

    // Kind 0: a new static group; 1 the unshared and 2 the dynamic group (made
    // on first request); other kinds null.
    PrD3DGeometryGroup* CreateGroup(uint32_t kind);
    // False for null or a group that still holds objects.
    bool DestroyGroup(PrD3DGeometryGroup* group);
    bool IsGroupEmpty(const PrD3DGeometryGroup* group) const;
    bool AddScreenTexture(PrD3DGeometryGroup* group, PrScreenTexture* texture);
    bool AddScreenPolygon(PrD3DGeometryGroup* group, PrScreenPolygon* polygon);
    // With a partitioned skin and hardware skinning every partition gets a
    // record; false when the drawable already has one.
    bool AddGeometry(PrD3DGeometryGroup* group, PrGeometryData* data, PrSkinInstance* skin, bool flag);
    bool RemoveScreenTexture(PrScreenTexture* texture);
    bool RemoveScreenPolygon(PrScreenPolygon* polygon);
    bool RemoveGeometry(PrGeometryData* data, PrSkinInstance* skin);

    void SetHardwareSkinning(bool on) { m_bHardwareSkinning = on; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }
    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_kGroups.size()); }
    PrD3DGeometryGroup* GetGroup(uint32_t index) const { return index < m_kGroups.size() ? m_kGroups[index] : nullptr; }
    PrDX9VertexBufferManager* GetVertexBufferManager() const { return m_pkVertexBuffers; }
    // Before a device reset: the dynamic rings go (remade on next use).
    void PurgeDynamic();

    // The core's interface over the operations above (records are geometry
    // data; the other kinds are refused).
    PrGeometryGroup* NewGroup(GroupKind kind, uint32_t size) override;
    bool DeleteGroup(PrGeometryGroup* group) override;
    bool GroupIsEmpty(PrGeometryGroup* group) const override;
    bool JoinGroup(PrGeometryGroup* group, PrRefObject* record, RecordKind kind, uint32_t flags) override;
    bool LeaveGroup(PrRefObject* record, RecordKind kind) override;

private:
    void Adopt(PrD3DGeometryGroup* group);
    template <class T>
    bool RemoveScreenObject(T* object, void (PrD3DGeometryGroup::*remove)(T*));

    std::vector<PrD3DGeometryGroup*> m_kGroups;
    Dev::Ref<Dev::Device> m_spDevice;
    PrDX9VertexBufferManager* m_pkVertexBuffers;
    bool m_bHardwareSkinning = false;
    PrUnsharedGeometryGroup* m_pkUnshared = nullptr;
    PrDynamicGeometryGroup* m_pkDynamic = nullptr;
};
