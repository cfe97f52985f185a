#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Signal.h"

namespace {

using Sdk::CSignalConnectionSmart;
using IntSignal = Sdk::CSignal1<int, int>;
using IntSlot = Sdk::CSlot1<int, int>;
using VoidSignal = Sdk::CSignal1<void, int>;
using VoidSlot = Sdk::CSlot1<void, int>;

// A slot that tells when it is destroyed.
template <class Base>
struct CWatchedSlot : Base {
    explicit CWatchedSlot(bool* destroyed) : m_pDestroyed(destroyed) {}
    ~CWatchedSlot() override { *m_pDestroyed = true; }
    bool* m_pDestroyed;
};

struct SReceiver {
    std::vector<std::string> calls;
    int OnValue(int v) {
        calls.push_back("value " + std::to_string(v));
        return v * 2;
    }
    void OnChange(const std::string& name, const Sdk::CAny& /*value*/) { calls.push_back(name); }
};

TEST(Signal, EmitsInPlaceOrderAndFreedPlacesAreReused) {
    VoidSignal signal;
    std::vector<int> order;
    VoidSlot slots[4];
    for (int i = 0; i < 4; ++i) slots[i].SetFunction([&order, i](int) { order.push_back(i); });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(signal.Connect(&slots[i]));

    signal.Emit(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    // Slot 3 takes the place slot 1 left: the walk is by place, not by age.
    ASSERT_TRUE(signal.Disconnect(&slots[1]));
    ASSERT_TRUE(signal.Connect(&slots[3]));
    order.clear();
    signal.Emit(0);
    EXPECT_EQ(order, (std::vector<int>{0, 3, 2}));
}

TEST(Signal, ConnectAndDisconnectRefusals) {
    IntSignal signal;
    IntSlot slot;
    EXPECT_FALSE((CSignalConnectionSmart::Connect<IntSignal, IntSlot>(nullptr, &slot)));
    EXPECT_FALSE((CSignalConnectionSmart::Connect<IntSignal, IntSlot>(&signal, nullptr)));
    EXPECT_TRUE(CSignalConnectionSmart::Connect(&signal, &slot));
    EXPECT_FALSE(CSignalConnectionSmart::Connect(&signal, &slot)) << "already linked";
    EXPECT_EQ(slot.GetConnectionCount(), 1);
    EXPECT_EQ(signal.GetSlotCount(), 1u);

    EXPECT_TRUE(CSignalConnectionSmart::Disconnect(&signal, &slot));
    EXPECT_FALSE(CSignalConnectionSmart::Disconnect(&signal, &slot)) << "not linked any more";
    EXPECT_EQ(slot.GetConnectionCount(), 0);
    EXPECT_FALSE(slot.IsConnected());
}

TEST(Signal, ConnectionModesCountOnTheSlot) {
    struct SCase {
        int mode;
        int count;
        bool adopted;
    };
    const SCase cases[] = {
        {CSignalConnectionSmart::MODE_DEFAULT, 1, false},
        {CSignalConnectionSmart::MODE_DOUBLE, 2, false},
        {CSignalConnectionSmart::MODE_ADOPT, 1, true},
    };
    for (const SCase& c : cases) {
        IntSignal signal;
        auto* slot = new IntSlot();
        ASSERT_TRUE(signal.Connect(slot, c.mode));
        EXPECT_EQ(slot->GetConnectionCount(), c.count) << c.mode;
        EXPECT_EQ(slot->IsAdopted(), c.adopted) << c.mode;
        if (!c.adopted) delete slot; // the holder's; an adopted one goes with the signal
    }
}

TEST(Signal, ResultsWithoutAndWithCombiner) {
    IntSignal signal;
    EXPECT_EQ(signal.Emit(5), 0) << "no slot: the default result";

    IntSlot add1([](void*, int v) { return v + 1; }, nullptr);
    IntSlot times10([](void*, int v) { return v * 10; }, nullptr);
    IntSlot empty; // no callback: reports the default
    signal.Connect(&add1);
    signal.Connect(&times10);
    EXPECT_EQ(signal.Emit(5), 50) << "every slot runs; the last result is kept";

    signal.Connect(&empty);
    EXPECT_EQ(signal.Emit(5), 0);

    int seen = 0;
    signal.SetCombiner([&seen](const int&) { return ++seen < 2; });
    EXPECT_EQ(signal.Emit(5), 50) << "the combiner stopped the walk after the second slot";
    EXPECT_EQ(seen, 2);

    Sdk::CSignal1<bool, int> boolSignal;
    Sdk::CSlot1<bool, int> noCallback;
    boolSignal.Connect(&noCallback);
    EXPECT_FALSE(boolSignal.Emit(1)) << "a slot without a callback reports false";
}

TEST(Signal, MemberFunctionsCallbacksAndLambdas) {
    SReceiver receiver;
    IntSignal signal;
    IntSlot member;
    member.Bind<&SReceiver::OnValue>(&receiver);
    signal.Connect(&member);
    EXPECT_EQ(signal.Emit(4), 8);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"value 4"}));

    // The game-variable change signal shape, connected through a slot the
    // connection owns.
    Sdk::CSignal2<void, const std::string&, const Sdk::CAny&> change;
    auto* owned = change.Connect<&SReceiver::OnChange>(&receiver);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->IsAdopted());
    change.Emit("Debug", Sdk::CAny());
    EXPECT_EQ(receiver.calls.back(), "Debug");
    EXPECT_TRUE(change.Disconnect(owned)); // deletes the slot
    EXPECT_TRUE(change.IsEmpty());

    int total = 0;
    auto* lambda = signal.ConnectFunction([&total](int v) { return total += v; });
    ASSERT_NE(lambda, nullptr);
    signal.Emit(3);
    EXPECT_EQ(total, 3);
}

