// Shader declarations: layout, lazy building and packing on the null device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrD3DShaderDeclaration.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;
using Decl = PrD3DShaderDeclaration;

namespace {

PrPointer<PrDX9ShaderDeclaration> MakeFourEntryDeclaration(PrDX9Renderer* renderer) {
    PrPointer<PrDX9ShaderDeclaration> decl = PrDX9ShaderDeclaration::Create(renderer, 6, 1);
    if (!decl) return nullptr;
    decl->SetEntry(0, 0, Decl::KIND_POSITION, Dev::D3DDECLTYPE_FLOAT3, 0);
    decl->SetEntry(1, 0, Decl::KIND_NORMAL, Dev::D3DDECLTYPE_FLOAT3, 0);
    decl->SetEntry(2, 0, Decl::KIND_COLOR, Dev::D3DDECLTYPE_D3DCOLOR, 0);
    decl->SetEntry(3, 0, Decl::KIND_TEXCOORD0, Dev::D3DDECLTYPE_FLOAT2, 0);
    return decl;
}

template <class T>
T Read(const uint8_t* bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

} // namespace

TEST(ShaderDeclarations, EntriesBuildOffsetsStridesAndElementsLazily) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(PrDX9ShaderDeclaration::Create(renderer, 4, renderer->GetMaxStreams() + 1), nullptr);
    PrPointer<PrDX9ShaderDeclaration> decl = MakeFourEntryDeclaration(renderer);
    ASSERT_TRUE(decl);
    EXPECT_EQ(decl->GetStride(0), 36u);
    EXPECT_EQ(decl->GetEntry(0, 3)->m_uiOffset, 28u);
    EXPECT_EQ(decl->GetEntry(0, 2)->m_uiUsage, uint32_t{Dev::D3DDECLUSAGE_COLOR});
    ASSERT_EQ(decl->GetElements().size(), 5u);
    EXPECT_EQ(decl->GetElements().back().Stream, 0xFF);
    Dev::VertexDeclaration* built = nullptr;
    uint32_t streams = 0;
    ASSERT_TRUE(decl->GetD3DDeclaration(built, streams));
    // The values it already holds leave the built declaration in place.
    EXPECT_TRUE(decl->SetEntry(1, 0, Decl::KIND_NORMAL, Dev::D3DDECLTYPE_FLOAT3, 0));
    EXPECT_FALSE(decl->IsModified());
    Dev::VertexDeclaration* again = nullptr;
    decl->GetD3DDeclaration(again, streams);
    EXPECT_EQ(again, built);
    // Removing the normal shifts the later offsets at the next build.
    EXPECT_TRUE(decl->RemoveEntry(1, 0));
    EXPECT_TRUE(decl->IsModified());
    EXPECT_EQ(decl->GetStride(0), 24u);
    EXPECT_EQ(decl->GetEntry(0, 3)->m_uiOffset, 16u);
    EXPECT_FALSE(decl->RemoveEntry(6, 0));
    EXPECT_FALSE(decl->SetEntry(0, 0, 15, Dev::D3DDECLTYPE_FLOAT3, 0));
    // A declaration without entries builds to nothing.
    EXPECT_TRUE(decl->ClearStream(0));
    EXPECT_FALSE(decl->GetD3DDeclaration(built, streams));
    EXPECT_EQ(decl->GetStride(0), 0u);
}

TEST(ShaderDeclarations, SemanticsMapToKinds) {
    int32_t kind = 0;
    uint32_t type = 0, usage = 0;
    ASSERT_TRUE(Decl::MapSemanticToKind(Dev::D3DDECLUSAGE_TEXCOORD, 7, kind, type, usage));
    EXPECT_EQ(kind, 12);
    EXPECT_EQ(type, uint32_t{Dev::D3DDECLTYPE_FLOAT2});
    EXPECT_FALSE(Decl::MapSemanticToKind(Dev::D3DDECLUSAGE_TEXCOORD, 8, kind, type, usage));
    ASSERT_TRUE(Decl::MapSemanticToKind(Dev::D3DDECLUSAGE_BLENDINDICES, 0, kind, type, usage));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(type, uint32_t{Dev::D3DDECLTYPE_D3DCOLOR});
    EXPECT_FALSE(Decl::MapSemanticToKind(Dev::D3DDECLUSAGE_PSIZE, 0, kind, type, usage));
}

