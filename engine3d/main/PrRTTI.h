#pragma once
// Run-time class records of the engine: one static record per class holding the
// class name as written into model files and the record of its base class.
// Records are compared by identity.

#include <cstring>

class PrRTTI {
public:
    constexpr PrRTTI(const char* name, const PrRTTI* base) : m_pcName(name), m_pkBase(base) {}
    PrRTTI(const PrRTTI&) = delete;
    PrRTTI& operator=(const PrRTTI&) = delete;

    const char* GetName() const { return m_pcName; }
    const PrRTTI* GetBaseRTTI() const { return m_pkBase; }

    // True when this record is the given one or derives from it.
    bool IsKindOf(const PrRTTI* other) const {
        for (const PrRTTI* r = this; r; r = r->m_pkBase)
            if (r == other) return true;
        return false;
    }

private:
    const char* m_pcName;
    const PrRTTI* m_pkBase;
};

// In the class body (root of a hierarchy / derived class).
#define PrDeclareRootRTTI(cls)                                          \
public:                                                                 \
    static const PrRTTI ms_RTTI;                                        \
    virtual const PrRTTI* GetRTTI() const { return &ms_RTTI; }          \
                                                                        \
private:

#define PrDeclareRTTI(cls)                                              \
public:                                                                 \
    static const PrRTTI ms_RTTI;                                        \
    const PrRTTI* GetRTTI() const override { return &ms_RTTI; }         \
                                                                        \
private:

// In the .cpp file.
#define PrImplementRootRTTI(cls) const PrRTTI cls::ms_RTTI(#cls, nullptr)
#define PrImplementRTTI(cls, base) const PrRTTI cls::ms_RTTI(#cls, &base::ms_RTTI)
