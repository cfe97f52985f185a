#include "Sdk/File/FileDisk.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace Sdk {

CFileDisk::~CFileDisk() { Close(); }

std::unique_ptr<CFileDisk> CFileDisk::CreateAndOpen(const std::string& path, uint32_t mode, uint32_t bufferSize,
                                                    uint8_t* callerBuffer) {
    auto file = std::make_unique<CFileDisk>();
    file->Open(path, mode, bufferSize, callerBuffer);
    return file;
}

std::unique_ptr<CFileDisk> CFileDisk::CreateFromMemory(const void* data, size_t size) {
    if (size >= std::numeric_limits<uint32_t>::max()) return nullptr;
    auto* buffer = static_cast<uint8_t*>(std::calloc(size + 1, 1));
    if (!buffer) return nullptr;
    if (size > 0 && data) std::memcpy(buffer, data, size);
    auto file = std::make_unique<CFileDisk>();
    file->m_pBuffer = buffer;
    file->m_uCapacity = static_cast<uint32_t>(size);
    file->m_uCount = static_cast<uint32_t>(size);
    file->m_uOpenReadCount = static_cast<uint32_t>(size);
    file->m_uMode = MODE_READ;
    file->m_bOpen = true;
    file->m_bMemory = true;
    return file;
}

void CFileDisk::FreeBuffer() {
    if (m_pBuffer && !m_bShared && !m_bCallerBuffer) std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_bCallerBuffer = false;
}

void CFileDisk::CloseStream() {
    if (m_pStream) {
        // A stream left behind by a failed operation is still closed.
        if (m_bOpen) FlushBuffer();
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    m_bOpen = false;
}

void CFileDisk::Close() {
    CloseStream();
    FreeBuffer();
    m_bMemory = false;
    m_uCapacity = m_uCount = m_uPosition = 0;
}

bool CFileDisk::Open(const std::string& path, uint32_t mode, uint32_t bufferSize, uint8_t* callerBuffer) {
    Close();
    m_uMode = mode;
    m_uOpenReadCount = 0;

    const char* modeText = nullptr;
    if (mode & MODE_APPEND) modeText = "ab";
    else if ((mode & MODE_READ) && (mode & MODE_WRITE)) modeText = nullptr;  // refused
    else if (mode & MODE_READ) modeText = "rb";
    else if (mode & MODE_WRITE) modeText = "wb";

    if (!path.empty() && modeText) m_pStream = std::fopen(path.c_str(), modeText);
    m_bOpen = m_pStream != nullptr;
    m_uCount = m_uPosition = 0;
    m_uCapacity = m_bOpen ? bufferSize : 0;
    if (!m_bOpen || bufferSize == 0) return m_bOpen;

    // A read buffer is never larger than the file.
    if (IsReadMode()) {
        struct stat st {};
        uint64_t size = 0;
        if (::fstat(fileno(m_pStream), &st) == 0 && st.st_size > 0) size = static_cast<uint64_t>(st.st_size);
        if (size < m_uCapacity) m_uCapacity = static_cast<uint32_t>(size);
        if (m_uCapacity == 0) return m_bOpen;
    }

    if (callerBuffer) {
        m_pBuffer = callerBuffer;
        m_bCallerBuffer = true;
        std::memset(m_pBuffer, 0, static_cast<size_t>(m_uCapacity) + 1);
    } else {
        m_pBuffer = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(m_uCapacity) + 1, 1));
        if (!m_pBuffer) {
            m_uCapacity = 0;
            CloseStream();
            return false;
        }
    }

    if (IsReadMode()) {
        const uint32_t n = StreamRead(m_pBuffer, m_uCapacity);
        m_uOpenReadCount += n;
        // Text mode may give fewer bytes than it read: the rest is zero again.
        std::memset(m_pBuffer + n, 0, m_uCapacity - n);
        Seek(0, SEEK_FROM_START);
    } else if (mode & MODE_APPEND) {
        Seek(0, SEEK_FROM_END);
    }
    return m_bOpen;
}

uint32_t CFileDisk::StreamRead(uint8_t* destination, uint32_t size) {
    if (!m_pStream || size == 0) return 0;
    if (!IsTextMode()) return static_cast<uint32_t>(std::fread(destination, 1, size, m_pStream));
    uint32_t got = 0;
    while (got < size) {
        const size_t n = std::fread(destination + got, 1, size - got, m_pStream);
        if (n == 0) break;
        uint32_t write = got;
        const uint32_t end = got + static_cast<uint32_t>(n);
        for (uint32_t read = got; read < end; ++read) {
            uint8_t c = destination[read];
            if (c == '\r') {
                if (read + 1 < end) {
                    if (destination[read + 1] == '\n') continue;
                } else {
                    const int next = std::fgetc(m_pStream);
                    if (next == '\n') c = '\n';
                    else if (next != EOF) std::ungetc(next, m_pStream);
                }
            }
            destination[write++] = c;
        }
        got = write;
    }
    return got;
}

bool CFileDisk::FlushBuffer() {
    if (m_bMemory) return true;
    if (IsReadMode()) {
        m_uCount = 0;
        m_uPosition = 0;
        return true;
    }
    if (m_uPosition > 0 && m_pStream && m_pBuffer) {
        const size_t written = std::fwrite(m_pBuffer, 1, m_uPosition, m_pStream);
        if (written != m_uPosition) {
            m_bOpen = false;
            return false;
        }
    }
    m_uPosition = 0;
    return true;
}

