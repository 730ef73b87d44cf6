// The physics classes started as the engine starts them, with the kit, a
// physics manager in its slot, game objects with transforms, and a recorder
// of the kit's calls.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/LogCapture.h"

namespace physicstest
{
// The cast is unchecked, so T must declare its own kClassID; with one inherited from a base,
// Produce would make the base class instead.
template <class T>
T* MakeObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Null until the environment's SetUp assigns through the returned reference; after that, every
// test in the program shares this one manager.
inline PhysicsManager*& Manager()
{
    static PhysicsManager* manager = nullptr;
    return manager;
}

class PhysicsEnvironment : public ::testing::Environment
{
public:
    // Runs once, before the first test. Classes are registered before they are initialized, and
    // the manager is produced only after both.
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterModuleClasses_Physics();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        Manager() = MakeObject<PhysicsManager>();
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, Manager());
        Manager()->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
};

// Being inline, the variable is one object however many test files include this header, so the
// environment is registered once, during static initialization. The test framework owns and
// deletes it.
inline ::testing::Environment* const gPhysicsEnvironment =
    ::testing::AddGlobalTestEnvironment(new PhysicsEnvironment);

// Game objects made here are destroyed at the end of each test.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override { testlog::Clear(); }
    void TearDown() override
    {
        // The recorder holds a pointer to m_KitCalls, so it is detached first; kit calls made
        // while the objects are destroyed are not recorded.
        PxSetCallRecorder(nullptr, nullptr);
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
        m_Objects.clear();
    }
    // Inside the fixture this name hides the engine class, which tests must write as ::Object. The
    // transform is reset before the pose is set, since a later reset would undo it, and the object
    // is activated only once its pose and layer are in place.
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
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = MakeObject<T>();
        component->Reset();
        // Attached before it awakes, so the component can already reach its game object then.
        // Values a test sets on the returned component therefore come after the awake.
        GameObject::AddComponentInternal(go, *component);
        go.SetSupportedMessagesDirty();
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    // Every kit call from now on, one line each.
    std::vector<std::string>& RecordKitCalls()
    {
        // A second call empties and refills the same vector, so a reference kept from an earlier
        // call shows the new lines.
        m_KitCalls.clear();
        PxSetCallRecorder(
            [](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
            &m_KitCalls);
        return m_KitCalls;
    }
    std::vector<GameObject*> m_Objects;
    std::vector<std::string> m_KitCalls;
};
}  // namespace physicstest
