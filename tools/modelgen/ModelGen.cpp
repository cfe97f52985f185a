#include "tools/modelgen/ModelGen.h"

#include "tools/modelgen/BuilderContent.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "tools/modelgen/FxModels.h"
#include "tools/modelgen/Lineman.h"
#include "tools/modelgen/TypeModels.h"

namespace ModelGen {

namespace {

// Vertex and index lists grown while a shape is built.
struct Mesh {
    std::vector<PrPoint3> positions, normals;
    std::vector<PrPoint2> uvs;
    std::vector<uint16_t> indices;

    uint16_t Vertex(const PrPoint3& p, const PrPoint3& n, float u, float v) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back({u, v});
        return static_cast<uint16_t>(positions.size() - 1);
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    PrTriShape* Build(const char* name) const {
        const auto n = static_cast<uint16_t>(positions.size());
        auto* p = new PrPoint3[n];
        auto* nn = new PrPoint3[n];
        auto* t = new PrPoint2[n];
        auto* idx = new uint16_t[indices.size()];
        std::copy(positions.begin(), positions.end(), p);
        std::copy(normals.begin(), normals.end(), nn);
        std::copy(uvs.begin(), uvs.end(), t);
        std::copy(indices.begin(), indices.end(), idx);
        auto* shape = new PrTriShape(n, p, nn, nullptr, t, 1, 0, static_cast<uint16_t>(indices.size() / 3), idx);
        shape->SetName(name);
        return shape;
    }
};

PrNode* Named(const char* name) {
    auto* node = new PrNode;
    node->SetName(name);
    return node;
}

} // namespace

PrSourceTexture* MakeCheckerTexture(uint32_t size, uint32_t squares, Rgb a, Rgb b) {
    auto* pixels = new PrPixelData(size, size, PrImageFormat::PD_RGB24, 1);
    const uint32_t square = std::max(1u, size / std::max(1u, squares));
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const Rgb& c = ((x / square + y / square) % 2) ? b : a;
            uint8_t* p = pixels->PixelAddress(x, y, 0);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return PrSourceTexture::CreateFromPixelData(pixels, PrTexture::FormatPrefs{});
}

void ApplyTexture(PrAVObject* object, PrTexture* texture) {
    auto* texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(texture);
    object->AttachProperty(texturing);
}

PrTriShape* MakeQuad(const char* name, float width, float height) {
    Mesh m;
    const float w = width / 2, h = height / 2;
    const PrPoint3 n(0, 0, 1);
    // Vertices are made one statement at a time so their order is fixed.
    const uint16_t a = m.Vertex({-w, -h, 0}, n, 0, 1);
    const uint16_t b = m.Vertex({w, -h, 0}, n, 1, 1);
    const uint16_t c = m.Vertex({w, h, 0}, n, 1, 0);
    const uint16_t d = m.Vertex({-w, h, 0}, n, 0, 0);
    m.Quad(a, b, c, d);
    return m.Build(name);
}

PrTriShape* MakeGrid(const char* name, uint32_t cells, uint32_t rows, float cellSize) {
    Mesh m;
    const float x0 = -0.5f * cells * cellSize, y0 = -0.5f * rows * cellSize;
    const PrPoint3 n(0, 0, 1);
    for (uint32_t j = 0; j <= rows; ++j)
        for (uint32_t i = 0; i <= cells; ++i)
            m.Vertex({x0 + i * cellSize, y0 + j * cellSize, 0}, n, static_cast<float>(i), static_cast<float>(j));
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < cells; ++i) {
            const auto a = static_cast<uint16_t>(j * (cells + 1) + i);
            m.Quad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + cells + 2),
                   static_cast<uint16_t>(a + cells + 1));
        }
    return m.Build(name);
}

