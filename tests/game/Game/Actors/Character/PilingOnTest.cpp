// Piling On: the piler throws itself on the player it knocked down to roll
// the armour or the injury again, and ends knocked down itself.
#include <gtest/gtest.h>

#include <string>

#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

constexpr int32_t kPilingOn = 48;
constexpr int32_t kClaw = 75;

class PilingOnTest : public MatchWorld::CStandingFixture {
protected:
    // The piler (home 0, Piling On and the given skills) at (7, 10) over a
    // stand-in of the block that pushes the piling-on, and its victim (away
    // 0) at (7, 11) with that status and armour.
    void Build(bool realTime, int32_t victimStatus, int victimArmour = 8,
               std::vector<std::pair<int32_t, float>> skills = {}) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        MatchWorld::SCharacterRow piler;
        piler.strName = "Piler";
        piler.skills = std::move(skills);
        piler.skills.push_back({kPilingOn, 0.0f});
        MatchWorld::SCharacterRow mate;
        mate.strName = "Mate";
        MatchWorld::SCharacterRow victim;
        victim.strName = "Victim";
        victim.iAV = victimArmour;
        MatchWorld::SCharacterRow other;
        other.strName = "Other";
        options.rows[0] = {piler, mate};
        options.rows[1] = {victim, other};
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
        // A human side waits for its command (no decision time headless).
        Team(0).SetPlayerKind(0);
        m_pPiler = Standing(0, 0, 7, 10);
        Standing(0, 1, 2, 2);
        m_pVictim = Standing(1, 0, 7, 11);
        Standing(1, 1, 12, 20);
        m_fVictimBaseArmour = m_pVictim->GetCharacteristics().m_fBaseAV;
        m_pVictim->GetStatus()->SetStatus(victimStatus);
        ASSERT_TRUE(m_pVictim->PushState(new KR::CStateCharacter()));
        ASSERT_TRUE(m_pPiler->PushState(new KR::CStateCharacter()));
        m_pPiler->SetPassReceiver(m_pVictim);
        ASSERT_TRUE(m_pPiler->PostPushStatePilingOn());
        RunFrame();
    }

    KR::CStateCharacterPilingOn* PilingOn() const {
        return Sdk::DynamicCast<KR::CStateCharacterPilingOn>(m_pPiler->GetCurrentState());
    }
    // Runs until the piling-on's animation runs (its rolls are known).
    bool RunUntilApplied() {
        return RunUntil([&] { return PilingOn() != nullptr && PilingOn()->GetAnimTimeLeft() > 0; }, 200);
    }
    bool RunUntilEnded() {
        return RunUntil([&] { return PilingOn() == nullptr; }, 200);
    }
    // Skill-use entries (kind 11) of the piler.
    size_t PilerSkillUses() {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 11)
                for (const auto& [key, value] : entry.args)
                    if (key == "CHARA" && value == "Piler") ++count;
        return count;
    }
    KR::CActorCharacter* m_pPiler = nullptr;
    KR::CActorCharacter* m_pVictim = nullptr;
    float m_fVictimBaseArmour = 0.0f;
};

