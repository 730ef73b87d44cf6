/*
 * Checks the GL ES function tables and the capability detection by swapping driver entry points
 * for small fakes. The first tests wrap a counting table with the state cache and compare how many
 * calls get through; another wraps entries that raise errors and reads the captured log. The
 * ApiGLES tests set global strings, limits and known names, run gles::InitApi with a fake driver,
 * then inspect the global tables and the caps it filled. The Mesa tests make similar checks on a
 * real context. The fakes share file-level state, so a test has to set what it depends on before
 * making its calls.
 */
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/CapsGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// A driver that counts what reaches it.
struct Counts
{
    int bindBuffer = 0;
    int attribPointer = 0;
    int deleteBuffers = 0;
    int enable = 0;
    int disable = 0;
    int bindVertexArray = 0;
};
// GL entry points are plain function pointers without a user argument, so the fakes report through
// a global.
Counts gCounts;

void GL_APIENTRY FakeBindBuffer(GLenum, GLuint) { ++gCounts.bindBuffer; }
void GL_APIENTRY FakeAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) { ++gCounts.attribPointer; }
void GL_APIENTRY FakeDeleteBuffers(GLsizei, const GLuint*) { ++gCounts.deleteBuffers; }
void GL_APIENTRY FakeEnable(GLuint) { ++gCounts.enable; }
void GL_APIENTRY FakeDisable(GLuint) { ++gCounts.disable; }
void GL_APIENTRY FakeBindVertexArray(GLuint) { ++gCounts.bindVertexArray; }

// Fills six entries with counting fakes, then lets InitCoreApiOverride replace them in the same
// table. A call through the result meets the cache first and raises a counter only if it is
// forwarded.
CoreFuncGLES CountingTable()
{
    // The counters outlive a test; without this reset the absolute counts expected below would
    // depend on which tests ran before.
    gCounts = Counts();
    CoreFuncGLES core;
    core.glBindBuffer = &FakeBindBuffer;
    core.glVertexAttribPointer = &FakeAttribPointer;
    core.glDeleteBuffers = &FakeDeleteBuffers;
    core.glEnableVertexAttribArray = &FakeEnable;
    core.glDisableVertexAttribArray = &FakeDisable;
    core.glBindVertexArray = &FakeBindVertexArray;
    gles::internal::InitCoreApiOverride(core, 16);
    return core;
}
}  // namespace

// The expected values are running totals, so each includes the calls forwarded by the steps before
// it.
TEST(ApiOverrideGLES, RedundantBufferBindsStayAway)
{
    CoreFuncGLES gl = CountingTable();
    gl.glBindBuffer(GL_ARRAY_BUFFER, 7);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 7);
    EXPECT_EQ(gCounts.bindBuffer, 1);
    // Name 0 always reaches the driver; other targets have their own slots.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Both binds of 0 are forwarded, the repeat included: 1 + 2 = 3.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(gCounts.bindBuffer, 3);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7);
    // The element array slot had not seen 7, so the first of these two binds is forwarded and the
    // second dropped: 3 + 1 = 4.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7);
    EXPECT_EQ(gCounts.bindBuffer, 4);
    // A deleted buffer's name, bound again after the driver reused it, reaches it.
    const GLuint seven = 7;
    // Deleting has to clear the element array slot. If 7 stayed cached there, the next bind would
    // be dropped and a new buffer with the same name would not get bound.
    gl.glDeleteBuffers(1, &seven);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7);
    EXPECT_EQ(gCounts.bindBuffer, 5);
    GLES_InvalidateApiOverride();
    // This repeats the last bind exactly; it is forwarded only because the invalidation emptied
    // the cache.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7);
    EXPECT_EQ(gCounts.bindBuffer, 6);
}

