#include "game/Game/Actors/Sound/ActorSoundManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Sound/Sound.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/Random.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Actors/Wizard/ActorWizard.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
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

// The game actor, or null.
CActorGame* SoundGameActor() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetActorGame() : nullptr;
}

// A tutorial or a scripted match runs.
bool IsSoundScenarioRunning() {
    const CActorGame* actor = SoundGameActor();
    return actor != nullptr && (actor->GetScenario() != nullptr || actor->GetScenarioCount() > 0);
}

// The scenario hook that silences the commentator.
constexpr int SCENARIO_HOOK_DISABLE_COMMENTS = 23;
// The one historical comment kind of no race.
constexpr int KIND_HISTORICAL_VARIOUS = 52;

// The match manager of the current (or just finished) match, or null.
const CManagerMatch* SoundMatchManager() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->GetManager() != nullptr ? game->GetManager()->GetManagerMatch() : nullptr;
}

// A column of a row by name in the layout of a table; 0 when the row lacks it.
int32_t SoundRowInt(const CDBRow& row, EDBTable table, const char* column) {
    const SDBTableSchema& schema = GetDBTableSchema(table);
    const int position = schema.FindColumn(column);
    if (position < 0 || !row.HasPosition(position)) return 0;
    return row.GetInt(schema.ColumnAt(position));
}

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

const std::vector<std::string>& CActorSoundManager::GetCommentKindNames() {
    // One per kind, in kind order (the order of the comment-kind list).
    static const std::vector<std::string> names = {
        "ActionBallRecoverMiss", "ActionBallRecoverSuccess", "ActionCatchMiss", "ActionCatchMissContact",
        "ActionCatchSuccess", "ActionCloseTD", "ActionDodge", "ActionFightWinner", "ActionHealer",
        "ActionInterception", "ActionPassMiss", "ActionPassMissEndGame", "ActionPassSuccess",
        "ActionPassSuccessContact", "ActionPassSuccessLong", "ActionPositioning", "ActionPushedOutside",
        "ActionRestart", "ActionSpellFireBall", "ActionSpellLightning", "ActionSpellMagicGoblin",
        "ActionSpellMagicElf", "ActionSpellMagicOrc", "ActionSpellMagicDwarf", "ActionSpellMagicLizardMan",
        "ActionSpellMagicChaos", "ActionSprintTD", "ActionTackle", "ActionTackleStartGame", "ActionTackleEndGame",
        "ActionTrample", "GobCrash", "GobLand", "GobThrow", "HistoricalChaos", "HistoricalDwarf",
        "HistoricalGoblin", "HistoricalHuman", "HistoricalLizardman", "HistoricalOrc", "HistoricalVerminar",
        "HistoricalHalfling", "HistoricalUndead", "HistoricalNorse", "HistoricalAmazon", "HistoricalElf",
        "HistoricalHighElf", "HistoricalTombara", "HistoricalNecromantic", "HistoricalMorbrax", "HistoricalOgre",
        "HistoricalVampire", "HistoricalVarious", "HistoricalWoodElf", "HistoricalDarkElf", "HistoricalGorvath",
        "HistoricalChaosDwarf", "HistoricalUnderworld", "PresentationHigherTeamValue", "PresentationSameRace",
        "PresentationSameTeamValue", "PresentationWelcome", "RefAnnouncement", "RefCorruption", "RefRedCard",
        "ScoreEndGameDefeatLarge", "ScoreEndGameDefeatSmall", "ScoreEndGameDrawGame", "ScoreEndGameVictoryLarge",
        "ScoreEndGameVictorySmall", "ScoreTD2min", "ScoreTD2minBigDifference", "ScoreTDBigDifference",
        "ScoreTDOneLess", "ScoreTDOneMore", "ScoreTDPoint", "ScoreTDTie", "ScoreTouchdown", "ScoreTouchdownFirst",
        "StarPlayer", "StarPlayerBigWound", "StateDead", "StateHurtStun", "StateKO", "StateWound",
        "Timing2minBigDifference", "Timing2minCatchUp", "Timing2minDeuce", "TimingEnding", "TimingHalfTimeStart",
        "TimingHalfTimeStop", "ThreeMenExpulsion", "WeatherBlizzard", "WeatherNice", "WeatherPouringRain",
        "WeatherSwelteringHeat", "WeatherVerySunny"};
    return names;
}

