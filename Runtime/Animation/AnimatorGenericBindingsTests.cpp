/*
 * Checks how animation curves are tied to a live hierarchy and how evaluated values are written
 * back to it. A test first builds GameObjects through the fixture, then either fills the maker's
 * lists and calls Bind, or makes an avatar in the blob and creates an avatar binding. The binding
 * tests reuse the constant's own default value array as the evaluated input: they overwrite slots
 * in it, pass it to the writes and read the scene back. Bindings refer to scene objects by
 * pointer, so several tests destroy an object midway and check which entries become null and that
 * the remaining ones still read their own slots. The last test needs no binding and only searches
 * for the avatar root.
 */
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/AnimationUtility.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

using namespace LudraEngine::Animation;

namespace
{
// A component with two animatable floats that counts the notifications
// animation sends it.
class Gauge final : public Behaviour
{
public:
    // FloatOn puts this same id in its bindings by default, and AddGauge produces the component
    // with it, so curve and component agree on the class.
    static constexpr int32_t kClassID = 296;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<Gauge>("Gauge", false); }
    static const ObjectTransferRedirects<Gauge> kTransferRedirects;
    Gauge(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Super::AwakeFromLoad(mode);
        // Awakes in other modes, such as those that come with creating the component, are left
        // out, so a test can expect an exact count of 1.
        if (mode == 16)
            ++animationAwakes;
    }
    template <class T>
    void Transfer(T& transfer)
    {
        Super::Transfer(transfer);
        // The names given here are the ones the tests hash as curve attributes. Renaming "m_Level"
        // or "m_Other" on one side only would leave the curve unbound.
        transfer.Transfer(level, "m_Level");
        transfer.Transfer(other, "m_Other");
    }
    float level = 0.0f;
    float other = 0.0f;
    int animationAwakes = 0;
};
const ObjectTransferRedirects<Gauge> Gauge::kTransferRedirects;
// The flag exists for its initializer, which runs during static initialization and hands over the
// class callback before the first test produces a Gauge.
const bool gGaugeRegistered = [] {
    RegisterInitializeClassCallback(Gauge::kClassID, &Gauge::RegisterClass, nullptr, nullptr, nullptr);
    return true;
}();

// The path is relative to the root passed to Bind and excludes the root's name: "arm" is a direct
// child called arm.
GenericBinding FloatOn(const char* path, const char* attribute, uint16_t classID = Gauge::kClassID)
{
    return GenericBinding{HashName(path), HashName(attribute), 0, classID, 0, 0};
}

// Set bindings as the unification lays them out: floats, integers, then
// the transforms (animated before constant), each slot ranked in its kind.
struct SetMaker
{
    std::vector<TransformBinding> transforms;
    // The number of leading entries in transforms that are animated. The entries after them are
    // constant and take their values from constants, in order, so animated entries must come
    // first.
    uint32_t animated = 0;
    std::vector<float> constants;
    std::vector<GenericBinding> floats;

