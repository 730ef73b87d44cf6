/*
 * These tests run a TreeRenderer over a flat terrain and check which form each tree takes in a
 * pass, what the billboard meshes hold, and which nodes, levels, probes and wind data reach the
 * culling. A test first fills the database's instance list and prototypes, then builds the
 * renderer, runs passes and reads the results back through the renderer's accessors. The renderer
 * refers to the database and stores instance indices, so the order of placing trees fixes the
 * numbers that later checks use. Two tests leave out the hand-made renderer and let a Terrain
 * component create its own during camera culling. The last test needs no scene and checks only how
 * billboard items are cut into draw runs.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeInstanceRenderers.h"
#include "Tests/Runtime/Core/JobWorkersTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Terrain/TreeTestSupport.h"

using namespace terraintest;

namespace
{
// Registered by Make() on request, so that a test can also build the renderer while this shader
// cannot be found.
constexpr const char* kBillboardTreeShaderText =
    "Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"Imposter\", 2D) = \"white\" {} } "
    "SubShader { Pass { } } }";
// Registered for every test in SetUp(), which is why the fallback still finds a shader when the
// billboard one is left out.
constexpr const char* kDiffuseShaderText = "Shader \"Diffuse\" { SubShader { Pass { } } }";

// A flat 1000 x 1000 terrain with one mesh tree prototype (Fir, 4 high and
// 5.7 wide) and the trees the test places, and a camera at the origin
// looking along +x.
class TreeRendererTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        RegisterShader(kDiffuseShaderText);
        // The scale gives 32 x 31.25 = 1000 units a side, the figure Place() divides by.
        data = &Terrain("flat", 1, Vector3f(31.25f, 10, 31.25f));  // 32 cells: 1000 x 1000
        // This becomes prototype 0. LODPrefab() appends its own after it and PlaceLOD() relies on
        // that one being index 1.
        data->GetTreeDatabase().GetTreePrototypes().push_back(
            TreePrototype{PPtr<GameObject>(&MeshTree("Fir", {TreeMaterial(true)})), 0.5f});
        auto* c = physicstest::MakeObject<Camera>();
        // The camera stands one unit up. The height does not enter the tree distances, which are
        // measured in x and z only, so a tree at x = 62.5 is exactly 62.5 away.
        Object(Vector3f(0, 1, 0)).AddComponentInternal(c);
        c->Reset();
        // The far plane lies well past the terrain's 1000 units, so in these tests the tree
        // distance ends the drawing and not the frustum's depth.
        c->SetFar(5000.0f);
        camera = c;
        Look(Vector3f(1, 0, 0));
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // The renderer goes first because it holds a pointer to the database, which is cleaned up
        // two steps further down.
        renderer.reset();
        GetRenderManager().SetCurrentCamera(nullptr);
        data->GetTreeDatabase().MainThreadCleanup();
        TreeFixture::TearDown();
    }
    void Look(const Vector3f& direction)
    {
        // Only the rotation changes; the position stays, so a test can turn a tree out of view
        // without altering its distance.
        Transform* t = camera->QueryComponent<Transform>();
        Quaternionf rotation;
        LookRotationToQuaternion(direction, Vector3f(0, 1, 0), &rotation);
        t->SetRotation(rotation);
    }
    // Trees at world (x, z) on the terrain.
    void Place(float x, float z, int count = 1)
    {
        // Instances are appended with the default prototype index, so the n-th tree placed has
        // instance index n. Positions are stored as fractions of the terrain size: x = 62.5
        // becomes 0.0625. Negative values are accepted and put the tree beside the terrain, as x =
        // -30 does for a tree behind the camera.
        TreeInstance tree;
        tree.position = Vector3f(x / 1000.0f, 0.0f, z / 1000.0f);
        data->GetTreeDatabase().GetInstances().insert(data->GetTreeDatabase().GetInstances().end(), size_t(count),
                                                      tree);
    }
    TreeRenderer& Make(bool billboardShader = true)
    {
        // The member remembers an earlier registration, so a test that calls Make() in a loop
        // registers the shader once.
        if (billboardShader && !m_BillboardTreeShader)
            RegisterShader(kBillboardTreeShaderText);
        m_BillboardTreeShader = m_BillboardTreeShader || billboardShader;
        // The prototypes' derived data must be up to date before the constructor runs, because the
        // renderer is built from the database as it stands then.
        data->GetTreeDatabase().RefreshPrototypes();
        // The assignment builds the new renderer before it destroys the old one. Tests that change
        // the prototypes between two calls therefore reset the pointer themselves first.
        renderer = std::make_unique<TreeRenderer>(data->GetTreeDatabase(), Vector3f(0, 0, 0));
        return *renderer;
    }
    void Render(float treeDistance, float billboardDistance, float crossFade,
                const std::vector<Light*>& lights = {})
    {
        // Clears what the last pass left on the camera, so that several passes in one test do not
        // add up.
        camera->ClearIntermediateRenderers();
        // The 50 is passed as the full-LOD maximum and 0 as the layer. The maximum does not
        // shorten GetFullTrees(): the ring test further down expects about 190 full trees in one
        // pass.
        renderer->Render(*camera, lights, treeDistance, billboardDistance, crossFade, 50, 0);
    }
    const TreeInstance& Tree(int i) { return data->GetTreeDatabase().GetInstances()[size_t(i)]; }
    bool IsFull(int i)
    {
        const std::vector<int32_t>& full = renderer->GetFullTrees();
        return std::find(full.begin(), full.end(), i) != full.end();
    }

    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    bool m_BillboardTreeShader = false;
    std::unique_ptr<TreeRenderer> renderer;
};

TEST_F(TreeRendererTest, DistancesAreKeptInOrderAndTheBandsEdgesFallOutside)
{
    // 62.5 / 1000 and 125 / 1000 are exact binary fractions (1/16 and 1/8), so these two trees
    // land on the limits without rounding and the test can tell "less than" from "less or equal".
    Place(62.5f, 0);   // 0: exactly at the near distance: a billboard
    Place(125.0f, 0);  // 1: exactly at the far distance: not drawn
    Place(30.0f, 0);   // 2: near: a full tree
    Place(-30.0f, 0);  // 3: near, behind the camera: a full tree all the same
    Make();
    // The near limit is 62.5 + 0. Tree 0 is not below it and becomes a billboard, tree 1 is not
    // below 125 and is dropped, and trees 2 and 3 at 30 are full trees. Tree 3 shows that full
    // trees are listed without a view test.
    Render(125.0f, 62.5f, 0.0f);
    EXPECT_EQ(renderer->GetSingleBillboardCount(), 1);
    EXPECT_FALSE(IsFull(0));
    EXPECT_FALSE(IsFull(1));
    EXPECT_TRUE(IsFull(2));
    EXPECT_TRUE(IsFull(3));
    // The squared distance is stored on the instance even for a tree that is not drawn.
    EXPECT_EQ(Tree(1).cameraDistanceSqr, 125.0f * 125.0f);

    struct Case
    {
        float billboard, crossFade;
        float billboardAfter, crossFadeAfter;
    };
    // With a tree distance of 125, a billboard distance of 150 is lowered to 125, which leaves no
    // gap, so the fade of 5 becomes 0. A negative fade becomes 0, a fade of 80 is cut to the gap
    // 125 - 50 = 75, and one of 10 fits and stays.
    for (const Case& c : {Case{150, 5, 125, 0}, Case{50, -1, 50, 0}, Case{50, 80, 50, 75}, Case{50, 10, 50, 10}})
    {
        // The sums 155, 49, 130 and 60 differ, so the trace names the failing case.
        SCOPED_TRACE(c.billboard + c.crossFade);
        Render(125.0f, c.billboard, c.crossFade);
        EXPECT_EQ(renderer->GetBillboardDistance(), c.billboardAfter);
        EXPECT_EQ(renderer->GetCrossFade(), c.crossFadeAfter);
    }
    // Without a band every full tree stands at full fade: it casts shadows.
    Render(125.0f, 150.0f, 5.0f);
    ASSERT_TRUE(IsFull(0));
    EXPECT_EQ(renderer->GetMeshTreeRenderer(0)->GetShadowCastingMode(), 1);
    // In the band (62.5 within 55 .. 65) a tree fades and casts none.
    Render(125.0f, 55.0f, 10.0f);
    ASSERT_TRUE(IsFull(0));
    EXPECT_EQ(renderer->GetMeshTreeRenderer(0)->GetShadowCastingMode(), 0);
}

// The trees stand at x 400 to 419, so their whole leaf lies past the near limit of 55 and is drawn
// as one cached mesh rather than tree by tree.
TEST_F(TreeRendererTest, ALeafOutOfViewLosesItsMeshAndIsSortedAgainOnReturn)
{
    for (int i = 0; i < 20; ++i)
        Place(400.0f + float(i), float(i % 5) * 3.0f);
    Make();
    Render(1000.0f, 50.0f, 5.0f);
    ASSERT_EQ(renderer->GetRenderedBatches().size(), 1u);
    // The raw pointer stays usable through the later passes because Render() does not rebuild the
    // spatial tree here; only the leaf's mesh comes and goes.
    TreeBinaryTree* leaf = renderer->GetRenderedBatches()[0];
    ASSERT_NE(leaf->mesh, nullptr);
    EXPECT_EQ(leaf->visibility, 1);
    EXPECT_EQ(leaf->lastSortCell, leaf->sortCell);
    // Four vertices for each of the 20 trees.
    EXPECT_EQ(leaf->mesh->GetVertexCount(), 80u);

    Look(Vector3f(-1, 0, 0));
    // The leaf was drawn in the last pass but not in this one, so the pass frees its mesh and sets
    // visibility back to 0, the "no mesh" state.
    Render(1000.0f, 50.0f, 5.0f);
    EXPECT_TRUE(renderer->GetRenderedBatches().empty());
    EXPECT_EQ(leaf->mesh, nullptr);
    EXPECT_EQ(leaf->visibility, 0);

    Look(Vector3f(1, 0, 0));
    // A new mesh starts without a sorted index list. The indices must be written again although
    // the camera stands in the same cell as before, otherwise the sort would be skipped as
    // unchanged and the mesh would have no triangles.
    Render(1000.0f, 50.0f, 5.0f);
    ASSERT_EQ(renderer->GetRenderedBatches().size(), 1u);
    ASSERT_NE(leaf->mesh, nullptr);
    std::vector<uint32_t> triangles;
    leaf->mesh->GetTriangles(triangles);
    // Six indices for each of the 20 trees.
    EXPECT_EQ(triangles.size(), 120u);
    // The camera on the -x side, within the leaf's z range: the leaf's far
    // trees (largest x) come first.
    EXPECT_EQ(leaf->sortCell, 3);
    // Tree 19 has the largest x, 419, and its four vertices start at 76. Sorting reorders the
    // indices only; the vertices stay in the leaf's list order.
    EXPECT_EQ(triangles[0], 4u * 19u);
}

// The near limit is 52.5 + 10 = 62.5, exactly where the trees stand, so they are not full trees.
// Their boxes are wider than a point and reach inside the limit, so the leaf cannot be drawn as a
// whole and each tree becomes a single billboard.
TEST_F(TreeRendererTest, TreesOnOneSpotFormOneLeafAndBillboardsKeepToSixteenBitMeshes)
{
    // Beyond the near distance, in a leaf that reaches it: single billboards.
    Place(62.5f, 0.0f, 20000);
    Make();
    const TreeBinaryTree* root = renderer->GetTreeBinaryTree();
    ASSERT_NE(root, nullptr);
    // 20000 trees are far above the leaf size, but no plane can part trees on one spot. The build
    // has to stop here with an oversized leaf instead of splitting for ever.
    EXPECT_EQ(root->left, nullptr);
    EXPECT_EQ(root->instances.size(), 20000u);
    Render(1000.0f, 52.5f, 10.0f);
    // 20000 trees fill one mesh of 16384 and leave 3616 for a second. 16384 x 4 = 65536 vertices
    // is the most that 16-bit indices, 0 to 65535, can address.
    ASSERT_EQ(renderer->GetBillboardMeshes().size(), 2u);
    const std::vector<Mesh*>& meshes = renderer->GetBillboardMeshes();
    EXPECT_EQ(meshes[0]->GetVertexCount(), 4u * 16384u);
    EXPECT_EQ(meshes[1]->GetVertexCount(), 4u * 3616u);
    for (Mesh* mesh : meshes)
    {
        std::vector<uint32_t> triangles;
        mesh->GetTriangles(triangles);
        ASSERT_EQ(triangles.size(), mesh->GetVertexCount() / 4 * 6);
        EXPECT_LT(*std::max_element(triangles.begin(), triangles.end()), 65536u);
        // The indices of the second tree in each mesh, with v = 4. The second mesh shows the same
        // pattern because its vertex numbers start again at 0.
        const uint32_t pattern[6] = {4, 5, 6, 6, 5, 7};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(triangles[size_t(6 + i)], pattern[i]);
    }
}

TEST_F(TreeRendererTest, ABillboardVertexHoldsTheTreesBaseTintAndCorners)
{
    Place(100.0f, 0.0f);
    TreeInstance& tree = data->GetTreeDatabase().GetInstances()[0];
    // Unequal scales show up a width and a height that were swapped, and neither is 1, so a
    // forgotten factor shows as well.
    tree.widthScale = 2.0f;
    tree.heightScale = 0.5f;
    tree.color = ColorRGBA32(255, 128, 0, 255);
    tree.lightmapColor = ColorRGBA32(128, 255, 255, 255);
    Make();
    auto* mesh = physicstest::MakeObject<Mesh>();
    m_Assets.push_back(mesh);
    const int32_t index = 0;
    // The mesh is filled directly, without a Render() call, so no distance or view test has a part
    // in the result.
    renderer->GenerateBillboardMesh(*mesh, &index, 1, true);
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    // One vertex takes 32 bytes: 12 for the position, 4 for the colour and 8 for each of the two
    // uv sets.
    EXPECT_EQ(mesh->GetVertexData().GetDataSize(), 4u * 32u);
    std::vector<Vector3f> positions(4);
    mesh->ExtractVertexArray(positions.data());
    // All four vertices sit on the tree's base point. The corners differ only in the uv sets,
    // which carry the offsets.
    for (const Vector3f& p : positions)
        EXPECT_EQ(p, Vector3f(100, 0, 0));
    std::vector<ColorRGBA32> colors(4);
    mesh->ExtractColorArray(colors.data());
    // Each channel is the tree's colour scaled by its lightmap colour: red 255 x 128 / 255 = 128,
    // green 128 x 255 / 255 = 128, blue 0.
    EXPECT_EQ(colors[0], ColorRGBA32(128, 128, 0, 255));
    // Fir: height 4, visible height 4, width 5.7 (M = 5.7).
    const Rectf area = renderer->GetImposterRenderTexture()->GetAreas()[0];
    std::vector<float> uv0(8), uv1(8);
    mesh->ExtractUvArray(0, uv0.data(), 2);
    mesh->ExtractUvArray(1, uv1.data(), 2);
    // The first value of uv0 runs across this prototype's own strip of the picture, from its left
    // edge at vertex 0 to its right edge at vertex 1.
    EXPECT_FLOAT_EQ(uv0[0], area.x);
    EXPECT_FLOAT_EQ(uv0[2], area.x + area.width);
    // Half of the scaled width, 0.5 x 2 x 5.7 = 5.7, to the left of the base.
    EXPECT_FLOAT_EQ(uv0[1], -0.5f * 2.0f * 5.7f);
    EXPECT_FLOAT_EQ(uv1[0], -0.5f * 2.0f * 5.7f);
    // The picture is a square of side 5.7 and the tree is only 4 high, so (5.7 - 4) / 2 = 0.85 is
    // left over below and above. Scaled by 0.5, the lower edge lies at -0.425 and the upper one at
    // 0.5 x 4.85 = 2.425.
    EXPECT_FLOAT_EQ(uv1[1], -0.5f * ((4.0f - 4.0f) + (5.7f - 4.0f) / 2.0f));
    EXPECT_FLOAT_EQ(uv1[5], 0.5f * (4.0f + (5.7f - 4.0f) / 2.0f));
    // The box must come from the drawn size, since a box around the four equal positions would be
    // empty. Here it runs from y = 0 to 2 (height 4 x 0.5) and in x from 94.3 to 105.7.
    const AABB bounds = mesh->GetLocalAABB();
    EXPECT_FLOAT_EQ(bounds.GetCenter().y, 0.5f * (4.0f - 2.0f));
    EXPECT_NEAR(bounds.GetExtent().x, 0.5f * 2.0f * 5.7f, 1e-3f);  // around a base at 100
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.5f * 0.5f * 4.0f);
}

// The usual one-stream layout is written four lanes at a time; a mesh whose
// streams are split goes channel by channel. Both must give the same bits.
TEST_F(TreeRendererTest, BillboardsInSplitStreamsMatchTheUsualLayoutBitForBit)
{
    struct Case
    {
        float x, z, width, height;
        ColorRGBA32 color, lightmap;
    };
    // Besides ordinary trees the list has negative scales, zero alpha, NaN and both infinities.
    // With NaN the result of a minimum or maximum depends on the order of its operands, so this is
    // where a vector form and a scalar form drift apart most easily.
    const Case cases[] = {{100, -3, 2, 0.5f, {255, 128, 0, 255}, {128, 255, 255, 255}},
                          {-250.5f, 41.25f, 0.3f, 1.7f, {17, 200, 99, 3}, {255, 1, 77, 254}},
                          {999.9f, 0, 0, 2, {0, 0, 0, 0}, {255, 255, 255, 255}},
                          {0.001f, 12, -1.5f, -0.25f, {255, 255, 255, 255}, {9, 9, 9, 9}},
                          {512, 512, 1, 1, {1, 2, 3, 4}, {5, 6, 7, 8}},
                          {40, 7, 1.25f, std::numeric_limits<float>::quiet_NaN(), {4, 3, 2, 1}, {8, 7, 6, 5}},
                          {-40, 7, 0.75f, std::numeric_limits<float>::infinity(), {9, 8, 7, 6}, {1, 1, 1, 1}},
                          {60, -7, 1, -std::numeric_limits<float>::infinity(), {3, 3, 3, 3}, {2, 2, 2, 2}}};
    for (const Case& c : cases)
    {
        Place(c.x, c.z);
        TreeInstance& tree = data->GetTreeDatabase().GetInstances().back();
        tree.widthScale = c.width;
        tree.heightScale = c.height;
        tree.color = c.color;
        tree.lightmapColor = c.lightmap;
    }
    Make();
    // Prototypes gone since the build: a tree of no size without a picture.
    data->GetTreeDatabase().GetInstances()[3].index = -1;
    data->GetTreeDatabase().GetInstances()[4].index = 7;
    // The order is shuffled so that a tree's place in the list differs from its instance index; a
    // writer that mixes up the two gives wrong vertices. Eight trees fill two groups of four
    // lanes.
    const int32_t order[] = {4, 0, 6, 2, 1, 7, 3, 5};
    const int trees = int(std::size(order));
    const size_t corners = size_t(trees) * 4;
    const ShaderChannelMask channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                       (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    auto* usual = physicstest::MakeObject<Mesh>();
    auto* split = physicstest::MakeObject<Mesh>();
    m_Assets.push_back(usual);
    m_Assets.push_back(split);
    // Giving the mesh a split layout beforehand is what selects the channel-by-channel path,
    // because GenerateBillboardMesh() keeps the layout it finds.
    split->ResizeVertices(4, channels, 0, VertexLayouts::kVertexChannelsDefault,
                          VertexLayouts::kVertexStreamsSkinnedHotColdSplit);
    renderer->GenerateBillboardMesh(*usual, order, trees, false);
    renderer->GenerateBillboardMesh(*split, order, trees, false);
    // These two checks make sure that both paths really ran. Were the strides equal, the
    // comparison below would set one path against itself.
    ASSERT_EQ(usual->GetVertexData().GetStream(0).stride, 32u);
    ASSERT_NE(split->GetVertexData().GetStream(0).stride, 32u);
    ASSERT_EQ(usual->GetVertexCount(), corners);
    ASSERT_EQ(split->GetVertexCount(), corners);
    // Reads every channel through the mesh's accessors into one block, which removes the
    // difference in layout. The result is compared as bytes because NaN is not equal to itself as
    // a float.
    auto bytesOf = [corners](const Mesh& mesh) {
        std::vector<Vector3f> positions(corners);
        std::vector<ColorRGBA32> colors(corners);
        std::vector<float> uv(corners * 4);
        mesh.ExtractVertexArray(positions.data());
        mesh.ExtractColorArray(colors.data());
        mesh.ExtractUvArray(0, uv.data(), 2);
        mesh.ExtractUvArray(1, uv.data() + corners * 2, 2);
        // Offsets of the colours' and the uvs' start. For 32 corners the positions take 384 bytes,
        // the colours end at 512 and the uvs fill the rest up to 1024.
        const size_t at[] = {sizeof(Vector3f) * corners, (sizeof(Vector3f) + sizeof(ColorRGBA32)) * corners};
        std::vector<uint8_t> bytes(at[1] + sizeof(float) * uv.size());
        std::memcpy(bytes.data(), positions.data(), at[0]);
        std::memcpy(bytes.data() + at[0], colors.data(), at[1] - at[0]);
        std::memcpy(bytes.data() + at[1], uv.data(), sizeof(float) * uv.size());
        return bytes;
    };
    EXPECT_EQ(bytesOf(*usual), bytesOf(*split));
    const AABB a = usual->GetLocalAABB(), b = split->GetLocalAABB();
    // The box can hold NaN too, so it is compared by its bytes.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(AABB)), 0);
    // Tree 0 (list place 1): uv1 of its first corner is (-wide, below).
    std::vector<float> uv1(corners * 2);
    usual->ExtractUvArray(1, uv1.data(), 2);
    // Checks against known numbers as well, since two paths that are wrong in the same way would
    // still agree. Tree 0 is second in the order, so its first vertex is number 4 and its uv1
    // starts at float 8.
    EXPECT_FLOAT_EQ(uv1[8], -0.5f * 2.0f * 5.7f);
    EXPECT_FLOAT_EQ(uv1[9], -0.5f * ((4.0f - 4.0f) + (5.7f - 4.0f) / 2.0f));
}

// A full tree's block holds this pass's values, and its hash is of them:
// unchanged values give the same bits and hash, changed ones new bits.
TEST_F(TreeRendererTest, AFullTreesBlockHoldsEachPasssValuesAndTheirHash)
{
    // With a billboard distance of 50 and a band of 20, a tree at 30 is below the band and one at
    // 60 lies within 50 to 70.
    Place(30.0f, 0);  // 0: near, fade 1
    Place(60.0f, 0);  // 1: in the cross-fade band
    Make();
    auto blockOf = [&](int i) -> const MaterialPropertyBlock& {
        return renderer->GetMeshTreeRenderer(i)->GetTreeProperties();
    };
    auto buffer = [&](int i) {
        const MaterialPropertyBlock& b = blockOf(i);
        return std::vector<float>(b.GetBuffer(), b.GetBuffer() + b.GetBufferSize());
    };
    // The hash is worked out anew on a copy, so the check leaves the renderer's block untouched
    // and can find a stored hash that was not updated with the values.
    auto hashIsOfContent = [&](int i) {
        MaterialPropertyBlock fresh = blockOf(i);
        return fresh.ComputeHash() == blockOf(i).GetHash();
    };
    Render(500.0f, 50.0f, 20.0f);
    ASSERT_TRUE(IsFull(0) && IsFull(1));
    // Pins the block's make-up; a property added to or taken from a full tree's block changes
    // these two numbers.
    ASSERT_EQ(blockOf(0).GetPropertyCount(), 6u);
    ASSERT_EQ(blockOf(0).GetBufferSize(), 33u);
    // The values are copied out because a later pass writes its own into the tree's block.
    const std::vector<float> near = buffer(0), band = buffer(1);
    const uint32_t nearHash = blockOf(0).GetHash();
    EXPECT_TRUE(hashIsOfContent(0));
    EXPECT_TRUE(hashIsOfContent(1));

    Render(500.0f, 50.0f, 20.0f);
    EXPECT_EQ(buffer(0), near);
    EXPECT_EQ(buffer(1), band);
    EXPECT_EQ(blockOf(0).GetHash(), nearHash);

    // The camera steps back (tree 1 fades further in), tree 0 is tinted.
    data->GetTreeDatabase().GetInstances()[0].color = ColorRGBA32(255, 0, 0, 255);
    // The step back of 5 moves tree 1 from 60 to 65, still inside the band that ends at 70, and
    // tree 0 from 30 to 35. Both stay full trees, and tree 0's values differ through its tint.
    camera->QueryComponent<Transform>()->SetPosition(Vector3f(-5, 1, 0));
    Render(500.0f, 50.0f, 20.0f);
    ASSERT_TRUE(IsFull(0) && IsFull(1));
    EXPECT_NE(buffer(0), near);
    EXPECT_NE(buffer(1), band);
    EXPECT_TRUE(hashIsOfContent(0));
    EXPECT_TRUE(hashIsOfContent(1));
    static const Vendra::FastPropertyName kColor("_TreeInstanceColor");
    const float* color = blockOf(0).FindVector(kColor);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color[1], 0.0f);
    // (255 x 256) >> 8 is 255 again, so full red comes out as exactly 1 and not slightly below it.
    EXPECT_EQ(color[0], float((255 * 256) >> 8) / 255.0f);
}

// Each tree of a near leaf lands where its own distance and box test put
// it: a full tree, a single billboard or nothing.
TEST_F(TreeRendererTest, NearLeafTreesSortByTheirOwnDistanceAndBox)
{
    // 496 trees on rings around the camera, at every angle, some across
    // the frustum's sides and the band's edges, and three on one spot in
    // view past the near distance.
    const int count = 499;
    for (int i = 0; i < count - 3; ++i)
    {
        // The distances run from 8 to 122.8 in steps of 4.1. With the limits at 50 and 110, the
        // first 11 rings give full trees, the next 14 lie in the billboard range and the last 4
        // are dropped.
        const float angle = float(i) * 0.37f, distance = 8.0f + float(i % 29) * 4.1f;
        Place(distance * std::cos(angle), distance * std::sin(angle));
        // Width scales from 0.25 to 3.85 make the boxes differ in size, so some trees whose base
        // is outside the view still reach into it.
        data->GetTreeDatabase().GetInstances().back().widthScale = 0.25f + float(i % 7) * 0.6f;
    }
    Place(70.0f, 3.0f, 3);
    Make();
    const float treeDistance = 110.0f, billboardDistance = 40.0f, crossFade = 10.0f;
    Render(treeDistance, billboardDistance, crossFade);
    ASSERT_EQ(renderer->GetTreeBinaryTree()->left, nullptr);  // one leaf, the camera inside it

    Plane frustum[6];
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), frustum);
    // Six planes are padded to eight because the optimised box test reads them in groups of four.
    Vector4f planes[8];
    PrepareOptimizedPlanes(frustum, 6, planes);
    const Vector3f eye = camera->GetPosition();
    const float nearSqr = (billboardDistance + crossFade) * (billboardDistance + crossFade);
    std::vector<int32_t> full, singles;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f q = renderer->GetWorldPosition(Tree(i));
        const float dx = eye.x - q.x, dz = eye.z - q.z;
        const float d = dx * dx + dz * dz;
        // An exact comparison: the expected value uses the same operations in the same order on
        // floats, with no height term.
        ASSERT_EQ(Tree(i).cameraDistanceSqr, d) << i;
        // The order of the tests matters. The far limit comes first, then the near limit without
        // any view test, and only trees in between are tested against the frustum, so a near tree
        // outside the view is still listed as full.
        if (d >= treeDistance * treeDistance)
            continue;
        if (d < nearSqr)
            full.push_back(i);
        else if (IntersectAABBPlaneBoundsOptimized(renderer->GetMeshTreeRenderer(i)->GetWorldAABB(), planes, 8))
            singles.push_back(i);
    }
    // This list is compared in order too: the full trees come out by rising instance index.
    EXPECT_EQ(renderer->GetFullTrees(), full);
    // Far to near; trees at one distance in the walk's (the leaf's) order.
    const std::vector<int32_t>& order = renderer->GetSingles();
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_GE(Tree(order[k - 1]).cameraDistanceSqr, Tree(order[k]).cameraDistanceSqr) << k;
    const auto spot = std::find(order.begin(), order.end(), count - 3);
    ASSERT_LE(spot + 3, order.end());
    // The three trees on one spot have equal distances, so only their place in the walk can order
    // them. A sort that did not keep it could swap them from pass to pass and make the billboards
    // flicker.
    EXPECT_EQ(std::vector<int32_t>(spot, spot + 3), (std::vector<int32_t>{count - 3, count - 2, count - 1}));
    // The order has been checked already, so a sorted copy is compared with the expected set.
    std::vector<int32_t> drawn = order;
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, singles);
    // These lower bounds keep the comparisons above from passing on empty or nearly empty lists.
    EXPECT_GT(full.size(), 20u);
    EXPECT_GT(singles.size(), 5u);
}

// A tree whose position is NaN or infinite (a spoiled record) is drawn in no
// form, and the other trees of its leaf come out as they would without it.
TEST_F(TreeRendererTest, ATreeAtANaNOrInfinitePlaceIsDroppedAndTheOthersKeepTheirPlaces)
{
    // With the near limit at 50 and the far one at 110, the trees at 20 and 25 are full and the
    // five from 60 to 90 are single billboards. Two of them share x = 70, so equal distances are
    // covered as well.
    for (float x : {20.0f, 25.0f, 60.0f, 70.0f, 70.0f, 80.0f, 90.0f})
        Place(x, x * 0.05f - 2.0f);
    Place(65.0f, 0.0f, 2);  // 7 and 8: spoiled below
    Make();
    // The positions are changed after Make(), so the spatial tree and its bounds are those of
    // sound positions and only the pass itself meets the spoiled ones. A failed ASSERT in here
    // leaves the lambda, not the test.
    auto spoil = [&](const Vector3f& a, const Vector3f& b) {
        data->GetTreeDatabase().GetInstances()[7].position = a;
        data->GetTreeDatabase().GetInstances()[8].position = b;
        Render(110.0f, 40.0f, 10.0f);
        ASSERT_EQ(renderer->GetTreeBinaryTree()->left, nullptr);
    };
    // Without them: both past the far distance.
    spoil(Vector3f(0.9f, 0, 0), Vector3f(0.95f, 0, 0));
    const std::vector<int32_t> full = renderer->GetFullTrees(), singles = renderer->GetSingles();
    const int billboards = renderer->GetSingleBillboardCount();
    ASSERT_EQ(full.size(), 2u);
    ASSERT_EQ(singles.size(), 5u);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // An infinite place gives an infinite distance, which fails the far limit like any distant
    // tree. NaN makes every ordered comparison false, so a test of the form "skip if too far"
    // would let it through; the tree has to be kept only if it is near enough. The last pair has
    // the sign bit set, which matters where a distance's bits are used as a sort key.
    const std::pair<Vector3f, Vector3f> spoiled[] = {
        {Vector3f(nan, 0, 0), Vector3f(0.065f, 0, nan)},
        {Vector3f(inf, 0, 0), Vector3f(0.065f, 0, -inf)},
        {Vector3f(nan, 0, nan), Vector3f(-inf, 0, inf)},
        {Vector3f(-nan, 0, 0), Vector3f(0.065f, 0, -nan)},
    };
    for (const auto& [a, b] : spoiled)
    {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.z << " / " << b.x << " " << b.z);
        spoil(a, b);
        EXPECT_EQ(renderer->GetFullTrees(), full);
        EXPECT_EQ(renderer->GetSingles(), singles);
        EXPECT_EQ(renderer->GetSingleBillboardCount(), billboards);
    }
}

TEST_F(TreeRendererTest, LightsFillTheFirstFourSlotsAndTheRestAreDark)
{
    Place(100.0f, 0.0f);
    Make();
    std::vector<Light*> lights;
    // Six lights are two more than the pass has slots for, and each has its own red value, so the
    // check shows which lights were taken and in what order.
    for (int i = 0; i < 6; ++i)
    {
        Light& light = Add<Light>(Object());
        light.SetColor(ColorRGBAf(0.1f * float(i + 1), 0, 0, 1));
        light.Precalc();
        lights.push_back(&light);
    }
    const Vendra::PropertySheet& globals = *Vendra::GetSharedPassContext().properties;
    auto color = [&](int i) {
        const auto& map = globals.GetVectorMap();
        const auto it = map.find(Vendra::FastPropertyName(("_TerrainTreeLightColors" + std::to_string(i)).c_str()));
        // Black is a valid colour for an empty slot, so -1 marks a name that was never set.
        return it != map.end() ? it->second : Vector4f(-1, -1, -1, -1);
    };
    Render(1000.0f, 50.0f, 5.0f, lights);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(color(i).x, 0.1f * float(i + 1)) << i;
    EXPECT_EQ(color(4).x, -1.0f);  // never set
    // The values are shader globals and outlive the pass. A pass without lights has to write
    // zeros, otherwise the trees would keep the last pass's light.
    Render(1000.0f, 50.0f, 5.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(color(i), Vector4f(0, 0, 0, 0)) << i;
}

TEST_F(TreeRendererTest, AMissingBillboardShaderFallsBackToDiffuseWithOneError)
{
    Place(100.0f, 0.0f);
    // The error is logged while the renderer is being built, so the log is emptied just before
    // that and the count covers this one build.
    testlog::Clear();
    Make(false);
    EXPECT_EQ(testlog::Count("Unable to find shaders used for the terrain engine. Please include "
                             "Nature/Terrain/Diffuse shader in Graphics settings."),
              1);
    ASSERT_NE(renderer->GetBillboardMaterial(), nullptr);
    EXPECT_STREQ(renderer->GetBillboardMaterial()->GetShader()->GetName(), "Diffuse");
    Render(1000.0f, 50.0f, 5.0f);  // still draws
    // The tree at 100 is past the near limit of 55, so its leaf goes out as a batch with the
    // fallback material.
    EXPECT_EQ(renderer->GetRenderedBatches().size(), 1u);
}

TEST_F(TreeRendererTest, LeavesSortTheirTreesFromTheCamerasCell)
{
    // x + z is 3 at every place, so any order along x is the reverse one along z. Cell 5 runs from
    // x = 0 up to x = 3, for a camera on the +x side; cell 1 gives exactly the reverse, and cell 4
    // keeps the list order.
    const Vector3f places[4] = {{3, 0, 0}, {1, 0, 2}, {2, 0, 1}, {0, 0, 3}};
    struct Case
    {
        int cell;
        std::vector<int> order;
    };
    for (const Case& c : {Case{4, {0, 1, 2, 3}}, Case{5, {3, 1, 2, 0}}, Case{1, {0, 2, 1, 3}}})
    {
        SCOPED_TRACE(c.cell);
        std::vector<uint16_t> indices;
        WriteSortedBillboardIndices(places, 4, c.cell, indices);
        ASSERT_EQ(indices.size(), 24u);
        // The first of a tree's six indices is four times its place in the list, which is enough
        // to tell which tree was written k-th.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(indices[k * 6], 4 * c.order[k]);
    }
}

TEST_F(TreeRendererTest, AnImposterLayoutSharesTheWidthByAspectRatio)
{
    auto layout = [](std::vector<float> aspects, std::vector<Rectf>& areas) {
        std::vector<TreeDatabase::Prototype> prototypes(aspects.size());
        for (size_t i = 0; i < aspects.size(); ++i)
            prototypes[i].aspectRatio = aspects[i];
        return ImposterRenderTexture::ComputeLayout(prototypes, areas);
    };
    std::vector<Rectf> areas;
    // A strip is 256 wide times the aspect ratio, with ratios above 1 counted as 1: 128, 256 and
    // 256. With one more for each the sum is 643, and the texture gets 512, the power of two below
    // it.
    EXPECT_EQ(layout({0.5f, 1.0f, 2.0f}, areas), 512);
    ASSERT_EQ(areas.size(), 3u);
    const float texel = 1.0f / 512.0f;
    // Starts and widths are fractions of the sum 643. Each area is then drawn in by one texel on
    // both sides, so its start moves by one texel and its width shrinks by two, which leaves a
    // border between neighbouring pictures.
    const float starts[3] = {0.0f, 128.0f / 643.0f, 384.0f / 643.0f};
    const float widths[3] = {128.0f / 643.0f, 256.0f / 643.0f, 256.0f / 643.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(areas[size_t(i)].x, starts[i] + texel) << i;
        EXPECT_FLOAT_EQ(areas[size_t(i)].width, widths[i] - 2.0f * texel) << i;
        EXPECT_EQ(areas[size_t(i)].y, 0.0f);
        EXPECT_EQ(areas[size_t(i)].height, 1.0f);
    }
    EXPECT_EQ(layout({1.0f}, areas), 256);
    // Thirteen strips would need 3341, and the texture still stays at 2048.
    EXPECT_EQ(layout(std::vector<float>(13, 2.0f), areas), 2048);  // 13 x 257 = 3341
}

TEST_F(TreeRendererTest, BillboardParametersFollowThePitch)
{
    struct Case
    {
        float degrees, p1, p2;
    };
    // The first value is the signed pitch over 360, so 350 degrees counts as -10. The second
    // depends on the size of the pitch and not on its sign: it is 0.1 for both 350 and 10, and
    // rises to 0.5 at 65 and 1 at 90.
    for (const Case& c : {Case{350, -10.0f / 360.0f, 0.1f}, Case{90, 0.25f, 1.0f}, Case{10, 10.0f / 360.0f, 0.1f},
                          Case{65, 65.0f / 360.0f, 0.5f}})
    {
        float p1, p2;
        ImposterRenderTexture::BillboardParamsForPitch(c.degrees * 0.017453292f, p1, p2);
        EXPECT_NEAR(p1, c.p1, 1e-5f) << c.degrees;
        EXPECT_NEAR(p2, c.p2, 1e-5f) << c.degrees;
    }
}

TEST_F(TreeRendererTest, AStillCameraIsPicturedOnceAndOnceMoreWithMipMaps)
{
    Place(100.0f, 0.0f);
    Make();
    ImposterRenderTexture& imposters = *renderer->GetImposterRenderTexture();
    // Before the first pass the current texture is already the one with mip maps.
    EXPECT_EQ(imposters.GetTexture(), imposters.GetMipmappedTexture());
    m_Device->SetCallLogging(true);
    // The log is emptied on each call, so the number of Clear calls tells whether this pass alone
    // took pictures.
    auto pass = [&](bool& changed) {
        m_Device->ClearLog();
        changed = imposters.UpdateImposters(*camera);
        return m_Device->CountCalls("Clear");
    };
    bool changed = false;
    EXPECT_EQ(pass(changed), 1u);
    EXPECT_TRUE(changed);
    // While the camera may still be moving, the cheaper texture without mip maps is used.
    EXPECT_EQ(imposters.GetTexture(), imposters.GetPlainTexture());
    // The renderer waits kStillPasses passes without drawing. Only the pass after them takes the
    // pictures a second time, now with mip maps, and from then on a still camera costs nothing.
    for (int i = 0; i < ImposterRenderTexture::kStillPasses; ++i)
    {
        EXPECT_EQ(pass(changed), 0u) << i;
        EXPECT_FALSE(changed);
    }
    EXPECT_EQ(pass(changed), 1u);
    EXPECT_TRUE(changed);
    EXPECT_EQ(imposters.GetTexture(), imposters.GetMipmappedTexture());
    EXPECT_EQ(pass(changed), 0u);
    EXPECT_FALSE(changed);
    // Turning by less than a tenth of a degree keeps the pictures; more does not.
    Look(Vector3f(1, 0, 0.001f));
    EXPECT_EQ(pass(changed), 0u);
    Look(Vector3f(1, 0, 0.1f));
    EXPECT_EQ(pass(changed), 1u);
    EXPECT_TRUE(changed);
    EXPECT_EQ(imposters.GetTexture(), imposters.GetPlainTexture());
}
// An LOD prototype (index 1): level 0 lists renderers A and B, level 1
// lists A (so A sits in both), and a billboard level last when asked;
// every mesh renderer blends light probes.
class LODTreeTest : public TreeRendererTest
{
protected:
    GameObject& LODPrefab(bool billboard, SpeedTreeWindAsset* wind = nullptr, float windQuality = -1.0f)
    {
        GameObject& go = Object();
        go.SetName("Oak");
        go.SetIsPersistent(true);
        auto part = [&]() -> MeshRenderer& {
            GameObject& p = Object();
            Ludra::Material* material = TreeMaterial(true);
            // A negative quality leaves the property out altogether, which stands for a material
            // that knows nothing of wind.
            if (windQuality >= 0.0f)
                material->GetSavedProperties().m_Floats[Vendra::FastPropertyName("_WindQuality")] = windQuality;
            Mesh* mesh = BoxMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
            Add<MeshFilter>(p).SetSharedMesh(mesh);
            MeshRenderer& r = Add<MeshRenderer>(p);
            r.SetSharedMesh(mesh);
            r.SetMaterialCount(1);
            r.SetMaterial(material, 0);
            r.SetLightProbeUsage(1);
            // The wind asset is set on each part's own Tree component, and both parts get the same
            // one.
            if (wind != nullptr)
                Add<::Tree>(p).SetSpeedTreeWindAsset(wind);
            return r;
        };
        MeshRenderer& a = part();
        MeshRenderer& b = part();
        std::vector<LODGroup::LOD> lods(billboard ? 3 : 2);
        // The heights fall from level to level, 0.5, 0.2 and 0.05, and the billboard, if any, has
        // the last level to itself.
        lods[0].screenRelativeHeight = 0.5f;
        lods[0].renderers = {LODGroup::LODRenderer{PPtr<Renderer>(&a)}, LODGroup::LODRenderer{PPtr<Renderer>(&b)}};
        lods[1].screenRelativeHeight = 0.2f;
        lods[1].renderers = {LODGroup::LODRenderer{PPtr<Renderer>(&a)}};
        if (billboard)
        {
            BillboardAsset* asset = QuadBillboardAsset(TreeMaterial(false));
            m_BillboardAsset = asset;
            BillboardRenderer& r = Add<BillboardRenderer>(Object());
            r.SetBillboard(asset);
            lods[2].screenRelativeHeight = 0.05f;
            lods[2].renderers = {LODGroup::LODRenderer{PPtr<Renderer>(&r)}};
        }
        LODGroup& group = Add<LODGroup>(go);
        group.SetSize(20.0f);  // level 0 from 20 units away
        group.SetLODs(lods.data(), int(lods.size()));
        // Appended after Fir, so this is prototype 1, the index that PlaceLOD() writes. A test
        // that calls this again has to cut the list back to one entry first.
        data->GetTreeDatabase().GetTreePrototypes().push_back(TreePrototype{PPtr<GameObject>(&go), 0.0f});
        return go;
    }
    void PlaceLOD(float x, float z, float width = 1.0f, float height = 1.0f)
    {
        Place(x, z);
        TreeInstance& tree = data->GetTreeDatabase().GetInstances().back();
        tree.index = 1;
        tree.widthScale = width;
        tree.heightScale = height;
    }
    // The reference points into the renderer's own vector, so it holds only until the renderer
    // rebuilds its nodes or is destroyed.
    const SceneNode& Node(int n) { return renderer->GetLODTreeSceneNodes()[size_t(n)]; }
    BillboardAsset* m_BillboardAsset = nullptr;
};

TEST_F(LODTreeTest, EachListedRendererGetsARendererPerLevelWithItsFullMask)
{
    struct Case
    {
        bool billboard;
        // A node is made for each level and renderer pair: A and B for level 0, A again for level
        // 1, then the billboard. Both nodes of A carry the whole mask 1 + 2 = 3, B has 1 and the
        // billboard in level 2 has 4.
        std::vector<uint32_t> masks;  // A in levels 0 and 1, B in 0, the billboard last
    };
    for (const Case& c : {Case{false, {3, 1, 3}}, Case{true, {3, 1, 3, 4}}})
    {
        SCOPED_TRACE(c.billboard);
        // Keeps Fir and drops the prototype of the previous case, so the new one is index 1 again.
        data->GetTreeDatabase().GetTreePrototypes().resize(1);
        data->GetTreeDatabase().GetInstances().clear();
        LODPrefab(c.billboard);
        PlaceLOD(100.0f, 0.0f);
        PlaceLOD(200.0f, 0.0f, 0.0f, 1.0f);  // no width: its nodes are disabled
        Make();
        // The tree without width has its nodes too, marked as pending removal instead of left out,
        // so every tree takes the same number of nodes.
        ASSERT_EQ(renderer->GetLODTreeSceneNodes().size(), 2 * c.masks.size());
        for (size_t n = 0; n < c.masks.size(); ++n)
        {
            EXPECT_EQ(Node(int(n)).lodMask, c.masks[n]) << n;
            EXPECT_FALSE(Node(int(n)).pendingRemoval) << n;
            EXPECT_TRUE(Node(int(n + c.masks.size())).pendingRemoval) << n;
            // This number lets the culling look up the node's levels in this renderer's own LOD
            // manager and not in the main one.
            EXPECT_EQ(Node(int(n)).lodDataSet, renderer->GetLODGroupManager().GetPoolIndex());
        }
        EXPECT_EQ(renderer->GetLODTreeSceneNode(1), int(c.masks.size()));
        EXPECT_NE(renderer->GetLODGroupManager().GetPoolIndex(), GetLODGroupManager().GetPoolIndex());
        // Whatever the tree distance, every LOD node goes to the culling.
        Render(1.0f, 0.5f, 0.0f);
        dynamic_array<SceneNode> nodes;
        dynamic_array<AABB> boxes;
        renderer->CollectTreeRenderers(nodes, boxes);
        EXPECT_EQ(nodes.size(), 2 * c.masks.size());
        EXPECT_EQ(boxes.size(), nodes.size());
        // Destroyed before the next case cuts the prototype list that it was built from.
        renderer.reset();
    }
}

TEST_F(LODTreeTest, EachTreeTakesItsOwnProbeOfTheTerrainsRange)
{
    LODPrefab(false);
    for (int i = 0; i < 13; ++i)
        PlaceLOD(100.0f + float(i) * 5.0f, 0.0f);
    Make();
    auto probe = [&](int instance) {
        const auto* r = static_cast<const TreeIntermediateRenderer*>(Node(renderer->GetLODTreeSceneNode(instance)).renderer);
        return std::make_pair(r->GetLightProbeUsage(), r->GetLightProbeIndex());
    };
    // Without a range the trees keep the prefab's usage 1, blended probes, and have no index of
    // their own.
    EXPECT_EQ(probe(3), std::make_pair(1, -1));
    // The range starts at 100 and has 10 entries. Tree 3 gets 100 + 3 = 103 with usage 2, tree 9
    // gets the last entry 109, and tree 12 is past the end and stays with blended probes.
    renderer->UpdateProbeIndex(100, 10);
    EXPECT_EQ(probe(3), std::make_pair(2, 103));
    EXPECT_EQ(probe(9), std::make_pair(2, 109));
    EXPECT_EQ(probe(12), std::make_pair(1, -1));
    // An offset of -1 takes the range away again, so trees that had an own probe must go back to
    // usage 1.
    renderer->UpdateProbeIndex(-1, 0);
    EXPECT_EQ(probe(3), std::make_pair(1, -1));
}

TEST_F(LODTreeTest, WindIsTickedOnceATreeAndOnlyForMaterialsThatAskForIt)
{
    auto* wind = physicstest::MakeObject<SpeedTreeWindAsset>();
    m_Assets.push_back(wind);
    struct Case
    {
        float windQuality;
        int dataIndex;
    };
    // A material without the quality property gives no wind index, and one with quality 1 refers
    // to entry 0, the wind data of the only tree.
    for (const Case& c : {Case{-1.0f, -1}, Case{1.0f, 0}})
    {
        SCOPED_TRACE(c.windQuality);
        data->GetTreeDatabase().GetTreePrototypes().resize(1);
        data->GetTreeDatabase().GetInstances().clear();
        LODPrefab(false, wind, c.windQuality);
        PlaceLOD(100.0f, 0.0f);
        Make();
        // The wind data is made for both cases because it depends on the prototype's asset;
        // whether it is used depends on the material.
        ASSERT_EQ(renderer->GetLODTreeInstanceData().size(), 1u);  // the prototype has a wind asset
        auto* first = static_cast<LODTreeInstanceRenderer*>(Node(0).renderer);
        auto* second = static_cast<LODTreeInstanceRenderer*>(Node(1).renderer);
        EXPECT_EQ(first->GetWindDataIndex(), c.dataIndex);
        dynamic_array<SceneNode> nodes;
        dynamic_array<AABB> boxes;
        renderer->CollectTreeRenderers(nodes, boxes);
        IndexList visible;
        // All three nodes of the one tree are reported as visible. Nodes 0 and 1 are A and B in
        // level 0, so the tree's wind is asked for more than once in a pass.
        int32_t indices[3] = {0, 1, 2};
        visible.indices = indices;
        visible.size = 3;
        bool processed[3] = {false, false, false};
        renderer->WillRenderTrees(visible, nodes.data(), processed, 3);
        // Each node is marked as handled, also when its material has no wind.
        EXPECT_TRUE(processed[0] && processed[1] && processed[2]);
        const uint16_t flags = renderer->GetLODTreeInstanceData()[0].flags;
        if (c.dataIndex < 0)
        {
            EXPECT_EQ(flags, 0);  // never asked
            // Without wind the renderer has no block of its own, and so nothing that would keep it
            // from being batched.
            EXPECT_TRUE(first->AllowsBatching());
            EXPECT_EQ(first->GetPropertyBlock(), nullptr);
        }
        else
        {
            EXPECT_NE(flags & TreeRenderer::LODTreeInstanceData::kWindComputed, 0);
            // Both renderers point at the same block, the one that belongs to the tree. The wind
            // is computed at the first request and shared by the others.
            EXPECT_EQ(first->GetPropertyBlock(), second->GetPropertyBlock());  // one block a tree
            EXPECT_NE(first->GetPropertyBlock(), nullptr);
        }
        renderer.reset();
    }
}

TEST_F(LODTreeTest, TheCamerasCullingGathersATerrainsTreesAndTheirLevels)
{
    auto* wind = physicstest::MakeObject<SpeedTreeWindAsset>();
    m_Assets.push_back(wind);
    LODPrefab(false, wind, 1.0f);
    Place(30.0f, 0.0f);  // a near mesh tree
    PlaceLOD(20.0f, 0.0f);
    // This test does not call Make(), so it has to refresh the prototypes itself before the
    // terrain builds its renderer.
    data->GetTreeDatabase().RefreshPrototypes();
    ludratest::JobWorkersScope jobs(0);
    ManagerScope manager;
    GameObject& go = Object();
    ::Terrain& terrain = Add<::Terrain>(go);
    terrain.SetTerrainData(data);
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    CullResults results;
    // The culling makes the terrain create a tree renderer for this camera, renders it, gathers
    // its nodes and reports the visible ones back to it.
    camera->Cull(results);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    TreeRenderer* trees = terrain.GetRenderers()[0].trees;
    ASSERT_NE(trees, nullptr);
    // The full tree first, then the three LOD renderers (A twice, B once).
    ASSERT_EQ(results.treeSceneNodes.size(), 4u);
    // Instance 0 is the mesh tree. Full trees are appended before the LOD nodes, so the LOD nodes
    // start at 1.
    EXPECT_EQ(results.treeSceneNodes[0].renderer, trees->GetMeshTreeRenderer(0));
    EXPECT_EQ(results.treeBoundingBoxes.size(), 4u);
    // The tree renderer's own LOD manager has its data set beside the main one's.
    const int id = trees->GetLODGroupManager().GetPoolIndex();
    // The pool index is used as an index into the result's array, so the array has to reach that
    // far.
    ASSERT_LT(size_t(id), results.lodDataArrays.size());
    EXPECT_EQ(results.lodDataArrays[size_t(id)].count, 2);
    EXPECT_EQ(results.treeSceneNodes[1].lodDataSet, id);
    // The culling output reached the tree renderer: the visible LOD renderers' tree ticked its wind.
    ASSERT_EQ(trees->GetLODTreeInstanceData().size(), 1u);
    EXPECT_NE(trees->GetLODTreeInstanceData()[0].flags & TreeRenderer::LODTreeInstanceData::kWindComputed, 0);
    // Turned off, the terrain gives the culling no trees.
    terrain.m_DrawTreesAndFoliage = false;
    CullResults none;
    camera->Cull(none);
    EXPECT_TRUE(none.treeSceneNodes.empty());
}

// The comma expression enrols the class during static initialisation, before any test runs, and
// leaves true in the variable that the test below reads.
const bool gTreeProbesEnrolled = (RegisterClass_LightProbes(), true);

// Baked probes stored for the terrain's instance hash reach its trees, one a
// tree, through the camera's culling.
TEST_F(LODTreeTest, TheCullingHandsATerrainsTreesTheProbesBakedForIt)
{
    ASSERT_TRUE(gTreeProbesEnrolled);
    LODPrefab(false);
    PlaceLOD(20.0f, 0.0f);
    PlaceLOD(25.0f, 0.0f);
    data->GetTreeDatabase().RefreshPrototypes();
    ludratest::JobWorkersScope jobs(0);
    ManagerScope manager;
    GameObject& go = Object();
    ::Terrain& terrain = Add<::Terrain>(go);
    terrain.SetTerrainData(data);

    // The same hash goes into the probe set and into the terrain's renderer entry. It is the only
    // link between the two, so both must hold equal bytes.
    Hash128 hash;
    hash.bytes[0] = 7;
    auto* probes = physicstest::MakeObject<LightProbes>();
    m_Assets.push_back(probes);
    LightProbeData baked;
    for (int i = 0; i < 12; ++i)
        baked.m_Positions.push_back(Vector3f(float(i), 0, 0));
    // The set covers the last 7 of the 12 probes, 5 to 11. An offset other than 0 shows whether it
    // is added to the tree's number.
    ProbeSetIndex set;
    set.m_Hash = hash;
    set.m_Offset = 5;
    set.m_Size = 7;
    baked.m_ProbeSets.push_back(set);
    // Maps the hash to place 0 in the list of probe sets.
    baked.m_NonTetrahedralizedProbeSetIndexMap.push_back(HashPair<int32_t>{hash, 0});
    dynamic_array<SphericalHarmonicsL2> coefficients;
    // One set of coefficients for each of the 12 positions.
    coefficients.resize_initialized(12);
    ASSERT_TRUE(probes->SetBakedData(std::move(baked), std::move(coefficients)));
    auto* settings = physicstest::MakeObject<LightmapSettings>();
    m_Assets.push_back(settings);
    settings->SetLightProbes(probes);
    EnlightenRendererInformation info;
    // Ties the terrain's instance ID to the hash; the culling starts from the terrain and finds
    // the probe set through this entry.
    info.renderer.SetInstanceID(terrain.GetInstanceID());
    info.instanceHash = hash;
    dynamic_array<EnlightenRendererInformation> renderers;
    renderers.push_back(info);
    EnlightenSystemInformation system;
    system.rendererSize = 1;
    dynamic_array<EnlightenSystemInformation> systems;
    systems.push_back(system);
    dynamic_array<EnlightenSystemAtlasInformation> atlases;
    atlases.push_back(EnlightenSystemAtlasInformation());
    ASSERT_TRUE(settings->GetEnlightenSceneMappingMutable().SetData(
        std::move(renderers), std::move(systems), std::move(atlases), dynamic_array<EnlightenTerrainChunksInformation>()));
    // The culling reads the settings from the manager context, so they must be in place before
    // Cull() and are taken out again at the end of the test.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, settings);

    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    // The node is looked up on every call, so the lambda shows the state after the latest culling.
    auto probe = [&](int instance) {
        TreeRenderer& trees = *terrain.GetRenderers()[0].trees;
        const SceneNode& node = trees.GetLODTreeSceneNodes()[size_t(trees.GetLODTreeSceneNode(instance))];
        const auto* r = static_cast<const TreeIntermediateRenderer*>(node.renderer);
        return std::make_pair(r->GetLightProbeUsage(), r->GetLightProbeIndex());
    };
    CullResults results;
    camera->Cull(results);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    // Offset 5 plus instance 0 and 1 gives the probes 5 and 6.
    EXPECT_EQ(probe(0), std::make_pair(2, 5));
    EXPECT_EQ(probe(1), std::make_pair(2, 6));
    // Not asked for, the trees blend the scene's probes.
    terrain.m_BakeLightProbesForTrees = false;
    CullResults again;
    camera->Cull(again);
    // The change has to reach renderers that already exist, so the second culling sets them back
    // to blended probes.
    EXPECT_EQ(probe(0), std::make_pair(1, -1));
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
}

TEST_F(LODTreeTest, ABatchMaterialChangeReachesTheBillboardNodesAtTheNextPass)
{
    LODPrefab(true);
    PlaceLOD(100.0f, 0.0f);
    Make();
    ASSERT_EQ(renderer->GetLODTreeSceneNodes().size(), 4u);
    // Node 3 follows the three mesh nodes. The reference is kept across the passes, which works
    // because a pass changes the node in place.
    const SceneNode& billboard = Node(3);
    auto* r = static_cast<BillboardTreeInstanceRenderer*>(billboard.renderer);
    BillboardBatchManager& batches = GetBillboardBatchManager();
    Ludra::Material* first = batches.GetMaterialIntermediate(m_BillboardAsset);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<Ludra::Material*>(r->GetMaterial(0)), first);
    EXPECT_FALSE(billboard.pendingRemoval);
    // The asset leaves the batch manager: the next pass disables the node ...
    batches.Unregister(m_BillboardAsset);
    // The renderer does not notice the change when it happens; the pass compares the batch
    // material and updates the node. Without a material there is nothing to draw with, so the node
    // is marked and not removed, which lets it come back.
    Render(1000.0f, 50.0f, 5.0f);
    EXPECT_TRUE(billboard.pendingRemoval);
    // ... and a batch material again re-enables it at the pass after.
    batches.Register(m_BillboardAsset);
    Render(1000.0f, 50.0f, 5.0f);
    EXPECT_FALSE(billboard.pendingRemoval);
    // Only the presence of a material is checked, not that it is the earlier one, since
    // registering again may give another.
    EXPECT_NE(r->GetMaterial(0).GetInstanceID(), 0);
}

TEST(BillboardRunsTest, RunsStayWithinSixteenBitIndices)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    const std::vector<uint32_t> quads(6000, 4), quadIndices(6000, 6);
    BillboardTreeInstanceRenderer::CutRuns(quads.data(), quadIndices.data(), 6000, true, runs);
    // A run is a half-open range of items. After 5333 items it has 31998 indices and goes on; the
    // next item brings it to 32004 and closes it, which leaves 666 for the second run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(0u, 5334u));  // closed at 32004 indices
    EXPECT_EQ(runs[1], std::make_pair(5334u, 6000u));
    // Large meshes: a run never takes an item past 65536 vertices.
    const uint32_t vertices[4] = {40000, 30000, 20000, 70000}, indices[4] = {6, 6, 6, 6};
    BillboardTreeInstanceRenderer::CutRuns(vertices, indices, 4, true, runs);
    EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 3}, {3, 4}}));
    // With batching off, every item is its own run. The vector still holds the runs of the last
    // call, so CutRuns() has to empty it first for the count to be 3.
    BillboardTreeInstanceRenderer::CutRuns(quads.data(), quadIndices.data(), 3, false, runs);
    EXPECT_EQ(runs.size(), 3u);
}
}  // namespace
