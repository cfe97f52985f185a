// KR::CharacterModelBuilder: armour levels, skin variants and mutations of a
// loaded character model.

#include "game/Gfx/CharacterBuilder.h"

#include <cstdio>
#include <filesystem>

#include "Gfx/Object.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneMath.h"
#include "game/Gfx/SceneSearch.h"
#include "game/Gfx/SkillPieceNames.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"

namespace KR {

CCharacterModelRequest::CCharacterModelRequest(const CCharacterModelRequest& other)
    : m_strModelPath(other.m_strModelPath), m_strSlotName(other.m_strSlotName) {
    m_kCharacterRow.CopyFirstValues(other.m_kCharacterRow, m_kCharacterRow.size());
    m_kTeamRow.Copy(other.m_kTeamRow);
    m_kExtraRow.Copy(other.m_kExtraRow);
}

CCharacterModelRequest& CCharacterModelRequest::operator=(const CCharacterModelRequest& other) {
    if (this == &other) return *this;
    m_strModelPath = other.m_strModelPath;
    m_strSlotName = other.m_strSlotName;
    m_kCharacterRow.CopyFirstValues(other.m_kCharacterRow, m_kCharacterRow.size());
    m_kTeamRow.Copy(other.m_kTeamRow);
    m_kExtraRow.Copy(other.m_kExtraRow);
    return *this;
}

void PostMatchLoadUpdate() {
    CGame* game = CGame::GetInstance();
    CActorGame* actor = game != nullptr ? game->GetActorGame() : nullptr;
    if (actor == nullptr) return;
    CStateMsgMatchLoadUpdate message;
    actor->HandleMessage(message, true);
}

bool SceneFileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return true;
    if (CGame* game = CGame::GetInstance(); game != nullptr && game->GetFileSystem() != nullptr)
        return game->GetFileSystem()->FileExists(path);
    if (CRenderer* renderer = CRenderer::GetCurrent(); renderer != nullptr && renderer->GetDataFileSystem())
        return renderer->GetDataFileSystem()->FileExists(path);
    return false;
}

namespace CharacterModelBuilder {

const char* const kPartNames[kPartCount] = {"Head", "Body", "Arm", "Leg"};

const char* const (&kSkillPieceNames)[78] = kSkillPieceNameList;

namespace {

// The companion figures: two node names and the texture set of the second
// (the first always uses the model's own).
struct SFigurePair {
    const char* m_pFirst;
    const char* m_pSecond;
    const char* m_pSecondTextureSet;
};
constexpr SFigurePair kBuilderFigurePairs[2] = {{"Cheerleader", "Squig", "Goblin_Squig"},
                                                {"ChaosDwarf_Cheerleader", "wolf", ""}};

constexpr uint8_t kBuilderLevelTable[7][4] = {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 3, 1, 2}, {2, 3, 2, 2},
                                              {3, 3, 2, 2}, {3, 3, 3, 2}, {3, 3, 3, 3}};

Sdk::CLog* BuilderLog() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetLog() : Sdk::CLog::GetCurrent();
}

std::string BuilderFormat(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The first geometry depth first, not descending into a node named "Root".
PrGeometry* FirstGeometryOutsideRoot(PrAVObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* geometry = dynamic_cast<PrGeometry*>(object)) return geometry;
    auto* node = dynamic_cast<PrNode*>(object);
    if (node == nullptr || node->GetName() == "Root") return nullptr;
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
        if (PrGeometry* found = FirstGeometryOutsideRoot(node->GetAt(i))) return found;
    return nullptr;
}

void DetachFromParent(PrAVObject* object) {
    PrNode* parent = object != nullptr ? object->GetParent() : nullptr;
    if (parent == nullptr) return;
    PrPointer<PrAVObject> keep = object;
    parent->DetachChild(object);
    parent->Update(0.0f, false);
}

