// The block dice, the push destination and the follow-up.

#include "game/Game/Actors/Character/StateCharacterPush.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceBlock, "CStateCharacterThrowDiceBlock",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChoosePushDestination, "CStateCharacterChoosePushDestination",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseIfFollow, "CStateCharacterChooseIfFollow",
                    &KR::CStateCharacter::GetClassDesc())

namespace KR {

void CStateCharacterThrowDiceBlock::GetRollName(std::string& out) { out.clear(); }
uint8_t CStateCharacterThrowDiceBlock::GetResultDieIndex() { return 0; }
void CStateCharacterThrowDiceBlock::Throw() {}
bool CStateCharacterThrowDiceBlock::IsSuccess(int /*index*/) { return false; }

bool CActorCharacter::PushStateThrowDiceBlock() { return PushStateTo<CStateCharacterThrowDiceBlock>(); }
bool CActorCharacter::PushStateChoosePushDestination() { return PushStateTo<CStateCharacterChoosePushDestination>(); }
bool CActorCharacter::PushStateChooseIfFollow() { return PushStateTo<CStateCharacterChooseIfFollow>(); }

} // namespace KR
