#include <gtest/gtest.h>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "tests/Sdk/App/StateMachine/TraceStates.h"

SDK_IMPLEMENT_CLASS(Test::CTraceState, "CTraceState", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(Test::CTraceMachine, "CTraceMachine", &Sdk::CStateMachine::GetClassDesc())

namespace {

using Test::CTraceMachine;
using Test::CTraceState;
using Test::Trace;

// Factories for the command tests: each new state writes into g_trace.
Trace* g_trace = nullptr;
int g_deleted = 0;
Sdk::CState* MakeX() {
    auto* state = new CTraceState(g_trace, "X");
    state->m_pDeleted = &g_deleted;
    return state;
}
Sdk::CState* MakeY() { return new CTraceState(g_trace, "Y"); }
Sdk::CState* MakeNothing() { return nullptr; }

class StateMachineTest : public testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        g_deleted = 0;
    }
    void TearDown() override {
        machine.Release();
        g_trace = nullptr;
    }
    CTraceState* Make(const std::string& label) {
        auto* state = new CTraceState(&trace, label);
        state->m_pDeleted = &deleted;
        return state;
    }
    std::string Current() const { return CTraceState::Label(machine.GetCurrentState()); }

    Trace trace;
    int deleted = 0;
    CTraceMachine machine{&trace};
};

TEST_F(StateMachineTest, PushChangeAndPopCallOrder) {
    CTraceState* a = Make("A");
    ASSERT_TRUE(machine.PushState(a));
    EXPECT_EQ(trace, (Trace{"A.Init", "A.Enter(null)", "notify 0"}));

    trace.clear();
    ASSERT_TRUE(machine.PushState(Make("B")));
    EXPECT_EQ(trace, (Trace{"B.Init", "notify 3", "A.Exit(B)", "B.Enter(A)", "notify 0"}));

    trace.clear();
    ASSERT_TRUE(machine.ChangeState(Make("C")));
    EXPECT_EQ(trace, (Trace{"C.Init", "notify 3", "B.Exit(C)", "C.Enter(B)", "notify 0", "B.Release"}));
    EXPECT_EQ(machine.GetStateCount(), 2u);

    trace.clear();
    ASSERT_TRUE(machine.PopState());
    EXPECT_EQ(trace, (Trace{"notify 3", "C.Exit(A)", "A.Enter(C)", "notify 0", "C.Release"}));
    EXPECT_EQ(machine.GetCurrentState(), a);

    trace.clear();
    EXPECT_TRUE(machine.PopAllStates());
    EXPECT_EQ(trace, (Trace{"notify 3", "A.Exit(null)", "A.Release"}));
    EXPECT_FALSE(machine.PopState()) << "nothing left to pop";
    EXPECT_FALSE(machine.PushState(nullptr));
    EXPECT_TRUE(machine.Logged("Init CTraceState"));
    EXPECT_TRUE(machine.Logged("Enter CTraceState"));
    EXPECT_TRUE(machine.Logged("Exit CTraceState"));
    EXPECT_TRUE(machine.Logged("Release CTraceState"));
}

TEST_F(StateMachineTest, ReleasedStatesAreDeletedOnlyByStep) {
    machine.PushState(Make("A"));
    machine.ChangeState(Make("B"));
    machine.PushState(Make("C"));
    machine.PopState();
    EXPECT_EQ(machine.GetReleasedStateCount(), 2u);
    EXPECT_EQ(deleted, 0);

    machine.PostPushState(&MakeY);
    machine.Process(16); // runs the command, no Step this frame
    EXPECT_EQ(deleted, 0);

    machine.Process(16); // Step: collection
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(machine.GetReleasedStateCount(), 0u);

    machine.Release();
    EXPECT_EQ(deleted, 3) << "Release deletes what it pops";
    EXPECT_EQ(machine.GetStateCount(), 0u);
}

TEST_F(StateMachineTest, InitFailureLeavesTheStackAlone) {
    CTraceState* a = Make("A");
    machine.PushState(a);
    for (bool change : {false, true}) {
        CTraceState* bad = Make("Bad");
        bad->hooks.failInit = true;
        trace.clear();
        EXPECT_FALSE(change ? machine.ChangeState(bad) : machine.PushState(bad));
        EXPECT_EQ(trace, (Trace{"Bad.Init", "Bad.Release"})) << change;
        EXPECT_EQ(machine.GetCurrentState(), a);
        EXPECT_EQ(machine.GetStateCount(), 1u);
    }
    EXPECT_TRUE(machine.Logged("Could not initialize state CTraceState in CTraceMachine"));
    EXPECT_EQ(deleted, 0);
    machine.Step(0);
    EXPECT_EQ(deleted, 2) << "the machine owned and deleted the refused states";
}