TEST(ApiOverrideGLES, AttributePointersAndArraysAreCached)
{
    CoreFuncGLES gl = CountingTable();
    gl.glBindBuffer(GL_ARRAY_BUFFER, 7);
    // Attribute 2, three floats, stride 12: the first call is forwarded, its exact repeat is not.
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    EXPECT_EQ(gCounts.attribPointer, 1);
    // Any of the six words differing reaches the driver.
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_TRUE, 12, nullptr);
    // Only the normalized flag changed, from GL_FALSE to GL_TRUE, which is enough for a second
    // forwarded call.
    EXPECT_EQ(gCounts.attribPointer, 2);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_TRUE, 12, nullptr);
    EXPECT_EQ(gCounts.attribPointer, 2);
    // After its buffer is deleted the same call reaches it again.
    const GLuint seven = 7;
    gl.glDeleteBuffers(1, &seven);
    EXPECT_EQ(gCounts.deleteBuffers, 1);
    // GL drops the binding of a deleted buffer, so 7 has to be bound again before the pointer call
    // can refer to it.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 7);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_TRUE, 12, nullptr);
    EXPECT_EQ(gCounts.attribPointer, 3);
    // Binding a vertex array object forgets buffers and attributes.
    gl.glBindVertexArray(1);
    // In GL the attribute pointers and enables belong to the bound vertex array object, so values
    // cached for the earlier one say nothing about object 1.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 7);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_TRUE, 12, nullptr);
    EXPECT_EQ(gCounts.bindVertexArray, 1);
    EXPECT_EQ(gCounts.attribPointer, 4);

    gl.glEnableVertexAttribArray(3);
    gl.glEnableVertexAttribArray(3);
    gl.glDisableVertexAttribArray(4);  // never enabled: nothing changes
    EXPECT_EQ(gCounts.enable, 1);
    EXPECT_EQ(gCounts.disable, 0);
    // After invalidation either call of each kind reaches the driver.
    GLES_InvalidateApiOverride();
    gl.glEnableVertexAttribArray(3);
    // The cache no longer knows either state, so the disable of 4 that was dropped earlier is
    // forwarded now: enables 1 + 1 = 2, disables 0 + 1 = 1.
    gl.glDisableVertexAttribArray(4);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_TRUE, 12, nullptr);
    EXPECT_EQ(gCounts.enable, 2);
    EXPECT_EQ(gCounts.disable, 1);
    EXPECT_EQ(gCounts.attribPointer, 5);
    // Indices past the cache go straight through.
    gl.glEnableVertexAttribArray(40);
    // For an index outside the cache the repeat counts as well: 2 + 2 = 4.
    gl.glEnableVertexAttribArray(40);
    EXPECT_EQ(gCounts.enable, 4);
}

// InitCapsVersionFlags compares entries such as glBindVertexArray with null to decide on a
// feature, so a wrapper around an absent entry would make that feature look present.
TEST(ApiOverrideGLES, MissingEntriesStayMissing)
{
    CoreFuncGLES core;
    core.glBindBuffer = &FakeBindBuffer;
    gles::internal::InitCoreApiOverride(core, 16);
    EXPECT_NE(core.glBindBuffer, &FakeBindBuffer);
    EXPECT_EQ(core.glBindVertexArray, nullptr);
}

// A driver whose calls raise the error their argument names.
GLenum gPendingError = GL_NO_ERROR;
// The argument doubles as the error to raise, so a test picks the error at the call.
void GL_APIENTRY RaisingEnable(GLenum error) { gPendingError = error; }
GLuint GL_APIENTRY RaisingCreateShader(GLenum error)
{
    gPendingError = error;
    return 7;
}
// Reads and clears in one step, as glGetError does for a single recorded error. Without the
// clearing, one error would show up again after later calls that succeeded.
GLenum GL_APIENTRY TakeError() { return std::exchange(gPendingError, GLenum(GL_NO_ERROR)); }

