#include "Sdk/Sound/SoundManager.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundSystem.h"

namespace Sdk {

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() = default;

CLog* CSoundManager::GetLog() const { return m_pLog != nullptr ? m_pLog : CLog::GetCurrent(); }

bool CSoundManager::Init(const CDataTree* node) {
    if (node == nullptr) return false;
    if (m_pSoundSystem) Release();
    CSoundSystemSettings settings;
    settings.Read(node->FindDescendant("System"));
    m_pSoundSystem = std::make_unique<CSoundSystem>();
    if (!m_pSoundSystem->Init(settings)) {
        CLog* log = GetLog();
        if (log != nullptr) {
            SDK_LOG(log).WriteLine("Sound system is not started !");
            SDK_LOG(log).WriteLine(m_pSoundSystem->GetLastResult());
        }
    }
    return true;
}

void CSoundManager::Release() {
    if (!m_pSoundSystem) return;
    m_pSoundSystem->Release();
    m_pSoundSystem.reset();
}

bool CSoundManager::Update(float /*frameTime*/) {
    if (m_pSoundSystem && m_pSoundSystem->IsStarted()) m_pSoundSystem->Update();
    return true;
}

} // namespace Sdk
