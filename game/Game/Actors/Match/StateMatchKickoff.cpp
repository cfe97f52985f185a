#include "game/Game/Actors/Match/StateMatchKickoff.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagement, "CStateMatchEngagement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffBegin, "CStateMatchEngagementKickoffBegin", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffEnd, "CStateMatchEngagementKickoffEnd", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturn, "CStateMatchEngagementKickoffreturn", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturnTT, "CStateMatchEngagementKickoffreturnTT", &KR::CStateMatchEngagementKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturnRT, "CStateMatchEngagementKickoffreturnRT", &KR::CStateMatchEngagementKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementTouchback, "CStateMatchEngagementTouchback", &KR::CStateMatch::GetClassDesc())

} // namespace KR
