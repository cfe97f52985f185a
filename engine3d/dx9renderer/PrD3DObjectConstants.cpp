#include "engine3d/dx9renderer/PrD3DObjectConstants.h"

PrImplementRTTI(PrD3DSCMExtraData, PrSCMExtraData);

// Never destroyed: SCM data going at program exit (after static destruction
// began) may still give its handles back.
std::vector<PrPointer<PrExtraData>>& PrD3DObjectConstantTable::Slots() {
    static auto* slots = new std::vector<PrPointer<PrExtraData>>;
    return *slots;
}

std::vector<uint32_t>& PrD3DObjectConstantTable::FreeSlots() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}

uint32_t PrD3DObjectConstantTable::Add(PrExtraData* extra) {
    if (!extra) return 0;
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        const uint32_t index = free.back();
        free.pop_back();
        slots[index] = extra;
        return index + 1;
    }
    slots.emplace_back(extra);
    return static_cast<uint32_t>(slots.size());
}

PrExtraData* PrD3DObjectConstantTable::Get(uint32_t handle) {
    const auto& slots = Slots();
    return handle && handle <= slots.size() ? slots[handle - 1].Get() : nullptr;
}

void PrD3DObjectConstantTable::Remove(uint32_t handle) {
    auto& slots = Slots();
    if (!handle || handle > slots.size() || !slots[handle - 1]) return;
    slots[handle - 1] = nullptr;
    FreeSlots().push_back(handle - 1);
}

uint32_t PrD3DObjectConstantTable::GetLiveCount() {
    uint32_t n = 0;
    for (const auto& slot : Slots()) n += slot ? 1u : 0u;
    return n;
}

PrD3DSCMExtraData::PrD3DSCMExtraData(uint32_t vertexEntries, uint32_t pixelEntries)
    : PrSCMExtraData(DEFAULT_NAME, vertexEntries, pixelEntries) {}

PrD3DSCMExtraData::~PrD3DSCMExtraData() {
    for (uint32_t list = 0; list < 2; ++list)
        for (uint32_t i = 0; i < GetCount(list); ++i) PrD3DObjectConstantTable::Remove(GetEntry(list, i).m_uiSecond);
}

bool PrD3DSCMExtraData::AddObjectEntry(uint32_t list, uint32_t registerIndex, PrExtraData* extra) {
    if (!extra || GetCount(list) >= GetCapacity(list)) return false;
    const uint32_t handle = PrD3DObjectConstantTable::Add(extra);
    if (AddEntry(list, registerIndex | REGISTER_MARK, handle)) return true;
    PrD3DObjectConstantTable::Remove(handle);
    return false;
}

PrExtraData* PrD3DSCMExtraData::GetObject(uint32_t list, uint32_t index) const {
    return index < GetCount(list) ? PrD3DObjectConstantTable::Get(GetEntry(list, index).m_uiSecond) : nullptr;
}
