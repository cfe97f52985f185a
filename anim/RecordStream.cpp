#include "anim/RecordStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Sdk/Utility/String.h"
#include "anim/RigidMath.h"

namespace Anim {

namespace {
CFileStream::OpenFunction g_pAnimOpenFunction = nullptr;
} // namespace

CFileStream::~CFileStream() {
    if (m_pFile != nullptr) std::fclose(m_pFile);
}

std::string FindPathNoCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (path.empty()) return std::string();
    if (fs::exists(path, error)) return path;
    const fs::path whole(path);
    fs::path found = whole.has_root_path() ? whole.root_path() : fs::path();
    for (const fs::path& part : whole.relative_path()) {
        const fs::path exact = found / part;
        if (fs::exists(exact, error)) {
            found = exact;
            continue;
        }
        // The first entry in name order whose name matches without case.
        std::vector<std::string> matches;
        for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (Sdk::StrEqualNoCase(name, part.string())) matches.push_back(name);
        }
        if (matches.empty()) return std::string();
        std::sort(matches.begin(), matches.end());
        found /= matches.front();
    }
    return found.string();
}

std::unique_ptr<IRecordStream> CFileStream::OpenFile(const std::string& path, uint32_t flags, uint32_t blockSize) {
    std::string mode;
    if (flags & kRead)
        mode = "r";
    else if (flags & kWrite)
        mode = "w";
    else if (flags & kAppend)
        mode = "a+";
    else
        return nullptr;
    if (!(flags & kText)) mode += "b";
    std::FILE* file = std::fopen(path.c_str(), mode.c_str());
    // Data paths are spelled without regard to case ("3D/Behaviors.xml").
    if (file == nullptr && (flags & kRead)) {
        const std::string found = FindPathNoCase(path);
        if (!found.empty() && found != path) file = std::fopen(found.c_str(), mode.c_str());
    }
    if (file == nullptr) return nullptr;
    return std::unique_ptr<IRecordStream>(new CFileStream(file, blockSize == 0 ? 1 : blockSize));
}

void CFileStream::SetOpenFunction(OpenFunction function) { g_pAnimOpenFunction = function; }

std::unique_ptr<IRecordStream> CFileStream::Open(const std::string& path, uint32_t flags, uint32_t blockSize) {
    return g_pAnimOpenFunction != nullptr ? g_pAnimOpenFunction(path, flags, blockSize)
                                          : OpenFile(path, flags, blockSize);
}

uint32_t CFileStream::Read(void* buffer, uint32_t count) {
    return static_cast<uint32_t>(std::fread(buffer, 1, count, m_pFile));
}

uint32_t CFileStream::Write(const void* buffer, uint32_t count) {
    return static_cast<uint32_t>(std::fwrite(buffer, 1, count, m_pFile));
}

std::vector<char> CFileStream::ReadAll() {
    std::vector<char> out;
    size_t size = 0;
    for (;;) {
        out.resize(size + m_uBlockSize);
        const uint32_t got = Read(out.data() + size, m_uBlockSize);
        size += got;
        if (got < m_uBlockSize) break;
    }
    out.resize(size + 1);
    out[size] = '\0';
    return out;
}

bool ReadWholeFile(const std::string& path, uint32_t blockSize, std::string& out) {
    std::unique_ptr<IRecordStream> stream = CFileStream::Open(path, CFileStream::kRead, blockSize);
    if (stream == nullptr) return false;
    out.clear();
    std::vector<char> block(blockSize == 0 ? 1 : blockSize);
    for (;;) {
        const uint32_t got = stream->Read(block.data(), static_cast<uint32_t>(block.size()));
        out.append(block.data(), got);
        if (got < block.size()) break;
    }
    return true;
}

namespace Binary {

namespace {
uint32_t WriteLE32(IRecordStream& stream, uint32_t bits) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return stream.Write(bytes, 4);
}
uint32_t ReadLE32(IRecordStream& stream, uint32_t& bits) {
    uint8_t bytes[4];
    const uint32_t got = stream.Read(bytes, 4);
    if (got == 4)
        bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return got;
}
} // namespace

