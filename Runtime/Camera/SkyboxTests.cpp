/*
 * Checks the skybox through a recording device, which logs each draw so that tests can compare
 * vertex ranges and matrices instead of pixels. The fixture builds materials from short shader
 * texts and reduces the log to pairs of first vertex and count. From these pairs a test can tell
 * the two paths apart: cube faces appear as ranges of 6, the sphere as ranges of 5040. Sphere
 * generation needs no device and is tested without the fixture.
 */
#include "Runtime/Camera/Skybox.h"

#include <cmath>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
class SkyboxTest : public cameratest::RecordingDeviceTest
{
protected:
    // The skybox buffers are global, so without this a later test could pick up a pointer that
    // belongs to an earlier test's device.
    void ReleaseDeviceResources() override
    {
        SkyboxGenerator::ReleaseSkyboxVertexBuffers();
        DestroyMeshVertexFormatManager();
    }
    Ludra::Material* MakeMaterial(const std::string& passes)
    {
        Shader* shader = Produce<Shader>();
        shader->Reset();
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The last log line goes into the failure message.
        EXPECT_TRUE(shader->SetScript("Shader \"Sky/Test\" { SubShader { " + passes + " } }"))
            << (testlog::Lines().empty() ? "" : testlog::Lines().back());
        m_Objects.push_back(shader);
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    // The first vertex and the vertex count of every draw, in order.
    std::vector<std::pair<uint32_t, uint32_t>> Draws() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        // Flattens the ranges, so a draw with several of them would give several entries.
        for (const RecordedDraw& draw : device->GetDraws())
            for (const DrawBuffersRange& range : draw.ranges)
                out.emplace_back(range.firstVertex, range.vertexCount);
        return out;
    }
};

TEST_F(SkyboxTest, TheComponentStoresItsMaterialAfterTheBehaviourFields)
{
    Skybox& sky = MakeComponent<Skybox>();
    EXPECT_EQ(nullptr, sky.GetMaterial());
    Ludra::Material* material = MakeMaterial("Pass { } ");
    sky.SetMaterial(material);
    EXPECT_EQ(material, sky.GetMaterial());
    TypeTree tree;
    GenerateTypeTree(sky, tree, 0);
    EXPECT_STREQ("Skybox", tree.Root().Type());
    TypeTreeIterator last;
    // After the loop, last holds the final child, which shows that the component's own field
    // follows the inherited ones.
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        last = child;
    EXPECT_STREQ("m_CustomSkybox", last.Name());
    EXPECT_STREQ("PPtr<Material>", last.Type());
    EXPECT_STREQ("m_Enabled", cameratest::FindChild(tree, "m_Enabled").Name());
}

TEST(SkyboxSphere, RefinementsAddVerticesNearTheHorizonAndAllStayOnTheUnitSphere)
{
    // 512 triangles x 3 = 1536. Each refined triangle adds two more, so 2880 means 224 were split
    // at the first level, and 5040 means 360 at the second.
    const size_t expected[3] = {1536, 2880, 5040};
    std::vector<CubemapSkyboxVertex> vertices;
    for (int refinements = 0; refinements <= 2; ++refinements)
    {
        SkyboxGenerator::BuildCubemapSkyboxVertices(vertices, refinements);
        EXPECT_EQ(expected[refinements], vertices.size()) << refinements;
    }
    // The vector still holds the result of the last round, with both refinements.
    for (const CubemapSkyboxVertex& v : vertices)
    {
        const float length = std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] +
                                       v.position[2] * v.position[2]);
        ASSERT_NEAR(1.0f, length, 1e-5f);
        ASSERT_EQ(0, std::memcmp(v.position, v.texCoord, sizeof(v.position)));
        // The bitwise AND is 255 only if all four bytes are.
        ASSERT_EQ(255, v.color[0] & v.color[1] & v.color[2] & v.color[3]);
    }
}

