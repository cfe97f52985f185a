// The dice engine through its states: the roll request, the re-roll chain
// (skill, team, Leader, Loner, Pro), the dodge, armour, injury and casualty
// rolls, the movement kinds, and the tackle and trip-up chains.

#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"

namespace {

using DiceTest::CDiceMatch;
using KR::CActorCharacter;
using KR::CStateCharacterThrowDice;
namespace Hook = KR::Scenario;

constexpr float kUnit = 16.667f;
float Face(int face) { return KR::FacesToPercent(face); }

// Tackler T = team 1 #0 at (6,10); mover M = team 0 #0 at (6,9) moving into
// `to`. Every other character stands far away.
struct STackleScene {
    explicit STackleScene(CDiceMatch& match, uint8_t toX = 6, uint8_t toY = 8) : m(match) {
        for (int t = 0; t < 2; ++t)
            for (int c = 1; c < 3; ++c) m.Place(m.Character(t, c), static_cast<uint8_t>(1 + c), static_cast<uint8_t>(20 + t));
        tackler = m.Character(1, 0);
        mover = m.Character(0, 0);
        m.Place(tackler, 6, 10);
        m.Place(mover, 6, 9);
        mover->SetTargetCell(m.Cell(toX, toY));
        tackler->SetTargetCharacter(mover);
    }
    // Pushes the tackle on T (the throws run inside).
    void Tackle() {
        tackler->SetTargetCharacter(mover);
        ASSERT_TRUE(tackler->PushStateTackle());
    }
    CStateCharacterThrowDice* Throw() const {
        return dynamic_cast<CStateCharacterThrowDice*>(tackler->GetCurrentState());
    }
    CDiceMatch& m;
    CActorCharacter* tackler = nullptr;
    CActorCharacter* mover = nullptr;
};

// ---------------------------------------------------------------- roll request

class CKeptDieThrow : public CStateCharacterThrowDice {
public:
    explicit CKeptDieThrow(float value) { m_vDice.push_back(value); }
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }
    void GetRollName(std::string& out) override { out.clear(); }
    uint8_t GetResultDieIndex() override { return 0; }
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override {}
    bool IsSuccess(int) override { return true; }
    KR::EDiceKind GetKind() const override { return KR::DICE_PRO; }
};

TEST(RollRequest, AThrownZeroIsAResultAndOnlyAnAskedRollReadsAThrow) {
    KR::CRollRequest roll;
    EXPECT_FALSE(roll.IsToRoll());
    EXPECT_EQ(roll.m_fValue, -1.0f);
    roll.Want();
    EXPECT_TRUE(roll.IsToRoll());
    CKeptDieThrow zero(0.0f);
    // Not asked yet: nothing is read.
    EXPECT_FALSE(roll.TakeResult(&zero));
    roll.MarkAsked();
    EXPECT_FALSE(roll.IsToRoll());
    KR::CStateCharacterIdle idle;
    EXPECT_FALSE(roll.TakeResult(&idle));
    EXPECT_TRUE(roll.TakeResult(&zero));
    EXPECT_EQ(roll.m_fValue, 0.0f);
    // A value of 0 is a result: the roll is not asked again.
    EXPECT_FALSE(roll.IsToRoll());
    EXPECT_TRUE(roll.HasResult());
}

// ---------------------------------------------------------------- rule tables

// A dodge roll that throws nothing (the tackler is "running the dodge").
class CHeldDodge : public KR::CStateCharacterThrowDiceDodge {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }
};

TEST(DiceRules, InjuryLimitsEightAndTenGiveTwentyOneNineAndSixOfThirtySix) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    int counts[3] = {0, 0, 0};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) ++counts[c->EvaluateInjury(static_cast<float>(a + b), true)];
    EXPECT_EQ(counts[0], 21);
    EXPECT_EQ(counts[1], 9);
    EXPECT_EQ(counts[2], 6);
    // Thick Skull turns exactly the knock-out limit into stunned, and logs it.
    m.Skills(0, 0).Give(63);
    EXPECT_EQ(c->EvaluateInjury(8.0f, true), 0);
    EXPECT_EQ(c->EvaluateInjury(9.0f, true), 1);
    EXPECT_EQ(m.m_pHost->Entries(11, 170).size(), 1u);
    EXPECT_EQ(c->EvaluateInjury(8.0f, false), 1);
    // Ball & Chain is never left stunned.
    m.Skills(0, 0).Give(76);
    EXPECT_EQ(c->EvaluateInjury(3.0f, false), 1);
    EXPECT_EQ(c->EvaluateInjury(8.0f, true), 1);
    // The injury modifier adds to the total.
    c->SetInjuryModifier(1);
    EXPECT_EQ(c->EvaluateInjury(9.0f, false), 2);
}

