#pragma once
// State messages: built on the sender's stack and delivered synchronously to
// a state machine (there is no message queue). Handlers test a message's kind
// through its class descriptor before using it.

#include <cstdint>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {

class CStateMsg : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CStateMsg)
public:
    CStateMsg() = default;
    virtual ~CStateMsg();
};

// The update and step notification message: the frame time in whole milliseconds.
class CStateMsgDt : public CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgDt)
public:
    explicit CStateMsgDt(int32_t dt) : m_iDt(dt) {}
    int32_t GetDt() const { return m_iDt; }

private:
    int32_t m_iDt;
};

} // namespace Sdk
