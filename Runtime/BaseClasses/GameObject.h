// Game objects and the components they hold.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"

// Pointers to it are all this header needs, so Transform's own header is left to the source file.
class Transform;

// Passed to each component's Deactivate.
enum DeactivateOperation : int32_t
{
    kNormalDeactivate = 0,
    kWillDestroySingleComponentDeactivate = 1,
    kWillDestroyGameObjectDeactivate = 2,
};

namespace Ludra
{
class Component;

// Refers to its components without deleting them: taking an entry off the list just unlinks it,
// and destroying the component is a separate step.
class GameObject : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID_GameObject;
    using Super = EditorExtension;
    static void RegisterClass() { RegisterObjectClass<GameObject>("GameObject", false); }
    static void InitializeClass();
    static void CleanupClass();

    struct ComponentPair
    {
        // Kept beside the pointer so that queries and message delivery can test the class without
        // touching the component. It must match the component's real class; CheckConsistency
        // restores that after loading.
        int32_t classID;
        ImmediatePtr<Component> component;
    };
    using Container = dynamic_array<ComponentPair>;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    // --- Component list ---
    void AddComponentInternal(Component* component);
    // Only appends the entry and links the component (no awake, no message).
    static void AddComponentInternal(GameObject& gameObject, Component& component);
    void RemoveComponentAtIndex(int index);
    int GetComponentIndex(const Component* component) const;
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    // The entry must hold a component. Use GetComponentPtrAtIndex where it may be null.
    Component& GetComponentAtIndex(int index) const { return *m_Component[index].component; }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].component; }
    int32_t GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    // Changes made through this reference do not set links back, send messages or refresh the
    // supported-message mask; the writer has to see to that.
    Container& GetComponentContainerInternal() { return m_Component; }

    Component* QueryComponentImplementation(int32_t classID) const;
    Component* QueryComponentExactTypeImplementation(int32_t classID) const;
    Transform* QueryComponentTransform() const;
    int CountDerivedComponents(int32_t classID) const;
    template <class T>
    T* QueryComponent() const
    {
        // The query returns a component whose stored class is T or derived from it, which is what
        // makes the cast valid.
        return static_cast<T*>(QueryComponentImplementation(T::kClassID));
    }

    // True when exactly one transform was found (loaded data is repaired).
    bool EnsureUniqueTransform(bool preferPlainTransform, bool allowOnPersistent);

    // --- Activation ---
    bool IsActive() const;
    bool IsActiveIgnoreImplicitPrefab() const;
    // The object's own flag, which can be true while IsActive is false, as under an inactive
    // parent.
    bool IsSelfActive() const { return m_IsActive; }
    // The flag alone (no awake, no message): for writers of game object data.
    void SetSelfActiveInternal(bool active)
    {
        m_IsActive = active;
        // Without this the next IsActive would return the old answer. The caches of children and
        // the manager lists are not touched.
        m_IsActiveCached = 0xFF;
    }
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetSelfActive(bool active);
    void TransformParentHasChanged();
    void ActivateAwakeRecursively(DeactivateOperation operation);

    // --- Properties ---
    uint32_t GetLayer() const { return m_Layer; }
    // Layer 8 gives 0x100. SetLayer keeps the shift within 0 to 31.
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint32_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);
    void CopyProperties(GameObject& target) const;
    void UpdateActiveGONode();
    ListNode<GameObject>& GetActiveGONode() { return m_ActiveGONode; }
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }

    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    uint32_t GetSupportedMessagesRecalculate();
    void SetSupportedMessagesDirty();

    // --- Messages ---
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    template <class T>
    void SendMessage(const MessageIdentifier& message, T value, int32_t parameterType);
    bool WillHandleMessage(const MessageIdentifier& message);

    static void InitializeMessageIdentifiers();
    static void RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageCallback callback,
                                       int32_t parameterType);
    static void RegisterAllMessagesHandler(int32_t classID, MessageCallback callback,
                                           CanHandleMessageCallback canHandle);
    static void InitializeMessageHandlers();
    static MessageHandler& GetMessageHandler();
    static bool HasMessageHandler();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<GameObject> kTransferRedirects;

