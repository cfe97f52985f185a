// Source textures: the process-wide texture list, creation with and without a
// renderer, sizes from device data or image, error images, and the texture
// record across file versions.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "tests/engine3d/main/EngineTestUtil.h"

using namespace EngineTest;

namespace {

std::vector<PrTexture*> LiveTextures() {
    std::vector<PrTexture*> all;
    PrTexture::ForEachTexture([&](PrTexture* t) { all.push_back(t); });
    return all;
}

// Device data of a fixed size.
class SizedData : public PrTexture::RendererData {
public:
    SizedData(uint32_t w, uint32_t h) : m_uiW(w), m_uiH(h) {}
    uint32_t GetWidth() const override { return m_uiW; }
    uint32_t GetHeight() const override { return m_uiH; }

private:
    uint32_t m_uiW, m_uiH;
};

// Builds 64 x 32 device data for every texture it accepts.
class DeviceRenderer : public PrRecordingRenderer {
public:
    bool CreateSourceTextureRendererData(PrSourceTexture* texture) override {
        if (!PrRecordingRenderer::CreateSourceTextureRendererData(texture)) return false;
        texture->SetRendererData(std::make_unique<SizedData>(64, 32));
        return true;
    }
};

// A source-texture record after the object header of its file.
Bytes& TextureRecord(Bytes& b, uint32_t version, uint32_t layout, bool external, const std::string& file) {
    if (version >= PrMakeVersion(10, 0, 1, 4)) {
        b.U8(external).Str(file).U32(0xFFFFFFFFu);
    } else {
        b.U8(external);
        if (external)
            b.Str(file);
        else
            b.U8(0);
    }
    b.U32(layout).U32(1).U32(2).U8(0);
    if (version >= PrMakeVersion(10, 1, 0, 103)) b.U8(1);
    return b;
}

// A file of the given version holding one source texture.
std::vector<char> TextureFile(uint32_t version, uint32_t layout, bool external = true,
                              const std::string& file = "a.tga") {
    Bytes b;
    b.Header(version, 1);
    if (version < PrMakeVersion(5, 0, 0, 1)) {
        // Objects inline, each after its class name; the old name record has
        // one extra-data link.
        b.Str("PrSourceTexture").Str("T").U32(0xFFFFFFFFu).U32(0xFFFFFFFFu);
    } else {
        b.U16(1).Str("PrSourceTexture").U16(0).U32(0);
        if (version <= PrMakeVersion(10, 1, 0, 113)) b.U32(0);  // object-group index
        b.NET("T");
    }
    TextureRecord(b, version, layout, external, file);
    return b.U32(1).U32(0).Get();
}

} // namespace

TEST(Textures, ListStaysConsistentWhateverTheOrderOfDestruction) {
    const std::vector<PrTexture*> before = LiveTextures();
    PrPointer<PrSourceTexture> a = new PrSourceTexture, b = new PrSourceTexture, c = new PrSourceTexture;
    std::vector<PrTexture*> expected = before;
    expected.insert(expected.end(), {a.Get(), b.Get(), c.Get()});
    EXPECT_EQ(LiveTextures(), expected);

    b = nullptr;  // the middle one: its neighbours are linked
    expected.erase(expected.end() - 2);
    EXPECT_EQ(LiveTextures(), expected);
    c = nullptr;  // the tail
    expected.pop_back();
    EXPECT_EQ(LiveTextures(), expected);
    PrPointer<PrSourceTexture> d = new PrSourceTexture;  // appended after the remaining one
    expected.push_back(d);
    EXPECT_EQ(LiveTextures(), expected);
    a = nullptr;
    d = nullptr;
    EXPECT_EQ(LiveTextures(), before);
}

TEST(Textures, CreationAndSizesWithAndWithoutARenderer) {
    // Without a renderer every texture is created and nothing is built.
    PrPointer<PrSourceTexture> bare = PrSourceTexture::CreateFromFile("Missing.tga");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetWidth(), 0u);
    EXPECT_EQ(bare->GetHeight(), 0u);
    EXPECT_EQ(bare->GetFileName(), "Missing.tga");
    PrPointer<PrSourceTexture> held = PrSourceTexture::CreateFromPixelData(new PrPixelData(8, 2, PrImageFormat::PD_RGB24));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetWidth(), 8u);
    EXPECT_EQ(held->GetHeight(), 2u);

    {
        PrPointer<DeviceRenderer> renderer = new DeviceRenderer;
        // Device data wins over the image.
        PrPointer<PrSourceTexture> built = PrSourceTexture::CreateFromPixelData(new PrPixelData(8, 2, PrImageFormat::PD_RGB24));
        ASSERT_TRUE(built);
        EXPECT_EQ(built->GetWidth(), 64u);
        EXPECT_EQ(built->GetHeight(), 32u);

        // A refusing renderer: null, and nothing is left in the texture list.
        renderer->m_bAcceptTextures = false;
        const uint32_t count = PrTexture::GetTextureCount();
        EXPECT_FALSE(PrSourceTexture::CreateFromFile("Refused.tga"));
        EXPECT_FALSE(PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGB24)));
        EXPECT_EQ(PrTexture::GetTextureCount(), count);
        EXPECT_EQ(renderer->m_iTextureRequests, 3);
    }
}

