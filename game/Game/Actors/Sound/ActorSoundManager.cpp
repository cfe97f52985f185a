#include "game/Game/Actors/Sound/ActorSoundManager.h"

#include <memory>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Sound/SoundManager.h"
#include "game/Sound/SoundRaces.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorSoundManagerInit, "CActorSoundManagerInit", &KR::CActorInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorSoundManager, "CActorSoundManager", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateSoundManager, "CStateSoundManager", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateSoundManagerMenus, "CStateSoundManagerMenus", &KR::CStateSoundManager::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateSoundManagerMatch, "CStateSoundManagerMatch", &KR::CStateSoundManager::GetClassDesc())

CActorSoundManagerInit::~CActorSoundManagerInit() = default;

namespace {

// The sets of "Sound"/<name> under the game's configuration node.
const Sdk::CDataTree* SoundConfigSets(const char* name) {
    const CGame* game = CGame::GetInstance();
    const Sdk::CDataTree* config = game != nullptr ? game->GetGameConfigNode() : nullptr;
    return config != nullptr ? config->FindGrandChild("Sound", name) : nullptr;
}

// Indices of the match sound table that this actor plays by itself.
enum ESoundTableIndex : int {
    SOUND_PUBLIC_AMBIENCE = 205,
    SOUND_PUBLIC_INTRO = 207,
    SOUND_PUBLIC_PRE_TD_LOOP = 209,
};

// "Sound/SoundsMatch" + key + ".xml" of the game's data, or null.
std::unique_ptr<Sdk::CDataTree> ParseMatchSoundList(const std::string& key) {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr || game->GetFileSystem() == nullptr) return nullptr;
    const std::string path = Sdk::CPathName::Normalize("Sound/SoundsMatch" + key + ".xml");
    if (!game->GetFileSystem()->Exists(path)) return nullptr;
    return Sdk::CDataParser::ParseFile(game->GetFileSystem(), path);
}

} // namespace

const std::vector<std::string>& CActorSoundManager::GetMenuSoundNames() {
    static const std::vector<std::string> names = {
        "MusicMainThemeEvergild", "MusicChampionsLane", "MusicPostMatch", "GUIRadioCheck", "GUIRollOver",
        "GUIClickCancel",         "GUIStartGame",       "GUIClick",       "GUIClickOK",    "GUIPadChangeFocus",
        "GUIPadOK",               "GUIPadCancel",       "GUIPadAction",   "GUIPadInfo",    "GUIPadChangeValue",
        "GUISpecialCard",         "GUITraining",        "GUILevelUp",     "GUIMoney",      "GUICoachDice"};
    return names;
}

const std::vector<std::string>& CActorSoundManager::GetMatchGroupNames() {
    static const std::vector<std::string> names = {
        "WarpStart", "WarpArrive", "WarpFail", "CoachTurnover", "CoachKickOff", "CoachEndturn", "CoachHalftime",
        "CoachBribe", "CoachApoth", "CoachReroll", "CoachDice", "PublicAmbience", "PublicEvent", "PublicIntro",
        "PublicMissPass", "PublicPreTDLoop", "PublicTD", "TD", "PreMatchGetTheRef", "PreMatchBlitz",
        "PreMatchHighKick", "PreMatchQuickSnap", "PreMatchPerfectDefence", "PreMatchPitchInvasion", "PreMatchRiot",
        "PreMatchThrowARock", "CommentSpeakerSortie01", "CommentSpeakerSortie02", "CommentSpeakerSortie03",
        "CommentSpeakerSortie04", "CommentSpeakerSortie05", "CommentSpeakerSortie06", "CommentSpeakerSortie07",
        "CommentSpeakerSortie08", "CommentSpeakerSortie09Plus", "CommentSpeakerSortReady",
        "CommentSpeakerSoutienPublic", "CursorMove", "CursorAction", "CursorCancel", "CursorSwitch",
        "ActionActivate01", "ActionActivate02", "ActionActivate03", "ActionActivate04", "PauseIn", "PauseOut",
        "BombExplosion", "WeatherBlizzard", "WeatherNice", "WeatherPouringRain", "WeatherSwelteringHeat",
        "WeatherVerySunny", "WizardChaos", "WizardDwarf", "WizardGoblin", "WizardHuman", "WizardDarkElf",
        "WizardLizardMan", "WizardOrc", "WizardVerminar", "WizardWoodElf", "WizardNorse", "WizardUndead",
        "WizardHalfling", "WizardElf", "WizardNecromantic", "WizardHighElf", "WizardTombara", "WizardOgre",
        "WizardAmazon", "WizardMorbrax", "WizardVampire", "WizardUnderworld", "WizardChaosDwarf", "WizardGorvath"};
    return names;
}