TEST_F(StateMachineTest, AStateHeldTwiceIsRefused) {
    CTraceState* a = Make("A");
    ASSERT_TRUE(machine.PushState(a));
    EXPECT_FALSE(machine.PushState(a));
    EXPECT_FALSE(machine.ChangeState(a));
    machine.ChangeState(Make("B"));
    EXPECT_FALSE(machine.PushState(a)) << "a released state waits for deletion";
    machine.Step(0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(StateMachineTest, UpdateAndStepFailures) {
    CTraceState* a = Make("A");
    machine.PushState(a);
    a->hooks.failUpdate = true;
    a->hooks.failStep = true;
    trace.clear();

    EXPECT_TRUE(machine.Update(20)) << "a failing state update is logged, not reported";
    EXPECT_TRUE(machine.Logged("Update failure in state CTraceState"));
    EXPECT_FALSE(machine.Step(20));
    EXPECT_TRUE(machine.Logged("Step failure in state CTraceState"));
    EXPECT_EQ(trace, (Trace{"notify 1 dt 20", "A.Update 20", "notify 2 dt 20", "A.Step 20"}));
    EXPECT_EQ(machine.GetCurrentState(), a) << "the state stays current";

    CTraceMachine empty(nullptr);
    EXPECT_TRUE(empty.Update(1));
    EXPECT_TRUE(empty.Step(1));
    EXPECT_TRUE(empty.Process(1));
}

TEST_F(StateMachineTest, ProcessRunsTheWaitingBatchInOrder) {
    machine.PushState(Make("A"));
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i) {
        machine.PostCall([&ran, i](Sdk::CStateMachine* m) {
            ran.push_back(i);
            if (i == 1) m->PostCall([&ran](Sdk::CStateMachine*) {
                ran.push_back(10);
                return true;
            });
            return true;
        });
    }
    trace.clear();
    EXPECT_TRUE(machine.Process(5));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2})) << "commands posted meanwhile wait";
    EXPECT_TRUE(trace.empty()) << "no Step in a frame that ran commands";
    EXPECT_EQ(machine.GetCommandCount(), 1u);

    EXPECT_TRUE(machine.Process(5));
    EXPECT_EQ(ran.back(), 10);
    EXPECT_TRUE(machine.Process(5));
    EXPECT_EQ(trace, (Trace{"notify 2 dt 5", "A.Step 5"}));
}

