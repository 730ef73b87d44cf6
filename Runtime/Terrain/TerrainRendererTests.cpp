#include "Runtime/Terrain/TerrainRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Tests/PhysicsTestSupport.h"
#include "Tests/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
class TerrainRendererTest : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    void SetUp() override
    {
        TerrainDataFixture<physicstest::PhysicsTest>::SetUp();
        device = InstallRecordingGfxDevice();
    }
    void TearDown() override
    {
        m_Renderers.clear();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        TerrainDataFixture<physicstest::PhysicsTest>::TearDown();
    }
    TerrainRenderer& Renderer(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        m_Renderers.push_back(std::make_unique<TerrainRenderer>(&data, position));
        return *m_Renderers.back();
    }
    // One frame for a camera at `eye` (60 degrees, 600 pixels high, near 0.3).
    static void Choose(TerrainRenderer& r, const Vector3f& eye, int maximumLOD, float pixelError)
    {
        r.RenderStep1(eye, 60, 600, 0.3f, maximumLOD, pixelError, 1000);
    }
    // Step 3 without a camera, then each drawn patch drawn as the camera would.
    void Draw(TerrainRenderer& r)
    {
        r.RenderStep3(nullptr, 0, false, 0, nullptr, nullptr, 0, nullptr);
        ChannelAssigns channels;
        for (const QuadTreeNode& node : r.GetNodes())
        {
            if (node.state == QuadTreeNode::kDrawn)
                QuadTreeNodeRenderer(r, const_cast<QuadTreeNode&>(node)).Render(0, channels);
        }
    }
    static std::vector<const QuadTreeNode*> Drawn(TerrainRenderer& r)
    {
        std::vector<const QuadTreeNode*> drawn;
        for (const QuadTreeNode& node : r.GetNodes())
        {
            if (node.state == QuadTreeNode::kDrawn)
                drawn.push_back(&node);
        }
        return drawn;
    }
    // The level drawn at a sample of the terrain, -1 for none.
    static int DrawnLevelAt(TerrainRenderer& r, int sx, int sz)
    {
        for (int level = 0; level <= r.GetLevels(); ++level)
        {
            const int cells = 16 << level;
            const QuadTreeNode* node = r.GetNode(sx / cells, sz / cells, level);
            if (node != nullptr && node->state == QuadTreeNode::kDrawn)
                return level;
        }
        return -1;
    }
    // Drawn patches that touch differ by at most one level; every sample
    // lies in exactly one drawn patch.
    static void ExpectStitchable(TerrainRenderer& r)
    {
        const int side = 16 << r.GetLevels();
        for (int sx = 0; sx < side; sx += 4)
        {
            for (int sz = 0; sz < side; sz += 4)
            {
                const int here = DrawnLevelAt(r, sx, sz);
                ASSERT_GE(here, 0) << sx << ", " << sz;
                if (sx + 4 < side)
                {
                    EXPECT_LE(std::abs(here - DrawnLevelAt(r, sx + 4, sz)), 1) << sx << ", " << sz;
                }
                if (sz + 4 < side)
                {
                    EXPECT_LE(std::abs(here - DrawnLevelAt(r, sx, sz + 4)), 1) << sx << ", " << sz;
                }
            }
        }
    }
    RecordingGfxDevice* device = nullptr;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
};
}  // namespace

TEST_F(TerrainRendererTest, LevelsFollowTheCameraTheMaximumLODAndThePixelError)
{
    TerrainData& data = Terrain("hill", 3, Vector3f(1, 40, 1));
    TerrainRenderer& r = Renderer(data);
    // A camera inside a patch's bounds splits it down to the minimum level.
    Choose(r, Vector3f(3, 0.1f, 3), 0, 5);
    EXPECT_EQ(r.GetNode(0, 0, 0)->state, QuadTreeNode::kDrawn);
    // The root alone at the largest maximum LOD.
    Choose(r, Vector3f(3, 0.1f, 3), 3, 5);
    ASSERT_EQ(Drawn(r).size(), 1u);
    EXPECT_EQ(Drawn(r)[0], &r.GetRoot());
    // No pixel error: everything at the minimum level.
    Choose(r, Vector3f(500, 500, 500), 1, 0);
    EXPECT_EQ(Drawn(r).size(), 16u);
    for (const QuadTreeNode* node : Drawn(r))
        EXPECT_EQ(node->level, 1);
    // Far away with a generous error: the root.
    Choose(r, Vector3f(5000, 0, 5000), 0, 50);
    EXPECT_EQ(Drawn(r).size(), 1u);
}

