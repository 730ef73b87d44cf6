// The module's published interface as skinned meshes use it: bones mapped
// onto an animator's flattened skeleton, and skin matrices from its pose.
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CobrelAnimation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// An animator without transforms on a three-node chain (node1 one to the
// right of the root, node2 two above node1), named "rig".
class FlattenedAnimatorTest : public ::testing::Test
{
protected:
    // The assets are filled before their AwakeFromLoad, and the animator gets its avatar, its
    // controller and m_HasTransformHierarchy before it joins the game object. Activate comes last,
    // so the animator never wakes half configured.
    void SetUp() override
    {
        // Messages go to the test log from here on, and the log starts empty, so a test may check
        // that nothing was reported.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        m_Avatar = static_cast<Avatar*>(Object::Produce(ClassID_Avatar, 0, kMemBaseObject, kCreateAndRegister));
        m_Avatar->SetName("rig");
        cobrel::animation::AvatarConstant* avatar = animassettest::MakeAvatar(m_Avatar->GetBlobAllocator(), 3);
        for (uint32_t i = 0; i < 3; ++i)
            avatar->m_AvatarSkeletonPose->m_X[i] = math::xform();
        // These translations are relative to the parent node. Along the chain they add up: node1
        // stands at (1, 0, 0) and node2 at (1, 2, 0) in the skeleton's global pose. The expected
        // points in the tests below come from these two positions.
        avatar->m_AvatarSkeletonPose->m_X[1].t = math::float4(1.0f, 0.0f, 0.0f, 0.0f);
        avatar->m_AvatarSkeletonPose->m_X[2].t = math::float4(0.0f, 2.0f, 0.0f, 0.0f);
        m_Avatar->SetAvatar(avatar, 0);
        m_Avatar->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Controller = static_cast<AnimatorController*>(
            Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
        m_Controller->SetController(animassettest::MakeController(m_Controller->GetBlobAllocator()), 0);
        m_Controller->GetAnimationClipList() = {PPtr<AnimationClip>(), PPtr<AnimationClip>()};
        m_Controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_GameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        auto* transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        transform->Reset();
        Ludra::GameObject::AddComponentInternal(*m_GameObject, *transform);
        m_Animator = static_cast<Animator*>(Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
        m_Animator->m_Avatar = PPtr<Avatar>(m_Avatar);
        m_Animator->m_Controller = PPtr<RuntimeAnimatorController>(m_Controller);
        m_Animator->m_HasTransformHierarchy = false;
        Ludra::GameObject::AddComponentInternal(*m_GameObject, *m_Animator);
        m_GameObject->Activate();
    }
    void TearDown() override
    {
        // The game object goes first because its animator still refers to the controller and the
        // avatar. The log handler is taken back last, so messages from the destruction still reach
        // the test log.
        DestroyObjectHighLevel(m_GameObject, true);
        DestroySingleObject(m_Controller);
        DestroySingleObject(m_Avatar);
        SetLogEntryHandler(nullptr);
    }
    Avatar* m_Avatar = nullptr;
    AnimatorController* m_Controller = nullptr;
    Ludra::GameObject* m_GameObject = nullptr;
    Animator* m_Animator = nullptr;
};
}  // namespace

// Covers the mapping from name hashes to skeleton nodes, its failure, and the two kinds of object
// for which there is nothing to map or to wait for. In this rig the hash 1001 stands for node 1
// and 1002 for node 2.
TEST_F(FlattenedAnimatorTest, BonesMapOntoTheSkeletonUntilTheFirstItLacks)
{
    CobrelAnimation animation;
    // The 7 is no valid answer for this three-node rig, so an entry that was not written can be
    // told from one that was.
    uint16_t indices[3] = {7, 7, 7};
    // The hashes are asked for out of skeleton order, so the result {2, 1} shows that the output
    // follows the input order.
    const uint32_t found[] = {1002, 1001};
    EXPECT_TRUE(animation.PathHashesToIndices(*m_Animator, found, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 1);
    EXPECT_TRUE(testlog::Lines().empty());

    // The unknown hash sits in the middle on purpose of the check: 1001 gives 1, 77 gives 65535
    // and ends the mapping, and the entry for 1002 keeps its 7 although the skeleton has that
    // node. After a false result, the entries past the first miss therefore hold no answer.
    const uint32_t missing[] = {1001, 77, 1002};
    indices[2] = 7;
    EXPECT_FALSE(animation.PathHashesToIndices(*m_Animator, missing, 3, indices));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 65535);
    EXPECT_EQ(indices[2], 7);
    ASSERT_EQ(testlog::Lines().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and lets the log add text behind the message.
    EXPECT_EQ(testlog::Lines()[0].rfind("The input bones do not match the skeleton of the Avatar(rig).\nPlease check if "
                                        "the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                                        "attached SkinnedMeshRenderer.",
                                        0),
              0u);

    // Real transforms are bones themselves: nothing is mapped.
    m_Animator->m_HasTransformHierarchy = true;
    // The same two hashes succeeded above; only the flag changed.
    EXPECT_FALSE(animation.PathHashesToIndices(*m_Animator, found, 2, indices));
    EXPECT_EQ(animation.GetReadWriteGlobalSpaceSkeletonPoseFence(*m_Animator),
              &m_Animator->GetReadWriteGlobalSpaceSkeletonPoseFence());
    // An object that is not an animator yields no fence, so a caller has to be ready for null.
    EXPECT_EQ(animation.GetReadWriteGlobalSpaceSkeletonPoseFence(*m_Avatar), nullptr);
}

// Calls the skin-matrix function directly, without a renderer or jobs, and moves points through
// the results instead of comparing matrix elements.
TEST_F(FlattenedAnimatorTest, SkinMatricesAreTheRootsInverseTimesEachBoneTimesItsBindPose)
{
    // Prepare comes first, as the matrices are read from the animator's pose.
    ASSERT_TRUE(m_Animator->Prepare());
    const uint16_t bones[2] = {1, 2};
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetTRS(Vector3f(0.0f, 0.0f, 3.0f), Quaternionf::identity(), Vector3f(1.0f, 1.0f, 1.0f));
    Matrix4x4f out[2];
    CalculateSkinMatricesTask task;
    task.animator = m_Animator;
    task.boneIndices = bones;
    // This is a node of the skeleton, not a position in bones. Taken as a position it would mean
    // node 2, and bone 0 would then carry the origin to (0, -2, 0) instead of leaving it in place,
    // as the first case expects.
    task.rootBoneIndex = 1;
    task.boneCount = 2;
    task.bindPoses = bindPoses;
    task.outPose = out;
    // No write step yet: the default pose, placed where the animator stands.
    DoCalculateAnimatorSkinMatrices(task);
    // Bone 0 is the root node itself, so its own inverse cancels it and points stay where they
    // are. For bone 1 the bind pose moves the origin to (0, 0, 3), node 2 carries it to (1, 2, 3),
    // and the inverse of node 1 takes the 1 along x away, which leaves (0, 2, 3).
    const struct
    {
        int bone;
        Vector3f point;
        Vector3f expected;
    } cases[] = {
        {0, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {0, Vector3f(1.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f)},
        {1, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 2.0f, 3.0f)},
    };
    for (const auto& c : cases)
    {
        const Vector3f p = out[c.bone].MultiplyPoint3(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.bone;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.bone;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.bone;
    }
    // Without bind poses the bones' global matrices.
    task.bindPoses = nullptr;
    DoCalculateAnimatorSkinMatrices(task);
    EXPECT_NEAR(out[1].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)).y, 2.0f, 1e-5f);
    // An x of 1 shows that the root's inverse is left out as well; with it the result would be 0.
    EXPECT_NEAR(out[1].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)).x, 1.0f, 1e-5f);
    EXPECT_TRUE(testlog::Lines().empty());

    // Anything but an animator has no pose.
    task.animator = m_Avatar;
    DoCalculateAnimatorSkinMatrices(task);
    EXPECT_TRUE(testlog::Contains("no animated pose. thread failure."));
    // Before this call out[0] held node 1's global matrix, which would move the point to (2, 2,
    // 3). An unmoved point proves that the identity was written over it.
    EXPECT_EQ(out[0].MultiplyPoint3(Vector3f(1.0f, 2.0f, 3.0f)), Vector3f(1.0f, 2.0f, 3.0f));
}

