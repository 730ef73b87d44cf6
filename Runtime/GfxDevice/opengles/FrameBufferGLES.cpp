/*
 * Maps sets of render surfaces to GL framebuffer objects and puts off binding them until something
 * is drawn. Two sets of globals carry the state: the g_Ludra ones hold the target, viewport and
 * scissor asked for, the g_Gles ones what GL was last given. SetActiveFBO changes only the first;
 * PrepareDrawIntoActiveFBO then binds, once per target, and carries out load actions and mipmap
 * generation. InitBackbuffer must run first, with a current context. The map's keys hold raw
 * surface pointers, so a surface has to pass through HandleRenderSurfaceDelete before its memory
 * is freed, as both functions that free one do.
 */
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"

#include <cstring>
#include <map>
#include <set>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace gles
{
// The default setup refers to these two by address. SetAsDefaultFBO therefore copies new contents
// into them rather than pointing elsewhere, and existing keys stay valid.
RenderSurfaceGLES g_BackBufferColorSurface;
RenderSurfaceGLES g_BackBufferDepthSurface;
GfxRenderTargetSetup g_DefaultFBO;
// The target asked for, which may not be bound yet.
GfxRenderTargetSetup g_LudraFBO;
// The target GL was last bound to. Its store actions decide what is discarded when it is left.
GfxRenderTargetSetup g_GlesFBO;
// Framebuffer name, viewport and scissor wanted; the record below holds those already sent, and
// comparing the two saves redundant GL calls.
GfxRenderTargetSetupGLESRecord g_LudraFBOSetup;
GfxRenderTargetSetupGLESRecord g_GlesFBOSetup;
// True once the wanted target is bound and its load actions are done. While it is false, viewport
// and scissor changes are only recorded.
bool g_LudraFBOWasRenderedInto = false;

namespace internal
{
// Setups are one framebuffer when their attachments agree; flags and
// actions do not take part.
struct SetupLess
{
    // Compares field by field: colour count, colours, depth, mip level, cube face. Surfaces are
    // ordered by address, so a key left behind by a freed surface could match a new one allocated
    // at the same place.
    bool operator()(const GfxRenderTargetSetup& a, const GfxRenderTargetSetup& b) const
    {
        if (a.colorCount != b.colorCount)
            return a.colorCount < b.colorCount;
        for (int i = 0; i < a.colorCount && i < 8; ++i)
        {
            if (a.color[i] != b.color[i])
                return a.color[i] < b.color[i];
        }
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.mipLevel != b.mipLevel)
            return a.mipLevel < b.mipLevel;
        return a.cubemapFace < b.cubemapFace;
    }
};
// Owns the cached framebuffer names. The entry of g_DefaultFBO is special: it may be 0, the
// window's framebuffer, or a name given through SetAsDefaultFBO.
std::map<GfxRenderTargetSetup, uint32_t, SetupLess> _FBMap;

// Equal here means that neither orders before the other, exactly the test the map uses to match a
// key.
bool SameAttachments(const GfxRenderTargetSetup& a, const GfxRenderTargetSetup& b)
{
    return !SetupLess()(a, b) && !SetupLess()(b, a);
}
}  // namespace internal

