// The block dice: assists (Guard, marked assisters, the foul), the dice
// count and the side that chooses, the forcing order of the faces, the
// automatic choice's scores and whole throws in both flows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace BlockDiceTestNs {

using KR::CActorCharacter;
using KR::CStateCharacterThrowDiceBlock;

// Waits under a throw and keeps what the throw left when it popped.
class CStateBlockDiceProbe : public KR::CStateCharacter {
    SDK_DECLARE_CLASS(CStateBlockDiceProbe)
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        if (auto* dice = Sdk::DynamicCast<CStateCharacterThrowDiceBlock>(previous)) {
            m_bDone = true;
            m_vDice = dice->GetDice();
            m_iKept = dice->m_uResultDie;
            m_iKeptFace = dice->GetFace(dice->m_uResultDie);
            m_iBest = dice->GetBestDieIndex();
            m_iWorst = dice->GetWorstDieIndex();
        }
    }
    bool m_bDone = false;
    std::vector<float> m_vDice;
    int m_iKept = -1;
    int m_iKeptFace = -1;
    int m_iBest = -1;
    int m_iWorst = -1;
};

} // namespace BlockDiceTestNs

SDK_IMPLEMENT_CLASS(BlockDiceTestNs::CStateBlockDiceProbe, "CStateBlockDiceProbe", &KR::CStateCharacter::GetClassDesc())

namespace {

using BlockDiceTestNs::CStateBlockDiceProbe;
using KR::CActorCharacter;
using KR::CStateCharacterThrowDiceBlock;

// Scenario hooks "ForcingBlockDefenderDown" and "ForcingBlockAttackerDown".
constexpr int kHookDefenderDown = 39;
constexpr int kHookAttackerDown = 40;

// A host that answers the debug flag and the game variable "ForceBlockDice".
class CForceBlockDiceHost : public KR::CGameRulesHost {
public:
    CForceBlockDiceHost(KR::CActorGame* game, bool debug, int face)
        : KR::CGameRulesHost(game), m_bDebug(debug), m_iFace(face) {}
    bool IsDebug() const override { return m_bDebug; }
    std::string GetGameVariableString(const std::string& name, const std::string& def) const override {
        return name == "ForceBlockDice" ? std::to_string(m_iFace) : def;
    }

private:
    bool m_bDebug;
    int m_iFace;
};

class BlockDiceTest : public MatchWorld::CStandingFixture {
protected:
    // Three a side; rows give strengths and skills (team, number, ST, skills).
    struct SPlayer {
        int team;
        int number;
        int st;
        std::vector<std::pair<int32_t, float>> skills;
    };
    void Build(const std::vector<SPlayer>& players = {}, bool realTime = false, int reRolls = 0) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        options.iReRolls = reRolls;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        for (const SPlayer& p : players) {
            options.rows[static_cast<size_t>(p.team)][static_cast<size_t>(p.number)].iST = p.st;
            options.rows[static_cast<size_t>(p.team)][static_cast<size_t>(p.number)].skills = p.skills;
        }
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }

    // Attacker (0, 0) at (7, 10) against defender (1, 0) at (7, 11).
    void Face() {
        m_pAttacker = Standing(0, 0, 7, 10);
        m_pDefender = Standing(1, 0, 7, 11);
        m_pAttacker->SetTargetCharacter(m_pDefender);
    }

    // The throw pushed on the attacker (no Step yet).
    CStateCharacterThrowDiceBlock* PushDice() {
        EXPECT_TRUE(m_pAttacker->PushStateThrowDiceBlock());
        return Sdk::DynamicCast<CStateCharacterThrowDiceBlock>(m_pAttacker->GetState(0));
    }

    // Throws the dice of a pushed throw and gives them back.
    std::vector<float> ThrowNow(CStateCharacterThrowDiceBlock* dice) {
        dice->ClearDice();
        dice->Throw();
        return dice->GetDice();
    }

    // A whole throw over a probe: frames until it popped.
    CStateBlockDiceProbe* RunThrow() {
        EXPECT_TRUE(m_pAttacker->PushStateTo<CStateBlockDiceProbe>());
        auto* probe = Sdk::DynamicCast<CStateBlockDiceProbe>(m_pAttacker->GetState(0));
        EXPECT_TRUE(m_pAttacker->PushStateThrowDiceBlock());
        EXPECT_TRUE(RunUntil([&] { return probe->m_bDone; }, 200));
        return probe;
    }

