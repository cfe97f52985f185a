#pragma once
// The tunable attributes an effect file publishes (one description per
// parameter that is neither predefined nor global), searched by name without
// regard to case.

#include <cstdint>
#include <list>
#include <string>

#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrShaderDesc.h"

class PrD3DXEffectAttributeList {
public:
    // Puts the description at the front (the list holds it); false for null.
    bool Add(PrShaderAttributeDesc* desc);
    // From the oldest entry to the newest: the first whose name matches
    // without regard to case, or null.
    PrShaderAttributeDesc* Find(const char* name) const;
    void RemoveAll() { m_kList.clear(); }
    size_t GetCount() const { return m_kList.size(); }
    // Oldest first.
    template <class F>
    void ForEachOldestFirst(F&& f) const {
        for (auto it = m_kList.rbegin(); it != m_kList.rend(); ++it) f(it->Get());
    }

    // Typed adders: false when the name is known already (or missing).
    bool AddBool(const char* name, bool hidden, bool value);
    bool AddUnsignedInt(const char* name, bool hidden, uint32_t value, const uint32_t* low = nullptr,
                        const uint32_t* high = nullptr);
    bool AddFloat(const char* name, bool hidden, float value, const float* low = nullptr,
                  const float* high = nullptr);
    bool AddPoint2(const char* name, bool hidden, const float* value, const float* low = nullptr,
                   const float* high = nullptr);
    bool AddPoint3(const char* name, bool hidden, const float* value, const float* low = nullptr,
                   const float* high = nullptr);
    bool AddPoint4(const char* name, bool hidden, const float* value, const float* low = nullptr,
                   const float* high = nullptr);
    bool AddMatrix3(const char* name, bool hidden, const float* value9);
    bool AddMatrix4(const char* name, bool hidden, const float* value16);
    // Three or four components.
    bool AddColor(const char* name, bool hidden, const float* value, uint32_t components);
    bool AddTexture(const char* name, bool hidden, uint32_t mapIndex, const char* defaultFile);

private:
    PrShaderAttributeDesc* Start(const char* name, bool hidden);
    bool AddFloats(const char* name, bool hidden, PrShaderAttributeDesc::AttributeType type, const float* value,
                   uint32_t count, const float* low, const float* high);

    std::list<PrPointer<PrShaderAttributeDesc>> m_kList;  // newest first
};