// The rules row of the build: the match's, else row 1 of "Rule_Listing".
bool BuilderEquipmentRule(CDatabase* database) {
    CDBRow rules(46);
    CGame* game = CGame::GetInstance();
    CManager* managers = game != nullptr ? game->GetManager() : nullptr;
    CManagerMatch* match = managers != nullptr ? managers->GetManagerMatch() : nullptr;
    if (match != nullptr && match->IsMatchLoaded()) {
        rules.CopyFirstValues(match->GetMatchRules(), rules.size());
    } else if (database != nullptr) {
        CQuery::SelectById(DBTable_Rule_Listing(), database, 1, &rules);
        if (CGameVariables::GetBool("VersionCustoAsViewer", false) ||
            CGameVariables::GetBool("VersionCreatePlayerAsViewer", false)) {
            // The player editor shows every piece the rules allow.
            rules.SetBool(DBColumn_bEquipment_34(), true);
        }
    } else {
        SDK_LOG(BuilderLog()).Printf("Can't get rule, wrong context?");
    }
    return rules.GetBool(DBColumn_bEquipment_34());
}

// The levels of the four parts from the character's equipment; false when
// it cannot be read.
bool BuilderEquipmentLevels(const CDBRow& row, CDatabase* database, const CMatchCharacterInfo* override,
                            std::array<uint8_t, 4>& levels) {
    CGame* game = CGame::GetInstance();
    CManager* managers = game != nullptr ? game->GetManager() : nullptr;
    CManagerCharacter* characters = managers != nullptr ? managers->GetManagerCharacter() : nullptr;
    CManagerRace* races = managers != nullptr ? managers->GetManagerRace() : nullptr;
    if (characters == nullptr || races == nullptr) return false;
    CDBRow items[4] = {CDBRow(17), CDBRow(17), CDBRow(17), CDBRow(17)};
    if (!characters->LoadPlayerEquipment(row, database, items, override != nullptr)) return false;
    for (size_t i = 0; i < 4; ++i) levels[i] = std::max<uint8_t>(1, races->GetEquipmentVisualSet(items[i], override));
    return true;
}

// Every base or shader-map texture whose file ends with `from` gets `to`.
void ReplaceTextureFile(PrAVObject* root, const std::string& from, const std::string& to) {
    std::vector<PrGeometry*> geometries;
    CollectGeometries(root, geometries);
    PrPointer<PrTexture> replacement;
    auto swap = [&](PrTexturingProperty::Map* map) {
        if (map == nullptr) return;
        auto* source = dynamic_cast<PrSourceTexture*>(map->GetTexture());
        if (source == nullptr) return;
        std::string file = source->GetFileName();
        for (char& c : file)
            if (c == '\\') c = '/';
        if (file.size() < from.size() || !EqualsNoCase(file.substr(file.size() - from.size()), from)) return;
        if (replacement == nullptr) replacement = PrSourceTexture::CreateFromFile(to);
        if (replacement != nullptr) map->SetTexture(replacement);
    };
    for (PrGeometry* geometry : geometries) {
        auto* texturing = static_cast<PrTexturingProperty*>(geometry->GetPropertyOfType(PrProperty::TEXTURING));
        if (texturing == nullptr) continue;
        for (uint32_t i = 0; i < texturing->GetMapCount(); ++i) swap(texturing->GetMap(i));
        for (uint32_t i = 0; i < texturing->GetShaderMapCount(); ++i) swap(texturing->GetShaderMap(i));
    }
}

// v from the row, else random: above count wraps modulo count + 1, below 1
// is drawn from 1 .. count.
int32_t ChooseVariant(bool hasRow, int32_t fromRow, int32_t count, Sdk::CRandom& generator) {
    int32_t v = hasRow ? fromRow : generator.RangeInt(0, count);
    if (v > count) v %= count + 1;
    if (v < 1) v = generator.RangeInt(1, count);
    return v;
}

