// Class descriptors of the match scene's classes that have no source of their
// own.
#include "game/Game/Actors/Game/State.h"

SDK_IMPLEMENT_CLASS(KR::CState, "CState", &Sdk::CState::GetClassDesc())
