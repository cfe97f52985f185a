#pragma once
// The byte streams that the animation system's binary records talk to, and
// the little-endian field encodings of those records: floats and ints of 4
// bytes, bools of 1, zero-terminated strings (at most 199 characters kept on
// reading), vectors of 12 bytes, quaternions of 16 (W, X, Y, Z) and rigid
// transforms of 28 (the quaternion, then the translation).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"

namespace Anim {

struct CRigidTransform;

class IRecordStream {
public:
    virtual ~IRecordStream() = default;
    // The number of bytes moved (0 at the end of the stream).
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
};

// A stream over a buffered file.
class CFileStream : public IRecordStream {
public:
    enum EFlags : uint32_t { kRead = 1, kWrite = 2, kAppend = 4, kText = 8 };

    ~CFileStream() override;
    // Opens through the process-wide opening routine (this class by
    // default); null when the file cannot be opened.
    static std::unique_ptr<IRecordStream> Open(const std::string& path, uint32_t flags, uint32_t blockSize);
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    // The whole rest of the file, one block size at a time, followed by one
    // zero byte (the returned size does not count it).
    std::vector<char> ReadAll();
    uint32_t GetBlockSize() const { return m_uBlockSize; }

    // The process-wide opening routine (null restores the default).
    using OpenFunction = std::unique_ptr<IRecordStream> (*)(const std::string& path, uint32_t flags,
                                                            uint32_t blockSize);
    static void SetOpenFunction(OpenFunction function);
    // The default routine: a CFileStream, or null. A file to read is also
    // found when its path is spelled in another case.
    static std::unique_ptr<IRecordStream> OpenFile(const std::string& path, uint32_t flags, uint32_t blockSize);

private:
    CFileStream(std::FILE* file, uint32_t blockSize) : m_pFile(file), m_uBlockSize(blockSize) {}
    std::FILE* m_pFile;
    uint32_t m_uBlockSize;
};

// The path of an existing file or folder whose components match those of
// path without regard to case (an exact spelling wins, else the first match
// in name order); empty when there is none.
std::string FindPathNoCase(const std::string& path);

// Reads a whole file through the opening routine (binary, in blocks of
// blockSize); false when it cannot be opened. The text has no trailing zero.
bool ReadWholeFile(const std::string& path, uint32_t blockSize, std::string& out);

// Field encodings; each returns the number of bytes moved.
namespace Binary {
constexpr uint32_t kMaxStringLength = 199;
uint32_t WriteFloat(IRecordStream& stream, float value);
uint32_t WriteInt(IRecordStream& stream, int32_t value);
uint32_t WriteBool(IRecordStream& stream, bool value);
uint32_t WriteByte(IRecordStream& stream, uint8_t value);
uint32_t WriteString(IRecordStream& stream, const std::string& value);
uint32_t WriteVector(IRecordStream& stream, const PrPoint3& value);
uint32_t WriteQuaternion(IRecordStream& stream, const PrQuaternion& value);
uint32_t WriteTransform(IRecordStream& stream, const CRigidTransform& value);
// Reads leave the value unchanged when the stream ends first.
uint32_t ReadFloat(IRecordStream& stream, float& value);
uint32_t ReadInt(IRecordStream& stream, int32_t& value);
uint32_t ReadBool(IRecordStream& stream, bool& value);
uint32_t ReadByte(IRecordStream& stream, uint8_t& value);
// Byte by byte up to the zero byte or the end of the stream; characters
// past the 199th are read and dropped.
uint32_t ReadString(IRecordStream& stream, std::string& value);
uint32_t ReadVector(IRecordStream& stream, PrPoint3& value);
uint32_t ReadQuaternion(IRecordStream& stream, PrQuaternion& value);
uint32_t ReadTransform(IRecordStream& stream, CRigidTransform& value);
} // namespace Binary

// A growable in-memory stream for tests and tools: writes append, reads go
// from a read position.
class CByteStream : public IRecordStream {
public:
    CByteStream() = default;
    explicit CByteStream(std::vector<uint8_t> bytes) : m_kBytes(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    const std::vector<uint8_t>& GetBytes() const { return m_kBytes; }
    void Rewind() { m_uReadPos = 0; }
    size_t GetReadPos() const { return m_uReadPos; }

private:
    std::vector<uint8_t> m_kBytes;
    size_t m_uReadPos = 0;
};

} // namespace Anim
