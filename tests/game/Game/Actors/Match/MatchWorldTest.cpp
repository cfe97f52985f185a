// The match world the characters live in: configuration, tables, generator,
// team, ball, match log and path finder.
#include <gtest/gtest.h>

#include "game/Game/Actors/AI/PathFinderCharacter.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class MatchWorldTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(MatchWorldTest, ConfigurationKeysReachTheMatchAndTheRulesHost) {
    BuildWorld();
    const KR::SMatchWorldTuning& w = Match().GetWorldTuning();
    EXPECT_FLOAT_EQ(w.fCharacterRotationSpeedCoeff, 2.0f);
    EXPECT_FALSE(w.bAnimEngineIdle);
    EXPECT_FALSE(w.bAnimEnginePass);
    EXPECT_FALSE(w.bAnimEngineCatch);
    EXPECT_EQ(Match().GetStandUpCost(), 3);
    EXPECT_EQ(w.iKnockedDownTimeMs, 3000);
    EXPECT_EQ(w.iMinTackleEngageTimeMs, 500);
    EXPECT_FLOAT_EQ(w.fEngageDistanceSq, 6.25f);
    // The rules read the block tuning and the speeds through the host.
    const KR::CMatchRulesTuning& rules = KR::GetMatchRulesHost().GetMatchTuning();
    EXPECT_EQ(rules.m_uSupportInfluence, 10);
    EXPECT_EQ(rules.m_uMinStrengthDifference, 10);
    EXPECT_FLOAT_EQ(rules.m_fSlowestSpeed, 3.0f);
    EXPECT_FLOAT_EQ(rules.m_fFastestSpeed, 6.0f);
    EXPECT_FLOAT_EQ(Match().GetTuningRecords().m_actionProbabilities.m_fStandUpProbability, 66.667f);
    EXPECT_EQ(KR::GetMatchRandom(), &Random());
    EXPECT_FALSE(KR::GetMatchRulesHost().IsRealTime());
    EXPECT_EQ(KR::GetMatchRulesHost().GetTurnNumber(), 1);
}

TEST_F(MatchWorldTest, InjuryLimitsAreRowsOneAndTwoAndTheConfigurationReplacesThemByKey) {
    BuildWorld();
    EXPECT_EQ(Match().GetInjuryLimit(1), 8);
    EXPECT_EQ(Match().GetInjuryLimit(2), 10);
    EXPECT_EQ(Match().GetInjuryLimit(3), 0) << "a missing row reads 0";

    auto config = Sdk::CDataTree::ParseText(
        "<Match><ActionProbabilities/><PublicPointsPool><TT/></PublicPointsPool>"
        "<ProbabilitiesInjuryTypes><TT><KO>9</KO><Casualty/></TT></ProbabilitiesInjuryTypes></Match>");
    ASSERT_TRUE(Match().LoadConfiguration(*config));
    EXPECT_EQ(Match().GetInjuryLimit(1), 9);
    EXPECT_EQ(Match().GetInjuryLimit(2), 0) << "a key without a value reads 0";
}

TEST_F(MatchWorldTest, AMissingRequiredSectionFailsTheConfiguration) {
    BuildWorld();
    auto config = Sdk::CDataTree::ParseText("<Match><SupportInfluence>2</SupportInfluence></Match>");
    EXPECT_FALSE(Match().LoadConfiguration(*config));
    EXPECT_TRUE(Log().Has("ActionProbabilities"));
}

TEST_F(MatchWorldTest, AQueuedReseedRestartsTheGeneratorAndAnEmptyQueueChangesNothing) {
    BuildWorld();
    const uint32_t before = Random().RangeUInt(0, 1000000);
    EXPECT_FALSE(Match().ApplyNextReseed());
    EXPECT_EQ(DrawCount(), 1u);
    Match().QueueReseed(KR::SMatchReseed{777, 0, 3, 0});
    EXPECT_TRUE(Match().ApplyNextReseed());
    EXPECT_EQ(Random().GetState(), Sdk::CRandomState(777, 3));
    KR::CRandomMersenneTwister same(777, 3);
    EXPECT_EQ(Random().RangeUInt(0, 1000000), same.RangeUInt(0, 1000000));
    (void)before;
}

