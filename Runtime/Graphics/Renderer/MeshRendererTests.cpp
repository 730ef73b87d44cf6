/*
 * Runs mesh renderers and filters against a recording device and checks which mesh a renderer ends
 * up with, what its draws contain and in what order, and which bounds reach the scene. The fixture
 * installs the device before each test and removes it afterwards, once the objects and meshes are
 * destroyed. Tests build their scene with Object, Add and TwoTriangles; those that draw clear the
 * device's log just before, so that it holds only the draws under test.
 */
#include "Runtime/Graphics/Renderer/MeshRenderer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace rendertest;

namespace
{
// The helpers list the objects and meshes they make, and TearDown destroys what is listed. A test
// that destroys one itself must take it off its list first.
class MeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the device goes in and restored after it is gone, so that whatever either
        // step does to the global caps ends with the test.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
        Renderer::UpdateAllRenderersInternal();
    }
    void TearDown() override
    {
        // Objects go first, and their renderers with them, so the meshes are no longer in use when
        // they are destroyed. The vertex formats and the device have to outlast both.
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        for (Mesh* m : meshes)
            DestroySingleObject(m);
        Renderer::UpdateAllRenderersInternal();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    // The object is activated once its transform is in place, so components added later join an
    // active object.
    GameObject& Object()
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        go->Activate();
        objects.push_back(go);
        return *go;
    }
    // AwakeFromLoad is called by hand and only after the component is on its object, because
    // MeshFilter's version looks for the renderer through the game object.
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = MakeObject<T>();
        go.AddComponentInternal(component);
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    // A quad's four corners (size 2 around the origin) in two sub-meshes of
    // one triangle each.
    Mesh& TwoTriangles()
    {
        Mesh* mesh = MakeObject<Mesh>();
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(2, false);
        const uint16_t first[3] = {0, 1, 2};
        // The triangles share corners 1 and 2 but list different indices, so the indices of a
        // recorded draw are enough to tell which sub-mesh it drew.
        const uint16_t second[3] = {1, 3, 2};
        mesh->SetIndices(first, 3, 0, kPrimitiveTriangles);
        mesh->SetIndices(second, 3, 1, kPrimitiveTriangles);
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        meshes.push_back(mesh);
        return *mesh;
    }
    RecordingGfxDevice* device = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Mesh*> meshes;
    GraphicsCaps m_Caps;
};

// In the first half no renderer exists when the mesh is set, so the mesh can arrive only through
// the message for the added component. In the second half SetSharedMesh finds the renderer and
// pushes the mesh directly.
TEST_F(MeshRendererTest, FilterBeforeOrAfterTheRendererHandsItTheMesh)
{
    Mesh& mesh = TwoTriangles();
    GameObject& filterFirst = Object();
    Add<MeshFilter>(filterFirst).SetSharedMesh(&mesh);
    MeshRenderer& late = Add<MeshRenderer>(filterFirst);
    EXPECT_EQ(late.GetMeshUsedForRendering(), &mesh);

    GameObject& rendererFirst = Object();
    MeshRenderer& early = Add<MeshRenderer>(rendererFirst);
    Add<MeshFilter>(rendererFirst).SetSharedMesh(&mesh);
    EXPECT_EQ(early.GetMeshUsedForRendering(), &mesh);
}

