#pragma once
// .cat archives (kind 2): the kit's own archive format. All numbers are
// little-endian.
//
//   offset 0   6 bytes   magic "KRCAT1"
//   offset 6   uint32    entry count
//   offset 10  uint32    table size in bytes
//   offset 14  uint32    CRC-32 of the table bytes
//   offset 18  table     per entry: uint16 name length, the name (UTF-8,
//                        "/" separators, relative), uint32 data offset (from
//                        the start of the file), uint32 data size, uint32
//                        CRC-32 of the data
//   then       the data of the entries
//
// The CRC-32 is the common one (zlib's crc32). Opening checks the magic, the
// table's CRC and size and that every entry's data lies inside the file;
// reading an entry checks its CRC.

#include <string>
#include <vector>

#include "Sdk/File/Big/BigFile.h"

namespace Sdk {

constexpr char CAT_MAGIC[] = "KRCAT1";
constexpr size_t CAT_MAGIC_SIZE = 6;
constexpr size_t CAT_HEADER_SIZE = 18;

class CBigFileCat : public CBigFile {
public:
    CBigFileCat() = default;
    ~CBigFileCat() override = default;
    int GetKind() const override { return ARCHIVE_CAT; }

protected:
    bool DoOpen(std::string& error) override;
    bool DoRead(const SEntry& entry, std::string& out, std::string& error) const override;
};

// One file to put into a .cat archive.
struct SCatFile {
    std::string strName;  // name inside the archive
    std::string strData;  // its bytes
};

// Writes a .cat archive. False, with a log line naming the archive, for an
// empty, unsafe or repeated name (compared without case), data that does not
// fit the format's 32-bit offsets, or a write error (no file is left behind).
bool WriteCatArchive(const std::string& path, const std::vector<SCatFile>& files, CLog* log);

// Packs every file below a folder (names relative to it, in byte order,
// names beginning with "." left out) into a .cat archive.
bool PackCatFolder(const std::string& folder, const std::string& path, CLog* log);

} // namespace Sdk
