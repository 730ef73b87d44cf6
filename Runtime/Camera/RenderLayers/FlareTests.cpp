/*
 * Checks flares from both ends: how the FlareManager fades each slot for a camera, and which
 * vertices Flare::Render sends to a recording device. The fixture replaces the physics raycast
 * with a switchable wall and the frame time with a fixed step, so each Update moves a visibility
 * by a known amount. Fading tests make a lens flare, call Update for the current camera and read
 * the visibility back by the flare's handle. The drawing test skips the manager and calls Render
 * after setting a material pass itself. The last test reaches the manager through a Light instead
 * of a LensFlare.
 */
#include "Runtime/Camera/RenderLayers/Flare.h"

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// A world of one wall that a switch puts up and takes down.
class WallRaycast final : public IRaycast
{
public:
    Ludra::GameObject* RaycastGameObject(const Ray&, float, uint32_t) override { return nullptr; }
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, uint32_t,
                       bool) override
    {
        return 0;
    }
    // Answers for any ray alike and leaves the hit unfilled, so just the yes or no counts; the
    // mask is kept so that a test can check which layers were asked for.
    bool Raycast(const Ray&, float, int layerMask, RaycastHit&) override
    {
        lastMask = layerMask;
        return wall;
    }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }
    bool wall = false;
    int lastMask = 0;
};

// Mirrors one vertex as it lies in the recorded buffer: 12 bytes of position, 4 of colour and 8 of
// texture coordinates, 24 in all with no padding. The drawing test copies raw bytes into it, so
// the field order must match the buffer.
struct FlareVertexBytes
{
    float x, y, z;
    uint8_t color[4];
    float u, v;
};

// Kept outside the fixture because the delta time source is a plain function pointer: a lambda
// converts to one only if it captures nothing, so it could not reach a member.
float gDelta = 0.1f;

class FlareTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        SetRaycastInterface(&raycast);
        FlareManager::SetDeltaTimeSource([] { return gDelta; });
        camera = &MakeCamera();
        camera->SetFar(100.0f);
        layer = Produce<FlareLayer>();
        layer->Reset();
        camera->GetGameObject().AddComponentInternal(layer);
        // FlareManager::Update takes its camera from the render manager, so without this the
        // tests' Update calls would not work on this camera.
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // The wall is a member of the fixture, so the global pointer to it must be dropped before
        // the fixture goes away.
        SetRaycastInterface(nullptr);
        FlareManager::SetDeltaTimeSource(nullptr);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        RecordingDeviceTest::TearDown();
    }
    void ReleaseDeviceResources() override { DestroyMeshVertexFormatManager(); }
    Flare& MakeFlare(int layout = 0)
    {
        Flare* flare = Produce<Flare>();
        flare->Reset();
        flare->SetTextureLayout(layout);
        m_Objects.push_back(flare);
        return *flare;
    }
    LensFlare& MakeLensFlare(const Vector3f& position, Flare* flare)
    {
        LensFlare& lens = MakeComponent<LensFlare>(false);
        // The flare and the position are given before Activate, since switching the component on
        // is what makes it take its slot; the handle can be read as soon as this returns.
        lens.SetFlare(flare);
        lens.GetGameObject().QueryComponentTransform()->SetPosition(position);
        lens.GetGameObject().Activate();
        return lens;
    }
    WallRaycast raycast;
    Camera* camera = nullptr;
    FlareLayer* layer = nullptr;
};

// With fade speed 3 and a frame of 0.1 a visible flare fades in by 0.3 a
// frame and a hidden one out at half that; the ray skips the ignored layers.
TEST_F(FlareTest, AFlareBehindAColliderFadesOutAtHalfItsFadeInRate)
{
    LensFlare& lens = MakeLensFlare(Vector3f(0.0f, 0.0f, 10.0f), &MakeFlare());
    const int slot = lens.GetHandle();
    FlareManager& manager = FlareManager::Get();
    // 0 and not -1: the camera already has a list and the slot is in it, though no Update has run
    // yet.
    ASSERT_FLOAT_EQ(0.0f, manager.GetVisibility(*camera, slot));
    const float expected[] = {0.3f, 0.6f};
    for (float v : expected)
    {
        manager.Update();
        EXPECT_NEAR(v, manager.GetVisibility(*camera, slot), 1e-6f);
    }
    EXPECT_EQ(int(~6u), raycast.lastMask);
    raycast.wall = true;
    manager.Update();
    // The hidden step is 3 x 0.1 / 2 = 0.15, taken from the 0.6 reached above.
    EXPECT_NEAR(0.45f, manager.GetVisibility(*camera, slot), 1e-6f);
}

