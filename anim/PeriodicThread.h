#pragma once
// Anim::CPeriodicThread: a base class that can run its Update on a thread of
// its own at a fixed period. The manager core derives from it; the game never
// starts it (the core runs in direct mode).
//
// Start refuses a second start while a thread exists; the time scale is 1
// after Start, so the worker passes the real elapsed time to Update. Stop
// asks the loop to end and waits for it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Anim {

class CPeriodicThread {
public:
    // What one pass of the loop does, given the period and the time elapsed
    // since the last tick (seconds).
    enum class EPass { Tick, Sleep, Yield };
    static EPass DecidePass(float period, float elapsed);

    CPeriodicThread();
    virtual ~CPeriodicThread();
    CPeriodicThread(const CPeriodicThread&) = delete;
    CPeriodicThread& operator=(const CPeriodicThread&) = delete;

    // The loop: until the stop flag is set, ticks Update(elapsed x time
    // scale) whenever a period has passed, sleeping 1 ms while more than
    // 10 ms remain and yielding otherwise.
    virtual void Run();
    virtual bool Update(float dt) = 0;

    // Starts the thread; false when one was already started.
    bool Start();
    // Sets the stop flag and waits for the loop to end (at once when the
    // thread never ran).
    void Stop();
    bool IsRunning() const { return m_kThread.joinable(); }

    void SetPeriod(float period) { m_fPeriod = period; }
    float GetPeriod() const { return m_fPeriod; }
    float GetTimeScale() const { return m_fTimeScale; }

    // Seconds of a monotonic clock.
    static float NowSeconds();

protected:
    std::recursive_mutex m_kFrameLock;
    std::recursive_mutex m_kRunLock;

private:
    std::thread m_kThread;
    float m_fTimeScale = 1.0f;
    float m_fLastTick = 0.0f;
    float m_fPeriod = 0.0f;
    std::atomic<bool> m_bStop{false};
};

} // namespace Anim
