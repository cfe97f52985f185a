#pragma once
// KR::CCellDisplay (also KR::CPitchGrid): the pitch grid of the 3D match
// scene and the renderer's per-cell display ("Cells").
//
// Decals (the least form the match and the scenarios use): per pitch cell
// the decal kind shown on it (0..35, from "CharacterBallCarrier" to
// "TackleZone"; kind 12 "Empty" shows none) and whether the grid is shown.
//
// Display: three grids of state numbers shaped like the pitch (margins
// included): the shown, the wanted and the base states, all state 12
// ("Empty") at first. A state set with SetState is wanted for one frame:
// Update shows every changed wanted state through the tile window
// (Gfx::CCellSpawner: state 12 clears the tile; a state without a tile
// record is left alone), then the wanted state falls back to the base state.
// States of 36 and above are refused (the state table has 36 records). The
// state table holds per state the atlas offset (u, v) of its tile.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PrNode;

namespace Gfx {
class CCellSpawner;
class CRenderer;
} // namespace Gfx
namespace Sdk {
class CDataTree;
}

namespace KR {

class CActorBall;
class CActorCharacter;
class CCell;

class CCellDisplay {
public:
    static constexpr int32_t kDecalKindCount = 36;
    static constexpr int32_t kDecalEmpty = 12;
    static constexpr int32_t kNoDecal = -1;
    static constexpr int32_t kStateCount = 36;
    static constexpr int32_t kStateEmpty = 12;
    // The codes the refresh gives.
    static constexpr int32_t kStateGrid = 14;
    static constexpr int32_t kStateTeamAlreadyUsed = 21;
    static constexpr int32_t kStateTeamNotUsed = 23;
    static constexpr int32_t kStateOpponent = 26;
    static constexpr int32_t kStateOpponentAllowedMove = 27;
    static constexpr int32_t kStateTackleZone = 35;
    // The cell kinds, by state number.
    static const char* const kStateNames[kStateCount];
    // The tile window's model.
    static constexpr const char* kCellModel = "3d/Gui/Cells/Cell.pmf";

    CCellDisplay();
    ~CCellDisplay();
    CCellDisplay(const CCellDisplay&) = delete;
    CCellDisplay& operator=(const CCellDisplay&) = delete;

    // ---- decals
    // Shows that kind's decal on the cell (coordinates clamped to the
    // pitch); "Empty" clears it. A kind outside 0..35 is ignored.
    void ShowCellDecal(uint8_t x, uint8_t y, int32_t kind);
    // The decal shown on the cell, -1 for none.
    int32_t GetCellDecal(uint8_t x, uint8_t y) const;
    // How many times a decal was asked for (tests follow the frames by it).
    uint32_t GetDecalRequestCount() const { return m_uRequests; }
    bool IsGridVisible() const { return m_bGridVisible; }
    void SetGridVisible(bool visible) { m_bGridVisible = visible; }

    // ---- set-up from the renderer's "Cells" node
    // Window size ("ViewWidth", "ViewHeight", default 25, raised to odd),
    // atlas ("DefaultGridSize", default 4: tile size 1/4), tiles ("Templates":
    // name -> (u, v), values of 1 and more counted in tiles; "Types": kind ->
    // template name); every grid back to state 12. With a renderer the tile
    // window is made from the cell model; false when it cannot be.
    bool Configure(Gfx::CRenderer* renderer, const Sdk::CDataTree* cellsNode);

    // ---- states
    void SetState(int32_t state, uint32_t x, uint32_t y);
    void SetStateAt(uint32_t x, uint32_t y, int32_t state) { SetState(state, x, y); }
    void SetStateAtCell(const CCell& cell, int32_t state);
    void SetStateAtCellIfAny(const CCell* cell, int32_t state);
    void SetStateForCharacter(const CActorCharacter* character, int32_t state);
    void SetStateForBall(const CActorBall* ball, int32_t state);
    // Per frame. True.
    bool Update();
    // Shows the state's tile at once (grids unchanged); false without a tile
    // record for the state.
    bool ApplyState(int32_t state, uint32_t x, uint32_t y);
    void SetCentre(uint8_t x, uint8_t y);
    // The tile window's model root, or null.
    PrNode* GetRootNode() const;
    // Every cell back to 12 (cleared in the window), the tile records and the
    // tile window gone.
    void Release();

