// The bomb on the shared match world (a bare bomb: flights without a model):
// what it does differently from the ball, the match handing it out while it
// is in play, its explosion where a ball would bounce, be dropped or lie in
// the crowd, and the blast rolls of the characters around it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sdk/Common/StrFormat.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Bomb/ActorBomb.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

// The game's host with texts "T<id>", so that the log lines name them.
class CBombTextHost : public KR::CGameRulesHost {
public:
    using KR::CGameRulesHost::CGameRulesHost;
    bool GetText(int32_t id, std::string& out) const override {
        out = Sdk::StrFormat("T%d", id);
        return true;
    }
};

class BombActorTest : public MatchWorld::CMatchWorldFixture {
protected:
    // The world, the texts host, and a bare bomb under the game actor that
    // the match holds (not yet in play).
    void BuildBombWorld() {
        BuildWorld();
        m_host = std::make_unique<CBombTextHost>(&Game());
        KR::SetMatchRulesHost(m_host.get());
        KR::CActorInit plain;
        m_pBomb = static_cast<KR::CActorBomb*>(Game().GetStore()->AddActor(new KR::CActorBomb(), &plain, &Game()));
        ASSERT_NE(m_pBomb, nullptr);
        Match().SetBomb(m_pBomb);
    }
    void TearDown() override {
        DestroyWorld();
        m_host.reset();
    }
    KR::CActorBomb& Bomb() { return *m_pBomb; }

    KR::CActorCharacter* Standing(int t, int n, int x, int y) {
        EXPECT_TRUE(World().StandIdle(t, n, x, y));
        KR::CActorCharacter* character = Character(t, n);
        character->GetStatus()->SetStatus(KR::STATUS_OK);
        return character;
    }
    // The character's machine holds a state of that class somewhere.
    template <class T>
    static bool Holds(const KR::CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth) {
            if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
        }
        return false;
    }
    // Headless, the knock-down and its armour roll settle at once: the
    // character is no longer standing.
    static bool KnockedDown(const KR::CActorCharacter* character) {
        return character->GetStatus()->GetStatus() != KR::STATUS_OK;
    }
    // The blast rolls' lines (the armour rolls that follow share the text).
    std::vector<KR::SMatchLogEntry> BlastLines() {
        std::vector<KR::SMatchLogEntry> out;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog()) {
            if (entry.iTextId == KR::CActorBomb::kTextBlastLine && entry.GetArg("ACTION") == "T102921") {
                out.push_back(entry);
            }
        }
        return out;
    }
    // The turnovers the explosion itself caused (reason 5) in a team; the
    // falls it causes bring their own (the knock-down's) on top.
    size_t BombTurnovers(int t) {
        size_t count = 0;
        for (const KR::CActorTeam::STurnover& turnover : Team(t).GetTurnovers()) {
            if (turnover.iReason == KR::CActorBomb::kTurnoverReason) ++count;
        }
        return count;
    }
    // Draws of the match generator until its next d6 is the face.
    void SetNextDie(int face) {
        for (int i = 0; i < 1000; ++i) {
            const Sdk::CRandomState state = Random().GetState();
            if (static_cast<int>(Random().NextInt() % 6) + 1 == face) {
                Random().SetState(state);
                return;
            }
        }
        FAIL() << "no draw gives " << face;
    }

    std::unique_ptr<CBombTextHost> m_host;
    KR::CActorBomb* m_pBomb = nullptr;
};

// GetBall(false) hands out the bomb only while one is in play; GetBall(true)
// is always the ball; an explosion gives the ball back.
TEST_F(BombActorTest, TheMatchHandsOutTheBombOnlyWhileItIsInPlay) {
    BuildBombWorld();
    EXPECT_EQ(Match().GetBomb(), &Bomb());
    EXPECT_EQ(Match().GetBall(false), &Ball()) << "a bomb that is not in play stays out of sight";
    Match().SetBombInPlay(true);
    EXPECT_EQ(Match().GetBall(false), &Bomb());
    EXPECT_EQ(Match().GetBall(true), &Ball());
    Bomb().Explode(nullptr);
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_EQ(Match().GetBall(false), &Ball());

    Match().SetBombInPlay(true);
    Match().SetBomb(nullptr);
    EXPECT_EQ(Match().GetBall(false), &Ball()) << "no bomb actor: the ball, never null";
}

