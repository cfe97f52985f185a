#include <gtest/gtest.h>

#include <string>

#include "RulesFakes.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace {

using KR::CCharacteristicsManager;
using KRTest::CFakeCharacter;
using KRTest::CFakeHost;
using KRTest::CScopedRulesVersion;

class CharacteristicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KR::CCharacteristics& c = m_player.m_characteristics;
        c.m_fBaseMA = 50.0f;           // 6
        c.m_fBaseST = 50.0f;           // 3
        c.m_fBaseAG = 3 * 16.667f;     // 3
        c.m_fBaseAV = 72.222221f;      // 8
        ASSERT_TRUE(m_manager.Init(&m_player));
    }

    int Changes() const { return m_host.CountPosted(KR::CStateMsgCharacterAttributesChanges::GetClassDesc()); }

    CFakeHost m_host;
    CFakeCharacter m_player;
    CCharacteristicsManager m_manager;
};

TEST_F(CharacteristicsTest, BuffAmounts) {
    KR::CCharacteristics& c = m_player.m_characteristics;
    struct SCase {
        int kind;
        float amount;
    };
    const SCase cases[] = {{KR::CHARAC_MA, 8.333333f}, {KR::CHARAC_ST, 10.0f}, {KR::CHARAC_AG, 16.667f},
                           {KR::CHARAC_AV, 1.0f}};
    for (const SCase& s : cases) {
        c.SetBuff(s.kind, true);
        c.SetDebuff(s.kind, true);
        EXPECT_EQ(c.GetBuff(s.kind), s.amount) << s.kind;
        EXPECT_EQ(c.GetDebuff(s.kind), -s.amount) << s.kind;
        c.SetBuff(s.kind, false);
        c.SetDebuff(s.kind, false);
        EXPECT_EQ(c.GetBuff(s.kind), 0.0f);
    }
    c.SetBuff(5, true);
    c.SetBuff(0, true);
    {
        CScopedRulesVersion old(Sdk::CVersion(1, 0, 1, 7));
        c.SetBuff(KR::CHARAC_AG, true);
        EXPECT_EQ(c.GetBuff(KR::CHARAC_AG), 16.666666f);
        c.SetBuff(KR::CHARAC_AG, false);
    }

    // Armour moves along the table; a debuff cannot go below its first step.
    c.SetBuff(KR::CHARAC_AV, true);
    EXPECT_FLOAT_EQ(c.GetTotalAV(), 83.333336f);
    c.SetBuff(KR::CHARAC_AV, false);
    c.m_fBaseAV = 2.777778f;
    c.SetDebuff(KR::CHARAC_AV, true);
    EXPECT_FLOAT_EQ(c.GetTotalAV(), 2.777778f);
    EXPECT_EQ(c.GetCurrentValue(KR::CHARAC_AV), 2);
}

TEST_F(CharacteristicsTest, ForcedBuffs) {
    m_manager.SetBuff(KR::CHARAC_ST, true);
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 60.0f);
    EXPECT_TRUE(m_manager.HasForcedBuff());
    ASSERT_EQ(m_host.m_texts.size(), 1u);
    EXPECT_EQ(m_host.m_texts[0].kind, 1);
    EXPECT_EQ(m_host.m_texts[0].text, "501:SIGN=+;CHARAC=text11;");
    EXPECT_EQ(Changes(), 1);

    // A draw leaves a forced buff alone and draws nothing for it.
    m_manager.SetBuffChance(KR::CHARAC_ST, 100.0f);
    m_manager.ApplyDraws();
    EXPECT_EQ(m_host.m_pRandom->GetState().m_uDrawCount, 0u);
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 60.0f);

    m_manager.SetBuff(KR::CHARAC_ST, false);
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 50.0f);
    EXPECT_EQ(m_host.m_texts.size(), 1u) << "switching off shows nothing";
    EXPECT_EQ(Changes(), 2);
    EXPECT_FALSE(m_manager.HasForcedBuff());

    m_manager.SetDebuff(KR::CHARAC_MA, true);
    EXPECT_EQ(m_host.m_texts.back().text, "501:SIGN=-;CHARAC=text10;");
    EXPECT_FALSE(m_manager.HasForcedBuff()) << "debuffs are not looked at";
    m_manager.SetBuff(9, true);
    EXPECT_EQ(Changes(), 3);
}

