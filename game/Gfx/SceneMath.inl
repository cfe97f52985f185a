#pragma once
// Templates of game/Gfx/SceneMath.h.

#include "engine3d/main/PrNode.h"

namespace KR {

template <class F>
bool TraverseScene(PrAVObject* object, const F& function) {
    if (object == nullptr) return true;
    if (!function(object)) return false;
    if (PrNode* node = dynamic_cast<PrNode*>(object)) {
        const uint32_t count = node->GetArrayCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (!TraverseScene(node->GetAt(i), function)) return false;
        }
    }
    return true;
}

template <class F>
void WalkParentChain(PrAVObject* start, const F& function) {
    PrAVObject* object = start;
    while (object != nullptr) {
        if (!function(object)) return;
        if (dynamic_cast<PrNode*>(object) == nullptr) return;
        object = object->GetParent();
    }
}

} // namespace KR
