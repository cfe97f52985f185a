// The kick-off on the shared match world: the kick's scatter, the computer
// sides' target, return and touchback commands, the landing and the hand
// over to the turn flow, the returner's destination test and the time-left
// queries.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamKickoff.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CStateMatchEngagement;
using KR::CStateMatchEngagementKickoffreturn;

// ---------------------------------------------------------------- scatter

TEST(KickoffScatter, DistanceByRollWithAndWithoutTheKickSkill) {
    // (distance roll 1..6, Kick value, no dispersion, expected distance)
    const std::vector<std::tuple<uint32_t, float, bool, int32_t>> cases = {
        {1, 2.0f, false, 0}, {2, 2.0f, false, 1}, {3, 2.0f, false, 1}, {4, 2.0f, false, 2},
        {5, 2.0f, false, 2}, {6, 2.0f, false, 3}, {6, 0.0f, false, 6}, {1, 0.0f, false, 1},
        {6, 0.0f, true, 0},  {4, 2.0f, true, 0},
    };
    for (const auto& [roll, kick, still, expected] : cases) {
        const KR::SKickScatter s = CStateMatchEngagement::ComputeScatter(13, roll - 1 + 6 * 1000, kick, still);
        EXPECT_EQ(s.iRawDistance, static_cast<int32_t>(roll)) << "roll " << roll;
        EXPECT_EQ(s.iDistance, expected) << "roll " << roll << " kick " << kick << " still " << still;
        EXPECT_EQ(s.iDirection, 5) << "13 mod 8";
    }
}

TEST(KickoffScatter, DirectionSteps) {
    const int32_t expected[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int32_t d = 0; d < 8; ++d) {
        int32_t dx = 9;
        int32_t dy = 9;
        CStateMatchEngagement::GetScatterStep(d, dx, dy);
        EXPECT_EQ(dx, expected[d][0]) << d;
        EXPECT_EQ(dy, expected[d][1]) << d;
    }
}

// ---------------------------------------------------------------- the flow

class KickoffFlowTest : public MatchWorld::CMatchWorldFixture {
protected:
    // Team 1 (side 0, the upper half) kicks, team 0 (side 1) receives.
    void BuildKickoff(MatchWorld::SWorldOptions options = MatchWorld::SWorldOptions()) {
        options.bActionPhase = false;
        BuildWorld(options);
        if (HasFatalFailure()) return;
        Net().StartLockstep();
        SetRoles(1);
        // The kicker and its ball in the kicking half, the receivers in theirs.
        Place(1, 0, 7, 15);
        Place(1, 1, 5, 14);
        Place(0, 0, 5, 5);
        Place(0, 1, 7, 6);
        Place(0, 2, 9, 5);
        Ball().PlaceAtCell(Cell(7, 15));
    }
    void SetRoles(int kicking) {
        Team(kicking).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_KICKING);
        Team(1 - kicking).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_RECEIVING);
    }

    template <class T>
    bool MatchIs() {
        return Sdk::IsKindOf<T>(Match().GetCurrentState());
    }
    // Runs the kick-off up to the events (which belong to their own states)
    // and lets them end at once.
    bool RunPastEvents(int maxFrames = 400) {
        if (!RunUntil([this] { return MatchIs<KR::CStateMatchEngagementEvent>() ||
                                      MatchIs<KR::CStateMatchEngagementMasterChefExplain>(); },
                      maxFrames))
            return false;
        Match().ChangeToKickoffEnd();
        return true;
    }
    bool RunToTurns(int maxFrames = 600) {
        return RunUntil([this] { return MatchIs<KR::CStateMatchActionTT>(); }, maxFrames);
    }
    int LandingRow() {
        float x = 0.0f;
        float y = 0.0f;
        Match().GetKickoffLandingPoint(x, y);
        const float point[2] = {x, y};
        return Match().GetCellGrid().GetCellAtPosition(point)->GetY();
    }
};

