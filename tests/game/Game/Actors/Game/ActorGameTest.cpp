#include "game/Game/Actors/Game/ActorGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Game/StateMsgGame.h"

namespace {

using KR::CActorGame;

// The game actor in a store, driven the way the "Actors" game system drives
// it: the deferred start state, then one Update and one Process per frame.
class ActorGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game><Debug/></Game></Actors>");
        ASSERT_NE(m_config, nullptr);
        KR::CActorGameInit init(m_config->FindChild("Game"));
        m_pGame = static_cast<CActorGame*>(m_store.AddActor(new CActorGame(), &init));
        ASSERT_NE(m_pGame, nullptr);
        m_pGame->GetHooks().requestQuit = [this] { ++m_iQuitRequests; };
        m_pGame->GetHooks().isRestartRequested = [this] { return m_bRestart; };
    }

    void TearDown() override { m_store.DestroyAllActors(); }

    // The liveness test of the game loop: a state or a queued command.
    bool IsAlive() const { return m_pGame->GetCurrentState() != nullptr || m_pGame->HasCommands(); }

    bool Frame(int32_t dt = 100) {
        m_pGame->Update(dt);
        m_pGame->Process(dt);
        return IsAlive();
    }

    void Start(bool video = false) {
        if (video) m_pGame->PostCommand(&KR::CreateAndPushState, &KR::CreateStateGameVideo, false);
        m_pGame->PostCommand(&KR::CreateAndPushState, &KR::CreateStateGameInit, true);
    }

    // Runs frames until the menus are reached (at most a few).
    void RunToMenus() {
        for (int i = 0; i < 10 && !Sdk::IsKindOf<KR::CStateGameMenus>(m_pGame->GetCurrentState()); ++i) Frame();
        ASSERT_TRUE(Sdk::IsKindOf<KR::CStateGameMenus>(m_pGame->GetCurrentState()));
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    Sdk::CActorStore m_store;
    CActorGame* m_pGame = nullptr;
    int m_iQuitRequests = 0;
    bool m_bRestart = false;
};

TEST_F(ActorGameTest, RunsInTheMenusUntilAnExitEndsItThroughTheQuitState) {
    Start();
    RunToMenus();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(Frame()) << "the menus keep the game running";
    EXPECT_EQ(m_iQuitRequests, 0);

    KR::CStateMsgExit exit;
    EXPECT_TRUE(m_pGame->HandleMessage(exit, true));
    EXPECT_EQ(m_iQuitRequests, 0) << "the menus quit through the quit state";
    int frames = 0;
    while (Frame(100)) {
        ASSERT_LT(++frames, 50) << "the quit state must end";
    }
    EXPECT_EQ(m_iQuitRequests, 1);
    EXPECT_GE(frames, 5) << "the quit state lasts at least the fade time";
}

TEST_F(ActorGameTest, QuitStateDoesNotAskToQuitWhenARestartIsRequested) {
    Start();
    RunToMenus();
    m_bRestart = true;
    m_pGame->PostChangeState(&KR::CreateStateGameQuit);
    int frames = 0;
    while (Frame(250)) ASSERT_LT(++frames, 50);
    EXPECT_EQ(m_iQuitRequests, 0);
}

TEST_F(ActorGameTest, ExitOutsideTheMenusQuitsAtOnce) {
    Start();
    Frame(); // the deferred start command is promoted
    Frame(); // the start state is pushed and queues the menus
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateGameInit>(m_pGame->GetCurrentState()));
    KR::CStateMsgExit exit;
    m_pGame->HandleMessage(exit, true);
    EXPECT_EQ(m_iQuitRequests, 1);
}

TEST_F(ActorGameTest, VideoStateGivesWayToTheDeferredStartState) {
    Start(true);
    Frame();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateGameVideo>(m_pGame->GetCurrentState()));
    RunToMenus();
    EXPECT_EQ(m_pGame->GetStateCount(), 1u);
}

