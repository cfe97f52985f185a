#pragma once
// Shared set-up of the pipeline tests: renderers run on the null device
// (640 x 480); small shapes record their draws.

#include <string>
#include <vector>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"
#include "platform/Device/NullDevice.h"

namespace GfxTest {

PrDX9Renderer* MakeRenderer();
Dev::NullDevice* NullDeviceOf(PrDX9Renderer* renderer);

// A one-triangle shape around a point whose draws are written to a shared
// list by name.
class RecordingShape : public PrTriShape {
public:
    RecordingShape(const std::string& name, const PrPoint3& at, float size = 1.0f);
    void RenderImmediate(PrRenderer* renderer) override;
    static std::vector<std::string>& Draws();
    // Per draw: the renderer's public effect flags and colour write mask.
    struct State {
        uint32_t m_uiFlags, m_uiColorWrite;
    };
    static std::vector<State>& States();
};

// Alpha blending on (or off) for the object.
void SetBlended(PrAVObject* object, bool on);
// A camera at the given place looking along -z with near 1 and far 1000.
PrPointer<PrCamera> MakeCamera(const PrPoint3& at);
size_t CountCalls(const std::vector<std::string>& log, const std::string& prefix);

} // namespace GfxTest
