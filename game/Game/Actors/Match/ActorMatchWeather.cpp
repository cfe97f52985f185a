// The weather on the pitch: the roll, the in-game log line, the ambience
// preset and the weather sounds.

#include <string>

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchToss.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Weather.h"

namespace KR {

namespace {

constexpr int32_t kWeatherLogText = 1658;
constexpr int32_t kWeatherLogKind = 6;
constexpr float kWeatherTransition = 20.0f;

// The sound actor's weather entries run Blizzard, Nice, PouringRain,
// SwelteringHeat, VerySunny; the kinds run in the rules' order.
int WeatherSoundIndex(int32_t kind) {
    static constexpr int kByKind[WEATHER_COUNT] = {3, 4, 1, 2, 0};
    return kind >= 0 && kind < WEATHER_COUNT ? kByKind[kind] : -1;
}

CActorSoundManager* WeatherSoundActor() {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetSoundActor() : nullptr;
}

std::string WeatherText(int32_t id) {
    std::string text;
    GetMatchRulesHost().GetText(id, text);
    return text;
}

} // namespace

int32_t CActorMatch::GetWeatherKindOfSum(int32_t sum) {
    if (sum <= 2) return WEATHER_SWELTERING_HEAT;
    if (sum == 3) return WEATHER_VERY_SUNNY;
    if (sum <= 10) return WEATHER_NICE;
    if (sum == 11) return WEATHER_POURING_RAIN;
    return WEATHER_BLIZZARD;
}

int32_t CActorMatch::GetWeatherLabelText(int32_t kind) {
    return kind >= 0 && kind < WEATHER_COUNT ? 102780 + kind : 0;
}

int32_t CActorMatch::GetWeatherAnnouncementCue(int32_t kind, int32_t current) {
    switch (kind) {
    case WEATHER_SWELTERING_HEAT: return 95;
    case WEATHER_VERY_SUNNY: return 96;
    case WEATHER_NICE: return current == WEATHER_NONE ? 93 : -1;
    case WEATHER_POURING_RAIN: return 94;
    case WEATHER_BLIZZARD: return 92;
    default: return -1;
    }
}

void CActorMatch::ChangeWeather(int32_t kind, uint8_t die1, uint8_t die2) {
    // The command's byte 255 is -1 read as a signed byte: a roll.
    if (kind >= 128 && kind <= 255) kind = static_cast<int8_t>(static_cast<uint8_t>(kind));
    if (kind == WEATHER_NONE) {
        if (m_pRandom == nullptr) {
            SDK_LOG(GetLog()).WriteLine("ChangeWeather: no match generator, no weather roll");
            return;
        }
        die1 = static_cast<uint8_t>(m_pRandom->NextInt() % 6 + 1);
        die2 = static_cast<uint8_t>(m_pRandom->NextInt() % 6 + 1);
        kind = GetWeatherKindOfSum(die1 + die2);
    } else if (kind < 0 || kind >= WEATHER_COUNT) {
        SDK_LOG(GetLog()).Printf("ChangeWeather: unknown weather kind %d dropped", static_cast<int>(kind));
        return;
    }
    const int32_t sum = die1 + die2;
    const CTextArgs args = {{"DICE1", std::to_string(die1)},
                            {"DICE2", std::to_string(die2)},
                            {"RESULT", std::to_string(sum)},
                            {"WEATHER", WeatherText(GetWeatherLabelText(kind))}};
    GetMatchRulesHost().AddLogEntry(kWeatherLogKind, kWeatherLogText, args);

    if (kind == WEATHER_NICE) {
        if (IsRulesVersionAbove(2, 0, 1, 0) && IsInState(CStateMatchWeather::GetClassDesc())) {
            SetWeather(WEATHER_NICE, kWeatherTransition);
            return;
        }
        if (CActorBall* ball = GetBall(false)) ball->SetExtraBounces(1);
    }
    SetWeather(kind, kWeatherTransition);
}

void CActorMatch::SetWeather(int32_t kind, float transition) {
    if (kind == m_iWeatherKind) return;
    CActorSoundManager* sound = WeatherSoundActor();
    if (sound != nullptr && m_iWeatherKind != WEATHER_NONE) sound->StopWeather(WeatherSoundIndex(m_iWeatherKind), false);
    const int32_t cue = GetWeatherAnnouncementCue(kind, m_iWeatherKind);
    if (sound != nullptr && cue >= 0) sound->PlayCommentByIndex(0, cue);
    m_iWeatherKind = kind;
    // The rules read the weather through the match's weather value.
    SetWeather(kind);
    ApplySceneAmbience(GetWeatherName(kind), transition);
    if (sound != nullptr) sound->PlayWeather(WeatherSoundIndex(kind));
}

void CActorMatch::ReapplyWeatherEffect(float transition) {
    if (m_iWeatherKind == WEATHER_NONE) return;
    ApplySceneAmbience(GetWeatherName(m_iWeatherKind), transition);
}

void CActorMatch::ApplySceneAmbience(const std::string& preset, float transition) {
    if (preset.empty()) return;
    ApplyWeatherPreset(preset, transition);
}

bool CActorMatch::OnWeatherMessage(const Sdk::CStateMsg& msg) {
    const auto* weather = Sdk::DynamicCast<CStateMsgMatchWeather>(&msg);
    if (weather == nullptr) return false;
    // The command carries bytes: 255 is -1 (roll), the dice are unsigned.
    const auto kind = static_cast<int32_t>(static_cast<int8_t>(static_cast<uint8_t>(weather->GetValue(0))));
    ChangeWeather(kind, static_cast<uint8_t>(weather->GetValue(1)), static_cast<uint8_t>(weather->GetValue(2)));
    return false;
}

} // namespace KR