// Counts lines, not occurrences: a line holding the text twice adds one.
int LoggedLinesWith(const std::string& part)
{
    int count = 0;
    for (const std::string& line : testlog::Lines())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

TEST(ErrorChecksGLES, EachCallSiteLogsEachErrorOnce)
{
    testlog::Clear();
    // From here on log lines go to the recorder; the handler is global and has to be taken off
    // again at the end of the test.
    SetLogEntryHandler(&testlog::Record<false>);
    CoreFuncGLES core;
    ExtFuncGLES ext;
    core.glEnable = &RaisingEnable;
    core.glCreateShader = &RaisingCreateShader;
    core.glGetError = &TakeError;
    gles::internal::InstallErrorChecks(core, ext);
    gles::internal::InstallErrorChecks(core, ext);  // a second time changes nothing
    // The error query itself stays unwrapped, and an entry that was null stays null.
    EXPECT_EQ(core.glGetError, &TakeError);
    EXPECT_EQ(ext.glQueryCounter, nullptr);
    // Three errors from one call site give a single line.
    for (int i = 0; i < 3; ++i)
        core.glEnable(GL_INVALID_ENUM);
    EXPECT_EQ(LoggedLinesWith("OpenGL ES error GL_INVALID_ENUM (0x0500) after glEnable, called from"), 1);
    core.glEnable(GL_INVALID_ENUM);  // another call site
    core.glEnable(GL_INVALID_VALUE);
    core.glEnable(GL_NO_ERROR);
    // One line from the loop, one for the same error at a new call site and one for
    // GL_INVALID_VALUE make 3; the call that raised nothing adds none.
    EXPECT_EQ(LoggedLinesWith("after glEnable"), 3);
    // The check has to hand the wrapped function's result through, here the 7 from
    // RaisingCreateShader.
    EXPECT_EQ(core.glCreateShader(GL_OUT_OF_MEMORY), 7u);
    EXPECT_TRUE(testlog::Contains("OpenGL ES error GL_OUT_OF_MEMORY (0x0505) after glCreateShader"));
    // The wrapper has already taken the error, so none is left pending for the caller.
    EXPECT_EQ(gPendingError, GLenum(GL_NO_ERROR));
    SetLogEntryHandler(nullptr);
}

TEST(CapsGLES, VersionStrings)
{
    struct Case
    {
        const char* text;
        int major;
        const char* driver;
    };
    // The WebGL string contains "OpenGL ES 2.0", but its first word differs, so it parses to the
    // defaults just like empty and null text.
    const Case cases[] = {
        {"OpenGL ES 3.0 Drv", 3, "Drv"},
        {"OpenGL ES 2.0", 2, "n/a"},
        {"OpenGL ES 3.2 Mesa 22.3.6", 3, "Mesa 22.3.6"},
        {"WebGL 1.0 (OpenGL ES 2.0)", 0, "n/a"},
        {"", 0, "n/a"},
        {nullptr, 0, "n/a"},
    };
    for (const Case& c : cases)
    {
        const gles::internal::VersionInfo info = gles::internal::ParseVersionString(c.text);
        EXPECT_EQ(info.major, c.major) << (c.text ? c.text : "(null)");
        EXPECT_EQ(info.driver, c.driver) << (c.text ? c.text : "(null)");
    }
    // 3072 is rounded up to 4096 and 4096 is a power of two already, so both give 4096 / 4 = 1024.
    EXPECT_EQ(gles::internal::VideoMemoryFromPhysicalMB(3072), 1024.0f);
    EXPECT_EQ(gles::internal::VideoMemoryFromPhysicalMB(4096), 1024.0f);
}

namespace
{
// A driver over the linked library (no context current: every call does
// nothing) whose strings, limits and look-ups a test chooses.
std::string gVersion;
std::string gRenderer;
std::string gExtensions;
int gAttributes = 16;
int gUnits = 16;
const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
{
    // A reference to the global, not a copy: the returned pointer has to outlive this call. It
    // holds until the test changes that string. Names not listed, such as GL_VENDOR, answer with
    // the renderer text.
    const std::string& text = name == GL_VERSION ? gVersion : name == GL_RENDERER ? gRenderer
                              : name == GL_EXTENSIONS ? gExtensions : gRenderer;
    return reinterpret_cast<const GLubyte*>(text.c_str());
}
void GL_APIENTRY FakeGetIntegerv(GLenum name, GLint* value)
{
    *value = name == GL_MAX_VERTEX_ATTRIBS ? gAttributes : name == GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS ? gUnits : 4;
}
// With this status CheckRTFormatRenderable accepts any format that has a GL internal format.
GLenum GL_APIENTRY FakeStatus(GLenum) { return GL_FRAMEBUFFER_COMPLETE; }
void GL_APIENTRY FakeEntry() {}
std::string gKnownNames;
// Matches by substring, so the known name "glDebugMessageControlKHR" also answers a look-up of
// "glDebugMessageControl". Every hit yields the same address, good for null checks only.
void* FakeLookup(const char* name)
{
    return std::strstr(gKnownNames.c_str(), name) != nullptr ? reinterpret_cast<void*>(&FakeEntry) : nullptr;
}

// Starts from the linked entries and replaces just the ones the tests steer; the strings and
// limits are read when called, so they can change between two InitApi runs.
gles::DriverGLES FakeDriver()
{
    gles::DriverGLES driver = gles::LinkedDriver();
    driver.linked.glGetString = &FakeGetString;
    driver.linked.glGetIntegerv = &FakeGetIntegerv;
    driver.linked.glCheckFramebufferStatus = &FakeStatus;
    driver.lookup = &FakeLookup;
    return driver;
}
}  // namespace

TEST(ApiGLES, DebugEntriesFallBackToUnsuffixedNames)
{
    gVersion = "OpenGL ES 3.2 Drv";
    gRenderer = "Drv";
    gExtensions = "GL_KHR_debug";
    gKnownNames = "glDebugMessageControl glDebugMessageCallback";
    GraphicsCaps caps;
    // Only the unsuffixed names are known here, so both entries must come from the fallback.
    gles::InitApi(kGfxRendererOpenGLES3x, caps, FakeDriver());
    EXPECT_NE(gExtFuncGLES.glDebugMessageControl, nullptr);
    EXPECT_NE(gExtFuncGLES.glDebugMessageCallback, nullptr);

    // One suffixed entry found: it stays, the other stays null.
    gKnownNames = "glDebugMessageControlKHR";
    gles::InitApi(kGfxRendererOpenGLES3x, caps, FakeDriver());
    EXPECT_NE(gExtFuncGLES.glDebugMessageControl, nullptr);
    EXPECT_EQ(gExtFuncGLES.glDebugMessageCallback, nullptr);
    // The extension is listed, but hasKHRDebug needs both entries and the callback is null.
    EXPECT_FALSE(caps.gles.hasKHRDebug);

    // Names the driver answers for but whose extension is absent are not taken.
    gExtensions = "";
    gKnownNames = "glDebugMessageControlKHR glDebugMessageCallbackKHR glPushGroupMarkerEXT glPopGroupMarkerEXT";
    gles::InitApi(kGfxRendererOpenGLES3x, caps, FakeDriver());
    // The look-up would answer for this name; the empty extension list is what keeps the entry
    // null.
    EXPECT_EQ(gExtFuncGLES.glPushGroupMarkerEXT, nullptr);
    EXPECT_FALSE(caps.gles.hasDebugMarkers);
}

TEST(ApiGLES, LimitsAndVendorsFromTheDriver)
{
    gVersion = "OpenGL ES 3.0 Drv";
    gRenderer = "Adreno 330";
    gExtensions = "";
    gKnownNames = "";
    gAttributes = 16;
    gUnits = 64;
    GraphicsCaps caps;
    gles::InitApi(kGfxRendererOpenGLES3x, caps, FakeDriver());
    EXPECT_EQ(caps.gles.majorVersion, 3);
    EXPECT_STREQ(caps.driverVersionString.c_str(), "Drv");
    // The driver reports 16 attributes and 64 units; version 3 caps the first at 11, and units are
    // clamped to 32.
    EXPECT_EQ(caps.gles.maxAttributes, 11);
    EXPECT_EQ(caps.maxTexUnits, 32);
    // A renderer string without "PowerVR" still counts as one: clear on load.
    EXPECT_TRUE(caps.gles.isPvrGpu);
    EXPECT_TRUE(caps.gles.hasClearOnLoad);
    EXPECT_TRUE(caps.gles.isAdrenoGpu);
    EXPECT_TRUE(caps.gles.hasInvalidateOnLoad);
    EXPECT_TRUE(caps.hasTiledGPU);

    gVersion = "OpenGL ES 2.0";
    gUnits = 0;
    // The same caps object is filled a second time, so values from the version 3 run have to be
    // overwritten.
    gles::InitApi(kGfxRendererOpenGLES20, caps, FakeDriver());
    EXPECT_EQ(caps.gles.majorVersion, 2);
    EXPECT_STREQ(caps.driverVersionString.c_str(), "n/a");
    EXPECT_EQ(caps.gles.maxAttributes, 16);
    // A reported 0 is raised to 1 by the clamp, while the 16 attributes above stay uncapped on
    // version 2.
    EXPECT_EQ(caps.maxTexUnits, 1);
    // An ES2 Adreno without framebuffer discard does not invalidate on load.
    EXPECT_FALSE(caps.gles.hasInvalidateOnLoad);
    // No multisampling extension: no entry, no capability.
    EXPECT_EQ(gCoreFuncGLES.glRenderbufferStorageMultisample, nullptr);
    EXPECT_EQ(gExtFuncGLES.glResolveMultisampleFramebufferAPPLE, nullptr);
    EXPECT_EQ(gExtFuncGLES.glFramebufferTexture2DMultisample, nullptr);
    EXPECT_FALSE(caps.hasMultiSample);
    EXPECT_EQ(gCoreFuncGLES.glBindVertexArray, nullptr);
}

TEST(ApiGLES, MultisamplingOnVersion2FollowsItsExtension)
{
    gVersion = "OpenGL ES 2.0";
    gRenderer = "Drv";
    gExtensions = "GL_APPLE_framebuffer_multisample";
    gKnownNames = "glRenderbufferStorageMultisampleAPPLE";  // the resolve entry is missing
    GraphicsCaps caps;
    gles::InitApi(kGfxRendererOpenGLES20, caps, FakeDriver());
    // Storage without its resolve is of no use, so one missing entry turns off the whole feature
    // and leaves the storage slot null too.
    EXPECT_FALSE(caps.gles.hasAppleMSAA);
    EXPECT_EQ(gCoreFuncGLES.glRenderbufferStorageMultisample, nullptr);
    gKnownNames = "glRenderbufferStorageMultisampleAPPLE glResolveMultisampleFramebufferAPPLE";
    gles::InitApi(kGfxRendererOpenGLES20, caps, FakeDriver());
    EXPECT_TRUE(caps.gles.hasAppleMSAA);
    EXPECT_TRUE(caps.hasMultiSample);
    EXPECT_EQ(caps.gles.samplesQuery, uint32_t(GL_MAX_SAMPLES_APPLE));
}

TEST(ApiGLESMesa, Version3)
{
    MesaGLES mesa(3);
    ASSERT_MESA_CONTEXT(mesa);
    EXPECT_EQ(gGraphicsCaps.gles.majorVersion, 3);
    // Pins the exact driver version, so this line has to change together with the installed Mesa.
    EXPECT_STREQ(gGraphicsCaps.driverVersionString.c_str(), "Mesa 22.3.6");
    EXPECT_EQ(gGraphicsCaps.gles.maxAttributes, 11);
    EXPECT_EQ(gGraphicsCaps.maxTexUnits, 32);
    EXPECT_NE(gCoreFuncGLES.glTexStorage2D, nullptr);
    EXPECT_NE(gCoreFuncGLES.glBindVertexArray, nullptr);
    EXPECT_TRUE(gGraphicsCaps.hasS3TCCompression);
    // Index 2 needs half-float textures, GL_EXT_color_buffer_half_float and a framebuffer probe
    // that succeeds.
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[2]);
}

TEST(ApiGLESMesa, Version2)
{
    MesaGLES mesa(2);
    ASSERT_MESA_CONTEXT(mesa);
    EXPECT_EQ(gGraphicsCaps.gles.majorVersion, 2);
    // Mesa's version-2 context has no texture storage: the slot stays empty
    // although the look-up would answer a stub for the name.
    EXPECT_EQ(gCoreFuncGLES.glTexStorage2D, nullptr);
    EXPECT_FALSE(gGraphicsCaps.gles.hasTextureStorage);
    EXPECT_EQ(gCoreFuncGLES.glBindVertexArray, nullptr);
    EXPECT_NE(gCoreFuncGLES.glMapBuffer, nullptr);  // GL_OES_mapbuffer
    EXPECT_TRUE(gGraphicsCaps.gles.hasDiscardFramebuffer);
    EXPECT_EQ(gGraphicsCaps.gles.maxAttributes, 16);
}
