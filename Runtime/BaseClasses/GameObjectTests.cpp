/*
 * Checks how game objects activate, repair and merge their component lists by comparing what
 * recording components and the log captured. Events() and Logged() keep what earlier steps added,
 * so a test clears them right before the action it measures. Otherwise the building of the objects
 * could be counted too. Event lists are compared whole, which pins order and receivers as well as
 * values.
 */
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// Keeps the events of one kind in recorded order and flattens each to "instanceID:value". An event
// with ID 12 and value 8 becomes "12:8".
std::vector<std::string> EventsOf(const std::string& what)
{
    std::vector<std::string> out;
    for (const Event& e : Events())
    {
        if (e.what == what)
            out.push_back(std::to_string(e.instanceID) + ":" + std::to_string(e.value));
    }
    return out;
}

// parent <- child <- grandchild, each with one recording component.
struct Hierarchy
{
    GameObject* go[3];
    Component* component[3];
    // Each object gets its component while inactive and is switched on while still a root; the
    // parent links come last. Activation records events, so users clear the log after
    // construction.
    Hierarchy()
    {
        for (int i = 0; i < 3; ++i)
        {
            go[i] = MakeGameObject(false);
            component[i] = Make<RecordingComponent>();
            GameObject::AddComponentInternal(*go[i], *component[i]);
            go[i]->SetSelfActive(true);
        }
        go[1]->QueryComponentTransform()->SetParent(go[0]->QueryComponentTransform());
        go[2]->QueryComponentTransform()->SetParent(go[1]->QueryComponentTransform());
    }
    std::string Id(int i, int value) const { return std::to_string(component[i]->GetInstanceID()) + ":" + std::to_string(value); }
};
}  // namespace

TEST(GameObjects, AddedComponentAwakesWithModeByActivation)
{
    GameObject* inactive = MakeGameObject(false);
    GameObject* active = MakeGameObject(true);
    Component* a = Make<RecordingComponent>();
    Component* b = Make<RecordingComponent>();
    Events().clear();
    inactive->AddComponentInternal(a);
    active->AddComponentInternal(b);
    const std::string ida = std::to_string(a->GetInstanceID()), idb = std::to_string(b->GetInstanceID());
    // The value is 0 for the component added to the inactive object and 8 for the one added to the
    // active object.
    EXPECT_EQ(EventsOf("awake"), (std::vector<std::string>{ida + ":0", idb + ":8"}));
    // The component's own kDidAddComponent callback saw itself being added.
    EXPECT_EQ(EventsOf("OnDidAddComponent").size(), 2u);
    EXPECT_EQ(&b->GetGameObject(), active);
    // Index 1, because the object already holds its transform at index 0.
    EXPECT_EQ(active->GetComponentIndex(b), 1);
    EXPECT_EQ(active->GetComponentIndex(a), -1);
}

TEST(GameObjects, DeactivationReachesDeepestFirstAndActivationAwakesAfterAllCaches)
{
    Hierarchy h;
    Events().clear();
    // Only the root's own flag changes. The last object loses its activity through the root but
    // keeps its self flag, as the two checks on it show.
    h.go[0]->SetSelfActive(false);
    EXPECT_EQ(EventsOf("deactivate"), (std::vector<std::string>{h.Id(2, 0), h.Id(1, 0), h.Id(0, 0)}));
    EXPECT_FALSE(h.go[2]->IsActive());
    EXPECT_TRUE(h.go[2]->IsSelfActive());

    Events().clear();
    h.go[0]->SetSelfActive(true);
    EXPECT_EQ(EventsOf("awake"), (std::vector<std::string>{h.Id(2, 8), h.Id(1, 8), h.Id(0, 8)}));
    EXPECT_EQ(EventsOf("active"), (std::vector<std::string>{h.Id(2, 1), h.Id(1, 1), h.Id(0, 1)}));

    // Moving a subtree under an inactive parent deactivates it.
    GameObject* off = MakeGameObject(false);
    Events().clear();
    h.go[1]->QueryComponentTransform()->SetParent(off->QueryComponentTransform());
    // go[0] is outside the moved subtree, so it must not appear here.
    EXPECT_EQ(EventsOf("deactivate"), (std::vector<std::string>{h.Id(2, 0), h.Id(1, 0)}));
}

TEST(GameObjects, PersistentGameObjectIsNeverActive)
{
    GameObject* go = MakeGameObject(false);
    go->SetIsPersistent(true);
    go->SetSelfActive(true);
    EXPECT_FALSE(go->IsActive());
    EXPECT_TRUE(go->IsActiveIgnoreImplicitPrefab());
}

TEST(GameObjects, LayerRangeAndTagLists)
{
    GameObject* go = MakeGameObject(true);
    go->SetLayer(5);
    Logged().clear();
    // 32 is the first value past the range, so the call must log once and leave the earlier layer
    // 5 in place.
    go->SetLayer(32);
    EXPECT_EQ(go->GetLayer(), 5u);
    EXPECT_EQ(CountLogged("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 1);

    Ludra::GameObjectManager& manager = Ludra::GetGameObjectManager();
    // These sizes count the manager's whole lists, so they hold only while no other active game
    // object is alive. Setting the tag moves the object from the active list to the tagged one.
    EXPECT_EQ(manager.activeNodes.size_slow(), 1u);
    go->SetTag(5);
    EXPECT_EQ(manager.activeNodes.size_slow(), 0u);
    EXPECT_EQ(manager.taggedNodes.size_slow(), 1u);
    go->SetSelfActive(false);
    EXPECT_EQ(manager.taggedNodes.size_slow(), 0u);
}

TEST(GameObjects, MissingTransformIsAddedAtTheFront)
{
    // The second argument leaves the transform out, so the recording component starts at index 0
    // and the repair has to insert before it.
    GameObject* go = MakeGameObject(false, false);
    GameObject::AddComponentInternal(*go, *Make<RecordingComponent>());
    Logged().clear();
    go->CheckConsistency();
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), ClassID_Transform);
    EXPECT_EQ(CountLogged("Transform component could not be found on game object. Adding one!"), 1);
    EXPECT_EQ(Logged().size(), 1u);
}

