#include "Sdk/Memory/MemorySystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"

namespace Sdk {

namespace {

constexpr uint32_t kBlockMark = 0x4D454D42; // "MEMB"

// Placed before every block of the memory system: the heap it came from and
// the size asked for. Its size keeps the block itself maximally aligned.
struct alignas(std::max_align_t) SBlockHeader {
    Mem::CHeap* pHeap;
    size_t uSize;
    uint32_t uMark;
};

SBlockHeader* HeaderOf(void* block) {
    return reinterpret_cast<SBlockHeader*>(static_cast<char*>(block) - sizeof(SBlockHeader));
}
const SBlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<const SBlockHeader*>(static_cast<const char*>(block) - sizeof(SBlockHeader));
}

} // namespace

class CMemorySystem::CGuard {
public:
    explicit CGuard(const CMemorySystem& system) : m_pLock(system.m_pLock) {
        if (m_pLock) m_pLock->Lock();
    }
    ~CGuard() {
        if (m_pLock) m_pLock->Unlock();
    }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    Mem::CLock* m_pLock;
};

CMemorySystem::CMemorySystem() = default;

CMemorySystem::~CMemorySystem() {
    m_pLog = nullptr;
    m_pLock = nullptr;
    Clear();
}

CMemorySystem& CMemorySystem::GetInstance() {
    // Never destroyed: blocks may still be freed while static objects go away.
    static CMemorySystem* s_pInstance = new CMemorySystem();
    return *s_pInstance;
}

Mem::CHeap* CMemorySystem::RegisterHeap(std::unique_ptr<Mem::CHeap> heap, const char* name, size_t size) {
    if (!heap) return nullptr;
    CGuard guard(*this);
    if (!heap->Init(name, size)) {
        SDK_LOG(m_pLog).Printf("Heap \"%s\" could not be initialised", name ? name : "");
        heap->Release();
        return nullptr;
    }
    m_pCurrentHeap = heap.get();
    m_heaps.push_back(std::move(heap));
    return m_pCurrentHeap;
}

Mem::CHeap* CMemorySystem::GetHeap(size_t index) const {
    return index < m_heaps.size() ? m_heaps[index].get() : nullptr;
}

Mem::CHeap* CMemorySystem::FindHeap(const std::string& name) const {
    for (const auto& heap : m_heaps)
        if (name == heap->GetName()) return heap.get();
    return nullptr;
}

std::vector<std::string> CMemorySystem::GetHeapNames() const {
    std::vector<std::string> names;
    for (const auto& heap : m_heaps) names.emplace_back(heap->GetName());
    return names;
}

std::vector<std::string> CMemorySystem::GetHeapOptionValues() const {
    std::vector<std::string> values{HEAP_OPTION_DEFAULT};
    for (const auto& heap : m_heaps)
        if (std::find(values.begin(), values.end(), heap->GetName()) == values.end())
            values.emplace_back(heap->GetName());
    return values;
}

Mem::CMemoryManager* CMemorySystem::RegisterManager(std::unique_ptr<Mem::CMemoryManager> manager) {
    if (!manager) return nullptr;
    CGuard guard(*this);
    manager->SetSystem(this);
    m_managers.push_back(std::move(manager));
    return m_managers.back().get();
}

Mem::CMemoryManager* CMemorySystem::GetManager(size_t index) const {
    return index < m_managers.size() ? m_managers[index].get() : nullptr;
}

Mem::CMemoryManager* CMemorySystem::FindManager(const std::string& name) const {
    for (const auto& manager : m_managers)
        if (manager->GetName() == name) return manager.get();
    return nullptr;
}

void* CMemorySystem::Allocate(size_t size) {
    if (size > SIZE_MAX - sizeof(SBlockHeader)) return nullptr;
    CGuard guard(*this);
    Mem::CHeap* heap = m_pCurrentHeap;
    void* raw = heap ? heap->Allocate(sizeof(SBlockHeader) + size) : std::malloc(sizeof(SBlockHeader) + size);
    if (!raw) return nullptr;
    auto* header = static_cast<SBlockHeader*>(raw);
    header->pHeap = heap;
    header->uSize = size;
    header->uMark = kBlockMark;
    return header + 1;
}

