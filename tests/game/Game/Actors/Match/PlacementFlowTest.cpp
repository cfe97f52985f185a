#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamPlacement.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
using KR::CActorTeam;
using KR::CCell;

constexpr int kPlacementPlayers = 11;

class PlacementFlowTest : public MatchWorld::CMatchWorldFixture {
protected:
    // Two teams of eleven computer-played characters in their reserves;
    // team 0 (side 1) kicks, team 1 (side 0) receives.
    void Build(int players = kPlacementPlayers, uint32_t seed = 12345,
               std::vector<std::pair<int32_t, float>> firstSkills = {}) {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        options.uSeed = seed;
        for (auto& rows : options.rows) rows.resize(static_cast<size_t>(players));
        if (!firstSkills.empty()) options.rows[0][0].skills = firstSkills;
        BuildWorld(options);
        Net().StartLockstep();
        // The shipped rules: 120 s, eleven on the field, two per wide zone,
        // three on the line of scrimmage.
        Match().SetPlacementRules(120000, 11, 2, 3);
        Team(0).SetKickoffRole(CActorTeam::KICKOFF_ROLE_KICKING);
        Team(1).SetKickoffRole(CActorTeam::KICKOFF_ROLE_RECEIVING);
    }

    std::string CurrentState() {
        const Sdk::CState* state = Match().GetState(0);
        return state != nullptr ? state->GetName() : std::string("(none)");
    }

    bool RunUntilState(const std::string& name, int frames = 1500) {
        return RunUntil([&] { return CurrentState() == name; }, frames);
    }

    // Every character of the team on the field stands on its own cell.
    static std::vector<const CCell*> FieldCells(const CActorTeam& team) {
        std::vector<const CCell*> cells;
        for (const CActorCharacter* character : team.GetCharacters())
            if (character->GetZone() == CActorTeam::ZONE_PITCH && character->GetCell() != nullptr)
                cells.push_back(character->GetCell());
        return cells;
    }
};

// Two computer sides set up one after the other and the kick-off follows:
// each team fields eleven on its own half, three on the line of scrimmage,
// at most two per wide zone; the kicker's cell is the kick point and the
// ball waits there; the log tells each team's set-up.
TEST_F(PlacementFlowTest, TwoComputerSidesSetUpForTheKickOff) {
    Build();
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    ASSERT_TRUE(RunUntilState("CStateMatchEngagement")) << CurrentState();

    const KR::SPitchGeometry pitch = KR::SPitchGeometry::Get();
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const CActorTeam& team = Team(t);
        const std::vector<const CCell*> cells = FieldCells(team);
        EXPECT_EQ(cells.size(), 11u);
        EXPECT_EQ(std::set<const CCell*>(cells.begin(), cells.end()).size(), cells.size()) << "one player per cell";
        int line = 0, left = 0, right = 0;
        for (const CCell* cell : cells) {
            EXPECT_TRUE(pitch.IsInOwnHalf(cell->GetY(), team.GetSide()));
            EXPECT_TRUE(pitch.IsOnPitch(cell->GetY()));
            line += cell->GetY() == pitch.GetLineOfScrimmageRow(team.GetSide()) && pitch.IsInCentre(cell->GetX());
            left += cell->GetX() < pitch.iWide;
            right += cell->GetX() >= pitch.iCountX - pitch.iWide;
        }
        EXPECT_GE(line, 3);
        EXPECT_LE(left, 2);
        EXPECT_LE(right, 2);
    }
    const CCell* kickPoint = Match().GetKickerCell();
    ASSERT_NE(kickPoint, nullptr);
    const CActorCharacter* kicker = CActorCharacter::OnCell(kickPoint);
    ASSERT_NE(kicker, nullptr);
    EXPECT_EQ(kicker->GetTeam(), &Team(0));
    EXPECT_EQ(Ball().GetCell(), kickPoint);
    EXPECT_EQ(Gui().CountMatchLogEntries(5, 40), 2u);
    // The receiving computer side stands in its default formation.
    const std::vector<CCell*> formation = KR::GetDefaultFormationCells(Team(1).GetSide(), kPlacementPlayers);
    const std::vector<const CCell*> received = FieldCells(Team(1));
    EXPECT_EQ(std::set<const CCell*>(formation.begin(), formation.end()),
              std::set<const CCell*>(received.begin(), received.end()));
}