    // The returned bindings point into this maker's vectors and at its set, so the maker must stay
    // alive and its lists unchanged while they are used. Build allocates a new layout over the old
    // pointer, so an earlier layout has to be destroyed before building again.
    AnimationSetBindings& Build(cobrel::memory::Allocator& alloc)
    {
        const uint32_t count = uint32_t(floats.size() + transforms.size());
        // The layout has one value for each curve, whatever its width: a position or a scale
        // counts as one slot in its own kind's array.
        layout = cobrel::CreateValueArrayConstant(cobrel::kValueFloat, count, alloc);
        uint32_t v = 0;
        for (uint32_t f = 0; f < floats.size(); ++f)
            layout->m_ValueArray[v++] = {floats[f].attribute, 0, cobrel::kValueFloat, f};
        // One counter for each transform kind. For root position, root scale and arm position the
        // slots come out as position 0, scale 0 and position 1. The indexing relies on bind types
        // being 1 to 3, in the same order as the value types that start at kValuePosition.
        uint32_t rank[3] = {};
        for (const TransformBinding& t : transforms)
            layout->m_ValueArray[v++] = {t.path, 0, cobrel::kValuePosition + t.bindType - 1, rank[t.bindType - 1]++};
        set.m_ValuesConstant = layout;
        bindings.genericBindingsCount = uint32_t(floats.size());
        bindings.genericBindings = floats.data();
        bindings.transformBindingsNonConstantCount = animated;
        bindings.transformBindingsCount = uint32_t(transforms.size());
        bindings.transformBindings = transforms.data();
        bindings.constantCurveValueCount = uint32_t(constants.size());
        bindings.constantCurveValues = constants.data();
        bindings.animationSet = &set;
        return bindings;
    }
    // Allocated from the allocator given to Build and not freed by the maker; the fixture or the
    // test destroys it.
    cobrel::ValueArrayConstant* layout = nullptr;
    cobrel::animation::AnimationSet set;
    AnimationSetBindings bindings{};
};

class AnimatorBindingTest : public ::testing::Test
{
protected:
    // Bindings go before the scene objects they point at, and the layout goes after the constant
    // built from it. A test often creates just one of the two bindings, so the destroy functions
    // are also handed null pointers here.
    void TearDown() override
    {
        DestroyAnimatorGenericBindings(constant, heap);
        DestroyAvatarBindingConstant(avatarBinding, heap);
        cobrel::DestroyValueArrayConstant(maker.layout, heap);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it, true);
    }
    // Makes a GameObject with a Transform. Only parentless nodes are recorded for TearDown,
    // because destroying a root takes its children with it; recording a child too would destroy it
    // twice.
    Transform& Node(const char* name, Transform* parent)
    {
        auto* gameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->SetName(name);
        auto* transform =
            static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*gameObject, *transform);
        if (parent != nullptr)
            transform->SetParent(parent);
        else
            m_Made.push_back(gameObject);
        return *transform;
    }
    Gauge& AddGauge(Transform& transform)
    {
        auto* gauge = static_cast<Gauge*>(Object::Produce(Gauge::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*transform.GetGameObjectPtr(), *gauge);
        return *gauge;
    }
    // Binds a full hierarchy without a controller. It returns nothing because ASSERT_NE can only
    // be used in a void function; the result is left in constant.
    void Bind(Transform& root, bool optimise, const cobrel::animation::AvatarConstant* avatar = nullptr)
    {
        constant = CreateAnimatorGenericBindings(maker.Build(heap), root, avatar, nullptr, optimise, heap);
        ASSERT_NE(constant, nullptr);
    }
    // This is the live array inside the constant, not a copy. Right after Bind it holds the
    // defaults, and later whatever the test wrote, so defaults must be checked before any slot is
    // overwritten. It is valid only while constant exists.
    cobrel::ValueArray& Defaults() { return *constant->controllerBindingConstant->m_DynamicValuesDefault; }

    // Bindings and layouts come from heap and need their matching destroy call. Avatars and poses
    // are built in blob, where no test frees them one by one.
    cobrel::memory::CobrelAllocator heap{kMemAnimation};
    cobrel::memory::ChainedAllocator blob;
    SetMaker maker;
    AnimatorGenericBindingConstant* constant = nullptr;
    AvatarBindingConstant* avatarBinding = nullptr;
    // Destroyed from last to first. It holds hierarchy roots and objects outside any hierarchy,
    // such as a mesh.
    std::vector<Object*> m_Made;
};

