#include "game/Game/Actors/Gui/ActorGui.h"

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

} // namespace KR