PrTriShape* MakeSphere(const char* name, float radius, uint32_t rings, uint32_t segments) {
    Mesh m;
    const float pi = std::numbers::pi_v<float>;
    for (uint32_t r = 0; r <= rings; ++r) {
        const float phi = pi * r / rings;
        for (uint32_t s = 0; s <= segments; ++s) {
            const float theta = 2 * pi * s / segments;
            const PrPoint3 n(std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi));
            m.Vertex({n.x * radius, n.y * radius, n.z * radius}, n, static_cast<float>(s) / segments,
                     static_cast<float>(r) / rings);
        }
    }
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            const auto a = static_cast<uint16_t>(r * (segments + 1) + s);
            const auto b = static_cast<uint16_t>(a + segments + 1);
            m.Quad(a, b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1));
        }
    return m.Build(name);
}

PrTriShape* MakeBox(const char* name, float sx, float sy, float sz) {
    Mesh m;
    const float h[3] = {sx / 2, sy / 2, sz / 2};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // Face perpendicular to `axis` on side `sign`, wound outward.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float cu, float cv) {
                float p[3];
                p[axis] = sign * h[axis];
                p[u] = cu * h[u];
                p[v] = cv * h[v] * sign;
                float n[3] = {0, 0, 0};
                n[axis] = static_cast<float>(sign);
                return m.Vertex({p[0], p[1], p[2]}, {n[0], n[1], n[2]}, (cu + 1) / 2, (cv + 1) / 2);
            };
            const uint16_t a = corner(-1, -1);
            const uint16_t b = corner(1, -1);
            const uint16_t c = corner(1, 1);
            const uint16_t d = corner(-1, 1);
            m.Quad(a, b, c, d);
        }
    return m.Build(name);
}

PrNode* BuildCell() {
    PrNode* root = Named("Cell");
    PrTriShape* quad = MakeQuad("Cell_Quad", 1.0f, 1.0f);
    ApplyTexture(quad, MakeCheckerTexture(32, 1, {255, 255, 255}, {255, 255, 255}));
    root->AttachChild(quad);
    return root;
}

PrNode* BuildBall() {
    PrNode* root = Named("Ball");
    PrTriShape* sphere = MakeSphere("Ball_Mesh", 0.15f, 8, 12);
    ApplyTexture(sphere, MakeCheckerTexture(64, 4, {139, 69, 19}, {245, 245, 220}));
    root->AttachChild(sphere);
    return root;
}

PrNode* BuildBomb() {
    PrNode* root = Named("Bomb");
    PrTriShape* body = MakeSphere("Bomb_Mesh", 0.2f, 8, 12);
    ApplyTexture(body, MakeCheckerTexture(64, 2, {30, 30, 30}, {60, 60, 60}));
    root->AttachChild(body);
    PrTriShape* fuse = MakeBox("Bomb_Fuse", 0.04f, 0.04f, 0.12f);
    fuse->SetTranslate(PrPoint3(0, 0, 0.24f));
    ApplyTexture(fuse, MakeCheckerTexture(16, 1, {200, 160, 60}, {200, 160, 60}));
    root->AttachChild(fuse);
    return root;
}

