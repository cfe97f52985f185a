// The game object's time-scale table, input contexts and fixed-step loop.
#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Input/InputContext.h"
#include "game/App/Game.h"

namespace {

// Steps are counted instead of reaching the systems; the frame's update
// keeps the game object's own work (feeding the custom time source).
class CFrameGame : public KR::CGame {
public:
    int m_iSteps = 0;
    int m_iUpdates = 0;
    bool StepGame(uint32_t) override {
        ++m_iSteps;
        return true;
    }
    bool UpdateGame(uint32_t frameMs) override {
        ++m_iUpdates;
        KR::CGame::UpdateGame(frameMs);
        return true;
    }
    void SetClock(uint64_t gameTime, uint64_t stepTime) {
        m_uGameTime = gameTime;
        m_uStepTime = stepTime;
    }
};

TEST(GameTimeScale, TableReadsOneBeyondItsEndAndMultipliesIntoTheClockScale) {
    KR::CGame game;
    EXPECT_FLOAT_EQ(game.GetFloatParam(7), 1.0f);
    EXPECT_TRUE(game.GetFloatParams().empty()) << "reading does not grow the table";

    game.SetFloatParam(0.5f, 2);
    EXPECT_EQ(game.GetFloatParams(), (std::vector<float>{1.0f, 1.0f, 0.5f}));
    EXPECT_FLOAT_EQ(game.GetTimeScale(), 0.5f);
    game.SetFloatParam(4.0f, 0);
    EXPECT_FLOAT_EQ(game.GetTimeScale(), 2.0f);

    // Pause switch 1 lives at entry 6.
    game.SetFloatParamFlag(true, 1);
    EXPECT_TRUE(game.IsFloatParamOff(1));
    EXPECT_TRUE(game.IsGamePaused());
    EXPECT_FLOAT_EQ(game.GetTimeScale(), 0.0f);
    game.SetFloatParamFlag(false, 1);
    EXPECT_FALSE(game.IsGamePaused());
    EXPECT_FLOAT_EQ(game.GetTimeScale(), 2.0f) << "lifting the pause restores the scale";

    // Switch 3 (entry 8) freezes the clock without counting as a pause.
    game.SetFloatParamFlag(true, 3);
    EXPECT_FLOAT_EQ(game.GetTimeScale(), 0.0f);
    EXPECT_FALSE(game.IsGamePaused());
}

TEST(GameFixedSteps, DueStepsRunAndTheRestWaitsForTheNextFrame) {
    struct SCase {
        uint64_t gameTime;
        uint64_t stepTime;
        int steps;
        uint64_t stepTimeAfter;
    };
    const SCase cases[] = {
        {120, 0, 2, 100}, // 20 ms left for the next frame
        {50, 0, 0, 0},    // exactly one step is not yet due
        {51, 0, 1, 50},
        {10, 40, 0, 40},  // step time ahead of the game time
    };
    for (const SCase& c : cases) {
        CFrameGame game;
        game.SetClock(c.gameTime, c.stepTime);
        EXPECT_TRUE(game.RunFixedSteps());
        EXPECT_EQ(game.m_iSteps, c.steps) << c.gameTime;
        EXPECT_EQ(game.GetStepTime(), c.stepTimeAfter) << c.gameTime;
    }
}

TEST(GameFixedSteps, APauseHoldsTheStepsWhereTheyStopped) {
    CFrameGame game;
    game.SetFloatParamFlag(true, 0);
    game.SetClock(500, 0);
    EXPECT_TRUE(game.RunFixedSteps());
    EXPECT_EQ(game.m_iSteps, 0);
    EXPECT_EQ(game.GetStepTime(), 0u);
    game.SetFloatParamFlag(false, 0);
    EXPECT_TRUE(game.RunFixedSteps());
    EXPECT_EQ(game.m_iSteps, 9);
}

class GameContexts : public ::testing::Test {
protected:
    KR::CGame m_game;
    Sdk::CInputContext* m_pGlobal = nullptr;
    Sdk::CInputContext* m_pMenu = nullptr;

    void SetUp() override {
        auto global = std::make_unique<Sdk::CInputContext>();
        auto menu = std::make_unique<Sdk::CInputContext>();
        m_pGlobal = global.get();
        m_pMenu = menu.get();
        m_game.AddInputContext("Global", std::move(global));
        m_game.AddInputContext("Menu", std::move(menu));
    }
};

TEST_F(GameContexts, NamesAreFoundInUpperCaseAndUnknownNamesDoNothing) {
    EXPECT_EQ(m_game.FindContext("global"), m_pGlobal);
    EXPECT_TRUE(m_game.EnableNamedContext("gLoBaL"));
    EXPECT_TRUE(m_pGlobal->IsEnabled());
    EXPECT_FALSE(m_game.EnableNamedContext("Missing"));
    EXPECT_FALSE(m_game.DisableNamedContext("Missing"));
    EXPECT_FALSE(m_game.SetNamedContextValue("Missing", false));
    EXPECT_EQ(m_game.DescribeContexts(), "Contexts : GLOBAL(1)");
}

TEST_F(GameContexts, CountsEnableAndASuspensionOutlastsTheUsersCalls) {
    m_game.AddContextRef(m_pMenu);
    m_game.AddContextRef(m_pMenu);
    m_game.ReleaseContextRef(m_pMenu);
    EXPECT_TRUE(m_pMenu->IsEnabled());
    EXPECT_EQ(m_game.GetContextCount(m_pMenu), 1);

    m_game.SetContextActive(m_pMenu, false);
    EXPECT_EQ(m_game.GetContextCount(m_pMenu), -9999);
    EXPECT_FALSE(m_pMenu->IsEnabled());
    m_game.SetContextActive(m_pMenu, false);
    EXPECT_EQ(m_game.GetContextCount(m_pMenu), -9999) << "a second suspension changes nothing";
    m_game.AddContextRef(m_pMenu);
    EXPECT_FALSE(m_pMenu->IsEnabled()) << "an enable while suspended does not show";
    m_game.SetContextActive(m_pMenu, true);
    EXPECT_EQ(m_game.GetContextCount(m_pMenu), 2);
    EXPECT_TRUE(m_pMenu->IsEnabled());
    m_game.SetContextActive(m_pMenu, true);
    EXPECT_EQ(m_game.GetContextCount(m_pMenu), 2) << "a resume of a context not suspended changes nothing";

    // Every context at once.
    m_game.AddContextRef(m_pGlobal);
    m_game.SetAllContextsActive(false);
    EXPECT_FALSE(m_pGlobal->IsEnabled());
    EXPECT_FALSE(m_pMenu->IsEnabled());
    m_game.SetAllContextsActive(true);
    EXPECT_TRUE(m_pGlobal->IsEnabled());
    EXPECT_EQ(m_game.DescribeContexts(), "Contexts : GLOBAL(1)MENU(2)");
}

} // namespace