TEST(GameObjects, ConsistencyRepairsLoadedComponentLists)
{
    FakePersistentManager persistent;
    GameObject* go = MakeGameObject(false);
    go->SetName("Crate");
    Component* listed = Make<RecordingComponent>();
    GameObject::AddComponentInternal(*go, *listed);
    go->GetComponentContainerInternal().push_back({RecordingComponent::kClassID, listed});  // listed twice
    Component* orphan = Make<RecordingComponent>();                                         // broken back-reference
    go->GetComponentContainerInternal().push_back({RecordingComponent::kClassID, orphan});
    GameObject* other = MakeGameObject(false);
    Component* foreign = Make<RecordingComponent>();  // belongs to another game object
    GameObject::AddComponentInternal(*other, *foreign);
    go->GetComponentContainerInternal().push_back({RecordingComponent::kClassID, foreign});
    go->GetComponentContainerInternal().push_back({ClassID_Transform, nullptr});  // could not be loaded

    Logged().clear();
    go->CheckConsistency();
    EXPECT_EQ(CountLogged("Object GameObject (named 'Crate') has multiple entries of the same RecordingComponent "
                          "component. Removing it!"),
              1);
    EXPECT_EQ(CountLogged("Component Transform could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(CountLogged("Component (RecordingComponent) has a broken GameObject reference. Fixing!"), 1);
    EXPECT_EQ(CountLogged("Failed to load component (RecordingComponent)! Removing it!"), 1);
    // Six entries go in: transform, listed, listed, orphan, foreign and a null one. The second
    // listed, foreign and the null entry are dropped, which leaves three in their old order.
    ASSERT_EQ(go->GetComponentCount(), 3);
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), listed);
    EXPECT_EQ(go->GetComponentPtrAtIndex(2), orphan);
    EXPECT_EQ(orphan->GetGameObjectPtr(), go);
    // Only the entry was removed; the component itself lives on and still belongs to the other
    // object.
    EXPECT_EQ(foreign->GetHideFlags(), 61);
    EXPECT_EQ(foreign->GetGameObjectPtr(), other);
}

TEST(GameObjects, PlainTransformMergesIntoRectTransform)
{
    GameObject* go = Make<GameObject>();
    Transform* plain = Make<Transform>();
    Transform* rect = Make<UI::RectTransform>();
    // Both transforms are added behind this component, so the index check below also shows that
    // the surviving one moves to the front.
    GameObject::AddComponentInternal(*go, *Make<RecordingComponent>());
    GameObject::AddComponentInternal(*go, *plain);
    GameObject::AddComponentInternal(*go, *rect);
    GameObject* parent = MakeGameObject(false);
    GameObject* child = MakeGameObject(false);
    plain->SetParent(parent->QueryComponentTransform());
    child->QueryComponentTransform()->SetParent(plain);
    plain->SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));
    plain->SetLocalRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    plain->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // Taken now because the merge destroys the plain transform; afterwards its pointer must not be
    // read.
    const int32_t plainID = plain->GetInstanceID();

    Logged().clear();
    go->CheckConsistency();
    EXPECT_EQ(CountLogged("GameObject has multiple Transform components! Merged into single one."), 1);
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), rect);
    EXPECT_EQ(Object::IDToPointer(plainID), nullptr);
    EXPECT_EQ(rect->GetParent(), parent->QueryComponentTransform());
    // The links are checked from both sides: the parent must list the rect transform with no entry
    // left for the plain one, and the child must point to it.
    ASSERT_EQ(parent->QueryComponentTransform()->GetChildrenCount(), 1);
    EXPECT_EQ(&parent->QueryComponentTransform()->GetChild(0), rect);
    ASSERT_EQ(rect->GetChildrenCount(), 1);
    EXPECT_EQ(child->QueryComponentTransform()->GetParent(), rect);
    // The rect transform takes the plain one's values, its anchored position
    // from the position's x and y.
    auto* merged = static_cast<UI::RectTransform*>(rect);
    EXPECT_EQ(merged->GetAnchoredPosition(), Vector2f(3.0f, 4.0f));
    EXPECT_EQ(merged->GetLocalPosition(), Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(merged->GetLocalRotation(), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    EXPECT_EQ(merged->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(merged->GetLocalTransformType(), ComputeLocalTransformType(Vector3f(2.0f, 2.0f, 2.0f)));
}

TEST(GameObjects, ComponentNamesFollowTheirGameObject)
{
    GameObject* go = MakeGameObject(false);
    Component* component = Make<RecordingComponent>();
    // Without a game object the name falls back to the class name; once attached, SetName on the
    // component renames the game object.
    EXPECT_STREQ(component->GetName(), "RecordingComponent");
    GameObject::AddComponentInternal(*go, *component);
    component->SetName("Lamp");
    EXPECT_STREQ(go->GetName(), "Lamp");
    EXPECT_EQ(go->QueryComponent<Ludra::Component>(), go->GetComponentPtrAtIndex(0));
    // The derived count takes in the transform and the recording component, whereas the exact
    // lookup finds nothing because neither is of the base class itself.
    EXPECT_EQ(go->CountDerivedComponents(ClassID_Component), 2);
    EXPECT_EQ(go->QueryComponentExactTypeImplementation(ClassID_Component), nullptr);
}