uint32_t WriteFloat(IRecordStream& stream, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteLE32(stream, bits);
}
uint32_t WriteInt(IRecordStream& stream, int32_t value) { return WriteLE32(stream, static_cast<uint32_t>(value)); }
uint32_t WriteBool(IRecordStream& stream, bool value) { return WriteByte(stream, value ? 1 : 0); }
uint32_t WriteByte(IRecordStream& stream, uint8_t value) { return stream.Write(&value, 1); }
uint32_t WriteString(IRecordStream& stream, const std::string& value) {
    // Up to the first zero byte, then the terminator.
    const size_t length = std::strlen(value.c_str());
    return stream.Write(value.c_str(), static_cast<uint32_t>(length + 1));
}
uint32_t WriteVector(IRecordStream& stream, const PrPoint3& value) {
    return WriteFloat(stream, value.x) + WriteFloat(stream, value.y) + WriteFloat(stream, value.z);
}
uint32_t WriteQuaternion(IRecordStream& stream, const PrQuaternion& value) {
    return WriteFloat(stream, value.w) + WriteFloat(stream, value.x) + WriteFloat(stream, value.y) +
           WriteFloat(stream, value.z);
}
uint32_t WriteTransform(IRecordStream& stream, const CRigidTransform& value) {
    return WriteQuaternion(stream, value.m_kRotate) + WriteVector(stream, value.m_kTranslate);
}

uint32_t ReadFloat(IRecordStream& stream, float& value) {
    uint32_t bits = 0;
    const uint32_t got = ReadLE32(stream, bits);
    if (got == 4) std::memcpy(&value, &bits, 4);
    return got;
}
uint32_t ReadInt(IRecordStream& stream, int32_t& value) {
    uint32_t bits = 0;
    const uint32_t got = ReadLE32(stream, bits);
    if (got == 4) value = static_cast<int32_t>(bits);
    return got;
}
uint32_t ReadBool(IRecordStream& stream, bool& value) {
    uint8_t byte = 0;
    const uint32_t got = stream.Read(&byte, 1);
    if (got == 1) value = byte != 0;
    return got;
}
uint32_t ReadByte(IRecordStream& stream, uint8_t& value) { return stream.Read(&value, 1); }
uint32_t ReadString(IRecordStream& stream, std::string& value) {
    std::string text;
    uint32_t total = 0;
    char c = 0;
    while (stream.Read(&c, 1) == 1) {
        ++total;
        if (c == '\0') break;
        if (text.size() < kMaxStringLength) text.push_back(c);
    }
    value = text;
    return total;
}
uint32_t ReadVector(IRecordStream& stream, PrPoint3& value) {
    return ReadFloat(stream, value.x) + ReadFloat(stream, value.y) + ReadFloat(stream, value.z);
}
uint32_t ReadQuaternion(IRecordStream& stream, PrQuaternion& value) {
    return ReadFloat(stream, value.w) + ReadFloat(stream, value.x) + ReadFloat(stream, value.y) +
           ReadFloat(stream, value.z);
}
uint32_t ReadTransform(IRecordStream& stream, CRigidTransform& value) {
    return ReadQuaternion(stream, value.m_kRotate) + ReadVector(stream, value.m_kTranslate);
}

} // namespace Binary

uint32_t CByteStream::Read(void* buffer, uint32_t count) {
    const size_t left = m_kBytes.size() - m_uReadPos;
    const uint32_t n = static_cast<uint32_t>(count < left ? count : left);
    if (n > 0) std::memcpy(buffer, m_kBytes.data() + m_uReadPos, n);
    m_uReadPos += n;
    return n;
}

uint32_t CByteStream::Write(const void* buffer, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_kBytes.insert(m_kBytes.end(), bytes, bytes + count);
    return count;
}

} // namespace Anim
