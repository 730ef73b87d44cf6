// The physics classes started as the engine starts them, with the kit, a
// physics manager in its slot, game objects with transforms, a recorder of
// the kit's calls, and a component that writes down the physics messages
// its game object hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace physicstest
{
// Starts the engine classes, the physics module and one physics manager once per test executable,
// then gives tests game objects, components, message listeners and a record of kit calls. Listen
// attaches a MessageListener with chosen message bits; its OnMessage turns a delivered message
// into a Heard and also notes the listener in the shared order list. PhysicsTest empties the
// captured log and that list before a test, and afterwards stops the call recorder and destroys
// the objects made through Object. The manager lives on between tests, so settings changed on it
// carry over.
template <class T>
T* MakeObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Hears the trigger, collision, velocity and joint messages and keeps them in
// order; what its game object declares to handle is `supported`.
class MessageListener : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 32;
    using Super = Ludra::Component;
    struct Heard
    {
        std::string message;
        Object* argument;     // the other collider of a trigger message
        Collision collision;  // a copy, for collision messages
        Vector3f velocity;
        float force;
        ScriptingObject* script = nullptr;
    };
    static void RegisterClass() { RegisterObjectClass<MessageListener>("PhysicsMessageListener", false); }
    static void InitializeClass()
    {
        // One handler serves all these messages; it tells their payloads apart by the type in the
        // message data.
        for (const MessageIdentifier* message :
             {&kEnterTrigger, &kExitTrigger, &kStayTrigger, &kEnterContact, &kExitContact, &kStayContact,
              &kDidVelocityChange, &kJointBreak, &kControllerColliderHit})
            GameObject::RegisterMessageHandler(kClassID, *message, &OnMessage, 0);
    }
    static void OnMessage(Object* receiver, int index, MessageData& data)
    {
        auto& self = *static_cast<MessageListener*>(receiver);
        // Starts with empty values, and the branches below fill just the field that fits the
        // payload. A payload of none of the four named types is read as an object, which is how
        // the other collider of a trigger message arrives.
        Heard heard{GameObject::GetMessageHandler().MessageIDToName(index), nullptr, {}, Vector3f(0, 0, 0), 0, nullptr};
        if (data.type == kMessageParameterCollision)
            heard.collision = *static_cast<const Collision*>(data.GetPointer());
        else if (data.type == kMessageParameterVelocityChange)
            heard.velocity = *static_cast<const Vector3f*>(data.GetPointer());
        else if (data.type == kMessageParameterFloat)
            heard.force = data.GetFloat();
        else if (data.type == kMessageParameterScriptObject)
            heard.script = data.scriptData;
        else
            heard.argument = data.GetObject();
        self.heard.push_back(heard);
        self.order().push_back(&self);
        // Runs after both lists are updated, so the callback sees this message in them. It gets
        // the local copy, not the stored element, so further messages that grow the vector cannot
        // invalidate its argument. Nothing touches self afterwards.
        if (self.onHeard)
            self.onHeard(self, heard);
    }
    MessageListener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    uint32_t CalculateSupportedMessages() override { return supported; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> names;
        for (const Heard& h : heard)
            names.push_back(h.message);
        return names;
    }
    // Every listener's messages, in the order they were heard.
    static std::vector<MessageListener*>& order()
    {
        // Holds one entry per message, not per listener: if a hears one, then b, then a again, the
        // list is a, b, a. The pointers do not keep listeners alive.
        static std::vector<MessageListener*> all;
        return all;
    }
    // Returned by CalculateSupportedMessages. After changing it on an attached listener, mark the
    // game object's supported messages dirty again.
    uint32_t supported = 0;
    std::vector<Heard> heard;
    void (*onHeard)(MessageListener& self, const Heard& heard) = nullptr;
};
// The comma expression registers the class during static initialisation and yields true. That is
// before the environment's SetUp, so InitializeAllClasses already finds the listener.
inline const bool gMessageListenerRegistered =
    (RegisterInitializeClassCallback(MessageListener::kClassID, &MessageListener::RegisterClass,
                                     &MessageListener::InitializeClass, nullptr, nullptr),
     true);

// Null until the environment's SetUp has run; returned by reference so that SetUp can store the
// manager.
inline PhysicsManager*& Manager()
{
    static PhysicsManager* manager = nullptr;
    return manager;
}

// Class registration and initialisation come first, because the module start and the manager need
// finished classes. The physics module is started before the manager is produced.
class PhysicsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterModuleClasses_Physics();
        RegisterClass_Mesh();
        RegisterClass_TimeManager();
        RegisterClass_Renderer();
        RegisterClass_SkinnedMeshRenderer();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        InitializePhysicsModule();
        Manager() = MakeObject<PhysicsManager>();
        // The slot is filled before the manager awakes, so a lookup through the context during
        // awake finds it.
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, Manager());
        Manager()->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
};

inline ::testing::Environment* const gPhysicsEnvironment = ::testing::AddGlobalTestEnvironment(new PhysicsEnvironment);

// Game objects made here are destroyed at the end of each test.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        MessageListener::order().clear();
    }
    void TearDown() override
    {
        // The recorder goes first: it holds the address of m_KitCalls, which dies with the
        // fixture, and the destruction below should not add lines to it.
        PxSetCallRecorder(nullptr, nullptr);
        // Children (made after their parents) first: a parent takes its children with it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
        m_Objects.clear();
    }
    // Inside the fixture this name hides the engine class Object, so the class has to be named
    // with its scope there. The transform and layer are set before the object is activated, so it
    // becomes active in its final place.
    GameObject& Object(const Vector3f& position = Vector3f(0, 0, 0), const Vector3f& scale = Vector3f(1, 1, 1),
                       uint32_t layer = 0)
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(position);
        transform->SetLocalScale(scale);
        go->SetLayer(layer);
        go->Activate();
        m_Objects.push_back(go);
        return *go;
    }
    // A listener that declares the given supported-messages bits.
    MessageListener& Listen(GameObject& go, uint32_t supported)
    {
        MessageListener* listener = MakeObject<MessageListener>();
        // Set before the listener is attached, so the bits are in place whenever the game object
        // asks for them.
        listener->supported = supported;
        GameObject::AddComponentInternal(go, *listener);
        go.SetSupportedMessagesDirty();
        return *listener;
    }
    // Reset gives the component its defaults before it is attached, and awake runs last, when the
    // game object and its transform can be reached. Values a test sets on the result therefore
    // come after awake.
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = MakeObject<T>();
        component->Reset();
        GameObject::AddComponentInternal(go, *component);
        go.SetSupportedMessagesDirty();
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    // Every kit call from now on, one line each.
    std::vector<std::string>& RecordKitCalls()
    {
        // The returned vector is live and keeps growing as the kit is called. A second call
        // empties that same vector, so references from the first see the new record.
        m_KitCalls.clear();
        PxSetCallRecorder(
            [](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
            &m_KitCalls);
        return m_KitCalls;
    }
    // In order of creation. An object that a test destroys itself has to be taken out, or TearDown
    // would destroy it a second time.
    std::vector<GameObject*> m_Objects;
    std::vector<std::string> m_KitCalls;
};
}  // namespace physicstest
