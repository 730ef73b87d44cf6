/*
 * Checks that copies of game objects, components and loose objects carry the source's data, refer
 * to one another and are awoken once in the right mode. Test behaviours registered at start-up
 * record their awakes, in themselves or in the shared event list, so that the tests can compare
 * what happened with what was built. The fixture remembers the identifiers of what it makes and
 * destroys those objects after each test. A last test, outside the fixture, activates a hierarchy
 * and checks that the awake queue's order is kept and that a component destroyed on the way is
 * passed over.
 */
#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// A behaviour holding a reference, a value and a text long enough to cross
// the memory stream's blocks; records its awakes and manager membership.
class LinkBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = 17;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<LinkBehaviour>("LinkBehaviour", false); }
    LinkBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        awakeModes.push_back(mode);
        Super::AwakeFromLoad(mode);
    }
    void AddToManager() override { inManager = true; }
    void RemoveFromManager() override { inManager = false; }

    // One function serves writing, reading and remapping, so the fields pass in the same order
    // each time; the base class's data comes first. A field left out here would keep its default
    // in a copy.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(target, "m_Target");
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(note, "m_Note");
    }
    static const ObjectTransferRedirects<LinkBehaviour> kTransferRedirects;

    PPtr<Object> target;
    int32_t value = 0;
    LudraStr note;
    std::vector<AwakeFromLoadMode> awakeModes;
    bool inManager = false;
};
const ObjectTransferRedirects<LinkBehaviour> LinkBehaviour::kTransferRedirects;

// Initialised before the first test runs, which is what registers the class in time; the value
// itself is not read.
const bool gLinkRegistered = [] {
    RegisterInitializeClassCallback(LinkBehaviour::kClassID, &LinkBehaviour::RegisterClass, nullptr, nullptr,
                                    nullptr);
    return true;
}();

class CloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The deletion steps and the batch delete are set up first because TearDown destroys
        // objects through DestroyObjectHighLevel.
        InstallObjectDeletionSteps();
        InitializeBatchDelete();
        Logged().clear();
    }
    void TearDown() override
    {
        // Goes from the newest to the oldest, so a copy goes before its source. Objects that went
        // with an earlier one no longer resolve and are skipped.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        {
            if (Object* object = Object::IDToPointer(*it))
                DestroyObjectHighLevel(object, true);
        }
        CleanupBatchDelete();
    }

    GameObject& Named(const char* name, bool active = true)
    {
        GameObject* go = MakeGameObject(active);
        go->SetName(name);
        m_Made.push_back(go->GetInstanceID());
        return *go;
    }
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = Make<T>();
        GameObject::AddComponentInternal(go, *component);
        return *component;
    }
    // Remembers the owning game object rather than the component, as destroying that takes the
    // component along. The final cast yields null for a copy of another type, so the caller's null
    // check also checks the type.
    template <class T>
    T* Keep(Object* copy)
    {
        if (copy == nullptr)
            return nullptr;
        GameObject* go = copy->IsDerivedFrom(ClassID_GameObject) ? static_cast<GameObject*>(copy)
                                                                 : static_cast<Component*>(copy)->GetGameObjectPtr();
        m_Made.push_back(go != nullptr ? go->GetInstanceID() : copy->GetInstanceID());
        return dynamic_cast<T*>(copy);
    }

    std::vector<int32_t> m_Made;
};

Transform& TransformOf(const GameObject& go)
{
    return *go.QueryComponentTransform();
}
}  // namespace