// At the next kick-off every player goes back to the cell it held when the
// last set-up was over.
TEST_F(PlacementFlowTest, LaterKickOffReturnsToTheLastCells) {
    Build();
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    ASSERT_TRUE(RunUntilState("CStateMatchEngagement"));
    std::vector<const CCell*> before[2];
    for (int t = 0; t < 2; ++t)
        for (int n = 0; n < kPlacementPlayers; ++n) before[t].push_back(Character(t, n)->GetCell());
    // The last drive moved two players: one of each team into the other's half.
    Character(0, 0)->SetOccupiedCell(Cell(7, 20));
    Character(1, 0)->SetOccupiedCell(Cell(7, 5));

    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    ASSERT_TRUE(RunUntilState("CStateMatchEngagement"));
    for (int t = 0; t < 2; ++t)
        for (int n = 0; n < kPlacementPlayers; ++n) EXPECT_EQ(Character(t, n)->GetCell(), before[t][n]) << t << "/" << n;
}

// The placement scene hands over once 500 ms of Steps have run, not before.
TEST_F(PlacementFlowTest, PlacementSceneHandsOverAfterHalfASecond) {
    Build();
    Match().ChangeState(new KR::CStateMatchPlacementScene());
    RunFrame(200);
    RunFrame(200);
    EXPECT_EQ(Match().GetCommandCount(), 0u);
    RunFrame(200);
    EXPECT_EQ(Match().GetCommandCount(), 1u) << "the referee's check is queued";
    RunFrame(200);
    EXPECT_EQ(CurrentState(), "CStateMatchPrePlacementReferee");
}

// The placement time falls by each Step while below the limit, may end
// below 0 by less than a Step and then stays; hook 18 stops it, hook 66
// starts it at 0.
TEST_F(PlacementFlowTest, PlacementTimeLeft) {
    struct SCase {
        int iHook;
        bool bFalls;
        bool bStartsAtZero;
    };
    for (const SCase& c : {SCase{-1, true, false}, SCase{18, false, false}, SCase{66, true, true}}) {
        SCOPED_TRACE(c.iHook);
        Build();
        if (c.iHook >= 0) ForceHooks({{c.iHook, 1}});
        Team(0).SetPlayerKind(3); // a replay side: it waits, nobody ends the set-up
        Match().ChangeState(new KR::CStateMatchPlacementKicker());
        auto* placement = Sdk::DynamicCast<KR::CStateMatchPlacement>(Match().GetState(0));
        ASSERT_NE(placement, nullptr);
        const int32_t limit = Match().GetPlacementTimeout();
        ASSERT_GT(limit, 0);
        EXPECT_EQ(placement->GetTimeLeft(), c.bStartsAtZero ? 0 : limit);
        RunFrame(300);
        if (c.bFalls && !c.bStartsAtZero) EXPECT_EQ(placement->GetTimeLeft(), limit - 300);
        else EXPECT_EQ(placement->GetTimeLeft(), c.bStartsAtZero ? 0 : limit);
        const int frames = limit / 300 + 3;
        RunFrames(frames, 300);
        if (c.bFalls && !c.bStartsAtZero) {
            EXPECT_LE(placement->GetTimeLeft(), 0);
            EXPECT_GT(placement->GetTimeLeft(), -300);
            const int32_t after = placement->GetTimeLeft();
            RunFrame(300);
            EXPECT_EQ(placement->GetTimeLeft(), after);
        }
        DestroyWorld();
    }
}

