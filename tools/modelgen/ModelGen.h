#pragma once
// Builds simple models in code and saves them as model files: textured quads,
// grids, spheres and boxes; the minimal model set the game loads (cell
// marker, ball, bomb, first stadium); and large synthetic models for
// measurements.

#include <cstdint>
#include <string>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTriShape.h"

namespace ModelGen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A checkerboard texture of size x size pixels (RGB, one level) held in the model.
PrSourceTexture* MakeCheckerTexture(uint32_t size, uint32_t squares, Rgb a, Rgb b);
// Gives a geometry a texturing property with the texture as its base map.
void ApplyTexture(PrAVObject* object, PrTexture* texture);

// A quad in the XY plane centred on the origin, texture coordinates 0..1.
PrTriShape* MakeQuad(const char* name, float width, float height);
// A flat grid of cells x rows quads in the XY plane (z = 0) with texture
// coordinates repeating once a cell.
PrTriShape* MakeGrid(const char* name, uint32_t cells, uint32_t rows, float cellSize);
// A sphere of rings x segments quads with texture coordinates.
PrTriShape* MakeSphere(const char* name, float radius, uint32_t rings, uint32_t segments);
// An axis-aligned box centred on the origin (24 vertices, 12 triangles).
PrTriShape* MakeBox(const char* name, float sx, float sy, float sz);

PrNode* BuildCell();
PrNode* BuildBall();
PrNode* BuildBomb();
// The first stadium: the pitch (15 x 26 cells) and the nodes the scene code looks up.
PrNode* BuildStadium(const char* name);
// A model of `nodes` nodes sharing `triangles` triangles among their shapes.
PrNode* BuildLargeModel(uint32_t triangles, uint32_t nodes);

// Saves the scene (updated first) as a model file, creating its folders.
bool SaveModel(PrNode* root, const std::string& path);
// Writes the minimal model set (and the generated character) under a data
// folder, and with a type table the models of the character types
// (TypeModels.h); false on the first failure.
bool GenerateContent(const std::string& dataDir, const std::string& typeTable = {});

} // namespace ModelGen
