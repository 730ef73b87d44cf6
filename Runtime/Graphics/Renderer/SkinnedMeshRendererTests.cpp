/*
 * Runs skinned mesh renderers against a recording graphics device and checks what they skin, draw,
 * log and store. The fixture builds a small two-bone quad and a renderer whose bones are separate
 * game objects, so a test moves a bone and can work out by hand where the corners must land. Tests
 * that look at geometry switch on draw keeping, make the renderer visible, call Render and read
 * back the positions in the buffer bound by the last draw. Others call PrepareSkin directly, or go
 * through cloth, serialization or the animation binding. Objects and meshes made by the helpers
 * are listed in the fixture and destroyed in TearDown, while anything a test makes by itself must
 * be listed or destroyed by that test.
 */
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Renderer/BlendshapePropertyBinding.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/CRC.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace rendertest;

namespace
{
// The helpers build on one another: Renderer calls Object three times, once for its own game
// object and once for each bone, and takes a mesh that normally comes from SkinnedQuad. The
// vectors are what TearDown walks, so an object left out of them outlives its test.
class SkinnedMeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caps are a global, so the copy taken before the recording device goes in is put back
        // as the last step of TearDown.
        m_Caps = gGraphicsCaps;
        CreateJobSystem(2);
        device = InstallRecordingGfxDevice();
        // The fixture has a method that is also called Renderer. Lookup of a name before :: skips
        // functions, so this still means the class.
        Renderer::UpdateAllRenderersInternal();
        // Tests search the log for messages, so lines left by an earlier test or by the setup must
        // not count.
        testlog::Clear();
    }
    void TearDown() override
    {
        // Game objects go first, and their renderers with them, so that no renderer is left
        // holding a mesh when the meshes are destroyed.
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        for (Mesh* m : meshes)
            DestroySingleObject(m);
        // Run once more after the destruction and while the device still exists, so the next test
        // starts without pending renderer updates from this one.
        Renderer::UpdateAllRenderersInternal();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        DestroyJobSystem();
        gGraphicsCaps = m_Caps;
    }
    // Makes an active game object without a parent, so the position given is both its local and
    // its world position. The transform is attached before Activate, and listing the object hands
    // its destruction to TearDown.
    GameObject& Object(const Vector3f& position = Vector3f::zero)
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(position);
        go->Activate();
        objects.push_back(go);
        return *go;
    }
    // A quad of two triangles: the lower corners weighted to bone 0, the
    // upper ones to bone 1, identity bind poses; `channels` blend shapes
    // named "s0", "Smile", "s2", ... that move the first corner along y.
    Mesh& SkinnedQuad(int channels = 0)
    {
        Mesh* mesh = MakeObject<Mesh>();
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        // With its full weight on a single bone, a corner moves by exactly that bone's offset: a
        // bone 1 at (0, 3, 0) takes (-1, 1, 0) to (-1, 4, 0). This is why the tests can compare
        // positions for equality.
        BoneInfluence weights[4];
        for (int i = 0; i < 4; ++i)
        {
            weights[i].weight[0] = 1.0f;
            weights[i].boneIndex[0] = i < 2 ? 0 : 1;
        }
        mesh->SetBoneWeights(weights, 4);
        // Identity bind poses mean that a bone's world matrix alone decides where its corners go.
        const Matrix4x4f bind[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        mesh->SetBindPoses(bind, 2);
        if (channels > 0)
        {
            BlendShapeData data;
            for (int c = 0; c < channels; ++c)
            {
                BlendShapeVertex d;
                d.vertex = Vector3f(0, 1, 0);
                d.index = 0;
                data.vertices.push_back(d);
                // One vertex is pushed per shape, so shape c starts at entry c of the vertex list
                // and is one entry long.
                data.shapes.push_back(BlendShape{uint32_t(c), 1, false, false});
                // A weight of 100 applies the whole delta, so a weight of 50 moves the first
                // corner up by 0.5.
                data.fullWeights.push_back(100.0f);
                BlendShapeChannel channel;
                const std::string name = c == 1 ? std::string("Smile") : "s" + std::to_string(c);
                channel.name.assign(name.c_str(), kMemString);
                // The hash has to be built from the bare channel name in the same way as the
                // animation binding builds its attribute, because the clip test finds "Smile" by
                // comparing the two.
                channel.nameHash = CRCDone(CRCFeed(CRCBegin(), name.data(), name.size()));
                channel.frameIndex = c;
                channel.frameCount = 1;
                data.channels.push_back(channel);
            }
            mesh->SetBlendShapeData(data);
        }
        // Comes after the vertices, weights, poses and shapes are in place, so the mesh wakes up
        // with its complete data.
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        meshes.push_back(mesh);
        return *mesh;
    }
    // A renderer on its own game object over the quad, with two bone
    // objects (the second at `upper`).
    SkinnedMeshRenderer& Renderer(Mesh& mesh, const Vector3f& upper = Vector3f::zero)
    {
        GameObject& go = Object();
        SkinnedMeshRenderer* renderer = MakeObject<SkinnedMeshRenderer>();
        go.AddComponentInternal(renderer);
        renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        dynamic_array<PPtr<Transform>> bones;
        bones.push_back(PPtr<Transform>(Object().QueryComponentTransform()));
        bones.push_back(PPtr<Transform>(Object(upper).QueryComponentTransform()));
        renderer->SetBones(bones);
        renderer->SetMesh(&mesh);
        return *renderer;
    }
    // The positions in the buffer the last draw bound as stream 0.
    std::vector<Vector3f> DrawnPositions() const
    {
        std::vector<Vector3f> out;
        if (device->GetDraws().empty() || device->GetDraws().back().streams.empty())
            return out;
        const VertexStreamSource& stream = device->GetDraws().back().streams[0];
        const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(stream.buffer);
        // Positions are taken from the first 12 bytes of each vertex, three floats. The stride
        // check keeps a stride of zero from looping forever, and the end check leaves out a last
        // vertex that is cut short.
        for (size_t at = 0; stream.stride > 0 && at + 12 <= bytes.size(); at += stream.stride)
        {
            Vector3f v;
            std::memcpy(&v, bytes.data() + at, 12);
            out.push_back(v);
        }
        return out;
    }
    // Binds the position channel alone, the one channel that DrawnPositions reads.
    static ChannelAssigns Positions()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        return channels;
    }
    RecordingGfxDevice* device = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Mesh*> meshes;
    // Holds the value from before SetUp for the length of one test.
    GraphicsCaps m_Caps;
};
}  // namespace