    size_t CountLog(int32_t textId) {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iTextId == textId) ++count;
        return count;
    }

    CActorCharacter* m_pAttacker = nullptr;
    CActorCharacter* m_pDefender = nullptr;
};

// The assisters the attacker counts at the defender's cell: a free team-mate
// counts; one marked by another idle opponent only with Guard, never in a
// foul; Bone Head, an engagement or a state other than idle rule it out.
TEST_F(BlockDiceTest, AssistsCountGuardMarkedAndFoul) {
    struct SCase {
        const char* name;
        bool guard;
        bool marker;
        bool foul;
        bool boneHead;
        bool engaged;
        int expected;
    };
    const SCase cases[] = {
        {"free", false, false, false, false, false, 1},
        {"marked", false, true, false, false, false, 0},
        {"marked with guard", true, true, false, false, false, 1},
        {"marked with guard in a foul", true, true, true, false, false, 0},
        {"free in a foul", false, false, true, false, false, 1},
        {"bone head", false, false, false, true, false, 0},
        {"engaged", false, false, false, false, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SPlayer> players;
        if (c.guard) players.push_back({0, 1, 3, {{KR::SKILL_GUARD, 0.0f}}});
        if (c.boneHead) players.push_back({0, 1, 3, {{KR::SKILL_BONE_HEAD, 0.0f}}});
        Build(players);
        Face();
        CActorCharacter* mate = Standing(0, 1, 6, 12); // next to the defender
        if (c.marker) Standing(1, 1, 5, 13);           // next to the mate, not to the attacker
        if (c.foul) m_pAttacker->SetCurrentActionKind(8);
        if (c.boneHead) mate->SetSkillActivated(KR::SKILL_BONE_HEAD, true);
        if (c.engaged) mate->GetStatus()->m_iEngagementId = 3;
        EXPECT_EQ(m_pAttacker->CountAssists(m_pDefender->GetCell()), c.expected);
        EXPECT_EQ(m_pAttacker->CountAssistingTeamMates(m_pDefender->GetCell()), c.expected);
        DestroyWorld();
    }
}

// A team-mate waiting for the action counts only while the cell's occupant
// blocks with Multiple Block switched on.
TEST_F(BlockDiceTest, WaitingMateCountsOnlyAgainstMultipleBlock) {
    Build({{0, 0, 3, {{KR::SKILL_MULTIPLE_BLOCK, 2.0f}}}});
    Face();
    CActorCharacter* mate = Standing(1, 1, 8, 10); // the defender's mate, next to the attacker
    ASSERT_TRUE(mate->ChangeStateWaitAction());
    EXPECT_EQ(m_pDefender->CountAssists(m_pAttacker->GetCell()), 0);
    m_pAttacker->SetSkillActivated(KR::SKILL_MULTIPLE_BLOCK, true);
    EXPECT_EQ(m_pDefender->CountAssists(m_pAttacker->GetCell()), 1);
}

// Dice count and chooser over strengths and assists (SupportInfluence and
// MinStrengthDifference 10 as shipped; ST 3 is 50).
TEST_F(BlockDiceTest, DiceCountAndChooserOverStrengthAndAssists) {
    struct SCase {
        const char* name;
        int attackerST;
        int defenderST;
        int attackerAssists;
        int defenderAssists;
        int dice;
        bool defenderChooses;
    };
    const SCase cases[] = {
        {"equal", 3, 3, 0, 0, 1, false},
        {"one assist", 3, 3, 1, 0, 2, false},
        {"much stronger", 4, 1, 0, 0, 3, false},
        {"stronger defender", 3, 4, 0, 0, 2, true},
        {"defender's assist", 3, 3, 0, 1, 2, true},
        {"assists cancel", 3, 3, 1, 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build({{0, 0, c.attackerST, {}}, {1, 0, c.defenderST, {}}});
        Face();
        if (c.attackerAssists > 0) Standing(0, 1, 6, 12);
        if (c.defenderAssists > 0) Standing(1, 1, 6, 9);
        EXPECT_EQ(KR::GetBlockDiceCountFor(*m_pAttacker, m_pAttacker->GetCell(), *m_pDefender, 0), c.dice);
        CStateCharacterThrowDiceBlock* dice = PushDice();
        ASSERT_NE(dice, nullptr);
        EXPECT_EQ(dice->GetChooser(), c.defenderChooses ? m_pDefender : m_pAttacker);
        EXPECT_EQ(ThrowNow(dice).size(), static_cast<size_t>(c.dice));
        DestroyWorld();
    }
}

// The forcing order: defender-down and attacker-down hooks, the per-die
// values (0 leaves a die out), and "ForceBlockDice" only in debug mode,
// where it wins over every hook.
TEST_F(BlockDiceTest, ForcedFacesAndForceBlockDiceOnlyInDebug) {
    Build({{0, 0, 4, {}}});
    Face(); // two dice
    CStateCharacterThrowDiceBlock* dice = PushDice();
    ASSERT_NE(dice, nullptr);

    ForceHooks({{kHookDefenderDown, 1}});
    EXPECT_EQ(ThrowNow(dice), (std::vector<float>{6.0f, 6.0f}));
    ForceHooks({{kHookAttackerDown, 1}});
    EXPECT_EQ(ThrowNow(dice), (std::vector<float>{1.0f, 1.0f}));
    ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 6},
                {KR::Scenario::HOOK_FORCING_BLOCK_DICE2_VALUE, 0},
                {KR::Scenario::HOOK_FORCING_BLOCK_DICE3_VALUE, 1}});
    EXPECT_EQ(ThrowNow(dice), (std::vector<float>{6.0f}));
    EXPECT_EQ(dice->GetFace(0), 4);
    EXPECT_EQ(dice->GetFace(1), -1);

    const uint64_t draws = DrawCount();
    {
        CForceBlockDiceHost host(&Game(), false, 2);
        KR::SetMatchRulesHost(&host);
        EXPECT_EQ(ThrowNow(dice), (std::vector<float>{6.0f})) << "outside debug the hooks still decide";
        KR::SetMatchRulesHost(nullptr);
    }
    {
        CForceBlockDiceHost host(&Game(), true, 2);
        KR::SetMatchRulesHost(&host);
        EXPECT_EQ(ThrowNow(dice), (std::vector<float>{2.0f, 2.0f}));
        KR::SetMatchRulesHost(nullptr);
    }
    EXPECT_EQ(DrawCount(), draws) << "forced faces draw nothing";
    ClearHooks();
    ThrowNow(dice);
    EXPECT_EQ(DrawCount(), draws + 2);
}

