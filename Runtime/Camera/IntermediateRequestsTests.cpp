/*
 * Exercises the queuing of one-frame draw requests: which list a request lands in, which bounds it
 * carries and when it goes. The fixture makes sure a scene exists and that its shared list is
 * empty before and after a test, so the counts checked come from that test alone. The last test
 * also runs a real cull and a render against a recording device, so it starts a job system and
 * shuts its services down by hand.
 */
#include "Runtime/Camera/IntermediateRequests.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Uses the process's scene; makes one only when there is none, and drops only that.
class IntermediateRequestsTest : public cameratest::CameraTest
{
protected:
    // The base set-up runs first. The scene may be one that was there already, so requests left in
    // it are cleared here, or the size checks below would count them.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_MadeScene = Ludra::GetScenePtr() == nullptr;
        if (m_MadeScene)
            Ludra::CreateScene();
        Ludra::GetScene().ClearIntermediateRenderers();
    }
    // Undoes SetUp in reverse: the list is emptied while the scene surely still exists, then a
    // scene made here is dropped, then the base cleans up.
    void TearDown() override
    {
        Ludra::GetScene().ClearIntermediateRenderers();
        if (m_MadeScene)
            Ludra::DestroyScene();
        CameraTest::TearDown();
    }
    bool m_MadeScene = false;
};

TEST_F(IntermediateRequestsTest, ACameraKeepsItsOwnRequestsUntilItIsCleared)
{
    Camera& first = MakeCamera(0);
    Camera& second = MakeCamera(1);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 2, 0));
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A null mesh does not stop the request from being queued, because the bounds are passed in
    // explicitly.
    MeshIntermediateRenderer* own =
        AddMeshIntermediateRenderer(matrix, nullptr, bounds, PPtr<Material>(), 3, 1, true, 0, &first);
    MeshIntermediateRenderer* shared =
        AddMeshIntermediateRendererWithDistanceSortOrder(matrix, nullptr, 9, bounds, PPtr<Material>(), 3, 1, true, 0,
                                                         nullptr);
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(9, shared->GetDistanceSortPriority());
    ASSERT_EQ(1u, first.GetIntermediateRenderers().size());
    EXPECT_EQ(own, first.GetIntermediateRenderers().GetRenderer(0));
    EXPECT_EQ(3u, first.GetIntermediateRenderers().GetSceneNodes()[0].layer);
    // The stored box is in world space: the local centre at y 0 moved by the matrix's 2 gives 2.
    EXPECT_FLOAT_EQ(2.0f, first.GetIntermediateRenderers().GetBoundingBoxes()[0].GetCenter().y);
    EXPECT_TRUE(second.GetIntermediateRenderers().empty());
    Ludra::Scene& scene = Ludra::GetScene();
    // Exactly one entry shows that the request given to the first camera did not also enter the
    // scene's list.
    ASSERT_EQ(1u, scene.GetIntermediateRenderers().size());

    first.ClearIntermediateRenderers();  // the end of that camera's render
    EXPECT_TRUE(first.GetIntermediateRenderers().empty());
    EXPECT_EQ(1u, scene.GetIntermediateRenderers().size());
    scene.ClearIntermediateRenderers();  // the end of the frame
    EXPECT_TRUE(scene.GetIntermediateRenderers().empty());
}

// Uses the overload without bounds. The zero box still goes through the matrix, so its extent
// stays 0 while its centre moves to x 4.
TEST_F(IntermediateRequestsTest, WithoutAMeshTheBoundsAreAZeroBox)
{
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(4, 0, 0));
    MeshIntermediateRenderer* request =
        AddMeshIntermediateRenderer(moved, nullptr, PPtr<Material>(), 0, 0, false, 0, nullptr);
    ASSERT_NE(nullptr, request);
    const AABB& bounds = Ludra::GetScene().GetIntermediateRenderers().GetBoundingBoxes()[0];
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.GetExtent());
    EXPECT_EQ(Vector3f(4, 0, 0), bounds.GetCenter());
}
// The camera's culling sees a request by the bounds it was queued with, also
// once its mesh is gone; it then draws nothing.
TEST_F(IntermediateRequestsTest, ARequestWhoseMeshWentIsStillCulledByItsBoundsAndDrawsNothing)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    // Culling runs on jobs, so the job system must exist before Cull and outlast the results.
    CreateJobSystem(2);
    Camera& camera = MakeCamera();
    Mesh* mesh = Produce<Mesh>();
    const Vector3f corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(corners, 3);
    mesh->SetSubMeshCount(1, false);
    const uint16_t triangle[3] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // One request lies 5 units in front of the camera and one 5 units behind, so that just the
    // first may survive culling.
    Matrix4x4f ahead, behind;
    ahead.SetTranslate(Vector3f(0, 0, 5));
    behind.SetTranslate(Vector3f(0, 0, -5));
    MeshIntermediateRenderer* seen =
        AddMeshIntermediateRenderer(ahead, mesh, PPtr<Material>(), 0, 1, true, 0, &camera);
    AddMeshIntermediateRenderer(behind, mesh, PPtr<Material>(), 0, 1, true, 0, &camera);
    // The mesh goes after both requests were queued, which leaves them with nothing but their
    // stored bounds to be culled by.
    DestroySingleObject(mesh);

    {
        CullResults results;  // waits for its jobs when it goes: before the job system
        camera.Cull(results);
        const IndexList& visible = results.cullingOutput.visible[kCameraIntermediate];
        EXPECT_EQ(1, visible.size);
        // EXPECT_EQ does not end the test, so this check keeps a failed cull from reading an index
        // that is not there. The index counts into the camera's own list.
        if (visible.size == 1)
        {
            EXPECT_EQ(seen, camera.GetIntermediateRenderers().GetRenderer(size_t(visible.indices[0])));
        }
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        // Empties the log so that any draw found afterwards comes from the Render call below.
        device->ClearLog();
        seen->Render(0, channels);
        EXPECT_TRUE(device->GetDraws().empty());
    }
    camera.ClearIntermediateRenderers();
    DestroyJobSystem();
    DestroyMeshVertexFormatManager();
    DestroyRealGfxDevice();
}
}  // namespace