// The victim's status decides the rolls (a knocked-down victim has its
// armour rolled, any other its injury at once); the forced dice give the
// outcome; the piler always ends knocked down.
TEST_F(PilingOnTest, TheVictimsStatusDecidesTheRollsAndThePilerEndsDown) {
    const struct {
        const char* name;
        int32_t victim;
        std::initializer_list<std::pair<int, int32_t>> hooks;
        bool armourRolled;
        bool injuryRolled;
        int32_t victimAfter;
    } cases[] = {
        {"armour holds", KR::STATUS_KNOCKED_DOWN, {{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}}, true, false,
         KR::STATUS_KNOCKED_DOWN},
        {"armour broken, knocked out", KR::STATUS_KNOCKED_DOWN,
         {{KR::Scenario::HOOK_FORCING_ARMOR_INJURY, 1}, {KR::Scenario::HOOK_FORCING_INJURY_KNOCK_OUT, 1}}, true, true,
         KR::STATUS_KNOCKED_OUT},
        {"stunned: injury at once", KR::STATUS_STUNNED, {{KR::Scenario::HOOK_FORCING_INJURY_STUNNED, 1}}, false, true,
         KR::STATUS_STUNNED},
        {"stunned: casualty", KR::STATUS_STUNNED, {{KR::Scenario::HOOK_FORCING_INJURY_CASUALTY, 1}}, false, true,
         KR::STATUS_INJURED},
    };
    for (const auto& c : cases) {
        Build(false, c.victim);
        ForceHooks(c.hooks);
        ASSERT_NE(PilingOn(), nullptr) << c.name;
        EXPECT_FALSE(PilingOn()->IsDecided()) << "the side is asked first: " << c.name;
        ASSERT_TRUE(Net().MakePilingOn(m_pPiler, 1));
        ASSERT_TRUE(RunUntilApplied()) << c.name;
        EXPECT_EQ(PilingOn()->GetArmorRoll()->HasResult(), c.armourRolled) << c.name;
        EXPECT_EQ(PilingOn()->GetInjuryRoll()->HasResult(), c.injuryRolled) << c.name;
        EXPECT_EQ(m_pVictim->GetStatus()->GetStatus(), c.victimAfter) << c.name;
        EXPECT_EQ(m_pPiler->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN) << c.name;
        EXPECT_EQ(PilerSkillUses(), 1u) << "Piling On is logged: " << c.name;
        ASSERT_TRUE(RunUntilEnded()) << "the state ends after the animation: " << c.name;
        EXPECT_EQ(m_pPiler->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN) << c.name;
        DestroyWorld();
    }
}

