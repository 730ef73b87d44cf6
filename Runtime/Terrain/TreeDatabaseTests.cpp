/*
 * Checks the preparation of prototypes, the validation of instances and the instance matrix
 * against values worked out by hand. The first test sends nine prefabs through a single
 * RefreshPrototypes and compares the records by position, so a prefab that fails must neither
 * shift nor spoil its neighbours. Validation needs only a prototype count and no prefabs, and the
 * matrix test uses a bare Prototype without a terrain.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Terrain/TreeTestSupport.h"

using namespace terraintest;

namespace
{
class TreeDatabaseTest : public TreeFixture
{
};

TEST_F(TreeDatabaseTest, EachPrefabIsPreparedOrReplacedByTheUnusableRecord)
{
    TerrainData& data = Data("Forest");
    // The cases share one prefab set: the one tree a case names is its
    // prototype, the others stand beside it in the same list.
    GameObject& fir = MeshTree("Fir", {TreeMaterial(true, 0.5f)});
    Add<LODGroup>(fir);  // a mesh tree whatever else it carries
    GameObject& bare = MeshTree("Fir", {});
    GameObject& holed = MeshTree("Fir", {TreeMaterial(true), nullptr});
    // The last argument is the billboard's level: 1 is the middle of three and is refused, 2 is
    // the last and is accepted.
    GameObject& lodMiddle = LODTree("Fir", 3, 1);
    GameObject& lodLast = LODTree("Fir", 3, 2);
    GameObject& scene = MeshTree("Fir", {TreeMaterial(true)});
    // Stands for an object placed in a scene, which is no asset and so cannot be a prototype.
    scene.SetIsPersistent(false);
    GameObject& soft = MeshTree("Fir", {TreeMaterial(false)});
    // The zero y extent is noticed only after the material was copied, so this case also covers
    // the cleanup of a half-prepared record.
    GameObject& flat = MeshTree("Flat", {TreeMaterial(true)}, AABB(Vector3f(0, 0, 0), Vector3f(1, 0, 1)));
    struct Case
    {
        // A null prefab is a case of its own. A null log means that no message is checked, not
        // that none may appear.
        GameObject* prefab;
        int kind;
        const char* log;
    };
    // The order matters, because the checks further down address entries 0, 4 and 7 by position.
    const Case cases[] = {
        {&fir, kTreePrototypeMesh, nullptr},
        {&bare, kTreePrototypeNone, "The tree Fir couldn't be instanced because it has no material."},
        {&holed, kTreePrototypeNone, "The tree Fir couldn't be instanced because one of the materials is missing."},
        {&lodMiddle, kTreePrototypeNone,
         "The tree Fir couldn't be instanced because billboard can only appear as the last LOD."},
        {&lodLast, kTreePrototypeLODGroup, nullptr},
        {nullptr, kTreePrototypeNone, "A tree couldn't be loaded because the prefab is missing."},
        {&scene, kTreePrototypeNone, "Tree 'Fir' couldn't be selected because it is not an asset."},
        {&soft, kTreePrototypeMesh,
         "The tree Fir must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not work "
         "correctly."},
        {&flat, kTreePrototypeNone,
         "The tree Flat couldn't be instanced because the prefab contains no valid mesh renderer."},
    };
    TreeDatabase& trees = data.GetTreeDatabase();
    for (const Case& c : cases)
        trees.GetTreePrototypes().push_back(TreePrototype{PPtr<GameObject>(c.prefab), 0.25f});
    // Cleared just before the refresh, so the counts below take in nothing logged while the
    // prefabs were built.
    testlog::Clear();
    trees.RefreshPrototypes();
    ASSERT_EQ(trees.GetPrototypes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const TreeDatabase::Prototype& p = trees.GetPrototypes()[i];
        EXPECT_EQ(p.kind, cases[i].kind);
        if (cases[i].log != nullptr)
        {
            // Several prefabs share the name Fir, so it is the reason in the text that ties a line
            // to its case.
            EXPECT_EQ(testlog::Count(cases[i].log), 1);
        }
        if (p.kind == kTreePrototypeNone)
        {
            // A failed entry must equal a default record: empty lists, sizes of 1, and a bend
            // factor of 0 although 0.25 was passed in.
            EXPECT_TRUE(p.drawMaterials.empty() && p.imposterMaterials.empty());
            EXPECT_EQ(p.height, 1.0f);
            EXPECT_EQ(p.aspectRatio, 1.0f);
            EXPECT_EQ(p.bendFactor, 0.0f);
        }
        else
            EXPECT_EQ(p.bendFactor, 0.25f);
    }
    // Sizes of the mesh tree's box, centre (1, 2, 0) and extents (1, 2, 3).
    const TreeDatabase::Prototype& mesh = trees.GetPrototypes()[0];
    // The height is 2 * 2 = 4 and the top stands at 2 + 2 = 4, equal here because the box starts
    // at the pivot's level.
    EXPECT_EQ(mesh.height, 4.0f);
    EXPECT_EQ(mesh.visibleHeight, 4.0f);
    // x runs from 0 to 2 and z from -3 to 3, so the farthest reach is 3 and the width 1.9 * 3 =
    // 5.7; divided by the height of 4 that gives 1.425.
    EXPECT_FLOAT_EQ(mesh.width, 5.7f);
    EXPECT_FLOAT_EQ(mesh.aspectRatio, 1.425f);
    // Cutoff 0.5 gives 1, as does no cutoff at all; the imposter copy draws
    // with the billboard shader, the draw copy with the tree's own.
    ASSERT_EQ(mesh.drawMaterials.size(), 1u);
    EXPECT_EQ(mesh.halfOverCutoff[0], 1.0f);
    EXPECT_EQ(trees.GetPrototypes()[7].halfOverCutoff[0], 1.0f);
    EXPECT_EQ(mesh.drawMaterials[0]->GetShader(), m_TreeShader);
    EXPECT_EQ(mesh.imposterMaterials[0]->GetShader(), m_BillboardShader);
    // The plain shader names no billboard shader, so the imposter copy exists but keeps the shader
    // it was copied with.
    EXPECT_EQ(trees.GetPrototypes()[7].imposterMaterials[0]->GetShader(), m_PlainShader);
    EXPECT_EQ(mesh.drawMaterials[0]->GetHideFlags(), Object::kHideFlagsHideAndDontSave);
    // The LOD tree keeps the billboard of its last level.
    const TreeDatabase::Prototype& lod = trees.GetPrototypes()[4];
    EXPECT_NE(static_cast<BillboardRenderer*>(lod.billboardRenderer), nullptr);
    EXPECT_GT(lod.height, 0.0f);

    // A second preparation replaces the copies rather than leaving them behind.
    const int32_t oldCopy = mesh.drawMaterials[0]->GetInstanceID();
    // This clears the vector that mesh and lod refer into, so neither may be used from here on;
    // only the saved ID can still be asked about.
    trees.RefreshPrototypes();
    // An ID that no longer resolves shows that the old copy was destroyed and not merely dropped
    // from the list.
    EXPECT_EQ(Object::IDToPointer(oldCopy), nullptr);
    // The records do not free their copies by themselves, so those of the second refresh are
    // released here.
    trees.MainThreadCleanup();
}

TEST_F(TreeDatabaseTest, ValidationClampsPlacesAndReportsEachBadPrototypeOnce)
{
    TerrainData& data = Data("Forest");
    TreeDatabase& trees = data.GetTreeDatabase();
    // Only the count matters: it makes 0 to 2 the valid indices.
    trees.GetTreePrototypes().resize(3);
    const float nan = std::nanf("");
    // The indices 0, 2 and 1 survive, in that order. 5 appears twice to show that it is reported
    // once, while -1 and 3 lie just outside either end of the range.
    const struct
    {
        Vector3f position;
        int index;
    } placed[] = {{{-0.2f, 1.5f, 0.3f}, 0}, {{0.5f, 0.5f, 0.5f}, 5}, {{0.1f, 0.1f, 0.1f}, 2},
                  {{0.5f, 0.5f, 0.5f}, 5},  {{0.5f, 0.5f, 0.5f}, 7}, {{nan, INFINITY, -INFINITY}, 1},
                  {{0.5f, 0.5f, 0.5f}, -1}, {{0.5f, 0.5f, 0.5f}, 3}};
    for (const auto& p : placed)
    {
        TreeInstance tree;
        tree.position = p.position;
        tree.index = p.index;
        trees.GetInstances().push_back(tree);
    }
    testlog::Clear();
    trees.ValidateTrees();
    ASSERT_EQ(trees.GetInstances().size(), 3u);
    // -0.2 rises to 0, 1.5 falls to 1, and 0.3 is already in range.
    EXPECT_EQ(trees.GetInstances()[0].position, Vector3f(0, 1, 0.3f));
    EXPECT_EQ(trees.GetInstances()[1].index, 2);
    // NaN becomes 0, and the two infinities are clamped to 1 and 0.
    EXPECT_EQ(trees.GetInstances()[2].position, Vector3f(0, 1, 0));
    const std::vector<std::string> lines = testlog::Lines();
    std::vector<int> reported;
    const std::string text = "Tree removed: invalid prototype ";
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            reported.push_back(std::stoi(line.substr(line.find(text) + text.size())));
    // Ascending and without repeats, whatever order the trees were placed in.
    EXPECT_EQ(reported, (std::vector<int>{-1, 3, 5, 7}));
}

TEST_F(TreeDatabaseTest, LODTreesTurnAboutTheVerticalAndMeshTreesDoNot)
{
    TreeDatabase::Prototype p;
    TreeInstance tree;
    tree.widthScale = 2.0f;
    tree.heightScale = 3.0f;
    tree.rotation = float(M_PI) / 2.0f;
    Matrix4x4f m;
    p.kind = kTreePrototypeMesh;
    p.GetTreeInstanceMatrix(m, Vector3f(10, 0, 5), tree);
    // 1 * 2 + 10 = 12 and 1 * 3 = 3, with z left at 5: the quarter turn in the instance has no
    // effect on a mesh tree.
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1, 1, 0)), Vector3f(12, 3, 5));
    p.kind = kTreePrototypeLODGroup;
    p.GetTreeInstanceMatrix(m, Vector3f(10, 0, 5), tree);
    // The point is scaled to (2, 3, 0), turned to (0, 3, -2) and moved to (10, 3, 3); the turn is
    // not exact in floats, hence the tolerance.
    const Vector3f turned = m.MultiplyPoint3(Vector3f(1, 1, 0));
    EXPECT_NEAR(turned.x, 10.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 3.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 3.0f, 1e-5f);  // +X turned a quarter about +Y points to -Z
}
}  // namespace
