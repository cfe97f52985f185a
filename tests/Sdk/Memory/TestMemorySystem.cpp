#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Memory/MemLock.h"
#include "Sdk/Memory/MemorySystem.h"

namespace {

using Lines = std::vector<std::string>;

// A heap whose Init fails; tells when it was released and deleted.
class CRefusingHeap : public Sdk::Mem::CHeap {
public:
    CRefusingHeap(bool* released, bool* deleted) : m_pReleased(released), m_pDeleted(deleted) {}
    ~CRefusingHeap() override { *m_pDeleted = true; }
    bool Init(const char*, size_t) override { return false; }
    void Release() override { *m_pReleased = true; }

private:
    bool* m_pReleased;
    bool* m_pDeleted;
};

// Counts how often it is taken, and checks it is always given back.
class CCountingLock : public Sdk::Mem::CLock {
public:
    void Lock() override {
        ++m_iTaken;
        ++m_iHeld;
    }
    void Unlock() override { --m_iHeld; }
    int m_iTaken = 0;
    int m_iHeld = 0;
};

struct SLogged {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log{&output};
    const Lines& Get() const { return output.GetLines(); }
};

TEST(MemorySystem, RegisteredHeapBecomesCurrentAndALaterOneReplacesIt) {
    Sdk::CMemorySystem system;
    EXPECT_EQ(system.GetCurrentHeap(), nullptr);

    Sdk::Mem::CHeap* kernel = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "Kernel heap", 10240);
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(system.GetCurrentHeap(), kernel);
    EXPECT_EQ(kernel->GetSize(), 10240u);

    Sdk::Mem::CHeap* game = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeapLowFragmentation>(), "KR_EG", 0x20000000);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(system.GetCurrentHeap(), game);
    EXPECT_EQ(system.GetHeapNames(), (Lines{"Kernel heap", "KR_EG"}));
    EXPECT_EQ(system.GetHeapOptionValues(), (Lines{"heap_default", "Kernel heap", "KR_EG"}));
    EXPECT_EQ(system.FindHeap("KR_EG"), game);
    EXPECT_EQ(system.FindHeap("missing"), nullptr);
}

TEST(MemorySystem, FailedRegistrationReleasesAndDeletesTheHeap) {
    Sdk::CMemorySystem system;
    Sdk::Mem::CHeap* kernel = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "Kernel heap", 10240);
    bool released = false, deleted = false;
    EXPECT_EQ(system.RegisterHeap(std::make_unique<CRefusingHeap>(&released, &deleted), "KR_EG", 1), nullptr);
    EXPECT_TRUE(released);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(system.GetCurrentHeap(), kernel);
    EXPECT_EQ(system.GetHeapCount(), 1u);
    EXPECT_EQ(system.RegisterHeap(nullptr, "none", 0), nullptr);
}

TEST(MemorySystem, CreateMemoryManagersMakesTheKernelHeapCurrent) {
    Sdk::CMemorySystem system;
    ASSERT_TRUE(Sdk::CreateMemoryManagers(system));
    ASSERT_EQ(system.GetManagerCount(), 1u);
    EXPECT_EQ(system.GetDefaultManager()->GetName(), "Main default memory manager");
    ASSERT_NE(system.GetCurrentHeap(), nullptr);
    EXPECT_STREQ(system.GetCurrentHeap()->GetName(), "Kernel heap");
    EXPECT_EQ(system.GetCurrentHeap()->GetSize(), 10240u);
    EXPECT_EQ(system.GetCurrentHeap()->GetKind(), Sdk::Mem::CHeap::KIND);

    EXPECT_TRUE(Sdk::CreateMemoryManagers(system));
    EXPECT_EQ(system.GetManagerCount(), 1u) << "a second run changes nothing";
    EXPECT_EQ(system.GetHeapCount(), 1u);
}