TEST(DiceRules, ArmourEightBreaksOnTenOfThirtySixAndEqualityBreaks) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    int broken = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) broken += c->EvaluateArmour(KR::ThresholdStepToPercent(a + b)) == 1 ? 1 : 0;
    EXPECT_EQ(broken, 10);
    EXPECT_EQ(c->EvaluateArmour(c->GetArmourThreshold()), 1);
    EXPECT_EQ(c->EvaluateArmour(KR::ThresholdStepToPercent(8)), 0);
}

TEST(DiceRules, AgilityThreeDodgeNeedsFourAndFiveBesideTheTackler) {
    CDiceMatch m;
    STackleScene s(m);  // destination (6,8) is not next to the tackler
    auto passes = [&](int face) { return s.mover->DodgeTest(Face(face), s.tackler) == 0; };
    EXPECT_FALSE(passes(3));
    EXPECT_TRUE(passes(4));
    // Beside the tackler: its tackle zone on the cell, and one face more
    // while it runs the dodge (its own zone left the cells with Idle).
    s.mover->SetTargetCell(m.Cell(7, 9));
    ASSERT_TRUE(m.Cell(7, 9)->IsNeighbour(s.tackler->GetCell()));
    EXPECT_FALSE(passes(4));
    EXPECT_TRUE(passes(5));
    for (KR::CCell* n : s.tackler->GetCell()->GetNeighbours()) n->RemoveTackleZone(1);
    auto* dodge = new CHeldDodge();
    s.tackler->SetRulesSubject(s.mover);
    ASSERT_TRUE(s.tackler->PushState(dodge));
    EXPECT_FALSE(passes(4));
    EXPECT_TRUE(passes(5));
    s.tackler->PopState();
    EXPECT_TRUE(passes(4));
}

TEST(DiceRules, NaturalOneFailsAndNaturalSixSucceedsWhateverTheModifiers) {
    CDiceMatch m;
    STackleScene s(m, 7, 9);
    for (int i = 0; i < 3; ++i) m.m_pMatch->GetCell(7, 9)->AddTackleZone(1);
    EXPECT_EQ(s.mover->DodgeTest(Face(6), s.tackler), 0);
    EXPECT_EQ(s.mover->DodgeTest(Face(5), s.tackler), 1);
    m.Skills(0, 0).Give(16, 10 * kUnit);  // TwoHeads
    EXPECT_EQ(s.mover->DodgeTest(Face(1), s.tackler), 1);
}

TEST(DiceRules, PrehensiveTailTeamMatesAddTheirOwnValue) {
    CDiceMatch m;
    STackleScene s(m);
    // A tail of the tackler itself and one of an idle team-mate next to the mover.
    CActorCharacter* mate = m.Character(1, 1);
    m.Place(mate, 5, 10);
    ASSERT_TRUE(mate->ChangeState(new KR::CStateCharacterIdle()));
    m.Skills(1, 0).Give(49, -kUnit);
    m.Skills(1, 1).Give(49, -2 * kUnit);
    EXPECT_FLOAT_EQ(s.mover->GetDodgeModifiers(s.tackler, 0), -3 * kUnit);
    // The tackler without the skill: the team-mate still counts its own.
    m.Skills(1, 0).m_values.erase(49);
    EXPECT_FLOAT_EQ(s.mover->GetDodgeModifiers(s.tackler, 0), -2 * kUnit);
}

TEST(DiceRules, GoingForItNeedsTwo) {
    EXPECT_FALSE(KR::TestTripUp(Face(1)));
    EXPECT_TRUE(KR::TestTripUp(Face(2)));
}

// ---------------------------------------------------------------- through the states

