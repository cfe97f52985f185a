#include "game/Game/Actors/Game/StateMsgGame.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgExit, "CStateMsgExit", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgWindowActivate, "CStateMsgWindowActivate", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgSystemSuspend, "CStateMsgSystemSuspend", &Sdk::CStateMsg::GetClassDesc())

CStateMsgExit::~CStateMsgExit() = default;
CStateMsgWindowActivate::~CStateMsgWindowActivate() = default;
CStateMsgSystemSuspend::~CStateMsgSystemSuspend() = default;

} // namespace KR