// A plain vector lets one comparison cover all four lanes, including the w that positions and
// scales carry as padding.
std::vector<float> Lanes(const math::float4& v)
{
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

TEST_F(AnimatorBindingTest, ConstantTransformsTheSceneAlreadyHoldsAreDropped)
{
    struct Case
    {
        float constantScale;
        bool optimise;
        uint32_t kept;
        bool allMatched;
    };
    // The arm's scale in the scene is 1. A constant of 1 matches and is dropped, leaving the
    // position alone. 1.00002 is off by about 0.00002, above the 0.00001 tolerance, so both
    // bindings stay. With the optimisation off, even an exact match stays.
    const Case cases[] = {
        {1.0f, true, 1, true},
        {1.00002f, true, 2, false},
        {1.0f, false, 2, false},
    };
    for (const Case& c : cases)
    {
        // Starts from empty lists and a null layout. The previous layout was already destroyed at
        // the end of the round, so no pointer is lost by the assignment.
        maker = SetMaker();
        Transform& root = Node("root", nullptr);
        Transform& arm = Node("arm", &root);
        arm.SetLocalScale(Vector3f(1, 1, 1));
        maker.transforms = {{HashName("arm"), kBindTransformPosition}, {HashName("arm"), kBindTransformScale}};
        // Makes the position animated and the scale the one trailing constant, which is the only
        // place a binding can be dropped from.
        maker.animated = 1;
        maker.constants = {c.constantScale, 1.0f, 1.0f};
        Bind(root, c.optimise);
        EXPECT_EQ(constant->transformBindingsCount, c.kept) << c.constantScale;
        // Dropping a binding also removes its value slot. With no float curves, the value count
        // equals the number of transform bindings kept.
        EXPECT_EQ(constant->controllerBindingConstant->m_DynamicValuesConstant->m_Count, c.kept);
        EXPECT_EQ(constant->allConstantsMatched, c.allMatched);
        // The position alone gives 3. Keeping the scale adds 8, which makes 11, so a dropped scale
        // must not leave its bit in the mask.
        EXPECT_EQ(constant->transformChangedMask, c.kept == 2 ? 11 : 3);
        // The fixture has room for one constant and one layout, so both are released within the
        // round. Exchanging them for null keeps TearDown from destroying the last round's pair
        // again.
        DestroyAnimatorGenericBindings(std::exchange(constant, nullptr), heap);
        cobrel::DestroyValueArrayConstant(std::exchange(maker.layout, nullptr), heap);
    }
}

TEST_F(AnimatorBindingTest, DefaultsComeFromTheSceneAndUnmatchedCurvesStayUnbound)
{
    Transform& root = Node("root", nullptr);
    Transform& arm = Node("arm", &root);
    arm.SetLocalPosition(Vector3f(1, 2, 3));
    arm.SetLocalScale(Vector3f(4, 5, 6));
    AddGauge(arm).level = 0.75f;
    maker.transforms = {{HashName("arm"), kBindTransformPosition},
                        {HashName("arm"), kBindTransformRotation},
                        {HashName("arm"), kBindTransformScale}};
    // With all three counted as animated there is no constant tail, so nothing is dropped although
    // Bind is asked to optimise.
    maker.animated = 3;
    maker.floats = {FloatOn("arm", "m_Level"), FloatOn("nowhere", "m_Level")};
    Bind(root, true);

    EXPECT_EQ(constant->genericBindings[0].targetType, kBindFloat);
    // The curve without a target keeps its place in the list and its value slot, with a default of
    // 0, so the indices of other curves do not shift.
    EXPECT_EQ(constant->genericBindings[1].targetType, kUnbound);
    EXPECT_EQ(Defaults().m_FloatValues[0], 0.75f);
    EXPECT_EQ(Defaults().m_FloatValues[1], 0.0f);
    // Each kind has its own array, so all three are at index 0. The fourth lane is 0 for a
    // position and 1 for a scale, and the untouched rotation reads as identity.
    EXPECT_EQ(Lanes(Defaults().m_PositionValues[0]), (std::vector<float>{1, 2, 3, 0}));
    EXPECT_EQ(Lanes(Defaults().m_QuaternionValues[0]), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(Lanes(Defaults().m_ScaleValues[0]), (std::vector<float>{4, 5, 6, 1}));
}

TEST_F(AnimatorBindingTest, TheRootKeepsItsPlaceWhenAskedAndItsScaleAlwaysFollows)
{
    Transform& root = Node("root", nullptr);
    Transform& arm = Node("arm", &root);
    // Path hash 0 names the root itself. Its position and the arm's take position slots 0 and 1,
    // while its scale is slot 0 of the scales.
    maker.transforms = {{0, kBindTransformPosition}, {0, kBindTransformScale}, {HashName("arm"), kBindTransformPosition}};
    maker.animated = 3;
    Bind(root, true);
    EXPECT_EQ(constant->rootPositionIndex, 0);
    EXPECT_EQ(constant->rootScaleIndex, 0);
    // No root rotation curve was given, and -1 marks that, since 0 is a valid slot.
    EXPECT_EQ(constant->rootRotationIndex, -1);
    // Even when position and rotation are skipped there is still work to do, because a root scale
    // is bound.
    EXPECT_TRUE(HasGenericRootTransformPropertyValues(*constant, true));

    cobrel::ValueArray& values = Defaults();
    values.m_PositionValues[0] = math::float4(7, 7, 7, 0);
    values.m_PositionValues[1] = math::float4(1, 2, 3, 0);
    values.m_ScaleValues[0] = math::float4(2, 2, 2, 1);
    // The job-side write leaves the root to the root write.
    SetGenericTransformPropertyValues(*constant, values, &root);
    EXPECT_EQ(arm.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0));
    SetGenericRootTransformPropertyValues(*constant, values, root, true);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(root.GetLocalScale(), Vector3f(2, 2, 2));
    // The root is still at the origin with scale 2, so the arm's local (1, 2, 3) lands at (2, 4,
    // 6) in the world.
    EXPECT_EQ(arm.GetPosition(), Vector3f(2, 4, 6));
    SetGenericRootTransformPropertyValues(*constant, values, root, false);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(7, 7, 7));
}

