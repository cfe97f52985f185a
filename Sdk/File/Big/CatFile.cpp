#include "Sdk/File/Big/CatFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

#include "Sdk/Common/ByteOrder.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"

namespace Sdk {

namespace {



bool ReadAt(std::FILE* f, uint64_t offset, void* dest, size_t size) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) return false;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return size == 0 || std::fread(dest, 1, size, f) == size;
}

void CollectFiles(const std::string& root, const std::string& relative, std::vector<std::string>& out) {
    CDirectoryIterator it(relative.empty() ? root : CPathName::Join(root, relative));
    CDirectoryIterator::SEntry entry;
    while (it.Next(entry)) {
        const std::string name = relative.empty() ? entry.strName : relative + "/" + entry.strName;
        if (entry.bDirectory) CollectFiles(root, name, out);
        else out.push_back(name);
    }
}

} // namespace

bool CBigFileCat::DoOpen(std::string& error) {
    FilePtr file(std::fopen(GetPath().c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        error = "cannot read the file";
        return false;
    }
    const long endPos = std::ftell(file.get());
    if (endPos < 0) {
        error = "cannot read the file";
        return false;
    }
    const uint64_t fileSize = static_cast<uint64_t>(endPos);
    uint8_t header[CAT_HEADER_SIZE];
    if (fileSize < CAT_HEADER_SIZE || !ReadAt(file.get(), 0, header, sizeof header)) {
        error = "truncated header";
        return false;
    }
    if (std::memcmp(header, CAT_MAGIC, CAT_MAGIC_SIZE) != 0) {
        error = "bad magic";
        return false;
    }
    const uint32_t count = ReadLE32(header + 6);
    const uint32_t tableSize = ReadLE32(header + 10);
    const uint32_t tableCrc = ReadLE32(header + 14);
    if (tableSize > fileSize - CAT_HEADER_SIZE) {
        error = "table beyond the end of the file";
        return false;
    }
    // Every entry takes at least 15 bytes (a name of one byte).
    if (static_cast<uint64_t>(count) * 15 > tableSize) {
        error = "entry count does not fit the table";
        return false;
    }
    std::vector<uint8_t> table(tableSize);
    if (!ReadAt(file.get(), CAT_HEADER_SIZE, table.data(), table.size())) {
        error = "truncated table";
        return false;
    }
    if (ComputeCrc32(table.data(), table.size()) != tableCrc) {
        error = "table CRC mismatch";
        return false;
    }
    const uint64_t dataStart = CAT_HEADER_SIZE + static_cast<uint64_t>(tableSize);
    size_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (table.size() - pos < 2) {
            error = "truncated table";
            return false;
        }
        const uint16_t nameLength = ReadLE16(&table[pos]);
        pos += 2;
        if (nameLength == 0 || table.size() - pos < static_cast<size_t>(nameLength) + 12) {
            error = "bad table entry";
            return false;
        }
        SEntry entry;
        entry.strName.assign(reinterpret_cast<const char*>(&table[pos]), nameLength);
        pos += nameLength;
        entry.uOffset = ReadLE32(&table[pos]);
        entry.uSize = ReadLE32(&table[pos + 4]);
        entry.uCrc = ReadLE32(&table[pos + 8]);
        entry.uIndex = i;
        pos += 12;
        if (entry.uOffset < dataStart || entry.uOffset + entry.uSize > fileSize) {
            error = "data of " + entry.strName + " beyond the end of the file";
            return false;
        }
        AddEntry(std::move(entry));
    }
    if (pos != table.size()) {
        error = "table size does not match its entries";
        return false;
    }
    return true;
}

bool CBigFileCat::DoRead(const SEntry& entry, std::string& out, std::string& error) const {
    FilePtr file(std::fopen(GetPath().c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    out.assign(static_cast<size_t>(entry.uSize), '\0');
    if (!ReadAt(file.get(), entry.uOffset, out.data(), out.size())) {
        error = "truncated data";
        return false;
    }
    if (ComputeCrc32(out.data(), out.size()) != entry.uCrc) {
        error = "CRC mismatch";
        return false;
    }
    return true;
}

bool WriteCatArchive(const std::string& path, const std::vector<SCatFile>& files, CLog* log) {
    auto fail = [&](const std::string& reason) {
        SDK_LOG(log).WriteLine("Could not write archive " + path + " : " + reason);
        return false;
    };
    std::string table;
    std::unordered_set<std::string> seen;
    uint64_t tableSize = 0;
    for (const SCatFile& f : files) {
        const std::string name = CPathName::Normalize(f.strName);
        bool safe = !name.empty() && name != "." && !CPathName::IsComplete(name) && name == f.strName;
        for (const std::string& part : CPathName::Split(name))
            if (part == ".." || part == ".") safe = false;
        if (!safe) return fail("bad entry name \"" + f.strName + "\"");
        if (name.size() > 0xFFFF) return fail("entry name too long");
        if (!seen.insert(ToArchiveKey(name)).second) return fail("repeated entry name \"" + name + "\"");
        tableSize += 2 + name.size() + 12;
    }
    uint64_t offset = CAT_HEADER_SIZE + tableSize;
    for (const SCatFile& f : files) {
        if (offset + f.strData.size() > std::numeric_limits<uint32_t>::max()) return fail("archive too large");
        AppendLE16(table, static_cast<uint16_t>(f.strName.size()));
        table += f.strName;
        AppendLE32(table, static_cast<uint32_t>(offset));
        AppendLE32(table, static_cast<uint32_t>(f.strData.size()));
        AppendLE32(table, ComputeCrc32(f.strData.data(), f.strData.size()));
        offset += f.strData.size();
    }
    std::string header(CAT_MAGIC, CAT_MAGIC_SIZE);
    AppendLE32(header, static_cast<uint32_t>(files.size()));
    AppendLE32(header, static_cast<uint32_t>(table.size()));
    AppendLE32(header, ComputeCrc32(table.data(), table.size()));

    FilePtr out(std::fopen(path.c_str(), "wb"));
    if (!out) return fail("cannot create the file");
    bool ok = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size() &&
              std::fwrite(table.data(), 1, table.size(), out.get()) == table.size();
    for (size_t i = 0; ok && i < files.size(); ++i) {
        const std::string& data = files[i].strData;
        ok = data.empty() || std::fwrite(data.data(), 1, data.size(), out.get()) == data.size();
    }
    ok = (std::fclose(out.release()) == 0) && ok;
    if (!ok) {
        std::remove(path.c_str());
        return fail("write error");
    }
    return true;
}

bool PackCatFolder(const std::string& folder, const std::string& path, CLog* log) {
    if (!IsDirectory(folder)) {
        SDK_LOG(log).WriteLine("Could not write archive " + path + " : no folder " + folder);
        return false;
    }
    std::vector<std::string> names;
    CollectFiles(folder, std::string(), names);
    std::sort(names.begin(), names.end());
    std::vector<SCatFile> files;
    files.reserve(names.size());
    for (const std::string& name : names) {
        SCatFile f;
        f.strName = name;
        if (!ReadWholeFile(CPathName::Join(folder, name), f.strData)) {
            SDK_LOG(log).WriteLine("Could not write archive " + path + " : cannot read " + name);
            return false;
        }
        files.push_back(std::move(f));
    }
    return WriteCatArchive(path, files, log);
}

} // namespace Sdk
