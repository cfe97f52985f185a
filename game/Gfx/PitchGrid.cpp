#include "game/Gfx/PitchGrid.h"

#include <algorithm>

#include "game/Game/Match/Cell.h"

namespace KR {

CPitchGrid::CPitchGrid() : m_decals(static_cast<size_t>(GetFieldCellCount()), kNoDecal) {}

size_t CPitchGrid::Index(uint8_t x, uint8_t y) const {
    const int column = std::min<int>(x, GetFieldCellCountX() - 1);
    const int row = std::min<int>(y, GetFieldCellCountY() - 1);
    return static_cast<size_t>(row * GetFieldCellCountX() + column);
}

void CPitchGrid::ShowCellDecal(uint8_t x, uint8_t y, int32_t kind) {
    if (kind < 0 || kind >= kDecalKindCount) return;
    ++m_uRequests;
    m_decals[Index(x, y)] = kind == kDecalEmpty ? kNoDecal : kind;
}

int32_t CPitchGrid::GetCellDecal(uint8_t x, uint8_t y) const {
    return m_decals[Index(x, y)];
}

} // namespace KR
