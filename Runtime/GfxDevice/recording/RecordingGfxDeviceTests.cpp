/*
 * Checks the graphics device layer through a recording device, whose lists of calls and draws,
 * buffer bytes, textures and counters the tests read back after driving it. Most tests use a
 * fixture that gives each one a fresh device and an emptied log capture; the others build what
 * they need themselves, because they work on process-wide state such as the identifier counters,
 * the registered creators or the current device pointer. Tests that count calls take the count
 * just before the step under test and compare it afterwards. Tests that install a global device,
 * rendering interface source or property services put it back to null or empty before they end,
 * since later tests run in the same process.
 */
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace
{
// GoogleTest builds a new fixture object for each test, so nothing recorded by one test reaches
// the next. The device member is destroyed only after TearDown has run, so anything logged while
// it is torn down goes past the capture.
class RecordingDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The captured lines are global and outlive the fixture. Without this, a line left by an
        // earlier test could satisfy a Contains check or fail the check that the log is empty.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }

    RecordingGfxDevice device;
};

// The resource callbacks take no arguments, so they can only report through globals.
int gResourcesMade = 0;
int gResourcesDropped = 0;
void MakeResources()
{
    ++gResourcesMade;
}
// Adds 100 when the device is already gone, so the caller's check for a total of exactly 1 fails
// on a late call as well as on a missing or repeated one.
void DropResources()
{
    // The device is still there to free what was made on it.
    gResourcesDropped += IsGfxDevice() ? 1 : 100;
}

int gSelectedCode = 0;
// Hands the device layer whatever code the test has just put in the global, so one registered
// source serves all rounds of the loop.
int SelectedCode()
{
    return gSelectedCode;
}
// The creators return a new heap object and keep no pointer to it, so ownership passes to whoever
// calls them.
GfxDevice* CreateES2()
{
    return new RecordingGfxDevice(kGfxRendererOpenGLES20);
}
GfxDevice* CreateES3()
{
    return new RecordingGfxDevice(kGfxRendererOpenGLES3x);
}
GfxDevice* CreateMetal()
{
    return new RecordingGfxDevice(kGfxRendererMetal);
}

// Joins the pattern to itself the given number of times: 8 bytes repeated 8 times give the 64
// bytes expected of a grown buffer. Zero times gives an empty vector.
std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> pattern, int times)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), pattern);
    return out;
}
}  // namespace

// First in this file and the only test here that takes texture identifiers,
// so the process's first one is seen.
TEST(TextureIdentifiers, StartAfterTenAndFourThreadsNeverShareOne)
{
    EXPECT_EQ(GfxDevice::CreateTextureID(), 11u);
    // Freeing 11 must not bring it back: the next identifier is 12. Compute buffers have a counter
    // of their own, which still starts at 1 after two textures.
    GfxDevice::FreeTextureID(11);
    EXPECT_EQ(GfxDevice::CreateTextureID(), 12u);
    EXPECT_EQ(GfxDevice::CreateComputeBufferID(), 1u);

    constexpr int kPerThread = 20000;
    // All four inner vectors exist before the first thread starts and the outer one is not resized
    // afterwards. Each thread writes only its own element, so no lock is needed, and the results
    // are read only after every join.
    std::vector<std::vector<TextureID>> taken(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&taken, t] {
            taken[size_t(t)].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                taken[size_t(t)].push_back(GfxDevice::CreateTextureID());
        });
    for (std::thread& thread : threads)
        thread.join();
    // The set drops duplicates, so it reaches 80000 entries only if no identifier was given out
    // twice, within a thread or between threads.
    std::set<TextureID> all;
    for (const auto& list : taken)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), size_t(4 * kPerThread));
    // The smallest must lie above those taken before the threads started, which also shows that
    // the freed 11 did not come back.
    EXPECT_GT(*all.begin(), 12u);
}

