#pragma once
// The match flow: the pre-match and placement states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchPrePlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPrePlacement)
};

class CStateMatchPlacementScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementScene)
};

class CStateMatchPlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacement)
};

class CStateMatchPlacementLoading : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementLoading)
};

class CStateMatchPlacementKicker : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementKicker)
};

class CStateMatchPlacementReceiver : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementReceiver)
};

class CStateMatchPlacementWait : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementWait)
};

} // namespace KR
