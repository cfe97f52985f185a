// The OpenGL backend drawing for real (Mesa's software rasteriser on a
// private Xvfb display), checked by reading pixels back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Device/Device.h"
#include "platform/Device/Effect.h"
#include "platform/Device/NullDevice.h"
#include "platform/Device/GlslReflection.h"
#include "tests/platform/Device/GL/XvfbDisplay.h"

using namespace Dev;

namespace {

XvfbDisplay& TestDisplay() {
    static XvfbDisplay display;
    return display;
}

// A 64 x 64 device with a D24S8 depth buffer on the backend's hidden window.
class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!TestDisplay().Start(&why)) GTEST_SKIP() << "No display can be made for OpenGL: " << why;
        m_spFactory = Ref<Factory>::Adopt(CreateFactory("opengl"));
        if (!m_spFactory) GTEST_SKIP() << "No OpenGL 3.3 context can be made on display " << std::getenv("DISPLAY");
        PresentParameters params;
        params.BackBufferWidth = params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = true;
        params.EnableAutoDepthStencil = true;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(m_spFactory->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                            m_spDevice.Put()),
                  D3D_OK);
        ASSERT_EQ(m_spDevice->GetRenderTarget(0, m_spBackBuffer.Put()), D3D_OK);
    }
    void TearDown() override {
        m_spBackBuffer.Reset();
        m_spDevice.Reset();
        m_spFactory.Reset();
    }

    // The pixels of a 32-bit surface as 0xAARRGGBB, rows top first.
    static std::vector<uint32_t> Pixels(Surface* surface) {
        SurfaceDesc desc;
        surface->GetDesc(&desc);
        LockedRect locked;
        std::vector<uint32_t> out;
        if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
        for (uint32_t y = 0; y < desc.Height; ++y)
            for (uint32_t x = 0; x < desc.Width; ++x) {
                uint32_t v;
                std::memcpy(&v, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, 4);
                out.push_back(v);
            }
        surface->UnlockRect();
        return out;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t x, uint32_t y) {
        return pixels.at(y * width + x);
    }

    Ref<Texture> MakeTexture(uint32_t w, uint32_t h, const std::vector<uint32_t>& texels) {
        Ref<Texture> texture;
        EXPECT_EQ(m_spDevice->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Put()), D3D_OK);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * w], 4 * w);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // A quad over the whole target at depth z: positions and coordinates,
    // top left, top right, bottom left, bottom right (clockwise on screen).
    void BindQuad(float z) {
        const float v[] = {-1, 1, z, 0, 0, 1, 1, z, 1, 0, -1, -1, z, 0, 1, 1, -1, z, 1, 1};
        Ref<VertexBuffer> buffer;
        ASSERT_EQ(m_spDevice->CreateVertexBuffer(sizeof(v), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, buffer.Put()),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, v, sizeof(v));
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        if (!m_spDeclaration) {
            const VertexElement elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}};
            ASSERT_EQ(m_spDevice->CreateVertexDeclaration(elements, 2, m_spDeclaration.Put()), D3D_OK);
        }
        ASSERT_EQ(m_spDevice->SetVertexDeclaration(m_spDeclaration.Get()), D3D_OK);
        ASSERT_EQ(m_spDevice->SetStreamSource(0, buffer.Get(), 0, 20), D3D_OK);
    }

    void UsePrograms(const std::string& vertex, const std::string& pixel) {
        ASSERT_EQ(m_spDevice->CreateVertexShader(vertex, m_spVertex.Put()), D3D_OK);
        ASSERT_EQ(m_spDevice->CreatePixelShader(pixel, m_spPixel.Put()), D3D_OK);
        ASSERT_EQ(m_spDevice->SetVertexShader(m_spVertex.Get()), D3D_OK);
        ASSERT_EQ(m_spDevice->SetPixelShader(m_spPixel.Get()), D3D_OK);
    }

    void DrawQuad() {
        ASSERT_EQ(m_spDevice->BeginScene(), D3D_OK);
        ASSERT_EQ(m_spDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        ASSERT_EQ(m_spDevice->EndScene(), D3D_OK);
    }

    Ref<Factory> m_spFactory;
    Ref<Device> m_spDevice;
    Ref<Surface> m_spBackBuffer;
    Ref<VertexDeclaration> m_spDeclaration;
    Ref<Shader> m_spVertex, m_spPixel;
};

