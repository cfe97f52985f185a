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
public:
    // (StateMatchEndScenes.cpp) The decision after a touchdown or a half,
    // made on entry: the next kick-off, half time or the end of the match.
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    void LeaveScene();
};

} // namespace KR
