// Material flags, context set-ups, context ids and the define list of the
// effect shaders' compiled variants.
#include <gtest/gtest.h>

#include <cmath>

#include "Gfx/D3DXEffectAttributeList.h"
#include "Gfx/FXEffectDescriptor.h"
#include "Gfx/FXMatrix.h"

TEST(FXContextId, IsTheReflectedCrcStartingAtZero) {
    EXPECT_EQ(HashContextName("abc"), 0x359A672Fu);  // not zlib's 0x352441C2
    EXPECT_EQ(HashContextName(nullptr), 0u);
    EXPECT_EQ(HashContextName(""), 0xFFFFFFFFu);
    EXPECT_NE(HashContextName("BlurGaussianX"), HashContextName("BlurGaussianY"));
}

TEST(FXEffectDescriptor, FlagsReadAndWriteTheirBitsOnly) {
    CFXEffectDescriptor d;
    DefineBaseMaterialFlags(d);
    EXPECT_EQ(d.GetFlagCount(), 17u);
    d.SetFlagWord(0xFFFF000000000000ull);
    EXPECT_TRUE(d.SetFlag("NbBones", 60));
    EXPECT_TRUE(d.SetFlag("NbUVSets", 2));
    EXPECT_TRUE(d.SetFlag("HasShaderMap7", 1));
    EXPECT_EQ(d.GetFlagValue("NbBones"), 60u);
    EXPECT_EQ(d.GetFlagValue("NbUVSets"), 2u);
    EXPECT_EQ(d.GetFlagWord(), 0xFFFF000000000000ull | 60u | (2u << 9) | (1u << 24));
    // A value wider than the field keeps to its bits.
    EXPECT_TRUE(d.SetFlag("NbBonesPerVertex", 0xFF));
    EXPECT_EQ(d.GetFlagValue("NbBonesPerVertex"), 7u);
    EXPECT_EQ(d.GetFlagValue("NbBones"), 60u);
    EXPECT_FALSE(d.SetFlag("NoSuchFlag", 1));
}

TEST(FXEffectDescriptor, BaseDefinesAreSeventeenPlusEighteenPlusOne) {
    CFXEffectDescriptor material, publicFlags;
    DefineBaseMaterialFlags(material);
    DefinePublicFlags(publicFlags);
    material.SetFlag("NbBones", 20);
    publicFlags.SetFlagWord(0x1C | 0x10000);  // anisotropy 3, UseAGBNormalMap, UsePCF
    const std::vector<CFXDefine> defines = BuildDefines(material, publicFlags);
    ASSERT_EQ(defines.size(), 17u + 18u + 1u + 1u);
    EXPECT_EQ(defines[0].m_kName, "NbBones");
    EXPECT_EQ(defines[0].m_kValue, "20");
    EXPECT_EQ(defines[17 + 2].m_kName, "Anisotropy");
    EXPECT_EQ(defines[17 + 2].m_kValue, "3");
    EXPECT_EQ(defines[17 + 3].m_kName, "UseAGBNormalMap");
    EXPECT_EQ(defines[17 + 3].m_kValue, "1");
    EXPECT_EQ(defines[17 + 15].m_kName, "UsePCF");
    EXPECT_EQ(defines[17 + 15].m_kValue, "1");
    EXPECT_EQ(defines[17 + 17].m_kName, "EndPublic");
    EXPECT_EQ(defines[17 + 17].m_kValue, "0");
    EXPECT_EQ(defines[35].m_kName, "CFXLIBRARY_COMPILE");
    EXPECT_EQ(defines[35].m_kValue, "1");
    EXPECT_TRUE(defines[36].m_kName.empty() && defines[36].m_kValue.empty());
}

TEST(FXEffectDescriptor, RedefinedNumberReplacesTheEarlierFlag) {
    CFXEffectDescriptor d, none;
    DefineBaseMaterialFlags(d);
    d.DefineFlag(17, "Shadows", 26, 1ull << 26);
    d.DefineFlag(18, "HasAlphaTest", 27, 1ull << 27);
    d.DefineFlag(18, "NormalMapTexCoord", 27, 1ull << 27);
    const std::vector<CFXDefine> defines = BuildDefines(d, none);
    ASSERT_EQ(defines.size(), 19u + 2u);
    EXPECT_EQ(defines[18].m_kName, "NormalMapTexCoord");
    for (const CFXDefine& def : defines) EXPECT_NE(def.m_kName, "HasAlphaTest");
}

