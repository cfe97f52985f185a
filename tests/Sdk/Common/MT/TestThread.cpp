#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "Sdk/Common/MT/Thread.h"
#include "tests/support/Wait.h"

namespace {

// Runs until released, then returns the code it was given.
class CGatedThread : public Sdk::MT::CThread {
public:
    explicit CGatedThread(uint32_t code) : m_uCode(code) {}
    ~CGatedThread() override {
        Open();
        Close();
    }
    uint32_t Run() override {
        m_iRuns.fetch_add(1);
        m_started.set_value();
        // Bounded: a test that forgets to open the gate fails instead of hanging.
        m_gate.wait_for(::Test::kWaitLimit);
        return m_uCode;
    }
    // True when Run has begun within the test's wait limit.
    bool WaitStarted() {
        std::future<void> started = m_started.get_future();
        return ::Test::Ready(started);
    }
    void Open() {
        if (!m_bOpen.exchange(true)) m_open.set_value();
    }
    void Rearm() {
        m_started = std::promise<void>();
        m_open = std::promise<void>();
        m_gate = m_open.get_future().share();
        m_bOpen = false;
    }
    int Runs() const { return m_iRuns.load(); }

private:
    uint32_t m_uCode;
    std::atomic<int> m_iRuns{0};
    std::atomic<bool> m_bOpen{false};
    std::promise<void> m_started;
    std::promise<void> m_open;
    std::shared_future<void> m_gate = m_open.get_future().share();
};

TEST(Thread, RunsOnItsOwnThreadUntilWaitedFor) {
    CGatedThread thread(42);
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitStarted());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start()) << "a second thread on a running object";
    EXPECT_FALSE(thread.Wait(0));

    thread.Open();
    EXPECT_TRUE(thread.Wait());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetExitCode(), 42u);
    EXPECT_EQ(thread.Runs(), 1);
    EXPECT_TRUE(thread.Close());
    EXPECT_FALSE(thread.HasThread());
}

TEST(Thread, WaitWithAFiniteTimeOutEndsWithoutTheThread) {
    CGatedThread thread(3);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitStarted());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread.Wait(50)) << "the gate is shut";
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(45));
    EXPECT_TRUE(thread.IsRunning());
    thread.Open();
    EXPECT_TRUE(thread.Wait(static_cast<uint32_t>(::Test::kWaitLimit.count())));
    EXPECT_EQ(thread.GetExitCode(), 3u);
}

TEST(Thread, StartsAgainAfterTheEndClosingTheOldThread) {
    CGatedThread thread(7);
    ASSERT_TRUE(thread.Start());
    thread.Open();
    thread.Wait();
    thread.Rearm();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitStarted());
    thread.Open();
    EXPECT_TRUE(thread.Wait());
    EXPECT_EQ(thread.Runs(), 2);
}

TEST(Thread, PriorityLevels) {
    CGatedThread thread(0);
    EXPECT_EQ(thread.GetPriority(), Sdk::MT::CThread::PRIORITY_NORMAL);
    EXPECT_FALSE(thread.SetPriority(-1));
    EXPECT_FALSE(thread.SetPriority(7));
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitStarted());
    // Asked for above normal at start; the system may have refused it.
    EXPECT_EQ(thread.GetPriority(), Sdk::MT::CThread::PRIORITY_ABOVE_NORMAL);
    // Going back to normal is always allowed when the start was refused, and
    // lowering is always allowed.
    thread.SetPriority(Sdk::MT::CThread::PRIORITY_NORMAL);
    EXPECT_EQ(thread.GetPriority(), Sdk::MT::CThread::PRIORITY_NORMAL);
    EXPECT_TRUE(thread.SetPriority(Sdk::MT::CThread::PRIORITY_IDLE));
    thread.Open();
    EXPECT_TRUE(thread.Wait());
}

TEST(Thread, CloseWithoutThreadAndDestructionOfARunningThread) {
    {
        CGatedThread never(0);
        EXPECT_TRUE(never.Close());
    }
    auto* running = new CGatedThread(0);
    ASSERT_TRUE(running->Start());
    ASSERT_TRUE(running->WaitStarted());
    delete running; // opens the gate and waits: no thread outlives its object
    SUCCEED();
}

} // namespace
