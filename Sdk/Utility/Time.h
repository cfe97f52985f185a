#pragma once
// Clocks: the system time accessor, the millisecond and high-resolution
// counters, the split of a millisecond count, and a custom frame time source.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Sdk {

// The current time and the local date.
class CSystemTime {
public:
    CSystemTime() = default;
    virtual ~CSystemTime() = default;

    // The time of a steady clock in units per second (1000: milliseconds,
    // 1000000: microseconds); for measuring how long something took. Unit 0 gives 0.
    virtual uint64_t GetTime(uint32_t unitsPerSecond) const;
    // The local date and time: year (four digits), month 1-12, day 1-31,
    // hour 0-23, minute 0-59, second 0-59. A null output is skipped. True.
    virtual bool GetLocalDateTime(int* year, int* month, int* day, int* hour = nullptr, int* minute = nullptr,
                                  int* second = nullptr) const;

    // The same date query under the names other callers use.
    bool GetLocalTime(int* year, int* month, int* day, int* hour = nullptr, int* minute = nullptr,
                      int* second = nullptr) const {
        return GetLocalDateTime(year, month, day, hour, minute, second);
    }
    bool GetDate(int* year, int* month, int* day, int* hour = nullptr, int* minute = nullptr,
                 int* second = nullptr) const {
        return GetLocalDateTime(year, month, day, hour, minute, second);
    }
    // Milliseconds of the steady clock (GetTime(1000)).
    uint64_t GetTimeMs() const { return GetTime(1000); }
};

// Milliseconds of a steady clock, wrapping at 2^32 (about 49.7 days).
uint32_t GetTimeMs();
// The high-resolution counter in units of 1/scale second, truncated
// (1000: milliseconds, 100: hundredths). Never fails; scale 0 gives 0.
int64_t GetHighResolutionTime(uint32_t scale);
// Seconds of the high-resolution counter.
double GetTimeSeconds();
// Sleeps for at least the given milliseconds (0: gives up the time slice).
void SleepMs(uint32_t ms);

// Splits milliseconds: ms modulo 1000, seconds modulo 60, minutes modulo 60,
// hours modulo 24. A null output is skipped.
void SplitMilliseconds(uint32_t ms, uint32_t* milliseconds, uint32_t* seconds = nullptr,
                       uint32_t* minutes = nullptr, uint32_t* hours = nullptr);
void SplitMilliseconds(uint32_t ms, int* milliseconds, int* seconds = nullptr, int* minutes = nullptr,
                       int* hours = nullptr);

// A time source that advances by given frame steps instead of the real clock,
// for runs that must see the same frame times every time. The steps form a
// queue: each Advance takes the oldest step appended and drops it, so a
// caller that appends one step per frame sees exactly its steps, in order,
// and the queue does not grow. When the queue runs dry the last step taken
// is used again, so the clock keeps its pace; before any step (after Init or
// Reset) the time stands still.
class CCustomTimeSource {
public:
    CCustomTimeSource() = default;
    virtual ~CCustomTimeSource() = default;

    // Prepares the source; true when it can be used.
    virtual bool Init();
    // Time back to 0, steps forgotten (the queued ones and the last one taken).
    virtual void Reset();
    // Queues a frame step of the given seconds (negative or NaN steps count as 0).
    virtual void AppendFrameStep(double seconds);
    // Forgets everything; Init makes it usable again.
    virtual void Release();

    // Moves on by the next step and returns the new time (seconds).
    double Advance();
    // The current time in seconds.
    double GetTime() const { return m_dTime; }
    // The step the next Advance adds (0 before any step).
    double GetNextStep() const;
    // The number of steps queued.
    size_t GetStepCount() const { return m_steps.size(); }
    bool IsInitialized() const { return m_bInitialized; }

private:
    std::deque<double> m_steps;
    double m_dLastStep = 0.0;
    double m_dTime = 0.0;
    bool m_bInitialized = false;
};

} // namespace Sdk
