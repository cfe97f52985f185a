#pragma once
// PrGeometryGroupManager: the process-wide manager through which a renderer
// shares vertex and index buffers between geometry objects (geometry groups).
// The core fixes only the interface and the singleton; a renderer supplies the
// working manager. The base answers as a manager with no groups would.

#include <cstdint>

class PrRefObject;

class PrGeometryGroup {
public:
    virtual ~PrGeometryGroup() = default;
};

class PrGeometryGroupManager {
public:
    enum GroupKind : uint32_t { STATIC = 0, UNSHARED = 1, DYNAMIC = 2 };
    // The renderer's buffer records a group can take.
    enum RecordKind : uint32_t { GEOMETRY_DATA = 0, SKIN_PARTITION = 1, OTHER = 2 };

    // Constructing a manager makes it the current one; destroying it clears that.
    PrGeometryGroupManager() { ms_pkManager = this; }
    virtual ~PrGeometryGroupManager() {
        if (ms_pkManager == this) ms_pkManager = nullptr;
    }
    PrGeometryGroupManager(const PrGeometryGroupManager&) = delete;
    PrGeometryGroupManager& operator=(const PrGeometryGroupManager&) = delete;

    static PrGeometryGroupManager* GetManager() { return ms_pkManager; }

    // A new group of the kind (kept by the manager); null in the base.
    virtual PrGeometryGroup* NewGroup(GroupKind kind, uint32_t size) { (void)kind; (void)size; return nullptr; }
    // Frees an empty group; false when it is not.
    virtual bool DeleteGroup(PrGeometryGroup* group) { (void)group; return false; }
    virtual bool GroupIsEmpty(PrGeometryGroup* group) const { (void)group; return true; }
    // A record joins a group; false when it is already in one.
    virtual bool JoinGroup(PrGeometryGroup* group, PrRefObject* record, RecordKind kind, uint32_t flags) {
        (void)group; (void)record; (void)kind; (void)flags;
        return false;
    }
    virtual bool MakeBuffers() { return false; }
    // A record leaves its group (whose buffer goes with its last record);
    // false when it is in none.
    virtual bool LeaveGroup(PrRefObject* record, RecordKind kind) { (void)record; (void)kind; return false; }

private:
    static inline PrGeometryGroupManager* ms_pkManager = nullptr;
};
