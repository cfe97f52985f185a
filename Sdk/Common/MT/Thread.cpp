#include "Sdk/Common/MT/Thread.h"

#include <cerrno>
#include <chrono>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Sdk::MT {

namespace {

// Niceness of each level: 19 idle ... 0 normal ... -20 time critical.
constexpr int kNiceOfLevel[] = {19, 10, 5, 0, -5, -10, -20};

} // namespace

CThread::~CThread() {
    Close();
}

bool CThread::Start() {
    {
        std::lock_guard<std::mutex> guard(m_stateMutex);
        if (m_bRunning) return false;
    }
    if (m_thread.joinable()) m_thread.join();
    m_iPriority = PRIORITY_ABOVE_NORMAL;
    m_lSystemId = 0;
    m_uExitCode = 0;
    {
        std::lock_guard<std::mutex> guard(m_stateMutex);
        m_bRunning = true;
    }
    try {
        m_thread = std::thread(&CThread::Main, this);
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> guard(m_stateMutex);
        m_bRunning = false;
        return false;
    }
    return true;
}

void CThread::Main() {
    m_lSystemId = static_cast<long>(::syscall(SYS_gettid));
    ApplyPriority(m_iPriority.load());
    uint32_t code = Run();
    m_uExitCode = code;
    m_lSystemId = 0; // the system may hand the id to another thread from now on
    {
        std::lock_guard<std::mutex> guard(m_stateMutex);
        m_bRunning = false;
    }
    m_ended.notify_all();
}

bool CThread::Close() {
    if (!m_thread.joinable()) return true;
    if (m_thread.get_id() == std::this_thread::get_id()) return false; // Run cannot join itself
    m_thread.join();
    return true;
}

bool CThread::IsRunning() const {
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_bRunning;
}

bool CThread::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(m_stateMutex);
    if (timeoutMs == INFINITE_WAIT) {
        m_ended.wait(lock, [this] { return !m_bRunning; });
        return true;
    }
    return m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_bRunning; });
}

bool CThread::SetPriority(int level) {
    if (level < PRIORITY_IDLE || level > PRIORITY_TIME_CRITICAL) return false;
    m_iPriority = level;
    if (m_lSystemId.load() == 0) return true; // applied when the thread starts
    return ApplyPriority(level);
}

bool CThread::ApplyPriority(int level) {
    long id = m_lSystemId.load();
    if (id == 0) return false;
    errno = 0;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(id), kNiceOfLevel[level]) == 0;
}

} // namespace Sdk::MT
