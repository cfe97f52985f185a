#include "Sdk/File/Big/RarFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Sdk/Common/ByteOrder.h"
#include "Sdk/File/FileUtil.h"

namespace Sdk {

namespace {

struct SArchiveCloser {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<struct archive, SArchiveCloser>;

ArchivePtr OpenReader(const std::string& path, std::string& error) {
    ArchivePtr reader(archive_read_new());
    if (!reader) {
        error = "out of memory";
        return nullptr;
    }
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        const char* text = archive_error_string(reader.get());
        error = text ? text : "cannot open";
        return nullptr;
    }
    return reader;
}

std::string ErrorText(struct archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return text ? text : fallback;
}

std::string EntryName(struct archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name) name = archive_entry_pathname(entry);
    return name ? name : std::string();
}



enum ERarVersion { RAR_NONE, RAR_4, RAR_5 };

// Walks the block headers of a RAR 4 archive and collects the data CRC of
// every file header, in archive order.
bool WalkRar4(const std::string& path, ERarVersion& version, std::vector<uint32_t>& crcs, std::string& error) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    version = RAR_NONE;
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    uint8_t marker[8] = {};
    const size_t got = std::fread(marker, 1, sizeof marker, file.get());
    if (got >= 8 && std::memcmp(marker, "Rar!\x1A\x07\x01\x00", 8) == 0) {
        version = RAR_5;
        return true;
    }
    if (got < 7 || std::memcmp(marker, "Rar!\x1A\x07\x00", 7) != 0) {
        error = "not a RAR archive";
        return false;
    }
    version = RAR_4;
    // Every block must lie inside the file: the sizes in a head are outside
    // input, and a 64-bit data size could otherwise wrap the position back
    // to an earlier block and walk the same heads for ever.
    std::error_code sizeError;
    const uint64_t fileSize = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = "cannot find the file size";
        return false;
    }
    uint64_t pos = 7;
    std::vector<uint8_t> head;
    for (;;) {
        if (pos > fileSize || std::fseek(file.get(), static_cast<long>(pos), SEEK_SET) != 0) {
            error = "bad block position";
            return false;
        }
        uint8_t base[7];
        const size_t n = std::fread(base, 1, sizeof base, file.get());
        if (n == 0) return true;  // no end block: the end of the file ends the archive
        if (n < sizeof base) {
            error = "truncated block header";
            return false;
        }
        const uint8_t type = base[2];
        const uint16_t flags = ReadLE16(base + 3);
        const uint16_t size = ReadLE16(base + 5);
        if (size < 7) {
            error = "bad block size";
            return false;
        }
        if (type == 0x7B) return true;  // end of archive
        if (size > fileSize - pos) {
            error = "block header runs past the end of the file";
            return false;
        }
        head.assign(base, base + 7);
        head.resize(size);
        if (size > 7 && std::fread(head.data() + 7, 1, size - 7u, file.get()) != size - 7u) {
            error = "truncated block header";
            return false;
        }
        uint64_t dataSize = 0;
        const bool fileBlock = type == 0x74 || type == 0x7A;
        if ((flags & 0x8000) || fileBlock) {
            if (size < 11) {
                error = "bad block size";
                return false;
            }
            dataSize = ReadLE32(&head[7]);
        }
        if (fileBlock && (flags & 0x0100)) {
            if (size < 36) {
                error = "bad block size";
                return false;
            }
            dataSize |= static_cast<uint64_t>(ReadLE32(&head[32])) << 32;
        }
        if (type == 0x74) {
            if (size < 32) {
                error = "bad file header";
                return false;
            }
            crcs.push_back(ReadLE32(&head[16]));
        }
        if (dataSize > fileSize - pos - size) {
            error = "block data runs past the end of the file";
            return false;
        }
        pos += size + dataSize;  // at most fileSize, and always forward (size >= 7)
    }
}

} // namespace

bool CBigFileRar::DoOpen(std::string& error) {
    ERarVersion version = RAR_NONE;
    std::vector<uint32_t> crcs;
    if (!WalkRar4(GetPath(), version, crcs, error)) return false;
    m_bCheckCrc = version == RAR_4;
    ArchivePtr reader = OpenReader(GetPath(), error);
    if (!reader) return false;
    uint64_t ordinal = 0;
    for (;; ++ordinal) {
        struct archive_entry* header = nullptr;
        const int result = archive_read_next_header(reader.get(), &header);
        if (result == ARCHIVE_EOF) break;
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
            error = ErrorText(reader.get(), "bad header");
            return false;
        }
        const std::string name = EntryName(header);
        if (archive_entry_filetype(header) == AE_IFDIR) {
            AddFolder(name);
        } else if (archive_entry_filetype(header) == AE_IFREG || archive_entry_filetype(header) == 0) {
            SEntry entry;
            entry.strName = name;
            entry.uSize = archive_entry_size_is_set(header) ? static_cast<uint64_t>(archive_entry_size(header)) : 0;
            entry.uIndex = ordinal;
            if (m_bCheckCrc) {
                if (ordinal >= crcs.size()) {
                    error = "file headers do not match";
                    return false;
                }
                entry.uCrc = crcs[ordinal];
            }
            AddEntry(std::move(entry));
        }
        if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
            error = ErrorText(reader.get(), "truncated data");
            return false;
        }
    }
    if (m_bCheckCrc && ordinal != crcs.size()) {
        error = "file headers do not match";
        return false;
    }
    return true;
}

bool CBigFileRar::DoRead(const SEntry& entry, std::string& out, std::string& error) const {
    ArchivePtr reader = OpenReader(GetPath(), error);
    if (!reader) return false;
    struct archive_entry* header = nullptr;
    for (uint64_t ordinal = 0;; ++ordinal) {
        const int result = archive_read_next_header(reader.get(), &header);
        if (result == ARCHIVE_EOF) {
            error = "entry no longer in the archive";
            return false;
        }
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
            error = ErrorText(reader.get(), "bad header");
            return false;
        }
        if (ordinal == entry.uIndex) break;
        if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
            error = ErrorText(reader.get(), "truncated data");
            return false;
        }
    }
    out.clear();
    out.reserve(static_cast<size_t>(entry.uSize));
    char chunk[64 * 1024];
    for (;;) {
        const la_ssize_t n = archive_read_data(reader.get(), chunk, sizeof chunk);
        if (n < 0) {
            error = ErrorText(reader.get(), "bad data");
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > MAX_ENTRY_SIZE) {
            error = "entry too large";
            return false;
        }
        out.append(chunk, static_cast<size_t>(n));
    }
    if (out.size() != entry.uSize) {
        error = "entry data truncated";
        return false;
    }
    if (m_bCheckCrc) {
        if (ComputeCrc32(out.data(), out.size()) != entry.uCrc) {
            error = "CRC mismatch";
            return false;
        }
    }
    return true;
}

} // namespace Sdk