// Channels of 0xAARRGGBB within one step of each other.
MATCHER_P(NearColour, expected, "") {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(arg >> shift & 0xFF), b = static_cast<int>(expected >> shift & 0xFF);
        if (a - b > 1 || b - a > 1) {
            *result_listener << std::hex << "0x" << arg;
            return false;
        }
    }
    return true;
}

const char* const kPlainVertex =
    "#version 330 core\n"
    "in vec3 POSITION0;\n"
    "in vec2 TEXCOORD0;\n"
    "out vec2 uv;\n"
    "void main() { gl_Position = vec4(POSITION0, 1.0); uv = TEXCOORD0; }\n";

const char* const kTexturedPixel =
    "#version 330 core\n"
    "in vec2 uv;\n"
    "uniform sampler2D BaseMap;\n"
    "out vec4 colour;\n"
    "void main() { colour = texture(BaseMap, uv); }\n";

const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

} // namespace

TEST_F(GLDeviceTest, ClearFillsTheViewportAndItsRectangles) {
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), D3D_OK);
    const Rect corner{0, 0, 16, 8};
    ASSERT_EQ(m_spDevice->Clear(1, &corner, D3DCLEAR_TARGET, 0x80102030, 1.0f, 0), D3D_OK);
    const std::vector<uint32_t> pixels = Pixels(m_spBackBuffer.Get());
    ASSERT_EQ(pixels.size(), 64u * 64u);
    EXPECT_EQ(At(pixels, 64, 0, 0), 0x80102030u);
    EXPECT_EQ(At(pixels, 64, 15, 7), 0x80102030u);
    EXPECT_EQ(At(pixels, 64, 16, 7), 0xFF336699u);
    EXPECT_EQ(At(pixels, 64, 63, 63), 0xFF336699u);
    EXPECT_EQ(m_spDevice->Present(), D3D_OK);
}

TEST_F(GLDeviceTest, TexturedQuadKeepsRowsTopFirstAndTakesRegisterConstants) {
    // The program's constants come from the register files, laid out as the
    // reflection gives them.
    const std::string vertex =
        "#version 330 core\n"
        "in vec3 POSITION0;\n"
        "in vec2 TEXCOORD0;\n"
        "uniform mat4 WorldViewProj;\n"
        "out vec2 uv;\n"
        "void main() { gl_Position = WorldViewProj * vec4(POSITION0, 1.0); uv = TEXCOORD0; }\n";
    const std::string pixel =
        "#version 330 core\n"
        "in vec2 uv;\n"
        "uniform sampler2D BaseMap;\n"
        "uniform vec4 Tint;\n"
        "uniform bool UseTint;\n"
        "uniform int Swap;\n"
        "out vec4 colour;\n"
        "void main() {\n"
        "    vec4 c = texture(BaseMap, uv);\n"
        "    colour = UseTint ? c * Tint : c;\n"
        "    if (Swap == 1) colour = colour.bgra;\n"
        "}\n";
    GlslReflection vr, pr;
    ASSERT_TRUE(ReflectGlsl(vertex, false, &vr, nullptr));
    ASSERT_TRUE(ReflectGlsl(pixel, true, &pr, nullptr));
    auto registerOf = [](const GlslReflection& r, const std::string& name) {
        const GlslUniform* u = r.Find(name);
        EXPECT_TRUE(u) << name;
        return u ? u->Register : 0u;
    };
    // Columns of a matrix that halves x: the quad covers the middle half.
    const float halveX[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    const int32_t on[1] = {1};
    const int32_t swap[4] = {0, 0, 0, 0};
    ASSERT_EQ(m_spDevice->SetVertexShaderConstantF(registerOf(vr, "WorldViewProj"), halveX, 4), D3D_OK);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantF(registerOf(pr, "Tint"), tint, 1), D3D_OK);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantB(registerOf(pr, "UseTint"), on, 1), D3D_OK);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantI(registerOf(pr, "Swap"), swap, 1), D3D_OK);

    // Texels: red, green on the top row; blue, white below.
    Ref<Texture> texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    ASSERT_EQ(m_spDevice->SetTexture(0, texture.Get()), D3D_OK);
    UsePrograms(vertex, pixel);
    BindQuad(0.5f);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    DrawQuad();
    std::vector<uint32_t> pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_THAT(At(pixels, 64, 24, 16), NearColour(0xFF800000u));  // red, tinted
    EXPECT_THAT(At(pixels, 64, 40, 16), NearColour(0xFF00FF00u));
    EXPECT_THAT(At(pixels, 64, 24, 48), NearColour(0xFF0000FFu));
    EXPECT_THAT(At(pixels, 64, 40, 48), NearColour(0xFF80FFFFu));
    EXPECT_EQ(At(pixels, 64, 8, 32), 0xFF000000u);  // outside the halved quad
    EXPECT_EQ(At(pixels, 64, 56, 32), 0xFF000000u);

    // New register values reach the same (cached) program.
    const int32_t off[1] = {0};
    const int32_t swapOn[4] = {1, 0, 0, 0};
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantB(registerOf(pr, "UseTint"), off, 1), D3D_OK);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantI(registerOf(pr, "Swap"), swapOn, 1), D3D_OK);
    DrawQuad();
    pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_THAT(At(pixels, 64, 24, 16), NearColour(kBlue));  // red with red and blue swapped
    EXPECT_THAT(At(pixels, 64, 24, 48), NearColour(kRed));

    // The quad is clockwise on screen: culling clockwise faces hides it.
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    DrawQuad();
    EXPECT_EQ(At(Pixels(m_spBackBuffer.Get()), 64, 24, 16), 0xFF000000u);
}

