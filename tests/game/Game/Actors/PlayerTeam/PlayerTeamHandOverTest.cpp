// The hand-overs of the match flow to the player teams: the class each side
// kind gets, and the deferred hand-over that waits for an empty stack.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Game/Actors/PlayerTeam/StatePlayerTeamTurn.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorPlayerTeam;

struct SHandOverCase {
    CActorPlayerTeam::EHandOver handOver;
    uint32_t flags;
    const char* expected;
};

constexpr uint32_t kTT = CActorPlayerTeam::FLAG_TURN_BASED;
constexpr uint32_t kRT = CActorPlayerTeam::FLAG_REAL_TIME;
constexpr uint32_t kHuman = CActorPlayerTeam::FLAG_HUMAN;
constexpr uint32_t kAI = CActorPlayerTeam::FLAG_COMPUTER;
constexpr uint32_t kNet = CActorPlayerTeam::FLAG_NETWORK;
constexpr uint32_t kReplay = CActorPlayerTeam::FLAG_REPLAY;

TEST(PlayerTeamHandOver, EachSideKindGetsItsClass) {
    const SHandOverCase cases[] = {
        {CActorPlayerTeam::HANDOVER_SELECT, kTT | kHuman, "CStatePlayerTeamSelectHumanTT"},
        {CActorPlayerTeam::HANDOVER_SELECT, kRT | kHuman, "CStatePlayerTeamSelect"},
        {CActorPlayerTeam::HANDOVER_SELECT, kTT | kAI, "CStatePlayerTeamSelectAITT"},
        {CActorPlayerTeam::HANDOVER_SELECT, kRT | kAI, "CStatePlayerTeamSelect"},
        {CActorPlayerTeam::HANDOVER_SELECT, kTT | kNet, "CStatePlayerTeamSelect"},
        {CActorPlayerTeam::HANDOVER_ACTION, kTT | kHuman, "CStatePlayerTeamActionHumanTT"},
        {CActorPlayerTeam::HANDOVER_ACTION, kTT | kAI, "CStatePlayerTeamActionAITT"},
        {CActorPlayerTeam::HANDOVER_ACTION, kRT | kAI, "CStatePlayerTeamAction"},
        {CActorPlayerTeam::HANDOVER_ACTION, kTT | kReplay, "CStatePlayerTeamAction"},
        {CActorPlayerTeam::HANDOVER_GAMEPLAY, kRT | kHuman, "CStatePlayerTeamGameplayHumanRT"},
        {CActorPlayerTeam::HANDOVER_GAMEPLAY, kTT | kHuman, "CStatePlayerTeamGameplay"},
        {CActorPlayerTeam::HANDOVER_GAMEPLAY, kRT | kAI, "CStatePlayerTeamGameplayAIRT"},
        {CActorPlayerTeam::HANDOVER_GAMEPLAY, kRT | kNet, "CStatePlayerTeamGameplay"},
        {CActorPlayerTeam::HANDOVER_WAITING, kTT | kHuman, "CStatePlayerTeamWaitingHuman"},
        {CActorPlayerTeam::HANDOVER_WAITING, kRT | kAI, "CStatePlayerTeamWaitingAI"},
        {CActorPlayerTeam::HANDOVER_CHANGE_WAITING, kTT | kReplay, "CStatePlayerTeamWaiting"},
        {CActorPlayerTeam::HANDOVER_DISCONNECTED, kTT | kHuman, "CStatePlayerTeamDisconnectedHuman"},
        {CActorPlayerTeam::HANDOVER_DISCONNECTED, kTT | kNet, "CStatePlayerTeamDisconnected"},
        {CActorPlayerTeam::HANDOVER_NET_SYNC_FAILURE, kRT | kAI, "CStatePlayerTeamNetSyncFailureAI"},
        {CActorPlayerTeam::HANDOVER_NET_SYNC_FAILURE, kTT | kReplay, "CStatePlayerTeamNetSyncFailure"},
    };
    for (const SHandOverCase& c : cases) {
        const Sdk::StateFactory factory = CActorPlayerTeam::SelectHandOverFactory(c.handOver, c.flags);
        ASSERT_NE(factory, nullptr) << c.expected;
        std::unique_ptr<Sdk::CState> state(factory());
        ASSERT_NE(state, nullptr) << c.expected;
        EXPECT_EQ(state->GetName(), c.expected) << "hand-over " << c.handOver << " flags " << c.flags;
    }
    // Without a mode bit nothing is handed over.
    EXPECT_EQ(CActorPlayerTeam::SelectHandOverFactory(CActorPlayerTeam::HANDOVER_SELECT, kHuman), nullptr);
    EXPECT_EQ(CActorPlayerTeam::SelectHandOverFactory(CActorPlayerTeam::HANDOVER_COUNT, kTT | kHuman), nullptr);
}

class PlayerTeamHandOverWorld : public MatchWorld::CMatchWorldFixture {};

TEST_F(PlayerTeamHandOverWorld, DeferredSelectionWaitsUntilTheStackIsEmpty) {
    MatchWorld::SWorldOptions options;
    options.bActionPhase = false;
    BuildWorld(options);
    Net().StartLockstep();
    CActorPlayerTeam* player = Team(1).GetPlayerTeam();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->PostChangeToWaiting());
    ASSERT_TRUE(player->PostEnterSelect(true));
    World().RunFrames(5);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamWaitingAI>(player->GetCurrentState()));
    ASSERT_TRUE(player->PopState());
    World().RunFrames(3);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamSelectAITT>(player->GetCurrentState()));
    EXPECT_EQ(player->GetStateCount(), 1u);
}

} // namespace
