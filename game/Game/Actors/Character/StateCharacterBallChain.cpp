// Ball and chain and Piling On.

#include "game/Game/Actors/Character/StateCharacterBallChain.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveBallnChainRT, "CStateCharacterMoveBallnChainRT",
                    &KR::CStateCharacterPendingAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPushWithBallAndChains, "CStateCharacterPushWithBallAndChains",
                    &KR::CStateCharacterShadowable::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOn, "CStateCharacterPilingOn", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOnTT, "CStateCharacterPilingOnTT", &KR::CStateCharacterPilingOn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOnRT, "CStateCharacterPilingOnRT", &KR::CStateCharacterPilingOn::GetClassDesc())

namespace KR {

bool CActorCharacter::PushStateMoveBallnChainRT() { return PushStateTo<CStateCharacterMoveBallnChainRT>(); }
bool CActorCharacter::PushStatePushWithBallAndChains() { return PushStateTo<CStateCharacterPushWithBallAndChains>(); }

} // namespace KR