void SetPieceCulled(PrAVObject* node, PrAVObject* geometry, bool culled) {
    if (node != nullptr) node->SetAppCulled(culled);
    if (geometry != nullptr) geometry->SetAppCulled(culled);
}

} // namespace

std::array<uint8_t, 4> GetLevelsForPlayerLevel(int32_t playerLevel) {
    if (playerLevel < 1 || playerLevel > 7) return {1, 1, 1, 1};
    const uint8_t* row = kBuilderLevelTable[playerLevel - 1];
    return {row[0], row[1], row[2], row[3]};
}

void BuildCharacter(int32_t typeLookupOption, const std::vector<int32_t>* typeLookupList, Gfx::CObject* object,
                    float scaleOffset, const CDBRow* characterRow, int32_t characterTypeId,
                    const std::string& modelPath, CDatabase* database, bool mergeArmor, const float teamColour[3],
                    const std::string& logoName, int32_t* packedLevels, PrNode** variantNode,
                    const CMatchCharacterInfo* overrideRecord, const Sdk::CDataTree* skillsNode,
                    std::vector<CFXHandle>* effectList, bool decorations, bool detachVariants) {
    SBuildRequest request;
    request.m_iTypeLookupOption = typeLookupOption;
    request.m_pTypeLookupList = typeLookupList;
    request.m_pObject = object;
    request.m_fScaleOffset = scaleOffset;
    request.m_pCharacterRow = characterRow;
    request.m_iCharacterTypeId = characterTypeId;
    request.m_strModelPath = modelPath;
    request.m_pDatabase = database;
    request.m_bMergeArmor = mergeArmor;
    if (teamColour != nullptr) request.m_afTeamColour = {teamColour[0], teamColour[1], teamColour[2]};
    request.m_strLogoName = logoName;
    request.m_pPackedLevels = packedLevels;
    request.m_ppVariantNode = variantNode;
    request.m_pOverride = overrideRecord;
    request.m_pSkillsNode = skillsNode;
    request.m_pEffectList = effectList;
    request.m_bDecorations = decorations;
    request.m_bDetachVariants = detachVariants;
    BuildCharacter(request);
}

void BuildCharacter(const SBuildRequest& request) {
    Gfx::CObject* object = request.m_pObject;
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (root == nullptr) return;
    PrGeometry* figures[2] = {nullptr, nullptr};
    std::string textureSets[2];
    for (const SFigurePair& pair : kBuilderFigurePairs) {
        PrNode* first = GetNodeByName(root, pair.m_pFirst);
        PrNode* second = GetNodeByName(root, pair.m_pSecond);
        if (first == nullptr || second == nullptr) continue;
        FindFirstGeometry(first, &figures[0]);
        FindFirstGeometry(second, &figures[1]);
        textureSets[1] = pair.m_pSecondTextureSet;
        break;
    }
    if (figures[0] == nullptr && figures[1] == nullptr) figures[0] = FirstGeometryOutsideRoot(root);
    for (int32_t i = 0; i < 2; ++i) {
        PostMatchLoadUpdate();
        if (figures[i] != nullptr) BuildCharacterPart(request, figures[i], i, textureSets[i]);
    }
    PostMatchLoadUpdate();
}

