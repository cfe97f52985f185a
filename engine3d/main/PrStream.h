#pragma once
// PrStream: loads and saves whole graphs of engine objects as model files.
//
// File layout (little-endian, no padding), as written:
//   "Prism File Format, Version 10.2.0.0" + LF (36 bytes, no terminator)
//   u32 version 0x0A020000, u32 user version 1, u32 object count N
//   u16 class count K, K x (u32 length + name bytes), N x u16 class index
//   u32 object-group count G, G x u32 group size
//   the N object records in object order
//   u32 top-level count T, T x u32 link ID
// A link ID is an index into the object table; 0xFFFFFFFF is no object.
//
// Loading validates everything it takes from the file: counts against the
// bytes left, class indices against the class table, link IDs against the
// object count, group indices against the group table, and the class of every
// linked object against what the record expects. A malformed or truncated file
// fails the load with an error code; it never reads or writes out of bounds.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrObject.h"

class PrTexture;
class PrTexturePalette;

// Version of a.b.c.d, one byte per number, most significant first.
constexpr uint32_t PrMakeVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

class PrStream {
public:
    static constexpr uint32_t GetVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return PrMakeVersion(a, b, c, d);
    }
    static constexpr uint32_t CURRENT_VERSION = PrMakeVersion(10, 2, 0, 0);
    static constexpr uint32_t OLDEST_VERSION = PrMakeVersion(3, 3, 0, 11);
    static constexpr uint32_t CURRENT_USER_VERSION = 1;
    static constexpr uint32_t NULL_LINKID = 0xFFFFFFFFu;
    static constexpr uint32_t FILE_BUFFER_SIZE = 32768;
    static constexpr const char* HEADER_TEXT = "Prism File Format, Version 10.2.0.0\n";

    // Error codes of a failed load.
    enum ErrorCode : uint32_t {
        ERR_NONE = 0,
        ERR_CANNOT_OPEN = 1,      // "Cannot open file."
        ERR_NOT_PMF = 2,          // "Not a PMF file"
        ERR_TOO_OLD = 3,          // "PMF version is too old." / user version
        ERR_UNKNOWN_VERSION = 4,  // "Unknown PMF version." / user version
        ERR_NO_CREATE_FUNC = 5,   // "<name>: cannot find create function."
        ERR_TRUNCATED = 6,        // "Unexpected end of file."
        ERR_BAD_VALUE = 7,        // an index, link ID, count or length out of range
        ERR_BAD_LINK = 8,         // a link to an object of the wrong class, or a loop
    };

    using CreateFunction = PrObject* (*)();
    using PostLoadFunction = void (*)(PrStream&, PrObject*);

    // Steering of a load from another thread (see SetLoadState).
    enum LoadState : uint32_t {
        LOAD_RUNNING = 0,
        LOAD_CANCEL = 2,  // give up at the next object of the first pass, or at the end
        LOAD_PAUSE = 3,   // the loader marks itself paused and waits
        LOAD_PAUSED = 4,
    };
    enum LoadPhase : uint32_t { PHASE_READ = 1, PHASE_LINK = 2, PHASE_AFTER_LINK = 3, PHASE_POST_LOAD = 4 };

    // Told once before each object of each pass of a load (and before each
    // top-level object handed to the post-load functions).
    class ProgressCallback {
    public:
        virtual ~ProgressCallback() = default;
        virtual void OnProgress(PrStream& stream, LoadPhase phase, uint32_t index, uint32_t count) = 0;
    };

    PrStream();
    virtual ~PrStream();
    PrStream(const PrStream&) = delete;
    PrStream& operator=(const PrStream&) = delete;

    // Whole-file operations.
    virtual bool LoadBinaryStream(PrBinaryStream* stream);
    virtual bool LoadBuffer(const void* buffer, uint32_t size);
    virtual bool LoadFile(const char* path);
    virtual bool SaveBinaryStream(PrBinaryStream* stream);
    virtual bool SaveBuffer(std::vector<char>& out);
    virtual bool SaveFile(const char* path);

    // Save side.
    virtual bool EnlistForSave(PrObject* object);
    virtual uint32_t GetLinkID(const PrObject* object) const;
    virtual void WriteLinkReference(const PrObject* object);
    // Load side: stores the object at the index of the record being read.
    virtual void ReplaceCurrentObject(PrObject* object);

    // Top-level objects: given before a save, returned by a load.
    void AddTopObject(PrObject* object);
    uint32_t GetTopObjectCount() const { return static_cast<uint32_t>(m_kTopObjects.size()); }
    PrObject* GetTopObjectAt(uint32_t index) const;
    void RemoveAllTopObjects();

    // Reading links while loading, and taking them back while linking.
    void ReadLinkID();
    uint32_t ReadLinkIDs();           // u32 count (queued on the count list), then the IDs
    PrObject* ReadLinkNow();          // read and resolve at once (files from 5.0.0.1)
    void PushLinkCount(uint32_t count);
    void PushLinkID(uint32_t id);
    PrObject* GetNextLink();
    uint32_t GetNextCount();
    // The next link, refused (load error, null) unless it is null or of class T.
    template <class T>
    T* GetNextLinkAs() {
        PrObject* object = GetNextLink();
        if (object && !object->IsKindOf(&T::ms_RTTI)) {
            SetBadLink(object, T::ms_RTTI.GetName());
            return nullptr;
        }
        return static_cast<T*>(object);
    }

    // Primitive reading. A short read fails the load (ERR_TRUNCATED) and leaves
    // zeros in what was not read.
    bool Read(void* data, uint32_t bytes);
    template <class T>
    bool ReadValue(T& value) { return Read(&value, sizeof(T)); }
    bool ReadBool(bool& value);             // one byte, non-zero is true
    bool ReadBool32(bool& value);           // u32, non-zero is true
    bool ReadString(std::string& text);     // u32 length + bytes; length < 1 is no string
    bool ReadPoint3(PrPoint3& p) { return Read(&p, sizeof(p)); }
    bool ReadMatrix3(PrMatrix3& m) { return Read(&m, sizeof(m)); }
    bool ReadColor(PrColor& c) { return Read(&c, sizeof(c)); }
    bool ReadColorA(PrColorA& c) { return Read(&c, sizeof(c)); }
    bool ReadQuaternion(PrQuaternion& q) { return Read(&q, sizeof(q)); }
    bool ReadFloat4(float* values) { return Read(values, 16); }
    template <class T>
    bool ReadArray(T* values, uint64_t count) { return CheckBytes(count, sizeof(T)) && Read(values, static_cast<uint32_t>(count * sizeof(T))); }
    // False (and ERR_TRUNCATED) when count elements of the size cannot be in the
    // rest of the file; checked before anything is sized from a count.
    bool CheckBytes(uint64_t count, uint64_t elementSize);
    // True when count elements of the size can still be in the file (no error set).
    bool FitsInFile(uint64_t count, uint64_t elementSize) const;

    // Primitive writing.
    void Write(const void* data, uint32_t bytes);
    template <class T>
    void WriteValue(const T& value) { Write(&value, sizeof(T)); }
    void WriteBool(bool value);
    void WriteString(const std::string& text);  // empty is written as length 0
    void WritePoint3(const PrPoint3& p) { Write(&p, sizeof(p)); }
    void WriteMatrix3(PrMatrix3 m);             // tiny elements written as 0
    void WriteColor(const PrColor& c) { Write(&c, sizeof(c)); }
    void WriteColorA(const PrColorA& c) { Write(&c, sizeof(c)); }
    void WriteQuaternion(PrQuaternion q);       // tiny components written as 0

    // Version of the file being read (while saving: the current version).
    uint32_t GetFileVersion() const { return m_uiFileVersion; }
    uint32_t GetUserVersion() const { return m_uiUserVersion; }
    // Flag word of old records, handed from a base class to its subclasses.
    void SetOldFlags(uint16_t flags) { m_usOldFlags = flags; }
    uint16_t GetOldFlags() const { return m_usOldFlags; }

    // Object groups: index 0 is no group. While loading, an index beyond the
    // group table fails the load.
    PrObjectGroup* GetGroupFromIndex(uint32_t index);
    uint32_t GetGroupIndex(const PrObjectGroup* group) const;

    PrTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }
    void SetTexturePalette(PrTexturePalette* palette);
    // The palette's texture of the file name (its own table first; with its
    // search of all loaded textures on, any of those but `exclude`); null
    // without a palette.
    PrTexture* FindTexture(const std::string& name, const PrTexture* exclude = nullptr) const;
    // Stores the texture under the file name in the palette (if any).
    void AddTexture(const std::string& name, PrTexture* texture);
    PrSearchPath* GetSearchPath() const { return m_pkSearchPath.get(); }
    void SetSearchPath(std::unique_ptr<PrSearchPath> path);
    const std::string& GetFileName() const { return m_strFileName; }

    uint32_t GetErrorCode() const { return m_uiErrorCode; }
    const std::string& GetErrorMessage() const { return m_strErrorMessage; }
    // Fails the load: the first error is kept.
    void SetLoadError(uint32_t code, const std::string& message);
    bool HasFailed() const { return m_bFailed; }
    // The class name of the record being read (empty while not loading).
    const char* GetCurrentClassName() const;
    // Number of objects of the file being read.
    uint32_t GetObjectCount() const { return m_uiObjectCount; }

    // Load steering. Any thread may request LOAD_CANCEL or LOAD_PAUSE; a
    // paused loader waits until Resume (or a cancel request). Every load ends
    // with the state back at LOAD_RUNNING.
    void SetLoadState(uint32_t state);
    uint32_t GetLoadState() const;
    void Resume();
    void SetProgressCallback(ProgressCallback* callback) { m_pkProgress = callback; }

    // The process-wide lock taken around every release of a stream's objects
    // (releasing the last reference runs destructors that touch shared lists).
    static std::recursive_mutex& ObjectArrayLock();

    // "a.b.c.d" to the packed version: at most four numbers, each read like
    // atoi; missing numbers count as 0; only the first 15 characters count.
    static uint32_t ParseVersionString(const char* text);
    // Files whose user version is below this are refused (0 by default).
    static void SetMinimumUserVersion(uint32_t version) { ms_uiMinUserVersion = version; }
    static uint32_t GetMinimumUserVersion() { return ms_uiMinUserVersion; }

    // Class registry and post-load functions (process-wide). CreateRegistries
    // (core start-up) makes them when they do not exist yet; DestroyRegistries
    // (core shut-down) empties both.
    static void CreateRegistries();
    static void DestroyRegistries();
    static void RegisterCreateFunction(const char* name, CreateFunction func);
    static void UnregisterCreateFunction(const char* name);
    static CreateFunction FindCreateFunction(const char* name);
    // The names of every registered class, sorted.
    static std::vector<std::string> GetRegisteredClassNames();
    // Post-load functions (process-wide), run on every top-level object after a load.
    static int AddPostLoadFunction(PostLoadFunction func);
    static void RemovePostLoadFunction(PostLoadFunction func);