const std::vector<std::string>& CActorSoundManager::GetTutorialLineNames() {
    static const std::vector<std::string> names = {
        "TutorialIntroTok01", "TutorialIntroZib01", "TutorialIntroTok02", "TutorialIntroZib02",
        "TutorialIntroTok03", "TutorialIntroZib03", "TutorialIntroTok04", "TutorialIntroZib04",
        "TutorialIntroTok05", "TutorialIntroZib05", "TutorialIntroTok06", "TutorialSetupZib01",
        "TutorialSetupTok01", "TutorialSetupZib02", "TutorialSetupTok02", "TutorialSetupZib03",
        "TutorialSetupTok03", "TutorialSetupZib04", "TutorialKickoffTok01", "TutorialKickoffZib01",
        "TutorialKickoffTok02", "TutorialKickoffZib02", "TutorialKickoffTok03", "TutorialKickoffZib03",
        "TutorialKickoffTok04", "TutorialKickoffZib04", "TutorialPickballTok01", "TutorialPickballZib01",
        "TutorialPickballTok02", "TutorialPickballZib02", "TutorialThrowballTok01", "TutorialThrowballZib01",
        "TutorialThrowballTok02", "TutorialThrowballZib02", "TutorialBlockTok01", "TutorialBlockZib01",
        "TutorialBlockTok02", "TutorialBlockZib02", "TutorialDodgeTok01", "TutorialDodgeZib01",
        "TutorialDodgeTok02", "TutorialHandoffZib01", "TutorialHandoffTok01", "TutorialHandoffZib02",
        "TutorialBlitzTok01", "TutorialBlitzZib01", "TutorialBlitzTok02", "TutorialBlitzZib02",
        "TutorialTurnoverTok01", "TutorialTurnoverZib01", "TutorialTurnoverTok02", "TutorialTurnoverZib02",
        "TutorialInterceptionZib01", "TutorialInterceptionTok01", "TutorialInterceptionZib02",
        "TutorialInterceptionTok02", "TutorialInterceptionZib03"};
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
    UpdateListener();
    UpdateChantVolume(dt);
    return true;
}

