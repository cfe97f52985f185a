// Rule computations of the later actions (blocks, passes) that the
// character offers; each answers its neutral value until its action lands.

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

bool CActorCharacter::IsMarkedByOpponent(const CActorCharacter* /*except*/) const { return false; }
int CActorCharacter::CountAssists(const CCell* /*cell*/) const { return 0; }

} // namespace KR