const std::vector<std::string>& CActorSoundManager::GetNamedMatchSoundNames() {
    static const std::vector<std::string> names = {"CursorMove",       "CursorAction",     "CursorCancel",
                                                   "CursorSwitch",     "ActionActivate01", "ActionActivate02",
                                                   "ActionActivate03", "ActionActivate04", "PauseIn",
                                                   "PauseOut"};
    return names;
}

CActorSoundManager::CActorSoundManager() : m_pData(new CActorSoundManagerData()) { m_pData->pOwner = this; }

CActorSoundManager::~CActorSoundManager() { delete m_pData; }

CSoundManager* CActorSoundManager::GetSoundManager() const {
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetSoundManager() : nullptr;
}

bool CActorSoundManager::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    if (init == nullptr || init->GetConfig() == nullptr) return false;
    if (GetSoundManager() == nullptr) return false;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->strMusic.clear();
    m_pData->fChantVolume = m_pData->fChantTarget = 0.0f;
    return true;
}

void CActorSoundManager::DeleteEntry(int index) {
    CSoundTicket*& entry = m_pData->table[index];
    if (entry == nullptr) return;
    if (m_pData->pTutorialLine == entry) m_pData->pTutorialLine = nullptr;
    if (CSoundManager* manager = GetSoundManager()) manager->DeleteTicket(entry);
    entry = nullptr;
}

bool CActorSoundManager::Release() {
    m_pData->queue.clear();
    CSoundManager* manager = GetSoundManager();
    for (auto& [name, ticket] : m_pData->names)
        if (manager != nullptr) manager->DeleteTicket(ticket);
    m_pData->names.clear();
    m_pData->strMusic.clear();
    // Every table entry goes, the post-match analysis included.
    for (int i = 0; i < CActorSoundManagerData::TABLE_SIZE; ++i) DeleteEntry(i);
    m_pData->chantChannels.clear();
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
    m_pData->fChantVolume = m_pData->fChantTarget = 0.0f;
    return CActor::Release();
}

bool CActorSoundManager::Update(int32_t dt) {
    if (!CActor::Update(dt)) return false;
    if (GetSoundManager() == nullptr) return true;
    m_pData->uCommentClock += static_cast<uint32_t>(dt > 0 ? dt : 0);
    return true;
}

bool CActorSoundManager::OnPreMessage(const Sdk::CStateMsg& msg) {
    if (const auto* play = Sdk::DynamicCast<CStateMsgSoundPlay>(&msg)) {
        PlaySound(play->GetName());
    } else if (const auto* music = Sdk::DynamicCast<CStateMsgSoundChangeMusic>(&msg)) {
        ChangeMusic(music->GetName());
    } else if (Sdk::IsKindOf<CStateMsgSoundStopMusic>(&msg)) {
        StopMusic();
    }
    return CActor::OnPreMessage(msg);
}

// ------------------------------------------------------------ Names and music

void CActorSoundManager::RegisterNamedSound(const std::string& name) {
    if (m_pData->names.count(name) != 0) return;
    CSoundManager* manager = GetSoundManager();
    CSoundTicket* ticket = manager != nullptr ? manager->CreateTicket(name) : nullptr;
    if (ticket != nullptr) m_pData->names[name] = ticket;
}

void CActorSoundManager::ReleaseNamedSound(const std::string& name) {
    const auto it = m_pData->names.find(name);
    if (it == m_pData->names.end() || it->second == nullptr) return;
    if (CSoundManager* manager = GetSoundManager()) manager->DeleteTicket(it->second);
    m_pData->names.erase(it);
}

