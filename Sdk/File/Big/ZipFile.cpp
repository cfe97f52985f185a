#include "Sdk/File/Big/ZipFile.h"

#include <zip.h>

namespace Sdk {

std::string ZipErrorText(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return text;
}

CBigFileZip::~CBigFileZip() { DoClose(); }

void CBigFileZip::DoClose() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pZip) zip_discard(m_pZip);
    m_pZip = nullptr;
}

bool CBigFileZip::DoOpen(std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(GetPath().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        error = ZipErrorText(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error = std::string("bad entry: ") + zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
        const std::string name = st.name;
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
            AddFolder(name);
            continue;
        }
        SEntry entry;
        entry.strName = name;
        entry.uSize = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.uCrc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        entry.uIndex = static_cast<uint64_t>(i);
        AddEntry(std::move(entry));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pZip = archive;
    return true;
}

bool CBigFileZip::DoRead(const SEntry& entry, std::string& out, std::string& error) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pZip) {
        error = "archive not open";
        return false;
    }
    zip_file_t* file = zip_fopen_index(m_pZip, entry.uIndex, 0);
    if (!file) {
        error = zip_strerror(m_pZip);
        return false;
    }
    out.assign(static_cast<size_t>(entry.uSize), '\0');
    uint64_t got = 0;
    bool ok = true;
    while (got < entry.uSize) {
        const zip_int64_t n = zip_fread(file, out.data() + got, entry.uSize - got);
        if (n < 0) {
            error = zip_file_strerror(file);
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<uint64_t>(n);
    }
    if (ok && got != entry.uSize) {
        error = "entry data truncated";
        ok = false;
    }
    if (ok) {
        // Reading past the end lets libzip compare the CRC.
        char extra = 0;
        const zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0) {
            error = zip_file_strerror(file);
            ok = false;
        } else if (n > 0) {
            error = "entry larger than its recorded size";
            ok = false;
        }
    }
    const int closeResult = zip_fclose(file);
    if (ok && closeResult != 0) {
        error = ZipErrorText(closeResult);
        ok = false;
    }
    return ok;
}

} // namespace Sdk
