#include "game/Game/Actors/Gui/ActorGui.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGui, "CActorGui", &KR::CActor::GetClassDesc())

CActorGui::CActorGui() = default;
CActorGui::~CActorGui() = default;

} // namespace KR
