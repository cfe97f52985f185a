#pragma once
// KR::CObject: the game's plain graphics object (helper models, markers,
// bounding-sphere markers). It behaves as Gfx::CObject and answers the
// game's class descriptor "CObject", whose base is the graphics object's
// descriptor of the same name.

#include "Gfx/Object.h"

namespace KR {

class CObject : public Gfx::CObject {
    SDK_DECLARE_CLASS(CObject)
public:
    CObject() = default;
    ~CObject() override = default;
};

} // namespace KR
