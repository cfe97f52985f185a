#pragma once
// Match messages (least form): the base of the match flow's messages and the
// two that end a match. Scenario matches end on either.

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

class CStateMsgMatch : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgMatch)
};

// The match is over (final whistle).
class CStateMsgMatchEnd : public CStateMsgMatch {
    SDK_DECLARE_CLASS(CStateMsgMatchEnd)
};

// The match ended before its time (given up, disconnected, left).
class CStateMsgMatchPrematureEndOfMatch : public CStateMsgMatch {
    SDK_DECLARE_CLASS(CStateMsgMatchPrematureEndOfMatch)
};

} // namespace KR