void* CMemorySystem::Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    if (HeaderOf(block)->uMark != kBlockMark) {
        SDK_WARNING("Reallocation of a block that the memory system did not allocate");
        return nullptr;
    }
    // A new block of the current heap, so that a block never changes heap in place.
    void* moved = Allocate(size);
    if (!moved) return nullptr; // the old block stays valid
    std::memcpy(moved, block, std::min(size, HeaderOf(block)->uSize));
    Free(block);
    return moved;
}

void CMemorySystem::Free(void* block) {
    if (!block) return;
    SBlockHeader* header = HeaderOf(block);
    if (header->uMark != kBlockMark) {
        SDK_WARNING("Release of a block that the memory system did not allocate");
        return;
    }
    CGuard guard(*this);
    header->uMark = 0;
    Mem::CHeap* heap = header->pHeap;
    bool known = heap && std::any_of(m_heaps.begin(), m_heaps.end(),
                                     [heap](const auto& owned) { return owned.get() == heap; });
    if (known) heap->Free(header);
    else std::free(header); // no heap, or its heap is gone: the kit's heaps use the C library
}

size_t CMemorySystem::GetBlockSize(const void* block) {
    if (!block) return 0;
    const SBlockHeader* header = HeaderOf(block);
    return header->uMark == kBlockMark ? header->uSize : 0;
}

void CMemorySystem::ReportHeaps(CLog* log) const {
    if (!log) return;
    CLogBlock block = SDK_LOG(log).OpenBlock(std::string("Heaps"));
    for (const auto& heap : m_heaps) heap->Report(log);
}

void CMemorySystem::ReportManagers(CLog* log) const {
    if (!log) return;
    CLogBlock block = SDK_LOG(log).OpenBlock(std::string("Managers"));
    for (const auto& manager : m_managers) manager->Report(log);
}

bool CMemorySystem::CheckManagersAtExit(CLog* log) const {
    bool clean = true;
    for (const auto& manager : m_managers) clean = manager->CheckAtExit(log) && clean;
    return clean;
}

void CMemorySystem::Clear() {
    CGuard guard(*this);
    m_pCurrentHeap = nullptr;
    for (auto& heap : m_heaps) heap->Release();
    m_heaps.clear();
    m_managers.clear();
    m_pLog = nullptr;
    m_pLock = nullptr;
}

bool CreateMemoryManagers() {
    return CreateMemoryManagers(CMemorySystem::GetInstance());
}

bool CreateMemoryManagers(CMemorySystem& system) {
    static constexpr const char* kManagerName = "Main default memory manager";
    static constexpr const char* kHeapName = "Kernel heap";
    if (!system.FindManager(kManagerName))
        system.RegisterManager(std::make_unique<Mem::CMemoryManager>(kManagerName));
    if (!system.FindHeap(kHeapName)) system.RegisterHeap(std::make_unique<Mem::CHeap>(), kHeapName, 10240);
    return system.FindManager(kManagerName) && system.FindHeap(kHeapName);
}

bool ReportMemory() {
    return ReportMemory(CMemorySystem::GetInstance());
}

bool ReportMemory(CMemorySystem& system) {
    CMemoryFacade::Report(system, system.GetLog());
    system.CheckManagersAtExit(system.GetLog());
    return true;
}

bool CMemoryFacade::Report(CLog* log) {
    return Report(CMemorySystem::GetInstance(), log);
}

bool CMemoryFacade::Report(CMemorySystem& system, CLog* log) {
    if (!log) log = system.GetLog();
    system.ReportHeaps(log);
    system.ReportManagers(log);
    return true;
}

namespace Detail {

void* ManagerAllocate(Mem::CMemoryManager* manager, size_t size) {
    if (!manager) manager = CMemorySystem::GetInstance().GetDefaultManager();
    return manager ? manager->Allocate(size) : CMemorySystem::GetInstance().Allocate(size);
}

void ManagerFree(Mem::CMemoryManager* manager, void* block) {
    if (!manager) manager = CMemorySystem::GetInstance().GetDefaultManager();
    if (manager) manager->Free(block);
    else CMemorySystem::GetInstance().Free(block);
}

} // namespace Detail

} // namespace Sdk
