#pragma once
// SQLite files and zip archives written by tests.

#include <string>
#include <utility>
#include <vector>

namespace Test {

// Runs the statements on the database file (created when missing); false, with
// the reason in `error` when given, if SQLite refuses them.
bool ExecSqlFile(const std::string& path, const std::string& sql, std::string* error = nullptr);

// The content's database schema (content/db/schema.sql).
std::string ContentSchema();

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive of (name, data) entries with libzip: the first entry
// stored, then deflated and stored in turn; names ending in "/" are folders.
// False when an entry or the archive cannot be written.
bool WriteZip(const std::string& path, const ZipEntries& entries);

} // namespace Test
