#include "Runtime/Terrain/TerrainRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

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

namespace
{
// The level-of-detail steps written out plainly from their rules, on states
// of their own, to hold the renderers' walks to frame after frame.
struct PlainLevelOfDetail
{
    struct Terrain
    {
        TerrainRenderer* renderer = nullptr;
        std::vector<uint8_t> states;
        std::vector<uint8_t> near;
        Terrain* neighbors[4] = {nullptr, nullptr, nullptr, nullptr};  // −X, +X, +Z, −Z
    };
    std::vector<Terrain> terrains;
    Vector3f eye;
    float factor = 0, basemapSquared = 0;
    int minimum = 0;

    static size_t IndexOf(Terrain& t, const QuadTreeNode& node)
    {
        return size_t(&node - t.renderer->GetNodes().data());
    }
    // The node at (x, y, level), stepping into neighbouring terrains.
    static std::pair<Terrain*, const QuadTreeNode*> Find(Terrain* t, int x, int y, int level)
    {
        while (t != nullptr && level >= 0 && level <= t->renderer->GetLevels())
        {
            const int n = 1 << (t->renderer->GetLevels() - level);
            if (x >= 0 && x < n && y >= 0 && y < n)
            {
                for (const QuadTreeNode& node : t->renderer->GetNodes())
                {
                    if (node.x == x && node.y == y && node.level == level)
                        return {t, &node};
                }
            }
            if (x == -1)
                t = t->neighbors[0], x = n - 1;
            else if (x == n)
                t = t->neighbors[1], x = 0;
            else if (y == n)
                t = t->neighbors[2], y = 0;
            else if (y == -1)
                t = t->neighbors[3], y = n - 1;
            else
                break;
        }
        return {nullptr, nullptr};
    }
    uint8_t& State(Terrain& t, const QuadTreeNode& node) { return t.states[IndexOf(t, node)]; }
    float Distance(const QuadTreeNode& node) const
    {
        float sum = 0;
        for (int i = 0; i < 3; ++i)
        {
            const float outside =
                std::max(0.0f, std::fabs(eye[i] - node.worldBounds.GetCenter()[i]) - node.worldBounds.GetExtent()[i]);
            sum += outside * outside;
        }
        return sum;
    }
    void HideBelow(Terrain& t, const QuadTreeNode& node)
    {
        for (int i = 0; node.level > 0 && i < 4; ++i)
        {
            const QuadTreeNode* child = Find(&t, 2 * node.x + (i & 1), 2 * node.y + (i >> 1), node.level - 1).second;
            if (State(t, *child) == 0)
                continue;
            State(t, *child) = 0;
            HideBelow(t, *child);
        }
    }
    void Draw(Terrain& t, const QuadTreeNode& node, float d2)
    {
        State(t, node) = 2;
        t.near[IndexOf(t, node)] = d2 < basemapSquared;
        HideBelow(t, node);
    }
    void Choose(Terrain& t, const QuadTreeNode& node)
    {
        const float d2 = Distance(node);
        const float reach = node.maxHeightError * factor;
        if (d2 > reach * reach || node.level == minimum)
            return Draw(t, node, d2);
        State(t, node) = 1;
        for (int i = 0; i < 4; ++i)
            Choose(t, *Find(&t, 2 * node.x + (i & 1), 2 * node.y + (i >> 1), node.level - 1).second);
    }
    void Transitions(Terrain& t, const QuadTreeNode& node)
    {
        if (State(t, node) == 0)
            return;
        if (State(t, node) == 1)
        {
            for (int i = 0; i < 4; ++i)
                Transitions(t, *Find(&t, 2 * node.x + (i & 1), 2 * node.y + (i >> 1), node.level - 1).second);
            return;
        }
        static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d)
        {
            auto [owner, neighbor] = Find(&t, node.x + kDx[d], node.y + kDy[d], node.level);
            if (neighbor == nullptr || State(*owner, *neighbor) != 0 || neighbor->level == owner->renderer->GetLevels())
                continue;
            const QuadTreeNode* parent = Find(owner, neighbor->x / 2, neighbor->y / 2, neighbor->level + 1).second;
            if (State(*owner, *parent) == 0)
                SplitParent(*owner, *neighbor);
        }
    }
    void SplitParent(Terrain& t, const QuadTreeNode& node)
    {
        const QuadTreeNode* parent = Find(&t, node.x / 2, node.y / 2, node.level + 1).second;
        if (State(t, *parent) == 0)
            SplitParent(t, *parent);
        if (State(t, *parent) != 2)
            return;
        std::vector<const QuadTreeNode*> children;
        for (int i = 0; i < 4; ++i)
        {
            children.push_back(Find(&t, 2 * parent->x + (i & 1), 2 * parent->y + (i >> 1), parent->level - 1).second);
            Draw(t, *children.back(), Distance(*children.back()));
        }
        for (const QuadTreeNode* child : children)
            Transitions(t, *child);
        State(t, *parent) = 1;
    }
    void Frame(const Vector3f& camera, int maximumLOD, float pixelError)
    {
        eye = camera;
        const float tangent = std::tan(60 * 0.5f / 360.0f * 2.0f * float(M_PI));
        factor = (0.3f / std::fabs(0.3f * tangent)) / (2.0f * pixelError / 600);
        basemapSquared = 100 * 100;
        for (Terrain& t : terrains)
        {
            minimum = std::clamp(maximumLOD, 0, t.renderer->GetLevels());
            Choose(t, t.renderer->GetRoot());
        }
        for (Terrain& t : terrains)
            Transitions(t, t.renderer->GetRoot());
    }
};
}  // namespace

