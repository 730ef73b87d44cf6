/*
 * Each test calls OnWillRenderObject on the component itself, with no frame rendered, and then
 * reads what that left on the renderer: the property block, whether batching is allowed, and the
 * component's wind time. The fixture builds the objects and one shared wind asset. SpeedTree cases
 * call Update on the wind manager before the draw, so a wind time of 0 afterwards shows that the
 * component ticked its wind, and -1 that it did not.
 */
#include "Runtime/Terrain/Tree.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Wind/WindManager.h"
#include "Runtime/Wind/WindZone.h"
#include "Tests/Runtime/Terrain/TreeTestSupport.h"

using namespace terraintest;

namespace
{
// Tree objects with a mesh renderer and a tree component, a wind asset whose
// clocks run, and directional wind along +x when a test asks for it.
class TreeComponentTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The wind manager is static, so it is destroyed on both sides of a test; the Update(1.0f)
        // of one case must not carry over into the next.
        SpeedTreeWindManager::StaticDestroy();
        m_Wind = physicstest::MakeObject<SpeedTreeWindAsset>();
        for (auto& curve : m_Wind->m_Wind.m_sParams.m_afOscillation)
            for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
                curve[i] = float(i + 1);
        // The loop above writes straight into the parameters, so the asset has to be told that its
        // hashes no longer match them.
        m_Wind->SetHashesOutOfDate();
        m_Assets.push_back(m_Wind);
    }
    void TearDown() override
    {
        SpeedTreeWindManager::StaticDestroy();
        TreeFixture::TearDown();
    }
    void Blow()
    {
        GameObject& go = Object();
        Quaternionf rotation;
        // Looking along +x with +y up turns the zone's forward axis onto world +x, which is why
        // the tests expect a positive x force.
        LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &rotation);
        go.QueryComponentTransform()->SetRotation(rotation);
        WindZone& zone = Add<WindZone>(go);
        zone.m_Mode = 0;
        zone.m_WindMain = 1.0f;
    }
    // A tree object whose material has "_WindQuality" (when at least 0).
    MeshRenderer& TreeObject(float windQuality, bool withAsset, Tree** tree = nullptr)
    {
        Ludra::Material* material = TreeMaterial(true);
        // A negative quality leaves the property out altogether, which is a different case from a
        // stored 0.
        if (windQuality >= 0.0f)
            material->GetSavedProperties().m_Floats[Vendra::FastPropertyName("_WindQuality")] = windQuality;
        GameObject& go = MeshTree("Fir", {material});
        Tree& component = Add<Tree>(go);
        if (withAsset)
            component.SetSpeedTreeWindAsset(m_Wind);
        if (tree != nullptr)
            *tree = &component;
        return *go.QueryComponent<MeshRenderer>();
    }
    static const MaterialPropertyBlock* Block(Renderer& renderer)
    {
        return static_cast<BaseRenderer&>(renderer).GetPropertyBlock();
    }
    static const float* Wind(Renderer& renderer)
    {
        const MaterialPropertyBlock* block = Block(renderer);
        // Null when the renderer has no block, so a caller checks the pointer before reading the
        // four components.
        return block != nullptr ? block->FindVector(Vendra::FastPropertyName("_Wind")) : nullptr;
    }
    SpeedTreeWindAsset* m_Wind = nullptr;
};

TEST_F(TreeComponentTest, PlainWindComesInTheTreesOwnFrame)
{
    Tree* tree = nullptr;
    MeshRenderer& renderer = TreeObject(-1.0f, false, &tree);
    tree->OnWillRenderObject();
    ASSERT_NE(Block(renderer), nullptr);
    // No zone exists yet, so the draw leaves a block with nothing in it.
    EXPECT_TRUE(Block(renderer)->IsEmpty());

    Blow();
    Quaternionf turn;
    LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &turn);  // 90 degrees about +y
    renderer.GetGameObject().QueryComponentTransform()->SetRotation(turn);
    // The expected force is computed after the turn, because it depends on the renderer's world
    // box and the turn can change that box.
    const Vector4f world = WindManager::GetInstance().ComputeWindForce(renderer.GetWorldAABB());
    ASSERT_GT(world.x, 0.0f);
    tree->OnWillRenderObject();
    const float* wind = Wind(renderer);
    ASSERT_NE(wind, nullptr);
    // World +x is the turned tree's +z.
    EXPECT_NEAR(wind[0], 0.0f, 1e-5f);
    EXPECT_NEAR(wind[1], 0.0f, 1e-5f);
    EXPECT_NEAR(wind[2], world.x, 1e-5f);
    // Only the direction is turned into the tree's frame; w has to come through unchanged, hence
    // the exact comparison.
    EXPECT_EQ(wind[3], world.w);
    EXPECT_TRUE(renderer.AllowsBatching());
}

