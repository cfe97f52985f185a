#pragma once
// The handle of a visual effect shown on a player (a skill's effect, a buff's
// effect): which effect, the effect object, the height above the player, the
// model node it follows and that node once bound. The objects belong to the
// effects manager and the 3D scene; the rules only keep the handle.

#include <cstdint>
#include <string>

namespace KR {

struct SEffectAttachment {
    int32_t m_iEffectId = -1;           // -1: none
    void* m_pObject = nullptr;          // the effect object, null: none
    float m_fHeightOffset = 0.0f;       // metres
    std::string m_strNodeName;          // model node the effect follows
    const void* m_pNode = nullptr;      // that node, once looked up

    bool HasObject() const { return m_pObject != nullptr; }
    void Clear() { *this = SEffectAttachment(); }
};

} // namespace KR