// A set-up with too few on the line of scrimmage gets the missing players
// moved to the free centre cells of that row, columns first, last, last - 1.
TEST_F(PlacementFlowTest, LineOfScrimmageIsCompleted) {
    Build();
    Team(0).SetPlayerKind(3); // the test makes the side's commands
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    RunFrames(3);
    const KR::SPitchGeometry pitch = KR::SPitchGeometry::Get();
    const int line = pitch.GetLineOfScrimmageRow(Team(0).GetSide());
    // Two on the line at the first and the last centre columns, nine behind.
    Net().MakePlaceCharacter(Character(0, 0), Cell(pitch.iWide, line));
    Net().MakePlaceCharacter(Character(0, 1), Cell(pitch.iWide + pitch.iCentre - 1, line));
    for (int n = 2; n < kPlacementPlayers; ++n) Net().MakePlaceCharacter(Character(0, n), Cell(2 + n, line - 3));
    Net().MakePlacementEnd();
    ASSERT_TRUE(RunUntilState("CStateMatchPlacementReceiver", 400)) << CurrentState();

    std::vector<int> columns;
    for (const CCell* cell : FieldCells(Team(0)))
        if (cell->GetY() == line) columns.push_back(cell->GetX());
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{pitch.iWide, pitch.iWide + pitch.iCentre - 2, pitch.iWide + pitch.iCentre - 1}));
}

