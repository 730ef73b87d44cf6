/*
 * Checks the state filter, the buffer pool and the vertex setup without a GL context, by putting
 * counting fakes into gCoreFuncGLES. Each test calls InstallFakes first, which replaces the table
 * and clears the call counters, then runs the real code and compares the counts or the buffers
 * handed back. The pool tests depend on the order of acquire, release and AdvanceFrame, since a
 * drawn buffer becomes available again only as frames pass.
 */
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BuffersGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
int gBinds = 0;
int gActives = 0;
int gPrograms = 0;
// Starts at 1 because GL reserves name 0 for no buffer. InstallFakes leaves it running, so names
// do not repeat between tests.
GLuint gNextBuffer = 1;
int gBufferDeletes = 0;
int gAttribPointers = 0;
GLenum gLastType = 0;
void GL_APIENTRY StateFakeBindTexture(GLenum, GLuint) { ++gBinds; }
void GL_APIENTRY StateFakeActiveTexture(GLenum) { ++gActives; }
void GL_APIENTRY StateFakeUseProgram(GLuint) { ++gPrograms; }
void GL_APIENTRY StateFakeGenBuffers(GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = gNextBuffer++;
}
void GL_APIENTRY StateFakeDeleteBuffers(GLsizei n, const GLuint*) { gBufferDeletes += n; }
void GL_APIENTRY StateFakeBindBuffer(GLenum, GLuint) {}
void GL_APIENTRY StateFakeBufferData(GLenum, GLsizeiptr, const void*, GLenum) {}
void GL_APIENTRY StateFakeAttrib(GLuint) {}
void GL_APIENTRY StateFakeAttribPointer(GLuint, GLint, GLenum type, GLboolean, GLsizei, const void*)
{
    ++gAttribPointers;
    gLastType = type;
}

void InstallFakes()
{
    // Replaces the whole table, so no entry set by an earlier test survives into this one.
    gCoreFuncGLES = CoreFuncGLES();
    gCoreFuncGLES.glBindTexture = &StateFakeBindTexture;
    gCoreFuncGLES.glActiveTexture = &StateFakeActiveTexture;
    gCoreFuncGLES.glUseProgram = &StateFakeUseProgram;
    gCoreFuncGLES.glGenBuffers = &StateFakeGenBuffers;
    gCoreFuncGLES.glDeleteBuffers = &StateFakeDeleteBuffers;
    gCoreFuncGLES.glBindBuffer = &StateFakeBindBuffer;
    gCoreFuncGLES.glBufferData = &StateFakeBufferData;
    gCoreFuncGLES.glEnableVertexAttribArray = &StateFakeAttrib;
    gCoreFuncGLES.glDisableVertexAttribArray = &StateFakeAttrib;
    gCoreFuncGLES.glVertexAttribPointer = &StateFakeAttribPointer;
    gBinds = gActives = gPrograms = gBufferDeletes = gAttribPointers = 0;
}
}  // namespace

TEST(DeviceStateGLES, TextureBindsAndProgramsAreFiltered)
{
    InstallFakes();
    TextureIdMap::Initialize();
    // Identifier 900 now resolves to GL name 41, the value SetTexture compares and binds.
    TextureIdMap::UpdateTexture(900, 41);
    DeviceStateGLES state;
    for (TextureUnitStateGLES& unit : state.textures)
        gles::Invalidate(unit);
    gles::SetTexture(state, 900, kTexDim2D, 5);
    EXPECT_EQ(state.textureUnitsInUse, 6);
    // The repeat finds unit 5 active and name 41 recorded on it, so neither counter moves.
    gles::SetTexture(state, 900, kTexDim2D, 5);
    EXPECT_EQ(gBinds, 1);
    EXPECT_EQ(gActives, 1);
    // Unit 2 lies below the count of 6, so its record is compared; the invalidated name differs
    // from 41 and the bind goes through.
    gles::SetTexture(state, 900, kTexDim2D, 2);
    EXPECT_EQ(gBinds, 2);
    EXPECT_EQ(state.textureUnitsInUse, 6);

    gles::UseGLSLProgram(state, 3);
    gles::UseGLSLProgram(state, 3);
    EXPECT_EQ(gPrograms, 1);
    EXPECT_EQ(state.transformDirtyFlags & 7u, 7u);

    // After invalidation the first bind and the first program reach the driver.
    for (TextureUnitStateGLES& unit : state.textures)
        gles::Invalidate(unit);
    // Reset by hand: gles::Invalidate on the whole state would also call depth, blend and stencil
    // functions, for which no fakes are installed.
    state.textureUnitsInUse = 0;
    state.program = 0;
    gles::SetTexture(state, 900, kTexDim2D, 5);
    gles::UseGLSLProgram(state, 3);
    EXPECT_EQ(gBinds, 3);
    EXPECT_EQ(gPrograms, 2);
}

