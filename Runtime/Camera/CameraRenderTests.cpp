/*
 * Checks what a camera culls, clears, binds and tells the shaders, by reading the calls and state
 * that a recording device keeps in place of real drawing. The fixture installs that device, the
 * render settings, a job system and a scene around each test. A typical test makes a camera,
 * passes one CullResults through Cull and then Render, and compares the recorded clears, since a
 * solid-colour camera clears once per render. Callbacks that the engine calls in mid-cull or
 * mid-render are plain functions, so they share counters and pointers with the tests through
 * globals, which a test sets before it registers them.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Read through ActiveColorSpace whenever the colour space is asked for, so a test can switch it
// between two clears. 0 leaves colours unconverted.
int gColorSpace = 0;
int ActiveColorSpace()
{
    return gColorSpace;
}

// A camera drawing into a recording device, with render settings the test
// may give a skybox.
class CameraRenderTest : public cameratest::CameraTest
{
protected:
    // The base fixture goes first, then the device, since what follows may already reach for the
    // current device.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererOpenGLES20);
        // Both device pointers lead to the same recorder, so calls are logged whichever of them
        // the code goes through.
        SetRealGfxDevice(m_Device.get());
        SetGfxDevice(m_Device.get());
        m_Settings = Produce<RenderSettings>();
        m_Objects.push_back(m_Settings);
        SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Settings);
        // Globals outlive a fixture, so the value is set afresh and does not depend on how the
        // test before ended.
        gColorSpace = 0;
        Texture::SetActiveColorSpaceSource(&ActiveColorSpace);
        CreateJobSystem(2);
        // A scene may already exist; then it is used as it is, and m_MadeScene stays false so that
        // TearDown leaves it standing.
        if (Ludra::GetScenePtr() == nullptr)
        {
            Ludra::CreateScene();
            m_MadeScene = true;
        }
    }
    // Takes things down roughly in reverse. The base's teardown runs while the recorder is still
    // installed, so objects that go there still find a device; the two pointers are cleared last,
    // before m_Device itself is destroyed.
    void TearDown() override
    {
        // Puts empty callbacks back, as the pre-render test installs its own and leaves their
        // removal to this line.
        SetCameraScriptCallbacks(CameraScriptCallbacks());
        if (m_MadeScene)
            Ludra::DestroyScene();
        DestroyJobSystem();
        Texture::SetActiveColorSpaceSource(nullptr);
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        CameraTest::TearDown();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }
    // The recorded clears, each "flags r g b a depth stencil".
    std::vector<std::string> Clears() const
    {
        // Kept in call order, so index 0 is the first clear since the last ClearLog.
        std::vector<std::string> clears;
        for (const RecordedCall& call : m_Device->GetCalls())
            if (call.name == "Clear")
                clears.push_back(call.detail);
        return clears;
    }
    // Looks the parameter up by the name shaders use and returns the value the device holds now,
    // not a logged one.
    Vector4f BuiltinVector(const char* name) const
    {
        return m_Device->GetBuiltinParamValues().GetVectorParam(FindBuiltinVectorParam(name));
    }

    // Owns the recorder. The global device pointers merely borrow it, so they must be reset before
    // this member goes.
    std::unique_ptr<RecordingGfxDevice> m_Device;
    RenderSettings* m_Settings = nullptr;
    // True when this fixture created the scene and so has to destroy it.
    bool m_MadeScene = false;
};

// Counts lines that contain the text, not occurrences: a line holding it twice adds 1. Lines add
// up until testlog::Clear is called.
int CountLogged(const std::string& part)
{
    int n = 0;
    for (const std::string& line : testlog::Lines())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// The camera that CullAgain culls; it must be set before the callback is registered.
Camera* gNested = nullptr;
// Shared by CullAgain and RenderAgain. Besides counting, it proves that the callback ran at all,
// without which a test of a refusal would pass for nothing.
int gNestedCalls = 0;

// Runs inside the outer cull. A refused inner cull returns before it announces any output, so this
// function is not entered again and the recursion ends at one level.
void CullAgain(const CullingOutput&, const RendererCullData*)
{
    ++gNestedCalls;
    CullResults inner;
    gNested->Cull(inner);
    EXPECT_FALSE(inner.isCulled);
}

// Set by the test and cleared by the callback, so a null afterwards means that the callback did
// its work.
GameObject* gLeaving = nullptr;

// A renderer that leaves the scene while the scene defers removals, as it
// does while a camera's culling sends its messages. (Destroying it there is
// refused outright.)
void DeactivateWhileRemovalsWait(const CullingOutput&, const RendererCullData*)
{
    // Output can be announced more than once in a pass, but the object may be deactivated just
    // once.
    if (gLeaving == nullptr)
        return;
    Ludra::Scene& scene = Ludra::GetScene();
    // While this is on, the scene queues a removal instead of carrying it out, so the deactivation
    // below leaves a pending one behind.
    scene.SetPreventAddRemoveRenderer(true);
    gLeaving->Deactivate(kNormalDeactivate);
    gLeaving = nullptr;
    scene.SetPreventAddRemoveRenderer(false);
}

void RenderAgain(Camera& camera)
{
    ++gNestedCalls;
    CullResults inner;
    // Marked as culled by hand, because results that were not culled are not rendered anyway. The
    // refusal must come from the camera being in the middle of a render.
    inner.isCulled = true;
    camera.Render(inner, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
}

TEST_F(CameraRenderTest, ClearFlagsChooseTheBuffers)
{
    // In the recorded flags 1 stands for colour and 6 for depth with stencil, so 7 is everything
    // and 6 keeps the colour.
    struct Case
    {
        uint32_t clearFlags;
        bool skybox;
        const char* expected;  // the clear's flags, or "" for none
    } cases[] = {
        {Camera::kSkybox, false, "7"},       // no skybox to draw: colour too
        {Camera::kSkybox, true, "6"},        // the skybox covers the colour
        {Camera::kSolidColor, false, "7"},
        {Camera::kDepthOnly, false, "6"},    // colour kept
        {Camera::kDontClear, false, ""},     // nothing cleared
    };
    Camera& camera = MakeCamera();
    auto* skybox = Produce<Ludra::Material>();
    m_Objects.push_back(skybox);
    for (const Case& c : cases)
    {
        // Without this the clears of earlier cases would add to the count of this one.
        m_Device->ClearLog();
        camera.SetClearFlags(c.clearFlags);
        // Passing null matters as well: it takes away the skybox that the case before may have
        // set.
        m_Settings->SetSkyboxMaterial(c.skybox ? skybox : nullptr);
        camera.Clear();
        const std::vector<std::string> clears = Clears();
        if (c.expected[0] == '\0')
        {
            EXPECT_TRUE(clears.empty()) << c.clearFlags;
            continue;
        }
        ASSERT_EQ(clears.size(), 1u) << c.clearFlags;
        // The text up to the first space is the flags. The check after it searches backwards from
        // the third character from the end, which steps over the space before the stencil: in "7 0
        // 0 0 1 1 0" it finds the space before the depth and cuts out " 1 0".
        EXPECT_EQ(clears[0].substr(0, clears[0].find(' ')), c.expected) << c.clearFlags << " " << c.skybox;
        // Depth 1, stencil 0.
        EXPECT_EQ(clears[0].substr(clears[0].rfind(' ', clears[0].size() - 3)), " 1 0");
    }
}

TEST_F(CameraRenderTest, ClearWithoutSkyboxAndColourOnly)
{
    // Colour-only masks the flags down to 1: a solid colour goes from 7 to 1, while depth-only
    // goes from 6 to 0, and then no clear is issued at all. The unknown value 99 is treated as a
    // full clear. The skybox mode clears colour here since no skybox will cover it.
    struct Case
    {
        uint32_t clearFlags;
        bool colorOnly;
        const char* expected;
    } cases[] = {
        {Camera::kSkybox, false, "7"},    {Camera::kSolidColor, false, "7"}, {Camera::kDepthOnly, false, "6"},
        {Camera::kDontClear, false, ""},  {Camera::kSolidColor, true, "1"},  {Camera::kDepthOnly, true, ""},
        {99, false, "7"},
    };
    Camera& camera = MakeCamera();
    for (const Case& c : cases)
    {
        m_Device->ClearLog();
        camera.SetClearFlags(c.clearFlags);
        camera.ClearNoSkybox(c.colorOnly);
        const std::vector<std::string> clears = Clears();
        if (c.expected[0] == '\0')
        {
            EXPECT_TRUE(clears.empty()) << c.clearFlags;
            continue;
        }
        ASSERT_EQ(clears.size(), 1u) << c.clearFlags;
        EXPECT_EQ(clears[0].substr(0, clears[0].find(' ')), c.expected) << c.clearFlags << " " << c.colorOnly;
    }
}

// In linear colour space the background, given in gamma space, is cleared
// as its linear value; alpha stays.
TEST_F(CameraRenderTest, LinearColourSpaceClearsTheLinearBackground)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    // Each channel tests another part of the sRGB curve: 0.5 lies on its power section, 0.04 on
    // the straight section below 0.04045, and 1 maps to itself.
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.04f, 1.0f, 0.5f));
    // The source is asked at the time of the clear, so the background already set need not be set
    // again.
    gColorSpace = kLinearColorSpace;
    camera.Clear();
    camera.ClearNoSkybox(false);
    // The third clear runs outside linear space and must show the background as given, which
    // proves that the conversion did not overwrite the stored colour.
    gColorSpace = 0;
    camera.Clear();
    const std::vector<std::string> clears = Clears();
    ASSERT_EQ(clears.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        unsigned flags = 0;
        float r = 0, g = 0, b = 0, a = 0;
        // The flags have to be parsed too, to get to the four colour values behind them; depth and
        // stencil are left unread.
        ASSERT_EQ(std::sscanf(clears[i].c_str(), "%u %f %f %f %f", &flags, &r, &g, &b, &a), 5);
        if (i < 2)
        {
            // ((0.5 + 0.055) / 1.055) to the power 2.4 is about 0.214. The small green value is
            // just divided by 12.92, which gives about 0.0031.
            EXPECT_NEAR(r, 0.214f, 0.001f);
            EXPECT_NEAR(g, 0.04f / 12.92f, 1e-5f);
        }
        else
        {
            EXPECT_FLOAT_EQ(r, 0.5f);
            EXPECT_FLOAT_EQ(g, 0.04f);
        }
        EXPECT_FLOAT_EQ(b, 1.0f);
        EXPECT_FLOAT_EQ(a, 0.5f);
    }
}

// The values every shader reads about the camera.
TEST_F(CameraRenderTest, ShaderGlobalsDescribeTheCamera)
{
    Camera& camera = MakeCamera();
    camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    // No flags are passed, so this asks for the camera's setup without asking for its target to be
    // set.
    camera.SetupRender(Vendra::GetSharedPassContext(), 0);

    const Vector4f position = BuiltinVector("_WorldSpaceCameraPos");
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    EXPECT_FLOAT_EQ(position.w, 0.0f);
    // y and z are the near and far distances, and w is one over far: 1 / 100 = 0.01.
    const Vector4f projection = BuiltinVector("_ProjectionParams");
    EXPECT_FLOAT_EQ(projection.x, 1.0f);
    EXPECT_FLOAT_EQ(projection.y, 0.5f);
    EXPECT_FLOAT_EQ(projection.z, 100.0f);
    EXPECT_FLOAT_EQ(projection.w, 0.01f);
    // z and w are one plus the inverse of the size: 1 + 1/200 = 1.005 and 1 + 1/100 = 1.01.
    const Vector4f screen = BuiltinVector("_ScreenParams");  // the 200 x 100 window
    EXPECT_FLOAT_EQ(screen.x, 200.0f);
    EXPECT_FLOAT_EQ(screen.y, 100.0f);
    EXPECT_FLOAT_EQ(screen.z, 1.005f);
    EXPECT_FLOAT_EQ(screen.w, 1.01f);
    // x is 1 - 200 = -199 and y is 200; z and w are the same two divided by far, -199 / 100 =
    // -1.99 and 200 / 100 = 2.
    const Vector4f z = BuiltinVector("_ZBufferParams");  // far / near = 200
    EXPECT_FLOAT_EQ(z.x, -199.0f);
    EXPECT_FLOAT_EQ(z.y, 200.0f);
    EXPECT_FLOAT_EQ(z.z, -1.99f);
    EXPECT_FLOAT_EQ(z.w, 2.0f);
    const Vector4f ortho = BuiltinVector("ludra_OrthoParams");
    EXPECT_FLOAT_EQ(ortho.w, 0.0f);  // perspective
    EXPECT_TRUE(CompareApproximately(m_Device->GetViewMatrix(), camera.GetWorldToCameraMatrix()));
}

// A viewport outside the target or without width culls and renders nothing.
TEST_F(CameraRenderTest, AnEmptyViewportRendersNothing)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    // The first starts at the target's right edge, the second is 0.002 of a pixel wide in the 200
    // pixel window, and the third ends exactly at the bottom edge. None covers a pixel.
    for (const Rectf& viewport : {Rectf(1.0f, 0.0f, 1.0f, 1.0f), Rectf(0.0f, 0.0f, 0.00001f, 1.0f),
                                  Rectf(0.0f, -1.0f, 1.0f, 1.0f)})
    {
        m_Device->ClearLog();
        camera.SetNormalizedViewportRect(viewport);
        CullResults results;
        camera.Cull(results);
        // Render gets the results although the cull gave up, and has to drop them without even
        // clearing.
        camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
        EXPECT_FALSE(results.isCulled) << viewport.x << " " << viewport.width;
        EXPECT_TRUE(Clears().empty()) << viewport.x << " " << viewport.width;
    }
}

// With the target set, the viewport is the camera's rectangle of the window
// (clamped), or of its render texture.
TEST_F(CameraRenderTest, SetupRenderSetsTheViewport)
{
    Camera& camera = MakeCamera();
    // In the 200 x 100 window this spans x from -100 to 100. Clamping cuts off the left half,
    // which leaves 100 x 100 pixels at 0, not a full width moved to the right.
    camera.SetNormalizedViewportRect(Rectf(-0.5f, 0.0f, 1.0f, 1.0f));
    camera.SetupRender(Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_EQ(m_Device->GetViewport(), RectInt(0, 0, 100, 100));
    EXPECT_EQ(GetRenderManager().GetCurrentViewPort(), RectInt(0, 0, 100, 100));
}
// Culling the camera from inside its own culling (here from the culling
// output's callbacks) is refused; the first cull goes on to the end.
TEST_F(CameraRenderTest, CullingInsideItsOwnCullIsRefused)
{
    Camera& camera = MakeCamera();
    gNested = &camera;
    gNestedCalls = 0;
    GlobalCallbacks::Get().cullingOutputReady.Register(&CullAgain);
    CullResults results;
    camera.Cull(results);
    // The callback list is global, so the function is taken off before the checks; left there, it
    // would run in later culls with an old camera pointer.
    GlobalCallbacks::Get().cullingOutputReady.Unregister(&CullAgain);
    // Exactly 1: the callback ran for the outer cull, and the refused inner one did not reach it.
    EXPECT_EQ(gNestedCalls, 1);
    EXPECT_TRUE(results.isCulled);
    // The refusal must not leave the camera marked as culling, or its later culls would be refused
    // as well.
    EXPECT_FALSE(camera.IsCulling());
    EXPECT_EQ(CountLogged("Recursive culling with the same camera is not possible."), 1);
}

// Rendering the camera from its own pre-render callback warns and draws
// nothing more: one clear, one frame.
TEST_F(CameraRenderTest, RenderingFromItsOwnPreRenderWarnsAndRendersOnce)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    gNestedCalls = 0;
    CameraScriptCallbacks callbacks;
    callbacks.fireOnPreRender = &RenderAgain;
    SetCameraScriptCallbacks(callbacks);
    CullResults results;
    camera.Cull(results);
    camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_EQ(gNestedCalls, 1);
    EXPECT_EQ(CountLogged("Attempting to render from a camera that is currently rendering. Create a copy of the "
                             "camera (Camera.CopyFrom) if you wish to do this."),
              1);
    // A second render would have cleared a second time, so the single clear shows that the nested
    // one stopped early.
    EXPECT_EQ(Clears().size(), 1u);
    EXPECT_FALSE(camera.IsCurrentlyRendering());
}

// A one-frame request made for a camera is gone once that camera rendered;
// one for every camera stays for the rest of the frame.
TEST_F(CameraRenderTest, TheCamerasOneFrameRequestsGoAfterItsRender)
{
    Camera& camera = MakeCamera();
    // The two requests differ in their last argument alone: a camera ties the request to itself,
    // and null offers it to every camera.
    AddMeshIntermediateRenderer(Matrix4x4f::identity, nullptr, PPtr<Ludra::Material>(), 0, 0, false, 0, &camera);
    AddMeshIntermediateRenderer(Matrix4x4f::identity, nullptr, PPtr<Ludra::Material>(), 0, 0, false, 0, nullptr);
    ASSERT_EQ(camera.GetIntermediateRenderers().size(), 1u);
    // Taken as a count and not assumed to be 1, because the scene may have existed before this
    // test.
    const size_t sceneRequests = Ludra::GetScene().GetIntermediateRenderers().size();
    CullResults results;
    camera.Cull(results);
    camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_EQ(camera.GetIntermediateRenderers().size(), 0u);
    EXPECT_EQ(Ludra::GetScene().GetIntermediateRenderers().size(), sceneRequests);
    // The request for every camera outlives the render, so it is dropped by hand and does not
    // reach a later test.
    Ludra::GetScene().ClearIntermediateRenderers();
}

// Behaviours that draw with "OnRenderObject" are called once by each
// camera render, after its layers.
TEST_F(CameraRenderTest, EachRenderCallsTheRenderObjectBehaviours)
{
    // Static, so that the lambda below can reach it without a capture.
    static std::vector<int32_t> called;
    called.clear();
    RenderManager::SetRenderObjectInvoker([](Object& behaviour) { called.push_back(behaviour.GetInstanceID()); });
    Camera& camera = MakeCamera();
    // The camera itself serves as the behaviour, since all that the invoker needs is an object
    // with an instance ID.
    RenderManager::RenderObjectNode node(&camera);
    GetRenderManager().AddOnRenderObject(node);
    for (int frame = 0; frame < 2; ++frame)
    {
        CullResults results;
        camera.Cull(results);
        camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    }
    // The node lives on this stack frame, so it must leave the manager's list before it goes out
    // of scope.
    node.RemoveFromList();
    RenderManager::SetRenderObjectInvoker(nullptr);
    // Two frames give two entries: the node stays registered from one render to the next and is
    // called once in each.
    EXPECT_EQ(called, (std::vector<int32_t> {camera.GetInstanceID(), camera.GetInstanceID()}));
}

// On demand the camera renders even when disabled, and the device's
// viewport, matrices and current camera are as they were afterwards.
TEST_F(CameraRenderTest, StandaloneRenderPutsTheDeviceStateBack)
{
    Camera& current = MakeCamera();
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetEnabled(false);
    GetRenderManager().SetCurrentCamera(&current);
    // The viewport and matrices are odd values that neither camera would set up by itself. Finding
    // them afterwards means they were saved and restored, not computed again.
    m_Device->SetViewport(RectInt(1, 2, 3, 4));
    Matrix4x4f projection;
    projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    m_Device->SetProjectionMatrix(projection);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
    m_Device->SetViewMatrix(view);
    // The log starts here, so the clear counted below belongs to the standalone render.
    m_Device->ClearLog();

    camera.StandaloneRender(0, nullptr, nullptr);
    EXPECT_EQ(Clears().size(), 1u);
    EXPECT_EQ(GetRenderManager().GetCurrentCameraPtr(), &current);
    // The current camera set itself up again, then the saved values came back.
    EXPECT_EQ(m_Device->GetViewport(), RectInt(1, 2, 3, 4));
    EXPECT_TRUE(CompareApproximately(m_Device->GetProjectionMatrix(), projection));
    EXPECT_TRUE(CompareApproximately(m_Device->GetViewMatrix(), view));
}

// Removals an off-screen camera's culling deferred are done when the
// off-screen pass ends, not left for the on-screen cameras (there may be none).
TEST_F(CameraRenderTest, RemovalsDeferredByOffscreenCamerasAreDoneAfterTheirPass)
{
    RenderTexture* target = MakeRenderTexture();
    target->SetWidth(16);
    target->SetHeight(16);
    Camera& camera = MakeCamera();
    // A target texture puts the camera into the off-screen pass, the only pass this test runs.
    camera.SetTargetTexture(target);
    MeshRenderer& renderer = MakeComponent<MeshRenderer>();
    RenderManager::UpdateAllRenderers();
    // Without this the later check that the renderer left the scene could pass for one that never
    // entered it.
    ASSERT_TRUE(renderer.IsInScene());
    gLeaving = &renderer.GetGameObject();
    GlobalCallbacks::Get().cullingOutputReady.Register(&DeactivateWhileRemovalsWait);
    GetRenderManager().RenderOffscreenCameras();
    GlobalCallbacks::Get().cullingOutputReady.Unregister(&DeactivateWhileRemovalsWait);
    // Null shows that the callback was reached, so a removal really had been deferred.
    EXPECT_EQ(gLeaving, nullptr);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(Ludra::GetScene().HasPendingRemovals());
}

// A render ends with the per-object flip of mirrored objects off and leaves
// the culling inversion a caller asked for alone; cubemap rendering keeps
// its inversion on for every face it draws.
TEST_F(CameraRenderTest, RenderingSwitchesTheObjectFlipOffAndKeepsTheInvertedCulling)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    // Two separate switches: the user mode is the inversion a caller asks for, the other is the
    // flip set per object. The render must reset the second and leave the first.
    m_Device->SetUserBackfaceMode(true);
    m_Device->SetBackfaceMode(true);
    CullResults results;
    camera.Cull(results);
    camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_FALSE(m_Device->GetBackfaceMode());
    EXPECT_EQ(m_Device->CountCalls("SetUserBackfaceMode"), 1u);  // the test's own
    m_Device->SetUserBackfaceMode(false);

    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.hasRenderToCubemap = true;
    RenderTexture* cube = MakeRenderTexture();
    cube->SetDimension(kTexDimCUBE);
    cube->SetWidth(16);
    cube->SetHeight(16);
    m_Device->ClearLog();
    // Bits 0 and 2 name two faces, hence the two clears expected below.
    ASSERT_TRUE(camera.StandaloneRenderToCubemap(cube, 0b101));
    std::vector<std::string> sequence;
    // The first character is enough: it is the flags of a clear, and 1 or 0 for the switch.
    for (const RecordedCall& call : m_Device->GetCalls())
        if (call.name == "Clear" || call.name == "SetUserBackfaceMode")
            sequence.push_back(call.name + " " + call.detail.substr(0, 1));
    // The inversion goes on once before the first face and off once after the last. Setting it
    // back between the faces would show as extra entries.
    const std::vector<std::string> expected = {"SetUserBackfaceMode 1", "Clear 7", "Clear 7", "SetUserBackfaceMode 0"};
    EXPECT_EQ(sequence, expected);
}

// A camera asking for its depth texture draws one before its frame, cleared
// to white, for the shaders to read, and gives it back after the render.
TEST_F(CameraRenderTest, TheDepthTextureIsDrawnFirstAndGoesBackAfterTheRender)
{
    gGraphicsCaps.hasRenderToTexture = true;
    // The depth texture is borrowed from this manager, so it has to exist before the render.
    RenderBufferManager::InitRenderBufferManager();
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    // Black, to tell the frame's clear from the white one of the depth texture.
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    camera.SetDepthTextureMode(1);
    CullResults results;
    camera.Cull(results);
    camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    const std::vector<std::string> clears = Clears();
    ASSERT_EQ(clears.size(), 2u);
    // Ten characters cover the flags and the four colour values, with the space after each.
    EXPECT_EQ(clears[0].substr(0, 10), "7 1 1 1 1 ");
    EXPECT_EQ(clears[1].substr(0, 10), "7 0 0 0 1 ");
    EXPECT_EQ(Vendra::GetSharedPassContext().properties->GetTexEnvsMap().count(
                  Vendra::FastPropertyName("_CameraDepthTexture")),
              1u);
    // None taken and one free means that the texture went back to the pool for reuse and was not
    // destroyed.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_EQ(GetRenderBufferManager().GetFreeCount(), 1u);
    // The pooled texture is freed before the manager that holds it.
    GetRenderBufferManager().Cleanup();
    RenderBufferManager::CleanupRenderBufferManager();
}

// A forward camera draws its depth texture for the screen-space collection
// of its shadowed lights, only where the device collects and the camera
// draws shadows without a replacement shader.
TEST_F(CameraRenderTest, ScreenSpaceShadowsAskForTheDepthTexture)
{
    gGraphicsCaps.hasRenderToTexture = true;
    cameratest::EnableShadowRenderingCaps();
    cameratest::QualityScope quality;
    quality.Level().shadows = 1;
    quality.Level().shadowDistance = 40.0f;
    RenderBufferManager::InitRenderBufferManager();
    Camera& camera = MakeCamera();
    Shader* replacement = Produce<Shader>();
    struct Case
    {
        bool screenSpace;
        bool shadowedLight;
        bool replaced;
        bool depth;
    };
    // The first row meets each condition, and every later row breaks exactly one of them: the
    // device's support, the shadowed light, and the absence of a replacement shader.
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.hasScreenSpaceShadows = c.screenSpace;
        CullResults results;
        camera.Cull(results);
        // The scene has no light of its own, so an entry is added to the results between Cull and
        // Render, the moment at which Render finds what culling collected.
        if (c.shadowedLight)
            results.shadowedLights.push_back_construct();
        results.shaderReplaceData.replacementShader = c.replaced ? replacement : nullptr;
        m_Device->ClearLog();
        camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
        // The depth texture's white clear comes before the frame's.
        const std::vector<std::string> clears = Clears();
        // One clear is the frame's own; a second appears just when the depth texture was drawn.
        EXPECT_EQ(clears.size(), c.depth ? 2u : 1u)
            << c.screenSpace << c.shadowedLight << c.replaced;
    }
    // The capability is global, so the value from the last row is taken back.
    gGraphicsCaps.hasScreenSpaceShadows = false;
    GetRenderBufferManager().Cleanup();
    RenderBufferManager::CleanupRenderBufferManager();
}

// What a script may not render into; the camera is left as it was.
TEST_F(CameraRenderTest, CubemapRenderingRefusesWhatCannotBeRenderedInto)
{
    Camera& camera = MakeCamera();
    auto* unreadable = Produce<Cubemap>();
    unreadable->InitTexture(8, 8, kTexFormatRGBA32, 0, 6);
    unreadable->SetIsReadable(false);
    auto* wrongFormat = Produce<Cubemap>();
    wrongFormat->InitTexture(8, 8, kTexFormatAlpha8, 0, 6);
    // Its dimension is not set to a cube, which is the reason it is refused, whatever its size.
    auto* flat = Produce<RenderTexture>();
    flat->SetWidth(8);
    flat->SetHeight(8);
    for (Object* o : std::initializer_list<Object*>{unreadable, wrongFormat, flat})
        m_Objects.push_back(o);
    struct Case
    {
        Texture* texture;
        const char* message;
    } cases[] = {
        {unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {wrongFormat, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {flat, "Render texture must be a cubemap"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
    };
    // Rendering to a cubemap changes the field of view and the target, so these two show whether a
    // refusal came before any change.
    const float fov = camera.GetFov();
    for (const Case& c : cases)
    {
        // Cleared for each row, so that the count of 1 cannot come from an earlier message.
        testlog::Clear();
        // 63 is 0b111111, all six faces, so the refusal cannot be put down to an empty mask.
        EXPECT_FALSE(camera.StandaloneRenderToCubemap(c.texture, 63)) << c.message;
        EXPECT_EQ(CountLogged(c.message), 1) << c.message;
        EXPECT_EQ(camera.GetFov(), fov);
        EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    }
}

// Each step appends its own word, so a single comparison checks the order, a missing step and a
// repeated one.
std::string gStandaloneOrder;
void NoteStandaloneCallback(Camera&)
{
    gStandaloneOrder += "callback ";
}

// A render on demand lays out the canvases (alignment, then will-render)
// before the standalone callbacks emit their geometry for the camera.
TEST_F(CameraRenderTest, StandaloneRenderLaysOutTheCanvasesFirst)
{
    CameraEnvironment environment;
    environment.alignCanvasesWithCameras = [] { gStandaloneOrder += "align "; };
    environment.willRenderCanvases = [] { gStandaloneOrder += "will-render "; };
    SetCameraEnvironment(environment);
    GlobalCallbacks::Get().standaloneCameraWillRender.Register(&NoteStandaloneCallback);
    // Emptied right before the render, so the string holds the steps of this one call.
    gStandaloneOrder.clear();
    Camera& camera = MakeCamera();
    camera.StandaloneRender(0, nullptr, nullptr);
    GlobalCallbacks::Get().standaloneCameraWillRender.Unregister(&NoteStandaloneCallback);
    EXPECT_EQ(gStandaloneOrder, "align will-render callback ");
}

TEST_F(CameraRenderTest, TheCamerasOwnReplacementShaderYieldsToAnExplicitOne)
{
    Camera& camera = MakeCamera();
    Shader* own = Produce<Shader>();
    Shader* given = Produce<Shader>();
    m_Objects.push_back(own);
    m_Objects.push_back(given);
    struct Case
    {
        Shader* cameraShader;
        const char* tag;
        Shader* explicitShader;
        Shader* expected;
        bool tagged;
    };
    // The last row gives an explicit shader with an empty tag while the camera has both: the
    // shader wins, and the camera's tag is not carried over to it.
    const Case cases[] = {{nullptr, "", nullptr, nullptr, false},
                          {own, "", nullptr, own, false},
                          {own, "RenderType", nullptr, own, true},
                          {own, "RenderType", given, given, false}};
    for (const Case& c : cases)
    {
        camera.SetReplacementShader(c.cameraShader, c.tag);
        CullResults results;
        // StandaloneCull takes the explicit shader as an argument, while plain Cull has none and
        // falls back to the camera's own.
        if (c.explicitShader != nullptr)
            camera.StandaloneCull(c.explicitShader, "", results);
        else
            camera.Cull(results);
        EXPECT_EQ(results.shaderReplaceData.replacementShader, c.expected) << c.tag;
        // A tag ID of -1 means that no tag was asked for.
        EXPECT_EQ(results.shaderReplaceData.replacementTagID != -1, c.tagged) << c.tag;
    }
}

TEST_F(CameraRenderTest, ExplicitSurfacesAreBoundAsTheTarget)
{
    gGraphicsCaps.hasRenderToTexture = true;
    Camera& camera = MakeCamera();
    // Attaches a colour and a depth surface directly to the camera, with no render texture. They
    // are kept in a local so that they outlive both setups below.
    const cameratest::ExplicitSurfaces surfaces(camera);
    camera.SetupRender(Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &surfaces.color);
    EXPECT_EQ(m_Device->GetActiveRenderDepthSurface(), &surfaces.depth);
    // The size comes from the surfaces, not from the 200 x 100 window.
    EXPECT_EQ(GetRenderManager().GetCurrentViewPort(), RectInt(0, 0, 64, 32));

    // Setting the target texture to null also drops the explicit surfaces, so the next setup goes
    // back to the back buffer.
    camera.SetTargetTexture(nullptr);
    camera.SetupRender(Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
}
}  // namespace
