#pragma once
// Whether an effect can occur in the loaded match: a wizard's spell belongs
// to one race, a skill's effect shows only when a player has that skill. The
// effects manager gives an effect that cannot occur no preallocated
// instances.

#include <string>

namespace KR {

struct CMatchTeam;

// True when the effect can occur with the two teams of the loaded match, or
// when no match with two teams is loaded (no game, no managers, a side
// missing). Names are compared with their case.
bool IsEffectNeeded(const std::string& effectName);
// The same test against two given teams; either null: true.
bool IsEffectNeededForTeams(const std::string& effectName, const CMatchTeam* home, const CMatchTeam* away);

// The race named in a wizard effect's name (the longest race name contained
// in it, the first listed between equal lengths): its race id, 0 for none.
int32_t GetWizardEffectRace(const std::string& effectName);
// The skill named at the end of a skill effect's name (the first of the
// list it ends with): its skill id, 0 for none.
int32_t GetSkillEffectSkill(const std::string& effectName);

} // namespace KR
