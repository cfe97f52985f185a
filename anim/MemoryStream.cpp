#include "anim/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace Anim {

CMemoryStream::CMemoryStream(uint32_t capacity, bool growable)
    : m_uCapacity(capacity), m_kRaw(static_cast<size_t>(capacity) + 4, 0), m_bGrowable(growable) {
    for (int i = 0; i < 4; ++i) m_kRaw[static_cast<size_t>(i)] = static_cast<uint8_t>(capacity >> (8 * i));
}

CMemoryStream::~CMemoryStream() = default;

uint32_t CMemoryStream::Read(void* buffer, uint32_t count) {
    const uint32_t available = m_uCapacity - std::min(m_uPosition, m_uCapacity);
    count = std::min(count, available);
    if (count > 0) std::memcpy(buffer, GetData() + m_uPosition, count);
    m_uPosition += count;
    return count;
}

uint32_t CMemoryStream::Write(const void* buffer, uint32_t count) {
    const uint64_t end = static_cast<uint64_t>(m_uPosition) + count;
    if (end > m_uCapacity) {
        if (m_bGrowable) {
            uint64_t capacity = std::max<uint64_t>(m_uCapacity, 1);
            while (capacity < end) capacity *= 2;
            if (capacity > 0x7FFFFFFFu) return 0;
            m_uCapacity = static_cast<uint32_t>(capacity);
            m_kRaw.resize(static_cast<size_t>(m_uCapacity) + 4, 0);
        } else {
            count = m_uCapacity - std::min(m_uPosition, m_uCapacity);
        }
    }
    if (count > 0) std::memcpy(GetData() + m_uPosition, buffer, count);
    m_uPosition += count;
    return count;
}

void CMemoryStream::SetPosition(uint32_t position) { m_uPosition = std::min(position, m_uCapacity); }

CMemoryStream* CMemoryStream::MakePacket(uint32_t size) const {
    size = std::min(size, m_uCapacity);
    auto* packet = new CMemoryStream(size, false);
    if (size > 0) std::memcpy(packet->GetData(), GetData(), size);
    return packet;
}

} // namespace Anim