TEST_F(ActorGameTest, QuitStateWaitsForChildrenToWindDown) {
    // A child that keeps queuing commands for a while, and holds a state.
    KR::CActorInit childInit;
    Sdk::CActor* child = m_store.AddActor(new KR::CActor(), &childInit, m_pGame);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->PushState(new KR::CStateGame()));
    int remaining = 12;
    std::function<bool(Sdk::CStateMachine*)> requeue = [&](Sdk::CStateMachine* machine) {
        if (--remaining > 0) machine->PostCall(requeue);
        return true;
    };
    child->PostCall(requeue);

    Start();
    RunToMenus();
    m_pGame->PostChangeState(&KR::CreateStateGameQuit);
    int frames = 0;
    while (Frame(1000)) ASSERT_LT(++frames, 100);
    EXPECT_EQ(remaining, 0) << "the quit state ended only after the child's commands";
    EXPECT_EQ(child->GetCurrentState(), nullptr) << "the child's state was popped";
}

TEST(ActorGame, InitNeedsAConfigurationNode) {
    Sdk::CActorStore store;
    KR::CActorGameInit noNode;
    EXPECT_EQ(store.AddActor(new CActorGame(), &noNode), nullptr);
    EXPECT_EQ(store.GetActorCount(), 0u);

    Sdk::CDataTree node("Game");
    KR::CActorGameInit init(&node);
    Sdk::CActor* game = store.AddActor(new CActorGame(), &init);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(KR::IsKindOfActorGame(game));
    EXPECT_EQ(static_cast<CActorGame*>(game)->GetTeam(0), nullptr);
    EXPECT_EQ(static_cast<CActorGame*>(game)->GetTeam(1), nullptr);
    KR::CActorDebugInit debugInit(&node);
    EXPECT_FALSE(static_cast<CActorGame*>(game)->CreateDebugActor(&debugInit));
    store.DestroyAllActors();
}

TEST(ActorGame, ClassIdentities) {
    EXPECT_EQ(CActorGame::GetClassDesc().GetName(), "CActorGame");
    EXPECT_TRUE(CActorGame::GetClassDesc().IsKindOf(KR::CActor::GetClassDesc()));
    EXPECT_TRUE(CActorGame::GetClassDesc().IsKindOf(Sdk::CActor::GetClassDesc()));
    EXPECT_TRUE(KR::CActorGameInit::GetClassDesc().IsKindOf(KR::CActorInit::GetClassDesc()));
    EXPECT_TRUE(KR::CActorDebugInit::GetClassDesc().IsKindOf(Sdk::CActorInit::GetClassDesc()));
    EXPECT_TRUE(KR::CStateMsgExit::GetClassDesc().IsKindOf(Sdk::CStateMsg::GetClassDesc()));
    EXPECT_EQ(KR::CStateMsgWindowActivate::GetClassDesc().GetName(), "CStateMsgWindowActivate");
    EXPECT_FALSE(KR::IsKindOfActorGame(nullptr));
}

TEST(ActorGame, CreateAndPushStateNeedsAFactoryAStateAndAMachine) {
    Sdk::CStateMachine machine;
    EXPECT_FALSE(KR::CreateAndPushState(Sdk::CCommandArg(), &machine));
    EXPECT_FALSE(KR::CreateAndPushState(Sdk::CCommandArg(&KR::CreateStateGameMenus), nullptr));
    EXPECT_FALSE(KR::CreateAndPushState(Sdk::CCommandArg(static_cast<Sdk::StateFactory>([]() -> Sdk::CState* {
                                            return nullptr;
                                        })),
                                        &machine));
    EXPECT_TRUE(KR::CreateAndPushState(Sdk::CCommandArg(&KR::CreateStateGameMenus), &machine));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateGameMenus>(machine.GetCurrentState()));
    EXPECT_EQ(CActorGame::GetFromState(machine.GetCurrentState()), nullptr) << "not a game actor's state";
    machine.Release();
}

} // namespace