TEST(DiceStates, ForcedDodgeFailGivesTurnoverArmourAndInjury) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_INJURY, 1}, {Hook::HOOK_FORCING_INJURY_STUNNED, 1}});
    STackleScene s(m);
    s.Tackle();
    // Three rolls, each logged as a roll entry and announced.
    const auto rolls = m.m_pHost->Entries(2);
    ASSERT_EQ(rolls.size(), 3u);
    EXPECT_EQ(rolls[0]->textId, 49);
    EXPECT_EQ(rolls[0]->Arg("ACTION"), "T276 T102519 ");
    EXPECT_EQ(rolls[0]->Arg("REQUIREDRESULT"), "4");
    EXPECT_EQ(rolls[0]->Arg("DETAIL"), "1 T102492");
    EXPECT_EQ(rolls[0]->Arg("DICERESULT"), "");
    EXPECT_EQ(rolls[0]->Arg("SUCCESS"), "T102240");
    EXPECT_EQ(rolls[0]->Arg("CHARA"), "P00");
    EXPECT_EQ(rolls[0]->Arg("IDCHARA"), "01");
    EXPECT_EQ(rolls[1]->Arg("ACTION"), "T275 ");
    EXPECT_EQ(rolls[1]->Arg("DETAIL"), "6 + 6 = ");
    EXPECT_EQ(rolls[1]->Arg("DICERESULT"), "12");
    EXPECT_EQ(rolls[2]->textId, 53);
    EXPECT_EQ(rolls[2]->Arg("CONSEQUENCE"), "T285");
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 3u);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgCharacterTurnoverDodge"), 1u);
    EXPECT_EQ(s.mover->GetStatus()->GetStatus(), KR::STATUS_STUNNED);
    // The mover fell in the square it was moving into; the tackle popped.
    EXPECT_EQ(s.mover->GetCell(), m.Cell(6, 8));
    EXPECT_EQ(s.tackler->GetCurrentState(), nullptr);
    EXPECT_EQ(s.tackler->GetInflictedTackles(), 1);
    EXPECT_EQ(s.mover->GetSustainedTackles(), 1);
}

TEST(DiceStates, ForcedInjuryHooksTable) {
    struct SCase {
        int armourHook;
        int injuryHook;
        bool mightyBlow;
        int32_t status;
    };
    const SCase cases[] = {
        {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, -1, false, KR::STATUS_KNOCKED_DOWN},
        {Hook::HOOK_FORCING_ARMOR_INJURY, Hook::HOOK_FORCING_INJURY_STUNNED, false, KR::STATUS_STUNNED},
        {Hook::HOOK_FORCING_ARMOR_INJURY, Hook::HOOK_FORCING_INJURY_KNOCK_OUT, false, KR::STATUS_KNOCKED_OUT},
        {Hook::HOOK_FORCING_ARMOR_INJURY, Hook::HOOK_FORCING_INJURY_CASUALTY, false, KR::STATUS_INJURED},
        // A stun forced with an injury modifier on the victim stays a stun.
        {Hook::HOOK_FORCING_ARMOR_INJURY, Hook::HOOK_FORCING_INJURY_STUNNED, true, KR::STATUS_STUNNED},
    };
    for (const SCase& c : cases) {
        CDiceMatch m;
        if (c.injuryHook >= 0) m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {c.armourHook, 1}, {c.injuryHook, 1}});
        else m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {c.armourHook, 1}});
        STackleScene s(m);
        if (c.mightyBlow) s.mover->SetInjuryModifier(1);
        s.Tackle();
        EXPECT_EQ(s.mover->GetStatus()->GetStatus(), c.status) << c.armourHook << "/" << c.injuryHook;
    }
}

TEST(DiceStates, ForcingDodgeFailWinsOverForcingDodge) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_DODGE, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    s.Tackle();
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgCharacterTurnoverDodge"), 1u);
    CDiceMatch m2;
    m2.Hooks({{Hook::HOOK_FORCING_DODGE, 1}});
    STackleScene s2(m2);
    s2.Tackle();
    EXPECT_EQ(m2.m_pHost->CountMessages("CStateMsgCharacterDodge"), 1u);
    EXPECT_EQ(s2.mover->GetStatus()->GetStatus(), KR::STATUS_OK);
}

TEST(DiceStates, DodgeSkillRerollsAtOnceUnlessTheTacklerHasTackle) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.Skills(0, 0).Give(7);
    s.Tackle();
    EXPECT_EQ(m.Skills(0, 0).Uses(7), 1u);
    EXPECT_EQ(m.m_pHost->Entries(2, 49).size(), 3u);  // dodge, re-rolled dodge, armour
    CDiceMatch m2;
    m2.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s2(m2);
    m2.Skills(0, 0).Give(7);
    m2.Skills(1, 0).Give(57);
    s2.Tackle();
    EXPECT_EQ(m2.Skills(0, 0).Uses(7), 0u);
    EXPECT_EQ(m2.m_pHost->Entries(2, 49).size(), 2u);
}