namespace
{
using internal::_FBMap;
using internal::SameAttachments;

const GraphicsCapsGLES& FramebufferCaps()
{
    return gGraphicsCaps.gles;
}

RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

// Framebuffers whose incomplete status was already reported.
std::set<uint32_t> gReportedIncomplete;

// The clear used unless another is installed. glClear obeys the write masks and the scissor test,
// so the masks of the requested buffers are opened and the test is switched off first.
void RawClear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    GLbitfield bits = 0;
    if (flags & kGfxClearColor)
    {
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.glDepthMask(GL_TRUE);
        gl.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.glStencilMask(0xFF);
        gl.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gl.glDisable(GL_SCISSOR_TEST);
    // Keeps the device's record in step with the call above. The check allows a clear before any
    // device state exists.
    if (g_DeviceStateGLES != nullptr)
        g_DeviceStateGLES->scissorEnabled = false;
    gl.glClear(bits);
}
FramebufferClearFunction gClear = &RawClear;

// Asks the driver instead of the records, because a framebuffer may have been bound without going
// through them.
GLint BoundFramebufferName()
{
    GLint bound = 0;
    gCoreFuncGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

bool UsesSurface(const GfxRenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    // Without this, a null surface would match every setup that has no depth attachment.
    if (surface == nullptr)
        return false;
    if (setup.depth == surface)
        return true;
    for (int i = 0; i < setup.colorCount && i < 8; ++i)
    {
        if (setup.color[i] == surface)
            return true;
    }
    return false;
}

// Formats that carry stencil bits beside the depth, for which one object can serve both
// attachments.
bool IsDepthStencilFormat(uint32_t format)
{
    return format == GL_DEPTH_STENCIL_OES || format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

// Sends the wanted rectangles to GL where they differ from the last ones sent, and records them as
// sent. InvalidateActiveFramebufferState writes -1 into the sent record to force both calls.
void UpdateViewportAndScissor()
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (std::memcmp(g_LudraFBOSetup.viewport, g_GlesFBOSetup.viewport, sizeof(g_GlesFBOSetup.viewport)) != 0)
    {
        std::memcpy(g_GlesFBOSetup.viewport, g_LudraFBOSetup.viewport, sizeof(g_GlesFBOSetup.viewport));
        gl.glViewport(g_GlesFBOSetup.viewport[0], g_GlesFBOSetup.viewport[1], g_GlesFBOSetup.viewport[2],
                      g_GlesFBOSetup.viewport[3]);
    }
    if (std::memcmp(g_LudraFBOSetup.scissor, g_GlesFBOSetup.scissor, sizeof(g_GlesFBOSetup.scissor)) != 0)
    {
        std::memcpy(g_GlesFBOSetup.scissor, g_LudraFBOSetup.scissor, sizeof(g_GlesFBOSetup.scissor));
        gl.glScissor(g_GlesFBOSetup.scissor[0], g_GlesFBOSetup.scissor[1], g_GlesFBOSetup.scissor[2],
                     g_GlesFBOSetup.scissor[3]);
    }
}

// Gives the framebuffer the debug label its attachments share. Two surfaces both labelled "Shadow"
// pass that name on; a single differing label leaves the framebuffer unnamed. The caller must have
// checked that both label functions exist.
void LabelFramebuffer(uint32_t framebuffer, const GfxRenderTargetSetup& setup)
{
    const ExtFuncGLES& ext = gExtFuncGLES;
    char first[129] = {};
    bool haveFirst = false;
    // Reads the label of the renderbuffer if the surface has one, otherwise of its texture.
    auto read = [&](RenderSurfaceGLES* surface, char* label) {
        GLsizei length = 0;
        if (surface->buffer != 0)
            ext.glGetObjectLabelEXT(GL_RENDERBUFFER, surface->buffer, 128, &length, label);
        else
            ext.glGetObjectLabelEXT(GL_TEXTURE, TextureIdMap::QueryNativeTexture(surface->textureID), 128, &length,
                                    label);
        // The reported length is held to 0..128, so the terminator always lands inside the
        // 129-byte buffer.
        label[length < 0 ? 0 : (length > 128 ? 128 : length)] = '\0';
    };
    for (int i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceGLES* surface = AsGLES(setup.color[i]);
        // Surfaces flagged as never used are skipped, so they cannot veto the shared label.
        if (surface == nullptr || (surface->flags & kSurfaceCreateNeverUsed))
            continue;
        char label[129] = {};
        read(surface, label);
        if (!haveFirst)
        {
            std::memcpy(first, label, sizeof(first));
            haveFirst = true;
        }
        else if (std::strcmp(first, label) != 0)
        {
            return;
        }
    }
    if (RenderSurfaceGLES* depth = AsGLES(setup.depth); depth != nullptr && !(depth->flags & kSurfaceCreateNeverUsed))
    {
        char label[129] = {};
        read(depth, label);
        if (!haveFirst)
        {
            std::memcpy(first, label, sizeof(first));
            haveFirst = true;
        }
        else if (std::strcmp(first, label) != 0)
        {
            return;
        }
    }
    // A length of 0 tells GL that the string is null-terminated.
    if (haveFirst && first[0] != '\0')
        ext.glLabelObjectEXT(GL_FRAMEBUFFER, framebuffer, 0, first);
}
}  // namespace

// Installs the clear that load actions use; null brings back RawClear.
void SetFramebufferClearFunction(FramebufferClearFunction function)
{
    gClear = function != nullptr ? function : &RawClear;
}

// Rebuilds the setup from scratch for at most one colour surface. Mip level 0 and face -1 are part
// of the map's key, so setups made here for the same pair always find the same framebuffer.
void FillFBOAttachments(GfxRenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    setup = GfxRenderTargetSetup();
    setup.color[0] = color;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.depth = depth;
    setup.mipLevel = 0;
    setup.cubemapFace = -1;
}

// Starts from the window's framebuffer, name 0, with the wanted and the bound state equal. Either
// output pointer may be null. Other entries of the map are left alone.
void InitBackbuffer(RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    g_BackBufferColorSurface = RenderSurfaceGLES();
    g_BackBufferColorSurface.samples = 1;
    g_BackBufferColorSurface.backBuffer = true;
    g_BackBufferColorSurface.colorSurface = true;
    g_BackBufferDepthSurface = RenderSurfaceGLES();
    g_BackBufferDepthSurface.samples = 1;
    g_BackBufferDepthSurface.backBuffer = true;
    g_BackBufferDepthSurface.colorSurface = false;
    FillFBOAttachments(g_DefaultFBO, &g_BackBufferColorSurface, &g_BackBufferDepthSurface);
    // The key is the same on every call, so this also replaces a mapping left by SetAsDefaultFBO.
    _FBMap[g_DefaultFBO] = 0;
    g_LudraFBO = g_DefaultFBO;
    g_GlesFBO = g_DefaultFBO;
    g_LudraFBOSetup = GfxRenderTargetSetupGLESRecord();
    g_GlesFBOSetup = GfxRenderTargetSetupGLESRecord();
    g_LudraFBOWasRenderedInto = false;
    if (color != nullptr)
        *color = &g_BackBufferColorSurface;
    if (depth != nullptr)
        *depth = &g_BackBufferDepthSurface;
}

// Returns the framebuffer for a set of attachments, building and caching it on the first request.
// The framebuffer bound on entry is bound again on return, so callers and the g_Gles records see
// no change.
uint32_t GetFBOFromAttachments(const GfxRenderTargetSetup& setup)
{
    auto found = _FBMap.find(setup);
    if (found != _FBMap.end())
        return found->second;

    const CoreFuncGLES& gl = gCoreFuncGLES;
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    // Read before the new object is bound; afterwards the old name could no longer be asked for.
    const GLint previous = BoundFramebufferName();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    for (int i = 0; i < setup.colorCount && i < 8; ++i)
    {
        RenderSurfaceGLES* surface = AsGLES(setup.color[i]);
        // A null slot is left empty and the others keep their index, so colour 2 stays at
        // attachment 2.
        if (surface == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(i);
        const uint32_t texture = TextureIdMap::QueryNativeTexture(surface->textureID);
        // A surface with a native texture and a known format is attached as a texture; anything
        // else as its renderbuffer.
        if (texture != 0 && surface->internalFormat != 0)
        {
            if (surface->dim == kTexDimCUBE)
            {
                int face = setup.cubemapFace;
                // A cube map needs a definite face: -1, meaning none chosen, becomes face 0, and
                // values above 5 become 5.
                face = face < 0 ? 0 : (face > 5 ? 5 : face);
                gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face),
                                          texture, setup.mipLevel);
            }
            else if (surface->samples >= 2 && FramebufferCaps().hasMSAARenderToTexture &&
                     gExtFuncGLES.glFramebufferTexture2DMultisample != nullptr)
            {
                // With this extension the driver renders multisampled and resolves into the plain
                // texture itself, so no separate multisampled buffer is needed.
                gExtFuncGLES.glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                               setup.mipLevel, surface->samples);
            }
            else
            {
                gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel);
            }
        }
        else
        {
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->buffer);
        }
    }

    if (RenderSurfaceGLES* depth = AsGLES(setup.depth))
    {
        // Stencil is attached only for a packed format on a device that supports one. Otherwise 0
        // is passed below, which leaves the stencil attachment empty.
        const bool stencil = FramebufferCaps().hasPackedDepthStencil && IsDepthStencilFormat(depth->internalFormat);
        const uint32_t texture = TextureIdMap::QueryNativeTexture(depth->textureID);
        // The renderbuffer wins when a depth surface has both. A depth texture is always attached
        // at level 0, whatever mip level the colour uses.
        if (texture != 0 && depth->buffer == 0)
        {
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                      stencil && FramebufferCaps().hasDepthStencilTexture ? texture : 0, 0);
        }
        else
        {
            // The same renderbuffer goes to both attachment points, because packed formats keep
            // depth and stencil in one object.
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->buffer);
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                         stencil ? depth->buffer : 0);
        }
    }

    // An incomplete framebuffer is kept (the driver refuses its draws), but
    // said once, so that a wrong attachment set does not go unnoticed.
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && gReportedIncomplete.insert(framebuffer).second)
        printf_console("OpenGLES: framebuffer %u is incomplete (status 0x%04X)\n", framebuffer, status);

    // Done last, since the label comes from the surfaces just attached.
    if (FramebufferCaps().hasDebugLabels && gExtFuncGLES.glGetObjectLabelEXT != nullptr &&
        gExtFuncGLES.glLabelObjectEXT != nullptr)
        LabelFramebuffer(framebuffer, setup);

    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // Incomplete framebuffers are cached as well, so they are not built again on each request.
    _FBMap[setup] = framebuffer;
    return framebuffer;
}

