#include "game/Game/Actors/Sound/ActorSoundManager.h"

#include <algorithm>
#include <memory>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Sound/Sound.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/Random.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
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
    UpdateCommentary();
    UpdateChantVolume(dt);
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

void CActorSoundManager::EnableIdleComments(bool enable) {
    m_pData->bIdleComments = enable;
    if (!enable) {
        m_pData->uNextIdle = CActorSoundManagerData::NO_IDLE_COMMENT;
        return;
    }
    const uint32_t afterIdle = m_pData->uCommentClock + CActorSoundManagerData::IDLE_AFTER_IDLE_MS;
    const uint32_t afterComment = m_pData->uCommentEnd + CActorSoundManagerData::IDLE_AFTER_COMMENT_MS;
    m_pData->uNextIdle = std::max(afterIdle, afterComment);
}

// ------------------------------------------------------------ Chant

void CActorSoundManager::OnChantChannel(void* data, Sdk::CSoundChannel* channel, uint32_t /*lengthMs*/) {
    auto* d = static_cast<CActorSoundManagerData*>(data);
    if (d->chantChannels.size() < 16) d->chantChannels.push_back(channel);
}

void CActorSoundManager::StartChant() {
    CSoundTicket* ticket = GetTableEntry(SOUND_PUBLIC_PRE_TD_LOOP);
    CSoundManager* manager = GetSoundManager();
    if (ticket == nullptr || manager == nullptr) return;
    for (const Sdk::CFloat3& position : m_pData->publicPositions) {
        const float where[3] = {position.x, position.y, position.z};
        manager->PlayAtWithCallback(ticket, where, CSoundPlayCallback{&CActorSoundManager::OnChantChannel, m_pData});
    }
}

void CActorSoundManager::StopChant(bool immediate) {
    StopIndex(SOUND_PUBLIC_PRE_TD_LOOP, immediate);
    m_pData->chantChannels.clear();
}

void CActorSoundManager::UpdateChantVolume(int32_t frameMs) {
    CActorSoundManagerData& d = *m_pData;
    // The target follows the ball carrier once the match actor exists; until
    // then it stays where SetChantTarget put it.
    const float diff = d.fChantTarget - d.fChantVolume;
    const float step = static_cast<float>(frameMs > 0 ? frameMs : 0) * 0.001f * 0.5f;
    if (diff > 0.0f) d.fChantVolume += std::min(diff, step);
    if (diff < 0.0f) d.fChantVolume -= std::min(-diff, step);
    if (d.chantChannels.empty()) return;
    // A channel goes with its instance: only channels still held by a
    // playing instance of the chant are touched, the others are forgotten.
    CSoundManager* manager = GetSoundManager();
    CSoundTicket* chant = GetTableEntry(SOUND_PUBLIC_PRE_TD_LOOP);
    std::vector<Sdk::CSoundChannel*> live;
    if (manager != nullptr && chant != nullptr)
        for (const CSoundInstance* instance : manager->GetInstances())
            if (instance->pTicket == chant && instance->pChannel != nullptr) live.push_back(instance->pChannel);
    for (auto it = d.chantChannels.begin(); it != d.chantChannels.end();) {
        if (*it != nullptr && std::find(live.begin(), live.end(), *it) == live.end()) {
            it = d.chantChannels.erase(it);
            continue;
        }
        if (*it != nullptr) (*it)->SetVolume(d.fChantVolume);
        ++it;
    }
}

void CActorSoundManager::PauseMatchSounds() {
    StopIndex(SOUND_PUBLIC_INTRO, true);
    StopChant(true);
    StopSound(m_pData->strMusic, true);
}

void CActorSoundManager::ResumeMatchSounds() {
    PlayIndexAtPublic(SOUND_PUBLIC_INTRO);
    StartChant();
    PlaySound(m_pData->strMusic);
}

// ------------------------------------------------------------ Commentary

