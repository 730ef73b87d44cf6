#include "Runtime/Camera/RenderLayers/HaloManager.h"

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
struct HaloVertexBytes
{
    float x, y, z;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(HaloVertexBytes) == 24);

class HaloTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        manager = Produce<HaloManager>();
        manager->Reset();
        m_Objects.push_back(manager);
        SetManagerPtrInContext(ManagerContext::kHaloManager, manager);
    }
    void TearDown() override
    {
        if (m_ShaderInstalled)
            if (Ludra::Material* material = LoadHaloMaterial())
                DestroySingleObject(material);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        SetManagerPtrInContext(ManagerContext::kHaloManager, nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        RecordingDeviceTest::TearDown();
    }
    void ReleaseDeviceResources() override { DestroyMeshVertexFormatManager(); }
    void InstallHaloShader()
    {
        auto* mapper = Produce<ScriptMapper>();
        m_Objects.push_back(mapper);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
        Shader* shader = Produce<Shader>();
        shader->Reset();
        ASSERT_TRUE(shader->SetScript("Shader \"Hidden/Internal-Halo\" { SubShader { Pass { } } }"));
        m_Objects.push_back(shader);
        mapper->AddShader(shader, "Hidden/Internal-Halo");
        m_ShaderInstalled = true;
    }
    // An entry at camera-space depth z (the identity view looks along -z).
    int AddAt(float z, float size, ColorRGBA32 color, uint32_t layerBit = 1)
    {
        const int32_t handle = manager->AddHalo();
        manager->UpdateHalo(handle, Vector3f(0.0f, 0.0f, z), color, size, layerBit);
        return handle;
    }
    std::vector<HaloVertexBytes> Write(uint32_t mask = ~0u, bool linear = false, int* written = nullptr)
    {
        std::vector<HaloVertexBytes> out(manager->GetEntries().size() * HaloManager::kVerticesPerHalo);
        const int n = HaloManager::WriteHaloVertices(manager->GetEntries().data(), int(manager->GetEntries().size()),
                                                     Matrix4x4f::identity, mask, linear, out.data());
        out.resize(size_t(n) * HaloManager::kVerticesPerHalo);
        if (written != nullptr)
            *written = n;
        return out;
    }
    HaloManager* manager = nullptr;
    bool m_ShaderInstalled = false;
};

// Within two sizes of the camera a halo fades: 1.5 sizes in front a channel
// of 255 becomes 128, one size in front it is black and clear, two sizes or
// more it keeps its colour. Nearer than one size it is not drawn.
TEST_F(HaloTest, HalosNearTheCameraFadeOutAndCloserOnesAreSkipped)
{
    struct Case
    {
        float z;
        uint8_t expected;
        bool drawn;
    };
    const Case cases[] = {{-3.0f, 255, true}, {-2.0f, 255, true}, {-1.5f, 128, true}, {-1.0f, 0, true},
                          {-0.99f, 0, false}, {1.0f, 0, false}};
    for (const Case& c : cases)
    {
        for (const HaloManager::Entry& e : std::vector<HaloManager::Entry>(manager->GetEntries()))
            manager->DeleteHalo(e.handle);
        AddAt(c.z, 1.0f, ColorRGBA32(255, 255, 255, 255));
        int written = 0;
        const std::vector<HaloVertexBytes> v = Write(~0u, false, &written);
        ASSERT_EQ(c.drawn ? 1 : 0, written) << c.z;
        if (!c.drawn)
            continue;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(c.expected, v[0].color[channel]) << c.z;
    }
}

// The strip: the doubled centre at both ends, eight rim vertices around it
// at the halo's depth, the centre a third of a size towards the camera.
TEST_F(HaloTest, EachHaloIsTwentyOneStripVerticesFannedAroundItsCentre)
{
    AddAt(-10.0f, 2.0f, ColorRGBA32(10, 20, 30, 40));
    const std::vector<HaloVertexBytes> v = Write();
    ASSERT_EQ(21u, v.size());
    for (int i : {0, 1, 3, 17, 19, 20})
    {
        EXPECT_FLOAT_EQ(-10.0f + 0.333f * 2.0f, v[size_t(i)].z) << i;
        EXPECT_EQ(0.5f, v[size_t(i)].u) << i;
    }
    // West, south-west, ..., north-west, and west again.
    const float rim[9][4] = {{-2, 0, 0, 0.5f}, {-2, -2, 0, 0}, {0, -2, 0.5f, 0}, {2, -2, 1, 0}, {2, 0, 1, 0.5f},
                             {2, 2, 1, 1},     {0, 2, 0.5f, 1}, {-2, 2, 0, 1},   {-2, 0, 0, 0.5f}};
    for (int k = 0; k < 9; ++k)
    {
        const HaloVertexBytes& r = v[size_t(2 + 2 * k)];
        EXPECT_EQ(rim[k][0], r.x) << k;
        EXPECT_EQ(rim[k][1], r.y) << k;
        EXPECT_EQ(-10.0f, r.z) << k;
        EXPECT_EQ(rim[k][2], r.u) << k;
        EXPECT_EQ(rim[k][3], r.v) << k;
    }
    EXPECT_EQ(40, v[7].color[3]);
}

