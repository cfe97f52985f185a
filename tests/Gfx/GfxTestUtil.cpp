#include "GfxTestUtil.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/NullEngine.h"

namespace {

// The engine is up before the first test (the scene objects need it).
class GfxEngineStart : public ::testing::Environment {
public:
    void SetUp() override { Test::StartNullEngine(); }
};

const ::testing::Environment* const g_pkGfxEngineStart = ::testing::AddGlobalTestEnvironment(new GfxEngineStart);

} // namespace

namespace GfxTest {

PrDX9Renderer* MakeRenderer() { return Test::MakeNullRenderer(); }

Dev::NullDevice* NullDeviceOf(PrDX9Renderer* renderer) {
    return renderer ? dynamic_cast<Dev::NullDevice*>(renderer->GetD3DDevice()) : nullptr;
}

RecordingShape::RecordingShape(const std::string& name, const PrPoint3& at, float size)
    : PrTriShape(3,
                 new PrPoint3[3]{at + PrPoint3(-size, -size, 0), at + PrPoint3(size, -size, 0),
                                 at + PrPoint3(0, size, 0)},
                 nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2}) {
    SetName(name);
    UpdatePropertiesDownward();
    Update(0.0f);
}

void RecordingShape::RenderImmediate(PrRenderer* renderer) {
    Draws().push_back(GetName());
    auto* dx9 = PrObject::CastTo<PrDX9Renderer>(renderer);
    States().push_back({dx9 ? dx9->GetPublicEffectFlags() : 0,
                        dx9 ? dx9->GetRenderState()->GetRenderState(Dev::D3DRS_COLORWRITEENABLE) : 0});
    PrTriShape::RenderImmediate(renderer);
}

std::vector<std::string>& RecordingShape::Draws() {
    static std::vector<std::string> s_kDraws;
    return s_kDraws;
}

std::vector<RecordingShape::State>& RecordingShape::States() {
    static std::vector<State> s_kStates;
    return s_kStates;
}

void SetBlended(PrAVObject* object, bool on) {
    auto* alpha = new PrAlphaProperty;
    alpha->SetAlphaBlending(on);
    object->AttachProperty(alpha);
    object->UpdatePropertiesDownward();
}

PrPointer<PrCamera> MakeCamera(const PrPoint3& at) {
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRotate(PrMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));  // columns: direction, up, right
    camera->SetTranslate(at);
    PrFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 1000.0f;
    camera->SetViewFrustum(frustum);
    camera->Update(0.0f);
    return camera;
}

size_t CountCalls(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

} // namespace GfxTest
