#pragma once
// Signals and slots.
//
// A signal keeps the slots connected to it in an id list, and a slot keeps the
// signals it is connected to in another; the connection policy
// (CSignalConnectionSmart) keeps both sides in step. Emitting a signal walks
// its list in ascending place order and calls every slot's callback.
//
// Ownership. A slot is normally owned by whoever made it (a member of an
// object, or a heap object its holder deletes): connections only count it.
// Connecting with MODE_ADOPT hands a heap-allocated slot over to its
// connections: it is deleted when its last connection goes (by Disconnect,
// by DisconnectSignal or because a signal it was connected to is destroyed).
// A failed Connect changes nothing, so the caller keeps the slot then.
//
// Emitting is safe against changes made by the slots it calls: a slot may
// disconnect itself or others, be deleted by its holder, or delete the signal;
// an adopted slot that loses its last connection while it runs is deleted
// once its call returns. Slots connected during an emission are called by it
// when they land on a place after the one being called.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Sdk/App/ID.h"

namespace Sdk {

// ------------------------------------------------------------------ id list

// A fresh 16-bit list id from one process-wide counter (never 0), so a handle
// of one list never resolves in another.
uint16_t TakeIDListId();

// A list of objects addressed by handles: a vector of {object, generation}
// places and a stack of free places, which are reused first (last freed
// first). A handle is {list id, place, generation}; it resolves while the
// place still holds the generation the object was added with. The list does
// not own its objects.
template <class T>
class CIDList {
public:
    static constexpr size_t kMaxPlaces = 0x10000;

    struct SEntry {
        T* m_pObject = nullptr;
        uint32_t m_uGeneration = 1;
    };

    CIDList() : m_uListId(TakeIDListId()) {}
    CIDList(const CIDList&) = delete;
    CIDList& operator=(const CIDList&) = delete;

    uint16_t GetListId() const { return m_uListId; }

    // Puts the object on a free place (else a new one) and returns its
    // handle; the empty handle for a null object or a full list.
    ID Add(T* object) {
        if (object == nullptr) return ID();
        size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_entries.size() >= kMaxPlaces) return ID();
            index = m_entries.size();
            m_entries.push_back(SEntry());
        }
        SEntry& entry = m_entries[index];
        entry.m_pObject = object;
        return ID(m_uListId, static_cast<uint16_t>(index), entry.m_uGeneration);
    }

    // The object of a handle: null unless the serial is not 0, the list id is
    // this list's, the place is inside the list and holds the same generation.
    T* Lookup(const ID& id) const {
        if (id.m_uSerial == 0 || id.m_uStoreId != m_uListId || id.m_uSlot >= m_entries.size())
            return nullptr;
        const SEntry& entry = m_entries[id.m_uSlot];
        return entry.m_uGeneration == id.m_uSerial ? entry.m_pObject : nullptr;
    }

    // Removes the object of a still valid handle: the place is cleared, its
    // generation moves on (old handles stop resolving) and it becomes free.
    bool Remove(const ID& id) {
        if (Lookup(id) == nullptr) return false;
        SEntry& entry = m_entries[id.m_uSlot];
        entry.m_pObject = nullptr;
        if (++entry.m_uGeneration == 0) entry.m_uGeneration = 1;
        m_free.push_back(id.m_uSlot);
        return true;
    }
    bool Remove(const T* object) { return Remove(Find(object)); }

    // The handle of an object of the list, or the empty handle.
    ID Find(const T* object) const {
        if (object == nullptr) return ID();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].m_pObject == object)
                return ID(m_uListId, static_cast<uint16_t>(i), m_entries[i].m_uGeneration);
        }
        return ID();
    }
    bool Contains(const T* object) const { return Find(object).IsValid(); }

    // Walk over the occupied places. An empty handle starts at place 0, a
    // handle of this list at the place after its own (whether or not its
    // object is still there). Moves the handle to the next occupied place and
    // returns true, or clears it and returns false when none is left or the
    // handle belongs to another list.
    bool NextValidID(ID& handle) const {
        size_t index = 0;
        if (handle.IsValid()) {
            if (handle.m_uStoreId != m_uListId) {
                handle.Clear();
                return false;
            }
            index = static_cast<size_t>(handle.m_uSlot) + 1;
        }
        for (; index < m_entries.size(); ++index) {
            const SEntry& entry = m_entries[index];
            if (entry.m_pObject != nullptr) {
                handle = ID(m_uListId, static_cast<uint16_t>(index), entry.m_uGeneration);
                return true;
            }
        }
        handle.Clear();
        return false;
    }

    // The handle of the last occupied place (for emptying a list last-first).
    ID Last() const {
        for (size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].m_pObject != nullptr)
                return ID(m_uListId, static_cast<uint16_t>(i), m_entries[i].m_uGeneration);
        }
        return ID();
    }

    // Number of places (occupied or free) and of objects.
    size_t GetSize() const { return m_entries.size(); }
    size_t GetCount() const { return m_entries.size() - m_free.size(); }
    bool IsEmpty() const { return GetCount() == 0; }
    T* GetAt(size_t index) const { return index < m_entries.size() ? m_entries[index].m_pObject : nullptr; }

    // Removes every object (last place first).
    void Clear() {
        for (ID id = Last(); id.IsValid(); id = Last()) Remove(id);
    }

