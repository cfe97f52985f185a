#include "game/Game/Scenario/CharacterReference.h"

#include "Sdk/Common/Output.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Team/ActorTeam.h"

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