TEST(MemorySystem, BlocksGoBackToTheHeapTheyCameFrom) {
    Sdk::CMemorySystem system;
    Sdk::Mem::CHeap* first = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "first", 0);
    void* early = system.Allocate(24);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(Sdk::CMemorySystem::GetBlockSize(early), 24u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(early) % alignof(std::max_align_t), 0u);

    Sdk::Mem::CHeap* second = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeapDefault>(), "second", 0);
    void* late = system.Allocate(8);
    EXPECT_EQ(first->GetLiveBlockCount(), 1);
    EXPECT_EQ(second->GetLiveBlockCount(), 1);

    std::memcpy(early, "kept", 5);
    early = system.Reallocate(early, 1000); // moves to the current heap
    ASSERT_NE(early, nullptr);
    EXPECT_STREQ(static_cast<char*>(early), "kept");
    EXPECT_EQ(first->GetLiveBlockCount(), 0);
    EXPECT_EQ(second->GetLiveBlockCount(), 2);

    system.Free(early);
    system.Free(late);
    system.Free(nullptr);
    EXPECT_EQ(second->GetLiveBlockCount(), 0);
}

TEST(MemorySystem, ForeignBlocksAreRefused) {
    Sdk::CMemorySystem system;
    Sdk::Mem::CHeap* heap = system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    alignas(std::max_align_t) unsigned char buffer[128] = {};
    system.Free(buffer + 64);
    EXPECT_EQ(system.Reallocate(buffer + 64, 8), nullptr);
    EXPECT_EQ(Sdk::CMemorySystem::GetBlockSize(buffer + 64), 0u);
    EXPECT_EQ(heap->GetFreeCount(), 0u);
}

TEST(MemorySystem, LockIsTakenAroundAllocations) {
    Sdk::CMemorySystem system;
    CCountingLock lock;
    system.SetLock(&lock);
    system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    int afterRegistration = lock.m_iTaken;
    void* block = system.Allocate(16);
    block = system.Reallocate(block, 64);
    system.Free(block);
    EXPECT_GE(lock.m_iTaken - afterRegistration, 3);
    EXPECT_EQ(lock.m_iHeld, 0);
    system.SetLock(nullptr);
}

