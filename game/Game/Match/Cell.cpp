#include "game/Game/Match/Cell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

namespace {

constexpr uint8_t kInnerCountX = 7;
constexpr uint8_t kMarginX = 4;
constexpr uint8_t kMarginY = 1;
constexpr uint8_t kInnerCountY = 24;

constexpr float kPitchWidth = 30.0f;
constexpr float kPitchLength = 52.0f;

struct SOffset {
    int8_t dx, dy;
};
// The neighbour order: row above, left and right, row below.
constexpr SOffset kNeighbourOffsets[8] = {
    {-1, +1}, {0, +1}, {+1, +1}, {-1, 0}, {+1, 0}, {-1, -1}, {0, -1}, {+1, -1},
};

int PositionToIndex(float p, float extent, int count) {
    float t = std::clamp((p + extent / 2.0f) / extent, 0.0f, 1.0f);
    int index = static_cast<int>(t * static_cast<float>(count));
    return std::clamp(index, 0, count - 1);
}

} // namespace

// ---------------------------------------------------------------- constants

uint8_t GetFieldInnerCellCountX() { return kInnerCountX; }
uint8_t GetFieldMarginX() { return kMarginX; }
uint8_t GetFieldMarginY() { return kMarginY; }
uint8_t GetFieldInnerCellCountY() { return kInnerCountY; }

int GetFieldCellCountX() {
    return static_cast<uint8_t>(GetFieldInnerCellCountX() + 2 * GetFieldMarginX());
}

int GetFieldCellCountY() {
    return static_cast<uint8_t>(GetFieldInnerCellCountY() + 2 * GetFieldMarginY());
}

int GetLastCellBeforeHalfway() {
    return static_cast<uint8_t>(2 * GetFieldMarginY() + GetFieldInnerCellCountY()) / 2 - 1;
}

int GetFirstCellAfterHalfway() {
    return static_cast<uint8_t>(2 * GetFieldMarginY() + GetFieldInnerCellCountY()) / 2;
}

int GetFieldCellCount() {
    return GetFieldCellCountX() * GetFieldCellCountY();
}

bool IsRowInFirstHalf(int row) { return row <= 12; }
bool IsRowInSecondHalf(int row) { return row >= 13; }

// ---------------------------------------------------------------- cell

bool CCell::Init(uint8_t x, uint8_t y, CMatchCellGrid& grid) {
    m_uX = x;
    m_uY = y;
    m_pGrid = &grid;
    m_neighbours.clear();
    m_neighbours.reserve(8);
    const int columns = GetFieldCellCountX();
    const int rows = GetFieldCellCountY();
    for (const SOffset& offset : kNeighbourOffsets) {
        const int nx = static_cast<int8_t>(x + offset.dx);
        const int ny = static_cast<int8_t>(y + offset.dy);
        if (nx >= 0 && nx < columns && ny >= 0 && ny < rows) {
            m_neighbours.push_back(grid.GetCell(static_cast<uint8_t>(nx), static_cast<uint8_t>(ny)));
        }
    }
    ComputeCentre(*this, m_centre.x, m_centre.y);
    m_pOccupant = nullptr;
    m_auTackleZones[0] = m_auTackleZones[1] = 0;
    return true;
}

bool CCell::SetOccupant(IMatchCharacter* character) {
    if (m_pOccupant && m_pOccupant != character) return false;
    m_pOccupant = character;
    return true;
}

uint8_t CCell::GetTackleZones(int teamIndex) const {
    return (teamIndex == 0 || teamIndex == 1) ? m_auTackleZones[teamIndex] : 0;
}

void CCell::AddTackleZone(int teamIndex) {
    if (teamIndex != 0 && teamIndex != 1) return;
    if (m_auTackleZones[teamIndex] < MAX_TACKLE_ZONES) ++m_auTackleZones[teamIndex];
}

void CCell::RemoveTackleZone(int teamIndex) {
    if (teamIndex != 0 && teamIndex != 1) return;
    if (m_auTackleZones[teamIndex] > 0) --m_auTackleZones[teamIndex];
}

void CCell::ExertTackleZone(int teamIndex, bool on) {
    for (CCell* neighbour : m_neighbours) {
        if (on) neighbour->AddTackleZone(teamIndex);
        else neighbour->RemoveTackleZone(teamIndex);
    }
}

bool CCell::IsInOpposingTackleZone(int teamIndex) const {
    return (teamIndex == 0 || teamIndex == 1) && m_auTackleZones[1 - teamIndex] != 0;
}

bool CCell::IsBetweenEndMargins() const {
    return m_uY >= GetFieldMarginY() && m_uY < GetFieldCellCountY() - GetFieldMarginY();
}

