#pragma once
// Aligned blocks (block-pool chunks and anything that needs more than the
// usual alignment).

#include <cstddef>

namespace Sdk {

// A block of size bytes whose address is a multiple of alignment (a power of
// two; smaller than a pointer counts as a pointer's alignment). Null when the
// alignment is not a power of two or memory is short. Size 0 gives a block.
void* AlignedAlloc(size_t size, size_t alignment = 16);
// Frees a block of AlignedAlloc (null: nothing).
void AlignedFree(void* block);

} // namespace Sdk