TEST_F(SkinnedMeshRendererTest, VisibleRenderersAreSkinnedIntoTheirOwnBufferAndDrawnFromIt)
{
    device->SetDrawKeeping(true);
    Mesh& mesh = SkinnedQuad();
    SkinnedMeshRenderer& moved = Renderer(mesh, Vector3f(0, 3, 0));
    // Shares the mesh but never becomes visible, so a count of 1 shows that the list follows
    // visibility and not mere existence.
    SkinnedMeshRenderer& hidden = Renderer(mesh, Vector3f(5, 0, 0));
    moved.BecameVisible();
    EXPECT_TRUE(moved.IsInActiveList());
    EXPECT_FALSE(hidden.IsInActiveList());
    EXPECT_EQ(SkinnedMeshRenderer::GetActiveSkinnedMeshCount(), 1u);
    // Drops what was recorded up to here, so that the draw read below can come only from the
    // Render call that follows.
    device->ClearLog();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    moved.Render(0, Positions());
    const std::vector<Vector3f> drawn = DrawnPositions();
    ASSERT_EQ(drawn.size(), 4u);
    // The upper corners follow bone 1, the lower stay with bone 0.
    EXPECT_EQ(drawn[0], Vector3f(-1, -1, 0));
    // The weights name bone 0 here, so the offset of bone 1 must not leak into this corner.
    EXPECT_EQ(drawn[1], Vector3f(1, -1, 0));
    EXPECT_EQ(drawn[2], Vector3f(-1, 4, 0));
    EXPECT_EQ(drawn[3], Vector3f(1, 4, 0));
    // The mesh is shared by both renderers, so skinned vertices must land in a buffer other than
    // the mesh's own.
    EXPECT_NE(device->GetDraws().back().streams[0].buffer, mesh.GetVertexStreamBuffer(0));
    // Invisible again: it leaves the list and the next batch skins nothing.
    moved.BecameInvisible();
    EXPECT_EQ(SkinnedMeshRenderer::GetActiveSkinnedMeshCount(), 0u);
}

