/*
 * Runs destruction against the real object registry and checks the results by instance ID, log
 * text and recorded events. The fixture puts CountingSteps between batch deletion and the
 * registry, so a test can see how many commits and deletions took place. The cases cover batching,
 * refusals, single components, handlers that remove or destroy things during a message send, and
 * the scope that blocks immediate destruction. IDs are copied before destruction, because the
 * pointers cannot be used afterwards.
 */
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// Counts the commits of batch deletion while forwarding to the registry.
class CountingSteps : public ObjectDeletionSteps
{
public:
    Object* FindObject(int32_t id) override { return Object::IDToPointer(id); }
    void LockObjectCreation() override
    {
        // A commit takes the creation lock once, so counting locks counts commits; step 1 runs per
        // object and so counts deletions.
        ++commits;
        ::LockObjectCreation();
    }
    void UnlockObjectCreation() override { ::UnlockObjectCreation(); }
    void delete_object_internal_step1(Object* object) override
    {
        ++deleted;
        ::delete_object_internal_step1(object);
    }
    void delete_object_internal_step2(Object* object) override { ::delete_object_internal_step2(object); }
    int commits = 0;
    int deleted = 0;
};

class DestroyTest : public ::testing::Test
{
protected:
    // The steps are installed before batch deletion starts, so no commit can bypass the counters.
    // Clearing the log makes CountLogged see this test's messages only.
    void SetUp() override
    {
        SetObjectDeletionSteps(&steps);
        InitializeBatchDelete();
        Logged().clear();
    }
    // Batch deletion stops while the counting steps are still installed. The registry's own steps
    // then go back in, because the steps member dies with the fixture.
    void TearDown() override
    {
        CleanupBatchDelete();
        InstallObjectDeletionSteps();
    }
    CountingSteps steps;
};