// What the bomb does differently from the ball.
TEST_F(BombActorTest, TheBombsOwnAnswers) {
    BuildBombWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    KR::CActorCharacter* mate = Standing(0, 1, 7, 14);

    EXPECT_TRUE(Bomb().IsBomb());
    EXPECT_EQ(Bomb().AsBomb(), &Bomb());
    EXPECT_FALSE(Ball().IsBomb());
    EXPECT_EQ(Bomb().GetType().GetName(), "CActorBomb");
    EXPECT_TRUE(Bomb().GetType().IsKindOf(KR::CActorBall::GetClassDesc()));
    EXPECT_EQ(KR::CActorBombInit::GetClassDesc().GetName(), "CActorBombInit");
    KR::CActorBombInit record;
    EXPECT_TRUE(record.IsKindOf(KR::CActorBallInit::GetClassDesc()));

    EXPECT_EQ(Bomb().GetEffectNumber(1), 6);
    EXPECT_EQ(Bomb().GetEffectNumber(2), 7);
    EXPECT_EQ(Ball().GetEffectNumber(1), 1);

    Bomb().SetThrower(thrower);
    Bomb().SetThrower(nullptr);
    EXPECT_EQ(Bomb().GetThrower(), thrower) << "null is ignored";
    Bomb().CheckThrowTurnover();
    EXPECT_TRUE(Team(0).GetTurnovers().empty()) << "a bomb nobody holds costs no turn";
    EXPECT_EQ(Bomb().GetThrower(), thrower);

    Bomb().SetCarrier(thrower);
    Bomb().SetCarrier(nullptr);
    Bomb().SetCarrier(mate);
    EXPECT_EQ(thrower->GetStatistic(KR::CActorBall::kStatMetersPassing), 0) << "no passing metres for a bomb";
}

// Init: the ball's, then live from the start (bits 0 and 1 set, bit 2 clear).
TEST_F(BombActorTest, TheBombIsLiveFromItsInit) {
    BuildBombWorld();
    EXPECT_EQ(Bomb().GetFlags(), KR::CActorBall::kFlagLive | KR::CActorBall::kFlagInit);
    EXPECT_TRUE(Bomb().IsLive());
}

// Thrown to an empty cell: it goes off on landing there, the characters
// around it roll (4+ goes down), nobody's turn is lost, the thrower is
// cleared, the bomb hides and rests, and the ball is handed out again.
TEST_F(BombActorTest, ABombThrownToAnEmptyCellExplodesThereOnLanding) {
    BuildBombWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    KR::CActorCharacter* near1 = Standing(1, 0, 6, 16);
    KR::CActorCharacter* near2 = Standing(1, 1, 8, 17);
    KR::CActorCharacter* far = Standing(0, 1, 7, 19);
    Match().SetBombInPlay(true);
    Bomb().GiveTo(thrower);
    Bomb().SetThrower(thrower);
    ASSERT_TRUE(Bomb().LaunchToCell(Cell(7, 16), 3.0f));
    EXPECT_TRUE(Bomb().IsLaunched());
    ASSERT_TRUE(RunUntil([&] { return Bomb().IsIdle(); }, 200, 50));
    EXPECT_EQ(Bomb().GetCell(), Cell(7, 16)) << "no bounce";
    EXPECT_FALSE(Bomb().IsVisible());
    EXPECT_EQ(Bomb().GetThrower(), nullptr);
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_EQ(Match().GetBall(false), &Ball());
    EXPECT_EQ(BombTurnovers(0) + BombTurnovers(1), 0u) << "nobody on the cell";

    const std::vector<KR::SMatchLogEntry> lines = BlastLines();
    ASSERT_EQ(lines.size(), 2u) << "one roll per occupied neighbour";
    for (const KR::CActorCharacter* rolled : {near1, near2}) {
        const std::string number = Sdk::StrFormat("%02u", static_cast<unsigned>(rolled->GetNumber()));
        int found = 0;
        for (const KR::SMatchLogEntry& line : lines) {
            if (line.GetArg("IDCHARA") != number) continue;
            ++found;
            const int roll = std::stoi(line.GetArg("DICERESULT"));
            EXPECT_EQ(KnockedDown(rolled), roll >= 4) << roll;
        }
        EXPECT_EQ(found, 1) << number;
    }
    EXPECT_FALSE(KnockedDown(far));
    EXPECT_FALSE(KnockedDown(thrower));
}

// A neighbour's roll: 1, 2, 3 leave him standing (text 102240), 4, 5, 6
// knock him down (text 102239); every line names the whole roll.
TEST_F(BombActorTest, NeighbourRollsOfFourOrMoreKnockDown) {
    for (int face = 1; face <= 6; ++face) {
        BuildBombWorld();
        KR::CActorCharacter* neighbour = Standing(1, 2, 8, 13);
        Match().SetBombInPlay(true);
        Bomb().PlaceAtCell(Cell(7, 12));
        SetNextDie(face);
        Bomb().Explode(Cell(7, 12));
        const std::vector<KR::SMatchLogEntry> lines = BlastLines();
        ASSERT_EQ(lines.size(), 1u) << face;
        const KR::SMatchLogEntry& line = lines[0];
        EXPECT_EQ(line.iKind, 2);
        EXPECT_EQ(line.GetArg("TEAM"), Team(1).GetDisplayName());
        EXPECT_EQ(line.GetArg("ACTION"), "T102921");
        EXPECT_EQ(line.GetArg("REQUIREDRESULT"), "4");
        EXPECT_EQ(line.GetArg("DICERESULT"), std::to_string(face));
        EXPECT_EQ(line.GetArg("CHARA"), neighbour->GetName());
        EXPECT_EQ(line.GetArg("IDCHARA"), Sdk::StrFormat("%02u", static_cast<unsigned>(neighbour->GetNumber())));
        EXPECT_EQ(line.GetArg("DETAIL"), "");
        EXPECT_EQ(line.GetArg("SUCCESS"), face >= 4 ? "T102239" : "T102240") << face;
        EXPECT_EQ(KnockedDown(neighbour), face >= 4) << face;
        EXPECT_EQ(BombTurnovers(1), 0u) << "a neighbour is no occupant";
        DestroyWorld();
    }
}

