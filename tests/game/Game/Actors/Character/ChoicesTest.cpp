// The optional-skill choices: who is asked, how each controller answers,
// what the action beneath reads back, and the computer's rules.
#include <gtest/gtest.h>

#include <vector>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/AIDecisions.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;

// The action beneath a choice: a shadowable state that does nothing but
// keep what the finished choice leaves behind.
class CChoiceReader : public KR::CStateCharacterShadowable {
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        ++entries;
        if (auto* stab = Sdk::DynamicCast<KR::CStateCharacterChooseUseStab>(previous)) stabUsed = stab->IsUsed();
        if (auto* wrestle = Sdk::DynamicCast<KR::CStateCharacterChooseUseWrestle>(previous)) {
            wrestleUsed = wrestle->IsUsed();
            wrestler = wrestle->GetWrestler();
        }
        if (auto* juggernaut = Sdk::DynamicCast<KR::CStateCharacterChooseUseJuggernaut>(previous))
            juggernautAnswer = juggernaut->GetJuggernautAnswer();
        if (auto* shadowing = Sdk::DynamicCast<KR::CStateCharacterChooseUseShadowing>(previous)) {
            backFromShadowing = true;
            shadowAsked = shadowing->GetAsked();
        }
    }
    void Exit(Sdk::CState* next) override { KR::CStateCharacter::Exit(next); }

    int entries = 0;
    int stabUsed = -1;
    int wrestleUsed = -1;
    CActorCharacter* wrestler = nullptr;
    int juggernautAnswer = -1;
    bool backFromShadowing = false;
    CActorCharacter* shadowAsked = nullptr;
};

// A move beneath the tentacles choice that does not walk.
class CMoveReader : public KR::CStateCharacterMoveTT {
public:
    void SetTentaclesUser(CActorCharacter* holder) { m_pTentaclesUser = holder; }
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        ++entries;
    }
    void Exit(Sdk::CState* next) override { KR::CStateCharacter::Exit(next); }
    bool Update(int32_t) override { return true; }
    bool Step(int32_t) override { return true; }

    int entries = 0;
};

template <class T>
bool HoldsStateOf(const CActorCharacter* character) {
    for (int depth = 0; character->GetState(depth) != nullptr; ++depth)
        if (Sdk::IsKindOf<T>(character->GetState(depth))) return true;
    return false;
}

class ChoicesTest : public MatchWorld::CMatchWorldFixture {
protected:
    void SetUp() override { KR::CChoiceBoxes::Reset(); }
    void TearDown() override {
        KR::CChoiceBoxes::Reset();
        MatchWorld::CMatchWorldFixture::TearDown();
    }

    // Team 0's three players without skills, team 1's three with the skill.
    void BuildWith(int32_t skill, bool realTime, std::vector<std::pair<int32_t, float>> moverSkills = {}) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        for (int n = 0; n < 3; ++n) {
            MatchWorld::SCharacterRow own;
            own.strName = "Own " + std::to_string(n);
            if (n == 0) own.skills = moverSkills;
            options.rows[0].push_back(own);
            MatchWorld::SCharacterRow opponent;
            opponent.strName = "Opponent " + std::to_string(n);
            opponent.skills = {{skill, 0.0f}};
            options.rows[1].push_back(opponent);
        }
        BuildWorld(options);
        // The commands made run at the end of their lockstep turn.
        ASSERT_TRUE(Net().StartLockstep());
    }

    CActorCharacter* Idle(int t, int n, int x, int y) {
        Place(t, n, x, y);
        EXPECT_TRUE(Character(t, n)->ChangeStateIdle());
        return Character(t, n);
    }

    CChoiceReader* Reader(CActorCharacter* character) {
        auto* reader = new CChoiceReader();
        EXPECT_TRUE(character->PushState(reader));
        return reader;
    }

    // The commands of a type made in the current turn (not yet executed).
    std::vector<KR::CNetCommand> Made(int32_t type) {
        std::vector<KR::CNetCommand> out;
        if (const auto* list = Net().GetCurrentCommandList())
            for (const KR::CNetCommand* record : *list)
                if (record->GetType() == type) out.push_back(*record);
        return out;
    }

    bool Pending(int t) { return Team(t).GetPlayerTeam()->IsDecisionPending(); }
};

