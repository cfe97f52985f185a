#include "game/Manager/ManagerMessages.h"

#include <cstdarg>

#include "Sdk/Common/StrFormat.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgGuiMsgBoxUpdate, "CStateMsgGuiMsgBoxUpdate", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgManagerDeadPlayer, "CStateMsgManagerDeadPlayer", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgGuiGCMatchGainsRerolled, "CStateMsgGuiGCMatchGainsRerolled",
                    &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgGuiGameLogLine, "CStateMsgGuiGameLogLine", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMsgGuiCharacterFloatingText, "CStateMsgGuiCharacterFloatingText",
                    &Sdk::CStateMsg::GetClassDesc())

CStateMsgGuiMsgBoxUpdate::CStateMsgGuiMsgBoxUpdate(const char* format, ...) {
    if (format) {
        va_list args;
        va_start(args, format);
        m_strText = Sdk::StrFormatV(format, args);
        va_end(args);
    }
}

CStateMsgGuiMsgBoxUpdate::CStateMsgGuiMsgBoxUpdate(float progress, const char* format, ...) : m_fProgress(progress) {
    if (format) {
        va_list args;
        va_start(args, format);
        m_strText = Sdk::StrFormatV(format, args);
        va_end(args);
    }
}

CStateMsgGuiMsgBoxUpdate::CStateMsgGuiMsgBoxUpdate(float progress, const std::string& text)
    : m_fProgress(progress), m_strText(text) {}

} // namespace KR
