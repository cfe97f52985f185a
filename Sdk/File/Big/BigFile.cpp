#include "Sdk/File/Big/BigFile.h"

#include <new>
#include <stdexcept>
#include <zlib.h>

#include "Sdk/Common/Log.h"
#include "Sdk/File/Big/CatFile.h"
#include "Sdk/File/Big/RarFile.h"
#include "Sdk/File/Big/ZipFile.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

namespace {

// A safe, normalised entry name, or empty.
std::string CleanEntryName(const std::string& raw) {
    std::string name = CPathName::Normalize(raw);
    if (name.empty() || name == "." || CPathName::IsComplete(name)) return std::string();
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    for (const std::string& part : CPathName::Split(name))
        if (part == ".." || part == ".") return std::string();
    return name;
}

} // namespace

int GetArchiveKind(const std::string& path) {
    const std::string name = CPathName::GetFileName(path);
    if (StrEndsWithNoCase(name, ".zip")) return ARCHIVE_ZIP;
    if (StrEndsWithNoCase(name, ".rar")) return ARCHIVE_RAR;
    if (StrEndsWithNoCase(name, ".cat")) return ARCHIVE_CAT;
    return ARCHIVE_UNKNOWN;
}

uint32_t ComputeCrc32(const void* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        const uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

std::string ToArchiveKey(const std::string& name) {
    return StrLowerCopy(name);
}

CBigFile::~CBigFile() = default;

std::unique_ptr<CBigFile> CBigFile::Create(int kind) {
    switch (kind) {
    case ARCHIVE_ZIP: return std::make_unique<CBigFileZip>();
    case ARCHIVE_RAR: return std::make_unique<CBigFileRar>();
    case ARCHIVE_CAT: return std::make_unique<CBigFileCat>();
    default: return nullptr;
    }
}

std::unique_ptr<CBigFile> CBigFile::OpenArchive(const std::string& path, CLog* log) {
    std::unique_ptr<CBigFile> file = Create(GetArchiveKind(path));
    if (!file) return nullptr;
    if (!file->Open(path, log)) return nullptr;
    return file;
}

void CBigFile::Reset() {
    if (m_bOpen) DoClose();
    m_bOpen = false;
    m_entries.clear();
    m_index.clear();
    m_folders.clear();
}

bool CBigFile::Open(const std::string& path, CLog* log) {
    Reset();
    m_strPath = path;
    std::string error;
    bool ok = false;
    try {
        ok = DoOpen(error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        error = "table of contents too large";
    }
    if (!ok) {
        DoClose();
        m_entries.clear();
        m_index.clear();
        m_folders.clear();
        SDK_LOG(log).WriteLine("Could not open archive " + path + " : " + (error.empty() ? "unreadable" : error));
        return false;
    }
    m_bOpen = true;
    return true;
}

void CBigFile::AddFolder(const std::string& name) {
    std::string folder = CleanEntryName(name);
    while (!folder.empty()) {
        if (!m_folders.insert(ToArchiveKey(folder)).second) break;
        folder = CPathName::GetDirectory(folder);
    }
}

void CBigFile::AddEntry(SEntry entry) {
    entry.strName = CleanEntryName(entry.strName);
    if (entry.strName.empty()) return;
    const std::string key = ToArchiveKey(entry.strName);
    if (m_index.count(key)) return;
    m_index.emplace(key, m_entries.size());
    AddFolder(CPathName::GetDirectory(entry.strName));
    m_entries.push_back(std::move(entry));
}

const CBigFile::SEntry* CBigFile::FindEntry(const std::string& name) const {
    std::string clean = CPathName::Normalize(name);
    if (clean.rfind("./", 0) == 0) clean.erase(0, 2);
    const auto it = m_index.find(ToArchiveKey(clean));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

bool CBigFile::HasFolder(const std::string& folder) const {
    std::string clean = CPathName::Normalize(folder);
    if (clean.rfind("./", 0) == 0) clean.erase(0, 2);
    if (clean.empty() || clean == ".") return !m_entries.empty();
    return m_folders.count(ToArchiveKey(clean)) != 0;
}

bool CBigFile::ReadFile(const std::string& name, std::string& out, CLog* log) const {
    std::string error;
    const SEntry* entry = m_bOpen ? FindEntry(name) : nullptr;
    bool ok = false;
    if (!m_bOpen) {
        error = "archive not open";
    } else if (!entry) {
        error = "no such entry";
    } else if (entry->uSize > MAX_ENTRY_SIZE) {
        error = "entry too large";
    } else {
        try {
            ok = DoRead(*entry, out, error);
        } catch (const std::bad_alloc&) {
            error = "out of memory";
        } catch (const std::length_error&) {
            error = "entry too large";
        }
    }
    if (!ok) {
        out.clear();
        SDK_LOG(log).WriteLine("Could not read " + name + " from archive " + m_strPath + " : " +
                               (error.empty() ? "unreadable" : error));
    }
    return ok;
}

} // namespace Sdk
