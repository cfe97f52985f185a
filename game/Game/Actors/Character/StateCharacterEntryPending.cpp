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

// ---- waiting states
bool CActorCharacter::PushStateWaitDumpOff() { return RefuseMissingState(*this, "CStateCharacterWaitDumpOff"); }

// ---- teleports
bool CActorCharacter::ChangeStateTeleportBeatenUpByCrowd() {
    return RefuseMissingState(*this, "CStateCharacterTeleportBeatenUpByCrowd");
}
bool CActorCharacter::ChangeStateTeleportRegeneration() {
    return RefuseMissingState(*this, "CStateCharacterTeleportRegeneration");
}
bool CActorCharacter::PostChangeStateTeleportLyingOnField(bool) {
    return RefuseMissingState(*this, "CStateCharacterTeleportLyingOnField");
}
bool CActorCharacter::PostChangeStateTeleportOutByReferee(bool) {
    return RefuseMissingState(*this, "CStateCharacterTeleportOutByReferee");
}
bool CActorCharacter::PostChangeStateTeleportVampireDidntFeed(bool) {
    return RefuseMissingState(*this, "CStateCharacterTeleportVampireDidntFeed");
}

} // namespace KR
