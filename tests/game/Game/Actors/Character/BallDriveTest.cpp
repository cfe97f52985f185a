// A scripted drive of the home team, headless, played through the command
// layer and recorded by the replay manager as a match records it: the
// kick-off lands and bounces, a runner picks the ball up, passes it, the
// catcher hands it off and the last player walks it into the end zone. The
// record played back into a fresh world of the same seed gives the same
// match log and the same number of synchronised draws.
//
// The match flow around the actions (the kick-off's start, the turn-based
// selection that launches a planned action, the touchdown's check on an idle
// carrier) does not exist yet: the script stands in for it at the same
// frames in both runs; everything the coach decides goes through commands.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterKickoff.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterTouchDown.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Net/NetCommandManager.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"
#include "tests/game/Game/Actors/Character/CatchFixture.h"
#include "tests/support/UserDataSandbox.h"

namespace {

using KR::CActorCharacter;

// The ball's forcing hooks: a perfect launch, a caught ball, a picked-up
// ball, no interception. The bounces and hops still draw.
constexpr int kDriveHookPerfectLaunch = 35;
constexpr int kDriveHookCatchBall = 36;
constexpr int kDriveHookPickBall = 37;
constexpr int kDriveHookNoInterception = 50;
constexpr int32_t kDriveBounceText = 1339;
constexpr const char* kDriveReplayName = "Drive";

// What one run of the drive left behind.
struct SDriveRun {
    std::vector<std::string> log;
    uint64_t draws = 0;
    int kickX = -1;
    int kickY = -1;
    bool finished = false;
};

class BallDriveTest : public CatchTest::CCatchFixture, protected ::Test::CUserSavesSandbox {
protected:
    enum class EMode { Record, Playback };

    void SetUp() override {
        ASSERT_TRUE(MakeMainDatabase("INSERT INTO Calendar (ID) VALUES (0);INSERT INTO Rule_Listing (ID) VALUES (0);"));
        KR::CUserData::SServices services = Services();
        ASSERT_TRUE(StartSaves(services));
    }
    void TearDown() override {
        CloseReplay();
        CatchTest::CCatchFixture::TearDown();
        StopSaves();
    }
    void CloseReplay() {
        if (m_replay != nullptr) m_replay->Close();
        m_replay = nullptr;
    }

