#include "game/Game/Actors/Match/StateMatchScenes.h"

#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMatchToss.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Match/Weather.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchIntroScene, "CStateMatchIntroScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPomPomScene, "CStateMatchPomPomScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownScene, "CStateMatchTouchdownScene", &KR::CStateMatch::GetClassDesc())

namespace {

constexpr int32_t kSceneRollLogKind = 2;
constexpr int32_t kSceneRollLogText = 49;
constexpr int32_t kSceneTextRecoveryAction = 1075;
constexpr int32_t kSceneTextHeatAction = 102780;
constexpr int32_t kSceneTextSuccess = 102239;
constexpr int32_t kSceneTextFailure = 102240;
constexpr int32_t kSceneTextCheerleaderBonus = 1720;
// Skills whose drive state the reset clears: BoneHead, ReallyStupid,
// WildAnimal, RezavLust, Animosity.
constexpr int32_t kSceneDriveSkills[] = {31, 51, 67, 84, 86};
constexpr int32_t kSceneSkillSecretWeapon = 54;

CActorTeam* SceneTeam(int index) {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && (index == 0 || index == 1) ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

std::string SceneText(int32_t id) {
    std::string text;
    GetMatchRulesHost().GetText(id, text);
    return text;
}

std::string SceneFormattedText(int32_t id, const CTextArgs& args) {
    std::string text;
    GetMatchRulesHost().GetFormattedText(id, args, text);
    return text;
}

CActorSoundManager* SceneSoundActor() {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetSoundActor() : nullptr;
}

// The team's characters filed in a zone, in roster order (the order of
// the rolls on every machine).
std::vector<CActorCharacter*> SceneCharactersInZone(const CActorTeam& team, int32_t zone) {
    std::vector<CActorCharacter*> characters;
    for (CActorCharacter* character : team.GetCharacters())
        if (character != nullptr && character->GetZone() == zone) characters.push_back(character);
    return characters;
}

std::string SceneShirtNumber(const CActorCharacter& character) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", static_cast<int>(character.GetShirtNumber()));
    return text;
}

} // namespace

// ---------------------------------------------------------------- scene clock

float CMatchSceneClock::StepSeconds(int32_t dt) {
    const CGame* game = CGame::GetInstance();
    float ms = static_cast<float>(dt > 0 ? dt : 0);
    if (game != nullptr) {
        if (game->GetFrameDurationMs() != 0) ms = static_cast<float>(game->GetFrameDurationMs());
        for (int32_t factor = 0; factor <= 4; ++factor) ms *= game->GetFloatParam(factor);
    }
    const auto whole = static_cast<int64_t>(ms);
    return static_cast<float>(whole) / 1000.0f;
}

bool CMatchSceneClock::IsSkipSpeed() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->GetFloatParam(0) > 2.0f;
}

void CMatchSceneClock::SetPause(bool paused) {
    if (CGame* game = CGame::GetInstance()) game->SetFloatParamFlag(paused, 1);
}

void CMatchSceneClock::SetGuiSceneMode(bool on) { SendToGuiActor(CStateMsgGuiSwitchSceneMode(on ? 1 : 0)); }

int32_t CMatchSceneClock::StopRecording() {
    CRenderer* renderer = CRenderer::GetCurrent();
    if (renderer == nullptr || renderer->GetInstantReplayManager() == nullptr) return -1;
    return renderer->EnableInstantReplayRecording(false) ? 1 : 0;
}

void CMatchSceneClock::RestoreRecording(int32_t& saved) {
    if (saved < 0) return;
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->EnableInstantReplayRecording(saved != 0);
    saved = -1;
}

void CMatchSceneClock::Start(void* camera, float duration) {
    m_fElapsed = 0.0f;
    m_fCameraClock = 0.0f;
    m_bSkippable = true;
    m_pCamera = camera;
    m_fDuration = duration;
}

