#include "Runtime/Camera/IntermediateRequests.h"

#include "Runtime/Camera/Culling/IntermediateRenderer.h"
#include "Runtime/Camera/Culling/Scene.h"
#include "Tests/CameraTestSupport.h"

namespace
{
using IntermediateRequestsTest = cameratest::CameraTest;

TEST_F(IntermediateRequestsTest, ACameraKeepsItsOwnRequestsUntilItIsCleared)
{
    Ludra::CreateScene();
    Camera& first = MakeCamera(0);
    Camera& second = MakeCamera(1);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 2, 0));
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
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
    EXPECT_FLOAT_EQ(2.0f, first.GetIntermediateRenderers().GetBoundingBoxes()[0].GetCenter().y);
    EXPECT_TRUE(second.GetIntermediateRenderers().empty());
    Ludra::Scene& scene = Ludra::GetScene();
    ASSERT_EQ(1u, scene.GetIntermediateRenderers().size());

    first.ClearIntermediateRenderers();  // the end of that camera's render
    EXPECT_TRUE(first.GetIntermediateRenderers().empty());
    EXPECT_EQ(1u, scene.GetIntermediateRenderers().size());
    scene.ClearIntermediateRenderers();  // the end of the frame
    EXPECT_TRUE(scene.GetIntermediateRenderers().empty());
    Ludra::DestroyScene();
}

TEST_F(IntermediateRequestsTest, WithoutAMeshTheBoundsAreAZeroBoxAndWithoutASceneNothingIsQueued)
{
    Ludra::CreateScene();
    MeshIntermediateRenderer* request =
        AddMeshIntermediateRenderer(Matrix4x4f::identity, nullptr, PPtr<Material>(), 0, 0, false, 0, nullptr);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(Vector3f(0, 0, 0), Ludra::GetScene().GetIntermediateRenderers().GetBoundingBoxes()[0].GetExtent());
    Ludra::DestroyScene();  // destroys the scene's requests with it
    EXPECT_EQ(nullptr, AddMeshIntermediateRenderer(Matrix4x4f::identity, nullptr, PPtr<Material>(), 0, 0, false, 0,
                                                   nullptr));
}
}  // namespace
