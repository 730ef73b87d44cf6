// Lines, a trail, two batched billboards, a mesh a clip tints and a camera
// command buffer in the real player: at the end of the opaque objects the
// buffer draws a quad into a temporary texture and hands it on as a global
// texture, which a quad in the corner shows. Frame 60 against its golden on
// Mesa, the shared material's colour as stored; on the recording device the
// two billboard assets in one draw call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Tests/Runtime/Shaders/CommandBufferWriter.h"
#include "Tests/ScreenHarness/FrameLogs.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// The ribbons' and the billboards' scenes side by side under one
// orthographic camera (size 5, 10 units back), a lit quad whose red a clip
// of the quad's own game object animates (the renderer's colour, all four
// channels of it, the others held at the material's), and a small quad in
// the top-right corner that shows the command buffer's texture.
const char* const kScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset orthographic 1\nset backgroundColor 0.05 0.05 0.2 1\n"
    "object 4 GameObject\nset name Ribbon\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\n"
    "object 6 LineRenderer\nset positions -4 2 0 0 3 0 4 2 0\nset widths 0.6 0.1\n"
    "set colors 255 0 0 255 255 255 0 255\nref material 20\n"
    "object 7 GameObject\nset name Mover\nset active 1\nref component 8\nref component 9\n"
    "object 8 Transform\n"
    "object 9 Animation\nref clip 21\nset playAutomatically 1\nset wrapMode 2\n"
    "object 10 GameObject\nset name Head\nset active 1\nref component 11\nref component 12\n"
    "object 11 Transform\nref parent 8\nset position -4 -2 0\n"
    "object 12 TrailRenderer\nset time 1\nset minVertexDistance 0.05\nset widths 0.8 0\n"
    "set color 0 255 255 255 255\nset color 1 128 255 255 255\nset color 2 0 200 255 255\n"
    "set color 3 0 100 255 128\nset color 4 0 0 255 0\nref material 20\n"
    "object 13 GameObject\nset name Oak\nset active 1\nref component 14\nref component 15\n"
    "object 14 Transform\nset position -3 -4 0\n"
    "object 15 BillboardRenderer\nref billboard 30\n"
    "object 16 GameObject\nset name Pine\nset active 1\nref component 17\nref component 18\n"
    "object 17 Transform\nset position 3 -4 0\n"
    "object 18 BillboardRenderer\nref billboard 31\n"
    "object 40 GameObject\nset name Tinted\nset active 1\nref component 41\nref component 42\n"
    "ref component 43\nref component 44\n"
    "object 41 Transform\nset position 0 0.5 0\n"
    "object 42 MeshFilter\nref mesh 50\n"
    "object 43 MeshRenderer\nref material 51\n"
    "object 44 Animation\nref clip 52\nset playAutomatically 1\nset wrapMode 2\n"
    "object 45 GameObject\nset name Corner\nset active 1\nref component 46\nref component 47\n"
    "ref component 48\n"
    "object 46 Transform\nset position 3.5 3.5 0\nset scale 0.75 0.75 1\n"
    "object 47 MeshFilter\nref mesh 50\n"
    "object 48 MeshRenderer\nref material 54\n"
    "object 20 Material\nset name Ribbons\nref shader 22\n"
    "object 21 AnimationClip\nset name Slide\nset legacy 1\nset wrapMode 2\n"
    "set positionKey Head 0 -4 -2 0\nset positionKey Head 2 4 -2 0\n"
    "object 22 Shader\nset sample Line\n"
    "object 30 BillboardAsset\nset name Oak\nset size 2 3 0\nset image 0 0 1 1\nset image 0 0 1 1 1\n"
    "set vertices 0 0 1 0 1 1 0 1\nset indices 0 1 2 0 2 3\nref material 32\n"
    "object 31 BillboardAsset\nset name Pine\nset size 1 3 0.5\nset image 0 0 1 1\n"
    "set vertices 0 0 1 0 0.5 1\nset indices 0 1 2\nref material 32\n"
    "object 32 Material\nset name Trees\nset color _Color 0.2 0.8 0.3 1\nref shader 33\n"
    "object 33 Shader\nset sample Billboard\n"
    "object 34 GameObject\nset active 1\nref component 35\nref component 36\n"
    "object 35 Transform\nset rotation 0 0.5 0 0.8660254\n"
    "object 36 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 50 Mesh\nset name Quad\nset vertices -1 -1 0 1 -1 0 1 1 0 -1 1 0\n"
    "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 1 2 0 2 3\n"
    "object 51 Material\nset name Tinted\nset color _Color 0.9 0.6 0.3 1\nref shader 53\n"
    "object 52 AnimationClip\nset name Tint\nset legacy 1\nset wrapMode 2\n"
    "set floatKey 23 material._Color.r 0 0.1\nset floatKey 23 material._Color.r 2 1\n"
    "set floatKey 23 material._Color.g 0 0.6\nset floatKey 23 material._Color.b 0 0.3\n"
    "set floatKey 23 material._Color.a 0 1\n"
    "object 53 Shader\nset sample Lit\n"
    "object 54 Material\nset name Corner\nref shader 55\n"
    "object 55 Shader\nset sample Global Texture\n";