bool CMatchSceneClock::Advance(int32_t dt) {
    if (!IsRunning()) return false;
    const float step = StepSeconds(dt);
    m_fSceneTimeBase += step;
    m_fElapsed += step;
    m_fCameraClock += step;
    if (m_fDuration - kFadeTime <= m_fElapsed && m_bSkippable) m_bSkippable = false;
    return true;
}

void CMatchSceneClock::Skip() {
    if (!m_bSkippable) return;
    m_fElapsed = m_fDuration - kFadeTime;
}

// ---------------------------------------------------------------- intro

std::string CStateMatchIntroScene::IntroCameraName(int n) { return "Camera_Intro_0" + std::to_string(n); }

int32_t CStateMatchIntroScene::ChooseIntroCamera(int32_t count, int32_t randomIndex, int32_t introCam) {
    if (count <= 0) return -1;
    if (introCam >= 0 && introCam < count) return introCam;
    const int32_t index = randomIndex % count;
    return index < 0 ? index + count : index;
}

void CStateMatchIntroScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    m_iSavedRecording = CMatchSceneClock::StopRecording();
    if (match != nullptr) match->SetGiveUpAllowed(true);
    if (CActorSoundManager* sound = SceneSoundActor()) sound->HandleMessage(CStateMsgSoundChangeMusic("MusicChampionsLane"), false);
    m_clock.Start(nullptr, 0.0f);
    m_bEnded = false;

    std::vector<void*> cameras;
    for (int n = 1; match != nullptr && n <= kMaxIntroCameras; ++n) {
        void* camera = match->FindSceneCamera(IntroCameraName(n));
        if (camera == nullptr) break;
        cameras.push_back(camera);
    }
    if (!cameras.empty()) {
        Sdk::CRandom general(CThrowableObject::GetGeneralRandom(), false);
        const auto count = static_cast<int32_t>(cameras.size());
        const int32_t drawn = general.NextInt() % count;
        const int32_t index = ChooseIntroCamera(count, drawn, CGameVariables::GetInt("IntroCam", drawn));
        m_clock.Start(cameras[static_cast<size_t>(index)], kDefaultDuration);
    }
    CMatchSceneClock::SetPause(true);
    CMatchSceneClock::SetGuiSceneMode(true);
    SDK_LOG(GetLog()).WriteLine("IntroScenes pushes CStateMatchTossCreateResults");
    if (match != nullptr) match->PostChangeState<CStateMatchTossCreateResults>();
}

bool CStateMatchIntroScene::Update(int32_t dt) {
    CStateMatch::Update(dt);
    if (!m_clock.Advance(dt)) {
        CMatchSceneClock::SetPause(false);
        if (!m_bEnded) {
            m_bEnded = true;
            SDK_LOG(GetLog()).WriteLine("IntroScenes ends the pause");
        }
    }
    if (CMatchSceneClock::IsSkipSpeed()) m_clock.Skip();
    return true;
}

bool CStateMatchIntroScene::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    m_clock.Skip();
    return true;
}

void CStateMatchIntroScene::Exit(Sdk::CState* next) {
    CMatchSceneClock::RestoreRecording(m_iSavedRecording);
    if (CActorSoundManager* sound = SceneSoundActor()) {
        sound->PlayTeamComment(0, 61);
        sound->PlayTeamComment(0, 15);
        const CActorTeam* home = SceneTeam(0);
        const CActorTeam* away = SceneTeam(1);
        if (home != nullptr && away != nullptr) {
            if (home->GetRaceId() != away->GetRaceId()) {
                const int32_t homeValue = home->GetAverageCharacterValue();
                const int32_t awayValue = away->GetAverageCharacterValue();
                if (homeValue < awayValue) sound->PlayTeamComment(1, 58);
                else if (homeValue > awayValue) sound->PlayTeamComment(0, 58);
                else sound->PlayTeamComment(0, 60);
            } else {
                sound->PlayTeamComment(0, 59);
            }
        }
        sound->HandleMessage(CStateMsgSoundStopMusic(), false);
    }
    CMatchSceneClock::SetPause(false);
    CMatchSceneClock::SetGuiSceneMode(false);
    CStateMatch::Exit(next);
}

// ---------------------------------------------------------------- cheerleaders

void CStateMatchPomPomScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_bFromHalfTime = Sdk::IsKindOf<CStateMatchHalfend>(previous);
    CMatchSceneClock::SetPause(true);
    if (CActorMatch* match = GetMatchActor()) match->PostChangeState<CStateMatchTouchdownScene>();
    m_iSavedRecording = CMatchSceneClock::StopRecording();
    if (!StartCameraScene()) return;
    CMatchSceneClock::SetGuiSceneMode(true);
}

std::string CStateMatchPomPomScene::ChooseCameraName(CActorMatch& match) const {
    if (m_bFromHalfTime) {
        const CActorTeam* home = SceneTeam(0);
        const CActorTeam* away = SceneTeam(1);
        const int homeScore = home != nullptr ? home->GetScore() : 0;
        const int awayScore = away != nullptr ? away->GetScore() : 0;
        if (homeScore == awayScore) {
            const int32_t value = match.GetRandom() != nullptr ? match.GetRandom()->NextInt() : 0;
            return "Camera_Pompom_T" + std::to_string(value % 2 + 1);
        }
        return homeScore > awayScore ? "Camera_Pompom_T2" : "Camera_Pompom_T1";
    }
    const CActorBall* ball = match.GetBall(false);
    const CActorCharacter* carrier = ball != nullptr ? ball->GetCarrier() : nullptr;
    if (carrier == nullptr) return std::string();
    const int team = carrier->GetTeamIndex();
    const CActorTeam* scorer = SceneTeam(team);
    if (scorer == nullptr || scorer->GetCheerleadersActor() == nullptr || scorer->GetCheerleaders() == 0)
        return std::string();
    return team == 1 ? "Camera_Pompom_T1" : "Camera_Pompom_T2";
}

bool CStateMatchPomPomScene::StartCameraScene() {
    m_clock.Start(nullptr, 0.0f);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return false;
    const std::string name = ChooseCameraName(*match);
    if (name.empty()) return false;
    void* camera = match->FindSceneCamera(name);
    if (camera == nullptr) return false;
    m_clock.Start(camera, kDefaultDuration);
    return true;
}

bool CStateMatchPomPomScene::Update(int32_t dt) {
    CStateMatch::Update(dt);
    if (!m_clock.Advance(dt)) CMatchSceneClock::SetPause(false);
    if (CMatchSceneClock::IsSkipSpeed()) m_clock.Skip();
    return true;
}

bool CStateMatchPomPomScene::Step(int32_t dt) {
    CStateMatch::Step(dt);
    if (CActorMatch* match = GetMatchActor()) match->PostChangeToTouchdownScene();
    return true;
}

bool CStateMatchPomPomScene::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    m_clock.Skip();
    return true;
}

void CStateMatchPomPomScene::Exit(Sdk::CState* next) {
    CMatchSceneClock::RestoreRecording(m_iSavedRecording);
    CMatchSceneClock::SetPause(false);
    CMatchSceneClock::SetGuiSceneMode(false);
    CStateMatch::Exit(next);
}

// ---------------------------------------------------------------- dugouts

void CStateMatchPrePlacement::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match != nullptr && IsRulesVersionAbove(2, 0, 1, 0))
        if (CActorBall* ball = match->GetBall(false)) ball->SetThrower(nullptr);
    ResetTeamsForDrive();
    m_iShownTeam = 0;
    StartDugoutScene(0);
    CMatchSceneClock::SetPause(true);
    m_iSavedRecording = CMatchSceneClock::StopRecording();
    CMatchSceneClock::SetGuiSceneMode(true);
    if (match != nullptr && (match->GetModeFlags() & 3u) != 0) match->PostChangeState<CStateMatchPlacementKicker>();
}

bool CStateMatchPrePlacement::StartDugoutScene(int team) {
    m_clock.Start(nullptr, 0.0f);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return false;
    void* camera = match->FindSceneCamera(team == 1 ? "Camera_Dugout_T1" : "Camera_Dugout_T2");
    if (camera == nullptr) return false;
    m_clock.Start(camera, kDefaultDuration);
    return true;
}

