#include "game/Game/Scenario/CharacterReference.h"

#include <utility>
#include <vector>

#include "Sdk/Common/Output.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"

namespace KR::Scenario {

CActorGame* GetScenarioGameActor() {
    if (CActorGame* current = CActorGame::GetCurrent()) return current;
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetActorGame() : nullptr;
}

CActorMatch* GetScenarioMatchActor() {
    CActorGame* game = GetScenarioGameActor();
    return game != nullptr ? game->GetMatchActor() : nullptr;
}

CActorTeam* GetScenarioTeam(int32_t team) {
    CActorGame* game = GetScenarioGameActor();
    if (game == nullptr || team < 0) return nullptr;
    return game->GetTeam(static_cast<size_t>(team));
}

CActorCharacter* GetScenarioCharacter(int32_t team, int32_t number) {
    const CActorTeam* entry = GetScenarioTeam(team);
    if (entry == nullptr || number < 0) return nullptr;
    return entry->GetCharacter(static_cast<size_t>(number));
}

namespace {

CActorPlayerTeamHuman* HumanControllerOf(const CActorTeam* team) {
    if (team == nullptr || team->GetPlayerKind() != 0) return nullptr;
    return Sdk::DynamicCast<CActorPlayerTeamHuman>(team->GetPlayerTeam());
}

} // namespace

CActorPlayerTeamHuman* FindHumanPlayerTeam(bool activeFirst) {
    if (activeFirst) {
        const CActorMatch* match = GetScenarioMatchActor();
        if (match != nullptr && !match->IsRealTime()) {
            if (CActorPlayerTeamHuman* human = HumanControllerOf(match->GetActiveTeam())) return human;
        }
    }
    for (int32_t team = 0; team < 2; ++team) {
        if (CActorPlayerTeamHuman* human = HumanControllerOf(GetScenarioTeam(team))) return human;
    }
    return nullptr;
}

void RunUnderSelectionGuard(const std::function<void()>& selection) {
    std::vector<std::pair<CScenario*, int32_t>> lifted;
    if (CActorGame* game = GetScenarioGameActor()) {
        auto lift = [&lifted](CScenario* scenario) {
            if (scenario == nullptr || !scenario->IsHookOn(HOOK_DISABLE_MANUAL_SELECTION)) return;
            lifted.emplace_back(scenario, scenario->GetHook(HOOK_DISABLE_MANUAL_SELECTION));
            scenario->SetHook(HOOK_DISABLE_MANUAL_SELECTION, 0);
        };
        lift(game->GetScenario());
        for (size_t i = 0; i < game->GetScenarioCount(); ++i) lift(game->GetScenarioAt(i));
    }
    selection();
    for (const auto& [scenario, value] : lifted) scenario->SetHook(HOOK_DISABLE_MANUAL_SELECTION, value);
}

bool ValidateCharacterReference(int32_t* team, uint8_t* character) {
    if (team == nullptr) return false;
    bool changed = false;
    const CActorTeam* entry = nullptr;
    if (*team != -1) {
        entry = GetScenarioTeam(*team);
        if (entry == nullptr) {
            *team = 0;
            changed = true;
        }
    }
    if (character != nullptr && entry != nullptr && *character != 255 &&
        entry->GetCharacter(*character) == nullptr) {
        const size_t count = entry->GetCharacters().size();
        *character = count == 0 ? 255 : static_cast<uint8_t>(count - 1);
        changed = true;
    }
    return changed;
}

bool CheckTeamParam(int32_t team, const std::string& task) {
    if (team >= -1 && team <= 1) return true;
    SDK_WARNING(task + " : Team " + std::to_string(team) + " is not a match team (-1, 0 or 1) !");
    return false;
}

uint8_t ClampActionCharacter(int8_t character, const std::string& task) {
    if (character >= 0) return static_cast<uint8_t>(character);
    SDK_WARNING(task + " : Character " + std::to_string(static_cast<uint8_t>(character)) + " is read as 0 !");
    return 0;
}

} // namespace KR::Scenario
