/*
 * Records command streams with CommandBufferWriter, replays them through Execute or through a
 * camera's events, and checks what the replay did. The evidence comes from several places:
 * NotePass notes each material pass with its active target in gPasses, the recording device logs
 * draws and clears, and the tests also read log lines, global shader values and pool counts. The
 * fixture sets up the caps, render buffer pool, job system and scene before a test and takes them
 * down after it. Buffers made by MakeBuffer keep the maker's reference until TearDown, so a test
 * can still inspect a buffer after executing it.
 */
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Shaders/CommandBufferWriter.h"

namespace
{
using cmdbuftest::CommandBufferWriter;
using cmdbuftest::Target;

// Each pass a material sets, with the render texture active at that moment.
struct SetPassRecord
{
    const Ludra::Material* material;
    int pass;
    // Sampled while the pass is being set. Execution puts the earlier target back at its end, so
    // reading the active texture afterwards would not show where a draw went.
    RenderTexture* active;
};
// Lives at file scope because the observer is a free function with no fixture to reach. It
// outlives a single test, so SetUp empties it, and a test that replays several buffers clears it
// in between.
std::vector<SetPassRecord> gPasses;
void NotePass(const Ludra::Material& material, const Shader&, int pass)
{
    gPasses.push_back({&material, pass, RenderTexture::GetActive()});
}

class CommandBufferTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        InitializeRepeatingLogMessages();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.npotRT = 2;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        RenderBufferManager::InitRenderBufferManager();
        CreateJobSystem(2);
        // A scene that already exists is used as it is. m_MadeScene remembers whether this fixture
        // made one, so that TearDown destroys no scene it did not create.
        if (Ludra::GetScenePtr() == nullptr)
        {
            Ludra::CreateScene();
            m_MadeScene = true;
        }
        gPasses.clear();
        Ludra::SetMaterialPassObserver(&NotePass);
    }
    void TearDown() override
    {
        // The observer goes first, so nothing that happens during the rest of the teardown is
        // recorded.
        Ludra::SetMaterialPassObserver(nullptr);
        // Drops the maker's reference while the pool still exists. A test may end with temporaries
        // still held, as the blit test does, and those textures belong to the pool that is cleaned
        // up further down.
        for (RenderingCommandBuffer* buffer : m_Buffers)
            buffer->Release();
        if (m_MadeScene)
            Ludra::DestroyScene();
        DestroyJobSystem();
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        DestroyRepeatingLogMessages();
        RecordingDeviceTest::TearDown();
    }
    void ReleaseDeviceResources() override { DestroyMeshVertexFormatManager(); }

    // The buffer has to live on the heap and end through Release, since its destructor is private.
    // The list holds the one reference the constructor gives; adding the buffer to an event takes
    // a further one.
    RenderingCommandBuffer& MakeBuffer(const char* name)
    {
        m_Buffers.push_back(new RenderingCommandBuffer(name));
        return *m_Buffers.back();
    }
    // The shader text repeats an empty pass passCount times: 2 gives "Pass { } Pass { } ", so the
    // valid pass indices are 0 and 1.
    Ludra::Material* MakeMaterial(int passCount)
    {
        std::string passes;
        for (int i = 0; i < passCount; ++i)
            passes += "Pass { } ";
        Shader* shader = Produce<Shader>();
        shader->Reset();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(shader->SetScript("Shader \"CommandBuffer/Test\" { SubShader { " + passes + "} }"));
        m_Objects.push_back(shader);
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    Mesh* MakeQuad()
    {
        Mesh* mesh = Produce<Mesh>();
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(corners, 4);
        // Two triangles, 0-1-3 and 0-3-2, share the diagonal from corner 0 to corner 3 and wind
        // the same way.
        const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
        return mesh;
    }
    // Streams carry a name as its integer index, so tests must convert text with this before
    // writing it.
    static int Name(const char* name) { return Vendra::FastPropertyName(name).index; }
    static const Vendra::PropertySheet& Globals() { return *Vendra::GetSharedPassContext().properties; }
    // The default of -1 stands for a value that was not set. It works because the tests write
    // positive numbers only; a test that writes -1 must pass another default.
    static float GlobalFloat(const char* name, float missing = -1.0f)
    {
        const auto& floats = Globals().GetFloatsMap();
        auto it = floats.find(Vendra::FastPropertyName(name));
        return it == floats.end() ? missing : it->second;
    }
    // Matches a part of the line, so text around the message does not matter. A line that contains
    // the text twice still counts once.
    static int CountLogged(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : testlog::Lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    void Execute(RenderingCommandBuffer& buffer) { buffer.ExecuteCommandBuffer(Vendra::GetSharedPassContext()); }

    std::vector<RenderingCommandBuffer*> m_Buffers;
    bool m_MadeScene = false;
};

TEST_F(CommandBufferTest, ATemporaryTargetIsDrawnIntoAndTheEarlierTargetComesBack)
{
    RenderTexture* earlier = MakeRenderTexture();
    earlier->SetWidth(64);
    earlier->SetHeight(32);
    ASSERT_TRUE(RenderTexture::SetActive(earlier));
    Ludra::Material* material = MakeMaterial(1);
    Mesh* quad = MakeQuad();
    RenderingCommandBuffer& buffer = MakeBuffer("temporary");
    CommandBufferWriter out(buffer);
    // The 16 by 8 size differs from the 64 by 32 of the earlier target, so the width alone tells
    // which of the two was drawn into.
    const int name = Name("_CommandTemp");
    out.GetTemporaryRT(name, 16, 8);
    out.SetRenderTarget(Target {0, 0, name});
    out.DrawMesh(Matrix4x4f::identity, quad->GetInstanceID(), material->GetInstanceID(), 0, -1);
    // Forgets the calls made while setting up, so the draw count below belongs to the replay
    // alone.
    device->ClearLog();
    Execute(buffer);

    // Executing does not give temporaries back by itself: the texture stays with the buffer until
    // ReleaseTempRTs is called below.
    ASSERT_EQ(buffer.GetTempRTCount(), 1u);
    ASSERT_EQ(gPasses.size(), 1u);
    // The buffer offers no access to its temporary textures, so the test takes the pointer from
    // the recorded pass.
    RenderTexture* temporary = gPasses[0].active;
    ASSERT_NE(temporary, nullptr);
    EXPECT_NE(temporary, earlier);
    EXPECT_EQ(temporary->GetDataWidth(), 16);
    EXPECT_EQ(device->GetDraws().size(), 1u);
    EXPECT_EQ(RenderTexture::GetActive(), earlier);
    // Checks the device's colour surface as well, since the active texture and the surface really
    // bound could disagree.
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), earlier->GetColorSurface());
    // The temporary texture is also the global texture of its name.
    const auto& textures = Globals().GetTexEnvsMap();
    auto it = textures.find(Vendra::FastPropertyName("_CommandTemp"));
    ASSERT_NE(it, textures.end());
    EXPECT_EQ(it->second.env->GetTextureID(), temporary->GetTextureID());

    buffer.ReleaseTempRTs();
    EXPECT_EQ(buffer.GetTempRTCount(), 0u);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
}

