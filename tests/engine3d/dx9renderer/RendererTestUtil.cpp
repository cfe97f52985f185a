#include "RendererTestUtil.h"

#include <gtest/gtest.h>

#include "engine3d/main/PrMainLibrary.h"

namespace {

class RendererEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrDX9SetDeviceBackend("null");
        PrLibrariesStartUp();
    }
    void TearDown() override { PrLibrariesShutDown(); }
};

const ::testing::Environment* const g_pkRendererEnvironment =
    ::testing::AddGlobalTestEnvironment(new RendererEnvironment);

} // namespace

namespace RendererTest {

PrDX9Renderer* MakeRenderer(uint32_t width, uint32_t height, uint32_t useFlags) {
    PrDX9Renderer* renderer = PrDX9Renderer::Create(width, height, useFlags, nullptr, nullptr);
    if (!renderer) ADD_FAILURE() << "renderer creation: " << PrDX9Renderer::GetCreationError();
    return renderer;
}

Dev::NullDevice* NullDeviceOf(PrDX9Renderer* renderer) {
    return renderer ? dynamic_cast<Dev::NullDevice*>(renderer->GetD3DDevice()) : nullptr;
}

void RestartRuntime() {
    PrDX9Renderer::LibraryShutDown();
    PrDX9Renderer::LibraryStartUp();
}

} // namespace RendererTest