// Renames the root's m_Mesh child in the type tree to m_LodMesh before the read, so the reference
// arrives only if a field of that name is taken for m_Mesh.
TEST_F(MeshRendererTest, AFilterStoredUnderTheOldMeshNameLoadsItsMesh)
{
    Mesh& mesh = TwoTriangles();
    GameObject& go = Object();
    MeshFilter& source = Add<MeshFilter>(go);
    source.SetSharedMesh(&mesh);
    MeshFilter& loaded = Add<MeshFilter>(Object());
    transfertest::SafeReadThroughTree(source, loaded, [](TypeTree& t) {
        for (TypeTreeIterator child = t.Root().Children(); child; child = child.Next())
        {
            if (std::string(child.Name()) == "m_Mesh")
                t.AssignNameString(child, "m_LodMesh");
        }
    });
    EXPECT_EQ(loaded.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
}

// The filter looks for its renderer by exact class, so a derived one stays without a mesh although
// it is added after the filter has one.
TEST_F(MeshRendererTest, ADerivedRendererGetsNothingFromTheFilter)
{
    Mesh& mesh = TwoTriangles();
    GameObject& go = Object();
    Add<MeshFilter>(go).SetSharedMesh(&mesh);
    DerivedMeshRenderer& derived = Add<DerivedMeshRenderer>(go);
    EXPECT_EQ(derived.GetMeshUsedForRendering(), nullptr);
}

TEST_F(MeshRendererTest, SlotsPastTheSubMeshesDrawTheLastAgain)
{
    Mesh& mesh = TwoTriangles();
    GameObject& go = Object();
    MeshRenderer& renderer = Add<MeshRenderer>(go);
    renderer.SetSharedMesh(&mesh);
    // Three slots over two sub-meshes: slot 2 has no sub-mesh of its own and must repeat the
    // indices of sub-mesh 1.
    renderer.SetMaterialCount(3);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    device->ClearLog();
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        renderer.Render(renderer.GetSubsetIndex(slot), channels);
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    const std::vector<uint16_t> expected[3] = {{0, 1, 2}, {1, 3, 2}, {1, 3, 2}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(draws[i].indices, expected[i]) << i;
}

TEST_F(MeshRendererTest, InstancesDrawnOneByOneInARunDrawTheirOwnMeshAndSubMesh)
{
    // Runs of one mesh share a fetch of its buffers; a change of mesh or
    // sub-mesh in the run must still draw what each renderer draws alone,
    // and a renderer's own property block still comes before its draw.
    Mesh* shapes[2] = {&TwoTriangles(), &TwoTriangles()};
    struct Slot
    {
        int mesh;
        int subMesh;
    };
    // These seven slots make five runs: two of (0, 0), one of (0, 1), two of (1, 1), then (0, 1)
    // and (0, 0) again. Going from slot 1 to 2 changes only the sub-mesh and from 2 to 3 only the
    // mesh, so each kind of break is met alone. The return to earlier pairs would show buffers
    // kept too long.
    const Slot slots[] = {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    const int count = int(std::size(slots));
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    std::vector<MeshRenderer*> renderers;
    std::vector<BatchInstanceData> instances(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        MeshRenderer& renderer = Add<MeshRenderer>(Object());
        renderer.SetSharedMesh(shapes[slots[i].mesh]);
        renderers.push_back(&renderer);
        instances[size_t(i)].renderer = &renderer;
        instances[size_t(i)].subMeshIndex = slots[i].subMesh;
        // Moving each instance by its slot number marks it: the world x of draw i must be i, which
        // fails if a run uses another instance's matrix.
        instances[size_t(i)].xform.SetTranslate(Vector3f(float(i), 0, 0));
    }
    // Slot 1 is the second instance of the first run, so its block has to be set between two draws
    // that share their buffers.
    renderers[1]->GetPropertyBlockRememberToUpdateHash().AddPropertyFloat(Vendra::FastPropertyName("_Own"), 1.0f);
    device->SetCallLogging(true);
    // Keeps the names of just these two calls, in order, so that the matrix calls of a run do not
    // disturb the comparison.
    auto propertiesAndDraws = [&] {
        std::vector<std::string> names;
        for (const RecordedCall& call : device->GetCalls())
            if (call.name == "SetMaterialProperties" || call.name == "DrawBuffers")
                names.push_back(call.name);
        return names;
    };
    device->ClearLog();
    for (int i = 0; i < count; ++i)
        renderers[size_t(i)]->Render(slots[i].subMesh, channels);
    // Taken by value, since the next ClearLog empties the device's own list.
    const std::vector<RecordedDraw> alone = device->GetDraws();
    ASSERT_EQ(alone.size(), size_t(count));
    const std::vector<std::string> aloneCalls = propertiesAndDraws();
    // Makes sure the reference holds the block; two logs that both lacked it would compare equal.
    ASSERT_EQ(std::count(aloneCalls.begin(), aloneCalls.end(), "SetMaterialProperties"), 1);

    device->ClearLog();
    RenderMultipleMeshData data;
    data.instances = instances.data();
    data.count = uint32_t(count);
    // Dynamic batching could merge instances into fewer draws, and the comparison needs one draw
    // for each.
    data.allowDynamicBatching = false;
    // The first renderer stands in as the batch source for all seven instances; meshes and
    // property blocks still come from each instance's own renderer.
    renderers[0]->RenderMultiple(&data, channels);
    const std::vector<RecordedDraw>& run = device->GetDraws();
    ASSERT_EQ(run.size(), size_t(count));
    EXPECT_EQ(propertiesAndDraws(), aloneCalls);
    for (int i = 0; i < count; ++i)
    {
        const RecordedDraw& a = alone[size_t(i)];
        const RecordedDraw& b = run[size_t(i)];
        EXPECT_EQ(a.indexBuffer, b.indexBuffer) << i;
        ASSERT_EQ(a.streams.size(), b.streams.size()) << i;
        for (size_t s = 0; s < a.streams.size(); ++s)
            EXPECT_EQ(a.streams[s].buffer, b.streams[s].buffer) << i;
        EXPECT_EQ(a.declaration, b.declaration) << i;
        EXPECT_EQ(a.indices, b.indices) << i;
        EXPECT_FLOAT_EQ(float(i), b.world.Get(0, 3)) << i;
    }
}

TEST_F(MeshRendererTest, ADeletedMeshDrawsNothingAndAnswersZero)
{
    Mesh& mesh = TwoTriangles();
    GameObject& go = Object();
    MeshRenderer& renderer = Add<MeshRenderer>(go);
    renderer.SetSharedMesh(&mesh);
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 0);  // part of a static batch
    EXPECT_NE(renderer.GetStaticBatchIndex(), 0);
    EXPECT_NE(renderer.GetMeshIDSmall(), 0u);
    // Off the list before it is destroyed, or TearDown would destroy the mesh a second time.
    meshes.clear();
    // The deletion message clears the renderer's cached mesh and leaves its subset indices alone.
    // The static batch index therefore falls to zero because the mesh is gone, not because the
    // renderer left its batch.
    DestroySingleObject(&mesh);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), nullptr);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
    EXPECT_EQ(renderer.GetMeshIDSmall(), 0u);
    ChannelAssigns channels;
    device->ClearLog();
    renderer.Render(0, channels);
    EXPECT_TRUE(device->GetDraws().empty());
}