TEST_F(SkinnedMeshRendererTest, ARendererThatBecomesVisibleIsSkinnedAtItsFirstDraw)
{
    device->SetDrawKeeping(true);
    Mesh& mesh = SkinnedQuad();
    SkinnedMeshRenderer& renderer = Renderer(mesh, Vector3f(0, 0, 2));
    renderer.BecameVisible();
    // UpdateAllSkinnedMeshes is left out on purpose: the draw itself has to bring the skinning
    // about. Corner 3 starts at (1, 1, 0) and bone 1 adds 2 along z.
    renderer.Render(0, Positions());
    const std::vector<Vector3f> drawn = DrawnPositions();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[3], Vector3f(1, 1, 2));
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowToTheChannelsAndCountUpToTheLastActiveOne)
{
    Mesh& mesh = SkinnedQuad(4);
    SkinnedMeshRenderer& renderer = Renderer(mesh);
    // Setting index 2 first must make room for the weights below it too, and those read as 0.
    renderer.SetBlendShapeWeight(2, 1.0f);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(renderer.GetBlendShapeWeight(i), i == 2 ? 1.0f : 0.0f) << i;
    // Reading past the end gives 0, whereas the write to index 4 just below is refused with a
    // logged error, since four channels allow indices 0 to 3.
    EXPECT_EQ(renderer.GetBlendShapeWeight(9), 0.0f);
    renderer.SetBlendShapeWeight(4, 1.0f);
    EXPECT_TRUE(testlog::Contains("Array index (4) is out of bounds (size=4)"));
    struct Case
    {
        float weights[3];
        int32_t active;
    };
    // The count is the index of the last active weight plus one, not the number of active weights:
    // (0, 0, 0.25) gives 3 although two of the three are zero. Tiny weights do not count as
    // active, and 0.0001 itself still falls on the inactive side, so the second case gives 0.
    for (const Case& c : {Case{{0.5f, 0.0f, 0.00005f}, 1}, Case{{0.0f, 0.00005f, 0.0001f}, 0},
                          Case{{0.0f, 0.0f, 0.25f}, 3}})
    {
        for (uint32_t i = 0; i < 3; ++i)
            renderer.SetBlendShapeWeight(i, c.weights[i]);
        // Each case writes all four weights, so nothing carries over from the case before it.
        renderer.SetBlendShapeWeight(3, 0.0f);
        EXPECT_EQ(renderer.GetActiveBlendShapeCount(), c.active) << c.weights[0] << c.weights[2];
    }
}

TEST_F(SkinnedMeshRendererTest, ActiveBlendShapesDeformBeforeTheBones)
{
    device->SetDrawKeeping(true);
    Mesh& mesh = SkinnedQuad(3);
    SkinnedMeshRenderer& renderer = Renderer(mesh, Vector3f(0, 3, 0));
    // Weights (50, 0, 0.00005): one shape is applied, half of its delta.
    renderer.SetBlendShapeWeight(0, 50.0f);
    // Below the activity threshold, so the third shape must add nothing even though its delta
    // moves the same corner as the first.
    renderer.SetBlendShapeWeight(2, 0.00005f);
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    renderer.Render(0, Positions());
    const std::vector<Vector3f> drawn = DrawnPositions();
    ASSERT_EQ(drawn.size(), 4u);
    // The corner starts at y -1, half of the delta adds 0.5, and bone 0 leaves it at -0.5.
    EXPECT_EQ(drawn[0], Vector3f(-1, -0.5f, 0));
    // No shape touches this corner, so only bone 1 moves it, from y 1 to 4.
    EXPECT_EQ(drawn[2], Vector3f(-1, 4, 0));
}

