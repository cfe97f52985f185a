#include "Sdk/Utility/Time.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace Sdk {

namespace {

uint64_t SteadyNanoseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// nanoseconds x units / 10^9 without overflow.
uint64_t ScaleNanoseconds(uint64_t ns, uint32_t units) {
    constexpr uint64_t kBillion = 1000000000ull;
    return (ns / kBillion) * units + (ns % kBillion) * units / kBillion;
}

} // namespace

uint64_t CSystemTime::GetTime(uint32_t unitsPerSecond) const {
    return ScaleNanoseconds(SteadyNanoseconds(), unitsPerSecond);
}

bool CSystemTime::GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    if (year) *year = local.tm_year + 1900;
    if (month) *month = local.tm_mon + 1;
    if (day) *day = local.tm_mday;
    if (hour) *hour = local.tm_hour;
    if (minute) *minute = local.tm_min;
    if (second) *second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second reads as 59
    return true;
}

uint32_t GetTimeMs() {
    return static_cast<uint32_t>(ScaleNanoseconds(SteadyNanoseconds(), 1000));
}

int64_t GetHighResolutionTime(uint32_t scale) {
    return static_cast<int64_t>(ScaleNanoseconds(SteadyNanoseconds(), scale));
}

double GetTimeSeconds() {
    return static_cast<double>(SteadyNanoseconds()) * 1e-9;
}

void SleepMs(uint32_t ms) {
    if (ms == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SplitMilliseconds(uint32_t ms, uint32_t* milliseconds, uint32_t* seconds, uint32_t* minutes,
                       uint32_t* hours) {
    if (milliseconds) *milliseconds = ms % 1000;
    if (seconds) *seconds = ms / 1000 % 60;
    if (minutes) *minutes = ms / 60000 % 60;
    if (hours) *hours = ms / 3600000 % 24;
}

void SplitMilliseconds(uint32_t ms, int* milliseconds, int* seconds, int* minutes, int* hours) {
    if (milliseconds) *milliseconds = static_cast<int>(ms % 1000);
    if (seconds) *seconds = static_cast<int>(ms / 1000 % 60);
    if (minutes) *minutes = static_cast<int>(ms / 60000 % 60);
    if (hours) *hours = static_cast<int>(ms / 3600000 % 24);
}

bool CCustomTimeSource::Init() {
    m_bInitialized = true;
    Reset();
    return true;
}

void CCustomTimeSource::Reset() {
    m_steps.clear();
    m_dLastStep = 0.0;
    m_dTime = 0.0;
}

void CCustomTimeSource::AppendFrameStep(double seconds) {
    m_steps.push_back(seconds > 0.0 ? seconds : 0.0); // NaN fails the test too
}

void CCustomTimeSource::Release() {
    Reset();
    m_bInitialized = false;
}

double CCustomTimeSource::Advance() {
    if (!m_steps.empty()) {
        m_dLastStep = m_steps.front();
        m_steps.pop_front();
    }
    m_dTime += m_dLastStep;
    return m_dTime;
}

double CCustomTimeSource::GetNextStep() const {
    return m_steps.empty() ? m_dLastStep : m_steps.front();
}

} // namespace Sdk
