#include "AnimationTestUtil.h"

#include <gtest/gtest.h>

#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/main/PrMainLibrary.h"

namespace {

class AnimationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrAnimationLibraryRegister();
        PrLibrariesStartUp();
    }
    void TearDown() override { PrLibrariesShutDown(); }
};

const ::testing::Environment* const g_pkAnimationEnvironment =
    ::testing::AddGlobalTestEnvironment(new AnimationEnvironment);

} // namespace

namespace AnimTest {

std::vector<char> SaveObjects(std::initializer_list<PrObject*> tops) {
    PrStream stream;
    for (PrObject* o : tops) stream.AddTopObject(o);
    std::vector<char> out;
    stream.SaveBuffer(out);
    return out;
}

bool LoadBytes(PrStream& stream, const std::vector<char>& bytes) {
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

PrQuaternion ZRotation(float angle) {
    PrQuaternion q;
    q.FromAngleAxis(angle, PrPoint3(0, 0, 1));
    return q;
}

PrTransformInterpolator* SlideInterpolator(float t0, float t1, float distance) {
    auto* data = new PrTransformData;
    PrPosKey a, b;
    a.m_fTime = t0;
    b.m_fTime = t1;
    b.m_kValue = PrPoint3(distance, 0, 0);
    data->ReplacePosKeys({a, b}, KEY_LINEAR);
    return new PrTransformInterpolator(data);
}

PrControllerSequence* MakeSequence(const std::string& name, float begin, float end,
                                   const std::vector<std::pair<std::string, PrInterpolator*>>& entries, bool loop) {
    auto* sequence = new PrControllerSequence(name, 4, 4);
    sequence->SetBeginKeyTime(begin);
    sequence->SetEndKeyTime(end);
    sequence->SetCycleType(loop ? PrControllerSequence::CYCLE_LOOP : PrControllerSequence::CYCLE_CLAMP);
    for (const auto& [node, interpolator] : entries)
        sequence->AddInterpolatorEntry(interpolator, node.c_str(), nullptr, "PrTransformController", nullptr, nullptr);
    sequence->SetTextKeys(new PrTextKeyExtraData({{begin, "start"}, {end, "end"}}));
    return sequence;
}

PrNode* MakeChainScene() {
    auto* root = new PrNode;
    root->SetName("Root");
    auto* a = new PrNode;
    a->SetName("A");
    auto* b = new PrNode;
    b->SetName("B");
    root->AttachChild(a);
    a->AttachChild(b);
    return root;
}

std::string LinemanKFMPath() { return std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm"; }

} // namespace AnimTest