TEST_F(GLDeviceTest, RenderTargetTextureReadsBackAndSamplesTopFirst) {
    Ref<Texture> target;
    ASSERT_EQ(m_spDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        target.Put()),
              D3D_OK);
    Ref<Surface> surface;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface.Put()), D3D_OK);
    Ref<Texture> texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    UsePrograms(kPlainVertex, kTexturedPixel);
    BindQuad(0.5f);

    // Draw the texture into the target; the viewport follows the target.
    ASSERT_EQ(m_spDevice->SetRenderTarget(0, surface.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetDepthStencilSurface(nullptr), D3D_OK);
    Viewport viewport;
    ASSERT_EQ(m_spDevice->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 32u);
    ASSERT_EQ(m_spDevice->SetTexture(0, texture.Get()), D3D_OK);
    DrawQuad();
    std::vector<uint32_t> pixels = Pixels(surface.Get());
    ASSERT_EQ(pixels.size(), 32u * 32u);
    EXPECT_EQ(At(pixels, 32, 4, 4), kRed);
    EXPECT_EQ(At(pixels, 32, 28, 4), kGreen);
    EXPECT_EQ(At(pixels, 32, 4, 28), kBlue);
    EXPECT_EQ(At(pixels, 32, 28, 28), kWhite);

    // The target drawn onto the back buffer keeps its top row on top.
    ASSERT_EQ(m_spDevice->SetRenderTarget(0, m_spBackBuffer.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetTexture(0, target.Get()), D3D_OK);
    DrawQuad();
    pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_EQ(At(pixels, 64, 8, 8), kRed);
    EXPECT_EQ(At(pixels, 64, 56, 8), kGreen);
    EXPECT_EQ(At(pixels, 64, 8, 56), kBlue);
    EXPECT_EQ(At(pixels, 64, 56, 56), kWhite);
}

TEST_F(GLDeviceTest, DepthRangeIsZeroToOneAndAlphaTestDiscards) {
    const std::string pixel =
        "#version 330 core\n"
        "uniform vec4 Colour;\n"
        "out vec4 colour;\n"
        "void main() { colour = Colour; }\n";
    UsePrograms(kPlainVertex, pixel);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), D3D_OK);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, faint[4] = {0, 1, 0, 0.25f};

    // Near red, then far blue: depth keeps red.
    BindQuad(0.2f);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantF(0, red, 1), D3D_OK);
    DrawQuad();
    BindQuad(0.8f);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantF(0, blue, 1), D3D_OK);
    DrawQuad();
    EXPECT_EQ(At(Pixels(m_spBackBuffer.Get()), 64, 32, 32), kRed);

    // Depth below 0 lies before the near plane and is clipped.
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    BindQuad(-0.1f);
    DrawQuad();
    EXPECT_EQ(At(Pixels(m_spBackBuffer.Get()), 64, 32, 32), kRed);

    // Alpha 0.25 (64) fails "greater than 128" and passes "less than 128".
    BindQuad(0.5f);
    ASSERT_EQ(m_spDevice->SetPixelShaderConstantF(0, faint, 1), D3D_OK);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1), D3D_OK);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ALPHAREF, 128), D3D_OK);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    DrawQuad();
    EXPECT_EQ(At(Pixels(m_spBackBuffer.Get()), 64, 32, 32), kRed);
    ASSERT_EQ(m_spDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS), D3D_OK);
    DrawQuad();
    EXPECT_THAT(At(Pixels(m_spBackBuffer.Get()), 64, 32, 32), NearColour(0x4000FF00u));
}