// The reserves that fill the field never share a cell, with one another or
// with the players already there, whatever the draws.
TEST_F(PlacementFlowTest, ReservesFillFreeCellsOnly) {
    for (const uint32_t seed : {1u, 7u, 12345u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        Build(kPlacementPlayers, seed);
        Team(0).SetPlayerKind(3);
        Match().ChangeState(new KR::CStateMatchPlacementKicker());
        RunFrames(3);
        // One player on the line, the others left on the bench.
        Net().MakePlaceCharacter(Character(0, 0), Cell(7, KR::SPitchGeometry::Get().GetLineOfScrimmageRow(1)));
        Net().MakePlacementEnd();
        ASSERT_TRUE(RunUntilState("CStateMatchPlacementReceiver", 400)) << CurrentState();
        const std::vector<const CCell*> cells = FieldCells(Team(0));
        EXPECT_EQ(cells.size(), 11u);
        EXPECT_EQ(std::set<const CCell*>(cells.begin(), cells.end()).size(), cells.size());
        for (const CCell* cell : cells) EXPECT_TRUE(KR::SPitchGeometry::Get().IsOnPitch(cell->GetY()));
        for (int n = 0; n < kPlacementPlayers; ++n) {
            const CCell* cell = Character(0, n)->GetCell();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(CActorCharacter::OnCell(cell), Character(0, n));
        }
        DestroyWorld();
    }
}

// What happens once both teams have confirmed that one of them cannot field
// a player, by the end kind: only half time and the end of the match stop
// play; a half that goes on starts a new drive.
TEST_F(PlacementFlowTest, NoMorePlayersByEndKind) {
    struct SCase {
        int32_t iKind;
        const char* szState;
    };
    for (const SCase& c : {SCase{-1, "CStateMatchPlacementKicker"}, SCase{0, "CStateMatchHalfend"},
                           SCase{1, "CStateMatchEnd"}, SCase{2, "CStateMatchPrePlacementReferee"}}) {
        SCOPED_TRACE(c.iKind);
        Build();
        Team(0).SetPlayerKind(3);
        auto* kicker = new KR::CStateMatchPlacementKicker();
        Match().ChangeState(kicker);
        kicker->SetEndKind(c.iKind);
        Match().HandleMessage(KR::CStateMsgValidateNoMorePlayerMsg(0), false);
        EXPECT_EQ(Match().GetCommandCount(), 0u) << "one team is not enough";
        Match().HandleMessage(KR::CStateMsgValidateNoMorePlayerMsg(1), false);
        RunFrame();
        bool found = false;
        for (size_t depth = 0; depth < Match().GetStateCount(); ++depth)
            found = found || Match().GetState(static_cast<int>(depth))->GetName() == c.szState;
        EXPECT_TRUE(found) << CurrentState();
        DestroyWorld();
    }
}

// The kicker: a player with Kick behind the line in the centre beats a
// nearer one; without one, the player nearest the kicking spot.
TEST_F(PlacementFlowTest, ChoosesTheKicker) {
    Build(kPlacementPlayers, 12345, {{KR::SKILL_KICK, 0.0f}});
    Team(0).SetPlayerKind(3);
    auto* kicker = new KR::CStateMatchPlacementKicker();
    Match().ChangeState(kicker);
    RunFrames(2);
    for (int n = 0; n < 3; ++n) Team(0).SetCharacterZone(Character(0, n), CActorTeam::ZONE_PITCH);
    // The kicking spot of side 1 is (7, 6).
    World().Place(0, 1, 7, 6);
    World().Place(0, 2, 8, 7);
    World().Place(0, 0, 7, 2); // Kick, far away
    EXPECT_EQ(kicker->ChooseKicker(), Character(0, 0));
    Character(0, 0)->SetOccupiedCell(Cell(7, 12)); // on the line: not preferred
    Character(0, 0)->SetCell(Cell(7, 12));
    EXPECT_EQ(kicker->ChooseKicker(), Character(0, 1));
}

// A character without a remembered cell waits on its bench cell: one bench
// row behind the end zone, never a row of the pitch.
TEST_F(PlacementFlowTest, BenchCells) {
    Build(16);
    const KR::SPitchGeometry pitch = KR::SPitchGeometry::Get();
    struct SCase {
        int iTeam;
        int iNumber;
        int iX;
        int iY;
    };
    for (const SCase& c : {SCase{0, 0, 0, 0}, SCase{0, 14, 14, 0}, SCase{1, 3, 3, pitch.iCountY - 1}}) {
        bool bench = false;
        const CCell* cell = KR::GetCharacterPlacementCell(Character(c.iTeam, c.iNumber), &bench);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(bench);
        EXPECT_EQ(cell->GetX(), c.iX);
        EXPECT_EQ(cell->GetY(), c.iY);
    }
    // The sixteenth finds the bench row full: it waits off the grid.
    for (int n = 0; n < 15; ++n) World().Place(0, n, n, 0);
    EXPECT_EQ(KR::GetCharacterPlacementCell(Character(0, 15), nullptr), nullptr);
    // With a free bench cell it takes the first one.
    Character(0, 4)->SetOccupiedCell(nullptr);
    Character(0, 4)->SetCell(nullptr);
    EXPECT_EQ(KR::GetCharacterPlacementCell(Character(0, 15), nullptr), Cell(4, 0));
    // A remembered cell comes first.
    Match().SetRememberedPlacementCell(Character(0, 15), Cell(7, 9));
    bool bench = true;
    EXPECT_EQ(KR::GetCharacterPlacementCell(Character(0, 15), &bench), Cell(7, 9));
    EXPECT_FALSE(bench);
}

// Placement commands that name a character of the other side, a cell of the
// other half or no cell are dropped; a team-mate on the cell swaps places.
TEST_F(PlacementFlowTest, PlacementMovesAreChecked) {
    Build();
    Team(0).SetPlayerKind(3);
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    RunFrames(3);
    const Sdk::CStateMachine* side = Team(0).GetPlayerTeam();
    EXPECT_FALSE(KR::ApplyPlacementMove(side, Character(1, 0), Cell(7, 10)));
    EXPECT_FALSE(KR::ApplyPlacementMove(side, Character(0, 0), Cell(7, 20)));
    EXPECT_FALSE(KR::ApplyPlacementMove(side, Character(0, 0), nullptr));
    EXPECT_TRUE(KR::ApplyPlacementMove(side, Character(0, 0), Cell(7, 10)));
    CCell* old = Character(0, 1)->GetCell();
    EXPECT_TRUE(KR::ApplyPlacementMove(side, Character(0, 1), Cell(7, 10)));
    EXPECT_EQ(Character(0, 1)->GetCell(), Cell(7, 10));
    EXPECT_EQ(Character(0, 0)->GetCell(), old);
}

// A human side that lets the placement time run out ends its set-up there;
// the rules then complete it and the flow goes on.
TEST_F(PlacementFlowTest, HumanSideEndsWhenTheTimeRunsOut) {
    Build();
    Match().SetPlacementRules(2000, 11, 2, 3);
    Team(0).SetPlayerKind(0);
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    RunFrames(5);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamPlacementHuman>(Team(0).GetPlayerTeam()->GetState(0)));
    EXPECT_EQ(CurrentState(), "CStateMatchPlacementKicker") << "nobody ends a human's set-up early";
    ASSERT_TRUE(RunUntilState("CStateMatchPlacementReceiver", 200)) << CurrentState();
    EXPECT_EQ(FieldCells(Team(0)).size(), 11u);
}

