#pragma once
// The memory system's lock over the kit's re-entrant mutex.

#include "Sdk/Common/MT/Mutex.h"
#include "Sdk/Memory/Heap.h"

namespace Sdk::Mem {

class CLockMutex : public CLock {
public:
    void Lock() override { m_mutex.Lock(); }
    void Unlock() override { m_mutex.Unlock(); }
    MT::CMutex& GetMutex() { return m_mutex; }

private:
    MT::CMutex m_mutex;
};

} // namespace Sdk::Mem
