#include "game/Game/Actors/Match/StateMatch.h"

#include "Sdk/Common/Log.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatch, "CStateMatch", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossCreateResults, "CStateMatchTossCreateResults", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturn, "CStateMatchEngagementKickoffreturn",
                    &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementTouchback, "CStateMatchEngagementTouchback",
                    &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchSelectTT, "CStateMatchSelectTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacement, "CStateMatchPlacement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchActionTT, "CStateMatchActionTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchGameplayRT, "CStateMatchGameplayRT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffBegin, "CStateMatchEngagementKickoffBegin",
                    &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEnd, "CStateMatchEnd", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchStopAllCharacters, "CStateMatchStopAllCharacters",
                    &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTurnoverTT, "CStateMatchTurnoverTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchOpponentTurnWizardTT, "CStateMatchOpponentTurnWizardTT",
                    &KR::CStateMatch::GetClassDesc())

CStateMatch::CStateMatch() = default;
CStateMatch::~CStateMatch() = default;

void CStateMatchTossCreateResults::Randomize(uint32_t value) {
    SDK_LOG(GetLog()).WriteLine("CStateMatchTossCreateResults receives Randomize");
    m_uSeed = value;
    m_bHasSeed = true;
}

} // namespace KR
