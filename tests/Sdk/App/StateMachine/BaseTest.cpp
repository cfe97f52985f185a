#include <gtest/gtest.h>

#include "Sdk/App/StateMachine/Base.h"
#include "tests/Sdk/App/StateMachine/TraceStates.h"

namespace {

using Test::CTraceMachine;
using Test::CTraceState;
using Test::Trace;

// A state owning a machine of sub-states.
class CComposite : public Sdk::CBase<CTraceState> {
public:
    explicit CComposite(Trace* trace) : Sdk::CBase<CTraceState>(trace, "Outer") {}
    bool Notify(int kind, const Sdk::CStateMsg*) override {
        m_pTrace->push_back("inner notify " + std::to_string(kind));
        return true;
    }
};

TEST(Base, CompositeStateDrivesItsSubStates) {
    Trace trace;
    CTraceMachine outer(&trace);
    outer.m_bTraceNotify = false;
    auto* composite = new CComposite(&trace);
    ASSERT_TRUE(outer.PushState(composite));
    EXPECT_EQ(trace, (Trace{"Outer.Init", "Outer.Enter(null)"}));

    ASSERT_TRUE(composite->PushState(new CTraceState(&trace, "Sub")));
    trace.clear();

    outer.Update(10);
    EXPECT_EQ(trace, (Trace{"Outer.Update 10", "inner notify 1", "Sub.Update 10"}));

    trace.clear();
    outer.Process(10); // outer Step -> Outer.Step, then the inner machine's Process
    EXPECT_EQ(trace, (Trace{"Outer.Step 10", "inner notify 2", "Sub.Step 10"}));

    trace.clear();
    struct SMsg : Sdk::CStateMsg {};
    outer.HandleMessage(SMsg(), false);
    EXPECT_EQ(trace, (Trace{"pre", "inner notify 4", "Outer.Message", "Sub.Message"}))
        << "the composite's own handler sees the message before its sub-state";

    // Queued commands of the inner machine run at the outer machine's Step.
    composite->PostPopState();
    trace.clear();
    outer.Process(1);
    EXPECT_EQ(composite->GetStateCount(), 0u);

    composite->PushState(new CTraceState(&trace, "Sub2"));
    trace.clear();
    outer.PopState();
    EXPECT_EQ(composite->GetStateCount(), 0u) << "releasing the composite releases its sub-states";
    EXPECT_EQ(trace.back(), "Outer.Release");

    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CState>(composite));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CStateMachine>(composite));
    EXPECT_EQ(composite->GetMachineName(), "CBase");
    outer.Step(0);
}

TEST(Base, InnerInitFailureIsLoggedToTheOuterLog) {
    Trace trace;
    CTraceMachine outer(&trace);
    auto* composite = new CComposite(&trace);
    outer.PushState(composite);
    auto* bad = new CTraceState(&trace, "Bad");
    bad->hooks.failInit = true;
    EXPECT_FALSE(composite->PushState(bad));
    EXPECT_TRUE(outer.Logged("Could not initialize state CTraceState in CBase"));
    outer.Release();
}

} // namespace
