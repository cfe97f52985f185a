#pragma once
// KR::CState: the base of the game's own states (descriptor "CState", over
// the kit's state of the same name). The GUI and game-flow states are kinds
// of it.

#include "Sdk/App/StateMachine/State.h"

namespace KR {

class CState : public Sdk::CState {
    SDK_DECLARE_CLASS(CState)
};

} // namespace KR