TEST_F(ChoicesTest, RealTimeShadowingDrawsOneCandidateWithoutAsking) {
    BuildWith(KR::SKILL_SHADOWING, true);
    CActorCharacter* mover = Character(0, 0);
    Place(0, 0, 7, 10);
    std::vector<CActorCharacter*> candidates = {Idle(1, 0, 6, 11), Idle(1, 1, 7, 11), Idle(1, 2, 8, 11)};
    CChoiceReader* reader = Reader(mover);
    reader->GetShadowCandidates() = candidates;

    // The draw the choice is to make: the range 0..2 of the match generator.
    KR::CRandomMersenneTwister expected(12345, static_cast<uint32_t>(DrawCount()));
    const int32_t index = expected.RangeInt(0, 2);
    const uint64_t before = DrawCount();
    ASSERT_TRUE(mover->PushStateChooseUseShadowing());
    EXPECT_GE(DrawCount(), before + 1);
    CActorCharacter* shadower = candidates[static_cast<size_t>(index)];
    EXPECT_TRUE(reader->GetShadowCandidates().empty());
    EXPECT_EQ(KR::CChoiceBoxes::GetQuestionCount(), 0);
    EXPECT_FALSE(KR::CChoiceBoxes::GetWait().bShown);
    EXPECT_TRUE(HoldsStateOf<KR::CStateCharacterShadowing>(shadower));
    EXPECT_EQ(shadower->GetActionTarget(), mover);
    EXPECT_TRUE(shadower->GetStatus()->m_bBusy);
    for (CActorCharacter* other : candidates) {
        if (other != shadower) {
            EXPECT_FALSE(HoldsStateOf<KR::CStateCharacterShadowing>(other));
        }
    }
}

TEST_F(ChoicesTest, ShadowingAsksTheLastCandidateFirstAndABusyYesCountsAsNo) {
    BuildWith(KR::SKILL_SHADOWING, false);
    Team(1).SetPlayerKind(2); // a network peer answers
    CActorCharacter* mover = Character(0, 0);
    Place(0, 0, 7, 10);
    CActorCharacter* first = Idle(1, 0, 6, 11);
    CActorCharacter* second = Idle(1, 1, 8, 11);
    CChoiceReader* reader = Reader(mover);
    reader->GetShadowCandidates() = {first, second};
    ASSERT_TRUE(mover->PushStateChooseUseShadowing());
    auto* choice = Sdk::DynamicCast<KR::CStateCharacterChooseUseShadowing>(mover->GetCurrentState());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetAsked(), second);
    EXPECT_TRUE(Pending(1));
    EXPECT_FALSE(Pending(0));

    ASSERT_TRUE(Net().MakeUseShadowing(0, nullptr));
    ASSERT_TRUE(RunUntil([&] { return choice->GetAsked() == first; }, 500));
    // The first candidate says yes but has become busy meanwhile.
    first->GetStatus()->m_bBusy = true;
    ASSERT_TRUE(Net().MakeUseShadowing(1, nullptr));
    ASSERT_TRUE(RunUntil([&] { return mover->GetCurrentState() == reader; }, 500));
    EXPECT_TRUE(reader->backFromShadowing);
    EXPECT_EQ(reader->shadowAsked, nullptr);
    EXPECT_FALSE(HoldsStateOf<KR::CStateCharacterShadowing>(first));
    EXPECT_FALSE(HoldsStateOf<KR::CStateCharacterShadowing>(second));
    EXPECT_FALSE(Pending(1));
}

TEST_F(ChoicesTest, ComputerShadowsUnlessNearerToTheBall) {
    BuildWith(KR::SKILL_SHADOWING, false);
    CActorCharacter* mover = Character(0, 0);
    Place(0, 0, 7, 10);
    CActorCharacter* far = Idle(1, 0, 6, 9);
    CActorCharacter* near = Idle(1, 1, 8, 11);
    Ball().SetCell(Cell(8, 14));
    EXPECT_FALSE(KR::AIDecideShadowing(near, mover));
    EXPECT_TRUE(KR::AIDecideShadowing(far, mover));
    Ball().SetCarrier(mover);
    EXPECT_TRUE(KR::AIDecideShadowing(near, mover)) << "the carrier is always shadowed";
    Ball().SetCarrier(nullptr);

    CChoiceReader* reader = Reader(mover);
    reader->GetShadowCandidates() = {far, near};
    ASSERT_TRUE(mover->PushStateChooseUseShadowing());
    ASSERT_TRUE(RunUntil([&] { return HoldsStateOf<KR::CStateCharacterShadowing>(far); }, 500));
    EXPECT_FALSE(HoldsStateOf<KR::CStateCharacterShadowing>(near));
    EXPECT_EQ(far->GetActionTarget(), mover);
    EXPECT_EQ(KR::CChoiceBoxes::GetQuestionCount(), 0);
}