private:
    std::vector<SEntry> m_entries;
    std::vector<uint16_t> m_free;
    uint16_t m_uListId;
};

// ------------------------------------------------------------------ signals

class CSignalConnectionSmart;

template <class Signature, class Connection = CSignalConnectionSmart>
class CSignal;
template <class Signature, class Connection = CSignalConnectionSmart>
class CSlot;

namespace SignalDetail {
// Outlives the signal or slot it describes, so an emission can tell whether
// the objects it is working with still exist after each call.
struct SLife {
    bool m_bAlive = true;
    int m_iCalls = 0;
    bool m_bDeletePending = false;
};

// Deletes a slot that its connections own. Kept out of line: the compiler
// cannot see that only heap slots are ever adopted.
template <class Slot>
[[gnu::noinline]] void DeleteAdoptedSlot(Slot* slot) {
    delete slot;
}
} // namespace SignalDetail

// The link between signals and slots.
class CSignalConnectionSmart {
public:
    enum EMode : int {
        MODE_DEFAULT = 0, // one count on the slot; its holder owns it
        MODE_DOUBLE = 4,  // two counts on the slot; its holder owns it
        MODE_ADOPT = 8,   // one count; the connections own the (heap) slot
    };

    // Links the slot to the signal (both lists) and counts the connection on
    // the slot. False, with nothing changed, when either is null or they are
    // already linked.
    template <class Signal, class Slot>
    static bool Connect(Signal* signal, Slot* slot, int mode = MODE_DEFAULT) {
        if (signal == nullptr || slot == nullptr) return false;
        if (signal->m_slots.Contains(slot) || slot->m_signals.Contains(signal)) return false;
        const ID slotId = signal->m_slots.Add(slot);
        if (!slotId) return false;
        if (!slot->m_signals.Add(signal)) {
            signal->m_slots.Remove(slotId);
            return false;
        }
        slot->m_iConnectionCount += (mode == MODE_DOUBLE) ? 2 : 1;
        if (mode == MODE_ADOPT) slot->m_bAdopted = true;
        return true;
    }

    // Unlinks the pair and takes one count off the slot; an adopted slot left
    // without connections is deleted (after its running call, if any). False
    // when either is null or they are not linked.
    template <class Signal, class Slot>
    static bool Disconnect(Signal* signal, Slot* slot) {
        if (signal == nullptr || slot == nullptr) return false;
        const ID slotId = signal->m_slots.Find(slot);
        const ID signalId = slot->m_signals.Find(signal);
        if (!slotId || !signalId) return false;
        signal->m_slots.Remove(slotId);
        slot->m_signals.Remove(signalId);
        ReleaseCount(slot);
        return true;
    }

    // Drops every connection the slot holds (last first).
    template <class Slot>
    static void DisconnectSignal(Slot* slot) {
        if (slot == nullptr) return;
        while (true) {
            const ID last = slot->m_signals.Last();
            auto* signal = slot->m_signals.Lookup(last);
            if (signal == nullptr) return;
            const bool wasLast = slot->m_signals.GetCount() == 1;
            Disconnect(signal, slot); // may delete an adopted slot on its last connection
            if (wasLast) return;
        }
    }

    // Drops every connection of the signal (last first).
    template <class Signal>
    static void DisconnectSlots(Signal* signal) {
        if (signal == nullptr) return;
        for (ID last = signal->m_slots.Last(); last.IsValid(); last = signal->m_slots.Last())
            Disconnect(signal, signal->m_slots.Lookup(last));
    }

    // The emit walk by handle: an empty cursor starts at the first place, a
    // filled one after its place. Yields the next connected slot and true, or
    // null and false after the last.
    template <class Signal, class Slot>
    static bool NextSlot(const Signal* signal, ID& cursor, Slot*& slot) {
        slot = nullptr;
        if (signal == nullptr || !signal->m_slots.NextValidID(cursor)) return false;
        slot = signal->m_slots.Lookup(cursor);
        return slot != nullptr;
    }