CSoundTicket* CActorSoundManager::FindNamedSound(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = m_pData->names.find(name);
    return it != m_pData->names.end() ? it->second : nullptr;
}

void CActorSoundManager::StopSound(const std::string& name, bool immediate) {
    CSoundTicket* ticket = FindNamedSound(name);
    CSoundManager* manager = GetSoundManager();
    if (ticket != nullptr && manager != nullptr) manager->StopTicket(ticket, immediate);
}

void CActorSoundManager::PlaySound(const std::string& name) {
    CSoundTicket* ticket = FindNamedSound(name);
    CSoundManager* manager = GetSoundManager();
    if (ticket != nullptr && manager != nullptr) manager->Play(ticket);
}

void CActorSoundManager::ChangeMusic(const std::string& name) {
    if (name == m_pData->strMusic) return;
    StopSound(m_pData->strMusic, false);
    PlaySound(name);
    m_pData->strMusic = name;
}

void CActorSoundManager::StopMusic() {
    if (m_pData->strMusic.empty()) return;
    StopSound(m_pData->strMusic, false);
    m_pData->strMusic.clear();
}

void CActorSoundManager::PauseMusic() { StopSound(m_pData->strMusic, true); }

void CActorSoundManager::ResumeMusic() { PlaySound(m_pData->strMusic); }

void CActorSoundManager::SetPublicPositions(const std::vector<Sdk::CFloat3>& positions) {
    m_pData->publicPositions = positions;
}

// ------------------------------------------------------------ Table

CSoundTicket* CActorSoundManager::GetTableEntry(int index) const {
    if (index < 0 || index >= CActorSoundManagerData::TABLE_SIZE) return nullptr;
    return m_pData->table[index];
}

bool CActorSoundManager::PlayIndex(int index) {
    CSoundTicket* ticket = GetTableEntry(index);
    CSoundManager* manager = GetSoundManager();
    return ticket != nullptr && manager != nullptr && manager->Play(ticket);
}

void CActorSoundManager::PlayIndexAtPublic(int index) {
    CSoundTicket* ticket = GetTableEntry(index);
    CSoundManager* manager = GetSoundManager();
    if (ticket == nullptr || manager == nullptr) return;
    for (const Sdk::CFloat3& position : m_pData->publicPositions) {
        const float where[3] = {position.x, position.y, position.z};
        manager->PlayAt(ticket, where);
    }
}

void CActorSoundManager::StopIndex(int index, bool immediate) {
    CSoundTicket* ticket = GetTableEntry(index);
    CSoundManager* manager = GetSoundManager();
    if (ticket != nullptr && manager != nullptr) manager->StopTicket(ticket, immediate);
}

void CActorSoundManager::ResetCommentQueue() {
    if (CSoundManager* manager = GetSoundManager()) manager->ClearPendingPlays();
    m_pData->queue.clear();
}

void CActorSoundManager::EnableIdleComments(bool enable) { m_pData->bIdleComments = enable; }

// ------------------------------------------------------------ Menu sounds

bool CActorSoundManager::LoadMenuSounds(bool /*ignored*/, bool progress) {
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr) return false;
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
    if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMenu"))
        for (const auto& set : sets->GetChildren()) manager->LoadSounds(set.get(), progress);
    for (const std::string& name : GetMenuSoundNames()) RegisterNamedSound(name);
    return true;
}

void CActorSoundManager::UnloadMenuSounds(bool keepAnalysis) {
    ResetCommentQueue();
    if (!keepAnalysis)
        for (int i = CActorSoundManagerData::FIRST_ANALYSIS; i < CActorSoundManagerData::FIRST_TUTORIAL; ++i)
            DeleteEntry(i);
    static const char* const order[] = {
        "GUIRadioCheck", "GUIRollOver", "GUIClickCancel", "GUIStartGame", "GUIClick", "GUIClickOK", "GUIPadChangeFocus",
        "GUIPadOK", "GUIPadCancel", "GUIPadAction", "GUIPadInfo", "GUIPadChangeValue", "GUISpecialCard", "GUITraining",
        "GUILevelUp", "GUIMoney", "MusicMainThemeEvergild", "MusicChampionsLane", "MusicPostMatch", "GUICoachDice"};
    for (const char* name : order) ReleaseNamedSound(name);
    CSoundManager* manager = GetSoundManager();
    if (manager != nullptr) {
        if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMenu"))
            for (const auto& set : sets->GetChildren()) manager->UnloadSounds(set.get());
    }
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
}

