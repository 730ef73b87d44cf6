#include "Runtime/Camera/IntermediateRequests.h"

#include "Runtime/Camera/Culling/IntermediateRenderer.h"
#include "Runtime/Camera/Culling/Scene.h"
#include "Tests/CameraTestSupport.h"

namespace
{
// Uses the process's scene; makes one only when there is none, and drops only that.
class IntermediateRequestsTest : public cameratest::CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_MadeScene = Ludra::GetScenePtr() == nullptr;
        if (m_MadeScene)
            Ludra::CreateScene();
        Ludra::GetScene().ClearIntermediateRenderers();
    }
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
}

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
}  // namespace
