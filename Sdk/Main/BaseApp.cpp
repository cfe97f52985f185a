#include "Sdk/Main/BaseApp.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CBaseApp, "CBaseApp")

CBaseApp* CBaseApp::s_pInstance = nullptr;

CBaseApp::CBaseApp() {
    if (s_pInstance == nullptr) s_pInstance = this;
}

CBaseApp::~CBaseApp() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

} // namespace Sdk
