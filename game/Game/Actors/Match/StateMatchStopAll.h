#pragma once
// The match flow: stopping all characters.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchStopAllCharacters : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchStopAllCharacters)
};

} // namespace KR
