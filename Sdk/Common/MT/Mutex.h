#pragma once
// The kit's mutex: re-entrant (the owning thread may lock it again; each Lock
// needs its own Unlock), unnamed and unowned when created.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Sdk::MT {

class CMutex {
public:
    // Waits without limit: the wait of 0x7FFFFFFF ms of old never ends in practice.
    static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;

    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Waits until the mutex is ours; always true.
    bool Lock();
    // Waits at most timeoutMs (INFINITE_WAIT: no limit); false on time-out.
    bool TryLock(uint32_t timeoutMs = 0);
    // Releases one Lock of the owning thread; false (and nothing released)
    // when the calling thread does not hold the mutex.
    bool Unlock();
    // Whether the calling thread holds the mutex.
    bool IsOwnedByCurrentThread() const;

    // std::lock_guard / std::unique_lock support.
    void lock() { Lock(); }
    bool try_lock() { return TryLock(0); }
    void unlock() { Unlock(); }

private:
    void Acquired();

    std::recursive_timed_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    uint32_t m_uDepth = 0; // only touched by the owner
};

// Holds a mutex for the lifetime of the scope (a null mutex: nothing).
class CScopedLock {
public:
    explicit CScopedLock(CMutex* mutex) : m_pMutex(mutex) { if (m_pMutex) m_pMutex->Lock(); }
    explicit CScopedLock(CMutex& mutex) : CScopedLock(&mutex) {}
    ~CScopedLock() { if (m_pMutex) m_pMutex->Unlock(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    CMutex* m_pMutex;
};

} // namespace Sdk::MT

namespace Sdk::Win32::MT {

// The platform mutex is the kit's mutex under its older name.
using CMutex = ::Sdk::MT::CMutex;

// Waits for the mutex (locks it); false when the time-out passed first.
bool WaitForAny(CMutex& mutex, uint32_t timeoutMs = CMutex::INFINITE_WAIT);

} // namespace Sdk::Win32::MT
