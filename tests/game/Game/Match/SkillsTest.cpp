#include <gtest/gtest.h>

#include <vector>

#include "RulesFakes.h"
#include "game/Game/Match/Skills.h"

namespace {

using KR::CSkillsManager;
using KRTest::CFakeCharacter;
using KRTest::CFakeHost;
using KRTest::CScopedRulesVersion;

TEST(SkillTables, KeysAndSets) {
    int keyed = 0;
    for (int32_t id = 0; id <= 90; ++id) {
        const std::string key = KR::GetSkillKeyName(id);
        if (key.empty()) continue;
        ++keyed;
        EXPECT_EQ(KR::GetSkillIdFromKey(key), id) << key;
    }
    EXPECT_EQ(keyed, 79);
    for (int32_t id : {0, 24, 42, 43, 62, 65, 66, 73, 87, 88, -1}) EXPECT_STREQ(KR::GetSkillKeyName(id), "") << id;
    EXPECT_EQ(KR::GetSkillIdFromKey("sprint"), KR::SKILL_SPRINT);
    EXPECT_EQ(KR::GetSkillIdFromKey("NoSuchSkill"), 0);
    EXPECT_STREQ(KR::GetSkillKeyName(KR::SKILL_MORBRAXS_ROT), "MorbraxsRot");

    struct SCase {
        int32_t id;
        bool alwaysEnabled, neverAsked, increase, cueTurnBased, cueRealTime;
    };
    const SCase cases[] = {
        {KR::SKILL_STRIP_BALL, false, false, false, true, true},
        {KR::SKILL_INCREASE_STRENGTH, true, false, true, false, false},
        {KR::SKILL_INCREASE_ARMOUR, true, false, true, false, false},
        {KR::SKILL_DODGE, false, true, false, true, false},
        {KR::SKILL_SPRINT, true, false, false, false, false},
        {KR::SKILL_LEAP, true, true, false, true, true},
        {KR::SKILL_BLOCK, false, false, false, true, false},
        {KR::SKILL_GUARD, false, true, false, false, false},
        {KR::SKILL_HYPNOTIC_GAZE, true, true, false, false, false},
        {KR::SKILL_REZAV_LUST, true, false, false, true, true},
        {KR::SKILL_ANIMOSITY, true, false, false, false, false},
        {KR::SKILL_DODGE_IN_BLOCK, false, false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(KR::IsSkillAlwaysEnabled(c.id), c.alwaysEnabled);
        EXPECT_EQ(KR::IsSkillNeverAsked(c.id), c.neverAsked);
        EXPECT_EQ(KR::IsCharacteristicIncreaseSkillId(c.id), c.increase);
        EXPECT_EQ(KR::HasSkillCue(c.id, false), c.cueTurnBased);
        EXPECT_EQ(KR::HasSkillCue(c.id, true), c.cueRealTime);
    }
    EXPECT_EQ(KR::GetCharacteristicIncreaseTextId(KR::SKILL_INCREASE_MOVEMENT), 342);
    EXPECT_EQ(KR::GetCharacteristicIncreaseTextId(KR::SKILL_INCREASE_STRENGTH), 343);
}

TEST(SkillTables, DisplayValues) {
    struct SCase {
        int32_t id;
        float bonus;
        int shown;
    };
    const SCase cases[] = {
        {KR::SKILL_INCREASE_MOVEMENT, 8.333f, 1}, {KR::SKILL_INCREASE_ARMOUR, 1.0f, 1},
        {KR::SKILL_INCREASE_AGILITY, 16.667f, 1}, {KR::SKILL_INCREASE_STRENGTH, 20.0f, 2},
        {KR::SKILL_HORNS, -10.0f, 1},            {KR::SKILL_MULTIPLE_BLOCK, 200.0f, 10},
        {KR::SKILL_EXTRA_ARM, 33.334f, 2},        {KR::SKILL_CATCH, 2.9f, 2},
        {KR::SKILL_CATCH, -2.9f, -2},
    };
    for (const SCase& c : cases) EXPECT_EQ(KR::GetSkillDisplayValue(c.id, c.bonus), c.shown) << c.id;
    EXPECT_EQ(KR::GetSkillInfoDisplayValue(nullptr), -1);
    {
        CScopedRulesVersion old(Sdk::CVersion(1, 0, 1, 5));
        EXPECT_EQ(KR::GetSkillDisplayValue(KR::SKILL_EXTRA_ARM, -33.334f), 2) << "absolute value, older rules";
    }
    EXPECT_EQ(KR::GetSkillDisplayValue(KR::SKILL_EXTRA_ARM, -33.334f), -2);
}

class SkillsTest : public ::testing::Test {
protected:
    CFakeHost m_host;
    CFakeCharacter m_player;
    CSkillsManager& Skills() { return m_player.m_skills; }
};

TEST_F(SkillsTest, LoadingRows) {
    ASSERT_TRUE(m_player.GiveSkills({{2, 10}, {7}, {2, 10}, {30}, {30, 5}, {0}, {99}, {57}}));
    EXPECT_FLOAT_EQ(Skills().GetBonus(KR::SKILL_INCREASE_STRENGTH), 20.0f) << "increases add up";
    EXPECT_EQ(KR::GetSkillDisplayValue(2, Skills().GetBonus(2)), 2);
    EXPECT_FLOAT_EQ(Skills().GetBonus(KR::SKILL_BLOCK), 0.0f) << "the first row of an id counts";
    EXPECT_TRUE(Skills().HasSkill(KR::SKILL_DODGE_IN_BLOCK)) << "Dodge brings the second Dodge";
    EXPECT_EQ(Skills().GetSkill(KR::SKILL_DODGE_IN_BLOCK)->GetNameTextId(), 1007);

    std::vector<KR::CSkillInfo> infos;
    ASSERT_TRUE(Skills().GetSkillInfos(infos));
    std::vector<int32_t> ids;
    for (const KR::CSkillInfo& info : infos) ids.push_back(info.m_iId);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 7, 30, 57})) << "no 87, nothing out of range";
    EXPECT_TRUE(KR::IsCharacteristicIncreaseSkill(infos[0]));

    // A skill missing from the match's list for the type is unlisted.
    KR::CRulesRow row(KR::SKILL_COL_COUNT);
    row[KR::SKILL_COL_ID] = Sdk::CAny(6);
    CFakeCharacter other;
    ASSERT_TRUE(other.m_skills.LoadFromRows(&other, {row}, {7}));
    EXPECT_TRUE(other.m_skills.GetSkill(6)->IsUnlisted());
    EXPECT_FALSE(other.m_skills.HasSkill(KR::SKILL_DODGE_IN_BLOCK));
}

