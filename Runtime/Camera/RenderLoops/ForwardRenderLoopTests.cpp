// The forward and vertex-lit loops drawing whole lists on the recording
// device: what is batched, which passes run, and where the camera
// renderables fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace
{
// One base and one additive pass: an object with an additional light gets both, an object without
// one gets the base pass alone.
const char* const kLitText =
    "Shader \"Lit\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } BindChannels { Bind \"vertex\", vertex } } } }";

class ForwardLoopTest : public looptest::LoopTest
{
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        camera = Make<Camera>();
        loop = CreateRenderLoop(*camera);
        // The tests that call a loop directly need this pointer. DoRenderLoop takes the results as
        // an argument and leaves the pointer null when it returns.
        loop->context.cullResults = &results;
    }
    void TearDown() override
    {
        DeleteRenderLoop(loop);
        LoopTest::TearDown();
    }
    // Every node sees every active light, as the per-object culling would list them.
    void GiveEveryNodeAllLights()
    {
        // Builds offsets with one entry more than there are nodes: the lights of node n lie in
        // culledLights from offset n up to offset n + 1. Two nodes and one light give the offsets
        // 0, 1, 2 and two culled entries, both naming light 0.
        results.perObjectLightOffsets.resize_uninitialized(0);
        results.culledLights.resize_uninitialized(0);
        for (size_t n = 0; n < nodes.size(); ++n)
        {
            results.perObjectLightOffsets.push_back(uint32_t(results.culledLights.size()));
            for (size_t l = 0; l < results.activeLights.lights.size(); ++l)
                results.culledLights.push_back(CulledLight{uint32_t(l), 1.0f});
        }
        results.perObjectLightOffsets.push_back(uint32_t(results.culledLights.size()));
    }
    // The records of every node, as the frame builds them, in the nodes of the results.
    void BuildRecords()
    {
        // All nodes are copied before the first record is made. Records point at their node, and a
        // node array still growing could move the nodes under them.
        results.nodes.resize_uninitialized(0);
        for (VisibleNode& node : nodes)
            results.nodes.push_back(node);
        loop->opaqueObjects.resize_uninitialized(0);
        loop->transparentObjects.resize_uninitialized(0);
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(*loop, node, nullptr, -1);
    }
    void AddImportantPointLight()
    {
        Light* light = Make<Light>();
        light->SetType(Light::kPoint);
        light->SetRange(100.0f);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = light;
        active.lightType = Light::kPoint;
        active.lightRenderMode = 1;
        active.cullingMask = 0xFFFFFFFFu;
        active.range = 100.0f;
        // A quarter in from the edge and half as wide and high as the camera's rectangle; the
        // scissor columns expected below follow from these fractions.
        active.screenRect = Rectf(0.25f, 0.25f, 0.5f, 0.5f);
    }
    void DrawOpaque()
    {
        loop->context.firstQueue = 0;
        loop->context.endQueue = kQueueTransparentFirst;
        DoForwardShaderRenderLoop(loop->context, loop->opaqueObjects, true, false, results.activeLights, false, false);
    }

    // Cull results complete their fences when they go, so the job system
    // is made before them and outlives them.
    struct JobSystemScope
    {
        JobSystemScope() { CreateJobSystem(1); }
        ~JobSystemScope() { DestroyJobSystem(); }
    };
    // Has to stay declared above results: members are destroyed in reverse order, so this one goes
    // last of the two.
    JobSystemScope m_Jobs;
    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    CullResults results;
};

// Both objects share material, static batch and lights, so the second base pass finds the state
// unchanged and joins the first. An additive pass counts as a state change each time and is drawn
// singly once per additional light, which gives one batch entry followed by two single ones.
TEST_F(ForwardLoopTest, BasePassesBatchAndAdditivePassesDrawOneByOne)
{
    Material* material = MakeMaterial(MakeShader(kLitText));
    auto& a = MakeRenderer("a", {material});
    auto& b = MakeRenderer("b", {material});
    a.batching = b.batching = true;
    // Objects with several passes batch only when statically batched.
    a.staticBatch = b.staticBatch = 1;
    AddNode(a, Vector3f(0, 0, 5));
    AddNode(b, Vector3f(0, 0, 6));
    AddImportantPointLight();
    GiveEveryNodeAllLights();
    BuildRecords();
    loop->context.cameraRenderRect = Rectf(0, 0, 64, 64);
    device->ClearLog();
    DrawOpaque();
    EXPECT_EQ(log, (std::vector<std::string>{"a batch", "a", "b"}));
    // Each additive draw of the point light is cut to the light's part of the screen.
    // (Rows are flipped to the back buffer's, whose height the test leaves unknown.)
    std::vector<std::pair<int, int>> columns;
    for (const RecordedCall& call : device->GetCalls())
    {
        int x = 0, y = 0, width = 0, height = 0;
        if (call.name == "SetScissorRect" && std::sscanf(call.detail.c_str(), "%d %d %d %d", &x, &y, &width, &height) == 4)
            columns.emplace_back(x, width);
    }
    // The light's rectangle in a camera rectangle 64 wide: 0.25 * 64 = 16 for the left edge and
    // 0.5 * 64 = 32 for the width, once for each object. Exactly two entries also means that
    // ending a light's cut sets no further rectangle.
    EXPECT_EQ(columns, (std::vector<std::pair<int, int>>{{16, 32}, {16, 32}}));
    // After each local light the loop hands ClearScissorRect the state it found on entry, so the
    // last light's cut must not stay on.
    EXPECT_FALSE(device->IsScissorEnabled());

    // Without additional lights the additive pass is not drawn at all.
    log.clear();
    // The per-object lists hold indices into the active lights, so they are made again after the
    // lights go; the old entries would name a light that is no longer there. The records are
    // rebuilt as well.
    results.activeLights.lights.resize_uninitialized(0);
    GiveEveryNodeAllLights();
    BuildRecords();
    DrawOpaque();
    EXPECT_EQ(log, (std::vector<std::string>{"a batch"}));
}
}  // namespace

