#pragma once
// KR::PitchModelBuilder: fills a stadium model's placeholder nodes with the
// models of "3D/Objects/PH" (textured for the stadium and the home race,
// scaled per race) and puts the home team's logo on the pitch centre and on
// the banners; and the stand-alone stadium operations (placeholder markers,
// detail objects, sun and animated-object nodes).
//
// Placeholders: under the node "PH" (static) or "PH_Animated" (animated),
// optionally inside a group node "PH_<model>", every node whose name
// contains "PH_<model>_T<side + 1>" (case-sensitive) marks one place.

#include <cstdint>
#include <string>
#include <vector>

class PrNode;

namespace Gfx {
class CObject;
}
namespace Sdk {
class CDataTree;
}

namespace KR {

class CDBRow;

namespace PitchModelBuilder {

constexpr const char* kPlaceholderFolder = "3D/Objects/PH";

// One place: the node's world position in metres, its local scale, the node.
struct SPlaceholder {
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_fScale = 1.0f;
    PrNode* m_pNode = nullptr;
};
using PlaceholderList = std::vector<SPlaceholder>;

struct SBuildPitchRequest {
    Gfx::CObject* m_pStadium = nullptr;   // loaded
    std::string m_strStadiumFolder;       // the stadium's model folder
    int32_t m_iTextureVariant = 0;        // 2 and more: "Textures_%02d"
    const CDBRow* m_pHomeTeam = nullptr;  // team rows
    const CDBRow* m_pAwayTeam = nullptr;
    bool m_bAnimated = false;             // also the animated placeholders
    std::vector<Gfx::CObject*>* m_pCrowd = nullptr;  // out: placed models named "...Public..."
    // The configuration holding "PlaceHolder" (null: the game's).
    const Sdk::CDataTree* m_pConfig = nullptr;
};

// Fills the placeholders; returns the number of models placed. The placed
// models belong to the stadium object (attached sub-objects).
int32_t BuildPitch(const SBuildPitchRequest& request);

void SetPlaceholdersVisible(PrNode* staticRoot, PrNode* animatedRoot, bool show);
void SetNamedGroupVisible(PrNode* root, bool show, const std::string& name);
// Detaches the named node from its parent; false when missing or parentless.
bool RemoveNamedNode(PrNode* root, const std::string& name);
// "Object_Details" and "Object_Details_Animated".
void RemoveStadiumDetails(PrNode* root);
PrNode* FindAnimatedObjectNode(PrNode* root);
// "Soleil", else "Sun", else null.
PrNode* FindSunNode(PrNode* root);
void CollectPlaceholders(PrNode* root, const std::string& group, const std::string& modelName, int32_t side,
                         PlaceholderList& out);
void CollectAllPlaceholders(PrNode* staticRoot, PrNode* animatedRoot, const std::string& modelName, int32_t side,
                            PlaceholderList& out);

} // namespace PitchModelBuilder

// ---- the renderer's stadium script functions, on the current match's
// stadium (nothing outside a match or for a missing node)
// "SetAppCulled": hidden when number is not 0.
void StadiumSetAppCulled(const std::string& node, double number);
// "SetDimmer": every light under the node.
void StadiumSetDimmer(const std::string& node, double dimmer);
// "SetLightColor": property "Dimmer", "Ambient", "Diffuse" or "Specular".
void StadiumSetLightColor(const std::string& node, const std::string& property, const std::string& value);
// "LogDimmer": the dimmers, each "%03.03f ", as one console line; returns it.
std::string StadiumLogDimmer(const std::string& node);
// The same bodies acting on a given root (the script functions pass the
// match's stadium).
void SetAppCulledUnder(PrNode* root, const std::string& node, double number);
void SetDimmerUnder(PrNode* root, const std::string& node, double dimmer);
void SetLightColorUnder(PrNode* root, const std::string& node, const std::string& property,
                        const std::string& value);
std::string FormatDimmersUnder(PrNode* root, const std::string& node);

} // namespace KR