// Answer 0 ends the piling-on without rolls or falls; a malformed answer is
// refused and the question stays open.
TEST_F(PilingOnTest, ANoOrAMalformedAnswerMakesNoRoll) {
    Build(false, KR::STATUS_KNOCKED_DOWN);
    ASSERT_NE(PilingOn(), nullptr);
    static_cast<KR::CStateCharacterPilingOnTT*>(PilingOn())->TakeAnswer(7);
    EXPECT_FALSE(PilingOn()->IsDecided());
    EXPECT_TRUE(Log().Has("Piling on: answer 7 refused"));
    const uint64_t draws = DrawCount();
    ASSERT_TRUE(Net().MakePilingOn(m_pPiler, 0));
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(DrawCount(), draws);
    EXPECT_EQ(m_pPiler->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(m_pVictim->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(PilerSkillUses(), 0u);
}

// Claw lowers the victim's base armour for the roll only when the claw's
// value on the two-dice scale does not exceed the victim's armour; the base
// armour is the same afterwards either way.
TEST_F(PilingOnTest, ClawActsOnlyAboveItsThresholdAndTheBaseArmourIsRestored) {
    const struct {
        const char* name;
        int armour;
        size_t skillUses;
    } cases[] = {
        {"armour 8: Claw used", 8, 2},
        {"armour 7 below the claw: no Claw", 7, 1},
        {"armour 9: Claw used", 9, 2},
    };
    for (const auto& c : cases) {
        Build(false, KR::STATUS_KNOCKED_DOWN, c.armour, {{kClaw, 8.0f}});
        ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
        ASSERT_TRUE(Net().MakePilingOn(m_pPiler, 1));
        ASSERT_TRUE(RunUntilApplied()) << c.name;
        EXPECT_EQ(PilerSkillUses(), c.skillUses) << c.name;
        EXPECT_FLOAT_EQ(m_pVictim->GetCharacteristics().m_fBaseAV, m_fVictimBaseArmour) << c.name;
        EXPECT_FLOAT_EQ(PilingOn()->GetVictimArmour(), m_fVictimBaseArmour) << c.name;
        DestroyWorld();
    }
}

// The victim's injury hold (ball hold 2, raised by the injury roll that
// knocked it out) is given back once when the piling-on goes ahead; the new
// injury roll takes it again for a knock-out, so one hold is left for the
// heal wait, none for a stunned victim.
TEST_F(PilingOnTest, TheInjuryHoldIsLoweredOnce) {
    const struct {
        int hook;
        int32_t victimAfter;
        int32_t holds;
    } cases[] = {
        {KR::Scenario::HOOK_FORCING_INJURY_STUNNED, KR::STATUS_STUNNED, 0},
        {KR::Scenario::HOOK_FORCING_INJURY_KNOCK_OUT, KR::STATUS_KNOCKED_OUT, 1},
    };
    for (const auto& c : cases) {
        Build(false, KR::STATUS_KNOCKED_OUT);
        Ball().AddHold(true, 2);
        ForceHooks({{c.hook, 1}});
        ASSERT_TRUE(Net().MakePilingOn(m_pPiler, 1));
        ASSERT_TRUE(RunUntilEnded()) << c.hook;
        EXPECT_EQ(m_pVictim->GetStatus()->GetStatus(), c.victimAfter) << c.hook;
        EXPECT_EQ(Ball().GetHoldCount(2), c.holds) << c.hook;
        DestroyWorld();
    }
}

// Real-time: the computer's judgement decides at once. A refusal leaves the
// piler standing without a roll; an acceptance (the ball far away, the sides
// even) knocks the piler down.
TEST_F(PilingOnTest, RealTimeJudgementDecidesAndARefusalLeavesThePilerUp) {
    Build(true, KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(RunUntil([&] { return PilingOn() == nullptr; }, 20));
    EXPECT_EQ(m_pPiler->GetStatus()->GetStatus(), KR::STATUS_OK) << "no ball on the pitch: refused";
    EXPECT_EQ(PilerSkillUses(), 0u);
    DestroyWorld();

    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    // The judgement alone: the ball within three squares refuses; farther,
    // with the sides even, accepts.
    BuildWorld(options);
    KR::CActorCharacter* piler = Standing(0, 0, 7, 10);
    KR::CActorCharacter* victim = Standing(1, 0, 7, 11);
    EXPECT_FALSE(KR::AIDecidePilingOn(piler, victim)) << "the ball has no cell";
    Ball().PlaceAtCell(Cell(7, 13));
    EXPECT_FALSE(KR::AIDecidePilingOn(piler, victim)) << "the ball within 3 squares";
    Ball().PlaceAtCell(Cell(7, 20));
    EXPECT_TRUE(KR::AIDecidePilingOn(piler, victim));
    EXPECT_FALSE(KR::AIDecidePilingOn(piler, nullptr));
    Standing(1, 1, 3, 3);
    EXPECT_FALSE(KR::AIDecidePilingOn(piler, victim)) << "outnumbered on the pitch";
    Standing(0, 1, 4, 4);
    EXPECT_TRUE(KR::AIDecidePilingOn(piler, victim));
    victim->GetStatus()->SetStatus(KR::STATUS_DEAD);
    EXPECT_FALSE(KR::AIDecidePilingOn(piler, victim));
}

TEST_F(PilingOnTest, RealTimeAcceptanceKnocksThePilerDown) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    BuildWorld(options);
    KR::CActorCharacter* piler = Standing(0, 0, 7, 10);
    KR::CActorCharacter* victim = Standing(1, 0, 7, 11);
    Standing(0, 1, 2, 2);
    Standing(1, 1, 12, 20);
    Ball().PlaceAtCell(Cell(7, 20));
    ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    victim->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(victim->PushState(new KR::CStateCharacter()));
    ASSERT_TRUE(piler->PushState(new KR::CStateCharacter()));
    piler->SetPassReceiver(victim);
    ASSERT_TRUE(piler->PostPushStatePilingOn());
    RunFrame();
    auto* state = Sdk::DynamicCast<KR::CStateCharacterPilingOnRT>(piler->GetCurrentState());
    if (state == nullptr) {
        // The armour throw runs above it.
        ASSERT_TRUE(RunUntil([&] { return Sdk::IsKindOf<KR::CStateCharacterPilingOnRT>(piler->GetCurrentState()); }, 50));
        state = Sdk::DynamicCast<KR::CStateCharacterPilingOnRT>(piler->GetCurrentState());
    }
    EXPECT_TRUE(state->IsDecided());
    ASSERT_TRUE(RunUntil([&] { return !Sdk::IsKindOf<KR::CStateCharacterPilingOn>(piler->GetCurrentState()); }, 200));
    EXPECT_EQ(piler->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_NE(victim->GetCurrentState()->GetType().GetName(), std::string("CStateCharacter"))
        << "the real-time form lets the victim's state go";
}

} // namespace
