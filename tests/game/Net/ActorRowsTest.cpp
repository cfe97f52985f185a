// The execution rows and events that reach the GUI, lobby, leaderboards and
// net-manager actors (their least forms), with and without those actors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/GameCenter/ActorGameCenter.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/NetManager/ActorNetManager.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetEvent.h"
#include "tests/game/Net/NetTestMatch.h"

namespace {

using KR::CNetCommand;

// A state that keeps the class names of the messages its actor handles.
class CRecordingState : public Sdk::CState {
public:
    bool OnMessage(const Sdk::CStateMsg& msg) override {
        m_names.push_back(msg.GetType().GetName());
        return true;
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const std::string& m : m_names) n += m == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> m_names;
};

class CRecordingLobbyState : public KR::CStateGameCenterPlaying {
public:
    bool OnMessage(const Sdk::CStateMsg& msg) override {
        m_names.push_back(msg.GetType().GetName());
        return true;
    }
    std::vector<std::string> m_names;
};

class ActorRows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_net.InitLocal(nullptr)); }
    void TearDown() override { m_net.Release(); }

    bool Run(int32_t type, std::vector<uint8_t> bytes) {
        CNetCommand record(type);
        for (size_t i = 0; i < bytes.size(); ++i) record.SetByte(4 + i, bytes[i]);
        return m_net.ExecuteCommand(&record, 0);
    }
    template <class T>
    T* AddActor(KR::CActor* parent) {
        KR::CActorInit plain;
        auto* actor = static_cast<T*>(m_match.m_store.AddActor(new T(), &plain));
        parent->AddChild(actor);
        return actor;
    }

    NetTest::CTestMatch m_match;
    KR::CNetCommandManager m_net;
};

TEST_F(ActorRows, PreMatchRowsReachTheGuiActor) {
    // Without a GUI actor the rows are skipped.
    for (int32_t type = 70; type <= 82; ++type) EXPECT_TRUE(Run(type, {})) << type;

    auto* gui = AddActor<KR::CActorGui>(m_match.m_pGame);
    auto* child = AddActor<NetTest::CWatcherActor>(gui);
    auto* state = new CRecordingState();
    ASSERT_TRUE(gui->PushState(state));
    m_match.m_pGame->SetGuiActor(gui);
    for (int32_t type = 70; type <= 82; ++type) EXPECT_TRUE(Run(type, {1, 0, 0, 0, 2})) << type;
    // 77, 80 and 81 go to the whole tree (the GUI actor below the game
    // actor included); the others to the GUI actor, four of them with its
    // children.
    EXPECT_EQ(state->m_names.size(), 13u);
    EXPECT_EQ(state->Count("CStateMsgGuiPreMatchRaceChoice"), 1u);
    EXPECT_EQ(state->Count("CStateMsgPreMatchPettyCashTeamChoice"), 1u);
    EXPECT_EQ(child->Count("CStateMsgGuiPreMatchRaceChoice"), 1u) << "to the GUI and its children";
    EXPECT_EQ(child->Count("CStateMsgGuiPreMatchLaunchMatch"), 0u) << "to the GUI only";
}

TEST_F(ActorRows, PettyCashReachesTheNetManagerActorInANetworkMatch) {
    auto* actor = AddActor<KR::CActorNetManager>(m_match.m_pGame);
    auto* state = new CRecordingState();
    ASSERT_TRUE(actor->PushState(state));
    m_match.m_pGame->SetNetManagerActor(actor);
    const std::string petty = "CStateMsgPreMatchPettyCashTeamChoice";
    struct SCase {
        int32_t mode;
        size_t expected;
    };
    size_t total = 0;
    for (const SCase c : {SCase{0, 0}, SCase{1, 0}, SCase{2, 1}, SCase{3, 1}, SCase{4, 0}}) {
        actor->SetMode(c.mode);
        EXPECT_EQ(actor->IsInNetworkMatch(), c.expected == 1) << c.mode;
        EXPECT_TRUE(Run(KR::NetCmdPreMatchPettyCashTeamChoice, {1, 0, 0, 0, 5}));
        total += c.expected;
        EXPECT_EQ(state->Count(petty), total) << c.mode;
    }
}