TEST(GfxDeviceSetUp, InterfaceCodesSelectRenderers)
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, &CreateES2);
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &CreateES3);
    RegisterGfxDeviceCreator(kGfxRendererMetal, &CreateMetal);
    SetSelectedRenderingInterfaceSource(&SelectedCode);
    ASSERT_TRUE(GfxDevice::RegisterResourcesCallbacks(&MakeResources, &DropResources));
    // Reset after registering, so that only calls made by the rounds below are counted.
    gResourcesMade = gResourcesDropped = 0;
    // Codes 2, 3 and 4 each name a renderer. The neighbours on both sides, 0, 1 and 5, and a
    // negative code must map to the null renderer, for which no device is created.
    const struct
    {
        int code;
        GfxDeviceRenderer renderer;
        bool created;
    } cases[] = {{2, kGfxRendererOpenGLES20, true}, {3, kGfxRendererOpenGLES3x, true}, {4, kGfxRendererMetal, true},
                 {0, kGfxRendererNull, false},      {1, kGfxRendererNull, false},      {5, kGfxRendererNull, false},
                 {-1, kGfxRendererNull, false}};
    for (const auto& c : cases)
    {
        // Must be set before InitializeGfxDevice, which picks its renderer through the registered
        // source.
        gSelectedCode = c.code;
        EXPECT_EQ(GfxDeviceRendererForInterfaceCode(c.code), c.renderer) << c.code;
        EXPECT_EQ(InitializeGfxDevice(), c.created) << c.code;
        EXPECT_EQ(IsGfxDevice(), c.created) << c.code;
        if (c.created)
        {
            EXPECT_EQ(GetGfxDevice().GetRenderer(), c.renderer);
            EXPECT_EQ(&GetRealGfxDevice(), &GetGfxDevice());
            EXPECT_TRUE(IsRealGfxDeviceThreadOwner());
        }
        EXPECT_EQ(gResourcesMade, c.created ? 1 : 0) << c.code;
        // Runs after failed rounds too, so it must cope with having no device and must not call
        // the drop callback then. After a successful round it must call it exactly once, while the
        // device still exists.
        DestroyRealGfxDevice();
        EXPECT_EQ(gResourcesDropped, c.created ? 1 : 0) << c.code;
        EXPECT_FALSE(IsGfxDevice());
        gResourcesMade = gResourcesDropped = 0;
    }
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererNull, false), nullptr);
    SetSelectedRenderingInterfaceSource(nullptr);
}

TEST_F(RecordingDeviceTest, LODFadeIsQuantisedToSixteenths)
{
    // The second component is the fade rounded down to a sixteenth and held at 15/16. For 0.07,
    // 0.07 * 16 = 1.12 becomes 1, giving 0.0625; 0.99 gives 15.84, so 15 and 0.9375. Both 1.0 and
    // 2.0 hit the upper limit, while the first component keeps the fade as it was passed, even
    // above 1.
    const struct
    {
        float fade;
        float quantised;
    } cases[] = {{1.0f, 0.9375f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.99f, 0.9375f}, {0.07f, 0.0625f}, {2.0f, 0.9375f}};
    for (const auto& c : cases)
    {
        device.SetLODFade(c.fade);
        const Vector4f v = device.GetBuiltinParamValues().GetVectorParam(kShaderVecLODFade);
        EXPECT_FLOAT_EQ(v.x, c.fade);
        EXPECT_FLOAT_EQ(v.y, c.quantised) << c.fade;
        EXPECT_EQ(v.z, 0.0f);
    }
}

