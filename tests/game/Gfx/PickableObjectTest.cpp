// Pickable objects write the owning actor's identifier on a model root.

#include <gtest/gtest.h>

#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/PickableObject.h"

TEST(PickableObject, TheIdentifierIsWrittenOnceAndReadBackInOrder) {
    PrPointer<PrNode> root = new PrNode();
    KR::CPickableObject pickable;
    EXPECT_FALSE(pickable.AttachIdentifier(nullptr, Sdk::ID(1, 2, 3)));
    ASSERT_TRUE(pickable.Init(root, Sdk::ID(1, 2, 3)));
    // Twice on the same node: one "ID", holding the last identifier.
    ASSERT_TRUE(pickable.AttachIdentifier(root, Sdk::ID(4, 5, 6)));
    EXPECT_EQ(root->GetExtraDataSize(), 1u);
    auto* data = dynamic_cast<PrIntegersExtraData*>(root->GetExtraData("ID"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetArray(), (std::vector<int32_t>{4, 5, 6}));

    pickable.UpdateIdentifier(Sdk::ID(7, 8, 9));
    Sdk::ID id;
    ASSERT_TRUE(KR::CPickableObject::ReadIdentifier(root, id));
    EXPECT_EQ(id, Sdk::ID(7, 8, 9));

    pickable.Release();
    EXPECT_EQ(root->GetExtraData("ID"), nullptr);
    EXPECT_EQ(pickable.GetNode(), nullptr);
    EXPECT_FALSE(KR::CPickableObject::ReadIdentifier(root, id));
    pickable.UpdateIdentifier(Sdk::ID(1, 1, 1)); // nothing to update
}
