// Model-file stream: goldens computed by hand, round trips of every class,
// old-format records, and the error codes of malformed files.

#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestUtil.h"
#include "tests/support/TempDir.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrKitFiles.h"
#include "engine3d/main/PrTexturePalette.h"

using namespace EngineTest;

namespace {

std::string Hex(const std::vector<char>& a, const std::vector<char>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "first difference at byte " + std::to_string(i) + " (sizes " + std::to_string(a.size()) + ", " +
           std::to_string(b.size()) + ")";
}

// Root "Root" with properties [alpha, z-buffer], children [C1, hole, C2];
// top-level objects [Root, null].
PrNode* MakeGoldenScene() {
    auto* root = new PrNode;
    root->SetName("Root");
    root->AttachProperty(new PrZBufferProperty);
    root->AttachProperty(new PrAlphaProperty);  // list order: alpha, z-buffer
    auto* c1 = new PrNode;
    c1->SetName("C1");
    c1->SetTranslate(PrPoint3(1, 2, 3));
    auto* c2 = new PrNode;
    c2->SetName("C2");
    root->ReplaceChildAt(0, c1);
    root->ReplaceChildAt(2, c2);
    return root;
}

Bytes GoldenBytes() {
    Bytes b;
    b.Header(0x0A020000, 5);
    // Classes in first-use order; objects Root, alpha, z-buffer, C1, C2.
    b.U16(3).Str("PrNode").Str("PrAlphaProperty").Str("PrZBufferProperty");
    b.U16(0).U16(1).U16(2).U16(0).U16(0);
    b.U32(0);  // no object groups
    // Root: properties written last first, children with the hole as -1.
    b.NET("Root").U16(16).F32(0).F32(0).F32(0).Identity().F32(1).U32(2).U32(2).U32(1).U32(NONE);
    b.U32(3).U32(3).U32(NONE).U32(4).U32(0);
    // Alpha property, z-buffer property.
    b.NET("").U16(0x00EC).U8(0);
    b.NET("").U16(3).I32(3);
    // C1, C2.
    b.NET("C1").U16(16).F32(1).F32(2).F32(3).Identity().F32(1).U32(0).U32(NONE).U32(0).U32(0);
    b.NET("C2").AV().U32(0).U32(0);
    // Top-level objects.
    b.U32(2).U32(0).U32(NONE);
    return b;
}

} // namespace

TEST(StreamGolden, HeaderClassTableLinksHolesAndTopObjects) {
    PrPointer<PrNode> root = MakeGoldenScene();
    const std::vector<char> saved = Save({root, nullptr});
    const Bytes expected = GoldenBytes();
    ASSERT_EQ(saved, expected.Get()) << Hex(saved, expected.Get());
    // The header line is 36 bytes, the version follows at once.
    EXPECT_EQ(std::string(saved.data(), 36), "Prism File Format, Version 10.2.0.0\n");

    PrStream stream;
    ASSERT_TRUE(Load(stream, expected.Get())) << stream.GetErrorMessage();
    ASSERT_EQ(stream.GetTopObjectCount(), 2u);
    EXPECT_EQ(stream.GetTopObjectAt(1), nullptr);
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetArrayCount(), 3u);
    EXPECT_EQ(loaded->GetAt(1), nullptr);
    EXPECT_EQ(loaded->GetAt(2)->GetName(), "C2");
    EXPECT_EQ(loaded->GetAt(0)->GetParent(), loaded);
    // The property list comes back in its saved order.
    ASSERT_EQ(loaded->GetProperties().size(), 2u);
    EXPECT_EQ(loaded->GetProperties().front()->Type(), PrProperty::ALPHA);
    EXPECT_TRUE(loaded->MatchesObject(root));
}

