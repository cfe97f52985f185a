#include "game/Game/Actors/Match/StateMatchTurns.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchSelectTT, "CStateMatchSelectTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchActionTT, "CStateMatchActionTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTurnoverTT, "CStateMatchTurnoverTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchOpponentTurnWizardTT, "CStateMatchOpponentTurnWizardTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchWizardUseSpellTT, "CStateMatchWizardUseSpellTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchGameplayRT, "CStateMatchGameplayRT", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostChangeToSelectTT() { PostChangeState<CStateMatchSelectTT>(); }
void CActorMatch::PostChangeToOpponentTurnWizard() { PostChangeState<CStateMatchOpponentTurnWizardTT>(); }

} // namespace KR