void BuildCharacterPart(const SBuildRequest& request, PrGeometry* figure, int32_t /*figureIndex*/,
                        const std::string& /*textureSet*/) {
    Gfx::CObject* object = request.m_pObject;
    const CDBRow* row = request.m_pCharacterRow;
    const int32_t hideType = CGameVariables::GetInt("HideEquipmentType", 0);
    const int32_t hidePlayerType = CGameVariables::GetInt("HideEquipmentPlayerType", 0);
    Sdk::CRandom generator(new Sdk::CRandomGenerator(static_cast<uint32_t>(GetPlayerAppearanceSeed(row))), true);
    std::array<uint8_t, 4> levels{0, 0, 0, 0};
    ArmorSetList armor;

    CGame* game = CGame::GetInstance();
    if (row != nullptr && game != nullptr && (game->GetPlatform() & CGame::PLATFORM_XBOX) != 0) {
        levels = {1, 1, 1, 1};
        armor.push_back({figure, 0, 0});
    } else if (row != nullptr) {
        if (BuilderEquipmentRule(request.m_pDatabase)) {
            if (!BuilderEquipmentLevels(*row, request.m_pDatabase, request.m_pOverride, levels)) levels = {1, 1, 1, 1};
        } else {
            levels = GetLevelsForPlayerLevel(row->GetInt(DBColumn_idPlayer_Levels_17()));
        }
        const bool debug = game != nullptr && game->IsDebug();
        const int32_t playerType = row->GetInt(DBColumn_idPlayer_Types_3());
        for (int32_t part = 1; part <= kPartCount; ++part) {
            int32_t level = levels[static_cast<size_t>(part - 1)];
            if (debug && (hideType == part || hideType == 666) &&
                (hidePlayerType == playerType || hidePlayerType == 666))
                level = 0;
            SelectArmorLevel(object, part, level, armor);
        }
    } else {
        armor.push_back({figure, 0, 0});
    }
    if (armor.empty()) SDK_LOG(BuilderLog()).Printf("No armor set found !");
    if (request.m_pPackedLevels != nullptr) {
        *request.m_pPackedLevels = static_cast<int32_t>(static_cast<uint32_t>(levels[0]) |
                                                        (static_cast<uint32_t>(levels[1]) << 8) |
                                                        (static_cast<uint32_t>(levels[2]) << 16) |
                                                        (static_cast<uint32_t>(levels[3]) << 24));
    }

    std::string path = request.m_strModelPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::string modelName = std::filesystem::path(folder).filename().string();
    if (request.m_iCharacterTypeId != 0) {
        SCharacterTypeInfo info;
        GetCharacterTypeInfoById(request.m_iCharacterTypeId, request.m_iTypeLookupOption, info);
        if (!info.m_strFolder.empty()) {
            folder = info.m_strFolder;
            modelName = std::filesystem::path(folder).filename().string();
            path = info.m_strModelFile;
        }
        if (!SceneFileExists(path)) {
            SDK_LOG(BuilderLog()).Printf("Could not find character model %s", path.c_str());
            return;
        }
    }
    ApplySkinVariants(object, request.m_fScaleOffset, row, folder, modelName, request.m_ppVariantNode, generator,
                      request.m_bDetachVariants);
    // The merged armour mesh needs the compositing manager, which the null
    // device does not have: the pieces stay as chosen.
    ApplySkillDecorations(request.m_pSkillsNode, object, request.m_pDatabase, row, request.m_pOverride,
                          request.m_pEffectList);
}

void SelectArmorLevel(Gfx::CObject* object, int32_t part, int32_t level, ArmorSetList& list) {
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (root == nullptr || part < 1 || part > kPartCount) return;
    const std::string name = kPartNames[part - 1];
    for (int32_t k = 1; k <= 3; ++k) {
        PostMatchLoadUpdate();
        const std::string piece = name + BuilderFormat("_%02d", k);
        PrAVObject* node = GetNodeByName(root, piece);
        PrGeometry* geometry = nullptr;
        if (node != nullptr) {
            FindFirstGeometry(node, &geometry);
        } else {
            FindGeometryByName(root, &geometry, piece);
            node = geometry;
        }
        if (geometry == nullptr) {
            SDK_LOG(BuilderLog()).Printf("Cannot find %s geometry", piece.c_str());
            continue;
        }
        SetPieceCulled(node, geometry, false);
        if (k == level) {
            list.push_back({geometry, k, part - 1});
        } else if (node->GetParent() != nullptr) {
            DetachFromParent(node);
        }
    }
}

