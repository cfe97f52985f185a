#pragma once
// Sdk::CFrameClock: measures the time of each frame of the run loop.
//
// Each Tick reads the time source (seconds), takes the time since the last
// reading as the frame's raw duration, bounds it by the maximum delta, and
// then fires the tick signal with the frame time. Settings:
// - maximum delta (seconds): 0 or below means no maximum. Without carry the
//   excess of a long frame is dropped; with carry it is added to the
//   following frames (each again bounded), so no time is lost.
// - averaging window (frames, below 1 becomes 1): the frame time handed out
//   is the mean of the last bounded durations of that window.
// - frame-rate filter (size below 2 gives 1, default duration): keeps exactly
//   that many raw durations with their running sum; a new size drops the
//   oldest or adds default ones. Frames per second = size / sum.
// - time source: null is the system's steady clock; any source giving a time
//   in seconds can replace it. A Sdk::CCustomTimeSource moves on by its next
//   frame step at each tick (Advance); other reads only look at its time.
//   Changing the source restarts the measure from the new source's time.

#include <cstdint>
#include <deque>
#include <functional>

#include "Sdk/Common/Signal.h"

namespace Sdk {

class CCustomTimeSource;

class CFrameClock {
public:
    // Fired by each Tick with the frame time in seconds; a slot returning
    // false makes Tick return false.
    using TickSignal = CSignal1<bool, float>;
    using TickSlot = CSlot1<bool, float>;
    using TimeSource = std::function<double()>;

    CFrameClock();
    ~CFrameClock();
    CFrameClock(const CFrameClock&) = delete;
    CFrameClock& operator=(const CFrameClock&) = delete;

    // Measures the frame and fires the tick signal; false when a slot failed.
    bool Tick();
    // The next tick measures from now; the carried excess is dropped.
    void Reset();

    void SetMaxDelta(double seconds, bool carry);
    double GetMaxDelta() const { return m_dMaxDelta; }
    bool IsCarryingExcess() const { return m_bCarry; }
    double GetCarriedTime() const { return m_dCarried; }

    void SetAverageWindow(int frames);
    int GetAverageWindow() const { return m_iAverageWindow; }

    void SetFrameRateFilter(int size, double defaultDuration);
    int GetFrameRateFilterSize() const { return static_cast<int>(m_filter.size()); }
    double GetFrameRateFilterSum() const { return m_dFilterSum; }

    void SetTimeSource(std::nullptr_t);
    void SetTimeSource(TimeSource source);
    // The custom source's time (it must outlive its use by the clock).
    void SetTimeSource(CCustomTimeSource* source);
    bool HasCustomTimeSource() const { return m_pCustom != nullptr || static_cast<bool>(m_source); }

    // The current reading of the time source, in seconds.
    double GetTime() const;
    // The last frame's time (bounded, averaged), in seconds.
    double GetFrameTime() const { return m_dFrameTime; }
    // The last frame's measured duration before bounding.
    double GetRawFrameTime() const { return m_dRawFrameTime; }
    double GetFramesPerSecond() const;
    uint64_t GetFrameCount() const { return m_uFrames; }

    TickSignal& GetTickSignal() { return m_tickSignal; }

private:
    TimeSource m_source;
    CCustomTimeSource* m_pCustom = nullptr;
    bool m_bTickOk = true;
    double m_dLastTime = 0.0;
    double m_dMaxDelta = 0.0;
    bool m_bCarry = false;
    double m_dCarried = 0.0;
    int m_iAverageWindow = 1;
    std::deque<double> m_window;
    double m_dWindowSum = 0.0;
    std::deque<double> m_filter;
    double m_dFilterSum = 0.0;
    double m_dFrameTime = 0.0;
    double m_dRawFrameTime = 0.0;
    uint64_t m_uFrames = 0;
    TickSignal m_tickSignal;
};

} // namespace Sdk