TEST_F(KickoffFlowTest, ComputerKickScattersIntoTheReceivingHalfAndHandsOverToTheTurns) {
    BuildKickoff();
    Match().ChangeState(new CStateMatchEngagement());
    EXPECT_EQ(Match().GetActiveTeam(), &Team(1)) << "the kicking side acts";
    ASSERT_TRUE(RunPastEvents()) << "the kick and its return";
    EXPECT_EQ(Gui().CountMatchLogEntries(2, 1333), 1u) << "the direction of the scatter";
    EXPECT_EQ(Gui().CountMatchLogEntries(2, 1334), 1u) << "its distance";
    EXPECT_LE(LandingRow(), 12) << "the far-half centre scatters at most six cells";
    ASSERT_TRUE(RunToTurns());
    EXPECT_TRUE(Ball().IsLive());
    ASSERT_NE(Ball().GetCell(), nullptr);
    EXPECT_LE(Ball().GetCell()->GetY(), 12) << "the ball rests or is held in the receiving half";
}

TEST_F(KickoffFlowTest, ForcedTargetInTheKickingHalfGivesATouchbackToTheReceivers) {
    BuildKickoff();
    ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET, 1},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X, 7},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y, 18}});
    Match().ChangeState(new CStateMatchEngagement());
    ASSERT_TRUE(RunPastEvents());
    EXPECT_EQ(Gui().CountMatchLogEntries(2, 1333), 0u) << "a forced target rolls nothing";
    EXPECT_EQ(LandingRow(), 18);
    ASSERT_TRUE(RunToTurns());
    // A kick into the kicking half is bad: the receivers get the ball.
    EXPECT_EQ(Ball().GetCarrier(), Character(0, 0)) << "the computer gives the ball to its first able player";
    EXPECT_TRUE(Ball().IsCarried());
}

TEST_F(KickoffFlowTest, TouchbackWithNobodyAbleToTakeTheBallEndsInsteadOfWaitingForEver) {
    BuildKickoff();
    for (int n = 0; n < 3; ++n) Character(0, n)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET, 1},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X, 7},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y, 18}});
    Match().ChangeState(new CStateMatchEngagement());
    ASSERT_TRUE(RunPastEvents());
    ASSERT_TRUE(RunUntil([this] { return MatchIs<KR::CStateMatchEngagementTouchback>(); }, 50));
    const auto* touchback = Sdk::DynamicCast<KR::CStateMatchEngagementTouchback>(Match().GetCurrentState());
    ASSERT_NE(touchback, nullptr);
    EXPECT_FALSE(touchback->CanGive());
    ASSERT_TRUE(RunToTurns(KR::CStateMatchEngagementTouchback::kNoTakerWaitMs / 100 + 200));
    EXPECT_EQ(Ball().GetCarrier(), nullptr) << "nobody got the ball";
    EXPECT_TRUE(Log().Has("Touchback: nobody of the receiving side can take the ball"));
}

TEST_F(KickoffFlowTest, ComputerReturnerMovesTowardsTheLandingPoint) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {{.strName = "Returner", .skills = {{KR::SKILL_KICK_OFF_RETURN, 2.0f}}}, {.skills = {}}, {.skills = {}}};
    BuildKickoff(options);
    ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET, 1},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X, 5},
                {KR::Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y, 9}});
    Match().ChangeState(new CStateMatchEngagement());
    ASSERT_TRUE(RunUntil([this] { return MatchIs<KR::CStateMatchEngagementKickoffreturnTT>(); }, 100));
    EXPECT_EQ(Ball().GetHoldCount(0), 1) << "the ball hangs while the side chooses";
    EXPECT_EQ(KR::CStateMatchEngagementKickoffreturnTT::GetTimeLeft(), 0) << "no clock for a computer side";
    ASSERT_TRUE(RunPastEvents());
    EXPECT_EQ(Ball().GetHoldCount(0), 0);
    ASSERT_NE(Character(0, 0)->GetCell(), nullptr);
    EXPECT_EQ(Character(0, 0)->GetCell()->GetX(), 5);
    EXPECT_EQ(Character(0, 0)->GetCell()->GetY(), 7) << "two rows towards (5, 9), its KickOffReturn value";
}

