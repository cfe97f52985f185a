// The tentacles and shadowing contests: the mover's roll alone under current
// rules, both rolls under old ones, and the end of the mover's choice.

#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Actors/Character/TraitsFixture.h"

namespace {

using KR::CActorCharacter;
using TraitsTest::CRulesVersionGuard;
using TraitsTest::CTraitsMatch;

// The mover's choice, left current while the contest runs (its own rules
// are the choices' tests').
class CWaitingShadowingChoice : public KR::CStateCharacterChooseUseShadowing {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }
};
class CWaitingTentaclesChoice : public KR::CStateCharacterChooseUseTentacles {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }
};

// Mover M = team 0 #0 at (5,5), user U = team 1 #0 at (5,6) with the skill;
// M waits in its choice, U's action target is M.
struct SContest {
    SContest(CTraitsMatch& match, bool shadowing) : m(match), shadowing(shadowing) {
        mover = m.Character(0, 0);
        user = m.Character(1, 0);
        m.Place(mover, 5, 5);
        m.Place(user, 5, 6);
        m.Skills(1, 0).Give(shadowing ? KR::SKILL_SHADOWING : KR::SKILL_TENTACLES);
        if (shadowing) choice = new CWaitingShadowingChoice();
        else choice = new CWaitingTentaclesChoice();
        EXPECT_TRUE(mover->PushState(choice));
        user->SetActionTarget(mover);
    }
    void Run() {
        ASSERT_TRUE(shadowing ? user->PushStateShadowing() : user->PushStateUseTentacles());
        EXPECT_EQ(user->GetCurrentState(), nullptr) << "the contest popped itself";
        EXPECT_EQ(mover->GetCurrentState(), choice) << "the mover's machine pops its choice itself";
        // What the move beneath the choice finds when the choice pops (a
        // turn-based hold lasts that step).
        linked = mover->GetLinkedCharacter();
        mover->Process(16);
        EXPECT_EQ(mover->GetCurrentState(), nullptr) << "the contest ended the mover's choice";
        EXPECT_EQ(mover->GetTentacleHolder(), nullptr);
        EXPECT_EQ(mover->GetShadowingOpponent(), nullptr);
    }
    CTraitsMatch& m;
    bool shadowing;
    CActorCharacter* mover = nullptr;
    CActorCharacter* user = nullptr;
    Sdk::CState* choice = nullptr;
    CActorCharacter* linked = nullptr;
};

TEST(Contest, ShadowingUnderCurrentRulesIsTheMoversSingleThrow) {
    // Movement 6 against 4: 2d6 + 6 - 4 must reach 8.
    const struct {
        int d1, d2;
        bool followed;
        const char* result;
    } cases[] = {{1, 1, true, "4"}, {5, 3, false, "10"}, {3, 3, false, "8"}};
    for (const auto& c : cases) {
        CTraitsMatch m;
        SContest s(m, true);
        s.mover->GetCharacteristics().m_fBaseMA = KR::StarsToRating(6);
        s.user->GetCharacteristics().m_fBaseMA = KR::StarsToRating(4);
        ASSERT_TRUE(m.NextD6({c.d1, c.d2}));
        s.Run();
        EXPECT_EQ(s.user->IsFollowingForMoves(), c.followed) << c.d1 << "+" << c.d2;
        EXPECT_EQ(s.user->GetActionTarget(), nullptr);
        const auto entries = m.m_pHost->Entries(2, 1759);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->Arg("RESULTCHARAC"), c.result);
        EXPECT_EQ(entries[0]->Arg("NAMECHARAC"), "P00") << "the mover";
        EXPECT_EQ(entries[0]->Arg("NAMETARGET"), "P00");
        EXPECT_EQ(entries[0]->Arg("SKILLRESULT"), c.followed ? "T102239" : "T102240");
        EXPECT_EQ(m.m_pHost->Entries(2, 505).size(), 0u);
    }
}

TEST(Contest, HeldByTentaclesTheMoverStopsLinkedToTheHolder) {
    for (bool held : {true, false}) {
        CTraitsMatch m;
        SContest s(m, false);
        s.mover->SetPathCell(0, m.Cell(5, 4));
        m.m_pMatch->SetTurnNumber(3);
        // Equal strength: 2d6 must reach 6.
        ASSERT_TRUE(held ? m.NextD6({2, 3}) : m.NextD6({3, 3}));
        s.Run();
        EXPECT_EQ(s.linked, held ? s.user : nullptr);
        EXPECT_EQ(s.mover->GetPlannedPath().empty(), held) << "a held mover stops where it stands";
        EXPECT_EQ(s.mover->GetFirstTurnToAct(), held ? 4 : -1);
        EXPECT_EQ(s.user->GetActionTarget(), nullptr);
        EXPECT_TRUE(m.m_pHost->Entries(2, 505).empty()) << "no contest entry under current rules";
    }
}

TEST(Contest, OldRulesRollBothAndTiesFavourTheShadowerNotTheHolder) {
    CRulesVersionGuard rules(Sdk::CVersion(1, 1, 3, 3));
    for (bool shadowing : {true, false}) {
        CTraitsMatch m;
        SContest s(m, shadowing);
        ASSERT_TRUE(m.NextFaces({4, 4}));
        s.Run();
        const auto entries = m.m_pHost->Entries(2, 505);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->Arg("NAMECHARAC"), "P10") << "the user";
        EXPECT_EQ(entries[0]->Arg("NAMETARGET"), "P00") << "the mover";
        ASSERT_EQ(entries[0]->Arg("RESULTCHARAC"), entries[0]->Arg("RESULTTARGET")) << "a tie";
        // Shadowing: caught at equal values; tentacles: only below.
        EXPECT_EQ(entries[0]->Arg("SKILLRESULT"), shadowing ? "T102239" : "T102240");
        if (shadowing) {
            EXPECT_TRUE(s.user->IsFollowingForMoves());
        } else {
            EXPECT_EQ(s.linked, nullptr);
        }
    }
}

TEST(Contest, WithoutAMoverTheContestEndsAtOnce) {
    CTraitsMatch m;
    CActorCharacter* user = m.Character(1, 0);
    ASSERT_TRUE(user->PushStateShadowing());
    user->Process(16);
    EXPECT_EQ(user->GetCurrentState(), nullptr);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 0u);
}

} // namespace
