// The 2D physics classes started as the engine starts them: the module's
// manager in the IPhysics2D slot, the settings in their manager slot (their
// class start-up made the world), and game objects with transforms that
// each test destroys at its end.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace physics2dtest
{
template <class T>
T* MakeObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Hears the six 2D contact messages its game object gets, in order, with a
// copy of the record (seen as the flipped flag was then) or the other collider.
class MessageListener2D : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 32;
    struct Heard
    {
        std::string message;
        Object* other = nullptr;
        Collision2D collision;
    };
    static void RegisterClass() { RegisterObjectClass<MessageListener2D>("Physics2DMessageListener", false); }
    static void InitializeClass()
    {
        for (const MessageIdentifier* message : {&kCollisionEnter2D, &kCollisionStay2D, &kCollisionExit2D,
                                                 &kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D})
            GameObject::RegisterMessageHandler(kClassID, *message, &OnMessage, 0);
    }
    static void OnMessage(Object* receiver, int index, MessageData& data)
    {
        auto& self = *static_cast<MessageListener2D*>(receiver);
        Heard heard;
        heard.message = GameObject::GetMessageHandler().MessageIDToName(index);
        if (data.type == kMessageParameterCollision2D)
            heard.collision = *static_cast<const Collision2D*>(data.GetPointer());
        else
            heard.other = data.GetObject();
        self.heard.push_back(heard);
        if (self.onHeard)
            self.onHeard(self, data);
    }
    MessageListener2D(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> names;
        for (const Heard& h : heard)
            names.push_back(h.message);
        return names;
    }
    std::vector<Heard> heard;
    std::function<void(MessageListener2D&, MessageData&)> onHeard;
};
inline const bool gMessageListener2DRegistered =
    (RegisterInitializeClassCallback(MessageListener2D::kClassID, &MessageListener2D::RegisterClass,
                                     &MessageListener2D::InitializeClass, nullptr, nullptr),
     true);

// A turn about Z by the given degrees.
inline Quaternionf ZTurn(float degrees)
{
    const float half = 0.5f * degrees * 0.017453292f;
    return Quaternionf(0, 0, std::sin(half), std::cos(half));
}

inline Physics2DSettings*& Settings()
{
    static Physics2DSettings* settings = nullptr;
    return settings;
}

class Physics2DEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterModuleClasses_Physics2D();
        RegisterClass_TimeManager();
        // Sprites and their renderer, for colliders that fit a sprite.
        RegisterGraphicsClasses();
        RegisterRendererClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        // The manager first: the settings' class start-up stores it.
        InitializeModule_Physics2D();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        // Fixed steps of 1/50 s, as the player's default.
        SetManagerPtrInContext(ManagerContext::kTimeManager, MakeObject<TimeManager>());
        Settings() = MakeObject<Physics2DSettings>();
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, Settings());
        Settings()->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
};

inline ::testing::Environment* const gPhysics2DEnvironment =
    ::testing::AddGlobalTestEnvironment(new Physics2DEnvironment);

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        Settings()->Reset();
        Settings()->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override
    {
        // Children (made after their parents) first: a parent takes its children with it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
        m_Objects.clear();
    }
    GameObject& Object(const Vector3f& position = Vector3f(0, 0, 0), Transform* parent = nullptr)
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        if (parent != nullptr)
            transform->SetParent(parent);
        transform->SetPosition(position);
        go->Activate();
        m_Objects.push_back(go);
        return *go;
    }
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
    static Physics2DManager& Manager() { return *GetPhysicsManager2D(); }
    // Steps of 1/50 s, as the player's default fixed step.
    static void StepFor(int steps, float dt = 0.02f)
    {
        for (int i = 0; i < steps; ++i)
            Manager().Step(dt);
    }
    std::vector<GameObject*> m_Objects;
};
}  // namespace physics2dtest
