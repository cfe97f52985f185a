#pragma once
// The match flow: the kick-off event states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchEngagementEvent : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementEvent)
};

class CStateMatchEngagementExplain : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementExplain)
};

class CStateMatchEngagementMasterChefExplain : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementMasterChefExplain)
};

class CStateMatchEngagementFreeturn : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementFreeturn)
};

class CStateMatchEngagementScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementScene)
};

class CStateMatchEngagementReplace : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementReplace)
};

class CStateMatchEngagementReplaceUnderBall : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementReplaceUnderBall)
};

} // namespace KR
