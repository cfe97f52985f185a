#include "platform/Device/GLResources.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Dev {

// A scratch unit for uploads, never used by draws.
static constexpr GLenum kGLScratchUnit = GL_TEXTURE0 + 31;

GLContext::~GLContext() {
    if (OwnsContext && Context) SDL_GL_DeleteContext(Context);
}

bool GLIsDepthFormat(uint32_t format) {
    switch (format) {
    case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE: case D3DFMT_DF16: case D3DFMT_DF24:
        return true;
    default:
        return false;
    }
}

bool GLFormatOf(uint32_t format, bool s3tc, GLFormat* out) {
    GLFormat f;
    auto set = [&f](GLenum internal, GLenum fmt, GLenum type, bool renderable) {
        f.Internal = internal;
        f.Format = fmt;
        f.Type = type;
        f.Renderable = renderable;
    };
    auto swizzle = [&f](GLint r, GLint g, GLint b, GLint a) {
        f.Swizzle[0] = r;
        f.Swizzle[1] = g;
        f.Swizzle[2] = b;
        f.Swizzle[3] = a;
    };
    switch (format) {
    case D3DFMT_A8R8G8B8: set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true); break;
    case D3DFMT_X8R8G8B8: set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true); swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE); break;
    case D3DFMT_A8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true); break;
    case D3DFMT_X8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true); swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE); break;
    case D3DFMT_R5G6B5: set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true); break;
    case D3DFMT_A1R5G5B5: set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true); break;
    case D3DFMT_X1R5G5B5:
        set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true);
        swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A4R4G4B4: set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false); break;
    case D3DFMT_X4R4G4B4:
        set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false);
        swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A2R10G10B10: set(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, true); break;
    case D3DFMT_A2B10G10R10: set(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, true); break;
    case D3DFMT_A8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, false); swizzle(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED); break;
    case D3DFMT_L8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, false); swizzle(GL_RED, GL_RED, GL_RED, GL_ONE); break;
    case D3DFMT_L16: set(GL_R16, GL_RED, GL_UNSIGNED_SHORT, false); swizzle(GL_RED, GL_RED, GL_RED, GL_ONE); break;
    case D3DFMT_A8L8: set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false); swizzle(GL_RED, GL_RED, GL_RED, GL_GREEN); break;
    case D3DFMT_G16R16: set(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, true); break;
    case D3DFMT_A16B16G16R16: set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, true); break;
    case D3DFMT_R16F: set(GL_R16F, GL_RED, GL_HALF_FLOAT, true); break;
    case D3DFMT_G16R16F: set(GL_RG16F, GL_RG, GL_HALF_FLOAT, true); break;
    case D3DFMT_A16B16G16R16F: set(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true); break;
    case D3DFMT_R32F: set(GL_R32F, GL_RED, GL_FLOAT, true); break;
    case D3DFMT_G32R32F: set(GL_RG32F, GL_RG, GL_FLOAT, true); break;
    case D3DFMT_A32B32G32R32F: set(GL_RGBA32F, GL_RGBA, GL_FLOAT, true); break;
    case D3DFMT_DXT1: case D3DFMT_DXT3: case D3DFMT_DXT5:
        if (!s3tc) return false;
        f.Internal = format == D3DFMT_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                     : format == D3DFMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                             : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        f.Compressed = true;
        break;
    case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: case D3DFMT_DF16:
        set(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true);
        f.Depth = true;
        break;
    case D3DFMT_D24X8: case D3DFMT_DF24: case D3DFMT_D32:
        set(format == D3DFMT_D32 ? GL_DEPTH_COMPONENT32 : GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
            true);
        f.Depth = true;
        break;
    case D3DFMT_D32F_LOCKABLE:
        set(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, true);
        f.Depth = true;
        break;
    case D3DFMT_D24S8:
        set(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true);
        f.Depth = f.Stencil = true;
        break;
    default:
        return false;
    }
    if (out) *out = f;
    return true;
}

GLTextureObject::~GLTextureObject() {
    if (!Ctx || !Ctx->Alive || !Id) return;
    Ctx->MakeCurrent();
    Ctx->gl.glDeleteTextures(1, &Id);
}

// ---------------------------------------------------------------------------
// Buffers: bytes kept on the CPU, the locked range sent on Unlock; a
// discarding lock orphans the store first.

