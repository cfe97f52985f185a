#pragma once
// The OpenGL 3.3 core entry points the OpenGL backend calls, looked up through
// SDL once a context is current (nothing links libGL directly).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// S3TC formats (GL_EXT_texture_compression_s3tc) and anisotropic filtering.
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#endif

#define DEV_GL_FUNCTIONS(X)                                                                                        \
    X(glGetError) X(glGetString) X(glGetStringi) X(glGetIntegerv) X(glGetFloatv) X(glEnable) X(glDisable)          \
    X(glClear) X(glClearColor) X(glClearDepth) X(glClearStencil) X(glViewport) X(glDepthRange) X(glScissor)        \
    X(glColorMask) X(glColorMaski) X(glDepthMask) X(glDepthFunc) X(glStencilMask) X(glStencilFuncSeparate)          \
    X(glStencilOpSeparate) X(glStencilMaskSeparate) X(glBlendFuncSeparate) X(glBlendEquationSeparate)             \
    X(glBlendColor) X(glCullFace) X(glFrontFace) X(glPolygonMode) X(glPolygonOffset) X(glPixelStorei)             \
    X(glReadPixels) X(glReadBuffer) X(glDrawBuffers) X(glFlush) X(glFinish) X(glGenBuffers) X(glDeleteBuffers)      \
    X(glBindBuffer) X(glBufferData) X(glBufferSubData) X(glGenVertexArrays) X(glDeleteVertexArrays)                 \
    X(glBindVertexArray) X(glEnableVertexAttribArray) X(glDisableVertexAttribArray) X(glVertexAttribPointer)      \
    X(glDrawArrays) X(glDrawElementsBaseVertex) X(glGenTextures) X(glDeleteTextures) X(glBindTexture)               \
    X(glActiveTexture) X(glTexImage2D) X(glTexImage3D) X(glTexSubImage2D) X(glTexSubImage3D)                        \
    X(glCompressedTexImage2D) X(glCompressedTexImage3D) X(glCompressedTexSubImage2D)                               \
    X(glCompressedTexSubImage3D) X(glTexParameteri) X(glGenerateMipmap) X(glGenSamplers) X(glDeleteSamplers)       \
    X(glBindSampler) X(glSamplerParameteri) X(glSamplerParameterf) X(glSamplerParameterfv) X(glGenFramebuffers)    \
    X(glDeleteFramebuffers) X(glBindFramebuffer) X(glFramebufferTexture2D) X(glCheckFramebufferStatus)            \
    X(glBlitFramebuffer) X(glCreateShader) X(glDeleteShader) X(glShaderSource) X(glCompileShader)                  \
    X(glGetShaderiv) X(glGetShaderInfoLog) X(glCreateProgram) X(glDeleteProgram) X(glAttachShader)                 \
    X(glLinkProgram) X(glGetProgramiv) X(glGetProgramInfoLog) X(glUseProgram) X(glBindAttribLocation)             \
    X(glGetUniformLocation) X(glUniform1i) X(glUniform1f) X(glUniform2f) X(glUniform1iv) X(glUniform2iv)          \
    X(glUniform3iv) X(glUniform4iv) X(glUniform1uiv) X(glUniform2uiv) X(glUniform3uiv) X(glUniform4uiv)           \
    X(glUniform1fv) X(glUniform2fv) X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix2fv) X(glUniformMatrix3fv)    \
    X(glUniformMatrix4fv) X(glUniformMatrix2x3fv) X(glUniformMatrix2x4fv) X(glUniformMatrix3x2fv)                  \
    X(glUniformMatrix3x4fv) X(glUniformMatrix4x2fv) X(glUniformMatrix4x3fv)

namespace Dev {

struct GLFunctions {
#define DEV_GL_MEMBER(name) decltype(&::name) name = nullptr;
    DEV_GL_FUNCTIONS(DEV_GL_MEMBER)
#undef DEV_GL_MEMBER
    // Looks every entry point up in the current context; false when one is missing.
    bool Load();
};

} // namespace Dev