TEST_F(AnimatorBindingTest, AnUnfoundOrDestroyedTransformStillHoldsItsSlot)
{
    Transform& root = Node("root", nullptr);
    Transform& arm = Node("arm", &root);
    Transform& leg = Node("leg", &root);
    // The path that matches nothing comes first on purpose: if its slot were not counted, every
    // later transform would read its neighbour's value.
    maker.transforms = {{HashName("nowhere"), kBindTransformPosition},
                        {HashName("arm"), kBindTransformPosition},
                        {HashName("leg"), kBindTransformPosition}};
    maker.animated = 3;
    Bind(root, false);
    cobrel::ValueArray& values = Defaults();
    // Each slot's x is its own index, so a transform shows which slot it read. The arm must get 1
    // and the leg 2; a shift by one would give 0 and 1.
    for (uint32_t slot = 0; slot < 3; ++slot)
        values.m_PositionValues[slot] = math::float4(float(slot), 0, 0, 0);
    SetGenericTransformPropertyValues(*constant, values, nullptr);
    EXPECT_EQ(arm.GetLocalPosition().x, 1.0f);
    EXPECT_EQ(leg.GetLocalPosition().x, 2.0f);

    // With the arm gone, the leg still reads its own slot.
    DestroyObjectHighLevel(arm.GetGameObjectPtr(), true);
    // A new value shows that the second write reached the leg. Had the destroyed arm's slot been
    // closed up, the leg would have read slot 1 and got 1.
    values.m_PositionValues[2] = math::float4(5, 0, 0, 0);
    SetGenericTransformPropertyValues(*constant, values, nullptr);
    EXPECT_EQ(leg.GetLocalPosition().x, 5.0f);
}

