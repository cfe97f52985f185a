#pragma once
// Material flags of the effect shaders: named bit fields over a 64-bit flag
// word (CFXEffectDescriptor), the context set-ups that render steps select by
// name (CFXContextSetup, keyed by HashContextName), the key of a compiled
// variant and the define list a variant is compiled with.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The id of a render context: the reflected CRC-32 (polynomial 0x04C11DB7,
// register starting at 0, result complemented) of the name's bytes; 0 for
// a null name. "abc" gives 0x359A672F.
uint32_t HashContextName(const char* name);

class CFXEffectDescriptor;

// One named bit field of a descriptor's flag word.
class CFXFlag {
public:
    CFXFlag(const CFXEffectDescriptor& owner, std::string name, uint32_t shift, uint64_t mask)
        : m_pkOwner(&owner), m_kName(std::move(name)), m_uiShift(shift), m_ulMask(mask) {}
    const std::string& GetName() const { return m_kName; }
    uint32_t GetShift() const { return m_uiShift; }
    // Already shifted into place.
    uint64_t GetMask() const { return m_ulMask; }
    // (flag word AND mask) shifted right by the shift.
    uint64_t GetValue() const;

private:
    const CFXEffectDescriptor* m_pkOwner;
    std::string m_kName;
    uint32_t m_uiShift;
    uint64_t m_ulMask;
};

class CFXEffectDescriptor {
public:
    // A flag already at that number is replaced.
    void DefineFlag(uint32_t number, const char* name, uint32_t shift, uint64_t mask);
    // Deletes every flag; the count becomes 0.
    void Clear() { m_kFlags.clear(); }

    uint32_t GetFlagCount() const { return static_cast<uint32_t>(m_kFlags.size()); }
    // The flag at a number, or null (an empty number).
    const CFXFlag* GetFlag(uint32_t number) const {
        return number < m_kFlags.size() ? m_kFlags[number].get() : nullptr;
    }
    const CFXFlag* FindFlag(const char* name) const;
    // Writes a value into the named flag's bits (bits beyond its mask are
    // dropped); false for an unknown name.
    bool SetFlag(const char* name, uint64_t value);
    // The named flag's value; 0 for an unknown name.
    uint64_t GetFlagValue(const char* name) const;

    uint64_t GetFlagWord() const { return m_ulFlagWord; }
    void SetFlagWord(uint64_t word) { m_ulFlagWord = word; }

private:
    std::vector<std::unique_ptr<CFXFlag>> m_kFlags;
    uint64_t m_ulFlagWord = 0;
};

struct CFXContextSetup {
    uint32_t m_uiContextId = 0;
    uint64_t m_ulAndMask = ~0ull;
    uint64_t m_ulOrMask = 0;
};

// The context set-ups of a shader in ascending id order.
class CFXContextSetups {
public:
    // Inserted after every set-up with a lower or equal id.
    void Add(uint32_t contextId, uint64_t andMask, uint64_t orMask);
    // Binary search; null when the id has no set-up.
    const CFXContextSetup* Find(uint32_t contextId) const;
    // flag word := (word AND and-mask) OR or-mask for the id's set-up.
    void Apply(uint32_t contextId, CFXEffectDescriptor& descriptor) const;
    bool IsEmpty() const { return m_kSetups.empty(); }
    size_t GetCount() const { return m_kSetups.size(); }
    void Clear() { m_kSetups.clear(); }

private:
    std::vector<CFXContextSetup> m_kSetups;
};

// The key of one compiled variant: ordered by the public flags, then the
// material flags, both as unsigned 64-bit values.
struct CFXRenderableEffectKey {
    uint64_t m_ulPublicFlags = 0;
    uint64_t m_ulMaterialFlags = 0;
    bool operator<(const CFXRenderableEffectKey& o) const {
        return m_ulPublicFlags != o.m_ulPublicFlags ? m_ulPublicFlags < o.m_ulPublicFlags
                                                   : m_ulMaterialFlags < o.m_ulMaterialFlags;
    }
    bool operator==(const CFXRenderableEffectKey& o) const {
        return m_ulPublicFlags == o.m_ulPublicFlags && m_ulMaterialFlags == o.m_ulMaterialFlags;
    }
};

// One define: name and value text. A define list ends with an empty pair.
struct CFXDefine {
    std::string m_kName;
    std::string m_kValue;
};

// Every flag of the shader's descriptor in number order (empty numbers
// skipped), then every public flag, each with its value written with "%d"
// into an 8-character slot, then ("CFXLIBRARY_COMPILE", "1"), then the empty
// pair.
std::vector<CFXDefine> BuildDefines(const CFXEffectDescriptor& descriptor, const CFXEffectDescriptor& publicFlags);

// The flags every effect shader defines (numbers 0 to 16) and the public
// flags of the library's descriptor (numbers 0 to 17).
void DefineBaseMaterialFlags(CFXEffectDescriptor& descriptor);
void DefinePublicFlags(CFXEffectDescriptor& descriptor);