TEST_F(SkillsTest, BadRowsFailCleanly) {
    KR::CRulesRow good(KR::SKILL_COL_COUNT), shortRow(4);
    good[KR::SKILL_COL_ID] = Sdk::CAny(7);
    shortRow[KR::SKILL_COL_ID] = Sdk::CAny(30);
    EXPECT_FALSE(Skills().LoadFromRows(&m_player, {good, shortRow}, {}));
    EXPECT_FALSE(Skills().HasSkill(7)) << "nothing is kept";
    EXPECT_FALSE(Skills().LoadFromRows(nullptr, {good}, {}));
}

TEST_F(SkillsTest, SwitchesGateTheUse) {
    ASSERT_TRUE(m_player.GiveSkills({{7}, {30}}));
    EXPECT_TRUE(Skills().CanUseSkill(30, true));
    EXPECT_FALSE(Skills().CanUseSkill(13, true)) << "absent";
    EXPECT_FALSE(Skills().CanUseSkill(0, false));
    EXPECT_FALSE(Skills().CanUseSkill(88, false));

    for (int bit : {0, 1}) {
        ASSERT_TRUE(Skills().SetSkillSwitch(30, bit, true));
        EXPECT_FALSE(Skills().CanUseSkill(30, true)) << bit;
        EXPECT_TRUE(Skills().CanUseSkill(30, false)) << bit;
        Skills().SetSkillSwitch(30, bit, false);
    }
    Skills().SetSkillSwitch(30, CSkillsManager::SWITCH_ASK, true);
    EXPECT_TRUE(Skills().CanUseSkill(30, true)) << "asking does not block";
    EXPECT_TRUE(Skills().IsSkillBlocked(30, CSkillsManager::SWITCH_ASK));
    EXPECT_FALSE(Skills().SetSkillSwitch(88, 0, true));

    Skills().SetSkillSwitch(30, 1, true);
    Skills().SetSkillSwitch(KR::SKILL_DODGE_IN_BLOCK, 1, true);
    Skills().ClearSkillSwitchForAll(1);
    EXPECT_FALSE(Skills().IsSkillBlocked(30, 1));
    EXPECT_TRUE(Skills().IsSkillBlocked(KR::SKILL_DODGE_IN_BLOCK, 1)) << "the second Dodge keeps its bit";
}