TEST_F(KickoffFlowTest, TargetTimeOutKicksUnlessTheScenarioStopsTheClock) {
    BuildKickoff();
    if (Match().GetDefaultTimeout() <= 0) GTEST_SKIP() << "the match reads its time-outs when it is initialised";
    Team(1).SetPlayerKind(0);
    ForceHooks({{19, 1}});  // DisableTimeKickoff
    Match().ChangeState(new CStateMatchEngagement());
    const int frames = Match().GetDefaultTimeout() / 100 + 20;
    RunFrames(frames);
    EXPECT_TRUE(MatchIs<CStateMatchEngagement>()) << "the human side must choose";
    ClearHooks();
    ASSERT_TRUE(RunUntil([this] { return !MatchIs<CStateMatchEngagement>(); }, frames));
    EXPECT_TRUE(Log().Has("Kick-off: the kicking side ran out of time"));
}

TEST_F(KickoffFlowTest, KickCommandAimingOutsideTheReceivingHalfIsReplaced) {
    BuildKickoff();
    Team(1).SetPlayerKind(0);
    Match().ChangeState(new CStateMatchEngagement());
    Net().MakeKickOffTarget(Cell(7, 18));
    ASSERT_TRUE(RunUntil([this] { return !MatchIs<CStateMatchEngagement>(); }, 20));
    EXPECT_TRUE(Log().Has("Kick-off: the target lies outside the receiving half"));
    EXPECT_EQ(Gui().CountMatchLogEntries(2, 1333), 1u) << "the replacing target is scattered as any other";
}

// ---------------------------------------------------------------- returner

TEST_F(KickoffFlowTest, ReturnCellTest) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {{.skills = {{KR::SKILL_KICK_OFF_RETURN, 2.0f}}}, {.skills = {}}, {.skills = {{KR::SKILL_KICK_OFF_RETURN, 1.0f}}}};
    options.rows[1] = {{.skills = {{KR::SKILL_KICK_OFF_RETURN, 2.0f}}}, {.skills = {}}, {.skills = {{KR::SKILL_KICK_OFF_RETURN, 1.0f}}}};
    BuildKickoff(options);
    struct SCase {
        int team, number, fromX, fromY, x, y;
        bool allowed;
        const char* why;
    };
    const std::vector<SCase> cases = {
        {0, 0, 7, 8, 9, 10, true, "two columns and two rows"},
        {0, 0, 7, 8, 10, 8, false, "three columns"},
        {0, 0, 7, 8, 7, 11, false, "three rows"},
        {0, 0, 7, 8, 7, 8, true, "its own cell"},
        {0, 0, 7, 11, 7, 12, true, "side 1: the row before the halfway row"},
        {0, 0, 7, 11, 7, 13, false, "side 1: the halfway row"},
        {1, 0, 7, 14, 7, 13, true, "side 0: the halfway row"},
        {1, 0, 7, 14, 7, 12, false, "side 0: the row before it"},
        {0, 2, 0, 5, 255, 5, false, "column 0 minus one wraps"},
        {0, 2, 14, 5, 15, 5, false, "a column past the last"},
        {0, 2, 6, 25, 6, 26, false, "a row past the last"},
    };
    for (const SCase& c : cases) {
        Place(c.team, c.number, c.fromX, c.fromY);
        EXPECT_EQ(CStateMatchEngagementKickoffreturn::IsReturnCellAllowed(Character(c.team, c.number),
                                                                         static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y)),
                  c.allowed)
            << c.why;
    }
    // A cell held by another character is refused.
    Place(0, 0, 7, 8);
    Place(0, 1, 8, 8);
    EXPECT_FALSE(CStateMatchEngagementKickoffreturn::IsReturnCellAllowed(Character(0, 0), 8, 8));
}