// The framebuffer of a colour surface alone; ReadbackResolveMSAA uses it as the destination of its
// copy.
uint32_t GetFBOFromColorAttachment(RenderSurfaceBase* color)
{
    GfxRenderTargetSetup setup;
    FillFBOAttachments(setup, color, nullptr);
    return GetFBOFromAttachments(setup);
}

uint32_t GetFBOFromDepthAttachment(RenderSurfaceBase* depth)
{
    GfxRenderTargetSetup setup;
    FillFBOAttachments(setup, nullptr, depth);
    return GetFBOFromAttachments(setup);
}

// Makes the given pair stand for the back buffer. Their descriptions are copied into the two
// static surfaces, and the default key is mapped to the pair's own framebuffer, so code that
// targets g_DefaultFBO follows without knowing. A null argument leaves that static surface as it
// was.
void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (color != nullptr)
        g_BackBufferColorSurface = *AsGLES(color);
    if (depth != nullptr)
        g_BackBufferDepthSurface = *AsGLES(depth);
    GfxRenderTargetSetup pair;
    FillFBOAttachments(pair, color, depth);
    const uint32_t framebuffer = GetFBOFromAttachments(pair);
    _FBMap[g_DefaultFBO] = framebuffer;
    if (!SameAttachments(g_LudraFBO, g_DefaultFBO))
        return;
    // Only the wanted name changes here; nothing is bound.
    g_LudraFBOSetup.fbo = framebuffer;
}