// Every node's state and base-map flag, frame after frame, as the rules
// written out plainly give them: four terrains in a square, a camera that
// glides, jumps and changes its error and maximum LOD.
TEST_F(TerrainRendererTest, TheWalkChoosesWhatThePlainRulesChooseFrameAfterFrame)
{
    TerrainData& data = Terrain("hill", 4, Vector3f(1, 60, 1));
    TerrainRenderer* grid[4] = {&Renderer(data), &Renderer(data, Vector3f(256, 0, 0)),
                                &Renderer(data, Vector3f(0, 0, 256)), &Renderer(data, Vector3f(256, 0, 256))};
    PlainLevelOfDetail plain;
    plain.terrains.resize(4);
    // left, top, right, bottom of each terrain in the square.
    const int sides[4][4] = {{-1, 2, 1, -1}, {0, 3, -1, -1}, {-1, -1, 3, 0}, {2, -1, -1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        auto at = [&](int k) { return k < 0 ? nullptr : grid[k]; };
        grid[i]->SetNeighbors(at(sides[i][0]), at(sides[i][1]), at(sides[i][2]), at(sides[i][3]));
        PlainLevelOfDetail::Terrain& t = plain.terrains[size_t(i)];
        t.renderer = grid[i];
        t.states.assign(grid[i]->GetNodes().size(), 0);
        t.near.assign(grid[i]->GetNodes().size(), 0);
        auto plainAt = [&](int k) { return k < 0 ? nullptr : &plain.terrains[size_t(k)]; };
        const int order[4] = {0, 2, 1, 3};  // −X, +X, +Z, −Z from left, top, right, bottom
        for (int d = 0; d < 4; ++d)
            t.neighbors[d] = plainAt(sides[i][order[d]]);
    }
    int frame = 0;
    auto step = [&](const Vector3f& eye, int maximumLOD, float pixelError) {
        for (TerrainRenderer* r : grid)
            r->RenderStep1(eye, 60, 600, 0.3f, maximumLOD, pixelError, 100);
        for (TerrainRenderer* r : grid)
            r->RenderStep2();
        plain.Frame(eye, maximumLOD, pixelError);
        for (int i = 0; i < 4; ++i)
        {
            const std::vector<QuadTreeNode>& nodes = grid[i]->GetNodes();
            for (size_t k = 0; k < nodes.size(); ++k)
            {
                ASSERT_EQ(nodes[k].state, plain.terrains[size_t(i)].states[k]) << "frame " << frame << ", terrain " << i
                                                                                << ", node " << k;
                if (nodes[k].state == QuadTreeNode::kDrawn)
                {
                    ASSERT_EQ((nodes[k].flags & QuadTreeNode::kNearBasemap) != 0,
                              plain.terrains[size_t(i)].near[k] != 0)
                        << "frame " << frame << ", terrain " << i << ", node " << k;
                }
            }
        }
        ++frame;
    };
    // Gliding low across all four, then high, then jumps between far points.
    for (int k = 0; k < 512; k += 3)
        ASSERT_NO_FATAL_FAILURE(step(Vector3f(float(k), 4, float(k) * 0.7f + 40), 0, 2));
    for (int k = 512; k > 0; k -= 7)
        ASSERT_NO_FATAL_FAILURE(step(Vector3f(float(k), 40, 300), 0, 5));
    const Vector3f jumps[] = {{10, 2, 10}, {500, 2, 500}, {256, 1, 256}, {-200, 30, 100}, {255, 3, 10}, {3, 1, 255}};
    for (int maximumLOD = 0; maximumLOD < 3; ++maximumLOD)
    {
        for (const Vector3f& eye : jumps)
            ASSERT_NO_FATAL_FAILURE(step(eye, maximumLOD, maximumLOD == 2 ? 0.0f : 1.5f));
    }
}