TEST_F(MatchWorldTest, TeamZonesReRollsDiceAndTurnovers) {
    BuildWorld();
    Place(0, 0, 7, 10);
    KR::CActorCharacter* c = Character(0, 0);
    KR::CCell* cell = c->GetCell();
    Team(0).SetCharacterZone(c, KR::CActorTeam::ZONE_KNOCKED_OUT);
    EXPECT_EQ(c->GetZone(), 3);
    EXPECT_EQ(c->GetCell(), nullptr);
    EXPECT_EQ(cell->GetOccupant(), nullptr) << "leaving the pitch frees the cell";
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(Team(0).GetZoneSpot(c, 3, x, y));
    EXPECT_TRUE(KR::IsPositionOutsideField(std::array<float, 2>{x, y}.data()));
    EXPECT_FALSE(Team(0).GetZoneSpot(c, 0, x, y));

    EXPECT_EQ(Team(0).GetReRolls(), 2);
    EXPECT_TRUE(Team(0).UseReRoll());
    EXPECT_TRUE(Team(0).UseReRoll());
    EXPECT_FALSE(Team(0).UseReRoll());
    EXPECT_EQ(Team(0).GetReRolls(), 0);

    EXPECT_EQ(Team(1).GetDieRange(6).m_uHigh, 6);
    EXPECT_EQ(Team(1).GetDieRange(8).m_uHigh, 8);
    EXPECT_EQ(Team(1).GetDieRange(100).m_uHigh, 100);

    EXPECT_EQ(Match().GetTurnoverTeam(), -1);
    Team(1).CauseTurnOver(Character(1, 0), 0);
    Team(0).CauseTurnOver(Character(0, 1), 1);
    EXPECT_EQ(Match().GetTurnoverTeam(), 1) << "the first turnover of the turn is recorded";
    ASSERT_EQ(Team(1).GetTurnovers().size(), 1u);
    EXPECT_EQ(Team(1).GetTurnovers()[0].iReason, 0);
}

TEST_F(MatchWorldTest, BallHoldCountersNeverGoBelowZero) {
    BuildWorld();
    EXPECT_FALSE(Ball().IsOnHold());
    Ball().AddHold(true, 2);
    Ball().AddHold(true, 2);
    Ball().AddHold(false, 1);
    EXPECT_TRUE(Ball().HasHold(2));
    EXPECT_FALSE(Ball().HasHold(1));
    Ball().AddHold(false, 2);
    Ball().AddHold(false, 2);
    Ball().AddHold(false, 2);
    EXPECT_EQ(Ball().GetHoldCount(2), 0);
    EXPECT_FALSE(Ball().IsOnHold());
    Ball().PlaceAtCell(Cell(7, 12));
    EXPECT_TRUE(Ball().IsIdle());
    EXPECT_EQ(KR::GetMatchRulesHost().GetBallCell(), Cell(7, 12));
}

TEST_F(MatchWorldTest, TheMatchLogKeepsEveryEntryAndAMissingTextShowsEmpty) {
    BuildWorld();
    Gui().AddMatchLogEntry(2, 271, {{"TEAM", "Home"}, {"DICERESULT", "4"}}, 1);
    KR::GetMatchRulesHost().AddLogEntry(11, 170, {{"SKILL", "Dodge"}});
    ASSERT_EQ(Gui().GetMatchLog().size(), 2u);
    EXPECT_EQ(Gui().GetMatchLog()[0].GetArg("DICERESULT"), "4");
    EXPECT_EQ(Gui().GetMatchLog()[0].iResult, 1);
    EXPECT_EQ(Gui().GetMatchLog()[0].strText, "");
    EXPECT_EQ(Gui().CountMatchLogEntries(11, 170), 1u);
    EXPECT_EQ(Log().Count("Match log: missing text 271"), 1);
}