TEST_F(FlareTest, AFlarePastTheFarPlaneOrOffScreenIsNeverACandidate)
{
    // The far plane is at 100, so depth 150 lies past it; the second flare is behind the camera,
    // and the third is 100 to the side at a depth of only 10. The wall is down throughout, so only
    // their places can keep these at 0.
    LensFlare& far = MakeLensFlare(Vector3f(0.0f, 0.0f, 150.0f), &MakeFlare());
    LensFlare& behind = MakeLensFlare(Vector3f(0.0f, 0.0f, -10.0f), &MakeFlare());
    LensFlare& aside = MakeLensFlare(Vector3f(100.0f, 0.0f, 10.0f), &MakeFlare());
    FlareManager::Get().Update();
    for (LensFlare* lens : {&far, &behind, &aside})
        EXPECT_EQ(0.0f, FlareManager::Get().GetVisibility(*camera, lens->GetHandle()));
}

// A slot given again starts from nothing for every camera.
TEST_F(FlareTest, AReusedSlotFadesInAgain)
{
    LensFlare& lens = MakeLensFlare(Vector3f(0.0f, 0.0f, 10.0f), &MakeFlare());
    const int slot = lens.GetHandle();
    FlareManager::Get().Update();
    ASSERT_GT(FlareManager::Get().GetVisibility(*camera, slot), 0.0f);
    // Switching the component off gives the slot back and clears the handle. The next lens flare
    // is handed the same slot number, and would show the old 0.3 if the visibility were not
    // cleared along with it.
    lens.SetEnabled(false);
    EXPECT_EQ(-1, lens.GetHandle());
    LensFlare& next = MakeLensFlare(Vector3f(0.0f, 0.0f, 12.0f), &MakeFlare());
    EXPECT_EQ(slot, next.GetHandle());
    // Read before another Update, as one would already have begun to fade the new flare in.
    EXPECT_EQ(0.0f, FlareManager::Get().GetVisibility(*camera, slot));
}

TEST_F(FlareTest, TextureLayoutsPlaceTheirImages)
{
    Flare& grid = MakeFlare(3);
    Rectf rect;
    // Layout 3 is a grid of two by two: image 3 is column 1 of row 1, counted from the bottom,
    // which gives the upper right quarter. Image 4 is the first one past the end.
    ASSERT_TRUE(grid.GetImageRect(3, rect));
    EXPECT_FLOAT_EQ(0.5f, rect.x);
    EXPECT_FLOAT_EQ(1.0f, rect.x + rect.width);
    EXPECT_FLOAT_EQ(0.5f, rect.y);
    EXPECT_FLOAT_EQ(1.0f, rect.y + rect.height);
    EXPECT_FALSE(grid.GetImageRect(4, rect));
    // A layout below 0 is read as layout 0: image 0 the lower half, four more above.
    Flare& negative = MakeFlare(-5);
    ASSERT_TRUE(negative.GetImageRect(0, rect));
    EXPECT_FLOAT_EQ(0.5f, rect.height);
    // Images 1 to 4 share the upper half in cells 0.5 wide and 0.25 high. Image 4 is the last of
    // them, in column 1 of row 1, so it starts at x = 0.5 and y = 0.5 + 0.25 = 0.75.
    ASSERT_TRUE(negative.GetImageRect(4, rect));
    EXPECT_FLOAT_EQ(0.5f, rect.x);
    EXPECT_FLOAT_EQ(0.75f, rect.y);
    EXPECT_FALSE(negative.GetImageRect(5, rect));
    Flare& big = MakeFlare(1);
    ASSERT_TRUE(big.GetImageRect(10, rect));
    EXPECT_FLOAT_EQ(0.75f, rect.x);
    EXPECT_FLOAT_EQ(0.875f, rect.y);
}