void CActorSoundManager::UpdateListener() {
    const CActorGame* gameActor = SoundGameActor();
    const CActorCamera* camera = gameActor != nullptr ? gameActor->GetCameraActor() : nullptr;
    CSoundManager* manager = GetSoundManager();
    if (camera == nullptr || !camera->HasCameraObject() || manager == nullptr) return;
    // The camera object is placed in scene units (cm), its target in game units.
    const float* scene = camera->GetCameraPosition();
    const float* target = camera->GetTargetPoint();
    const float position[3] = {scene[0] / 100.0f, scene[1] / 100.0f, scene[2] / 100.0f};
    const float forward[3] = {target[0] - position[0], target[1] - position[1], target[2] - position[2]};
    manager->SetListener(position, forward);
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

bool CActorSoundManager::PlayIndexAt(int index, const float position[3]) {
    CSoundTicket* ticket = GetTableEntry(index);
    CSoundManager* manager = GetSoundManager();
    return ticket != nullptr && manager != nullptr && manager->PlayAt(ticket, position);
}

void CActorSoundManager::PlayWeather(int weather) {
    if (weather >= 0 && weather < 5) PlayIndex(ENTRY_WEATHER_BLIZZARD + weather);
}

void CActorSoundManager::StopWeather(int weather, bool immediate) {
    if (weather >= 0 && weather < 5) StopIndex(ENTRY_WEATHER_BLIZZARD + weather, immediate);
}

bool CActorSoundManager::PlayWizard(int wizard, const float position[3]) {
    if (wizard < 0 || wizard >= CActorSoundManagerData::FIRST_ANALYSIS - ENTRY_FIRST_WIZARD) return false;
    return PlayIndexAt(ENTRY_FIRST_WIZARD + wizard, position);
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
    CSoundTicket* ticket = GetTableEntry(ENTRY_PUBLIC_PRE_TD_LOOP);
    CSoundManager* manager = GetSoundManager();
    if (ticket == nullptr || manager == nullptr) return;
    for (const Sdk::CFloat3& position : m_pData->publicPositions) {
        const float where[3] = {position.x, position.y, position.z};
        manager->PlayAtWithCallback(ticket, where, CSoundPlayCallback{&CActorSoundManager::OnChantChannel, m_pData});
    }
}

void CActorSoundManager::StopChant(bool immediate) {
    StopIndex(ENTRY_PUBLIC_PRE_TD_LOOP, immediate);
    m_pData->chantChannels.clear();
}

float CActorSoundManager::ComputeChantTarget() {
    const CActorGame* gameActor = SoundGameActor();
    const CActorMatch* match = gameActor != nullptr ? gameActor->GetMatchActor() : nullptr;
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    const CActorCharacter* carrier = ball != nullptr ? ball->GetCarrier() : nullptr;
    if (carrier == nullptr) return 0.0f;
    // The carrier runs towards +y when his team's side is 1.
    const int direction = carrier->GetTeamSide() == 1 ? 1 : -1;
    float x = 0.0f;
    float y = 0.0f;
    ball->GetPosition2D(x, y);
    const int sign = y > 0.0f ? 1 : (y < 0.0f ? -1 : 0);
    if (sign != direction) return 0.0f;
    const float cells = static_cast<float>(GetFieldInnerCellCountY());
    const float margin = static_cast<float>(GetFieldMarginY());
    const float reach = cells * 2.0f * 0.5f + margin * 2.0f * 0.5f;
    float fraction = 0.0f;
    if (reach / 2.0f != 0.0f) fraction = (reach - std::fabs(y)) / (reach / 2.0f);
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    return 1.0f - fraction;
}

void CActorSoundManager::UpdateChantVolume(int32_t frameMs) {
    CActorSoundManagerData& d = *m_pData;
    d.fChantTarget = ComputeChantTarget();
    const float diff = d.fChantTarget - d.fChantVolume;
    const float step = static_cast<float>(frameMs > 0 ? frameMs : 0) * 0.001f * 0.5f;
    if (diff > 0.0f) d.fChantVolume += std::min(diff, step);
    if (diff < 0.0f) d.fChantVolume -= std::min(-diff, step);
    if (d.chantChannels.empty()) return;
    // A channel goes with its instance: only channels still held by a
    // playing instance of the chant are touched, the others are forgotten.
    CSoundManager* manager = GetSoundManager();
    CSoundTicket* chant = GetTableEntry(ENTRY_PUBLIC_PRE_TD_LOOP);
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
    StopCrowdIntro(true);
    StopChant(true);
    StopSound(m_pData->strMusic, true);
}

void CActorSoundManager::ResumeMatchSounds() {
    PlayCrowdIntro();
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
    const CActorGame* gameActor = SoundGameActor();
    if (gameActor != nullptr && gameActor->IsScenarioHookActive(SCENARIO_HOOK_DISABLE_COMMENTS)) return;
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
    if (d.uCommentClock > d.uCommentEnd && d.uCommentClock > d.uNextIdle) PlayIdleComment();
}

void CActorSoundManager::PlayIdleComment() {
    // Idle comments draw from the unsynchronised generator, never the
    // match's: they must not move peers and replays apart.
    CGame* game = CGame::GetInstance();
    CActorGame* gameActor = game != nullptr ? game->GetActorGame() : nullptr;
    if (gameActor == nullptr || game->GetAsyncRandom() == nullptr) return;
    Sdk::CRandomGenerator& random = *game->GetAsyncRandom();
    const CActorTeam* team = gameActor->GetTeam(random.Next() % 2u);
    if (team == nullptr) return; // the test repeats next frame
    const uint32_t roll = 1u + random.Next() % 100u;
    if (roll >= 50) {
        PlayTeamComment(0, KIND_HISTORICAL_VARIOUS);
    } else {
        PlayHistoricalComment(team->GetRaceId());
    }
    CActorSoundManagerData& d = *m_pData;
    d.uNextIdle = std::max(d.uCommentClock + CActorSoundManagerData::IDLE_AFTER_IDLE_MS,
                           d.uCommentEnd + CActorSoundManagerData::IDLE_AFTER_COMMENT_MS);
}

void CActorSoundManager::PlayCommentForm(bool female, int kind) {
    if (kind < 0 || kind >= CActorSoundManagerData::COMMENT_KINDS) return;
    PlayComment(GetTableEntry(female ? CActorSoundManagerData::COMMENT_KINDS + kind : kind));
}

void CActorSoundManager::PlayCommentAbout(const IMatchCharacter* character, int kind) {
    if (character == nullptr) return;
    PlayCommentForm(IsFemaleCharacterType(character->GetPlayerTypeId()), kind);
}

void CActorSoundManager::PlayCommentAboutStateOwner(const CStateCharacter* state, int kind) {
    if (state == nullptr) return;
    PlayCommentAbout(state->GetCharacter(), kind);
}

void CActorSoundManager::PlayCharacterCue(const IMatchCharacter* character, int cue) { PlayCommentAbout(character, cue); }

void CActorSoundManager::PlayCharacterCue(const CStateCharacter* state, int cue) {
    if (state != nullptr) PlayCharacterCue(state->GetCharacter(), cue);
}

void CActorSoundManager::PlayTeamComment(int team, int kind) {
    const CActorGame* gameActor = SoundGameActor();
    if (gameActor == nullptr || team < 0) return;
    const CActorTeam* entry = gameActor->GetTeam(static_cast<size_t>(team));
    if (entry == nullptr) return;
    PlayCommentForm(RaceHasFemalePlayers(entry->GetRaceId(), 1), kind);
}

void CActorSoundManager::PlaySpellComment(const CSpell* spell, int kind) {
    if (spell != nullptr) PlayTeamComment(spell->GetTeamIndex(), kind);
}

void CActorSoundManager::PlayWizardComment(const CStateWizard* state, int kind) {
    const CActorWizard* wizard = state != nullptr ? state->GetWizard() : nullptr;
    const CActorTeam* team = wizard != nullptr ? wizard->GetTeam() : nullptr;
    if (team == nullptr) return;
    PlayCommentForm(RaceHasFemalePlayers(team->GetRaceId(), 1), kind);
}

void CActorSoundManager::PlayCommentByIndex(int /*ignored*/, int kind) { PlayComment(GetTableEntry(kind)); }

void CActorSoundManager::PlayCommentForRace(int raceId, int kind) { PlayCommentForm(RaceHasFemalePlayers(raceId, 1), kind); }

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

void CActorSoundManager::PlayPostMatchAnalysis() {
    const CManagerMatch* match = SoundMatchManager();
    if (match == nullptr) return;
    const auto speak = [this](const char* name) {
        const std::vector<std::string>& names = GetAnalysisNames();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end())
            PlayComment(GetTableEntry(CActorSoundManagerData::FIRST_ANALYSIS + static_cast<int>(it - names.begin())));
    };
    if (match->GetConcedingSide() != -1) {
        speak("CommentAnalyseGiveUp");
        return;
    }
    const CMatchTeamResult* a = match->GetTeamData(0);
    const CMatchTeamResult* b = match->GetTeamData(1);
    if (a == nullptr || b == nullptr) return;
    // The analysed side, unless the side selection placed only the away side.
    const CMatchTeamResult* p = a;
    const CMatchTeamResult* o = b;
    if (a->m_iSideSelection != 0 && b->m_iSideSelection == 0) std::swap(p, o);

    const auto stat = [](const CMatchTeamResult* side, const char* column) {
        return SoundRowInt(side->m_statistics, DBTABLE_Statistics_Teams, column);
    };
    const auto best = [](const CMatchTeamResult* side) {
        uint32_t value = 0;
        for (const CMatchPlayerResult& player : side->m_players)
            value = std::max(value,
                             static_cast<uint32_t>(SoundRowInt(player.m_player, DBTABLE_Player_Listing, "iValue")));
        return value;
    };
    const CMatchTeam* home = match->GetTeam(0);
    const CMatchTeam* away = match->GetTeam(1);
    const int dopeTests = (away != nullptr ? away->m_uiNbDopedPlayers : 0) + (home != nullptr ? home->m_uiNbDopedPlayers : 0);
    const bool good = SoundRowInt(match->GetMatchCalendar(), DBTABLE_Calendar, "iRating") > 14;
    const bool possession = stat(p, "iPossessionBall") > stat(o, "iPossessionBall");
    const bool power = stat(p, "Inflicted_iTackles") > stat(o, "Inflicted_iTackles");
    const bool field = stat(p, "Occupation_iTheir") > stat(p, "Occupation_iOwn");
    const bool cards = p->m_uiNbSentOff + o->m_uiNbSentOff > 0;
    const bool dope = dopeTests > 0;
    const bool mvp = best(p) > best(o);

    if (p->m_uiScore == o->m_uiScore) speak("CommentAnalyseDrawGame");
    if (good) speak("CommentAnalysePostGoodNote");
    if (a->m_uiScore == b->m_uiScore) {
        speak(possession ? "CommentAnalyseBallPlus" : "CommentAnalyseBallLess");
    } else if (p->m_uiScore > o->m_uiScore) {
        speak(power ? "CommentAnalyseTeamPowerWin" : "CommentAnalyseTeamNoPowerWin");
        speak(possession ? "CommentAnalyseBallDomineWin" : "CommentAnalyseBallNoDomineWin");
        if (mvp) speak("CommentAnalyseMvpVictory");
    } else {
        speak(power ? "CommentAnalyseTeamPowerLoss" : "CommentAnalyseTeamNoPowerLoss");
        speak(possession ? "CommentAnalyseBallDomineLoss" : "CommentAnalyseBallNoDomineLoss");
        if (mvp) speak("CommentAnalyseMvpLoss");
    }
    speak(field ? "CommentAnalyseFieldMore" : "CommentAnalyseFieldLess");
    speak(dope ? "CommentAnalysePostDope" : "CommentAnalysePostNoDope");
    speak(cards ? "CommentAnalyseRefCard" : "CommentAnalyseRefNoCard");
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
    // runs), then the crowd positions (none on level "06").
    if (const Sdk::CDataTree* sets = SoundConfigSets("FilesMatch")) {
        SDK_LOG(log).WriteLine("Match");
        const bool scenario = IsSoundScenarioRunning();
        for (size_t i = 0; i < sets->GetChildCount(); ++i) {
            const Sdk::CDataTree* set = sets->GetChild(i);
            if (set->GetName() == "Tutorial" && !scenario) continue;
            manager->LoadSounds(set, progress);
        }
        SDK_LOG(log).WriteLine("Public");
        const std::string level =
            CGameVariables::GetInstance() != nullptr ? CGameVariables::GetString("Level", "01") : std::string("01");
        if (level == "06") {
            m_pData->publicPositions.clear();
        } else if (m_pData->publicPositions.empty()) {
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
    LoadComments(raceKeys);
    LoadOtherMatchGroups();
    return true;
}

void CActorSoundManager::LoadComments(const std::set<std::string>& raceKeys) {
    Sdk::CLog* log = GetLog();
    SDK_LOG(log).WriteLine("Comments");
    CSoundManager* manager = GetSoundManager();
    const std::vector<std::string>& kinds = GetCommentKindNames();
    const int count = CActorSoundManagerData::COMMENT_KINDS;
    // The last match unloading released these entries already.
    for (int i = 0; i < 2 * count; ++i) DeleteEntry(i);
    for (int k = 0; k < count; ++k) {
        const std::string& name = kinds[k];
        if (manager == nullptr || !IsRaceSoundInMatch(raceKeys, name)) continue;
        if (IsRaceSoundGenderInMatch(0, raceKeys, name)) m_pData->table[k] = manager->CreateTicket("Comment" + name);
        if (IsRaceSoundGenderInMatch(1, raceKeys, name))
            m_pData->table[count + k] = manager->CreateTicket("CommentFemale" + name);
    }
    // One line per form, named after the kind's line in the comment-kind list.
    for (int form = 0; form < 2; ++form) {
        for (int k = 0; k < count; ++k) {
            const bool loaded = m_pData->table[form * count + k] != nullptr;
            Sdk::OpenLogEntry(log, "Sound/Groups/SoundsCommentsEnums", 11 + k)
                .WriteLine(std::string(loaded ? "Loaded! : " : "SKIPPED : ") + (form == 0 ? "Male" : "Female") +
                           kinds[k]);
        }
    }
}

void CActorSoundManager::LoadOtherMatchGroups() {
    SDK_LOG(GetLog()).WriteLine("Match");
    ResetCommentQueue();
    CSoundManager* manager = GetSoundManager();
    if (manager == nullptr) return;
    const std::vector<std::string>& groups = GetMatchGroupNames();
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const int index = CActorSoundManagerData::FIRST_MATCH_GROUP + i;
        if (index == ENTRY_FIRST_WIZARD) {
            // The last match's analysis goes before the wizards come.
            for (int a = CActorSoundManagerData::FIRST_ANALYSIS; a < CActorSoundManagerData::FIRST_TUTORIAL; ++a)
                DeleteEntry(a);
        }
        DeleteEntry(index);
        m_pData->table[index] = manager->CreateTicket(groups[i]);
    }
    if (IsSoundScenarioRunning()) {
        const std::vector<std::string>& lines = GetTutorialLineNames();
        for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
            DeleteEntry(CActorSoundManagerData::FIRST_TUTORIAL + n);
            m_pData->table[CActorSoundManagerData::FIRST_TUTORIAL + n] = manager->CreateTicket(lines[n]);
        }
    }
    for (const std::string& name : GetNamedMatchSoundNames()) RegisterNamedSound(name);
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
    if (CActorGame* gameActor = SoundGameActor()) {
        CStateMsgMatchLoadUpdate step;
        gameActor->HandleMessage(step, false);
    }
    if (CActorSoundManager* actor = GetActor()) {
        actor->PlayCrowdIntro();
        actor->PlayCrowdAmbience();
        actor->StartChant();
    }
}

