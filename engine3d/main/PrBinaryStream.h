#pragma once
// Byte streams of the engine: the abstract PrBinaryStream, the buffered disk
// file PrFile and the memory stream PrMemStream; the search path that turns a
// file name met inside a model into candidate paths; the replaceable hooks
// through which the engine opens and tests files; a few system services.
//
// Values move as the machine holds them (little-endian); there is no byte
// swapping anywhere.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class PrBinaryStream {
public:
    virtual ~PrBinaryStream() = default;
    virtual bool IsReady() const = 0;
    // Bytes moved; fewer than asked at the end of the data or on failure.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t bytes) = 0;
    // Bytes that can still be read; false when the stream cannot tell.
    virtual bool GetBytesLeft(uint64_t& out) const { (void)out; return false; }

    // Reads one line: bytes up to a line feed (not stored), carriage returns
    // dropped, at most size - 1 characters kept. Returns the bytes consumed.
    uint32_t ReadTextLine(char* buffer, uint32_t size);
    // Writes the characters one at a time, stopping at the first failed write.
    uint32_t WriteText(const char* text);
};

// A file on disk read or written through a buffer (size 0: unbuffered).
class PrFile : public PrBinaryStream {
public:
    enum OpenMode : uint32_t { READ_ONLY = 0, WRITE_ONLY = 1, APPEND_ONLY = 2 };

    PrFile(const char* name, uint32_t mode, uint32_t bufferSize);
    ~PrFile() override;
    PrFile(const PrFile&) = delete;
    PrFile& operator=(const PrFile&) = delete;

    bool IsReady() const override { return m_bGood; }
    uint32_t Read(void* buffer, uint32_t bytes) override;
    uint32_t Write(const void* buffer, uint32_t bytes) override;
    bool GetBytesLeft(uint64_t& out) const override;
    // origin 0 start, 1 current, 2 end.
    void Seek(int offset, int origin);
    uint32_t GetLength() const;
    bool FlushBuffer();

    // The default hooks.
    static PrBinaryStream* DefaultCreate(const char* name, uint32_t mode, uint32_t bufferSize);
    static bool DefaultAccessTest(const char* name, uint32_t mode);

private:
    int64_t LogicalPosition() const;

    uint32_t m_uiBufferSize;
    uint32_t m_uiBufferFilled = 0;
    uint32_t m_uiBufferPos = 0;
    std::vector<uint8_t> m_kBuffer;
    std::FILE* m_pFile = nullptr;
    uint32_t m_uiMode;
    bool m_bGood = false;
};

// A stream over memory: a reading stream over a caller's buffer (or over bytes
// it owns), or a writing stream over a buffer that grows.
class PrMemStream : public PrBinaryStream {
public:
    // Writing stream: starts with 1024 bytes of capacity.
    PrMemStream();
    // Reading stream over the caller's bytes (not copied, must outlive the stream).
    PrMemStream(const void* buffer, uint32_t size);
    // Reading stream over bytes it owns.
    explicit PrMemStream(std::string bytes);

    bool IsReady() const override { return true; }
    uint32_t Read(void* buffer, uint32_t bytes) override;
    uint32_t Write(const void* buffer, uint32_t bytes) override;
    bool GetBytesLeft(uint64_t& out) const override { out = m_uiSize - m_uiPos; return true; }

    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetCapacity() const { return m_uiCapacity; }
    // Hands the written bytes to the caller (the stream keeps none).
    std::vector<char> Detach();

private:
    std::vector<char> m_kOwned;    // writing form
    std::string m_kOwnedRead;      // reading form over owned bytes
    const char* m_pcRead = nullptr;
    uint32_t m_uiPos = 0;
    uint32_t m_uiSize = 0;
    uint32_t m_uiCapacity = 0;     // 0 for a reading stream
};

