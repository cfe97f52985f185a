// The waiting states of a character.
#include "game/Game/Actors/Character/StateCharacterWait.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHeal, "CStateCharacterWaitHeal", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHealTT, "CStateCharacterWaitHealTT",
                    &KR::CStateCharacterWaitHeal::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHealRT, "CStateCharacterWaitHealRT",
                    &KR::CStateCharacterWaitHeal::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitIgor, "CStateCharacterWaitIgor", &KR::CStateCharacter::GetClassDesc())

CStateCharacterWaitHeal::CStateCharacterWaitHeal() = default;
CStateCharacterWaitHeal::~CStateCharacterWaitHeal() = default;

} // namespace KR