TEST_F(DestroyTest, ThreeHundredComponentsGoInMoreThanOneBatch)
{
    GameObject* root = MakeGameObject(true);
    // 299 added components and the transform the object starts with make 300.
    for (int i = 0; i < 299; ++i)
        root->AddComponentInternal(Make<RecordingComponent>());
    GameObject* child = MakeGameObject(true);
    child->QueryComponentTransform()->SetParent(root->QueryComponentTransform());
    // Holds 302 IDs: two game objects and the root's 300 components. The child's transform is not
    // listed, but it does count towards the 303 deletions.
    std::vector<int32_t> ids = {root->GetInstanceID(), child->GetInstanceID()};
    for (int i = 0; i < root->GetComponentCount(); ++i)
        ids.push_back(root->GetComponentPtrAtIndex(i)->GetInstanceID());

    DestroyObjectHighLevel(root);
    EXPECT_GT(steps.commits, 1);
    EXPECT_EQ(steps.deleted, 303);  // 300 components, the child's transform and two game objects
    for (int32_t id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

TEST_F(DestroyTest, RefusalsAreLoggedAndChangeNothing)
{
    GameObject* go = MakeGameObject(true);
    Transform* transform = go->QueryComponentTransform();
    // Goes through the component route without force, so the transform must still be attached
    // afterwards.
    DestroyObjectHighLevel(transform);
    EXPECT_EQ(CountLogged("Can't destroy Transform component of"), 1);
    EXPECT_EQ(go->QueryComponentTransform(), transform);

    {
        // The inner block ends the scope before the later calls, which need immediate destruction
        // to be allowed again.
        ImmediateDestructionScope deferred(true);
        DestroyObjectHighLevel(go);
    }
    EXPECT_EQ(CountLogged("Destroying GameObjects immediately is not permitted"), 1);

    // Removing a component that another requires.
    std::string error;
    ASSERT_NE(AddComponent(*go, ClassID_HingeJoint, &error), nullptr) << error;
    // Only the hinge joint was added explicitly; the rigidbody found here came along as its
    // requirement.
    Object* rigidbody = go->QueryComponentImplementation(ClassID_Rigidbody);
    DestroyObjectHighLevel(rigidbody);
    EXPECT_EQ(CountLogged("Can't remove Rigidbody because HingeJoint depends on it"), 1);
    EXPECT_EQ(go->QueryComponentImplementation(ClassID_Rigidbody), rigidbody);
    // Forced, the check is skipped.
    DestroyObjectHighLevel(rigidbody, true);
    EXPECT_EQ(go->QueryComponentImplementation(ClassID_Rigidbody), nullptr);
    DestroyObjectHighLevel(go);
}

TEST_F(DestroyTest, DestroyingDuringDeactivationIsRefused)
{
    GameObject* parent = MakeGameObject(true);
    GameObject* child = MakeGameObject(true);
    child->QueryComponentTransform()->SetParent(parent->QueryComponentTransform());
    TestBehaviour* behaviour = Make<TestBehaviour>();
    child->AddComponentInternal(behaviour);
    // Runs inside parent->Deactivate, when the child is in the middle of its state change, and
    // asks for the child's own game object to be destroyed.
    behaviour->onRemove = [](TestBehaviour& self) {
        DestroyObjectHighLevel(self.GetGameObjectPtr());
        // Cleared so that the real destruction at the end does not call the handler again.
        self.onRemove = nullptr;
    };
    parent->Deactivate(kNormalDeactivate);
    EXPECT_EQ(CountLogged("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    EXPECT_NE(Object::IDToPointer(child->GetInstanceID()), nullptr);
    // With the deactivation finished, the same child can go along with its parent.
    DestroyObjectHighLevel(parent);
    EXPECT_EQ(Object::IDToPointer(child->GetInstanceID()), nullptr);
}

TEST_F(DestroyTest, ComponentGoesWithDeactivationAndWithoutItsGameObject)
{
    GameObject* go = MakeGameObject(true);
    TestBehaviour* behaviour = Make<TestBehaviour>();
    go->AddComponentInternal(behaviour);
    ASSERT_TRUE(behaviour->IsActiveAndEnabled());
    const int32_t id = behaviour->GetInstanceID();
    DestroyObjectHighLevel(behaviour);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // Only the transform is left.
    EXPECT_EQ(go->GetComponentCount(), 1);
    Events().clear();
    // An update after the destruction must produce no event, which shows that the manager no
    // longer calls the behaviour.
    GetBehaviourManager().Update();
    EXPECT_TRUE(Events().empty());

    // The component is told that it is deactivated because it goes; on an
    // inactive game object it is not deactivated at all.
    for (bool active : {true, false})
    {
        go->SetSelfActive(active);
        RecordingComponent* component = Make<RecordingComponent>();
        go->AddComponentInternal(component);
        const int32_t componentID = component->GetInstanceID();
        Events().clear();
        DestroyObjectHighLevel(component);
        std::vector<int> operations;
        // Filtered by ID as well as by kind, so events of other components cannot affect the
        // result.
        for (const Event& e : Events())
            if (e.what == "deactivate" && e.instanceID == componentID)
                operations.push_back(e.value);
        // Active expects exactly one deactivation carrying the single-component reason; inactive
        // expects an empty list.
        EXPECT_EQ(operations, active ? std::vector<int>{kWillDestroySingleComponentDeactivate} : std::vector<int>{});
        EXPECT_EQ(Object::IDToPointer(componentID), nullptr);
    }
    DestroyObjectHighLevel(go);
}

// A handler that removes the component before the next one must not make the
// walk skip it.
TEST_F(DestroyTest, ComponentsRemovedDuringASendAreNotSkipped)
{
    GameObject* go = MakeGameObject(true);
    RecordingComponent* first = Make<RecordingComponent>();
    RecordingComponent* second = Make<RecordingComponent>();
    RecordingComponent* third = Make<RecordingComponent>();
    go->AddComponentInternal(first);
    go->AddComponentInternal(second);
    go->AddComponentInternal(third);
    // Static, so that the lambda can use it without a capture.
    static RecordingComponent* removeOnce = nullptr;
    removeOnce = first;
    RecordingComponent::hook = [](Object* receiver) {
        if (receiver != removeOnce)
            return;
        // Cleared before the removal, so the hook acts once even if the removal sends further
        // messages.
        removeOnce = nullptr;
        GameObject& owner = static_cast<RecordingComponent*>(receiver)->GetGameObject();
        // The list is transform, first, second, third. Removing index 1 moves second into its
        // place, so a walk that simply went on to index 2 would reach third and miss second.
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(static_cast<Ludra::Component*>(receiver)));
    };
    Events().clear();
    go->SetLayer(3);
    // The hook is shared by all recording components and would otherwise stay active in later
    // tests.
    RecordingComponent::hook = nullptr;
    std::vector<int32_t> received;
    for (const Event& e : Events())
        if (e.what == "OnLayersChanged")
            received.push_back(e.instanceID);
    EXPECT_NE(std::find(received.begin(), received.end(), second->GetInstanceID()), received.end());
    EXPECT_NE(std::find(received.begin(), received.end(), third->GetInstanceID()), received.end());
    // Removal only detached this component, so destroying the game object would not reach it.
    DestroySingleObject(first);
    DestroyObjectHighLevel(go);
}

// A handler that destroys its own game object ends the send there; one that
// destroys another object does not.
TEST_F(DestroyTest, ASendEndsWhenAHandlerDestroysItsGameObject)
{
    // The first pass destroys an unrelated object, the second the sender itself.
    for (const bool own : {false, true})
    {
        GameObject* go = MakeGameObject(true);
        GameObject* other = MakeGameObject(true);
        RecordingComponent* components[3] = {Make<RecordingComponent>(), Make<RecordingComponent>(),
                                             Make<RecordingComponent>()};
        for (RecordingComponent* c : components)
            go->AddComponentInternal(c);
        // In the second pass the components are dead by the time the results are compared.
        const int32_t ids[3] = {components[0]->GetInstanceID(), components[1]->GetInstanceID(),
                                components[2]->GetInstanceID()};
        static Object* destroyer = nullptr;
        static GameObject* victim = nullptr;
        destroyer = components[0];
        victim = own ? go : other;
        RecordingComponent::hook = [](Object* receiver) {
            if (receiver != destroyer)
                return;
            // Reset first, so the destruction cannot set off the hook a second time.
            destroyer = nullptr;
            DestroyObjectHighLevel(victim);
        };
        Events().clear();
        go->SendMessage(kTransformChanged, 1, kMessageParameterInt);
        RecordingComponent::hook = nullptr;
        std::vector<int32_t> heard;
        for (const Event& e : Events())
            if (e.what == "OnTransformChanged")
                heard.push_back(e.instanceID);
        if (own)
        {
            // The first handler destroyed the owner, so the other two components must hear
            // nothing, and the third must be gone from the registry.
            EXPECT_EQ(heard, std::vector<int32_t>{ids[0]});
            EXPECT_EQ(Object::IDToPointer(ids[2]), nullptr);
            DestroyObjectHighLevel(other);
        }
        else
        {
            // Destroying the other object leaves the send alone: all three hear it, in the order
            // they were added.
            EXPECT_EQ(heard, (std::vector<int32_t>{ids[0], ids[1], ids[2]}));
            DestroyObjectHighLevel(go);
        }
    }
}
}  // namespace

// A scope puts back what it found, nested or left by an exception.
TEST_F(DestroyTest, ADeferralScopePutsBackWhatItFound)
{
    {
        ImmediateDestructionScope outer(true);
        {
            // Sets the value that is already in force. On leaving, it must restore true; a scope
            // that merely cleared the flag would fail the next check.
            ImmediateDestructionScope inner(true);
        }
        EXPECT_TRUE(GetDisableImmediateDestruction());
        {
            ImmediateDestructionScope now(false);
            EXPECT_FALSE(GetDisableImmediateDestruction());
        }
        EXPECT_TRUE(GetDisableImmediateDestruction());
        try
        {
            ImmediateDestructionScope thrown(false);
            // Leaves the scope by stack unwinding, so the destructor has to restore the outer
            // value of true.
            throw 1;
        }
        catch (int)
        {
        }
        EXPECT_TRUE(GetDisableImmediateDestruction());
    }
    // The outermost scope found false, so false is what it puts back.
    EXPECT_FALSE(GetDisableImmediateDestruction());
}
