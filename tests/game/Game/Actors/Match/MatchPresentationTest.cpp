// The match actor's presentation services: the picking sizes and the shared
// animation groups.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Gfx/Renderer.h"

namespace {

using KR::CActorMatch;
using KR::CRenderer;
using KR::PickTuning;

// Puts the renderer's picking sizes back after each test (they stay set for
// the whole program otherwise).
class MatchPickingTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = *CRenderer::GetDefaultPickTuning(); }
    void TearDown() override { CRenderer::SetDefaultPickTuning(m_saved); }
    static const PickTuning& Sizes() { return *CRenderer::GetDefaultPickTuning(); }
    static void SetSizes(float a, float b, float c, float d) {
        PickTuning tuning;
        tuning.m_fCharacterRadiusSlow = a;
        tuning.m_fCharacterRadiusFast = b;
        tuning.m_fBallRadiusA = c;
        tuning.m_fBallRadiusB = d;
        CRenderer::SetDefaultPickTuning(tuning);
    }

private:
    PickTuning m_saved;
};

TEST_F(MatchPickingTest, EachChildSetsItsPairWithDefaultsForMissingKeysAndAMissingChildKeepsIt) {
    struct Case {
        const char* xml;
        float expected[4];
    };
    const Case cases[] = {
        {"<TT><Character><Min>2</Min></Character></TT>", {2.0f, 3.0f, 9.0f, 9.0f}},
        {"<TT><Ball><Max>4.5</Max></Ball></TT>", {9.0f, 9.0f, 1.5f, 4.5f}},
        {"<TT><Character/><Ball><Min>1</Min><Max>2</Max></Ball></TT>", {1.5f, 3.0f, 1.0f, 2.0f}},
        {"<TT/>", {9.0f, 9.0f, 9.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        SetSizes(9.0f, 9.0f, 9.0f, 9.0f);
        auto node = Sdk::CDataTree::ParseText(c.xml);
        CActorMatch::ReadPickingConfig(node.get());
        EXPECT_FLOAT_EQ(Sizes().m_fCharacterRadiusSlow, c.expected[0]);
        EXPECT_FLOAT_EQ(Sizes().m_fCharacterRadiusFast, c.expected[1]);
        EXPECT_FLOAT_EQ(Sizes().m_fBallRadiusA, c.expected[2]);
        EXPECT_FLOAT_EQ(Sizes().m_fBallRadiusB, c.expected[3]);
    }
    SetSizes(9.0f, 9.0f, 9.0f, 9.0f);
    CActorMatch::ReadPickingConfig(nullptr);
    EXPECT_FLOAT_EQ(Sizes().m_fCharacterRadiusSlow, 9.0f);
}

TEST_F(MatchPickingTest, ThePickingInitScriptNeedsAMatch) {
    EXPECT_FALSE(CActorMatch::ScriptPickingInit("Character/Min", "2"));
}

std::map<std::string, std::string> GroupsOf(const char* xml, std::vector<std::string>* groups = nullptr) {
    auto node = Sdk::CDataTree::ParseText(xml);
    CActorMatch match;
    EXPECT_TRUE(match.BuildSharedAnimationGroups(*node));
    if (groups != nullptr) *groups = match.GetSharedAnimationGroups();
    return match.GetSharedAnimationMap();
}

TEST(MatchSharedAnimations, LeafPathsBelowEachGroupMapToItsAnimationSet) {
    std::vector<std::string> groups;
    const auto map = GroupsOf("<Match><Characters><SharedAnimations>"
                              "<Group><Anim>Lineman</Anim><Characters><Orc><Lineman/><Blitzer/></Orc>"
                              "<Ogre/></Characters></Group>"
                              "<Other/>"
                              "<Group><Characters><Human><Lineman/></Human></Characters></Group>"
                              "</SharedAnimations></Characters></Match>",
                              &groups);
    EXPECT_EQ(groups, (std::vector<std::string>{"Lineman", ""})) << "a group without Anim has an empty name";
    const std::map<std::string, std::string> expected{
        {"Orc/Lineman", "Lineman"}, {"Orc/Blitzer", "Lineman"}, {"Ogre", "Lineman"}, {"Human/Lineman", ""}};
    EXPECT_EQ(map, expected) << "a leaf right below Characters is mapped under its own name";
}

TEST(MatchSharedAnimations, ALaterGroupWinsForTheSamePath) {
    const auto map = GroupsOf("<Match><Characters><SharedAnimations>"
                              "<Group><Anim>A</Anim><Characters><Orc><Lineman/></Orc></Characters></Group>"
                              "<Group><Anim>B</Anim><Characters><Orc><Lineman/></Orc></Characters></Group>"
                              "</SharedAnimations></Characters></Match>");
    EXPECT_EQ(map.at("Orc/Lineman"), "B");
    EXPECT_EQ(map.size(), 1u);
}

TEST(MatchSharedAnimations, AMissingNodeLeavesTheGroupsEmptyAndMissingArgumentsChangeNothing) {
    auto node = Sdk::CDataTree::ParseText("<Match><Characters/></Match>");
    CActorMatch match;
    EXPECT_FALSE(match.BuildSharedAnimationGroups(*node));
    EXPECT_TRUE(match.GetSharedAnimationGroups().empty());
    EXPECT_EQ(match.FindSharedAnimationGroup("Orc/Lineman"), "");

    std::map<std::string, std::string> map;
    std::string path = "Keep";
    const std::string group = "G";
    CActorMatch::AddSharedAnimationGroup(nullptr, &group, &path, &map);
    CActorMatch::AddSharedAnimationGroup(node.get(), nullptr, &path, &map);
    CActorMatch::AddSharedAnimationGroup(node.get(), &group, nullptr, &map);
    CActorMatch::AddSharedAnimationGroup(node.get(), &group, &path, nullptr);
    EXPECT_TRUE(map.empty());
    CActorMatch::AddSharedAnimationGroup(node->FindChild("Characters"), &group, &path, &map);
    EXPECT_EQ(path, "Keep") << "the caller's path comes back unchanged";
    EXPECT_EQ(map.at("Keep/Characters"), "G");
}

} // namespace

namespace {

TEST(MatchNameColours, AMissingColourKeepsItsDefaultAndReleaseRestoresThemAll) {
    auto node = Sdk::CDataTree::ParseText(
        "<Match><PublicPointsPool><TT/></PublicPointsPool>"
        "<Gui><PlayerNamesTextColor><Away>(0,1,0)</Away></PlayerNamesTextColor></Gui></Match>");
    CActorMatch match; // in no actor store: no fast-forward actor, the Init goes on
    ASSERT_TRUE(match.InitServices(*node));
    using Colour = std::array<float, 3>;
    EXPECT_EQ(match.GetNameColour(CActorMatch::NAME_COLOUR_HOME), (Colour{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(match.GetNameColour(CActorMatch::NAME_COLOUR_AWAY), (Colour{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(match.GetNameColour(CActorMatch::NAME_COLOUR_OTHER), (Colour{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(match.FindFastForwardActor(), nullptr);
    match.ReleaseServices();
    EXPECT_EQ(match.GetNameColour(CActorMatch::NAME_COLOUR_AWAY), (Colour{1.0f, 0.0f, 0.0f}));
}

} // namespace
