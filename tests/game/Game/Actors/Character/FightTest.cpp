// The real-time fight (its time by the weaker side's characteristics, its
// end, its presentation draws) and the multiple-block choices.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
using KR::CStateCharacterChooseUseMultiBlock;
using KR::CStateCharacterFightAction;

constexpr int32_t kSkillMultipleBlock = 70;

class FightTest : public MatchWorld::CMatchWorldFixture {
protected:
    void Build(bool realTime, MatchWorld::SWorldOptions options = MatchWorld::SWorldOptions()) {
        options.bRealTime = realTime;
        options.iReRolls = 0;
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }

    CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        CActorCharacter* character = Character(t, n);
        EXPECT_TRUE(character->ChangeStateIdle());
        return character;
    }

    static MatchWorld::SCharacterRow Row(int ma, int st, int ag, int av) {
        MatchWorld::SCharacterRow row;
        row.iMA = ma;
        row.iST = st;
        row.iAG = ag;
        row.iAV = av;
        return row;
    }
};

// Every term of the fight time takes the weaker side's value: a strong and a
// weak character fight as long as two weak ones, whoever starts the fight.
TEST_F(FightTest, TheFightLastsByTheWeakerSidesValues) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {Row(8, 5, 4, 9), Row(4, 2, 2, 7)};
    options.rows[1] = {Row(4, 2, 2, 7), Row(8, 5, 4, 9)};
    Build(true, options);
    const KR::SFightDuration duration{1000, 1000, 500, 400, 300};
    // min M 4, R 7, A 2, S 2: 1000 + 4/10 x 300 + 7/10 x 400 + 2/10 x 500 + 2/10 x 1000.
    const int32_t expected = 1000 + 120 + 280 + 100 + 200;
    EXPECT_EQ(CStateCharacterFightAction::ComputeFightTime(*Character(0, 0), *Character(1, 0), duration), expected);
    EXPECT_EQ(CStateCharacterFightAction::ComputeFightTime(*Character(1, 0), *Character(0, 0), duration), expected);
    EXPECT_EQ(CStateCharacterFightAction::ComputeFightTime(*Character(0, 1), *Character(1, 0), duration), expected)
        << "two weak characters";
    EXPECT_GT(CStateCharacterFightAction::ComputeFightTime(*Character(0, 0), *Character(1, 1), duration), expected)
        << "two strong characters fight longer";

    // The shipped durations are read by the real-time match.
    const KR::SFightDuration shipped = CStateCharacterFightAction::GetMatchFightDuration();
    EXPECT_GT(shipped.iBaseMs, 0);
    EXPECT_GT(shipped.iStrengthMs, 0);
}

// The fight holds both characters for its time, then pops; the in-fight
// marks are cleared, the opponent faces the fighter, and the blow pairs are
// picked without touching the match generator.
TEST_F(FightTest, TheFightRunsItsTimeWithoutMatchDraws) {
    Build(true);
    CActorCharacter* fighter = Stand(0, 0, 5, 5);
    CActorCharacter* opponent = Stand(1, 0, 6, 5);
    fighter->SetHasModel(true);
    opponent->SetHasModel(true);
    fighter->SetActionTarget(opponent);
    fighter->GetStatus()->m_bInFight = true;
    opponent->GetStatus()->m_bInFight = true;
    const uint64_t draws = DrawCount();
    ASSERT_TRUE(fighter->PushStateFightAction());
    auto* fight = Sdk::DynamicCast<CStateCharacterFightAction>(fighter->GetCurrentState());
    ASSERT_NE(fight, nullptr);
    const int32_t expected = CStateCharacterFightAction::ComputeFightTime(
        *fighter, *opponent, CStateCharacterFightAction::GetMatchFightDuration());
    EXPECT_EQ(fight->GetFightTime(), expected);
    EXPECT_EQ(opponent->GetActionTarget(), fighter);
    EXPECT_EQ(opponent->GetLastTarget(), fighter);

    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frames;
            return !Sdk::IsKindOf<CStateCharacterFightAction>(fighter->GetCurrentState());
        },
        400, 50));
    EXPECT_GE(frames * 50, expected);
    EXPECT_LE(frames * 50, expected + 200);
    EXPECT_FALSE(fighter->GetStatus()->m_bInFight);
    EXPECT_FALSE(opponent->GetStatus()->m_bInFight);
    EXPECT_EQ(DrawCount(), draws) << "blow pairs come from the presentation generator";
}

// A fight whose opponent falls ends at once; a fighter already resolved
// fights no time.
TEST_F(FightTest, AFightEndsWhenOneFallsOrIsResolved) {
    Build(true);
    CActorCharacter* fighter = Stand(0, 0, 5, 5);
    CActorCharacter* opponent = Stand(1, 0, 6, 5);
    fighter->SetActionTarget(opponent);
    fighter->m_bFightResolved = true;
    ASSERT_TRUE(fighter->PushStateFightAction());
    auto* fight = Sdk::DynamicCast<CStateCharacterFightAction>(fighter->GetCurrentState());
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->GetFightTime(), 0);
    RunFrames(2);
    EXPECT_FALSE(Sdk::IsKindOf<CStateCharacterFightAction>(fighter->GetCurrentState()));

    fighter->m_bFightResolved = false;
    ASSERT_TRUE(fighter->PushStateFightAction());
    opponent->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    RunFrames(2);
    EXPECT_FALSE(Sdk::IsKindOf<CStateCharacterFightAction>(fighter->GetCurrentState()));
}