TEST_F(GLDeviceTest, CubeVolumeAndCompressedTexturesSample) {
    const std::string pixel =
        "#version 330 core\n"
        "in vec2 uv;\n"
        "uniform samplerCube Sky;\n"
        "uniform sampler3D Fog;\n"
        "uniform sampler2D Packed;\n"
        "out vec4 colour;\n"
        "void main() {\n"
        "    if (uv.x < 0.5) colour = uv.y < 0.5 ? texture(Sky, vec3(1.0, 0.0, 0.0)) : texture(Sky, vec3(0.0, 0.0, -1.0));\n"
        "    else colour = uv.y < 0.5 ? texture(Fog, vec3(0.5, 0.5, 0.75)) : texture(Packed, vec2(0.5, 0.5));\n"
        "}\n";
    // Cube faces +X, -X, +Y, -Y, +Z, -Z in six colours, samplers 0-2 in
    // declaration order.
    Ref<CubeTexture> cube;
    ASSERT_EQ(m_spDevice->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Put()), D3D_OK);
    const uint32_t faces[6] = {kRed, 0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, kBlue};
    for (uint32_t face = 0; face < 6; ++face) {
        LockedRect locked;
        ASSERT_EQ(cube->LockRect(face, 0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, &faces[face], 4);
        ASSERT_EQ(cube->UnlockRect(face, 0), D3D_OK);
    }
    Ref<VolumeTexture> volume;
    ASSERT_EQ(m_spDevice->CreateVolumeTexture(1, 1, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, volume.Put()), D3D_OK);
    LockedBox box;
    ASSERT_EQ(volume->LockBox(0, &box, 0), D3D_OK);
    const uint32_t slices[2] = {kWhite, kGreen};
    std::memcpy(box.pBits, &slices[0], 4);
    std::memcpy(static_cast<uint8_t*>(box.pBits) + box.SlicePitch, &slices[1], 4);
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    // One DXT1 block of pure red (colour 0 = 0xF800, every index 0) when the
    // backend offers compressed textures.
    const bool dxt = m_spFactory->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                                    D3DFMT_DXT1) == D3D_OK;
    Ref<Texture> packed;
    if (dxt) {
        ASSERT_EQ(m_spDevice->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, packed.Put()), D3D_OK);
        LockedRect locked;
        ASSERT_EQ(packed->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
        std::memcpy(locked.pBits, block, 8);
        ASSERT_EQ(packed->UnlockRect(0), D3D_OK);
    } else {
        packed = MakeTexture(1, 1, {kRed});
    }
    ASSERT_EQ(m_spDevice->SetTexture(0, cube.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetTexture(1, volume.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetTexture(2, packed.Get()), D3D_OK);
    UsePrograms(kPlainVertex, pixel);
    BindQuad(0.5f);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    DrawQuad();
    const std::vector<uint32_t> pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_EQ(At(pixels, 64, 16, 16), kRed);
    EXPECT_EQ(At(pixels, 64, 16, 48), kBlue);
    EXPECT_EQ(At(pixels, 64, 48, 16), kGreen);
    EXPECT_EQ(At(pixels, 64, 48, 48), kRed);
}

TEST_F(GLDeviceTest, IndexedDrawsWithBaseVertexAndColourAttributes) {
    // Colours as packed ARGB words, read through the COLOR0 input.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const Vertex vertices[] = {{0, 0, 0, 0},           {-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen},
                               {-1, -1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}};
    Ref<VertexBuffer> buffer;
    ASSERT_EQ(m_spDevice->CreateVertexBuffer(sizeof(vertices), 0, 0, D3DPOOL_MANAGED, buffer.Put()), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(data, vertices, sizeof(vertices));
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    Ref<IndexBuffer> indices;
    ASSERT_EQ(m_spDevice->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Put()), D3D_OK);
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list, sizeof(list));
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    const VertexElement elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}};
    Ref<VertexDeclaration> declaration;
    ASSERT_EQ(m_spDevice->CreateVertexDeclaration(elements, 2, declaration.Put()), D3D_OK);
    UsePrograms("#version 330 core\n"
                "in vec3 POSITION0;\n"
                "in vec4 COLOR0;\n"
                "out vec4 tint;\n"
                "void main() { gl_Position = vec4(POSITION0, 1.0); tint = COLOR0; }\n",
                "#version 330 core\n"
                "in vec4 tint;\n"
                "out vec4 colour;\n"
                "void main() { colour = tint; }\n");
    ASSERT_EQ(m_spDevice->SetVertexDeclaration(declaration.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetStreamSource(0, buffer.Get(), 0, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(m_spDevice->SetIndices(indices.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_spDevice->BeginScene(), D3D_OK);
    ASSERT_EQ(m_spDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_spDevice->EndScene(), D3D_OK);
    const std::vector<uint32_t> pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_EQ(At(pixels, 64, 10, 10), kGreen);
    EXPECT_EQ(At(pixels, 64, 54, 54), kGreen);
}

TEST_F(GLDeviceTest, BrokenProgramsAreRefused) {
    Ref<Shader> shader;
    EXPECT_NE(m_spDevice->CreateVertexShader("#version 330 core\nvoid main() { undefined(); }\n", shader.Put()),
              D3D_OK);
    EXPECT_FALSE(shader);
    EXPECT_NE(m_spDevice->CreatePixelShader("", shader.Put()), D3D_OK);
}

TEST(GLFactoryTest, NoFactoryWithoutADisplay) {
    // The dummy video driver has no OpenGL: the factory is refused. (Video
    // started by earlier tests of this process is stopped first.)
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Factory* factory = CreateFactory("opengl");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(factory, nullptr);
    if (factory) factory->Release();
}

// ---------------------------------------------------------------------------
// Effects on the OpenGL backend

namespace {

const std::string kKRMaterialPath = std::string(KRUNBALL_SOURCE_DIR) + "/content/Data/3d/Shaders/KRMaterial.fx";

// Everything an effect tells of itself, as text, for comparing backends.
std::string DescribeEffect(Effect* effect) {
    std::string out;
    EffectDesc desc;
    effect->GetDesc(&desc);
    out += "effect " + std::to_string(desc.Parameters) + " " + std::to_string(desc.Techniques) + "\n";
    for (uint32_t i = 0; i < desc.Parameters; ++i) {
        ParameterDesc p;
        effect->GetParameterDesc(effect->GetParameter(nullptr, i), &p);
        out += "parameter " + p.Name + " " + p.Semantic + " " + std::to_string(p.Class) + " " +
               std::to_string(p.Type) + " " + std::to_string(p.Rows) + "x" + std::to_string(p.Columns) + "[" +
               std::to_string(p.Elements) + "]\n";
    }
    for (uint32_t t = 0; t < desc.Techniques; ++t) {
        EffectHandle technique = effect->GetTechnique(t);
        TechniqueDesc td;
        effect->GetTechniqueDesc(technique, &td);
        out += "technique " + td.Name + " " + std::to_string(td.Passes) + " valid " +
               std::to_string(effect->ValidateTechnique(technique) == D3D_OK) + "\n";
        for (uint32_t i = 0; i < desc.Parameters; ++i)
            if (effect->IsParameterUsed(effect->GetParameter(nullptr, i), technique)) out += " uses " + std::to_string(i);
        out += "\n";
        for (uint32_t p = 0; p < td.Passes; ++p) {
            EffectHandle pass = effect->GetPass(technique, p);
            PassDesc pd;
            effect->GetPassDesc(pass, &pd);
            out += " pass " + pd.Name + " " + std::to_string(pd.VertexShaderVersion) + " " +
                   std::to_string(pd.PixelShaderVersion);
            for (const ShaderSemantic& s : pd.VertexInputs)
                out += " in " + std::to_string(s.Usage) + "." + std::to_string(s.UsageIndex);
            out += "\n";
            for (bool pixel : {false, true}) {
                const EffectStageInfo* stage = effect->GetPassStage(pass, pixel);
                if (!stage) continue;
                for (const EffectStageInfo::Constant& c : stage->Constants)
                    out += "  " + c.Name + " " + std::to_string(c.Set) + ":" + std::to_string(c.Register) + "+" +
                           std::to_string(c.Count) + "\n";
            }
        }
    }
    return out;
}

} // namespace

TEST_F(GLDeviceTest, AnEffectReflectsAlikeOnBothBackends) {
    Ref<NullFactory> nullFactory = Ref<NullFactory>::Adopt(new NullFactory());
    PresentParameters params;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = true;
    Ref<Device> nullDevice;
    ASSERT_EQ(nullFactory->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                        nullDevice.Put()),
              D3D_OK);
    const EffectDefine variants[][3] = {{{"NbBonesPerVertex", "0"}, {"HasGlowMap", "0"}, {"HasVertexColor", "1"}},
                                        {{"NbBones", "60"}, {"UsePCF", "1"}, {"SceneShadowMap", "1"}}};
    for (const auto& defines : variants) {
        Ref<Effect> onNull, onGL;
        std::string errors;
        ASSERT_EQ(CreateEffectFromFile(nullDevice.Get(), kKRMaterialPath, defines, 3, 0, onNull.Put(), &errors),
                  D3D_OK)
            << errors;
        ASSERT_EQ(CreateEffectFromFile(m_spDevice.Get(), kKRMaterialPath, defines, 3, 0, onGL.Put(), &errors),
                  D3D_OK)
            << errors;
        const std::string described = DescribeEffect(onNull.Get());
        EXPECT_NE(described.find("valid 1"), std::string::npos);
        EXPECT_EQ(DescribeEffect(onGL.Get()), described);
    }
}

TEST_F(GLDeviceTest, QuadThroughKRMaterialShowsItsTextureColours) {
    // Rigid, one coordinate set, base map only: with the globals' defaults
    // (white ambient, no light, no fog) the material shows its texture.
    const EffectDefine defines[] = {{"NbBonesPerVertex", "0"}, {"HasGlowMap", "0"}, {"HasBaseMap", "1"},
                                    {"NbUVSets", "1"}};
    Ref<Effect> effect;
    std::string errors;
    ASSERT_EQ(CreateEffectFromFile(m_spDevice.Get(), kKRMaterialPath, defines, 4, 0, effect.Put(), &errors), D3D_OK)
        << errors;
    // An 8 x 8 texture in four coloured quadrants (linear filtering stays
    // within a quadrant at their centres).
    std::vector<uint32_t> texels(64);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) texels[y * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    Ref<Texture> texture = MakeTexture(8, 8, texels);

    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const Vertex quad[] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 1, 0},
                           {-1, -1, 0.5f, 0, 0, -1, 0, 1}, {1, -1, 0.5f, 0, 0, -1, 1, 1}};
    Ref<VertexBuffer> buffer;
    ASSERT_EQ(m_spDevice->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, buffer.Put()), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    const VertexElement elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                      {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}};
    Ref<VertexDeclaration> declaration;
    ASSERT_EQ(m_spDevice->CreateVertexDeclaration(elements, 3, declaration.Put()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetVertexDeclaration(declaration.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetStreamSource(0, buffer.Get(), 0, sizeof(Vertex)), D3D_OK);

    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("KRMaterial_PerPixel")), D3D_OK);
    ASSERT_EQ(effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), Matrix::Identity()), D3D_OK);
    ASSERT_EQ(effect->SetMatrix(effect->GetParameterByName(nullptr, "World"), Matrix::Identity()), D3D_OK);
    ASSERT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "BaseMap"), texture.Get()), D3D_OK);

    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_spDevice->BeginScene(), D3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    ASSERT_EQ(m_spDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    ASSERT_EQ(m_spDevice->EndScene(), D3D_OK);

    // The glow (none) is the alpha channel.
    const std::vector<uint32_t> pixels = Pixels(m_spBackBuffer.Get());
    EXPECT_THAT(At(pixels, 64, 16, 16), NearColour(kRed & 0xFFFFFF));
    EXPECT_THAT(At(pixels, 64, 48, 16), NearColour(kGreen & 0xFFFFFF));
    EXPECT_THAT(At(pixels, 64, 16, 48), NearColour(kBlue & 0xFFFFFF));
    EXPECT_THAT(At(pixels, 64, 48, 48), NearColour(kWhite & 0xFFFFFF));
}