TEST_F(SkillsTest, TurnBasedCooldown) {
    ASSERT_TRUE(m_player.GiveSkills({{30}, {22, 0, 1, 2}}));
    m_host.m_iTurn = 5;
    for (int i = 0; i < 3; ++i) Skills().UseSkill(30);
    EXPECT_TRUE(Skills().CanUseSkill(30, true)) << "no cool-down: always available";

    Skills().UseSkill(22);
    EXPECT_FALSE(Skills().CanUseSkill(22, true));
    EXPECT_TRUE(Skills().IsSkillActivated(22));
    m_host.m_iTurn = 6;
    EXPECT_TRUE(Skills().CanUseSkill(22, true));

    Skills().UseSkill(22);
    EXPECT_FALSE(Skills().CanUseSkill(22, true));
    Skills().SetSkillUsed(22, false);
    EXPECT_TRUE(Skills().CanUseSkill(22, true));
    Skills().SetSkillUsed(22, true);
    EXPECT_FALSE(Skills().CanUseSkill(22, true));
    Skills().ResetTurnLimits();
    EXPECT_TRUE(Skills().CanUseSkill(22, true));
}

TEST_F(SkillsTest, RealTimeCooldown) {
    m_host.m_bRealTime = true;
    ASSERT_TRUE(m_player.GiveSkills({{22, 0, 3, 2}}));
    Skills().UseSkill(22);
    EXPECT_FALSE(Skills().CanUseSkill(22, true));
    EXPECT_EQ(Skills().GetSkill(22)->GetActivation(), 2000);
    for (int32_t dt : {1000, 1500}) Skills().UpdateTimers(dt);
    EXPECT_FALSE(Skills().CanUseSkill(22, true));
    EXPECT_FALSE(Skills().IsSkillActivated(22)) << "the activation ran down with the cool-down";
    int32_t last = 500;
    Skills().UpdateTimers(last);
    EXPECT_TRUE(Skills().CanUseSkill(22, true));

    Skills().UseSkill(22);
    int32_t big = 100000;
    Skills().UpdateTimers(big);
    EXPECT_EQ(Skills().GetSkill(22)->GetCooldownTimer(), 0);
    EXPECT_TRUE(Skills().CanUseSkill(22, true));

    Skills().SetSkillActivated(22, true);
    Skills().UseSkill(22);
    Skills().UpdateTimers(big);
    Skills().SetSkillActivated(22, true);
    EXPECT_EQ(Skills().GetSkill(22)->GetActivation(), -1) << "on without limit";
}

