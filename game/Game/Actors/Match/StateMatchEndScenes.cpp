#include "game/Game/Actors/Match/StateMatchEndScenes.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownReplay, "CStateMatchTouchdownReplay", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEndingScene, "CStateMatchEndingScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchResumeScene, "CStateMatchResumeScene", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostPushEndingScene() { PostPushState<CStateMatchEndingScene>(); }
void CActorMatch::PostChangeToTouchdownReplay() { PostChangeState<CStateMatchTouchdownReplay>(); }

} // namespace KR