TEST_F(HaloTest, LayersOutsideTheMaskTakeNoVerticesAndLinearSpaceConvertsTheColour)
{
    AddAt(-5.0f, 1.0f, ColorRGBA32(128, 128, 128, 200), 1u << 4);
    AddAt(-5.0f, 1.0f, ColorRGBA32(128, 128, 128, 200), 1u << 0);
    int written = 0;
    std::vector<HaloVertexBytes> v = Write(1u << 0, true, &written);
    ASSERT_EQ(1, written);
    const uint8_t expected = ToColorRGBA32(GammaToLinearSpace(ColorRGBAf(128 / 255.0f, 0, 0, 1))).r;
    EXPECT_EQ(expected, v[0].color[0]);
    EXPECT_NE(128, v[0].color[0]);
    EXPECT_EQ(200, v[0].color[3]);
}

TEST_F(HaloTest, HandlesFollowTheLastEntrySoAGoneHandleMayComeBack)
{
    EXPECT_EQ(1, manager->AddHalo());
    EXPECT_EQ(2, manager->AddHalo());
    EXPECT_EQ(3, manager->AddHalo());
    manager->DeleteHalo(2);
    manager->DeleteHalo(3);
    EXPECT_EQ(2, manager->AddHalo());
    manager->UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 7.0f, 1);
    manager->DeleteHalo(99);
    ASSERT_EQ(2u, manager->GetEntries().size());
    EXPECT_EQ(1.0f, manager->GetEntries()[1].size);
    EXPECT_EQ(255, manager->GetEntries()[1].color.a);
}

// Of 3121 halos the first 3120 go out, in one draw; a replacement shader, a
// missing halo shader or a refused chunk draws none.
TEST_F(HaloTest, OneDrawOfAtMost3120HalosForTheCurrentCamera)
{
    Camera& camera = MakeCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    // The camera looks along the world's +z.
    for (int i = 0; i < 3121; ++i)
        AddAt(5.0f, 0.5f, ColorRGBA32(255, 0, 0, 255));
    CullResults results;
    manager->RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_TRUE(device->GetDraws().empty());  // no halo shader yet
    InstallHaloShader();
    manager->RenderRenderable(results, Vendra::GetSharedPassContext());
    ASSERT_EQ(1u, device->GetDraws().size());
    EXPECT_EQ(3120u * 21u, device->GetDraws()[0].ranges[0].vertexCount);
    EXPECT_EQ(kPrimitiveTriangleStrip, device->GetDraws()[0].ranges[0].topology);

    device->ClearLog();
    device->SetDynamicChunkRefusals(1);
    manager->RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_TRUE(device->GetDraws().empty());
    Shader* replacement = Produce<Shader>();
    m_Objects.push_back(replacement);
    results.shaderReplaceData.replacementShader = replacement;
    manager->RenderRenderable(results, Vendra::GetSharedPassContext());
    EXPECT_TRUE(device->GetDraws().empty());
}

// The component keeps an entry while it is on, rewritten as it moves.
TEST_F(HaloTest, TheComponentRegistersWhileEnabledAndFollowsItsTransform)
{
    Halo& halo = MakeComponent<Halo>();
    EXPECT_EQ(5.0f, halo.GetSize());
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), halo.GetColor());
    ASSERT_NE(0, halo.GetHandle());
    ASSERT_EQ(1u, manager->GetEntries().size());
    halo.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), manager->GetEntries()[0].position);
    EXPECT_EQ(5.0f, manager->GetEntries()[0].size);
    halo.SetEnabled(false);
    EXPECT_EQ(0, halo.GetHandle());
    EXPECT_TRUE(manager->GetEntries().empty());
    TypeTree tree;
    GenerateTypeTree(halo, tree, 0);
    EXPECT_STREQ("ColorRGBA", cameratest::FindChild(tree, "m_Color").Type());
    EXPECT_STREQ("float", cameratest::FindChild(tree, "m_Size").Type());
}
}  // namespace

// A light's own halo: the colour times the intensity and the halo strength
// taken to gamma space, the size the strength times the range; the slot goes
// with the halo flag or the light.
TEST_F(HaloTest, ALightWithTheHaloFlagHoldsOneSlotWhileEnabled)
{
    Light& light = MakeComponent<Light>();
    light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    light.SetIntensity(0.5f);
    light.SetRange(4.0f);
    light.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(light.GetHaloHandle(), 0);
    light.SetDrawHalo(true);
    ASSERT_NE(light.GetHaloHandle(), 0);
    ASSERT_EQ(manager->GetEntries().size(), 1u);
    const HaloManager::Entry& entry = manager->GetEntries()[0];
    // The default strength 0.5 is 0.7354 in gamma space.
    EXPECT_EQ(entry.color, ToColorRGBA32(ColorRGBAf(0.5f, 0.25f, 0.0f, 0.5f) * LinearToGammaSpace(0.5f)));
    EXPECT_FLOAT_EQ(entry.size, 2.0f);
    EXPECT_EQ(entry.position, Vector3f(1, 2, 3));
    EXPECT_EQ(entry.layerBit, 1u);

    light.SetEnabled(false);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(manager->GetEntries().empty());
    light.SetEnabled(true);
    EXPECT_NE(light.GetHaloHandle(), 0);
    light.SetDrawHalo(false);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(manager->GetEntries().empty());
}