TEST(Textures, LoadingBuildsDeviceDataUnlessPrecachingIsOff) {
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGB24));
    const std::vector<char> bytes = Save({texture});
    PrPointer<DeviceRenderer> renderer = new DeviceRenderer;
    for (const bool precache : {true, false}) {
        PrSourceTexture::SetPrecacheOnLoad(precache);
        renderer->m_iTextureRequests = 0;
        PrStream stream;
        ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
        auto* loaded = PrObject::CastTo<PrSourceTexture>(stream.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(renderer->m_iTextureRequests, precache ? 1 : 0);
        EXPECT_EQ(loaded->GetWidth(), precache ? 64u : 4u);
    }
    PrSourceTexture::SetPrecacheOnLoad(true);

    // A static texture drops its image once the device holds it, when asked to.
    PrSourceTexture::SetReleaseAfterUpload(true);
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes));
    PrSourceTexture::SetReleaseAfterUpload(false);
    auto* loaded = PrObject::CastTo<PrSourceTexture>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSourcePixelData(), nullptr);
    EXPECT_EQ(loaded->GetWidth(), 64u);
}

TEST(Textures, RecordsOfOlderFiles) {
    struct Case {
        uint32_t version;
        uint32_t layoutInFile, layoutLoaded;
        bool loadDirect;
    };
    const Case cases[] = {
        {PrMakeVersion(3, 3, 0, 11), 4, 6, false},   // before 3.3.0.12: 4 becomes 6
        {PrMakeVersion(3, 3, 0, 11), 5, 5, false},
        {PrMakeVersion(4, 2, 0, 0), 5, 6, false},    // 3.3.0.12 to 5.0.0.0: 5 becomes 6
        {PrMakeVersion(4, 2, 0, 0), 4, 4, false},
        {PrMakeVersion(10, 1, 0, 102), 5, 5, false}, // no direct-load byte yet
        {PrMakeVersion(10, 1, 0, 103), 4, 4, true},
        {PrStream::CURRENT_VERSION, 0, 0, true},     // the current record carries the byte
    };
    for (const Case& c : cases) {
        PrStream stream;
        ASSERT_TRUE(Load(stream, TextureFile(c.version, c.layoutInFile))) << std::hex << c.version << " "
                                                                          << stream.GetErrorMessage();
        auto* texture = PrObject::CastTo<PrSourceTexture>(stream.GetTopObjectAt(0));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFormatPreferences().m_ePixelLayout, c.layoutLoaded) << std::hex << c.version;
        EXPECT_EQ(texture->GetFormatPreferences().m_eMipMapped, 1u);
        EXPECT_EQ(texture->GetFormatPreferences().m_eAlphaFmt, 2u);
        EXPECT_EQ(texture->GetLoadDirect(), c.loadDirect) << std::hex << c.version;
        EXPECT_FALSE(texture->GetStatic());
        EXPECT_EQ(texture->GetFileName(), "a.tga");
        EXPECT_EQ(texture->GetName(), "T");
    }
}

TEST(Textures, SavedRecordSaysExternalOnlyWithoutAnImage) {
    PrPointer<PrSourceTexture> named = PrSourceTexture::CreateFromFile("Named.tga");
    PrPointer<PrSourceTexture> both = PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGB24));
    both->SetFileName("Both.tga");
    both->SetLoadDirect(true);
    for (PrSourceTexture* texture : {named.Get(), both.Get()}) {
        const std::vector<char> bytes = Save({texture});
        // The external byte lies just before the file name's length.
        const std::string text(bytes.begin(), bytes.end());
        const size_t at = text.find(texture->GetFileName());
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(bytes[at - 5], texture == named ? 1 : 0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
        EXPECT_TRUE(stream.GetTopObjectAt(0)->MatchesObject(texture));
    }
}

TEST(Textures, ErrorImagesComeFromTheHook) {
    // A code without the top bit is no error.
    EXPECT_FALSE(PrTexture::GetErrorImage(nullptr, 0x00000004u));
    // The default hook answers the shared placeholders.
    PrTexture::SetErrorImageHook(nullptr);
    PrPointer<PrPixelData> image = PrTexture::GetErrorImage(nullptr, 0x80000004u);
    ASSERT_TRUE(image);
    EXPECT_EQ(image, PrPixelData::MakeErrorImage(0x80000004u));
    EXPECT_FALSE(PrTexture::GetErrorImage(nullptr, 0x80000007u));

    // An installed hook sees the texture and the code (the game reports the failure).
    PrPointer<PrSourceTexture> texture = new PrSourceTexture;
    std::vector<std::pair<PrTexture*, uint32_t>> reported;
    PrTexture::SetTextureFailureCallback([&](PrTexture* t, uint32_t code) {
        reported.emplace_back(t, code);
        return PrPixelData::MakeErrorImage(code);
    });
    EXPECT_EQ(PrTexture::GetReplacementPixelData(texture, 0x80000006u), PrPixelData::MakeErrorImage(0x80000006u));
    EXPECT_FALSE(PrTexture::GetReplacementPixelData(texture, 6u));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, texture.Get());
    EXPECT_EQ(reported[0].second, 0x80000006u);
    PrTexture::SetErrorImageHook(nullptr);
}