bool CCell::IsBetweenSideMargins() const {
    return m_uX >= GetFieldMarginX() && m_uX < GetFieldCellCountX() - GetFieldMarginX();
}

bool CCell::IsOnBorder() const {
    return m_uX == 0 || m_uX == GetFieldCellCountX() - 1 || m_uY == 0 || m_uY == GetFieldCellCountY() - 1;
}

uint8_t CCell::GetDistanceToBorder() const {
    const uint8_t right = static_cast<uint8_t>(GetFieldCellCountX() - 1 - m_uX);
    const uint8_t far = static_cast<uint8_t>(GetFieldCellCountY() - 1 - m_uY);
    return std::min({m_uX, m_uY, right, far});
}

float CCell::GetDistance(const CCell& a, const CCell& b) {
    const int dx = std::abs(static_cast<int>(b.m_uX) - static_cast<int>(a.m_uX));
    const int dy = std::abs(static_cast<int>(b.m_uY) - static_cast<int>(a.m_uY));
    const int low = std::min(dx, dy);
    const int high = std::max(dx, dy);
    // The diagonal factor is the float 1.4142135 taken as a double; the sum is
    // made in extended precision and rounded once.
    constexpr long double kDiagonal = 1.4142135381698608L;
    return static_cast<float>(static_cast<long double>(high - low) + static_cast<long double>(low) * kDiagonal);
}

uint8_t CCell::GetStepDistance(const CCell& a, const CCell& b) {
    const int dx = std::abs(static_cast<int>(b.m_uX) - static_cast<int>(a.m_uX));
    const int dy = std::abs(static_cast<int>(b.m_uY) - static_cast<int>(a.m_uY));
    return static_cast<uint8_t>(std::max(dx, dy));
}

bool CCell::IsNeighbour(const CCell* other) const {
    return std::find(m_neighbours.begin(), m_neighbours.end(), other) != m_neighbours.end();
}

bool CCell::HasOccupiedNeighbour(const IMatchCharacter* character) const {
    for (const CCell* neighbour : m_neighbours) {
        if (neighbour->m_pOccupant && neighbour->m_pOccupant != character) return true;
    }
    return false;
}

bool CCell::IsBallInNeighbour() const {
    const CCell* ball = GetMatchRulesHost().GetBallCell();
    return ball && IsNeighbour(ball);
}

bool CCell::IsCharacterAdjacent(const IMatchCharacter* character) const {
    return character && IsNeighbour(character->GetCell());
}

bool CCell::HasFreeNeighbour() const {
    return GetFirstFreeNeighbour() != nullptr;
}

CCell* CCell::GetFirstFreeNeighbour() const {
    for (CCell* neighbour : m_neighbours) {
        if (!neighbour->m_pOccupant) return neighbour;
    }
    return nullptr;
}

void CCell::ComputeCentre(const CCell& cell, float& x, float& y) {
    GetCellCentre(GetFieldCellCountX(), GetFieldCellCountY(), cell.m_uX, cell.m_uY, kPitchWidth, kPitchLength, x, y);
}

// ---------------------------------------------------------------- grid

CMatchCellGrid::~CMatchCellGrid() {
    Release();
}

bool CMatchCellGrid::Build() {
    Release();
    const int columns = GetFieldCellCountX();
    const int rows = GetFieldCellCountY();
    m_columns.resize(columns);
    for (auto& column : m_columns) {
        column.resize(rows);
        for (CCell*& cell : column) cell = new CCell();
    }
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            if (!m_columns[x][y]->Init(static_cast<uint8_t>(x), static_cast<uint8_t>(y), *this)) return false;
        }
    }
    return true;
}

void CMatchCellGrid::Release() {
    for (auto& column : m_columns) {
        for (CCell* cell : column) {
            if (cell == nullptr) continue;
            if (IMatchCharacter* occupant = cell->GetOccupant()) occupant->OnCellReleased(cell);
            delete cell;
        }
    }
    m_columns.clear();
}

CCell* CMatchCellGrid::GetCell(uint8_t x, uint8_t y) const {
    if (m_columns.empty()) return nullptr;
    const size_t cx = std::min<size_t>(x, m_columns.size() - 1);
    const auto& column = m_columns[cx];
    if (column.empty()) return nullptr;
    return column[std::min<size_t>(y, column.size() - 1)];
}

CCell* CMatchCellGrid::GetCellAtPosition(const float pos[2]) const {
    uint8_t x = 0, y = 0;
    WorldToCell(pos[0], pos[1], x, y);
    return GetCell(x, y);
}

