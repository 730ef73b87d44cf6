// Every OpenGL ES call of the back end goes through gCoreFuncGLES; optional
// vendor and debug entry points through gExtFuncGLES. gles::InitApi fills
// both and the capabilities together, so that an optional entry is present
// exactly when the capability that names it is set. On top sits a small
// override layer that keeps redundant buffer binds and vertex-attribute calls
// away from the driver.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/IncludesGLES.h"

struct GraphicsCaps;

// The OpenGL ES 2.0 core entry points, slots 0 to 93, in table order.
#define GLES_CORE20_FUNCS(X)                                                                                  \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer) X(glBindFramebuffer)          \
    X(glBindRenderbuffer) X(glBindTexture) X(glBlendEquationSeparate) X(glBlendFuncSeparate) X(glBufferData)   \
    X(glBufferSubData) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glClearDepthf)                  \
    X(glClearStencil) X(glColorMask) X(glCompileShader) X(glCompressedTexImage2D) X(glCompressedTexSubImage2D) \
    X(glCopyTexSubImage2D) X(glCreateProgram) X(glCreateShader) X(glCullFace) X(glDeleteBuffers)               \
    X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader) X(glDeleteTextures)  \
    X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays) X(glDrawElements) \
    X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFlush) X(glFramebufferRenderbuffer)               \
    X(glFramebufferTexture2D) X(glFrontFace) X(glGenBuffers) X(glGenerateMipmap) X(glGenFramebuffers)          \
    X(glGenRenderbuffers) X(glGenTextures) X(glGetActiveAttrib) X(glGetActiveUniform) X(glGetAttribLocation)   \
    X(glGetError) X(glGetFramebufferAttachmentParameteriv) X(glGetIntegerv) X(glGetProgramiv)                  \
    X(glGetProgramInfoLog) X(glGetShaderiv) X(glGetShaderInfoLog) X(glGetString) X(glGetTexParameteriv)        \
    X(glGetUniformLocation) X(glGetVertexAttribfv) X(glGetVertexAttribiv) X(glGetVertexAttribPointerv)         \
    X(glLinkProgram) X(glPixelStorei) X(glPolygonOffset) X(glReadPixels) X(glRenderbufferStorage) X(glScissor) \
    X(glShaderSource) X(glStencilFunc) X(glStencilFuncSeparate) X(glStencilMask) X(glStencilOp)                \
    X(glStencilOpSeparate) X(glTexImage2D) X(glTexParameteri) X(glTexSubImage2D) X(glUniform1fv)               \
    X(glUniform1i) X(glUniform1iv) X(glUniform2fv) X(glUniform2iv) X(glUniform3fv) X(glUniform3iv)             \
    X(glUniform4fv) X(glUniform4iv) X(glUniformMatrix3fv) X(glUniformMatrix4fv) X(glUseProgram)                \
    X(glVertexAttrib4f) X(glVertexAttribPointer) X(glViewport)

// Slots 95 to 129: the OpenGL ES 3.0 functions that fill them on version 3
// (version 2 fills them with its extension forms, same signatures).
#define GLES_CORE30_FUNCS(X)                                                                                   \
    X(glReadBuffer) X(glTexImage3D) X(glTexSubImage3D) X(glGenQueries) X(glDeleteQueries) X(glBeginQuery)       \
    X(glEndQuery) X(glGetQueryObjectuiv) X(glUnmapBuffer) X(glDrawBuffers) X(glBlitFramebuffer)                \
    X(glRenderbufferStorageMultisample) X(glMapBufferRange) X(glFlushMappedBufferRange) X(glBindVertexArray)    \
    X(glDeleteVertexArrays) X(glGenVertexArrays) X(glBeginTransformFeedback) X(glEndTransformFeedback)         \
    X(glBindBufferBase) X(glTransformFeedbackVaryings) X(glVertexAttribIPointer) X(glGetActiveUniformsiv)      \
    X(glGetUniformBlockIndex) X(glGetActiveUniformBlockiv) X(glGetActiveUniformBlockName)                       \
    X(glUniformBlockBinding) X(glBindTransformFeedback) X(glDeleteTransformFeedbacks)                          \
    X(glGenTransformFeedbacks) X(glGetProgramBinary) X(glProgramBinary) X(glInvalidateFramebuffer)             \
    X(glTexStorage2D) X(glTexStorage3D)

