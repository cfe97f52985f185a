// The lockstep turn pipeline in local mode: making, storing, looping back,
// receiving, executing, and the lockstep switch.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetEvent.h"
#include "tests/game/Net/NetTestMatch.h"

namespace {

using KR::CNetCommand;
using KR::CNetCommandManager;

class TurnPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_net.SetGameLog(m_log.Get());
        m_net.SetLocalTurnDuration(100);
        ASSERT_TRUE(m_net.InitLocal(nullptr));
        m_net.SetNetDebugLevel(KR::NET_DEBUG_CMDS);
    }
    void TearDown() override { m_net.Release(); }

    // Steps the clock (100 ms steps) until the current turn reaches `turn`.
    void RunToTurn(uint32_t turn) {
        for (int steps = 0; m_net.GetCurrentTurn() < turn; ++steps) {
            ASSERT_LT(steps, 10000) << "the turn clock must advance";
            bool mayStep = false;
            ASSERT_TRUE(m_net.UpdateTurnClock(100, mayStep));
        }
    }

    NetTest::CMemoryLog m_log;
    NetTest::CTestMatch m_match;
    CNetCommandManager m_net;
};

TEST_F(TurnPipelineTest, ACommandMadeAtTurnNRunsAtNPlusTwoInMakingOrder) {
    m_net.ChangeSync(true, 2);
    RunToTurn(5);
    KR::CActorCharacter* mover = m_match.Character(0, 1);
    KR::CActorCharacter* target = m_match.Character(1, 2);
    KR::CCell* a = m_match.m_pMatch->GetCell(6, 7);
    KR::CCell* b = m_match.m_pMatch->GetCell(6, 8);
    KR::CCell* c = m_match.m_pMatch->GetCell(7, 9);
    // A turn-based move: the order, then its path cells.
    ASSERT_TRUE(m_net.MakeActionOnTarget(mover, target, 10, nullptr, 0));
    ASSERT_TRUE(m_net.MakePathCell(mover, a, 0, KR::NetCmdPathCell));
    ASSERT_TRUE(m_net.MakePathCell(mover, b, 1, KR::NetCmdPathCell));
    ASSERT_TRUE(m_net.MakePathCell(mover, c, 2, KR::NetCmdActionOnTarget));
    EXPECT_EQ(m_log.Count("Net(T 0005:02): Cmd.Make(0026)"), 1u);
    EXPECT_EQ(m_log.Count("Cmd.Make(0025)"), 3u);

    RunToTurn(6);
    EXPECT_EQ(mover->GetOrderCount(), 0) << "not before turn 7 (5 + offset 2)";
    RunToTurn(7);
    EXPECT_EQ(m_log.Count("Net(T 0006:02): Cmd.Recv(0026)"), 1u) << "executed while turn 7 is processed";
    ASSERT_EQ(mover->GetOrderCount(), 4);
    EXPECT_EQ(mover->GetLastOrderType(), KR::NetCmdPathCell);
    EXPECT_EQ(mover->GetPlannedPath(), (std::vector<KR::CCell*>{a, b, c}));
    EXPECT_EQ(mover->GetPendingTarget(), target) << "turn-based: the order that ends the path";
    EXPECT_EQ(m_net.GetOldestStoredTurn(), 6u) << "stored turns up to N - 1 are released";
}

TEST_F(TurnPipelineTest, LocalModeBindsNoPortAndLoopsCommandsBack) {
    const NetTest::CHeldPort port(16962);

    CNetCommandManager local;
    local.SetLocalTurnDuration(50);
    ASSERT_TRUE(local.InitLocal(nullptr));
    EXPECT_FALSE(local.IsAvailable()) << "no transport in local mode";
    EXPECT_EQ(local.GetLocalPort(), 0);
    EXPECT_TRUE(local.IsLocalMode());
    EXPECT_TRUE(local.GetSessionFlag());
    EXPECT_TRUE(local.HasPools());
    EXPECT_EQ(local.GetTurnDuration(), 50u);
    EXPECT_EQ(local.GetTurnExecutionOffset(), 2u);
    EXPECT_EQ(local.GetResendDuration(), 1000u);
    EXPECT_EQ(local.GetSessionNumber(), -1);
    EXPECT_EQ(local.GetFreeBatchCount(), 64u);

    ASSERT_TRUE(local.MakePause(1)) << "the first command needs no socket";
    local.ChangeSync(true, 2);
    ASSERT_TRUE(local.MakePause(1));
    for (int steps = 0; local.GetCurrentTurn() < 3; ++steps) {
        ASSERT_LT(steps, 100);
        bool mayStep = false;
        local.UpdateTurnClock(50, mayStep);
    }
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgMatchPause"), 1u) << "the command made before the switch is dropped";

    // A message for one other player has nowhere to go; one for all comes back.
    const uint8_t text[4] = {'N', 'M', 'S', 'G'};
    EXPECT_FALSE(local.Send(text, sizeof(text), Sdk::SNetPlayerId(1, 2)));
    local.Release();
    EXPECT_EQ(local.GetLocalPlayerId(), Sdk::kNetPlayerAll);
    if (!port.IsHeldHere()) GTEST_LOG_(INFO) << "port 16962 was already held elsewhere";
}