template <class Interface>
GLBuffer<Interface>::GLBuffer(GLContextPtr ctx, Device* device, const BufferDesc& desc)
    : m_spCtx(std::move(ctx)), m_pkDevice(device), m_kDesc(desc), m_kBytes(desc.Size) {
    const GLFunctions& gl = m_spCtx->gl;
    gl.glGenBuffers(1, &m_uiId);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_uiId);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_kBytes.size()), m_kBytes.data(),
                    (desc.Usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

template <class Interface>
GLBuffer<Interface>::~GLBuffer() {
    if (!m_spCtx->Alive || !m_uiId) return;
    m_spCtx->MakeCurrent();
    m_spCtx->gl.glDeleteBuffers(1, &m_uiId);
}

template <class Interface>
Result GLBuffer<Interface>::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!data || m_bLocked || offset > m_kBytes.size()) return D3DERR_INVALIDCALL;
    if (size && size > m_kBytes.size() - offset) return D3DERR_INVALIDCALL;
    m_uiLockOffset = offset;
    m_uiLockSize = size ? size : static_cast<uint32_t>(m_kBytes.size()) - offset;
    m_uiLockFlags = flags;
    *data = m_kBytes.data() + offset;
    m_bLocked = true;
    return D3D_OK;
}

template <class Interface>
Result GLBuffer<Interface>::Unlock() {
    if (!m_bLocked) return D3DERR_INVALIDCALL;
    m_bLocked = false;
    if (m_uiLockFlags & D3DLOCK_READONLY || !m_spCtx->Alive) return D3D_OK;
    m_spCtx->MakeCurrent();
    const GLFunctions& gl = m_spCtx->gl;
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_uiId);
    if (m_uiLockFlags & D3DLOCK_DISCARD)
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_kBytes.size()), nullptr, GL_DYNAMIC_DRAW);
    gl.glBufferSubData(GL_ARRAY_BUFFER, m_uiLockOffset, m_uiLockSize, m_kBytes.data() + m_uiLockOffset);
    return D3D_OK;
}

template <class Interface>
Result GLBuffer<Interface>::GetDesc(BufferDesc* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_kDesc;
    return D3D_OK;
}

template class GLBuffer<VertexBuffer>;
template class GLBuffer<IndexBuffer>;

// ---------------------------------------------------------------------------
// Surfaces

GLSurface::GLSurface(Device* device, std::shared_ptr<GLTextureObject> texture, GLenum imageTarget, uint32_t level,
                     const SurfaceDesc& desc, const GLFormat& format, uint32_t depth)
    : m_pkDevice(device), m_spTexture(std::move(texture)), m_eImageTarget(imageTarget), m_uiLevel(level),
      m_kDesc(desc), m_kFormat(format), m_uiDepth(depth), m_uiPitch(FormatRowBytes(desc.Format, desc.Width)),
      m_kBytes(static_cast<size_t>(m_uiPitch) * FormatRows(desc.Format, desc.Height) * depth) {}

Result GLSurface::GetDesc(SurfaceDesc* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_kDesc;
    return D3D_OK;
}

Result GLSurface::LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
    if (!locked || m_bLocked || m_uiDepth != 1) return D3DERR_INVALIDCALL;
    Rect area{0, 0, static_cast<int32_t>(m_kDesc.Width), static_cast<int32_t>(m_kDesc.Height)};
    if (rect) {
        if (rect->x1 < 0 || rect->y1 < 0 || rect->x2 > area.x2 || rect->y2 > area.y2 || rect->x1 > rect->x2 ||
            rect->y1 > rect->y2)
            return D3DERR_INVALIDCALL;
        area = *rect;
    }
    if (IsTarget() && !(flags & D3DLOCK_DISCARD) && !ReadBack()) return D3DERR_INVALIDCALL;
    locked->Pitch = static_cast<int32_t>(m_uiPitch);
    locked->pBits = m_kBytes.data() +
                    static_cast<size_t>(FormatRows(m_kDesc.Format, static_cast<uint32_t>(area.y1))) * m_uiPitch +
                    FormatRowBytes(m_kDesc.Format, static_cast<uint32_t>(area.x1));
    m_kLockArea = area;
    m_uiLockFlags = flags;
    m_bLocked = true;
    return D3D_OK;
}

Result GLSurface::UnlockRect() {
    if (!m_bLocked) return D3DERR_INVALIDCALL;
    m_bLocked = false;
    if (!(m_uiLockFlags & D3DLOCK_READONLY)) Upload(&m_kLockArea);
    return D3D_OK;
}