// ------------------------------------------------------------ Match sounds

bool CActorSoundManager::LoadMatchSounds(bool progress) {
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr) return false;
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
    Sdk::CLog* log = GetLog();
    Sdk::CLogBlock block = SDK_LOG(log).OpenBlock("Load match sounds");

    // The configured match sound sets ("Tutorial" only while a scenario
    // runs: there are no scenarios yet), then the crowd positions.
    if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMatch")) {
        SDK_LOG(log).WriteLine("Match");
        for (size_t i = 0; i < sets->GetChildCount(); ++i) {
            const Sdk::CDataTree* set = sets->GetChild(i);
            if (set->GetName() == "Tutorial") continue;
            manager->LoadSounds(set, progress);
        }
        SDK_LOG(log).WriteLine("Public");
        if (m_pData->publicPositions.empty()) {
            SDK_LOG(log).WriteLine("Default public positions");
            manager->LoadPublicPositions(sets->FindChild("Match"), &m_pData->publicPositions);
        }
    }

    // The race and star-player match sound lists, without the voice groups
    // of player types no player of the match has.
    CSoundKeySet raceKeys;
    CSoundKeySet skipKeys;
    CollectMatchSoundKeys(raceKeys, &skipKeys);
    OpenCharacterSoundArchives("Common");
    SDK_LOG(log).WriteLine("Races");
    const CGame* game = CGame::GetInstance();
    const bool console = game != nullptr && (game->IsPlatform(CGame::PLATFORM_PSP) || game->IsPlatform(CGame::PLATFORM_XBOX));
    for (const std::string& key : raceKeys) {
        OpenCharacterSoundArchives(key);
        std::unique_ptr<Sdk::CDataTree> list = ParseMatchSoundList(key);
        if (!list) continue;
        if (Sdk::CDataTree* groups = list->FindChild("Groups/List")) {
            for (const std::string& skip : skipKeys) {
                for (size_t i = 0; i < groups->GetChildCount();) {
                    if (groups->GetChild(i)->GetName().rfind(skip, 0) == 0) {
                        groups->RemoveChild(groups->GetChild(i));
                    } else {
                        ++i;
                    }
                }
            }
        }
        SDK_LOG(log).WriteLine(key);
        manager->LoadSounds(list.get(), progress);
        if (console) CloseCharacterSoundArchives(key);
    }
    SDK_LOG(log).WriteLine("Comments");

    // The other match groups and the named match sounds.
    SDK_LOG(log).WriteLine("Match");
    ResetCommentQueue();
    const std::vector<std::string>& groups = GetMatchGroupNames();
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const int index = CActorSoundManagerData::FIRST_MATCH_GROUP + i;
        DeleteEntry(index);
        m_pData->table[index] = manager->CreateTicket(groups[i]);
    }
    for (int i = CActorSoundManagerData::FIRST_ANALYSIS; i < CActorSoundManagerData::FIRST_TUTORIAL; ++i) DeleteEntry(i);
    for (const std::string& name : GetNamedMatchSoundNames()) RegisterNamedSound(name);
    return true;
}

