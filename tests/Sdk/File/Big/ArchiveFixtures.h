#pragma once
// Builders of small archives for the reader tests: .zip through libzip,
// .cat through the kit's writer, and .rar (RAR 4, stored entries) byte by
// byte, since no tool here writes RAR.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "Sdk/File/Big/CatFile.h"
#include "tests/support/TestFiles.h"

namespace Fixture {

using Files = std::vector<std::pair<std::string, std::string>>;

inline uint32_t Crc32(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// ------------------------------------------------------------------ zip

using ::Test::WriteZip;

// ------------------------------------------------------------------ rar 4

// One RAR 4 block: HEAD_CRC (low 16 bits of the CRC-32 of everything from
// HEAD_TYPE to the end of the header), HEAD_TYPE, HEAD_FLAGS, HEAD_SIZE, body.
inline std::string RarBlock(uint8_t type, uint16_t flags, const std::string& body) {
    std::string head;
    head += static_cast<char>(type);
    PutU16(head, flags);
    PutU16(head, static_cast<uint16_t>(7 + body.size()));
    head += body;
    std::string out;
    PutU16(out, static_cast<uint16_t>(Crc32(head) & 0xFFFF));
    return out + head;
}

// A RAR 4 archive of stored entries (method 0x30). Names ending in "/" are
// folders. Host OS Win32, DOS time 2020-01-01 00:00:00.
inline std::string BuildRar4(const Files& files) {
    std::string out("Rar!\x1A\x07\x00", 7);  // marker block
    std::string mainBody;
    PutU16(mainBody, 0);  // reserved
    PutU32(mainBody, 0);  // reserved
    out += RarBlock(0x73, 0x0000, mainBody);
    const uint32_t dosTime = (40u << 25) | (1u << 21) | (1u << 16);
    for (const auto& [rawName, data] : files) {
        const bool folder = !rawName.empty() && rawName.back() == '/';
        std::string name = folder ? rawName.substr(0, rawName.size() - 1) : rawName;
        for (char& c : name)
            if (c == '/') c = '\\';
        std::string body;
        PutU32(body, static_cast<uint32_t>(data.size()));  // PACK_SIZE
        PutU32(body, static_cast<uint32_t>(data.size()));  // UNP_SIZE
        body += static_cast<char>(2);                        // HOST_OS Win32
        PutU32(body, Crc32(data));                           // FILE_CRC
        PutU32(body, dosTime);                               // FTIME
        body += static_cast<char>(20);                       // UNP_VER 2.0
        body += static_cast<char>(0x30);                     // METHOD store
        PutU16(body, static_cast<uint16_t>(name.size()));    // NAME_SIZE
        PutU32(body, folder ? 0x10u : 0x20u);                // ATTR
        body += name;
        // 0x8000: a data area follows; 0x00E0: a folder entry.
        out += RarBlock(0x74, static_cast<uint16_t>(0x8000 | (folder ? 0x00E0 : 0)), body);
        out += data;
    }
    out += RarBlock(0x7B, 0x4000, std::string());  // end of archive
    return out;
}

// ------------------------------------------------------------------ cat

inline bool WriteCat(const std::string& path, const Files& files) {
    std::vector<Sdk::SCatFile> entries;
    for (const auto& [name, data] : files)
        if (name.empty() || name.back() != '/') entries.push_back({name, data});
    return Sdk::WriteCatArchive(path, entries, nullptr);
}

} // namespace Fixture
