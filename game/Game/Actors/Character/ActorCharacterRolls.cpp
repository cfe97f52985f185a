// The rule computations the dice throws ask of the character.

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

float CActorCharacter::GetAgilityTarget() const { return 100.0f - m_data.GetTotalAG() + 16.667f; }
bool CActorCharacter::IsMarkedByOpponent(const CActorCharacter* /*except*/) const { return false; }
int CActorCharacter::CountAssists(const CCell* /*cell*/) const { return 0; }

} // namespace KR
