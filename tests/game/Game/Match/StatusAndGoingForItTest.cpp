#include <gtest/gtest.h>

#include "RulesFakes.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace {

using KRTest::CFakeCharacter;
using KRTest::CFakeHost;
using KRTest::CScopedRulesVersion;

// The status a status-change message finds in its record (the old one).
int32_t s_iSeenStatus = -1;
void RecordStatus(const Sdk::CStateMsg& msg) {
    if (const auto* change = Sdk::DynamicCast<KR::CStateMsgCharacterStatusChange>(&msg)) {
        s_iSeenStatus = change->GetStatusRecord()->GetStatus();
    }
}

TEST(CharacterStatus, ChangesAreAnnouncedBeforehand) {
    CFakeHost host;
    host.m_pOnGameMessage = RecordStatus;
    KR::CCharacterStatus status;
    status.SetStatus(KR::STATUS_STUNNED);
    EXPECT_EQ(s_iSeenStatus, KR::STATUS_OK);
    EXPECT_EQ(status.GetStatus(), KR::STATUS_STUNNED);
    status.SetStatus(KR::STATUS_STUNNED);
    EXPECT_EQ(status.GetPreviousStatus(), KR::STATUS_STUNNED);
    ASSERT_EQ(host.m_posted.size(), 2u) << "the same status again still posts";
    EXPECT_FALSE(host.m_posted[0].forward);
    EXPECT_FALSE(host.m_posted[0].toGui);

    EXPECT_STREQ(KR::GetStatusName(KR::STATUS_VAMPIRE_DIDNT_FEED), "VampireDidntFeed");
    EXPECT_EQ(KR::GetStatusFromName("knockeddown"), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(KR::GetStatusFromName("Asleep"), -1);
}

TEST(CharacterStatus, Apothecary) {
    CFakeHost host;
    KR::CCharacterStatus status;
    struct SCase {
        int32_t status;
        bool newer, older;
    };
    const SCase cases[] = {
        {KR::STATUS_DEAD, true, true},         {KR::STATUS_INJURED, true, true},
        {KR::STATUS_KNOCKED_OUT, true, false}, {KR::STATUS_STUNNED, false, false},
        {KR::STATUS_OK, false, false},
    };
    for (const SCase& c : cases) {
        status.SetStatus(c.status);
        EXPECT_EQ(status.CanReceiveApothecary(), c.newer) << c.status;
        CScopedRulesVersion old(Sdk::CVersion(1, 1, 3, 3));
        EXPECT_EQ(status.CanReceiveApothecary(), c.older) << c.status;
    }
    status.SetStatus(KR::STATUS_DEAD);
    host.m_hooks.insert(26);
    EXPECT_FALSE(status.CanReceiveApothecary());
}

TEST(CharacterStatus, FindCharacterByStatus) {
    CFakeHost host;
    CFakeCharacter a(0), b(1), c(1);
    host.m_teams[0] = {&a};
    host.m_teams[1] = {&b, &c};
    EXPECT_EQ(KR::FindCharacterByStatus(c.GetStatus()), &c);
    EXPECT_EQ(KR::FindCharacterByStatus(a.GetStatus()), &a);
    KR::CCharacterStatus stray;
    EXPECT_EQ(KR::FindCharacterByStatus(&stray), nullptr);
    EXPECT_EQ(KR::FindCharacterByStatus(nullptr), nullptr);
}

class PublicBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_publicPoints.m_fPublicPointsTotal = 100.0f;
        m_host.m_publicPoints.m_fBoostMultiplier = 2.0f;
        m_host.m_publicPoints.m_afEventValues[KR::PUBLIC_EVENT_TOUCHDOWN] = 10.0f;
        m_bar.Init(7);
    }
    int Full() const { return m_host.CountPosted(KR::CStateMsgPublicBarIsFull::GetClassDesc()); }
    int Used() const { return m_host.CountPosted(KR::CStateMsgPublicBarIsUsed::GetClassDesc()); }

    CFakeHost m_host;
    KR::CPublicBar m_bar;
};