TEST_F(CloneTest, HierarchyCopiesWithInternalReferencesRemappedAndExternalKept)
{
    GameObject& hero = Named("Hero");
    GameObject& child = Named("Child");
    GameObject& outside = Named("Outside");
    TransformOf(child).SetParent(&TransformOf(hero));
    TransformOf(hero).SetLocalPosition(Vector3f(1, 2, 3));
    TransformOf(child).SetLocalPosition(Vector3f(0, 5, 0));

    // The three references cover the cases: down to a game object inside the hierarchy, out to one
    // beyond it, and up from the child to a component of the root.
    auto& inward = Add<LinkBehaviour>(hero);
    inward.target = &child;
    inward.value = 42;
    inward.note = LudraStr(std::string(600, 'n').c_str());
    auto& outward = Add<LinkBehaviour>(hero);
    outward.target = &outside;
    Add<RecordingComponent>(hero);
    auto& upward = Add<LinkBehaviour>(child);
    upward.target = &TransformOf(hero);
    // Marked so that the zero flags checked on the copy show a clearing and not just an untouched
    // default.
    hero.SetHideFlags(1);
    hero.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Drops the sources' own awake events, so that those counted below come from the cloning.
    Events().clear();

    auto* copy = Keep<GameObject>(CloneObject(hero));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &hero);
    EXPECT_STREQ(copy->GetName(), "Hero(Clone)");
    EXPECT_STREQ(hero.GetName(), "Hero");
    ASSERT_EQ(copy->GetComponentCount(), hero.GetComponentCount());
    for (int i = 0; i < hero.GetComponentCount(); ++i)
    {
        // Indices line up because copies are added in the source's order: transform 0, the two
        // link behaviours 1 and 2, the recording component 3.
        EXPECT_EQ(copy->GetComponentClassIDAtIndex(i), hero.GetComponentClassIDAtIndex(i));
        EXPECT_NE(copy->GetComponentPtrAtIndex(i), hero.GetComponentPtrAtIndex(i));
        EXPECT_EQ(copy->GetComponentPtrAtIndex(i)->GetGameObjectPtr(), copy);
        EXPECT_EQ(copy->GetComponentPtrAtIndex(i)->GetHideFlags(), 0);
    }
    EXPECT_EQ(copy->GetHideFlags(), 0);

    Transform& copyTransform = TransformOf(*copy);
    EXPECT_EQ(copyTransform.GetParent(), nullptr);
    EXPECT_EQ(copyTransform.GetLocalPosition(), Vector3f(1, 2, 3));
    ASSERT_EQ(copyTransform.GetChildrenCount(), 1);
    GameObject* childCopy = copyTransform.GetChild(0).GetGameObjectPtr();
    ASSERT_NE(childCopy, &child);
    EXPECT_STREQ(childCopy->GetName(), "Child");
    EXPECT_EQ(copyTransform.GetChild(0).GetParent(), &copyTransform);
    EXPECT_EQ(copyTransform.GetChild(0).GetLocalPosition(), Vector3f(0, 5, 0));
    // The copied child hangs under the copy alone; the source has not gained it.
    EXPECT_EQ(TransformOf(hero).GetChildrenCount(), 1);

    // Data travels through the stream; references inside the island name the
    // copies, the one outside stays.
    auto* inwardCopy = dynamic_cast<LinkBehaviour*>(copy->GetComponentPtrAtIndex(1));
    auto* outwardCopy = dynamic_cast<LinkBehaviour*>(copy->GetComponentPtrAtIndex(2));
    auto* upwardCopy = childCopy->QueryComponent<LinkBehaviour>();
    ASSERT_TRUE(inwardCopy && outwardCopy && upwardCopy);
    EXPECT_EQ(inwardCopy->value, 42);
    EXPECT_EQ(inwardCopy->note, inward.note);
    EXPECT_EQ(static_cast<Object*>(inwardCopy->target), childCopy);
    EXPECT_EQ(static_cast<Object*>(outwardCopy->target), &outside);
    EXPECT_EQ(static_cast<Object*>(upwardCopy->target), &copyTransform);
    EXPECT_EQ(static_cast<Object*>(inward.target), &child);

    // Every copy is awoken once as created from code, and active behaviours
    // join their managers.
    for (LinkBehaviour* behaviour : {inwardCopy, outwardCopy, upwardCopy})
    {
        EXPECT_EQ(behaviour->awakeModes, std::vector<AwakeFromLoadMode>{kInstantiateOrCreateFromCodeAwakeFromLoad});
        EXPECT_TRUE(behaviour->inManager);
    }
    const int32_t recordingCopy = copy->GetComponentPtrAtIndex(3)->GetInstanceID();
    int awakes = 0;
    for (const Event& event : Events())
    {
        if (event.instanceID == recordingCopy && event.what == "awake")
        {
            ++awakes;
            EXPECT_EQ(event.value, kInstantiateOrCreateFromCodeAwakeFromLoad);
        }
        if (event.instanceID == recordingCopy && event.what == "active")
        {
            EXPECT_EQ(event.value, 1);
        }
    }
    EXPECT_EQ(awakes, 1);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_TRUE(Logged().empty());
}

