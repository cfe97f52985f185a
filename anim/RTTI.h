#pragma once
// The animation system's object model: every class carries one static type
// record naming it, and objects are told apart only by comparing records.
// There is no walk to base classes: a type test is for one exact class.

namespace Anim {

// One static object per class; its address is the class identity.
struct CTypeRecord {
    const char* m_szName;
};

// Root of the animation classes.
class CRTTIObject {
public:
    static const CTypeRecord ms_kType;  // "CRTTIObject"
    virtual const CTypeRecord* GetType() const { return &ms_kType; }
    virtual ~CRTTIObject() = default;
    const char* GetTypeName() const { return GetType()->m_szName; }
};

// The object when its own record is the expected one, else null (also for a
// null object).
inline CRTTIObject* CheckedCast(CRTTIObject* object, const CTypeRecord* expected) {
    return object != nullptr && object->GetType() == expected ? object : nullptr;
}
// Typed form: T names its record T::ms_kType.
template <class T>
T* CheckedCast(CRTTIObject* object) {
    return static_cast<T*>(CheckedCast(object, &T::ms_kType));
}
template <class T>
const T* CheckedCast(const CRTTIObject* object) {
    return static_cast<const T*>(CheckedCast(const_cast<CRTTIObject*>(object), &T::ms_kType));
}

} // namespace Anim

// Inside a class body: its type record and GetType.
#define ANIM_DECLARE_TYPE()                                     \
public:                                                         \
    static const ::Anim::CTypeRecord ms_kType;                  \
    const ::Anim::CTypeRecord* GetType() const override { return &ms_kType; }

// In one source file: the record with the class's name (without namespace).
#define ANIM_DEFINE_TYPE(cls, name) const ::Anim::CTypeRecord cls::ms_kType{name};
