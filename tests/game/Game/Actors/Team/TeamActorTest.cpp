// The team actor: short names, zone lists, re-rolls, designations, bribes,
// the turnover rule and the intro line-up, on the headless match world.

#include <gtest/gtest.h>

#include <string>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RulesVersion.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

TEST(TeamShortName, TakesTheLongestWord) {
    struct Case {
        const char* raw;
        const char* expected;
    };
    const Case cases[] = {
        {"The Reavers", "REA"},          // longest word first
        {"A B", "AB"},                   // no word of three: the packed name
        {"%ab%", "%AB"},                 // '%' is no punctuation (Init makes it '?')
        {"", ""},
        {" .-_ ", ""},                   // nothing but punctuation
        {"  Grim   (Ironjaws)  ", "IRO"}, // spaces collapsed, brackets removed
        {"x9 dogs", "DOG"},
    };
    for (const Case& c : cases) EXPECT_EQ(KR::CActorTeam::MakeShortName(c.raw), c.expected) << c.raw;
}

class TeamActorTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(TeamActorTest, ZoneListsFollowTheCharacters) {
    BuildWorld();
    KR::CActorTeam& team = Team(0);
    KR::CActorCharacter* a = Character(0, 0);
    KR::CActorCharacter* b = Character(0, 1);
    team.RemoveCharacterFromZone(a, KR::ZONE_RESERVE, true);
    team.RemoveCharacterFromZone(b, KR::ZONE_RESERVE, true);
    ASSERT_EQ(team.GetZoneList(KR::ZONE_RESERVE).size(), 3u);
    Place(0, 0, 7, 10);  // the world sets the zone without the team
    EXPECT_EQ(team.GetZoneList(KR::ZONE_FIELD), std::vector<KR::CActorCharacter*>{a});
    EXPECT_EQ(team.GetZoneList(KR::ZONE_RESERVE).size(), 2u) << "in one list only";

    team.RemoveCharacterFromZone(a, KR::ZONE_KNOCKED_OUT, true);
    EXPECT_EQ(a->GetCell(), nullptr) << "leaving the field frees the cell";
    EXPECT_EQ(Cell(7, 10)->GetOccupant(), nullptr);
    EXPECT_EQ(team.GetZoneList(KR::ZONE_KNOCKED_OUT), std::vector<KR::CActorCharacter*>{a});
    EXPECT_TRUE(team.GetZoneList(KR::ZONE_FIELD).empty());

    team.RemoveCharacterFromZone(a, KR::ZONE_NONE, false);
    for (int zone = 0; zone < KR::ZONE_COUNT; ++zone)
        for (const KR::CActorCharacter* c : team.GetZoneList(zone)) EXPECT_NE(c, a);
    EXPECT_TRUE(team.GetZoneList(-1).empty());
    EXPECT_TRUE(team.GetZoneList(6).empty());
    EXPECT_EQ(team.GetNextZoneSpot(-1), nullptr);
}

TEST_F(TeamActorTest, ReRollsAndTheirMarks) {
    BuildWorld();
    KR::CActorTeam& team = Team(0);
    team.SetTeamRerolls(3);
    Character(0, 0)->SetReRollMarked(true);
    ASSERT_EQ(team.CountRerollMarkedCharacters(), 1);
    team.ResetRerolls();
    EXPECT_EQ(team.GetRerollsLeft(), 3);
    EXPECT_EQ(team.CountRerollMarkedCharacters(), 0) << "a new half clears the marks";
    team.UseReroll();
    team.AddRerolls(2);
    EXPECT_EQ(team.GetRerollsLeft(), 4);
    team.SetRerolls(1);
    EXPECT_TRUE(team.UseReRoll());
    EXPECT_FALSE(team.UseReRoll()) << "none left: nothing spent";
    EXPECT_EQ(team.GetRerollsLeft(), 0);
}

TEST_F(TeamActorTest, DesignationsRespectTeamsAndCoolDowns) {
    BuildWorld();
    KR::CActorTeam& team = Team(0);
    KR::CActorCharacter* mine = Character(0, 0);
    KR::CActorCharacter* theirs = Character(1, 0);
    team.SetCoolDown(1, 5000);
    EXPECT_FALSE(team.DesignateCharacter(theirs, 3, 1)) << "another team's character";
    EXPECT_TRUE(team.ToggleDesignationSlot3(mine));
    EXPECT_EQ(team.GetDesignation(3), mine);
    EXPECT_EQ(team.GetCoolDownTimer(1), 5000);
    EXPECT_FALSE(team.ToggleDesignationSlot3(mine)) << "the cool-down still runs";
    EXPECT_EQ(team.GetDesignation(3), mine);
    team.SetCoolDownTimer(1, 0);
    EXPECT_TRUE(team.ToggleDesignationSlot3(mine)) << "a toggle off";
    EXPECT_EQ(team.GetDesignation(3), nullptr);
    EXPECT_FALSE(team.ToggleDesignation(nullptr, 3, 1));
    EXPECT_TRUE(team.DesignateCharacter(nullptr, 3, 1));

    team.UseBlitz(mine);
    EXPECT_TRUE(team.IsBlitzDeclared());
    EXPECT_FALSE(team.CanBlitz());
    team.SetBlitzerBlocked(true);
    team.ClearDesignations();
    EXPECT_TRUE(team.CanBlitz());
    EXPECT_FALSE(team.HasBlitzerBlocked());
    ForceHooks({{59, 1}});  // DisableBlitzLimit
    team.UseBlitz(mine);
    team.SetBlitzerBlocked(true);
    EXPECT_TRUE(team.CanBlitz());
    EXPECT_FALSE(team.HasBlitzerBlocked());
}

