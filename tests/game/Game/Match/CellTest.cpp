#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RulesFakes.h"
#include "game/Game/Match/Cell.h"

namespace {

using KR::CCell;
using KR::CMatchCellGrid;
using KRTest::CFakeCharacter;
using KRTest::CFakeHost;

using CCoords = std::vector<std::pair<int, int>>;

CCoords Coords(const std::vector<CCell*>& cells) {
    CCoords out;
    for (const CCell* cell : cells) out.emplace_back(cell->GetX(), cell->GetY());
    return out;
}

class PitchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_grid.Build()); }
    CCell* At(int x, int y) { return m_grid.GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y)); }

    CFakeHost m_host;
    CMatchCellGrid m_grid;
};

TEST_F(PitchTest, Dimensions) {
    EXPECT_EQ(KR::GetFieldCellCountX(), 15);
    EXPECT_EQ(KR::GetFieldCellCountY(), 26);
    EXPECT_EQ(KR::GetLastCellBeforeHalfway(), 12);
    EXPECT_EQ(KR::GetFirstCellAfterHalfway(), 13);
    EXPECT_EQ(KR::GetFieldCellCount(), 390);
    EXPECT_TRUE(KR::IsRowInFirstHalf(12));
    EXPECT_TRUE(KR::IsRowInSecondHalf(13));

    // Every cell is where the grid says, with its centre at (2x - 14, 2y - 25).
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 26; ++y) {
            const CCell* cell = At(x, y);
            ASSERT_EQ(cell->GetX(), x);
            ASSERT_EQ(cell->GetY(), y);
            EXPECT_NEAR(cell->GetCentre().x, 2.0f * x - 14.0f, 1e-4f);
            EXPECT_NEAR(cell->GetCentre().y, 2.0f * y - 25.0f, 1e-4f);
        }
    }
}