namespace
{
using looptest::LoggingRenderable;


// The walk starts at the stage's first queue, so key 2000 is passed over, and key 5000 is not
// below the end queue. Key 3000 is drawn when the loop reaches queue 3000, before that queue's
// objects but after the object of queue 2600.
TEST_F(ForwardLoopTest, CameraRenderablesFallBetweenTheQueuesOfTheTransparentStage)
{
    LoggingRenderable geometry(log, "renderable 2000"), halo(log, "renderable 3000"), overlay(log, "renderable 5000");
    RenderManager& manager = GetRenderManager();
    manager.AddCameraRenderable(&geometry, 2000);
    manager.AddCameraRenderable(&halo, 3000);
    manager.AddCameraRenderable(&overlay, 5000);

    // A pass without a LightMode tag counts as an Always pass, which both the forward and the
    // vertex-lit rules accept, so one shader serves both loops.
    Shader* shader = MakeShader("Shader \"Plain\" { SubShader { Pass { } } }");
    auto& first = MakeRenderer("object 2600", {MakeMaterial(shader, 2600)});
    auto& second = MakeRenderer("object 3000", {MakeMaterial(shader, 3000)});
    // Added in the reverse of the expected order, so that order has to come from sorting and not
    // from the order of adding.
    AddNode(second, Vector3f(0, 0, 1));
    AddNode(first, Vector3f(0, 0, 9));
    BuildRecords();
    // Queue 2600 already belongs to the transparent list, so both records must be there and none
    // in the opaque one.
    ASSERT_EQ(loop->transparentObjects.size(), 2u);
    loop->context.firstQueue = kQueueTransparentFirst;
    loop->context.endQueue = kQueueTransparentEnd;
    const std::vector<std::string> expected = {"object 2600", "renderable 3000", "object 3000"};

    DoForwardShaderRenderLoop(loop->context, loop->transparentObjects, false, false, results.activeLights, false,
                              false);
    EXPECT_EQ(log, expected);
    log.clear();
    DoForwardVertexRenderLoop(loop->context, loop->transparentObjects, false, results.activeLights, false, false);
    EXPECT_EQ(log, expected);

    // Skipped on request.
    log.clear();
    loop->context.skipCameraRenderables = true;
    DoForwardShaderRenderLoop(loop->context, loop->transparentObjects, false, false, results.activeLights, false,
                              false);
    EXPECT_EQ(log, (std::vector<std::string>{"object 2600", "object 3000"}));
    // The manager holds bare pointers to these locals, so they are taken out before the test
    // returns.
    manager.RemoveCameraRenderable(&geometry);
    manager.RemoveCameraRenderable(&halo);
    manager.RemoveCameraRenderable(&overlay);
}

// By the rules of IsVertexLitPassSuitable, an object without a lightmap is refused the VertexLM
// pass, and ShadowCaster falls to the default case. The Vertex pass and the untagged one remain,
// hence two entries for one object.
TEST_F(ForwardLoopTest, TheVertexLitLoopDrawsVertexAndAlwaysPassesOnly)
{
    Shader* shader = MakeShader(
        "Shader \"V\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } "
        "Pass { Tags { \"LightMode\" = \"VertexLM\" } } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } "
        "Pass { } } }");
    auto& r = MakeRenderer("r", {MakeMaterial(shader)});
    AddNode(r, Vector3f(0, 0, 1));
    BuildRecords();
    loop->context.firstQueue = 0;
    loop->context.endQueue = kQueueTransparentFirst;
    DoForwardVertexRenderLoop(loop->context, loop->opaqueObjects, true, results.activeLights, false, false);
    // The VERTEX and ALWAYS passes, each set up on its own.
    EXPECT_EQ(log, (std::vector<std::string>{"r", "r"}));
    // The shader's only sub-shader has index 0, and the record must name it once the loop has run.
    EXPECT_EQ(loop->opaqueObjects[0].subShaderIndex, 0u);
}
}  // namespace