Result GLSurface::LockBox(LockedBox* locked, uint32_t flags) {
    if (!locked || m_bLocked) return D3DERR_INVALIDCALL;
    locked->RowPitch = static_cast<int32_t>(m_uiPitch);
    locked->SlicePitch = static_cast<int32_t>(m_uiPitch * FormatRows(m_kDesc.Format, m_kDesc.Height));
    locked->pBits = m_kBytes.data();
    m_kLockArea = {0, 0, static_cast<int32_t>(m_kDesc.Width), static_cast<int32_t>(m_kDesc.Height)};
    m_uiLockFlags = flags;
    m_bLocked = true;
    return D3D_OK;
}

void GLSurface::Upload(const Rect* area) {
    const GLContextPtr& ctx = m_spTexture->Ctx;
    if (!ctx->Alive) return;
    ctx->MakeCurrent();
    const GLFunctions& gl = ctx->gl;
    gl.glActiveTexture(kGLScratchUnit);
    gl.glBindTexture(m_spTexture->Target, m_spTexture->Id);
    const GLint level = static_cast<GLint>(m_uiLevel);
    const auto w = static_cast<GLsizei>(m_kDesc.Width), h = static_cast<GLsizei>(m_kDesc.Height);
    if (m_kFormat.Compressed) {
        const auto bytes = static_cast<GLsizei>(m_kBytes.size());
        if (m_spTexture->Target == GL_TEXTURE_3D)
            gl.glCompressedTexSubImage3D(GL_TEXTURE_3D, level, 0, 0, 0, w, h, static_cast<GLsizei>(m_uiDepth),
                                         m_kFormat.Internal, bytes, m_kBytes.data());
        else
            gl.glCompressedTexSubImage2D(m_eImageTarget, level, 0, 0, w, h, m_kFormat.Internal, bytes,
                                         m_kBytes.data());
    } else if (m_spTexture->Target == GL_TEXTURE_3D) {
        gl.glTexSubImage3D(GL_TEXTURE_3D, level, 0, 0, 0, w, h, static_cast<GLsizei>(m_uiDepth), m_kFormat.Format,
                           m_kFormat.Type, m_kBytes.data());
    } else {
        Rect r = area ? *area : Rect{0, 0, w, h};
        if (r.x2 <= r.x1 || r.y2 <= r.y1) return;
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x1);
        gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y1);
        gl.glTexSubImage2D(m_eImageTarget, level, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, m_kFormat.Format,
                           m_kFormat.Type, m_kBytes.data());
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
}

bool GLSurface::ReadBack() {
    const GLContextPtr& ctx = m_spTexture->Ctx;
    if (!ctx->Alive || m_kFormat.Compressed || m_uiDepth != 1) return false;
    ctx->MakeCurrent();
    const GLFunctions& gl = ctx->gl;
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx->ReadFramebuffer);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    const GLenum attachment = !m_kFormat.Depth    ? GL_COLOR_ATTACHMENT0
                              : m_kFormat.Stencil ? GL_DEPTH_STENCIL_ATTACHMENT
                                                  : GL_DEPTH_ATTACHMENT;
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, m_eImageTarget, m_spTexture->Id,
                              static_cast<GLint>(m_uiLevel));
    gl.glReadBuffer(m_kFormat.Depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    const bool complete = gl.glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
        gl.glReadPixels(0, 0, static_cast<GLsizei>(m_kDesc.Width), static_cast<GLsizei>(m_kDesc.Height),
                        m_kFormat.Format, m_kFormat.Type, m_kBytes.data());
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    return complete;
}

// ---------------------------------------------------------------------------
// Textures

static uint32_t GLLevelCount(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels) {
    uint32_t full = 1;
    for (uint32_t side = std::max({width, height, depth}); side > 1; side >>= 1) ++full;
    return levels == 0 || levels > full ? full : levels;
}