TEST_F(RecordingDeviceTest, DefaultVertexBuffersHoldTheirPatternAndGrowByPowersOfTwo)
{
    // The second argument counts 8-byte patterns, not bytes. A request for 0 still yields a buffer
    // holding one.
    VertexBuffer* redBlue = device.GetDefaultVertexBuffer(kGfxDefaultVertexBufferRedBlue, 0);
    ASSERT_NE(redBlue, nullptr);
    EXPECT_EQ(RecordingGfxDevice::GetBufferBytes(redBlue), Repeat({0xFF, 0, 0, 0, 0, 0, 0xFF, 0}, 1));
    VertexBuffer* blackWhite = device.GetDefaultVertexBuffer(kGfxDefaultVertexBufferBlackWhite, 1);
    EXPECT_EQ(RecordingGfxDevice::GetBufferBytes(blackWhite), Repeat({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 1));

    // Growing keeps the same buffer object, so pointers handed out earlier stay usable. Five
    // patterns round up to eight, and 8 * 8 bytes is 64.
    EXPECT_EQ(device.GetDefaultVertexBuffer(kGfxDefaultVertexBufferRedBlue, 5), redBlue);
    EXPECT_EQ(redBlue->GetBufferSize(), 64u);
    EXPECT_EQ(RecordingGfxDevice::GetBufferBytes(redBlue), Repeat({0xFF, 0, 0, 0, 0, 0, 0xFF, 0}, 8));
    // Counted after the growth: eight patterns now fit exactly, so the next request must not
    // upload again.
    const size_t updates = device.CountCalls("UpdateVertexBuffer");
    device.GetDefaultVertexBuffer(kGfxDefaultVertexBufferRedBlue, 8);
    EXPECT_EQ(device.CountCalls("UpdateVertexBuffer"), updates);
}

TEST_F(RecordingDeviceTest, CustomIndexBufferGrowsToPowersOfTwoAndRefusesHugeSizes)
{
    // Sizes are in bytes and round up to a power of two, so 100 becomes 128. The smaller request
    // for 64 below reuses the buffer without shrinking or updating it.
    IndexBuffer* buffer = device.AcquireCustomIndexBuffer(100);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), 128u);
    const size_t updates = device.CountCalls("UpdateIndexBuffer");
    EXPECT_EQ(device.AcquireCustomIndexBuffer(64), buffer);
    EXPECT_EQ(buffer->GetBufferSize(), 128u);
    EXPECT_EQ(device.CountCalls("UpdateIndexBuffer"), updates);

    // One byte more than 2 to the power 30 is refused with null and a log line, and the existing
    // buffer must keep its size.
    EXPECT_EQ(device.AcquireCustomIndexBuffer((size_t(1) << 30) + 1), nullptr);
    EXPECT_TRUE(testlog::Contains("Could not create custom index buffer of size 1073741825"));
    EXPECT_EQ(buffer->GetBufferSize(), 128u);

    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    ChannelAssigns channels;
    device.DrawBuffersCustomIndices(indices, 6, kPrimitiveTriangles, nullptr, 0, 0, 4, nullptr, channels);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const RecordedDraw& draw = device.GetDraws()[0];
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0].indexCount, 6u);
    EXPECT_EQ(draw.ranges[0].vertexCount, 4u);
    EXPECT_EQ(draw.indices, std::vector<uint16_t>(indices, indices + 6));

    // The next frame's draw reuses the cleared one's lists: it holds its own
    // range and indices only.
    device.ClearLog();
    // Starts at the fourth index, so the recorded copy must be 2, 1, 3, with nothing left of the
    // earlier six. The draw is fetched again below because the earlier reference pointed into the
    // list that ClearLog emptied.
    device.DrawBuffersCustomIndices(indices + 3, 3, kPrimitiveTriangles, nullptr, 0, 0, 4, nullptr, channels);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const RecordedDraw& next = device.GetDraws()[0];
    ASSERT_EQ(next.ranges.size(), 1u);
    EXPECT_EQ(next.ranges[0].indexCount, 3u);
    EXPECT_EQ(next.indices, (std::vector<uint16_t>{2, 1, 3}));
}

