#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementEvent, "CStateMatchEngagementEvent", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementExplain, "CStateMatchEngagementExplain", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementMasterChefExplain, "CStateMatchEngagementMasterChefExplain", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementFreeturn, "CStateMatchEngagementFreeturn", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementScene, "CStateMatchEngagementScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementReplace, "CStateMatchEngagementReplace", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementReplaceUnderBall, "CStateMatchEngagementReplaceUnderBall", &KR::CStateMatch::GetClassDesc())

} // namespace KR