TEST(StreamGolden, EmptySaveAndSharedChildren) {
    EXPECT_EQ(Save({}), Bytes().Header(0x0A020000, 0).U16(0).U32(0).U32(0).Get());

    // Two top-level objects sharing a child: the child is written once, at its
    // first-visit index.
    PrPointer<PrNode> a = new PrNode, b = new PrNode;
    PrPointer<PrNode> shared = new PrNode;
    a->AttachChild(shared);
    b->ReplaceChildAt(0, new PrNode);
    b->ReplaceChildAt(1, nullptr);
    PrStream stream;
    const std::vector<char> saved = Save({a, b});
    ASSERT_TRUE(Load(stream, saved));
    // Objects: a(0), shared(1), b(2), b's child(3).
    const uint32_t* top = reinterpret_cast<const uint32_t*>(saved.data() + saved.size() - 8);
    EXPECT_EQ(top[0], 0u);
    EXPECT_EQ(top[1], 2u);
}

TEST(StreamGolden, ObjectGroupTableAndIndex) {
    PrPointer<PrTriShape> quad = MakeQuad("Q", false);
    PrPointer<PrObjectGroup> group = new PrObjectGroup;
    quad->GetModelData()->SetObjectGroup(group);
    const std::vector<char> saved = Save({quad});
    // Arrays: 4 positions (48) + 4 normals (48) + 4 colours (64).
    const uint32_t size = 48 + 48 + 64;
    Bytes prefix;
    prefix.Header(0x0A020000, 2).U16(2).Str("PrTriShape").Str("PrTriShapeData").U16(0).U16(1).U32(1).U32(size);
    ASSERT_GE(saved.size(), prefix.Size());
    EXPECT_EQ(std::vector<char>(saved.begin(), saved.begin() + static_cast<long>(prefix.Size())), prefix.Get());

    PrStream stream;
    ASSERT_TRUE(Load(stream, saved)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrTriShape>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    PrObjectGroup* loadedGroup = loaded->GetModelData()->GetObjectGroup();
    ASSERT_NE(loadedGroup, nullptr);
    EXPECT_EQ(loadedGroup->GetSize(), size);
    EXPECT_EQ(loadedGroup->GetUsed(), size);
    EXPECT_EQ(loadedGroup->GetUseCount(), 3u);
    EXPECT_TRUE(loaded->MatchesObject(quad));
    EXPECT_EQ(Save({loaded}), saved);
}

TEST(StreamRoundTrip, EveryClassMatchesAndResavesIdentically) {
    PrPointer<PrNode> scene = MakeSampleScene();
    const std::vector<char> first = Save({scene});

    PrStream stream;
    ASSERT_TRUE(Load(stream, first)) << stream.GetErrorMessage();
    ASSERT_EQ(stream.GetTopObjectCount(), 1u);
    PrPointer<PrObject> loaded = stream.GetTopObjectAt(0);
    EXPECT_TRUE(loaded->MatchesObject(scene));
    EXPECT_TRUE(scene->MatchesObject(loaded));

    const std::vector<char> second = Save({loaded});
    EXPECT_EQ(first, second) << Hex(first, second);

    // Spot checks of what the comparison does not show directly.
    auto* root = PrObject::CastTo<PrNode>(loaded.Get());
    EXPECT_EQ(root->GetExtraDataSize(), 12u);
    EXPECT_EQ(static_cast<PrStringsExtraData*>(root->GetExtraData("strings"))->GetArray()[1], "");
    auto* quad = PrObject::CastTo<PrTriShape>(root->GetObjectByName("Quad"));
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->GetShader(), nullptr);
    EXPECT_EQ(quad->GetShader()->GetName(), "Skin");
    EXPECT_EQ(quad->GetPriority(), 7);
    auto* texturing = static_cast<PrTexturingProperty*>(quad->GetPropertyOfType(PrProperty::TEXTURING));
    EXPECT_EQ(texturing->GetDecalCount(), 1u);
    EXPECT_TRUE(texturing->GetMultiTexture());
    EXPECT_EQ(texturing->GetShaderMap(0), nullptr);
    EXPECT_EQ(texturing->GetShaderMap(1)->m_uiID, 42u);
    // The external texture is one object, shared by the bump map, the shader map and the effect.
    EXPECT_EQ(texturing->GetMap(PrTexturingProperty::BUMP_INDEX)->GetTexture(),
              texturing->GetShaderMap(1)->GetTexture());
    auto* sub = PrObject::CastTo<PrNode>(root->GetObjectByName("Sub"));
    ASSERT_EQ(sub->GetEffectList().size(), 3u);
    EXPECT_EQ(root->GetControllers()->GetNext()->GetTarget(), root);
}