TEST_F(GLDeviceTest, DrawsOnTheCallersOpenGLWindowAndResets) {
    // A window made for OpenGL gets a context of its own; its size is the
    // back buffer's when none is given.
    SDL_Window* window = SDL_CreateWindow("GLDeviceTest", 0, 0, 48, 40, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        PresentParameters params;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.Windowed = true;
        params.hDeviceWindow = window;
        Ref<Device> device;
        ASSERT_EQ(m_spFactory->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                            device.Put()),
                  D3D_OK);
        EXPECT_EQ(params.BackBufferWidth, 48u);
        EXPECT_EQ(params.BackBufferHeight, 40u);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0), D3D_OK);
        EXPECT_EQ(device->Present(), D3D_OK);
        EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

        // A reset makes a back buffer of the new size; the old one stays
        // readable while held.
        Ref<Surface> before;
        ASSERT_EQ(device->GetRenderTarget(0, before.Put()), D3D_OK);
        params.BackBufferWidth = 16;
        params.BackBufferHeight = 8;
        ASSERT_EQ(device->Reset(&params), D3D_OK);
        Ref<Surface> after;
        ASSERT_EQ(device->GetRenderTarget(0, after.Put()), D3D_OK);
        SurfaceDesc desc;
        after->GetDesc(&desc);
        EXPECT_EQ(desc.Width, 16u);
        Viewport viewport;
        device->GetViewport(&viewport);
        EXPECT_EQ(viewport.Height, 8u);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
        const std::vector<uint32_t> pixels = Pixels(after.Get());
        ASSERT_EQ(pixels.size(), 16u * 8u);
        EXPECT_EQ(pixels.back() & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(Pixels(before.Get()).front() & 0xFFFFFF, 0x204060u);
    }
    SDL_DestroyWindow(window);
}

