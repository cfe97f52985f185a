#pragma once
// File helpers of the database layer: path normalisation, the Latin-1 to
// UTF-8 fall-back of file names, and the few file operations that user
// databases need (existence, size, last-write time, rename, delete, copy).

#include <cstdint>
#include <string>

namespace KR {

// "\" becomes "/" and runs of "/" become one; "" and ":memory:" stay as they are.
std::string NormalizeDatabasePath(const std::string& path);
// Each byte taken as a Latin-1 character and written as UTF-8.
std::string DatabaseLatin1ToUtf8(const std::string& text);

bool DatabaseFileExists(const std::string& path);
// Size in bytes; -1 when the file does not exist.
int64_t DatabaseFileSize(const std::string& path);
// Last-write time in whole seconds; 0 when the file does not exist.
int64_t DatabaseFileTime(const std::string& path);
// Renames over an existing target (one atomic step).
bool DatabaseFileReplace(const std::string& from, const std::string& to);
// Deletes the file; true when it is gone (also when it never existed).
bool DatabaseFileRemove(const std::string& path);
// Copies the file; false when the target exists or the copy fails.
bool DatabaseFileCopyNoReplace(const std::string& from, const std::string& to);

} // namespace KR
