// The abstract renderer's own behaviour: the current renderer, camera data
// taken from a camera, batches and the background colour.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCamera.h"

using namespace EngineTest;

namespace {

class CameraRenderer : public PrRecordingRenderer {
public:
    using PrRenderer::SetCamera;
    void SetCamera(const PrPoint3& location, const PrPoint3& direction, const PrPoint3& up, const PrPoint3& right,
                   const float* frustum, bool ortho, const float* port) override {
        ++m_iCameras;
        m_kLocation = location;
        m_kDirection = direction;
        m_kUp = up;
        m_kRight = right;
        std::copy(frustum, frustum + 6, m_afFrustum);
        std::copy(port, port + 4, m_afPort);
        m_bOrtho = ortho;
    }
    int m_iCameras = 0;
    PrPoint3 m_kLocation, m_kDirection, m_kUp, m_kRight;
    float m_afFrustum[6] = {}, m_afPort[4] = {};
    bool m_bOrtho = false;
};

} // namespace

TEST(RendererInterface, CameraDataFromACamera) {
    CameraRenderer renderer;
    renderer.SetCamera(static_cast<const PrCamera*>(nullptr));
    EXPECT_EQ(renderer.m_iCameras, 0);

    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetTranslate({1, 2, 3});
    PrFrustum frustum;
    frustum.m_fFar = 50.0f;
    frustum.m_bOrtho = true;
    camera->SetViewFrustum(frustum);
    camera->SetViewPort({0.25f, 0.75f, 0.75f, 0.25f});
    camera->UpdateWorldData();
    renderer.SetCamera(camera.Get());
    ASSERT_EQ(renderer.m_iCameras, 1);
    EXPECT_EQ(renderer.m_kLocation, (PrPoint3{1, 2, 3}));
    EXPECT_EQ(renderer.m_kDirection, camera->GetWorldDirection());
    EXPECT_EQ(renderer.m_kUp, camera->GetWorldUpVector());
    EXPECT_EQ(renderer.m_kRight, camera->GetWorldRightVector());
    const float expectFrustum[6] = {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 50.0f};
    const float expectPort[4] = {0.25f, 0.75f, 0.75f, 0.25f};
    EXPECT_TRUE(std::equal(expectFrustum, expectFrustum + 6, renderer.m_afFrustum));
    EXPECT_TRUE(std::equal(expectPort, expectPort + 4, renderer.m_afPort));
    EXPECT_TRUE(renderer.m_bOrtho);
}

TEST(RendererInterface, BatchesAndBackground) {
    auto renderer = std::make_unique<PrRecordingRenderer>();
    EXPECT_EQ(PrRenderer::GetRenderer(), renderer.get());
    EXPECT_FALSE(renderer->IsBatchOpen());
    PrPointer<PrPropertyState> properties = new PrPropertyState;
    renderer->BeginBatch(properties, nullptr);
    EXPECT_TRUE(renderer->IsBatchOpen());
    EXPECT_EQ(renderer->GetCurrentPropertyState(), properties.Get());
    // Batching a shape draws it with the shape's own states.
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->UpdatePropertiesDownward();
    renderer->BatchShape(quad);
    EXPECT_EQ(renderer->m_iShapes, 1);
    EXPECT_EQ(renderer->GetCurrentPropertyState(), quad->GetPropertyState());
    EXPECT_EQ(renderer->GetCurrentEffectState(), quad->GetEffectState());
    renderer->EndBatch();
    EXPECT_FALSE(renderer->IsBatchOpen());

    PrColorA colour;
    renderer->GetBackgroundColor(colour);
    EXPECT_EQ(colour, (PrColorA{0, 0, 0, 1}));
    renderer->SetBackgroundColor(PrColorA{0.5f, 0.25f, 1, 0.5f});
    renderer->GetBackgroundColor(colour);
    EXPECT_EQ(colour, (PrColorA{0.5f, 0.25f, 1, 0.5f}));
    renderer->SetBackgroundColor(PrColor{0.1f, 0.2f, 0.3f});
    renderer->GetBackgroundColor(colour);
    EXPECT_EQ(colour, (PrColorA{0.1f, 0.2f, 0.3f, 1}));

    // A second renderer becomes current; destroying the first leaves it so.
    auto second = std::make_unique<PrRecordingRenderer>();
    EXPECT_EQ(PrRenderer::GetRenderer(), second.get());
    renderer.reset();
    EXPECT_EQ(PrRenderer::GetRenderer(), second.get());
    quad = nullptr;
    EXPECT_EQ(second->m_iPurgedData, 1);
    second.reset();
    EXPECT_EQ(PrRenderer::GetRenderer(), nullptr);
}
