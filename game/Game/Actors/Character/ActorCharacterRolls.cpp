// The rule computations the dice throws ask of the character.

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

int CActorCharacter::DodgeTest(float value, float required) const { return value >= required ? 0 : 1; }
float CActorCharacter::GetDodgeRequiredValue() const { return GetAgilityTarget(); }
float CActorCharacter::GetDodgeModifiers(const CCell* /*destination*/, std::string* /*texts*/) const { return 0.0f; }
float CActorCharacter::GetAgilityTarget() const { return 100.0f - m_data.GetTotalAG() + 16.667f; }
int CActorCharacter::EvaluateArmour(float /*value*/) const { return 0; }
int CActorCharacter::EvaluateInjury(float /*value*/, bool /*allowSkills*/) const { return 0; }
int CActorCharacter::GetCasualtyIndex(float /*value*/) const { return 0; }
float CActorCharacter::GetLeapTarget() const { return GetAgilityTarget(); }
float CActorCharacter::GetLeapModifiers(std::string* /*text*/) const { return 0.0f; }
int CActorCharacter::TestLeap(float value) const { return value >= GetLeapTarget() ? 0 : 1; }
float CActorCharacter::GetLandTarget() const { return GetAgilityTarget(); }
float CActorCharacter::GetLandModifiers(std::string* /*text*/) const { return 0.0f; }
int CActorCharacter::TestLand(float value) const { return value >= GetLandTarget() ? 0 : 1; }
float CActorCharacter::GetJumpUpTarget() const { return GetAgilityTarget(); }
float CActorCharacter::GetJumpUpModifiers(std::string* /*text*/) const { return 0.0f; }
int CActorCharacter::TestJumpUp(float value) const { return value >= GetJumpUpTarget() ? 0 : 1; }
void CActorCharacter::KnockDown(CActorCharacter* /*cause*/, int /*armourResult*/, int /*injuryResult*/, bool /*turnover*/) {}
void CActorCharacter::AddInflictedTackle() {}
void CActorCharacter::AddSustainedTackle() {}
bool CActorCharacter::SpendTeamReroll() { return false; }
bool CActorCharacter::SpendTeamRerollTT() { return false; }
bool CActorCharacter::SpendReRollMark() { return false; }
void CActorCharacter::DropHeldObject() {}
bool CActorCharacter::IsMarkedByOpponent(const CActorCharacter* /*except*/) const { return false; }
int CActorCharacter::CountAssists(const CCell* /*cell*/) const { return 0; }

} // namespace KR