TEST_F(AnimatorBindingTest, ChangedFieldsOnOneComponentGetOneNotification)
{
    Transform& root = Node("root", nullptr);
    Gauge& first = AddGauge(Node("a", &root));
    Gauge& second = AddGauge(Node("b", &root));
    // The two curves on a stand next to each other and form one run, hence one notification. The
    // curve on b starts a new run on another object.
    maker.floats = {FloatOn("a", "m_Level"), FloatOn("a", "m_Other"), FloatOn("b", "m_Level")};
    Bind(root, true);
    cobrel::ValueArray& values = Defaults();
    values.m_FloatValues[0] = 1.0f;
    values.m_FloatValues[1] = 2.0f;
    values.m_FloatValues[2] = 3.0f;
    SetGenericFloatPropertyValues(*constant, values);
    EXPECT_EQ(first.level, 1.0f);
    EXPECT_EQ(first.other, 2.0f);
    EXPECT_EQ(second.level, 3.0f);
    EXPECT_EQ(first.animationAwakes, 1);
    EXPECT_EQ(second.animationAwakes, 1);
    // Unchanged values notify nobody.
    SetGenericFloatPropertyValues(*constant, values);
    EXPECT_EQ(first.animationAwakes, 1);
    EXPECT_EQ(second.animationAwakes, 1);
}

TEST_F(AnimatorBindingTest, ADestroyedTargetClearsExactlyItsEntries)
{
    Transform& root = Node("root", nullptr);
    Transform& a = Node("a", &root);
    Gauge& doomed = AddGauge(a);
    Gauge& kept = AddGauge(Node("b", &root));
    maker.transforms = {{HashName("a"), kBindTransformPosition}};
    maker.animated = 1;
    // The doomed component's curves are entries 0 and 2, with the kept one between them, so
    // clearing must find scattered entries and not just one range.
    maker.floats = {FloatOn("a", "m_Level"), FloatOn("b", "m_Level"), FloatOn("a", "m_Other")};
    Bind(root, true);
    // Destroys the component alone. Its GameObject and Transform live on, which is why the
    // transform binding on a keeps its target below.
    DestroyObjectHighLevel(&doomed, true);
    EXPECT_EQ(constant->genericBindings[0].targetObject, nullptr);
    EXPECT_EQ(constant->genericBindings[2].targetObject, nullptr);
    EXPECT_EQ(constant->genericBindings[1].targetObject, &kept);
    EXPECT_EQ(constant->transformBindings[0].targetObject, &a);
    cobrel::ValueArray& values = Defaults();
    // Entry 0 now has no target and must be passed over, while the kept gauge still reads slot 1.
    values.m_FloatValues[1] = 5.0f;
    SetGenericFloatPropertyValues(*constant, values);
    EXPECT_EQ(kept.level, 5.0f);
}

namespace
{
// An avatar over the paths given, node i's parent parents[i]; human node h
// is avatar node humanNodes[h].
cobrel::animation::AvatarConstant* MakeAvatar(cobrel::memory::Allocator& blob, const std::vector<const char*>& paths,
                                              const std::vector<int32_t>& parents,
                                              const std::vector<int32_t>& humanNodes)
{
    // The avatar, skeleton and pose all come from the blob, so the caller has nothing to destroy.
    // Parents must have an entry for each path.
    auto* avatar = blob.Construct<cobrel::animation::AvatarConstant>(16);
    cobrel::skeleton::Skeleton* skeleton = cobrel::skeleton::CreateSkeleton(uint32_t(paths.size()), 0, blob);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        // A node is identified by the hash of its full path below the root, not by its last name
        // alone.
        skeleton->m_ID[i] = HashName(paths[i]);
        skeleton->m_Node[i].m_ParentId = parents[i];
    }
    avatar->m_AvatarSkeleton = skeleton;
    avatar->m_AvatarSkeletonPose = cobrel::skeleton::CreateSkeletonPose(*skeleton, blob);
    // With no human nodes the count is 0 and the index array is left unset.
    avatar->m_HumanSkeletonIndexCount = uint32_t(humanNodes.size());
    if (!humanNodes.empty())
    {
        avatar->m_HumanSkeletonIndexArray = blob.ConstructArray<int32_t>(humanNodes.size(), 4);
        std::copy(humanNodes.begin(), humanNodes.end(), avatar->m_HumanSkeletonIndexArray.Get());
    }
    return avatar;
}
}  // namespace

