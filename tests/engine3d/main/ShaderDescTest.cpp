// Shader descriptions: version ranges, attribute values and ranges, and the
// binary form of description files (exact bytes, round trips, damaged input).

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestUtil.h"
#include "engine3d/main/PrShaderDesc.h"

using namespace EngineTest;
using Attr = PrShaderAttributeDesc;

namespace {

std::vector<char> Written(const PrShaderDescBase& desc) {
    PrMemStream out;
    EXPECT_TRUE(desc.WriteToFile(out));
    return out.Detach();
}

} // namespace

TEST(ShaderDescs, RequirementRangesAndFile) {
    PrShaderRequirementDesc req;
    EXPECT_EQ(req.GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(req.GetMaxVertexShaderVersion(), 0u);
    req.IncludeVertexShaderVersion(0x200);
    req.IncludeVertexShaderVersion(0x100);
    EXPECT_EQ(req.GetMinVertexShaderVersion(), 0x100u);
    EXPECT_EQ(req.GetMaxVertexShaderVersion(), 0x200u);
    req.SetFlagBit(1, true);
    req.SetFlagBit(5, true);  // only bits 0-2
    EXPECT_EQ(req.GetFlags(), 2u);
    req.SetBonesPerPartition(20);
    req.SetSoftwareVPFallback(true);
    req.SetName("Skinned");
    const std::vector<char> bytes = Written(req);
    EXPECT_EQ(bytes.size(), 4 + 7 + 4 + 11 * 4u);  // name, empty description, eleven numbers
    PrShaderRequirementDesc back;
    PrMemStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(back.ReadFromFile(in));
    EXPECT_EQ(back.GetName(), "Skinned");
    EXPECT_EQ(back.GetMaxVertexShaderVersion(), 0x200u);
    EXPECT_EQ(back.GetBonesPerPartition(), 20u);
    EXPECT_TRUE(back.GetSoftwareVPFallback());
    EXPECT_FALSE(back.GetSoftwareVPRequired());
    for (size_t length = 0; length < bytes.size(); ++length) {
        PrShaderRequirementDesc cut;
        PrMemStream part(bytes.data(), static_cast<uint32_t>(length));
        EXPECT_FALSE(cut.ReadFromFile(part)) << length;
    }

    // A description built from its implementations.
    PrShaderDesc shader;
    auto* first = new PrShaderRequirementDesc;
    first->IncludePixelShaderVersion(0x101);
    first->SetBinormalTangentMethod(0x1000);
    auto* second = new PrShaderRequirementDesc;
    second->IncludePixelShaderVersion(0x300);
    second->SetBonesPerPartition(30);
    second->SetBinormalTangentMethod(0x2000);
    shader.SetImplementationRequirements(1, second);
    shader.SetImplementationRequirements(0, first);
    shader.SetImplementationRequirements(0xFFFFFFFFu, new PrShaderRequirementDesc);
    EXPECT_EQ(shader.GetImplementationCount(), 2u);
    for (uint32_t i = 0; i < shader.GetImplementationCount(); ++i) shader.Accumulate(*shader.GetImplementationRequirements(i));
    EXPECT_EQ(shader.GetMinPixelShaderVersion(), 0x101u);
    EXPECT_EQ(shader.GetMaxPixelShaderVersion(), 0x300u);
    EXPECT_EQ(shader.GetBonesPerPartition(), 30u);
    EXPECT_EQ(shader.GetBinormalTangentMethod(), 0x1000u);
    EXPECT_EQ(shader.GetMinVertexShaderVersion(), 0xFFFFFFFFu);  // no implementation gave one
}

TEST(ShaderDescs, AttributeBytes) {
    const float value[4] = {0.5f, 0, 0, 0}, low[4] = {0, 0, 0, 0}, high[4] = {1, 0, 0, 0};
    Attr ranged;
    ranged.SetName("Gloss");
    ranged.SetValueFloat(0.5f);
    ranged.SetFlags(Attr::FLAG_RANGED);
    ASSERT_TRUE(ranged.SetRangeFloats(low, high, 1));
    Bytes expected;
    expected.Str("Gloss").U32(0).U32(1).U32(Attr::ATTRIB_TYPE_FLOAT).F32(0.5f).F32(0).F32(1);
    std::vector<char> got = Written(ranged);
    EXPECT_EQ(got, expected.Get());

    Attr plain;
    plain.SetName("");  // no name: length 0
    plain.SetValueFloats(Attr::ATTRIB_TYPE_FLOAT, value, 1);
    EXPECT_EQ(Written(plain), (Bytes().U32(0).U32(0).U32(0).U32(Attr::ATTRIB_TYPE_FLOAT).F32(0.5f).Get()));

    Attr texture;
    texture.SetName("Base");
    texture.SetValueTexture(2, "Checker.tga");
    EXPECT_EQ(Written(texture),
              (Bytes().Str("Base").U32(0).U32(0).U32(Attr::ATTRIB_TYPE_TEXTURE).U32(2).Str("Checker.tga").Get()));
    // Ranges only for the types that have one.
    EXPECT_FALSE(texture.SetRangeUnsignedInt(0, 1));
    EXPECT_FALSE(texture.SetRangeFloats(low, high, 1));
    Attr colour;
    const float rgb[3] = {0.1f, 0.2f, 0.3f};
    colour.SetValueFloats(Attr::ATTRIB_TYPE_COLOR, rgb, 3);
    EXPECT_EQ(colour.GetValueFloats()[3], 1.0f);
}

TEST(ShaderDescs, AttributesRoundTripAndRefuseDamage) {
    std::vector<PrPointer<Attr>> attributes;
    auto add = [&](auto set) {
        PrPointer<Attr> a = new Attr;
        a->SetName("a");
        a->SetDescription("about a");
        set(*a);
        attributes.push_back(a);
    };
    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    add([](Attr& a) { a.SetValueBool(true); });
    add([](Attr& a) { a.SetValueString("text"); a.SetFlags(Attr::FLAG_RANGED); a.SetRangeString(7); });
    add([](Attr& a) { a.SetValueUnsignedInt(9); a.SetFlags(Attr::FLAG_RANGED); a.SetRangeUnsignedInt(1, 10); });
    add([&](Attr& a) { a.SetValueFloats(Attr::ATTRIB_TYPE_POINT3, m, 3); });
    add([&](Attr& a) { a.SetValueFloats(Attr::ATTRIB_TYPE_MATRIX3, m, 9); });
    add([&](Attr& a) { a.SetValueFloats(Attr::ATTRIB_TYPE_MATRIX4, m, 16); });
    add([](Attr& a) { a.SetValueTexture(3, "x.dds"); });
    for (const auto& a : attributes) {
        const std::vector<char> bytes = Written(*a);
        Attr back;
        PrMemStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(back.ReadFromFile(in));
        EXPECT_EQ(Written(back), bytes);
        Attr copy;
        copy.CopyFrom(*a);
        EXPECT_EQ(Written(copy), bytes);
        for (size_t length = 0; length < bytes.size(); ++length) {
            Attr cut;
            PrMemStream part(bytes.data(), static_cast<uint32_t>(length));
            EXPECT_FALSE(cut.ReadFromFile(part)) << a->GetType() << " " << length;
        }
    }
    // An unknown type, and a text longer than the file, are refused.
    for (const Bytes& bad : {Bytes().U32(0).U32(0).U32(0).U32(99),
                             Bytes().U32(0xFFFFFFF0u).U32(0), Bytes().U32(50).Text("short")}) {
        Attr a;
        PrMemStream in(bad.Get().data(), static_cast<uint32_t>(bad.Size()));
        EXPECT_FALSE(a.ReadFromFile(in));
    }
}

TEST(ShaderDescs, ArrayValuesAndRanges) {
    const uint8_t values[6] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> low(2 * 3 * 4, 0), high(2 * 3 * 4, 0xFF);
    Attr a;
    // A range before there is an array value is refused.
    EXPECT_FALSE(a.SetRangeArray(2, 3, low.data(), high.data()));
    a.SetValueArray(7, 2, 3, values);
    EXPECT_EQ(a.GetType(), Attr::ATTRIB_TYPE_ARRAY);
    EXPECT_EQ(a.GetArrayElementType(), 7u);
    EXPECT_EQ(a.GetValueArray(), std::vector<uint8_t>(values, values + 6));
    // The range needs the value's element size and count.
    EXPECT_FALSE(a.SetRangeArray(2, 2, low.data(), high.data()));
    EXPECT_FALSE(a.SetRangeArray(4, 3, low.data(), high.data()));
    ASSERT_TRUE(a.SetRangeArray(2, 3, low.data(), high.data()));
    EXPECT_EQ(a.GetRangeMaxArray(), high);
    Attr copy;
    copy.CopyFrom(a);
    EXPECT_EQ(copy.GetValueArray(), a.GetValueArray());
    EXPECT_EQ(copy.GetRangeMinArray(), low);
    // Another type frees the array and its ranges.
    a.SetValueUnsignedInt(4);
    EXPECT_TRUE(a.GetValueArray().empty());
    EXPECT_TRUE(a.GetRangeMaxArray().empty());
    EXPECT_FALSE(a.SetRangeArray(2, 3, low.data(), high.data()));
}