TEST(ShaderDeclarations, PackersConvertByOutputTypeAndInputCode) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();  // starts the renderer library: the packing table
    ASSERT_TRUE(renderer);
    // A normal (0, 0, 1) without binormals and tangents: alpha 255, 128, 128, 255.
    const float normal[3] = {0, 0, 1};
    uint32_t color = 0;
    PrD3DPackParams p;
    p.m_usOutputType = Dev::D3DDECLTYPE_D3DCOLOR;
    p.m_usInputCode = 3;
    p.m_usVertexCount = 1;
    p.m_pvSource = normal;
    p.m_uiSourceSize = p.m_uiSourceStride = 12;
    p.m_uiOutputSize = 4;
    p.m_uiDestinationStride = 4;
    p.m_pvDestination = &color;
    EXPECT_EQ(Decl::PackNormalColor(p), 4u);
    EXPECT_EQ(color, 0xFF8080FFu);

    struct Case {
        uint32_t type, code;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    };
    auto floats = [](std::initializer_list<float> values) {
        std::vector<uint8_t> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    const Case cases[] = {
        // Fewer source components: the rest zero; more: the first ones.
        {Dev::D3DDECLTYPE_FLOAT3, 2, floats({1, 2}), floats({1, 2, 0})},
        {Dev::D3DDECLTYPE_FLOAT1, 3, floats({7, 8, 9}), floats({7})},
        // Bytes / 255.
        {Dev::D3DDECLTYPE_FLOAT2, 26, {255, 0}, floats({1, 0})},
        // Colour from four floats: ARGB.
        {Dev::D3DDECLTYPE_D3DCOLOR, 4, floats({1, 0.5f, 0, 1}), {0x00, 0x80, 0xFF, 0xFF}},
        // Two palette bytes into UBYTE4: the bytes and two zeros.
        {Dev::D3DDECLTYPE_UBYTE4, 26, {3, 9}, {3, 9, 0, 0}},
        // Floats into shorts truncate toward zero.
        {Dev::D3DDECLTYPE_SHORT2, 2, floats({2.9f, -2.9f}), {2, 0, 0xFE, 0xFF}},
    };
    for (const Case& c : cases) {
        PrD3DPackFunction f = Decl::GetPackFunction(c.type, c.code);
        ASSERT_TRUE(f) << c.type << "/" << c.code;
        std::vector<uint8_t> out(c.expected.size(), 0xCD);
        PrD3DPackParams q;
        q.m_usOutputType = static_cast<uint16_t>(c.type);
        q.m_usInputCode = static_cast<uint16_t>(c.code);
        q.m_usVertexCount = 1;
        q.m_pvSource = c.source.data();
        q.m_uiSourceSize = q.m_uiSourceStride = static_cast<uint32_t>(c.source.size());
        q.m_uiOutputSize = Decl::GetTypeSize(c.type);
        q.m_uiDestinationStride = q.m_uiOutputSize;
        q.m_pvDestination = out.data();
        EXPECT_EQ(f(q), q.m_uiOutputSize);
        EXPECT_EQ(out, c.expected) << c.type << "/" << c.code;
    }
    EXPECT_EQ(Decl::GetPackFunction(Dev::D3DDECLTYPE_UBYTE4N, 3), nullptr);
    EXPECT_EQ(Decl::GetPackFunction(Dev::D3DDECLTYPE_D3DCOLOR, 1), nullptr);
}