TEST_F(SkinnedMeshRendererTest, InfluencesNamingMissingBonesMakeNoItem)
{
    Mesh& mesh = SkinnedQuad();
    const Matrix4x4f one = Matrix4x4f::identity;
    // Cuts the bind poses down to one while the upper corners still name bone 1, so index 1 has no
    // pose behind it.
    mesh.SetBindPoses(&one, 1);
    SkinnedMeshRenderer& renderer = Renderer(mesh);
    // The refusal is a null result together with a log line, so a caller has to test the pointer
    // before using it.
    EXPECT_EQ(renderer.PrepareSkin(0), nullptr);
    EXPECT_TRUE(testlog::Contains("Bone influences do not match bones."));
}

TEST_F(SkinnedMeshRendererTest, WithoutBoneTransformsTheMeshNeedsABoneNamePerBindPoseAndAnAnimator)
{
    struct Case
    {
        std::vector<uint32_t> names;
        bool logged;
    };
    // The quad has two bind poses: no names or one name is a mismatch and is logged, while two
    // names match in number and are not. The hashes themselves play no part in the outcome, as
    // there is no animator to look them up in.
    for (const Case& c : {Case{{}, true}, Case{{7}, true}, Case{{7, 8}, false}})
    {
        Mesh& mesh = SkinnedQuad();
        mesh.SetBoneNameHashes(c.names.data(), uint32_t(c.names.size()));
        SkinnedMeshRenderer& renderer = Renderer(mesh);
        renderer.SetBones(dynamic_array<PPtr<Transform>>());
        // Clears what building the renderer and emptying its bones may have logged, so only
        // PrepareSkin is judged.
        testlog::Clear();
        // No animator above it either way: the quad is drawn as it stands.
        SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kLeaveDeviceBuffer);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->boneCount, 0) << c.names.size();
        EXPECT_TRUE(renderer.GetAnimatorBinding().empty());
        EXPECT_EQ(testlog::Contains("Bones do not match bindpose."), c.logged) << c.names.size();
        // The info belongs to whoever called PrepareSkin, so the test has to release it.
        SkinMeshInfo::Deallocate(info);
    }
}

// Every skin preparation tries the binding again, and each attempt on a mesh
// whose bones do not match its bind poses logs the mismatch.
TEST_F(SkinnedMeshRendererTest, EachSkinPreparationOfAMismatchedMeshLogsTheMismatch)
{
    // Counts matching lines over the whole log. The log is not cleared between the two rounds
    // below, so the second total includes the first.
    auto told = [] {
        int count = 0;
        for (const std::string& line : testlog::Lines())
            count += line.find("Bones do not match bindpose.") != std::string::npos;
        return count;
    };
    Mesh& first = SkinnedQuad();
    SkinnedMeshRenderer& renderer = Renderer(first);
    // With no bone transforms the renderer falls back on bone names, and the quad has none for its
    // two bind poses.
    renderer.SetBones(dynamic_array<PPtr<Transform>>());
    testlog::Clear();
    for (int frame = 0; frame < 3; ++frame)
        SkinMeshInfo::Deallocate(renderer.PrepareSkin(SkinnedMeshRenderer::kLeaveDeviceBuffer));
    EXPECT_EQ(told(), 3);
    Mesh& second = SkinnedQuad();
    // Swapping the mesh neither silences the message nor adds one of its own: three further
    // preparations take the total from 3 to exactly 6.
    renderer.SetMesh(&second);
    for (int frame = 0; frame < 3; ++frame)
        SkinMeshInfo::Deallocate(renderer.PrepareSkin(SkinnedMeshRenderer::kLeaveDeviceBuffer));
    EXPECT_EQ(told(), 6);
}

