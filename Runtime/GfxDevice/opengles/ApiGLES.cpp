/*
 * Fills two process-wide tables of GL entry points and then puts up to two layers over them.
 * InitApi clears the tables, copies the linked entries, looks up optional ones by extension and
 * lets the version-specific step finish slots and capabilities. After that, caching functions
 * replace six core entries and swallow calls that would only repeat cached state. While error
 * checks are on, checking functions go over the filled slots last, so a call runs from the
 * checking form to the caching form, if it has one, to the driver.
 */
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/opengles/CapsGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

// Both tables hold null until InitApi runs. An optional slot whose entry was not found stays null
// afterwards too, so callers can test it before the call.
CoreFuncGLES gCoreFuncGLES;
ExtFuncGLES gExtFuncGLES;

namespace
{
// Every build but the release build checks each call of the tables for a GL
// error (the build defines LUDRA_GL_ERROR_CHECKS), so that a wrong call in a
// test fails it even when its pixels happen to match.
#if defined(LUDRA_GL_ERROR_CHECKS) || !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckErrors = true;
#else
constexpr bool kCheckErrors = false;
#endif
// InitApi reads this after it has filled the tables. A later change leaves filled tables as they
// are and shows only at the next InitApi.
bool gCheckErrors = kCheckErrors;
}  // namespace

void gles::SetErrorChecks(bool on)
{
    gCheckErrors = on;
}

bool gles::ErrorChecksOn()
{
    return gCheckErrors;
}

void* GetGLExtProcAddress(const char* name)
{
    static void* self = nullptr;
    static std::once_flag opened;
    // A null path gives a handle on the running program itself, so dlsym finds what is linked into
    // it. call_once keeps two threads from opening it at the same time.
    std::call_once(opened, [] { self = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY); });
    if (name == nullptr)
        return nullptr;
    if (self != nullptr)
    {
        if (void* found = dlsym(self, name))
            return found;
    }
    // Reached when the program has no such symbol, and also when it could not be opened at all.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