    // The same walk by slot: null starts at the beginning, otherwise the walk
    // goes on after that slot's place (false when it is no longer connected).
    template <class Signal, class Slot>
    static bool NextSlot(const Signal* signal, Slot*& slot) {
        if (signal == nullptr) {
            slot = nullptr;
            return false;
        }
        ID cursor;
        if (slot != nullptr) {
            cursor = signal->m_slots.Find(slot);
            if (!cursor) {
                slot = nullptr;
                return false;
            }
        }
        return NextSlot(signal, cursor, slot);
    }

private:
    template <class Slot>
    static void ReleaseCount(Slot* slot) {
        if (slot->m_iConnectionCount > 0) --slot->m_iConnectionCount;
        if (!slot->m_bAdopted || slot->m_iConnectionCount > 0 || !slot->m_signals.IsEmpty()) return;
        SignalDetail::SLife& life = *slot->m_life;
        if (!life.m_bAlive) return; // already being destroyed
        if (life.m_iCalls > 0)
            life.m_bDeletePending = true;
        else
            SignalDetail::DeleteAdoptedSlot(slot);
    }
};

// A slot: a callback (a plain function with its data pointer, a bound member
// function, or any callable) and the list of the signals it is connected to.
// Destroying a slot disconnects it from every signal.
template <class R, class... Args, class Connection>
class CSlot<R(Args...), Connection> {
public:
    using Signature = R(Args...);
    using SignalType = CSignal<R(Args...), Connection>;
    using Callback = R (*)(void* data, Args... args);
    using Function = std::function<R(Args...)>;

    CSlot() = default;
    CSlot(Callback callback, void* data) : m_pfnCallback(callback), m_pCallbackData(data) {}
    CSlot(const CSlot&) = delete;
    CSlot& operator=(const CSlot&) = delete;
    virtual ~CSlot() {
        m_life->m_bAlive = false;
        Connection::DisconnectSignal(this);
    }

    // A heap slot calling object->Method(args...), or any callable.
    template <auto Method, class T>
    static CSlot* Create(T* object) {
        auto* slot = new CSlot();
        slot->template Bind<Method>(object);
        return slot;
    }
    template <class F>
    static CSlot* CreateFunction(F&& function) {
        auto* slot = new CSlot();
        slot->SetFunction(std::forward<F>(function));
        return slot;
    }

    // Callback(data, args...). Replaces any callable set before.
    void SetCallback(Callback callback, void* data) {
        m_pfnCallback = callback;
        m_pCallbackData = data;
        m_pFunction.reset();
    }
    Callback GetCallback() const { return m_pfnCallback; }
    void* GetCallbackData() const { return m_pCallbackData; }

    // object->Method(args...); a null object makes the slot report its default.
    template <auto Method, class T>
    void Bind(T* object) {
        SetCallback(&MemberStub<Method, T>, object);
    }
    template <class F>
    void SetFunction(F&& function) {
        m_pfnCallback = nullptr;
        m_pCallbackData = nullptr;
        m_pFunction = std::make_shared<Function>(std::forward<F>(function));
    }

    bool HasCallback() const { return m_pFunction != nullptr || m_pfnCallback != nullptr; }

    // Calls the callback; a slot without one reports R() (false for bool).
    R Invoke(Args... args) const {
        if (m_pFunction) {
            std::shared_ptr<Function> keep = m_pFunction; // survives the slot's deletion
            return (*keep)(std::forward<Args>(args)...);
        }
        if (m_pfnCallback != nullptr) {
            const Callback callback = m_pfnCallback;
            void* const data = m_pCallbackData;
            return callback(data, std::forward<Args>(args)...);
        }
        if constexpr (!std::is_void_v<R>) return R();
    }
    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    int GetConnectionCount() const { return m_iConnectionCount; }
    bool IsConnected() const { return !m_signals.IsEmpty(); }
    bool IsAdopted() const { return m_bAdopted; }
    const CIDList<SignalType>& GetSignals() const { return m_signals; }

    // Drops every connection of this slot (an adopted slot is deleted).
    void DisconnectAll() { Connection::DisconnectSignal(this); }

private:
    friend Connection;
    friend SignalType;

    template <auto Method, class T>
    static R MemberStub(void* data, Args... args) {
        T* object = static_cast<T*>(data);
        if (object == nullptr) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        return (object->*Method)(std::forward<Args>(args)...);
    }

    CIDList<SignalType> m_signals;
    int m_iConnectionCount = 0;
    bool m_bAdopted = false;
    Callback m_pfnCallback = nullptr;
    void* m_pCallbackData = nullptr;
    std::shared_ptr<Function> m_pFunction;
    std::shared_ptr<SignalDetail::SLife> m_life = std::make_shared<SignalDetail::SLife>();
};

