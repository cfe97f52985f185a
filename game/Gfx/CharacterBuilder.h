#pragma once
// KR::CharacterModelBuilder: turns a loaded character model (every armour
// level piece, body-mesh variants, companion figures and skill pieces held
// at once) into the visible body of one player, cheerleader or menu figure:
// keeps one level piece per body part, scales the root, chooses the skin
// texture and body-mesh variants, and ends with the skill decorations.
//
// Body parts, numbered 1 to 4: "Head", "Body", "Arm", "Leg"; their level
// pieces are "<Part>_01" .. "<Part>_03". Random choices come from one
// Mersenne Twister per figure seeded with the character row's ID + idRaces
// + idPlayer_Types + bStar (0 without a row), so a character always looks
// the same. The builder posts a match-loading update message to the game
// actor at fixed points so that the loading screen moves.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/DB/ValueArray.h"

class PrGeometry;
class PrNode;

namespace Gfx {
class CObject;
}
namespace Sdk {
class CDataTree;
class CRandom;
} // namespace Sdk

namespace KR {

class CDatabase;
struct CMatchCharacterInfo;
struct CFXHandle;

// The record a menu scene gets per figure: the model, the slot node, the
// figure's 44-value character row, the team's 20-value row and a 13-value row.
struct CCharacterModelRequest {
    CCharacterModelRequest(const std::string& modelPath, const std::string& slotName)
        : m_strModelPath(modelPath), m_strSlotName(slotName) {}
    CCharacterModelRequest(const CCharacterModelRequest& other);
    CCharacterModelRequest& operator=(const CCharacterModelRequest& other);
    ~CCharacterModelRequest() = default;

    std::string m_strModelPath;
    std::string m_strSlotName;
    CDBRow m_kCharacterRow = CDBRow(44);
    CValueArray20 m_kTeamRow;
    CValueArray13 m_kExtraRow;
};

// Bone scales of a mutation: the skeleton root and {bone, scale} pairs.
struct CBoneScaleList {
    std::string m_strRoot = "Bip01";
    std::vector<std::pair<std::string, float>> m_kScales;
};

// Posts one match-loading update message to the game actor (none without
// a game).
void PostMatchLoadUpdate();
// The file exists on disk as given, in the game's files or in the current
// game renderer's data files.
bool SceneFileExists(const std::string& path);

namespace CharacterModelBuilder {

// One kept level piece: its geometry, its level (1..3) and its part (0..3).
struct SArmorSetEntry {
    PrGeometry* m_pGeometry = nullptr;
    int32_t m_iLevel = 0;
    int32_t m_iPart = 0;
};
using ArmorSetList = std::vector<SArmorSetEntry>;

// The build request (BuildCharacter's arguments, in their order).
struct SBuildRequest {
    int32_t m_iTypeLookupOption = 0;                    // 1: to the type lookup
    const std::vector<int32_t>* m_pTypeLookupList = nullptr;  // 2: to the type lookup
    Gfx::CObject* m_pObject = nullptr;                 // 3: the loaded model
    float m_fScaleOffset = 0.0f;                       // 4: root scale = 1 + offset
    const CDBRow* m_pCharacterRow = nullptr;           // 5: "Player_Listing" row or none
    int32_t m_iCharacterTypeId = 0;                    // 6: 0 for none
    std::string m_strModelPath;                        // 7
    CDatabase* m_pDatabase = nullptr;                  // 8
    bool m_bMergeArmor = false;                        // 9
    std::array<float, 3> m_afTeamColour{1.0f, 0.0f, 0.0f};  // 10
    std::string m_strLogoName;                         // 11
    int32_t* m_pPackedLevels = nullptr;                // 12: out, bytes head, body, arm, leg
    PrNode** m_ppVariantNode = nullptr;                // 13: out, the chosen body-mesh variant
    const CMatchCharacterInfo* m_pOverride = nullptr;  // 14: equipment override record
    const Sdk::CDataTree* m_pSkillsNode = nullptr;     // 15: to the skill decorations
    std::vector<CFXHandle>* m_pEffectList = nullptr;   // 16: to the skill decorations
    bool m_bDecorations = false;                       // 17
    bool m_bDetachVariants = false;                    // 18
};

constexpr int32_t kPartCount = 4;
extern const char* const kPartNames[kPartCount];
// Levels by player level (1..7) when the equipment rule is off: head, body,
// arm, leg; any other player level gives 1, 1, 1, 1.
std::array<uint8_t, 4> GetLevelsForPlayerLevel(int32_t playerLevel);
// The 78 skill piece names, in table order.
extern const char* const (&kSkillPieceNames)[78];

// The entry point; failures are logged.
void BuildCharacter(const SBuildRequest& request);
// The same with the 18 arguments.
void BuildCharacter(int32_t typeLookupOption, const std::vector<int32_t>* typeLookupList, Gfx::CObject* object,
                    float scaleOffset, const CDBRow* characterRow, int32_t characterTypeId,
                    const std::string& modelPath, CDatabase* database, bool mergeArmor, const float teamColour[3],
                    const std::string& logoName, int32_t* packedLevels, PrNode** variantNode,
                    const CMatchCharacterInfo* overrideRecord, const Sdk::CDataTree* skillsNode,
                    std::vector<CFXHandle>* effectList, bool decorations, bool detachVariants);
// One figure of the model.
void BuildCharacterPart(const SBuildRequest& request, PrGeometry* figure, int32_t figureIndex,
                        const std::string& textureSet);
// Keeps the level piece of one part (1..4) and removes the other two.
void SelectArmorLevel(Gfx::CObject* object, int32_t part, int32_t level, ArmorSetList& list);
void ApplySkinVariants(Gfx::CObject* object, float scaleOffset, const CDBRow* row, const std::string& modelFolder,
                       const std::string& modelName, PrNode** variantNode, Sdk::CRandom& generator,
                       bool detach);
// Shows or hides the node or geometry of that name; true when it exists.
bool ShowNamedPart(const std::string& name, Gfx::CObject* object, bool show);
// {bones scaled, effect started, piece shown}.
std::array<uint8_t, 3> ApplyMutation(const Sdk::CDataTree* skillsNode, const std::string& skill,
                                     Gfx::CObject* object, CFXHandle* handle);
void ApplySkillMutation(std::array<uint8_t, 3>& out, const Sdk::CDataTree* skillsNode, const CDBRow& skillRow,
                        Gfx::CObject* object, CFXHandle* handle);
// {bones scaled, effect started}.
std::array<uint8_t, 2> ApplyMutationNode(const Sdk::CDataTree* skillNode, Gfx::CObject* object,
                                         CFXHandle* handle);
bool ApplyBoneScales(const Sdk::CDataTree* skillNode, Gfx::CObject* object);
// The skill decorations that end every build: every skill piece hidden,
// then the pieces and effects of the character's mutation skills. False
// (nothing changed) when the skills cannot be read.
bool ApplySkillDecorations(const Sdk::CDataTree* skillsNode, Gfx::CObject* object, CDatabase* database,
                           const CDBRow* characterRow, const CMatchCharacterInfo* overrideRecord,
                           std::vector<CFXHandle>* effectList);

} // namespace CharacterModelBuilder
} // namespace KR