TEST_F(CommandBufferTest, AMissingTemporaryIsLoggedOnceAndLeavesTheTarget)
{
    RenderTexture* earlier = MakeRenderTexture();
    ASSERT_TRUE(RenderTexture::SetActive(earlier));
    RenderingCommandBuffer& buffer = MakeBuffer("Missing");
    CommandBufferWriter out(buffer);
    out.SetRenderTarget(Target {0, 0, Name("_NeverTaken")});
    // Follows the failed command so that its value shows the stream went on after the failure.
    out.SetGlobalFloat(Name("_AfterMissing"), 3.0f);
    // The failure happens in all ten runs, yet the message must appear once: repeats of the same
    // text are held back.
    for (int frame = 0; frame < 10; ++frame)
        Execute(buffer);
    EXPECT_EQ(CountLogged("CommandBuffer: temporary render texture _NeverTaken not found while executing Missing "
                          "(SetRenderTarget)"),
              1);
    EXPECT_EQ(RenderTexture::GetActive(), earlier);
    EXPECT_EQ(GlobalFloat("_AfterMissing"), 3.0f);
}

TEST_F(CommandBufferTest, ReleasingANameTwiceReleasesItsTextureOnce)
{
    RenderingCommandBuffer& buffer = MakeBuffer("twice");
    CommandBufferWriter out(buffer);
    const int a = Name("_TempA"), b = Name("_TempB");
    out.GetTemporaryRT(a, 8, 8);
    out.GetTemporaryRT(b, 4, 4);
    out.ReleaseTemporaryRT(a);
    out.ReleaseTemporaryRT(a);
    Execute(buffer);
    RenderBufferManager& pool = GetRenderBufferManager();
    // Two textures are taken, then A goes back: one taken, one free. The second release finds no
    // entry named A, so the counts stay at one and one, and B is untouched.
    EXPECT_EQ(buffer.GetTempRTCount(), 1u);
    EXPECT_EQ(pool.GetTakenCount(), 1u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    buffer.ReleaseTempRTs();
    EXPECT_EQ(pool.GetTakenCount(), 0u);
}

TEST_F(CommandBufferTest, DrawRendererDrawsEveryPassOrTheOneAskedAndRefusesAnInvalidPass)
{
    MeshRenderer& renderer = MakeComponent<MeshRenderer>();
    Ludra::Material* material = MakeMaterial(2);
    RenderingCommandBuffer& buffer = MakeBuffer("passes");
    CommandBufferWriter out(buffer);
    out.DrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, -1);
    out.DrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, 1);
    out.DrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, 5);
    // Missing objects skip their command silently.
    out.DrawRenderer(0, material->GetInstanceID(), 0, -1);
    out.DrawRenderer(renderer.GetInstanceID(), 0, 0, -1);
    Execute(buffer);
    std::vector<int> passes;
    for (const SetPassRecord& record : gPasses)
        passes.push_back(record.pass);
    // Pass -1 draws passes 0 and 1, the second command adds pass 1, and pass 5 of a two-pass
    // material adds nothing but its message.
    EXPECT_EQ(passes, (std::vector<int> {0, 1, 1}));
    EXPECT_EQ(CountLogged("RenderingCommandBuffer: invalid pass index 5 in DrawRenderer"), 1);
    EXPECT_FALSE(renderer.IsTransformDirty());
}