TEST(StreamRoundTrip, StreamCopyAndDeepCopy) {
    PrPointer<PrNode> scene = MakeSampleScene();
    PrPointer<PrObject> copy = PrObject::CreateStreamCopy(scene);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->MatchesObject(scene));

    // A cloned camera draws no scene until it is given one.
    PrCamera* camera = nullptr;
    for (uint32_t i = 0; i < scene->GetArrayCount() && !camera; ++i) camera = PrObject::CastTo<PrCamera>(scene->GetAt(i));
    ASSERT_NE(camera, nullptr);
    camera->SetScene(nullptr);
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> clone = scene->CreateDeepCopy(context);
    EXPECT_TRUE(clone->MatchesObject(scene));
    EXPECT_EQ(Save({clone}), Save({scene}));
}

TEST(StreamRoundTrip, EffectListOrderIsKept) {
    PrPointer<PrNode> node = new PrNode;
    auto* a = new PrPointLight;
    auto* b = new PrAmbientLight;
    node->AttachChild(a);
    node->AttachChild(b);
    node->AddEffect(a);
    node->AddEffect(b);  // list: b, a
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({node})));
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_EQ(loaded->GetEffectList().size(), 2u);
    EXPECT_TRUE(PrObject::IsKindOfRtti(&PrAmbientLight::ms_RTTI, loaded->GetEffectList().front()));
    EXPECT_EQ(loaded->GetEffectList().front()->GetLitNodes().front(), loaded);
}

TEST(StreamRoundTrip, EmptyAndNullStringsReadBackAsNone) {
    PrPointer<PrNode> node = new PrNode;
    node->SetName("");
    node->AddExtraData("s", new PrStringExtraData(""));
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({node})));
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    EXPECT_TRUE(loaded->GetName().empty());
    EXPECT_TRUE(static_cast<PrStringExtraData*>(loaded->GetExtraData("s"))->GetValue().empty());
}

TEST(StreamRoundTrip, PostLoadFunctionsSkipNullTopObjects) {
    static int calls = 0;
    calls = 0;
    auto count = [](PrStream&, PrObject*) { ++calls; };
    const int slot = PrStream::AddPostLoadFunction(count);
    PrPointer<PrNode> node = new PrNode;
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({node, nullptr, node})));
    PrStream::RemovePostLoadFunction(count);
    EXPECT_GE(slot, 0);
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------
// Old files

TEST(StreamOldFiles, UserVersionOnlyFrom10018AndPriorityOnlyWithUserVersion) {
    for (uint32_t version : {PrMakeVersion(10, 0, 1, 7), PrMakeVersion(10, 0, 1, 8)}) {
        Bytes b;
        b.Header(version, 1, 0).U16(1).Str("PrNode").U16(0).U32(0);
        // Records of 10.0.1.x files start with an object-group index.
        b.U32(0).NET("N").AV().U32(0).U32(0);
        b.U32(1).U32(0);
        PrStream stream;
        EXPECT_TRUE(Load(stream, b.Get())) << std::hex << version << " " << stream.GetErrorMessage();
        EXPECT_EQ(stream.GetFileVersion(), version);
    }
}

