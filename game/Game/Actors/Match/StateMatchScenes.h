#pragma once
// The match flow: the intro, dugout and cheerleader scenes.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchIntroScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchIntroScene)
};

class CStateMatchPomPomScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPomPomScene)
};

class CStateMatchTouchdownScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdownScene)
};

} // namespace KR