namespace gles
{
const DriverGLES& LinkedDriver()
{
    // A local static is built once, on first use, even when several threads arrive together.
    // glMapBuffer stands in neither list, so its slot stays null here and can only come from a
    // look-up.
    static const DriverGLES driver = [] {
        DriverGLES made;
#define GLES_LINK_SLOT(name) made.linked.name = &::name;
        GLES_CORE20_FUNCS(GLES_LINK_SLOT)
        GLES_CORE30_FUNCS(GLES_LINK_SLOT)
#undef GLES_LINK_SLOT
        made.lookup = &GetGLExtProcAddress;
        return made;
    }();
    return driver;
}

namespace
{
// The extension list the capability queries read, through the table.
const char* TableExtensions()
{
    // A driver description may leave glGetString empty; the list is then null instead of a call
    // through a null pointer.
    if (gCoreFuncGLES.glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(gCoreFuncGLES.glGetString(GL_EXTENSIONS));
}

template <typename T>
void Look(const DriverGLES& driver, T& slot, const char* name)
{
    // The slot is always written, with null when there is no look-up function, so nothing from an
    // earlier value survives.
    slot = driver.lookup != nullptr ? reinterpret_cast<T>(driver.lookup(name)) : nullptr;
}

// An optional entry is taken only when its extension is present, since the
// look-up may answer a stub for any name.
template <typename T>
void LookIf(bool present, const DriverGLES& driver, T& slot, const char* name)
{
    if (present)
        Look(driver, slot, name);
    else
        slot = nullptr;
}
}  // namespace

void InitApi(GfxDeviceRenderer renderer, GraphicsCaps& caps)
{
    InitApi(renderer, caps, LinkedDriver());
}

void InitApi(GfxDeviceRenderer renderer, GraphicsCaps& caps, const DriverGLES& driver)
{
    CoreFuncGLES& core = gCoreFuncGLES;
    ExtFuncGLES& ext = gExtFuncGLES;
    // Starting from empty tables matters when InitApi runs again: the slots may still hold the
    // caching and checking functions, and the layers below would otherwise save those as the
    // driver's entries and call themselves.
    core = CoreFuncGLES();
    ext = ExtFuncGLES();
// Only the 2.0 entries are copied here; the 3.0 ones wait until the renderer is known, although
// they are linked too. This copy also brings glGetString, so it has to come before the first
// QueryExtension, whose list is read through the table.
#define GLES_COPY_SLOT(name) core.name = driver.linked.name;
    GLES_CORE20_FUNCS(GLES_COPY_SLOT)
#undef GLES_COPY_SLOT
    SetGraphicsExtensionsSource(&TableExtensions);

    LookIf(QueryExtension("GL_EXT_debug_marker"), driver, ext.glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    LookIf(QueryExtension("GL_EXT_debug_marker"), driver, ext.glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    LookIf(QueryExtension("GL_EXT_debug_label"), driver, ext.glLabelObjectEXT, "glLabelObjectEXT");
    LookIf(QueryExtension("GL_EXT_debug_label"), driver, ext.glGetObjectLabelEXT, "glGetObjectLabelEXT");
    LookIf(QueryExtension("GL_QCOM_alpha_test"), driver, ext.glAlphaFuncQCOM, "glAlphaFuncQCOM");
    const bool khrDebug = QueryExtension("GL_KHR_debug");
    LookIf(khrDebug, driver, ext.glDebugMessageControl, "glDebugMessageControlKHR");
    LookIf(khrDebug, driver, ext.glDebugMessageCallback, "glDebugMessageCallbackKHR");
    // The fallback runs only when neither suffixed entry was found, so the two slots never mix a
    // suffixed and an unsuffixed form. Both are null at this point, so a look-up that is skipped
    // below loses nothing.
    if (ext.glDebugMessageControl == nullptr && ext.glDebugMessageCallback == nullptr)
    {
        // The unsuffixed pair is core from OpenGL ES 3.2 on.
        const bool core32 = internal::ParseVersionString(core.glGetString != nullptr
                                ? reinterpret_cast<const char*>(core.glGetString(GL_VERSION)) : nullptr)
                                .minorTimesTen >= 32;
        LookIf(core32, driver, ext.glDebugMessageControl, "glDebugMessageControl");
        LookIf(core32, driver, ext.glDebugMessageCallback, "glDebugMessageCallback");
    }
    LookIf(QueryExtension("GL_EXT_disjoint_timer_query"), driver, ext.glQueryCounter, "glQueryCounterEXT");
    // Testing the slot instead of the extension covers two cases: the first extension is absent,
    // or it is listed but its entry was not found. The result query below falls back in the same
    // way, on its own.
    if (ext.glQueryCounter == nullptr)
        LookIf(QueryExtension("GL_NV_timer_query"), driver, ext.glQueryCounter, "glQueryCounterNV");
    LookIf(QueryExtension("GL_EXT_disjoint_timer_query"), driver, ext.glGetQueryObjectui64v,
           "glGetQueryObjectui64vEXT");
    if (ext.glGetQueryObjectui64v == nullptr)
        LookIf(QueryExtension("GL_NV_timer_query"), driver, ext.glGetQueryObjectui64v, "glGetQueryObjectui64vNV");

    internal::InitCapsCommon(renderer, caps);
    // For a renderer that is neither of these two, the slots from glMapBuffer on stay null.
    if (renderer == kGfxRendererOpenGLES3x)
        internal::InitApiGLES3(caps, core, ext, driver);
    else if (renderer == kGfxRendererOpenGLES20)
        internal::InitApiGLES2(caps, core, ext, driver);
    internal::InitCapsVersionFlags(renderer, caps);
    internal::InitTextureFormatSupport(renderer, caps);
    // The caches are sized by maxAttributes, so it has to be set by now. The slots must also have
    // their final driver entries, because this step saves them as its forwarding targets.
    internal::InitCoreApiOverride(core, caps.gles.maxAttributes);
    // Last, so that the checking functions save the caching ones as their targets. In the other
    // order the caching layer would lie outside, and the calls it swallows would skip the check.
    if (gCheckErrors)
        internal::InstallErrorChecks(core, ext);
}

namespace internal
{
// Puts the extension forms of the later functions into the same core slots that version 3 fills,
// so callers use one slot for both versions. Slots that are not looked up here, such as
// glBindVertexArray, stay null.
void InitApiGLES2(GraphicsCaps& caps, CoreFuncGLES& core, ExtFuncGLES& ext, const DriverGLES& driver)
{
    const bool mapBuffer = QueryExtension("GL_OES_mapbuffer");
    LookIf(mapBuffer, driver, core.glMapBuffer, "glMapBufferOES");
    LookIf(mapBuffer, driver, core.glUnmapBuffer, "glUnmapBufferOES");
    LookIf(QueryExtension("GL_NV_read_buffer"), driver, core.glReadBuffer, "glReadBufferNV");
    const bool texture3D = QueryExtension("GL_OES_texture_3D");
    LookIf(texture3D, driver, core.glTexImage3D, "glTexImage3DOES");
    LookIf(texture3D, driver, core.glTexSubImage3D, "glTexSubImage3DOES");
    // Either extension brings the same five entry points under the same names, so one of them is
    // enough.
    const bool queries = QueryExtension("GL_EXT_occlusion_query_boolean") || QueryExtension("GL_EXT_disjoint_timer_query");
    LookIf(queries, driver, core.glGenQueries, "glGenQueriesEXT");
    LookIf(queries, driver, core.glDeleteQueries, "glDeleteQueriesEXT");
    LookIf(queries, driver, core.glBeginQuery, "glBeginQueryEXT");
    LookIf(queries, driver, core.glEndQuery, "glEndQueryEXT");
    LookIf(queries, driver, core.glGetQueryObjectuiv, "glGetQueryObjectuivEXT");
    LookIf(QueryExtension("GL_NV_draw_buffers"), driver, core.glDrawBuffers, "glDrawBuffersNV");
    if (core.glDrawBuffers == nullptr)
        LookIf(QueryExtension("WEBGL_draw_buffers") || QueryExtension("GL_EXT_draw_buffers"), driver,
               core.glDrawBuffers, "glDrawBuffers");
    LookIf(QueryExtension("GL_NV_framebuffer_blit"), driver, core.glBlitFramebuffer, "glBlitFramebufferNV");
    const bool mapRange = QueryExtension("GL_EXT_map_buffer_range");
    LookIf(mapRange, driver, core.glMapBufferRange, "glMapBufferRangeEXT");
    LookIf(mapRange, driver, core.glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
    const bool binaries = QueryExtension("GL_OES_get_program_binary");
    LookIf(binaries, driver, core.glGetProgramBinary, "glGetProgramBinaryOES");
    LookIf(binaries, driver, core.glProgramBinary, "glProgramBinaryOES");
    // The discard entry takes the same arguments as glInvalidateFramebuffer: a target, a count and
    // a list of attachments. It can therefore stand in that slot.
    LookIf(QueryExtension("GL_EXT_discard_framebuffer"), driver, core.glInvalidateFramebuffer,
           "glDiscardFramebufferEXT");
    const bool storage = QueryExtension("GL_EXT_texture_storage");
    LookIf(storage, driver, core.glTexStorage2D, "glTexStorage2DEXT");
    LookIf(storage, driver, core.glTexStorage3D, "glTexStorage3DEXT");

    GraphicsCapsGLES& gles = caps.gles;
    // The caller's capabilities may hold values from an earlier device, and the branches below
    // only ever set these flags to true.
    gles.hasAppleMSAA = gles.hasNVMSAA = gles.hasMSAARenderToTexture = false;
    // The three multisampling families are tried in turn, and a later one that resolves takes over
    // the storage slot and samplesQuery. With both the NV and the IMG extension usable, for
    // example, the slot ends up with the IMG entry and the query with GL_MAX_SAMPLES_IMG.
    if (QueryExtension("GL_APPLE_framebuffer_multisample"))
    {
        Look(driver, core.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
        Look(driver, ext.glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
        if (core.glRenderbufferStorageMultisample != nullptr && ext.glResolveMultisampleFramebufferAPPLE != nullptr)
        {
            gles.hasAppleMSAA = true;
            gles.samplesQuery = GL_MAX_SAMPLES_APPLE;
        }
        else
        {
            // Storage without the matching resolve is of no use, so both slots go back to null and
            // a half-found pair does not look available.
            core.glRenderbufferStorageMultisample = nullptr;
            ext.glResolveMultisampleFramebufferAPPLE = nullptr;
        }
    }
    // A multisampled renderbuffer of this family is resolved by a framebuffer blit, so both
    // extensions are required.
    if (QueryExtension("GL_NV_framebuffer_multisample") && QueryExtension("GL_NV_framebuffer_blit"))
    {
        // Looked up into a local first: a failed look-up would otherwise overwrite the entry that
        // the Apple branch may have stored.
        decltype(core.glRenderbufferStorageMultisample) nv = nullptr;
        Look(driver, nv, "glRenderbufferStorageMultisampleNV");
        if (nv != nullptr)
        {
            core.glRenderbufferStorageMultisample = nv;
            gles.hasNVMSAA = true;
            gles.samplesQuery = GL_MAX_SAMPLES;
        }
    }
    const bool img = QueryExtension("GL_IMG_multisampled_render_to_texture");
    if (img || QueryExtension("GL_EXT_multisampled_render_to_texture"))
    {
        // Held in a local for the same reason; the shared slot changes only once both entries are
        // known to exist.
        decltype(core.glRenderbufferStorageMultisample) storageEntry = nullptr;
        Look(driver, storageEntry,
             img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        Look(driver, ext.glFramebufferTexture2DMultisample,
             img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storageEntry != nullptr && ext.glFramebufferTexture2DMultisample != nullptr)
        {
            core.glRenderbufferStorageMultisample = storageEntry;
            gles.hasMSAARenderToTexture = true;
            gles.samplesQuery = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES;
        }
        else
        {
            ext.glFramebufferTexture2DMultisample = nullptr;
        }
    }
    const bool msaa = gles.hasAppleMSAA || gles.hasNVMSAA || gles.hasMSAARenderToTexture;
    // Set to 0 first because glGetIntegerv leaves its output untouched when it fails, and because
    // without multisampling no query is made.
    gles.maxSamples = 0;
    if (msaa && core.glGetIntegerv != nullptr)
        core.glGetIntegerv(gles.samplesQuery, &gles.maxSamples);
    caps.hasMultiSample = msaa;
    caps.hasMultiSampleRenderToTexture = gles.hasMSAARenderToTexture;
    caps.InitGLES20();
}

void InitApiGLES3(GraphicsCaps& caps, CoreFuncGLES& core, ExtFuncGLES& ext, const DriverGLES& driver)
{
// From here on the linked 3.0 entries fill their slots, all before the caching layer is installed,
// which needs glBindVertexArray among them.
#define GLES_COPY_SLOT(name) core.name = driver.linked.name;
    GLES_CORE30_FUNCS(GLES_COPY_SLOT)
#undef GLES_COPY_SLOT
    GraphicsCapsGLES& gles = caps.gles;
    const bool img = QueryExtension("GL_IMG_multisampled_render_to_texture");
    gles.hasMSAARenderToTexture = false;
    // Only the texture attachment entry is looked up. Multisampled renderbuffer storage is core in
    // 3.0, so that slot keeps its linked entry whatever this extension offers.
    if (img || QueryExtension("GL_EXT_multisampled_render_to_texture"))
    {
        Look(driver, ext.glFramebufferTexture2DMultisample,
             img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        gles.hasMSAARenderToTexture = ext.glFramebufferTexture2DMultisample != nullptr;
    }
    gles.hasAppleMSAA = false;
    gles.hasNVMSAA = false;
    gles.samplesQuery = GL_MAX_SAMPLES;
    gles.maxSamples = 0;
    if (core.glGetIntegerv != nullptr)
        core.glGetIntegerv(GL_MAX_SAMPLES, &gles.maxSamples);
    // Multisampled renderbuffers belong to core 3.0, so this holds without any extension.
    caps.hasMultiSample = true;
    caps.hasMultiSampleRenderToTexture = gles.hasMSAARenderToTexture;
    caps.InitGLES30();
}
}  // namespace internal
}  // namespace gles

// --- The override layer ---

namespace
{
// The arguments of the last glVertexAttribPointer call for one attribute, plus the array buffer
// cached at that moment. A zeroed record means nothing is known: its size of 0 is one that no
// valid call passes, so it cannot match.
struct AttributeRecord
{
    intptr_t pointer;
    int32_t stride;
    uint32_t arrayBuffer;
    int32_t size;
    uint32_t type;
    int32_t normalized;
};

struct OverrideState
{
    CoreFuncGLES driver;  // the driver's entries the overrides forward to
    // Indexed by BufferSlot. Zero stands both for no buffer and for a binding that has been
    // forgotten.
    uint32_t boundBuffers[5] = {};
    AttributeRecord* attributes = nullptr;
    // One byte for each attribute: 0 disabled, 1 enabled, 2 unknown.
    uint8_t* enabled = nullptr;
    int attributeCount = 0;
};
OverrideState gOverride;

// GL_ARRAY_BUFFER lands in slot 0, the one glVertexAttribPointerOverride copies into its records.
int BufferSlot(GLenum target)
{
    switch (target)
    {
        case GL_ELEMENT_ARRAY_BUFFER: return 1;
        case GL_UNIFORM_BUFFER: return 2;
        case GL_TRANSFORM_FEEDBACK_BUFFER: return 3;
        case GL_COPY_WRITE_BUFFER: return 4;
        default: return 0;
    }
}

void GL_APIENTRY glBindBufferOverride(GLenum target, GLuint buffer)
{
    uint32_t& cached = gOverride.boundBuffers[BufferSlot(target)];
    // Binding 5 twice reaches the driver once, but binding 0 twice reaches it twice. Zero cannot
    // be trusted as a match because a forgotten slot holds it as well.
    if (buffer != 0 && cached == buffer)
        return;
    cached = buffer;
    gOverride.driver.glBindBuffer(target, buffer);
    // Only a bind that reaches the driver marks these flags; a swallowed one has returned above.
    // The state object may not exist, hence the test.
    if (g_DeviceStateGLES != nullptr)
        g_DeviceStateGLES->transformDirtyFlags |= 7;
}

void GL_APIENTRY glVertexAttribPointerOverride(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                               GLsizei stride, const void* pointer)
{
    // An index beyond the cache goes straight to the driver, which judges whether it is valid. The
    // count is never negative, so the cast cannot turn it into a huge number.
    if (index < GLuint(gOverride.attributeCount))
    {
        // GL ties the attribute to the array buffer bound at the time of the call, so the buffer
        // is part of the comparison. The same pointer and stride with buffer 5 and then with
        // buffer 6 are two different calls, and both are forwarded.
        const AttributeRecord wanted = {reinterpret_cast<intptr_t>(pointer), stride, gOverride.boundBuffers[0], size,
                                        type, normalized};
        AttributeRecord& record = gOverride.attributes[index];
        if (record.pointer == wanted.pointer && record.stride == wanted.stride &&
            record.arrayBuffer == wanted.arrayBuffer && record.size == wanted.size && record.type == wanted.type &&
            record.normalized == wanted.normalized)
            return;
        record = wanted;
    }
    gOverride.driver.glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

// Clears the deleted names from the caches before forwarding. GL may hand out a deleted name
// again: if 7 were deleted while bound and then generated anew, a stale 7 in the cache would
// swallow the bind of the new buffer.
void GL_APIENTRY glDeleteBuffersOverride(GLsizei count, const GLuint* buffers)
{
    for (GLsizei i = 0; buffers != nullptr && i < count; ++i)
    {
        const GLuint name = buffers[i];
        // GL ignores a zero in the list. Without this skip, it would match every record that was
        // made with no array buffer cached and wipe it.
        if (name == 0)
            continue;
        for (int a = 0; a < gOverride.attributeCount; ++a)
        {
            if (gOverride.attributes[a].arrayBuffer == name)
                gOverride.attributes[a] = AttributeRecord();
        }
        for (uint32_t& bound : gOverride.boundBuffers)
        {
            if (bound == name)
                bound = 0;
        }
    }
    gOverride.driver.glDeleteBuffers(count, buffers);
}

void ForgetBuffersAndAttributes()
{
    std::memset(gOverride.boundBuffers, 0, sizeof(gOverride.boundBuffers));
    if (gOverride.attributes != nullptr)
        std::memset(gOverride.attributes, 0, sizeof(AttributeRecord) * size_t(gOverride.attributeCount));
}

void GL_APIENTRY glBindVertexArrayOverride(GLuint array)
{
    // Attribute pointers and the element array binding belong to the vertex array object, so what
    // was cached under the previous one does not describe the next.
    ForgetBuffersAndAttributes();
    gOverride.driver.glBindVertexArray(array);
}

void GL_APIENTRY glEnableVertexAttribArrayOverride(GLuint index)
{
    if (index < GLuint(gOverride.attributeCount))
    {
        // Enabling attribute 3 a second time returns here. A state of 2, left by
        // GLES_InvalidateApiOverride, matches neither this test nor the one in the disable
        // function, so the next call is forwarded.
        if (gOverride.enabled[index] == 1)
            return;
        gOverride.enabled[index] = 1;
    }
    gOverride.driver.glEnableVertexAttribArray(index);
}

void GL_APIENTRY glDisableVertexAttribArrayOverride(GLuint index)
{
    if (index < GLuint(gOverride.attributeCount))
    {
        if (gOverride.enabled[index] == 0)
            return;
        gOverride.enabled[index] = 0;
    }
    gOverride.driver.glDisableVertexAttribArray(index);
}

template <typename T>
void Install(T& slot, T& saved, T replacement)
{
    // Saves the current entry as the forwarding target, then replaces it. An empty slot stays
    // null, so callers can still see that the function is absent. Running this twice on a table
    // that was not refilled would save the replacement as its own target.
    saved = slot;
    if (slot != nullptr)
        slot = replacement;
}
}  // namespace

void gles::internal::InitCoreApiOverride(CoreFuncGLES& core, int attributeCount)
{
    if (attributeCount < 0)
        attributeCount = 0;
    // The caches live as long as the process: a new device only resizes them.
    std::free(gOverride.attributes);
    std::free(gOverride.enabled);
    gOverride.attributeCount = attributeCount;
    // Zeroed records match no valid call, so the first pointer call for each attribute gets
    // through. The extra element keeps the request above zero when the count is 0, a size for
    // which calloc may return null.
    gOverride.attributes = static_cast<AttributeRecord*>(std::calloc(size_t(attributeCount) + 1, sizeof(AttributeRecord)));
    // Zero means disabled, which is how every attribute starts in a new context.
    gOverride.enabled = static_cast<uint8_t*>(std::calloc(size_t(attributeCount) + 1, 1));
    std::memset(gOverride.boundBuffers, 0, sizeof(gOverride.boundBuffers));
    Install(core.glBindBuffer, gOverride.driver.glBindBuffer, &glBindBufferOverride);
    Install(core.glVertexAttribPointer, gOverride.driver.glVertexAttribPointer, &glVertexAttribPointerOverride);
    Install(core.glDeleteBuffers, gOverride.driver.glDeleteBuffers, &glDeleteBuffersOverride);
    Install(core.glBindVertexArray, gOverride.driver.glBindVertexArray, &glBindVertexArrayOverride);
    Install(core.glDisableVertexAttribArray, gOverride.driver.glDisableVertexAttribArray,
            &glDisableVertexAttribArrayOverride);
    Install(core.glEnableVertexAttribArray, gOverride.driver.glEnableVertexAttribArray,
            &glEnableVertexAttribArrayOverride);
}

// Needed after GL state was changed by calls that did not go through the table; the caches would
// otherwise swallow calls that the driver still needs.
void GLES_InvalidateApiOverride()
{
    ForgetBuffersAndAttributes();
    // Neither enabled nor disabled: the next call of either kind reaches the driver.
    if (gOverride.enabled != nullptr)
        std::memset(gOverride.enabled, 2, size_t(gOverride.attributeCount));
}

// --- Error checks ---

namespace
{
struct ErrorCheckState
{
    CoreFuncGLES core;  // what the checked entries forward to
    ExtFuncGLES ext;
    decltype(&::glGetError) getError = nullptr;
    // Guards the list of reported errors, which calls from several threads may extend.
    Mutex mutex;
    std::vector<std::pair<void*, GLenum>> reported;  // call site and error, each logged once
};
ErrorCheckState gChecks;

// SlotIndex picks from this list by position, so it has to follow the member order of
// CoreFuncGLES, with glMapBuffer between the two groups. The assertion below proves the count, not
// the order.
constexpr const char* kCoreNames[] = {
#define GLES_SLOT_NAME(name) #name,
    GLES_CORE20_FUNCS(GLES_SLOT_NAME) "glMapBuffer", GLES_CORE30_FUNCS(GLES_SLOT_NAME)
#undef GLES_SLOT_NAME
};
static_assert(sizeof(kCoreNames) / sizeof(kCoreNames[0]) == 130, "a name for every core slot");
// Written out by hand in the member order of ExtFuncGLES. A new member needs its name at the same
// position here and its own line in InstallErrorChecks.
constexpr const char* kExtNames[] = {
    "glPushGroupMarkerEXT",  "glPopGroupMarkerEXT",    "glLabelObjectEXT",
    "glGetObjectLabelEXT",   "glFramebufferTexture2DMultisample", "glResolveMultisampleFramebufferAPPLE",
    "glAlphaFuncQCOM",       "glDebugMessageControl",  "glDebugMessageCallback",
    "glQueryCounter",        "glGetQueryObjectui64v",
};
static_assert(sizeof(kExtNames) / sizeof(kExtNames[0]) == 11, "a name for every extension slot");

const char* ErrorName(GLenum error)
{
    switch (error)
    {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown error";
    }
}

// The slot a member of a table stands at.
template <class Table, class Member>
size_t SlotIndex(Member Table::* slot)
{
    // Gives the member pointer an object to apply to, so that the distance from its start can be
    // measured. The tables hold nothing but pointers, so dividing by the pointer size gives the
    // index: with 8-byte pointers glMapBuffer lies at byte 752, and 752 / 8 = 94.
    static const Table table;
    return size_t(reinterpret_cast<const char*>(&(table.*slot)) - reinterpret_cast<const char*>(&table)) /
           sizeof(void*);
}

// The driver keeps a flag per error kind: all of them are read, so that the
// next call's check sees only its own.
void CheckAfter(const char* name, void* site)
{
    // The bound ends the loop even if the driver never answers GL_NO_ERROR.
    for (int i = 0; i < 8; ++i)
    {
        const GLenum error = gChecks.getError();
        if (error == GL_NO_ERROR)
            return;
        Mutex::AutoLock lock(gChecks.mutex);
        const std::pair<void*, GLenum> key(site, error);
        bool seen = false;
        for (const auto& reported : gChecks.reported)
            seen = seen || reported == key;
        // Moves on to the next flag instead of returning, since further errors may still be
        // pending. The same error from two call sites is logged twice; from one site in a loop,
        // once.
        if (seen)
            continue;
        gChecks.reported.push_back(key);
        char text[192];
        // Text that does not fit is cut off at the size of the buffer, with its terminator kept.
        std::snprintf(text, sizeof text, "OpenGL ES error %s (0x%04X) after %s, called from %p", ErrorName(error),
                      unsigned(error), name, site);
        ErrorString(text);
    }
}

template <auto kSlot, class Function>
struct Checked;
// Deduces table, result and arguments from the slot itself. Each slot thus gets its own Call with
// the exact signature of the entry it replaces, and needs no data at run time to know its target
// and name.
template <class Table, class R, class... A, R (*Table::*kSlot)(A...)>
struct Checked<kSlot, R (*)(A...)>
{
    static Table& Forward()
    {
        if constexpr (std::is_same_v<Table, CoreFuncGLES>)
            return gChecks.core;
        else
            return gChecks.ext;
    }
    static const char* Name()
    {
        if constexpr (std::is_same_v<Table, CoreFuncGLES>)
            return kCoreNames[SlotIndex(kSlot)];
        else
            return kExtNames[SlotIndex(kSlot)];
    }
    static R GL_APIENTRY Call(A... args)
    {
        // Has to be read here: level 0 is the return address of the function that contains it,
        // which is the code that called through the table. Inside CheckAfter it would point back
        // into Call.
        void* site = __builtin_return_address(0);
        if constexpr (std::is_void_v<R>)
        {
            (Forward().*kSlot)(args...);
            CheckAfter(Name(), site);
        }
        else
        {
            // The result is kept while the check runs and is then returned unchanged. A void
            // result cannot be stored, hence the separate branch above.
            R result = (Forward().*kSlot)(args...);
            CheckAfter(Name(), site);
            return result;
        }
    }
};

template <auto kSlot, class Table>
void Check(Table& table)
{
    using Function = std::remove_reference_t<decltype(table.*kSlot)>;
    Function& slot = table.*kSlot;
    Table& forward = Checked<kSlot, Function>::Forward();
    // A slot that is already checked is left alone; saving Call as its own target would make it
    // call itself without end.
    if (slot == &Checked<kSlot, Function>::Call)
        return;
    forward.*kSlot = slot;
    if (slot != nullptr)
        slot = &Checked<kSlot, Function>::Call;
}
}  // namespace

void gles::internal::InstallErrorChecks(CoreFuncGLES& core, ExtFuncGLES& ext)
{
    // Without glGetError there is nothing to ask, so both tables stay unchecked.
    if (core.glGetError == nullptr)
        return;
    // Saved before the lists run, because glGetError is in the 2.0 list and gets wrapped with the
    // rest. CheckAfter calls this saved entry directly, and the slot gets it back afterwards.
    gChecks.getError = core.glGetError;
#define GLES_CHECK_SLOT(name) Check<&CoreFuncGLES::name>(core);
    GLES_CORE20_FUNCS(GLES_CHECK_SLOT)
    Check<&CoreFuncGLES::glMapBuffer>(core);
    GLES_CORE30_FUNCS(GLES_CHECK_SLOT)
#undef GLES_CHECK_SLOT
    // Asking for the error is itself never checked.
    core.glGetError = gChecks.getError;
    Check<&ExtFuncGLES::glPushGroupMarkerEXT>(ext);
    Check<&ExtFuncGLES::glPopGroupMarkerEXT>(ext);
    Check<&ExtFuncGLES::glLabelObjectEXT>(ext);
    Check<&ExtFuncGLES::glGetObjectLabelEXT>(ext);
    Check<&ExtFuncGLES::glFramebufferTexture2DMultisample>(ext);
    Check<&ExtFuncGLES::glResolveMultisampleFramebufferAPPLE>(ext);
    Check<&ExtFuncGLES::glAlphaFuncQCOM>(ext);
    Check<&ExtFuncGLES::glDebugMessageControl>(ext);
    Check<&ExtFuncGLES::glDebugMessageCallback>(ext);
    Check<&ExtFuncGLES::glQueryCounter>(ext);
    Check<&ExtFuncGLES::glGetQueryObjectui64v>(ext);
}
