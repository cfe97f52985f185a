#include "game/Game/Actors/Game/Actor.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorInit, "CActorInit", &Sdk::CActorInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActor, "CActor", &Sdk::CActor::GetClassDesc())

CActorInit::~CActorInit() = default;

CActor::CActor() = default;
CActor::~CActor() = default;

} // namespace KR
