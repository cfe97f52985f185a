#pragma once
// The pitch: a grid of 15 x 26 square cells.
//
// x runs across the pitch (columns 0-14), y along it (rows 0-25). Rows 0 and 25
// are the end margins, columns 0-3 and 11-14 the side margins. The first half
// is rows 0-12, the second rows 13-25. A team of pitch side 1 sets up in rows
// 1-12 and plays towards row 25; side 0 the reverse.
//
// Pitch coordinates are scene coordinates divided by 100; a cell is 2 units
// wide, the pitch spans x in [-15, 15] and y in [-26, 26], and the centre of
// cell (cx, cy) is (2 cx - 14, 2 cy - 25).

#include <cstdint>
#include <vector>

namespace KR {

class CMatchCellGrid;
class IMatchCharacter;

// ---------------------------------------------------------------- constants
uint8_t GetFieldInnerCellCountX(); // 7
uint8_t GetFieldMarginX();         // 4
uint8_t GetFieldMarginY();         // 1
uint8_t GetFieldInnerCellCountY(); // 24
int GetFieldCellCountX();          // 15
int GetFieldCellCountY();          // 26
int GetLastCellBeforeHalfway();    // 12
int GetFirstCellAfterHalfway();    // 13
int GetFieldCellCount();           // 390

bool IsRowInFirstHalf(int row);
bool IsRowInSecondHalf(int row);

struct SPitchPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One cell of the pitch, owned by the grid. Neighbours are listed in a fixed
// order: the row above (higher y) from low to high x, then left and right,
// then the row below; that order breaks every tie of a neighbour search.
class CCell {
public:
    static constexpr uint8_t MAX_TACKLE_ZONES = 8;

    CCell() = default;
    CCell(const CCell&) = delete;
    CCell& operator=(const CCell&) = delete;

    // Stores the coordinates, lists the neighbours that exist in the grid
    // (all cells of the grid must exist already), computes the centre and
    // clears the occupant and tackle zones. Always true.
    bool Init(uint8_t x, uint8_t y, CMatchCellGrid& grid);

    uint8_t GetX() const { return m_uX; }
    uint8_t GetY() const { return m_uY; }
    SPitchPoint GetCentre() const { return m_centre; }
    const std::vector<CCell*>& GetNeighbours() const { return m_neighbours; }
    CMatchCellGrid* GetGrid() const { return m_pGrid; }

    // ------------------------------------------------------------ occupant
    IMatchCharacter* GetOccupant() const { return m_pOccupant; }
    // Refused (false) when another character stands here already.
    bool SetOccupant(IMatchCharacter* character);
    void ClearOccupant() { m_pOccupant = nullptr; }

    // ------------------------------------------------------------ tackle zones
    // Characters of team index teamIndex (0 or 1) exerting a tackle zone here.
    uint8_t GetTackleZones(int teamIndex) const;
    // +1 capped at 8, -1 floored at 0; other team indexes are ignored.
    void AddTackleZone(int teamIndex);
    void RemoveTackleZone(int teamIndex);
    // A character of teamIndex standing here starts (on) or stops exerting its
    // tackle zone: every neighbour gets +1 or -1.
    void ExertTackleZone(int teamIndex, bool on);
    // A character of teamIndex standing here is in an opposing tackle zone.
    bool IsInOpposingTackleZone(int teamIndex) const;

    // ------------------------------------------------------------ predicates
    bool IsInFirstHalf() const { return m_uY <= 12; }
    bool IsInSecondHalf() const { return m_uY >= 13; }
    bool IsBetweenEndMargins() const;
    bool IsBetweenSideMargins() const;
    bool IsInEndMargin() const { return m_uY == 0 || m_uY == 25; }
    bool IsOnBorder() const;
    uint8_t GetDistanceToBorder() const;
    // Null-safe forms: false for a null cell.
    static bool IsInFirstHalf(const CCell* cell) { return cell && cell->IsInFirstHalf(); }
    static bool IsInSecondHalf(const CCell* cell) { return cell && cell->IsInSecondHalf(); }
    static bool IsBetweenEndMargins(const CCell* cell) { return cell && cell->IsBetweenEndMargins(); }
    static bool IsBetweenSideMargins(const CCell* cell) { return cell && cell->IsBetweenSideMargins(); }
    static bool IsInEndMargin(const CCell* cell) { return cell && cell->IsInEndMargin(); }