void ApplySkinVariants(Gfx::CObject* object, float scaleOffset, const CDBRow* row, const std::string& modelFolder,
                       const std::string& modelName, PrNode** variantNode, Sdk::CRandom& generator, bool detach) {
    if (row != nullptr && row->GetInt(DBColumn_iSkinScalePercent_8()) <= 0) generator.RangeFloat(0.0f, 1.0f);
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (root != nullptr) {
        const float scale = scaleOffset + 1.0f;
        if (scale >= 0.0f) root->SetScale(std::fabs(scale));
    }

    // Skin texture variants "Textures/Set_00/<model>_NN_D.dds", 1 to 9.
    const std::string set = modelFolder + "/Textures/Set_00/";
    int32_t textures = 0;
    while (textures < 9 && SceneFileExists(set + modelName + BuilderFormat("_%02d_D.dds", textures + 1))) ++textures;
    if (textures >= 2) {
        const int32_t v = ChooseVariant(row != nullptr, row ? row->GetInt(DBColumn_iSkinTextureVariant_10()) : 0,
                                        textures, generator);
        if (root != nullptr && v != 1)
            ReplaceTextureFile(root, "Set_00/" + modelName + "_01_D.dds",
                               set + modelName + BuilderFormat("_%02d_D.dds", v));
    }

    // Body-mesh variants "<model>_NN".
    std::vector<PrNode*> meshes;
    while (root != nullptr) {
        PrNode* node = GetNodeByName(root, modelName + BuilderFormat("_%02d", static_cast<int>(meshes.size()) + 1));
        if (node == nullptr) break;
        meshes.push_back(node);
    }
    if (meshes.empty()) return;
    const auto count = static_cast<int32_t>(meshes.size());
    const int32_t m =
        ChooseVariant(row != nullptr, row ? row->GetInt(DBColumn_iSkinMeshVariant_9()) : 0, count, generator);
    if (variantNode != nullptr) *variantNode = meshes[static_cast<size_t>(m - 1)];
    for (int32_t i = 0; i < count; ++i) {
        PrNode* node = meshes[static_cast<size_t>(i)];
        PrGeometry* geometry = nullptr;
        if (!FindFirstGeometry(node, &geometry)) continue;
        SetPieceCulled(node, geometry, false);
        if (i == m - 1) continue;
        if (detach)
            DetachFromParent(node);
        else
            SetPieceCulled(node, geometry, true);
    }
}

bool ShowNamedPart(const std::string& name, Gfx::CObject* object, bool show) {
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (root == nullptr) return false;
    PrAVObject* found = GetNodeByName(root, name);
    if (found == nullptr) {
        PrGeometry* geometry = nullptr;
        FindGeometryByName(root, &geometry, name);
        found = geometry;
    }
    if (found == nullptr) return false;
    found->SetAppCulled(!show);
    found->Update(0.0f, false);
    return true;
}

std::array<uint8_t, 3> ApplyMutation(const Sdk::CDataTree* skillsNode, const std::string& skill,
                                     Gfx::CObject* object, CFXHandle* handle) {
    std::array<uint8_t, 3> result{0, 0, 0};
    if (skillsNode != nullptr) {
        if (const Sdk::CDataTree* node = skillsNode->FindChild(skill)) {
            const std::array<uint8_t, 2> applied = ApplyMutationNode(node, object, handle);
            result[0] = applied[0];
            result[1] = applied[1];
        }
    }
    if (result[1] == 0) {
        CRenderer* renderer = CRenderer::GetCurrent();
        CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
        if (effects != nullptr && effects->SpawnMutationEffect(skill, object, handle)) result[1] = 1;
    }
    result[2] = ShowNamedPart(skill, object, true) ? 1 : 0;
    return result;
}

