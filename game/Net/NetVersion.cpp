#include "game/Net/NetVersion.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

Sdk::CVersion SelectVersion(const Sdk::CVersion& v, const Sdk::CVersion& w) {
    constexpr Sdk::CVersion kThreshold(1, 9, 0, 0);
    if (v >= kThreshold) return v;
    if (w >= kThreshold) return w;
    return v;
}

void EnterWaitAction(CActorCharacter* character) {
    if (character == nullptr) return;
    character->PushState(new CStateCharacterWaitAction());
}

} // namespace KR
