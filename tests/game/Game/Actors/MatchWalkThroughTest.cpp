// The characters' whole road, headless, through local-mode commands: two
// teams built from rows walk, dodge out of tackle zones, fall, stand up, are
// healed and leave the pitch; a seed and its commands give the same match log
// and the same draws again; agility-3 dodges to a free cell succeed about
// half the time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;

// The log texts of the rolls: a roll, the injury roll.
constexpr int32_t kLogRoll = 2;
constexpr int32_t kRollText = 49;
constexpr int32_t kInjuryText = 53;

class MatchWalkThroughTest : public MatchWorld::CMatchWorldFixture {
protected:
    // Two teams of three from their rows, the lockstep running.
    void Build(uint32_t seed = 4242) {
        MatchWorld::SWorldOptions options;
        options.uSeed = seed;
        options.rows[0] = {{"Grimm", 1, 6, 3, 3, 8, {}}, {"Brakk", 1, 6, 3, 3, 8, {}}, {"Orla", 1, 6, 3, 3, 8, {}}};
        options.rows[1] = {{"Vask", 1, 6, 3, 3, 8, {}}, {"Tor", 1, 6, 3, 3, 8, {}}, {"Ilse", 1, 6, 3, 3, 8, {}}};
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }
    // The character stands idle on (x, y).
    CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        CActorCharacter* character = Character(t, n);
        character->GetStatus()->SetStatus(KR::STATUS_OK);
        character->ChangeStateIdle();
        return character;
    }
    // The coach's order as the lockstep commands: the planned path cell by
    // cell along the column (command 25, the last cell with the move order),
    // then the move to the last cell (command 24).
    void OrderMove(CActorCharacter* character, int x, int y) {
        const KR::CCell* from = character->GetCell();
        ASSERT_NE(from, nullptr);
        int row = from->GetY();
        const int step = y > row ? 1 : -1;
        uint8_t index = 0;
        for (row += step; row != y + step; row += step, ++index) {
            const bool last = row == y;
            ASSERT_TRUE(Net().MakePathCell(character, Cell(x, row), index,
                                           last ? KR::NetCmdMoveTo : KR::CActorCharacter::ORDER_NONE));
        }
        ASSERT_TRUE(Net().MakeMoveTo(character, Cell(x, y)));
    }
    template <class T>
    static bool Is(const CActorCharacter* character) {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
    bool IsIdleAt(const CActorCharacter* character, int x, int y) {
        return Is<KR::CStateCharacterIdle>(character) && character->GetCell() == Cell(x, y);
    }
    // Rolls logged for the character (kind 2), by text.
    size_t RollsOf(const CActorCharacter* character, int32_t textId) {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog()) {
            if (entry.iKind != kLogRoll || entry.iTextId != textId) continue;
            for (const auto& [key, value] : entry.args)
                if (key == "CHARA" && value == character->GetCharacteristics().m_strName) ++count;
        }
        return count;
    }
};

// One drive of the home team: a walk out of a tackle zone with its dodge, a
// fall, the stand-up, an injury healed by the apothecary and a knock-out that
// leaves the pitch.
TEST_F(MatchWalkThroughTest, TwoTeamsWalkDodgeFallStandUpAreHealedAndLeaveThePitch) {
    Build();
    CActorCharacter* walker = Stand(0, 0, 7, 10);
    CActorCharacter* faller = Stand(0, 1, 3, 10);
    CActorCharacter* hurt = Stand(0, 2, 11, 10);
    Stand(1, 0, 7, 11);
    CActorCharacter* tackler = Stand(1, 1, 3, 11);
    Stand(1, 2, 11, 11);
    RunFrame();
    EXPECT_EQ(Cell(7, 9)->GetTackleZones(1), 0);
    EXPECT_EQ(Cell(7, 10)->GetTackleZones(1), 1) << "the marker's tackle zone";

    // The walk: leaving the marker's zone asks for a dodge, which is forced.
    ForceHooks({{38, 1}}); // ForcingDodge
    OrderMove(walker, 7, 7);
    ASSERT_TRUE(RunUntil([&] { return IsIdleAt(walker, 7, 7); }, 400)) << "the walker arrives";
    EXPECT_EQ(RollsOf(walker, kRollText), 1u) << "one dodge, leaving the marker";
    ASSERT_FALSE(Gui().GetMatchLog().empty());
    const KR::SMatchLogEntry& dodge = Gui().GetMatchLog().back();
    EXPECT_EQ(dodge.iTextId, kRollText);
    EXPECT_EQ(dodge.iResult, 1) << "a success";
    EXPECT_EQ(dodge.GetArg("REQUIREDRESULT"), "4") << "agility 3 into a free cell";
    EXPECT_EQ(walker->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(Cell(7, 10)->GetOccupant(), nullptr);

    // The fall: a failed dodge, the armour holds, the faller lies knocked down
    // and the turn is over.
    ForceHooks({{13, 1}, {41, 1}}); // ForcingDodgeFail, ForcingArmorKnockDown
    OrderMove(faller, 3, 7);
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterKnockedDownTT>(faller); }, 400)) << "the faller is down";
    EXPECT_EQ(faller->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(Match().GetTurnoverTeam(), 0) << "a fall ends the turn";
    EXPECT_EQ(tackler->GetStatistic(CActorCharacter::STAT_INFLICTED_TACKLES), 1);
    EXPECT_EQ(faller->GetStatistic(CActorCharacter::STAT_SUSTAINED_TACKLES), 1);

    // The stand-up on the team's next turn.
    ClearHooks();
    Match().SetTurnNumber(3);
    Match().SetTurnoverTeam(-1);
    auto* standing = new KR::CStateCharacterStandingUp();
    ASSERT_TRUE(faller->PushState(standing));
    ASSERT_TRUE(RunUntil([&] { return !faller->HoldsState(standing); }, 400));
    EXPECT_EQ(faller->GetStatus()->GetStatus(), KR::STATUS_OK) << "within its allowance: no roll";
    EXPECT_EQ(faller->GetSquaresMoved(), 3);

    // The injury: armour broken, a casualty; the computer calls its apothecary
    // and the character leaves the pitch (healed: to the reserves; else to the
    // casualty box).
    ForceHooks({{13, 1}, {42, 1}, {45, 1}}); // dodge fails, armour breaks, casualty
    OrderMove(hurt, 11, 7);
    ASSERT_TRUE(RunUntil([&] { return hurt->GetZone() != KR::CActorTeam::ZONE_PITCH; }, 800)) << "off the pitch";
    ClearHooks();
    EXPECT_EQ(Team(0).GetApothecaries(), 0) << "the apothecary was called";
    EXPECT_TRUE(hurt->GetZone() == KR::CActorTeam::ZONE_CASUALTY || hurt->GetZone() == KR::CActorTeam::ZONE_RESERVES);
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIsOutOfField>(hurt); }, 200)) << "out of the field";
    EXPECT_EQ(hurt->GetCell(), nullptr);
    EXPECT_GE(RollsOf(hurt, kInjuryText), 1u);

    // The knock-out: the walker, marked again, goes to the knocked-out box.
    Stand(1, 0, 7, 6);
    ForceHooks({{13, 1}, {42, 1}, {44, 1}}); // dodge fails, armour breaks, knocked out
    Match().SetTurnNumber(5);
    OrderMove(walker, 7, 9);
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIsOutOfField>(walker); }, 800)) << "out of the field";
    EXPECT_EQ(walker->GetZone(), KR::CActorTeam::ZONE_KNOCKED_OUT);
    EXPECT_EQ(walker->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_OUT);
    EXPECT_EQ(walker->GetStatistic(CActorCharacter::STAT_SUSTAINED_KO), 1);
    EXPECT_EQ(Cell(7, 8)->GetTackleZones(0), 0) << "no tackle zone left behind";
}

