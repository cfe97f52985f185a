#include "Sdk/Main/FrameClock.h"

#include <chrono>

#include "Sdk/Utility/Time.h"

namespace Sdk {
namespace {

double SystemSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

constexpr int kDefaultFilterSize = 10;
constexpr double kDefaultFilterDuration = 1.0 / 60.0;

} // namespace

CFrameClock::CFrameClock() {
    // Every slot is called; any failure makes the tick fail.
    m_tickSignal.SetCombiner([this](const bool& result) {
        if (!result) m_bTickOk = false;
        return true;
    });
    SetFrameRateFilter(kDefaultFilterSize, kDefaultFilterDuration);
    Reset();
}

CFrameClock::~CFrameClock() = default;

double CFrameClock::GetTime() const {
    if (m_pCustom) return m_pCustom->GetTime();
    return m_source ? m_source() : SystemSeconds();
}

void CFrameClock::Reset() {
    m_dLastTime = GetTime();
    m_dCarried = 0.0;
    m_dFrameTime = 0.0;
    m_dRawFrameTime = 0.0;
    m_window.clear();
    m_dWindowSum = 0.0;
}

bool CFrameClock::Tick() {
    // A custom source moves on by its next step at each tick.
    const double now = m_pCustom ? m_pCustom->Advance() : GetTime();
    double delta = now - m_dLastTime;
    m_dLastTime = now;
    if (delta < 0.0) delta = 0.0; // a clock set back gives an empty frame
    m_dRawFrameTime = delta;

    // Frame-rate filter: exactly its size of raw durations.
    m_filter.push_back(delta);
    m_dFilterSum += delta;
    m_dFilterSum -= m_filter.front();
    m_filter.pop_front();
    if (m_dFilterSum < 0.0) m_dFilterSum = 0.0;

    if (m_dMaxDelta > 0.0) {
        if (m_bCarry) {
            delta += m_dCarried;
            m_dCarried = 0.0;
        }
        if (delta > m_dMaxDelta) {
            if (m_bCarry) m_dCarried = delta - m_dMaxDelta;
            delta = m_dMaxDelta;
        }
    }

    m_window.push_back(delta);
    m_dWindowSum += delta;
    while (static_cast<int>(m_window.size()) > m_iAverageWindow) {
        m_dWindowSum -= m_window.front();
        m_window.pop_front();
    }
    m_dFrameTime = m_iAverageWindow == 1 ? delta : m_dWindowSum / static_cast<double>(m_window.size());
    if (m_dFrameTime < 0.0) m_dFrameTime = 0.0;
    ++m_uFrames;

    m_bTickOk = true;
    m_tickSignal.Emit(static_cast<float>(m_dFrameTime));
    return m_bTickOk;
}

void CFrameClock::SetMaxDelta(double seconds, bool carry) {
    m_dMaxDelta = seconds > 0.0 ? seconds : 0.0;
    m_bCarry = carry;
    if (m_dMaxDelta <= 0.0 || !carry) m_dCarried = 0.0;
}

void CFrameClock::SetAverageWindow(int frames) {
    m_iAverageWindow = frames < 1 ? 1 : frames;
    while (static_cast<int>(m_window.size()) > m_iAverageWindow) {
        m_dWindowSum -= m_window.front();
        m_window.pop_front();
    }
}

void CFrameClock::SetFrameRateFilter(int size, double defaultDuration) {
    const size_t wanted = size < 2 ? 1u : static_cast<size_t>(size);
    while (m_filter.size() > wanted) {
        m_dFilterSum -= m_filter.front();
        m_filter.pop_front();
    }
    while (m_filter.size() < wanted) {
        m_filter.push_back(defaultDuration);
        m_dFilterSum += defaultDuration;
    }
    if (m_dFilterSum < 0.0) m_dFilterSum = 0.0;
}

double CFrameClock::GetFramesPerSecond() const {
    if (m_dFilterSum <= 0.0) return 0.0;
    return static_cast<double>(m_filter.size()) / m_dFilterSum;
}

void CFrameClock::SetTimeSource(std::nullptr_t) {
    m_source = nullptr;
    m_pCustom = nullptr;
    m_dLastTime = GetTime();
}

void CFrameClock::SetTimeSource(TimeSource source) {
    m_source = std::move(source);
    m_pCustom = nullptr;
    m_dLastTime = GetTime();
}

void CFrameClock::SetTimeSource(CCustomTimeSource* source) {
    m_source = nullptr;
    m_pCustom = source;
    m_dLastTime = GetTime();
}

} // namespace Sdk
