#pragma once
// Version selection around 1.9.0.0 and the entry of a character into its
// wait-for-action state, used by the rule code and the command executors.

#include "Sdk/Common/Version.h"

namespace KR {

class CActorCharacter;

// v when v is at least 1.9.0.0; else w when w is; else v.
Sdk::CVersion SelectVersion(const Sdk::CVersion& v, const Sdk::CVersion& w);

// Pushes a new KR::CStateCharacterWaitAction onto the character's machine
// (both match flows). Nothing for a null character.
void EnterWaitAction(CActorCharacter* character);

} // namespace KR
