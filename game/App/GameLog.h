#pragma once
// The game log and the two locks that make logging and allocation safe once
// other threads run.
//
// KR::CLog is the kit's application log (console, numbered files "%s%03d.log",
// trace, network and memory outputs) set up the game's way: console lines
// cut at 200 characters, the files named after the base name in the user
// folder, 10000 lines per file, the file-and-line and time prefixes taken
// from the game variables "LogFileLine" and "LogTime", and no output at all
// when "NoLog" is true.
//
// Pruning: at start-up every ".log" file of the given folders is removed,
// except the current log's first file and the files whose name begins with
// "SystemInfo" (both compared without case), inside the block "Removing
// logs": the first ten removals are named ("Removing log <path>"), the
// eleventh says "Removing more logs", and from ten removals on the total is
// written ("<n> logs removed").

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/MT/Mutex.h"
#include "Sdk/Memory/Heap.h"

namespace Sdk {
class CFileSystem;
}

namespace KR {

// An entry of the log under the game's own source name ("Game"); a closed
// stream when there is no log.
inline Sdk::CLogStream GameEntry(Sdk::CLog* log, int line) {
    return log != nullptr ? log->OpenEntry("Game", line) : Sdk::CLogStream();
}

class CLog : public Sdk::CAppLog {
    SDK_DECLARE_CLASS(CLog)
public:
    static constexpr int kConsoleWidth = 200;
    static constexpr uint32_t kLinesPerFile = 10000;

    // baseName is resolved through the file system when one is given.
    CLog(const std::string& baseName, const Sdk::CFileSystem* fileSystem);
    ~CLog() override;

    // The file of a part of this log ("<base>000.log" for part 0), normalised;
    // base name + ".log" when the log has no file output.
    std::string GetFilePath(int part = 0) const;
    // Switches the file-and-line prefix (true) or the time prefix.
    void SetFileLinePrefix(bool on);
    void SetTimePrefix(bool on);

private:
    std::string m_strBaseName;
};

// The lock taken around every entry of the game log.
class CLogLock : public Sdk::CLogLock {
public:
    void Lock() override { m_mutex.Lock(); }
    void Unlock() override { m_mutex.Unlock(); }

private:
    Sdk::MT::CMutex m_mutex;
};

// The lock taken by the memory system around every allocation.
class CMemLock : public Sdk::Mem::CLock {
public:
    void Lock() override { m_mutex.Lock(); }
    void Unlock() override { m_mutex.Unlock(); }

private:
    Sdk::MT::CMutex m_mutex;
};

// Removes the old ".log" files of the folders, in their order (a folder named
// twice is listed twice), keeping currentLogPath and the "SystemInfo" files.
// Writes the block "Removing logs" to the log. Returns the number removed.
int PruneLogs(const std::vector<std::string>& folders, const std::string& currentLogPath, Sdk::CLog* log);

} // namespace KR
