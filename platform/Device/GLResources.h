#pragma once
// Internal classes of the OpenGL backend: the context record shared by the
// device and its resources, format mapping, buffers, surfaces, textures,
// declarations and programs.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device/Device.h"
#include "platform/Device/GLFunctions.h"
#include "platform/Device/GlslReflection.h"

namespace Dev {

class GLDevice;

// One OpenGL context and what its resources need of it. Resources keep it
// alive; when the device goes the record is marked dead and resources that
// outlive the device free nothing.
struct GLContext {
    GLFunctions gl;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    bool OwnsContext = false;
    bool Alive = true;
    bool S3TC = false;
    float MaxAnisotropy = 0.0f;
    GLuint ReadFramebuffer = 0;
    GLDevice* Owner = nullptr;
    ~GLContext();
    // Makes this context current when another is (several devices at once).
    void MakeCurrent() const {
        if (SDL_GL_GetCurrentContext() != Context) SDL_GL_MakeCurrent(Window, Context);
    }
};
using GLContextPtr = std::shared_ptr<GLContext>;

// How an interface format is kept in OpenGL. Swizzles are GL_RED..GL_ALPHA,
// GL_ZERO, GL_ONE per channel.
struct GLFormat {
    GLenum Internal = 0, Format = 0, Type = 0;
    bool Compressed = false, Depth = false, Stencil = false, Renderable = false;
    GLint Swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};
bool GLFormatOf(uint32_t format, bool s3tc, GLFormat* out);
bool GLIsDepthFormat(uint32_t format);

// A texture object, shared by a texture and its surfaces.
struct GLTextureObject {
    GLContextPtr Ctx;
    GLuint Id = 0;
    GLenum Target = GL_TEXTURE_2D;
    ~GLTextureObject();
};

template <class Interface>
class GLBuffer final : public Interface {
public:
    GLBuffer(GLContextPtr ctx, Device* device, const BufferDesc& desc);
    ~GLBuffer() override;
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDesc.Pool; }
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    Result Unlock() override;
    Result GetDesc(BufferDesc* desc) const override;
    GLuint GetId() const { return m_uiId; }

private:
    GLContextPtr m_spCtx;
    Device* m_pkDevice;
    BufferDesc m_kDesc;
    std::vector<uint8_t> m_kBytes;
    GLuint m_uiId = 0;
    bool m_bLocked = false;
    uint32_t m_uiLockOffset = 0, m_uiLockSize = 0, m_uiLockFlags = 0;
};
using GLVertexBuffer = GLBuffer<VertexBuffer>;
using GLIndexBuffer = GLBuffer<IndexBuffer>;

// One image of a texture: a level (of a face, or of a volume's slices).
// Bytes are kept in the interface's layout; unlocking uploads them, and
// locking a render target or depth image reads it back first.
class GLSurface final : public Surface {
public:
    GLSurface(Device* device, std::shared_ptr<GLTextureObject> texture, GLenum imageTarget, uint32_t level,
              const SurfaceDesc& desc, const GLFormat& format, uint32_t depth = 1);
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDesc.Pool; }
    Result GetDesc(SurfaceDesc* desc) const override;
    Result LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect() override;

    // Volume levels: every slice (unlocked by UnlockRect).
    Result LockBox(LockedBox* locked, uint32_t flags);

    const SurfaceDesc& Desc() const { return m_kDesc; }
    const GLFormat& Format() const { return m_kFormat; }
    uint8_t* Bytes() { return m_kBytes.data(); }
    uint32_t Pitch() const { return m_uiPitch; }
    GLuint TextureId() const { return m_spTexture->Id; }
    GLenum ImageTarget() const { return m_eImageTarget; }
    uint32_t Level() const { return m_uiLevel; }
    bool IsTarget() const { return (m_kDesc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0; }
    // Sends the rows of the area (the whole image when null) to OpenGL.
    void Upload(const Rect* area);
    // Reads the image back from OpenGL (render targets and depth images).
    bool ReadBack();

private:
    Device* m_pkDevice;
    std::shared_ptr<GLTextureObject> m_spTexture;
    GLenum m_eImageTarget;
    uint32_t m_uiLevel;
    SurfaceDesc m_kDesc;
    GLFormat m_kFormat;
    uint32_t m_uiDepth;
    uint32_t m_uiPitch;
    std::vector<uint8_t> m_kBytes;
    bool m_bLocked = false;
    uint32_t m_uiLockFlags = 0;
    Rect m_kLockArea;
};

// Texture object plus surfaces, the part 2D, cube and volume textures share.
class GLTextureImages {
public:
    GLTextureImages(GLContextPtr ctx, Device* device, GLenum target, uint32_t width, uint32_t height,
                    uint32_t depth, uint32_t levels, const SurfaceDesc& base, const GLFormat& format);
    uint32_t LevelCount() const { return m_uiLevels; }
    GLSurface* At(uint32_t face, uint32_t level) const {
        return level < m_uiLevels && face * m_uiLevels + level < m_kSurfaces.size()
                   ? m_kSurfaces[face * m_uiLevels + level].Get()
                   : nullptr;
    }
    const std::shared_ptr<GLTextureObject>& Object() const { return m_spObject; }
    void AfterUnlock(uint32_t level);

private:
    std::shared_ptr<GLTextureObject> m_spObject;
    uint32_t m_uiLevels = 0;
    bool m_bAutoMips = false;
    std::vector<Ref<GLSurface>> m_kSurfaces;
};

