#include "game/Game/Actors/Match/StateMatchEnd.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdown, "CStateMatchTouchdown", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownTT, "CStateMatchTouchdownTT", &KR::CStateMatchTouchdown::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchHalfend, "CStateMatchHalfend", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEnd, "CStateMatchEnd", &KR::CStateMatch::GetClassDesc())

void CActorMatch::ChangeToTouchdown() {
    if (IsRealTime())
        ChangeState(new CStateMatchTouchdown());
    else
        ChangeState(new CStateMatchTouchdownTT());
}
void CActorMatch::ChangeToHalfend() { ChangeState(new CStateMatchHalfend()); }
void CActorMatch::ChangeToEnd() { ChangeState(new CStateMatchEnd()); }
void CActorMatch::PostChangeToHalfend() { PostChangeState<CStateMatchHalfend>(); }
void CActorMatch::PostPushHalfend() { PostPushState<CStateMatchHalfend>(); }
void CActorMatch::PostChangeToEnd() { PostChangeState<CStateMatchEnd>(); }

} // namespace KR