GLTextureImages::GLTextureImages(GLContextPtr ctx, Device* device, GLenum target, uint32_t width, uint32_t height,
                                 uint32_t depth, uint32_t levels, const SurfaceDesc& base, const GLFormat& format)
    : m_spObject(std::make_shared<GLTextureObject>()) {
    const GLFunctions& gl = ctx->gl;
    m_spObject->Ctx = ctx;
    m_spObject->Target = target;
    m_bAutoMips = (base.Usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    const uint32_t glLevels = GLLevelCount(width, height, depth, m_bAutoMips ? 0 : levels);
    m_uiLevels = m_bAutoMips ? 1 : glLevels;
    gl.glGenTextures(1, &m_spObject->Id);
    gl.glActiveTexture(kGLScratchUnit);
    gl.glBindTexture(target, m_spObject->Id);
    gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(glLevels - 1));
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, format.Swizzle[0]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, format.Swizzle[1]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, format.Swizzle[2]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, format.Swizzle[3]);
    const uint32_t faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t i = 0; i < glLevels; ++i) {
            SurfaceDesc desc = base;
            desc.Width = std::max(1u, width >> i);
            desc.Height = std::max(1u, height >> i);
            const uint32_t slices = target == GL_TEXTURE_3D ? std::max(1u, depth >> i) : 1;
            const GLenum image = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
            const auto w = static_cast<GLsizei>(desc.Width), h = static_cast<GLsizei>(desc.Height);
            const auto bytes = static_cast<GLsizei>(FormatRowBytes(desc.Format, desc.Width) *
                                                    FormatRows(desc.Format, desc.Height) * slices);
            if (target == GL_TEXTURE_3D && format.Compressed)
                gl.glCompressedTexImage3D(target, static_cast<GLint>(i), format.Internal, w, h,
                                          static_cast<GLsizei>(slices), 0, bytes, nullptr);
            else if (target == GL_TEXTURE_3D)
                gl.glTexImage3D(target, static_cast<GLint>(i), static_cast<GLint>(format.Internal), w, h,
                                static_cast<GLsizei>(slices), 0, format.Format, format.Type, nullptr);
            else if (format.Compressed)
                gl.glCompressedTexImage2D(image, static_cast<GLint>(i), format.Internal, w, h, 0, bytes, nullptr);
            else
                gl.glTexImage2D(image, static_cast<GLint>(i), static_cast<GLint>(format.Internal), w, h, 0,
                                format.Format, format.Type, nullptr);
            if (i < m_uiLevels)
                m_kSurfaces.push_back(Ref<GLSurface>::Adopt(
                    new GLSurface(device, m_spObject, image, i, desc, format, slices)));
        }
}

void GLTextureImages::AfterUnlock(uint32_t level) {
    if (!m_bAutoMips || level != 0 || !m_spObject->Ctx->Alive) return;
    m_spObject->Ctx->MakeCurrent();
    const GLFunctions& gl = m_spObject->Ctx->gl;
    gl.glActiveTexture(kGLScratchUnit);
    gl.glBindTexture(m_spObject->Target, m_spObject->Id);
    gl.glGenerateMipmap(m_spObject->Target);
}

GLTexture::GLTexture(GLContextPtr ctx, Device* device, uint32_t width, uint32_t height, uint32_t levels,
                     const SurfaceDesc& base, const GLFormat& format)
    : m_pkDevice(device), m_kDescPool(base.Pool),
      m_kImages(std::move(ctx), device, GL_TEXTURE_2D, width, height, 1, levels, base, format) {}

Result GLTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    GLSurface* s = m_kImages.At(0, level);
    return s ? s->GetDesc(desc) : D3DERR_INVALIDCALL;
}

Result GLTexture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    GLSurface* s = m_kImages.At(0, level);
    if (!surface || !s) return D3DERR_INVALIDCALL;
    s->AddRef();
    *surface = s;
    return D3D_OK;
}

Result GLTexture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
    GLSurface* s = m_kImages.At(0, level);
    return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

Result GLTexture::UnlockRect(uint32_t level) {
    GLSurface* s = m_kImages.At(0, level);
    if (!s) return D3DERR_INVALIDCALL;
    const Result r = s->UnlockRect();
    if (Succeeded(r)) m_kImages.AfterUnlock(level);
    return r;
}

GLCubeTexture::GLCubeTexture(GLContextPtr ctx, Device* device, uint32_t edge, uint32_t levels,
                             const SurfaceDesc& base, const GLFormat& format)
    : m_pkDevice(device), m_kDescPool(base.Pool),
      m_kImages(std::move(ctx), device, GL_TEXTURE_CUBE_MAP, edge, edge, 1, levels, base, format) {}

Result GLCubeTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    GLSurface* s = m_kImages.At(0, level);
    return s ? s->GetDesc(desc) : D3DERR_INVALIDCALL;
}

Result GLCubeTexture::GetCubeMapSurface(uint32_t face, uint32_t level, Surface** surface) {
    GLSurface* s = face < 6 ? m_kImages.At(face, level) : nullptr;
    if (!surface || !s) return D3DERR_INVALIDCALL;
    s->AddRef();
    *surface = s;
    return D3D_OK;
}

