// The frame's draw records: which list a material slot goes to, its sort
// distance, and the temporary textures the loop keeps for a frame.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace
{
// Has no Queue tag, so a material without a custom queue lands at 2000; the transparent text below
// gives 3000.
const char* const kOpaqueText = "Shader \"O\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } }";
const char* const kTransparentText =
    "Shader \"T\" { SubShader { Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Fade\" } Pass { } } }";

// Each test gets a new camera and a loop bound to it, so the record lists start empty.
class RenderObjectsTest : public looptest::LoopTest
{
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        camera = Make<Camera>();
        loop = CreateRenderLoop(*camera);
    }
    void TearDown() override
    {
        // The loop goes before the base fixture is torn down, because its context still points at
        // the camera.
        DeleteRenderLoop(loop);
        LoopTest::TearDown();
    }
    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
};

// Slot queues are 2500, 2501, 3000, 2000 and 1000. The queue alone picks the list, so slots 0, 3
// and 4 go to the opaque list in slot order, the last one in spite of its transparent shader, and
// slots 1 and 2 go to the transparent one.
TEST_F(RenderObjectsTest, MaterialQueuesSplitAtTwentyFiveHundred)
{
    Shader* opaque = MakeShader(kOpaqueText);
    Shader* transparent = MakeShader(kTransparentText);
    auto& r = MakeRenderer("r", {MakeMaterial(opaque, 2500), MakeMaterial(opaque, 2501), MakeMaterial(transparent),
                                 MakeMaterial(opaque), MakeMaterial(transparent, 1000)});
    AddRenderObjectsForNode(*loop, AddNode(r, Vector3f(0, 0, 5)), nullptr, -1);

    ASSERT_EQ(loop->opaqueObjects.size(), 3u);
    EXPECT_EQ(loop->opaqueObjects[0].queue, 2500);
    EXPECT_EQ(loop->opaqueObjects[1].queue, 2000);
    EXPECT_EQ(loop->opaqueObjects[2].queue, 1000);
    ASSERT_EQ(loop->transparentObjects.size(), 2u);
    EXPECT_EQ(loop->transparentObjects[0].queue, 2501);
    EXPECT_EQ(loop->transparentObjects[1].queue, 3000);
    EXPECT_EQ(loop->transparentObjects[1].materialIndex, 2);
    // Without a replacement the path loop picks the sub-shader.
    EXPECT_EQ(loop->opaqueObjects[0].subShaderIndex, kSubShaderNotChosen);
    EXPECT_EQ(loop->opaqueObjects[0].shader, opaque);
}

TEST_F(RenderObjectsTest, SortDistanceFollowsTheCamerasSortMode)
{
    EXPECT_TRUE(CalculateSortByViewDepth(0, true));
    EXPECT_FALSE(CalculateSortByViewDepth(0, false));
    EXPECT_FALSE(CalculateSortByViewDepth(1, true));
    EXPECT_TRUE(CalculateSortByViewDepth(2, false));

    Shader* shader = MakeShader(kOpaqueText);
    auto& r = MakeRenderer("r", {MakeMaterial(shader)});
    r.fudge = 0.25f;
    // A camera at (0, 0, -2) looking down +z: view z of a point is -(z + 2).
    loop->context.cameraPosition = Vector3f(0, 0, -2);
    loop->context.worldToCamera.SetIdentity();
    loop->context.worldToCamera.Get(2, 2) = -1.0f;
    loop->context.worldToCamera.Get(2, 3) = -2.0f;

    loop->context.sortByViewDepth = false;
    // The offset from the camera is (3, 4, 0): its squared length is 25, and view z is -(-2 + 2) =
    // 0.
    AddRenderObjectsForNode(*loop, AddNode(r, Vector3f(3, 4, -2)), nullptr, -1);
    loop->context.sortByViewDepth = true;
    // View z is -(6 + 2) = -8. By distance the same point would give -(9 + 16 + 64) = -89, so the
    // expected value shows which mode was used.
    AddRenderObjectsForNode(*loop, AddNode(r, Vector3f(3, 4, 6)), nullptr, -1);
    ASSERT_EQ(loop->opaqueObjects.size(), 2u);
    EXPECT_FLOAT_EQ(loop->opaqueObjects[0].sortDistance, -25.0f - 0.25f);
    EXPECT_FLOAT_EQ(loop->opaqueObjects[0].viewDepth, 0.0f);
    EXPECT_FLOAT_EQ(loop->opaqueObjects[1].sortDistance, -8.0f - 0.25f);
    EXPECT_FLOAT_EQ(loop->opaqueObjects[1].viewDepth, 8.0f);
}