TEST_F(ChoicesTest, HumanTentacleHolderAnswersByItsUseMode) {
    const struct {
        const char* name;
        int bit;          // the use-mode bit set on the holder's Tentacles
        bool asked;       // a question box is shown
        uint8_t answer;   // command 51's byte (pressing Yes when asked)
    } cases[] = {
        {"switched off", 0, false, 0},
        {"used this turn", 1, false, 0},
        {"ask each time", 2, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyWorld();
        KR::CChoiceBoxes::Reset();
        BuildWith(KR::SKILL_TENTACLES, false);
        Team(1).SetPlayerKind(0);
        CActorCharacter* mover = Character(0, 0);
        Place(0, 0, 7, 10);
        CActorCharacter* holder = Idle(1, 0, 7, 11);
        ASSERT_TRUE(holder->GetSkills()->SetSkillSwitch(KR::SKILL_TENTACLES, c.bit, true));
        auto* move = new CMoveReader();
        ASSERT_TRUE(mover->PushState(move));
        move->SetTentaclesUser(holder);
        ASSERT_TRUE(mover->PushStateChooseUseTentacles());
        EXPECT_TRUE(Pending(1));
        EXPECT_EQ(KR::CChoiceBoxes::GetQuestionCount(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(KR::CChoiceBoxes::GetQuestion().iTextId, 504);
            EXPECT_EQ(KR::CChoiceBoxes::GetQuestion().iPlayerNumber, 1);
            EXPECT_TRUE(Made(KR::NetCmdUseTentacles).empty());
            ASSERT_TRUE(KR::CChoiceBoxes::PressYes());
            EXPECT_FALSE(KR::CChoiceBoxes::GetQuestion().bShown);
        }
        const std::vector<KR::CNetCommand> made = Made(KR::NetCmdUseTentacles);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].GetByte(4), c.answer);
        RunFrames(5);
        EXPECT_EQ(HoldsStateOf<KR::CStateCharacterUseTentacles>(holder), c.answer == 1);
        if (c.answer == 0) {
            EXPECT_EQ(mover->GetCurrentState(), move);
            EXPECT_FALSE(Pending(1));
        } else {
            EXPECT_EQ(holder->GetActionTarget(), mover);
        }
    }
}

TEST_F(ChoicesTest, JuggernautTwoClicksMakeOneCommandAndTheAnswerLowersTheFlag) {
    BuildWith(KR::SKILL_BLOCK, false, {{KR::SKILL_JUGGERNAUT, 0.0f}});
    Team(0).SetPlayerKind(0);
    CActorCharacter* blocker = Character(0, 0);
    Place(0, 0, 7, 10);
    CActorCharacter* target = Idle(1, 0, 7, 11);
    blocker->SetTargetCharacter(target);
    CChoiceReader* reader = Reader(blocker);
    ASSERT_TRUE(blocker->PushStateChooseUseJuggernaut());
    EXPECT_TRUE(Pending(0));
    EXPECT_EQ(KR::CChoiceBoxes::GetQuestion().iTextId, 1951);
    EXPECT_FALSE(KR::CChoiceBoxes::GetQuestion().bDefaultYes);
    ASSERT_TRUE(KR::CChoiceBoxes::PressYes());
    ASSERT_TRUE(KR::CChoiceBoxes::PressYes());
    EXPECT_EQ(Made(KR::NetCmdJuggernaut).size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return blocker->GetCurrentState() == reader; }, 500));
    EXPECT_EQ(reader->juggernautAnswer, 1);
    EXPECT_FALSE(Pending(0));
    EXPECT_FALSE(KR::CChoiceBoxes::GetQuestion().bShown);

    // The computer uses it at once; its side is free again after the answer.
    Team(0).SetPlayerKind(1);
    reader->juggernautAnswer = -1;
    ASSERT_TRUE(blocker->PushStateChooseUseJuggernaut());
    ASSERT_TRUE(RunUntil([&] { return blocker->GetCurrentState() == reader; }, 500));
    EXPECT_EQ(reader->juggernautAnswer, 1);
    EXPECT_FALSE(Pending(0));
}

