#include "Sdk/Common/MT/Mutex.h"

#include <chrono>

namespace Sdk::MT {

void CMutex::Acquired() {
    if (m_uDepth++ == 0) m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool CMutex::Lock() {
    m_mutex.lock();
    Acquired();
    return true;
}

bool CMutex::TryLock(uint32_t timeoutMs) {
    if (timeoutMs == INFINITE_WAIT) return Lock();
    bool locked = timeoutMs == 0 ? m_mutex.try_lock()
                                 : m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs));
    if (locked) Acquired();
    return locked;
}

bool CMutex::Unlock() {
    if (!IsOwnedByCurrentThread()) return false;
    if (--m_uDepth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
    m_mutex.unlock();
    return true;
}

bool CMutex::IsOwnedByCurrentThread() const {
    return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

} // namespace Sdk::MT

namespace Sdk::Win32::MT {

bool WaitForAny(CMutex& mutex, uint32_t timeoutMs) {
    return mutex.TryLock(timeoutMs);
}

} // namespace Sdk::Win32::MT
