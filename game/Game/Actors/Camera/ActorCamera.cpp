#include "game/Game/Actors/Camera/ActorCamera.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCamera, "CActorCamera", &KR::CActor::GetClassDesc())

CActorCamera::CActorCamera() = default;
CActorCamera::~CActorCamera() = default;

} // namespace KR