Result GLCubeTexture::LockRect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect,
                               uint32_t flags) {
    GLSurface* s = face < 6 ? m_kImages.At(face, level) : nullptr;
    return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

Result GLCubeTexture::UnlockRect(uint32_t face, uint32_t level) {
    GLSurface* s = face < 6 ? m_kImages.At(face, level) : nullptr;
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
}

GLVolumeTexture::GLVolumeTexture(GLContextPtr ctx, Device* device, uint32_t width, uint32_t height, uint32_t depth,
                                 uint32_t levels, const SurfaceDesc& base, const GLFormat& format)
    : m_pkDevice(device), m_kDescPool(base.Pool), m_uiDepth(depth),
      m_kImages(std::move(ctx), device, GL_TEXTURE_3D, width, height, depth, levels, base, format) {}

Result GLVolumeTexture::GetLevelDesc(uint32_t level, VolumeDesc* desc) const {
    GLSurface* s = m_kImages.At(0, level);
    if (!s || !desc) return D3DERR_INVALIDCALL;
    const SurfaceDesc& d = s->Desc();
    desc->Format = d.Format;
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = d.Usage;
    desc->Pool = d.Pool;
    desc->Width = d.Width;
    desc->Height = d.Height;
    desc->Depth = std::max(1u, m_uiDepth >> level);
    return D3D_OK;
}

Result GLVolumeTexture::LockBox(uint32_t level, LockedBox* locked, uint32_t flags) {
    GLSurface* s = m_kImages.At(0, level);
    return s ? s->LockBox(locked, flags) : D3DERR_INVALIDCALL;
}

Result GLVolumeTexture::UnlockBox(uint32_t level) {
    GLSurface* s = m_kImages.At(0, level);
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
}

// ---------------------------------------------------------------------------
// Programs

// Inserts text after the version line (or a version line of its own first).
static std::string GLAfterVersion(const std::string& source, const std::string& insert) {
    size_t pos = 0;
    while (pos < source.size()) {
        size_t start = source.find_first_not_of(" \t", pos);
        if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
            const size_t end = source.find('\n', start);
            if (end == std::string::npos) return source + "\n" + insert;
            return source.substr(0, end + 1) + insert + source.substr(end + 1);
        }
        const size_t next = source.find('\n', pos);
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return "#version 330 core\n" + insert + source;
}

std::string GLColorOutputOf(const std::string& source) {
    // Declarations "[layout(...)] out vec4 <name>;", one a line.
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        const size_t close = line.rfind(')');
        std::istringstream words(close == std::string::npos ? line : line.substr(close + 1));
        std::string word, type, name;
        if (!(words >> word) || word != "out" || !(words >> type >> name) || type != "vec4") continue;
        while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
        if (!name.empty()) return name;
    }
    return "";
}

std::string GLProgramText(const std::string& source, bool pixel, const GLProgramInfo& info) {
    if (!pixel) {
        return GLAfterVersion(source, "#define main DevProgramMain\n") +
               "\n#undef main\n"
               "uniform vec2 DevPixelOffset;\n"
               "void main() {\n"
               "    DevProgramMain();\n"
               "    gl_Position.y = -gl_Position.y;\n"
               "    gl_Position.xy += DevPixelOffset * gl_Position.w;\n"
               "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n"
               "}\n";
    }
    if (info.ColorOutput.empty()) return source;
    return GLAfterVersion(source, "#define main DevProgramMain\n") +
           "\n#undef main\n"
           "uniform int DevAlphaFunc;\n"
           "uniform float DevAlphaRef;\n"
           "void main() {\n"
           "    DevProgramMain();\n"
           "    float a = floor(clamp(" + info.ColorOutput + ".a, 0.0, 1.0) * 255.0 + 0.5);\n"
           "    bool pass = DevAlphaFunc == 2 ? a < DevAlphaRef : DevAlphaFunc == 3 ? a == DevAlphaRef :\n"
           "                DevAlphaFunc == 4 ? a <= DevAlphaRef : DevAlphaFunc == 5 ? a > DevAlphaRef :\n"
           "                DevAlphaFunc == 6 ? a != DevAlphaRef : DevAlphaFunc == 7 ? a >= DevAlphaRef :\n"
           "                DevAlphaFunc != 1;\n"
           "    if (!pass) discard;\n"
           "}\n";
}

} // namespace Dev
