// Entry operations of states whose own code is not in this tree yet (moves,
// the dump-off wait and teleports). Each refuses (false)
// and logs the state it could not enter; the definition goes when the state
// lands with its own entry operations.

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

namespace {

bool RefuseMissingState(CActorCharacter& character, const char* state) {
    SDK_LOG(character.GetLog()).WriteLine(std::string("State not available: ") + state + " in " +
                                          character.GetMachineName());
    return false;
}

} // namespace

// ---- move states
bool CActorCharacter::PushStateMoveTT() { return RefuseMissingState(*this, "CStateCharacterMoveTT"); }
bool CActorCharacter::PushStateMoveRT() { return RefuseMissingState(*this, "CStateCharacterMoveRT"); }
bool CActorCharacter::ChangeStateMoveRT() { return RefuseMissingState(*this, "CStateCharacterMoveRT"); }
bool CActorCharacter::PostChangeStateMoveTT(bool) { return RefuseMissingState(*this, "CStateCharacterMoveTT"); }

} // namespace KR