TEST_F(TreeComponentTest, AMaterialWithoutWindQualityTurnsSpeedTreeWindOff)
{
    Blow();
    SpeedTreeWindManager::GetInstance().Update(1.0f);
    Tree* tree = nullptr;
    MeshRenderer& renderer = TreeObject(1.0f, true, &tree);
    tree->OnWillRenderObject();
    EXPECT_EQ(tree->GetWindTime(), 0.0f);
    ASSERT_NE(Block(renderer), nullptr);
    ASSERT_GT(Block(renderer)->GetBufferSize(), 0u);
    EXPECT_EQ(Block(renderer)->GetBuffer()[0], 1.0f);
    EXPECT_FALSE(renderer.AllowsBatching());

    // The material is edited in place between two draws, so the component has to look at the value
    // again on each draw and not remember the first answer.
    renderer.GetMaterial(0)->GetSavedProperties().m_Floats[Vendra::FastPropertyName("_WindQuality")] = 0.0f;
    tree->OnWillRenderObject();
    // Back to -1, the value the field starts with, so a tree switched off looks like one that
    // never had SpeedTree wind.
    EXPECT_EQ(tree->GetWindTime(), -1.0f);
    EXPECT_TRUE(Block(renderer) == nullptr || Block(renderer)->IsEmpty());
    EXPECT_TRUE(renderer.AllowsBatching());

    // Destroying the component gives the renderer back as it was.
    renderer.GetMaterial(0)->GetSavedProperties().m_Floats[Vendra::FastPropertyName("_WindQuality")] = 1.0f;
    // Wind is switched on again first; otherwise batching would already be allowed and the
    // destruction would have nothing to undo.
    tree->OnWillRenderObject();
    EXPECT_FALSE(renderer.AllowsBatching());
    tree->WillDestroyComponent();
    EXPECT_TRUE(renderer.AllowsBatching());
}

// A billboard tree takes its wind's first oscillation time as the wind value
// it draws with.
TEST_F(TreeComponentTest, ABillboardTreeDrawsWithItsWindsFirstClock)
{
    Blow();
    Ludra::Material* material = TreeMaterial(false);
    material->GetSavedProperties().m_Floats[Vendra::FastPropertyName("_WindQuality")] = 1.0f;
    BillboardAsset* asset = QuadBillboardAsset(material);
    GameObject& go = Object();
    BillboardRenderer& billboard = Add<BillboardRenderer>(go);
    billboard.SetBillboard(asset);
    billboard.AddToScene();  // as an active renderer is
    Tree& tree = Add<Tree>(go);
    tree.SetSpeedTreeWindAsset(m_Wind);
    // Its material, as before a camera renders.
    auto* view = physicstest::MakeObject<Camera>();
    m_Assets.push_back(view);
    BillboardRenderer::UpdateBatchMaterialAndMesh(*view);
    ASSERT_NE(billboard.GetBatchMaterial(), nullptr);
    billboard.SetWindValue(5.0f);  // a stale value the tree replaces
    SpeedTreeWindManager::GetInstance().Update(1.0f);
    tree.OnWillRenderObject();
    EXPECT_EQ(tree.GetWindTime(), 0.0f);  // the wind was ticked
    // The 5 set above must be gone, replaced by the clock of the wind that this very component
    // ticked.
    EXPECT_EQ(billboard.GetWindValue(), tree.GetWindInstance().clocks[0]);
}

TEST_F(TreeComponentTest, TheRenderersOfOneLODTreeShareTheFirstOnesWind)
{
    Blow();
    SpeedTreeWindManager::GetInstance().Update(1.0f);
    Tree* first = nullptr;
    Tree* second = nullptr;
    MeshRenderer& a = TreeObject(1.0f, true, &first);
    MeshRenderer& b = TreeObject(1.0f, true, &second);
    GameObject& root = Object();
    LODGroup::LOD lods[2];
    lods[0].screenRelativeHeight = 0.5f;
    // The order of the levels decides who leads: a stands in level 0 and b in level 1, so a's
    // component owns the shared wind.
    lods[0].renderers.push_back(LODGroup::LODRenderer{PPtr<Renderer>(&a)});
    lods[1].screenRelativeHeight = 0.1f;
    lods[1].renderers.push_back(LODGroup::LODRenderer{PPtr<Renderer>(&b)});
    Add<LODGroup>(root).SetLODs(lods, 2);
    ASSERT_NE(b.GetLODGroup(), nullptr);

    // The second renderer draws first: the first one's component leads.
    second->OnWillRenderObject();
    first->OnWillRenderObject();
    EXPECT_EQ(first->GetWindTime(), 0.0f);
    EXPECT_EQ(second->GetWindTime(), -1.0f);  // never ticks on its own
    ASSERT_NE(Block(a), nullptr);
    ASSERT_NE(Block(b), nullptr);
    // Two empty blocks would also compare equal below, so one is first shown to hold something.
    EXPECT_FALSE(Block(a)->IsEmpty());
    // Equal hashes stand for equal contents: b draws with a's wind although its own component was
    // the first to be called.
    EXPECT_EQ(Block(b)->GetHash(), Block(a)->GetHash());
    EXPECT_FALSE(b.AllowsBatching());
}
}  // namespace
