#include "game/Game/Actors/Match/StateMatchScenes.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchIntroScene, "CStateMatchIntroScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPomPomScene, "CStateMatchPomPomScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownScene, "CStateMatchTouchdownScene", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostChangeToIntroScene() { PostChangeState<CStateMatchIntroScene>(); }
void CActorMatch::PostChangeToPomPomScene() { PostChangeState<CStateMatchPomPomScene>(); }
void CActorMatch::PostChangeToTouchdownScene() { PostChangeState<CStateMatchTouchdownScene>(); }

} // namespace KR
