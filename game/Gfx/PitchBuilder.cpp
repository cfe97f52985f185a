// KR::PitchModelBuilder: stadium placeholders, logos and the stadium script
// functions.

#include "game/Gfx/PitchBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Gfx/Object.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Script/ScriptLua.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "game/App/Game.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/CharacterBuilder.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneLinks.h"
#include "game/Gfx/SceneMath.h"
#include "game/Gfx/SceneSearch.h"
#include "game/Manager/ManagerTeam.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

Sdk::CLog* PitchBuilderLog() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetLog() : Sdk::CLog::GetCurrent();
}

// The path on disk with each component matched without regard to case
// ("3D/" names "3d/"); empty when some component is missing.
std::string PitchMatchCase(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return path;
    std::filesystem::path result;
    for (const auto& component : std::filesystem::path(path)) {
        const std::filesystem::path next = result / component;
        if (result.empty() || std::filesystem::exists(next, error)) {
            result = next;
            continue;
        }
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(result, error)) {
            if (EqualsNoCase(entry.path().filename().string(), component.string())) {
                result = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return std::string();
    }
    return result.string();
}

// A data file or folder on disk through the game's files, else the current
// game renderer's; the path itself when neither finds it.
std::string PitchResolve(const std::string& path) {
    const Sdk::CFileSystem* files = nullptr;
    if (CGame* game = CGame::GetInstance(); game != nullptr) files = game->GetFileSystem();
    if (files == nullptr)
        if (CRenderer* renderer = CRenderer::GetCurrent(); renderer != nullptr) files = renderer->GetDataFileSystem();
    if (files == nullptr) return path;
    const std::string resolved = files->Resolve(path);
    const std::string found = PitchMatchCase(resolved);
    return found.empty() ? resolved : found;
}

bool PitchIsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void PitchSetCulledUnder(PrAVObject* root, bool culled) {
    std::vector<PrGeometry*> geometries;
    CollectGeometries(root, geometries);
    for (PrGeometry* geometry : geometries) geometry->SetAppCulled(culled);
}

void CollectPlaceholderNodes(PrAVObject* object, const std::string& pattern, PitchModelBuilder::PlaceholderList& out) {
    auto* node = dynamic_cast<PrNode*>(object);
    if (node == nullptr) return;
    if (node->GetName().find(pattern) != std::string::npos) {
        PitchModelBuilder::SPlaceholder place;
        const PrPoint3& world = node->GetWorldTranslate();
        place.m_afPosition[0] = world.x / 100.0f;
        place.m_afPosition[1] = world.y / 100.0f;
        place.m_afPosition[2] = world.z / 100.0f;
        place.m_fScale = node->GetScale();
        place.m_pNode = node;
        out.push_back(place);
    }
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) CollectPlaceholderNodes(node->GetAt(i), pattern, out);
}

// "Scales/<race>/<name>", else "Scales/<name>" (a value, or children by race).
float PlaceholderScale(const Sdk::CDataTree* scales, const std::string& race, const std::string& name) {
    if (scales == nullptr) return 1.0f;
    if (const Sdk::CDataTree* byRace = scales->FindChild(race)) {
        if (const Sdk::CDataTree* entry = byRace->FindChild(name); entry != nullptr && entry->GetChildCount() == 0)
            return entry->GetValueFloat();
    }
    const Sdk::CDataTree* entry = scales->FindChild(name);
    if (entry == nullptr) return 1.0f;
    if (entry->GetChildCount() == 0) return entry->GetValueFloat();
    const Sdk::CDataTree* forRace = entry->FindChild(race);
    return forRace != nullptr ? forRace->GetValueFloat() : 1.0f;
}

// The first model file of a placeholder model that exists.
std::string FindPlaceholderModel(const std::string& folder, const std::string& name, const std::string& race) {
    const std::string own = folder + "/" + name;
    for (const std::string& base : {own + "/" + race + "/" + name, own + "/" + name}) {
        for (const char* extension : {".pmf", ".kfm"})
            if (PitchIsFile(base + extension)) return base + extension;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(own, error)) {
        if (entry.is_directory(error)) continue;
        const std::string file = entry.path().filename().string();
        if (file.size() > 4 && (file.ends_with(".pmf") || file.ends_with(".kfm"))) return entry.path().string();
    }
    return std::string();
}