TEST(BufferManagerGLES, ReuseBySizeAndFrame)
{
    InstallFakes();
    BufferManagerGLES pool;
    DataBufferGLES* big = pool.AcquireBuffer(2500, 1);
    pool.ReleaseBuffer(big);  // never drawn from: free at once
    ASSERT_EQ(pool.GetFreeCount(1), 1u);
    DataBufferGLES* fresh = pool.AcquireBuffer(1000, 1);
    EXPECT_NE(fresh, big);  // 2500 is twice 1000 or more
    pool.ReleaseBuffer(fresh);
    // 2500 is below twice 1999 (3998), so the big buffer is accepted; the free one of 1000 is too
    // small.
    DataBufferGLES* reused = pool.AcquireBuffer(1999, 1);
    EXPECT_EQ(reused, big);
    // Other usages have their own lists.
    DataBufferGLES* index = pool.AcquireBuffer(1000, 4);
    EXPECT_NE(index, fresh);

    // A recorded draw sends the released buffer to the pending list. One AdvanceFrame is not
    // enough to get it back; the second frees it.
    reused->RecordRender();
    pool.ReleaseBuffer(reused);
    EXPECT_EQ(pool.GetPendingCount(), 1u);
    pool.AdvanceFrame();
    DataBufferGLES* next = pool.AcquireBuffer(2500, 1);
    EXPECT_NE(next, reused);
    pool.AdvanceFrame();
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    DataBufferGLES* later = pool.AcquireBuffer(2500, 1);
    EXPECT_EQ(later, reused);
    // Buffers still acquired are deleted by the caller; fresh was released and stays with the
    // pool.
    delete index;
    delete next;
    delete later;
}

TEST(BufferManagerGLES, IdleBuffersArePruned)
{
    InstallFakes();
    BufferManagerGLES pool;
    DataBufferGLES* large = pool.AcquireBuffer(600000, 0);
    large->RecordRender();  // frame 0
    pool.ReleaseBuffer(large);
    // Nine advances keep the unused buffer, the tenth deletes its GL name.
    for (int frame = 1; frame < 10; ++frame)
        pool.AdvanceFrame();
    EXPECT_EQ(gBufferDeletes, 0);
    pool.AdvanceFrame();  // frame 10: idle 10 + 50 >= 59
    EXPECT_EQ(gBufferDeletes, 1);
    EXPECT_EQ(pool.GetFreeCount(0), 0u);

    DataBufferGLES* small = pool.AcquireBuffer(100, 0);
    pool.ReleaseBuffer(small);
    pool.InvalidateAll();  // the context is gone: names are forgotten, not deleted
    EXPECT_EQ(gBufferDeletes, 1);
    EXPECT_EQ(pool.GetFreeCount(0), 0u);
}

TEST(SetVertexStateGLES, LocationsAndRefusedFormats)
{
    InstallFakes();
    gGraphicsCaps.gles.maxAttributes = 11;
    BufferManagerGLES pool;
    DataBufferGLES* buffer = pool.AcquireBuffer(64, 0);
    VertexStreamGLES stream{buffer, 16};
    VertexDeclarationLayoutGLES layout;
    layout.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    layout.channels[kShaderChannelTexCoord0] = {0, 12, 7, 2};  // no such format
    layout.channels[kShaderChannelNormal] = {0, 0, 0, 3};
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    channels.Bind(kShaderChannelNormal, kVertexCompTexCoord);  // never given a location
    // Of the three bound channels one reaches glVertexAttribPointer: the position, whose format 0
    // gives GL_FLOAT. The texture coordinate is refused for format 7 and the normal for its
    // missing location.
    SetVertexStateGLES(channels, layout, &stream, 1, 0);
    EXPECT_EQ(gAttribPointers, 1);
    EXPECT_EQ(gLastType, GLenum(GL_FLOAT));
    delete buffer;
}
