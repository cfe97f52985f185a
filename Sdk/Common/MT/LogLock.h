#pragma once
// A log lock over the kit's re-entrant mutex: install it into a log that
// several threads write to.

#include "Sdk/Common/Log.h"
#include "Sdk/Common/MT/Mutex.h"

namespace Sdk::MT {

class CLogLockMutex : public CLogLock {
public:
    void Lock() override { m_mutex.Lock(); }
    void Unlock() override { m_mutex.Unlock(); }
    CMutex& GetMutex() { return m_mutex; }

private:
    CMutex m_mutex;
};

} // namespace Sdk::MT
