#include "anim/PeriodicThread.h"

#include <chrono>

namespace Anim {

CPeriodicThread::CPeriodicThread() = default;

CPeriodicThread::~CPeriodicThread() { Stop(); }

CPeriodicThread::EPass CPeriodicThread::DecidePass(float period, float elapsed) {
    if (elapsed >= period) return EPass::Tick;
    return period - elapsed > 0.01f ? EPass::Sleep : EPass::Yield;
}

float CPeriodicThread::NowSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point s_kStart = Clock::now();
    return std::chrono::duration<float>(Clock::now() - s_kStart).count();
}

void CPeriodicThread::Run() {
    std::lock_guard<std::recursive_mutex> run(m_kRunLock);
    while (!m_bStop) {
        std::unique_lock<std::recursive_mutex> frame(m_kFrameLock);
        const float now = NowSeconds();
        const float elapsed = now - m_fLastTick;
        const EPass pass = DecidePass(m_fPeriod, elapsed);
        if (pass == EPass::Tick) {
            Update(elapsed * m_fTimeScale);
            m_fLastTick = now;
            continue;
        }
        frame.unlock();
        if (pass == EPass::Sleep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            std::this_thread::yield();
        }
    }
}

bool CPeriodicThread::Start() {
    // A second start would run two loops on one object.
    if (m_kThread.joinable()) return false;
    m_fLastTick = NowSeconds();
    m_fTimeScale = 1.0f;
    m_bStop = false;
    try {
        m_kThread = std::thread([this] { Run(); });
    } catch (...) {
        return false;
    }
    return true;
}

void CPeriodicThread::Stop() {
    m_bStop = true;
    if (m_kThread.joinable()) {
        if (m_kThread.get_id() == std::this_thread::get_id()) {
            m_kThread.detach();
        } else {
            m_kThread.join();
        }
    }
}

} // namespace Anim
