#include "game/Game/Actors/Character/ActorCharacterSelection.h"

#include <algorithm>

#include "Sdk/App/ActorStore.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCharacterSelection, "CActorCharacterSelection")

CActorCharacter* CActorCharacterSelection::Resolve(const Sdk::ID& id) {
    if (!id.IsValid()) return nullptr;
    const CActorGame* game = CActorGame::GetCurrent();
    const Sdk::CActorStore* store = game != nullptr ? game->GetStore() : nullptr;
    Sdk::CActor* actor = store != nullptr ? store->FindActor(id) : nullptr;
    return dynamic_cast<CActorCharacter*>(actor);
}

bool CActorCharacterSelection::Add(const Sdk::ID& id) {
    if (Resolve(id) == nullptr) return false;
    if (std::find(begin(), end(), id) != end()) return false;
    push_back(id);
    return true;
}

bool CActorCharacterSelection::AddCharacter(const CActorCharacter* character) {
    return character != nullptr && Add(character->GetID());
}

void CActorCharacterSelection::RemoveTeam(int teamIndex) {
    erase(std::remove_if(begin(), end(),
                         [teamIndex](const Sdk::ID& id) {
                             const CActorCharacter* character = Resolve(id);
                             if (character == nullptr) return true;
                             const int index = character->GetTeam() != nullptr ? character->GetTeam()->GetIndex() : -1;
                             return index == teamIndex;
                         }),
          end());
}

std::vector<CActorCharacter*> CActorCharacterSelection::GetCharacters() const {
    std::vector<CActorCharacter*> out;
    for (const Sdk::ID& id : *this)
        if (CActorCharacter* character = Resolve(id)) out.push_back(character);
    return out;
}

CActorCharacter* CActorCharacterSelection::GetFirst() const { return empty() ? nullptr : Resolve(front()); }

bool CActorCharacterSelection::Contains(const CActorCharacter* character) const {
    if (character == nullptr || !character->GetID().IsValid()) return false;
    return std::find(begin(), end(), character->GetID()) != end() && Resolve(character->GetID()) == character;
}

} // namespace KR