TEST_F(CommandBufferTest, AnUnknownCommandEndsItsBufferAndTheNextBufferRuns)
{
    RenderingCommandBuffer& first = MakeBuffer("First");
    CommandBufferWriter a(first);
    a.ClearRenderTarget(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Code 12 equals kRenderCommandTypeCount, the first value past the known commands. It has no
    // payload size, so the reader cannot find where the next command starts and has to stop.
    a.Code(12);
    a.SetGlobalFloat(Name("_AfterUnknown"), 1.0f);
    RenderingCommandBuffer& second = MakeBuffer("Second");
    CommandBufferWriter(second).SetGlobalFloat(Name("_SecondRan"), 2.0f);
    RenderEventsContext events;
    ASSERT_TRUE(events.AddCommandBuffer(kRenderEventAfterForwardOpaque, first));
    ASSERT_TRUE(events.AddCommandBuffer(kRenderEventAfterForwardOpaque, second));
    // The event count is one past the last event and must be refused; otherwise the second buffer
    // would be held under an event that does not exist.
    EXPECT_FALSE(events.AddCommandBuffer(kRenderEventCount, second));
    device->ClearLog();
    events.ExecuteCommandBuffers(kRenderEventAfterForwardOpaque, Vendra::GetSharedPassContext());
    EXPECT_EQ(CountLogged("Unknown RenderingCommandBuffer command: 12 (previous command: 5) in First"), 1);
    // The clear stood before the unknown code, so it has already run: stopping a stream does not
    // undo its earlier commands.
    EXPECT_EQ(device->CountCalls("Clear"), 1u);
    EXPECT_EQ(GlobalFloat("_AfterUnknown"), -1.0f);
    EXPECT_EQ(GlobalFloat("_SecondRan"), 2.0f);
}

TEST_F(CommandBufferTest, StreamsAreReadWithinTheirSize)
{
    Mesh* quad = MakeQuad();
    Ludra::Material* material = MakeMaterial(1);
    // A draw-mesh with one count 0 is 84 bytes: the next command follows.
    RenderingCommandBuffer& zero = MakeBuffer("Zero");
    // Property data follows only when both counts are non-zero, so 3 records with 0 floats add no
    // bytes.
    CommandBufferWriter(zero).DrawMeshCounts(quad->GetInstanceID(), material->GetInstanceID(), 3, 0);
    CommandBufferWriter(zero).SetGlobalFloat(Name("_AfterZeroCount"), 4.0f);
    // The draw takes a 4-byte code and 84 bytes of payload, the float command 4 + 8 = 12, together
    // 100 bytes.
    EXPECT_EQ(zero.GetStream().size(), 4u + 84u + 12u);
    Execute(zero);
    EXPECT_EQ(GlobalFloat("_AfterZeroCount"), 4.0f);
    EXPECT_EQ(gPasses.size(), 1u);

    // Counts past the end, a payload cut short, a negative count: each
    // stops its buffer with the truncation message.
    struct Case
    {
        const char* name;
        int code;
        void (*write)(CommandBufferWriter& out, int mesh, int material);
    };
    // The first case announces 2 records and 8 floats, which need 2 * 16 + 8 * 4 = 64 bytes that
    // the stream does not hold. The last leaves a clear with less than its 28 bytes of payload.
    const Case cases[] = {
        {"Counts", 1, [](CommandBufferWriter& out, int mesh, int material) { out.DrawMeshCounts(mesh, material, 2, 8); }},
        {"Negative", 1,
         [](CommandBufferWriter& out, int mesh, int material) { out.DrawMeshCounts(mesh, material, -1, 8); }},
        {"Short", 5,
         [](CommandBufferWriter& out, int, int) {
             out.ClearRenderTarget(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
             out.Truncate(4);
         }},
    };
    for (const Case& c : cases)
    {
        RenderingCommandBuffer& buffer = MakeBuffer(c.name);
        CommandBufferWriter out(buffer);
        out.SetGlobalFloat(Name("_BeforeTruncation"), float(c.code));
        c.write(out, quad->GetInstanceID(), material->GetInstanceID());
        // The passes of the zero-count draw and of earlier cases would otherwise make the
        // emptiness check below fail.
        gPasses.clear();
        device->ClearLog();
        Execute(buffer);
        // The buffer's name is part of the message, so the two cases with code 1 give different
        // texts and are counted apart.
        EXPECT_EQ(CountLogged("RenderingCommandBuffer: truncated command " + std::to_string(c.code) + " in " + c.name),
                  1)
            << c.name;
        EXPECT_EQ(GlobalFloat("_BeforeTruncation"), float(c.code)) << c.name;
        EXPECT_TRUE(gPasses.empty()) << c.name;
        // A command is checked as a whole before it acts, so a clear cut short must not reach the
        // device.
        EXPECT_EQ(device->CountCalls("Clear"), 0u) << c.name;
    }
}

TEST_F(CommandBufferTest, BuiltinTypesOneAndTwoWithoutATextureAreTheFrameBuffer)
{
    RenderTexture* earlier = MakeRenderTexture();
    ASSERT_TRUE(RenderTexture::SetActive(earlier));
    Ludra::Material* material = MakeMaterial(1);
    Mesh* quad = MakeQuad();
    RenderingCommandBuffer& buffer = MakeBuffer("Builtins");
    CommandBufferWriter out(buffer);
    for (int builtin : {1, 2})
    {
        // Binding the earlier texture again in each round means a null active texture must come
        // from the built-in target, not from the round before.
        out.SetRenderTarget(Target {earlier->GetInstanceID(), 0, -1});
        out.SetRenderTarget(Target {0, builtin, -1});
        out.DrawMesh(Matrix4x4f::identity, quad->GetInstanceID(), material->GetInstanceID(), 0, 0);
    }
    // Any other type without a texture is not found.
    out.SetRenderTarget(Target {0, 3, -1});
    // Built-in types refer to the current camera's textures; without a camera none of them has
    // one, which is the case under test.
    GetRenderManager().SetCurrentCamera(nullptr);
    Execute(buffer);
    ASSERT_EQ(gPasses.size(), 2u);
    EXPECT_EQ(gPasses[0].active, nullptr);
    EXPECT_EQ(gPasses[1].active, nullptr);
    EXPECT_EQ(CountLogged("CommandBuffer: built-in render texture type 3 not found while executing Builtins "
                          "(SetRenderTarget)"),
              1);
    EXPECT_EQ(RenderTexture::GetActive(), earlier);
}

TEST_F(CommandBufferTest, BlitsDrawThroughTheirMaterialIntoTheDestination)
{
    RenderTexture* destination = MakeRenderTexture();
    destination->SetWidth(32);
    destination->SetHeight(32);
    Ludra::Material* material = MakeMaterial(2);
    material->SetName("TwoPasses");
    RenderingCommandBuffer& buffer = MakeBuffer("Blits");
    CommandBufferWriter out(buffer);
    const int source = Name("_BlitSource");
    out.GetTemporaryRT(source, 16, 16);
    // Pass -1 draws all passes, here 0 and 1, which accounts for both expected records.
    out.Blit(Target {0, 0, source}, Target {destination->GetInstanceID(), 0, -1}, material->GetInstanceID(), -1);
    // Pass 2 is the first index past a two-pass material, so it tests the edge of the range check.
    out.Blit(Target {0, 0, source}, Target {destination->GetInstanceID(), 0, -1}, material->GetInstanceID(), 2);
    // Without a material the copy needs the blit-copy shader, which is missing here.
    out.Blit(Target {0, 0, source}, Target {destination->GetInstanceID(), 0, -1}, 0, -1);
    // Starts from no active texture, so the last check shows that null is restored too and the
    // destination does not stay bound.
    RenderTexture::SetActive(nullptr);
    device->ClearLog();
    Execute(buffer);
    ASSERT_EQ(gPasses.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(gPasses[size_t(i)].pass, i);
        EXPECT_EQ(gPasses[size_t(i)].active, destination);
    }
    // Both draws come from the first blit; the two refused ones log a message and draw nothing.
    EXPECT_EQ(device->GetDraws().size(), 2u);
    EXPECT_EQ(CountLogged("Invalid pass number (2) for Graphics.Blit. Material=TwoPasses, npasses=2"), 1);
    EXPECT_EQ(CountLogged("Unable to use Blit. Shader is not yet initialized!"), 1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// The camera runs its buffers at its events and lets go of them, and of
// their temporary textures, when it is cleaned up.
TEST_F(CommandBufferTest, TheCameraRunsItsEventsAndReleasesItsBuffers)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetRenderingPath(Camera::kRenderPathForward);
    Mesh* quad = MakeQuad();
    // One material per event, kept in the order the events should fire, so the recorded materials
    // identify both which buffers ran and when.
    std::vector<Ludra::Material*> byEvent;
    for (int event : {kRenderEventBeforeForwardOpaque, kRenderEventAfterForwardOpaque, kRenderEventBeforeForwardAlpha,
                      kRenderEventAfterForwardAlpha, kRenderEventAfterEverything})
    {
        Ludra::Material* material = MakeMaterial(1);
        byEvent.push_back(material);
        RenderingCommandBuffer& buffer = MakeBuffer("event");
        CommandBufferWriter out(buffer);
        // All five buffers use the same name. Each keeps its own list of temporaries, so they do
        // not release one another's textures.
        out.GetTemporaryRT(Name("_EventTemp"), 8, 8);
        out.DrawMesh(Matrix4x4f::identity, quad->GetInstanceID(), material->GetInstanceID(), 0, -1);
        ASSERT_TRUE(camera.GetRenderEventsContext().AddCommandBuffer(event, buffer));
        // One reference is the maker's, the other is held through the camera's events context.
        EXPECT_EQ(buffer.GetRefCount(), 2);
    }
    CullResults results;
    camera.Cull(results);
    camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    std::vector<const Ludra::Material*> drawn;
    for (const SetPassRecord& record : gPasses)
        drawn.push_back(record.material);
    // Comparing whole lists checks order and number together: an event that is skipped, repeated
    // or run too early fails here.
    EXPECT_EQ(drawn, std::vector<const Ludra::Material*>(byEvent.begin(), byEvent.end()));
    // The render's end gave the temporaries back.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);

    // Destroying the camera must drop the references its events hold, leaving only the maker's for
    // TearDown to release.
    DestroyObjectHighLevel(camera.GetGameObjectPtr());
    m_Made.clear();
    for (RenderingCommandBuffer* buffer : m_Buffers)
        EXPECT_EQ(buffer->GetRefCount(), 1);
}
}  // namespace