void ApplySkillMutation(std::array<uint8_t, 3>& out, const Sdk::CDataTree* skillsNode, const CDBRow& skillRow,
                        Gfx::CObject* object, CFXHandle* handle) {
    out = {0, 0, 0};
    if (skillRow.GetInt(DBColumn_idSkill_Categories_4()) != 5) return;
    out = ApplyMutation(skillsNode, skillRow.GetValueAsString(DBColumn_DATA_CONSTANT_1()), object, handle);
}

std::array<uint8_t, 2> ApplyMutationNode(const Sdk::CDataTree* skillNode, Gfx::CObject* object, CFXHandle* handle) {
    std::array<uint8_t, 2> result{0, 0};
    if (skillNode == nullptr) return result;
    if (EqualsNoCase(skillNode->GetName(), "LongLegs")) result[0] = ApplyBoneScales(skillNode, object) ? 1 : 0;
    if (const Sdk::CDataTree* effect = skillNode->FindChild("FX")) {
        CRenderer* renderer = CRenderer::GetCurrent();
        CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
        if (effects != nullptr && effects->SpawnMutationEffectFromNode(effect, object, handle)) result[1] = 1;
    }
    return result;
}

bool ApplyBoneScales(const Sdk::CDataTree* skillNode, Gfx::CObject* object) {
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (skillNode == nullptr || root == nullptr) return false;
    CBoneScaleList list;
    list.m_strRoot = skillNode->GetChildString("Bip01", "Bip01");
    if (const Sdk::CDataTree* bones = skillNode->FindChild("Bones")) {
        for (size_t i = 0; i < bones->GetChildCount(); ++i) {
            const Sdk::CDataTree* entry = bones->GetChild(i);
            const std::string name = entry->GetChildString("Name", "");
            const float scale = entry->GetChildFloat("Scale", 0.0f);
            if (name.empty() || scale < 0.0f) continue;
            list.m_kScales.emplace_back(name, scale);
        }
    }
    // The skeleton's bones take their scale at once (no bone-scaling
    // controller in this engine: the keyframes leave the scale alone).
    PrNode* skeleton = GetNodeByName(root, list.m_strRoot);
    if (skeleton == nullptr) return false;
    bool any = false;
    for (const auto& [bone, scale] : list.m_kScales) {
        if (PrNode* node = GetNodeByName(skeleton, bone)) {
            node->SetScale(scale);
            any = true;
        }
    }
    return any;
}

bool ApplySkillDecorations(const Sdk::CDataTree* skillsNode, Gfx::CObject* object, CDatabase* database,
                           const CDBRow* characterRow, const CMatchCharacterInfo* /*overrideRecord*/,
                           std::vector<CFXHandle>* effectList) {
    PrNode* root = object != nullptr ? object->GetRoot() : nullptr;
    if (root == nullptr) return false;
    std::vector<CDBRow> skills;
    if (characterRow != nullptr) {
        CGame* game = CGame::GetInstance();
        CManager* managers = game != nullptr ? game->GetManager() : nullptr;
        CManagerCharacter* characters = managers != nullptr ? managers->GetManagerCharacter() : nullptr;
        if (characters == nullptr) return false;
        const int32_t playerId = characterRow->GetInt(DBColumn_ID_0());
        const int32_t typeId = characterRow->GetInt(DBColumn_idPlayer_Types_3());
        if (!characters->LoadPlayerSkills(playerId, typeId, database, &skills)) return false;
    }
    // Every skill piece hidden, also without an effect list (a cheerleader
    // would otherwise wear every mutation).
    for (const char* piece : kSkillPieceNames) ShowNamedPart(piece, object, false);
    for (const CDBRow& skill : skills) {
        if (skill.GetInt(DBColumn_idSkill_Categories_4()) != 5) continue;
        CFXHandle handle;
        std::array<uint8_t, 3> applied{};
        ApplySkillMutation(applied, skillsNode, skill, object, &handle);
        if (effectList != nullptr) effectList->push_back(handle);
    }
    return true;
}

} // namespace CharacterModelBuilder
} // namespace KR
