// The negative traits, blood lust, the hypnotic gaze and the skill contests.

#include "game/Game/Actors/Character/StateCharacterTraits.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterSkillsLostControl, "CStateCharacterSkillsLostControl",
                    &KR::CStateCharacterPendingAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterAnimosity, "CStateCharacterAnimosity", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterRezavLust, "CStateCharacterRezavLust", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBiteCharacter, "CStateCharacterBiteCharacter",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterHypnoticGaze, "CStateCharacterHypnoticGaze",
                    &KR::CStateCharacterPendingAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterUseTentacles, "CStateCharacterUseTentacles", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterShadowing, "CStateCharacterShadowing", &KR::CStateCharacter::GetClassDesc())

namespace KR {

bool CActorCharacter::PushStateSkillsLostControl() { return PushStateTo<CStateCharacterSkillsLostControl>(); }
bool CActorCharacter::PushStateAnimosity() { return PushStateTo<CStateCharacterAnimosity>(); }
bool CActorCharacter::PushStateRezavLust() { return PushStateTo<CStateCharacterRezavLust>(); }
bool CActorCharacter::ChangeStateRezavLust() { return ChangeStateTo<CStateCharacterRezavLust>(); }
bool CActorCharacter::PushStateBiteCharacter() { return PushStateTo<CStateCharacterBiteCharacter>(); }
bool CActorCharacter::PushStateUseTentacles() { return PushStateTo<CStateCharacterUseTentacles>(); }
bool CActorCharacter::PushStateShadowing() { return PushStateTo<CStateCharacterShadowing>(); }

} // namespace KR
