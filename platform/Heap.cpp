#include "platform/Heap.h"

namespace Platform {

bool SetHeapLowFragmentation() {
    return true;
}

} // namespace Platform