// The automatic choice: scores by face and skills, the best die for an
// attacker that chooses, the worst for a defender that chooses.
TEST_F(BlockDiceTest, AutomaticChoiceScores) {
    struct SCase {
        const char* name;
        std::vector<std::pair<int32_t, float>> attackerSkills;
        std::vector<std::pair<int32_t, float>> defenderSkills;
        int defenderST;
        int faces[2]; // die values
        int expected;
    };
    const SCase cases[] = {
        {"block against no block: both down", {{KR::SKILL_BLOCK, 0.0f}}, {}, 2, {2, 3}, 0},
        {"block on both sides: the push", {{KR::SKILL_BLOCK, 0.0f}}, {{KR::SKILL_BLOCK, 0.0f}}, 2, {2, 3}, 1},
        {"no block: the push", {}, {}, 2, {2, 3}, 1},
        {"dodge without tackle: stumble like a push", {}, {{KR::SKILL_DODGE, 0.0f}}, 2, {3, 5}, 0},
        {"dodge against tackle: the stumble", {{KR::SKILL_TACKLE, 0.0f}}, {{KR::SKILL_DODGE, 0.0f}}, 2, {3, 5}, 1},
        {"attacker down only: die 0", {}, {}, 2, {1, 1}, 0},
        {"defender chooses: the worst", {}, {}, 4, {6, 1}, 1},
        {"defender chooses among defender down: die 0", {}, {}, 4, {6, 6}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build({{0, 0, 3, c.attackerSkills}, {1, 0, c.defenderST, c.defenderSkills}});
        Face();
        CStateCharacterThrowDiceBlock* dice = PushDice();
        ASSERT_NE(dice, nullptr);
        ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, c.faces[0]},
                    {KR::Scenario::HOOK_FORCING_BLOCK_DICE2_VALUE, c.faces[1]}});
        ASSERT_EQ(ThrowNow(dice).size(), 2u);
        EXPECT_EQ(dice->GetResultDieIndex(), c.expected);
        DestroyWorld();
    }
}

