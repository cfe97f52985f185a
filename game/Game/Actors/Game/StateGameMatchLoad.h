#pragma once
// KR::CStateGameMatchLoad: the game actor's match-loading state (least
// form). A replay played back from the menus queues the change to it; the
// loading steps (scene, teams, sounds, then the match-play state) come with
// the game flow's match work. Until then the state holds; an exit message
// still ends the application (the game states' base).

#include "game/Game/Actors/Game/StateGame.h"

namespace KR {

class CStateGameMatchLoad : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchLoad)
public:
    CStateGameMatchLoad();
    ~CStateGameMatchLoad() override;
};

Sdk::CState* CreateStateGameMatchLoad();

} // namespace KR
