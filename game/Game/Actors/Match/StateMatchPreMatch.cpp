#include "game/Game/Actors/Match/StateMatchPreMatch.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchPrePlacement, "CStateMatchPrePlacement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementScene, "CStateMatchPlacementScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacement, "CStateMatchPlacement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementLoading, "CStateMatchPlacementLoading", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementKicker, "CStateMatchPlacementKicker", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementReceiver, "CStateMatchPlacementReceiver", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementWait, "CStateMatchPlacementWait", &KR::CStateMatch::GetClassDesc())

} // namespace KR
