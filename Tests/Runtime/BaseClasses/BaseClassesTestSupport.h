// Shared by the tests of this folder only: engine class start-up, a log
// recorder, and recording fakes of the persistent manager and the script
// runtime.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace testsupport
{
// A function-local static in an inline function gives every source file of the program the same
// vector, built on first use. Nothing in this header empties it, so a test that counts lines
// clears it first or compares with an earlier count.
inline std::vector<std::string>& Logged()
{
    static std::vector<std::string> logged;
    return logged;
}

inline bool RecordLog(LogType, const char* format, va_list args)
{
    // Longer messages are cut to 2047 characters plus the terminator, so CountLogged cannot find
    // text beyond that point.
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, args);
    Logged().push_back(text);
    return false;
}

// Counts lines, not occurrences: a line that holds `part` twice adds one.
inline int CountLogged(const std::string& part)
{
    int count = 0;
    for (const std::string& line : Logged())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// What a component saw, in order, across all test components.
struct Event
{
    int32_t instanceID;
    // Either a message name or one of the fixed words "awake", "active", "deactivate", "update"
    // and "reset".
    std::string what;
    // Its meaning depends on `what`: the awake mode, 1 or 0 for active, the deactivate operation,
    // the message's payload, the execution order, or the class identifier for a reset.
    int value;
};
// Components, managers and behaviours all append here, so one list shows the order of calls
// between different objects. Like Logged(), it is not emptied by this header.
inline std::vector<Event>& Events()
{
    static std::vector<Event> events;
    return events;
}

// A component that records its awakes, deactivations and messages.
class RecordingComponent : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<RecordingComponent>("RecordingComponent", false); }
    static void InitializeClass()
    {
        // The last argument declares the parameter type the handler expects. It has to agree with
        // the message's own type, or the message is not delivered; MismatchedComponent relies on
        // that with this same message.
        GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnMessage, kMessageParameterInt);
        GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnMessage, ClassID_Component);
        GameObject::RegisterMessageHandler(kClassID, kLayerChanged, &OnMessage, 0);
        GameObject::RegisterMessageHandler(kClassID, kPlayerPause, &OnMessage, kMessageParameterBool);
    }
    // Uses the receiver only as an Object, never as a RecordingComponent, because
    // MismatchedComponent registers this same function for its own class.
    static void OnMessage(Object* receiver, int messageID, MessageData& data)
    {
        // The payload is read as an int whatever parameter type was registered. The event is
        // stored before the hook runs, so anything the hook sets off appears later in the list.
        Events().push_back(
            {receiver->GetInstanceID(), GameObject::GetMessageHandler().MessageIDToName(messageID), data.GetInt()});
        if (hook != nullptr)
            hook(receiver);
    }
    // Static, so one hook serves all instances, those of DerivedRecordingComponent included. It
    // stays set across tests until it is put back to null.
    static inline void (*hook)(Object* receiver) = nullptr;

    RecordingComponent(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // An awake on a game object leaves two events, "awake" with the mode and then "active" with 1
    // or 0; without a game object only the first is stored.
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Events().push_back({GetInstanceID(), "awake", mode});
        // Caches of the whole hierarchy must be settled when an awake runs.
        if (GetGameObjectPtr() != nullptr)
            Events().push_back({GetInstanceID(), "active", GetGameObject().IsActive() ? 1 : 0});
        if (awakeHook != nullptr)
            awakeHook(this);
    }
    // Runs after both awake events are stored, so a hook that creates or activates other objects
    // adds its events behind them.
    static inline void (*awakeHook)(Object* awoken) = nullptr;
    void Deactivate(DeactivateOperation operation) override
    {
        Events().push_back({GetInstanceID(), "deactivate", operation});
    }
};