// Enters a framebuffer made elsewhere, so that lookups for this pair return it instead of building
// one. From then on it is treated like any other entry, and HandleRenderSurfaceDelete may delete
// it along with either surface.
void RegisterFBOForAttachments(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxRenderTargetSetup pair;
    FillFBOAttachments(pair, color, depth);
    _FBMap[pair] = framebuffer;
}

// Tells the driver that the chosen contents of the bound framebuffer are no longer needed, which
// spares tiled GPUs from writing them to memory. Does nothing without driver support or when no
// flag is set.
void InvalidateCurrentFramebuffer(const bool colorFlags[8], bool depth)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (!FramebufferCaps().hasDiscardFramebuffer || gl.glInvalidateFramebuffer == nullptr)
        return;
    bool any = depth;
    for (int i = 0; i < 8; ++i)
        any = any || colorFlags[i];
    if (!any)
        return;
    // Room for the most there can be: eight colours, depth and stencil.
    GLenum attachments[10];
    GLsizei count = 0;
    // The names differ between the window's framebuffer and an object, and
    // the one bound may be the shell's object though the record says 0: ask.
    GLint bound = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const bool system = bound == 0;
    for (int i = 0; i < 8; ++i)
    {
        if (colorFlags[i])
            attachments[count++] = system ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0 + GLenum(i);
        // The window's framebuffer has a single colour buffer, so one entry is enough. Flags for
        // colours 0 and 1 give one name there, but two attachments on a framebuffer object.
        if (system && count > 0)
            break;
    }
    // Stencil always goes with depth; there is no flag for it alone.
    if (depth)
    {
        attachments[count++] = system ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = system ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
        gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Discards what the bound target's store actions allow, where 1 means the contents need not be
// kept. It reads g_GlesFBO, not the wanted setup, because the call acts on what GL has bound.
void InvalidateCurrentFramebuffer()
{
    bool colors[8] = {};
    for (int i = 0; i < g_GlesFBO.colorCount && i < 8; ++i)
        colors[i] = g_GlesFBO.colorStoreAction[i] == 1;
    InvalidateCurrentFramebuffer(colors, g_GlesFBO.depthStoreAction == 1);
}

// Records a new target without binding it. A target that is set and replaced before any draw is
// therefore never bound, and its load actions are not run.
void SetActiveFBO(const GfxRenderTargetSetup& setup)
{
    // Must come first: the old target is still bound, and this is the last point at which its
    // store actions can be applied.
    InvalidateCurrentFramebuffer();
    g_LudraFBO = setup;
    g_LudraFBOWasRenderedInto = false;
    const RenderSurfaceBase* color = setup.color[0];
    const int32_t width = color != nullptr ? color->width : 0;
    const int32_t height = color != nullptr ? color->height : 0;
    // A new target starts with viewport and scissor over its whole first colour surface, or 0 x 0
    // without one; SetActiveViewport and SetActiveScissor change them afterwards.
    const int32_t rect[4] = {0, 0, width, height};
    std::memcpy(g_LudraFBOSetup.viewport, rect, sizeof(rect));
    std::memcpy(g_LudraFBOSetup.scissor, rect, sizeof(rect));
    g_LudraFBOSetup.fbo = GetFBOFromAttachments(setup);
}

// Binds right away. The name comes from g_LudraFBOSetup and is not looked up from the argument, so
// the setup passed in must be the one that record was last filled for.
void SetGlesFBODirect(const GfxRenderTargetSetup& setup)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    g_GlesFBO = setup;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, g_LudraFBOSetup.fbo);
    g_GlesFBOSetup.fbo = g_LudraFBOSetup.fbo;
    const uint32_t name = g_GlesFBOSetup.fbo;
    // Framebuffer objects get their draw buffers whenever the call exists; the window's
    // framebuffer only where the device allows it.
    if (FramebufferCaps().hasDrawBuffers && gl.glDrawBuffers != nullptr &&
        (name != 0 || FramebufferCaps().hasDrawBuffersOnDefaultFramebuffer))
    {
        GLenum buffers[8];
        // At least one entry is sent: a depth-only object gets a single GL_NONE, which turns
        // colour output off.
        const int count = setup.colorCount < 1 ? 1 : (setup.colorCount > 8 ? 8 : setup.colorCount);
        for (int i = 0; i < count; ++i)
        {
            const RenderSurfaceBase* color = setup.color[i];
            if (name == 0)
                buffers[i] = GL_BACK;
            else if (color == nullptr || (color->flags & kSurfaceCreateNeverUsed))
                buffers[i] = GL_NONE;
            else
                buffers[i] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        }
        gl.glDrawBuffers(count, buffers);
    }
    // Viewport and scissor are context state, not part of the framebuffer, so they have to be
    // brought up to date after a switch.
    UpdateViewportAndScissor();
}

