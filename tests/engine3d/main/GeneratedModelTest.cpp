// The generated model set in the data folder loads back with the shapes,
// textures and node names the game looks for.

#include <gtest/gtest.h>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

namespace {

PrPointer<PrNode> LoadModel(const std::string& name) {
    PrStream stream;
    std::string path = KRUNBALL_DATA_DIR "/";
    path += name;
    if (!stream.LoadFile(path.c_str()) || stream.GetTopObjectCount() != 1) {
        ADD_FAILURE() << path << ": " << stream.GetErrorMessage();
        return nullptr;
    }
    return PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
}

// The first triangle shape met depth first.
PrTriShape* FirstShape(PrAVObject* object) {
    if (auto* shape = PrObject::CastTo<PrTriShape>(object)) return shape;
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrTriShape* shape = FirstShape(node->GetAt(i))) return shape;
    return nullptr;
}

TEST(GeneratedModels, EveryModelLoadsWithATexturedShape) {
    for (const char* name : {"3d/Gui/Cells/Cell.pmf", "3d/Objects/Ball/Ball.pmf", "3d/Objects/Bomb/Bomb.pmf",
                             "3d/Level/Level_01/Level_01.pmf"}) {
        SCOPED_TRACE(name);
        PrPointer<PrNode> root = LoadModel(name);
        ASSERT_TRUE(root);
        PrTriShape* shape = FirstShape(root);
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->GetShapeData(), nullptr);
        EXPECT_GT(shape->GetShapeData()->GetTriangleCount(), 0u);
        auto* texturing = PrObject::CastTo<PrTexturingProperty>(shape->GetPropertyOfType(PrProperty::TEXTURING));
        ASSERT_NE(texturing, nullptr);
        auto* texture = PrObject::CastTo<PrSourceTexture>(texturing->GetBaseMap() ? texturing->GetBaseMap()->GetTexture() : nullptr);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->GetSourcePixelData());
        EXPECT_GT(texture->GetWidth(), 0u);
    }
}

TEST(GeneratedModels, CellQuadCarriesTextureCoordinates) {
    PrPointer<PrNode> root = LoadModel("3d/Gui/Cells/Cell.pmf");
    ASSERT_TRUE(root);
    PrTriShape* shape = FirstShape(root);
    ASSERT_NE(shape, nullptr);
    PrTriShapeData* data = shape->GetShapeData();
    EXPECT_EQ(data->GetVertexCount(), 4u);
    EXPECT_EQ(data->GetTriangleCount(), 2u);
    EXPECT_GE(data->GetTextureSets(), 1u);
    ASSERT_NE(data->GetTextures(), nullptr);
    EXPECT_EQ(data->GetTextures()[2], (PrPoint2{1.0f, 0.0f}));
}

TEST(GeneratedModels, StadiumHasTheNodesTheSceneLooksUp) {
    PrPointer<PrNode> root = LoadModel("3d/Level/Level_01/Level_01.pmf");
    ASSERT_TRUE(root);
    for (const char* name : {"Pitch", "Camera_Game", "Soleil", "Animated_Object", "PH", "PH_Animated", "Object_Details"})
        EXPECT_NE(root->GetObjectByName(name), nullptr) << name;
    EXPECT_NE(PrObject::CastTo<PrCamera>(root->GetObjectByName("Camera_Game")), nullptr);
    auto* pitch = PrObject::CastTo<PrTriShape>(root->GetObjectByName("Pitch"));
    ASSERT_NE(pitch, nullptr);
    EXPECT_EQ(pitch->GetShapeData()->GetTriangleCount(), 15u * 26u * 2u);
}

} // namespace