TEST_F(RecordingDeviceTest, RecordingOperationsReportAndChangeNothing)
{
    EXPECT_FALSE(device.IsRecording());
    EXPECT_TRUE(device.IsThreadable());
    device.RecordSetBlendState(nullptr, 0.5f);
    device.RecordSetFFColor(ColorRGBAf(1, 1, 1, 1));
    device.RecordSetFFMaterial(GfxMaterialParams());
    device.RecordEnableFFFog(GfxFogParams());
    // Each match adds 1, so the exact total of 4 fails if one of the four operations stays silent
    // and also if one reports twice.
    int reports = 0;
    for (const std::string& line : testlog::Lines())
        reports += line.find("GfxDevice does not support recording") != std::string::npos;
    EXPECT_EQ(reports, 4);
    device.SetShadersMainThread(nullptr);
    EXPECT_TRUE(testlog::Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

TEST_F(RecordingDeviceTest, WireframeScopePutsThePreviousModeBack)
{
    // Both starting modes are tried, because a scope that restored a fixed value would still pass
    // for one of them.
    for (const bool before : {false, true})
    {
        device.SetWireframe(before);
        {
            // The inner braces end the scope object's life, so its destructor has put the mode
            // back before the check that follows.
            SetAndRestoreWireframeMode scope(device, !before);
            EXPECT_EQ(device.GetWireframe(), !before);
        }
        EXPECT_EQ(device.GetWireframe(), before);
    }
}

TEST_F(RecordingDeviceTest, ComputeOperationsDoNothing)
{
    const size_t callsBefore = device.GetCalls().size();
    uint8_t data[4] = {1, 2, 3, 4};
    const ComputeBufferID first = GfxDevice::CreateComputeBufferID();
    EXPECT_GT(GfxDevice::CreateComputeBufferID(), first);
    device.CreateComputeBuffer(first, 4, 4, 0);
    device.SetComputeBufferData(first, data, sizeof(data));
    device.GetComputeBufferData(first, data, sizeof(data));
    // The bytes still add up to 1 + 2 + 3 + 4 = 10, so the read-back left the caller's memory
    // alone.
    EXPECT_EQ(data[0] + data[1] + data[2] + data[3], 10);
    device.CopyComputeBufferCount(first, first, 0);
    device.SetRandomWriteTargetTexture(0, 11);
    device.SetRandomWriteTargetBuffer(1, first);
    device.ClearRandomWriteTargets();
    EXPECT_EQ(device.CreateComputeProgram(data, sizeof(data)), nullptr);
    void* program = nullptr;
    device.SetComputeProgram(program);
    device.DispatchComputeProgram(program, 1, 1, 1);
    device.DestroyComputeProgram(program);
    const ComputeBufferID constants[2] = {};
    device.UpdateComputeConstantBuffers(2, constants, 0, 0, data);
    device.UpdateComputeResources(0, nullptr, 1, &first);
    device.DrawNullGeometry(kPrimitiveTriangles, 3);
    device.DrawNullGeometryIndirect(kPrimitiveTriangles, first, 0);
    device.DestroyComputeBuffer(first);
    // The same number of recorded calls as at the start, no counted draw calls and an empty log
    // together show that these operations neither record, count nor complain.
    EXPECT_EQ(device.GetCalls().size(), callsBefore);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().calls, 0);
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(RecordingDeviceTest, StateObjectsAreSharedPerDescription)
{
    GfxBlendState a;
    GfxBlendState b = a;
    b.srcBlend = 5;
    // Pointers are compared: equal descriptions must give the same object, and a difference in one
    // field, here srcBlend, a different one. Callers therefore share these objects.
    EXPECT_EQ(device.CreateBlendState(a), device.CreateBlendState(a));
    EXPECT_NE(device.CreateBlendState(a), device.CreateBlendState(b));
    GfxRasterState r;
    r.depthBias = 3;
    EXPECT_EQ(device.CreateRasterState(r)->sourceState.depthBias, 3);
    EXPECT_EQ(device.CreateDepthState(GfxDepthState()), device.CreateDepthState(GfxDepthState()));
    EXPECT_EQ(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(GfxStencilState()));
}

TEST_F(RecordingDeviceTest, RestoreAfterSaveBringsEveryDrawCounterBack)
{
    ChannelAssigns channels;
    DrawBuffersRange range;
    range.vertexCount = 3;
    // Draws, static batches, set-pass calls and render target changes are all recorded before the
    // save, so a restore that merely zeroed the counters would fail.
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
    device.AddStaticBatchStats(1, 2, 3);
    device.AddSetPassStat();
    device.GetFrameStats().AddRenderTargetChange();
    const GfxDeviceStats::DrawStats saved = device.GetFrameStats().GetDrawStats();
    device.SaveDrawStats();
    for (int i = 0; i < 5; ++i)
    {
        device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
        device.AddBatchingStats(4, 5, 6);
        device.AddStaticBatchStats(1, 1, 1);
        device.AddSetPassStat();
    }
    // Shows that the loop really moved the counters; otherwise the comparison after the restore
    // would prove nothing.
    EXPECT_NE(device.GetFrameStats().GetDrawStats().batches, saved.batches);
    device.RestoreDrawStats();
    const GfxDeviceStats::DrawStats now = device.GetFrameStats().GetDrawStats();
    // Comparing the whole structure as bytes covers every counter in it, including those not
    // checked by name below.
    EXPECT_EQ(std::memcmp(&now, &saved, sizeof(now)), 0);
    EXPECT_EQ(now.batches, 1);
    EXPECT_EQ(now.calls, 1);
    EXPECT_EQ(now.triangles, 1);
    EXPECT_EQ(now.staticBatches, 1);
}

TEST_F(RecordingDeviceTest, GeometryJobsMapTheirBufferAndSyncOnce)
{
    CreateJobSystem(4);
    // The device knows the job data only as an untyped pointer and stores the mapped address at
    // its start, so write has to stay the first member. The job function itself touches only ran.
    struct Job
    {
        void* write = nullptr;
        int ran = 0;
    };
    VertexBuffer* buffer = device.CreateVertexBuffer();
    device.UpdateVertexBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 64, nullptr, 0);

    UniqueIDGenerator& ids = device.GetGeometryJobIDGenerator();
    std::vector<UniqueSmallID> created;
    UniqueSmallID id = 0;
    // The low bits of an identifier are its slot index. Drawing identifiers until the index is 300
    // makes the device grow its task list well past the first slots, to 301 entries for indices 0
    // to 300.
    while ((id & UniqueIDGenerator::kIndexMask) < 300)
        created.push_back(id = ids.CreateID());
    ASSERT_EQ(id & UniqueIDGenerator::kIndexMask, 300u);

    Job job;
    GeometryJobInstruction instruction;
    instruction.id = id;
    instruction.data = &job;
    instruction.buffer = buffer;
    instruction.offset = 0;
    instruction.size = 64;
    device.ScheduleGeometryJobsInternal([](void* data) { static_cast<Job*>(data)->ran++; }, &instruction, 1);
    EXPECT_EQ(device.GetGeometryJobTasks().tasks.size(), 301u);
    // Only after this sync may ran and write be read, as the job may run on another thread.
    // Syncing also ends the buffer mapping and clears the slot's buffer, which marks the slot as
    // idle.
    device.SyncGeometryJob(id);
    EXPECT_EQ(job.ran, 1);
    EXPECT_NE(job.write, nullptr);
    EXPECT_EQ(device.GetGeometryJobTasks().tasks[300].buffer, nullptr);
    // Taken after the first sync, so neither a repeated sync nor an unknown identifier may end a
    // mapping again.
    const size_t ends = device.CountCalls("EndWriteVertices");
    device.SyncGeometryJob(id);   // already synced
    device.SyncGeometryJob(12345);  // never created
    EXPECT_EQ(device.CountCalls("EndWriteVertices"), ends);

    // A buffer that cannot map hands the job null and leaves the slot idle.
    Job failing;
    GeometryJobInstruction tooLarge = instruction;
    tooLarge.id = ids.CreateID();
    tooLarge.data = &failing;
    // The buffer holds 64 bytes, so mapping 1000 must fail.
    tooLarge.size = 1000;
    // Preset to a non-null address, so the later null can only have been stored by the device.
    failing.write = &failing;
    device.ScheduleGeometryJobsInternal([](void* data) { static_cast<Job*>(data)->ran++; }, &tooLarge, 1);
    // Takes the place of a sync: when it returns, the job must have run and its identifier must no
    // longer exist. A job still gets its call when the mapping failed, so job functions have to
    // accept a null pointer.
    device.EndGeometryJobFrame();
    EXPECT_EQ(failing.write, nullptr);
    EXPECT_EQ(failing.ran, 1);
    EXPECT_FALSE(ids.Exists(tooLarge.id));
    device.DeleteVertexBuffer(buffer);
    DestroyJobSystem();
}

TEST_F(RecordingDeviceTest, TexturesKeepTheirBytesAndNativeNames)
{
    // A fixed number instead of CreateTextureID, which would advance the process-wide counter
    // whose first values are checked elsewhere.
    const TextureID texture = 90001;
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    device.UploadTexture2D(texture, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0, 0);
    const RecordedTexture* recorded = device.FindTexture(texture);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->width, 2);
    EXPECT_EQ(recorded->format, 4);
    EXPECT_EQ(recorded->bytes, std::vector<uint8_t>(pixels, pixels + 16));
    const uint8_t patch[4] = {99, 98, 97, 96};
    // Replaces the single pixel at column 1, row 1. A row is 2 * 4 = 8 bytes, so the patch lands
    // at byte 8 + 4 = 12.
    device.UploadTextureSubData2D(texture, patch, 4, 0, 1, 1, 1, 1, 4, 0);
    EXPECT_EQ(device.FindTexture(texture)->bytes[12], 99);
    device.UploadTextureSubData2D(texture, patch, 4, 0, 2, 1, 1, 1, 4, 0);  // outside: ignored
    EXPECT_NE(device.GetNativeTextureID(texture), 0);

    device.RegisterNativeTexture(90002, 5);
    // Registering the same identifier again replaces the native name, so 6 wins over 5, and
    // unregistering leaves 0.
    device.RegisterNativeTexture(90002, 6);
    EXPECT_EQ(device.GetNativeTextureID(90002), 6);
    device.UnregisterNativeTexture(90002);
    EXPECT_EQ(device.GetNativeTextureID(90002), 0);
    device.DeleteTexture(texture);
    EXPECT_EQ(device.FindTexture(texture), nullptr);
    EXPECT_EQ(device.GetNativeTextureID(texture), 0);
}

