// The block action: the sequence of the block (Enter, the roll requests, the
// result) and its entry operations.

#include "game/Game/Actors/Character/StateCharacterBlock.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockAction, "CStateCharacterBlockAction",
                    &KR::CStateCharacterShadowable::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockActionTT, "CStateCharacterBlockActionTT",
                    &KR::CStateCharacterBlockAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockActionRT, "CStateCharacterBlockActionRT",
                    &KR::CStateCharacterBlockAction::GetClassDesc())

namespace KR {


} // namespace KR
