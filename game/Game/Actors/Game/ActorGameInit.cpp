#include "game/Game/Actors/Game/ActorGameInit.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGameInit, "CActorGameInit", &KR::CActorInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorDebugInit, "CActorDebugInit", &KR::CActorInit::GetClassDesc())

CActorGameInit::~CActorGameInit() = default;
CActorDebugInit::~CActorDebugInit() = default;

} // namespace KR