// A flare at the centre of the view draws every element there, a rotated
// one along (1, 0); an element whose image the layout lacks draws nothing.
TEST_F(FlareTest, AFlareAtTheCentreDrawsEveryElementThere)
{
    Flare& flare = MakeFlare(0);
    flare.SetUseFog(false);
    std::vector<Flare::FlareElement>& elements = flare.GetElements();
    elements[0].m_Position = 0.0f;
    elements.push_back(elements[0]);
    // An element's position runs along the line from the flare through the centre. Here the flare
    // is at the centre and that line has no length, so positions 0 and 2 fall on the same spot.
    elements[1].m_Position = 2.0f;
    elements[1].m_Rotate = true;
    elements.push_back(elements[0]);
    // Layout 0 ends at image 4, so this element adds no quad; the other two give the 8 vertices
    // expected below, in a single draw.
    elements[2].m_ImageIndex = 9;
    Shader* shader = Produce<Shader>();
    shader->Reset();
    ASSERT_TRUE(shader->SetScript("Shader \"F\" { SubShader { Pass { } } }"));
    m_Objects.push_back(shader);
    Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
    m_Objects.push_back(material);
    // Render draws through whatever pass is set, so the pass must be set first, and its channels
    // are handed on to Render.
    const ChannelAssigns* channels = material->SetPass(0, Vendra::GetSharedPassContext(), 0);
    ASSERT_NE(nullptr, channels);
    device->ClearLog();
    flare.Render(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, ColorRGBAf(1, 1, 1, 1), *channels);
    ASSERT_EQ(1u, device->GetDraws().size());
    const RecordedDraw& draw = device->GetDraws()[0];
    ASSERT_EQ(8u, draw.ranges[0].vertexCount);
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
    std::vector<FlareVertexBytes> v(8);
    // The quads need not start at the head of the vertex buffer, so the draw's own offsets, times
    // the 24 byte vertex, say where to read.
    const size_t first = size_t(draw.ranges[0].baseVertex + draw.ranges[0].firstVertex) * 24;
    ASSERT_GE(bytes.size(), first + 8 * 24);
    std::memcpy(v.data(), bytes.data() + first, 8 * 24);
    // Size 0.5 x z (-10) x brightness 1 x 0.01: half axes of -0.05.
    const float s = 0.5f * -10.0f * 0.01f;
    // s is -0.05, so the first corner is at (0.05, 0.05). The rotated quad starts at vertex 4,
    // with corners at 1.4 x 0.05 = 0.07 on one axis and 0 on the other.
    EXPECT_FLOAT_EQ(-s, v[0].x);
    EXPECT_FLOAT_EQ(-s, v[0].y);
    EXPECT_EQ(-10.0f, v[0].z);
    // Rotated along (1, 0): a = 0, c = 1.4 s.
    EXPECT_FLOAT_EQ(-1.4f * s, v[4].x);
    EXPECT_FLOAT_EQ(0.0f, v[4].y);
    EXPECT_FLOAT_EQ(0.0f, v[5].x);
    EXPECT_FLOAT_EQ(-1.4f * s, v[5].y);
}
}  // namespace

// A light's own flare takes a slot as a lens flare does: a directional light
// puts it along its direction, the render settings give brightness and fade.
TEST_F(FlareTest, ALightWithAFlareHoldsASlotAlongItsDirection)
{
    Flare& flare = MakeFlare();
    Light& sun = MakeComponent<Light>();
    sun.SetType(Light::kDirectional);
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(2.0f);
    EXPECT_EQ(sun.GetFlareHandle(), -1);
    sun.SetFlare(&flare);
    const int slot = sun.GetFlareHandle();
    ASSERT_GE(slot, 0);
    // Refers into the manager's slot vector, so it holds only while no new slot makes the vector
    // grow; the check after Deactivate fetches the slot again.
    const FlareManager::Slot& written = FlareManager::Get().GetSlots()[size_t(slot)];
    EXPECT_TRUE(written.directional);
    EXPECT_EQ(written.position, Vector3f(0, 0, 1));
    EXPECT_EQ(static_cast<Flare*>(written.flare), &flare);
    EXPECT_FLOAT_EQ(written.brightness, 1.0f);
    EXPECT_FLOAT_EQ(written.fadeSpeed, 3.0f);
    // The slot's colour is the light's colour times its intensity: 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(written.color.g, 1.0f);
    // Bits 1 and 2, the same layers that the ray mask ~6 leaves out for a lens flare.
    EXPECT_EQ(written.ignoreLayers, 6u);

    sun.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(sun.GetFlareHandle(), -1);
    // The slot stays in the vector, marked unused, which is why activating the light again gets
    // the same number.
    EXPECT_FALSE(FlareManager::Get().GetSlots()[size_t(slot)].used);
    sun.GetGameObject().Activate();
    EXPECT_EQ(sun.GetFlareHandle(), slot);
    sun.SetFlare(nullptr);
    EXPECT_EQ(sun.GetFlareHandle(), -1);
}
