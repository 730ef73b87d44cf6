/*
 * Checks both WeldVertexArray overloads on small inputs: which vertices merge, how triangles and
 * remap are renumbered, and that a weld with nothing to merge returns false and keeps the array's
 * size.
 */
#include "Runtime/Mesh/MeshWelding.h"

#include <gtest/gtest.h>

TEST(MeshWelding, EqualPositionsBecomeTheFirstOfThem)
{
    std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    std::vector<uint16_t> triangles = {0, 1, 2};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertexArray(positions, triangles, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(triangles, (std::vector<uint16_t>{0, 1, 0}));
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 0}));

    std::vector<Vector3f> none = {{0, 0, 0}, {1, 0, 0}};
    std::vector<uint16_t> t3 = {0, 1, 1};
    EXPECT_FALSE(WeldVertexArray(none, t3, remap));
    EXPECT_EQ(none.size(), 2u);
}

TEST(MeshWelding, InfluencesKeepVerticesApart)
{
    std::vector<Vector3f> positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    std::vector<BoneInfluence> influences(3);
    // Vertex 1 differs from vertex 0 in its first bone index, which is enough to keep it. Vertex 2
    // is 0.0000005 away in weight, under the 0.000001 tolerance, so it merges.
    influences[1].boneIndex[0] = 1;
    influences[2].weight[0] = 0.0000005f;
    std::vector<uint16_t> triangles = {0, 1, 2};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertexArray(positions, &influences, triangles, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(influences.size(), 2u);
    EXPECT_EQ(influences[1].boneIndex[0], 1);
    EXPECT_EQ(triangles, (std::vector<uint16_t>{0, 1, 0}));
}
