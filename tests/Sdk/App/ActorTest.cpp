#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Sdk/App/Actor.h"
#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/Log.h"

namespace {

using Trace = std::vector<std::string>;

// A state that reports its actor's frame work into the trace.
class CActorTraceState : public Sdk::CState {
public:
    CActorTraceState(Trace* trace, std::string label) : m_pTrace(trace), m_strLabel(std::move(label)) {}
    bool Update(int32_t) override { return Run(" update", onUpdate); }
    bool Step(int32_t) override { return Run(" step", onStep); }
    bool OnMessage(const Sdk::CStateMsg&) override {
        m_pTrace->push_back(m_strLabel + " message");
        return false;
    }
    std::function<bool()> onUpdate;
    std::function<bool()> onStep;

private:
    bool Run(const char* what, const std::function<bool()>& hook) {
        m_pTrace->push_back(m_strLabel + what);
        return hook ? hook() : true;
    }
    Trace* m_pTrace;
    std::string m_strLabel;
};

class CTestActor : public Sdk::CActor {
    SDK_DECLARE_CLASS(CTestActor)
public:
    CTestActor(Trace* trace, std::string label, int* destroyed = nullptr)
        : m_pTrace(trace), m_strLabel(std::move(label)), m_pDestroyed(destroyed) {
        SetName(m_strLabel);
    }
    ~CTestActor() override {
        if (m_pDestroyed) ++*m_pDestroyed;
    }
    bool OnInit(const Sdk::CActorInit* init) override {
        if (!Sdk::CActor::OnInit(init)) return false;
        m_pState = new CActorTraceState(m_pTrace, m_strLabel);
        PushState(m_pState);
        if (init) m_pConfigSeen = init->GetConfig();
        return !m_bFailInit;
    }
    bool Release() override {
        m_pTrace->push_back(m_strLabel + " release");
        return Sdk::CActor::Release();
    }

    CActorTraceState* m_pState = nullptr;
    bool m_bFailInit = false;
    Sdk::CDataTree* m_pConfigSeen = nullptr;

private:
    Trace* m_pTrace;
    std::string m_strLabel;
    int* m_pDestroyed;
};

SDK_IMPLEMENT_CLASS(CTestActor, "CTestActor", &Sdk::CActor::GetClassDesc())

class ActorTest : public testing::Test {
protected:
    ActorTest() {
        m_output.SetMaxLines(10000);
        m_log.SetOutput(&m_output);
        store.SetLog(&m_log);
    }
    ~ActorTest() override {
        store.DestroyAllActors();
        store.SetLog(nullptr);
    }

    CTestActor* Add(const std::string& label, Sdk::CActor* parent = nullptr) {
        auto* actor = new CTestActor(&trace, label, &destroyed);
        return static_cast<CTestActor*>(store.AddActor(actor, nullptr, parent));
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : m_output.GetLines())
            if (l == line) return true;
        return false;
    }
    const std::vector<std::string>& Lines() const { return m_output.GetLines(); }

    Sdk::CLogOutputMemory m_output;
    Sdk::CLog m_log;
    Sdk::CActorStore store;
    Trace trace;
    int destroyed = 0;
};

TEST_F(ActorTest, IdsGoStaleWhenTheActorLeaves) {
    CTestActor* a = Add("A");
    ASSERT_NE(a, nullptr);
    const Sdk::ID id = a->GetID();
    EXPECT_EQ(id.GetStoreId(), store.GetStoreId());
    EXPECT_EQ(store.FindActor(id), a);

    ASSERT_TRUE(store.DestroyActor(a));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(store.FindActor(id), nullptr);

    CTestActor* b = Add("B");
    EXPECT_EQ(b->GetID().GetSlot(), id.GetSlot()) << "the place is reused";
    EXPECT_EQ(store.FindActor(id), nullptr) << "the old handle stays stale";
    EXPECT_EQ(store.FindActor(b->GetID()), b);

    Sdk::CActorStore other;
    EXPECT_EQ(other.FindActor(b->GetID()), nullptr) << "a handle of another store";
}

