#pragma once
// The match flow: the touchdown replay, ending and resume scenes.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchTouchdownReplay : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdownReplay)
};

class CStateMatchEndingScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEndingScene)
};

class CStateMatchResumeScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchResumeScene)
};

} // namespace KR
