#include "NullEngine.h"

#include <gtest/gtest.h>

#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/main/PrMainLibrary.h"
#include "platform/Device/NullDevice.h"

namespace Test {

void StartNullEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    PrDX9SetDeviceBackend("null");
    // Animated models need the animation library's classes.
    PrAnimationLibraryRegister();
    PrLibrariesStartUp();
}

PrDX9Renderer* MakeNullRenderer(uint32_t maxVertexShader, uint32_t maxPixelShader) {
    StartNullEngine();
    Dev::NullProfile& profile = Dev::NullDefaultProfile();
    const Dev::Caps saved = profile.DeviceCaps;
    if (maxVertexShader) profile.DeviceCaps.VertexShaderVersion = maxVertexShader;
    if (maxPixelShader) profile.DeviceCaps.PixelShaderVersion = maxPixelShader;
    // The device runtime copies the profile when it starts: a change of
    // versions takes effect with a fresh runtime.
    static uint32_t s_runtimeVS = saved.VertexShaderVersion, s_runtimePS = saved.PixelShaderVersion;
    if (profile.DeviceCaps.VertexShaderVersion != s_runtimeVS || profile.DeviceCaps.PixelShaderVersion != s_runtimePS) {
        s_runtimeVS = profile.DeviceCaps.VertexShaderVersion;
        s_runtimePS = profile.DeviceCaps.PixelShaderVersion;
        PrDX9Renderer::LibraryShutDown();
        PrDX9Renderer::LibraryStartUp();
    }
    PrDX9Renderer* renderer = PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr);
    profile.DeviceCaps = saved;
    if (!renderer) ADD_FAILURE() << "renderer creation: " << PrDX9Renderer::GetCreationError();
    return renderer;
}

} // namespace Test
