#pragma once
// Character types: the program's own enumeration of the 119 types that have
// 3D models (ids 1..134; 35, 76, 85, 112-122 and 128 unused; 0 for a type
// outside the table): the positions of the races (kind 0), their big guys
// (kind 1) and the star players (kind 2).
//
// A "Player_Types" row names its type in its "DATA_CONSTANT" text as
// <kind word>_<race model name>_<type model name>, the kind word being "Team",
// "BigGuy" or "AllStar" ("Team_Human_Lineman", "BigGuy_Orc_Troll"). A star
// player's type name is the star's own name, which comes with the game
// database (RegisterStarPlayerName).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Match/RulesRow.h"

namespace KR {

constexpr int32_t CHARACTER_TYPE_ID_MAX = 134;
constexpr int32_t CHARACTER_TYPE_COUNT = 119;

// Kind by id: 1 for the 15 big guys, 2 for the 21 star players, else 0.
int GetCharacterTypeKind(int32_t typeId);
int GetCharacterTypeKindOfId(int32_t typeId);
// The race id of a type of the table, or 0.
int32_t GetCharacterTypeRace(int32_t typeId);
// The race and type model names of a type (a star's name once registered);
// false for an id outside the table.
bool GetCharacterTypeNames(int32_t typeId, std::string& race, std::string& type);
// The "DATA_CONSTANT" key of a type; empty outside the table or for a star
// player whose name is not registered.
std::string GetCharacterTypeKey(int32_t typeId);
// The id whose key equals the text exactly, or 0.
int32_t GetCharacterTypeIdFromKey(const std::string& key);
// The id of a "Player_Types" row from its "DATA_CONSTANT"; false (id 0) when
// no key matches; a row without that column is logged.
bool GetCharacterTypeId(const CRulesRow& row, int32_t& typeId);

// Names a star player id (36-43, 52, 53, 59, 99-106, 133, 134). False, logged
// with the id, for an id that is no star player or an empty name.
bool RegisterStarPlayerName(int32_t typeId, const std::string& name);
// Registers (character-type id, star name) rows; false when one of them is
// refused (the others are still taken).
bool RegisterStarPlayerNames(const std::vector<std::pair<int32_t, std::string>>& stars);
void ClearStarPlayerNames();

// The kind of the pair of names when it is a pair of the table (kind left
// alone otherwise); the names are copied to the outputs (each optional).
void GetModelKindByNames(const std::string& race, const std::string& type, std::string* raceOut,
                         std::string* typeOut, int* kind);

// The substitute model of a pair whose model file is missing (kind 0 and empty
// names for a pair without one), then the side's override variables.
void GetModelSubstitute(int side, const std::string& race, const std::string& type, std::string* raceOut,
                        std::string* typeOut, int* kindOut);
// Fills the substitute table (done once, by the first GetModelSubstitute).
void BuildModelSubstituteTable();

// The 3D description of a type for a side (0 local, else visitor): kind, race
// and type model names, model folder and model file, each output optional (the
// real and the flag are cleared). The side's override variables
// ("TeamLocal3DRace" / "TeamLocal3DType", "TeamVisitor3DRace" /
// "TeamVisitor3DType") replace the names; a missing model file is replaced by
// the substitute, then by the Orc Lineman, each time with the log line
// "Could not find mesh %s: using default".
struct SCharacterTypeInfo {
    int m_iKind = 0;
    std::string m_strRace;
    std::string m_strType;
    std::string m_strFolder;
    std::string m_strModelFile;
    float m_fReal = 0.0f;
    bool m_bFlag = false;
};
void GetCharacterTypeInfoById(int32_t typeId, int side, SCharacterTypeInfo& info);
// The same for a "Player_Types" row (a row whose key matches no type is logged
// and described as type 0).
void GetCharacterTypeInfo(const CRulesRow& row, int side, SCharacterTypeInfo& info);

// Female types: 14, 51, 68-71 and 99.
bool IsFemaleCharacterType(int32_t typeId);
// Mode 0: the race has a female type (1, 7, 9, 13); mode 1: all its types are
// female (13); other modes: false.
bool RaceHasFemalePlayers(int32_t raceId, int mode);

} // namespace KR
