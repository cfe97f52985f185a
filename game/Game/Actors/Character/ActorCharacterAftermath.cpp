// Injuries, the crowd, healing and the questions' tests of the character.

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

void CActorCharacter::ApplyCasualty(int /*casualtyIndex*/) {}
void CActorCharacter::ApplyCrowdInjury(float /*value*/) {}
void CActorCharacter::CommitPendingInjury() { m_pendingInjury = SPendingInjury(); }
void CActorCharacter::PlaceAtZoneSpot() {}
bool CActorCharacter::IsAtMoveOutPoint() const { return false; }
bool CActorCharacter::CanGazeNow() const { return false; }
bool CActorCharacter::CanUseSkill80Now() const { return false; }
void CActorCharacter::CollectGazeTargets(std::vector<CActorCharacter*>& out) const { out.clear(); }
void CActorCharacter::GetCommandCells(std::vector<CCell*>& out) const { out.clear(); }
void CActorCharacter::PlayInjuryCue(int /*injuryResult*/) {}

} // namespace KR