TEST_F(PublicBarTest, FillsAndAnnounces) {
    m_bar.SetPoints(95.0f);
    m_bar.AddEvent(KR::PUBLIC_EVENT_TOUCHDOWN);
    EXPECT_EQ(m_bar.GetPoints(), 100.0f);
    EXPECT_EQ(Full(), 1);
    EXPECT_TRUE(m_host.m_posted.back().forward);
    m_bar.AddEvent(KR::PUBLIC_EVENT_TOUCHDOWN);
    EXPECT_EQ(m_bar.GetPoints(), 100.0f);
    EXPECT_EQ(Full(), 2) << "announced again while full";

    EXPECT_TRUE(m_bar.Use());
    EXPECT_EQ(m_bar.GetPoints(), 0.0f);
    EXPECT_EQ(Used(), 1);
    EXPECT_FALSE(m_bar.Use());

    m_bar.SetPoints(99.9f);
    EXPECT_FALSE(m_bar.Use());
    EXPECT_EQ(Used(), 1);
    m_bar.SetPoints(-5.0f);
    EXPECT_EQ(m_bar.GetPoints(), 0.0f);
    EXPECT_EQ(Full(), 2);
    m_bar.SetPoints(150.0f);
    EXPECT_EQ(m_bar.GetPoints(), 100.0f);
    EXPECT_EQ(Full(), 3);
}

TEST_F(PublicBarTest, BoostAndDisabled) {
    m_host.m_uBoost = 50;
    m_bar.AddEvent(KR::PUBLIC_EVENT_TOUCHDOWN);
    EXPECT_FLOAT_EQ(m_bar.GetPoints(), 20.0f) << "10 x (1 + 0.01 x 50 x 2)";
    m_bar.AddEvent(KR::PUBLIC_EVENT_DEAD);
    EXPECT_FLOAT_EQ(m_bar.GetPoints(), 20.0f) << "an event worth 0";
    m_bar.AddEvent(42);
    m_bar.SetDisabled(true);
    m_bar.AddEvent(KR::PUBLIC_EVENT_TOUCHDOWN);
    EXPECT_FLOAT_EQ(m_bar.GetPoints(), 20.0f);
    EXPECT_EQ(m_bar.GetTeamId(), 7);
}

// ---------------------------------------------------------------- going for it

class GoingForItTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_grid.Build());
        for (int y = 1; y <= 7; ++y) m_path.push_back(m_grid.GetCell(3, static_cast<uint8_t>(y)));
    }

    CFakeHost m_host;
    KR::CMatchCellGrid m_grid;
    std::vector<KR::CCell*> m_path;
};

TEST_F(GoingForItTest, TurnBasedSquares) {
    CFakeCharacter runner(0);
    KR::CGoingForItTT gfi;
    ASSERT_TRUE(gfi.Init(&runner));
    runner.m_path = m_path;
    runner.m_uMoves = 5;
    gfi.ComputeSquares();
    EXPECT_EQ(gfi.GetSquares(), 2);
    EXPECT_FALSE(gfi.IsGoingForIt()) << "7 cells still to walk";
    runner.m_path.resize(2);
    EXPECT_FALSE(gfi.IsGoingForIt());
    runner.m_path.resize(1);
    EXPECT_TRUE(gfi.IsGoingForIt());
    gfi.UseSquare();
    runner.m_path.clear();
    EXPECT_TRUE(gfi.IsGoingForIt());
    gfi.UseSquare();
    gfi.UseSquare();
    EXPECT_EQ(gfi.GetSquares(), 0);
    EXPECT_FALSE(gfi.IsGoingForIt());

    runner.m_path.assign(m_path.begin(), m_path.begin() + 4);
    gfi.ComputeSquares();
    EXPECT_EQ(gfi.GetSquares(), 0) << "4 cells, 5 moves";

    // A knocked-down player never goes for it.
    runner.m_path = m_path;
    gfi.ComputeSquares();
    runner.m_path.clear();
    runner.m_status.SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_FALSE(gfi.IsGoingForIt());
}

TEST_F(GoingForItTest, OlderRulesSkipAnOccupiedLastCell) {
    CFakeCharacter runner(0), mate(0);
    KR::CGoingForItTT gfi;
    gfi.Init(&runner);
    runner.m_path = m_path;
    runner.m_uMoves = 5;
    mate.PlaceOn(m_path.back());
    gfi.ComputeSquares();
    EXPECT_EQ(gfi.GetSquares(), 2);
    CScopedRulesVersion old(Sdk::CVersion(1, 0, 1, 5));
    gfi.ComputeSquares();
    EXPECT_EQ(gfi.GetSquares(), 1);
}

