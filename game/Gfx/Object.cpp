#include "game/Gfx/Object.h"

SDK_IMPLEMENT_CLASS(KR::CObject, "CObject", &Gfx::CObject::GetClassDesc())
