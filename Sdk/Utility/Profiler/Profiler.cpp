#include "Sdk/Utility/Profiler/Profiler.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Utility/Time.h"

namespace Sdk {

namespace {

struct SRegistry {
    std::mutex mutex;
    std::vector<CProfilerCounter*> counters; // in number order
    uint32_t uNextNumber = 0;
};

SRegistry& Registry() {
    static SRegistry* s_pRegistry = new SRegistry(); // outlives static counters
    return *s_pRegistry;
}

// The counters running on this thread, innermost last.
thread_local std::vector<CProfilerCounter*> t_runningCounters;

std::atomic<CProfiler*> s_pProfiler{nullptr};

} // namespace

// ------------------------------------------------------------ counter

CProfilerCounter::CProfilerCounter(const char* name) : m_strName(name ? name : "") {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    m_uNumber = registry.uNextNumber++;
    registry.counters.push_back(this);
}

CProfilerCounter::~CProfilerCounter() {
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        auto& counters = registry.counters;
        counters.erase(std::remove(counters.begin(), counters.end(), this), counters.end());
        for (CProfilerCounter* counter : counters)
            if (counter->m_pParent == this) counter->m_pParent = m_pParent;
    }
    auto& running = t_runningCounters;
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void CProfilerCounter::Start() {
    if (m_uDepth++ > 0) return;
    auto& running = t_runningCounters;
    if (!m_bPlaced) {
        m_pParent = running.empty() ? nullptr : running.back();
        m_bPlaced = true;
    }
    running.push_back(this);
    m_uStartMs = GetTimeMs();
}

void CProfilerCounter::Stop() {
    if (m_uDepth == 0) return;
    if (--m_uDepth > 0) return;
    AddSample(GetTimeMs() - m_uStartMs);
    auto& running = t_runningCounters;
    auto found = std::find(running.rbegin(), running.rend(), this);
    if (found != running.rend()) running.erase(std::next(found).base());
}

void CProfilerCounter::AddSample(uint32_t ms) {
    ++m_uTicks;
    m_uTotalMs += ms;
    if (m_uTicks > WARM_UP_SAMPLES) {
        m_uLongestMs = std::max(m_uLongestMs, ms);
        m_uShortestMs = std::min(m_uShortestMs, ms);
    }
}

void CProfilerCounter::Reset() {
    m_uTicks = 0;
    m_uTotalMs = 0;
    m_uLongestMs = 0;
    m_uShortestMs = 0xFFFFFFFFu;
}

// ------------------------------------------------------------ profiler

CProfiler::CProfiler() {
    m_uStartMs = GetTimeMs();
    s_pProfiler = this;
}

CProfiler::~CProfiler() {
    CProfiler* self = this;
    s_pProfiler.compare_exchange_strong(self, nullptr);
}

CProfiler* CProfiler::GetInstance() {
    return s_pProfiler.load();
}

bool CProfiler::IsProfiling() {
    CProfiler* profiler = s_pProfiler.load();
    return profiler && profiler->IsEnabled();
}

void CProfiler::Start() {
    m_uStartMs = GetTimeMs();
    m_bEnabled = true;
}

void CProfiler::Reset() {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    for (CProfilerCounter* counter : registry.counters) counter->Reset();
    m_uStartMs = GetTimeMs();
}

uint32_t CProfiler::GetElapsedMs() const {
    return GetTimeMs() - m_uStartMs;
}

std::vector<CProfilerCounter*> CProfiler::GetCounters() {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return registry.counters;
}

CProfilerCounter* CProfiler::FindCounter(const std::string& name) {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    for (CProfilerCounter* counter : registry.counters)
        if (counter->GetName() == name) return counter;
    return nullptr;
}

std::vector<std::string> CProfiler::FormatTable(const SReportOptions& options) const {
    std::vector<std::string> lines{TABLE_HEADER};
    const double elapsed = static_cast<double>(GetElapsedMs());
    auto percent = [](uint64_t part, double whole) { return whole > 0.0 ? part * 100.0 / whole : 0.0; };
    auto row = [&](const CProfilerCounter* counter, int depth) {
        const CProfilerCounter* parent = counter->GetParent();
        double parentTime = parent && options.iTree ? static_cast<double>(parent->GetTotalTime()) : elapsed;
        lines.push_back(StrFormat("%10u%10llu%8u%8u%8u%8.2f%14.2f  %s%s", counter->GetTickCount(),
                                  static_cast<unsigned long long>(counter->GetTotalTime()), counter->GetLongest(),
                                  counter->GetShortest(), counter->GetMean(),
                                  percent(counter->GetTotalTime(), parentTime),
                                  percent(counter->GetTotalTime(), elapsed),
                                  std::string(static_cast<size_t>(depth) * 2, ' ').c_str(),
                                  counter->GetName().c_str()));
    };

    std::vector<CProfilerCounter*> counters = GetCounters();
    if (!options.iTree) {
        for (const CProfilerCounter* counter : counters) row(counter, 0);
        return lines;
    }
    std::function<void(const CProfilerCounter*, int)> visit = [&](const CProfilerCounter* node, int depth) {
        for (const CProfilerCounter* counter : counters) {
            if (counter->GetParent() != node) continue;
            row(counter, depth);
            if (depth < 32) visit(counter, depth + 1);
        }
    };
    visit(nullptr, 0);
    return lines;
}

bool CProfiler::Report(CLog* log, const SReportOptions& options, const char* title) const {
    if (!log) log = options.pLog;
    if (!log) return false;
    std::vector<std::string> lines = FormatTable(options);
    CLogBlock block = SDK_LOG(log).OpenBlock(std::string(title ? title : ""));
    for (const std::string& line : lines) SDK_LOG(log).WriteLine(line);
    return true;
}

} // namespace Sdk
