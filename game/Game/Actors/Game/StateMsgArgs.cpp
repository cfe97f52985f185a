#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgArgs, "CStateMsgArgs", &Sdk::CStateMsg::GetClassDesc())

CStateMsgArgs::~CStateMsgArgs() = default;

} // namespace KR