template <class T>
T* Named(int32_t classID, const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects);
    for (Object* object : objects)
        if (std::string(object->GetName()) == name)
            return static_cast<T*>(object);
    return nullptr;
}

// At event 11: a temporary texture of 64 x 64, cleared orange, the quad
// drawn into it in the Tinted material, then the texture as "_CommandTexture".
bool AttachCommandBuffer(ScreenHarness& harness)
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(ClassID_Camera, &cameras);
    Object* quad = Named<Object>(ClassID_Mesh, "Quad");
    Ludra::Material* tinted = Named<Ludra::Material>(ClassID_Material, "Tinted");
    harness.Check(cameras.size() == 1 && quad != nullptr && tinted != nullptr, "the scene's camera, quad and material");
    if (cameras.size() != 1 || quad == nullptr || tinted == nullptr)
        return false;
    auto* buffer = new RenderingCommandBuffer("Corner picture");
    cmdbuftest::CommandBufferWriter out(*buffer);
    const int32_t temporary = Vendra::FastPropertyName("_CornerTemp").index;
    out.GetTemporaryRT(temporary, 64, 64, 0, 1);
    out.SetRenderTarget(cmdbuftest::Target {0, 0, temporary});
    out.ClearRenderTarget(7, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0);
    out.DrawMesh(Matrix4x4f::identity, quad->GetInstanceID(), tinted->GetInstanceID(), 0, -1);
    out.SetGlobalTexture(Vendra::FastPropertyName("_CommandTexture").index, cmdbuftest::Target {0, 0, temporary});
    RenderEventsContext& events = static_cast<Camera*>(cameras[0])->GetRenderEventsContext();
    events.AddCommandBuffer(kRenderEventAfterForwardOpaque, *buffer);
    buffer->Release();
    return true;
}

void CheckBillboardsBatch(ScreenHarness& harness)
{
    const int32_t frame = harness.Frame();
    int together = 0, apart = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
    {
        if (DrawCalls().Frame(i) != frame)
            continue;
        const std::string text = DrawCalls().Text(i);
        const bool oak = text.find("Oak:") != std::string::npos, pine = text.find("Pine:") != std::string::npos;
        together += oak && pine ? 1 : 0;
        apart += oak != pine ? 1 : 0;
    }
    harness.Check(together == 1 && apart == 0, "the oak and the pine in one draw call");
}

int RunScene(ScreenGraphics graphics)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    if (AttachCommandBuffer(harness))
    {
        harness.RunUntil([&] { return harness.Frame() >= 60; }, "frame 60", 120);
        Ludra::Material* tinted = Named<Ludra::Material>(ClassID_Material, "Tinted");
        const ColorRGBAf color =
            tinted != nullptr ? tinted->GetColor(Vendra::FastPropertyName("_Color")) : ColorRGBAf(0, 0, 0, 0);
        harness.Check(color.r == 0.9f && color.g == 0.6f, "the shared material's colour is as stored");
        if (graphics == ScreenGraphics::Recording)
            CheckBillboardsBatch(harness);
        else
            harness.MatchesGolden("lines-trails-billboards");
    }
    return harness.Finish();
}

TEST(ScreenHarness, LinesTrailsBillboardsAndACommandBufferDraw)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunScene(ScreenGraphics::Gles3)), ::testing::ExitedWithCode(0), "");
}

// The device that only records batches as GLES does: both billboard assets
// share one material, so the last frame draws them in one call.
TEST(ScreenHarness, BothBillboardAssetsDrawInOneCallOnTheRecordingDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunScene(ScreenGraphics::Recording)), ::testing::ExitedWithCode(0), "");
}
}  // namespace
