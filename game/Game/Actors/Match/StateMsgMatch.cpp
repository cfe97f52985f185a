#include "game/Game/Actors/Match/StateMsgMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgMatch, "CStateMsgMatch", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgMatchEnd, "CStateMsgMatchEnd", &KR::CStateMsgMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgMatchPrematureEndOfMatch, "CStateMsgMatchPrematureEndOfMatch",
                    &KR::CStateMsgMatch::GetClassDesc())

} // namespace KR
