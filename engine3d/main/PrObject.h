#pragma once
// PrObject: base of every engine class that can be streamed into model files,
// cloned, compared and listed for debugging.
//
// The contract every class fills in:
// - CreateClone makes a new object of the class, records (source, copy) in the
//   clone context and copies its members base class first; owned sub-objects
//   are cloned through their own CreateClone, links to objects that are not
//   owned are fixed up by FixUpClone.
// - LoadBinary reads the base class's fields first, then its own; links are
//   read as link IDs that LinkObject takes back in exactly the same order.
// - StoreBinary writes exactly the fields LoadBinary reads for the current version.
// - RegisterStreamables calls the base first; when that answers false (already
//   registered) it returns false at once, else it registers every object it
//   saves a link to.
// - MatchesObject compares the base, then the members; linked objects are
//   compared through their own MatchesObject, never by address.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRTTI.h"
#include "engine3d/main/PrRefObject.h"

class PrStream;
class PrObject;

using PrDebugStrings = std::vector<std::string>;

// A block of memory shared by the arrays of several geometry-data objects of a
// model file. Only the accounting is kept: the size, the bytes handed out so
// far and the number of arrays taken from it.
class PrObjectGroup : public PrRefObject {
public:
    explicit PrObjectGroup(uint32_t size = 0) : m_uiSize(size) {}
    uint32_t GetSize() const { return m_uiSize; }
    void SetSize(uint32_t size) { m_uiSize = size; }
    uint32_t GetUsed() const { return m_uiUsed; }
    uint32_t GetUseCount() const { return m_uiUseCount; }
    // Takes bytes from the block; false when they do not fit.
    bool Carve(uint64_t bytes);
    // An array taken from the block is released.
    void ReleaseCarve() { if (m_uiUseCount) --m_uiUseCount; }

private:
    uint32_t m_uiSize;
    uint32_t m_uiUsed = 0;
    uint32_t m_uiUseCount = 0;
};

// State of one cloning: which copy was made of which object, which objects were
// fixed up, and how copies are named.
class PrCloneContext {
public:
    enum CopyType : int {
        COPY_NONE = 0,     // copies get no name
        COPY_EXACT = 1,    // copies keep the source object's name
        COPY_UNIQUE = 2,   // copies get the name followed by the append character
    };

    PrCloneContext() : m_eCopyType(ms_eDefaultCopyType), m_cAppendChar(ms_cDefaultAppendChar) {}

    // The copy made of an object in this cloning, or null.
    PrObject* FindClone(const PrObject* source) const;
    void SetClone(const PrObject* source, PrObject* clone) { m_kCloneMap[source] = clone; }
    bool IsProcessed(const PrObject* object) const { return m_kProcessMap.count(object) != 0; }
    void SetProcessed(const PrObject* object) { m_kProcessMap[object] = true; }

    // The name a copy gets under the copy type.
    std::string CopyName(const std::string& name) const;

    int m_eCopyType;
    char m_cAppendChar;

    // Process-wide defaults of new contexts: COPY_NONE and '$'.
    static void SetDefaultCopyType(int type) { ms_eDefaultCopyType = type; }
    static void SetDefaultAppendCharacter(char c) { ms_cDefaultAppendChar = c; }

private:
    std::unordered_map<const PrObject*, PrObject*> m_kCloneMap;
    std::unordered_map<const PrObject*, bool> m_kProcessMap;
    static inline int ms_eDefaultCopyType = COPY_NONE;
    static inline char ms_cDefaultAppendChar = '$';
};

class PrObject : public PrRefObject {
    PrDeclareRootRTTI(PrObject)
public:
    PrObject() = default;
    ~PrObject() override = default;

