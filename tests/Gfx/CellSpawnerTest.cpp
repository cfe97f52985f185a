// The cell spawner: one mesh of W x H tile slots over a logical grid, cells
// switched on and off through the active triangles, re-centring.

#include <gtest/gtest.h>

#include <string>

#include "Gfx/CellSpawner.h"
#include "Gfx/Renderer.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTriShape.h"
#include "tests/support/NullEngine.h"

namespace {

struct CellFixture : ::testing::Test {
    void SetUp() override { ::Test::StartNullEngine(); }
    void TearDown() override { cells.Clear(); }
    bool Make(uint16_t w, uint16_t h, int rows = 26, int columns = 15) {
        Gfx::CCellSpawnerInit init;
        init.m_pRenderer = &renderer;
        init.m_usWidth = w;
        init.m_usHeight = h;
        init.m_iRows = rows;
        init.m_iColumns = columns;
        init.m_strModel = std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Cell.pmf";
        init.m_pOrigin = origin;
        init.m_pCellSize = size;
        init.m_fTileSize = 0.25f;
        return cells.Init(init);
    }
    PrTriShapeDynamicData* Mesh() { return static_cast<PrTriShapeDynamicData*>(cells.GetShape()->GetShapeData()); }
    float origin[3] = {10.0f, 20.0f, 0.0f};
    float size[3] = {100.0f, 100.0f, 2.0f};
    Gfx::CRenderer renderer;
    Gfx::CCellSpawner cells;
};

} // namespace

TEST_F(CellFixture, InitBuildsOneMeshForTheWindow) {
    ASSERT_TRUE(Make(3, 3));
    PrTriShapeDynamicData* mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(cells.GetTemplateVertexCount(), 4);
    EXPECT_EQ(mesh->GetVertexCount(), 36);
    EXPECT_EQ(mesh->GetTriangleCount(), 18);
    EXPECT_EQ(mesh->GetActiveTriangleCount(), 0);
    EXPECT_TRUE(cells.GetShape()->GetAppCulled());
    // Slot 4 = (1, 1): its vertices sit one cell step from the origin; the
    // height offset is applied once, on the root.
    const PrPoint3& v = mesh->GetVertices()[4 * 4];
    EXPECT_NEAR(v.x, 10.0f + 100.0f - 0.5f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    EXPECT_EQ(cells.GetModelRoot()->GetTranslate(), (PrPoint3{-100.0f, -100.0f, 2.0f}));
    auto* z = static_cast<PrZBufferProperty*>(cells.GetShape()->GetPropertyOfType(PrProperty::ZBUFFER));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->GetZBufferTest());
    EXPECT_FALSE(z->GetZBufferWrite());
}

TEST_F(CellFixture, CellsMapToWindowSlots) {
    ASSERT_TRUE(Make(3, 3));
    const float tileA[2] = {0.5f, 0.25f};
    const float tileB[2] = {0.0f, 0.75f};
    cells.SetCell(tileA, 0, 0);
    cells.SetCell(tileB, 1, 1);
    // Window row and column 0 lie outside the grid: cells (0,0) and (1,1)
    // are slots (1,1) and (2,2).
    EXPECT_EQ(cells.GetSlotStart(1 + 1 * 3), 0);
    EXPECT_EQ(cells.GetSlotStart(2 + 2 * 3), 6);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 4);
    EXPECT_FALSE(cells.GetShape()->GetAppCulled());
    // The atlas tile: the UV table plus the cell's offset.
    const PrPoint2* uv = Mesh()->GetTextures() + (1 + 1 * 3) * 4;
    EXPECT_FLOAT_EQ(uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[0].y, 0.5f);
    EXPECT_FLOAT_EQ(uv[1].x, 0.75f);
    EXPECT_EQ(Mesh()->GetTriList()[0], (1 + 1 * 3) * 4 + 0);

    // Removing the first block moves the last into its hole.
    cells.SetCell(nullptr, 0, 0);
    EXPECT_EQ(cells.GetSlotStart(1 + 1 * 3), -1);
    EXPECT_EQ(cells.GetSlotStart(2 + 2 * 3), 0);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 2);
    EXPECT_GE(Mesh()->GetTriList()[0], (2 + 2 * 3) * 4);
    // Clearing a cell that is not active changes nothing.
    cells.SetCell(nullptr, 5, 5);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 2);
    // Clearing the only active cell hides the shape; setting it shows it.
    cells.SetCell(nullptr, 1, 1);
    EXPECT_TRUE(cells.GetShape()->GetAppCulled());
    cells.SetCell(tileB, 1, 1);
    EXPECT_FALSE(cells.GetShape()->GetAppCulled());
    // Cells outside the grid are ignored.
    cells.SetCell(tileA, 200, 200);
}

TEST_F(CellFixture, RecentringRefreshesTheWindow) {
    ASSERT_TRUE(Make(3, 3));
    const float tile[2] = {0.0f, 0.0f};
    cells.SetCell(tile, 10, 7);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 0);
    cells.SetCentre(10, 7);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 2);
    EXPECT_EQ(cells.GetSlotStart(1 + 1 * 3), 0);
    EXPECT_EQ(cells.GetModelRoot()->GetTranslate(), (PrPoint3{900.0f, 600.0f, 2.0f}));
    cells.SetCentre(0, 0);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 0);
}

TEST_F(CellFixture, InitFailures) {
    // A 4-vertex quad allows 16383 slots at most.
    EXPECT_FALSE(Make(128, 128));
    Gfx::CCellSpawner other;
    Gfx::CCellSpawnerInit init;
    init.m_usWidth = 2;
    init.m_usHeight = 2;
    init.m_strModel = std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Cell.pmf";
    EXPECT_FALSE(other.Init(init));  // no renderer
    init.m_pRenderer = &renderer;
    init.m_strModel = std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Missing.pmf";
    EXPECT_FALSE(other.Init(init));
    init.m_strModel = std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Cell.pmf";
    init.m_usWidth = 129;
    init.m_usHeight = 127;
    EXPECT_TRUE(other.Init(init));
    other.Clear();
}