// The same seed and the same commands give the same match log and the same
// number of draws; another seed another log.
TEST_F(MatchWalkThroughTest, ASeedAndItsCommandsReproduceTheLogAndTheDraws) {
    auto play = [&](uint32_t seed, std::vector<std::string>& digest, uint64_t& draws) {
        Build(seed);
        Stand(0, 0, 7, 10);
        Stand(0, 1, 3, 10);
        Stand(0, 2, 11, 10);
        Stand(1, 0, 7, 11);
        Stand(1, 1, 3, 11);
        Stand(1, 2, 11, 11);
        RunFrame();
        const std::pair<int, int> orders[] = {{7, 7}, {3, 8}, {11, 7}};
        for (int n = 0; n < 3; ++n) {
            OrderMove(Character(0, n), orders[n].first, orders[n].second);
            RunFrames(60);
            Match().SetTurnoverTeam(-1);
        }
        RunFrames(100);
        digest = MatchLogDigest();
        draws = DrawCount();
        DestroyWorld();
    };
    std::vector<std::string> first, second, other;
    uint64_t firstDraws = 0, secondDraws = 0, otherDraws = 0;
    play(2024, first, firstDraws);
    play(2024, second, secondDraws);
    play(7, other, otherDraws);
    ASSERT_GE(first.size(), 3u) << "three dodges at least";
    EXPECT_GT(firstDraws, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstDraws, secondDraws);
    EXPECT_NE(first, other) << "another seed, other dice";
}

// 6000 agility-3 dodges out of a tackle zone into a cell no opponent
// touches: 4+, about half succeed.
TEST_F(MatchWalkThroughTest, AgilityThreeDodgesToAFreeCellSucceedAboutHalf) {
    Build(99);
    CActorCharacter* mover = Stand(0, 0, 6, 9);
    Stand(1, 0, 6, 10);
    RunFrame();
    ForceHooks({{41, 1}}); // a fall never breaks the armour: the mover stays
    const int runs = 6000;
    int dodged = 0;
    for (int i = 0; i < runs; ++i) {
        Stand(0, 0, 6, 9);
        Match().SetTurnoverTeam(-1);
        mover->SetSquaresMoved(0);
        const size_t rolls = RollsOf(mover, kRollText);
        OrderMove(mover, 6, 8);
        ASSERT_TRUE(RunUntil([&] { return RollsOf(mover, kRollText) > rolls; }, 50)) << "run " << i;
        ASSERT_TRUE(RunUntil(
            [&] { return IsIdleAt(mover, 6, 8) || mover->GetStatus()->GetStatus() == KR::STATUS_KNOCKED_DOWN; }, 50))
            << "run " << i;
        const bool standing = mover->GetStatus()->GetStatus() == KR::STATUS_OK;
        dodged += standing ? 1 : 0;
        if (i < 50) {
            // The roll's entry tells the same: result 1 success, 2 failure.
            for (auto it = Gui().GetMatchLog().rbegin(); it != Gui().GetMatchLog().rend(); ++it) {
                if (it->iTextId != kRollText) continue;
                EXPECT_EQ(it->iResult, standing ? 1 : 2) << "run " << i;
                break;
            }
        }
        Place(0, 0, 6, 9);
    }
    EXPECT_NEAR(dodged, runs / 2, 180);
}

} // namespace