TEST(FXContextSetups, ApplyTheSetUpOfTheCurrentId) {
    CFXContextSetups setups;
    const uint32_t y = HashContextName("BlurGaussianY");
    setups.Add(HashContextName("BlurGaussianX"), 0xF3FFFFFFull, 0x08000000ull);
    setups.Add(y, 0xF3FFFFFFull, 0x0C000000ull);
    setups.Add(HashContextName("PostFinal"), 0xEFFFFFFFull, 0x10000000ull);
    CFXEffectDescriptor d;
    d.DefineFlag(17, "BlurMethod", 26, 0xC000000ull);
    d.SetFlagWord(0xABCD000004000123ull);
    setups.Apply(y, d);
    EXPECT_EQ(d.GetFlagValue("BlurMethod"), 3u);
    // The high half of the and-mask is 0: the high half is cleared.
    EXPECT_EQ(d.GetFlagWord(), 0x000000000C000123ull);
    const uint64_t before = d.GetFlagWord();
    setups.Apply(HashContextName("Unknown"), d);
    setups.Apply(0, d);
    EXPECT_EQ(d.GetFlagWord(), before);
    // Equal ids keep their insertion order; the first is found.
    setups.Add(y, 0, 0);
    ASSERT_NE(setups.Find(y), nullptr);
    EXPECT_EQ(setups.Find(y)->m_ulOrMask, 0x0C000000ull);
}

TEST(FXRenderableEffectKey, OrdersByPublicThenMaterialFlags) {
    EXPECT_LT((CFXRenderableEffectKey{1, 0xFFFFFFFFFFFFFFFFull}), (CFXRenderableEffectKey{2, 0}));
    EXPECT_LT((CFXRenderableEffectKey{2, 1}), (CFXRenderableEffectKey{2, 0x8000000000000000ull}));
}

TEST(D3DXEffectAttributeList, FindsWithoutCaseAndRefusesKnownNames) {
    PrD3DXEffectAttributeList list;
    const float v[4] = {1, 2, 3, 4}, lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
    EXPECT_TRUE(list.AddPoint4("Tint", false, v, lo, hi));
    EXPECT_FALSE(list.AddFloat("TINT", false, 1.0f));
    EXPECT_TRUE(list.AddTexture("Detail", true, 2, "detail.dds"));
    ASSERT_NE(list.Find("tint"), nullptr);
    EXPECT_TRUE(list.Find("tint")->IsRanged());
    EXPECT_EQ(list.Find("DETAIL")->GetTextureSlot(), 2u);
    EXPECT_EQ(list.Find("DETAIL")->GetFlags() & PrShaderAttributeDesc::FLAG_HIDDEN,
              static_cast<uint32_t>(PrShaderAttributeDesc::FLAG_HIDDEN));
    EXPECT_EQ(list.Find("nothing"), nullptr);
    EXPECT_FALSE(list.Add(nullptr));
}

TEST(FXMatrix, InverseOfASingularMatrixIsTheIdentity) {
    // The texture-transform layout: third row and last column zero.
    Dev::Matrix m;
    m.m[0][0] = 2, m.m[1][1] = 3, m.m[3][0] = 0.5f;
    const Dev::Matrix inv = FXInverseOrIdentity(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(inv.m[r][c], r == c ? 1.0f : 0.0f);
    Dev::Matrix s = Dev::Matrix::Identity();
    s.m[0][0] = 2, s.m[3][1] = 4;
    const Dev::Matrix back = FXMultiply(s, FXInverseOrIdentity(s));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f);
}

TEST(FXMatrix, FewerThanSixteenValuesArePadded) {
    const float nine[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Dev::Matrix m;
    FXMatrixFromValues(nine, 3, 3, m);
    EXPECT_EQ(m.m[1][0], 4.0f);
    EXPECT_EQ(m.m[2][2], 9.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[3][0], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    FXMatrixFromValues(nine, 4, 3, m);
    EXPECT_EQ(m.m[3][0], 10.0f);
    EXPECT_EQ(m.m[3][2], 12.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    FXMatrixFromValues(nine, 3, 4, m);
    EXPECT_EQ(m.m[1][0], 5.0f);
    EXPECT_EQ(m.m[2][3], 12.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
}