    // The world of the drive: the home team receives (side 1, scoring beyond
    // row 25), the away team kicks. The replay records, or plays back from
    // the menus as a replay is watched.
    void StartWorld(EMode mode) {
        MatchWorld::SWorldOptions options;
        options.uSeed = 2027;
        options.iReRolls = 0;
        options.rows[0] = {Row("Runner"), Row("Catcher"), Row("Finisher")};
        options.rows[1] = {Row("Kicker"), Row("Deep"), Row("Wing")};
        BuildCatchWorld(options);
        m_replay = Game().GetReplayManager();
        ASSERT_NE(m_replay, nullptr);
        m_replay->SetServices({m_saves, nullptr, &Net(), nullptr});
        if (mode == EMode::Playback) {
            ASSERT_TRUE(Game().PushState(KR::CreateStateGameMenus()));
            ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, kDriveReplayName));
        } else {
            ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, kDriveReplayName));
        }
        ASSERT_TRUE(Net().StartLockstep());
        if (mode == EMode::Playback) m_replay->ReadAll();
    }
    static MatchWorld::SCharacterRow Row(const char* name) {
        MatchWorld::SCharacterRow row;
        row.strName = name;
        return row;
    }

    // ---- the coach's orders, as commands
    // A walk cell by cell (path, command 25, the last cell with the move
    // order; then the move, command 24), straight then diagonal.
    void OrderWalk(CActorCharacter* character, const KR::CCell* to) {
        const KR::CCell* from = character->GetCell();
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        int x = from->GetX();
        int y = from->GetY();
        std::vector<KR::CCell*> path;
        while (x != to->GetX() || y != to->GetY()) {
            x += x < to->GetX() ? 1 : x > to->GetX() ? -1 : 0;
            y += y < to->GetY() ? 1 : y > to->GetY() ? -1 : 0;
            path.push_back(Cell(x, y));
        }
        ASSERT_FALSE(path.empty());
        for (size_t k = 0; k < path.size(); ++k) {
            const bool last = k + 1 == path.size();
            ASSERT_TRUE(Net().MakePathCell(character, path[k], static_cast<uint8_t>(k),
                                           last ? KR::NetCmdMoveTo : CActorCharacter::ORDER_NONE));
        }
        ASSERT_TRUE(Net().MakeMoveTo(character, path.back()));
    }
    // The ball carrier's throw mode (command 38; no maker: the record by hand,
    // none while a replay plays), then the pass at the cell (command 30).
    void OrderPass(CActorCharacter* thrower, const KR::CCell* target) {
        if (KR::CNetCommand* record = Net().MakeCommand(KR::NetCmdBallCarrierMode)) {
            record->SetByte(4, static_cast<uint8_t>(thrower->GetTeamIndex()));
            record->SetByte(5, thrower->GetNumber());
        }
        ASSERT_TRUE(Net().MakeActionOnCell(thrower, target, 0, 0));
    }
    // The hand-off: the action on the team-mate (command 26) and its path,
    // the team-mate's cell with the order (command 25).
    void OrderHandOff(CActorCharacter* giver, CActorCharacter* receiver) {
        ASSERT_TRUE(Net().MakeActionOnTarget(giver, receiver, static_cast<uint8_t>(KR::ACTION_HAND_OFF), nullptr, 0));
        ASSERT_TRUE(Net().MakePathCell(giver, receiver->GetCell(), 0, CActorCharacter::ORDER_ACTION_ON_TARGET));
    }

    template <class T>
    static bool Holds(const CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
        return false;
    }
    static bool IsIdle(const CActorCharacter* character) {
        return Sdk::IsKindOf<KR::CStateCharacterIdle>(character->GetCurrentState());
    }
    // The ball lies still on the pitch, nobody holding it.
    bool BallAtRest() {
        return Ball().GetCarrier() == nullptr && !Ball().IsLaunched() && !Ball().IsRebounding() &&
               Ball().GetCell() != nullptr && Ball().IsFlightLanded();
    }

    // The drive, the same script in both modes; the coach's commands are made
    // only while recording, and during the playback the makers refuse
    // quietly, so the computer side's answers come from the file too. Every
    // step is checked in both runs, so a playback that lost a command fails
    // at that step.
    void PlayDrive(EMode mode, SDriveRun& run) {
        StartWorld(mode);
        CActorCharacter* runner = Standing(0, 0, 7, 6);
        CActorCharacter* catcher = Standing(0, 1, 7, 17);
        CActorCharacter* finisher = Standing(0, 2, 7, 19);
        CActorCharacter* kicker = Standing(1, 0, 2, 14);
        Standing(1, 1, 0, 23);
        Standing(1, 2, 14, 3);
        for (CActorCharacter* character : {runner, catcher, finisher, kicker}) character->m_fTurnSpeed = 1000.0f;
        Match().SetActiveTeam(&Team(0));
        ForceHooks({{kDriveHookPerfectLaunch, 1},
                    {kDriveHookCatchBall, 1},
                    {kDriveHookPickBall, 1},
                    {kDriveHookNoInterception, 1}});
        Ball().GiveTo(kicker);
        RunFrame();

        // The kick-off (the match flow's start of it): the ball flies to (7, 9),
        // lands and bounces one cell.
        ASSERT_TRUE(kicker->PushStateTo<KR::CStateCharacterKickoffThrow>());
        auto* kick = Sdk::DynamicCast<KR::CStateCharacterKickoffThrow>(kicker->GetCurrentState());
        ASSERT_NE(kick, nullptr);
        const KR::SPitchPoint target = Cell(7, 9)->GetCentre();
        kick->SetKickGeometry(Cell(2, 14), target.x, target.y, false);
        ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterKickoffThrow>(kicker) && BallAtRest(); }, 200))
            << "the kick lands and the ball comes to rest";
        EXPECT_GE(std::count_if(Gui().GetMatchLog().begin(), Gui().GetMatchLog().end(),
                                [](const KR::SMatchLogEntry& entry) { return entry.iTextId == kDriveBounceText; }),
                  1)
            << "the landing bounced";
        const KR::CCell* ballCell = Ball().GetCell();
        ASSERT_NE(ballCell, nullptr);
        run.kickX = ballCell->GetX();
        run.kickY = ballCell->GetY();

        // The pick-up: the runner walks onto the ball.
        if (mode == EMode::Record) OrderWalk(runner, ballCell);
        ASSERT_TRUE(RunUntil([&] { return Ball().GetCarrier() == runner && IsIdle(runner); }, 300))
            << "the runner picks the ball up";

        // The pass to the catcher.
        if (mode == EMode::Record) OrderPass(runner, catcher->GetCell());
        ASSERT_TRUE(RunUntil(
            [&] { return Ball().GetCarrier() == catcher && !Holds<KR::CStateCharacterLaunchBall>(runner) && IsIdle(catcher); },
            400))
            << "the catcher holds the pass";
        EXPECT_TRUE(Match().IsPassUsed());
        EXPECT_EQ(runner->GetStatistic(CActorCharacter::STAT_INFLICTED_PASSES), 1);
        EXPECT_EQ(catcher->GetStatistic(CActorCharacter::STAT_INFLICTED_CATCHES), 1);

        // The hand-off to the finisher; the selection of the planned action is
        // the match flow's (it launches the order once its path is complete).
        if (mode == EMode::Record) OrderHandOff(catcher, finisher);
        ASSERT_TRUE(RunUntil(
            [&] {
                return catcher->GetPathOrderType() == CActorCharacter::ORDER_ACTION_ON_TARGET &&
                       catcher->GetPlannedPath().size() == 1;
            },
            40))
            << "the hand-off's commands run";
        ASSERT_TRUE(catcher->ExecutePathOrder());
        ASSERT_TRUE(RunUntil(
            [&] { return Ball().GetCarrier() == finisher && !Holds<KR::CStateCharacterHandOff>(catcher) && IsIdle(finisher); },
            300))
            << "the finisher holds the ball";
        EXPECT_TRUE(Match().IsHandOffUsed());

        // The touchdown: the finisher walks into the end zone; the match flow
        // sees the idle carrier there and the scorer celebrates.
        if (mode == EMode::Record) OrderWalk(finisher, Cell(7, 25));
        ASSERT_TRUE(RunUntil([&] { return finisher->GetCell() == Cell(7, 25) && IsIdle(finisher); }, 400))
            << "the finisher reaches the end zone";
        EXPECT_EQ(Ball().GetCarrier(), finisher);
        ASSERT_TRUE(Ball().IsTouchdown());
        ASSERT_TRUE(finisher->PushStateTo<KR::CStateCharacterTouchDown>());
        RunFrames(5);
        EXPECT_EQ(finisher->GetStatistic(CActorCharacter::STAT_INFLICTED_TOUCHDOWNS), 1);
        EXPECT_TRUE(Team(0).GetTurnovers().empty()) << "no step of the drive cost the turn";
        for (int hold = 0; hold < 6; ++hold) EXPECT_EQ(Ball().GetHoldCount(hold), 0) << "hold counter " << hold;

        run.log = MatchLogDigest();
        run.draws = DrawCount();
        run.finished = true;
        CloseReplay();
        DestroyWorld();
    }

    // The command types the replay file holds, read as any SQLite database.
    std::multiset<int> RecordedTypes() {
        std::multiset<int> types;
        std::string path;
        if (!m_saves->GetSaveFileName(KR::CReplayManager::kSaveSlot, kDriveReplayName, path)) return types;
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return types;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT iType FROM Replay_NetCommands", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) types.insert(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return types;
    }

    KR::CReplayManager* m_replay = nullptr;
};

