#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/MT/LogLock.h"
#include "Sdk/Common/MT/Mutex.h"
#include "tests/support/Wait.h"

namespace {

// Whether another thread could take the mutex right now.
bool FreeForOtherThread(Sdk::MT::CMutex& mutex) {
    return std::async(std::launch::async, [&mutex] {
               bool taken = mutex.TryLock(0);
               if (taken) mutex.Unlock();
               return taken;
           }).get();
}

TEST(Mutex, OwnerMayLockAgainAndEachLockNeedsItsUnlock) {
    Sdk::MT::CMutex mutex;
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.TryLock(0));
    EXPECT_TRUE(mutex.IsOwnedByCurrentThread());

    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(FreeForOtherThread(mutex)) << "one Lock is still held";
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.IsOwnedByCurrentThread());
    EXPECT_TRUE(FreeForOtherThread(mutex));
}

TEST(Mutex, UnlockByAThreadThatDoesNotHoldItIsRefused) {
    Sdk::MT::CMutex mutex;
    EXPECT_FALSE(mutex.Unlock()) << "never locked";
    mutex.Lock();
    bool unlockedElsewhere = std::async(std::launch::async, [&mutex] { return mutex.Unlock(); }).get();
    EXPECT_FALSE(unlockedElsewhere);
    EXPECT_TRUE(mutex.IsOwnedByCurrentThread());
    EXPECT_TRUE(mutex.Unlock());
}

TEST(Mutex, TryLockFailsWhileAnotherThreadHoldsIt) {
    Sdk::MT::CMutex mutex;
    std::promise<void> locked, release;
    std::thread holder([&] {
        mutex.Lock();
        locked.set_value();
        std::future<void> released = release.get_future();
        ::Test::Ready(released);
        mutex.Unlock();
    });
    std::future<void> holding = locked.get_future();
    if (!::Test::Ready(holding)) {
        ADD_FAILURE() << "the holder never locked";
        release.set_value();
        holder.join();
        return;
    }
    EXPECT_FALSE(mutex.TryLock(0));
    EXPECT_FALSE(mutex.TryLock(1));
    EXPECT_FALSE(Sdk::Win32::MT::WaitForAny(mutex, 0));
    release.set_value();
    holder.join();
    EXPECT_TRUE(Sdk::Win32::MT::WaitForAny(mutex));
    EXPECT_TRUE(mutex.Unlock());
}

TEST(Mutex, SerialisesThreadsThatLockNested) {
    Sdk::MT::CMutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                Sdk::MT::CScopedLock outer(mutex);
                std::lock_guard<Sdk::MT::CMutex> inner(mutex);
                long seen = counter;
                counter = seen + 1;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 4 * 5000);
}

TEST(LogLockMutex, NestedEntriesOfOneThreadDoNotBlockAndOtherThreadsWait) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    Sdk::MT::CLogLockMutex lock;
    log.SetLock(&lock);
    {
        Sdk::CLogStream outer = SDK_LOG(&log);
        Sdk::CLogStream inner = SDK_LOG(&log); // the message output holds two entries at once
        inner.WriteLine("inner");
        outer.WriteLine("outer");
        EXPECT_FALSE(FreeForOtherThread(lock.GetMutex()));
    }
    EXPECT_TRUE(FreeForOtherThread(lock.GetMutex()));
    ASSERT_EQ(output.GetLines().size(), 2u);
    EXPECT_EQ(output.GetLines()[0], "inner");
    log.SetLock(nullptr);
}

} // namespace