// The character on the cell: marked, knocked down, and his team loses its
// turn (reason 5). Holding a bomb ready to throw, his wait is replaced, not
// stacked under the knock-down.
TEST_F(BombActorTest, TheOccupantFallsAndHisWaitToThrowIsReplaced) {
    for (bool waiting : {false, true}) {
        BuildBombWorld();
        KR::CActorCharacter* occupant = Standing(0, 2, 7, 12);
        if (waiting) {
            ASSERT_TRUE(occupant->ChangeStateWaitLaunchBomb());
        }
        Match().SetBombInPlay(true);
        Bomb().PlaceAtCell(Cell(7, 12));
        Bomb().Explode(Cell(7, 12));
        EXPECT_TRUE(occupant->IsBallHandlingSpent()) << waiting;
        EXPECT_TRUE(KnockedDown(occupant)) << waiting;
        EXPECT_FALSE(Holds<KR::CStateCharacterWaitLaunchBomb>(occupant)) << waiting;
        ASSERT_EQ(BombTurnovers(0), 1u) << waiting;
        EXPECT_EQ(Team(0).GetTurnovers().back().iReason, 5) << "after the fall's own";
        EXPECT_EQ(Team(0).GetTurnovers().back().pCharacter, occupant);
        EXPECT_TRUE(BlastLines().empty()) << "the occupant rolls no blast die";
        DestroyWorld();
    }
}

// The carrier lets go: the bomb goes off at once on his cell, and rests
// there with no carrier.
TEST_F(BombActorTest, ADroppedBombExplodesAtOnceOnItsCarrier) {
    BuildBombWorld();
    KR::CActorCharacter* carrier = Standing(0, 0, 7, 12);
    Match().SetBombInPlay(true);
    Bomb().GiveTo(carrier);
    ASSERT_TRUE(Bomb().IsCarried());
    Bomb().Drop(false);
    EXPECT_TRUE(Bomb().IsIdle());
    EXPECT_EQ(Bomb().GetCarrier(), nullptr);
    EXPECT_EQ(Bomb().GetCell(), Cell(7, 12));
    EXPECT_TRUE(KnockedDown(carrier));
    EXPECT_EQ(BombTurnovers(0), 1u);
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_FALSE(Bomb().IsVisible());
    EXPECT_TRUE(Bomb().GetThrowable()->IsLanded()) << "stopped where it was";
}

// A bomb dropped where it has no cell still goes off (at its position):
// otherwise it would stay in play, and handed out for the ball, for ever.
TEST_F(BombActorTest, ABombDroppedWithoutACellStillLeavesPlay) {
    BuildBombWorld();
    Standing(0, 0, 7, 12);
    Match().SetBombInPlay(true);
    Bomb().PlaceAt2D(0.0f, 40.0f); // behind the end zone, off the grid
    Bomb().SetCell(nullptr);
    Bomb().Drop(false);
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_EQ(Match().GetBall(false), &Ball());
    EXPECT_FALSE(Bomb().IsVisible());
    EXPECT_TRUE(Bomb().IsIdle());
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
}

// In the crowd it waits 2000 ms, then goes off where it is: nobody on the
// pitch falls, nobody loses a turn, and it is not thrown back.
TEST_F(BombActorTest, ABombInTheCrowdExplodesAfterTwoSecondsWhereItIs) {
    BuildBombWorld();
    KR::CActorCharacter* edge = Standing(0, 0, 0, 12);
    Match().SetBombInPlay(true);
    Bomb().PlaceAtCell(Cell(0, 12));
    Bomb().SetPosition2D(-16.0f, Cell(0, 12)->GetCentre().y);
    Bomb().ChangeToOutField();
    ASSERT_TRUE(Bomb().IsOutField());
    RunFrames(20, 100);
    EXPECT_TRUE(Bomb().IsOutField()) << "2000 ms are not yet past";
    EXPECT_TRUE(Match().IsBombInPlay());
    RunFrame(100);
    EXPECT_TRUE(Bomb().IsIdle());
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_FALSE(Bomb().IsVisible());
    EXPECT_FALSE(KnockedDown(edge));
    EXPECT_TRUE(BlastLines().empty());
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(Bomb().IsFlightLanded()) << "no throw-in";
}

// An idle bomb on a character's cell does nothing by itself (the ball
// would bounce off a fallen occupant).
TEST_F(BombActorTest, AnIdleBombOnAFallenCharacterStaysPut) {
    BuildBombWorld();
    KR::CActorCharacter* occupant = Standing(0, 0, 7, 12);
    occupant->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    Bomb().PlaceAtCell(Cell(7, 12));
    RunFrames(5, 50);
    EXPECT_TRUE(Bomb().IsIdle());
    EXPECT_TRUE(BlastLines().empty());
}

} // namespace
