/*
 * Checks the projector's queue choice, value repair, drawing, matrices and loading of old field
 * names. The fixture supplies materials built from short shader texts, and receivers that log
 * their name in drawn when rendered. Drawing tests fill results by hand through AddReceiver, so
 * they call RenderRenderable directly without a culling step. Both lists belong to the fixture and
 * start empty for each test.
 */
#include "Runtime/Camera/Projector.h"

#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace
{
class ProjectorTest : public cameratest::RecordingDeviceTest
{
protected:
    void TearDown() override
    {
        // The receivers come from plain new and the nodes hold only raw pointers, so the fixture
        // deletes them itself.
        for (looptest::LoggingRenderer* r : m_Receivers)
            delete r;
        // Cleared before the base tear-down, so that the manager does not go on pointing at this
        // test's camera.
        GetRenderManager().SetCurrentCamera(nullptr);
        RecordingDeviceTest::TearDown();
    }
    // The text goes inside one SubShader block, so a caller passes only tags and passes. The
    // number of Pass blocks decides how often a receiver is drawn.
    Ludra::Material* MakeMaterial(const std::string& subShader, int queue = -1)
    {
        Shader* shader = Produce<Shader>();
        shader->Reset();
        EXPECT_TRUE(shader->SetScript("Shader \"P\" { SubShader { " + subShader + " } }"));
        m_Objects.push_back(shader);
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        material->SetCustomRenderQueue(queue);
        m_Objects.push_back(material);
        return material;
    }
    // A receiver drawn with materials, seen at centre.
    void AddReceiver(const std::string& name, std::vector<Ludra::Material*> materials, const Vector3f& centre)
    {
        auto* r = new looptest::LoggingRenderer(drawn, name);
        r->materials = std::move(materials);
        m_Receivers.push_back(r);
        // The box is given directly and the renderer's own bounds are not consulted, so centre
        // alone decides whether the frustum test passes.
        VisibleNode& node = results.nodes.push_back_construct();
        node.renderer = r;
        node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
    }
    Projector& MakeProjector(Ludra::Material* material)
    {
        Projector& projector = MakeComponent<Projector>(false);
        projector.SetMaterial(material);
        // Activation comes last because joining the manager reads the material's queue; a material
        // set afterwards would not have shaped the key.
        projector.GetGameObject().Activate();
        return projector;
    }
    std::vector<std::string> drawn;
    CullResults results;

private:
    std::vector<looptest::LoggingRenderer*> m_Receivers;
};

TEST_F(ProjectorTest, TheGeometryQueueDrawsAfterTheOpaqueObjects)
{
    struct Case
    {
        int queue;
        bool material;
        int key;
    };
    // The last row has no material, so its queue value of 0 is never used and the default 2501
    // must appear.
    const Case cases[] = {{2000, true, 2501}, {3000, true, 3000}, {2450, true, 2450}, {0, false, 2501}};
    for (const Case& c : cases)
    {
        Projector& projector = MakeProjector(c.material ? MakeMaterial("Pass { }", c.queue) : nullptr);
        EXPECT_EQ(c.key, projector.GetRenderQueueKey()) << c.queue;
        // Counts entries with both this pointer and the expected key, so a missing entry gives 0
        // and a double one gives 2.
        int found = 0;
        for (const auto& [key, renderable] : GetRenderManager().GetRenderables())
            found += renderable == &projector && key == c.key ? 1 : 0;
        EXPECT_EQ(1, found) << c.queue;
        // Disabling takes the projector out of the manager again, which resets the key.
        projector.SetEnabled(false);
        EXPECT_EQ(-1, projector.GetRenderQueueKey());
    }
}

TEST_F(ProjectorTest, DegenerateFrustumValuesAreRepaired)
{
    Projector& projector = MakeComponent<Projector>();
    // The setters only store what they are given, so the bad values stay in place until
    // CheckConsistency runs.
    projector.SetNear(0.0f);
    projector.SetFar(0.0f);
    projector.SetFieldOfView(0.0f);
    projector.SetAspectRatio(-1e-9f);
    projector.SetOrthographicSize(2.0f);
    projector.CheckConsistency();
    // Near rises to 0.01 first, then far to near plus 0.01.
    EXPECT_FLOAT_EQ(0.01f, projector.GetNear());
    EXPECT_FLOAT_EQ(0.02f, projector.GetFar());
    EXPECT_EQ(1e-8f, projector.GetFieldOfView());
    EXPECT_EQ(-1e-8f, projector.GetAspectRatio());
    EXPECT_EQ(2.0f, projector.GetOrthographicSize());
    // Orthographic: only a frustum thinner than 0.01 is widened, the way it faces.
    projector.SetOrthographic(true);
    // Far minus near is -0.005, thinner than 0.01 and facing backwards, so far moves to 5 - 0.01
    // and not to 5.01.
    projector.SetNear(5.0f);
    projector.SetFar(4.995f);
    projector.CheckConsistency();
    EXPECT_FLOAT_EQ(4.99f, projector.GetFar());
    // An orthographic near plane may lie behind the projector; the 0.01 minimum holds for
    // perspective only.
    projector.SetNear(-3.0f);
    projector.SetFar(10.0f);
    projector.CheckConsistency();
    EXPECT_EQ(-3.0f, projector.GetNear());
}

// Each receiver inside the frustum is drawn again once per pass, except on
// an ignored layer and for a sub-mesh whose shader asks to be left out.
TEST_F(ProjectorTest, ReceiversInsideTheFrustumAreDrawnAgainPerPass)
{
    Camera& camera = MakeCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    Ludra::Material* plain = MakeMaterial("Pass { }");
    Ludra::Material* ignoring = MakeMaterial("Tags { \"IgnoreProjector\" = \"True\" } Pass { }");
    Projector& projector = MakeProjector(MakeMaterial("Pass { } Pass { }"));
    // Slot 0 is drawn, slot 1 is left out by its tag, and slot 2 is drawn although it has no
    // material. With two passes that makes four log entries, ordered by pass and then by slot.
    AddReceiver("ground", {plain, ignoring, nullptr}, Vector3f(0.0f, 0.0f, 5.0f));
    // Fails the frustum test because the projector faces positive z from the origin.
    AddReceiver("behind", {plain}, Vector3f(0.0f, 0.0f, -5.0f));
    projector.RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_EQ((std::vector<std::string> {"ground", "ground/2", "ground", "ground/2"}), drawn);
    // The receiver's matrices: its world matrix is the identity here.
    ProjectorRenderSettings settings;
    projector.SetupProjectorSettings(projector.GetMaterial(), settings);
    // Parameter 10 is the slot RenderRenderable writes the projector matrix to. The skipped
    // receiver never reaches that write, so the value is the one for "ground".
    const Matrix4x4f& sent = device->GetBuiltinParamValues().GetMatrixParam(10);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(settings.projectorMatrix.GetPtr()[i], sent.GetPtr()[i]) << i;

    drawn.clear();
    // Bit 0 covers layer 0, where the receivers are.
    projector.SetIgnoreLayers(1u << 0);
    projector.RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_TRUE(drawn.empty());
    // Lifted again so that the empty log below can only come from the replacement shader.
    projector.SetIgnoreLayers(0);
    Shader* replacement = Produce<Shader>();
    m_Objects.push_back(replacement);
    results.shaderReplaceData.replacementShader = replacement;
    projector.RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_TRUE(drawn.empty());
}

// The distance and clip matrices map the projector's axis: a point 10 units
// along it is at 10 / far, and (10 - near) / (far - near) of the way through.
TEST_F(ProjectorTest, TheDistanceAndClipMatricesMeasureAlongTheAxis)
{
    Projector& projector = MakeComponent<Projector>();
    projector.SetNear(2.0f);
    projector.SetFar(50.0f);
    ProjectorRenderSettings settings;
    // No material is needed for the matrices; it only leaves the pass count at 0, as checked at
    // the end.
    projector.SetupProjectorSettings(nullptr, settings);
    const Vector3f ahead(0.0f, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(10.0f / 50.0f, settings.distanceMatrix.MultiplyPoint3(ahead).x);
    EXPECT_FLOAT_EQ(8.0f / 48.0f, settings.clipMatrix.MultiplyPoint3(ahead).x);
    // The centre of the frustum maps to the middle of the texture (after the
    // divide by w, which the shader does).
    const Matrix4x4f& m = settings.projectorMatrix;
    // Gives one row of the product before any divide by w. On the axis x and y are 0, so rows 0
    // and 1 hold just 0.5 times row 3.
    auto row = [&](int r) { return m.Get(r, 0) * ahead.x + m.Get(r, 1) * ahead.y + m.Get(r, 2) * ahead.z + m.Get(r, 3); };
    EXPECT_NEAR(0.5f, row(0) / row(3), 1e-5f);
    EXPECT_NEAR(0.5f, row(1) / row(3), 1e-5f);
    EXPECT_EQ(0, settings.passCount);
}

TEST_F(ProjectorTest, AFileWithTheOldOrthographicNamesLoadsThem)
{
    Projector& source = MakeComponent<Projector>();
    // Both values differ from the defaults of false and 10, so a field that failed to load would
    // show.
    source.SetOrthographic(true);
    source.SetOrthographicSize(3.5f);
    Projector& loaded = MakeComponent<Projector>();
    // Renaming the nodes in the type tree makes the data look as if it had been stored under the
    // old names; the registered name conversions then have to match them.
    cameratest::SafeReadThroughTree(source, loaded, [](TypeTree& t) {
        t.AssignNameString(cameratest::FindChild(t, "m_Orthographic"), "m_IsOrthoGraphic");
        t.AssignNameString(cameratest::FindChild(t, "m_OrthographicSize"), "m_OrthoGraphicSize");
    });
    EXPECT_TRUE(loaded.GetOrthographic());
    EXPECT_EQ(3.5f, loaded.GetOrthographicSize());
}
}  // namespace