TEST_F(AnimatorBindingTest, OnlyHumanBonesAndTheFirstBonesAncestorsAreBound)
{
    Transform& root = Node("root", nullptr);
    Transform& hips = Node("hips", &root);
    Transform& spine = Node("spine", &hips);
    Transform& extra = Node("extra", &spine);
    Transform& chest = Node("chest", &extra);
    Transform& prop = Node("prop", &root);
    // Nodes: root, hips (human 0), spine (human 1), extra, chest (human 2), prop.
    const cobrel::animation::AvatarConstant* avatar = MakeAvatar(
        blob, {"", "hips", "hips/spine", "hips/spine/extra", "hips/spine/extra/chest", "prop"}, {-1, 0, 1, 2, 3, 0},
        {1, 2, 4});
    avatarBinding = CreateAvatarBindingConstant(root, avatar, heap);
    ASSERT_NE(avatarBinding, nullptr);
    // There is one entry for each skeleton node. The root is bound as an ancestor of the first
    // human bone, hips. Extra is also an ancestor, but only of chest, so it stays null, as does
    // prop, which is no human bone.
    const std::vector<Transform*> expected = {&root, &hips, &spine, nullptr, &chest, nullptr};
    EXPECT_EQ(std::vector<Transform*>(avatarBinding->skeletonBindings, avatarBinding->skeletonBindings + 6), expected);
    // The same bits as for a position in the generic bindings: these writes set positions and
    // rotations but no scale.
    EXPECT_EQ(avatarBinding->transformChangedMask, 3);
    (void)extra;
    (void)prop;

    cobrel::skeleton::SkeletonPose* pose = cobrel::skeleton::CreateSkeletonPose(*avatar->m_AvatarSkeleton, blob);
    for (uint32_t i = 0; i < pose->m_Count; ++i)
        pose->m_X[i].t = math::float4(float(i), 0, 0, 0);
    // Destroying the spine takes extra and chest below it along, so entry 4 is cleared together
    // with entry 2. The write that follows must step over both nulls.
    DestroyObjectHighLevel(spine.GetGameObjectPtr(), true);
    EXPECT_EQ(avatarBinding->skeletonBindings[2], nullptr);
    EXPECT_EQ(avatarBinding->skeletonBindings[4], nullptr);
    SetHumanTransformPropertyValues(*avatarBinding, *pose);
    // Node 0 is the root's own place, which root motion moves.
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0));
    // Hips is node 1, and the pose gave each node its own index as x.
    EXPECT_EQ(hips.GetLocalPosition(), Vector3f(1, 0, 0));
}

