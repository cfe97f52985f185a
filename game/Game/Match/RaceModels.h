#pragma once
// Race models: the 23 races with the names under which their models and other
// per-race assets are filed, the folder and animation file of a character
// model, and the counts of a model's numbered skins and variant nodes.
//
// Model folders lie below the skin folder ("3d/Skin"):
// - kind 0 (team position): Team/<race>/<type>
// - kind 1 (big guy): BigGuy/<type>
// - kind 2 (star player): AllStar/<type>
// - any other kind: <race>/<type>
// The model file is the folder's <type>.kfm; skins are
// Textures/Set_00/<folder name>_NN_D.dds, NN = 01 .. 09.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game/Match/RulesRow.h"

namespace KR {

constexpr int32_t RACE_COUNT = 23;

enum EModelKind : int {
    MODEL_KIND_TEAM = 0,
    MODEL_KIND_BIG_GUY = 1,
    MODEL_KIND_STAR = 2,
};

// Column positions read from rows.
constexpr size_t DB_COLUMN_DATA_CONSTANT = 1; // "DATA_CONSTANT" of "Races" and "Player_Types"
constexpr size_t DB_COLUMN_ID_RACES = 2;      // "idRaces" of a team's row

// The race model name of a race id 1..23 ("Human" ... "Gorvath"), or null.
const char* GetRaceTableName(int32_t raceId);
// The race id of a race model name (exact), or 0.
int32_t GetRaceIdFromName(const std::string& name);

// The race model name of a race id for a side (0 local/home, else
// visitor/away), through the race table, the side's override variable
// ("TeamLocal3DRace" / "TeamVisitor3DRace", an empty value clearing the
// name), the race of the side's match team, the championship database (names
// of the table only) and the main database. False, with the name left empty
// and a log line naming the race, when none gives a name.
bool GetRaceModelName(int32_t raceId, int side, std::string& name);
// The same for the race id in the "idRaces" column of a row.
bool GetRaceModelNameFromRow(const CRulesRow& row, int side, std::string& name);

// The model folder and file of a model kind, race and type (each output
// optional). Nothing at all when both path outputs are absent. An Orc team's
// Goblin takes the Goblin race's Gob model. The folder is resolved in the user
// file system first, in the data file system when it does not exist there.
void BuildCharacterModelPaths(int kind, const std::string& race, const std::string& type, std::string* folder,
                              std::string* modelFile, std::string* raceOut, std::string* typeOut);

// The number of consecutive numbered skins of a model folder, 0 to 9.
int CountSkinTextures(const std::string& folder);
// The number of consecutive variant nodes <base>_01, <base>_02 ... of a
// loaded model; the nodes are appended in number order when a list is given.
int CountNumberedNodes(const void* model, const std::string& baseName, std::vector<const void*>* nodes);

} // namespace KR