// To be called before drawing. The first call after SetActiveFBO binds the target, carries out its
// load actions and finishes the mipmaps of the target just left; further calls return at once.
void PrepareDrawIntoActiveFBO()
{
    if (g_LudraFBOWasRenderedInto)
        return;
    // Taken before the bind below overwrites g_GlesFBO.
    RenderSurfaceGLES* left = AsGLES(g_GlesFBO.color[0]);
    SetGlesFBODirect(g_LudraFBO);
    GfxRenderTargetSetup& bound = g_GlesFBO;
    // A load action other than 0 means the old contents are not needed. For colour, only the first
    // attachment's action is consulted.
    if (bound.colorLoadAction[0] != 0 || bound.depthLoadAction != 0)
    {
        const bool color = bound.colorLoadAction[0] != 0;
        const bool depth = bound.depthLoadAction != 0;
        // Invalidating spares the GPU from loading old contents; clearing gives them a defined
        // value. A device may ask for either, both or neither.
        if (FramebufferCaps().hasInvalidateOnLoad)
        {
            bool colors[8] = {color};
            InvalidateCurrentFramebuffer(colors, depth);
        }
        if (FramebufferCaps().hasClearOnLoad)
        {
            // Stencil is cleared together with depth.
            const uint32_t flags = (color ? uint32_t(kGfxClearColor) : 0u) | (depth ? uint32_t(kGfxClearDepth | kGfxClearStencil) : 0u);
            gClear(flags, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        }
        // Load actions hold for one use only. They are reset in the bound setup, the wanted setup
        // and the surfaces, because a later rebind of the same target would otherwise throw away
        // what has been drawn since.
        bound.colorLoadAction[0] = 0;
        bound.depthLoadAction = 0;
        g_LudraFBO.colorLoadAction[0] = 0;
        g_LudraFBO.depthLoadAction = 0;
        if (bound.color[0] != nullptr)
            bound.color[0]->loadAction = 0;
        if (bound.depth != nullptr)
            bound.depth->loadAction = 0;
    }
    // Drawing into the old target is over, so its lower mip levels can now be made from level 0.
    // This applies only to textures created with both a mip chain and automatic generation.
    if (left != nullptr && (left->flags & kSurfaceCreateMipmap) && (left->flags & kSurfaceCreateAutoGenMips) &&
        left->textureID != 0)
    {
        // glGenerateMipmap works on the bound texture, so this one has to be bound first.
        SetTexture(*g_DeviceStateGLES, left->textureID, TextureDimension(left->dim), 0);
        gCoreFuncGLES.glGenerateMipmap(TextureTargetForDimension(left->dim));
    }
    g_LudraFBOWasRenderedInto = true;
}

// Compares attachments only, so a default setup with other load or store actions still counts as
// the default.
bool ActiveFBOIsDefault()
{
    return SameAttachments(g_LudraFBO, g_DefaultFBO);
}

// Before the target is bound the rectangle is only recorded, and PrepareDrawIntoActiveFBO sends it
// with the bind. Sending it earlier would apply it to the old target.
void SetActiveViewport(const int32_t rect[4])
{
    std::memcpy(g_LudraFBOSetup.viewport, rect, sizeof(g_LudraFBOSetup.viewport));
    if (g_LudraFBOWasRenderedInto)
        UpdateViewportAndScissor();
}

void SetActiveScissor(const int32_t rect[4])
{
    std::memcpy(g_LudraFBOSetup.scissor, rect, sizeof(g_LudraFBOSetup.scissor));
    if (g_LudraFBOWasRenderedInto)
        UpdateViewportAndScissor();
}

// Makes the next draw bind the target again and resend both rectangles, whatever the records say
// GL has. The load actions are dropped so that this second bind keeps the contents.
void InvalidateActiveFramebufferState()
{
    g_LudraFBO.colorLoadAction[0] = 0;
    g_LudraFBO.depthLoadAction = 0;
    g_LudraFBOWasRenderedInto = false;
    // Values no rectangle has, so that the next bind sets both again.
    for (int i = 0; i < 4; ++i)
    {
        g_GlesFBOSetup.viewport[i] = -1;
        g_GlesFBOSetup.scissor[i] = -1;
    }
}

// Removes every trace of a surface that is about to be freed: cached framebuffers that use it,
// then the wanted and the bound target. With deleteFramebuffers false, the map entries go but the
// GL framebuffers themselves remain.
void HandleRenderSurfaceDelete(RenderSurfaceBase* surface, bool deleteFramebuffers)
{
    if (surface == nullptr)
        return;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLint previous = BoundFramebufferName();
    bool previousDeleted = false;
    // Advanced by hand, since erasing invalidates the iterator. The setup refers to the key inside
    // the map, so it must not be used after the erase.
    for (auto it = _FBMap.begin(); it != _FBMap.end();)
    {
        const GfxRenderTargetSetup& setup = it->first;
        // The default setup stands for the shell's framebuffer: it is only remapped.
        if (!UsesSurface(setup, surface) || SameAttachments(setup, g_DefaultFBO))
        {
            ++it;
            continue;
        }
        const uint32_t framebuffer = it->second;
        if (deleteFramebuffers && framebuffer != 0)
        {
            gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            // The attachments are taken off before the framebuffer is deleted.
            for (int i = 0; i < setup.colorCount && i < 8; ++i)
                gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_TEXTURE_2D, 0, 0);
            if (setup.depth != nullptr)
            {
                gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
                gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
            gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
            const GLuint name = framebuffer;
            gl.glDeleteFramebuffers(1, &name);
            // GL may hand the name out again, and a new framebuffer under it must be able to
            // report its own problem.
            gReportedIncomplete.erase(framebuffer);
            if (GLint(framebuffer) == previous)
                previousDeleted = true;
        }
        it = _FBMap.erase(it);
    }
    // The framebuffer bound on entry is gone, so the window's takes its place.
    if (previousDeleted)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Both are worked out before SetActiveFBO below changes the wanted setup.
    const bool inActive = UsesSurface(g_LudraFBO, surface);
    const bool inBound = UsesSurface(g_GlesFBO, surface);
    if (inActive)
    {
        printf_console("RenderTexture warning: Destroying active render texture. Switching to main context.\n");
        SetActiveFBO(g_DefaultFBO);
        // In both setups: the bound one is dead too, so bind the default now
        // rather than leave either on a deleted framebuffer.
        if (inBound)
        {
            SetGlesFBODirect(g_DefaultFBO);
            // The default is already bound, so the next draw need not bind it again.
            g_LudraFBOWasRenderedInto = true;
        }
    }
    else if (inBound)
    {
        // Only the bound target used the surface. Binding the wanted one now takes the dying
        // pointer out of g_GlesFBO, where PrepareDrawIntoActiveFBO would otherwise read it as the
        // target just left. The flag stays false, so load actions still run at the next draw.
        SetGlesFBODirect(g_LudraFBO);
    }
}

// Forgets all framebuffers without deleting them in GL. The default entry goes too; InitBackbuffer
// or SetAsDefaultFBO enters it again.
void ClearFBOMap()
{
    _FBMap.clear();
    gReportedIncomplete.clear();
}

// The names died with their context, so there is nothing left to delete.
void HandleFBOContextLoss()
{
    ClearFBOMap();
}

void UpdateBackBufferFromCurrentWindow()
{
}

// Counts map entries, including the default one and those registered from outside.
size_t GetFBOCount()
{
    return _FBMap.size();
}

// Marks a surface's contents as not needed. If it is the bound depth or first colour surface, its
// store action is set as well, and the discard happens when SetActiveFBO next leaves that target.
void DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    surface->loadAction = gGraphicsCaps.hasTiledGPU ? 2 : 0;
    if (!FramebufferCaps().hasDiscardFramebuffer)
        return;
    if (!surface->colorSurface && g_GlesFBO.depth == surface)
        g_GlesFBO.depthStoreAction = 1;
    else if (surface->colorSurface && g_GlesFBO.color[0] == surface && g_LudraFBO.colorCount > 0)
        g_GlesFBO.colorStoreAction[0] = 1;
}

