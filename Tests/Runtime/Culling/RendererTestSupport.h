// A renderer with a fixed local box, a component that records the
// visibility messages, and the class start-up of the renderer tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace rendertest
{
// Starts the runtime, graphics and renderer classes once per test executable and gives tests a box
// renderer on an active game object. MakeRenderer also puts a VisibilityListener on that object; a
// visibility message reaches its OnMessage, which adds the name to this list and may then run
// InvisibleAction. The list and the action are shared by the whole process, so a test has to reset
// what it relies on. EventCounter, FakeCull and RecordingAnimation stand apart from this path and
// serve tests that need object events, a culling result or curve routes.
inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

// What a script does when its game object is told "OnBecameInvisible"; null: nothing.
using InvisibleActionFunction = void (*)(GameObject&);
// Returned by reference so that a test can install an action and later put null back.
inline InvisibleActionFunction& InvisibleAction()
{
    static InvisibleActionFunction action = nullptr;
    return action;
}

class BoxRenderer : public Renderer
{
public:
    // Object::Produce finds the class by this number, so it has to differ from the ids of other
    // registered classes; the test classes here take 14, 16 and 17.
    static constexpr int32_t kClassID = 14;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<BoxRenderer>("BoxRenderer", false); }
    BoxRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(0, label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Render(int, const ChannelAssigns&) override {}
    // A change to box reaches the transform data only when this runs again.
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = box; }
    AABB box = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
};

// Gets no mesh from a filter: only the exact class does.
class DerivedMeshRenderer : public MeshRenderer
{
public:
    static constexpr int32_t kClassID = 17;
    using Super = MeshRenderer;
    static void RegisterClass() { RegisterObjectClass<DerivedMeshRenderer>("DerivedMeshRenderer", false); }
    DerivedMeshRenderer(MemLabelId label, ObjectCreationMode mode) : MeshRenderer(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// Records "OnBecameVisible" and "OnBecameInvisible" sent to its game object.
class VisibilityListener : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 16;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<VisibilityListener>("VisibilityListener", false); }
    static void InitializeClass()
    {
        GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &OnMessage, 0);
        GameObject::RegisterMessageHandler(kClassID, kBecameInvisible, &OnMessage, 0);
    }
    static void OnMessage(Object* receiver, int messageID, MessageData&)
    {
        // The name is recorded before the action runs, so the message is kept even if the action
        // destroys the game object.
        Messages().push_back(GameObject::GetMessageHandler().MessageIDToName(messageID));
        if (messageID == kBecameInvisible.messageID && InvisibleAction() != nullptr)
            InvisibleAction()(static_cast<VisibilityListener*>(receiver)->GetGameObject());
    }
    VisibilityListener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// The order matters. Classes are registered before InitializeAllClasses, and message identifiers
// are set up before CallInitializeClass, where VisibilityListener registers its handlers for them.
// InitializeMessageHandlers follows once those handlers are known.
class RendererEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Installed first so that lines logged during start-up are captured too; false keeps them
        // out of the console file.
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        RegisterShaderClasses();
        RegisterMeshClasses();
        RegisterRendererClasses();
        RegisterAllClasses();
        RegisterInitializeClassCallback(DerivedMeshRenderer::kClassID, &DerivedMeshRenderer::RegisterClass, nullptr,
                                        nullptr, nullptr);
        RegisterInitializeClassCallback(BoxRenderer::kClassID, &BoxRenderer::RegisterClass, nullptr, nullptr, nullptr);
        RegisterInitializeClassCallback(VisibilityListener::kClassID, &VisibilityListener::RegisterClass,
                                        &VisibilityListener::InitializeClass, nullptr, nullptr);
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
    }
};

// An inline variable exists once however many sources include this header, so the environment is
// added once. It is added during static initialisation, before the tests run, and googletest owns
// and deletes it.
inline ::testing::Environment* const gRendererEnvironment =
    ::testing::AddGlobalTestEnvironment(new RendererEnvironment);

// The cast is unchecked and relies on T declaring its own kClassID. A class that merely inherits
// the constant would get an object of its base class.
template <class T>
T* MakeObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// An active game object with a transform, a listener and a box renderer
// made from code (awake mode 4).
inline BoxRenderer& MakeRenderer(const Vector3f& position = Vector3f(0, 0, 0))
{
    GameObject* go = MakeObject<GameObject>();
    Transform* transform = MakeObject<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    transform->SetPosition(position);
    GameObject::AddComponentInternal(*go, *MakeObject<VisibilityListener>());
    // The object is active before the renderer joins it, and the listener is already there to hear
    // the first visibility message.
    go->Activate();
    BoxRenderer* renderer = MakeObject<BoxRenderer>();
    GameObject::AddComponentInternal(*go, *renderer);
    go->SetSupportedMessagesDirty();
    // Awake comes last, when the renderer has its game object and a placed transform to read.
    renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *renderer;
}

// Takes the whole game object, transform and listener included, so the reference is dead
// afterwards.
inline void DestroyRenderer(BoxRenderer& renderer)
{
    DestroyObjectHighLevel(renderer.GetGameObjectPtr());
}

// Counts one kind of object event on a renderer.
struct EventCounter
{
    int visible = 0;
    int invisible = 0;
    static void Callback(void* user, Object*, int32_t kind)
    {
        // Kinds above kBecameInvisibleEvent select the invisible counter but add 0, so other
        // events leave both counts alone. This relies on the two visibility kinds having the
        // lowest values.
        auto* self = static_cast<EventCounter*>(user);
        (kind == kBecameVisibleEvent ? self->visible : self->invisible) += kind <= kBecameInvisibleEvent ? 1 : 0;
    }
};

// A culling output that saw the given dynamic handles.
struct FakeCull
{
    // The output points into indices, so that vector must not be resized while the output is in
    // use. Handles {2, 5} give a size of 2.
    explicit FakeCull(std::vector<int32_t> dynamicVisible) : indices(std::move(dynamicVisible))
    {
        output.visible[kDynamicRenderers].indices = indices.data();
        output.visible[kDynamicRenderers].size = static_cast<int32_t>(indices.size());
    }
    std::vector<int32_t> indices;
    CullingOutput output;
};
// An animation module that only records the curve routes classes register.
class RecordingAnimation final : public IAnimation
{
public:
    void RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        // Routes are kept in the order of registration, duplicates included, and the binding
        // pointer is stored without taking ownership.
        routes.push_back({classID, customType, binding});
    }
    struct Route
    {
        int32_t classID;
        int32_t customType;
        IAnimationBinding* binding;
    };
    std::vector<Route> routes;
};
}  // namespace rendertest