TEST_F(ActorRows, TeamOwnersClearTheLeaderboardTextsOnceBothAreKnown) {
    // No leaderboards actor: the owner is still set.
    EXPECT_TRUE(Run(KR::NetCmdTeamOwner, {9, 0, 0, 0, 0}));
    EXPECT_EQ(m_match.m_apTeams[0]->GetOwnerId(), 9u);
    m_match.m_apTeams[0]->SetOwnerId(KR::CActorTeam::kNoOwner);

    auto* leaderboards = AddActor<KR::CActorLeaderboards>(m_match.m_pGame);
    m_match.m_pGame->SetLeaderboardsActor(leaderboards);
    leaderboards->SetTeamText(0, "Home");
    leaderboards->SetTeamText(1, "Away");
    EXPECT_TRUE(Run(KR::NetCmdTeamOwner, {9, 0, 0, 0, 0}));
    EXPECT_EQ(leaderboards->GetTeamText(0), "Home") << "the away team has no owner yet";
    EXPECT_TRUE(Run(KR::NetCmdTeamOwner, {12, 0, 0, 0, 1}));
    EXPECT_EQ(m_match.m_apTeams[1]->GetOwnerId(), 12u);
    EXPECT_EQ(leaderboards->GetTeamText(0), "");
    EXPECT_EQ(leaderboards->GetTeamText(1), "");
}

TEST_F(ActorRows, TheTossSeedGoesToTheMatchElseToThePlayingLobby) {
    auto* lobby = AddActor<KR::CActorGameCenter>(m_match.m_pGame);
    m_match.m_pGame->SetGameCenterActor(lobby);
    auto* playing = new KR::CStateGameCenterPlaying();
    ASSERT_TRUE(lobby->PushState(playing));
    EXPECT_TRUE(Run(KR::NetCmdRandomize, {0x78, 0x56, 0x34, 0x12}));
    ASSERT_TRUE(playing->HasSeed());
    EXPECT_EQ(playing->GetSeed(), 0x12345678u);

    auto* toss = new KR::CStateMatchTossCreateResults();
    ASSERT_TRUE(m_match.m_pMatch->PushState(toss));
    EXPECT_TRUE(Run(KR::NetCmdRandomize, {1, 0, 0, 0}));
    EXPECT_EQ(toss->GetSeed(), 1u);
    EXPECT_EQ(playing->GetSeed(), 0x12345678u) << "the match's toss comes first";
}

TEST_F(ActorRows, APlayerLeavingAnOnlineMatchConcernsTheLobbyAlone) {
    auto* lobby = AddActor<KR::CActorGameCenter>(m_match.m_pGame);
    m_match.m_pGame->SetGameCenterActor(lobby);
    auto* state = new CRecordingLobbyState();
    ASSERT_TRUE(lobby->PushState(state));
    const KR::CNetEventDestroyPlayer left("Peer", 7, 0);
    struct SCase {
        int32_t status;
        bool lobbyAlone;
    };
    size_t treeCount = 0;
    for (const SCase c : {SCase{0, false}, SCase{3, true}, SCase{2, false}}) {
        lobby->SetStatus(c.status);
        m_net.PostNetEvent(left);
        if (!c.lobbyAlone) ++treeCount;
        EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventDestroyPlayer"), treeCount) << c.status;
    }
    EXPECT_EQ(state->m_names.size(), 3u) << "the lobby sees it every time";
    // Other events reach the whole tree even during an online match.
    lobby->SetStatus(3);
    m_net.PostNetEvent(KR::CNetEventCreatePlayer("Peer", 7, 0));
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventCreatePlayer"), 1u);
}

TEST_F(ActorRows, BothSidesSkipTheCutSceneThroughTheCamera) {
    // Without a camera actor a skip changes nothing.
    EXPECT_TRUE(m_net.SendSkip(0));
    auto* camera = AddActor<KR::CActorCamera>(m_match.m_pGame);
    m_match.m_pGame->SetCameraActor(camera);
    EXPECT_TRUE(m_net.OnSkipReceived(Sdk::SNetPlayerId(0, 0), 0)) << "ignored";
    EXPECT_FALSE(camera->HasSkipRequest(0));
    EXPECT_TRUE(m_net.SendSkip(0x100)) << "the team's low byte";
    EXPECT_TRUE(camera->HasSkipRequest(0));
    EXPECT_TRUE(m_net.SendSkip(0));
    EXPECT_TRUE(m_net.SendSkip(5));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgSkipCutScene"), 0u);
    EXPECT_TRUE(m_net.SendSkip(1));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgSkipCutScene"), 1u);
    EXPECT_FALSE(camera->HasSkipRequest(0)) << "the votes start again";
}

} // namespace