TEST(StreamOldFiles, ExtraDataAndPropertyConversions) {
    // 5.0.0.13: the colour has three floats and alpha becomes 1; the alpha
    // property's old flag word loses bits 14-15; the fog's old word moves its
    // bits; the z-buffer of 4.1.0.4 has no test function.
    struct Case {
        uint32_t version;
        uint16_t fogWord;
        uint16_t fogFlags;
    };
    for (const Case& c : {Case{PrMakeVersion(5, 0, 0, 21), 0x001A, 0x0007}, Case{PrMakeVersion(5, 0, 0, 22), 0x001A, 0x0002}}) {
        Bytes b;
        b.Header(c.version, 2).U16(2).Str("PrAlphaProperty").Str("PrFogProperty");
        b.U16(0).U16(1).U32(0);
        // Objects before 10.1.0.114 start with a group index.
        b.U32(0).Str("").U32(0).U32(NONE).U16(0xC0ED).U8(0);
        b.U32(0).Str("").U32(0).U32(NONE).U16(c.fogWord).F32(1).F32(0).F32(0).F32(0);
        b.U32(2).U32(0).U32(1);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
        EXPECT_EQ(PrObject::CastTo<PrAlphaProperty>(stream.GetTopObjectAt(0))->GetFlags(), 0x00ED);
        EXPECT_EQ(PrObject::CastTo<PrFogProperty>(stream.GetTopObjectAt(1))->GetFlags(), c.fogFlags);
    }
    for (uint32_t version : {PrMakeVersion(5, 0, 0, 13), PrMakeVersion(5, 0, 0, 14)}) {
        Bytes b;
        b.Header(version, 1).U16(1).Str("PrColorExtraData").U16(0).U32(0);
        b.U32(0).Str("c").F32(1).F32(0.5f).F32(0.25f);
        if (version >= PrMakeVersion(5, 0, 0, 14)) b.F32(0.75f);
        b.U32(1).U32(0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
        const float alpha = version >= PrMakeVersion(5, 0, 0, 14) ? 0.75f : 1.0f;
        EXPECT_EQ(PrObject::CastTo<PrColorExtraData>(stream.GetTopObjectAt(0))->GetValue(),
                  (PrColorA{1, 0.5f, 0.25f, alpha}));
    }
    Bytes z;
    // Class names before each record before 5.0.0.1; no group table before
    // 5.0.0.6; one extra-data link before 5.0.0.11.
    z.Header(PrMakeVersion(4, 1, 0, 4), 1).Str("PrZBufferProperty");
    z.Str("").U32(NONE).U32(NONE).U16(0x0003);
    z.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, z.Get())) << stream.GetErrorMessage();
    EXPECT_EQ(PrObject::CastTo<PrZBufferProperty>(stream.GetTopObjectAt(0))->m_eTest, 3);
}

TEST(StreamOldFiles, InlineClassNamesAndOldExtraDataChain) {
    // A 4.2.2.0 file: class names before each record; a node whose extra data
    // is a chain of a string item and a plain item with a 4-byte payload.
    Bytes b;
    b.Header(PrMakeVersion(4, 2, 2, 0), 3);
    b.Str("PrNode").Str("N").U32(1).U32(NONE);
    // Flags of a 4.2 file get bit 8 inserted; velocity, properties, bound flag follow.
    b.U16(0x0010).F32(0).F32(0).F32(0).Identity().F32(1).F32(0).F32(0).F32(0).U32(0).U8(0);
    b.U32(0).U32(0);
    b.Str("PrStringExtraData").U32(2).U32(0).Str("text");
    b.Str("PrExtraData").U32(NONE).U32(4).U32(0xDEADBEEF);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* node = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetExtraDataSize(), 2u);
    auto* binary = PrObject::CastTo<PrBinaryExtraData>(node->GetExtraData("PrBinaryED001"));
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->GetSize(), 4u);
    EXPECT_EQ(static_cast<PrStringExtraData*>(node->GetExtraData("PrStringED000"))->GetValue(), "text");
}

TEST(StreamOldFiles, ControllerFlagsOf10010) {
    Bytes b;
    b.Header(PrMakeVersion(10, 0, 1, 0), 1).U16(1).Str("PrTestController").U16(0).U32(0);
    b.U32(0).U32(NONE).U16(0x0018).F32(1).F32(0).F32(0).F32(1).U32(NONE);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    EXPECT_EQ(PrObject::CastTo<PrTimeController>(stream.GetTopObjectAt(0))->GetFlags(), 0x0008);
    EXPECT_EQ(stream.GetOldFlags(), 0x0028);
}

// ---------------------------------------------------------------------------
// Errors