PrNode* BuildStadium(const char* name) {
    PrNode* root = Named(name);
    // The pitch: 15 x 26 cells of one unit.
    PrTriShape* pitch = MakeGrid("Pitch", 15, 26, 1.0f);
    ApplyTexture(pitch, MakeCheckerTexture(64, 2, {40, 140, 40}, {50, 160, 50}));
    root->AttachChild(pitch);

    auto* camera = new PrCamera;
    camera->SetName("Camera_Game");
    camera->SetTranslate(PrPoint3(-20.0f, 0.0f, 15.0f));
    PrFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 500.0f;
    camera->SetViewFrustum(frustum);
    root->AttachChild(camera);

    auto* sun = new PrDirectionalLight;
    sun->SetName("Soleil");
    PrMatrix3 down;
    down.MakeYRotation(std::numbers::pi_v<float> / 3);
    sun->SetRotate(down);
    root->AttachChild(sun);
    root->AddEffect(sun);

    for (const char* group : {"Animated_Object", "PH", "PH_Animated", "Object_Details"}) root->AttachChild(Named(group));
    // Placeholders: two crowd places on side 1 and one on side 2 (in a group
    // of their own), a banner on each side; each marker carries a child the
    // placed model replaces.
    auto* placeholders = static_cast<PrNode*>(root->GetObjectByName("PH"));
    PrNode* crowd = Named("PH_Public");
    placeholders->AttachChild(crowd);
    struct Place {
        PrNode* parent;
        const char* name;
        PrPoint3 position;
    };
    const Place places[] = {{crowd, "PH_Public_T1_01", {-20, -10, 0}}, {crowd, "PH_Public_T1_02", {-20, 10, 0}},
                            {crowd, "PH_Public_T2_01", {20, 0, 0}},    {placeholders, "PH_Banner_T1_01", {-12, 0, 0}},
                            {placeholders, "PH_Banner_T2_01", {12, 0, 0}}};
    for (const Place& place : places) {
        PrNode* marker = Named(place.name);
        marker->SetTranslate(place.position);
        marker->AttachChild(MakeBox((std::string(place.name) + "_Marker").c_str(), 0.2f, 0.2f, 0.2f));
        marker->SetAppCulled(true);
        place.parent->AttachChild(marker);
    }
    PrTriShape* logo = MakeQuad("Logo_Centre", 3.0f, 3.0f);
    logo->SetTranslate(PrPoint3(0, 0, 0.01f));
    ApplyTexture(logo, MakeCheckerTexture(32, 2, {255, 255, 255}, {200, 200, 200}));
    root->AttachChild(logo);
    return root;
}

PrNode* BuildLargeModel(uint32_t triangles, uint32_t nodes) {
    PrNode* root = Named("Large");
    nodes = std::max(1u, nodes);
    const uint32_t perNode = std::max(2u, triangles / nodes);
    // A grid of c x r cells has 2 c r triangles.
    const uint32_t cells = std::max(1u, static_cast<uint32_t>(std::sqrt(perNode / 2.0)));
    const uint32_t rows = std::max(1u, perNode / (2 * cells));
    PrTexture* texture = MakeCheckerTexture(64, 4, {255, 0, 0}, {0, 0, 255});
    for (uint32_t i = 0; i < nodes; ++i) {
        PrNode* node = Named(("Part_" + std::to_string(i)).c_str());
        node->SetTranslate(PrPoint3(static_cast<float>(i % 10) * 40, static_cast<float>(i / 10) * 40, 0));
        PrTriShape* grid = MakeGrid(("Mesh_" + std::to_string(i)).c_str(), cells, rows, 0.5f);
        ApplyTexture(grid, texture);
        node->AttachChild(grid);
        root->AttachChild(node);
    }
    return root;
}

bool SaveModel(PrNode* root, const std::string& path) {
    if (!root) return false;
    root->Update(0.0f);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    PrStream stream;
    stream.AddTopObject(root);
    return stream.SaveFile(path.c_str());
}

bool GenerateContent(const std::string& dataDir, const std::string& typeTable) {
    struct Item {
        const char* path;
        PrNode* (*build)();
    };
    const Item items[] = {
        {"3d/Gui/Cells/Cell.pmf", &BuildCell},
        {"3d/Objects/Ball/Ball.pmf", &BuildBall},
        {"3d/Objects/Bomb/Bomb.pmf", &BuildBomb},
        {"3d/Level/Level_01/Level_01.pmf", [] { return BuildStadium("Level_01"); }},
    };
    for (const Item& item : items) {
        PrPointer<PrNode> root = item.build();
        if (!SaveModel(root, PrJoinPath(dataDir, item.path))) return false;
    }
    if (!GenerateFxModels(dataDir)) return false;
    if (!GenerateBuilderContent(dataDir)) return false;
    if (!GenerateLineman(dataDir)) return false;
    return typeTable.empty() || GenerateTypeModels(dataDir, typeTable);
}

} // namespace ModelGen