TEST_F(CloneTest, CloningAComponentCopiesItsWholeGameObjectAsARoot)
{
    GameObject& parent = Named("Parent");
    GameObject& child = Named("Child");
    TransformOf(parent).SetLocalPosition(Vector3f(10, 0, 0));
    TransformOf(child).SetParent(&TransformOf(parent), Transform::kWorldPositionStays);
    // Set after the parenting, so it replaces whatever local position that left. In the world the
    // child stands at (10, 1, 0), while its copy, without a parent, is expected at (0, 1, 0).
    TransformOf(child).SetLocalPosition(Vector3f(0, 1, 0));
    Add<RecordingComponent>(child);
    auto& behaviour = Add<LinkBehaviour>(child);
    // A reference to itself: in the copy it must come to point at the copy.
    behaviour.target = &behaviour;

    auto* copy = Keep<LinkBehaviour>(CloneObject(behaviour));
    ASSERT_NE(copy, nullptr);
    GameObject& copyObject = copy->GetGameObject();
    EXPECT_NE(&copyObject, &child);
    // Index 2 follows the transform and the recording component: the copy returned is the
    // counterpart of the behaviour passed in, not the game object.
    EXPECT_EQ(copyObject.GetComponentPtrAtIndex(2), copy);
    EXPECT_EQ(copyObject.GetComponentCount(), 3);
    EXPECT_STREQ(copyObject.GetName(), "Child(Clone)");
    EXPECT_EQ(static_cast<Object*>(copy->target), copy);
    // A root without a parent, standing at the source's local values.
    EXPECT_EQ(TransformOf(copyObject).GetParent(), nullptr);
    EXPECT_EQ(TransformOf(copyObject).GetPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 1);

    // A copy of a copy gains the suffix again.
    auto* again = Keep<GameObject>(CloneObject(copyObject));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetName(), "Child(Clone)(Clone)");
}

// The copies' names: the root's suffixed (a name of any length), the others'
// taken as they stand, and a copy renamed leaves its source's name alone.
TEST_F(CloneTest, ACopysNamesAreItsOwnWhateverTheirLength)
{
    // The suffix needs 8 bytes with its terminator: 5 + 8 = 13 fits the 128-byte buffer of
    // AppendCloneSuffix, while 300 + 8 = 308 goes through a string.
    for (const std::string& name : {std::string("Spark"), std::string(300, 'x')})
    {
        GameObject& root = Named(name.c_str());
        GameObject& child = Named(name.c_str());
        TransformOf(child).SetParent(&TransformOf(root));
        auto* copy = Keep<GameObject>(CloneObject(root));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::string(copy->GetName()), name + "(Clone)");
        GameObject* childCopy = TransformOf(*copy).GetChild(0).GetGameObjectPtr();
        ASSERT_NE(childCopy, nullptr);
        EXPECT_EQ(std::string(childCopy->GetName()), name);
        // Renaming the copy would show up in the source if the two shared their name's storage.
        childCopy->SetName("Renamed");
        EXPECT_STREQ(childCopy->GetName(), "Renamed");
        EXPECT_EQ(std::string(child.GetName()), name);
        EXPECT_EQ(std::string(root.GetName()), name);
    }
}

// The source is made inactive, which should keep the copied behaviour out of its manager but not
// keep it from being awoken: the copy still records one awake.
TEST_F(CloneTest, InstantiatePlacesTheRootAndInactiveCopiesStayAsleep)
{
    GameObject& parent = Named("Parent");
    GameObject& source = Named("Source", false);
    TransformOf(source).SetParent(&TransformOf(parent));
    // Neither this position nor the parent may show in the copy, which takes the given world
    // values.
    TransformOf(source).SetLocalPosition(Vector3f(3, 3, 3));
    auto& behaviour = Add<LinkBehaviour>(source);

    // Of unit length, as 0.36 + 0.64 = 1, so the y component can be compared as it stands.
    const Quaternionf turn(0, 0.6f, 0, 0.8f);
    auto* copy = Keep<LinkBehaviour>(InstantiateObject(behaviour, Vector3f(7, 8, 9), turn));
    ASSERT_NE(copy, nullptr);
    Transform& placed = TransformOf(copy->GetGameObject());
    EXPECT_EQ(placed.GetParent(), nullptr);
    EXPECT_NEAR(placed.GetPosition().x, 7, 1e-5f);
    EXPECT_NEAR(placed.GetPosition().y, 8, 1e-5f);
    EXPECT_NEAR(placed.GetPosition().z, 9, 1e-5f);
    EXPECT_NEAR(placed.GetRotation().y, 0.6f, 1e-5f);
    EXPECT_STREQ(copy->GetGameObject().GetName(), "Source(Clone)");
    EXPECT_FALSE(copy->GetGameObject().IsActive());
    EXPECT_EQ(copy->awakeModes, std::vector<AwakeFromLoadMode>{kInstantiateOrCreateFromCodeAwakeFromLoad});
    EXPECT_FALSE(copy->inManager);
}

