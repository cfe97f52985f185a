#pragma once
// KR::CActorGui: the GUI actor (least form). It is the game actor's GUI
// child: the pre-match messages of the command layer reach it (with or
// without its children); the menus and screens come with its own work.

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorGui : public CActor {
    SDK_DECLARE_CLASS(CActorGui)
public:
    CActorGui();
    ~CActorGui() override;
};

} // namespace KR
