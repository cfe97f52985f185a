#include "Sdk/File/Big/RarFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <memory>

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

} // namespace

bool CBigFileRar::DoOpen(std::string& error) {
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
            AddEntry(std::move(entry));
        }
        if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
            error = ErrorText(reader.get(), "truncated data");
            return false;
        }
    }
    if (ordinal == 0) {
        error = "no entries";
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
    return true;
}

} // namespace Sdk