// Runs the whole path through a renderer: the mesh's bone hashes are mapped through the installed
// interface, the matrices are computed by a job, and the fence ties that job to the animator. The
// module is installed first because the renderer reaches both the mapping and the matrices through
// it.
TEST_F(FlattenedAnimatorTest, ASkinnedRendererWithoutBoneTransformsTakesItsMatricesFromTheAnimatorsPose)
{
    IAnimation* const before = GetIAnimation();
    InstallCobrelAnimation();
    ASSERT_TRUE(m_Animator->Prepare());
    // A quad whose lower corners follow bone 0 and upper ones bone 1, its
    // bones named as the rig's nodes 1 and 2; bone 1's bind pose moves 3
    // along z.
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    mesh->SetVertices(corners, 4);
    const uint16_t triangles[6] = {0, 1, 2, 1, 3, 2};
    mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    BoneInfluence weights[4];
    for (int i = 0; i < 4; ++i)
    {
        weights[i].weight[0] = 1.0f;
        weights[i].boneIndex[0] = i < 2 ? 0 : 1;
    }
    mesh->SetBoneWeights(weights, 4);
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetTRS(Vector3f(0.0f, 0.0f, 3.0f), Quaternionf::identity(), Vector3f(1.0f, 1.0f, 1.0f));
    mesh->SetBindPoses(bindPoses, 2);
    // These stand in the mesh's bone order, so mesh bone 0 maps to node 1 and mesh bone 1 to node
    // 2. That is the binding {1, 2} expected below.
    const uint32_t nodes[2] = {1001, 1002};
    mesh->SetBoneNameHashes(nodes, 2);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(ClassID_SkinnedMeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
    Ludra::GameObject::AddComponentInternal(*m_GameObject, *renderer);
    renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    renderer->SetMesh(PPtr<Mesh>(mesh));

    CreateJobSystem(3);
    // The second round starts after an Update, so it shows that the binding and the fence
    // hand-over work again on an animator that has stepped.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        SkinMeshInfo* info = renderer->PrepareSkin(SkinnedMeshRenderer::kLeaveDeviceBuffer);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(renderer->GetBoundAnimator(), m_Animator);
        EXPECT_EQ(std::vector<uint16_t>(renderer->GetAnimatorBinding().begin(), renderer->GetAnimatorBinding().end()),
                  (std::vector<uint16_t>{1, 2}));
        ASSERT_EQ(info->boneCount, 2);
        // The animator's next write waits for the matrices job.
        EXPECT_EQ(m_Animator->GetReadWriteGlobalSpaceSkeletonPoseFence().group, info->fence.group);
        EXPECT_NE(info->fence.group, nullptr);
        // The job writes cachedPose, so it has to be finished before the matrices are read and
        // before the info is deallocated.
        CompleteFenceInternal(info->fence);
        // Node 1 stands one to the right, node 2 two above it.
        EXPECT_EQ(info->cachedPose[0].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)), Vector3f(1.0f, 0.0f, 0.0f));
        // No inverse of node 1 is applied here, unlike in the test above with its root index of 1,
        // so the point keeps its x of 1.
        EXPECT_EQ(info->cachedPose[1].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)), Vector3f(1.0f, 2.0f, 3.0f));
        SkinMeshInfo::Deallocate(info);
        // A frame's first step takes the fence back.
        ASSERT_TRUE(m_Animator->Update(1.0f / 60.0f));
        EXPECT_EQ(m_Animator->GetReadWriteGlobalSpaceSkeletonPoseFence().group, nullptr);
    }

    // Cleared working data unbinds the renderer; a bone the skeleton lacks
    // leaves it unbound, and the mesh is drawn without bones.
    m_Animator->ClearObject();
    EXPECT_EQ(renderer->GetBoundAnimator(), nullptr);
    EXPECT_TRUE(renderer->GetAnimatorBinding().empty());
    // ClearObject dropped the working data, so the animator has to be prepared again before the
    // renderer can try to bind to it.
    ASSERT_TRUE(m_Animator->Prepare());
    const uint32_t missing[2] = {1001, 4242};
    mesh->SetBoneNameHashes(missing, 2);
    SkinMeshInfo* info = renderer->PrepareSkin(SkinnedMeshRenderer::kLeaveDeviceBuffer);
    ASSERT_NE(info, nullptr);
    // One unknown hash is enough: 1001 alone would map, yet no bones are used at all.
    EXPECT_EQ(info->boneCount, 0);
    EXPECT_EQ(renderer->GetBoundAnimator(), nullptr);
    EXPECT_TRUE(testlog::Contains("The input bones do not match the skeleton of the Avatar(rig)."));
    SkinMeshInfo::Deallocate(info);

    // The renderer goes before the mesh it uses, and the job system only after both.
    DestroyObjectHighLevel(renderer, true);
    DestroySingleObject(mesh);
    DestroyJobSystem();
    // Leaves the module as the test found it: one that was already installed stays installed.
    if (before == nullptr)
        RemoveCobrelAnimation();
}

// Starts with a removal, so the checks begin from the same state whether or not the module was
// running, and installs it again at the end if it was.
TEST(CobrelAnimationModuleTest, TheInterfaceAndTheSkinHookComeAndGoWithTheModule)
{
    IAnimation* const before = GetIAnimation();
    RemoveCobrelAnimation();
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetCalculateAnimatorSkinMatricesFunc(), nullptr);
    InstallCobrelAnimation();
    EXPECT_NE(dynamic_cast<CobrelAnimation*>(GetIAnimation()), nullptr);
    EXPECT_EQ(GetCalculateAnimatorSkinMatricesFunc(), &DoCalculateAnimatorSkinMatrices);
    RemoveCobrelAnimation();
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetCalculateAnimatorSkinMatricesFunc(), nullptr);
    if (before != nullptr)
        InstallCobrelAnimation();
}