bool CStateMatchPrePlacement::Update(int32_t dt) {
    CStateMatch::Update(dt);
    if (m_clock.Advance(dt)) {
        const int shown = m_iShownTeam == 1 ? 1 : 0;
        if (!m_abCheered[shown] && m_clock.m_fElapsed > m_clock.m_fDuration / 3.0f) m_abCheered[shown] = true;
    } else if (m_iShownTeam == 1) {
        CMatchSceneClock::SetPause(false);
    } else {
        m_iShownTeam = 1;
        StartDugoutScene(1);
    }
    if (CMatchSceneClock::IsSkipSpeed()) {
        m_iShownTeam = 1;
        m_clock.Skip();
    }
    return true;
}

bool CStateMatchPrePlacement::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    m_clock.Skip();
    return true;
}

void CStateMatchPrePlacement::Exit(Sdk::CState* next) {
    CMatchSceneClock::RestoreRecording(m_iSavedRecording);
    CMatchSceneClock::SetPause(false);
    CMatchSceneClock::SetGuiSceneMode(false);
    CStateMatch::Exit(next);
}

void CStateMatchPrePlacement::ResetTeamsForDrive() {
    m_recovered[0].clear();
    m_recovered[1].clear();
    CDriveStart::ResetTeamsForDrive(m_recovered);
}

void CStateMatchPrePlacement::RollKnockedOutRecovery(int team) {
    CDriveStart::RollKnockedOutRecovery(team, m_recovered[team == 1 ? 1 : 0]);
}

void CStateMatchPrePlacement::RollSwelteringHeat(const std::vector<CActorCharacter*>& characters) {
    CDriveStart::RollSwelteringHeat(characters);
}

// ---------------------------------------------------------------- drive start

int32_t CDriveStart::GetRecoveryTarget() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const float value =
        match != nullptr ? match->GetTuningRecords().m_actionProbabilities.m_fKOToReserveProbability : 0.0f;
    return ConvertValueRulesVersion(value) + (IsRulesAbove_1_0_1_7() ? 0 : 1);
}

void CDriveStart::ResetTeamsForDrive(std::vector<CActorCharacter*> recovered[2]) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    for (int t = 0; t < 2; ++t) {
        CActorTeam* team = SceneTeam(t);
        if (team == nullptr) continue;
        if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->SetDecisionPending(false);
        team->SetBlitzDeclared(false);
        team->SetBlitzerTT(nullptr, false);
        team->SetBlitzerBlocked(false);
        for (CActorCharacter* character : team->GetCharacters()) {
            if (character == nullptr) continue;
            character->SetOccupiedCell(nullptr);
            if (CSkillsManager* skills = character->GetSkills())
                for (int32_t skill : kSceneDriveSkills) skills->SetSkillUsed(skill, false);
            CCharacterStatus& status = *character->GetStatus();
            if (status.GetStatus() == STATUS_VAMPIRE_DIDNT_FEED) status.SetStatus(STATUS_OK);
        }
        // A player taken out by the heat misses one drive: the next reset
        // brings it back to the reserves.
        const std::vector<CActorCharacter*> collapsed = SceneCharactersInZone(*team, CActorTeam::ZONE_KNOCKED_OUT);
        for (CActorCharacter* character : collapsed) {
            if (character == nullptr || character->GetStatus()->GetStatus() != STATUS_SWELTERING_HEAT) continue;
            character->GetStatus()->SetStatus(STATUS_OK);
            team->RemoveCharacterFromZone(character, CActorTeam::ZONE_RESERVES, true);
        }
        std::vector<CActorCharacter*> heat;
        if (match != nullptr && match->GetWeatherKind() == WEATHER_SWELTERING_HEAT) heat = SceneCharactersInZone(*team, CActorTeam::ZONE_PITCH);
        RollKnockedOutRecovery(t, recovered[t]);
        RollSwelteringHeat(heat);
    }
}

