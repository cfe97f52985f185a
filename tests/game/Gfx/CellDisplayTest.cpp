// The cell display: a state set for one frame shows its tile through the
// tile window, falls back to the base state, and the "Cells" node sets the
// window and the tiles.

#include <gtest/gtest.h>

#include <memory>

#include "Gfx/CellSpawner.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/PitchGrid.h"

TEST(CellDisplay, AStateLastsOneFrameAndLargeStatesAreRefused) {
    KR::CCellDisplay display;
    display.SetTileRecord(3, 0.25f, 0.5f);
    display.SetState(3, 4, 7);
    EXPECT_EQ(display.GetWantedState(4, 7), 3);
    EXPECT_TRUE(display.Update());
    EXPECT_EQ(display.GetShownState(4, 7), 3);
    EXPECT_EQ(display.GetWantedState(4, 7), KR::CCellDisplay::kStateEmpty);
    display.Update();
    EXPECT_EQ(display.GetShownState(4, 7), KR::CCellDisplay::kStateEmpty);

    // Off the grid, or a state past the table: ignored.
    display.SetStateAt(static_cast<uint32_t>(KR::GetFieldCellCountX()), 0, 3);
    display.SetState(36, 1, 1);
    display.SetState(-1, 1, 1);
    EXPECT_EQ(display.GetWantedState(1, 1), KR::CCellDisplay::kStateEmpty);
    // Without a tile record ApplyState answers false; with one, true.
    EXPECT_FALSE(display.ApplyState(5, 1, 1));
    EXPECT_TRUE(display.ApplyState(3, 1, 1));
    display.SetCentre(3, 3); // no tile window: nothing
    EXPECT_EQ(display.GetRootNode(), nullptr);
}

TEST(CellDisplay, TheCellsNodeSetsTheWindowAndTheTiles) {
    std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText(
        "<Cells><ViewWidth>24</ViewWidth><ViewHeight>255</ViewHeight><DefaultGridSize>8</DefaultGridSize>"
        "<Templates><A>(3,5)</A><B>(0.5,0.25)</B></Templates>"
        "<Types><Cursor>A</Cursor><Grid>B</Grid><TackleZone>Missing</TackleZone></Types></Cells>");
    ASSERT_TRUE(node);
    KR::CCellDisplay display;
    ASSERT_TRUE(display.Configure(nullptr, node.get()));
    EXPECT_EQ(display.GetViewWidth(), 25);
    EXPECT_EQ(display.GetViewHeight(), 255);
    const float* cursor = display.GetTileRecord(11);
    ASSERT_NE(cursor, nullptr);
    EXPECT_FLOAT_EQ(cursor[0], 0.375f);
    EXPECT_FLOAT_EQ(cursor[1], 0.625f);
    const float* grid = display.GetTileRecord(14);
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid[0], 0.5f);
    EXPECT_EQ(display.GetTileRecord(35), nullptr);
    display.Release();
    EXPECT_EQ(display.GetTileRecord(11), nullptr);
}