void CMatchCellGrid::WorldToCell(float px, float py, uint8_t& x, uint8_t& y) {
    x = static_cast<uint8_t>(PositionToIndex(px, kPitchWidth, GetFieldCellCountX()));
    y = static_cast<uint8_t>(PositionToIndex(py, kPitchLength, GetFieldCellCountY()));
}

bool CMatchCellGrid::IsInsidePitch(float x, float y) {
    const float w = 2.0f * static_cast<float>(GetFieldCellCountX());
    const float h = 2.0f * static_cast<float>(GetFieldCellCountY());
    const float u = w != 0.0f ? (x + w / 2.0f) / w : 0.0f;
    const float v = h != 0.0f ? (y + h / 2.0f) / h : 0.0f;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// ---------------------------------------------------------------- positions

void GetCellCentre(int columns, int rows, int cx, int cy, float width, float length, float& x, float& y) {
    auto axis = [](int count, float extent, int index) {
        index = std::clamp(index, 0, count - 1);
        const float t = std::clamp(static_cast<float>(index) / static_cast<float>(count), 0.0f, 1.0f);
        const float half = extent / 2.0f;
        return t * half + (1.0f - t) * -half + half / static_cast<float>(count);
    };
    x = axis(columns, width, cx);
    y = axis(rows, length, cy);
}

bool IsPositionOutsideField(const float pos[2]) {
    return pos[0] < -15.0f || pos[0] > 15.0f || pos[1] < -26.0f || pos[1] > 26.0f;
}

SPitchPoint PointAlongDirection(SPitchPoint origin, SPitchPoint direction, float length) {
    const float dx = direction.x * length;
    const float dy = direction.y * length;
    return SPitchPoint{origin.x + dx, origin.y + dy};
}

CCell* GetCellTowardsWithinRange(const CCell* from, const CCell* to, float range) {
    const float r = range - 2.0f;
    if (!from || !to || !(r > 2.0f)) return nullptr;
    const SPitchPoint a = from->GetCentre();
    const SPitchPoint b = to->GetCentre();
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    CMatchCellGrid* grid = to->GetGrid();
    if (r >= d) return grid ? grid->GetCell(to->GetX(), to->GetY()) : const_cast<CCell*>(to);
    const SPitchPoint point = PointAlongDirection(a, SPitchPoint{dx / d, dy / d}, r);
    const float pos[2] = {point.x, point.y};
    if (grid) return grid->GetCellAtPosition(pos);
    return nullptr;
}

void ResizeCellTable(std::vector<std::vector<CCell*>>& table) {
    table.assign(GetFieldCellCountX(), std::vector<CCell*>(GetFieldCellCountY(), nullptr));
}

// ---------------------------------------------------------------- characters

uint8_t GetStepDistanceSafe(const CCell* a, const CCell* b) {
    return (a && b) ? CCell::GetStepDistance(*a, *b) : 0;
}

uint8_t GetCharacterStepDistanceToCell(const IMatchCharacter* character, const CCell* cell) {
    return character ? GetStepDistanceSafe(character->GetCell(), cell) : 0;
}

uint8_t GetStepDistanceBetweenCharacters(const IMatchCharacter* a, const IMatchCharacter* b) {
    return (a && b) ? GetStepDistanceSafe(a->GetCell(), b->GetCell()) : 0;
}

namespace {

// The character's cell and team side, or false when one is missing.
bool GetCellAndSide(const IMatchCharacter* character, const CCell*& cell, int& side) {
    if (!character) return false;
    side = character->GetTeamSide();
    cell = character->GetCell();
    return side >= 0 && cell != nullptr;
}

bool IsInLeftMargin(const CCell& cell) { return cell.GetX() <= 3; }
bool IsInRightMargin(const CCell& cell) { return cell.GetX() >= 11 && cell.GetX() <= 14; }

} // namespace

bool IsCharacterInFirstSideMargin(const IMatchCharacter* character) {
    const CCell* cell = nullptr;
    int side = -1;
    if (!GetCellAndSide(character, cell, side)) return false;
    return side == 1 ? IsInRightMargin(*cell) : IsInLeftMargin(*cell);
}

bool IsCharacterInSecondSideMargin(const IMatchCharacter* character) {
    const CCell* cell = nullptr;
    int side = -1;
    if (!GetCellAndSide(character, cell, side)) return false;
    return side == 1 ? IsInLeftMargin(*cell) : IsInRightMargin(*cell);
}

bool IsCharacterOnFrontRow(const IMatchCharacter* character) {
    const CCell* cell = nullptr;
    int side = -1;
    if (!GetCellAndSide(character, cell, side)) return false;
    return cell->GetY() + (side == 1 ? 1 : 0) == 13;
}

} // namespace KR
