#pragma once
// What the conditions and actions share to reach the match: the game actor,
// the match actor, the team list, and the character reference ("Team":
// index in the game actor's team list, 0 home, 1 away, -1 none;
// "Character": number in the team's roster, 255 any character in
// conditions).

#include <cstdint>
#include <functional>
#include <string>

namespace KR {
class CActorCharacter;
class CActorGame;
class CActorMatch;
class CActorPlayerTeamHuman;
class CActorTeam;
} // namespace KR

namespace KR::Scenario {

// The game actor the scenarios run in (null when there is none).
CActorGame* GetScenarioGameActor();
// Its match actor (null outside a match).
CActorMatch* GetScenarioMatchActor();
// The team at that index of the team list; null for -1 or an empty entry.
CActorTeam* GetScenarioTeam(int32_t team);
// The character of that number in that team, or null.
CActorCharacter* GetScenarioCharacter(int32_t team, int32_t number);

// The human player team of the match: team 0, then team 1, the first that
// exists, has player kind 0 (human) and a human controller; null. With
// activeFirst, the active team of a turn-based match is tried before them.
CActorPlayerTeamHuman* FindHumanPlayerTeam(bool activeFirst = false);
// Runs a scripted selection with the hook "DisableManualSelection" lifted in
// every scenario that holds it on, and puts it back afterwards, so the
// script's selection passes while the player's own stays blocked.
void RunUnderSelectionGuard(const std::function<void()>& selection);

// Corrects a reference before it is used: a team index (not -1) whose entry
// is empty becomes 0; a character number (not 255) that the team does not
// have becomes the team's last character (255 without characters). True
// when something was changed.
bool ValidateCharacterReference(int32_t* team, uint8_t* character);

// A "Team" parameter names -1, 0 or 1; any other value logs
// "<task> : Team <n> is not a match team (-1, 0 or 1) !" and is refused.
bool CheckTeamParam(int32_t team, const std::string& task);
// An action's "Character" read as 128..255 (negative): logs
// "<task> : Character <n> is read as 0 !" and gives 0.
uint8_t ClampActionCharacter(int8_t character, const std::string& task);

} // namespace KR::Scenario