TEST_F(CloneTest, AnObjectOutsideAGameObjectIsCopiedAlone)
{
    // With no game object to collect from, CloneObjectImpl takes the single-object path, and the
    // table gets exactly one pair.
    auto* loose = Make<LinkBehaviour>();
    m_Made.push_back(loose->GetInstanceID());
    loose->value = 9;
    loose->target = loose;
    const size_t before = Object::GetLoadedObjectCount();

    TempRemapTable table;
    Object* copy = CloneObjectImpl(loose, table);
    ASSERT_NE(copy, nullptr);
    m_Made.push_back(copy->GetInstanceID());
    EXPECT_EQ(Object::GetLoadedObjectCount(), before + 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0], std::make_pair(loose->GetInstanceID(), copy->GetInstanceID()));
    auto* linked = static_cast<LinkBehaviour*>(copy);
    EXPECT_EQ(linked->value, 9);
    EXPECT_EQ(static_cast<Object*>(linked->target), copy);
    EXPECT_EQ(linked->GetGameObjectPtr(), nullptr);

    EXPECT_EQ(CloneObjectImpl(nullptr, table), nullptr);
}

namespace
{
// Registered as the animator, whose class the awake queue takes after the
// other components; records its awakes like the recording component.
class RecordingAnimator : public StandInBehaviourBase
{
public:
    static constexpr int32_t kClassID = ClassID_Animator;
    static void RegisterClass()
    {
        // The base class is named by hand as Behaviour, whatever helper class this one derives
        // from in C++.
        Object::RegisterClass(kClassID, ClassID_Behaviour, "Animator", static_cast<int32_t>(sizeof(RecordingAnimator)),
                              &ProduceObject<RecordingAnimator>, false, false);
    }
    RecordingAnimator(MemLabelId label, ObjectCreationMode mode) : StandInBehaviourBase(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Events().push_back({GetInstanceID(), "awake", mode});
        StandInBehaviourBase::AwakeFromLoad(mode);
    }
};

const bool gRecordingAnimatorRegistered = [] {
    RegisterInitializeClassCallback(RecordingAnimator::kClassID, &RecordingAnimator::RegisterClass, nullptr, nullptr,
                                    nullptr);
    return true;
}();

Component* gDoomed = nullptr;

// Runs as the awake hook of the recording component. Clearing gDoomed first makes it act once; it
// also leaves the doomed component alone if that one is being awoken. The owner drops the
// component before it is destroyed, so its list holds no pointer to freed memory.
void DestroyTheDoomedOne(Object* awoken)
{
    Component* doomed = gDoomed;
    if (doomed == nullptr || awoken == doomed)
        return;
    gDoomed = nullptr;
    GameObject& owner = doomed->GetGameObject();
    owner.RemoveComponentAtIndex(owner.GetComponentIndex(doomed));
    DestroySingleObject(doomed);
}
}  // namespace

// An activation awakes its hierarchy in the awake queue's order, as loading
// and copying do, not in the order of the walk: the parent's plain component
// before the child's animator. A component destroyed by an earlier awake is
// skipped.
TEST(ActivationAwake, FollowsTheQueuesOrderAndSkipsTheDestroyed)
{
    // The child is active itself but waits under an inactive parent, so its animator is not awoken
    // until SetSelfActive turns the parent on.
    GameObject* parent = MakeGameObject(false);
    GameObject* child = MakeGameObject(true);
    child->QueryComponentTransform()->SetParent(parent->QueryComponentTransform());
    Component* animator = Make<RecordingAnimator>();
    GameObject::AddComponentInternal(*child, *animator);
    Component* plain = Make<RecordingComponent>();
    GameObject::AddComponentInternal(*parent, *plain);
    // Added behind the plain component, so that the plain one's awake destroys it while it is
    // still waiting for its own.
    gDoomed = Make<RecordingComponent>();
    GameObject::AddComponentInternal(*parent, *gDoomed);
    const int32_t doomedID = gDoomed->GetInstanceID();

    Events().clear();
    RecordingComponent::awakeHook = &DestroyTheDoomedOne;
    parent->SetSelfActive(true);
    // The hook is static and would otherwise stay set for recording components of later tests.
    RecordingComponent::awakeHook = nullptr;

    std::vector<int32_t> awoken;
    for (const Event& event : Events())
    {
        if (event.what == "awake")
        {
            EXPECT_EQ(event.value, kActivateAwakeFromLoad);
            awoken.push_back(event.instanceID);
        }
    }
    // Two entries, not three: the doomed component was destroyed before its turn came.
    EXPECT_EQ(awoken, (std::vector<int32_t>{plain->GetInstanceID(), animator->GetInstanceID()}));
    EXPECT_EQ(Object::IDToPointer(doomedID), nullptr);
}