// Registers no handler of its own: inherits those of RecordingComponent.
class DerivedRecordingComponent : public RecordingComponent
{
public:
    static constexpr int32_t kClassID = 10;
    using Super = RecordingComponent;
    // Has to be declared again: the inherited version would register RecordingComponent, not this
    // class.
    static void RegisterClass() { RegisterObjectClass<DerivedRecordingComponent>("DerivedRecordingComponent", false); }
    DerivedRecordingComponent(MemLabelId label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}
    // Without this override the object would report class 7 and pass for a plain
    // RecordingComponent.
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// Declares a parameter type that differs from the message's: never receives it.
class MismatchedComponent : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 14;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<MismatchedComponent>("MismatchedComponent", false); }
    static void InitializeClass()
    {
        // RecordingComponent registers the same message with an int parameter. Were the message
        // delivered here after all, OnMessage would store an event with this component's instance
        // identifier, which a test can look for.
        GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &RecordingComponent::OnMessage,
                                           kMessageParameterBool);
    }
    MismatchedComponent(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// Stands in for the script host: one general callback for every message,
// applying the enabled rule the script host applies.
class FakeScriptBehaviour : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 16;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<FakeScriptBehaviour>("FakeScriptBehaviour", false); }
    static void InitializeClass() { GameObject::RegisterAllMessagesHandler(kClassID, &OnAnyMessage, &CanHandle); }
    static void OnAnyMessage(Object* receiver, int messageID, MessageData&)
    {
        // The cast holds because InitializeClass registers this callback for this class's
        // identifier only.
        auto* self = static_cast<FakeScriptBehaviour*>(receiver);
        const MessageIdentifier& message = GameObject::GetMessageHandler().MessageIDToMessageIdentifier(messageID);
        // A message held back by the rule leaves no trace; `received` lists just those that
        // passed, in order of arrival and for this one object, unlike the shared Events().
        if (ShouldDeliverMessageToScript(message, self->enabled))
            self->received.push_back(message.messageName);
    }
    // Accepts everything, so the enabled rule in OnAnyMessage is the only filter this class
    // applies.
    static bool CanHandle(Object*, int, MessageData&) { return true; }

    FakeScriptBehaviour(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    bool enabled = true;
    std::vector<std::string> received;
};

// Test stand-ins for manager classes that have no implementation yet.
template <int32_t ID, class Base>
class TestManager : public Base
{
public:
    static constexpr int32_t kClassID = ID;
    using Super = Base;
    static void RegisterClass()
    {
        int count = 0;
        const ClassTableEntry* table = GetClassTable(count);
        for (int i = 0; i < count; ++i)
        {
            if (table[i].classID == ID)
                RegisterObjectClass<TestManager>(table[i].name, false);
        }
    }
    TestManager(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return ID; }
    // Records the class identifier as the value, so a test can tell which manager was reset. The
    // `this->` is needed because the base is a template parameter and its members are not found by
    // plain name.
    void Reset() override { Events().push_back({this->GetInstanceID(), "reset", ID}); }
};

// The fold expression makes one call for each identifier, from left to right: <5, 47> registers
// TestManager<5, GlobalGameManager>, then TestManager<47, GlobalGameManager>.
template <int32_t... IDs>
inline void RegisterGlobalTestManagers()
{
    (RegisterInitializeClassCallback(IDs, &TestManager<IDs, GlobalGameManager>::RegisterClass, nullptr, nullptr,
                                     nullptr),
     ...);
}

template <int32_t... IDs>
inline void RegisterLevelTestManagers()
{
    (RegisterInitializeClassCallback(IDs, &TestManager<IDs, LevelGameManager>::RegisterClass, nullptr, nullptr,
                                     nullptr),
     ...);
}

// A behaviour that records its calls and joins the update list of its
// manager under its execution order.
class TestBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = 22;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<TestBehaviour>("TestBehaviour", false); }

    // The list node is a member and points back at its own behaviour, so joining and leaving the
    // update list use the same node for the object's whole life.
    TestBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateNode(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void Update() override
    {
        Events().push_back({GetInstanceID(), "update", executionOrder});
        if (onUpdate != nullptr)
            onUpdate(*this);
    }
    // The order is handed over here, so a test sets executionOrder before the behaviour joins its
    // manager.
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder); }
    // The node is taken off the list before the callback runs, so onRemove sees a behaviour that
    // has already left.
    void RemoveFromManager() override
    {
        BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
        if (onRemove != nullptr)
            onRemove(*this);
    }

    int32_t executionOrder = 0;
    // A plain function pointer takes only functions and lambdas without captures; state a callback
    // needs travels through `user`, which this class itself never reads.
    void (*onUpdate)(TestBehaviour& self) = nullptr;
    void (*onRemove)(TestBehaviour& self) = nullptr;
    void* user = nullptr;

private:
    BehaviourListNode m_UpdateNode;
};

// Stand-ins for engine classes implemented elsewhere, registered under their
// real identifiers, names and bases so that class rules apply to them.
template <int32_t ID, class Base>
class StandIn : public Base
{
public:
    static constexpr int32_t kClassID = ID;
    static void RegisterClass()
    {
        int count = 0;
        const ClassTableEntry* table = GetClassTable(count);
        for (int i = 0; i < count; ++i)
        {
            if (table[i].classID != ID)
                continue;
            // The parent is registered first, because the call below names it as the base.
            Object::RegisterClassFromTable(table[i].baseClassID);
            Object::RegisterClass(ID, table[i].baseClassID, table[i].name, static_cast<int32_t>(sizeof(StandIn)),
                                  &ProduceObject<StandIn>, false, false);
        }
    }
    StandIn(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return ID; }
};

