#pragma once
// The models of the character types: one folder per type (3d/Skin/Team/<race>/
// <type>, 3d/Skin/BigGuy/<type>, 3d/Skin/AllStar/<star>), each holding the
// generated character scaled and re-coloured for the type, and a KFM file that
// names that model and the base character's keyframe files (the KF files are
// written once, in 3d/Skin/Team/Orc/Lineman, and shared by every type).
//
// The types come from a text table (content/models/character_types.txt), one
// line a model folder:
//   <kind> <race key> <type> <scale> <r,g,b> <r,g,b> <male|female>
// with kind Team, BigGuy or AllStar; '#' starts a comment line.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrNode.h"
#include "tools/modelgen/ModelGen.h"

namespace ModelGen {

struct TypeModel {
    std::string kind;  // "Team", "BigGuy" or "AllStar"
    std::string race;
    std::string type;
    float scale = 1.0f;
    Rgb dark, light;
    bool female = false;
    // Named empty nodes hung on the body's "Bip01" ("props:" field: the
    // type-60 touchdown props, which the game shows only then).
    std::vector<std::string> props;
};

// Parses the table; false (with the line number in error) on a malformed line.
bool ParseTypeModels(const std::string& text, std::vector<TypeModel>& models, std::string& error);
// The model folder of a type under the data folder ("3d/Skin/...").
std::string TypeModelFolder(const TypeModel& model);
// The generated character for the type: a node named after the type holding
// the character (its nodes renamed from "Lineman..." to "<type>...") scaled
// by the type's scale, its base textures re-coloured between the two colours.
PrNode* BuildTypeModel(const TypeModel& model);
// The type's KFM text: its own model file and the shared KF files, reached
// from the type's folder.
std::string TypeModelKFMText(const TypeModel& model);
// Writes every model of the table file under the data folder; false on the
// first failure (reported on stderr).
bool GenerateTypeModels(const std::string& dataDir, const std::string& tablePath);

} // namespace ModelGen
