#include "game/Game/Actors/Gui/ActorGui.h"

#include <cstdio>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGui, "CActorGui", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGui, "CStateGui", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGuiMenus, "CStateGuiMenus", &KR::CStateGui::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGuiMatchPlayBase, "CStateGuiMatchPlayBase", &KR::CStateGui::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::Win32::CStateGuiMatchPlay, "CStateGuiMatchPlay", &KR::CStateGuiMatchPlayBase::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CGuiNavigationMsg, "CGuiNavigationMsg", &Sdk::CStateMsg::GetClassDesc())

CActorGui::CActorGui() = default;
CActorGui::~CActorGui() = default;
CStateGui::CStateGui() = default;
CStateGui::~CStateGui() = default;
CGuiNavigationMsg::~CGuiNavigationMsg() = default;

void CActorGui::GameLog(int32_t channel, const std::string& text, int32_t) {
    if (channel != 15) {
        char prefix[32];
        std::snprintf(prefix, sizeof(prefix), "GameLog(%02d): ", channel);
        SDK_LOG(CGame::GetGlobalLog()).WriteLine(prefix + text);
    }
    m_kGameLogLines.push_back(text);
    while (m_kGameLogLines.size() > kInGameLogLines) m_kGameLogLines.pop_front();
}

} // namespace KR