TEST_F(GLDeviceTest, TwoTargetsTakeAProgramsTwoOutputs) {
    Ref<Texture> first, second;
    ASSERT_EQ(m_spDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        first.Put()),
              D3D_OK);
    ASSERT_EQ(m_spDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        second.Put()),
              D3D_OK);
    Ref<Surface> a, b;
    ASSERT_EQ(first->GetSurfaceLevel(0, a.Put()), D3D_OK);
    ASSERT_EQ(second->GetSurfaceLevel(0, b.Put()), D3D_OK);
    UsePrograms(kPlainVertex,
                "#version 330 core\n"
                "layout(location = 0) out vec4 colour;\n"
                "layout(location = 1) out vec4 depthColour;\n"
                "void main() { colour = vec4(1.0, 0.0, 0.0, 1.0); depthColour = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    BindQuad(0.5f);
    ASSERT_EQ(m_spDevice->SetRenderTarget(0, a.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetRenderTarget(1, b.Get()), D3D_OK);
    ASSERT_EQ(m_spDevice->SetDepthStencilSurface(nullptr), D3D_OK);
    DrawQuad();
    EXPECT_EQ(At(Pixels(a.Get()), 16, 8, 8), kRed);
    EXPECT_EQ(At(Pixels(b.Get()), 16, 8, 8), kBlue);
    // The second target goes; the first alone is drawn.
    ASSERT_EQ(m_spDevice->SetRenderTarget(1, nullptr), D3D_OK);
    ASSERT_EQ(m_spDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
    EXPECT_EQ(At(Pixels(a.Get()), 16, 8, 8), kGreen);
    EXPECT_EQ(At(Pixels(b.Get()), 16, 8, 8), kBlue);
}
