// The orders the command layer records on the character that no order state
// takes over.

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

bool CActorCharacter::IsWaitingForAction() const { return false; }

} // namespace KR