// Turn-based, two computer sides: the attacker's side is asked first, hands
// the die to a stronger defender, which keeps the worst die; both sides
// answer the optional skills; the roll and the kept face are logged.
TEST_F(BlockDiceTest, TurnBasedComputerSidesSettleTheDie) {
    Build({{1, 0, 4, {}}});
    Face();
    ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 6}, {KR::Scenario::HOOK_FORCING_BLOCK_DICE2_VALUE, 3}});
    CStateBlockDiceProbe* probe = RunThrow();
    ASSERT_TRUE(probe->m_bDone);
    EXPECT_EQ(probe->m_vDice, (std::vector<float>{6.0f, 3.0f}));
    EXPECT_EQ(probe->m_iKept, 1);
    EXPECT_EQ(probe->m_iKeptFace, 2);
    EXPECT_EQ(CountLog(CStateCharacterThrowDiceBlock::kTextRoll), 1u);
    EXPECT_EQ(CountLog(CStateCharacterThrowDiceBlock::kTextKeptFace), 1u);
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
}

// The attacker's side is asked first, even when the defender chooses the
// die: a computer attacker re-rolls two attacker-down dice against the
// ball carrier with its team re-roll, then the stronger defender keeps its
// die.
TEST_F(BlockDiceTest, AttackerSideTakesTheReRollBeforeTheDefenderChooses) {
    Build({{1, 0, 4, {}}}, false, 2);
    Face();
    Ball().SetCarrier(m_pDefender); // the computer re-rolls for the ball
    ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 1}, {KR::Scenario::HOOK_FORCING_BLOCK_DICE2_VALUE, 1}});
    CStateBlockDiceProbe* probe = RunThrow();
    ASSERT_TRUE(probe->m_bDone);
    EXPECT_EQ(Team(0).GetReRolls(), 1) << "the attacker's side re-rolled";
    EXPECT_EQ(probe->m_iKeptFace, 0);
}

// After a Pro re-roll the throw goes on with the Pro's dice: the dice are
// thrown twice in all (each throw at the carrier counts once).
TEST_F(BlockDiceTest, ProReRollThrowsOnce) {
    Build({{0, 0, 3, {{50, 0.0f}}}});
    Face();
    Ball().SetCarrier(m_pDefender);
    ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 1}});
    CStateBlockDiceProbe* probe = RunThrow();
    ASSERT_TRUE(probe->m_bDone);
    EXPECT_EQ(Ball().GetCarrierBlockCount(), 2u);
    EXPECT_EQ(CountLog(CStateCharacterThrowDiceBlock::kTextKeptFace), 1u) << "no kept face when the Pro throw comes";
}

// Real time: no question; the automatic choice at once and the throw pops in
// its first Step.
TEST_F(BlockDiceTest, RealTimeChoosesAtOnce) {
    Build({{0, 0, 4, {}}}, true);
    Face();
    ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 2}, {KR::Scenario::HOOK_FORCING_BLOCK_DICE2_VALUE, 5}});
    EXPECT_TRUE(m_pAttacker->PushStateTo<CStateBlockDiceProbe>());
    auto* probe = Sdk::DynamicCast<CStateBlockDiceProbe>(m_pAttacker->GetState(0));
    ASSERT_TRUE(m_pAttacker->PushStateThrowDiceBlock());
    RunFrame();
    ASSERT_TRUE(probe->m_bDone);
    EXPECT_EQ(probe->m_iKept, 1);
    EXPECT_EQ(probe->m_iKeptFace, 3);
}

// A block against the ball carrier counts on the ball; no defender: nothing
// is thrown and nothing announced.
TEST_F(BlockDiceTest, CarrierCountAndNoDefender) {
    Build({});
    Face();
    Ball().SetCarrier(m_pDefender);
    CStateCharacterThrowDiceBlock* dice = PushDice();
    ASSERT_NE(dice, nullptr);
    ThrowNow(dice);
    EXPECT_EQ(Ball().GetCarrierBlockCount(), 1u);
    m_pAttacker->SetTargetCharacter(nullptr);
    EXPECT_TRUE(ThrowNow(dice).empty());
    EXPECT_EQ(dice->GetDieValue(0, false), 0.0f);
    EXPECT_EQ(Ball().GetCarrierBlockCount(), 1u);
}

} // namespace
