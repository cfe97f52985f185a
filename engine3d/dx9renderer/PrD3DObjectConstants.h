#pragma once
// Object-bound shader constants. A constant-map entry of kind "object" takes
// its value from an extra data of the drawn geometry (found by the entry's
// key). A shader's SetupGeometry gathers those extra data once into the
// geometry's "__PRISM_SCMData" (PrD3DSCMExtraData): per entry, the word
// (register index | 0xFF0000) and a handle. The core's entries hold 32-bit
// words, not pointers, so the handle names a slot of PrD3DObjectConstantTable,
// which holds a reference to the extra data until the SCM data goes.

#include <cstdint>
#include <vector>

#include "engine3d/main/PrExtraData.h"

class PrD3DObjectConstantTable {
public:
    // A handle (never 0) holding a reference to the extra data; 0 for null.
    static uint32_t Add(PrExtraData* extra);
    // The extra data of a live handle, else null.
    static PrExtraData* Get(uint32_t handle);
    // Drops the handle's reference; the slot is reused by a later Add.
    static void Remove(uint32_t handle);
    static uint32_t GetLiveCount();

private:
    static std::vector<PrPointer<PrExtraData>>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

class PrD3DSCMExtraData : public PrSCMExtraData {
    PrDeclareRTTI(PrD3DSCMExtraData)
public:
    // Register words carry this mark: the entry is bound to an object.
    static constexpr uint32_t REGISTER_MARK = 0xFF0000;
    enum : uint32_t { VERTEX_LIST = 0, PIXEL_LIST = 1 };

    PrD3DSCMExtraData(uint32_t vertexEntries, uint32_t pixelEntries);
    ~PrD3DSCMExtraData() override;

    // Appends (register | REGISTER_MARK, handle of extra); false when full.
    bool AddObjectEntry(uint32_t list, uint32_t registerIndex, PrExtraData* extra);
    // The extra data of entry index of the list, or null.
    PrExtraData* GetObject(uint32_t list, uint32_t index) const;

    // Two iteration positions the constant maps walk the lists with; reset
    // before each pass's programs are set up.
    uint32_t m_auiIterator[2] = {0, 0};
};