TEST_F(StateMachineTest, ClearCommandsSkipsTheRestOfTheBatch) {
    std::vector<int> ran;
    machine.PostCall([&](Sdk::CStateMachine* m) {
        ran.push_back(1);
        m->ClearCommands();
        return true;
    });
    machine.PostCall([&](Sdk::CStateMachine*) {
        ran.push_back(2);
        return true;
    });
    machine.PostCall([&](Sdk::CStateMachine*) { return true; }, true);
    machine.Process(0);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_FALSE(machine.HasCommands());

    // The next batch runs normally.
    machine.PostCall([&](Sdk::CStateMachine*) {
        ran.push_back(3);
        return true;
    });
    machine.Process(0);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(StateMachineTest, DeferredCommandsWaitForAnEmptyMachineThenArePromoted) {
    CTraceState* a = Make("A");
    machine.PushState(a);
    machine.PostChangeState(&MakeY, true);
    EXPECT_EQ(machine.GetDeferredCommandCount(), 1u);

    machine.Process(0);
    machine.Process(0);
    EXPECT_EQ(machine.GetDeferredCommandCount(), 1u) << "waits while a state is current";

    machine.PostPopState();
    machine.Process(0); // runs the pop
    EXPECT_EQ(machine.GetCurrentState(), nullptr);
    EXPECT_EQ(machine.GetDeferredCommandCount(), 1u);

    machine.Process(0); // promotes, runs nothing
    EXPECT_EQ(machine.GetDeferredCommandCount(), 0u);
    EXPECT_EQ(machine.GetCommandCount(), 1u);
    EXPECT_EQ(machine.GetCurrentState(), nullptr);

    machine.Process(0); // runs it
    EXPECT_EQ(Current(), "Y");

    // A deferred command also waits for the normal queue.
    machine.PopAllStates();
    machine.PostPushState(&MakeX, true);
    machine.PostPushState(&MakeY);
    machine.Process(0);
    EXPECT_EQ(Current(), "Y");
}

TEST_F(StateMachineTest, AStateReplacesItselfFromItsHandlers) {
    CTraceState* a = Make("A");
    machine.PushState(a);
    // Immediately from its Update: A is released but still alive until Step.
    a->hooks.onUpdate = [&] {
        machine.ChangeState(Make("B"));
        a->Add(a->GetOwner() == nullptr ? "released, alive" : "still owned");
    };
    trace.clear();
    machine.Update(1);
    EXPECT_EQ(trace, (Trace{"notify 1 dt 1", "A.Update 1", "B.Init", "notify 3", "A.Exit(B)", "B.Enter(A)",
                            "notify 0", "A.Release", "A.released, alive"}));
    EXPECT_EQ(deleted, 0);
    machine.Process(1);
    EXPECT_EQ(deleted, 1);

    // Queued from its Update: the change happens at the next Process.
    auto* b = static_cast<CTraceState*>(machine.GetCurrentState());
    b->hooks.onUpdate = [&] { machine.PostChangeState(&MakeX); };
    machine.Update(1);
    EXPECT_EQ(Current(), "B");
    machine.Process(1);
    EXPECT_EQ(Current(), "X");
}

TEST_F(StateMachineTest, ChangeStateFromInsideTheNewStatesEnter) {
    machine.PushState(Make("A"));
    CTraceState* b = Make("B");
    b->hooks.onEnter = [&] { machine.ChangeState(Make("C")); };
    trace.clear();
    ASSERT_TRUE(machine.ChangeState(b));
    EXPECT_EQ(trace, (Trace{"B.Init", "notify 3", "A.Exit(B)", "B.Enter(A)", "C.Init", "notify 3", "B.Exit(C)",
                            "C.Enter(B)", "notify 0", "B.Release", "notify 0", "A.Release"}));
    EXPECT_EQ(Current(), "C");
    EXPECT_EQ(machine.GetStateCount(), 1u);
    machine.Step(0);
    EXPECT_EQ(deleted, 2);
}

TEST_F(StateMachineTest, FailingCommandsAreLoggedAndChangeNothing) {
    CTraceState* a = Make("A");
    machine.PushState(a);
    machine.PostChangeState(&MakeNothing);
    machine.PostCommand({&Sdk::CStateMachine::CmdPushState, Sdk::CCommandArg()});
    machine.PostPushState(&MakeY);
    EXPECT_TRUE(machine.Process(0)) << "a failed command does not fail the frame";
    EXPECT_EQ(Current(), "Y") << "the batch goes on after a failure";
    EXPECT_EQ(machine.GetState(1), a);
    int failures = 0;
    for (const std::string& line : machine.LogLines())
        if (line == "Could not execute state-machine command in CTraceMachine") ++failures;
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(Sdk::CStateMachine::CmdPushState(Sdk::CCommandArg(&MakeY), nullptr));
}

TEST_F(StateMachineTest, FactoryCommandNames) {
    struct SCase {
        const char* name;
        Sdk::StateCommandFunction function;
        bool pushes;
    };
    using M = Sdk::CStateMachine;
    const SCase cases[] = {
        {"CmdChangeState", &M::CmdChangeState, false},
        {"CmdPushState", &M::CmdPushState, true},
        {"CmdChangeNewState", &M::CmdChangeNewState, false},
        {"CmdPushNewState", &M::CmdPushNewState, true},
        {"CmdChangeStateFromFactory", &M::CmdChangeStateFromFactory, false},
        {"CmdPushStateFromFactory", &M::CmdPushStateFromFactory, true},
        {"CommandChangeState", &M::CommandChangeState, false},
        {"CommandPushState", &M::CommandPushState, true},
        {"ChangeStateCommand", &M::ChangeStateCommand, false},
        {"PushStateCommand", &M::PushStateCommand, true},
        {"CmdCreateAndChangeState", &M::CmdCreateAndChangeState, false},
        {"CmdCreateAndPushState", &M::CmdCreateAndPushState, true},
        {"CmdChangeToNewState", &M::CmdChangeToNewState, false},
    };
    for (const SCase& c : cases) {
        machine.Release();
        machine.PushState(Make("A"));
        machine.PostCommand(c.function, &MakeY);
        machine.Process(0);
        EXPECT_EQ(Current(), "Y") << c.name;
        EXPECT_EQ(machine.GetStateCount(), c.pushes ? 2u : 1u) << c.name;
    }
}

TEST_F(StateMachineTest, PopCommandsAndPopStateIfCurrent) {
    CTraceState* a = Make("A");
    CTraceState* b = Make("B");
    machine.PushState(a);
    machine.PushState(b);

    EXPECT_TRUE(machine.PopStateIfCurrent(a)) << "not current: success, nothing changes";
    EXPECT_EQ(machine.GetCurrentState(), b);

    machine.PostPopState(a);
    machine.Process(0);
    EXPECT_EQ(machine.GetCurrentState(), b) << "the queued pop of a non-current state does nothing";

    machine.PostPopState(b);
    machine.Process(0);
    EXPECT_EQ(machine.GetCurrentState(), a);

    // A queued pop of a state that was replaced in the meantime does nothing.
    machine.PostPopState(a);
    machine.ChangeState(Make("C"));
    machine.Process(0);
    EXPECT_EQ(Current(), "C");

    machine.PostPopState(nullptr);
    machine.Process(0);
    EXPECT_EQ(machine.GetCurrentState(), nullptr);
    EXPECT_TRUE(machine.PopStateIfCurrent(nullptr)) << "empty machine";

    machine.PushState(Make("D"));
    machine.PushState(Make("E"));
    machine.PostPopAllStates();
    machine.Process(0);
    EXPECT_EQ(machine.GetStateCount(), 0u);
}

TEST_F(StateMachineTest, GetStateByDepth) {
    CTraceState* a = Make("A");
    CTraceState* b = Make("B");
    machine.PushState(a);
    machine.PushState(b);
    const struct {
        int depth;
        Sdk::CState* expected;
    } cases[] = {{0, b}, {1, a}, {-1, a}, {2, nullptr}, {-5, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(machine.GetState(c.depth), c.expected) << c.depth;
}

TEST_F(StateMachineTest, HandleMessageOrderAndResult) {
    struct SMsg : Sdk::CStateMsg {};
    SMsg msg;
    EXPECT_FALSE(machine.HandleMessage(msg, false)) << "no state";

    CTraceState* a = Make("A");
    machine.PushState(a);
    a->hooks.onMessage = [](const Sdk::CStateMsg&) { return true; };
    trace.clear();
    EXPECT_TRUE(machine.HandleMessage(msg, false));
    EXPECT_EQ(trace, (Trace{"notify 4", "pre", "A.Message"}));

    trace.clear();
    a->hooks.onMessage = nullptr;
    EXPECT_FALSE(machine.HandleMessage(msg, true));
    EXPECT_EQ(trace, (Trace{"notify 4", "pre", "A.Message", "post"}));

    machine.m_bPreHandles = true;
    EXPECT_TRUE(machine.HandleMessage(msg, false)) << "the pre-message hook handled it";
}

TEST(StateMsg, Descriptors) {
    Sdk::CStateMsgDt dt(33);
    EXPECT_EQ(Sdk::CStateMsg::GetStaticClassInfo().GetName(), "CStateMsg");
    EXPECT_EQ(dt.GetType().GetName(), "CStateMsgDt");
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CStateMsg>(&dt));
    EXPECT_EQ(dt.GetDt(), 33);
    EXPECT_EQ(Sdk::CState::GetClassDesc().GetName(), "CState");
    EXPECT_EQ(Sdk::CStateMachine::GetClassDesc().GetName(), "CStateMachine");
}

TEST(StateMachine, NotifyUnderItsOtherNames) {
    Trace trace;
    CTraceMachine machine(&trace);
    machine.OnNotify(1, nullptr);
    machine.OnStateEvent(2, nullptr);
    machine.OnSubStateEvent(3, nullptr);
    EXPECT_EQ(trace, (Trace{"notify 1", "notify 2", "notify 3"}));
}

} // namespace