const std::vector<std::string>& CActorSoundManager::GetAnalysisNames() {
    static const std::vector<std::string> names = {
        "CommentAnalyseBallDomineLoss",   "CommentAnalyseBallDomineWin",   "CommentAnalyseBallLess",
        "CommentAnalyseBallNoDomineLoss", "CommentAnalyseBallNoDomineWin", "CommentAnalyseBallPlus",
        "CommentAnalyseDrawGame",         "CommentAnalyseFieldLess",       "CommentAnalyseFieldMore",
        "CommentAnalyseMvpLoss",          "CommentAnalyseMvpVictory",      "CommentAnalysePostDope",
        "CommentAnalysePostGoodNote",     "CommentAnalysePostNoDope",      "CommentAnalyseRefCard",
        "CommentAnalyseRefNoCard",        "CommentAnalyseTeamNoPowerLoss", "CommentAnalyseTeamNoPowerWin",
        "CommentAnalyseTeamPowerLoss",    "CommentAnalyseTeamPowerWin",    "CommentAnalyseTransition",
        "CommentAnalyseGiveUp"};
    return names;
}

void CActorSoundManager::CreateAnalysisTickets() {
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr) return;
    const std::vector<std::string>& names = GetAnalysisNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        DeleteEntry(CActorSoundManagerData::FIRST_ANALYSIS + i);
        m_pData->table[CActorSoundManagerData::FIRST_ANALYSIS + i] = manager->CreateTicket(names[i]);
    }
}

void CActorSoundManager::OnCommentLength(void* data, Sdk::CSoundChannel* /*channel*/, uint32_t lengthMs) {
    auto* d = static_cast<CActorSoundManagerData*>(data);
    const uint32_t start = d->uCommentEnd >= CActorSoundManagerData::COMMENT_MAX_MS
                               ? d->uCommentEnd - CActorSoundManagerData::COMMENT_MAX_MS
                               : 0;
    d->uCommentEnd = start + std::min(lengthMs, CActorSoundManagerData::COMMENT_MAX_MS);
}

void CActorSoundManager::SpeakComment(CSoundTicket* ticket, CSoundItem* item) {
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr) return;
    m_pData->uCommentEnd = m_pData->uCommentClock + CActorSoundManagerData::COMMENT_MAX_MS;
    manager->PlayWithCallback(ticket, item, CSoundPlayCallback{&CActorSoundManager::OnCommentLength, m_pData});
}

void CActorSoundManager::PlayComment(CSoundTicket* ticket) {
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr || ticket == nullptr) return;
    // The line is chosen once: a queued comment keeps it.
    CSoundItem* item = manager->ItemForTicket(ticket);
    if (item == nullptr) return;
    const CSoundParams* group = manager->GetGroupParams(item->pGroupInfo, nullptr);
    if (item->pSound.load() == nullptr && group != nullptr && group->bPrecache) return;
    if (m_pData->uCommentClock >= m_pData->uCommentEnd) {
        SpeakComment(ticket, item);
        return;
    }
    if (group == nullptr || group->uMaxWait == 0) return;
    CActorSoundManagerData::SQueued entry;
    entry.pTicket = ticket;
    entry.pItem = item;
    entry.uQueued = m_pData->uCommentClock;
    entry.uMaxWait = group->uMaxWait;
    entry.iPriority = group->iPriority;
    auto at = m_pData->queue.begin();
    while (at != m_pData->queue.end() && at->iPriority <= entry.iPriority) ++at;
    m_pData->queue.insert(at, entry);
}

