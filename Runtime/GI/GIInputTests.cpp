/*
 * Checks what the realtime GI takes in, namely the environment and the lights, and how the scene
 * manager passes changes of them to its clients. The first tests call the hashing and conversion
 * functions directly: a hash has to change exactly when the lighting it describes does, and an
 * invalid hash means there is no environment. The scene manager tests attach a recording client,
 * change the scene, call Update and read the client's counters, which add up over a test and are
 * not reset between steps. The fixtures build on each other, and each tears down its own part
 * before its base.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
using gitest::GITest;

// A global, because Texture takes the colour space source as a plain function pointer. Tests write
// it directly, and SetUp puts it back to 0.
int gColorSpace = 0;
int ColorSpace()
{
    return gColorSpace;
}

// Adds a switchable colour space and lights on active game objects to the GI scene.
class GIInputTest : public GITest
{
protected:
    void SetUp() override
    {
        GITest::SetUp();
        gColorSpace = 0;
        Texture::SetActiveColorSpaceSource(&ColorSpace);
    }
    void TearDown() override
    {
        // The source is unhooked and the lights are destroyed while the base fixture's scene still
        // stands.
        Texture::SetActiveColorSpaceSource(nullptr);
        for (Light* light : m_Lights)
            DestroyObjectHighLevel(&light->GetGameObject());
        GITest::TearDown();
    }
    // Remembers the light for TearDown. A test that destroys its lights itself must also empty
    // m_Lights, or they would be destroyed twice.
    Light& MakeLight(int type)
    {
        Light& light = cameratest::MakeOnActiveGameObject<Light>();
        light.SetType(type);
        m_Lights.push_back(&light);
        return light;
    }
    // Sets both position and rotation: leaving out the rotation turns the light back to identity,
    // it does not keep the present one.
    static void Move(Light& light, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
    {
        light.GetGameObject().QueryComponentTransform()->SetPosition(position);
        light.GetGameObject().QueryComponentTransform()->SetRotation(rotation);
    }
    std::vector<Light*> m_Lights;
};

TEST_F(GIInputTest, TheEnvironmentHashFollowsTheAmbientMode)
{
    RenderSettings& render = *m_Render;
    // The three colours are sky, equator and ground, in that order; flat mode uses the first.
    render.SetAmbientColors(ColorRGBAf(0.2f, 0.3f, 0.4f, 1), ColorRGBAf(0.1f, 0.1f, 0.1f, 1), ColorRGBAf(0, 0, 0, 1));
    render.SetAmbientMode(RenderSettings::kAmbientFlat);
    const Hash128 flat = ComputeEnvironmentLightingHash();
    EXPECT_TRUE(flat.IsValid());
    gColorSpace = 1;
    EXPECT_EQ(ComputeEnvironmentLightingHash(), flat) << "flat ignores the colour space";
    render.SetAmbientMode(RenderSettings::kAmbientTrilight);
    // Taken while gColorSpace is 1 and compared after it has gone back to 0, with the colours
    // unchanged.
    const Hash128 linear = ComputeEnvironmentLightingHash();
    gColorSpace = 0;
    EXPECT_NE(ComputeEnvironmentLightingHash(), linear) << "trilight changes with the colour space";
    // Without intensity there is no environment, whatever the colours. It goes back to 1 before
    // the next check, which would otherwise pass for this reason and not for the black sky.
    render.SetAmbientIntensity(0.0f);
    EXPECT_FALSE(ComputeEnvironmentLightingHash().IsValid());
    render.SetAmbientIntensity(1.0f);
    render.SetAmbientMode(RenderSettings::kAmbientFlat);
    // Equator and ground are white on purpose: flat mode must not let them make up for a black
    // sky.
    render.SetAmbientColors(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
    EXPECT_FALSE(ComputeEnvironmentLightingHash().IsValid()) << "a black sky is no environment";
}

TEST_F(GIInputTest, TrilightFacesCarryTheirQuantisedColours)
{
    m_Render->SetAmbientMode(RenderSettings::kAmbientTrilight);
    m_Render->SetAmbientColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0.5f, 0, 1), ColorRGBAf(0, 0, 1, 1));
    // Six faces of 2 x 2 texels with four floats each, 96 in all. The -1 marks floats that were
    // not written.
    std::vector<float> faces(6 * 2 * 2 * 4, -1.0f);
    ASSERT_TRUE(GenerateEnvironmentData(2, faces.data()));
    // The equator's 0.5 is first rounded to a byte, 128, and then made linear from 128 / 255,
    // about 0.502. Expecting the linear value of 0.5 itself would fail.
    const float equator = GammaToLinearForGI(128 / 255.0f);
    // Faces run +X, -X, +Y, -Y, +Z, -Z: index 2 takes the sky, index 3 the ground and the four
    // sides the equator.
    const float expected[6][3] = {{0, equator, 0}, {0, equator, 0}, {1, 0, 0}, {0, 0, 1}, {0, equator, 0},
                                  {0, equator, 0}};
    for (int face = 0; face < 6; ++face)
    {
        // A face is 2 * 2 * 4 = 16 floats, so offset 12 is its last texel and offset 3 the alpha
        // of its first. Checking both ends shows that the whole face was filled.
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(faces[face * 16 + 12 + c], expected[face][c]) << face << "/" << c;
        EXPECT_EQ(faces[face * 16 + 3], 1.0f);
    }
    EXPECT_FALSE(GenerateEnvironmentData(2, nullptr));
}

// The skybox is drawn into a small render texture, one face at a time with
// the material's pass of that face, and every face read back; without render
// textures nothing is drawn and the buffer is left as it was.
TEST_F(GIInputTest, TheSkyboxEnvironmentIsDrawnFaceByFaceWhereRenderTexturesAre)
{
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    Shader& shader = Produce<Shader>();
    const std::string pass = "Pass { } ";
    // One pass for each side of the sky, as the generator picks the pass by face.
    ASSERT_TRUE(shader.SetScript("Shader \"Sky/Six\" { SubShader { " + pass + pass + pass + pass + pass + pass +
                                 "} }"));
    Ludra::Material* sky = Ludra::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(sky);
    m_Render->SetSkyboxMaterial(sky);
    m_Render->SetAmbientMode(RenderSettings::kAmbientSkybox);
    auto& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());

    // The skybox's hash follows the sun's direction (not its position) and the intensity.
    const Hash128 unlit = ComputeEnvironmentLightingHash();
    EXPECT_TRUE(unlit.IsValid());
    Light& sun = MakeLight(Light::kDirectional);
    m_Render->SetSun(&sun);
    EXPECT_EQ(ComputeEnvironmentLightingHash(), unlit) << "a sun down the z axis is the default direction";
    // Turning the sun must change the hash; the move after it keeps this rotation and changes the
    // position alone, so the hash must stay.
    Move(sun, Vector3f(0, 0, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
    const Hash128 turned = ComputeEnvironmentLightingHash();
    EXPECT_NE(turned, unlit);
    Move(sun, Vector3f(4, 0, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
    EXPECT_EQ(ComputeEnvironmentLightingHash(), turned);
    m_Render->SetAmbientIntensity(0.5f);
    EXPECT_NE(ComputeEnvironmentLightingHash(), turned);
    m_Render->SetAmbientIntensity(1.0f);
    // The capabilities are global and are changed below, so a copy is kept to restore them.
    const GraphicsCaps caps = gGraphicsCaps;
    std::vector<float> faces(6 * 2 * 2 * 4, -1.0f);
    RenderBufferManager::InitRenderBufferManager();

    // Without render textures the call reports failure, reads nothing back and leaves all 96
    // floats at -1.
    gGraphicsCaps.hasRenderToTexture = false;
    device.ClearLog();
    EXPECT_FALSE(GenerateEnvironmentData(2, faces.data()));
    EXPECT_EQ(device.CountCalls("ReadbackImage"), 0u);
    EXPECT_EQ(std::count(faces.begin(), faces.end(), -1.0f), std::ptrdiff_t(faces.size()));

    gGraphicsCaps.hasRenderToTexture = true;
    // Drawing the faces needs a projection of its own; the one set before must be back on the
    // device afterwards, which is compared bit by bit below.
    const Matrix4x4f projection = device.GetProjectionMatrix();
    device.ClearLog();
    EXPECT_TRUE(GenerateEnvironmentData(2, faces.data()));
    EXPECT_EQ(device.CountCalls("ReadbackImage"), 6u);
    // Faces +X, -X, +Y, -Y, +Z, -Z take passes 2, 3, 4, 5, 0, 1: six vertices a pass.
    std::vector<uint32_t> firstVertices;
    // Pass p starts at vertex 6 * p, so the first vertices reveal both the passes and their order:
    // 12 is pass 2, drawn for +X.
    for (const RecordedDraw& draw : device.GetDraws())
        for (const DrawBuffersRange& range : draw.ranges)
            firstVertices.push_back(range.firstVertex);
    EXPECT_EQ(firstVertices, (std::vector<uint32_t>{12, 18, 24, 30, 0, 6}));
    // The sky is drawn lit from the sun's direction, with no light colour.
    int lightPosition = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("_WorldSpaceLightPos0", &lightPosition));
    const Vector3f towards = GetEnvironmentSunDirection();
    // The position's w of 0 marks a direction, as for a directional light.
    const Vector4f drawn = device.GetBuiltinParamValues().GetVectorParam(lightPosition);
    EXPECT_FLOAT_EQ(drawn.y, towards.y);
    EXPECT_FLOAT_EQ(drawn.z, towards.z);
    EXPECT_EQ(drawn.w, 0.0f);
    EXPECT_EQ(std::memcmp(device.GetProjectionMatrix().GetPtr(), projection.GetPtr(), sizeof(float) * 16), 0);
    gGraphicsCaps = caps;
    // The pooled buffers are released through the manager, so this has to come before the manager
    // itself is destroyed.
    GetRenderBufferManager().Cleanup();
    RenderBufferManager::CleanupRenderBufferManager();
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();
    DestroyMeshVertexFormatManager();
}

TEST_F(GIInputTest, LightsBecomeKitRecords)
{
    Light& spot = MakeLight(Light::kSpot);
    // The light takes degrees and the record radians: 60 degrees become pi / 3, still the full
    // angle of the cone.
    spot.SetSpotAngle(60.0f);
    Enlighten::InputLight record;
    ASSERT_TRUE(ConvertToDynamicLight(spot, record));
    EXPECT_EQ(record.m_Type, Enlighten::kSpotLight);
    EXPECT_FLOAT_EQ(record.m_SpotAngle, 3.14159265f / 3.0f);
    // The inner cone scales the tangent of the half angle, not the angle: 0.71875 * tan(30°) is
    // about 0.415, whose arc tangent doubled gives about 45 degrees.
    EXPECT_FLOAT_EQ(record.m_InnerSpotAngle, 2.0f * std::atan(0.71875f * std::tan(3.14159265f / 6.0f)));
    // Records point to one shared table instead of holding their own.
    EXPECT_EQ(record.m_FalloffTable, &GetFalloffTable());
    EXPECT_EQ(GetFalloffTable().m_Header[0], 0u);
    // Entry 2 belongs to 2/15 of the range. AttenuateNormalized takes the squared distance, about
    // 0.0178 here.
    EXPECT_FLOAT_EQ(GetFalloffTable().m_Values[2], Light::AttenuateNormalized(std::pow(2 / 15.0f, 2.0f)));

    Light& point = MakeLight(Light::kPoint);
    // The record still holds the spot light's values, so the zero direction below shows that the
    // conversion overwrites them.
    ASSERT_TRUE(ConvertToDynamicLight(point, record));
    EXPECT_EQ(record.m_Type, Enlighten::kPointLight);
    EXPECT_EQ(record.m_Direction.x + record.m_Direction.y + record.m_Direction.z + record.m_Direction.w, 0.0f);

    Light& sun = MakeLight(Light::kDirectional);
    sun.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(ConvertToDynamicLight(sun, record));
    // The fixture's colour space is 0 here, yet 0.5 arrives as its linear value, 0.214.
    EXPECT_NEAR(record.m_Colour.x, 0.2140f, 1e-4f) << "linear even in a gamma project";
    // A light that adds no bounce is refused, so callers must go by the return value and not by
    // the type, which is filled in already.
    sun.SetBounceIntensity(0.0f);
    Enlighten::InputLight skipped;
    EXPECT_FALSE(ConvertToDynamicLight(sun, skipped));
    EXPECT_EQ(skipped.m_Type, Enlighten::kDirectionalLight) << "the type is set all the same";
    Light& area = MakeLight(Light::kArea);
    // The record held the directional type from the call before, so -1 shows that an unsupported
    // type is written and not just left.
    EXPECT_FALSE(ConvertToDynamicLight(area, skipped));
    EXPECT_EQ(skipped.m_Type, -1);
}

TEST_F(GIInputTest, ADirectionalLightMovedWithoutTurningKeepsItsHash)
{
    Light& sun = MakeLight(Light::kDirectional);
    Light& point = MakeLight(Light::kPoint);
    // Both hashes are taken before any move. A directional light's position has no effect on its
    // lighting, while for a point light even 0.01 units count.
    const Hash128 sunBefore = ComputeHashForLight(sun), pointBefore = ComputeHashForLight(point);
    Move(sun, Vector3f(5, 0, 0));
    Move(point, Vector3f(0.01f, 0, 0));
    EXPECT_EQ(ComputeHashForLight(sun), sunBefore);
    EXPECT_NE(ComputeHashForLight(point), pointBefore);
    // The same position as before, so the rotation alone accounts for the new hash.
    Move(sun, Vector3f(5, 0, 0), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f));
    EXPECT_NE(ComputeHashForLight(sun), sunBefore);
}

// Records what the scene manager hands it.
class RecordingClient final : public GISceneManagerClient
{
public:
    // The default order of 10 sorts this client behind the runtime, whose order is 3.
    explicit RecordingClient(int32_t order = 10, uint32_t flags = 8 | 16 | 32 | 64) : m_Order(order), m_Flags(flags) {}
    int32_t GetClientProcessingOrder() const override { return m_Order; }
    uint32_t GetCallbackFlags() const override { return m_Flags; }
    bool IsDone() const override { return true; }
    void ClearIsDone() override {}
    bool GetActive() const override { return active; }
    void SceneLoadedRuntime(const char*) override { ++loads; }
    void PreUpdate() override { ++steps; }
    // Keeps the sizes of the latest change set and counts the calls, then hands over to the base
    // class so that its own handling still runs.
    void UpdateLights(const JobArray<LightData, LightData>& changes, size_t count) override
    {
        added = changes.added.size(), removed = changes.removed.size(), lastCount = count, ++lightCalls;
        GISceneManagerClient::UpdateLights(changes, count);
    }
    // The base class call must stay: GetEnvironmentHash, which a test reads afterwards, is not
    // overridden here.
    void UpdateEnvironmentLighting(const Hash128& hash) override
    {
        ++environmentCalls;
        GISceneManagerClient::UpdateEnvironmentLighting(hash);
    }
    void Clear() override
    {
        ++clears;
        GISceneManagerClient::Clear();
    }
    int32_t GetLightsTypeFilter() const override { return 7; }
    // Returns a public field, so a test can change the environment without touching the render
    // settings.
    Hash128 ComputeHashForEnvironmentLighting() const override { return environment; }

    bool active = true;
    int loads = 0, steps = 0, clears = 0, lightCalls = 0, environmentCalls = 0;
    size_t added = 0, removed = 0, lastCount = 0;
    Hash128 environment;

private:
    int32_t m_Order;
    uint32_t m_Flags;
};

class GISceneManagerTest : public GIInputTest
{
protected:
    void SetUp() override
    {
        GIInputTest::SetUp();
        // Set before the client is attached, so that Update drives the recording client without
        // the runtime solving anything.
        m_Settings->GetGISettingsMutable().m_EnableRealtimeLightmaps = false;  // the runtime takes no step
        GISceneManager::Get()->AttachRuntime(&client);
    }
    void TearDown() override
    {
        // The manager holds the address of a member of this fixture, so the client has to be
        // detached before the fixture is destroyed.
        GISceneManager::Get()->DetachRuntime(&client);
        GIInputTest::TearDown();
    }
    RecordingClient client;
};

TEST_F(GISceneManagerTest, GIModeTwoSilencesAllButClear)
{
    m_Settings->SetGIMode(2);
    GISceneManager::Get()->Update();
    GISceneManager::Get()->SceneLoadedRuntime("Assets/a.ludra");
    GISceneManager::Get()->Clear();
    // Neither counter can fall below zero, so a sum of 0 means that both calls were held back.
    EXPECT_EQ(client.steps + client.loads, 0);
    EXPECT_EQ(client.clears, 1);
    // From here the mode lets calls through again and only the client's active flag differs, which
    // stops the steps but not the load notice.
    m_Settings->SetGIMode(1);
    client.active = false;
    GISceneManager::Get()->Update();
    GISceneManager::Get()->SceneLoadedRuntime("Assets/a.ludra");
    EXPECT_EQ(client.steps, 0) << "an inactive client takes no step";
    EXPECT_EQ(client.loads, 1) << "but hears of loads";
}

TEST_F(GISceneManagerTest, LightChangesArriveAsSetDifferences)
{
    Light& a = MakeLight(Light::kPoint);
    // Changes are found by comparing sets of hashes, so two equal lights count as one: one added,
    // a count of 1.
    MakeLight(Light::kPoint);  // the same content: one hash
    GISceneManager::Get()->Update();
    EXPECT_EQ(client.added, 1u);
    EXPECT_EQ(client.lastCount, 1u);
    GISceneManager::Get()->Update();
    EXPECT_EQ(client.lightCalls, 1) << "nothing changed, nothing handed";
    // The set grows from one hash to two: the new range adds one, and the untouched light still
    // accounts for the old one, so none is removed.
    a.SetRange(3.0f);
    GISceneManager::Get()->Update();
    EXPECT_EQ(client.added, 1u);
    EXPECT_EQ(client.removed, 0u) << "the other light keeps the old hash";
    EXPECT_EQ(client.lastCount, 2u);
    // With both lights gone, both hashes leave the set. The list is emptied as well, since
    // TearDown would otherwise destroy the lights again.
    for (Light* light : m_Lights)
        DestroyObjectHighLevel(&light->GetGameObject());
    m_Lights.clear();
    GISceneManager::Get()->Update();
    EXPECT_EQ(client.added, 0u);
    EXPECT_EQ(client.removed, 2u);
    EXPECT_EQ(client.lastCount, 0u);
}

TEST_F(GISceneManagerTest, AZeroEnvironmentAfterAnotherIsDelivered)
{
    // Any byte other than zero makes the hash valid. The first update delivers it, the second
    // delivers the zero hash as a change, and the third finds nothing new: two calls in all.
    client.environment.bytes[3] = 7;
    GISceneManager::Get()->Update();
    client.environment.Reset();
    GISceneManager::Get()->Update();
    GISceneManager::Get()->Update();
    EXPECT_EQ(client.environmentCalls, 2);
    EXPECT_FALSE(client.GetEnvironmentHash().IsValid());
}

TEST_F(GISceneManagerTest, ALowerProcessingOrderComesFirst)
{
    // Order 1 goes before the runtime's 3 and the fixture client's 10, although this client is
    // attached last.
    RecordingClient early(1, 0);
    GISceneManager::Get()->AttachRuntime(&early);
    // A reference to the manager's live list, not a copy, so the check after DetachRuntime sees
    // the list without the early client.
    const dynamic_array<GISceneManagerClient*>& clients = GISceneManager::Get()->GetClients();
    ASSERT_GE(clients.size(), 3u);
    EXPECT_EQ(clients[0], &early);
    EXPECT_EQ(clients[1], &Runtime()) << "the runtime's order is 3";
    GISceneManager::Get()->DetachRuntime(&early);
    EXPECT_EQ(clients[0], &Runtime());
}
}  // namespace