uint32_t CFileDisk::Read(void* destination, uint32_t size) {
    if (!m_bOpen || !IsReadMode() || !destination) return 0;
    auto* dest = static_cast<uint8_t*>(destination);
    const uint32_t available = m_uCount > m_uPosition ? m_uCount - m_uPosition : 0;
    if (size <= available) {
        if (size > 0) std::memcpy(dest, m_pBuffer + m_uPosition, size);
        m_uPosition += size;
        return size;
    }
    if (available > 0) std::memcpy(dest, m_pBuffer + m_uPosition, available);
    m_uPosition += available;
    if (m_bMemory) return available;
    dest += available;
    uint32_t remaining = size - available;
    FlushBuffer();
    if (remaining > m_uCapacity || !m_pBuffer) return available + StreamRead(dest, remaining);
    m_uCount = StreamRead(m_pBuffer, m_uCapacity);
    const uint32_t n = remaining < m_uCount ? remaining : m_uCount;
    std::memcpy(dest, m_pBuffer, n);
    m_uPosition = n;
    return available + n;
}

uint32_t CFileDisk::Write(const void* source, uint32_t size) {
    if (!m_bOpen || size == 0 || !source || m_bMemory || IsReadMode()) return 0;
    const auto* src = static_cast<const uint8_t*>(source);
    const uint32_t space = m_uCapacity - m_uPosition;
    if (size <= space) {
        std::memcpy(m_pBuffer + m_uPosition, src, size);
        m_uPosition += size;
        return size;
    }
    if (space > 0) {
        std::memcpy(m_pBuffer + m_uPosition, src, space);
        m_uPosition += space;
        src += space;
    }
    const uint32_t rest = size - space;
    if (!FlushBuffer()) return 0;
    if (rest >= m_uCapacity) {
        const size_t written = std::fwrite(src, 1, rest, m_pStream);
        if (written != rest) m_bOpen = false;
        return space + static_cast<uint32_t>(written);
    }
    std::memcpy(m_pBuffer, src, rest);
    m_uPosition = rest;
    return size;
}

int32_t CFileDisk::Seek(int32_t offset, int32_t origin) {
    if (origin != SEEK_FROM_START && origin != SEEK_FROM_END && origin != SEEK_FROM_CURRENT) return -1;
    if (!m_bOpen) return 0;
    if (m_bMemory) {
        int64_t target = offset;
        if (origin == SEEK_FROM_END) target += m_uCount;
        else if (origin == SEEK_FROM_CURRENT) target += m_uPosition;
        if (target < 0 || target > static_cast<int64_t>(m_uCount)) return -1;
        m_uPosition = static_cast<uint32_t>(target);
        return 0;
    }
    if (origin == SEEK_FROM_CURRENT && IsReadMode()) {
        const int64_t target = static_cast<int64_t>(m_uPosition) + offset;
        if (target >= 0 && target < static_cast<int64_t>(m_uCount)) {
            m_uPosition = static_cast<uint32_t>(target);
            return 0;
        }
    }
    long streamOffset = offset;
    // While reading, the stream stands at the end of the buffered data. In
    // write mode the flush below brings it to the logical position itself.
    if (origin == SEEK_FROM_CURRENT && IsReadMode())
        streamOffset += static_cast<long>(m_uPosition) - static_cast<long>(m_uCount);
    FlushBuffer();
    const int whence = origin == SEEK_FROM_START ? SEEK_SET : (origin == SEEK_FROM_END ? SEEK_END : SEEK_CUR);
    const int result = std::fseek(m_pStream, streamOffset, whence);
    m_bOpen = result == 0;
    return result;
}

int32_t CFileDisk::Tell() const {
    if (!m_bOpen) return 0;
    if (m_bMemory) return static_cast<int32_t>(m_uPosition);
    const long pos = std::ftell(m_pStream);
    if (pos < 0) return 0;
    int64_t logical = pos;
    if (IsReadMode()) logical -= static_cast<int64_t>(m_uCount) - static_cast<int64_t>(m_uPosition);
    else logical += m_uPosition;
    return static_cast<int32_t>(logical < 0 ? 0 : logical);
}

uint32_t CFileDisk::GetSize() const {
    if (m_bMemory) return m_uCount;
    if (!m_pStream) return 0;
    long saved = std::ftell(m_pStream);
    if (saved < 0) saved = 0;
    std::fseek(m_pStream, 0, SEEK_END);
    long end = std::ftell(m_pStream);
    std::fseek(m_pStream, saved, SEEK_SET);
    if (end < 0) end = 0;
    int64_t size = end;
    // Bytes still in the write buffer belong to the file already.
    if (!IsReadMode() && m_uPosition > 0) {
        const int64_t logicalEnd = (m_uMode & MODE_APPEND) ? end + m_uPosition : saved + m_uPosition;
        if (logicalEnd > size) size = logicalEnd;
    }
    return static_cast<uint32_t>(size);
}

bool CFileDisk::Flush() {
    if (m_bMemory || IsReadMode() || !m_pStream) return true;
    FlushBuffer();
    std::fflush(m_pStream);
    return true;
}

} // namespace Sdk