TEST_F(TerrainRendererTest, DrawnPatchesStayWithinOneLevelAlsoAcrossTerrains)
{
    TerrainData& data = Terrain("hill", 4, Vector3f(1, 60, 1));
    TerrainRenderer& r = Renderer(data);
    Choose(r, Vector3f(1, 2, 1), 0, 2);
    r.RenderStep2();
    ExpectStitchable(r);
    std::set<int> levels;
    for (const QuadTreeNode* node : Drawn(r))
        levels.insert(node->level);
    EXPECT_GT(levels.size(), 2u);  // the check had steps to flatten

    // Two terrains side by side, the camera near the left one's +X border:
    // the right one's patches next to the border are split to match.
    TerrainRenderer& left = Renderer(data);
    TerrainRenderer& right = Renderer(data, Vector3f(256, 0, 0));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    const Vector3f eye(255, 2, 128);
    Choose(left, eye, 0, 2);
    Choose(right, eye, 0, 2);
    left.RenderStep2();
    right.RenderStep2();
    for (int sz = 0; sz < 256; sz += 4)
        EXPECT_LE(std::abs(DrawnLevelAt(left, 252, sz) - DrawnLevelAt(right, 0, sz)), 1) << sz;
    ExpectStitchable(right);
    // Edges toward a drawn neighbour patch are full; a border without a neighbour too.
    for (const QuadTreeNode* node : Drawn(left))
    {
        if (node->x == 0)
        {
            EXPECT_TRUE(left.CalculateEdgeMask(*node) & 1) << node->y;
        }
    }
}

TEST_F(TerrainRendererTest, DrawnPatchesKeepTheirVertexBuffersAndChangeOnlyIndices)
{
    TerrainData& data = Terrain("hill", 3, Vector3f(1, 40, 1));
    TerrainRenderer& r = Renderer(data);
    Choose(r, Vector3f(3, 1, 3), 0, 3);
    r.RenderStep2();
    Draw(r);
    const size_t made = device->CountCalls("CreateVertexBuffer");
    EXPECT_EQ(made, Drawn(r).size());
    std::vector<VertexBuffer*> before;
    for (const QuadTreeNode* node : Drawn(r))
        before.push_back(node->vertexBuffer);
    // The same frame again: nothing new.
    Choose(r, Vector3f(3, 1, 3), 0, 3);
    r.RenderStep2();
    Draw(r);
    EXPECT_EQ(device->CountCalls("CreateVertexBuffer"), made);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Drawn(r)[i]->vertexBuffer, before[i]);
    // A far camera: patches that stop being drawn give their buffers back,
    // and the newly drawn ones take them first.
    Choose(r, Vector3f(5000, 0, 5000), 0, 50);
    r.RenderStep2();
    Draw(r);
    EXPECT_EQ(device->CountCalls("CreateVertexBuffer"), made);
    EXPECT_EQ(r.GetFreeVertexBufferCount(), made - 1);
    // After the device goes, the same patches draw on new buffers.
    r.UnloadFromGfxDevice();
    EXPECT_EQ(r.GetFreeVertexBufferCount(), 0u);
    EXPECT_EQ(device->CountCalls("DeleteVertexBuffer"), made);
    Choose(r, Vector3f(5000, 0, 5000), 0, 50);
    r.RenderStep2();
    Draw(r);
    EXPECT_EQ(device->CountCalls("CreateVertexBuffer"), made + 1);
    EXPECT_NE(r.GetRoot().vertexBuffer, nullptr);
    EXPECT_EQ(r.GetRoot().indexCount, 1536u);
}

TEST_F(TerrainRendererTest, APatchWhoseNeighbourCoarsensOnlyPicksAnotherIndexBuffer)
{
    TerrainData& data = Terrain("flat", 2, Vector3f(1, 1, 1));
    TerrainRenderer& r = Renderer(data);
    // Everything at level 0, then the right half coarser (at level 1).
    Choose(r, Vector3f(500, 500, 500), 0, 0);
    r.RenderStep2();
    Draw(r);
    QuadTreeNode* watched = r.GetNode(1, 0, 0);
    VertexBuffer* kept = watched->vertexBuffer;
    EXPECT_EQ(watched->indexCount, 1536u);
    const size_t made = device->CountCalls("CreateVertexBuffer");
    r.GetNode(1, 0, 1)->state = QuadTreeNode::kDrawn;
    for (int i = 0; i < 4; ++i)
        r.FindChild(*r.GetNode(1, 0, 1), i)->state = QuadTreeNode::kHidden;
    r.GetRoot().state = QuadTreeNode::kSplit;
    Draw(r);
    EXPECT_EQ(watched->vertexBuffer, kept);
    EXPECT_EQ(watched->edgeMask, 15 & ~2);  // its +X edge is stitched
    EXPECT_EQ(watched->indexCount, 3u * (512 - 8));
    // The coarser patch took a buffer its hidden children gave back.
    EXPECT_EQ(device->CountCalls("CreateVertexBuffer"), made);
}
