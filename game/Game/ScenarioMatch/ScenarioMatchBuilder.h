#pragma once
// KR::ScenarioMatch::CBuilder: reads scenario-match files, and the file
// look-up of the match load.
//
// A scenario-match file's root holds "Hooks" (children named after hooks,
// any case, holding integers) and "Sequence" (the sequence grammar); other
// root keys log "Unknow ScenarioMatch root key : <key>" and are skipped.
//
// Match load: a sorted set of keys ("Teams_%02d_%02d" both ways,
// "Races_%s_%s" both ways, "Level_%s", "Campaign_...", "Rule_...",
// "Default"); per key the first existing file among "Storyline/<key>.xml"
// (desktop only) and "Scenario/<key>.xml", the user root before the data
// root; each file found is loaded and added to the game actor's list.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/Game/Scenario/Builder.h"

namespace Sdk {
class CFileSystem;
}

namespace KR {

class CActorGame;
class CScenarioMatch;

namespace ScenarioMatch {

class CBuilder : public Scenario::CBuilder {
public:
    // The scenario match of a file, or null ("Could not load ScenarioMatch
    // file : <path> !"). The path is used unchanged, in that file root
    // (null: the game's data root).
    std::unique_ptr<CScenarioMatch> LoadScenarioMatchFile(const std::string& path,
                                                          const Sdk::CFileSystem* fileSystem = nullptr);
    // A scenario match over the pending items (the root sequence of that
    // kind with that end condition), with the collected hook presets.
    std::unique_ptr<CScenarioMatch> CreateScenarioMatch(int kind,
                                                        std::unique_ptr<Scenario::CSequenceCondition> condition);
};

// What the key set is made of. Absent parts add no key.
struct SMatchKeySource {
    bool bHasTeams = false;        // the match manager holds both team records
    int32_t aTeamIds[2] = {0, 0};  // database "ID" of home and away
    std::string aRaceNames[2];     // race model names of home and away
    std::string strLevel;          // the game variable "Level"; empty: "01"
    bool bHasCampaign = false;     // a saved game is open and the campaign is known
    std::string strCampaign;       // campaign "ID" (desktop) or its "strChampionshipRule"
    int32_t iRuleType = 0;         // the competition's "idRule_Types" (0: none)
};

// The sorted key set of a match.
std::set<std::string> BuildScenarioMatchKeys(const SMatchKeySource& source);

// The first existing file of a key: "Storyline/" (desktop only), then
// "Scenario/", each in the user root before the data root (either root may
// be null). False when none exists.
bool FindScenarioMatchFile(const std::string& key, bool desktop, const Sdk::CFileSystem* userRoot,
                           const Sdk::CFileSystem* dataRoot, std::string& path,
                           const Sdk::CFileSystem*& fileSystem);

// The "Load scenario" step of the match load: every key's file found is
// loaded and appended to the game actor's list. The number added.
size_t LoadScenarioMatches(CActorGame& game, const SMatchKeySource& source, bool desktop,
                           const Sdk::CFileSystem* userRoot, const Sdk::CFileSystem* dataRoot);

} // namespace ScenarioMatch
} // namespace KR