TEST_F(MeshRendererTest, NodeBoundsAreTheMeshBoxInTheWorld)
{
    Mesh& mesh = TwoTriangles();
    GameObject& go = Object();
    go.QueryComponentTransform()->SetPosition(Vector3f(10, 0, 0));
    MeshRenderer& renderer = Add<MeshRenderer>(go);
    Renderer::UpdateAllRenderersInternal();
    // Without a mesh: zero-sized bounds at its position.
    ASSERT_NE(renderer.GetSceneHandle(), -1);
    EXPECT_EQ(Ludra::GetScene().GetRendererAABB(renderer.GetSceneHandle()), AABB(Vector3f(10, 0, 0), Vector3f(0, 0, 0)));
    Add<MeshFilter>(go).SetSharedMesh(&mesh);
    // Setting the mesh only marks the bounds as changed, so the scene has to work them out before
    // it is asked.
    Ludra::GetScene().RecalculateDirtyBounds();
    // The box is a centre and half sizes: corners from -1 to 1 in x and y give (1, 1, 0) around
    // the object's position.
    EXPECT_EQ(Ludra::GetScene().GetRendererAABB(renderer.GetSceneHandle()), AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 0)));
    AABB local;
    // The local box leaves out the object's position, so the move to x = 10 must not show in it.
    ASSERT_TRUE(CalculateLocalAABB(go, local));
    EXPECT_EQ(local, mesh.GetLocalAABB());
    // A new vertex count makes new bounds, which reach the node through the
    // mesh's change message.
    const Vector3f wider[5] = {{-3, -1, 0}, {3, -1, 0}, {-3, 1, 0}, {3, 1, 0}, {0, 0, 0}};
    // Five vertices instead of four. The fifth lies at the origin and does not widen the box, so
    // the half sizes become 3 and 1 from the corners alone.
    mesh.SetVertices(wider, 5);
    Ludra::GetScene().RecalculateDirtyBounds();
    EXPECT_EQ(Ludra::GetScene().GetRendererAABB(renderer.GetSceneHandle()), AABB(Vector3f(10, 0, 0), Vector3f(3, 1, 0)));
}
}  // namespace