TEST_F(SkillsTest, UseAnnouncesAndPlaysTheCue) {
    ASSERT_TRUE(m_player.GiveSkills({{7}, {38}}));
    m_player.m_characteristics.m_strName = "Grim";
    m_player.m_characteristics.m_uNumber = 7;
    m_player.UseSkill(7);
    ASSERT_EQ(m_host.m_texts.size(), 1u) << "floating name in the turn-based flow";
    EXPECT_EQ(m_host.m_texts[0].text, "text1007");
    ASSERT_EQ(m_host.m_log.size(), 1u);
    EXPECT_EQ(m_host.m_log[0].formatId, 170);
    EXPECT_EQ(m_host.m_log[0].args,
              (KR::CTextArgs{{"TEAM", "Team0"}, {"CHARA", "Grim"}, {"IDCHARA", "07"}, {"SKILL", "text1007"}}));
    EXPECT_EQ(m_host.m_cues, (std::vector<int32_t>{7}));

    m_player.UseSkill(38, true);
    EXPECT_EQ(m_host.m_log.size(), 1u) << "no log asked";
    EXPECT_EQ(m_host.m_cues.size(), 1u) << "Guard has no cue";

    m_host.m_bRealTime = true;
    m_player.UseSkill(7);
    EXPECT_EQ(m_host.m_cues.size(), 1u) << "Dodge is silent in real time";
    EXPECT_EQ(m_host.m_texts.size(), 2u) << "no floating name in real time";

    Skills().SetSkillSwitch(7, 0, true);
    m_player.UseSkill(7);
    EXPECT_EQ(m_host.m_log.size(), 2u) << "a switched-off skill is not used";
}

TEST_F(SkillsTest, TemporarySkills) {
    ASSERT_TRUE(m_player.GiveSkills({{30}}));
    KR::CRulesRow row(KR::SKILL_COL_COUNT);
    row[KR::SKILL_COL_ID] = Sdk::CAny(13);
    row[KR::SKILL_COL_NAME_TEXT] = Sdk::CAny(555);
    m_host.m_skillRows[13] = row;

    EXPECT_TRUE(Skills().SetTemporarySkill(13, true));
    ASSERT_TRUE(Skills().HasSkill(13));
    EXPECT_TRUE(Skills().GetSkill(13)->IsTemporary());
    EXPECT_FALSE(Skills().GetSkill(13)->IsUnlisted());
    EXPECT_EQ(Skills().GetSkill(13)->GetNameTextId(), 555);
    Skills().SetTemporarySkill(13, false);
    EXPECT_FALSE(Skills().HasSkill(13));

    Skills().SetTemporarySkill(30, false);
    EXPECT_TRUE(Skills().HasSkill(30)) << "own skills are never taken back";
    EXPECT_FALSE(Skills().SetTemporarySkill(40, true)) << "no row";
    EXPECT_FALSE(Skills().HasSkill(40));
    EXPECT_FALSE(Skills().SetTemporarySkill(88, true));

    EXPECT_EQ(Skills().Clear(), 0);
    EXPECT_FALSE(Skills().HasSkill(30));
    EXPECT_EQ(Skills().GetOwner(), nullptr);
}

TEST_F(SkillsTest, Animosity) {
    CFakeCharacter goblin, verminar, other;
    ASSERT_TRUE(goblin.GiveSkills({{KR::SKILL_ANIMOSITY}}));
    ASSERT_TRUE(verminar.GiveSkills({{KR::SKILL_ANIMOSITY}}));
    goblin.m_iType = 123;
    verminar.m_iType = 125;
    other.m_iType = 124;
    EXPECT_TRUE(KR::IsAnimosityRefused(&goblin, &verminar));
    EXPECT_TRUE(KR::IsAnimosityRefused(&verminar, &goblin));
    EXPECT_FALSE(KR::IsAnimosityRefused(&verminar, &other));
    EXPECT_FALSE(KR::IsAnimosityRefused(&other, &goblin)) << "without the skill";
    EXPECT_FALSE(KR::IsAnimosityRefused(&goblin, nullptr));
    goblin.m_skills.SetSkillSwitch(KR::SKILL_ANIMOSITY, 0, true);
    EXPECT_FALSE(KR::IsAnimosityRefused(&goblin, &verminar));
}

} // namespace
