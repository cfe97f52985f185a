#pragma once
// Race and voice keys of the sound sets: which race sound lists and character
// sound archives a match loads, which voice groups it drops, and whether a
// race-specific sound name (a comment kind such as "HistoricalChaos") is
// needed in the match.

#include <set>
#include <string>
#include <vector>

namespace KR {

using CSoundKeySet = std::set<std::string>;

// The race key of a race id (1..23), empty for another id.
std::string GetSoundRaceKey(int raceId);
// The voice key of a player type id (position, big guy or star player),
// empty for a type without one. Star players are named race key + "Star" +
// their type id.
std::string GetSoundVoiceKey(int playerTypeId);

// The race key set and the skip key set of a match whose teams (home, away)
// have these races and whose rosters hold these player types.
void CollectMatchSoundKeysFor(const std::vector<int>& teamRaces, const std::vector<int>& playerTypes,
                              CSoundKeySet& raceKeys, CSoundKeySet* skipKeys);
// The same for the current match: the match manager's two match teams
// (their race ids and the player types of their rosters).
void CollectMatchSoundKeys(CSoundKeySet& raceKeys, CSoundKeySet* skipKeys);

// True when a race key ends the name (case ignored, the longest key wins).
bool GetRaceFromSoundName(const std::string& name, int* raceId, std::string* raceKey);
// The name needs no race, or its race is in the match.
bool IsRaceSoundInMatch(const CSoundKeySet& raceKeys, const std::string& name);
// As above, and its race fields players of that form (0 male, 1 female).
bool IsRaceSoundGenderInMatch(int form, const CSoundKeySet& raceKeys, const std::string& name);

// Open (each that exists) and close "Sound/Characters/" + key + ".zip",
// ".rar", ".cat" in the game's data file system.
void OpenCharacterSoundArchives(const std::string& key);
void CloseCharacterSoundArchives(const std::string& key);

} // namespace KR