TEST_F(SkinnedMeshRendererTest, TheListHoldsVisibleEnabledRenderersOnActiveObjects)
{
    Mesh& mesh = SkinnedQuad();
    SkinnedMeshRenderer& renderer = Renderer(mesh);
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInActiveList());
    // After SetEnabled the test runs UpdateRenderer before it looks at the list. After Deactivate
    // it looks straight away, so leaving the list must not wait for an update there.
    renderer.SetEnabled(false);
    renderer.UpdateRenderer();
    EXPECT_FALSE(renderer.IsInActiveList());
    renderer.SetEnabled(true);
    renderer.UpdateRenderer();
    EXPECT_TRUE(renderer.IsInActiveList());
    renderer.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_FALSE(renderer.IsInActiveList());
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesWhenUpdatedOffscreen)
{
    Mesh& mesh = SkinnedQuad();
    SkinnedMeshRenderer& renderer = Renderer(mesh, Vector3f(0, 3, 0));
    // The order matters: the pass with false computes the box that is kept, and the pass with true
    // leaves the renderer following its bones for the steps below.
    for (bool offscreen : {false, true})
    {
        renderer.SetUpdateWhenOffscreen(offscreen);
        renderer.UpdateTransformInfo();
        const AABB world = renderer.GetTransformInfo().worldAABB;
        // The quad reaches from y -1 (bone 0) to 4 (bone 1 moved up by 3).
        EXPECT_NEAR(world.GetMin().y, -1.0f, 1e-5f) << offscreen;
        EXPECT_NEAR(world.GetMax().y, 4.0f, 1e-5f) << offscreen;
    }
    // Without updating offscreen the box is kept once computed; with it,
    // it follows the bone.
    Transform& upper = const_cast<Transform&>(*static_cast<const Transform*>(renderer.GetBones()[1]));
    upper.SetPosition(Vector3f(0, 10, 0));
    renderer.UpdateTransformInfo();
    // The upper corners lie at y 1 in the mesh, so a bone at 10 puts the top at 11.
    EXPECT_NEAR(renderer.GetTransformInfo().worldAABB.GetMax().y, 11.0f, 1e-5f);
    renderer.SetUpdateWhenOffscreen(false);
    renderer.UpdateTransformInfo();
    // Back without offscreen updates, the box from the first pass is used again: 1 + 3 = 4, not
    // the 11 that was just computed.
    EXPECT_NEAR(renderer.GetTransformInfo().worldAABB.GetMax().y, 4.0f, 1e-5f);
}

// The cloth reports its world box; the renderer keeps it in its root's
// local space and shows it again in the world, also under a scaled root.
TEST_F(SkinnedMeshRendererTest, AClothsWorldBoundsComeBackUnderAScaledRoot)
{
    Mesh& mesh = SkinnedQuad();
    SkinnedMeshRenderer& renderer = Renderer(mesh);
    Transform& root = *renderer.QueryComponent<Transform>();
    // With the root at x 5 and a scale of 2, the cloth box with centre (6, 1, 0) and extent (2, 3,
    // 1) is (0.5, 0.5, 0) and (1, 1.5, 0.5) in local space. Going back to the world gives 5 + 2 *
    // 0.5 = 6 for x, so dropping either the offset or the scale on one of the two ways would show.
    root.SetPosition(Vector3f(5, 0, 0));
    root.SetLocalScale(Vector3f(2, 2, 2));
    // Only its address is used: without a physics module nothing reads it.
    alignas(16) unsigned char clothBytes[16] = {};
    renderer.SetCloth(reinterpret_cast<Ludra::Cloth*>(clothBytes));
    const AABB cloth(Vector3f(6, 1, 0), Vector3f(2, 3, 1));
    renderer.SetClothWorldBounds(cloth);
    dynamic_array<SkinnedMeshRenderer*> renderers;
    renderers.push_back(&renderer);
    // Passes the renderer in an explicit list, so it need not be visible or in the active list.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, renderers);
    SkinnedMeshRenderer::UploadCloths(renderers);
    renderer.UpdateTransformInfo();
    const AABB world = renderer.GetTransformInfo().worldAABB;
    // Detached before the checks, because the bytes live on this function's stack while the
    // renderer lives on until TearDown.
    renderer.SetCloth(nullptr);
    EXPECT_NEAR(world.GetCenter().x, 6.0f, 1e-4f);
    EXPECT_NEAR(world.GetCenter().y, 1.0f, 1e-4f);
    EXPECT_NEAR(world.GetExtent().x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.GetExtent().y, 3.0f, 1e-4f);
}