// Three slots must give three records, the empty slot included, while the renderer in shadow
// casting mode 3 adds none.
TEST_F(RenderObjectsTest, SlotsGetSubsetsAndShadowsOnlyRenderersGetNone)
{
    Shader* shader = MakeShader(kOpaqueText);
    Material* m = MakeMaterial(shader);
    auto& r = MakeRenderer("r", {m, m, nullptr});
    // Slots 1 and 2 share subset 1, so a record that stored its slot number instead would fail for
    // slot 2.
    r.subsets = {0, 1, 1};
    // Only the static index is set; the dynamic one is expected to read as -1, which fills the
    // upper half with 0xFFFF.
    r.SetLightmapIndexIntNoDirty(3, kStaticLightmap);
    auto& shadowsOnly = MakeRenderer("s", {m});
    shadowsOnly.SetShadowCastingMode(3);
    VisibleNode& node = AddNode(r, Vector3f(0, 0, 1));
    node.transformType = kOddNegativeScaleTransform;
    AddRenderObjectsForNode(*loop, node, nullptr, -1);
    AddRenderObjectsForNode(*loop, AddNode(shadowsOnly, Vector3f(0, 0, 1)), nullptr, -1);

    ASSERT_EQ(loop->opaqueObjects.size(), 3u);
    const int subsets[] = {0, 1, 1};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(loop->opaqueObjects[size_t(i)].subsetIndex, subsets[i]);
        EXPECT_EQ(loop->opaqueObjects[size_t(i)].visibleNode, &node);
        EXPECT_EQ(loop->opaqueObjects[size_t(i)].mirroredTransform, 1u);
        EXPECT_EQ(loop->opaqueObjects[size_t(i)].lightmapIndices, 0xFFFF0003u);
    }
    // The empty slot draws with the default material.
    EXPECT_EQ(loop->opaqueObjects[2].material, Material::GetDefault());
}

// The four slots match Opaque, Fade, nothing and Opaque. The untagged material is left out, so
// three records remain; the last uses sub-shader 0 as the first does, yet its custom queue of 2600
// moves it to the transparent list.
TEST_F(RenderObjectsTest, AReplacementShaderPicksSubShaderAndQueueByTag)
{
    Shader* opaque = MakeShader(kOpaqueText);
    Shader* transparent = MakeShader(kTransparentText);
    Shader* untagged = MakeShader("Shader \"U\" { SubShader { Pass { } } }");
    Shader* replacement = MakeShader(
        "Shader \"R\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } "
        "SubShader { Tags { \"RenderType\" = \"Fade\" \"Queue\" = \"Overlay\" } Pass { } } }");
    auto& r = MakeRenderer("r", {MakeMaterial(opaque), MakeMaterial(transparent), MakeMaterial(untagged),
                                 MakeMaterial(opaque, 2600)});
    AddRenderObjectsForNode(*loop, AddNode(r, Vector3f(0, 0, 1)), replacement, Vendra::GetShaderTagID("RenderType"));

    ASSERT_EQ(loop->opaqueObjects.size(), 1u);
    EXPECT_EQ(loop->opaqueObjects[0].subShaderIndex, 0u);
    EXPECT_EQ(loop->opaqueObjects[0].shader, replacement);
    EXPECT_EQ(loop->opaqueObjects[0].queue, 2000);
    ASSERT_EQ(loop->transparentObjects.size(), 2u);
    EXPECT_EQ(loop->transparentObjects[0].subShaderIndex, 1u);
    EXPECT_EQ(loop->transparentObjects[0].queue, 4000);
    // A custom queue wins over the replacement's.
    EXPECT_EQ(loop->transparentObjects[1].queue, 2600);
}

// Takes the cameras' place as the pool's viewport source, with a fixed 64 by 64 area.
bool TestViewport(RectT<int>& viewport)
{
    viewport = RectT<int>(0, 0, 64, 64);
    return true;
}

TEST_F(RenderObjectsTest, CleanupReleasesEachTemporaryTextureOnce)
{
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.maxRenderTextureSize = 2048;
    // Marks every format as supported, so the result does not depend on the device the tests run
    // on.
    for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
        supported = true;
    // The cameras' own source goes back afterwards: the camera tests after
    // this one render through it.
    const RenderBufferManager::CameraViewportSource cameras = RenderBufferManager::SetCameraViewportSource(&TestViewport);
    RenderBufferManager::InitRenderBufferManager();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* a = pool.GetTempBuffer(32, 32, 2, 0, 0, 1, 1);
    RenderTexture* b = pool.GetTempBuffer(16, 16, 2, 0, 0, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Slots 4 and 10 hold one texture each. If slot 1 also kept the first texture, cleanup would
    // release it twice.
    AddRenderLoopTempBuffer(loop, 4, a);
    AddRenderLoopTempBuffer(loop, 10, b);
    AddRenderLoopTempBuffer(loop, 1, a);  // the active target's slot is never stored
    EXPECT_EQ(GetRenderLoopTempBuffer(loop, 10), b);
    EXPECT_EQ(GetRenderLoopTempBuffer(loop, 1), RenderTexture::GetActive());
    EXPECT_EQ(pool.GetTakenCount(), 2u);

    CleanupAfterRenderLoop(*loop);
    // The second call must find the slots empty and leave the pool's counts as they are.
    CleanupAfterRenderLoop(*loop);
    EXPECT_EQ(pool.GetTakenCount(), 0u);
    // Released textures stay in the pool as free ones, so both are still counted until Cleanup.
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    // Slot 1 reads the active texture and not a stored one, so slot 0 is checked in its place.
    for (int slot = 0; slot < kRenderLoopTempBufferCount; ++slot)
        EXPECT_EQ(GetRenderLoopTempBuffer(loop, slot == 1 ? 0 : slot), nullptr);
    pool.Cleanup();
    RenderBufferManager::CleanupRenderBufferManager();
    RenderBufferManager::SetCameraViewportSource(cameras);
}
}  // namespace