TEST(DiceStates, TurnBasedTeamRerollAsksThenSpendsLeaderBeforeTheTeamReroll) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.m_apTeams[0]->SetReRolls(2);
    m.Skills(0, 2).Give(14);
    s.Tackle();
    // The question is open: the dodge waits on the tackler's stack.
    CStateCharacterThrowDice* dodge = s.Throw();
    ASSERT_NE(dodge, nullptr);
    EXPECT_TRUE(dodge->CanOfferReroll());
    dodge->AcceptReroll(false);
    // The Leader paid: no re-roll entry, the team keeps its re-rolls, and no
    // second Leader is offered.
    EXPECT_EQ(m.Skills(0, 2).Uses(14), 1u);
    EXPECT_TRUE(m.Skills(0, 2).IsSkillActivated(14));
    EXPECT_TRUE(m.m_pHost->Entries(8, 42).empty());
    EXPECT_EQ(m.m_apTeams[0]->GetReRolls(), 2);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchReroll"), 1u);
    // One re-roll only: the re-rolled dodge failed again and finished.
    EXPECT_EQ(s.tackler->GetCurrentState(), nullptr);
    EXPECT_EQ(s.mover->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);

    // Without a Leader the team re-roll is spent and logged (kind 8, text 42).
    CDiceMatch m2;
    m2.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s2(m2);
    m2.m_apTeams[0]->SetReRolls(2);
    s2.Tackle();
    ASSERT_NE(s2.Throw(), nullptr);
    s2.Throw()->AcceptReroll(false);
    const auto rerolls = m2.m_pHost->Entries(8, 42);
    ASSERT_EQ(rerolls.size(), 1u);
    EXPECT_EQ(rerolls[0]->Arg("NBREROLLREMAINING"), "1");
    EXPECT_EQ(rerolls[0]->Arg("TEAM"), "Home");
    EXPECT_EQ(m2.m_apTeams[0]->GetReRolls(), 1);
}

TEST(DiceStates, DeclinedRerollLeavesTheRollWaitingAndAKeptDieEndsIt) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.m_apTeams[0]->SetReRolls(1);
    s.Tackle();
    ASSERT_NE(s.Throw(), nullptr);
    s.Throw()->DeclineReroll();
    ASSERT_NE(s.Throw(), nullptr);
    s.Throw()->SelectResult(0);
    EXPECT_EQ(s.tackler->GetCurrentState(), nullptr);
    EXPECT_EQ(m.m_apTeams[0]->GetReRolls(), 1);
    EXPECT_EQ(s.mover->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
}

TEST(DiceStates, LonerLosesTheRerollButTheTeamRerollIsSpent) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.m_apTeams[0]->SetReRolls(1);
    m.Skills(0, 0).Give(44, 101.0f);  // never passed
    s.Tackle();
    ASSERT_NE(s.Throw(), nullptr);
    s.Throw()->AcceptReroll(false);
    EXPECT_EQ(m.m_apTeams[0]->GetReRolls(), 0);
    // The Loner roll is logged (text 49, ACTION text 93, failure), no new dodge.
    const auto rolls = m.m_pHost->Entries(2, 49);
    ASSERT_EQ(rolls.size(), 3u);  // dodge, Loner, armour
    EXPECT_EQ(rolls[1]->Arg("ACTION"), "T93");
    EXPECT_EQ(rolls[1]->Arg("SUCCESS"), "T102240");
    EXPECT_EQ(m.m_pHost->Entries(8, 42).size(), 1u);
}

TEST(DiceStates, ProRerollsInTheTurnBasedFlowByCommandAndResumes) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.Skills(0, 0).Give(50, Face(1));  // a Pro that always succeeds
    s.Tackle();
    ASSERT_NE(s.Throw(), nullptr);
    EXPECT_TRUE(s.Throw()->CanUsePro());
    s.Throw()->AcceptReroll(true);
    // Pro used (logged), its throw logged as text 495, the dodge re-rolled
    // (failing again) and no second re-roll offered.
    EXPECT_EQ(m.Skills(0, 0).Uses(50), 1u);
    const auto rolls = m.m_pHost->Entries(2, 49);
    ASSERT_EQ(rolls.size(), 4u);  // dodge, Pro, dodge again, armour
    EXPECT_EQ(rolls[1]->Arg("ACTION"), "T495 ");
    EXPECT_EQ(s.tackler->GetCurrentState(), nullptr);
}

