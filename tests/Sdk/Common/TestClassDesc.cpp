#include <gtest/gtest.h>

#include "Sdk/Common/ClassDesc.h"

using Sdk::CClassDesc;

namespace {

class CAnimal {
    SDK_DECLARE_ROOT_CLASS(CAnimal)
public:
    virtual ~CAnimal() = default;
};
class CDog : public CAnimal {
    SDK_DECLARE_CLASS(CDog)
};
class CCat : public CAnimal {
    SDK_DECLARE_CLASS(CCat)
};

} // namespace

SDK_IMPLEMENT_CLASS(CAnimal, "CAnimal")
SDK_IMPLEMENT_CLASS(CDog, "CDog", &CAnimal::GetClassDesc())
SDK_IMPLEMENT_CLASS(CCat, "CCat", &CAnimal::GetClassDesc())

TEST(ClassDesc, KindTestsWalkBases) {
    CDog dog;
    CAnimal* animal = &dog;
    EXPECT_TRUE(animal->IsKindOf(CAnimal::GetClassDesc()));
    EXPECT_TRUE(animal->IsKindOf(CDog::GetClassDesc()));
    EXPECT_FALSE(animal->IsKindOf(CCat::GetClassDesc()));
    EXPECT_EQ(Sdk::DynamicCast<CDog>(animal), &dog);
    EXPECT_EQ(Sdk::DynamicCast<CCat>(animal), nullptr);
    EXPECT_EQ(Sdk::DynamicCast<CCat>(static_cast<CAnimal*>(nullptr)), nullptr);
    EXPECT_EQ(animal->GetType().GetName(), "CDog");
}

TEST(ClassDesc, DescriptorRules) {
    const CClassDesc root("Root");
    const CClassDesc unrelated("Unrelated");
    const CClassDesc mid("Mid", &root);
    const CClassDesc third("Third", &unrelated, &unrelated, &mid);
    EXPECT_TRUE(third.IsKindOf(root));   // through the third base
    EXPECT_FALSE(unrelated.IsKindOf(root));
    EXPECT_TRUE(root.IsKindOf(root));

    // The search stops at the first empty base.
    const CClassDesc gap("Gap", nullptr, &root);
    EXPECT_FALSE(gap.IsKindOf(root));

    // Same name, different descriptors: different kinds.
    const CClassDesc twin("Root");
    EXPECT_FALSE(twin.IsKindOf(root));

    const std::string longName(1500, 'x');
    const CClassDesc longDesc(longName.c_str());
    EXPECT_EQ(longDesc.GetName().size(), 1023u);
}