    // ------------------------------------------------------------ distances
    // Shortest path of straight and diagonal steps, a diagonal costing 1.4142135.
    static float GetDistance(const CCell& a, const CCell& b);
    // Single steps in eight directions: max(|dx|, |dy|).
    static uint8_t GetStepDistance(const CCell& a, const CCell& b);

    // ------------------------------------------------------------ neighbours
    bool IsNeighbour(const CCell* other) const;
    // Some neighbour holds a character other than `character`.
    bool HasOccupiedNeighbour(const IMatchCharacter* character) const;
    // The match's first ball lies in a neighbour (not in this cell).
    bool IsBallInNeighbour() const;
    bool IsCharacterAdjacent(const IMatchCharacter* character) const;
    bool HasFreeNeighbour() const;
    // The first neighbour in list order without occupant, or null.
    CCell* GetFirstFreeNeighbour() const;

    // ------------------------------------------------------------ positions
    static void ComputeCentre(const CCell& cell, float& x, float& y);

private:
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
    SPitchPoint m_centre;
    std::vector<CCell*> m_neighbours;
    IMatchCharacter* m_pOccupant = nullptr;
    uint8_t m_auTackleZones[2] = {0, 0};
    CMatchCellGrid* m_pGrid = nullptr;
};

// The match's grid: a vector of 15 columns, each a vector of 26 cells.
class CMatchCellGrid {
public:
    CMatchCellGrid() = default;
    ~CMatchCellGrid();
    CMatchCellGrid(const CMatchCellGrid&) = delete;
    CMatchCellGrid& operator=(const CMatchCellGrid&) = delete;

    // Creates every cell, then initialises them column by column; false as
    // soon as one initialisation fails.
    bool Build();
    void Release();
    bool IsBuilt() const { return !m_columns.empty(); }

    // The cell at (x, y), each coordinate clamped from above to the last
    // column or row; null before Build.
    CCell* GetCell(uint8_t x, uint8_t y) const;
    // The cell under a pitch position; positions off the pitch give the
    // nearest edge cell. Null before Build.
    CCell* GetCellAtPosition(const float pos[2]) const;
    // The cell coordinates under a pitch position.
    static void WorldToCell(float px, float py, uint8_t& x, uint8_t& y);
    // The point (game units) lies on the pitch rectangle centred on the origin,
    // 2 x countX wide and 2 x countY long, edges included.
    static bool IsInsidePitch(float x, float y);

private:
    std::vector<std::vector<CCell*>> m_columns;
};

// The centre of cell (cx, cy) of a grid of columns x rows spanning width x length.
void GetCellCentre(int columns, int rows, int cx, int cy, float width, float length, float& x, float& y);
// Outside [-15, 15] x [-26, 26]; the edge itself is inside.
bool IsPositionOutsideField(const float pos[2]);
// origin + direction x length, each product rounded to a float first.
SPitchPoint PointAlongDirection(SPitchPoint origin, SPitchPoint direction, float length);
// Null when a cell is missing or range - 2 is not above 2; `to` when it lies
// within range - 2 of `from`; otherwise the cell range - 2 along the way.
CCell* GetCellTowardsWithinRange(const CCell* from, const CCell* to, float range);

// A table of the grid's shape whose entries are all null.
void ResizeCellTable(std::vector<std::vector<CCell*>>& table);

// Step distances; 0 when a cell or a character's cell is missing.
uint8_t GetStepDistanceSafe(const CCell* a, const CCell* b);
uint8_t GetCharacterStepDistanceToCell(const IMatchCharacter* character, const CCell* cell);
uint8_t GetStepDistanceBetweenCharacters(const IMatchCharacter* a, const IMatchCharacter* b);

// Side margins and front row, mirrored by the pitch side of the player's team;
// false when the character, its team or its cell is missing.
bool IsCharacterInFirstSideMargin(const IMatchCharacter* character);
bool IsCharacterInSecondSideMargin(const IMatchCharacter* character);
bool IsCharacterOnFrontRow(const IMatchCharacter* character);

} // namespace KR