TEST_F(TeamActorTest, TheTurnBasedBlitzerIsTheActiveTeamsOnly) {
    BuildWorld();
    Place(0, 0, 7, 10);
    Place(1, 0, 7, 15);
    ASSERT_EQ(Match().GetActiveTeam(), &Team(0));
    EXPECT_FALSE(Team(1).SetBlitzerTT(Character(1, 0), true)) << "not the active team";
    EXPECT_TRUE(Team(0).SetBlitzerTT(Character(0, 0), true));
    EXPECT_EQ(Team(0).GetLeaderCharacter(), Character(0, 0));
    EXPECT_TRUE(Team(0).ToggleBlitzer(Character(0, 0))) << "the same character cancels";
    EXPECT_EQ(Team(0).GetLeaderCharacter(), nullptr);
}

TEST_F(TeamActorTest, OneTurnoverPerTurnAndOnlyInPlay) {
    BuildWorld();
    ASSERT_TRUE(Match().IsInAction());
    Place(0, 0, 7, 10);
    const size_t before = Gui().CountMatchLogEntries(-1, 48);
    EXPECT_FALSE(Team(1).CauseTurnOver(Cell(7, 10), 0)) << "not the active team";
    EXPECT_TRUE(Team(0).CauseTurnOver(Cell(7, 10), 2));
    EXPECT_FALSE(Team(0).CauseTurnOver(Cell(7, 10), 0)) << "a second one in the same turn";
    EXPECT_EQ(Match().GetTurnoverReason(), 2);
    EXPECT_EQ(Gui().CountMatchLogEntries(-1, 48), before + 1);

    Match().SetTurnoverReason(-1);
    Match().SetTurnoverGuard(true);
    EXPECT_FALSE(Team(0).CauseTurnOver(Cell(7, 10), 0)) << "the guard holds it off";
    Match().SetTurnoverGuard(false);
    Match().PopState();
    ASSERT_FALSE(Match().IsInAction());
    EXPECT_FALSE(Team(0).CauseTurnOver(Cell(7, 10), 0)) << "no play, no turnover";
    EXPECT_EQ(Match().GetTurnoverReason(), -1);
}

TEST_F(TeamActorTest, BribesSpendOneAndRollUnderNewerRules) {
    BuildWorld();
    KR::CActorTeam& team = Team(0);
    team.SetBriberies(2);
    const Sdk::CVersion kept = KR::GetRulesVersion();
    KR::SetRulesVersion(Sdk::CVersion(1, 1, 3, 3));
    EXPECT_TRUE(team.UseBribe(Character(0, 0))) << "older rules: always";
    KR::SetRulesVersion(kept);
    const bool works = team.UseBribe(Character(0, 0));
    EXPECT_EQ(team.GetBribes(), 0);
    EXPECT_TRUE(team.UseBribe(nullptr)) << "no character: nothing to roll";
    const auto& log = Gui().GetMatchLog();
    ASSERT_GE(log.size(), 2u);
    const auto& last = log.back();
    EXPECT_EQ(last.iTextId, 557);
    bool hasDice = false;
    for (const auto& [key, value] : last.args)
        if (key == "DICE") {
            hasDice = true;
            EXPECT_EQ(works, std::stoi(value) >= 2);
        }
    EXPECT_TRUE(hasDice);
}

TEST_F(TeamActorTest, TheIntroLineSkipsTheCentreForAnEvenCount) {
    MatchWorld::SWorldOptions options;
    options.rows[0].resize(11);
    options.rows[1].resize(3);
    BuildWorld(options);
    KR::CActorTeam& team = Team(0);
    for (KR::CActorCharacter* c : team.GetCharacters()) c->SetHasModel(true);
    team.LineUpForIntro();
    // No leader (nobody has experience or value): the eleven make the line,
    // n = 10 is even, so column 7 stays free.
    const int expected[] = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    const int row = team.GetSide() == 1 ? 10 : 15;
    for (size_t i = 0; i < 11; ++i) {
        KR::CActorCharacter* c = team.GetCharacter(i);
        ASSERT_NE(c->GetCell(), nullptr) << i;
        EXPECT_EQ(c->GetCell()->GetX(), expected[i]) << i;
        EXPECT_EQ(c->GetCell()->GetY(), row) << i;
    }
}

} // namespace