TEST(ShaderDeclarations, PackWritesTheStreamsOfTheDataIntoItsChip) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrDX9ShaderDeclaration> decl = MakeFourEntryDeclaration(renderer);
    decl->SetEntry(4, 0, Decl::KIND_TEXCOORD0 + 1, Dev::D3DDECLTYPE_FLOAT2, 0);  // a set the data lacks
    auto* v = new PrPoint3[2]{{1, 2, 3}, {4, 5, 6}};
    auto* n = new PrPoint3[2]{{0, 0, 1}, {0, 1, 0}};
    auto* t = new PrPoint2[2]{{0.5f, 0.25f}, {1, 1}};
    PrPointer<PrTriShapeData> data =
        new PrTriShapeData(2, v, n, nullptr, t, 1, 0, 0, nullptr);
    PrD3DGeometryGroupManager* groups = renderer->GetGeometryGroupManager();
    ASSERT_TRUE(groups);
    ASSERT_TRUE(groups->AddGeometry(groups->CreateGroup(1), data, nullptr, false));
    PrVBChip* chip = decl->Pack(data, nullptr, nullptr, nullptr, 0xFF, nullptr, 0, nullptr);
    ASSERT_TRUE(chip);
    PrGeometryDeviceData* record = PrGeometryDeviceData::Of(data);
    EXPECT_EQ(record->m_uiFVF, 0u);
    EXPECT_NE(record->m_pkDeclaration, nullptr);
    EXPECT_EQ(record->GetStride(0), 44u);
    void* p = nullptr;
    ASSERT_FALSE(Dev::Failed(chip->m_pkVB->Lock(chip->m_uiOffset, 88, &p, 0)));
    const auto* bytes = static_cast<const uint8_t*>(p);
    EXPECT_EQ(Read<float>(bytes, 44 + 4), 5.0f);
    EXPECT_EQ(Read<float>(bytes, 44 + 12 + 4), 1.0f);
    EXPECT_EQ(Read<uint32_t>(bytes, 24), 0xFFFFFFFFu);  // no colours: white
    EXPECT_EQ(Read<float>(bytes, 28), 0.5f);
    EXPECT_EQ(Read<float>(bytes, 36), 0.0f);  // missing set 1 writes zeros
    chip->m_pkVB->Unlock();
}

namespace {

// Draws the shape once with a one-pass shader of the declaration; the call log.
std::vector<std::string> DrawWithDeclaration(PrDX9Renderer* renderer, PrDX9ShaderDeclaration* decl, PrTriShape* shape) {
    PrPointer<PrD3DShader> shader = new PrD3DShader;
    if (!shader->Initialize(renderer)) return {};
    shader->SetDeclaration(decl);
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    shader->AppendPass(pass.Get());
    shape->SetShader(shader);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    device->ClearCallLog();
    renderer->StartScene();
    renderer->DrawShape(shape);
    renderer->FinishScene();
    return device->GetCallLog();
}

bool Logged(const std::vector<std::string>& log, const std::string& start, const std::string& part) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
    });
}

} // namespace

TEST(ShaderDeclarations, AShaderWithADeclarationDrawsItsStreams) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrDX9ShaderDeclaration> decl = PrDX9ShaderDeclaration::Create(renderer, 2, 1);
    decl->SetEntry(0, 0, Decl::KIND_POSITION, Dev::D3DDECLTYPE_FLOAT3, 0);
    decl->SetEntry(1, 0, Decl::KIND_COLOR, Dev::D3DDECLTYPE_D3DCOLOR, 0);
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* c = new PrColorA[3]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    PrPointer<PrTriShape> shape = new PrTriShape(3, v, nullptr, c, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2});
    const auto log = DrawWithDeclaration(renderer, decl, shape);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(shape->GetModelData()->GetRendererData());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_uiFVF, 0u);
    EXPECT_EQ(record->m_uiStride, 16u);
    EXPECT_TRUE(Logged(log, "SetStreamSource(0, ", ", 0, 16)"));
    EXPECT_TRUE(Logged(log, "SetVertexDeclaration(#", ""));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("DrawIndexedPrimitive", 0) == 0; }),
              1);
}

TEST(ShaderDeclarations, TwoStreamsAreBothBound) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrDX9ShaderDeclaration> decl = PrDX9ShaderDeclaration::Create(renderer, 1, 2);
    decl->SetEntry(0, 0, Decl::KIND_POSITION, Dev::D3DDECLTYPE_FLOAT3, 0);
    decl->SetEntry(0, 1, Decl::KIND_TEXCOORD0, Dev::D3DDECLTYPE_FLOAT2, 1);
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* t = new PrPoint2[3]{{0, 0}, {1, 0}, {0, 1}};
    PrPointer<PrTriShape> shape = new PrTriShape(3, v, nullptr, nullptr, t, 1, 0, 1, new uint16_t[3]{0, 1, 2});
    const auto log = DrawWithDeclaration(renderer, decl, shape);
    EXPECT_TRUE(Logged(log, "SetStreamSource(0, #", ", 12)"));
    EXPECT_TRUE(Logged(log, "SetStreamSource(1, #", ", 8)"));
}