TEST_F(KickoffFlowTest, ReturnerIsTheNearestCandidateFirstOfEquals) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {{.skills = {{KR::SKILL_KICK_OFF_RETURN, 1.0f}}},
                       {.skills = {{KR::SKILL_KICK_OFF_RETURN, 1.0f}}},
                       {.skills = {{KR::SKILL_KICK_OFF_RETURN, 1.0f}}}};
    BuildKickoff(options);
    Match().ChangeState(new CStateMatchEngagementKickoffreturn());
    auto* state = Sdk::DynamicCast<CStateMatchEngagementKickoffreturn>(Match().GetCurrentState());
    ASSERT_NE(state, nullptr);
    const KR::SPitchPoint landing = Cell(7, 6)->GetCentre();
    Match().SetKickoffLandingPoint(landing.x, landing.y);
    Place(0, 0, 5, 6);
    Place(0, 1, 9, 6);
    Place(0, 2, 7, 12);
    EXPECT_EQ(state->FindReturner(), Character(0, 0)) << "two at the same distance: the earlier in the list";
    // On the line of scrimmage a player does not return, however near.
    Place(0, 2, 7, 12);
    Match().SetKickoffLandingPoint(Cell(7, 11)->GetCentre().x, Cell(7, 11)->GetCentre().y);
    EXPECT_EQ(state->FindReturner(), Character(0, 0));
    // Nor in an opposing tackle zone.
    Cell(5, 6)->AddTackleZone(1);
    EXPECT_EQ(state->FindReturner(), Character(0, 1));
    // A landing point in the kicking half gives no return.
    Match().SetKickoffLandingPoint(Cell(7, 18)->GetCentre().x, Cell(7, 18)->GetCentre().y);
    EXPECT_FALSE(state->CanReturn());
}

TEST_F(KickoffFlowTest, TouchbackCommandForAnUnfitCharacterGivesTheBallToTheFirstStanding) {
    BuildKickoff();
    Ball().PlaceAtCell(Cell(7, 18));
    Match().ChangeState(new KR::CStateMatchEngagementTouchback());
    auto* touchback = Sdk::DynamicCast<KR::CStateMatchEngagementTouchback>(Match().GetCurrentState());
    ASSERT_NE(touchback, nullptr);
    EXPECT_EQ(KR::CStateMatchEngagementTouchback::GetTimeLeft(), 0);
    Character(0, 0)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    touchback->GiveBall(Character(1, 0));
    EXPECT_EQ(Ball().GetCarrier(), Character(0, 1)) << "a kicking player is refused";
    EXPECT_TRUE(MatchIs<KR::CStateMatchActionTT>());
}

// ---------------------------------------------------------------- forfeit

TEST(KickoffForfeit, TouchdownsByTurnsOrTimeLeft) {
    struct STurnCase {
        int32_t half, turnsPerHalf, counter, expected;
    };
    const STurnCase turns[] = {
        {0, 8, 2, 7}, {1, 8, 2, 3}, {0, 8, -1, 8}, {0, 8, 6, 5}, {0, 8, 7, 4}, {0, 8, 12, 4},
    };
    for (const STurnCase& c : turns)
        EXPECT_EQ(KR::CStateMatch::ComputeForfeitTouchdownsTT(c.half, static_cast<uint8_t>(c.turnsPerHalf), c.counter),
                  c.expected)
            << "half " << c.half << " counter " << c.counter;
    struct STimeCase {
        int32_t half, length, prolongation, elapsed, expected;
    };
    const STimeCase times[] = {
        {1, 90000, 0, 0, 2}, {0, 90000, 0, 0, 6}, {1, 60000, 0, 90000, 1}, {1, 240000, 60000, 0, 6},
    };
    for (const STimeCase& c : times)
        EXPECT_EQ(KR::CStateMatch::ComputeForfeitTouchdownsRT(c.half, c.length, c.prolongation, c.elapsed), c.expected)
            << "elapsed " << c.elapsed;
}

class KickoffForfeitTest : public KickoffFlowTest {
protected:
    KR::CStateMatch* FlowState() {
        Match().ChangeState(new KR::CStateMatch());
        return Sdk::DynamicCast<KR::CStateMatch>(Match().GetCurrentState());
    }
    void MoveTeamTo(int t, int32_t zone) {
        for (int n = 0; n < 3; ++n) Team(t).SetCharacterZone(Character(t, n), zone);
    }
};

