#include "game/Game/Match/MatchRulesMessages.h"

SDK_IMPLEMENT_CLASS(KR::CStateMsgCharacter, "CStateMsgCharacter", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgCharacterAttributesChanges, "CStateMsgCharacterAttributesChanges",
                    &KR::CStateMsgCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgCharacterStatusChange, "CStateMsgCharacterStatusChange",
                    &KR::CStateMsgCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgPublicBarIsFull, "CStateMsgPublicBarIsFull", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgPublicBarIsUsed, "CStateMsgPublicBarIsUsed", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgGuiMatchUpdateRerollsPanel, "CStateMsgGuiMatchUpdateRerollsPanel",
                    &Sdk::CStateMsg::GetClassDesc())