void CDriveStart::RollKnockedOutRecovery(int teamIndex, std::vector<CActorCharacter*>& recovered) {
    CActorTeam* team = SceneTeam(teamIndex);
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (team == nullptr) return;
    const int32_t target = GetRecoveryTarget();
    const bool refereeAway = match != nullptr && match->IsRefereeAway();
    const int cheerleaders = team->GetSponsorCheerleaders();
    const std::vector<CActorCharacter*> knockedOut = SceneCharactersInZone(*team, CActorTeam::ZONE_KNOCKED_OUT);
    for (CActorCharacter* character : knockedOut) {
        if (character == nullptr) continue;
        if (!refereeAway && character->HasTakenPart() && character->CanUseSkill(kSceneSkillSecretWeapon, true)) continue;
        if (IsRulesVersionAbove(2, 0, 0, 3) && character->GetStatus()->GetStatus() == STATUS_SWELTERING_HEAT) continue;
        const SDie die = team->GetDieRange(6);
        const int rolled = RollDie(die);
        int result = rolled + cheerleaders;
        if (result > die.m_uHigh) result = die.m_uHigh;
        const bool back = result >= target;
        std::string detail;
        if (cheerleaders > 0) {
            const std::string bonus = SceneFormattedText(kSceneTextCheerleaderBonus, {{"MODIFIER", std::to_string(cheerleaders)}});
            detail = std::to_string(rolled) + " " + bonus + " = ";
        }
        const CTextArgs args = {{"TEAM", team->GetDisplayName()},
                                {"ACTION", SceneText(kSceneTextRecoveryAction)},
                                {"REQUIREDRESULT", std::to_string(target)},
                                {"DICERESULT", std::to_string(result)},
                                {"CHARA", character->GetName()},
                                {"IDCHARA", SceneShirtNumber(*character)},
                                {"DETAIL", detail},
                                {"SUCCESS", SceneText(back ? kSceneTextSuccess : kSceneTextFailure)}};
        GetMatchRulesHost().AddLogEntryWithResult(kSceneRollLogKind, kSceneRollLogText, args, back ? 1 : 2);
        SendToGameActor(CStateMsgMatchDice());
        if (!back) continue;
        character->GetStatus()->SetStatus(STATUS_OK);
        team->RemoveCharacterFromZone(character, CActorTeam::ZONE_RESERVES, true);
        recovered.push_back(character);
    }
}

void CDriveStart::RollSwelteringHeat(const std::vector<CActorCharacter*>& characters) {
    for (CActorCharacter* character : characters) {
        CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
        if (team == nullptr) continue;
        const int rolled = RollDie(team->GetDieRange(6));
        if (rolled != 1) continue;
        const CTextArgs args = {{"TEAM", team->GetDisplayName()},
                                {"ACTION", SceneText(kSceneTextHeatAction)},
                                {"DETAIL", ""},
                                {"REQUIREDRESULT", "2"},
                                {"DICERESULT", std::to_string(rolled)},
                                {"CHARA", character->GetName()},
                                {"IDCHARA", SceneShirtNumber(*character)},
                                {"SUCCESS", SceneText(kSceneTextFailure)}};
        GetMatchRulesHost().AddLogEntryWithResult(kSceneRollLogKind, kSceneRollLogText, args, 2);
        character->GetStatus()->SetStatus(IsRulesVersionAbove(2, 0, 0, 3) ? STATUS_SWELTERING_HEAT : STATUS_KNOCKED_OUT);
        team->RemoveCharacterFromZone(character, CActorTeam::ZONE_KNOCKED_OUT, true);
    }
}

// ---------------------------------------------------------------- transitions

void CActorMatch::PostChangeToIntroScene() {
    if ((GetModeFlags() & 3u) != 0) PostChangeState<CStateMatchIntroScene>();
}
void CActorMatch::PostChangeToPomPomScene() {
    if ((GetModeFlags() & 3u) != 0) PostChangeState<CStateMatchPomPomScene>();
}
void CActorMatch::PostChangeToTouchdownScene() {
    if ((GetModeFlags() & 3u) != 0) PostChangeState<CStateMatchTouchdownScene>();
}

} // namespace KR
