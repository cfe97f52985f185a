#pragma once
// State messages that the data managers send.

#include <cstdint>
#include <string>

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

// Asks the open message box to refresh its text and progress.
class CStateMsgGuiMsgBoxUpdate : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiMsgBoxUpdate)
public:
    // The text formatted printf-style; progress -1.
    explicit CStateMsgGuiMsgBoxUpdate(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text formatted printf-style, with a progress.
    CStateMsgGuiMsgBoxUpdate(float progress, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A ready text, copied as it is.
    CStateMsgGuiMsgBoxUpdate(float progress, const std::string& text);

    float m_fProgress = -1.0f;
    bool m_bFlag = false;
    std::string m_strText;
};

// A player died in a simulated match.
class CStateMsgManagerDeadPlayer : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgManagerDeadPlayer)
public:
    CStateMsgManagerDeadPlayer() = default;
};

// The gains of an online match were re-rolled.
class CStateMsgGuiGCMatchGainsRerolled : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiGCMatchGainsRerolled)
public:
    explicit CStateMsgGuiGCMatchGainsRerolled(int32_t gains) : m_iGains(gains) {}
    int32_t m_iGains = 0;
};

} // namespace KR