// A cloth over a mesh without bone weights gets the vertices scaled by its
// root's world scale (the skinning matrices carry it for a skinned one).
TEST_F(SkinnedMeshRendererTest, AClothOverAnUnskinnedMeshTakesItsRootsScale)
{
    // Built by hand because SkinnedQuad always sets bone weights. It is listed in meshes so that
    // TearDown destroys it.
    Mesh& mesh = *MakeObject<Mesh>();
    meshes.push_back(&mesh);
    const Vector3f corners[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh.SetVertices(corners, 3);
    const uint16_t indices[3] = {0, 1, 2};
    mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles);
    mesh.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    SkinnedMeshRenderer& renderer = Renderer(mesh);
    // Three different factors on three unit vectors, so that a swapped or missing axis shows up in
    // the result.
    renderer.QueryComponent<Transform>()->SetLocalScale(Vector3f(2, 3, 4));
    alignas(16) unsigned char clothBytes[16] = {};
    renderer.SetCloth(reinterpret_cast<Ludra::Cloth*>(clothBytes));
    dynamic_array<SkinnedMeshRenderer*> renderers;
    renderers.push_back(&renderer);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, renderers);
    // A reference and not a copy: it is read after the cloth is detached, so detaching must leave
    // these bytes alone.
    const dynamic_array<uint8_t>& bytes = renderer.GetClothVertices();
    renderer.SetCloth(nullptr);
    // Three vertices of 12 bytes each, so the buffer holds positions and nothing else. The check
    // has to come before the memcpy, which reads all 36 bytes.
    ASSERT_EQ(bytes.size(), 3u * 12u);
    Vector3f v[3];
    std::memcpy(v, bytes.data(), sizeof(v));
    EXPECT_EQ(v[0], Vector3f(2, 0, 0));
    EXPECT_EQ(v[1], Vector3f(0, 3, 0));
    EXPECT_EQ(v[2], Vector3f(0, 0, 4));
}