protected:
    virtual bool ReadHeader();
    virtual void WriteHeader();
    virtual bool ReadObjects();
    virtual bool WriteObjects();
    virtual void EnlistTopObjects();
    virtual bool ReadTopObjects();
    virtual void WriteTopObjects();
    virtual bool ReadInlineObject();
    bool ReadClassTable();
    void WriteClassTable();
    bool ReadObjectGroups();
    void WriteObjectGroups();
    void ReleaseLoadedObjects();
    // Progress, then the pause and (when asked) cancel checks; false when the
    // load is to give up (a cancel).
    bool CheckLoadState(LoadPhase phase, uint32_t index, uint32_t count, bool canCancel);
    bool WaitIfPaused(bool canCancel);
    bool ReadClassName(std::string& name);
    void UpgradeOldFlags();
    // Every loaded object sits in a tree no deeper than the objects, and no
    // controller or extra-data chain loops.
    bool ValidateLoadedGraph();
    void SetBadLink(const PrObject* object, const char* wanted);
    bool CheckLinkID(uint32_t id);

    std::vector<PrPointer<PrObjectGroup>> m_kGroups;
    uint32_t m_uiFileVersion = 0;
    uint32_t m_uiUserVersion = CURRENT_USER_VERSION;
    std::string m_strFileName;
    std::unique_ptr<PrSearchPath> m_pkSearchPath;
    // Objects of the file: an index is a link ID.
    std::vector<PrPointer<PrObject>> m_kObjects;
    // The objects whose records were read (differs from m_kObjects only where a
    // record was replaced by another object); they are linked.
    std::vector<PrPointer<PrObject>> m_kLoaded;
    std::vector<PrPointer<PrObject>> m_kTopObjects;
    PrBinaryStream* m_pkInput = nullptr;
    PrBinaryStream* m_pkOutput = nullptr;
    std::vector<uint32_t> m_kLinkIDs;
    uint32_t m_uiLinkIndex = 0;
    std::vector<uint32_t> m_kLinkCounts;
    uint32_t m_uiCountIndex = 0;
    std::unordered_map<const PrObject*, uint32_t> m_kSaveMap;
    PrPointer<PrTexturePalette> m_spTexturePalette;
    uint16_t m_usOldFlags = 0;
    uint32_t m_uiObjectCount = 0;
    uint32_t m_uiLoadIndex = 0;
    bool m_bLoading = false;
    bool m_bFailed = false;
    uint32_t m_uiErrorCode = ERR_NONE;
    std::string m_strErrorMessage;
    ProgressCallback* m_pkProgress = nullptr;
    mutable std::mutex m_kStateLock;
    std::condition_variable m_kStateChanged;
    uint32_t m_uiLoadState = LOAD_RUNNING;
    static inline uint32_t ms_uiMinUserVersion = 0;
};

// Stream-field helpers for the version gates of the records.
#define PR_VERSION(a, b, c, d) PrMakeVersion(a, b, c, d)