TEST_F(MatchWorldTest, ThePathFinderGoesRoundOccupiedCellsAndStopsOnTheGoal) {
    BuildWorld();
    Place(0, 0, 5, 5);
    Place(1, 0, 6, 5);
    KR::CPathFinderCharacter finder;
    finder.Init(Character(0, 0));
    finder.Start(Cell(5, 5), Cell(7, 5));
    int32_t result = 0;
    for (int i = 0; i < 200 && result == 0; ++i) result = finder.Step();
    ASSERT_EQ(result, 1);
    finder.Finalise();
    ASSERT_EQ(finder.GetPathLength(), 2);
    EXPECT_NE(finder.GetPath()[0], Cell(6, 5)) << "the opponent's cell is walked round";
    EXPECT_EQ(finder.GetPath()[1], Cell(7, 5));

    finder.Start(Cell(5, 5), Cell(6, 5));
    result = 0;
    for (int i = 0; i < 200 && result == 0; ++i) result = finder.Step();
    EXPECT_EQ(result, 1) << "an occupied goal is reached";

    finder.Start(Cell(5, 5), Cell(5, 5));
    EXPECT_EQ(finder.Step(), 1);
    finder.Finalise();
    EXPECT_EQ(finder.GetPathLength(), 0);
    finder.Start(nullptr, Cell(5, 5));
    EXPECT_EQ(finder.Step(), 2);
}

} // namespace

namespace {

class CharacterMovementTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(CharacterMovementTest, OccupyingCellsLineTestAndTurnDelta) {
    BuildWorld();
    Place(0, 0, 5, 5);
    Place(1, 0, 6, 6);
    KR::CActorCharacter* c = Character(0, 0);
    c->SetOccupiedCell(Cell(6, 6));
    EXPECT_EQ(c->GetCell(), Cell(5, 5)) << "an occupied cell is left alone";
    EXPECT_EQ(Cell(6, 6)->GetOccupant(), Character(1, 0));
    Character(1, 0)->SetOccupiedCell(nullptr);
    EXPECT_EQ(Cell(5, 5)->GetOccupant(), c) << "null unlinks only the character's own cell";

    using KR::CActorCharacter;
    EXPECT_TRUE(CActorCharacter::PassesLineTest(Cell(5, 5), Cell(6, 6), Cell(8, 8)));
    EXPECT_TRUE(CActorCharacter::PassesLineTest(Cell(5, 5), Cell(6, 6), Cell(8, 7)));
    EXPECT_FALSE(CActorCharacter::PassesLineTest(Cell(5, 5), Cell(6, 6), Cell(9, 6)));
    EXPECT_TRUE(CActorCharacter::PassesLineTest(Cell(5, 5), Cell(6, 5), Cell(6, 6)));
    EXPECT_FALSE(CActorCharacter::PassesLineTest(Cell(5, 5), Cell(6, 5), Cell(7, 5)));

    c->SetOrientation(0.1f);
    c->SetTargetOrientation(6.2f);
    EXPECT_NEAR(c->GetTurnDelta(), -0.1831853f, 1e-4f);
    EXPECT_EQ(c->GetMaxGoingForIt(), 2);
}

TEST_F(CharacterMovementTest, APathWithAHoleNeitherRunsNorAnnouncesAndMovesNeverPassThePoint) {
    BuildWorld();
    Place(0, 0, 5, 5);
    KR::CActorCharacter* c = Character(0, 0);
    c->AddPathCell(Cell(6, 6), 3, KR::NetCmdMoveTo);
    ASSERT_EQ(c->GetPlannedPath().size(), 4u);
    EXPECT_EQ(c->GetPlannedPath()[0], nullptr);
    EXPECT_EQ(Match().GetActiveCharacter(), nullptr) << "an incomplete path is not run";

    c->SetBaseSpeed(3.0f);
    const float point[2] = {Cell(5, 5)->GetCentre().x + 0.1f, Cell(5, 5)->GetCentre().y};
    ASSERT_TRUE(c->MoveTowardsPoint(100, point));
    float x = 0.0f, y = 0.0f;
    c->GetPosition2D(x, y);
    EXPECT_FLOAT_EQ(x, point[0]);
    EXPECT_FLOAT_EQ(y, point[1]);
}

TEST_F(CharacterMovementTest, RemainingMovesNeverGoBelowZero) {
    BuildWorld();
    Place(0, 0, 5, 5);
    KR::CActorCharacter* c = Character(0, 0);
    c->GetStatus()->SetStatus(KR::STATUS_OK);
    EXPECT_EQ(c->GetRemainingMoves(), 6);
    c->SetSquaresMoved(9);
    EXPECT_EQ(c->GetRemainingMoves(), 0);
    EXPECT_EQ(c->GetRemainingMovesWithGoingForIt(), 0);
    c->SetSquaresMoved(5);
    EXPECT_EQ(c->GetRemainingMovesWithGoingForIt(), 3);
}

} // namespace
