#include "game/Game/Actors/NetManager/ActorNetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorNetManager, "CActorNetManager", &KR::CActor::GetClassDesc())

CActorNetManager::CActorNetManager() = default;
CActorNetManager::~CActorNetManager() = default;

} // namespace KR
