#include "Sdk/App/StateMachine/StateMsg.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CStateMsg, "CStateMsg")
SDK_IMPLEMENT_CLASS(CStateMsgDt, "CStateMsgDt", &CStateMsg::GetClassDesc())

CStateMsg::~CStateMsg() = default;

} // namespace Sdk
