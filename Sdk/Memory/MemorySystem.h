#pragma once
// The memory system, one per process: its heaps (the last registered is the
// current one), its memory managers, an optional log and an optional lock
// taken around every allocation.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Memory/Heap.h"
#include "Sdk/Memory/MemoryManager.h"

namespace Sdk {

class CLog;

// Default value of the command line's "heap" option.
inline constexpr const char* HEAP_OPTION_DEFAULT = "heap_default";

class CMemorySystem {
public:
    CMemorySystem();
    // Releases and deletes every heap and manager.
    ~CMemorySystem();
    CMemorySystem(const CMemorySystem&) = delete;
    CMemorySystem& operator=(const CMemorySystem&) = delete;

    // The process's memory system.
    static CMemorySystem& GetInstance();

    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }
    // The lock taken around allocations and registrations (null: none). Not owned.
    void SetLock(Mem::CLock* lock) { m_pLock = lock; }
    Mem::CLock* GetLock() const { return m_pLock; }

    // Initialises the heap with (name, size). On success the system keeps it,
    // it becomes the current heap and is returned. On failure the heap is
    // released and deleted, and null is returned.
    Mem::CHeap* RegisterHeap(std::unique_ptr<Mem::CHeap> heap, const char* name, size_t size);
    // The heap of the last successful registration (null: none).
    Mem::CHeap* GetCurrentHeap() const { return m_pCurrentHeap; }
    size_t GetHeapCount() const { return m_heaps.size(); }
    Mem::CHeap* GetHeap(size_t index) const;
    Mem::CHeap* FindHeap(const std::string& name) const;
    // Names of the registered heaps, in registration order.
    std::vector<std::string> GetHeapNames() const;
    // Values the command line's "heap" option accepts: "heap_default", then the
    // registered heap names (each once).
    std::vector<std::string> GetHeapOptionValues() const;

    // Keeps the manager (its blocks then come from this system) and returns it.
    Mem::CMemoryManager* RegisterManager(std::unique_ptr<Mem::CMemoryManager> manager);
    size_t GetManagerCount() const { return m_managers.size(); }
    Mem::CMemoryManager* GetManager(size_t index) const;
    Mem::CMemoryManager* FindManager(const std::string& name) const;
    // The first registered manager (null: none).
    Mem::CMemoryManager* GetDefaultManager() const { return GetManager(0); }

    // Blocks from the current heap (the C library allocator when there is
    // none), under the lock. A block goes back to the heap it came from.
    void* Allocate(size_t size);
    void* Reallocate(void* block, size_t size);
    void Free(void* block);
    // The size asked for a block of Allocate / Reallocate.
    static size_t GetBlockSize(const void* block);

    // Every heap's report, framed by the block "Heaps" (log null: nothing).
    void ReportHeaps(CLog* log) const;
    // Every manager's report, framed by the block "Managers".
    void ReportManagers(CLog* log) const;
    // Every manager's exit check; true when none failed.
    bool CheckManagersAtExit(CLog* log) const;

    // Releases and deletes every heap and manager; log and lock are forgotten.
    void Clear();

private:
    class CGuard;

    CLog* m_pLog = nullptr;
    Mem::CLock* m_pLock = nullptr;
    std::vector<std::unique_ptr<Mem::CHeap>> m_heaps;
    std::vector<std::unique_ptr<Mem::CMemoryManager>> m_managers;
    Mem::CHeap* m_pCurrentHeap = nullptr;
};

// Creates the manager "Main default memory manager" and the heap "Kernel heap"
// (size 10240), which becomes the current heap. Run once at program start;
// a second run changes nothing. True when both exist.
bool CreateMemoryManagers();
bool CreateMemoryManagers(CMemorySystem& system);

// The closing report: every heap, then every manager, to the memory system's
// log, framed by the blocks "Heaps" and "Managers", then the managers' exit
// checks. Returns true.
bool ReportMemory();
bool ReportMemory(CMemorySystem& system);

// The memory report as the debug console asks for it.
class CMemoryFacade {
public:
    // Heaps ("Heaps"), then managers ("Managers"), to the log (null: the memory
    // system's log). Returns true.
    static bool Report(CLog* log = nullptr);
    static bool Report(CMemorySystem& system, CLog* log);
};

// The blocks of a memory manager, as objects. A null manager: the default one.
template <class T, class... Args>
T* MemNew(Mem::CMemoryManager* manager, Args&&... args);
template <class T>
void MemDelete(Mem::CMemoryManager* manager, T* object);

} // namespace Sdk

#include <new>
#include <type_traits>
#include <utility>

namespace Sdk {

namespace Detail {
void* ManagerAllocate(Mem::CMemoryManager* manager, size_t size);
void ManagerFree(Mem::CMemoryManager* manager, void* block);
} // namespace Detail

template <class T, class... Args>
T* MemNew(Mem::CMemoryManager* manager, Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need AlignedAlloc");
    void* block = Detail::ManagerAllocate(manager, sizeof(T));
    if (!block) return nullptr;
    try {
        return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        Detail::ManagerFree(manager, block);
        throw;
    }
}

template <class T>
void MemDelete(Mem::CMemoryManager* manager, T* object) {
    if (!object) return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object); // the whole object
    else block = static_cast<void*>(object);
    object->~T();
    Detail::ManagerFree(manager, block);
}

} // namespace Sdk