void CStateSoundManagerMatch::Exit(Sdk::CState* next) {
    if (CActorSoundManager* actor = GetActor()) {
        actor->StopIndex(CActorSoundManager::ENTRY_PUBLIC_AMBIENCE, false);
        actor->StopCrowdIntro(false);
        actor->StopChant(false);
    }
    CStateSoundManager::Exit(next);
}

namespace {

// The match runs the real-time flow.
bool IsSoundMatchRealTime() {
    const CActorGame* gameActor = SoundGameActor();
    return gameActor != nullptr && gameActor->GetMatchActor() != nullptr && gameActor->GetMatchActor()->IsRealTime();
}

// The coach's (or the pre-match event's) reaction to a match message; the
// first matching line only.
void PlayCoachReaction(CActorSoundManager& actor, const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgMatchTTGameplayEndTurn>(&msg)) {
        actor.PlayCoachEndTurn();
    } else if (Sdk::IsKindOf<CStateMsgMatchGameplayHalftime>(&msg)) {
        actor.PlayCoachHalftime();
    } else if (Sdk::IsKindOf<CStateMsgMatchGameplayKickOff>(&msg)) {
        actor.PlayCoachKickOff();
    } else if (Sdk::IsKindOf<CStateMsgMatchPrematureEndOfMatch>(&msg)) {
        actor.PlayCoachHalftime();
    } else if (Sdk::IsKindOf<CStateMsgMatchTurnOver>(&msg)) {
        actor.PlayCoachTurnover();
    } else if (Sdk::IsKindOf<CStateMsgMatchReroll>(&msg)) {
        if (!IsSoundMatchRealTime()) actor.PlayCoachReroll();
    } else if (Sdk::IsKindOf<CStateMsgMatchDice>(&msg)) {
        if (!IsSoundMatchRealTime()) actor.PlayCoachDice();
    } else if (const auto* event = Sdk::DynamicCast<CStateMsgMatchEngagementEvent>(&msg)) {
        switch (event->GetValue(0)) {
        case 2: actor.PlayPreMatchGetTheRef(); break;
        case 3: actor.PlayPreMatchRiot(); break;
        case 4: actor.PlayPreMatchPerfectDefence(); break;
        case 5: actor.PlayPreMatchHighKick(); break;
        case 6:
        case 7:
        case 8: actor.PlayCoachDice(); break;
        case 9: actor.PlayPreMatchQuickSnap(); break;
        case 10: actor.PlayPreMatchBlitz(); break;
        case 11: actor.PlayPreMatchThrowARock(); break;
        case 12: actor.PlayPreMatchPitchInvasion(); break;
        default: break;
        }
    } else if (Sdk::IsKindOf<CStateMsgMatchHalflingMasterChef>(&msg)) {
        if (!IsSoundMatchRealTime()) actor.PlayCoachDice();
    }
}

} // namespace

