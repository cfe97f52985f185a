#include "tools/modelgen/BuilderContent.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"
#include "game/Gfx/SkillPieceNames.h"
#include "platform/Device/Effect.h"
#include "tools/modelgen/ModelGen.h"

namespace ModelGen {

const char* const (&SKILL_PIECES)[78] = KR::kSkillPieceNameList;

namespace {

PrNode* PieceNode(const std::string& name) {
    auto* node = new PrNode;
    node->SetName(name);
    return node;
}

// A 4 x 4 atlas or a plain skin: w x h texels A8R8G8B8 (B, G, R, A bytes).
std::vector<uint8_t> Texels(uint32_t size, uint32_t tiles, uint8_t seed) {
    std::vector<uint8_t> texels(size_t{size} * size * 4);
    const uint32_t tile = size / tiles;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const uint32_t index = (y / tile) * tiles + x / tile;
            uint8_t* t = &texels[(size_t{y} * size + x) * 4];
            t[0] = static_cast<uint8_t>(40 + 13 * index + seed);
            t[1] = static_cast<uint8_t>(200 - 11 * index);
            t[2] = static_cast<uint8_t>(60 + 7 * index + 2 * seed);
            t[3] = 255;
        }
    }
    return texels;
}

bool WriteTexture(const std::string& path, uint32_t size, uint32_t tiles, uint8_t seed) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    Dev::ImageInfo info;
    info.Width = info.Height = size;
    info.Format = Dev::D3DFMT_A8R8G8B8;
    const std::vector<uint8_t> texels = Texels(size, tiles, seed);
    return Dev::WriteDdsFile(path, info, texels.data(), texels.size());
}

PrNode* BuildPlaceholderModel(const char* name, float height, Rgb colour) {
    auto* root = PieceNode(name);
    PrTriShape* body = MakeBox((std::string(name) + "_Mesh").c_str(), 0.6f, 0.6f, height);
    body->SetTranslate(PrPoint3(0, 0, height / 2));
    ApplyTexture(body, MakeCheckerTexture(16, 2, colour, {230, 230, 230}));
    root->AttachChild(body);
    return root;
}

PrNode* BuildArrow(const char* name) {
    auto* root = PieceNode(name);
    PrTriShape* shaft = MakeBox((std::string(name) + "_Shaft").c_str(), 0.2f, 1.2f, 0.05f);
    ApplyTexture(shaft, MakeCheckerTexture(16, 1, {250, 200, 40}, {250, 200, 40}));
    root->AttachChild(shaft);
    PrTriShape* head = MakeBox((std::string(name) + "_Head").c_str(), 0.6f, 0.3f, 0.05f);
    head->SetTranslate(PrPoint3(0, 0.75f, 0));
    ApplyTexture(head, MakeCheckerTexture(16, 1, {250, 120, 40}, {250, 120, 40}));
    root->AttachChild(head);
    return root;
}

} // namespace

void AddCharacterPieces(PrNode* root) {
    PrAVObject* skeleton = root != nullptr ? root->GetObjectByName("Bip01") : nullptr;
    if (skeleton == nullptr) return;
    struct Part {
        const char* name;
        const char* bone;
        PrPoint3 size;
        Rgb colour;
    };
    const Part parts[] = {{"Head", "Bip01 Head", {0.3f, 0.3f, 0.2f}, {160, 160, 170}},
                          {"Body", "Bip01 Spine1", {0.55f, 0.35f, 0.4f}, {120, 40, 40}},
                          {"Arm", "Bip01 L Forearm", {0.2f, 0.2f, 0.2f}, {140, 140, 150}},
                          {"Leg", "Bip01 L Thigh", {0.2f, 0.2f, 0.3f}, {90, 70, 50}}};
    for (const Part& part : parts) {
        auto* bone = dynamic_cast<PrNode*>(root->GetObjectByName(part.bone));
        if (bone == nullptr) continue;
        for (int level = 1; level <= 3; ++level) {
            char name[32];
            std::snprintf(name, sizeof name, "%s_%02d", part.name, level);
            PrNode* piece = PieceNode(name);
            const float grow = 1.0f + 0.15f * static_cast<float>(level - 1);
            PrTriShape* box = MakeBox((std::string(name) + "_Mesh").c_str(), part.size.x * grow, part.size.y * grow,
                                      part.size.z * grow);
            ApplyTexture(box, MakeCheckerTexture(8, 1, part.colour, part.colour));
            piece->AttachChild(box);
            bone->AttachChild(piece);
        }
    }
    // The skill pieces, hidden until a mutation shows one.
    auto* spine = dynamic_cast<PrNode*>(root->GetObjectByName("Bip01 Spine1"));
    if (spine == nullptr) return;
    PrTexture* texture = MakeCheckerTexture(8, 1, {90, 160, 90}, {90, 160, 90});
    for (const char* skill : SKILL_PIECES) {
        PrNode* piece = PieceNode(skill);
        PrTriShape* box = MakeBox((std::string(skill) + "_Mesh").c_str(), 0.1f, 0.1f, 0.1f);
        ApplyTexture(box, texture);
        piece->AttachChild(box);
        piece->SetAppCulled(true);
        spine->AttachChild(piece);
    }
}

bool WriteSkinTextures(const std::string& dataDir, const std::string& folder, const std::string& type, int count) {
    for (int i = 1; i <= count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%02d_D.dds", type.c_str(), i);
        if (!WriteTexture(PrJoinPath(dataDir, folder + "/Textures/Set_00/" + name), 64, 1, static_cast<uint8_t>(i * 20)))
            return false;
    }
    return true;
}

bool GenerateBuilderContent(const std::string& dataDir) {
    struct Item {
        const char* path;
        PrNode* root;
    };
    const Item items[] = {
        {"3d/Objects/PH/Public/Public.pmf", BuildPlaceholderModel("Public", 1.7f, {200, 60, 60})},
        {"3d/Objects/PH/Banner/Banner.pmf", BuildPlaceholderModel("Banner", 1.0f, {60, 60, 200})},
        {"3d/Objects/WayPoint/Way.pmf", BuildArrow("Way")},
        {"3d/Objects/WayPoint/Point.pmf", BuildPlaceholderModel("Point", 0.1f, {250, 250, 80})},
        {"3d/Objects/KickOff/KickOff.pmf", BuildArrow("KickOff")},
    };
    bool ok = true;
    for (const Item& item : items) {
        PrPointer<PrNode> root = item.root;
        ok = ok && SaveModel(root, PrJoinPath(dataDir, item.path));
    }
    return ok && WriteTexture(PrJoinPath(dataDir, "3d/Gui/Cells/Textures/Cells.dds"), 256, 4, 0);
}

} // namespace ModelGen