TEST_F(BallDriveTest, ARecordedDrivePlaysBackToTheSameLogAndDraws) {
    SDriveRun recorded;
    PlayDrive(EMode::Record, recorded);
    ASSERT_TRUE(recorded.finished);
    EXPECT_GE(recorded.draws, 1u) << "the kick's bounce at least";

    // The coach's orders are in the file: walks, the throw mode and the pass,
    // the hand-off; the opposing side's answer to the pass block too.
    const std::multiset<int> types = RecordedTypes();
    for (const int type : {KR::NetCmdPathCell, KR::NetCmdMoveTo, KR::NetCmdBallCarrierMode, KR::NetCmdActionOnCell,
                           KR::NetCmdActionOnTarget})
        EXPECT_GE(types.count(type), 1u) << "command " << type;
    EXPECT_EQ(types.count(KR::NetCmdMoveTo), 2u) << "the pick-up walk and the walk to the end zone";
    EXPECT_EQ(types.count(KR::NetCmdPassBlockEnd), 1u) << "the computer side ends its pass block";

    SDriveRun played;
    PlayDrive(EMode::Playback, played);
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(played.kickX, recorded.kickX);
    EXPECT_EQ(played.kickY, recorded.kickY);
    EXPECT_EQ(played.log, recorded.log);
    EXPECT_EQ(played.draws, recorded.draws);
}

} // namespace