TEST_F(SkyboxTest, SixPlainPassesDrawOneFaceEachAndAGrabPassLeavesItsFace)
{
    Camera& camera = MakeCamera();
    const std::string pass = "Pass { } ";
    Ludra::Material* sixFaces = MakeMaterial(pass + pass + pass + pass + pass + pass);
    // Clears the log just before rendering, so that Draws sees this call alone.
    device->ClearLog();
    Skybox::RenderSkybox(sixFaces, camera);
    using Draw = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ((std::vector<Draw>{{0, 6}, {6, 6}, {12, 6}, {18, 6}, {24, 6}, {30, 6}}), Draws());
    // Without a sun the sky's main light points down the z axis, black, with no ambient probe.
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    int index = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("_WorldSpaceLightPos0", &index));
    EXPECT_EQ(Vector4f(0, 0, -1, 0), values.GetVectorParam(index));
    ASSERT_TRUE(IsVectorBuiltinParam("_LightColor0", &index));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), values.GetVectorParam(index));
    ASSERT_TRUE(IsVectorBuiltinParam("ludra_SHC", &index));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), values.GetVectorParam(index));

    gGraphicsCaps.hasGrabPass = gGraphicsCaps.hasRenderToTexture = true;  // the fixture restores the capabilities
    // The grab pass sits at index 3. The material still has six passes and takes the face path,
    // but the range starting at 18 is missing.
    Ludra::Material* grab = MakeMaterial(pass + pass + pass + "GrabPass { } " + pass + pass);
    device->ClearLog();
    Skybox::RenderSkybox(grab, camera);
    EXPECT_EQ((std::vector<Draw>{{0, 6}, {6, 6}, {12, 6}, {24, 6}, {30, 6}}), Draws());
}

TEST_F(SkyboxTest, ALitPassMakesEveryDrawablePassCoverTheSphere)
{
    Camera& camera = MakeCamera();
    const std::string pass = "Pass { } ";
    // There are six passes here too, but the light mode tags send the material to the sphere
    // instead of the cube faces.
    Ludra::Material* lit = MakeMaterial("Pass { Tags { \"LightMode\" = \"ForwardBase\" } } " + pass + pass + pass +
                                        "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } } " + pass);
    device->ClearLog();
    Skybox::RenderSkybox(lit, camera);
    // The additive pass is skipped; the other five draw all of the sphere.
    const std::vector<std::pair<uint32_t, uint32_t>> sphere(5, {0u, 5040u});
    EXPECT_EQ(sphere, Draws());

    device->ClearLog();
    // A null material has to return before anything is drawn.
    Skybox::RenderSkybox(nullptr, camera);
    EXPECT_TRUE(device->GetDraws().empty());
}

TEST_F(SkyboxTest, TheSkyLiesJustInsideTheFarPlaneAroundTheCamera)
{
    Camera& camera = MakeCamera();
    // Near 0.3 gives a sky near distance of 0.003, and far 1000 gives a scale of 10000.
    camera.SetNear(0.3f);
    camera.SetFar(1000.0f);
    camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(1, 2, 3));
    Matrix4x4f projection, world;
    Skybox::CalculateSkyboxMatrices(camera, projection, world);
    EXPECT_FLOAT_EQ(10000.0f, world.Get(0, 0));
    EXPECT_FLOAT_EQ(10000.0f, world.Get(2, 2));
    EXPECT_EQ(Vector3f(1, 2, 3), Vector3f(world.Get(0, 3), world.Get(1, 3), world.Get(2, 3)));
    EXPECT_FLOAT_EQ(-0.999999f, projection.Get(2, 2));
    EXPECT_FLOAT_EQ(-1.999999f * 0.003f, projection.Get(2, 3));
    EXPECT_FLOAT_EQ(-1.0f, projection.Get(3, 2));
    // The x scale still comes from the camera's own projection, as the depth entries are the ones
    // replaced.
    EXPECT_FLOAT_EQ(camera.GetSkyboxProjectionMatrix(0.003f).Get(0, 0), projection.Get(0, 0));

    // Drawing uses them and leaves the device's matrices as they were.
    Ludra::Material* sky = MakeMaterial("Pass { } ");
    // Identity differs clearly from the sky's scale of 10000, so the last check would notice
    // matrices that were not restored.
    device->SetWorldMatrix(Matrix4x4f::identity);
    device->ClearLog();
    Skybox::RenderSkybox(sky, camera);
    ASSERT_EQ(1u, device->GetDraws().size());
    EXPECT_FLOAT_EQ(10000.0f, device->GetDraws()[0].world.Get(1, 1));
    EXPECT_FLOAT_EQ(1.0f, device->GetWorldMatrix().Get(1, 1));

    // Reuses both matrices, so leftover perspective values would show up in the checks for 1 and
    // 0.
    camera.SetOrthographic(true);
    Skybox::CalculateSkyboxMatrices(camera, projection, world);
    EXPECT_FLOAT_EQ(1.0f, projection.Get(0, 0));
    EXPECT_FLOAT_EQ(1.0f, projection.Get(1, 1));
    EXPECT_FLOAT_EQ(0.0f, projection.Get(0, 3));
}
}  // namespace
