#include "Sdk/File/FileBase.h"

#include <cstring>

namespace Sdk {

CFileBase::CFileBase(const void* data, uint32_t size)
    : m_pMemory(static_cast<const uint8_t*>(data)), m_uMemorySize(data ? size : 0), m_bMemoryOpen(true) {}

int32_t CFileBase::Seek(int32_t offset, int32_t origin) {
    if (!m_bMemoryOpen) return 0;
    int64_t target = 0;
    switch (origin) {
    case SEEK_FROM_START: target = offset; break;
    case SEEK_FROM_END: target = static_cast<int64_t>(m_uMemorySize) + offset; break;
    case SEEK_FROM_CURRENT: target = static_cast<int64_t>(m_uMemoryPos) + offset; break;
    default: return -1;
    }
    if (target < 0 || target > static_cast<int64_t>(m_uMemorySize)) return -1;
    m_uMemoryPos = static_cast<uint32_t>(target);
    return 0;
}

uint32_t CFileBase::Read(void* destination, uint32_t size) {
    if (!m_bMemoryOpen || !destination) return 0;
    const uint32_t available = m_uMemorySize - m_uMemoryPos;
    const uint32_t n = size < available ? size : available;
    if (n > 0) std::memcpy(destination, m_pMemory + m_uMemoryPos, n);
    m_uMemoryPos += n;
    return n;
}

bool CFileBase::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    char c = 0;
    while (line.size() < LINE_MAX_LENGTH) {
        if (Read(&c, 1) != 1) return any;
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line += c;
    }
    // A full piece: swallow the line break when it follows right away.
    if (Read(&c, 1) == 1) {
        if (c == '\r') {
            char n = 0;
            if (Read(&n, 1) != 1) Seek(-1, SEEK_FROM_CURRENT);
            else if (n != '\n') Seek(-2, SEEK_FROM_CURRENT);
        } else if (c != '\n') {
            Seek(-1, SEEK_FROM_CURRENT);
        }
    }
    return true;
}

bool CFileBase::WriteString(const std::string& text) {
    if (text.empty()) return IsOpen();
    return Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

bool CFileBase::WriteLine(const std::string& text) { return WriteString(text + "\n"); }

} // namespace Sdk