TEST_F(KickoffForfeitTest, BothTeamsFieldingChangesNothing) {
    BuildKickoff();
    KR::CStateMatch* state = FlowState();
    ASSERT_NE(state, nullptr);
    KR::CStateMatch::SFieldCheck check;
    EXPECT_FALSE(state->CheckTeamsCanField(check));
    EXPECT_FALSE(check.bPlacementAbandoned);
    EXPECT_EQ(Team(0).GetScore(), 0);
    EXPECT_EQ(Team(1).GetScore(), 0);
}

TEST_F(KickoffForfeitTest, OutcomeByWhoCanStillField) {
    struct SCase {
        int32_t zone0, zone1;  // where each team's players are (-2: on the pitch)
        int32_t half, counter;
        uint8_t score0, score1;
        int32_t textId, endKind, counterAfter;
        const char* what;
    };
    constexpr int32_t kPitch = -2;
    const SCase cases[] = {
        {kPitch, KR::CActorTeam::ZONE_CASUALTY, 0, 2, 7, 0, 1130, 1, 2, "a forfeit in the first half at counter 2"},
        {KR::CActorTeam::ZONE_CASUALTY, kPitch, 1, 2, 0, 3, 1130, 1, 2, "the same in the second half"},
        {kPitch, KR::CActorTeam::ZONE_KNOCKED_OUT, 0, 2, 1, 0, 1131, 2, 4, "only knocked-out players: one touchdown, two turns"},
        {kPitch, KR::CActorTeam::ZONE_KNOCKED_OUT, 1, 6, 1, 0, 1131, 1, 8, "two turns end the second half"},
        {kPitch, KR::CActorTeam::ZONE_KNOCKED_OUT, 0, 6, 1, 0, 1131, 0, 8, "two turns end the first half"},
        {KR::CActorTeam::ZONE_KNOCKED_OUT, KR::CActorTeam::ZONE_CASUALTY, 0, 2, 0, 0, 1132, 2, 4, "nobody, some knocked out"},
        {KR::CActorTeam::ZONE_CASUALTY, KR::CActorTeam::ZONE_CASUALTY, 0, 2, 0, 0, 1129, 1, 2, "nobody at all"},
    };
    for (const SCase& c : cases) {
        BuildKickoff();
        Match().SetHalf(c.half);
        Match().SetTurnsPerHalf(8);
        Match().SetTurnCounter(c.counter);
        if (c.zone0 != kPitch) MoveTeamTo(0, c.zone0);
        if (c.zone1 != kPitch) MoveTeamTo(1, c.zone1);
        KR::CStateMatch* state = FlowState();
        ASSERT_NE(state, nullptr);
        KR::CStateMatch::SFieldCheck check;
        check.abNoMorePlayers[0] = check.abNoMorePlayers[1] = true;
        EXPECT_TRUE(state->CheckTeamsCanField(check)) << c.what;
        EXPECT_TRUE(check.bPlacementAbandoned) << c.what;
        EXPECT_FALSE(check.abNoMorePlayers[0] || check.abNoMorePlayers[1]) << c.what;
        EXPECT_EQ(Team(0).GetScore(), c.score0) << c.what;
        EXPECT_EQ(Team(1).GetScore(), c.score1) << c.what;
        EXPECT_EQ(check.iTextId, c.textId) << c.what;
        EXPECT_EQ(check.iEndKind, c.endKind) << c.what;
        EXPECT_EQ(Match().GetTurnCounter(), c.counterAfter) << c.what;
        DestroyWorld();
    }
}

TEST_F(KickoffForfeitTest, TurnoverAnnouncementNamesTheReason) {
    BuildKickoff();
    KR::CStateMatch* state = FlowState();
    ASSERT_NE(state, nullptr);
    Match().SetActiveTeam(&Team(0));
    bool announced = false;
    Match().SetTurnoverReason(3);
    const std::string withoutReason = state->AnnounceTurnover(&announced);
    EXPECT_TRUE(announced);
    Match().SetTurnoverReason(2);
    const std::string failedPickUp = state->AnnounceTurnover(nullptr);
    EXPECT_TRUE(Gui().GetGameLogLines().size() >= 2u);
    if (!withoutReason.empty() || !failedPickUp.empty()) EXPECT_NE(withoutReason, failedPickUp);
}

} // namespace