TEST_F(TurnPipelineTest, TurnsComeEverySecondStepAndHoldTheSimulationUntilTheOffset) {
    m_net.ChangeSync(true, 2);
    int stepsWithTurn = 0;
    for (int step = 1; step <= 10; ++step) {
        const uint32_t before = m_net.GetCurrentTurn();
        bool mayStep = false;
        m_net.UpdateTurnClock(100, mayStep);
        EXPECT_TRUE(mayStep);
        if (m_net.GetCurrentTurn() != before) ++stepsWithTurn;
        EXPECT_EQ(m_net.IsHoldingSimulation(), m_net.GetCurrentTurn() <= 2);
    }
    EXPECT_EQ(stepsWithTurn, 5) << "the accumulator must exceed the turn duration";
    EXPECT_EQ(m_net.GetCommandLatency(), 300);
}

TEST_F(TurnPipelineTest, BatchesAreSeventyTwoBytesPlusSixteenPerCommand) {
    m_net.ChangeSync(true, 2);
    RunToTurn(1);
    const size_t before = m_net.GetReceivedBatches().size();
    m_net.BackupPendingList(10);
    m_net.SendTurn(10);
    EXPECT_EQ(m_net.GetBatchMessage().GetBuffer().size(), 72u);
    m_net.MakePause(0);
    m_net.MakePause(1);
    m_net.MakeUseJumpUp(1);
    m_net.BackupPendingList(11);
    m_net.SendTurn(11);
    const std::vector<uint8_t>& wire = m_net.GetBatchMessage().GetBuffer();
    ASSERT_EQ(wire.size(), 120u);
    EXPECT_EQ(wire[0], 'H');
    EXPECT_EQ(wire[3], 'B');
    EXPECT_EQ(wire[4] | (wire[5] << 8), 666);
    EXPECT_EQ(wire[68], KR::NetCmdPause);
    EXPECT_EQ(wire[68 + 16 + 4], 1) << "records in making order";

    // Both batches came straight back; a re-send is stored once.
    const size_t stored = m_net.GetReceivedBatches().size();
    EXPECT_EQ(stored, before + 2);
    m_net.SendTurn(11);
    EXPECT_EQ(m_net.GetReceivedBatches().size(), stored);

    // Another session's batch, and a malformed one, are refused.
    std::vector<uint8_t> foreign = wire;
    foreign[20 + 8] = 7;
    EXPECT_FALSE(m_net.OnReceive(foreign.data(), static_cast<uint32_t>(foreign.size()), Sdk::kNetPlayerAll));
    std::vector<uint8_t> badType = wire;
    badType[16 + 48 + 4 + 16] = 105;
    badType[20 + 12] = 12; // another turn
    EXPECT_TRUE(m_net.OnReceive(badType.data(), static_cast<uint32_t>(badType.size()), Sdk::kNetPlayerAll));
    std::vector<uint8_t> farAhead = wire;
    farAhead[20 + 13] = 0x40; // turn 16384 + 11
    EXPECT_TRUE(m_net.OnReceive(farAhead.data(), static_cast<uint32_t>(farAhead.size()), Sdk::kNetPlayerAll));
    EXPECT_EQ(m_net.GetReceivedBatches().size(), stored);
    EXPECT_GE(m_log.Count("malformed"), 1u);
}

TEST_F(TurnPipelineTest, PeerMessagesComeBackAsEventsInLocalMode) {
    EXPECT_TRUE(m_net.SendChat("hello"));
    EXPECT_TRUE(m_net.SendChat(std::string(2000, 'x')));
    EXPECT_TRUE(m_net.SendPause(1, 1, 1));
    EXPECT_TRUE(m_net.SendPing());
    EXPECT_TRUE(m_net.SendSkip(0));
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventChat"), 2u);
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventPause"), 1u);
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventPongReceived"), 1u) << "this machine answers its own ping";
    const uint8_t shortMessage[3] = {'T', 'A', 'H'};
    EXPECT_FALSE(m_net.OnReceive(shortMessage, 3, Sdk::kNetPlayerAll));
    const uint8_t bareChat[4] = {'T', 'A', 'H', 'C'};
    EXPECT_TRUE(m_net.OnReceive(bareChat, 4, Sdk::kNetPlayerAll));
}

