#include "engine3d/main/PrBinaryStream.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

uint32_t PrBinaryStream::ReadTextLine(char* buffer, uint32_t size) {
    if (!buffer || size < 2) {
        if (buffer && size) buffer[0] = '\0';
        return 0;
    }
    uint32_t consumed = 0, stored = 0;
    while (stored < size - 1) {
        char c;
        if (Read(&c, 1) != 1) break;
        ++consumed;
        if (c == '\n') break;
        if (c == '\r') continue;
        buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    return consumed;
}

uint32_t PrBinaryStream::WriteText(const char* text) {
    uint32_t n = 0;
    for (const char* p = text; p && *p; ++p, ++n)
        if (Write(p, 1) != 1) break;
    return n;
}

// ---------------------------------------------------------------------------

PrFile::PrFile(const char* name, uint32_t mode, uint32_t bufferSize) : m_uiBufferSize(bufferSize), m_uiMode(mode) {
    const char* how = mode == READ_ONLY ? "rb" : mode == WRITE_ONLY ? "wb" : "ab";
    m_pFile = name ? std::fopen(name, how) : nullptr;
    m_bGood = m_pFile != nullptr;
    if (m_bGood && m_uiBufferSize) m_kBuffer.resize(m_uiBufferSize);
}

PrFile::~PrFile() {
    if (m_pFile) {
        if (m_bGood) FlushBuffer();
        std::fclose(m_pFile);
    }
}

bool PrFile::FlushBuffer() {
    if (m_uiMode != READ_ONLY) {
        if (m_uiBufferPos && std::fwrite(m_kBuffer.data(), 1, m_uiBufferPos, m_pFile) != m_uiBufferPos) {
            m_bGood = false;
            m_uiBufferPos = 0;
            return false;
        }
    } else {
        m_uiBufferFilled = 0;
    }
    m_uiBufferPos = 0;
    return true;
}

uint32_t PrFile::Read(void* buffer, uint32_t bytes) {
    if (!m_bGood || m_uiMode != READ_ONLY) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    if (!m_uiBufferSize) return static_cast<uint32_t>(std::fread(out, 1, bytes, m_pFile));
    const uint32_t available = m_uiBufferFilled - m_uiBufferPos;
    if (bytes <= available) {
        std::memcpy(out, m_kBuffer.data() + m_uiBufferPos, bytes);
        m_uiBufferPos += bytes;
        return bytes;
    }
    if (available) std::memcpy(out, m_kBuffer.data() + m_uiBufferPos, available);
    FlushBuffer();
    const uint32_t rest = bytes - available;
    if (rest > m_uiBufferSize)
        return available + static_cast<uint32_t>(std::fread(out + available, 1, rest, m_pFile));
    m_uiBufferFilled = static_cast<uint32_t>(std::fread(m_kBuffer.data(), 1, m_uiBufferSize, m_pFile));
    const uint32_t take = std::min(rest, m_uiBufferFilled);
    std::memcpy(out + available, m_kBuffer.data(), take);
    m_uiBufferPos = take;
    return available + take;
}

uint32_t PrFile::Write(const void* buffer, uint32_t bytes) {
    if (!m_bGood || m_uiMode == READ_ONLY) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (!m_uiBufferSize) {
        const auto n = static_cast<uint32_t>(std::fwrite(in, 1, bytes, m_pFile));
        if (n != bytes) m_bGood = false;
        return n;
    }
    const uint32_t space = m_uiBufferSize - m_uiBufferPos;
    if (bytes <= space) {
        std::memcpy(m_kBuffer.data() + m_uiBufferPos, in, bytes);
        m_uiBufferPos += bytes;
        return bytes;
    }
    if (space) {
        std::memcpy(m_kBuffer.data() + m_uiBufferPos, in, space);
        m_uiBufferPos += space;
    }
    if (!FlushBuffer()) return 0;
    const uint32_t rest = bytes - space;
    if (rest >= m_uiBufferSize) {
        const auto n = static_cast<uint32_t>(std::fwrite(in + space, 1, rest, m_pFile));
        if (n != rest) m_bGood = false;
        return space + n;
    }
    std::memcpy(m_kBuffer.data(), in + space, rest);
    m_uiBufferPos = rest;
    return bytes;
}

int64_t PrFile::LogicalPosition() const {
    const long pos = std::ftell(m_pFile);
    if (pos < 0) return -1;
    if (m_uiMode == READ_ONLY) return pos - static_cast<int64_t>(m_uiBufferFilled - m_uiBufferPos);
    return pos + m_uiBufferPos;
}

void PrFile::Seek(int offset, int origin) {
    if (!m_bGood) return;
    if (origin == 1 && m_uiMode == READ_ONLY) {
        const int64_t target = static_cast<int64_t>(m_uiBufferPos) + offset;
        if (target >= 0 && target <= static_cast<int64_t>(m_uiBufferFilled)) {
            m_uiBufferPos = static_cast<uint32_t>(target);
            return;
        }
    }
    long absolute = offset;
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    if (origin == 1) {
        const int64_t pos = LogicalPosition();
        if (pos < 0) {
            m_bGood = false;
            return;
        }
        absolute = static_cast<long>(pos + offset);
        whence = SEEK_SET;
    }
    if (!FlushBuffer()) return;
    m_bGood = std::fseek(m_pFile, absolute, whence) == 0;
}

uint32_t PrFile::GetLength() const {
    if (!m_pFile) return 0;
    const long here = std::ftell(m_pFile);
    if (here < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(m_pFile);
    std::fseek(m_pFile, here, SEEK_SET);
    if (end < 0) return 0;
    // Bytes written but still buffered count too.
    return static_cast<uint32_t>(end) + (m_uiMode != READ_ONLY ? m_uiBufferPos : 0);
}

bool PrFile::GetBytesLeft(uint64_t& out) const {
    if (!m_bGood || m_uiMode != READ_ONLY) return false;
    const int64_t pos = LogicalPosition();
    if (pos < 0) return false;
    const uint32_t len = GetLength();
    out = pos >= len ? 0 : static_cast<uint64_t>(len - pos);
    return true;
}

PrBinaryStream* PrFile::DefaultCreate(const char* name, uint32_t mode, uint32_t bufferSize) {
    return new PrFile(name, mode, bufferSize);
}

bool PrFile::DefaultAccessTest(const char* name, uint32_t mode) {
    if (!name || !*name) return false;
    if (mode == READ_ONLY) {
        struct stat st {};
        if (::stat(name, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    }
    PrFile f(name, mode, 0);
    return f.IsReady();
}

// ---------------------------------------------------------------------------

PrMemStream::PrMemStream() : m_kOwned(1024), m_uiCapacity(1024) {}

PrMemStream::PrMemStream(const void* buffer, uint32_t size)
    : m_pcRead(static_cast<const char*>(buffer)), m_uiSize(buffer ? size : 0) {}

PrMemStream::PrMemStream(std::string bytes) : m_kOwnedRead(std::move(bytes)) {
    m_pcRead = m_kOwnedRead.data();
    m_uiSize = static_cast<uint32_t>(std::min<size_t>(m_kOwnedRead.size(), UINT32_MAX));
}

uint32_t PrMemStream::Read(void* buffer, uint32_t bytes) {
    const char* base = m_uiCapacity ? m_kOwned.data() : m_pcRead;
    const uint32_t n = std::min(bytes, m_uiSize - m_uiPos);
    if (n) std::memcpy(buffer, base + m_uiPos, n);
    m_uiPos += n;
    return n;
}

uint32_t PrMemStream::Write(const void* buffer, uint32_t bytes) {
    if (!m_uiCapacity) return 0;
    if (static_cast<uint64_t>(m_uiSize) + bytes > UINT32_MAX) return 0;
    if (m_uiSize + bytes > m_uiCapacity) {
        uint64_t grown = static_cast<uint64_t>(m_uiCapacity) * 2;
        if (grown < static_cast<uint64_t>(m_uiSize) + bytes) grown = static_cast<uint64_t>(m_uiSize) + bytes;
        if (grown > UINT32_MAX) grown = UINT32_MAX;
        m_uiCapacity = static_cast<uint32_t>(grown);
        m_kOwned.resize(m_uiCapacity);
    }
    std::memcpy(m_kOwned.data() + m_uiSize, buffer, bytes);
    m_uiSize += bytes;
    return bytes;
}

std::vector<char> PrMemStream::Detach() {
    std::vector<char> out;
    if (m_uiCapacity) {
        m_kOwned.resize(m_uiSize);
        out.swap(m_kOwned);
        m_uiCapacity = 0;
        m_uiSize = 0;
        m_uiPos = 0;
    }
    return out;
}

// ---------------------------------------------------------------------------

std::string PrNormalizeSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

PrPathParts PrSplitPath(const std::string& path) {
    PrPathParts parts;
    const std::string p = PrNormalizeSeparators(path);
    const size_t slash = p.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.m_strDir = p.substr(0, nameStart);
    const std::string name = p.substr(nameStart);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        parts.m_strTitle = name;
    } else {
        parts.m_strTitle = name.substr(0, dot);
        parts.m_strExt = name.substr(dot);
    }
    return parts;
}

std::string PrJoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    std::string d = PrNormalizeSeparators(dir);
    if (d.back() != '/') d += '/';
    return d + name;
}

void PrSearchPath::SetTarget(const char* name) {
    m_strFileName = name ? std::string(name) : std::string();
}

void PrSearchPath::SetBaseFromFile(const char* file) {
    m_strReference = file && *file ? PrSplitPath(file).m_strDir : std::string();
}

bool PrSearchPath::NextCandidate(std::string& out) {
    if (m_strFileName.empty()) return false;
    const PrPathParts parts = PrSplitPath(m_strFileName);
    const std::string file = parts.m_strTitle + parts.m_strExt;
    switch (m_uiTry++) {
    case 0: out = PrNormalizeSeparators(m_strFileName); return true;
    case 1: out = file; return true;
    case 2: out = PrJoinPath(m_strReference, parts.m_strDir + file); return true;
    case 3: out = PrJoinPath(m_strReference, file); return true;
    default: m_uiTry = 4; return false;
    }
}

// ---------------------------------------------------------------------------

namespace {
PrFileCreateFunc g_pfnCreate = &PrFile::DefaultCreate;
PrFileAccessFunc g_pfnAccess = &PrFile::DefaultAccessTest;
} // namespace

void PrSetFileCreateFunc(PrFileCreateFunc func) { g_pfnCreate = func ? func : &PrFile::DefaultCreate; }
void PrSetFileAccessFunc(PrFileAccessFunc func) { g_pfnAccess = func ? func : &PrFile::DefaultAccessTest; }

std::unique_ptr<PrBinaryStream> PrCreateFile(const char* name, uint32_t mode, uint32_t bufferSize) {
    return std::unique_ptr<PrBinaryStream>(g_pfnCreate(name, mode, bufferSize));
}

bool PrFileAccess(const char* name, uint32_t mode) { return g_pfnAccess(name, mode); }

float PrSecondsSinceStart() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<float>(Clock::now() - start).count();
}

float PrRandomUnitFloat() {
    // Divided by the library's own maximum, so the value never exceeds 1.
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

// ---------------------------------------------------------------------------
// Messages

namespace {
int DefaultMessageBox(const char* text, const char* caption, unsigned int flags) {
    (void)flags;
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return 0;
}
PrMessageBoxFunc g_pfnMessageBox = &DefaultMessageBox;
} // namespace

void PrSetMessageBoxFunc(PrMessageBoxFunc func) { g_pfnMessageBox = func ? func : &DefaultMessageBox; }

int PrShowMessageBox(const char* text, const char* caption, unsigned int flags) {
    return g_pfnMessageBox(text, caption, flags);
}

// ---------------------------------------------------------------------------
// Bounded text

char* PrStringCopyN(char* dest, size_t size, const char* src, size_t count) {
    if (!dest || !size) return dest;
    size_t n = 0;
    if (src)
        while (n < count && n + 1 < size && src[n]) ++n;
    if (n) std::memmove(dest, src, n);
    dest[n] = '\0';
    return dest;
}

char* PrStringCopy(char* dest, size_t size, const char* src) { return PrStringCopyN(dest, size, src, SIZE_MAX); }

char* PrStringConcat(char* dest, size_t size, const char* src) {
    if (!dest || !size) return dest;
    const size_t used = strnlen(dest, size);
    if (used >= size) {
        // Not terminated inside its buffer: cut it at the last byte.
        dest[size - 1] = '\0';
        return dest;
    }
    PrStringCopy(dest + used, size - used, src);
    return dest;
}

char* PrStringTokenize(char* text, const char* delimiters, char** context) {
    if (!delimiters || !context) return nullptr;
    return strtok_r(text, delimiters, context);
}

int PrFormatString(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || !size) return 1;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    buffer[size - 1] = '\0';
    if (n < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return static_cast<size_t>(n) < size ? n : -1;
}

// ---------------------------------------------------------------------------
// Log files

namespace {

struct PrLogFile {
    std::string m_strName;
    std::FILE* m_pFile = nullptr;
    bool m_bFlush = false;
    bool m_bCommit = false;
};

struct LogTable {
    std::array<PrLogFile*, PR_MAX_LOG_FILES> m_apkSlots{};
    int m_iCount = 0;
};

LogTable& Logs() {
    static LogTable table;
    return table;
}

void WriteBanner(PrLogFile& log, const char* what) {
    if (!log.m_pFile) return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::fprintf(log.m_pFile, "/******************************************************\n");
    std::fprintf(log.m_pFile, "* %s - Log File %s\n", log.m_strName.c_str(), what);
    std::fprintf(log.m_pFile, "*     %02d/%02d/%04d - %2d:%02d:%02d\n", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900,
                 utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::fprintf(log.m_pFile, "******************************************************/\n");
}

void FlushLog(PrLogFile& log) {
    if (!log.m_pFile) return;
    std::fflush(log.m_pFile);
    if (log.m_bCommit) ::fsync(::fileno(log.m_pFile));
}

} // namespace

int PrLogFileOpen(const char* name, int mode, bool flush, bool commit) {
    LogTable& table = Logs();
    if (table.m_iCount >= PR_MAX_LOG_FILES) return -1;
    int slot = 0;
    while (slot < PR_MAX_LOG_FILES && table.m_apkSlots[static_cast<size_t>(slot)]) ++slot;
    if (slot == PR_MAX_LOG_FILES) return -1;
    auto* log = new PrLogFile;
    // The banner names at most 255 characters of the name; the file opened is the whole name.
    log->m_strName = name ? std::string(name).substr(0, 255) : std::string();
    log->m_bFlush = flush;
    log->m_bCommit = commit;
    const char* how = mode == 0 ? "a+" : mode == 1 ? "w" : nullptr;
    if (how && name && *name) log->m_pFile = std::fopen(name, how);
    WriteBanner(*log, "Opened");
    FlushLog(*log);
    table.m_apkSlots[static_cast<size_t>(slot)] = log;
    ++table.m_iCount;
    return slot;
}

void PrLogFileWrite(int slot, const char* text) {
    if (slot < 0 || slot >= PR_MAX_LOG_FILES || !text) return;
    PrLogFile* log = Logs().m_apkSlots[static_cast<size_t>(slot)];
    if (!log || !log->m_pFile) return;
    std::fputs(text, log->m_pFile);
    if (log->m_bFlush) FlushLog(*log);
}

void PrLogFileClose(int slot) {
    if (slot < 0 || slot >= PR_MAX_LOG_FILES) return;
    LogTable& table = Logs();
    PrLogFile*& log = table.m_apkSlots[static_cast<size_t>(slot)];
    if (!log) return;
    if (log->m_pFile) {
        WriteBanner(*log, "Closed");
        FlushLog(*log);
        std::fclose(log->m_pFile);
    }
    delete log;
    log = nullptr;
    --table.m_iCount;
}

void PrLogFileCloseAll() {
    for (int slot = 0; slot < PR_MAX_LOG_FILES; ++slot) PrLogFileClose(slot);
    Logs().m_iCount = 0;
}

int PrLogFileCount() { return Logs().m_iCount; }

namespace {
PrLogBehavior g_kPlainLogBehavior;
PrLogBehavior* g_pkLogBehavior = &g_kPlainLogBehavior;
} // namespace

PrLogBehavior* PrLogBehavior::GetCurrent() { return g_pkLogBehavior; }
void PrLogBehavior::SetCurrent(PrLogBehavior* behavior) { g_pkLogBehavior = behavior ? behavior : &g_kPlainLogBehavior; }

void PrMemoryLogBehavior::Apply() { PrLogFileOpen("PrMemory.log", 1, true, false); }
PrMemoryLogBehavior& PrMemoryLogBehavior::Instance() {
    static PrMemoryLogBehavior instance;
    return instance;
}

void PrProfileLogBehavior::Apply() { PrLogFileOpen("PrProfile.log", 1, true, false); }
PrProfileLogBehavior& PrProfileLogBehavior::Instance() {
    static PrProfileLogBehavior instance;
    return instance;
}
