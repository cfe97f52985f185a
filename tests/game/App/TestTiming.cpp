// The "Timing" and "Random generators" systems of the game object.
#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/FrameClock.h"
#include "Sdk/Utility/Time.h"
#include "game/App/Game.h"

namespace {

std::unique_ptr<Sdk::CDataTree> Node(const char* xml) {
    auto tree = Sdk::ParseDataTreeText(xml);
    EXPECT_NE(tree, nullptr) << xml;
    return tree;
}

class CTimingGame : public KR::CGame {
public:
    int m_iSteps = 0;
    CTimingGame() { CreateFrameClock(); }
    ~CTimingGame() override { ReleaseTiming(); }
    bool StepGame(uint32_t) override {
        ++m_iSteps;
        return true;
    }
    bool UpdateGame(uint32_t frameMs) override {
        KR::CGame::UpdateGame(frameMs); // feeds the custom time source
        return true;
    }
};

TEST(Timing, SettingsAndTheirDefaults) {
    struct SCase {
        const char* xml;
        uint32_t step;
        uint32_t dt;
        bool custom;
        float fpsMax;
        int average;
        int filter;
    };
    const SCase cases[] = {
        {"<Timing/>", 50, 20, false, 100.0f, 30, 10},
        {"<Timing><Step>40</Step><FPSMax>5</FPSMax></Timing>", 40, 20, false, 10.0f, 30, 10},
        {"<Timing><FPSMax>60</FPSMax><CustomSource><Enabled>1</Enabled><Dt>0</Dt></CustomSource></Timing>", 50, 20,
         true, 60.0f, 30, 10},
        {"<Timing><CustomSource><Dt>33</Dt></CustomSource><FrameFiltering><NbFrames>0</NbFrames></FrameFiltering>"
         "<FrameRateFiltering><NbFrames>1</NbFrames></FrameRateFiltering></Timing>",
         50, 33, false, 100.0f, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.xml);
        CTimingGame game;
        auto node = Node(c.xml);
        ASSERT_TRUE(game.InitTiming(node.get()));
        EXPECT_EQ(game.GetStepDuration(), c.step);
        EXPECT_EQ(game.GetCustomSourceStepMs(), c.dt);
        EXPECT_EQ(game.IsCustomTimeSourceEnabled(), c.custom);
        EXPECT_EQ(game.GetFrameClock()->HasCustomTimeSource(), c.custom);
        EXPECT_FLOAT_EQ(game.GetMaxFrameRate(), c.fpsMax);
        EXPECT_EQ(game.GetFrameClock()->GetAverageWindow(), c.average);
        EXPECT_EQ(game.GetFrameClock()->GetFrameRateFilterSize(), c.filter);
        EXPECT_TRUE(game.IsTimingReady());
        // The timer reset leaves a maximum frame time of 0.1 s carried over.
        EXPECT_DOUBLE_EQ(game.GetFrameClock()->GetMaxDelta(), 0.1);
        EXPECT_TRUE(game.GetFrameClock()->IsCarryingExcess());
        game.ReleaseTiming();
        EXPECT_FALSE(game.IsTimingReady());
        EXPECT_FALSE(game.GetFrameClock()->HasCustomTimeSource());
    }
}

TEST(Timing, TheCustomSourceMakesEveryFrameTheSameLength) {
    CTimingGame game;
    auto node = Node("<Timing><Step>50</Step><FPSMax>1000</FPSMax>"
                     "<CustomSource><Enabled>1</Enabled><Dt>20</Dt></CustomSource></Timing>");
    ASSERT_TRUE(game.InitTiming(node.get()));
    // Twelve frames of 20 ms whatever the real time: 240 ms of game time,
    // four steps of 50 ms due.
    for (int frame = 0; frame < 12; ++frame) ASSERT_TRUE(game.GetFrameClock()->Tick());
    EXPECT_EQ(game.GetGameTime(), 240u);
    EXPECT_EQ(game.m_iSteps, 4);
    EXPECT_EQ(game.GetStepTime(), 200u);
    EXPECT_EQ(game.GetFrameDurationMs(), 20u);
    EXPECT_EQ(game.GetCustomTimeSource()->GetStepCount(), 2u) << "one step taken and one added per frame";

    // Half speed: ten frames of 20 ms advance the game by 100 ms.
    game.SetFloatParam(0.5f, 2);
    for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(game.GetFrameClock()->Tick());
    EXPECT_EQ(game.GetGameTime(), 340u);
    EXPECT_EQ(game.GetFrameDurationMs(), 20u) << "the real frame length is not scaled";
}

TEST(RandomGenerators, SeedsFromTheConfigurationAndTheClock) {
    KR::CGame game;
    auto node = Node("<Random><SEED>1234</SEED></Random>");
    ASSERT_TRUE(game.InitRandomGenerators(node.get()));
    Sdk::CRandomGenerator reference(1234, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.GetSyncRandom()->NextRaw(), reference.Next());
    EXPECT_EQ(KR::GetSyncRandomHandler(*game.GetSyncRandom()), nullptr);

    // Without a seed 666; a debug run seeds the unsynchronised one with 666 too.
    game.OnGameVariableChanged("debug", Sdk::CAny(int32_t(1)));
    ASSERT_TRUE(game.InitRandomGenerators(nullptr));
    Sdk::CRandomGenerator fixed(666, 0);
    const uint32_t first = fixed.Next();
    EXPECT_EQ(game.GetSyncRandom()->NextRaw(), first);
    EXPECT_EQ(game.GetAsyncRandom()->Next(), first);

    // "DebugRandom" attaches the logging handler and detaches it again.
    game.OnGameVariableChanged("DebugRandom", Sdk::CAny(int32_t(1)));
    EXPECT_EQ(KR::GetSyncRandomHandler(*game.GetSyncRandom()), game.GetRandomEventHandler());
    game.OnGameVariableChanged("DebugRandom", Sdk::CAny(int32_t(0)));
    EXPECT_EQ(KR::GetSyncRandomHandler(*game.GetSyncRandom()), nullptr);

    game.ReleaseRandomGenerators();
    EXPECT_EQ(game.GetSyncRandom(), nullptr);
    EXPECT_EQ(game.GetAsyncRandom(), nullptr);
    game.SetDebugRandom(true); // no generator: nothing to do
}

} // namespace
