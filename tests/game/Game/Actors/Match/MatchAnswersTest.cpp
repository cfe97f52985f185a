// What the match world answers the characters' rolls and waits: weather,
// balm prices, decision times, the tables and turn marks the dice read, the
// injury statistics and the turn-based blitz test.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Weather.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
namespace Hook = KR::Scenario;

float AnswersFace(int face) { return KR::FacesToPercent(face); }

class MatchAnswersTest : public MatchWorld::CMatchWorldFixture {};

// ---------------------------------------------------------------- weather

TEST(MatchWeather, GoingForItNeedsTwoAndThreeInABlizzard) {
    DiceTest::CDiceMatch m;
    EXPECT_EQ(m.m_pMatch->GetWeather(), KR::WEATHER_NICE);
    EXPECT_FLOAT_EQ(KR::GetTripUpTarget(), AnswersFace(2));
    m.m_pMatch->SetWeather(KR::WEATHER_BLIZZARD);
    EXPECT_FLOAT_EQ(KR::GetTripUpTarget(), AnswersFace(3));
    EXPECT_FALSE(KR::TestTripUp(AnswersFace(2)));
    EXPECT_TRUE(KR::TestTripUp(AnswersFace(3)));

    // Through the trip-up state: a third of the squares trip in a blizzard,
    // a sixth in fine weather; the blizzard roll has its own log text.
    m.Hooks({{Hook::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    for (const int32_t weather : {KR::WEATHER_NICE, KR::WEATHER_BLIZZARD}) {
        m.m_pMatch->SetWeather(weather);
        CActorCharacter* c = m.Character(0, 0);
        const int runs = 1200;
        int tripped = 0;
        for (int i = 0; i < runs; ++i) {
            c->GetStatus()->SetStatus(KR::STATUS_OK);
            ASSERT_TRUE(c->PushStateTripUp());
            tripped += c->GetStatus()->GetStatus() == KR::STATUS_KNOCKED_DOWN ? 1 : 0;
            c->Process(16);
        }
        const int expected = weather == KR::WEATHER_BLIZZARD ? runs / 3 : runs / 6;
        EXPECT_NEAR(tripped, expected, 60) << "weather " << weather;
    }
    EXPECT_FALSE(m.m_pHost->Entries(2, 1774).empty()) << "the blizzard trip-up text";
}

TEST(MatchWeather, TheDodgeReadsTheWeathersModifier) {
    DiceTest::CDiceMatch m;
    EXPECT_FLOAT_EQ(KR::CDiceLinks::GetWeatherDodgeModifier(), 0.0f);
    const CActorCharacter* tackler = m.Character(1, 0);
    const float fine = m.Character(0, 0)->GetDodgeModifiers(tackler, 0);
    m.m_pMatch->SetWeatherDodgeModifier(-16.667f);
    EXPECT_FLOAT_EQ(KR::CDiceLinks::GetWeatherDodgeModifier(), -16.667f);
    EXPECT_FLOAT_EQ(m.Character(0, 0)->GetDodgeModifiers(tackler, 0) - fine, -16.667f);
}

// ---------------------------------------------------------------- prices and times

TEST_F(MatchAnswersTest, BalmPricesAreTheMatchsPerStatus) {
    BuildWorld();
    EXPECT_EQ(KR::CStateCharacterWaitHeal::GetBalmPrice(KR::STATUS_KNOCKED_OUT), 1) << "one balm unless set";
    Match().SetBalmPrice(KR::STATUS_KNOCKED_OUT, 2);
    Match().SetBalmPrice(KR::STATUS_INJURED, 3);
    Match().SetBalmPrice(KR::STATUS_DEAD, 5);
    Match().SetBalmPrice(KR::STATUS_STUNNED, 9);
    EXPECT_EQ(KR::CStateCharacterWaitHeal::GetBalmPrice(KR::STATUS_KNOCKED_OUT), 2);
    EXPECT_EQ(KR::CStateCharacterWaitHeal::GetBalmPrice(KR::STATUS_INJURED), 3);
    EXPECT_EQ(KR::CStateCharacterWaitHeal::GetBalmPrice(KR::STATUS_DEAD), 5);
    EXPECT_EQ(KR::CStateCharacterWaitHeal::GetBalmPrice(KR::STATUS_STUNNED), 0) << "no price for a stunned status";
}

TEST_F(MatchAnswersTest, DecisionTimeIsTheTurnTimeOfTheActiveTeamUntilATurnover) {
    BuildWorld();
    EXPECT_EQ(Match().GetDecisionTime(&Team(0)), -1) << "no timer while the set-up gave none";
    struct Case {
        int32_t turnTime, decisionTime;
        int team;
        int32_t turnover;
        int32_t expected;
    };
    const Case cases[] = {
        {90000, 20000, 0, -1, 89000},  // the active team: the turn time, less 1000
        {90000, 20000, 1, -1, 19000},  // the other team: the decision time
        {90000, 20000, 0, 0, 19000},   // after a turnover: the decision time
        {90000, 800, 1, -1, 800},      // 1000 or less is kept
        {90000, 1000, 1, -1, 1000},
    };
    for (const Case& c : cases) {
        Match().SetDecisionTimes(c.turnTime, c.decisionTime);
        Match().SetTurnoverTeam(c.turnover);
        EXPECT_EQ(Match().GetDecisionTime(&Team(c.team)), c.expected)
            << c.turnTime << "/" << c.decisionTime << " team " << c.team << " turnover " << c.turnover;
    }
}

// ---------------------------------------------------------------- what the dice read

TEST_F(MatchAnswersTest, TheDiceReadTheMatchsTablesTurnMarksAndBall) {
    BuildWorld();
    EXPECT_EQ(KR::CDiceLinks::GetInjuryLimit(1), 8);
    EXPECT_EQ(KR::CDiceLinks::GetInjuryLimit(2), 10);
    std::vector<KR::SInjuryTypeRow> rows = MatchWorld::ShippedInjuryRows();
    rows[1].uProbability = 7;
    Match().SetInjuryTypes(rows);
    EXPECT_EQ(KR::CDiceLinks::GetInjuryLimit(1), 7) << "the match's table, not the authored value";

    ASSERT_EQ(KR::CDiceLinks::GetCasualtyRowCount(), 18u);
    EXPECT_EQ(KR::CDiceLinks::GetCasualtyLimit(0), 50);
    EXPECT_EQ(KR::CDiceLinks::GetCasualtyLimit(17), 100);
    EXPECT_EQ(KR::CDiceLinks::GetCasualtyTextId(17, false), 205018);
    EXPECT_EQ(KR::CDiceLinks::GetCasualtyTextId(17, true), 205118);
    EXPECT_FLOAT_EQ(KR::CDiceLinks::GetStandUpProbability(), 66.667f);

    EXPECT_TRUE(KR::CDiceLinks::IsActionPhase());
    EXPECT_FALSE(KR::CDiceLinks::IsSelectionPhase());
    Match().ChangeState(new KR::CStateMatchSelectTT());
    EXPECT_FALSE(KR::CDiceLinks::IsActionPhase()) << "no re-roll outside the action phase";
    EXPECT_TRUE(KR::CDiceLinks::IsSelectionPhase());

    EXPECT_FALSE(KR::CDiceLinks::IsRerollUsedThisTurn());
    KR::CDiceLinks::SetRerollUsedThisTurn();
    EXPECT_TRUE(Match().IsReRollUsedThisTurn());
    EXPECT_FALSE(KR::CDiceLinks::IsInExtraTime());
    Match().SetInExtraTime(true);
    EXPECT_TRUE(KR::CDiceLinks::IsInExtraTime());

    EXPECT_TRUE(KR::CDiceLinks::CauseTurnOver(Character(0, 1), 0));
    EXPECT_EQ(Match().GetTurnoverTeam(), 0);
    ASSERT_EQ(Team(0).GetTurnovers().size(), 1u);

    KR::CDiceLinks::ChangeBallHold(2, +1);
    EXPECT_EQ(Ball().GetHoldCount(2), 1);
    KR::CDiceLinks::ChangeBallHold(2, -1);
    KR::CDiceLinks::ChangeBallHold(2, -1);
    EXPECT_EQ(Ball().GetHoldCount(2), 0) << "never below 0";

    EXPECT_EQ(KR::CDiceLinks::GetTeamDie(&Team(0), 8).m_uHigh, 8);
    EXPECT_EQ(KR::CDiceLinks::GetTeamDie(&Team(0), 100).m_uHigh, 100);
    EXPECT_FALSE(KR::CDiceLinks::AreBothSidesLocalHumans()) << "computer teams";
    Team(0).SetPlayerKind(0);
    Team(1).SetPlayerKind(0);
    EXPECT_TRUE(KR::CDiceLinks::AreBothSidesLocalHumans());
}

TEST_F(MatchAnswersTest, TheTackleTakesAQueuedReseedBeforeItThrows) {
    BuildWorld();
    EXPECT_FALSE(KR::CDiceLinks::RestoreQueuedRandomState()) << "an empty queue changes nothing";
    Match().QueueReseed(KR::SMatchReseed{777, 0, 3, 0});
    ASSERT_TRUE(KR::CDiceLinks::RestoreQueuedRandomState());
    KR::CRandomMersenneTwister expected(777, 3);
    EXPECT_EQ(Random().GetState().m_uSeed, expected.GetState().m_uSeed);
    EXPECT_EQ(Random().NextInt(), expected.NextInt());
}

TEST_F(MatchAnswersTest, StatusMarksTheRollsShareLiveOnTheStatusRecord) {
    BuildWorld();
    CActorCharacter* c = Character(0, 0);
    KR::CDiceLinks::SetDivingTackleMark(c, true);
    KR::CDiceLinks::SetChainsawArmourMark(c, true);
    KR::CDiceLinks::SetStuntyLightCasualtyMark(c, true);
    EXPECT_TRUE(c->GetStatus()->m_bDivingTackle && KR::CDiceLinks::HasDivingTackleMark(c));
    EXPECT_TRUE(c->GetStatus()->m_bChainsawArmour && KR::CDiceLinks::HasChainsawArmourMark(c));
    EXPECT_TRUE(KR::CDiceLinks::HasLightCasualtyMark(c));
    KR::CDiceLinks::SetStuntyLightCasualtyMark(c, false);
    c->GetStatus()->m_bBitten = true;
    EXPECT_TRUE(KR::CDiceLinks::HasLightCasualtyMark(c)) << "a bitten thrall's mark counts too";
    c->GetStatus()->m_iSpellMark = 2;
    EXPECT_EQ(KR::CDiceLinks::GetSpellMark(c), 2);
}

// ---------------------------------------------------------------- injury statistics

TEST_F(MatchAnswersTest, APendingInjuryIsCountedOnceForTheVictimAndItsInflictor) {
    using C = CActorCharacter;
    struct Case {
        int injury;
        int32_t finalStatus;
        bool credit;
        size_t victimColumn;
        size_t inflictorColumn;  // 0: none beside the injuries
    };
    const Case cases[] = {
        {0, KR::STATUS_STUNNED, true, C::STAT_SUSTAINED_STUNS, C::STAT_INFLICTED_STUNS},
        {1, KR::STATUS_KNOCKED_OUT, true, C::STAT_SUSTAINED_KO, C::STAT_INFLICTED_KO},
        {2, KR::STATUS_INJURED, true, C::STAT_SUSTAINED_CASUALTIES, C::STAT_INFLICTED_CASUALTIES},
        {2, KR::STATUS_INJURED, false, C::STAT_SUSTAINED_CASUALTIES, 0},
        {2, KR::STATUS_DEAD, false, C::STAT_SUSTAINED_DEAD, C::STAT_INFLICTED_DEAD},
    };
    for (const Case& c : cases) {
        BuildWorld();
        CActorCharacter* victim = Character(0, 0);
        CActorCharacter* inflictor = Character(1, 0);
        victim->ApplyInjury(inflictor, c.injury, c.credit, false);
        victim->GetStatus()->SetStatus(c.finalStatus);
        EXPECT_EQ(victim->GetStatistic(C::STAT_SUSTAINED_INJURIES), 0) << "nothing before the character settles";
        victim->CommitPendingInjury();
        victim->CommitPendingInjury();
        EXPECT_EQ(victim->GetStatistic(C::STAT_SUSTAINED_INJURIES), 1) << "injury " << c.injury;
        EXPECT_EQ(victim->GetStatistic(c.victimColumn), 1) << "injury " << c.injury;
        EXPECT_EQ(inflictor->GetStatistic(C::STAT_INFLICTED_INJURIES), 1);
        if (c.inflictorColumn != 0) {
            EXPECT_EQ(inflictor->GetStatistic(c.inflictorColumn), 1) << "injury " << c.injury;
        }
        EXPECT_EQ(inflictor->GetStatistic(C::STAT_INFLICTED_CASUALTIES), c.injury == 2 && c.credit ? 1 : 0)
            << "a casualty counts for its inflictor only with the credit";
        DestroyWorld();
    }
}

TEST_F(MatchAnswersTest, ExtraTimeKeepsThePendingInjuryAndACrowdInjuryHasNoInflictor) {
    BuildWorld();
    CActorCharacter* victim = Character(0, 0);
    Match().SetInExtraTime(true);
    victim->ApplyInjury(Character(1, 0), 1, true, false);
    victim->CommitPendingInjury();
    EXPECT_EQ(victim->GetStatistic(CActorCharacter::STAT_SUSTAINED_KO), 0);
    EXPECT_TRUE(victim->GetPendingInjury().m_bPending);
    Match().SetInExtraTime(false);
    victim->CommitPendingInjury();
    EXPECT_EQ(victim->GetStatistic(CActorCharacter::STAT_SUSTAINED_KO), 1);
    EXPECT_EQ(Character(1, 0)->GetStatistic(CActorCharacter::STAT_INFLICTED_KO), 1);

    // Self-inflicted (no inflictor other than the victim): the victim only.
    CActorCharacter* other = Character(0, 1);
    other->SetPendingInjury(other, 0, false);
    other->CommitPendingInjury();
    EXPECT_EQ(other->GetStatistic(CActorCharacter::STAT_SUSTAINED_STUNS), 1);
    EXPECT_EQ(other->GetStatistic(CActorCharacter::STAT_INFLICTED_INJURIES), 0);
}

TEST_F(MatchAnswersTest, TacklesCountInTheStatisticsRow) {
    BuildWorld();
    Character(1, 0)->AddInflictedTackle();
    Character(0, 0)->AddSustainedTackle();
    EXPECT_EQ(Character(1, 0)->GetStatistic(CActorCharacter::STAT_INFLICTED_TACKLES), 1);
    EXPECT_EQ(Character(0, 0)->GetStatistic(CActorCharacter::STAT_SUSTAINED_TACKLES), 1);
}

// ---------------------------------------------------------------- blitz test

TEST_F(MatchAnswersTest, NoBlitzWhenTheTurnHasNothingLeftForTheCharacter) {
    BuildWorld();
    Place(0, 0, 7, 10);
    CActorCharacter* c = Character(0, 0);
    EXPECT_TRUE(c->IsBlitzPossible());
    Match().SetPassUsed(true);
    Match().SetHandOffUsed(true);
    Match().SetKickOffEvent(3);
    EXPECT_TRUE(c->IsBlitzPossible()) << "moves left";
    c->SetSquaresMoved(static_cast<uint8_t>(KR::RatingToStars(c->GetMovementAllowance()) + c->GetMaxGoingForIt()));
    ASSERT_EQ(c->GetRemainingMovesWithGoingForIt(), 0);
    EXPECT_FALSE(c->IsBlitzPossible());
    Match().SetKickOffEvent(-1);
    EXPECT_TRUE(c->IsBlitzPossible()) << "not the kick-off event's turn";
    Match().SetKickOffEvent(3);
    Match().SetPassUsed(false);
    EXPECT_TRUE(c->IsBlitzPossible()) << "the pass is still there";
}

} // namespace