// A placeholder with a size but no texture or renderbuffer. Its flag makes SetGlesFBODirect pass
// GL_NONE for its slot. The caller owns it.
RenderSurfaceGLES* CreateDummySurface(bool color, const RenderSurfaceBase& description)
{
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->samples = 1;
    surface->colorSurface = color;
    surface->width = description.width;
    surface->height = description.height;
    surface->backBuffer = description.backBuffer;
    surface->flags = kSurfaceCreateNeverUsed;
    return surface;
}

// Fills in a surface, allocating one when given null. An existing surface is reset in place and
// keeps its address; texture and buffer names it held are overwritten, not deleted. No storage is
// allocated here.
RenderSurfaceGLES* CreateUpdateRenderSurface(RenderSurfaceGLES* surface, bool color, int dimension, TextureID texture,
                                             uint32_t renderBuffer, uint32_t internalFormat, uint32_t flags,
                                             const RenderSurfaceBase& description)
{
    // For a never-used surface the texture, buffer and format arguments are ignored.
    if (flags & kSurfaceCreateNeverUsed)
    {
        if (surface == nullptr)
            return CreateDummySurface(color, description);
        *surface = RenderSurfaceGLES();
        surface->samples = 1;
        surface->colorSurface = color;
        surface->width = description.width;
        surface->height = description.height;
        surface->backBuffer = description.backBuffer;
        surface->flags = kSurfaceCreateNeverUsed;
        return surface;
    }
    if (surface == nullptr)
        surface = new RenderSurfaceGLES();
    *surface = RenderSurfaceGLES();
    surface->colorSurface = color;
    surface->width = description.width;
    surface->height = description.height;
    surface->dim = dimension;
    surface->flags = flags;
    int samples = description.samples < 1 ? 1 : description.samples;
    const int maxSamples = FramebufferCaps().maxSamples < 1 ? 1 : FramebufferCaps().maxSamples;
    // The sample count is held between 1 and the device's maximum: 0 becomes 1, and 8 on a device
    // limited to 4 becomes 4.
    surface->samples = samples < maxSamples ? samples : maxSamples;
    surface->backBuffer = description.backBuffer;
    surface->textureID = texture;
    surface->buffer = renderBuffer;
    surface->internalFormat = internalFormat;
    if (texture != 0 && renderBuffer == 0)
        EnsureGLTexture(texture);
    return surface;
}

