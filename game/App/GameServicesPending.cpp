// INTERIM: the game systems whose service classes are not in the game library
// yet. Each body keeps the system's failure checks and succeeds otherwise;
// they are replaced as the services arrive.
#include "Sdk/Common/Log.h"
#include "Sdk/Common/WindowHandleHolder.h"
#include "game/App/Game.h"
#include "game/App/Output.h"
#include "game/App/Product.h"

namespace KR {

bool CGame::InitLanguages(Sdk::CDataTree* /*node*/) {
    if (!m_pProduct) {
        SDK_LOG(GetLog()).WriteLine("Product is not initialized");
        return false;
    }
    return true;
}
void CGame::ReleaseLanguages() {}

bool CGame::InitUserData(Sdk::CDataTree* /*node*/) {
    if (!m_pProduct) {
        SDK_LOG(GetLog()).WriteLine("Product is not initialized");
        return false;
    }
    SDK_LOG(GetLog()).WriteLine("Initializing user data");
    return true;
}
bool CGame::UpdateUserData(uint32_t) { return true; }
void CGame::ReleaseUserData() {}

bool CGame::InitDatabase(Sdk::CDataTree*) { return true; }
void CGame::ReleaseDatabase() {}
bool CGame::InitLocalization(Sdk::CDataTree*) { return true; }
void CGame::ReleaseLocalization() {}
bool CGame::InitSound(Sdk::CDataTree*) { return true; }
bool CGame::UpdateSound(uint32_t) { return true; }
void CGame::ReleaseSound() {}
bool CGame::InitRenderer(Sdk::CDataTree*) { return true; }
bool CGame::UpdateRenderer(uint32_t) { return true; }
void CGame::ReleaseRenderer() {}
bool CGame::InitGui(Sdk::CDataTree*) { return true; }
bool CGame::UpdateGui(uint32_t) { return true; }
void CGame::ReleaseGui() {}
bool CGame::InitManager(Sdk::CDataTree*) { return true; }
bool CGame::UpdateManager(uint32_t) { return true; }
bool CGame::StepManager(uint32_t) { return true; }
void CGame::ReleaseManager() {}
bool CGame::InitNet(Sdk::CDataTree*) {
    SetThreadSafety(true);
    return true;
}
bool CGame::UpdateNet(uint32_t) { return true; }
bool CGame::StepNet(uint32_t) { return true; }
void CGame::ReleaseNet() { SetThreadSafety(true); }
bool CGame::InitGameCenter(Sdk::CDataTree*) { return true; }
bool CGame::UpdateGameCenter(uint32_t) { return true; }
bool CGame::StepGameCenter(uint32_t) { return true; }
void CGame::ReleaseGameCenter() {}
bool CGame::InitActors(Sdk::CDataTree*) {
    SetTitle(GetTitle());
    if (m_pOutput) m_pOutput->SetMessageBoxMode(true);
    return true;
}
bool CGame::UpdateActors(uint32_t) { return true; }
bool CGame::StepActors(uint32_t) { return true; }
void CGame::ReleaseActors() {
    if (m_pOutput) m_pOutput->SetMessageBoxMode(false);
}

void CGame::RunFirewallTrigger() {}
void CGame::SetWindowedOption() {}
void CGame::TakeScreenshot() {}
void CGame::NotifyActivationToServices(bool) {}
int32_t CGame::NotifySuspensionToServices(bool) { return 0; }
bool CGame::PostExitToGameActor() { return false; }
void CGame::NotifyWindowSize(int, int) {}
bool CGame::MayRunStep(bool&) { return true; }
bool CGame::IsStepHeldByNetwork() const { return false; }
int CGame::GetVideoFrequencyOption() const { return static_cast<int>(kDefaultMaxFrameRate); }
void CGame::PrepareUserDataForScripts() {}
void CGame::CreateDebugActor() {}
void CGame::ReloadWizards() {}
void CGame::ForwardGameVariable(const std::string&, const Sdk::CAny&) {}
std::string CGame::GetCurrentLanguageName() const { return std::string(); }
void CGame::ApplyDisplayGamma(float gamma) { m_fGamma = gamma; }

} // namespace KR