class StandInBehaviourBase : public Behaviour
{
public:
    StandInBehaviourBase(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

template <int32_t... IDs>
inline void RegisterStandInComponents()
{
    (RegisterInitializeClassCallback(IDs, &StandIn<IDs, Ludra::Component>::RegisterClass, nullptr, nullptr, nullptr),
     ...);
}

// The objects a test made go when it ends, so that each test sees only its
// own (the loaded count, the objects found by class, the active game
// objects, the managers the context finds) whether it runs alone or after
// the others of its executable.
class ObjectSweeper : public ::testing::EmptyTestEventListener
{
    // GoogleTest calls this before it constructs the fixture and calls OnTestEnd after the fixture
    // is gone. Objects made in SetUpTestSuite therefore count as existing before, and the sweep
    // leaves them alone.
    void OnTestStart(const ::testing::TestInfo&) override { m_Before = LiveObjects(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::vector<int32_t> made = LiveObjects();
        std::vector<int32_t> fresh;
        // set_difference needs both ranges sorted, which LiveObjects() sees to. With 2 and 4
        // before and 2, 4, 6 and 8 after, `fresh` becomes 6 and 8.
        std::set_difference(made.begin(), made.end(), m_Before.begin(), m_Before.end(), std::back_inserter(fresh));
        // Game objects first, each with its components and children; then
        // whatever stands alone.
        for (bool gameObjects : {true, false})
            for (int32_t id : fresh)
                if (Object* object = Object::IDToPointer(id))
                {
                    // Destroying a game object takes its components and children along, though
                    // their identifiers are still in `fresh`. Each identifier is therefore looked
                    // up again just before use, and those already gone are skipped. The first pass
                    // leaves everything but game objects alone.
                    if (object->IsDerivedFrom(ClassID_GameObject))
                        DestroyObjectHighLevel(object);
                    else if (!gameObjects)
                        DestroySingleObject(object);
                }
    }
    // Returns identifiers instead of pointers because a pointer kept from the start of a test
    // could dangle by its end.
    static std::vector<int32_t> LiveObjects()
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfType(ClassID_Object, &objects);
        std::vector<int32_t> ids;
        for (Object* object : objects)
            ids.push_back(object->GetInstanceID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int32_t> m_Before;
};

// Runs the engine's class start-up once per test process.
class BaseClassesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ObjectSweeper);
        // Installed ahead of the start-up calls, so whatever they log is recorded as well.
        SetLogEntryHandler(&RecordLog);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAllClasses();
        RegisterInitializeClassCallback(RecordingComponent::kClassID, &RecordingComponent::RegisterClass,
                                        &RecordingComponent::InitializeClass, nullptr, nullptr);
        // No class initialiser is passed: the inherited InitializeClass would register the
        // handlers for class 7 a second time, not for this class.
        RegisterInitializeClassCallback(DerivedRecordingComponent::kClassID, &DerivedRecordingComponent::RegisterClass,
                                        nullptr, nullptr, nullptr);
        RegisterInitializeClassCallback(MismatchedComponent::kClassID, &MismatchedComponent::RegisterClass,
                                        &MismatchedComponent::InitializeClass, nullptr, nullptr);
        RegisterInitializeClassCallback(FakeScriptBehaviour::kClassID, &FakeScriptBehaviour::RegisterClass,
                                        &FakeScriptBehaviour::InitializeClass, nullptr, nullptr);
        RegisterInitializeClassCallback(TestBehaviour::kClassID, &TestBehaviour::RegisterClass, nullptr, nullptr,
                                        nullptr);
        // Renderer, physics and text stand-ins; the camera is a behaviour.
        RegisterStandInComponents<ClassID_MeshRenderer, ClassID_Rigidbody, ClassID_HingeJoint, ClassID_BoxCollider2D,
                                  ClassID_BoxCollider, ClassID_TextMesh, ClassID_Rigidbody2D, ClassID_MeshFilter>();
        // Registered apart from the others because RegisterStandInComponents fixes the C++ base to
        // Ludra::Component, and the camera needs a Behaviour.
        RegisterInitializeClassCallback(ClassID_Camera, &StandIn<ClassID_Camera, StandInBehaviourBase>::RegisterClass,
                                        nullptr, nullptr, nullptr);
        // Every global manager class but the tag manager and the delayed-call
        // manager, and the level managers.
        RegisterGlobalTestManagers<129, 13, 11, 94, 116, 30, 5, 55, 141, 47, 147, 149, 155, 126, 19, 300>();
        RegisterLevelTestManagers<29, 104, 127, 157, 196>();

        Object::InitializeAllClasses();
        // The order matters: the message identifiers are set up before CallInitializeClass, where
        // the classes register handlers against them, and the handler tables are completed only
        // after that.
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
    }
};

// An inline variable has one definition in the whole program, so the environment is added once
// however many test files include this header. GoogleTest owns and deletes it.
inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new BaseClassesEnvironment);