namespace
{
// Gives the surface its GL memory: in its texture if it has an ID, otherwise in a renderbuffer.
// The sample count is used for renderbuffers only.
void AllocateStorage(RenderSurfaceGLES* surface)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    SetTexture(*g_DeviceStateGLES, surface->textureID, TextureDimension(surface->dim), 0);
    if (surface->textureID != 0)
    {
        InitRenderTextureStorage(surface->dim, surface->internalFormat, surface->width, surface->height,
                                 (surface->flags & kSurfaceCreateMipmap) != 0);
        // GL's default minifying filter needs mipmaps, without which the texture would be
        // incomplete. Clamping is what GLES 2.0 requires for sizes that are not powers of two.
        if (surface->dim == kTexDim2D)
        {
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return;
    }
    // A renderbuffer passed in by the caller is kept and only gets new storage.
    if (surface->buffer == 0)
        gl.glGenRenderbuffers(1, &surface->buffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->buffer);
    InitRenderBufferStorage(surface->dim, surface->internalFormat, surface->width, surface->height, surface->samples);
}
}  // namespace

RenderSurfaceGLES* CreateColorRenderSurfaceFull(int renderTextureFormat, TextureID texture, uint32_t renderBuffer,
                                                int dimension, uint32_t flags, const RenderSurfaceBase& description)
{
    uint32_t internal = FullInternalFormatForRT(renderTextureFormat);
    RenderSurfaceGLES* surface =
        CreateUpdateRenderSurface(nullptr, true, dimension, texture, renderBuffer, internal, flags, description);
    // A never-used surface gets no format and no storage.
    if (surface->flags & kSurfaceCreateNeverUsed)
        return surface;
    // The sRGB format replaces the chosen one before the storage is allocated, as the allocation
    // reads it from the surface.
    if ((flags & kSurfaceCreateSRGB) && FramebufferCaps().srgbAlphaInternalFormat != 0)
        surface->internalFormat = FramebufferCaps().srgbAlphaInternalFormat;
    surface->format = renderTextureFormat;
    AllocateStorage(surface);
    return surface;
}