class MultiBlockTest : public FightTest {
protected:
    // Attacker (0, 0) with Multiple Block blocking (1, 0); (1, 1) beside it
    // (strength 3) and, when asked, (1, 2) beside it too (strength 2).
    void Setup(int32_t controller, bool twoCandidates) {
        MatchWorld::SWorldOptions options;
        options.rows[0] = {Row(6, 3, 3, 8), Row(6, 3, 3, 8)};
        options.rows[0][0].skills = {{kSkillMultipleBlock, 0.0f}};
        options.rows[1] = {Row(6, 3, 3, 8), Row(6, 3, 3, 8), Row(6, 2, 3, 8)};
        Build(false, options);
        Team(0).SetPlayerKind(controller);
        m_pAttacker = Stand(0, 0, 5, 5);
        m_pTarget = Stand(1, 0, 6, 5);
        m_pFirst = Stand(1, 1, 5, 6);
        if (twoCandidates) m_pSecond = Stand(1, 2, 4, 4);
        m_pAttacker->SetActionTarget(m_pTarget);
    }

    CStateCharacterChooseUseMultiBlock* Ask() {
        EXPECT_TRUE(m_pAttacker->PushStateChooseUseMultiBlock());
        auto* choice = Sdk::DynamicCast<CStateCharacterChooseUseMultiBlock>(m_pAttacker->GetCurrentState());
        EXPECT_NE(choice, nullptr);
        return choice;
    }

    // Frames until the choice has popped; the chosen victim (the candidate
    // the answer made wait; null: none). victimChoiceSeen: the side's victim
    // choice was entered meanwhile.
    CActorCharacter* RunToAnswer(CStateCharacterChooseUseMultiBlock* choice, bool& victimChoiceSeen) {
        victimChoiceSeen = false;
        const bool popped = RunUntil(
            [&] {
                if (Sdk::IsKindOf<KR::CStatePlayerTeamSelectMultiBlockVictim>(
                        Team(0).GetPlayerTeam()->GetCurrentState()))
                    victimChoiceSeen = true;
                return m_pAttacker->GetCurrentState() != choice;
            },
            60);
        EXPECT_TRUE(popped);
        for (CActorCharacter* candidate : {m_pFirst, m_pSecond})
            if (candidate != nullptr && Sdk::IsKindOf<KR::CStateCharacterWaitAction>(candidate->GetCurrentState()))
                return candidate;
        return nullptr;
    }

    CActorCharacter* m_pAttacker = nullptr;
    CActorCharacter* m_pTarget = nullptr;
    CActorCharacter* m_pFirst = nullptr;
    CActorCharacter* m_pSecond = nullptr;
};

// The candidates are the idle opponents beside the attacker other than its
// target; with exactly one, yes sends it without opening the victim choice.
TEST_F(MultiBlockTest, OneCandidateIsSentWithoutTheVictimChoice) {
    Setup(0, false);
    CStateCharacterChooseUseMultiBlock* choice = Ask();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCandidates().size(), 1u);
    EXPECT_EQ(choice->GetCandidates()[0], m_pFirst);
    EXPECT_NE(choice->GetQuestionHandlers(), nullptr) << "a human is asked";
    EXPECT_TRUE(Team(0).GetPlayerTeam()->IsDecisionPending());
    choice->UseMultiBlock();
    bool victimChoiceSeen = false;
    EXPECT_EQ(RunToAnswer(choice, victimChoiceSeen), m_pFirst);
    EXPECT_FALSE(victimChoiceSeen);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(m_pFirst->GetCurrentState()));
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
}

// The computer sends its choice at once: the weaker of two candidates.
TEST_F(MultiBlockTest, TheComputerChoosesTheWeakerCandidate) {
    Setup(1, true);
    CStateCharacterChooseUseMultiBlock* choice = Ask();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCandidates().size(), 2u);
    bool victimChoiceSeen = false;
    EXPECT_EQ(RunToAnswer(choice, victimChoiceSeen), m_pSecond);
    EXPECT_FALSE(victimChoiceSeen);
}

// A human with two candidates picks the victim in the side's victim choice;
// its click (command 52) closes both. A busy or moving character is no
// candidate.
TEST_F(MultiBlockTest, AHumanPicksOneOfTwoInTheVictimChoice) {
    Setup(0, true);
    m_pFirst->m_bMarkedAsMoving = true;
    std::vector<CActorCharacter*> candidates;
    CStateCharacterChooseUseMultiBlock::CollectCandidates(m_pAttacker, candidates);
    EXPECT_EQ(candidates, std::vector<CActorCharacter*>{m_pSecond});
    m_pFirst->m_bMarkedAsMoving = false;

    CStateCharacterChooseUseMultiBlock* choice = Ask();
    ASSERT_NE(choice, nullptr);
    choice->UseMultiBlock();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Sdk::IsKindOf<KR::CStatePlayerTeamSelectMultiBlockVictim>(Team(0).GetPlayerTeam()->GetCurrentState());
        },
        10));
    Net().MakeUseMultiBlock(m_pFirst);
    bool victimChoiceSeen = false;
    EXPECT_EQ(RunToAnswer(choice, victimChoiceSeen), m_pFirst);
    EXPECT_FALSE(
        Sdk::IsKindOf<KR::CStatePlayerTeamSelectMultiBlockVictim>(Team(0).GetPlayerTeam()->GetCurrentState()));
}

// The second block: the computer says yes at once, which pops the question.
TEST_F(MultiBlockTest, TheComputerMakesTheSecondBlock) {
    Setup(1, false);
    ASSERT_TRUE(m_pAttacker->PushStateChooseUseSecondMultiBlock());
    auto* second = Sdk::DynamicCast<KR::CStateCharacterChooseUseSecondMultiBlock>(m_pAttacker->GetCurrentState());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_pAttacker->GetCurrentState() != second; }, 30));
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
}

} // namespace
