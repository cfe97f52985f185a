#include "game/Game/Actors/Match/StateMatchStopAll.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchStopAllCharacters, "CStateMatchStopAllCharacters", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostPushStopAllCharacters() { PostPushState<CStateMatchStopAllCharacters>(); }

} // namespace KR