bool CStateSoundManagerMatch::OnMessage(const Sdk::CStateMsg& msg) {
    CActorSoundManager* actor = GetActor();
    if (actor == nullptr) return false;
    bool handled = false;
    if (Sdk::IsKindOf<CStateMsgMatch>(&msg)) {
        if (Sdk::IsKindOf<CStateMsgMatchMissPass>(&msg)) actor->PlayCrowdMissPass();
        if (Sdk::IsKindOf<CStateMsgMatchEngagementLaunchTheBall>(&msg) ||
            Sdk::IsKindOf<CStateMsgMatchTTGameplayEndTurn>(&msg) || Sdk::IsKindOf<CStateMsgMatchGameplayHalftime>(&msg) ||
            Sdk::IsKindOf<CStateMsgMatchPrematureEndOfMatch>(&msg) || Sdk::IsKindOf<CStateMsgMatchTurnOver>(&msg))
            actor->PlayCrowdEvent();
        if (Sdk::IsKindOf<CStateMsgMatchGameplayTouchdown>(&msg)) {
            actor->PlayTouchdown();
            actor->PlayCrowdTouchdown();
        }
        PlayCoachReaction(*actor, msg);
    }
    if (Sdk::IsKindOf<CStateMsgCharacter>(&msg)) {
        const auto* heal = Sdk::DynamicCast<CStateMsgCharacterHeal>(&msg);
        if (heal != nullptr || Sdk::IsKindOf<CStateMsgCharacterOutOfField>(&msg)) actor->PlayCrowdEvent();
        if (heal != nullptr) {
            if (heal->GetValue(0) != 2) actor->PlayCoachApothecary();
        } else if (Sdk::IsKindOf<CStateMsgCharacterUseBribery>(&msg)) {
            actor->PlayCoachBribe();
        }
    } else if (Sdk::IsKindOf<CStateMsgSoundPause>(&msg)) {
        actor->PauseMatchSounds();
        handled = true;
    } else if (Sdk::IsKindOf<CStateMsgSoundResume>(&msg)) {
        actor->ResumeMatchSounds();
        handled = true;
    }
    return handled;
}

Sdk::CState* CreateStateSoundManagerMenus() { return new CStateSoundManagerMenus(); }
Sdk::CState* CreateStateSoundManagerMatch() { return new CStateSoundManagerMatch(); }

} // namespace KR
