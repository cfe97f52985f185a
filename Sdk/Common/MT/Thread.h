#pragma once
// The kit's thread: derive, implement Run, then Start. Run executes on a new
// system thread; Wait blocks until it returns.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Sdk::MT {

class CThread {
public:
    // Priority levels, lowest to highest; 3 is normal.
    enum EPriority : int {
        PRIORITY_IDLE = 0,
        PRIORITY_LOWEST = 1,
        PRIORITY_BELOW_NORMAL = 2,
        PRIORITY_NORMAL = 3,
        PRIORITY_ABOVE_NORMAL = 4,
        PRIORITY_HIGHEST = 5,
        PRIORITY_TIME_CRITICAL = 6,
    };
    static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;

    CThread() = default;
    // Waits for a running thread: Run works on this object. A derived class
    // whose Run uses its own members must call Close in its own destructor.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The work of the thread; the value becomes the exit code.
    virtual uint32_t Run() = 0;

    // Closes a finished earlier thread, then starts Run on a new thread at
    // above-normal priority (where the system allows it; otherwise normal).
    // False when the thread could not be created or a thread is still running.
    virtual bool Start();
    // Waits for the thread's end and lets its handle go. True when there is
    // no thread left.
    virtual bool Close();
    void Release() { Close(); }

    // True from Start until Run has returned.
    bool IsRunning() const;
    // Waits until Run has returned (or the time-out passed: false).
    bool Wait(uint32_t timeoutMs = INFINITE_WAIT);
    // Sets the priority level (0-6, 3 = normal). Raising it above normal needs
    // privileges on this system; false when the system refused or the level is
    // out of range. A level set before the thread runs is applied when it starts.
    bool SetPriority(int level);
    int GetPriority() const { return m_iPriority.load(); }
    uint32_t GetExitCode() const { return m_uExitCode.load(); }
    bool HasThread() const { return m_thread.joinable(); }

private:
    void Main();
    bool ApplyPriority(int level);

    std::thread m_thread;
    mutable std::mutex m_stateMutex;
    std::condition_variable m_ended;
    bool m_bRunning = false;
    std::atomic<int> m_iPriority{PRIORITY_NORMAL};
    std::atomic<long> m_lSystemId{0};
    std::atomic<uint32_t> m_uExitCode{0};
};

} // namespace Sdk::MT