    // ---- rebuild and refresh
    // The three grids resized to the pitch (margins included) and set to 12,
    // and a new tile window from "3d/Gui/Cells/Cell.pmf" centred on the
    // scene origin: cell (0, 0) at (100 (1 - W), 100 (1 - H), 0) cm, 200 cm
    // apart, tiles 10 cm high. False when the window cannot be made (or
    // without a renderer: then the grids are still reset).
    bool Rebuild();
    // Drops every column and inserts W columns of H cells of state 12.
    static void Resize(std::vector<std::vector<int32_t>>& grid, uint8_t width, uint8_t height);
    // The codes of the match's cells whose wanted code is their base code:
    // a player of a human-controlled side 23 (can act) or 21, another player
    // 26 (can act) or 27; an empty cell 35 in a human side's tackle zone,
    // else 14. applyNow: shown at once; else only wanted. Nothing without
    // a match with players.
    void Refresh(bool applyNow);
    void Refresh() { Refresh(false); }
    // The tile window's placement: cell (0, 0) and the step per cell (cm).
    const float* GetOrigin() const { return m_afOrigin; }
    const float* GetCellStep() const { return m_afCellSize; }

    int32_t GetShownState(uint32_t x, uint32_t y) const { return Read(m_shown, x, y); }
    int32_t GetWantedState(uint32_t x, uint32_t y) const { return Read(m_wanted, x, y); }
    int32_t GetBaseState(uint32_t x, uint32_t y) const { return Read(m_base, x, y); }
    void SetBaseState(int32_t state, uint32_t x, uint32_t y);
    // The tile record of a state (u, v), or null.
    const float* GetTileRecord(int32_t state) const;
    void SetTileRecord(int32_t state, float u, float v);
    Gfx::CCellSpawner* GetTileWindow() const { return m_pTileWindow.get(); }
    void SetTileWindow(std::unique_ptr<Gfx::CCellSpawner> window);
    uint8_t GetViewWidth() const { return m_uViewWidth; }
    uint8_t GetViewHeight() const { return m_uViewHeight; }
    float GetTileSize() const { return m_fTileSize; }

private:
    using StateGrid = std::vector<std::vector<int32_t>>;
    size_t Index(uint8_t x, uint8_t y) const;
    static int32_t Read(const StateGrid& grid, uint32_t x, uint32_t y);
    void ResetGrids();
    void ShowTile(int32_t state, uint32_t x, uint32_t y);

    std::vector<int32_t> m_decals;
    uint32_t m_uRequests = 0;
    bool m_bGridVisible = true;

    StateGrid m_shown;
    StateGrid m_wanted;
    StateGrid m_base;
    std::unique_ptr<Gfx::CCellSpawner> m_pTileWindow;
    std::array<std::unique_ptr<std::array<float, 2>>, kStateCount> m_tiles;
    Gfx::CRenderer* m_pRenderer = nullptr;
    float m_fTileSize = 0.25f;
    uint8_t m_uViewWidth = 25;
    uint8_t m_uViewHeight = 25;
    // Scene placement of the tiles (cm): cell (0, 0) and the step per cell,
    // the tiles a little above the pitch.
    float m_afOrigin[3] = {-1400.0f, -2500.0f, 0.0f};
    float m_afCellSize[3] = {200.0f, 200.0f, 2.0f};
};

using CPitchGrid = CCellDisplay;
using CPitchCellGrid = CCellDisplay;

} // namespace KR