// The home team's logo texture file (cache first, then the game's logos).
std::string PitchLogoPath(const CDBRow* team) {
    if (team == nullptr) return std::string();
    std::string logo;
    CManagerTeam::GetLogoName(logo, *team);
    if (logo.empty()) return std::string();
    CGame* game = CGame::GetInstance();
    if (CUserData* user = game != nullptr ? game->GetUserData() : nullptr) {
        const std::string cached = user->GetCachedPitchLogoPath(logo);
        if (PitchIsFile(cached)) return cached;
    }
    const std::string data = PitchResolve("3d/Textures/Logos/" + logo + ".dds");
    return PitchIsFile(data) ? data : std::string();
}

void SetBaseTextureIfAny(PrGeometry* geometry, PrTexture* texture) {
    auto* texturing = static_cast<PrTexturingProperty*>(geometry->GetPropertyOfType(PrProperty::TEXTURING));
    if (texturing != nullptr && texturing->GetBaseMap() != nullptr && texturing->GetBaseMap()->GetTexture() != nullptr)
        texturing->GetBaseMap()->SetTexture(texture);
}

std::string BaseTextureFile(PrGeometry* geometry) {
    auto* texturing = static_cast<PrTexturingProperty*>(geometry->GetPropertyOfType(PrProperty::TEXTURING));
    if (texturing == nullptr || texturing->GetBaseMap() == nullptr) return std::string();
    auto* source = dynamic_cast<PrSourceTexture*>(texturing->GetBaseMap()->GetTexture());
    return source != nullptr ? source->GetFileName() : std::string();
}

// Colour text "(r, g, b)" or "r g b": missing components read 0.
PrColor ParseLightColour(const std::string& text) {
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::string cleaned = text;
    for (char& c : cleaned)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::sscanf(cleaned.c_str(), "%f %f %f", &values[0], &values[1], &values[2]);
    return PrColor{values[0], values[1], values[2]};
}

std::vector<PrLight*> LightsUnder(PrNode* root, const std::string& node) {
    std::vector<PrLight*> lights;
    if (PrNode* found = GetNodeByName(root, node)) CollectLights(found, lights);
    return lights;
}

PrNode* StadiumRoot() { return GetMatchSceneRoot(); }

} // namespace

namespace PitchModelBuilder {

void SetPlaceholdersVisible(PrNode* staticRoot, PrNode* animatedRoot, bool show) {
    if (animatedRoot == nullptr) animatedRoot = staticRoot;
    if (PrNode* group = GetNodeByName(staticRoot, "PH")) PitchSetCulledUnder(group, !show);
    if (PrNode* group = GetNodeByName(animatedRoot, "PH_Animated")) PitchSetCulledUnder(group, !show);
}

void SetNamedGroupVisible(PrNode* root, bool show, const std::string& name) {
    if (PrNode* group = GetNodeByName(root, name)) PitchSetCulledUnder(group, !show);
}

bool RemoveNamedNode(PrNode* root, const std::string& name) {
    PrNode* node = GetNodeByName(root, name);
    PrNode* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr) return false;
    parent->DetachChild(node);
    parent->Update(0.0f, false);
    return true;
}

void RemoveStadiumDetails(PrNode* root) {
    RemoveNamedNode(root, "Object_Details");
    RemoveNamedNode(root, "Object_Details_Animated");
}

PrNode* FindAnimatedObjectNode(PrNode* root) { return GetNodeByName(root, "Animated_Object"); }

PrNode* FindSunNode(PrNode* root) {
    if (PrNode* sun = GetNodeByName(root, "Soleil")) return sun;
    return GetNodeByName(root, "Sun");
}

void CollectPlaceholders(PrNode* root, const std::string& group, const std::string& modelName, int32_t side,
                         PlaceholderList& out) {
    PrNode* groupNode = GetNodeByName(root, group);
    if (groupNode == nullptr) return;
    PrNode* own = GetNodeByName(groupNode, "PH_" + modelName);
    const std::string pattern = "PH_" + modelName + "_T" + std::to_string(side + 1);
    CollectPlaceholderNodes(own != nullptr ? own : groupNode, pattern, out);
}