TEST_F(ActorTest, InitLogsAndSeesTheRecord) {
    auto* actor = new CTestActor(&trace, "A");
    Sdk::CActorInit init(reinterpret_cast<Sdk::CDataTree*>(0x1234));
    ASSERT_EQ(store.AddActor(actor, &init), actor);
    EXPECT_EQ(actor->m_pConfigSeen, init.GetConfig());
    EXPECT_TRUE(Logged("CTestActor initialized"));
    EXPECT_EQ(Sdk::CActorInit::GetClassDesc().GetName(), "CActorInit");
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CStateMachine>(actor));
}

TEST_F(ActorTest, UpdateAndProcessWalkTheTreeDepthFirst) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    Add("C", a);
    Add("D", b);

    ASSERT_TRUE(a->Update(16));
    EXPECT_EQ(trace, (Trace{"A update", "B update", "D update", "C update"}));
    trace.clear();
    ASSERT_TRUE(a->Process(16));
    EXPECT_EQ(trace, (Trace{"A step", "B step", "D step", "C step"}));
}

TEST_F(ActorTest, AFailingChildEndsTheWalk) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    Add("C", a);
    b->m_pState->onStep = [] { return false; };

    EXPECT_FALSE(a->Process(16));
    EXPECT_EQ(trace, (Trace{"A step", "B step"}));
    EXPECT_TRUE(Logged("Could not update child B"));
}

TEST_F(ActorTest, ChildrenMayBeDestroyedDuringTheWalk) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    CTestActor* c = Add("C", a);
    CTestActor* d = Add("D", a);
    // B destroys its sibling C at once, and asks for its own deferred destruction.
    b->m_pState->onUpdate = [&] {
        store.DestroyActor(c);
        store.DestroyActor(b, true);
        return true;
    };
    const Sdk::ID bId = b->GetID();

    EXPECT_TRUE(a->Update(16));
    EXPECT_EQ(trace, (Trace{"A update", "B update", "C release", "D update"}));
    EXPECT_EQ(a->GetChildCount(), 1u) << "B left its parent at once";
    EXPECT_EQ(store.FindActor(bId), b) << "but lives until the marked actors go";
    EXPECT_TRUE(b->IsMarkedForDestroy());

    EXPECT_EQ(store.DestroyMarkedActors(), 1u);
    EXPECT_EQ(store.FindActor(bId), nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(a->GetChild(0), d);
}

TEST_F(ActorTest, DestroyMarkedActorsTakesTheirChildren) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    Add("C", b);
    EXPECT_TRUE(a->DestroyChild(b, true));
    EXPECT_FALSE(a->HasChildren());
    EXPECT_EQ(store.DestroyMarkedActors(), 1u);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(store.GetActorCount(), 1u);
}

TEST_F(ActorTest, AddActorFailureRemovesAndDeletes) {
    CTestActor* parent = Add("Parent");
    auto* bad = new CTestActor(&trace, "Bad", &destroyed);
    bad->m_bFailInit = true;
    trace.clear();
    EXPECT_EQ(store.AddActor(bad, nullptr, parent), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(trace, (Trace{"Bad release"})) << "its release ran (the state it pushed was popped)";
    EXPECT_FALSE(parent->HasChildren());
    EXPECT_EQ(store.GetActorCount(), 1u);
    EXPECT_TRUE(Logged("Could not add actor Bad"));

    EXPECT_EQ(store.AddActor(nullptr, nullptr), nullptr);

    // A parent from another store: refused, the actor deleted.
    Sdk::CActorStore other;
    auto* stranger = other.AddActor(new CTestActor(&trace, "Stranger"), nullptr);
    EXPECT_EQ(store.AddActor(new CTestActor(&trace, "Orphan", &destroyed), nullptr, stranger), nullptr);
    EXPECT_EQ(destroyed, 2);

    // An actor already in a store is refused and left alone.
    EXPECT_EQ(store.AddActor(parent, nullptr), nullptr);
    EXPECT_EQ(store.FindActor(parent->GetID()), parent);
}

TEST_F(ActorTest, MessagesAreForwardedDepthFirst) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    Add("C", a);
    Add("D", b);
    struct SMsg : Sdk::CStateMsg {};

    a->HandleMessage(SMsg(), true);
    EXPECT_EQ(trace, (Trace{"A message", "B message", "D message", "C message"}));
    trace.clear();
    a->HandleMessage(SMsg(), false);
    EXPECT_EQ(trace, (Trace{"A message"}));
}