    // A new object of the same class (reference count 0); abstract classes answer null.
    virtual PrObject* CreateClone(PrCloneContext& context);
    virtual void LoadBinary(PrStream& stream);
    virtual void LinkObject(PrStream& stream);
    virtual bool RegisterStreamables(PrStream& stream);
    virtual void StoreBinary(PrStream& stream);
    virtual bool MatchesObject(const PrObject* other) const;
    virtual void ListDebugStrings(PrDebugStrings& strings) const;
    virtual void FixUpClone(PrCloneContext& context);
    virtual void AfterLink(PrStream& stream);
    // Bytes the object takes from its object group.
    virtual uint32_t GetGroupBlockSize() const { return 0; }
    virtual PrObjectGroup* GetObjectGroup() const { return nullptr; }
    virtual void SetObjectGroup(PrObjectGroup* group) { (void)group; }
    // Finishing hook after the renderer has its data; true by default.
    virtual bool ReleaseSkinnedVertexData() { return true; }

    bool IsKindOf(const PrRTTI* rtti) const { return GetRTTI()->IsKindOf(rtti); }
    bool IsExactKindOf(const PrRTTI* rtti) const { return GetRTTI() == rtti; }
    const char* GetClassName() const { return GetRTTI()->GetName(); }

    static bool IsKindOfRtti(const PrRTTI* rtti, const PrObject* object) {
        return object && object->IsKindOf(rtti);
    }
    template <class T>
    static T* CastTo(PrObject* object) {
        return IsKindOfRtti(&T::ms_RTTI, object) ? static_cast<T*>(object) : nullptr;
    }
    template <class T>
    static const T* CastTo(const PrObject* object) {
        return IsKindOfRtti(&T::ms_RTTI, object) ? static_cast<const T*>(object) : nullptr;
    }

    // The copy already made in this cloning, else a new clone.
    PrObject* FindOrCreateClone(PrCloneContext& context);
    // Clones the object and everything it owns (CreateClone, then FixUpClone).
    PrObject* CreateDeepCopy();
    PrObject* CreateDeepCopy(PrCloneContext& context);
    // A copy made by saving to memory and loading back; null on failure.
    static PrPointer<PrObject> CreateStreamCopy(PrObject* object);

protected:
    // Records (this, clone) in the clone map.
    void CopyMembers(PrObject* clone, PrCloneContext& context) const;
};

// In the public section of a class that saves links to other objects:
// declares its overrides of LoadBinary, LinkObject, RegisterStreamables,
// StoreBinary, MatchesObject and ListDebugStrings. The cloning hooks
// (CreateClone, FixUpClone), AfterLink and the static CreateObject are
// declared beside it where the class has them; a class that overrides only
// some of the six declares them one by one.
#define PrDeclareStreamable(cls)                                        \
    void LoadBinary(PrStream& stream) override;                         \
    void LinkObject(PrStream& stream) override;                         \
    bool RegisterStreamables(PrStream& stream) override;                \
    void StoreBinary(PrStream& stream) override;                        \
    bool MatchesObject(const PrObject* other) const override;           \
    void ListDebugStrings(PrDebugStrings& strings) const override;

// Debug-string helpers: each returns one line.
std::string PrDebugFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string PrDebugHeader(const char* className);
std::string PrDebugBool(const char* name, bool value);
std::string PrDebugText(const char* name, const std::string& text, bool present = true);
std::string PrDebugPoint(const char* name, const PrPoint3& p);
std::string PrDebugColor(const char* name, const PrColor& c);
std::string PrDebugColorA(const char* name, const PrColorA& c);
std::string PrDebugMatrix(const char* name, const PrMatrix3& m);
std::string PrDebugQuaternion(const char* name, const PrQuaternion& q);
std::string PrDebugBound(const char* name, const PrBound& b);
std::string PrDebugPlane(const char* name, const PrPlane& p);
// "%s = NAME" from a table of value names; an empty line for a value outside it.
std::string PrDebugEnum(const char* name, uint32_t value, const char* const* names, uint32_t count);
// Three-way comparison of two names; a null name sorts after any other.
int PrCompareNames(const char* a, const char* b);