void CollectAllPlaceholders(PrNode* staticRoot, PrNode* animatedRoot, const std::string& modelName, int32_t side,
                            PlaceholderList& out) {
    CollectPlaceholders(staticRoot, "PH", modelName, side, out);
    if (animatedRoot != nullptr) CollectPlaceholders(animatedRoot, "PH_Animated", modelName, side, out);
}

int32_t BuildPitch(const SBuildPitchRequest& request) {
    Gfx::CObject* stadium = request.m_pStadium;
    PrNode* root = stadium != nullptr ? stadium->GetRoot() : nullptr;
    if (root == nullptr) return 0;
    Sdk::CLog* log = PitchBuilderLog();
    std::string race;
    if (request.m_pHomeTeam != nullptr)
        GetRaceModelName(request.m_pHomeTeam->GetInt(DBColumn_idRaces_2()), 0, race);
    const std::string folder = PitchResolve(kPlaceholderFolder);
    const std::string stadiumName = std::filesystem::path(request.m_strStadiumFolder).filename().string();

    // The models to place: the configuration's, else every model folder.
    const Sdk::CDataTree* config = request.m_pConfig;
    if (config == nullptr) {
        CGame* game = CGame::GetInstance();
        config = game != nullptr ? game->GetGameConfigNode() : nullptr;
    }
    const Sdk::CDataTree* placeholders = config != nullptr ? config->FindChild("PlaceHolder") : nullptr;
    if (placeholders != nullptr && !stadiumName.empty())
        if (const Sdk::CDataTree* own = placeholders->FindChild(stadiumName)) placeholders = own;
    std::vector<std::string> models;
    if (placeholders != nullptr) {
        for (const auto& child : placeholders->GetChildren()) {
            if (child->GetName() != "Filename") continue;
            std::string file = child->GetValueString();
            std::replace(file.begin(), file.end(), '\\', '/');
            models.push_back(std::filesystem::path(file).stem().string());
        }
    } else {
        std::error_code error;
        std::vector<std::string> folders;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory(error) && !EqualsNoCase(name, "Textures")) folders.push_back(name);
        }
        std::sort(folders.begin(), folders.end());
        models = folders;
    }
    const Sdk::CDataTree* scales = placeholders != nullptr ? placeholders->FindChild("Scales") : nullptr;

    SDK_LOG(log).Printf("Loading placeholders");
    CRenderer* renderer = dynamic_cast<CRenderer*>(stadium->GetRenderer());
    if (renderer == nullptr) renderer = CRenderer::GetCurrent();
    std::vector<PrNode*> placedRoots;
    int32_t placed = 0;
    const std::string stadiumFolder = PitchResolve(request.m_strStadiumFolder);
    for (const std::string& name : models) {
        SDK_LOG(log).Printf("%s", name.c_str());
        const float factor = PlaceholderScale(scales, race, name);
        for (int32_t side = 0; side < 2; ++side) {
            PlaceholderList places;
            CollectAllPlaceholders(root, request.m_bAnimated ? root : nullptr, name, side, places);
            if (places.empty()) break;
            for (const SPlaceholder& place : places) {
                PostMatchLoadUpdate();
                const std::string file = FindPlaceholderModel(folder, name, race);
                if (file.empty()) continue;
                Gfx::CObjectInit init(file.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), renderer);
                for (const std::string& textures :
                     {folder + "/" + name + "/" + race + "/Textures", folder + "/" + name + "/Textures",
                      folder + "/Textures"})
                    init.AddTextureFolder(textures);
                if (request.m_iTextureVariant >= 2) {
                    char variant[32];
                    std::snprintf(variant, sizeof variant, "Textures_%02d", request.m_iTextureVariant);
                    const std::string base = stadiumFolder + "/" + variant;
                    for (const char* sub : {"", "/Lighting", "/Lighting/Occlusion", "/Lighting/Shadow"})
                        init.AddTextureFolder(base + sub);
                }
                for (const char* sub : {"/Textures", "/Textures/Lighting", "/Textures/Lighting/Occlusion",
                                        "/Textures/Lighting/Shadow"})
                    init.AddTextureFolder(stadiumFolder + sub);
                for (const char* shared : {"3d/Textures/Shadow", "3d/Textures/CubeMap", "3d/Textures/Logos"})
                    init.AddTextureFolder(PitchResolve(shared));
                auto* object = new CCharacter3D();
                if (!object->Load(init) || object->GetRoot() == nullptr) {
                    object->Unload();
                    delete object;
                    continue;
                }
                if (request.m_pCrowd != nullptr && name.find("Public") != std::string::npos)
                    request.m_pCrowd->push_back(object);
                PrNode* marker = place.m_pNode;
                marker->SetAppCulled(false);
                while (marker->GetArrayCount() > 0) {
                    PostMatchLoadUpdate();
                    marker->DetachChildAt(marker->GetArrayCount() - 1);
                }
                stadium->AttachObject(object, marker, false);
                PrNode* placedRoot = object->GetRoot();
                placedRoots.push_back(placedRoot);
                const float scale = placedRoot->GetScale() * place.m_fScale * factor;
                if (scale >= 0.0f) placedRoot->SetScale(std::fabs(scale));
                ++placed;
            }
        }
    }
    root->Update(0.0f, true);
    PostMatchLoadUpdate();

    // The home team's logo on the pitch centre and on the neutral banners.
    const std::string logo = PitchLogoPath(request.m_pHomeTeam);
    if (!logo.empty()) {
        PrPointer<PrTexture> texture = PrSourceTexture::CreateFromFile(logo);
        if (texture != nullptr) {
            if (PrAVObject* centre = GetObjectByName(root, "Logo_Centre")) {
                std::vector<PrGeometry*> geometries;
                CollectGeometries(centre, geometries);
                for (PrGeometry* geometry : geometries) SetBaseTextureIfAny(geometry, texture);
            }
            SDK_LOG(log).Printf("Loading logos");
            for (PrNode* placedRoot : placedRoots) {
                std::vector<PrGeometry*> geometries;
                CollectGeometries(placedRoot, geometries);
                if (geometries.empty()) continue;
                PostMatchLoadUpdate();
                for (PrGeometry* geometry : geometries)
                    if (ContainsNoCase(BaseTextureFile(geometry), "Logo_Neutre_01"))
                        SetBaseTextureIfAny(geometry, texture);
            }
        }
    }
    return placed;
}

} // namespace PitchModelBuilder

