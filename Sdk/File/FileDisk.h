#pragma once
// Sdk::CFileDisk: a file on disk over the standard stream functions, with an
// optional memory buffer of its own in front of the stream.
//
// A file opened for reading with a buffer at least as large as the file
// (callers pass 0x7FFFFFFF) is read whole by Open: GetBuffer / GetData give
// its bytes followed by a zero byte, GetOpenReadCount their count. The
// logical read position stays at the start.
//
// Text mode (flag 8) reads a "\r\n" pair as "\n"; lines are written with a
// plain "\n".
//
// Positions (Tell) and sizes (GetSize) are logical: they count the bytes
// still waiting in the buffer, not the stream's own position.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Sdk/File/FileBase.h"

namespace Sdk {

class CFileDisk : public CFileBase {
public:
    // The buffer size that asks for the whole file.
    static constexpr uint32_t WHOLE_FILE = 0x7FFFFFFF;

    CFileDisk() = default;
    ~CFileDisk() override;

    // Constructs a file and opens it; the result is the object, open or not
    // (IsOpen tells).
    static std::unique_ptr<CFileDisk> CreateAndOpen(const std::string& path, uint32_t mode,
                                                    uint32_t bufferSize = WHOLE_FILE,
                                                    uint8_t* callerBuffer = nullptr);
    // A read-only file whose whole content is a copy of the given bytes held
    // in its own buffer (used for files read out of archives); null when the
    // bytes do not fit in memory.
    static std::unique_ptr<CFileDisk> CreateFromMemory(const void* data, size_t size);

    // Opens a file (closing the one open before). mode: see CFileBase::EMode;
    // read together with write is refused. bufferSize 0 means unbuffered;
    // a caller buffer must hold bufferSize + 1 bytes and is not freed.
    bool Open(const std::string& path, uint32_t mode, uint32_t bufferSize = 0,
              uint8_t* callerBuffer = nullptr);
    // Writes what is buffered and closes the file.
    void Close();

    bool FlushBuffer() override;
    bool IsOpen() const override { return m_bOpen; }
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() const override;
    bool IsUnbuffered() const override { return m_pBuffer == nullptr; }
    const uint8_t* GetBuffer() const override { return m_pBuffer; }
    uint32_t GetOpenReadCount() const override { return m_uOpenReadCount; }
    uint32_t GetSize() const override;
    uint32_t GetBufferCapacity() const override { return m_uCapacity; }
    uint32_t GetBufferPosition() const override { return m_uPosition; }
    void SetSharedBuffer(bool shared) override { m_bShared = shared; }
    bool IsSharedBuffer() const override { return m_bShared; }
    bool OwnsBuffer() const override { return !m_bCallerBuffer; }
    uint32_t Read(void* destination, uint32_t size) override;
    uint32_t Write(const void* source, uint32_t size) override;
    // Writes the buffered bytes and flushes the stream (nothing in read mode).
    bool Flush() override;

    // The memory buffer of a file read whole (null when there is none).
    const uint8_t* GetData() const { return m_pBuffer; }
    uint8_t* GetData() { return m_pBuffer; }
    // SetKeepBuffer(true): the buffer is not freed with the file; a kept
    // buffer that IsBufferOwned must be released with std::free by whoever
    // holds it.
    void SetKeepBuffer(bool keep) { SetSharedBuffer(keep); }
    bool IsBufferOwned() const { return m_pBuffer != nullptr && !m_bCallerBuffer; }

    uint32_t GetMode() const { return m_uMode; }

private:
    bool IsReadMode() const { return (m_uMode & MODE_APPEND) == 0 && (m_uMode & MODE_READ) != 0; }
    bool IsTextMode() const { return (m_uMode & MODE_TEXT) != 0; }
    // Reads from the stream (text mode turns "\r\n" into "\n").
    uint32_t StreamRead(uint8_t* destination, uint32_t size);
    void CloseStream();
    void FreeBuffer();

    uint8_t* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uOpenReadCount = 0;
    uint32_t m_uCount = 0;
    uint32_t m_uPosition = 0;
    bool m_bShared = false;
    bool m_bCallerBuffer = false;
    uint32_t m_uMode = MODE_READ;
    bool m_bOpen = false;
    bool m_bMemory = false;
    std::FILE* m_pStream = nullptr;
};

} // namespace Sdk
