// Sound tickets, parameter names, groups, actor records, options and the
// play thread of the game's sound manager.

#include <algorithm>

#include "Sdk/App/Actor.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Utility/String.h"
#include "game/App/Game.h"
#include "game/Sound/SoundManager.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"

namespace KR {

// ------------------------------------------------------------ Names

int32_t CSoundParams::PlayTypeFromName(const std::string& name) {
    static const char* const names[] = {"Sequence", "Random", "RandomPool", "RandomPoolOnce"};
    for (int32_t i = 0; i < 4; ++i)
        if (Sdk::StrEqualNoCase(name, names[i])) return i;
    return -1;
}

int32_t CSoundParams::GroupTypeFromName(const std::string& name) {
    for (int32_t i = 0; i < 3; ++i)
        if (Sdk::StrEqualNoCase(name, GroupTypeName(i))) return i;
    return -1;
}

std::string CSoundParams::GroupTypeName(int32_t type) {
    switch (type) {
    case 0: return "FX";
    case 1: return "Music";
    case 2: return "Comments";
    default: return std::string();
    }
}

// ------------------------------------------------------------ Groups

Sdk::CSound* CSoundGroup::GetSound(int index) const {
    const CSoundItem* item = GetItem(index);
    return item != nullptr ? item->pSound.load() : nullptr;
}

CSoundItem* CSoundGroup::GetItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[index].get();
}

// ------------------------------------------------------------ Tickets

bool CSoundTicketSequence::Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* /*random*/) {
    m_pGroup = nullptr;
    m_iCurrent = -1;
    m_iCount = 0;
    if (group == nullptr) return false;
    m_pGroup = group;
    m_iCount = group->GetCount();
    return true;
}

void CSoundTicketSequence::Release() {
    m_pGroup = nullptr;
    m_iCurrent = 0;
    m_iCount = 0;
}

int CSoundTicketSequence::Next() {
    if (m_iCount <= 0) return -1;
    m_iCurrent = (m_iCurrent + 1) % m_iCount;
    if (m_iCurrent < 0) m_iCurrent = 0;
    return m_iCurrent;
}

bool CSoundTicketRandom::Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) {
    Release();
    if (group == nullptr) return false;
    m_pGroup = group;
    m_iCount = group->GetCount();
    m_pRandom = random;
    return true;
}

void CSoundTicketRandom::Release() {
    m_pGroup = nullptr;
    m_iCurrent = 0;
    m_iCount = 0;
    m_pRandom = nullptr;
}

int CSoundTicketRandom::Next() {
    if (m_iCount <= 0 || m_pRandom == nullptr) return -1;
    int32_t index = m_pRandom->NextInt() % m_iCount;
    index = std::min(index, m_iCount - 1);
    m_iCurrent = index;
    return index;
}

CSoundTicketRandomPool::CSoundTicketRandomPool() = default;
CSoundTicketRandomPool::~CSoundTicketRandomPool() = default;

bool CSoundTicketRandomPool::Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) {
    CSoundTicketRandomPool::Release();
    if (group == nullptr) return false;
    m_iCount = group->GetCount();
    if (m_iCount <= 0) {
        m_iCount = 0;
        return false;
    }
    m_pGroup = group;
    m_pPool = std::make_unique<Sdk::CRandomBag>();
    m_pPool->Fill(0, m_iCount - 1, random);
    return true;
}

void CSoundTicketRandomPool::Release() {
    m_pPool.reset();
    m_pGroup = nullptr;
    m_iCurrent = 0;
    m_iCount = 0;
}

int CSoundTicketRandomPool::Next() {
    if (m_iCount <= 0 || !m_pPool) return -1;
    m_iCurrent = m_pPool->Draw();
    return m_iCurrent;
}

bool CSoundTicketRandomPoolOnce::Init(Sdk::CSoundGroup* group, Sdk::CRandomGenerator* random) {
    CSoundTicketRandomPool::Init(group, random);
    m_bExhausted = false;
    return true;
}

void CSoundTicketRandomPoolOnce::Release() {
    m_bExhausted = true;
    CSoundTicketRandomPool::Release();
}

int CSoundTicketRandomPoolOnce::Next() {
    if (m_bExhausted) return -1;
    if (m_iCount <= 0 || !m_pPool) {
        m_bExhausted = true;
        return -1;
    }
    bool refilled = false;
    const int32_t index = m_pPool->Draw(&refilled);
    if (refilled) {
        m_bExhausted = true;
        return -1;
    }
    m_iCurrent = index;
    return index;
}

// ------------------------------------------------------------ Actor record

bool CSoundActorInfo::Set(const Sdk::CActor* actor) {
    Clear();
    if (actor == nullptr) return false;
    const Sdk::ID& id = actor->GetID();
    m_uType = id.GetStoreId();
    m_uIndex = id.GetSlot();
    m_uSerial = id.GetSerial();
    return m_uSerial != 0;
}

bool CSoundActorInfo::Exists() const {
    if (m_uSerial == 0) return false;
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->FindActor(Sdk::ID(m_uType, m_uIndex, m_uSerial)) != nullptr;
}

// ------------------------------------------------------------ Options

namespace {
const COptions* SoundUserOptions() {
    const CGame* game = CGame::GetInstance();
    const CUserData* user = game != nullptr ? game->GetUserData() : nullptr;
    return user != nullptr ? user->GetOptions() : nullptr;
}
} // namespace

bool CSoundOptions::IsHardware() const {
    const COptions* options = SoundUserOptions();
    return options != nullptr && options->IsSoundHardware();
}

float CSoundOptions::GetVolume(int32_t groupType) const {
    const COptions* options = SoundUserOptions();
    if (options == nullptr) return 1.0f;
    switch (groupType) {
    case CSoundManager::GROUP_MUSIC: return options->GetMusicVolume();
    case CSoundManager::GROUP_COMMENTS: return options->GetCommentsVolume();
    default: return options->GetFXVolume();
    }
}

// ------------------------------------------------------------ Play thread

CSoundManagerSoundPlayThread::~CSoundManagerSoundPlayThread() { Close(); }

bool CSoundManagerSoundPlayThread::Start() {
    m_pManager = nullptr;
    return Sdk::MT::CThread::Start();
}

bool CSoundManagerSoundPlayThread::Start(CSoundManager* manager, const CSoundPlayRequest& request) {
    m_pManager = manager;
    m_request = request;
    return Sdk::MT::CThread::Start();
}

uint32_t CSoundManagerSoundPlayThread::Run() {
    if (m_pManager != nullptr) m_pManager->LoadItemSound(m_request);
    return 0;
}

} // namespace KR
