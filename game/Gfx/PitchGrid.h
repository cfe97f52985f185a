#pragma once
// KR::CPitchGrid: the pitch grid of the 3D match scene (least form).
//
// It keeps, per pitch cell, the decal kind shown on it (0..35, from
// "CharacterBallCarrier" to "TackleZone"; kind 12 "Empty" shows none) and
// whether the grid is displayed. Drawing the decals belongs to the match
// scene; this form only records what is asked, so the match and the
// scenarios can be tested headless.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KR {

class CPitchGrid {
public:
    static constexpr int32_t kDecalKindCount = 36;
    static constexpr int32_t kDecalEmpty = 12;
    static constexpr int32_t kNoDecal = -1;

    CPitchGrid();

    // Shows that kind's decal on the cell (coordinates clamped to the
    // pitch); "Empty" clears it. A kind outside 0..35 is ignored.
    void ShowCellDecal(uint8_t x, uint8_t y, int32_t kind);
    // The decal shown on the cell, -1 for none.
    int32_t GetCellDecal(uint8_t x, uint8_t y) const;
    // How many times a decal was asked for (tests follow the frames by it).
    uint32_t GetDecalRequestCount() const { return m_uRequests; }

    bool IsGridVisible() const { return m_bGridVisible; }
    void SetGridVisible(bool visible) { m_bGridVisible = visible; }

private:
    size_t Index(uint8_t x, uint8_t y) const;

    std::vector<int32_t> m_decals;
    uint32_t m_uRequests = 0;
    bool m_bGridVisible = true;
};

} // namespace KR
