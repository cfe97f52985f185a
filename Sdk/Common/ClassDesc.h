#pragma once
// Run-time class descriptors: every kit and game class that takes part in
// kind tests (states, messages, actors, logs, archives ...) has one static
// descriptor naming the class and pointing at the descriptors of its direct
// bases. Descriptors are compared by address.

#include <initializer_list>
#include <string>

namespace Sdk {

class CClassDesc {
public:
    static constexpr int kMaxBases = 9;
    static constexpr size_t kMaxNameLength = 1023;

    explicit CClassDesc(const char* name,
                        const CClassDesc* base1 = nullptr, const CClassDesc* base2 = nullptr,
                        const CClassDesc* base3 = nullptr, const CClassDesc* base4 = nullptr,
                        const CClassDesc* base5 = nullptr, const CClassDesc* base6 = nullptr,
                        const CClassDesc* base7 = nullptr, const CClassDesc* base8 = nullptr,
                        const CClassDesc* base9 = nullptr);
    CClassDesc(const char* name, std::initializer_list<const CClassDesc*> bases);

    CClassDesc(const CClassDesc&) = delete;
    CClassDesc& operator=(const CClassDesc&) = delete;

    void Init(const char* name,
              const CClassDesc* base1 = nullptr, const CClassDesc* base2 = nullptr,
              const CClassDesc* base3 = nullptr, const CClassDesc* base4 = nullptr,
              const CClassDesc* base5 = nullptr, const CClassDesc* base6 = nullptr,
              const CClassDesc* base7 = nullptr, const CClassDesc* base8 = nullptr,
              const CClassDesc* base9 = nullptr);

    const std::string& GetName() const { return m_strName; }
    const char* GetNameCStr() const { return m_strName.c_str(); }
    // Base i (0-based), or null. The used bases come first.
    const CClassDesc* GetBase(int i) const { return (i >= 0 && i < kMaxBases) ? m_pBases[i] : nullptr; }

    // True when this descriptor is `target` or one of this descriptor's
    // ancestors is (depth-first, bases in order, stopping at the first empty
    // base slot).
    bool IsKindOf(const CClassDesc& target) const;

    // A descriptor for menu states that are also state machines: the two
    // bases are the menu class and the machine class.
    void InitMenuMachineDesc(const char* name, const CClassDesc* menu, const CClassDesc* machine);

private:
    void SetName(const char* name);

    const CClassDesc* m_pBases[kMaxBases] = {};
    std::string m_strName;
};

// Object is of kind T (T names a class with a static GetClassDesc()).
template <class T, class U>
inline bool IsKindOf(const U* object) {
    return object != nullptr && object->GetType().IsKindOf(T::GetClassDesc());
}

// The object as T when its descriptor says it is a kind of T, else null.
template <class T, class U>
inline T* DynamicCast(U* object) {
    if (!IsKindOf<T>(object)) return nullptr;
    return dynamic_cast<T*>(object);
}
template <class T, class U>
inline const T* DynamicCast(const U* object) {
    if (!IsKindOf<T>(object)) return nullptr;
    return dynamic_cast<const T*>(object);
}

} // namespace Sdk

// In the class body of a root class of a descriptor hierarchy.
#define SDK_DECLARE_ROOT_CLASS(Class)                                                   \
public:                                                                                 \
    static const ::Sdk::CClassDesc& GetClassDesc();                                     \
    static const ::Sdk::CClassDesc& GetStaticClassInfo() { return GetClassDesc(); }     \
    virtual const ::Sdk::CClassDesc& GetType() const { return Class::GetClassDesc(); }  \
    bool IsKindOf(const ::Sdk::CClassDesc& desc) const { return GetType().IsKindOf(desc); }

// In the class body of a class below a root class.
#define SDK_DECLARE_CLASS(Class)                                                        \
public:                                                                                 \
    static const ::Sdk::CClassDesc& GetClassDesc();                                     \
    static const ::Sdk::CClassDesc& GetStaticClassInfo() { return GetClassDesc(); }     \
    const ::Sdk::CClassDesc& GetType() const override { return Class::GetClassDesc(); }

// Static descriptor only (for classes without a virtual type accessor).
#define SDK_DECLARE_STATIC_CLASS(Class)                                                 \
public:                                                                                 \
    static const ::Sdk::CClassDesc& GetClassDesc();                                     \
    static const ::Sdk::CClassDesc& GetStaticClassInfo() { return GetClassDesc(); }

// In a source file: SDK_IMPLEMENT_CLASS(KR::CFoo, "CFoo", &Sdk::CBar::GetClassDesc())
#define SDK_IMPLEMENT_CLASS(Class, Name, ...)                                           \
    const ::Sdk::CClassDesc& Class::GetClassDesc() {                                    \
        static const ::Sdk::CClassDesc s_desc(Name, {__VA_ARGS__});                     \
        return s_desc;                                                                  \
    }
