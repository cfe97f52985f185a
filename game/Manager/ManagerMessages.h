#pragma once
// State messages that the data managers send.

#include <cstdint>
#include <string>
#include <utility>

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

class IMatchCharacter;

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
    std::string m_strName;  // the player credited with the kill
};

// The gains of an online match were re-rolled.
class CStateMsgGuiGCMatchGainsRerolled : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiGCMatchGainsRerolled)
public:
    explicit CStateMsgGuiGCMatchGainsRerolled(int32_t gains) : m_iGains(gains) {}
    int32_t m_iGains = 0;
};

// A line for the in-game log of the GUI actor (category: the kind of line).
class CStateMsgGuiGameLogLine : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiGameLogLine)
public:
    CStateMsgGuiGameLogLine(std::string text, int category) : m_strText(std::move(text)), m_iCategory(category) {}
    std::string m_strText;
    int m_iCategory = 0;
};

// A text to float above a match character (kind: its style; height: above the model's origin).
class CStateMsgGuiCharacterFloatingText : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiCharacterFloatingText)
public:
    CStateMsgGuiCharacterFloatingText(IMatchCharacter& character, std::string text, int kind, float height)
        : m_pCharacter(&character), m_strText(std::move(text)), m_iKind(kind), m_fHeight(height) {}
    IMatchCharacter* m_pCharacter;
    std::string m_strText;
    int m_iKind = 0;
    float m_fHeight = 0.0f;
};

} // namespace KR