namespace {

struct ErrorCase {
    const char* name;
    std::vector<char> bytes;
    uint32_t code;
};

std::vector<char> Patched(std::vector<char> bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

} // namespace

TEST(StreamErrors, MalformedFilesFailWithTheirCode) {
    const std::vector<char> golden = GoldenBytes().Get();
    // Offsets in the golden: header 36 + 4 + 4 + 4; class table from 48.
    const size_t classIndices = 48 + 2 + (4 + 6) + (4 + 15) + (4 + 17);
    const size_t rootRecord = classIndices + 10 + 4;
    const size_t rootPropertyLinks = rootRecord + (4 + 4) + 4 + 4 + 2 + 12 + 36 + 4 + 4;
    const size_t rootChildLinks = rootPropertyLinks + 8 + 4 + 4;
    std::vector<char> notPmf(golden);
    notPmf[7] = 'X';  // "Prism FXle Format"
    std::vector<char> badIndex(golden);
    badIndex[classIndices + 2] = 9;
    std::vector<char> selfChild = Patched(golden, rootChildLinks, 0);

    const std::vector<ErrorCase> cases = {
        {"no header line", {'a', 'b', 'c'}, PrStream::ERR_NOT_PMF},
        {"not a model file", notPmf, PrStream::ERR_NOT_PMF},
        {"version too old", Patched(golden, 36, 0x03030000), PrStream::ERR_TOO_OLD},
        {"version unknown", Patched(golden, 36, 0x0A020001), PrStream::ERR_UNKNOWN_VERSION},
        {"user version unknown", Patched(golden, 40, 2), PrStream::ERR_UNKNOWN_VERSION},
        {"object count beyond the file", Patched(golden, 44, 100000), PrStream::ERR_BAD_VALUE},
        {"class index beyond the table", badIndex, PrStream::ERR_BAD_VALUE},
        {"link ID beyond the objects", Patched(golden, rootPropertyLinks, 5), PrStream::ERR_BAD_VALUE},
        {"property link to a node", Patched(golden, rootPropertyLinks, 3), PrStream::ERR_BAD_LINK},
        {"node is its own child", selfChild, PrStream::ERR_BAD_LINK},
        {"truncated", std::vector<char>(golden.begin(), golden.end() - 3), PrStream::ERR_TRUNCATED},
    };
    for (const ErrorCase& c : cases) {
        PrStream stream;
        EXPECT_FALSE(Load(stream, c.bytes)) << c.name;
        EXPECT_EQ(stream.GetErrorCode(), c.code) << c.name << ": " << stream.GetErrorMessage();
        EXPECT_EQ(stream.GetTopObjectCount(), 0u) << c.name;
    }
    {
        PrStream stream;
        ASSERT_FALSE(Load(stream, Patched(golden, 36, 0x03030000)));
        EXPECT_EQ(stream.GetErrorMessage(), "PMF version is too old.");
    }
}

TEST(StreamErrors, UnknownClassAndMissingFile) {
    Bytes b;
    b.Header(0x0A020000, 1).U16(1).Str("PrNoSuchClass").U16(0).U32(0).U32(0);
    PrStream stream;
    EXPECT_FALSE(Load(stream, b.Get()));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_NO_CREATE_FUNC);
    EXPECT_EQ(stream.GetErrorMessage(), "PrNoSuchClass: cannot find create function.");

    EXPECT_FALSE(stream.LoadFile("/nonexistent/model.pmf"));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_CANNOT_OPEN);
    EXPECT_EQ(stream.GetErrorMessage(), "Cannot open file.");
}

TEST(StreamErrors, ControllerLoopIsRefused) {
    // Two controllers whose next links point at each other.
    Bytes b;
    b.Header(0x0A020000, 2).U16(1).Str("PrTestController").U16(0).U16(0).U32(0);
    for (uint32_t next : {1u, 0u}) b.U32(next).U16(12).F32(1).F32(0).F32(0).F32(1).U32(NONE);
    b.U32(1).U32(0);
    PrStream stream;
    EXPECT_FALSE(Load(stream, b.Get()));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_LINK);
}

TEST(StreamErrors, VertexIndexBeyondTheData) {
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->GetShapeData()->GetTriList()[5] = 4;  // only vertices 0-3 exist
    PrStream stream;
    EXPECT_FALSE(Load(stream, Save({quad})));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_VALUE);
}

// ---------------------------------------------------------------------------
// Files, textures, images