TEST_F(PitchTest, NeighboursInTheirFixedOrder) {
    EXPECT_EQ(Coords(At(0, 0)->GetNeighbours()), (CCoords{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(Coords(At(7, 0)->GetNeighbours()), (CCoords{{6, 1}, {7, 1}, {8, 1}, {6, 0}, {8, 0}}));
    EXPECT_EQ(Coords(At(14, 25)->GetNeighbours()), (CCoords{{13, 25}, {13, 24}, {14, 24}}));
    EXPECT_EQ(Coords(At(5, 5)->GetNeighbours()),
              (CCoords{{4, 6}, {5, 6}, {6, 6}, {4, 5}, {6, 5}, {4, 4}, {5, 4}, {6, 4}}));
    EXPECT_TRUE(At(5, 5)->IsNeighbour(At(6, 6)));
    EXPECT_FALSE(At(5, 5)->IsNeighbour(At(5, 5)));
    EXPECT_FALSE(At(5, 5)->IsNeighbour(At(7, 5)));
}

TEST_F(PitchTest, LookupsClampToTheLastRowAndColumn) {
    EXPECT_EQ(m_grid.GetCell(200, 3), At(14, 3));
    EXPECT_EQ(m_grid.GetCell(3, 26), At(3, 25));
    EXPECT_EQ(m_grid.GetCell(255, 255), At(14, 25));

    struct SCase {
        float px, py;
        int x, y;
    };
    const SCase positions[] = {
        {0, 0, 7, 13},      {15, 26, 14, 25},  {100, 100, 14, 25}, {-15, -26, 0, 0},
        {-100, 3, 0, 14},   {-14, -25, 0, 0},  {12.9f, 0, 13, 13}, {13.1f, 0, 14, 13},
    };
    for (const SCase& c : positions) {
        const float pos[2] = {c.px, c.py};
        EXPECT_EQ(m_grid.GetCellAtPosition(pos), At(c.x, c.y)) << c.px << ", " << c.py;
    }

    const float onEdge[2] = {15.0f, -26.0f};
    const float beyond[2] = {15.001f, 0.0f};
    EXPECT_FALSE(KR::IsPositionOutsideField(onEdge));
    EXPECT_TRUE(KR::IsPositionOutsideField(beyond));

    // An unbuilt grid answers nothing.
    CMatchCellGrid empty;
    EXPECT_EQ(empty.GetCell(1, 1), nullptr);
}

TEST_F(PitchTest, Distances) {
    EXPECT_EQ(CCell::GetDistance(*At(0, 0), *At(3, 1)), 3.4142135f);
    EXPECT_EQ(CCell::GetDistance(*At(0, 0), *At(4, 4)), static_cast<float>(4 * 1.4142135381698608));
    EXPECT_EQ(CCell::GetDistance(*At(4, 4), *At(0, 0)), CCell::GetDistance(*At(0, 0), *At(4, 4)));
    EXPECT_EQ(CCell::GetStepDistance(*At(0, 0), *At(3, 1)), 3);
    EXPECT_EQ(CCell::GetStepDistance(*At(0, 0), *At(4, 4)), 4);
    EXPECT_EQ(KR::GetStepDistanceSafe(At(0, 0), nullptr), 0);

    CFakeCharacter a, b;
    EXPECT_EQ(KR::GetStepDistanceBetweenCharacters(&a, &b), 0) << "no cells";
    a.PlaceOn(At(2, 2));
    b.PlaceOn(At(2, 9));
    EXPECT_EQ(KR::GetStepDistanceBetweenCharacters(&a, &b), 7);
    EXPECT_EQ(KR::GetCharacterStepDistanceToCell(&a, At(5, 3)), 3);
}

TEST_F(PitchTest, MarginsAndBorders) {
    EXPECT_TRUE(At(0, 12)->IsOnBorder());
    EXPECT_TRUE(At(7, 25)->IsOnBorder());
    EXPECT_FALSE(At(1, 1)->IsOnBorder());
    EXPECT_EQ(At(3, 20)->GetDistanceToBorder(), 3);
    EXPECT_EQ(At(12, 24)->GetDistanceToBorder(), 1);
    EXPECT_TRUE(At(4, 1)->IsBetweenSideMargins());
    EXPECT_FALSE(At(11, 1)->IsBetweenSideMargins());
    EXPECT_TRUE(At(4, 24)->IsBetweenEndMargins());
    EXPECT_FALSE(At(4, 25)->IsBetweenEndMargins());
    EXPECT_TRUE(At(4, 0)->IsInEndMargin());
    EXPECT_FALSE(CCell::IsInFirstHalf(nullptr));
    EXPECT_TRUE(CCell::IsInFirstHalf(At(0, 12)));
    EXPECT_TRUE(CCell::IsInSecondHalf(At(0, 13)));

    // Side margins and the front row are mirrored by the team's pitch side.
    CFakeCharacter side1(0, 1), side0(1, 0);
    side1.PlaceOn(At(12, 12));
    side0.PlaceOn(At(12, 13));
    EXPECT_TRUE(KR::IsCharacterInFirstSideMargin(&side1));
    EXPECT_FALSE(KR::IsCharacterInSecondSideMargin(&side1));
    EXPECT_FALSE(KR::IsCharacterInFirstSideMargin(&side0));
    EXPECT_TRUE(KR::IsCharacterInSecondSideMargin(&side0));
    EXPECT_TRUE(KR::IsCharacterOnFrontRow(&side1));
    EXPECT_TRUE(KR::IsCharacterOnFrontRow(&side0));
    ASSERT_TRUE(side1.PlaceOn(At(2, 13)));
    ASSERT_TRUE(side0.PlaceOn(At(2, 12)));
    EXPECT_FALSE(KR::IsCharacterOnFrontRow(&side1));
    EXPECT_FALSE(KR::IsCharacterOnFrontRow(&side0));

    CFakeCharacter teamless(-1, -1);
    teamless.PlaceOn(At(0, 12));
    EXPECT_FALSE(KR::IsCharacterInFirstSideMargin(&teamless));
    EXPECT_FALSE(KR::IsCharacterOnFrontRow(nullptr));
}

TEST_F(PitchTest, OccupantsAndFreeNeighbours) {
    CFakeCharacter a, b;
    ASSERT_TRUE(a.PlaceOn(At(5, 5)));
    EXPECT_FALSE(b.PlaceOn(At(5, 5))) << "one occupant per cell";
    EXPECT_EQ(At(5, 5)->GetOccupant(), &a);

    // The only occupied neighbour holds the character asked about.
    EXPECT_FALSE(At(5, 6)->HasOccupiedNeighbour(&a));
    EXPECT_TRUE(At(5, 6)->HasOccupiedNeighbour(&b));
    EXPECT_TRUE(At(5, 6)->IsCharacterAdjacent(&a));
    EXPECT_FALSE(At(5, 7)->IsCharacterAdjacent(&a));
    EXPECT_FALSE(At(5, 6)->IsCharacterAdjacent(nullptr));

    // The first free neighbour follows the neighbour order; none when all are taken.
    EXPECT_EQ(At(0, 0)->GetFirstFreeNeighbour(), At(0, 1));
    std::vector<CFakeCharacter> crowd(3);
    crowd[0].PlaceOn(At(0, 1));
    EXPECT_EQ(At(0, 0)->GetFirstFreeNeighbour(), At(1, 1));
    crowd[1].PlaceOn(At(1, 1));
    crowd[2].PlaceOn(At(1, 0));
    EXPECT_EQ(At(0, 0)->GetFirstFreeNeighbour(), nullptr);
    EXPECT_FALSE(At(0, 0)->HasFreeNeighbour());
}

TEST_F(PitchTest, ReleasingTheGridTellsItsOccupants) {
    // The match may go before its players: they must not keep a freed cell.
    CFakeCharacter player;
    ASSERT_TRUE(player.PlaceOn(m_grid.GetCell(4, 5)));
    m_grid.Release();
    EXPECT_EQ(player.GetCell(), nullptr);
    ASSERT_TRUE(m_grid.Build());
}

TEST_F(PitchTest, BallInNeighbour) {
    m_host.m_pBallCell = At(5, 5);
    EXPECT_FALSE(At(5, 5)->IsBallInNeighbour()) << "the ball's own cell";
    EXPECT_TRUE(At(4, 4)->IsBallInNeighbour());
    EXPECT_FALSE(At(3, 3)->IsBallInNeighbour());
    m_host.m_pBallCell = nullptr;
    EXPECT_FALSE(At(4, 4)->IsBallInNeighbour());
}

TEST_F(PitchTest, TackleZoneCountersStayWithinBounds) {
    CCell* cell = At(5, 5);
    for (int i = 0; i < 12; ++i) cell->AddTackleZone(1);
    EXPECT_EQ(cell->GetTackleZones(1), 8);
    EXPECT_EQ(cell->GetTackleZones(0), 0);
    EXPECT_TRUE(cell->IsInOpposingTackleZone(0));
    EXPECT_FALSE(cell->IsInOpposingTackleZone(1));
    for (int i = 0; i < 20; ++i) cell->RemoveTackleZone(1);
    EXPECT_EQ(cell->GetTackleZones(1), 0);
    cell->RemoveTackleZone(0);
    EXPECT_EQ(cell->GetTackleZones(0), 0);
    cell->AddTackleZone(2);
    EXPECT_EQ(cell->GetTackleZones(2), 0);

    // A player's tackle zone covers the neighbours of its cell, not the cell.
    At(0, 0)->ExertTackleZone(0, true);
    EXPECT_EQ(At(1, 1)->GetTackleZones(0), 1);
    EXPECT_EQ(At(0, 0)->GetTackleZones(0), 0);
    At(0, 0)->ExertTackleZone(0, false);
    At(0, 0)->ExertTackleZone(0, false);
    EXPECT_EQ(At(1, 1)->GetTackleZones(0), 0);
}

TEST_F(PitchTest, CellTowardsWithinRange) {
    EXPECT_EQ(KR::GetCellTowardsWithinRange(At(5, 5), At(5, 6), 4.0f), nullptr) << "range 4 or less";
    EXPECT_EQ(KR::GetCellTowardsWithinRange(At(5, 5), At(5, 5), 4.5f), At(5, 5));
    EXPECT_EQ(KR::GetCellTowardsWithinRange(nullptr, At(5, 5), 10.0f), nullptr);
    // Within range - 2 (pitch units): the target itself.
    EXPECT_EQ(KR::GetCellTowardsWithinRange(At(5, 5), At(5, 8), 8.0f), At(5, 8));
    // Beyond: the cell range - 2 along the way (6 units = 3 cells).
    EXPECT_EQ(KR::GetCellTowardsWithinRange(At(5, 5), At(5, 20), 8.0f), At(5, 8));
    EXPECT_EQ(KR::GetCellTowardsWithinRange(At(2, 2), At(14, 2), 10.0f), At(6, 2));

    std::vector<std::vector<CCell*>> table;
    KR::ResizeCellTable(table);
    ASSERT_EQ(table.size(), 15u);
    EXPECT_EQ(table[14].size(), 26u);
    EXPECT_EQ(table[3][4], nullptr);
}

} // namespace