TEST(Signal, AdoptedSlotGoesWithItsLastConnection) {
    bool destroyed = false;
    {
        IntSignal first;
        auto* slot = new CWatchedSlot<IntSlot>(&destroyed);
        {
            IntSignal second;
            ASSERT_TRUE(first.Connect(slot, CSignalConnectionSmart::MODE_ADOPT));
            ASSERT_TRUE(second.Connect(slot, CSignalConnectionSmart::MODE_ADOPT));
            EXPECT_EQ(slot->GetConnectionCount(), 2);
        }
        EXPECT_FALSE(destroyed) << "still connected to the first signal";
        EXPECT_EQ(slot->GetConnectionCount(), 1);
    }
    EXPECT_TRUE(destroyed) << "the last signal took the slot with it";

    destroyed = false;
    IntSignal signal;
    auto* slot = new CWatchedSlot<IntSlot>(&destroyed);
    signal.Connect(slot, CSignalConnectionSmart::MODE_ADOPT);
    CSignalConnectionSmart::DisconnectSignal(slot);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(signal.IsEmpty());
}

TEST(Signal, HolderOwnedSlotsSurviveDisconnectAndUnlinkWhenDestroyed) {
    bool destroyed = false;
    IntSignal signal;
    {
        CWatchedSlot<IntSlot> member(&destroyed);
        signal.Connect(&member);
        EXPECT_TRUE(signal.Disconnect(&member));
        EXPECT_FALSE(destroyed) << "the holder owns it";
        signal.Connect(&member);
        EXPECT_EQ(signal.GetSlotCount(), 1u);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(signal.IsEmpty()) << "a destroyed slot leaves every signal";

    IntSlot slot;
    {
        IntSignal shortLived;
        shortLived.Connect(&slot);
        EXPECT_TRUE(slot.IsConnected());
    }
    EXPECT_FALSE(slot.IsConnected()) << "a destroyed signal leaves every slot";
    EXPECT_EQ(slot.GetConnectionCount(), 0);
}

TEST(Signal, SlotsMayDisconnectThemselvesOrOthersDuringEmit) {
    VoidSignal signal;
    std::vector<std::string> calls;
    bool selfDestroyed = false;

    auto* self = new CWatchedSlot<VoidSlot>(&selfDestroyed);
    VoidSlot later;
    VoidSlot last;
    self->SetFunction([&](int) {
        calls.push_back("self");
        signal.Disconnect(self); // its last connection: deleted once this call returns
        calls.push_back(selfDestroyed ? "deleted too early" : "still alive");
        signal.Disconnect(&later);
    });
    later.SetFunction([&](int) { calls.push_back("later"); });
    last.SetFunction([&](int) { calls.push_back("last"); });
    signal.Connect(self, CSignalConnectionSmart::MODE_ADOPT);
    signal.Connect(&later);
    signal.Connect(&last);

    signal.Emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "still alive", "last"}));
    EXPECT_TRUE(selfDestroyed);
    EXPECT_EQ(signal.GetSlotCount(), 1u);
}

TEST(Signal, SlotOrSignalDeletedByAHandlerDuringEmit) {
    // A holder deletes its own slot from inside the slot's callback.
    {
        VoidSignal signal;
        std::vector<std::string> calls;
        auto holder = std::make_unique<VoidSlot>();
        VoidSlot next;
        holder->SetFunction([&](int) {
            calls.push_back("holder");
            holder.reset();
        });
        next.SetFunction([&](int) { calls.push_back("next"); });
        signal.Connect(holder.get());
        signal.Connect(&next);
        signal.Emit(0);
        EXPECT_EQ(calls, (std::vector<std::string>{"holder", "next"}));
        EXPECT_EQ(signal.GetSlotCount(), 1u);
    }
    // A slot deletes the signal it is called by.
    {
        auto signal = std::make_unique<VoidSignal>();
        int after = 0;
        bool adoptedDestroyed = false;
        auto* killer = new CWatchedSlot<VoidSlot>(&adoptedDestroyed);
        VoidSlot next;
        killer->SetFunction([&](int) { signal.reset(); });
        next.SetFunction([&](int) { ++after; });
        signal->Connect(killer, CSignalConnectionSmart::MODE_ADOPT);
        signal->Connect(&next);
        signal->Emit(0);
        EXPECT_EQ(after, 0) << "the emission stops with its signal";
        EXPECT_TRUE(adoptedDestroyed);
        EXPECT_FALSE(next.IsConnected());
    }
}

TEST(Signal, NextSlotWalk) {
    IntSignal signal;
    IntSlot a, b, c;
    signal.Connect(&a);
    signal.Connect(&b);
    signal.Connect(&c);

    std::vector<IntSlot*> seen;
    IntSlot* slot = nullptr;
    while (CSignalConnectionSmart::NextSlot(&signal, slot)) seen.push_back(slot);
    EXPECT_EQ(seen, (std::vector<IntSlot*>{&a, &b, &c}));
    EXPECT_EQ(slot, nullptr);

    IntSlot stranger;
    slot = &stranger;
    EXPECT_FALSE(CSignalConnectionSmart::NextSlot(&signal, slot)) << "a slot not connected has no next";
}

} // namespace