TEST_F(ChoicesTest, WrestlingBlockerDeclinesThenTheTargetIsAsked) {
    BuildWith(KR::SKILL_WRESTLE, false, {{KR::SKILL_WRESTLE, 0.0f}});
    Team(0).SetPlayerKind(2); // the blocker's answer comes from the peer
    CActorCharacter* blocker = Character(0, 0);
    Place(0, 0, 7, 10);
    CActorCharacter* target = Idle(1, 0, 7, 11);
    blocker->SetTargetCharacter(target);
    CChoiceReader* reader = Reader(blocker);
    ASSERT_TRUE(blocker->PushStateChooseUseWrestle());
    auto* choice = Sdk::DynamicCast<KR::CStateCharacterChooseUseWrestle>(blocker->GetCurrentState());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetWrestler(), blocker);
    EXPECT_TRUE(Pending(0));
    // Another character's answer is ignored.
    ASSERT_TRUE(Net().MakeUseWrestle(target, 1));
    RunFrames(3);
    EXPECT_EQ(blocker->GetCurrentState(), choice);
    ASSERT_TRUE(Net().MakeUseWrestle(blocker, 0));
    // The computer target (no Block) wrestles.
    ASSERT_TRUE(RunUntil([&] { return blocker->GetCurrentState() == reader; }, 500));
    EXPECT_EQ(reader->wrestleUsed, 1);
    EXPECT_EQ(reader->wrestler, target);
    EXPECT_FALSE(Pending(0));
    EXPECT_FALSE(Pending(1));
}

TEST_F(ChoicesTest, StabFollowsTheBlockEstimate) {
    BuildWith(KR::SKILL_BLOCK, false, {{KR::SKILL_STAB, 0.0f}});
    CActorCharacter* blocker = Character(0, 0);
    Place(0, 0, 7, 10);
    CActorCharacter* target = Idle(1, 0, 7, 11);
    blocker->SetTargetCharacter(target);
    // Equal strength, one die chosen by the attacker: defender down or
    // stumbles (2 faces of 6) -> 1/3, below 0.8.
    EXPECT_NEAR(KR::EstimateBlockSuccess(blocker, target), 1.0f / 3.0f, 1e-4f);
    ASSERT_TRUE(KR::AIDecideStab(blocker, target));
    CChoiceReader* reader = Reader(blocker);
    const int32_t turn = Match().GetTurnNumber();
    ASSERT_TRUE(blocker->PushStateChooseUseStab());
    EXPECT_TRUE(Pending(0));
    ASSERT_TRUE(RunUntil([&] { return blocker->GetCurrentState() == reader; }, 500));
    EXPECT_EQ(reader->stabUsed, 1);
    EXPECT_EQ(blocker->GetFirstTurnToAct(), turn + 1);
    EXPECT_FALSE(Pending(0));
    EXPECT_EQ(Gui().CountMatchLogEntries(11), 1u) << "the skill use is logged";

    // Without a target the choice ends with no command.
    blocker->SetTargetCharacter(nullptr);
    reader->stabUsed = -1;
    ASSERT_TRUE(blocker->PushStateChooseUseStab());
    EXPECT_TRUE(Made(KR::NetCmdUseStab).empty());
    ASSERT_TRUE(RunUntil([&] { return blocker->GetCurrentState() == reader; }, 10));
    EXPECT_EQ(reader->stabUsed, 0);
}

TEST(AIDecisions, WrestleAndDivingTacklerRules) {
    // Covered with characters in the world tests; null arguments decide no.
    EXPECT_FALSE(KR::AIDecideWrestle(nullptr, nullptr));
    EXPECT_FALSE(KR::AIDecideStab(nullptr, nullptr));
    EXPECT_EQ(KR::AIChooseDivingTackler({}, nullptr), nullptr);
    EXPECT_EQ(KR::EstimateBlockSuccess(nullptr, nullptr), 0.0f);
}

} // namespace