void CActorSoundManager::UpdateCommentary() {
    CActorSoundManagerData& d = *m_pData;
    for (auto it = d.queue.begin(); it != d.queue.end();) {
        if (it->uQueued < d.uCommentClock && d.uCommentClock - it->uQueued > it->uMaxWait) {
            it = d.queue.erase(it);
        } else {
            ++it;
        }
    }
    if (d.uCommentClock > d.uCommentEnd && !d.queue.empty()) {
        const CActorSoundManagerData::SQueued next = d.queue.front();
        d.queue.erase(d.queue.begin());
        SpeakComment(next.pTicket, next.pItem);
    }
    if (d.uCommentClock > d.uCommentEnd && d.uCommentClock > d.uNextIdle) {
        // Idle comments draw from the unsynchronised generator (never the
        // match's). They speak of a match team: none exists yet.
        CGame* game = CGame::GetInstance();
        CActorGame* gameActor = game != nullptr ? game->GetActorGame() : nullptr;
        if (gameActor == nullptr || game->GetAsyncRandom() == nullptr) return;
        const uint32_t side = game->GetAsyncRandom()->Next() % 2u;
        if (gameActor->GetTeam(side) == nullptr) return;
    }
}

void CActorSoundManager::PlayCommentByIndex(int /*ignored*/, int kind) { PlayComment(GetTableEntry(kind)); }

void CActorSoundManager::PlayCommentForRace(int raceId, int kind) {
    if (kind < 0 || kind >= CActorSoundManagerData::COMMENT_KINDS) return;
    PlayComment(GetTableEntry(IsSoundFemaleRace(raceId, 1) ? CActorSoundManagerData::COMMENT_KINDS + kind : kind));
}

void CActorSoundManager::PlayHistoricalComment(int raceId) {
    static const int kinds[] = {37, 35, 40, 39, 38, 36, 53, 34, 54, 42, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 56, 57, 55};
    if (raceId < 1 || raceId > 23) return;
    PlayCommentForRace(raceId, kinds[raceId - 1]);
}

void CActorSoundManager::PlayTutorialLine(int line) {
    if (line < 0 || line >= CActorSoundManagerData::TABLE_SIZE - CActorSoundManagerData::FIRST_TUTORIAL) return;
    CSoundTicket* ticket = GetTableEntry(CActorSoundManagerData::FIRST_TUTORIAL + line);
    PlayComment(ticket);
    m_pData->pTutorialLine = ticket;
}

void CActorSoundManager::StopTutorialLine() {
    CSoundManager* manager = GetSoundManager();
    if (manager != nullptr && m_pData->pTutorialLine != nullptr) manager->StopTicket(m_pData->pTutorialLine, true);
    m_pData->uCommentEnd = m_pData->uCommentClock;
}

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
    CreateAnalysisTickets();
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
        // The analysis groups stay loaded: their tickets are spoken after the match.
        if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMatch")) {
            for (const auto& set : sets->GetChildren()) {
                Sdk::CDataTree copy(*set);
                if (Sdk::CDataTree* list = copy.FindChild("Groups/List"))
                    for (const std::string& name : GetAnalysisNames()) list->RemoveChild(name);
                manager->UnloadSounds(&copy);
            }
        }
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
        actor->StartChant();
    }
}

void CStateSoundManagerMatch::Exit(Sdk::CState* next) {
    if (CActorSoundManager* actor = GetActor()) {
        actor->StopIndex(SOUND_PUBLIC_AMBIENCE, false);
        actor->StopIndex(SOUND_PUBLIC_INTRO, false);
        actor->StopChant(false);
    }
    CStateSoundManager::Exit(next);
}

bool CStateSoundManagerMatch::OnMessage(const Sdk::CStateMsg& msg) {
    CActorSoundManager* actor = GetActor();
    if (actor == nullptr) return false;
    if (Sdk::IsKindOf<CStateMsgSoundPause>(&msg)) {
        actor->PauseMatchSounds();
        return true;
    }
    if (Sdk::IsKindOf<CStateMsgSoundResume>(&msg)) {
        actor->ResumeMatchSounds();
        return true;
    }
    return false;
}

Sdk::CState* CreateStateSoundManagerMenus() { return new CStateSoundManagerMenus(); }
Sdk::CState* CreateStateSoundManagerMatch() { return new CStateSoundManagerMatch(); }

} // namespace KR
