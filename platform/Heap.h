#pragma once
// Process heap settings.

namespace Platform {

// Switches the process heap to its low-fragmentation mode. The C library's
// allocator already keeps small blocks in size classes, so there is nothing
// to switch: always true.
bool SetHeapLowFragmentation();

} // namespace Platform
