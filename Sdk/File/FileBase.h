#pragma once
// Sdk::CFileBase: the kit's file interface. Constructed over a byte block it
// is a read-only memory file (the block is not owned); Sdk::CFileDisk is the
// file on disk.

#include <cstdint>
#include <string>

namespace Sdk {

class CFileBase {
public:
    // Mode flags: 1 read, 2 write, 4 append (replaces the others), 8 text
    // (otherwise binary). 9 reads text, 10 writes text.
    enum EMode : uint32_t {
        MODE_READ = 1,
        MODE_WRITE = 2,
        MODE_APPEND = 4,
        MODE_TEXT = 8,
        MODE_READ_TEXT = MODE_READ | MODE_TEXT,
        MODE_WRITE_TEXT = MODE_WRITE | MODE_TEXT,
    };
    // Seek origins.
    enum ESeek : int32_t { SEEK_FROM_START = 0, SEEK_FROM_END = 1, SEEK_FROM_CURRENT = 2 };
    // The longest line ReadLine gives in one piece.
    static constexpr uint32_t LINE_MAX_LENGTH = 2048;

    // An empty, closed file.
    CFileBase() = default;
    // A memory file over a byte block (not owned; it must outlive the file).
    CFileBase(const void* data, uint32_t size);
    virtual ~CFileBase() = default;
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;

    virtual bool FlushBuffer() { return true; }
    virtual bool IsOpen() const { return m_bMemoryOpen; }
    // origin 0 start, 1 end, 2 current. 0 on success.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    virtual int32_t Tell() const { return static_cast<int32_t>(m_uMemoryPos); }
    virtual bool IsUnbuffered() const { return m_pMemory == nullptr; }
    // The bytes in memory (the whole block of a memory file), or null.
    virtual const uint8_t* GetBuffer() const { return m_pMemory; }
    virtual uint32_t GetOpenReadCount() const { return 0; }
    virtual uint32_t GetSize() const { return m_uMemorySize; }
    virtual uint32_t GetBufferCapacity() const { return m_uMemorySize; }
    virtual uint32_t GetBufferPosition() const { return m_uMemoryPos; }
    virtual bool IsBufferAtEnd() const { return GetBufferPosition() >= GetBufferCapacity(); }
    virtual void SetSharedBuffer(bool /*shared*/) {}
    virtual bool IsSharedBuffer() const { return true; }
    virtual bool OwnsBuffer() const { return false; }
    // Bytes read into the destination.
    virtual uint32_t Read(void* destination, uint32_t size);
    // Bytes written (a memory file is read-only: 0).
    virtual uint32_t Write(const void* /*source*/, uint32_t /*size*/) { return 0; }
    virtual bool Flush() { return true; }

    // The next line without its line break (a "\r" before the "\n" is
    // dropped too); at most LINE_MAX_LENGTH characters, the rest of a longer
    // line comes with the next call. False at the end of the file.
    bool ReadLine(std::string& line);
    // The text followed by "\n"; true when everything was written.
    bool WriteLine(const std::string& text);
    bool WriteString(const std::string& text);

private:
    const uint8_t* m_pMemory = nullptr;
    uint32_t m_uMemorySize = 0;
    uint32_t m_uMemoryPos = 0;
    bool m_bMemoryOpen = false;
};

} // namespace Sdk
