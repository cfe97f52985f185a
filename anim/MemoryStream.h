#pragma once
// Anim::CMemoryStream: a byte stream in memory, in which the manager core
// builds its recording packets. The raw buffer holds a 4-byte little-endian
// header (the capacity given at creation) followed by the content, so a
// stream created with exactly the size of its content is a packet as sent on
// the wire: length, then the bytes.
//
// A write past the capacity doubles a growable stream until the content
// fits (the header keeps the creation capacity); a stream that cannot grow
// takes what fits and reports it. Reads stop at the capacity.

#include <cstdint>
#include <vector>

#include "anim/RecordStream.h"

namespace Anim {

class CMemoryStream : public IRecordStream {
public:
    CMemoryStream(uint32_t capacity, bool growable);
    ~CMemoryStream() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;

    uint32_t GetCapacity() const { return m_uCapacity; }
    bool IsGrowable() const { return m_bGrowable; }
    uint32_t GetPosition() const { return m_uPosition; }
    // Positions past the capacity are clamped to it.
    void SetPosition(uint32_t position);
    // The content (capacity bytes) and the raw buffer (header and content).
    const uint8_t* GetData() const { return m_kRaw.data() + 4; }
    uint8_t* GetData() { return m_kRaw.data() + 4; }
    const std::vector<uint8_t>& GetRaw() const { return m_kRaw; }

    // A packet: a stream that cannot grow holding a copy of the first `size`
    // bytes of this stream's content.
    CMemoryStream* MakePacket(uint32_t size) const;

private:
    uint32_t m_uCapacity;
    std::vector<uint8_t> m_kRaw;
    bool m_bGrowable;
    uint32_t m_uPosition = 0;
};

} // namespace Anim