// The wait reports a player still walking after every round: the tenth
// round moves on all the same.
TEST_F(PlacementFlowTest, TenthRoundMovesOn) {
    Build();
    Team(0).SetPlayerKind(3);
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    RunFrames(3);
    Net().MakePlacementEnd();
    int rounds = -1;
    const bool moved = RunUntil(
        [&] {
            if (auto* kicker = Sdk::DynamicCast<KR::CStateMatchPlacementKicker>(Match().GetState(0)))
                rounds = kicker->GetValidationRounds();
            if (CurrentState() == "CStateMatchPlacementWait")
                Character(0, 0)->SetDestinationCell(Cell(7, 3)); // still walking
            return CurrentState() == "CStateMatchPlacementReceiver";
        },
        3000);
    ASSERT_TRUE(moved) << CurrentState();
    EXPECT_EQ(rounds, 10);
}

// Settled: no state, idle or out of the field (also stunned, knocked down,
// teleporting); the strict test counts any state as unsettled.
TEST_F(PlacementFlowTest, SettledCharacters) {
    Build(2);
    EXPECT_TRUE(KR::AreAllCharactersSettled(false));
    EXPECT_TRUE(KR::AreAllCharactersSettled(true));
    ASSERT_TRUE(World().StandIdle(0, 0, 7, 10));
    EXPECT_TRUE(KR::AreAllCharactersSettled(false));
    EXPECT_FALSE(KR::AreAllCharactersSettled(true));
    ASSERT_TRUE(Character(1, 1)->ChangeStateIsOutOfField());
    EXPECT_TRUE(KR::AreAllCharactersSettled(false));
    ASSERT_TRUE(Character(0, 0)->PushStateWaitAction());
    EXPECT_FALSE(KR::AreAllCharactersSettled(false));
}

// The pause menu may offer saving and giving up during a placement, not at
// half time.
TEST_F(PlacementFlowTest, SaveOrGiveUpDuringPlacement) {
    Build();
    Team(0).SetPlayerKind(3);
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    EXPECT_TRUE(Match().CanSaveOrGiveUp());
    Match().ChangeState(new KR::CStateMatchHalfend());
    EXPECT_FALSE(Match().CanSaveOrGiveUp());
}

// A wait whose characters never settle hands over after the Step in which
// its time passes 30 s.
TEST_F(PlacementFlowTest, WaitGivesUpAfterThirtySeconds) {
    Build();
    Team(0).SetPlayerKind(3);
    Match().ChangeState(new KR::CStateMatchPlacementKicker());
    RunFrames(3);
    Net().MakePlacementEnd();
    ASSERT_TRUE(RunUntilState("CStateMatchPlacementWait", 100)) << CurrentState();
    ASSERT_TRUE(Character(1, 0)->PushStateWaitAction()); // never settles
    uint32_t elapsed = 0;
    const bool handed = RunUntil(
        [&] {
            if (auto* wait = Sdk::DynamicCast<KR::CStateMatchPlacementWait>(Match().GetState(0))) elapsed = wait->GetElapsed();
            return CurrentState() == "CStateMatchPlacementLoading";
        },
        400);
    ASSERT_TRUE(handed) << CurrentState();
    EXPECT_EQ(elapsed, 30100u);
}

} // namespace