TEST_F(SkinnedMeshRendererTest, TheStoredFormListsItsFieldsAfterTheRenderersAndReadsBack)
{
    Mesh& mesh = SkinnedQuad(3);
    SkinnedMeshRenderer& source = Renderer(mesh, Vector3f(0, 2, 0));
    TypeTree tree;
    // The global qualifier is needed, since inside the fixture a plain Object names its helper
    // method.
    GenerateTypeTree(static_cast<::Object&>(source), tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        names.push_back(child.Name());
    const std::vector<std::string> tail = {"m_Quality",          "m_UpdateWhenOffscreen", "m_Mesh", "m_Bones",
                                           "m_BlendShapeWeights", "m_RootBone",           "m_AABB", "m_DirtyAABB"};
    // Stops the test before the iterator arithmetic below could reach in front of the first name.
    ASSERT_GE(names.size(), tail.size());
    // Compares just the end of the list, so fields added to the base class do not disturb this
    // test, while a new, renamed or reordered field of this class does.
    EXPECT_EQ(std::vector<std::string>(names.end() - long(tail.size()), names.end()), tail);

    source.SetQuality(2);
    source.SetUpdateWhenOffscreen(true);
    source.SetBlendShapeWeight(2, 75.0f);
    source.SetRootBone(source.GetBones()[1]);
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    // Has no game object and is not in the fixture's lists, hence the explicit destruction at the
    // end.
    SkinnedMeshRenderer* back = MakeObject<SkinnedMeshRenderer>();
    transfertest::ReadVirtual(*back, bytes);
    EXPECT_EQ(back->GetQuality(), 2);
    EXPECT_TRUE(back->GetUpdateWhenOffscreen());
    EXPECT_EQ(back->GetSharedMesh(), source.GetSharedMesh());
    ASSERT_EQ(back->GetBones().size(), 2u);
    EXPECT_EQ(back->GetBones()[1], source.GetBones()[1]);
    // Writing the copy again and comparing bytes covers the fields without a check of their own,
    // such as the blend shape weights, the root bone and the stored box.
    EXPECT_EQ(transfertest::WriteVirtual(*back), bytes);
    DestroySingleObject(back);
}

TEST_F(SkinnedMeshRendererTest, ClipsReachBlendShapeWeightsByChannelName)
{
    RecordingAnimation animation;
    // The interface must be in place before InitializeClass, which registers the binding with it.
    // It points at a local, so it is taken out again at the end of the test.
    SetIAnimation(&animation);
    SkinnedMeshRenderer::InitializeClass();
    ASSERT_EQ(animation.routes.size(), 1u);
    EXPECT_EQ(animation.routes[0].classID, SkinnedMeshRenderer::kClassID);
    EXPECT_EQ(animation.routes[0].customType, 20);
    // Refers to the binding object itself, not to an entry of the routes vector, so it survives
    // growth of that vector but must not be used once CleanupClass has run.
    const IAnimationBinding& binding = *animation.routes[0].binding;

    LudraEngine::Animation::GenericBinding generic;
    EXPECT_TRUE(binding.GenerateBinding("blendShape.Smile", false, generic));
    // The hash covers the channel name alone, without the "blendShape." prefix.
    EXPECT_EQ(generic.attribute, CRCDone(CRCFeed(CRCBegin(), "Smile", 5)));
    LudraEngine::Animation::GenericBinding unused;
    // The prefix alone, the prefix without its dot and the name of the stored field are all
    // refused.
    for (const char* attribute : {"blendShape", "blendShapeSmile", "m_BlendShapeWeights"})
        EXPECT_FALSE(binding.GenerateBinding(attribute, false, unused)) << attribute;
    EXPECT_FALSE(binding.GenerateBinding("blendShape.Smile", true, unused));

    // Bound on a mesh with the channel: its index; on one without, or no
    // mesh, nothing.
    SkinnedMeshRenderer& renderer = Renderer(SkinnedQuad(3));
    LudraEngine::Animation::BoundCurve curve;
    // SetFloatValue and GetFloatValue receive nothing but the curve, so the target has to be in it
    // beforehand.
    curve.targetObject = &renderer;
    EXPECT_EQ(binding.BindValue(renderer, generic, curve), 100002);
    // "Smile" is the second channel of the quad, hence index 1.
    EXPECT_EQ(curve.boundIndex, 1);
    // One channel means that only "s0" exists, so the hash of "Smile" finds no match.
    SkinnedMeshRenderer& plain = Renderer(SkinnedQuad(1));
    LudraEngine::Animation::BoundCurve none;
    EXPECT_EQ(binding.BindValue(plain, generic, none), -1);
    plain.SetMesh(PPtr<Mesh>());
    EXPECT_EQ(binding.BindValue(plain, generic, none), -1);

    // The value goes through the renderer, growing its weights.
    binding.SetFloatValue(curve, 30.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 30.0f);
    EXPECT_EQ(binding.GetFloatValue(curve), 30.0f);

    EXPECT_EQ(binding.CurveAttributeToSerializedPath(renderer, generic), "m_BlendShapeWeights.Array.data[1]");
    // Translates back through the mesh: index 1 leads to the channel's name, and the prefix is put
    // in front of it.
    EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"),
              "blendShape.Smile");
    // With three channels the last valid index is 2, so 3 is out of range. A negative index, a
    // missing one and another array are turned down in the same way, with an empty string.
    for (const char* path : {"m_BlendShapeWeights.Array.data[3]", "m_BlendShapeWeights.Array.data[-1]",
                             "m_BlendShapeWeights.Array.data[]", "m_Materials.Array.data[0]"})
        EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(renderer, path), "") << path;

    SkinnedMeshRenderer::CleanupClass();
    // Cleanup registers again with a null binding, which is recorded as a second route.
    ASSERT_EQ(animation.routes.size(), 2u);
    EXPECT_EQ(animation.routes[1].binding, nullptr);
    SetIAnimation(nullptr);
}