// T must be registered by the environment above, since the object is made from its class
// identifier and the cast is unchecked. ObjectSweeper destroys the result if the test does not.
template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// The transform is attached before activation, so the game object is complete when it becomes
// active.
inline GameObject* MakeGameObject(bool active, bool withTransform = true)
{
    GameObject* go = Make<GameObject>();
    if (withTransform)
        GameObject::AddComponentInternal(*go, *Make<Transform>());
    if (active)
        go->Activate();
    return go;
}

// A persistent manager that records what it was asked and serves objects
// from a table.
class FakePersistentManager : public PersistentManagerInterface
{
public:
    // Installs itself for its own lifetime. The destructor sets null, not the interface that was
    // there before, so keep just one fake alive at a time.
    FakePersistentManager() { SetPersistentManagerInterface(this); }
    ~FakePersistentManager() override { SetPersistentManagerInterface(nullptr); }

    // Serves each entry once. With fileObjects[42] = 1, the first read makes an object of class 1
    // under identifier 42 and removes the entry; a second read returns null. Both are noted in
    // `calls`.
    Object* ReadObject(int32_t instanceID, AwakeFromLoadMode mode) override
    {
        calls.push_back("ReadObject " + std::to_string(instanceID) + " " + std::to_string(mode));
        auto it = fileObjects.find(instanceID);
        if (it == fileObjects.end())
            return nullptr;
        Object* object = Object::Produce(it->second, instanceID, kMemBaseObject, kCreateAndRegister);
        if (object != nullptr)
            object->SetIsPersistent(true);
        fileObjects.erase(it);
        return object;
    }
    // Turns false for an object once ReadObject has served it, because its entry is gone.
    bool IsObjectAvailable(int32_t instanceID) override
    {
        calls.push_back("IsObjectAvailable " + std::to_string(instanceID));
        return fileObjects.count(instanceID) != 0;
    }
    // Only notes the request; the object's persistent flag stays as it was.
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override
    {
        calls.push_back("MakeObjectUnpersistent " + std::to_string(instanceID) + " " + std::to_string(mode));
    }
    // This and the three overrides below give empty answers and leave nothing in `calls`.
    Object* PreallocateObjectThreaded(int32_t) override { return nullptr; }
    Object* GetPartiallyLoadedObject(int32_t) override { return nullptr; }
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t, LocalSerializedObjectIdentifier&) override {}
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier&) override { return 0; }
    void Lock() override { ++locks; }
    void Unlock() override { --locks; }
    // Ignores the path and lists every entry not yet read, in ascending order of instance
    // identifier. The two vectors are appended to in step, so equal positions belong together.
    void GetAllFileIDsAndClassIDsFromPath(const char*, std::vector<int64_t>& fileIDs,
                                          std::vector<int32_t>& classIDs) override
    {
        for (const auto& [instanceID, classID] : fileObjects)
        {
            fileIDs.push_back(instanceID);
            classIDs.push_back(classID);
        }
    }
    // The reverse of the listing above, which gives out instance identifiers as file identifiers.
    // The narrowing loses nothing for those values, as they began as 32-bit keys.
    int32_t GetInstanceIDFromPathAndFileID(const char*, int64_t fileID) override
    {
        return static_cast<int32_t>(fileID);
    }
    // Passes the call on to Object after noting it, so the engine's own state advances as well.
    void DoneLoadingManagers() override
    {
        calls.push_back("DoneLoadingManagers");
        Object::DoneLoadingManagers();
    }

    std::map<int32_t, int32_t> fileObjects;  // instance identifier -> class
    std::vector<std::string> calls;
    // The current depth, not a total: it is back at 0 when each Lock has had its Unlock.
    int locks = 0;
};
}  // namespace testsupport