// Turns a file name found in a model into candidate paths:
// 0 the name as given; 1 the file alone; 2 the model's folder, then the name's
// own folder and the file; 3 the model's folder and the file. Both "/" and "\"
// separate folders; candidates use "/".
class PrSearchPath {
public:
    virtual ~PrSearchPath() = default;
    void SetTarget(const char* name);
    // Keeps the folder of the given file (the model being loaded).
    void SetBaseFromFile(const char* file);
    const std::string& GetTarget() const { return m_strFileName; }
    const std::string& GetReference() const { return m_strReference; }
    virtual void Restart() { m_uiTry = 0; }
    virtual bool NextCandidate(std::string& out);

protected:
    uint32_t m_uiTry = 0;
    std::string m_strFileName;
    std::string m_strReference;
};

// Path helpers: folder (with its trailing separator), file title, extension
// (with its dot). Both separators are recognised.
struct PrPathParts {
    std::string m_strDir, m_strTitle, m_strExt;
};
PrPathParts PrSplitPath(const std::string& path);
// Turns every "\" into "/".
std::string PrNormalizeSeparators(std::string path);
// Joins a folder and a name, putting one "/" between them when needed.
std::string PrJoinPath(const std::string& dir, const std::string& name);

// Replaceable hooks.
using PrFileCreateFunc = PrBinaryStream* (*)(const char* name, uint32_t mode, uint32_t bufferSize);
using PrFileAccessFunc = bool (*)(const char* name, uint32_t mode);
void PrSetFileCreateFunc(PrFileCreateFunc func);   // null restores the default
void PrSetFileAccessFunc(PrFileAccessFunc func);   // null restores the default
std::unique_ptr<PrBinaryStream> PrCreateFile(const char* name, uint32_t mode, uint32_t bufferSize);
bool PrFileAccess(const char* name, uint32_t mode);

// Message hook: (text, caption, flags) -> answer. The default writes
// "caption: text" to the error output and answers 0.
using PrMessageBoxFunc = int (*)(const char* text, const char* caption, unsigned int flags);
void PrSetMessageBoxFunc(PrMessageBoxFunc func);  // null restores the default
int PrShowMessageBox(const char* text, const char* caption, unsigned int flags);

// Bounded text services. Each always terminates the destination (when its
// size is not 0); a text that does not fit is cut at size - 1 characters.
char* PrStringCopy(char* dest, size_t size, const char* src);
char* PrStringCopyN(char* dest, size_t size, const char* src, size_t count);
char* PrStringConcat(char* dest, size_t size, const char* src);
// Re-entrant tokeniser: the first call passes the text, later calls null.
char* PrStringTokenize(char* text, const char* delimiters, char** context);
// Formats into the buffer; returns the characters stored, or -1 when the text
// was cut to fit. A size of 0 writes nothing and returns 1.
int PrFormatString(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Log files: at most 16 open at once, in a process-wide table of slots.
// Opening writes a four-line banner with the name and the UTC time; closing
// writes the same banner saying "Closed".
constexpr int PR_MAX_LOG_FILES = 16;
// mode 0 appends, mode 1 truncates, any other mode opens nothing (the slot is
// still taken and writes go nowhere). flush: flush after every write; commit:
// also push every flushed write to the disk. Returns the slot, or -1 when all
// 16 slots are taken.
int PrLogFileOpen(const char* name, int mode, bool flush, bool commit);
void PrLogFileWrite(int slot, const char* text);
void PrLogFileClose(int slot);
// Closes every open log file (writing its closing banner); count 0.
void PrLogFileCloseAll();
int PrLogFileCount();

// What the engine logs at start-up. The current behaviour's Apply runs once,
// when the engine libraries first start; the plain one opens no log file.
class PrLogBehavior {
public:
    virtual ~PrLogBehavior() = default;
    virtual void Apply() {}
    static PrLogBehavior* GetCurrent();
    static void SetCurrent(PrLogBehavior* behavior);  // null restores the plain one
};
// Opens "PrMemory.log" (mode 1, flush on, commit off) for the memory reports.
class PrMemoryLogBehavior : public PrLogBehavior {
public:
    void Apply() override;
    static PrMemoryLogBehavior& Instance();
};
// Opens "PrProfile.log" the same way for the profiling reports.
class PrProfileLogBehavior : public PrLogBehavior {
public:
    void Apply() override;
    static PrProfileLogBehavior& Instance();
};

// Seconds since the first call (steady clock).
float PrSecondsSinceStart();
// A value from 0 to 1.
float PrRandomUnitFloat();