TEST_F(RecordingDeviceTest, VertexLightsAndProjection)
{
    // With an identity view matrix, the light position reaches the shader values unchanged.
    device.SetViewMatrix(Matrix4x4f::identity);
    GfxVertexLight spot;
    spot.type = 0;
    spot.spotAngle = 0.0f;
    spot.range = 2.0f;
    spot.quadAtten = 0.25f;
    spot.position = Vector4f(1, 2, 3, 1);
    device.SetLight(1, spot);
    // A spot angle of 0 turns the cone off with x = -1 and y = 1. The third value is quadAtten and
    // the fourth the squared range, 2 * 2 = 4. Adding 1 to the first parameter's index selects
    // light 1.
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightAtten0 + 1), Vector4f(-1, 1, 0.25f, 4));
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecSpotDirection0 + 1), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 1), Vector4f(1, 2, 3, 1));
    spot.spotAngle = 60.0f;
    device.SetLight(2, spot);
    const Vector4f atten = device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightAtten0 + 2);
    // For 60 degrees, x is the cosine of the half angle, cos 30 = 0.866. The y value is 1 / (cos
    // 15 - cos 30) = 1 / (0.9659 - 0.8660), about 10.01, so the cone fades between a quarter and
    // half of the full angle.
    EXPECT_NEAR(atten.x, std::cos(30.0 * 3.14159265 / 180.0), 1e-5);
    EXPECT_NEAR(atten.y, 1.0 / (std::cos(15.0 * 3.14159265 / 180.0) - std::cos(30.0 * 3.14159265 / 180.0)), 1e-3);

    // All sixteen entries differ, so a swapped row or column shows up.
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    Matrix4x4f copy = m;
    device.CalculateDeviceProjectionMatrix(copy, true, true);
    EXPECT_EQ(std::memcmp(&copy, &m, sizeof(m)), 0);
    // The first call left the copy equal to m, so this one starts from the same values. It negates
    // row 1 and replaces row 2 by half of row 2 plus half of row 3, which moves depth from the
    // range -w to w into 0 to w: z = -w gives 0 and z = w stays w.
    device.CalculateDeviceProjectionMatrix(copy, false, true);
    EXPECT_EQ(copy.Get(1, 2), -m.Get(1, 2));
    EXPECT_EQ(copy.Get(2, 1), 0.5f * m.Get(2, 1) + 0.5f * m.Get(3, 1));

    device.SetProjectionMatrix(m);
    // Inverting has to rebuild from the projection set before it. Switching it off must bring back
    // m itself, not a matrix negated twice.
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x, -1.0f);
    EXPECT_EQ(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj).Get(1, 1), -m.Get(1, 1));
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj).Get(1, 1), m.Get(1, 1));
}

