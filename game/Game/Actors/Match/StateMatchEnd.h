#pragma once
// The match flow: the touchdown, half-time and end states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchTouchdown : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdown)
};

class CStateMatchTouchdownTT : public CStateMatchTouchdown {
    SDK_DECLARE_CLASS(CStateMatchTouchdownTT)
};

class CStateMatchHalfend : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchHalfend)
};

class CStateMatchEnd : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEnd)
};

} // namespace KR