RenderSurfaceGLES* CreateDepthRenderSurfaceFull(int depthFormat, TextureID texture, uint32_t renderBuffer,
                                                int dimension, uint32_t flags, const RenderSurfaceBase& description)
{
    const uint32_t internal = FullInternalFormatForDepth(depthFormat);
    RenderSurfaceGLES* surface =
        CreateUpdateRenderSurface(nullptr, false, dimension, texture, renderBuffer, internal, flags, description);
    if (surface->flags & kSurfaceCreateNeverUsed)
        return surface;
    surface->format = depthFormat;
    AllocateStorage(surface);
    // Sampling a shadow map then returns the result of comparing a reference with the stored
    // depth, passing when the reference is less or equal. A renderbuffer cannot be sampled, so it
    // is skipped.
    if (surface->textureID != 0 && (flags & kSurfaceCreateShadowmap))
    {
        const GLenum target = TextureTargetForDimension(surface->dim);
        gCoreFuncGLES.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gCoreFuncGLES.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return surface;
}

// Frees the description only. The GL texture, renderbuffer and framebuffers stay alive, so their
// names must be owned elsewhere.
void DeallocRenderSurface(RenderSurfaceGLES* surface)
{
    if (surface == nullptr)
        return;
    HandleRenderSurfaceDelete(surface, false);
    delete surface;
}

// Frees the surface together with its GL objects. Framebuffers go first, while the surface can
// still be compared with the map's keys, then the texture and renderbuffer, and the memory last.
void DestroyRenderSurface(RenderSurfaceGLES* surface)
{
    if (surface == nullptr)
        return;
    HandleRenderSurfaceDelete(surface, true);
    if (surface->textureID != 0)
    {
        GLuint name = TextureIdMap::QueryNativeTexture(surface->textureID);
        if (name != 0)
        {
            gCoreFuncGLES.glDeleteTextures(1, &name);
            TextureIdMap::RemoveTexture(surface->textureID);
        }
        // The unit cache may still hold the dead name.
        for (TextureUnitStateGLES& unit : g_DeviceStateGLES->textures)
        {
            // A texture created later may be given the same name, and a unit must not seem to hold
            // it already.
            if (unit.texture == name)
                Invalidate(unit);
        }
    }
    if (surface->buffer != 0)
        gCoreFuncGLES.glDeleteRenderbuffers(1, &surface->buffer);
    delete surface;
}

// Finds the ID for a GL texture: the surface's own, or a new one if it has none and a name is
// given. The ID is then mapped to that name. A new ID is only returned, not stored in the surface.
// With neither, the result is 0.
TextureID TextureIDFromSurface(RenderSurfaceGLES* surface, uint32_t glTexture)
{
    TextureID texture = surface != nullptr ? surface->textureID : 0;
    if (texture == 0 && glTexture != 0)
        texture = GfxDevice::CreateTextureID();
    if (texture == 0)
        return 0;
    TextureIdMap::UpdateTexture(texture, glTexture);
    return texture;
}

// Returns the render texture format of the wanted target's first colour surface. The back buffer
// has no recorded format, so it is told by its channel sizes: 5, 6, 5, 0 gives 4. Sizes that match
// no case give 0, the same as 8, 8, 8, 8.
int GetCurrentFBColorFormatGLES()
{
    const RenderSurfaceGLES* color = AsGLES(g_LudraFBO.color[0]);
    if (color == nullptr || (color->flags & kSurfaceCreateNeverUsed))
        return 0;
    if (!color->backBuffer)
        return LudraRTFormatFromInternal(color->internalFormat);
    GLint bits[4] = {};
    gCoreFuncGLES.glGetIntegerv(GL_RED_BITS, &bits[0]);
    gCoreFuncGLES.glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    gCoreFuncGLES.glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    gCoreFuncGLES.glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    auto is = [&](int r, int g, int b, int a) { return bits[0] == r && bits[1] == g && bits[2] == b && bits[3] == a; };
    if (is(8, 8, 8, 8))
        return 0;
    if (is(4, 4, 4, 4))
        return 5;
    if (is(5, 5, 5, 1))
        return 6;
    if (is(5, 6, 5, 0))
        return 4;
    return 0;
}

namespace
{
bool IsFloatInternal(uint32_t format)
{
    switch (format)
    {
        case GL_R16F:
        case GL_R32F:
        case GL_RG16F:
        case GL_RG32F:
        case GL_RGBA32F:
        case GL_RGB32F:
        case GL_RGBA16F:
        case GL_RGB16F: return true;
        default: return false;
    }
}
}  // namespace

// Tells whether the contents have to go through a resolve before they can be used. A float surface
// paired with a non-float one, say GL_RGBA16F with GL_RGBA8, needs it even without multisampling,
// provided the device can blit.
bool NeedsResolve(const RenderSurfaceGLES* surface, const RenderSurfaceGLES* second)
{
    if (surface == nullptr)
        return false;
    if (FramebufferCaps().hasBlitFramebuffer && second != nullptr &&
        IsFloatInternal(surface->internalFormat) != IsFloatInternal(second->internalFormat))
        return true;
    if (!surface->backBuffer)
        return surface->samples > 1;
    // The sample count recorded for the back buffer is not used; the driver is asked about the
    // framebuffer currently bound.
    GLint sampleBuffers = 0;
    gCoreFuncGLES.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers > 0;
}

// Copies the bound target's colour into the destination, resolving its samples on the way, by a
// blit where available and otherwise by Apple's resolve call.
void ReadbackResolveMSAA(RenderSurfaceGLES* destination)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (destination == nullptr || !(FramebufferCaps().hasAppleMSAA || FramebufferCaps().hasBlitFramebuffer))
        return;
    // Only colour is copied, so depth that need not be kept can be dropped beforehand. The action
    // is then reset so that it is not carried out twice.
    if (g_GlesFBO.depthStoreAction == 1)
    {
        const bool none[8] = {};
        InvalidateCurrentFramebuffer(none, true);
        g_GlesFBO.depthStoreAction = 0;
    }
    // Looked up before the two binds below, because building a framebuffer rebinds GL_FRAMEBUFFER,
    // which sets the draw and read bindings together.
    const uint32_t target = GetFBOFromColorAttachment(destination);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, g_GlesFBOSetup.fbo);
    // Source and destination rectangles are the same, since a multisampled blit may not scale.
    if (FramebufferCaps().hasBlitFramebuffer && gl.glBlitFramebuffer != nullptr)
        gl.glBlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width,
                             destination->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    else if (gExtFuncGLES.glResolveMultisampleFramebufferAPPLE != nullptr)
        gExtFuncGLES.glResolveMultisampleFramebufferAPPLE();
    InvalidateCurrentFramebuffer();
}
}  // namespace gles