TEST(MemorySystem, MutexLockWorksAcrossThreads) {
    Sdk::CMemorySystem system;
    Sdk::Mem::CLockMutex lock;
    system.SetLock(&lock);
    Sdk::Mem::CMemoryManager* manager = system.RegisterManager(std::make_unique<Sdk::Mem::CMemoryManager>("threads"));
    system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([manager] {
            for (int i = 0; i < 2000; ++i) manager->Free(manager->Allocate(static_cast<size_t>(i % 100)));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(manager->GetLiveBlockCount(), 0);
    EXPECT_EQ(manager->GetLiveBytes(), 0);
    EXPECT_EQ(system.GetCurrentHeap()->GetLiveBlockCount(), 0);
    system.SetLock(nullptr);
}

TEST(MemoryManager, CountsBlocksAndPoolSize) {
    Sdk::CMemorySystem system;
    system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    Sdk::Mem::CMemoryManager* manager = system.RegisterManager(std::make_unique<Sdk::Mem::CMemoryManager>("small", 100));
    void* a = manager->Allocate(60);
    EXPECT_FALSE(manager->IsPoolSizeReached());
    a = manager->Reallocate(a, 90);
    EXPECT_EQ(manager->GetLiveBytes(), 90);
    void* b = manager->Allocate(20);
    EXPECT_TRUE(manager->IsPoolSizeReached());
    EXPECT_EQ(manager->GetLiveBlockCount(), 2);
    EXPECT_EQ(manager->GetPeakBytes(), 110);
    manager->Free(a);
    manager->Free(b);
    EXPECT_EQ(manager->GetLiveBlockCount(), 0);
    EXPECT_EQ(manager->GetLiveBytes(), 0);
    EXPECT_TRUE(manager->IsPoolSizeReached()) << "remembered for the exit check";
}

TEST(MemoryManager, ObjectsThroughAManager) {
    struct SBase {
        virtual ~SBase() = default;
        int base = 1;
    };
    struct SOther {
        virtual ~SOther() = default;
        int other = 2;
    };
    struct SBoth : SOther, SBase {
        explicit SBoth(int* destroyed) : m_pDestroyed(destroyed) {}
        ~SBoth() override { ++*m_pDestroyed; }
        int* m_pDestroyed;
    };
    Sdk::CMemorySystem system;
    system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    Sdk::Mem::CMemoryManager* manager = system.RegisterManager(std::make_unique<Sdk::Mem::CMemoryManager>("objects"));
    int destroyed = 0;
    SBase* object = Sdk::MemNew<SBoth>(manager, &destroyed);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(manager->GetLiveBlockCount(), 1);
    Sdk::MemDelete(manager, object); // through a base that is not at the start of the object
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager->GetLiveBlockCount(), 0);
}

TEST(MemoryReport, HeapsThenManagersInTheirBlocks) {
    Sdk::CMemorySystem system;
    Sdk::CreateMemoryManagers(system);
    SLogged logged;
    system.SetLog(&logged.log);
    EXPECT_TRUE(Sdk::ReportMemory(system));
    const Lines expected = {
        "Begin Heaps",
        "  Heap \"Kernel heap\" [HEAP] size 10240 : 0 blocks in use (peak 0), 0 allocations, 0 frees",
        "End Heaps",
        "Begin Managers",
        "  Manager \"Main default memory manager\" : 0 blocks, 0 bytes in use (peak 0), 0 allocations, pool size 0",
        "End Managers",
    };
    EXPECT_EQ(logged.Get(), expected);
}

TEST(MemoryReport, ExitChecksAndTheFacade) {
    Sdk::CMemorySystem system;
    system.RegisterHeap(std::make_unique<Sdk::Mem::CHeap>(), "heap", 0);
    Sdk::Mem::CMemoryManager* manager = system.RegisterManager(std::make_unique<Sdk::Mem::CMemoryManager>("tight", 8));
    void* leaked = manager->Allocate(16);

    SLogged facade;
    EXPECT_TRUE(Sdk::CMemoryFacade::Report(system, &facade.log));
    ASSERT_EQ(facade.Get().size(), 6u);
    EXPECT_EQ(facade.Get()[0], "Begin Heaps");
    EXPECT_EQ(facade.Get()[3], "Begin Managers");

    SLogged closing;
    system.SetLog(&closing.log);
    EXPECT_TRUE(Sdk::ReportMemory(system));
    ASSERT_GE(closing.Get().size(), 2u);
    const Lines tail(closing.Get().end() - 2, closing.Get().end());
    EXPECT_EQ(tail, (Lines{"tight : Memory leak(s) !", "tight : Pool size reached !"}));

    manager->Free(leaked);
    EXPECT_FALSE(manager->CheckAtExit(&closing.log)) << "the pool size was reached";
    manager->SetPoolSize(0);
    Sdk::Mem::CMemoryManager clean("clean");
    EXPECT_TRUE(clean.CheckAtExit(&closing.log));
    system.SetLog(nullptr);
}

TEST(MemoryReport, NothingIsWrittenWithoutALog) {
    Sdk::CMemorySystem system;
    Sdk::CreateMemoryManagers(system);
    EXPECT_TRUE(Sdk::ReportMemory(system));
    EXPECT_TRUE(Sdk::CMemoryFacade::Report(system, nullptr));
}

TEST(MemorySystem, ProcessInstanceAndDefaultManager) {
    Sdk::CMemorySystem& process = Sdk::CMemorySystem::GetInstance();
    EXPECT_EQ(&process, &Sdk::CMemorySystem::GetInstance());
    ASSERT_TRUE(Sdk::CreateMemoryManagers());
    Sdk::Mem::CMemoryManager* manager = process.GetDefaultManager();
    ASSERT_NE(manager, nullptr);
    int64_t before = manager->GetLiveBlockCount();
    int* value = Sdk::MemNew<int>(nullptr, 5);
    EXPECT_EQ(*value, 5);
    EXPECT_EQ(manager->GetLiveBlockCount(), before + 1);
    Sdk::MemDelete<int>(nullptr, value);
    EXPECT_EQ(manager->GetLiveBlockCount(), before);
    EXPECT_TRUE(Sdk::ReportMemory());
}

} // namespace
