/*
 * Exercises billboard rendering against a recording device, from the hand-out of batch material
 * and mesh to the draws that come out. The fixture builds one quad asset, and the tests that draw
 * share it, so their renderers can fall into one batch. Order matters in them: a renderer is made
 * and brought up to date, then UpdateBatchMaterialAndMesh hands out material and mesh, then
 * something is drawn and the recorded draws are counted. The last test checks yaw alone and draws
 * nothing.
 */
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Graphics/CameraFacing/CameraFacingTestSupport.h"

namespace
{
using camerafacingtest::Assign;
using camerafacingtest::CameraFacingTest;

class BillboardRendererTest : public CameraFacingTest
{
protected:
    void SetUp() override
    {
        CameraFacingTest::SetUp();
        channels.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord1);
        material = Produce<Material>();
        m_Objects.push_back(material);
        asset = Produce<BillboardAsset>();
        m_Objects.push_back(asset);
        Billboard& b = asset->m_Billboard;
        b.width = 2.0f;
        b.height = 4.0f;
        // One image over the whole texture and a unit quad of two triangles: the six indices per
        // instance are what the index counts in the tests multiply.
        Assign(b.imageTexCoords, {Vector4f(0, 0, 1, 1)});
        Assign(b.vertices, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
        Assign(b.indices, {0, 1, 2, 0, 2, 3});
        asset->m_Material = material;
    }
    void TearDown() override
    {
        // The renderers leave the scene (and the manager) with their objects.
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
        // Emptied because the pointers are dead once their objects are destroyed.
        m_Made.clear();
        Renderer::UpdateAllRenderersInternal();
        CameraFacingTest::TearDown();
    }
    BillboardRenderer& MakeBillboard(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        BillboardRenderer& r = MakeComponent<BillboardRenderer>();
        r.SetBillboard(PPtr<BillboardAsset>(asset));
        Transform* t = r.QueryComponent<Transform>();
        t->SetPosition(position);
        t->SetLocalScale(scale);
        // Runs after the asset and transform are set, so the update sees both; the explicit
        // UpdateTransformInfo then refreshes the matrix and box that tests read directly.
        Renderer::UpdateAllRenderersInternal();
        r.UpdateTransformInfo();
        return r;
    }
    // The batch of the render loop's shape over the given renderers.
    void DrawTogether(const std::vector<BillboardRenderer*>& renderers, bool dynamicBatching = true)
    {
        // The batch data points into this local vector, which must outlive the RenderMultiple
        // call. The list must not be empty, as its first renderer draws for all.
        std::vector<BatchInstanceData> instances(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            instances[i].renderer = renderers[i];
            instances[i].xform = renderers[i]->GetTransformInfo().worldMatrix;
        }
        RenderMultipleMeshData data;
        data.instances = instances.data();
        data.count = uint32_t(instances.size());
        data.allowDynamicBatching = dynamicBatching;
        renderers[0]->RenderMultiple(&data, channels);
    }
    Material* material = nullptr;
    BillboardAsset* asset = nullptr;
};
}  // namespace

TEST_F(BillboardRendererTest, RenderersInTheSceneGetTheBatchMaterialAtTheNextCameraRender)
{
    BillboardRenderer& r = MakeBillboard(Vector3f(1, 2, 3));
    ASSERT_TRUE(r.IsRegistered());
    Camera& camera = CurrentCamera();
    BillboardRenderer::UpdateBatchMaterialAndMesh(camera);
    ASSERT_NE(r.GetBatchMaterial(), nullptr);
    ASSERT_NE(r.GetBatchMesh(), nullptr);
    EXPECT_EQ(r.GetMaterial(0).GetInstanceID(), r.GetBatchMaterial()->GetInstanceID());
    EXPECT_TRUE(r.AllowsBatching());
    // A second renderer of the asset takes what the first was handed.
    BillboardRenderer& s = MakeBillboard(Vector3f(0, 0, 0));
    // No second UpdateBatchMaterialAndMesh has run, so the material must have reached s while it
    // was being made.
    EXPECT_EQ(s.GetBatchMaterial(), r.GetBatchMaterial());
    // Bounds: the billboard's box above the ground point.
    EXPECT_EQ(r.GetTransformInfo().worldAABB.GetCenter(), Vector3f(1, 4, 3));
    r.Render(0, channels);
    EXPECT_EQ(device->GetDraws().size(), 1u);
}

TEST_F(BillboardRendererTest, BatchedInstancesShareOneDrawAndAZeroScaleDropsOne)
{
    BillboardRenderer& a = MakeBillboard(Vector3f(-2, 0, 5));
    BillboardRenderer& b = MakeBillboard(Vector3f(2, 0, 5));
    // Zero in x alone is enough to leave the instance out.
    BillboardRenderer& flat = MakeBillboard(Vector3f(0, 0, 5), Vector3f(0, 1, 1));
    BillboardRenderer::UpdateBatchMaterialAndMesh(CurrentCamera());
    DrawTogether({&a, &b, &flat});
    ASSERT_EQ(device->GetDraws().size(), 1u);
    const RecordedDraw& draw = device->GetDraws().back();
    ASSERT_FALSE(draw.ranges.empty());
    EXPECT_EQ(draw.ranges[0].indexCount, 12u) << "two instances of six indices";

    // Drops the first batch's draw, so the count below covers the second batch alone.
    device->ClearLog();
    DrawTogether({&a, &b}, false);
    EXPECT_EQ(device->GetDraws().size(), 2u) << "without dynamic batching each instance draws alone";
}

TEST_F(BillboardRendererTest, AGroupClosesAfterTheInstanceThatPassesTheIndexLimit)
{
    BillboardRenderer& r = MakeBillboard(Vector3f(0, 0, 5));
    BillboardRenderer::UpdateBatchMaterialAndMesh(CurrentCamera());
    // 6 indices each: the 5,334th instance takes the total past 32,000.
    DrawTogether(std::vector<BillboardRenderer*>(6000, &r));
    // 5,333 instances make 31,998 indices, still under the limit; the next makes 32,004 and is
    // kept in the first draw, leaving 666 for the second.
    ASSERT_EQ(device->GetDraws().size(), 2u);
    EXPECT_EQ(device->GetDraws()[0].ranges[0].indexCount, 5334u * 6u);
    EXPECT_EQ(device->GetDraws()[1].ranges[0].indexCount, (6000u - 5334u) * 6u);
}

TEST_F(BillboardRendererTest, TheRotationIsTheWorldYawInOneTurn)
{
    BillboardRenderer& r = MakeComponent<BillboardRenderer>();
    r.SetBillboard(PPtr<BillboardAsset>(asset));
    // -90 degrees of yaw.
    r.QueryComponent<Transform>()->SetRotation(Quaternionf(0, -0.7071068f, 0, 0.7071068f));
    r.UpdateTransformInfo();
    // A yaw of -90 degrees wraps to 270, about 4.712 radians, rather than staying negative.
    EXPECT_NEAR(r.GetRotation(), 1.5f * 3.14159265f, 1e-4f);
}