TEST_F(RecordingDeviceTest, ProgramsAcceptedByRenderer)
{
    CreateGpuProgramOutput output;
    GpuProgram* any = device.CreateGpuProgram("metal_vs whatever", output);
    ASSERT_NE(any, nullptr);
    device.DestroyGpuProgram(any);

    // The text "!!GLES" also begins "!!GLES3", so a check of the shared prefix alone would let
    // each renderer accept the other's programs. Both directions are tested.
    RecordingGfxDevice es2(kGfxRendererOpenGLES20);
    GpuProgram* gles = es2.CreateGpuProgram("!!GLES void main(){}", output);
    ASSERT_NE(gles, nullptr);
    EXPECT_TRUE(gles->IsSupported());
    es2.DestroyGpuProgram(gles);
    EXPECT_EQ(es2.CreateGpuProgram("!!GLES3 void main(){}", output), nullptr);
    RecordingGfxDevice es3(kGfxRendererOpenGLES3x);
    GpuProgram* gles3 = es3.CreateGpuProgram("!!GLES3 void main(){}", output);
    EXPECT_NE(gles3, nullptr);
    es3.DestroyGpuProgram(gles3);
    EXPECT_EQ(es3.CreateGpuProgram("!!GLES void main(){}", output), nullptr);

    // The channels its attributes feed, as GLES binds them: what the batcher reads.
    CreateGpuProgramOutput read;
    GpuProgram* lit = es3.CreateGpuProgram("!!GLES3 in vec4 _glesVertex; in vec4 _glesMultiTexCoord0;", read);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(read.channelAssigns, nullptr);
    // The source map holds one bit per shader channel. The two attributes declared in the program
    // text must set exactly the vertex and first texture coordinate bits.
    EXPECT_EQ(read.channelAssigns->GetSourceMap(), (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0));
    es3.DestroyGpuProgram(lit);
}

