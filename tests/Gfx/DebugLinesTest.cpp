// Debug-line batches.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/DebugLines.h"

TEST(DebugLines, FullBatchesOpenNewOnesAndFailedGeometryRefuses) {
    Gfx::CDebugLines lines(8);
    for (int i = 0; i < 16384; ++i) ASSERT_TRUE(lines.AddLine(PrPoint3(), PrPoint3(1, 1, 1), PrColorA{}));
    EXPECT_EQ(lines.GetBatchCount(), 1u);
    EXPECT_EQ(lines.GetCapacity(0), 32768);
    ASSERT_TRUE(lines.AddLine(PrPoint3(), PrPoint3(), PrColorA{}));
    ASSERT_EQ(lines.GetBatchCount(), 2u);
    EXPECT_EQ(lines.GetCapacity(1), 2);
    EXPECT_EQ(lines.GetUsed(1), 2);
    lines.Clear();
    EXPECT_EQ(lines.GetUsed(0), 0);
    EXPECT_EQ(lines.GetCapacity(0), 32768);

    Gfx::CDebugLines::ms_bTestFailGeometry = true;
    Gfx::CDebugLines broken(4);
    EXPECT_FALSE(broken.AddLine(PrPoint3(), PrPoint3(), PrColorA{}));
    Gfx::CDebugLines::ms_bTestFailGeometry = false;
}