// A signal: emitting calls every connected slot in place order. Without a
// combiner every slot is called and the emission answers the last slot's
// result (R() when no slot is connected). A combiner sees each result and
// stops the walk by returning false. Destroying a signal disconnects every
// slot.
template <class R, class... Args, class Connection>
class CSignal<R(Args...), Connection> {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "a signal hands its arguments to several slots: no rvalue-reference arguments");

public:
    using Signature = R(Args...);
    using SlotType = CSlot<R(Args...), Connection>;
    using Combiner = std::conditional_t<std::is_void_v<R>, std::function<bool()>,
                                        std::function<bool(const std::conditional_t<std::is_void_v<R>, int, R>&)>>;

    CSignal() = default;
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;
    ~CSignal() {
        m_life->m_bAlive = false;
        Connection::DisconnectSlots(this);
    }

    bool Connect(SlotType* slot, int mode = CSignalConnectionSmart::MODE_DEFAULT) {
        return Connection::Connect(this, slot, mode);
    }
    bool Disconnect(SlotType* slot) { return Connection::Disconnect(this, slot); }
    void DisconnectAll() { Connection::DisconnectSlots(this); }

    // Connects object->Method through a new slot that the connection owns;
    // the slot (for a later Disconnect) or null.
    template <auto Method, class T>
    SlotType* Connect(T* object) {
        return Adopt(SlotType::template Create<Method>(object));
    }
    template <class F>
    SlotType* ConnectFunction(F&& function) {
        return Adopt(SlotType::CreateFunction(std::forward<F>(function)));
    }

    void SetCombiner(Combiner combiner) { m_combiner = std::move(combiner); }
    const Combiner& GetCombiner() const { return m_combiner; }

    size_t GetSlotCount() const { return m_slots.GetCount(); }
    bool IsEmpty() const { return m_slots.IsEmpty(); }
    bool IsConnected(const SlotType* slot) const { return m_slots.Contains(slot); }
    const CIDList<SlotType>& GetSlots() const { return m_slots; }

    R Emit(Args... args) {
        const std::shared_ptr<SignalDetail::SLife> life = m_life;
        ID cursor;
        SlotType* slot = nullptr;
        if constexpr (std::is_void_v<R>) {
            while (life->m_bAlive && Connection::NextSlot(this, cursor, slot)) {
                Call(slot, args...);
                if (!life->m_bAlive) return;
                if (m_combiner && !m_combiner()) return;
            }
        } else {
            R result = R();
            while (life->m_bAlive && Connection::NextSlot(this, cursor, slot)) {
                result = Call(slot, args...);
                if (!life->m_bAlive) break;
                if (m_combiner && !m_combiner(result)) break;
            }
            return result;
        }
    }
    R operator()(Args... args) { return Emit(std::forward<Args>(args)...); }

private:
    friend Connection;
    friend SlotType;

    SlotType* Adopt(SlotType* slot) {
        if (!Connection::Connect(this, slot, CSignalConnectionSmart::MODE_ADOPT)) {
            delete slot;
            return nullptr;
        }
        return slot;
    }

    // Calls one slot; an adopted slot that lost its last connection meanwhile
    // is deleted when its outermost call returns.
    static R Call(SlotType* slot, std::remove_reference_t<Args>&... args) {
        struct SGuard {
            SlotType* m_pSlot;
            std::shared_ptr<SignalDetail::SLife> m_life;
            ~SGuard() {
                --m_life->m_iCalls;
                if (m_life->m_bAlive && m_life->m_bDeletePending && m_life->m_iCalls == 0)
                    SignalDetail::DeleteAdoptedSlot(m_pSlot);
            }
        } guard{slot, slot->m_life};
        ++guard.m_life->m_iCalls;
        return slot->Invoke(args...);
    }

    CIDList<SlotType> m_slots;
    Combiner m_combiner;
    std::shared_ptr<SignalDetail::SLife> m_life = std::make_shared<SignalDetail::SLife>();
};

template <class R, class A1, class Connection = CSignalConnectionSmart>
using CSignal1 = CSignal<R(A1), Connection>;
template <class R, class A1, class A2, class Connection = CSignalConnectionSmart>
using CSignal2 = CSignal<R(A1, A2), Connection>;
template <class R, class A1, class Connection = CSignalConnectionSmart>
using CSlot1 = CSlot<R(A1), Connection>;
template <class R, class A1, class A2, class Connection = CSignalConnectionSmart>
using CSlot2 = CSlot<R(A1, A2), Connection>;

} // namespace Sdk
