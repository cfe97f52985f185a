// Value operations of the pipeline.
#include <gtest/gtest.h>

#include "Gfx/PipelineMath.h"

using Gfx::CMatrix4;

TEST(PipelineMath, VectorsAndPlanes) {
    PrPoint3 tiny(0, 0, 1e-7f);
    EXPECT_EQ(tiny.Unitize(), 0.0f);
    EXPECT_EQ(tiny, PrPoint3(0, 0, 0));
    // Perpendicular crosses with the least aligned axis.
    EXPECT_EQ(Gfx::Perpendicular(PrPoint3(0, 0, 1)), Gfx::UnitCross(PrPoint3(0, 0, 1), PrPoint3(0, 1, 0)));
    EXPECT_EQ(Gfx::Perpendicular(PrPoint3(1, 0, 0)), Gfx::UnitCross(PrPoint3(1, 0, 0), PrPoint3(0, 1, 0)));
    EXPECT_EQ(Gfx::Perpendicular(PrPoint3(0, 1, 0)), Gfx::UnitCross(PrPoint3(0, 1, 0), PrPoint3(1, 0, 0)));
    EXPECT_EQ(Gfx::Perpendicular(PrPoint3(1, 1, 0.1f)), Gfx::UnitCross(PrPoint3(1, 1, 0.1f), PrPoint3(0, 0, 1)));
    EXPECT_EQ(Gfx::UnitCross(PrPoint3(1, 0, 0), PrPoint3(2, 0, 0)), PrPoint3(0, 0, 0));

    const PrPlane plane(PrPoint3(0, 0, 1), 2.0f);
    EXPECT_EQ(Gfx::PlaneSide(plane, PrPoint3(5, 5, 2)), 0);
    EXPECT_EQ(Gfx::PlaneSide(plane, PrPoint3(0, 0, 3)), 1);
    EXPECT_EQ(Gfx::PlaneSide(plane, PrPoint3(0, 0, 1)), 2);
    // S + r N exactly on the plane: not outside.
    EXPECT_FALSE(Gfx::SweptSphereOutside(plane, PrPoint3(0, 0, 1), PrPoint3(0, 0, -5), 1.0f));
    EXPECT_TRUE(Gfx::SweptSphereOutside(plane, PrPoint3(0, 0, 0.5f), PrPoint3(0, 0, -5), 1.0f));
    // The end sphere reaching in front: not outside.
    EXPECT_FALSE(Gfx::SweptSphereOutside(plane, PrPoint3(0, 0, -5), PrPoint3(0, 0, 1.5f), 1.0f));
}

TEST(PipelineMath, SweptSphereAgainstACameraFrustum) {
    EXPECT_FALSE(Gfx::SweptSphereInFrustum(nullptr, PrPoint3(), PrPoint3(), 1.0f));
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRotate(PrMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));  // looks along -z from z 10
    camera->SetTranslate(PrPoint3(0, 0, 10));
    PrFrustum frustum;
    frustum.m_fFar = 100000.0f;
    Gfx::SetFrustumClamped(camera, frustum);
    EXPECT_EQ(camera->GetViewFrustum().m_fNear, 10.0f);
    frustum.m_fFar = 100.0f;
    frustum.m_fNear = 0.01f;
    Gfx::SetFrustumClamped(camera, frustum);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, 0.1f);
    camera->Update(0.0f);
    EXPECT_TRUE(Gfx::SweptSphereInFrustum(camera, PrPoint3(0, 0, 0), PrPoint3(0, 0, 0), 1.0f));
    EXPECT_FALSE(Gfx::SweptSphereInFrustum(camera, PrPoint3(0, 0, 20), PrPoint3(0, 0, 30), 1.0f));  // behind
    // From behind the camera into view.
    EXPECT_TRUE(Gfx::SweptSphereInFrustum(camera, PrPoint3(0, 0, 20), PrPoint3(0, 0, 0), 1.0f));
}

TEST(PipelineMath, FourByFourMatrices) {
    const CMatrix4 bias = CMatrix4::Identity().MirroredTransposeDepthBias();
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(bias.m[i / 4][i % 4], expected[i]) << i;

    const CMatrix4 f = CMatrix4::Frustum(-1, 1, -1, 1, 1, 10);
    EXPECT_EQ(f.m[0][0], 1.0f);
    EXPECT_EQ(f.m[0][2], 0.0f);
    EXPECT_EQ(f.m[1][1], 1.0f);
    EXPECT_EQ(f.m[3][2], -1.0f);

    // Mirrored transposes of A and the biased one of B give (B A)^T Z.
    const float av[16] = {1, 2, 0, 3, 0, 1, 4, 0, 2, 0, 1, 1, 0, 0, 0, 1};
    const float bv[16] = {2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 2, 0, 0, 0, 0, 1};
    const CMatrix4 A = CMatrix4::FromValues(av), B = CMatrix4::FromValues(bv);
    CMatrix4 product, ba;
    CMatrix4::Multiply(A.MirroredTranspose(), B.MirroredTransposeDepthBias(), product);
    CMatrix4::Multiply(B, A, ba);
    CMatrix4 z = CMatrix4::Identity();
    z.m[2][2] = -0.5f;
    z.m[3][2] = 0.5f;
    CMatrix4 expect, baT;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) baT.m[i][j] = ba.m[j][i];
    CMatrix4::Multiply(baT, z, expect);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(product.m[i / 4][i % 4], expect.m[i / 4][i % 4]) << i;

    const CMatrix4 move = CMatrix4::FromRotation(PrMatrix3(), PrPoint3(1, 2, 3));
    EXPECT_EQ(move.TransformPoint(PrPoint3(1, 1, 1)), PrPoint3(2, 3, 4));
    const CMatrix4 view = CMatrix4::LookAt(PrPoint3(0, 0, 5), PrPoint3(0, 0, -1), PrPoint3(0, 1, 0));
    const PrPoint3 origin = view.TransformPoint(PrPoint3(0, 0, 0));
    EXPECT_FLOAT_EQ(origin.z, -5.0f);  // five units in front, looking down -z

    EXPECT_EQ(Gfx::SymmetricRandom(0), -1.0f);
    EXPECT_EQ(Gfx::SymmetricRandom(32767), 1.0f);
    for (int i = 0; i < 100; ++i) {
        const float r = Gfx::SymmetricRandom();
        EXPECT_TRUE(r >= -1.0f && r <= 1.0f);
    }
}
