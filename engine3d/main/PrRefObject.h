#pragma once
// Reference counting of engine objects.
//
// PrRefObject starts with a count of 0; the first PrPointer that holds it raises
// the count to 1 and the release that brings it back to 0 deletes the object in
// the releasing thread. Counts are atomic, so references may be taken and
// dropped from any thread. Raw pointers between engine objects (a controller's
// target, a scene object's parent) hold no reference.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

class PrRefObject {
public:
    PrRefObject() { ms_uiObjects.fetch_add(1, std::memory_order_relaxed); }
    // A copy is a new object: it starts unreferenced.
    PrRefObject(const PrRefObject&) : PrRefObject() {}
    PrRefObject& operator=(const PrRefObject&) { return *this; }
    virtual ~PrRefObject() { ms_uiObjects.fetch_sub(1, std::memory_order_relaxed); }

    void IncRefCount() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }
    void DecRefCount() {
        if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    uint32_t GetRefCount() const { return m_uiRefCount.load(std::memory_order_relaxed); }

    // Number of engine objects alive in the process.
    static uint32_t GetTotalObjectCount() { return ms_uiObjects.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_uiRefCount{0};
    static inline std::atomic<uint32_t> ms_uiObjects{0};
};

// Counted reference to a PrRefObject (or null).
template <class T>
class PrPointer {
public:
    PrPointer() = default;
    PrPointer(std::nullptr_t) {}
    PrPointer(T* p) : m_p(p) { if (m_p) m_p->IncRefCount(); }
    PrPointer(const PrPointer& o) : PrPointer(o.m_p) {}
    PrPointer(PrPointer&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    PrPointer(const PrPointer<U>& o) : PrPointer(static_cast<T*>(o.Get())) {}
    ~PrPointer() { if (m_p) m_p->DecRefCount(); }

    PrPointer& operator=(T* p) {
        if (p != m_p) {
            if (p) p->IncRefCount();
            T* old = m_p;
            m_p = p;
            if (old) old->DecRefCount();
        }
        return *this;
    }
    PrPointer& operator=(const PrPointer& o) { return *this = o.m_p; }
    PrPointer& operator=(PrPointer&& o) noexcept {
        if (this != &o) {
            T* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            if (old) old->DecRefCount();
        }
        return *this;
    }
    PrPointer& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    // Holds p instead: nothing happens when p is the held object; otherwise the
    // old object is released and a reference is taken on p.
    void Assign(T* p) { *this = p; }
    // Drops the held reference (deleting the object when it was the last).
    void Release() { *this = nullptr; }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
