#pragma once
// Handles of identified objects (actors, signals, slots): the id of the list
// that holds the object, the object's place in that list and the serial
// (generation) the place had when the object was put there. A handle whose
// serial is 0 is empty; a handle whose object has left its list no longer
// resolves, because the place's serial moves on when the object is removed.

#include <cstdint>
#include <functional>
#include <string>

namespace Sdk {

struct ID {
    uint16_t m_uStoreId = 0; // id of the list (store) that handed out the handle
    uint16_t m_uSlot = 0;    // place in that list
    uint32_t m_uSerial = 0;  // serial of the place; 0 = empty handle

    constexpr ID() = default;
    constexpr ID(uint16_t storeId, uint16_t slot, uint32_t serial)
        : m_uStoreId(storeId), m_uSlot(slot), m_uSerial(serial) {}

    // The empty handle.
    static constexpr ID Null() { return ID(); }

    constexpr bool IsValid() const { return m_uSerial != 0; }
    constexpr bool IsNull() const { return m_uSerial == 0; }
    constexpr explicit operator bool() const { return IsValid(); }
    constexpr void Clear() { *this = ID(); }

    constexpr uint16_t GetStoreId() const { return m_uStoreId; }
    constexpr uint16_t GetSlot() const { return m_uSlot; }
    constexpr uint32_t GetSerial() const { return m_uSerial; }

    constexpr bool operator==(const ID&) const = default;

    // The 64-bit packed form: store id, slot, serial from the high bits down.
    constexpr uint64_t ToUInt64() const {
        return (static_cast<uint64_t>(m_uStoreId) << 48) | (static_cast<uint64_t>(m_uSlot) << 32) |
               m_uSerial;
    }
    static constexpr ID FromUInt64(uint64_t value) {
        return ID(static_cast<uint16_t>(value >> 48), static_cast<uint16_t>(value >> 32),
                  static_cast<uint32_t>(value));
    }

    // "store:slot:serial", as written in log lines.
    std::string ToString() const;
};

// An object that knows its own handle (set by the list or store that holds it).
class CIDObject {
public:
    CIDObject() = default;
    virtual ~CIDObject() = default;
    CIDObject(const CIDObject&) = delete;
    CIDObject& operator=(const CIDObject&) = delete;

    const ID& GetID() const { return m_id; }
    void SetID(const ID& id) { m_id = id; }

protected:
    ID m_id;
};

} // namespace Sdk

template <>
struct std::hash<Sdk::ID> {
    size_t operator()(const Sdk::ID& id) const noexcept { return std::hash<uint64_t>()(id.ToUInt64()); }
};