struct CoreFuncGLES
{
#define GLES_DECLARE_SLOT(name) decltype(&::name) name = nullptr;
    GLES_CORE20_FUNCS(GLES_DECLARE_SLOT)
    // Slot 94: maps a whole buffer (version 2's mapbuffer extension only).
    PFNGLMAPBUFFEROESPROC glMapBuffer = nullptr;
    GLES_CORE30_FUNCS(GLES_DECLARE_SLOT)
#undef GLES_DECLARE_SLOT
};
static_assert(sizeof(CoreFuncGLES) == 130 * sizeof(void*), "the core table has 130 slots");

struct ExtFuncGLES
{
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarkerEXT = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarkerEXT = nullptr;
    PFNGLLABELOBJECTEXTPROC glLabelObjectEXT = nullptr;
    PFNGLGETOBJECTLABELEXTPROC glGetObjectLabelEXT = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC glFramebufferTexture2DMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC glResolveMultisampleFramebufferAPPLE = nullptr;
    PFNGLALPHAFUNCQCOMPROC glAlphaFuncQCOM = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback = nullptr;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v = nullptr;
};
static_assert(sizeof(ExtFuncGLES) == 11 * sizeof(void*), "the extension table has 11 slots");

extern CoreFuncGLES gCoreFuncGLES;
extern ExtFuncGLES gExtFuncGLES;

// An entry point by name from the running program, else from EGL; null when
// neither knows it. EGL through the vendor-neutral dispatcher answers a stub
// for any name, so optional entries are only asked for when their extension
// or core version is present.
void* GetGLExtProcAddress(const char* name);

namespace gles
{
// Where the tables come from: the linked entry points and a look-up by name.
// Tests put a fake driver here.
struct DriverGLES
{
    CoreFuncGLES linked;  // every slot the program links (2.0 core and 3.0 core)
    void* (*lookup)(const char* name) = nullptr;
};
// The linked OpenGL ES library with GetGLExtProcAddress.
const DriverGLES& LinkedDriver();

// Whether InitApi makes every call of the tables check for a GL error: on in
// every build but the release build. A benchmark turns it off before making
// its device, to measure the release form.
void SetErrorChecks(bool on);
bool ErrorChecksOn();

// Fills both tables and the capabilities for renderer 8 (OpenGL ES 2.0) or
// 11 (OpenGL ES 3.0); the context must be current.
void InitApi(GfxDeviceRenderer renderer, GraphicsCaps& caps);
void InitApi(GfxDeviceRenderer renderer, GraphicsCaps& caps, const DriverGLES& driver);

namespace internal
{
void InitApiGLES2(GraphicsCaps& caps, CoreFuncGLES& core, ExtFuncGLES& ext, const DriverGLES& driver);
void InitApiGLES3(GraphicsCaps& caps, CoreFuncGLES& core, ExtFuncGLES& ext, const DriverGLES& driver);
// Replaces the six cached entries of the table by their caching forms, for
// attributes 0 to attributeCount - 1.
void InitCoreApiOverride(CoreFuncGLES& core, int attributeCount);
// Makes every entry of both tables (glGetError's aside) ask glGetError after
// the call and log the call, its error and the call site, once per call site
// and error. InitApi does it while ErrorChecksOn().
void InstallErrorChecks(CoreFuncGLES& core, ExtFuncGLES& ext);
}  // namespace internal
}  // namespace gles

// Forgets every binding the override layer has cached.
void GLES_InvalidateApiOverride();