namespace
{
// Runs whole frames, in which the opaque and the transparent call each walk the same container.
// Key 2500 lies between the queues of the two objects, where one call hands over to the next:
// overlapping ranges would log it twice, a gap would leave it out.
TEST_F(ForwardLoopTest, AFrameDrawsEachCameraRenderableOnce)
{
    LoggingRenderable geometry(log, "renderable 2000"), edge(log, "renderable 2500"), halo(log, "renderable 3000");
    RenderManager& manager = GetRenderManager();
    // Added out of key order; the multimap puts them in order.
    manager.AddCameraRenderable(&halo, 3000);
    manager.AddCameraRenderable(&geometry, 2000);
    manager.AddCameraRenderable(&edge, 2500);
    Shader* shader = MakeShader("Shader \"Plain\" { SubShader { Pass { } } }");
    auto& opaque = MakeRenderer("object 2000", {MakeMaterial(shader)});
    auto& transparent = MakeRenderer("object 3000", {MakeMaterial(shader, 3000)});
    AddNode(opaque, Vector3f(0, 0, 1));
    AddNode(transparent, Vector3f(0, 0, 1));
    for (VisibleNode& node : nodes)
        results.nodes.push_back(node);
    const std::vector<std::string> expected = {"renderable 2000", "object 2000", "renderable 2500", "renderable 3000",
                                               "object 3000"};
    // The same loop object runs the paths in turn, so nothing one path leaves behind may change
    // what the next one draws.
    for (int path : {1, 0, 3})
    {
        log.clear();
        // Turned on before each frame, so the check afterwards shows that the frame left the
        // caller's setting as it was.
        device->SetWireframe(true);
        DoRenderLoop(*loop, path, results, nullptr, false);
        EXPECT_EQ(log, expected) << "path " << path;
        EXPECT_TRUE(device->GetWireframe());
        // The pointer to the caller's results must not outlast the call.
        EXPECT_EQ(loop->context.cullResults, nullptr);
    }
    manager.RemoveCameraRenderable(&geometry);
    manager.RemoveCameraRenderable(&edge);
    manager.RemoveCameraRenderable(&halo);
}
}  // namespace

namespace
{
// Both sort values grow towards the camera: the view-space z is negative in front of it, and the
// squared distance is negated. For a camera at the origin the object at (0, 3, 4) would have the
// squared distance 9 + 16 = 25 and sort at -25.
TEST_F(ForwardLoopTest, TheFrameSortsByViewDepthWhenOrthographicAndBySquaredDistanceOtherwise)
{
    Shader* shader = MakeShader("Shader \"Plain\" { SubShader { Pass { } } }");
    auto& r = MakeRenderer("r", {MakeMaterial(shader, 3000)});
    AddNode(r, Vector3f(0, 3, 4));
    for (VisibleNode& node : nodes)
        results.nodes.push_back(node);
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    // The third row of the view matrix applied to the point (0, 3, 4); its x term drops out
    // because x is 0.
    const float z = view.Get(2, 1) * 3.0f + view.Get(2, 2) * 4.0f + view.Get(2, 3);
    const Vector3f at = camera->GetPosition();
    const float squared = at.x * at.x + (3.0f - at.y) * (3.0f - at.y) + (4.0f - at.z) * (4.0f - at.z);
    // Sort mode 0 follows the projection. Mode 1 takes the squared distance even for an
    // orthographic camera, and mode 2 the view depth even for a perspective one.
    struct Case
    {
        bool orthographic;
        int sortMode;
        float expected;
    } cases[] = {{true, 0, z}, {false, 0, -squared}, {true, 1, -squared}, {false, 2, z}};
    for (const Case& c : cases)
    {
        camera->SetOrthographic(c.orthographic);
        camera->SetSortMode(c.sortMode);
        DoRenderLoop(*loop, 1, results, nullptr, false);
        // Four frames run on one loop, and the list must still hold one record: it is built anew
        // each frame, not added to.
        ASSERT_EQ(loop->transparentObjects.size(), 1u);
        EXPECT_FLOAT_EQ(loop->transparentObjects[0].sortDistance, c.expected)
            << "orthographic " << c.orthographic << " sort mode " << c.sortMode;
        // The view depth is the positive distance along the view axis and stays the same in all
        // four cases, whatever the sort distance uses.
        EXPECT_FLOAT_EQ(loop->transparentObjects[0].viewDepth, -z);
    }
}
}  // namespace
