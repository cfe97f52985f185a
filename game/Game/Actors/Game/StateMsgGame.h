#pragma once
// State messages of the application that the game actor (and, forwarded, its
// whole actor tree) receives.
//
// - KR::CStateMsgExit: the application is asked to end (window closed, quit
//   requested). The menus answer with the orderly quit state; the other
//   top-level states end the application at once.
// - KR::CStateMsgWindowActivate: the window became active or inactive.
// - KR::CStateMsgSystemSuspend: the system is about to suspend (IsSuspend
//   true) or has resumed (false).

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

class CStateMsgExit : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgExit)
public:
    CStateMsgExit() = default;
    ~CStateMsgExit() override;
};

class CStateMsgWindowActivate : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgWindowActivate)
public:
    explicit CStateMsgWindowActivate(bool active = true) : m_bActive(active) {}
    ~CStateMsgWindowActivate() override;
    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive;
};

class CStateMsgSystemSuspend : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgSystemSuspend)
public:
    explicit CStateMsgSystemSuspend(bool suspend = true) : m_bSuspend(suspend) {}
    ~CStateMsgSystemSuspend() override;
    bool IsSuspend() const { return m_bSuspend; }

private:
    bool m_bSuspend;
};

} // namespace KR
