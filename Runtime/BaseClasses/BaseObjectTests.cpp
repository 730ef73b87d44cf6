/*
 * Checks the object registry from the outside: tests make objects with Make or Object::Produce,
 * destroy them with DestroySingleObject and compare what the class queries and the instance map
 * answer in between. The identifier counter, the class registrations and the instance map are
 * shared by the whole process, so identifiers are compared with an earlier object's and not with
 * fixed numbers. The later tests resolve PPtr through the map and then a fake persistent manager,
 * and follow a scripting wrapper until its object goes. Both fakes record calls as strings, which
 * lets one comparison cover calls, arguments and order.
 */
#include <algorithm>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

TEST(ObjectRegistry, RunTimeIdentifiersCountDownByTwoAndJumpAfterManagersLoad)
{
    // The process's first objects take -12 and -14; after the other tests of
    // the executable the count has gone further down, below the managers' jump
    // once a test has loaded them.
    const int32_t first = Make<GameObject>()->GetInstanceID();
    EXPECT_LE(first, -12);
    // A negative odd number leaves -1 here, not 1, so comparing with 0 holds for either sign.
    EXPECT_EQ(first % 2, 0);
    EXPECT_EQ(Make<GameObject>()->GetInstanceID(), first - 2);
    Object::DoneLoadingManagers();
    const int32_t afterManagers = Make<GameObject>()->GetInstanceID();
    // Two objects exist by now, so without a jump the next identifier is first - 4. With first =
    // -12 that is -16, and the jump gives -10002; with first = -20000 the counter is already past
    // the jump and simply goes on to -20004.
    EXPECT_EQ(afterManagers, std::min(first - 4, -10002));
    Object::DoneLoadingManagers();  // only raises a counter that is still above -10000
    EXPECT_EQ(Make<GameObject>()->GetInstanceID(), afterManagers - 2);
}

TEST(ObjectRegistry, ClassTableAnswersQueries)
{
    int count = 0;
    const ClassTableEntry* table = GetClassTable(count);
    // The exact size is pinned, so adding or removing a table entry means changing this number
    // too.
    EXPECT_EQ(count, 173);
    for (int i = 0; i < count; ++i)
    {
        const int32_t id = table[i].classID;
        EXPECT_TRUE(Object::IsDerivedFromClassID(id, id)) << id;
        EXPECT_STREQ(Object::ClassIDToString(id), table[i].name);
        EXPECT_EQ(Object::StringToClassID(table[i].name), id);
        // The root's base is -1 in the table, but the query reports 0 for it: max(-1, 0) = 0. An
        // answer of 0 therefore does not tell the root from a class derived directly from it.
        EXPECT_EQ(Object::GetSuperClassID(id), std::max(table[i].baseClassID, 0));
        EXPECT_EQ(Object::ClassIDToRTTI(id)->isAbstract, table[i].isAbstract) << id;
    }
    // The first argument is the class asked about and the second the possible base; the
    // RectTransform and Transform pair is tried both ways round to fix that order.
    EXPECT_FALSE(Object::IsDerivedFromClassID(ClassID_GameObject, ClassID_Component));
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID_RectTransform, ClassID_Transform));
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID_SpringJoint2D, ClassID_Behaviour));
    EXPECT_FALSE(Object::IsDerivedFromClassID(ClassID_Transform, ClassID_RectTransform));
    // An unknown identifier yields an empty string, not null, while an unknown name yields -1,
    // because 0 is a real class.
    EXPECT_STREQ(Object::ClassIDToString(17), "");
    EXPECT_EQ(Object::StringToClassID("NoSuchClass"), -1);
    EXPECT_EQ(Object::GetSuperClassID(ClassID_Object), 0);
}

