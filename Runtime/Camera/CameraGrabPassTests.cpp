// Grab passes through the cameras' services on the recording device: the
// forward loop draws a pass, grabs, draws a pass that samples the grab; what
// a frame's grabs take from the temporary pool and give back.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace
{
// Checks grab passes by running the forward loop against a recording device and then inspecting
// the device's calls, the draw log, the temporary pool and the global textures. The fixture sets
// up the graphics caps, the pool, a camera and a render loop, in that order, and takes them down
// again around each test. DrawTwoGrabbingObjects drives one frame's drawing, and the test itself
// decides beforehand whether a camera is current or another target is active.
// CleanupAfterRenderLoop stands for the end of the frame, so pool counts are read before and after
// it.
class GrabPassTest : public looptest::LoopTest
{
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.hasGrabPass = true;
        gGraphicsCaps.npotRT = 2;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        RenderBufferManager::InitRenderBufferManager();
        // The window's 120 by 80 pixels are the size the grabs are expected to have when no render
        // texture is active.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 120.0f, 80.0f));
        camera = Make<Camera>();
        loop = CreateRenderLoop(*camera);
        // The loop keeps a pointer to the fixture's own results, so these have to outlive it;
        // TearDown deletes the loop while they still exist.
        loop->context.cullResults = &results;
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        DeleteRenderLoop(loop);
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        LoopTest::TearDown();
    }
    // Two objects whose shader draws, grabs (into name, or unnamed) and draws again.
    void DrawTwoGrabbingObjects(const char* grabName)
    {
        const std::string grab = grabName != nullptr ? "GrabPass { \"" + std::string(grabName) + "\" }" : "GrabPass { }";
        Material* material = MakeMaterial(MakeShader("Shader \"G\" { SubShader { Pass { } " + grab + " Pass { } } }"));
        AddNode(MakeRenderer("a", {material}), Vector3f(0, 0, 5));
        AddNode(MakeRenderer("b", {material}), Vector3f(0, 0, 6));
        // The nodes are copied completely before the loop below hands them to the render loop,
        // since a later push_back could move the array under references already given out.
        results.nodes.resize_uninitialized(0);
        for (VisibleNode& node : nodes)
            results.nodes.push_back(node);
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(*loop, node, nullptr, -1);
        // The queue range stops at the first transparent queue, so only the opaque list filled
        // above is drawn.
        loop->context.firstQueue = 0;
        loop->context.endQueue = kQueueTransparentFirst;
        DoForwardShaderRenderLoop(loop->context, loop->opaqueObjects, true, false, results.activeLights, false, false);
    }
    // Gives null both when no global of that name is set and when the global is some other kind of
    // texture.
    RenderTexture* GlobalTexture(const char* name)
    {
        const auto& slots = Vendra::GetSharedPassContext().properties->GetTexEnvsMap();
        auto it = slots.find(Vendra::FastPropertyName(name));
        return it != slots.end() ? dynamic_cast<RenderTexture*>(it->second.env->GetTexture()) : nullptr;
    }

    struct JobSystemScope
    {
        JobSystemScope() { CreateJobSystem(1); }
        ~JobSystemScope() { DestroyJobSystem(); }
    };
    // Being a member, the job system is up before SetUp runs and goes down after TearDown. It is
    // declared ahead of results, so it also outlives them.
    JobSystemScope m_Jobs;
    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    CullResults results;
};

TEST_F(GrabPassTest, ANamedGrabIsTakenOncePerFrameAnUnnamedOneEachTime)
{
    struct Case
    {
        const char* name;
        const char* global;
        // Two objects ask for a grab each: with a name the second reuses the first's, giving 1,
        // and without a name both copy, giving 2.
        size_t grabs;
    };
    for (const Case& c : {Case{"_Behind", "_Behind", 1}, Case{nullptr, "_GrabTexture", 2}})
    {
        SCOPED_TRACE(c.global);
        log.clear();
        GetRenderManager().SetCurrentCamera(camera);
        device->ClearLog();
        // The expected log, a b a b, means that both first passes precede both second ones;
        // drawing each object to its end would log a a b b.
        DrawTwoGrabbingObjects(c.name);
        // Each object's first pass is drawn before the grab copies the target.
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
        EXPECT_EQ(device->CountCalls("GrabIntoRenderTexture"), c.grabs);
        for (const RecordedCall& call : device->GetCalls())
        {
            if (call.name == "GrabIntoRenderTexture")
            {
                EXPECT_EQ(call.detail, "0 0 120 80");
            }
        }
        // The grab is the pool's, sized by the camera, filtered and published.
        RenderBufferManager& pool = GetRenderBufferManager();
        // One texture is taken in both cases, even though the unnamed case copies twice.
        EXPECT_EQ(pool.GetTakenCount(), 1u);
        RenderTexture* texture = GlobalTexture(c.global);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetName(), std::string("GrabPass Temp"));
        EXPECT_EQ(texture->GetDataWidth(), 120);
        EXPECT_EQ(texture->GetDataHeight(), 80);
        EXPECT_EQ(texture->GetDepthFormat(), 2);
        EXPECT_EQ(texture->GetSettings().m_FilterMode, int(kTexFilterBilinear));
        // The frame's end gives every grab back.
        CleanupAfterRenderLoop(*loop);
        EXPECT_EQ(pool.GetTakenCount(), 0u);
        // The lists are emptied because the next case appends its own two objects; leftovers would
        // change the draw log and the grab count.
        loop->opaqueObjects.resize_uninitialized(0);
        nodes.resize_uninitialized(0);
    }
    EXPECT_EQ(testlog::Lines(), std::vector<std::string>());
}

TEST_F(GrabPassTest, WithoutACurrentCameraNothingIsGrabbed)
{
    // SetUp makes a camera but not a current one, so the grabs are skipped while all four draws
    // still happen.
    DrawTwoGrabbingObjects("_Behind");
    EXPECT_EQ(device->CountCalls("GrabIntoRenderTexture"), 0u);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST_F(GrabPassTest, AGrabInsideARenderTextureTakesItsSizeAndAPoolResetIsForgotten)
{
    RenderTexture* target = Make<RenderTexture>();
    target->SetWidth(32);
    target->SetHeight(16);
    // With this target active, the expected grab size comes from its 32 by 16 pixels and not from
    // the window's 120 by 80.
    ASSERT_TRUE(RenderTexture::SetActive(target));
    GetRenderManager().SetCurrentCamera(camera);
    DrawTwoGrabbingObjects(nullptr);
    RenderTexture* texture = GlobalTexture("_GrabTexture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 32);
    EXPECT_EQ(texture->GetDataHeight(), 16);
    RenderTexture::SetActive(nullptr);

    // The pool destroys its textures (the grab among them): the frame's end
    // must not hand the destroyed grab back.
    GetRenderBufferManager().Cleanup();
    // Messages logged so far are dropped, so the check below sees only what the frame's end itself
    // reports.
    testlog::Clear();
    CleanupAfterRenderLoop(*loop);
    EXPECT_EQ(testlog::Lines(), std::vector<std::string>());
}
}  // namespace