TEST(StreamFiles, TwoModelsShareOneTextureAndFilesGoThroughTheKit) {
    CTestTempDir dir;
    dir.Write("data/Models/Textures/Grass.dds", "dds");
    Sdk::CFileSystem fs;
    fs.SetBasePath(dir.Str());
    PrUseKitFileSystem(&fs);

    auto makeModel = [](const char* name) {
        auto* node = new PrNode;
        node->SetName(name);
        auto* quad = MakeQuad("Q");
        auto* texturing = new PrTexturingProperty;
        texturing->SetBaseTexture(PrSourceTexture::CreateFromFile("Textures\\Grass.dds"));
        quad->AttachProperty(texturing);
        node->AttachChild(quad);
        return node;
    };
    PrPointer<PrNode> first = makeModel("A"), second = makeModel("B");
    {
        PrStream save;
        save.AddTopObject(first);
        ASSERT_TRUE(save.SaveFile(dir.File("data/Models/A.pmf").c_str()));
    }
    {
        PrStream save;
        save.AddTopObject(second);
        ASSERT_TRUE(save.SaveFile(dir.File("data/Models/B.pmf").c_str()));
    }
    auto textureOf = [](PrObject* top) {
        auto* node = PrObject::CastTo<PrNode>(top);
        auto* texturing = static_cast<PrTexturingProperty*>(node->GetAt(0)->GetPropertyOfType(PrProperty::TEXTURING));
        return texturing->GetBaseMap()->GetTexture();
    };
    PrStream stream;
    ASSERT_TRUE(stream.LoadFile("Models/A.pmf")) << stream.GetErrorMessage();
    PrPointer<PrObject> a = stream.GetTopObjectAt(0);
    ASSERT_TRUE(stream.LoadFile("Models/B.pmf")) << stream.GetErrorMessage();
    PrPointer<PrObject> b = stream.GetTopObjectAt(0);
    PrUseKitFileSystem(nullptr);

    auto* texture = static_cast<PrSourceTexture*>(textureOf(a));
    EXPECT_EQ(texture, textureOf(b));
    // Found through the model's folder, with "/" separators.
    EXPECT_EQ(texture->GetPlatformFileName(), "Models/Textures/Grass.dds");
}

TEST(StreamFiles, EngineImageRoundTripsThroughTheImageReader) {
    CTestTempDir dir;
    PrPointer<PrPixelData> pixels = MakePixelData(true);
    {
        PrStream save;
        save.AddTopObject(pixels);
        ASSERT_TRUE(save.SaveFile(dir.File("image.PMF").c_str()));
    }
    PrPointer<PrPixelData> read = PrImageConverter::GetCurrent()->ReadImageFile(dir.File("image.PMF"), nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->MatchesObject(pixels));

    // A model whose top object is not pixel data gives no image.
    {
        PrStream save;
        save.AddTopObject(new PrNode);
        ASSERT_TRUE(save.SaveFile(dir.File("node.pmf").c_str()));
    }
    EXPECT_EQ(PrImageConverter::GetCurrent()->ReadImageFile(dir.File("node.pmf"), nullptr), nullptr);

    // A texture naming the image reads it on demand.
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromFile(dir.File("image.PMF"));
    texture->ReadImage();
    EXPECT_EQ(texture->GetWidth(), 4u);
}

TEST(StreamFiles, SaveFileReportsAFileThatCannotBeWritten) {
    PrStream stream;
    stream.AddTopObject(new PrNode);
    EXPECT_FALSE(stream.SaveFile("/nonexistent/folder/model.pmf"));
}

TEST(StreamErrors, ControllerTargetThatDoesNotHoldItIsDropped) {
    // A controller naming a node as target while the node's chain is empty.
    Bytes b;
    b.Header(0x0A020000, 2).U16(2).Str("PrTestController").Str("PrNode").U16(0).U16(1).U32(0);
    b.U32(NONE).U16(12).F32(1).F32(0).F32(0).F32(1).U32(1);
    b.NET("N").AV().U32(0).U32(0);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    EXPECT_EQ(PrObject::CastTo<PrTimeController>(stream.GetTopObjectAt(0))->GetTarget(), nullptr);
}