// ---------------------------------------------------------------- script functions

void SetAppCulledUnder(PrNode* root, const std::string& node, double number) {
    if (PrNode* found = GetNodeByName(root, node)) found->SetAppCulled(number != 0.0);
}

void SetDimmerUnder(PrNode* root, const std::string& node, double dimmer) {
    for (PrLight* light : LightsUnder(root, node)) {
        light->SetDimmer(static_cast<float>(dimmer));
        light->IncRevision();
    }
}

void SetLightColorUnder(PrNode* root, const std::string& node, const std::string& property,
                        const std::string& value) {
    for (PrLight* light : LightsUnder(root, node)) {
        if (property == "Dimmer") {
            light->SetDimmer(static_cast<float>(std::atof(value.c_str())));
        } else if (property == "Ambient") {
            light->SetAmbientColor(ParseLightColour(value));
        } else if (property == "Diffuse") {
            light->SetDiffuseColor(ParseLightColour(value));
        } else if (property == "Specular") {
            light->SetSpecularColor(ParseLightColour(value));
        } else {
            continue;
        }
        light->IncRevision();
    }
}

std::string FormatDimmersUnder(PrNode* root, const std::string& node) {
    std::string text;
    for (PrLight* light : LightsUnder(root, node)) text += FormatFloat("%03.03f ", light->GetDimmer());
    return text;
}

void StadiumSetAppCulled(const std::string& node, double number) { SetAppCulledUnder(StadiumRoot(), node, number); }
void StadiumSetDimmer(const std::string& node, double dimmer) { SetDimmerUnder(StadiumRoot(), node, dimmer); }
void StadiumSetLightColor(const std::string& node, const std::string& property, const std::string& value) {
    SetLightColorUnder(StadiumRoot(), node, property, value);
}
std::string StadiumLogDimmer(const std::string& node) {
    PrNode* root = StadiumRoot();
    if (root == nullptr) return std::string();
    const std::string text = FormatDimmersUnder(root, node);
    SDK_LOG(PitchBuilderLog()).Printf("%s", text.c_str());
    return text;
}

} // namespace KR