TEST_F(RecordingDeviceTest, PresentGoesThroughTheShellCallback)
{
    // Static because the lambda captures nothing and its only argument is the surface pointer.
    static int presented = 0;
    static void* surface = nullptr;
    int mySurface = 0;
    device.SetPresentCallback([](void* s) { ++presented, surface = s; }, &mySurface);
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
    device.PresentFrame();
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(surface, &mySurface);
    EXPECT_EQ(device.GetPresentedFrames(), 1);
}

TEST_F(RecordingDeviceTest, RenderTargetConfigsFollowTheCapabilities)
{
    EXPECT_TRUE(device.IsRenderTargetConfigValid(gGraphicsCaps.maxRenderTextureSize, 1, 0, 0));
    // The limit itself is valid and one more is not.
    EXPECT_FALSE(device.IsRenderTargetConfigValid(gGraphicsCaps.maxRenderTextureSize + 1, 1, 0, 0));
    EXPECT_EQ(device.GetMaxStaticBatchIndices(), 49152u);
}

TEST(RecordingDeviceValues, BuiltinParametersReadTheDeviceStore)
{
    ShaderPropertyServices services;
    // Stands in for name lookup: built-in names become a type tag combined with their index, and
    // every other name becomes 7.
    services.internName = [](const char* name) {
        int index = -1;
        if (IsVectorBuiltinParam(name, &index))
            return int32_t(kShaderPropBuiltinVector | uint32_t(index));
        if (IsMatrixBuiltinParam(name, &index))
            return int32_t(kShaderPropBuiltinMatrix | uint32_t(index));
        return int32_t(7);
    };
    SetShaderPropertyServices(services);
    RecordingGfxDevice device;
    // Built-in values are read from the current device, so it must be set before PrepareValues and
    // cleared again before the local device goes out of scope.
    SetGfxDevice(&device);
    device.GetBuiltinParamValues().SetVectorParam(68, Vector4f(1.5f, 2.5f, 3.5f, 4.5f));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(7, 8, 9));
    device.SetViewMatrix(view);

    GpuProgramParameters params;
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Time", -1, nullptr);
    params.AddMatrixParam(1, kShaderParamFloat, "ludra_MatrixV", 4, 4, -1, nullptr);
    params.AddVectorParam(2, kShaderParamFloat, 1, "_Unknown", -1, nullptr);
    std::vector<uint8_t> values(params.GetValuesSize());
    // A vector takes 16 bytes even when it has a single component, and a matrix takes a 4-byte
    // count followed by 64 bytes of floats: 16 + 68 + 16 = 100. After sorting, the matrix starts
    // at 0, _Unknown at 68 and _Time at 84.
    ASSERT_EQ(values.size(), 16u + 68u + 16u);
    params.PrepareValues(nullptr, nullptr, values.data());
    // Sorted by identifier as a signed word: the matrix's tag makes it
    // negative, so it comes first, then the ordinary name (7), then the vector.
    int32_t count = 0;
    std::memcpy(&count, values.data(), 4);
    EXPECT_EQ(count, 16);
    float m[16];
    std::memcpy(m, values.data() + 4, 64);
    // Element 12 holds the x translation of the view matrix, which shows that the values are
    // stored column by column.
    EXPECT_EQ(m[12], 7.0f);
    float f[4];
    std::memcpy(f, values.data() + 68, 16);
    // No source supplies _Unknown, so it must read as zero.
    EXPECT_EQ(f[0], 0.0f);
    std::memcpy(f, values.data() + 84, 16);
    EXPECT_EQ(f[1], 2.5f);
    SetGfxDevice(nullptr);
    SetShaderPropertyServices(ShaderPropertyServices());
}

TEST_F(RecordingDeviceTest, WithoutDrawKeepingDrawsAreOnlyCounted)
{
    ChannelAssigns channels;
    DrawBuffersRange range;
    range.vertexCount = 3;
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
    device.SetDrawKeeping(false);
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
    // Turning draw keeping off leaves the draw already kept in the list, while the count goes on:
    // 1 kept and 2 only counted make 3. ClearLog resets the count as well as the list.
    EXPECT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDrawCount(), 3u);
    device.ClearLog();
    EXPECT_EQ(device.GetDrawCount(), 0u);
}
