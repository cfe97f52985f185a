#include "game/Sound/SoundManager.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameVariables.h"
#include "game/Sound/SoundManagerDummy.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CSoundManager, "CSoundManager")
SDK_IMPLEMENT_CLASS(KR::CSoundManagerDummy, "CSoundManagerDummy", &KR::CSoundManager::GetClassDesc())

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() = default;

Sdk::CLog* CSoundManager::GetLog() const {
    return m_pLog ? m_pLog : Sdk::CLog::GetCurrent();
}

bool CSoundManager::Init(const Sdk::CDataTree* node) {
    if (CGameVariables::GetBool("SoundDisable", false)) return false;
    if (node == nullptr) return false;
    if (node->FindDescendant("Sounds") == nullptr) {
        SDK_WARNING("Invalid sound configuration file !");
        return false;
    }
    SDK_LOG(GetLog()).WriteLine("No sound device : sound is off");
    return false;
}

void CSoundManager::Release() {
    m_bSoundSystem = false;
}

bool CSoundManager::Update(float /*frameTime*/) { return true; }

CSoundTicket* CSoundManager::CreateTicket(const std::string& /*group*/) { return nullptr; }

void CSoundManager::DeleteTicket(CSoundTicket* /*ticket*/) {}

bool CSoundManager::Play(CSoundTicket* ticket) { return ticket != nullptr && m_bSoundSystem; }

bool CSoundManager::PlayAt(CSoundTicket* ticket, const float /*position*/[3]) { return Play(ticket); }

bool CSoundManager::PlayOn(CSoundTicket* ticket, Sdk::CActor* /*actor*/) { return Play(ticket); }

bool CSoundManager::Stop(CSoundTicket* ticket) { return ticket != nullptr; }

bool CSoundManager::StopNow(CSoundTicket* ticket) { return Stop(ticket); }

bool CSoundManager::LoadSounds(const Sdk::CDataTree* node) { return node != nullptr; }

bool CSoundManager::UnloadSounds(const Sdk::CDataTree* node) { return node != nullptr; }

bool CSoundManager::IsFading() const { return false; }

bool CSoundManager::SetGroupVolume(int /*groupType*/, float /*volume*/) { return m_bSoundSystem; }

float CSoundManager::GetGroupVolume(int /*groupType*/) const { return 0.0f; }

void CSoundManager::SetListener(const float /*position*/[3], const float /*forward*/[3]) {}

CSoundManagerDummy::CSoundManagerDummy() = default;
CSoundManagerDummy::~CSoundManagerDummy() = default;

} // namespace KR