TEST_F(GoingForItTest, RealTimeActivations) {
    m_host.m_bRealTime = true;
    m_host.m_tuning.m_uGoingForItMaxActivation = 2;
    m_host.m_tuning.m_iGoingForItDurationMs = 1000;
    m_host.m_tuning.m_iGoingForItCooldownMs = 10000;
    CFakeCharacter runner(0);
    KR::CGoingForItRT gfi;
    gfi.Init(&runner);

    gfi.SetGoingForIt(true);
    EXPECT_TRUE(gfi.IsGoingForIt());
    gfi.SetGoingForIt(false);
    EXPECT_FALSE(gfi.IsGoingForIt());
    EXPECT_EQ(gfi.GetCooldownLeft(), 10000) << "the cool-down goes on";
    gfi.SetGoingForIt(true);
    gfi.Update(1500);
    EXPECT_FALSE(gfi.IsGoingForIt());
    gfi.SetGoingForIt(true);
    EXPECT_FALSE(gfi.IsGoingForIt()) << "a third activation inside the cool-down";

    // Sprint gives one back, once.
    ASSERT_TRUE(runner.GiveSkills({{KR::SKILL_SPRINT, 0, 1}}));
    gfi.SetGoingForIt(true);
    EXPECT_TRUE(gfi.IsGoingForIt());
    EXPECT_FALSE(runner.CanUseSkill(KR::SKILL_SPRINT, true));
    gfi.Update(1000);
    gfi.SetGoingForIt(true);
    EXPECT_FALSE(gfi.IsGoingForIt());

    // Once the cool-down has elapsed the count is 0 again.
    gfi.Update(20000);
    EXPECT_EQ(gfi.GetActivations(), 0);
    gfi.SetGoingForIt(true);
    EXPECT_TRUE(gfi.IsGoingForIt());
}

TEST_F(GoingForItTest, RealTimeWithoutActivationBudget) {
    m_host.m_tuning.m_uGoingForItMaxActivation = 0;
    m_host.m_tuning.m_iGoingForItDurationMs = 1000;
    m_host.m_tuning.m_iGoingForItCooldownMs = 5000;
    CFakeCharacter runner(0);
    ASSERT_TRUE(runner.GiveSkills({{KR::SKILL_SPRINT}}));
    KR::CGoingForItRT gfi;
    gfi.Init(&runner);
    gfi.SetGoingForIt(true);
    EXPECT_TRUE(gfi.IsGoingForIt()) << "no cool-down running";
    EXPECT_EQ(gfi.GetActivations(), 1);
    gfi.Update(1000);
    gfi.SetGoingForIt(true);
    EXPECT_FALSE(gfi.IsGoingForIt());
    EXPECT_EQ(gfi.GetActivations(), 1) << "no wrap-around of the count";
    gfi.Update(4000);
    gfi.SetGoingForIt(true);
    EXPECT_TRUE(gfi.IsGoingForIt());
}

// ---------------------------------------------------------------- class descriptors

TEST(MatchClassDescriptors, KindsAndNames) {
    KR::CGoingForItTT tt;
    KR::CGoingForItRT rt;
    const KR::CGoingForIt* base = &tt;
    EXPECT_TRUE(Sdk::IsKindOf<KR::CGoingForIt>(base));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CGoingForItTT>(base));
    EXPECT_FALSE(Sdk::IsKindOf<KR::CGoingForItRT>(base));
    EXPECT_EQ(Sdk::DynamicCast<KR::CGoingForItRT>(static_cast<KR::CGoingForIt*>(&rt)), &rt);
    EXPECT_EQ(KR::CGoingForItTT::GetClassDesc().GetName(), "CGoingForItTT");
    EXPECT_EQ(KR::CGoingForItTT::GetClassDesc().GetBase(0), &KR::CGoingForIt::GetClassDesc());

    const Sdk::CClassDesc& skills = KR::CSkillsManager::GetClassDesc();
    EXPECT_EQ(skills.GetName(), "CSkillsManager");
    EXPECT_EQ(skills.GetBase(0), nullptr);
    EXPECT_FALSE(skills.IsKindOf(KR::CGoingForIt::GetClassDesc()));

    const Sdk::CClassDesc& status = KR::CStateMsgCharacterStatusChange::GetClassDesc();
    EXPECT_TRUE(status.IsKindOf(KR::CStateMsgCharacter::GetClassDesc()));
    EXPECT_TRUE(status.IsKindOf(Sdk::CStateMsg::GetClassDesc()));
    EXPECT_FALSE(status.IsKindOf(KR::CStateMsgCharacterAttributesChanges::GetClassDesc()));
    EXPECT_EQ(KR::CStateMsgPublicBarIsFull::GetClassDesc().GetBase(0), &Sdk::CStateMsg::GetClassDesc());
    EXPECT_EQ(KR::CStateMsgGuiMatchUpdateRerollsPanel::GetClassDesc().GetName(),
              "CStateMsgGuiMatchUpdateRerollsPanel");
}

} // namespace