TEST(ObjectRegistry, NonAbstractComponentsOmitAbstractBases)
{
    std::vector<int32_t> classes;
    Object::FindAllDerivedClasses(ClassID_Component, classes, true);
    for (int32_t abstractID : {ClassID_Behaviour, ClassID_Renderer, ClassID_Collider, ClassID_Collider2D,
                               ClassID_Joint, ClassID_AudioFilter})
        EXPECT_EQ(std::count(classes.begin(), classes.end(), abstractID), 0) << abstractID;
    EXPECT_EQ(std::count(classes.begin(), classes.end(), ClassID_Transform), 1);
    // The class asked for is part of its own result, which AddRule in ComponentRequirement.cpp
    // relies on to cover the base class of a rule.
    EXPECT_EQ(std::count(classes.begin(), classes.end(), ClassID_Component), 1);
    std::vector<int32_t> all;
    Object::FindAllDerivedClasses(ClassID_Component, all, false);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(std::count(all.begin(), all.end(), ClassID_Behaviour), 1);
}

TEST(ObjectRegistry, ProduceGivesNullWithoutAWorkingFactory)
{
    EXPECT_EQ(Object::Produce(ClassID_Object, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    EXPECT_EQ(Object::Produce(ClassID_GameManager, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    EXPECT_EQ(Object::Produce(ClassID_GlobalGameManager, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    EXPECT_EQ(Object::Produce(ClassID_Light, 0, kMemBaseObject, kCreateAndRegister), nullptr);   // no implementation
    EXPECT_EQ(Object::Produce(17, 0, kMemBaseObject, kCreateAndRegister), nullptr);             // unregistered
    // The count covers all loaded objects, so this shows that no failed request left one behind,
    // and it also needs the objects of earlier tests to be gone.
    EXPECT_EQ(Object::GetLoadedObjectCount(), 0u);
}

TEST(ObjectRegistry, RegisteringAClassRegistersItsBaseChainFirst)
{
    EXPECT_NE(Object::ClassIDToRTTI(ClassID_GameObject)->factory, nullptr);
    const Object::RTTI* rtti = Object::ClassIDToRTTI(ClassID_RectTransform);
    std::vector<int32_t> chain;
    // The walk ends at the root, whose base pointer is null: 224, 4, 2, 18, then 0. A missing link
    // would shorten the list.
    for (; rtti != nullptr; rtti = rtti->base)
        chain.push_back(rtti->classID);
    EXPECT_EQ(chain, (std::vector<int32_t>{224, 4, 2, 18, 0}));
}

TEST(ObjectRegistry, DuplicateClassRegistrationLogsAndTheLaterWins)
{
    Logged().clear();
    // Being static, the variable can be used by lambdas without a capture, and only captureless
    // lambdas convert to plain function pointers.
    static int calls = 0;
    RegisterInitializeClassCallback(250, nullptr, [] { calls = 1; }, nullptr, nullptr);
    RegisterInitializeClassCallback(250, nullptr, [] { calls = 2; }, nullptr, nullptr);
    EXPECT_EQ(CountLogged("ClassID: 250 is already registered. ClassID's have to be unique"), 1);
    Object::CallInitializeClass();
    EXPECT_EQ(calls, 2);
}

TEST(ObjectRegistry, ProduceWithIdentifierHonoursTheCreationMode)
{
    Object* registered = Object::Produce(ClassID_GameObject, 501, kMemBaseObject, kCreateAndRegister);
    // Deferred registration builds the object with its identifier but keeps it out of the map, so
    // lookups by 503 give null until RegisterInstanceID is called.
    Object* deferred = Object::Produce(ClassID_GameObject, 503, kMemBaseObject, kCreateDeferRegistration);
    EXPECT_EQ(Object::IDToPointer(501), registered);
    EXPECT_EQ(Object::IDToPointer(503), nullptr);
    EXPECT_EQ(deferred->GetClassID(), ClassID_GameObject);
    Object::RegisterInstanceID(deferred);
    EXPECT_EQ(Object::IDToPointer(503), deferred);

    int32_t ids[] = {501, 505, 503, -7};
    // Identifiers of loaded objects are overwritten with 0 in place and the others keep their
    // position: 501 and 503 are loaded, so {501, 505, 503, -7} becomes {0, 505, 0, -7}.
    Object::CheckInstanceIDsLoaded(ids, 4);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{0, 505, 0, -7}));
}

TEST(ObjectRegistry, DestroyEventsFireBeforeLeavingTheMapNewestFirst)
{
    Object* object = Make<GameObject>();
    static std::vector<std::pair<int, bool>> seen;
    auto listener = [](void* userData, Object* sender, int32_t kind) {
        EXPECT_EQ(kind, kWillDestroyEvent);
        // Each entry pairs the listener's number with whether the sender could still be found by
        // identifier at the time of the event.
        seen.push_back({static_cast<int>(reinterpret_cast<intptr_t>(userData)),
                        Object::IDToPointer(sender->GetInstanceID()) == sender});
    };
    object->AddEvent(listener, reinterpret_cast<void*>(1));
    object->AddEvent(listener, reinterpret_cast<void*>(2));
    object->AddEvent(listener, reinterpret_cast<void*>(3));
    // A listener is identified by function and user data together; all three share one function,
    // so only the entry with 2 goes.
    object->RemoveEvent(listener, reinterpret_cast<void*>(2));
    EXPECT_TRUE(object->HasEvent(listener, reinterpret_cast<void*>(1)));
    EXPECT_FALSE(object->HasEvent(listener, reinterpret_cast<void*>(2)));
    // The identifier is read beforehand because the object may not be touched after
    // DestroySingleObject.
    const int32_t id = object->GetInstanceID();
    DestroySingleObject(object);
    // Added as 1, 2, 3 with 2 removed, the listeners run as 3, then 1, and both still find the
    // object in the map.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{3, true}, {1, true}}));
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

TEST(ObjectRegistry, FindObjectsOfTypeWalksDerivedClassesSorted)
{
    GameObject* go = MakeGameObject(false);
    Make<UI::RectTransform>();
    std::vector<Object*> transforms;
    // One transform comes with the game object and the other is the RectTransform made on its own,
    // found because it derives from Transform.
    EXPECT_EQ(Object::FindObjectsOfType(ClassID_Transform, &transforms, true), 2);
    EXPECT_TRUE(std::is_sorted(transforms.begin(), transforms.end(), [](Object* a, Object* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    }));
    // A null vector asks for the count alone; the cast picks the overload, which a bare nullptr
    // would leave open.
    EXPECT_EQ(Object::FindObjectsOfType(ClassID_Component, static_cast<std::vector<Object*>*>(nullptr)), 2);
    std::vector<int32_t> ids;
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID_GameObject, &ids, true), 1);
    EXPECT_EQ(ids[0], go->GetInstanceID());
}

TEST(ObjectRegistry, IdentifierMapKeepsItsBucketsFromLevelToLevel)
{
    // Three levels of objects, each made and then destroyed but for a few:
    // the map grows for the first and neither shrinks after it nor grows
    // again for the others (every object takes a new identifier, so the
    // later levels fill it with deleted buckets too).
    size_t first = 0;
    std::vector<Object*> objects;
    for (int level = 0; level < 3; ++level)
    {
        for (int i = 0; i < 20000; ++i)
            objects.push_back(Make<GameObject>());
        // Measured at the level's peak, before the objects go. From the second level on, the peak
        // also includes the ten survivors of the level before, so 20010 objects are alive.
        const size_t buckets = Object::GetObjectMapBucketCount();
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        for (int i = 0; i < 10; ++i)
            objects.push_back(Make<GameObject>());
        if (level == 0)
            first = buckets;
        EXPECT_EQ(buckets, first) << "level " << level;
        EXPECT_EQ(Object::GetObjectMapBucketCount(), first) << "after level " << level;
    }
    for (Object* object : objects)
        DestroySingleObject(object);
}

TEST(ObjectRegistry, HideFlagsKeepOnlySixBitsAndLeaveTheClass)
{
    GameObject* go = Make<GameObject>();
    // The qualified call runs Object's own version even if a derived class overrides it. 0x41 has
    // bits 0 and 6 set; keeping six bits gives 0x41 & 0x3F = 1, and the dropped bit must not show
    // up in the class or memory label read below.
    go->Object::SetHideFlags(0x41);
    EXPECT_EQ(go->GetHideFlags(), 1);
    EXPECT_EQ(go->GetClassID(), ClassID_GameObject);
    EXPECT_EQ(go->GetMemoryLabel(), kMemBaseObject);
}

TEST(PersistentPointers, ResolveThroughMapThenPersistentManager)
{
    FakePersistentManager persistent;
    // Makes identifier 40 known to the fake as a stored game object that is not loaded yet.
    persistent.fileObjects[40] = ClassID_GameObject;

    PPtr<GameObject> null;
    EXPECT_EQ(static_cast<GameObject*>(null), nullptr);
    EXPECT_TRUE(persistent.calls.empty());

    GameObject* live = Make<GameObject>();
    PPtr<GameObject> toLive(live);
    EXPECT_EQ(static_cast<GameObject*>(toLive), live);
    const int32_t goneID = live->GetInstanceID();
    DestroySingleObject(live);
    // The pointer resolves its identifier on each use, so after the object's destruction it yields
    // null and not a stale address.
    EXPECT_EQ(static_cast<GameObject*>(toLive), nullptr);
    EXPECT_EQ(PPtr<GameObject>::FromInstanceID(goneID).operator->(), nullptr);

    GameObject* loaded = PPtr<GameObject>::FromInstanceID(40);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 40);
    // Comparing the whole list also shows that looking up the destroyed object's identifier caused
    // no read, and that destroying it, never having been persistent, caused no call either.
    EXPECT_EQ(persistent.calls, (std::vector<std::string>{"ReadObject 40 -1"}));
    EXPECT_EQ(static_cast<GameObject*>(PPtr<GameObject>::FromInstanceID(40)), loaded);  // from the map now

    // A persistent object leaves its file when destroyed.
    DestroySingleObject(loaded);
    EXPECT_EQ(persistent.calls.back(), "MakeObjectUnpersistent 40 1");
}

TEST(PersistentPointers, DynamicCastAnswersFromTheClassTable)
{
    Object* rect = Make<UI::RectTransform>();
    Object* go = Make<GameObject>();
    EXPECT_EQ(dynamic_pptr_cast<Transform*>(rect), rect);
    EXPECT_EQ(dynamic_pptr_cast<Transform*>(go), nullptr);
    EXPECT_EQ(dynamic_pptr_cast<Transform*>(static_cast<Object*>(nullptr)), nullptr);
    // A PPtr argument is resolved to its object first and then checked against the class table
    // like a raw pointer.
    EXPECT_EQ(dynamic_pptr_cast<Ludra::Component*>(PPtr<Object>(rect)), rect);
}

namespace
{
// Installs itself as the scripting bridge for its own lifetime and removes itself at the end, so
// it must outlive the calls it is to record.
struct RecordingBridge : ScriptingObjectBridge
{
    RecordingBridge() { SetScriptingObjectBridge(this); }
    ~RecordingBridge() override { SetScriptingObjectBridge(nullptr); }
    int32_t GCHandleNew(ScriptingObject*) override
    {
        calls.push_back("new");
        // A fixed handle lets the test recognise the same value in GetGCHandle and in the later
        // free.
        return 77;
    }
    void GCHandleFree(int32_t handle) override { calls.push_back("free " + std::to_string(handle)); }
    void SetCachedPtrOnScriptingWrapper(ScriptingObject*, Object* native) override
    {
        calls.push_back(native == nullptr ? "ptr null" : "ptr set");
    }
    void SetInstanceIDOnScriptingWrapper(ScriptingObject*, int32_t id) override
    {
        calls.push_back("id " + std::to_string(id));
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST(ScriptWrapper, IsPinnedAndDetachedWhenTheObjectGoes)
{
    RecordingBridge bridge;
    Object* object = Make<GameObject>();
    // Just a non-null address to stand for a wrapper; the bridge's methods ignore that argument
    // and do not read through it.
    auto* wrapper = reinterpret_cast<ScriptingObject*>(&bridge);
    object->SetCachedScriptingObject(wrapper);
    EXPECT_EQ(object->GetGCHandle(), 77);
    DestroySingleObject(object);
    // The wrapper's native pointer is cleared before the handle is freed, so the wrapper is still
    // pinned while it is written to.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"new", "ptr null", "free 77"}));
}