private:
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, dynamic_array<Component*>& queue);
    int FindTransformIndex() const;
    void EnsureUniqueTransformInternal(bool preferPlainTransform, bool allowOnPersistent, int& found);
    // first: the first component that takes the message; none before it does.
    void DeliverMessage(const MessageIdentifier& message, MessageData& data, size_t first);

    // The order counts: messages are delivered along it, the first match wins a query, and the
    // repair puts the transform at index 0.
    Container m_Component;
    uint32_t m_Layer = 0;
    // 0 means untagged and places an active object in activeNodes instead of taggedNodes.
    uint16_t m_Tag = 0;
    // The object's own wish; whether it is really active also depends on its parents and on
    // persistence. A new object starts switched off.
    bool m_IsActive = false;
    // The answer of IsActive for the hierarchy: 0, 1, or 0xFF for not known. Mutable because the
    // const IsActive fills it. Whatever changes the flag or the parent must refresh or clear it.
    mutable uint8_t m_IsActiveCached = 0xFF;
    bool m_IsDestroying = false;
    // True while the activation walk is inside this object; a second walk that reaches it
    // meanwhile is refused with an error.
    bool m_IsActivating = false;
    // The joined bits of the components' CalculateSupportedMessages; 0 once the object is being
    // destroyed and its list changes.
    uint32_t m_SupportedMessages = 0;
    ConstantString m_Name;
    ListNode<GameObject> m_ActiveGONode;
};

// The virtual hooks do nothing here, so a derived class overrides those it needs. The game object
// calls them while walking its list.
class Component : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID_Component;
    using Super = EditorExtension;
    static void RegisterClass() { RegisterObjectClass<Component>("Component", false); }

    Component(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override { Component::ThreadedCleanup(); }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // The bits this component adds to its game object's mask. If they change later,
    // SetSupportedMessagesDirty has to be called on the game object.
    virtual uint32_t CalculateSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(int32_t) {}
    // Called as the game object goes through its component list, before the object is taken apart,
    // so siblings can still be looked up.
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(DeactivateOperation) {}

    // Does not pass on to the base class, so nothing happens here for any awake mode.
    void AwakeFromLoad(AwakeFromLoadMode) override {}
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    void ThreadedCleanup() {}

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    // Needs a linked game object; GetGameObjectPtr is the one to use where there may be none.
    GameObject& GetGameObject() const { return *m_GameObject; }
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // A component that belongs to no game object counts as inactive.
    bool IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActive(); }
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    template <class T>
    T* QueryComponent() const
    {
        // Searches the whole game object, so the component found can be this one itself.
        return m_GameObject != nullptr ? m_GameObject->QueryComponent<T>() : nullptr;
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Component> kTransferRedirects;

private:
    // Lets the game object set the link below when it adds, removes, activates or repairs
    // components.
    friend class GameObject;
    // Null until the component is added, and null again after RemoveComponentAtIndex.
    ImmediatePtr<GameObject> m_GameObject;
};

template <class T>
void GameObject::SendMessage(const MessageIdentifier& message, T value, int32_t parameterType)
{
    // The setter is picked at compile time from T. Anything that is not a bool, a float or a
    // pointer is converted to a 32-bit integer, so enum values go that way and a double would lose
    // its fraction.
    MessageData data;
    if constexpr (std::is_same_v<T, bool>)
        data.SetBool(value);
    else if constexpr (std::is_same_v<T, float>)
        data.SetFloat(value);
    else if constexpr (std::is_pointer_v<T>)
        data.SetPointer(value, parameterType);
    else
        data.SetInt(static_cast<int32_t>(value));
    // Written after the setter, so the type the caller gave is the one handlers see.
    data.type = parameterType;
    SendMessageAny(message, data);
}

// The two lists of game objects that are active in the hierarchy.
struct GameObjectManager
{
    // An active object is linked into one of these: here if its tag is not 0, otherwise into
    // activeNodes. UpdateActiveGONode does the sorting.
    List<ListNode<GameObject>> taggedNodes;
    List<ListNode<GameObject>> activeNodes;
};
GameObjectManager& GetGameObjectManager();
void DestroyGameObjectManager();

// Delivers a message to one object when its class handles it.
void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data);

// Awakes the components an activation collected, with the activation's awake
// mode. The persistent layer installs its awake queue, so an activation
// awakes in the order loading and copying do (by class, script behaviours
// last by execution order). Until then they awake in the order collected.
using ActivationAwakeFunction = void (*)(Component* const* components, size_t count);
// One function is held at a time: a new one replaces the old, and null brings back awaking in the
// order collected.
void SetActivationAwakeFunction(ActivationAwakeFunction function);
}  // namespace Ludra

using Ludra::Component;
using Ludra::GameObject;

void RegisterClass_GameObject();
void RegisterClass_Component();
