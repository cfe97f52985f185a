#include "tests/support/TestFiles.h"

#include <sqlite3.h>
#include <zip.h>

#include "tests/support/TempDir.h"

namespace Test {

bool ExecSqlFile(const std::string& path, const std::string& sql, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open " + path;
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error) *error = message ? message : "failed";
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

std::string ContentSchema() {
    return CTempDir::Read(KRUNBALL_SOURCE_DIR "/content/db/schema.sql");
}

bool WriteZip(const std::string& path, const ZipEntries& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    bool ok = true;
    int files = 0;
    for (const auto& [name, data] : entries) {
        if (!name.empty() && name.back() == '/') {
            ok = ok && zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            ok = false;
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 (files++ % 2) ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return ok;
}

} // namespace Test