TEST_F(CharacteristicsTest, DrawChances) {
    // 0 never draws; 100 always succeeds (rolls are 0..100).
    m_manager.SetBuffChance(KR::CHARAC_ST, 100.0f);
    m_manager.SetDebuffChance(KR::CHARAC_ST, 0.0f);
    m_host.m_iTurn = 3;
    m_manager.ApplyDraws();
    EXPECT_EQ(m_host.m_pRandom->GetState().m_uDrawCount, 1u) << "one roll for the one chance";
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 60.0f);
    EXPECT_EQ(m_host.m_texts.size(), 1u);
    EXPECT_EQ(m_manager.GetNextDraw(), 4);

    // Not due again this turn.
    m_manager.ApplyDraws();
    EXPECT_EQ(m_host.m_pRandom->GetState().m_uDrawCount, 1u);

    // The next turn the drawn buff expires silently, then a new draw comes.
    m_host.m_iTurn = 4;
    int32_t dt = 0;
    m_manager.Update(dt);
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 50.0f);
    EXPECT_EQ(m_host.m_texts.size(), 1u);

    // Texts only when the whole value changes; none while texts are suppressed.
    m_player.m_iTextSuppression = 1;
    m_manager.ApplyDraws();
    EXPECT_EQ(m_player.m_characteristics.GetTotalST(), 60.0f);
    EXPECT_EQ(m_host.m_texts.size(), 1u);
}

// Turn-based: before any draw nothing expires (an action's temporary buff
// lives on); after a draw its buffs end when the next draw is due.
TEST_F(CharacteristicsTest, OnlyWhatADrawGaveExpires) {
    KR::CCharacteristics& c = m_player.m_characteristics;
    m_host.m_iTurn = 3;
    c.m_fBuffST = 10.0f;
    int32_t dt = 100;
    m_manager.Update(dt);
    EXPECT_EQ(c.m_fBuffST, 10.0f) << "no draw yet";
    m_manager.ApplyDraws();
    m_host.m_iTurn = 4;
    m_manager.Update(dt);
    EXPECT_EQ(c.m_fBuffST, 0.0f) << "the draw's time is over";
}

TEST_F(CharacteristicsTest, DrawLogAndInitText) {
    std::string log;
    CFakeCharacter other;
    CCharacteristicsManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    ASSERT_TRUE(manager.Init(&other, &log));
    EXPECT_EQ(log, " C01:Buff=00%,Debuff=00% C02:Buff=00%,Debuff=00% C03:Buff=00%,Debuff=00%"
                   " C04:Buff=00%,Debuff=00%");

    m_manager.SetLogDraws(true);
    m_manager.ApplyDraws();
    ASSERT_EQ(m_host.m_log.size(), 4u) << "one entry per kind";
    EXPECT_EQ(m_host.m_log[0].kind, 14);
    EXPECT_EQ(m_host.m_log[0].formatId, 404);
}

TEST_F(CharacteristicsTest, RealTimeSpeed) {
    m_host.m_bRealTime = true;
    m_host.m_tuning.m_fSlowestSpeed = 300.0f;
    m_host.m_tuning.m_fFastestSpeed = 600.0f;
    m_host.m_tuning.m_iBuffProbabilityCooldownMs = 5000;
    m_player.m_fDivisor = 2.0f;
    KR::CCharacteristics& c = m_player.m_characteristics;

    c.m_fBaseMA = 5.0f;
    m_manager.UpdateSpeed();
    EXPECT_EQ(m_player.m_fSpeed, 150.0f);
    c.m_fBaseMA = 120.0f;
    m_manager.UpdateSpeed();
    EXPECT_EQ(m_player.m_fSpeed, 300.0f);
    c.m_fBaseMA = 54.165f;
    m_manager.UpdateSpeed();
    EXPECT_NEAR(m_player.m_fSpeed, 225.0f, 0.01f);

    // A movement change recomputes the speed; drawn buffs expire after the cool-down.
    c.m_fBaseMA = 50.0f;
    m_manager.SetBuffChance(KR::CHARAC_MA, 100.0f);
    m_manager.ApplyDraws();
    EXPECT_EQ(m_manager.GetNextDraw(), 5000);
    const float raised = m_player.m_fSpeed;
    EXPECT_GT(raised, 225.0f);
    int32_t dt = 4000;
    m_manager.Update(dt);
    EXPECT_EQ(c.GetBuff(KR::CHARAC_MA), 8.333333f);
    m_manager.Update(dt);
    EXPECT_EQ(c.GetBuff(KR::CHARAC_MA), 0.0f);
    EXPECT_LT(m_player.m_fSpeed, raised);
}

} // namespace
