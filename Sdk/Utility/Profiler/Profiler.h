#pragma once
// The profiler: named counters that time sections of the program in
// milliseconds, and the process-wide profiler that switches sampling on and
// writes the table of all counters.
//
// Counters exist for the whole process (usually as statics created on first
// use) and are numbered in creation order. Each thread keeps its own stack of
// running counters; a counter's first Start makes it a child of the counter
// running on that thread, which shapes the report's tree.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

class CLog;

class CProfilerCounter {
public:
    // Samples before the longest and shortest are tracked.
    static constexpr uint32_t WARM_UP_SAMPLES = 10;

    // Registers the counter with the next number.
    explicit CProfilerCounter(const char* name);
    ~CProfilerCounter();
    CProfilerCounter(const CProfilerCounter&) = delete;
    CProfilerCounter& operator=(const CProfilerCounter&) = delete;

    // Starts a sample (nested Starts of the same counter count as one).
    void Start();
    // Ends the sample: one tick, its milliseconds added; a Stop without Start does nothing.
    void Stop();
    // Clears the statistics (the place in the tree stays).
    void Reset();

    const std::string& GetName() const { return m_strName; }
    uint32_t GetNumber() const { return m_uNumber; }
    CProfilerCounter* GetParent() const { return m_pParent; }
    uint32_t GetTickCount() const { return m_uTicks; }
    uint64_t GetTotalTime() const { return m_uTotalMs; }
    // Longest and shortest sample after the warm-up samples (0 until then).
    uint32_t GetLongest() const { return m_uLongestMs; }
    uint32_t GetShortest() const { return m_uTicks > WARM_UP_SAMPLES ? m_uShortestMs : 0; }
    uint32_t GetMean() const { return m_uTicks ? static_cast<uint32_t>(m_uTotalMs / m_uTicks) : 0; }
    bool IsRunning() const { return m_uDepth > 0; }

    // Records one sample of the given milliseconds (what Stop does).
    void AddSample(uint32_t ms);

private:
    std::string m_strName;
    uint32_t m_uNumber = 0;
    CProfilerCounter* m_pParent = nullptr;
    bool m_bPlaced = false;
    uint32_t m_uDepth = 0;
    uint32_t m_uStartMs = 0;
    uint32_t m_uTicks = 0;
    uint64_t m_uTotalMs = 0;
    uint32_t m_uLongestMs = 0;
    uint32_t m_uShortestMs = 0xFFFFFFFFu;
};

class CProfiler {
public:
    // Report options: the log used when none is passed, whether counters are
    // listed as a tree (1) or flat in number order (0), and unused values (-1).
    struct SReportOptions {
        CLog* pLog = nullptr;
        int32_t iTree = 1;
        int32_t aiReserved[7] = {-1, -1, -1, -1, -1, -1, -1};
    };
    static constexpr const char* TABLE_HEADER =
        "   NbTicks      Time   DtMax   DtMin  DtMean Percent  TotalPercent";

    // Becomes the process-wide profiler, in place of any earlier one.
    CProfiler();
    ~CProfiler();
    CProfiler(const CProfiler&) = delete;
    CProfiler& operator=(const CProfiler&) = delete;

    // The process-wide profiler, or null.
    static CProfiler* GetInstance();
    // Whether the profiler exists and samples.
    static bool IsProfiling();

    // Switches sampling on and starts the reference time.
    void Start();
    void Stop() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    // Zeroes every counter and restarts the reference time.
    void Reset();
    // Milliseconds since Start or Reset.
    uint32_t GetElapsedMs() const;

    // Writes, inside a block of the title, the table header and one line per
    // counter with ticks, total, longest, shortest and mean milliseconds, the
    // share of its parent's time and of the time since Start/Reset. A null log
    // falls back on the options' log; without either nothing is written. True
    // when written.
    bool Report(CLog* log, const SReportOptions& options, const char* title) const;
    bool Report(CLog* log, const char* title) const { return Report(log, SReportOptions(), title); }
    bool Report(const SReportOptions& options, const char* title) const { return Report(nullptr, options, title); }

    // The report lines (without the block), for the console and for tests.
    std::vector<std::string> FormatTable(const SReportOptions& options) const;

    // Every registered counter, in number order.
    static std::vector<CProfilerCounter*> GetCounters();
    static CProfilerCounter* FindCounter(const std::string& name);

private:
    bool m_bEnabled = false;
    uint32_t m_uStartMs = 0;
};

// Times its scope with a counter while the profiler samples.
class CProfilerSample {
public:
    explicit CProfilerSample(CProfilerCounter& counter) : m_pCounter(CProfiler::IsProfiling() ? &counter : nullptr) {
        if (m_pCounter) m_pCounter->Start();
    }
    ~CProfilerSample() {
        if (m_pCounter) m_pCounter->Stop();
    }
    CProfilerSample(const CProfilerSample&) = delete;
    CProfilerSample& operator=(const CProfilerSample&) = delete;

private:
    CProfilerCounter* m_pCounter;
};

} // namespace Sdk
