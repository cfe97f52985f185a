#pragma once
// What the model builders of the match scene need of the generated content:
// the character's armour level pieces and hidden skill pieces, its skin
// texture variants, the stadium placeholder models, the waypoint and
// kick-off helper models and the cell atlas.

#include <string>

class PrNode;

namespace ModelGen {

// Hangs the level pieces "Head_01".."Leg_03" (a small box each, under the
// bone the part follows) and the 78 skill pieces (hidden) on a character
// whose skeleton is rooted at "Bip01".
void AddCharacterPieces(PrNode* root);
// The skill piece names (78, in the skill decoration's order).
extern const char* const (&SKILL_PIECES)[78];

// Writes the skin texture variants "<folder>/Textures/Set_00/<type>_NN_D.dds"
// (count of them, 64 x 64 A8R8G8B8 with a DDS header).
bool WriteSkinTextures(const std::string& dataDir, const std::string& folder, const std::string& type, int count);
// The placeholders of "3d/Objects/PH" ("Public", "Banner"), the waypoint
// helpers "3d/Objects/WayPoint/{Way,Point}.pmf", the kick-off arrow
// "3d/Objects/KickOff/KickOff.pmf" and the cell atlas
// "3d/Gui/Cells/Textures/Cells.dds".
bool GenerateBuilderContent(const std::string& dataDir);

} // namespace ModelGen