void CActorSoundManager::UnloadMatchSounds() {
    ResetCommentQueue();
    for (const std::string& name : GetNamedMatchSoundNames()) ReleaseNamedSound(name);
    for (int i = 0; i < CActorSoundManagerData::FIRST_ANALYSIS; ++i) DeleteEntry(i);
    for (int i = CActorSoundManagerData::FIRST_TUTORIAL; i < CActorSoundManagerData::TABLE_SIZE; ++i) DeleteEntry(i);
    m_pData->chantChannels.clear();
    CSoundManager* manager = GetSoundManager();
    if (manager != nullptr) {
        CSoundKeySet raceKeys;
        CollectMatchSoundKeys(raceKeys, nullptr);
        for (const std::string& key : raceKeys) {
            CloseCharacterSoundArchives(key);
            std::unique_ptr<Sdk::CDataTree> list = ParseMatchSoundList(key);
            if (!list) continue;
            SDK_LOG(GetLog()).WriteLine(key);
            manager->UnloadSounds(list.get());
        }
        CloseCharacterSoundArchives("Common");
        if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMatch"))
            for (const auto& set : sets->GetChildren()) manager->UnloadSounds(set.get());
    }
    m_pData->publicPositions.clear();
    m_pData->uCommentClock = 0;
    m_pData->uCommentEnd = 0;
    m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
    // The menus come back after a match.
    LoadMenuSounds(true, false);
}

// ------------------------------------------------------------ States

CStateSoundManager::~CStateSoundManager() = default;

CActorSoundManager* CStateSoundManager::GetActor() const { return Sdk::DynamicCast<CActorSoundManager>(GetOwner()); }

bool CStateSoundManagerMenus::OnMessage(const Sdk::CStateMsg& msg) {
    CActorSoundManager* actor = GetActor();
    if (actor == nullptr) return false;
    if (Sdk::IsKindOf<CStateMsgMenusStartMatch>(&msg)) {
        actor->PlaySound("GUIStartGame");
    } else if (Sdk::IsKindOf<CStateMsgMenusLevelUp>(&msg)) {
        actor->PlaySound("GUILevelUp");
    } else if (Sdk::IsKindOf<CStateMsgMenusDiceRoll>(&msg)) {
        actor->PlaySound("GUICoachDice");
    } else if (Sdk::IsKindOf<CStateMsgBuyCharacter>(&msg) || Sdk::IsKindOf<CStateMsgBuyEquipment>(&msg)) {
        actor->PlaySound("GUIMoney");
    } else if (Sdk::IsKindOf<CStateMsgSoundPause>(&msg)) {
        actor->PauseMusic();
    } else if (Sdk::IsKindOf<CStateMsgSoundResume>(&msg)) {
        actor->ResumeMusic();
    } else {
        return false;
    }
    return true;
}

void CStateSoundManagerMatch::Enter(Sdk::CState* previous) {
    CStateSoundManager::Enter(previous);
    if (CActorSoundManager* actor = GetActor()) {
        actor->PlayIndexAtPublic(SOUND_PUBLIC_INTRO);
        actor->PlayIndexAtPublic(SOUND_PUBLIC_AMBIENCE);
        actor->PlayIndexAtPublic(SOUND_PUBLIC_PRE_TD_LOOP);
    }
}

void CStateSoundManagerMatch::Exit(Sdk::CState* next) {
    if (CActorSoundManager* actor = GetActor()) {
        actor->StopIndex(SOUND_PUBLIC_AMBIENCE, false);
        actor->StopIndex(SOUND_PUBLIC_INTRO, false);
        actor->StopIndex(SOUND_PUBLIC_PRE_TD_LOOP, false);
    }
    CStateSoundManager::Exit(next);
}

bool CStateSoundManagerMatch::OnMessage(const Sdk::CStateMsg& msg) {
    CActorSoundManager* actor = GetActor();
    if (actor == nullptr) return false;
    if (Sdk::IsKindOf<CStateMsgSoundPause>(&msg)) {
        actor->StopIndex(SOUND_PUBLIC_AMBIENCE, true);
        actor->StopIndex(SOUND_PUBLIC_PRE_TD_LOOP, true);
        return true;
    }
    if (Sdk::IsKindOf<CStateMsgSoundResume>(&msg)) {
        actor->PlayIndexAtPublic(SOUND_PUBLIC_AMBIENCE);
        return true;
    }
    return false;
}

Sdk::CState* CreateStateSoundManagerMenus() { return new CStateSoundManagerMenus(); }
Sdk::CState* CreateStateSoundManagerMatch() { return new CStateSoundManagerMatch(); }

} // namespace KR