TEST_F(ActorTest, ReleaseChildrenDestroysAndLogsThem) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    Add("C", a);
    Add("D", b);
    trace.clear();
    EXPECT_TRUE(a->ReleaseChildren());
    EXPECT_EQ(trace, (Trace{"C release", "B release", "D release"})) << "last added first";
    EXPECT_TRUE(Logged("C released"));
    EXPECT_TRUE(Logged("D released"));
    EXPECT_TRUE(Logged("B released"));
    EXPECT_FALSE(Logged("Remaining children"));
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(store.GetActorCount(), 1u);
}

TEST_F(ActorTest, ChildLinksRefuseCyclesAndStrangers) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    CTestActor* c = Add("C", b);
    Sdk::CActorStore other;
    auto* stranger = other.AddActor(new CTestActor(&trace, "Stranger"), nullptr);

    EXPECT_FALSE(a->AddChild(nullptr));
    EXPECT_FALSE(a->AddChild(a));
    EXPECT_FALSE(a->AddChild(b)) << "already a child";
    EXPECT_FALSE(c->AddChild(a)) << "an ancestor";
    EXPECT_FALSE(a->AddChild(stranger));

    // Moving a child to another parent unlinks it from the first.
    EXPECT_TRUE(a->AddChild(c));
    EXPECT_FALSE(b->HasChildren());
    EXPECT_EQ(c->GetParent(), a);
    EXPECT_TRUE(a->RemoveChild(c));
    EXPECT_FALSE(a->RemoveChild(c));
    EXPECT_EQ(c->GetParent(), nullptr);
}

TEST_F(ActorTest, RootTreeRemovalLookupsAndLog) {
    ASSERT_TRUE(store.CreateActorRoot());
    Sdk::CActor* root = store.GetActorRoot();
    ASSERT_NE(root, nullptr);
    CTestActor* game = Add("Game");
    EXPECT_EQ(game->GetParent(), root) << "actors without a parent hang under the root";
    Add("Gui", game);
    Add("Sound", game);

    auto isNamed = [](const char* name) {
        return [name](const Sdk::CActor& actor) { return actor.GetName() == name; };
    };
    EXPECT_EQ(store.FindChild(root, isNamed("Gui")), nullptr) << "direct children only";
    EXPECT_NE(store.FindDescendant(root, isNamed("Gui")), nullptr);
    EXPECT_EQ(game->FindChild(isNamed("Sound"))->GetName(), "Sound");

    std::vector<Sdk::CActor*> all;
    store.CollectActors(all);
    EXPECT_EQ(all.size(), 4u);

    m_output.Clear();
    store.LogActors(&m_log);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0].rfind("Root (CActor) ", 0), 0u) << Lines()[0];
    EXPECT_EQ(Lines()[1].rfind("  Game (CTestActor) ", 0), 0u) << Lines()[1];
    EXPECT_EQ(Lines()[2].rfind("    Gui (CTestActor) ", 0), 0u) << Lines()[2];

    Sdk::CActor* sound = store.RemoveActorByName("Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(store.Contains(sound));
    EXPECT_EQ(game->GetChildCount(), 1u);
    delete sound;

    EXPECT_TRUE(store.ReleaseActorRoot());
    EXPECT_EQ(store.GetActorCount(), 0u);
    EXPECT_EQ(store.GetActorRoot(), nullptr);
    EXPECT_EQ(destroyed, 3);
}

TEST_F(ActorTest, DeletingAnActorDirectlyTakesItOutOfTheStore) {
    CTestActor* a = Add("A");
    CTestActor* b = Add("B", a);
    const Sdk::ID id = b->GetID();
    delete b;
    EXPECT_EQ(store.FindActor(id), nullptr);
    EXPECT_FALSE(a->HasChildren());
    EXPECT_TRUE(a->Update(1));
}

TEST_F(ActorTest, StepActorRootDestroysMarkedActors) {
    store.CreateActorRoot();
    CTestActor* a = Add("A");
    a->MarkForDestroy();
    EXPECT_TRUE(store.StepActorRoot(10));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(store.GetActorCount(), 1u);
}

} // namespace