TEST_F(TurnPipelineTest, ChangeSyncRestartsOnlyFromOff) {
    m_net.ChangeSync(true, 2);
    RunToTurn(4);
    m_net.ChangeSync(true, 7);
    EXPECT_EQ(m_net.GetSessionNumber(), 2);
    EXPECT_EQ(m_net.GetPreviousSessionNumber(), 2);
    EXPECT_EQ(m_net.GetCurrentTurn(), 4u);
    EXPECT_GT(m_net.GetStoredTurnCount(), 0u);
    m_net.ChangeSync(false, -1);
    m_net.ChangeSync(true, 5);
    EXPECT_EQ(m_net.GetSessionNumber(), 5);
    EXPECT_EQ(m_net.GetPreviousSessionNumber(), -1);
    EXPECT_EQ(m_net.GetCurrentTurn(), 0u);
    EXPECT_EQ(m_net.GetStoredTurnCount(), 0u);
    EXPECT_TRUE(m_net.GetReceivedBatches().empty());

    // SendSync switches this machine through the loop-back and raises the event.
    EXPECT_TRUE(m_net.SendSync(false, 0));
    EXPECT_FALSE(m_net.IsLockstepRunning());
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventSync"), 1u);
}

TEST_F(TurnPipelineTest, ACommandThatStopsTheLockstepEndsItsTurn) {
    m_net.ChangeSync(true, 2);
    RunToTurn(3);
    m_match.m_pWatcher->m_onMessage = [this](const Sdk::CStateMsg& msg) {
        if (msg.GetType().GetName() == "CStateMsgMatchPause") m_net.ChangeSync(false, -1);
    };
    m_net.MakePause(1);
    m_net.MakeUseJumpUp(1);
    for (int steps = 0; steps < 20 && m_net.IsLockstepRunning(); ++steps) {
        bool mayStep = false;
        m_net.UpdateTurnClock(100, mayStep);
    }
    EXPECT_FALSE(m_net.IsLockstepRunning());
    EXPECT_EQ(m_net.GetCurrentTurn(), 0u);
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgCharacterUseJumpUp"), 0u) << "the rest of the turn is dropped";
    EXPECT_EQ(m_net.GetFreeBatchCount(), 64u) << "every batch is back in its pool";
}

TEST_F(TurnPipelineTest, AlteredChecksumsAreReportedThenTheGeneratorIsReseededWith123) {
    KR::CRandomMersenneTwister random(5, 0);
    m_net.SetSyncRandom(&random);
    m_net.ChangeSync(true, 2);
    RunToTurn(2); // the local batch of turn 3 is stored and back
    KR::CTurnBatchData distant;
    distant.uSenderLow = 3;
    distant.uSenderHigh = 0;
    distant.uTurn = 3;
    distant.iSession = 2;
    distant.checksums.aiValues = {1, 2, 3, 4, 5, 6, 7};
    m_net.AddReceivedBatch(distant);
    m_log.Clear();
    RunToTurn(3);
    EXPECT_EQ(m_log.Count("Net: Sync Failure. Turn(3). NA = Not available"), 1u);
    EXPECT_EQ(m_log.Count("Distant CRC - Rand:1 Ball:2 Pos:3 Status:4 Caracs:5 TCell:6 TChar:7"), 1u);
    EXPECT_EQ(m_log.Count("Local   CRC - Rand:"), 1u);
    EXPECT_EQ(m_log.Count("Team 0 (AiState=Null)"), 1u);
    EXPECT_EQ(m_log.Count("AI characters on field: "), 2u);
    EXPECT_EQ(m_log.Count("Tcell(NA, NA) Tchar(NA, NA) State(Null) AiState(Null)"), 6u);
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventNetworkSyncFailure"), 1u);
    KR::CRandomMersenneTwister fresh(123, 0);
    EXPECT_EQ(random.NextRaw(), fresh.NextRaw()) << "the next draw is the first of the seed 123";
}

TEST_F(TurnPipelineTest, ChecksumsWeighSlotsByTeamAndPlaceOnlyAboveDebugLevelZero) {
    m_net.SetNetDebugLevel(0);
    KR::CNetSyncChecksums quiet = m_net.ComputeSyncChecksums();
    EXPECT_EQ(quiet.Pos(), 666);
    EXPECT_EQ(quiet.TChar(), 666);
    m_net.SetNetDebugLevel(1);
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 3; ++c) {
            m_match.Character(t, c)->SetHasModel(c == 0);
            m_match.Character(t, c)->SetZone(0);
        }
    // Slot 0 of team 0 (weight 50) at (5, 5), slot 0 of team 1 (weight 100)
    // at (5, 15), the others without a model count as (66, 66).
    const int32_t expected = 666 + (5 + 50 * 5) + (5 + 100 * 15) + (66 + 100 * 66) + (66 + 150 * 66) +
                             (66 + 200 * 66) + (66 + 300 * 66);
    EXPECT_EQ(m_net.ComputeSyncChecksums().Pos(), expected);
    m_match.m_pBall->SetCell(m_match.m_pMatch->GetCell(3, 4));
    EXPECT_EQ(m_net.ComputeSyncChecksums().Ball(), 3 + 50 * 4);
}

} // namespace
