#include "game/Game/Actors/Match/StateMatchBase.h"

#include "Sdk/Common/ClassDesc.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatch, "CStateMatch", &Sdk::CState::GetClassDesc())

CStateMatch::CStateMatch() = default;
CStateMatch::~CStateMatch() = default;

CActorMatch* CStateMatch::GetMatchActor() const { return Sdk::DynamicCast<CActorMatch>(GetOwner()); }

CActorMatchTT* CStateMatch::GetMatchActorTT() const { return Sdk::DynamicCast<CActorMatchTT>(GetOwner()); }

} // namespace KR