TEST(DiceStates, RealTimeUsesProBeforeTheTeamRerollMark) {
    CDiceMatch m(true);
    m.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s(m);
    m.m_apTeams[0]->SetReRolls(1);
    s.mover->SetReRollMarked(true);
    m.Skills(0, 0).Give(50, Face(1));
    s.Tackle();
    EXPECT_EQ(m.Skills(0, 0).Uses(50), 1u);
    EXPECT_TRUE(s.mover->IsReRollMarked());
    EXPECT_EQ(m.m_apTeams[0]->GetReRolls(), 1);
    // Without Pro the mark pays.
    CDiceMatch m2(true);
    m2.Hooks({{Hook::HOOK_FORCING_DODGE_FAIL, 1}, {Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    STackleScene s2(m2);
    m2.m_apTeams[0]->SetReRolls(1);
    s2.mover->SetReRollMarked(true);
    s2.Tackle();
    EXPECT_FALSE(s2.mover->IsReRollMarked());
    EXPECT_EQ(m2.m_apTeams[0]->GetReRolls(), 0);
}

TEST(DiceStates, TripUpNeedsTwoAndKnocksDownOnAOne) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    CActorCharacter* c = m.Character(0, 0);
    int tripped = 0;
    const int runs = 600;
    for (int i = 0; i < runs; ++i) {
        c->GetStatus()->SetStatus(KR::STATUS_OK);
        ASSERT_TRUE(c->PushStateTripUp());
        ASSERT_EQ(c->GetCurrentState(), nullptr);
        tripped += c->GetStatus()->GetStatus() == KR::STATUS_KNOCKED_DOWN ? 1 : 0;
        c->Process(16);
    }
    // One in six.
    EXPECT_NEAR(tripped, runs / 6, 40);
    // Forced going for it never trips.
    CDiceMatch m2;
    m2.Hooks({{Hook::HOOK_FORCING_GO_FOR_IT, 1}});
    ASSERT_TRUE(m2.Character(0, 0)->PushStateTripUp());
    EXPECT_EQ(m2.Character(0, 0)->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(m2.m_pHost->Entries(2, 49).front()->Arg("DETAIL"), "6");
}

TEST(DiceStates, AgilityThreeDodgesToAFreeCellSucceedAboutHalf) {
    CDiceMatch m;
    STackleScene s(m);
    const int runs = 6000;
    int dodged = 0;
    for (int i = 0; i < runs; ++i) {
        m.Place(s.mover, 6, 9);
        s.mover->GetStatus()->SetStatus(KR::STATUS_OK);
        s.mover->SetTargetCell(m.Cell(6, 8));
        const size_t before = m.m_pHost->CountMessages("CStateMsgCharacterDodge");
        s.Tackle();
        dodged += m.m_pHost->CountMessages("CStateMsgCharacterDodge") > before ? 1 : 0;
        s.tackler->Process(16);
    }
    EXPECT_NEAR(dodged, runs / 2, 180);
}

TEST(DiceStates, TheSameSeedGivesTheSameLogAndDrawCount) {
    auto run = [](uint32_t seed, std::vector<std::string>& out, Sdk::CRandomState& state) {
        CDiceMatch m(false, seed);
        STackleScene s(m);
        for (int i = 0; i < 30; ++i) {
            m.Place(s.mover, 6, 9);
            s.mover->GetStatus()->SetStatus(KR::STATUS_OK);
            s.mover->SetTargetCell(m.Cell(6, 8));
            s.Tackle();
            s.tackler->Process(16);
        }
        for (const DiceTest::SLogEntry& e : m.m_pHost->m_log) {
            std::string line = std::to_string(e.kind) + ":" + std::to_string(e.textId);
            for (const auto& [k, v] : e.args) line += " " + k + "=" + v;
            out.push_back(line);
        }
        state = m.m_pHost->m_random.GetState();
    };
    std::vector<std::string> a, b, c;
    Sdk::CRandomState sa, sb, sc;
    run(77, a, sa);
    run(77, b, sb);
    run(78, c, sc);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(sa.m_uDrawCount, sb.m_uDrawCount);
    EXPECT_GT(sa.m_uDrawCount, 30u);
}

TEST(DiceStates, CasualtyRollWithDecayKeepsTheLowerIndex) {
    CDiceMatch m;
    m.Hooks({{Hook::HOOK_FORCING_CASUALTY_DEAD, 1}});
    CActorCharacter* c = m.Character(0, 0);
    m.Skills(0, 0).Give(81);
    ASSERT_TRUE(c->PushStateThrowDiceCasualties());
    EXPECT_EQ(m.m_pHost->Entries(2, 54).size(), 2u);
}

} // namespace