TEST_F(AnimatorBindingTest, AFlattenedObjectExposesNamedChildrenAndSkinnedMeshesByTheirRootBone)
{
    Transform& root = Node("root", nullptr);
    Transform& hips = Node("hips", &root);
    Node("prop", &root);
    Transform& body = Node("body", &root);
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    // The mesh belongs to no hierarchy, so it is recorded by hand. Added after the root, it is
    // destroyed before it.
    m_Made.push_back(mesh);
    // This is the hash of the full path, so it matches the skeleton's own identifier of node 2.
    // The name table below holds only the last name, "spine", and would not match it.
    mesh->SetRootBoneNameHash(HashName("hips/spine"));
    auto* skin = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(ClassID_SkinnedMeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
    Ludra::GameObject::AddComponentInternal(*body.GetGameObjectPtr(), *skin);
    skin->SetMesh(PPtr<Mesh>(mesh));
    cobrel::animation::AvatarConstant* avatar = MakeAvatar(blob, {"", "hips", "hips/spine"}, {-1, 0, 1}, {});
    // In skeleton node order, since the position of a name in this table serves as the node index.
    const uint32_t names[] = {HashName(""), HashName("hips"), HashName("spine")};
    avatar->m_SkeletonNameIDCount = 3;
    avatar->m_SkeletonNameIDArray = blob.ConstructArray<uint32_t>(3, 4);
    std::copy(std::begin(names), std::end(names), avatar->m_SkeletonNameIDArray.Get());

    avatarBinding = CreateAvatarBindingConstantOpt(root, avatar, heap);
    ASSERT_NE(avatarBinding, nullptr);
    // The prop names no node and has no skin: it is not exposed.
    ASSERT_EQ(avatarBinding->exposedTransformCount, 2u);
    EXPECT_EQ(avatarBinding->exposedTransforms[0].transform, &hips);
    EXPECT_EQ(avatarBinding->exposedTransforms[0].poseIndex, 1);
    EXPECT_EQ(avatarBinding->exposedTransforms[1].transform, &body);
    // Body's own name is in no table, hence -1. It still takes the pose of node 2, the root bone
    // of its mesh, so the two indices can differ.
    EXPECT_EQ(avatarBinding->exposedTransforms[1].skeletonIndex, -1);
    EXPECT_EQ(avatarBinding->exposedTransforms[1].poseIndex, 2);

    cobrel::skeleton::SkeletonPose* pose = cobrel::skeleton::CreateSkeletonPose(*avatar->m_AvatarSkeleton, blob);
    for (uint32_t i = 0; i < pose->m_Count; ++i)
        pose->m_X[i].t = math::float4(float(i), 0, 0, 0);
    // The pose is read as world places: hips takes node 1 and body node 2, which gives x values of
    // 1 and 2.
    SetFlattenedSkeletonTransformsMainThread(*avatarBinding, *pose);
    // The root stays at the origin: local places are world places here.
    EXPECT_EQ(hips.GetLocalPosition(), Vector3f(1, 0, 0));
    EXPECT_EQ(body.GetLocalPosition(), Vector3f(2, 0, 0));
}

TEST_F(AnimatorBindingTest, TheAvatarRootIsTheEarlierOfTwoMatchingCopies)
{
    Transform& root = Node("character", nullptr);
    Transform& first = Node("rig", &root);
    Transform& second = Node("rig2", &root);
    // Both copies get the same children under different parents, so they match the skeleton
    // equally well and only their order can decide.
    for (Transform* copy : {&first, &second})
    {
        // Children in another order than the skeleton's.
        Transform& hips = Node("hips", copy);
        Node("leg", &hips);
        Node("spine", &hips);
    }
    const cobrel::animation::AvatarConstant* avatar =
        MakeAvatar(blob, {"", "hips", "hips/spine", "hips/leg"}, {-1, 0, 1, 1}, {});
    const cobrel::skeleton::Skeleton& skeleton = *avatar->m_AvatarSkeleton;
    // The three matches are hips, leg and spine. The start node is not counted, although the
    // skeleton has four nodes.
    EXPECT_EQ(HiearchyMatches(first, skeleton, 0, BeginHash()), 3);
    EXPECT_EQ(FindAvatarRoot(skeleton, nullptr, 0, root, true), &first);

    const uint32_t names[] = {HashName("hips"), HashName("rig2")};
    // Only rig2 is found directly under the root. The hips are one level further down and do not
    // add to the count.
    EXPECT_EQ(HiearchyMatchesOpt(root, names, 2), 1);
    EXPECT_EQ(FindAvatarRoot(skeleton, names, 2, root, false), &root);
    // A node without children matches nothing, so the search returns null and does not fall back
    // to the node it started from.
    Transform& lonely = Node("lonely", nullptr);
    EXPECT_EQ(FindAvatarRoot(skeleton, nullptr, 0, lonely, true), nullptr);
}
