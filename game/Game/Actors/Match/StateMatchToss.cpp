#include "game/Game/Actors/Match/StateMatchToss.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTossCreateResults, "CStateMatchTossCreateResults", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossScene, "CStateMatchTossScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossChooseGob, "CStateMatchTossChooseGob", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossChooseRole, "CStateMatchTossChooseRole", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchWeather, "CStateMatchWeather", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPrePlacementReferee, "CStateMatchPrePlacementReferee", &KR::CStateMatch::GetClassDesc())

void CStateMatchTossCreateResults::Randomize(uint32_t value) {
    SDK_LOG(GetLog()).WriteLine("CStateMatchTossCreateResults receives Randomize");
    m_uSeed = value;
    m_bHasSeed = true;
}

void CActorMatch::ChangeToPrePlacementReferee() { ChangeState(new CStateMatchPrePlacementReferee()); }
void CActorMatch::PostChangeToPrePlacementReferee() { PostChangeState<CStateMatchPrePlacementReferee>(); }

} // namespace KR