// The GL texture object behind any texture of this backend.
class GLTextureSource {
public:
    virtual ~GLTextureSource() = default;
    virtual const GLTextureObject& GLObject() const = 0;
};

class GLTexture final : public Texture, public GLTextureSource {
public:
    GLTexture(GLContextPtr ctx, Device* device, uint32_t width, uint32_t height, uint32_t levels,
              const SurfaceDesc& base, const GLFormat& format);
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDescPool; }
    uint32_t GetLevelCount() const override { return m_kImages.LevelCount(); }
    ResourceType GetType() const override { return D3DRTYPE_TEXTURE; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override;
    Result GetSurfaceLevel(uint32_t level, Surface** surface) override;
    Result LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;
    const GLTextureObject& GLObject() const override { return *m_kImages.Object(); }

private:
    Device* m_pkDevice;
    uint32_t m_kDescPool;
    GLTextureImages m_kImages;
};

class GLCubeTexture final : public CubeTexture, public GLTextureSource {
public:
    GLCubeTexture(GLContextPtr ctx, Device* device, uint32_t edge, uint32_t levels, const SurfaceDesc& base,
                  const GLFormat& format);
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDescPool; }
    uint32_t GetLevelCount() const override { return m_kImages.LevelCount(); }
    ResourceType GetType() const override { return D3DRTYPE_CUBETEXTURE; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override;
    Result GetCubeMapSurface(uint32_t face, uint32_t level, Surface** surface) override;
    Result LockRect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t face, uint32_t level) override;
    const GLTextureObject& GLObject() const override { return *m_kImages.Object(); }

private:
    Device* m_pkDevice;
    uint32_t m_kDescPool;
    GLTextureImages m_kImages;
};

class GLVolumeTexture final : public VolumeTexture, public GLTextureSource {
public:
    GLVolumeTexture(GLContextPtr ctx, Device* device, uint32_t width, uint32_t height, uint32_t depth,
                    uint32_t levels, const SurfaceDesc& base, const GLFormat& format);
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDescPool; }
    uint32_t GetLevelCount() const override { return m_kImages.LevelCount(); }
    ResourceType GetType() const override { return D3DRTYPE_VOLUMETEXTURE; }
    Result GetLevelDesc(uint32_t level, VolumeDesc* desc) const override;
    Result LockBox(uint32_t level, LockedBox* locked, uint32_t flags) override;
    Result UnlockBox(uint32_t level) override;
    const GLTextureObject& GLObject() const override { return *m_kImages.Object(); }

private:
    Device* m_pkDevice;
    uint32_t m_kDescPool;
    uint32_t m_uiDepth;
    GLTextureImages m_kImages;
};

class GLDeclaration final : public VertexDeclaration {
public:
    GLDeclaration(const VertexElement* elements, uint32_t count) : m_kElements(elements, elements + count) {}
    uint32_t GetElementCount() const override { return static_cast<uint32_t>(m_kElements.size()); }
    const VertexElement* GetElements() const override { return m_kElements.data(); }

private:
    std::vector<VertexElement> m_kElements;
};

// What the backend reads of a program's text: its registers, its samplers
// (units in declaration order) and, for pixel programs, the colour output the
// alpha test reads.
struct GLProgramInfo {
    GlslReflection Reflection;
    std::vector<std::string> Samplers;
    std::string ColorOutput;
};
// The first "out vec4 <name>" a pixel program declares, or "".
std::string GLColorOutputOf(const std::string& source);

// A compiled vertex or pixel program; linked in pairs by the device.
class GLShader final : public Shader {
public:
    GLShader(GLContextPtr ctx, std::string source, bool pixel, uint64_t serial, GLuint object,
             GLProgramInfo info)
        : m_spCtx(std::move(ctx)), m_kSource(std::move(source)), m_bPixel(pixel), m_uiSerial(serial),
          m_uiObject(object), m_kInfo(std::move(info)) {}
    ~GLShader() override;
    const std::string& GetSource() const override { return m_kSource; }
    bool IsPixelShader() const override { return m_bPixel; }
    uint64_t Serial() const { return m_uiSerial; }
    GLuint Object() const { return m_uiObject; }
    const GLProgramInfo& Info() const { return m_kInfo; }

private:
    GLContextPtr m_spCtx;
    std::string m_kSource;
    bool m_bPixel;
    uint64_t m_uiSerial;
    GLuint m_uiObject;
    GLProgramInfo m_kInfo;
};

// The text OpenGL compiles for a program: the conventions of GLDevice.h
// wrapped around the caller's main.
std::string GLProgramText(const std::string& source, bool pixel, const GLProgramInfo& info);

} // namespace Dev
