// Scenario matches: files, their key set and look-up, and their life in the
// game actor's list until the match ends.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/File/FileSystem.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/ScenarioMatch/ScenarioMatch.h"
#include "game/Game/ScenarioMatch/ScenarioMatchBuilder.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace KR;
using ScenarioMatch::SMatchKeySource;
using ScenarioTest::CWarningCatcher;

TEST(ScenarioMatchKeys, SortedByteOrderAndMirrorMatches) {
    SMatchKeySource source;
    source.bHasTeams = true;
    source.aTeamIds[0] = 3;
    source.aTeamIds[1] = 12;
    source.aRaceNames[0] = "Orc";
    source.aRaceNames[1] = "Dwarf";
    const std::set<std::string> keys = ScenarioMatch::BuildScenarioMatchKeys(source);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
              (std::vector<std::string>{"Default", "Level_01", "Races_Dwarf_Orc", "Races_Orc_Dwarf", "Teams_03_12",
                                        "Teams_12_03"}));

    SMatchKeySource mirror = source;
    mirror.aTeamIds[1] = 3;
    mirror.aRaceNames[1] = "Orc";
    mirror.strLevel = "06";
    mirror.bHasCampaign = true;
    mirror.strCampaign = "4";
    mirror.iRuleType = 2;
    const std::set<std::string> mirrored = ScenarioMatch::BuildScenarioMatchKeys(mirror);
    EXPECT_EQ(std::vector<std::string>(mirrored.begin(), mirrored.end()),
              (std::vector<std::string>{"Campaign_4", "Default", "Level_06", "Races_Orc_Orc", "Rule_Cup",
                                        "Teams_03_03"}));
}

class ScenarioMatchFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_user.SetBasePath(m_userDir.Str());
        m_user.SetSubFolder("");
        m_data.SetBasePath(m_dataDir.Str());
        m_data.SetSubFolder("");
    }

    ::Test::CTempDir m_userDir;
    ::Test::CTempDir m_dataDir;
    Sdk::CFileSystem m_user;
    Sdk::CFileSystem m_data;
};

TEST_F(ScenarioMatchFiles, LookupPrefersStorylineOnTheDesktopAndTheUserRootFirst) {
    m_dataDir.Write("Scenario/Default.xml", "<S/>");
    m_dataDir.Write("Storyline/Default.xml", "<S/>");
    m_userDir.Write("Scenario/Default.xml", "<S/>");
    std::string path;
    const Sdk::CFileSystem* root = nullptr;
    ASSERT_TRUE(ScenarioMatch::FindScenarioMatchFile("Default", true, &m_user, &m_data, path, root));
    EXPECT_EQ(path, "Storyline/Default.xml");
    EXPECT_EQ(root, &m_data);
    ASSERT_TRUE(ScenarioMatch::FindScenarioMatchFile("Default", false, &m_user, &m_data, path, root));
    EXPECT_EQ(path, "Scenario/Default.xml") << "other platforms look in Scenario/ only";
    EXPECT_EQ(root, &m_user);
    EXPECT_FALSE(ScenarioMatch::FindScenarioMatchFile("Level_01", true, &m_user, &m_data, path, root));
}

TEST_F(ScenarioMatchFiles, UnreadableFileGivesAWarningAndNothing) {
    m_dataDir.Write("Scenario/Broken.xml", "<S><Hooks>");
    CWarningCatcher warnings;
    ScenarioMatch::CBuilder builder;
    EXPECT_EQ(builder.LoadScenarioMatchFile("Scenario/Broken.xml", &m_data), nullptr);
    EXPECT_EQ(builder.LoadScenarioMatchFile("Scenario/Missing.xml", &m_data), nullptr);
    EXPECT_TRUE(warnings.Contains("Could not load ScenarioMatch file : Scenario/Broken.xml !"));
    EXPECT_TRUE(warnings.Contains("Could not load ScenarioMatch file : Scenario/Missing.xml !"));
}

TEST_F(ScenarioMatchFiles, FilesFoundByKeyLiveInTheListUntilTheMatchEnds) {
    m_dataDir.Write("Scenario/Default.xml",
                    "<ScenarioMatch><Hooks><disableai>1</disableai><ForcingBallReboundDirection>3"
                    "</ForcingBallReboundDirection></Hooks><Placement><Home/></Placement></ScenarioMatch>");
    m_userDir.Write("Scenario/Teams_03_12.xml",
                    "<ScenarioMatch><Hooks><DisableToss>1</DisableToss></Hooks><Sequence><Actions>"
                    "<MatchModifyHook><Hook>DisableToss</Hook><Activated>0</Activated></MatchModifyHook>"
                    "</Actions></Sequence></ScenarioMatch>");
    SMatchKeySource source;
    source.bHasTeams = true;
    source.aTeamIds[0] = 3;
    source.aTeamIds[1] = 12;
    CActorGame game;
    CWarningCatcher warnings;
    EXPECT_EQ(ScenarioMatch::LoadScenarioMatches(game, source, true, &m_user, &m_data), 2u);
    EXPECT_TRUE(warnings.Contains("Unknow ScenarioMatch root key : Placement"));
    ASSERT_EQ(game.GetScenarioCount(), 2u);
    EXPECT_TRUE(Sdk::IsKindOf<CScenarioMatch>(game.GetScenarioAt(0)));

    EXPECT_TRUE(game.IsScenarioHookActive(Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION));
    EXPECT_EQ(game.GetScenarioHookValue(Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION), 0);
    EXPECT_TRUE(game.IsScenarioHookActive(63));
    EXPECT_TRUE(game.IsScenarioHookActive(64));
    for (int frame = 0; frame < 10; ++frame) {
        game.Update(16);
        game.Process(16);
    }
    EXPECT_FALSE(game.IsScenarioHookActive(64)) << "the file's action wrote its own scenario";
    EXPECT_EQ(game.GetScenarioCount(), 2u) << "a finished sequence does not end a scenario match";
    EXPECT_TRUE(game.IsScenarioHookActive(63)) << "a hooks-only file lives for the whole match";

    CStateMsgMatchEnd end;
    game.HandleMessage(end, false);
    EXPECT_EQ(game.GetScenarioCount(), 2u) << "deleted in the next update phase";
    game.Update(16);
    game.Process(16);
    EXPECT_EQ(game.GetScenarioCount(), 0u);
    EXPECT_FALSE(game.IsScenarioHookActive(63));
}

TEST(ScenarioMatchEnd, PrematureEndEndsItTooAndOtherMessagesDoNot) {
    CScenarioMatch scenario;
    Sdk::CStateMsg other;
    scenario.OnMessage(other);
    EXPECT_FALSE(scenario.IsDone());
    CStateMsgMatchPrematureEndOfMatch premature;
    scenario.OnMessage(premature);
    EXPECT_TRUE(scenario.IsDone());
    EXPECT_EQ(scenario.GetType().GetName(), "CScenarioMatch");
    EXPECT_TRUE(Sdk::IsKindOf<Scenario::CScenario>(&scenario));
}

} // namespace
