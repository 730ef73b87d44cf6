/*
 * Keeps a game object's component list, its active state in the hierarchy, message delivery to its
 * components, and the repair of loaded data. The component list feeds the lookups, the message
 * walk and the supported-message mask, so a change to it is normally followed by
 * SetSupportedMessagesDirty. The active state is cached per object; an activation change refreshes
 * the caches from parent to children, deactivates components during that walk and awakes the
 * others afterwards. Active objects are also linked into one of two lists in a shared manager,
 * chosen by tag. Components hold a link back to their game object and forward names and messages
 * through it.
 */
#include "Runtime/BaseClasses/GameObject.h"

#include <string>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Ludra
{
namespace
{
GameObjectManager* gGameObjectManager = nullptr;
// Null until SetActivationAwakeFunction is called; ActivateAwakeRecursively then awakes the
// components itself.
ActivationAwakeFunction gActivationAwake = nullptr;

// Compares exact identifiers, so a class counts as a transform only if it is one of these two.
bool IsTransformClass(int32_t classID)
{
    return classID == ClassID_Transform || classID == ClassID_RectTransform;
}
}  // namespace

// Builds the manager on the first call. After DestroyGameObjectManager has reset the pointer, the
// next call builds a new, empty one.
GameObjectManager& GetGameObjectManager()
{
    if (gGameObjectManager == nullptr)
        gGameObjectManager = NewWithLabel<GameObjectManager>(kMemBaseObject);
    return *gGameObjectManager;
}

void DestroyGameObjectManager()
{
    DeleteWithLabel(gGameObjectManager, kMemBaseObject);
    gGameObjectManager = nullptr;
}

GameObject::GameObject(MemLabelId label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(label), m_ActiveGONode(this)
{
}

// An active object is still linked into a manager list here; unlinking it keeps that list from
// leading to a destroyed object.
GameObject::~GameObject()
{
    m_ActiveGONode.RemoveFromList();
}

void GameObject::InitializeClass()
{
    GetGameObjectManager();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

// Null is stored as an empty name.
void GameObject::SetName(const char* name)
{
    m_Name.assign(name != nullptr ? name : "", GetMemoryLabel());
}

// The components take the same flags as their game object; AddComponentInternal does the same for
// those added later.
void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            entry.component->SetHideFlags(flags);
    }
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Mask and list membership are derived from the components, the active state and the tag, so
    // they are computed again once the object is loaded.
    SetSupportedMessagesDirty();
    UpdateActiveGONode();
}

// --- Component list ---

void GameObject::AddComponentInternal(Component* component)
{
    // The entry and the link back are set before the awake, so the component can already reach its
    // game object and siblings there. The message follows the awake, so its handlers meet a
    // component that is ready. Delivery looks at classes, not at the supported-message mask, so
    // the mask can be refreshed last.
    m_Component.push_back(ComponentPair{component->GetClassID(), ImmediatePtr<Component>(component)});
    component->SetHideFlags(GetHideFlags());
    component->m_GameObject = this;
    component->AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data;
    data.SetObject(component, ClassID_Component);
    SendMessageAny(kDidAddComponent, data);
    SetSupportedMessagesDirty();
}

// Hide flags and the supported-message mask stay as they were too; AwakeFromLoad on the game
// object computes the mask later.
void GameObject::AddComponentInternal(GameObject& gameObject, Component& component)
{
    gameObject.m_Component.push_back(ComponentPair{component.GetClassID(), ImmediatePtr<Component>(&component)});
    component.m_GameObject = &gameObject;
}

// Unlinks the component but does not destroy it; that is left to the caller. The message goes out
// after the entry is gone, so the removed component does not receive it, though the message data
// still points at it. The index must be valid.
void GameObject::RemoveComponentAtIndex(int index)
{
    Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->m_GameObject = nullptr;
    MessageData data;
    data.SetObject(component, ClassID_Component);
    SendMessageAny(kDidRemoveComponent, data);
    SetSupportedMessagesDirty();
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (m_Component[i].component.GetTarget() == component)
            return i;
    }
    return -1;
}

// Matches on the stored class identifiers, base classes included: asking for Collider finds a
// BoxCollider. With several matches the first in list order wins.
Component* GameObject::QueryComponentImplementation(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (Object::IsDerivedFromClassID(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

// Base classes do not match here: asking for Collider does not find a BoxCollider.
Component* GameObject::QueryComponentExactTypeImplementation(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

int GameObject::FindTransformIndex() const
{
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (IsTransformClass(m_Component[i].classID))
            return i;
    }
    return -1;
}

Transform* GameObject::QueryComponentTransform() const
{
    const int index = FindTransformIndex();
    // The cast relies on the stored class identifier being right; CheckConsistency brings the
    // identifiers in line before it looks for transforms.
    return index >= 0 ? static_cast<Transform*>(m_Component[index].component.GetTarget()) : nullptr;
}

int GameObject::CountDerivedComponents(int32_t classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
    {
        if (Object::IsDerivedFromClassID(entry.classID, classID))
            ++count;
    }
    return count;
}

// --- Activation ---

bool GameObject::IsActive() const
{
    // 0xFF means not known yet; 0 and 1 are cached answers.
    if (m_IsActiveCached != 0xFF)
        return m_IsActiveCached != 0;
    // A persistent object is inactive whatever its own flag says.
    bool active = m_IsActive && !IsPersistent();
    if (active)
    {
        Transform* transform = QueryComponentTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        // Asking the parent climbs to the root and fills the caches on the way. With this flag on
        // and the parent's off, the parent caches 0 and so does this object. If this object's own
        // flag is off, no parent is asked.
        if (parentObject != nullptr)
            active = parentObject->IsActive();
    }
    m_IsActiveCached = active ? 1 : 0;
    return active;
}

// Goes by the flags of this object and its parents alone. It neither reads nor fills the cache,
// and a persistent object can count as active.
bool GameObject::IsActiveIgnoreImplicitPrefab() const
{
    if (!m_IsActive)
        return false;
    Transform* transform = QueryComponentTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    return parentObject == nullptr || parentObject->IsActiveIgnoreImplicitPrefab();
}

// The test is on the state in the hierarchy, not on the own flag. It also fills the cache, which
// gives the walk below an old value to compare with: under an inactive parent it stays 0, so no
// component is awoken.
void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (IsActive())
    {
        m_IsActive = false;
        ActivateAwakeRecursively(operation);
    }
    else
    {
        // The object was already inactive in the hierarchy, so its cached 0 stays right and no
        // component needs to be deactivated.
        m_IsActive = false;
    }
}

void GameObject::SetSelfActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

// Called when the parent changes, which can alter the active state without touching this object's
// flag. An unknown cache means there is no earlier answer to correct; the next IsActive works it
// out under the new parent.
void GameObject::TransformParentHasChanged()
{
    if (m_IsActiveCached != 0xFF)
        ActivateAwakeRecursively(kNormalDeactivate);
}

// Deactivations run inside the walk and just the awakes are queued, so switching a hierarchy off
// leaves the queue empty. By the time the awakes run, m_IsActivating is cleared again, so an awake
// may itself activate or deactivate these objects.
void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    // Components of the whole hierarchy are awoken together, after every
    // cache is up to date.
    dynamic_array<Component*> queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    if (queue.empty())
        return;
    if (gActivationAwake != nullptr)
    {
        // The array belongs to the local queue and is gone once this function returns, so the
        // callee must not keep the pointer.
        gActivationAwake(queue.data(), queue.size());
        return;
    }
    // An earlier awake may destroy a later component: each is looked up again.
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.reserve(queue.size());
    for (Component* component : queue)
        ids.push_back(component->GetInstanceID());
    for (int32_t id : ids)
    {
        if (Object* component = Object::IDToPointer(id))
            component->AwakeFromLoad(kActivateAwakeFromLoad);
    }
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, dynamic_array<Component*>& queue)
{
    // Stops a component's Deactivate from starting a second walk over an object whose walk is
    // still running.
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool changed;
    bool nowActive;
    // With no earlier answer to compare, the state counts as changed, so the components are told
    // in either direction, including a Deactivate when the object turns out inactive.
    if (m_IsActiveCached == 0xFF)
    {
        nowActive = IsActive();
        changed = true;
    }
    else
    {
        const bool wasActive = m_IsActiveCached != 0;
        // Without forgetting the old answer, IsActive would just return it. The parent was
        // refreshed before its children are visited, so a child reads the parent's new state here.
        m_IsActiveCached = 0xFF;
        nowActive = IsActive();
        changed = wasActive != nowActive;
    }

    // Children come before this object's own components, so in a hierarchy being switched off the
    // children's components are deactivated first, and in one being switched on they stand earlier
    // in the queue.
    if (Transform* transform = QueryComponentTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            GameObject* child = transform->GetChild(i).GetGameObjectPtr();
            if (child != nullptr)
                child->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }

    if (changed)
    {
        for (int i = 0; i < GetComponentCount(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (nowActive)
            {
                component->m_GameObject = this;
                queue.push_back(component);
            }
            else
            {
                // The cache already holds the new state, so a component that asks IsActive from
                // its Deactivate gets false.
                component->Deactivate(operation);
            }
        }
    }

    if (nowActive)
        UpdateActiveGONode();
    else
        m_ActiveGONode.RemoveFromList();
    m_IsActivating = false;
}

// --- Properties ---

void GameObject::SetLayer(uint32_t layer)
{
    // The range fits GetLayerMask, which shifts a 32-bit one by the layer. A rejected value leaves
    // the old layer in place and sends no message.
    if (layer > 31)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          GetInstanceID());
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageAny(kLayerChanged, data);
}

void GameObject::SetTag(uint32_t tag)
{
    m_Tag = static_cast<uint16_t>(tag);
    // The tag decides which manager list holds an active object: going from 0 to another value
    // moves it from activeNodes to taggedNodes.
    UpdateActiveGONode();
    MessageData data;
    SendMessageAny(kLayerChanged, data);
}

// Components and hide flags are not copied, and the target is neither awoken nor relinked in the
// manager lists. Its cache is cleared because its flag is new and its parents may differ.
void GameObject::CopyProperties(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    // The copy shares the name's block (a count raised) rather than taking a
    // block of its own: a clone's names are mostly never changed.
    target.m_Name.assign(m_Name);
    target.m_IsActiveCached = 0xFF;
}

// Unlinking first keeps the node in at most one list however often this is called. An inactive
// object ends up in neither.
void GameObject::UpdateActiveGONode()
{
    m_ActiveGONode.RemoveFromList();
    if (!IsActive())
        return;
    GameObjectManager& manager = GetGameObjectManager();
    if (m_Tag != 0)
        manager.taggedNodes.push_back(m_ActiveGONode);
    else
        manager.activeNodes.push_back(m_ActiveGONode);
}

void GameObject::WillDestroyGameObject()
{
    // Set before the components are told, so that if one is removed during the teardown,
    // SetSupportedMessagesDirty clears the mask and stops instead of asking the remaining
    // components.
    m_IsDestroying = true;
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->WillDestroyComponent();
    }
}

// The mask joins the bits of all components: 0x1 from one and 0x4 from another give 0x5. An empty
// list gives 0.
uint32_t GameObject::GetSupportedMessagesRecalculate()
{
    uint32_t mask = 0;
    for (ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            mask |= entry.component->CalculateSupportedMessages();
    }
    m_SupportedMessages = mask;
    return mask;
}

void GameObject::SetSupportedMessagesDirty()
{
    const uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    const uint32_t newMask = GetSupportedMessagesRecalculate();
    // Components hear about the mask only when it differs. Adding one whose bits are all present
    // already notifies nobody.
    if (newMask == oldMask)
        return;
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->SupportedMessagesDidChange(static_cast<int32_t>(newMask));
    }
}

// --- Messages ---

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    // Until the message handler exists, messages are dropped silently.
    if (!HasMessageHandler())
        return;
    // Many sends reach nobody (a transform's move while its listeners are
    // switched off, a message few classes take): one look at the classes
    // settles those. No handler runs, so the list cannot change meanwhile.
    const MessageHandler& handler = GetMessageHandler();
    const ComponentPair* const begin = m_Component.begin();
    const ComponentPair* const end = m_Component.end();
    for (const ComponentPair* entry = begin; entry != end; ++entry)
    {
        if (handler.DeliversMessage(entry->classID, message.messageID))
        {
            // The position of the first receiver goes along, so the classes before it are not
            // checked twice. If just the third of three components takes the message, it is 2.
            DeliverMessage(message, data, size_t(entry - begin));
            return;
        }
    }
}

void GameObject::DeliverMessage(const MessageIdentifier& message, MessageData& data, size_t first)
{
    const MessageHandler& handler = GetMessageHandler();
    // Handlers may add components (they are reached) and remove components
    // (the ones behind would shift under a plain index walk and be skipped).
    // While the list stays as it was, the walk is by index; once a handler
    // has changed the entries before the walk position, every step looks for
    // the first entry not yet visited, by instance identifier (pointers can
    // be reused by new components, identifiers cannot).
    constexpr int kInlineVisited = 16;
    // Short lists are tracked on the stack; the seventeenth visited entry is the first to go to
    // moreVisited, at index 0.
    int32_t inlineVisited[kInlineVisited];
    dynamic_array<int32_t> moreVisited(kMemTempAlloc);
    int visitedCount = 0;
    bool disturbed = false;
    auto wasVisited = [&](int32_t id) {
        for (int v = 0; v < visitedCount; ++v)
        {
            const int32_t seen = v < kInlineVisited ? inlineVisited[v] : moreVisited[v - kInlineVisited];
            if (seen == id)
                return true;
        }
        return false;
    };
    auto visit = [&](const Component* component) {
        const int32_t id = component != nullptr ? component->GetInstanceID() : 0;
        if (visitedCount < kInlineVisited)
            inlineVisited[visitedCount] = id;
        else
            moreVisited.push_back(id);
        ++visitedCount;
    };
    // The entries before the first receiver were looked at already; they
    // count as visited, so a disturbed walk does not offer them the message
    // again.
    for (size_t i = 0; i < first && i < m_Component.size(); ++i)
        visit(m_Component[i].component);
    // A handler may destroy this object outright: nothing of it is read after.
    const int32_t self = GetInstanceID();
    size_t i = first;
    while (true)
    {
        // Take A, B, C, where B's handler removes A. The list is now B, C and index 1 holds C
        // instead of B, so the walk is marked disturbed. The next search starts at 0, passes B as
        // visited and stops at C; a plain step to index 2 would have missed C.
        if (disturbed)
        {
            i = 0;
            while (i < m_Component.size() && wasVisited(m_Component[i].component.GetInstanceID()))
                ++i;
        }
        if (i >= m_Component.size())
            break;
        Component* component = m_Component[i].component;
        // Recorded before the handler runs: afterwards the component may be destroyed and its
        // identifier unreadable, and it must not get the message twice.
        visit(component);
        const int32_t classID = m_Component[i].classID;
        if (handler.DeliversMessage(classID, message.messageID))
        {
            const uint32_t removed = Object::GetRemovedIDCount();
            handler.HandleMessage(component, classID, message.messageID, data);
            // Only a handler that destroyed something can have destroyed this.
            if (Object::GetRemovedIDCount() != removed && Object::IDToPointer(self) != this)
                return;
            // A component added at the end leaves this entry in place, so the index walk goes on
            // and reaches it. A removal at or before this position changes the entry, and from
            // then on the index is not relied on again.
            if (!disturbed && (i >= m_Component.size() || m_Component[i].component.GetTarget() != component))
                disturbed = true;
        }
        ++i;
    }
}

// Hands over the component as well as its class, so the handler can answer for the instance, and
// stops at the first yes. Nothing is delivered.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    if (!HasMessageHandler())
        return false;
    const MessageHandler& handler = GetMessageHandler();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t classID = m_Component[i].classID;
        if (handler.WillHandleMessage(m_Component[i].component, classID, message.messageID))
            return true;
    }
    return false;
}

void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data)
{
    if (!GameObject::HasMessageHandler())
        return;
    const MessageHandler& handler = GameObject::GetMessageHandler();
    const int32_t classID = target.GetClassID();
    if (handler.DeliversMessage(classID, message.messageID))
        handler.HandleMessage(&target, classID, message.messageID, data);
}

// --- Consistency repair after loading ---

void GameObject::CheckConsistency()
{
    // The steps build on each other. Duplicates and unavailable components are sorted out by
    // instance identifier first; then the stored classes are corrected, since the transform search
    // in the last step goes by them.
    Super::CheckConsistency();
    const int32_t selfID = GetInstanceID();

    // 1. The same component listed more than once.
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        const int32_t id = m_Component[i].component.GetInstanceID();
        if (id == 0)
            continue;
        // The first entry of a component stays. j moves on only when nothing was erased, because
        // an erase brings the next entry to the same index: identifiers 5, 7, 5, 5 become 5, 7.
        for (int j = i + 1; j < GetComponentCount();)
        {
            if (m_Component[j].component.GetInstanceID() != id)
            {
                ++j;
                continue;
            }
            char text[512];
            std::snprintf(text, sizeof(text),
                          "Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                          GetClassName(), GetName(), Object::ClassIDToString(m_Component[j].classID));
            ErrorStringObject(text, selfID);
            m_Component.erase(m_Component.begin() + j);
        }
    }

    // 2. Components that cannot be loaded.
    for (int i = 0; i < GetComponentCount();)
    {
        const int32_t id = m_Component[i].component.GetInstanceID();
        if (IsObjectAvailable(id))
        {
            ++i;
            continue;
        }
        const int32_t classID = m_Component[i].classID;
        m_Component.erase(m_Component.begin() + i);
        // Entries stored with this class identifier go without an error report; others are
        // reported by class name.
        if (classID == 17)
        {
            DestroyWithoutLoadingButDontDestroyFromFile(id);
        }
        else
        {
            char text[256];
            std::snprintf(text, sizeof(text),
                          "Component %s could not be loaded when loading game object. Cleaning up!",
                          Object::ClassIDToString(classID));
            ErrorStringObject(text, selfID);
        }
    }

    // 3. The stored class identifiers follow the components.
    for (ComponentPair& entry : m_Component)
    {
        // Component queries read the stored identifier and not the component, so a stale one would
        // make them miss it or return it for the wrong class.
        if (entry.component != nullptr)
            entry.classID = entry.component->GetClassID();
    }

    // 4. Ownership.
    for (int i = 0; i < GetComponentCount();)
    {
        Component* component = m_Component[i].component;
        const std::string className = Object::ClassIDToString(m_Component[i].classID);
        if (component == nullptr)
        {
            ErrorStringObject("Failed to load component (" + className + ")! Removing it!", selfID);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->m_GameObject;
        if (owner == this)
        {
            ++i;
            continue;
        }
        // A component without an owner is adopted: it keeps its entry and gets its link back. One
        // that belongs to another game object loses its entry below, while its link to that owner
        // is left alone.
        if (owner == nullptr)
        {
            ErrorStringObject("Component (" + className + ") has a broken GameObject reference. Fixing!", selfID);
            component->m_GameObject = this;
            ++i;
            continue;
        }
        ErrorStringObject("Failed to load component (" + className + ")! Removing it!", selfID);
        component->SetHideFlags(61);
        m_Component.erase(m_Component.begin() + i);
    }

    // 5. Exactly one transform.
    int found = 0;
    // With both flags false, a persistent object is reported but not merged, and the count stops
    // at 2 there however many transforms it holds.
    EnsureUniqueTransformInternal(false, false, found);
    if (found > 1)
    {
        if (IsPersistent())
            ErrorStringObject("Prefab has multiple Transform components! Removing them automatically would not be safe.",
                              selfID);
        else
            ErrorStringObject("GameObject has multiple Transform components! Merged into single one.", selfID);
    }
}

bool GameObject::EnsureUniqueTransform(bool preferPlainTransform, bool allowOnPersistent)
{
    int found = 0;
    EnsureUniqueTransformInternal(preferPlainTransform, allowOnPersistent, found);
    // The count is of transforms met, not of those left: two merged into one give false, and so
    // does none with a new one added.
    return found == 1;
}

void GameObject::EnsureUniqueTransformInternal(bool preferPlainTransform, bool allowOnPersistent, int& found)
{
    int kept = -1;
    bool mergedDifferentClasses = false;
    for (int i = 0; i < GetComponentCount();)
    {
        if (!IsTransformClass(m_Component[i].classID) || m_Component[i].component == nullptr)
        {
            ++i;
            continue;
        }
        ++found;
        if (kept < 0)
        {
            kept = i++;
            continue;
        }
        // A persistent object is left exactly as it was, without even the move to the front at the
        // end.
        if (IsPersistent() && !allowOnPersistent)
            return;
        Transform* keptTransform = static_cast<Transform*>(m_Component[kept].component.GetTarget());
        Transform* other = static_cast<Transform*>(m_Component[i].component.GetTarget());
        if (other->GetClassID() == keptTransform->GetClassID() || mergedDifferentClasses)
        {
            MergeTransformComponents(*other, *keptTransform, false);
            // Taken off the list before it is destroyed, so the list does not hold a destroyed
            // component. i stays, since the next entry has moved into its place.
            RemoveComponentAtIndex(i);
            DestroySingleObject(other);
            continue;
        }
        mergedDifferentClasses = true;
        // When plain transforms are not preferred, a RectTransform survives over a Transform: a
        // kept one stays here, and a plain one kept so far gives way to it below.
        if (keptTransform->GetClassID() == ClassID_RectTransform && !preferPlainTransform)
        {
            MergeTransformComponents(*other, *keptTransform, true);
            RemoveComponentAtIndex(i);
            DestroySingleObject(other);
            continue;
        }
        MergeTransformComponents(*keptTransform, *other, true);
        RemoveComponentAtIndex(kept);
        DestroySingleObject(keptTransform);
        // With Transform, X, RectTransform, Y and i at 2, removing index 0 leaves X,
        // RectTransform, Y. kept becomes 1, and i already points at Y, so it must not advance.
        kept = i - 1;  // the entries behind the removed one moved down
    }

    if (kept < 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Object* transform = Object::Produce(ClassID_Transform, 0, GetMemoryLabel(), kCreateAndRegister);
        if (transform == nullptr)
            return;
        // The full add is used, so the new transform is awoken and announced like any other
        // component.
        AddComponentInternal(static_cast<Component*>(transform));
        kept = GetComponentCount() - 1;
    }
    // The transform ends up at index 0 by a swap: the entry that stood there takes the transform's
    // old place, and the others do not move.
    if (kept != 0)
        std::swap(m_Component[kept], m_Component[0]);
}

void SetActivationAwakeFunction(ActivationAwakeFunction function)
{
    gActivationAwake = function;
}

// --- Component ---

void Component::CheckConsistency()
{
    // Repairs the link from the component's side. A component without a game object, or one its
    // game object lists, is left alone; otherwise it goes through the full add, with awake and
    // message.
    Super::CheckConsistency();
    GameObject* gameObject = m_GameObject;
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return;
    char text[256];
    std::snprintf(text, sizeof(text), "CheckConsistency: GameObject does not reference component %s. Fixing.",
                  GetClassName());
    ErrorStringObject(text, gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

// A component has no name of its own: it shows its game object's, or its class name while it has
// none.
const char* Component::GetName() const
{
    GameObject* gameObject = m_GameObject;
    return gameObject != nullptr ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    // Renames the whole game object, so its other components show the new name too. Without a game
    // object the call does nothing.
    if (GameObject* gameObject = m_GameObject)
        gameObject->SetName(name);
}

void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    // The message goes to the whole game object, so this component can receive it as well. Without
    // a game object it is dropped.
    if (GameObject* gameObject = m_GameObject)
        gameObject->SendMessageAny(message, data);
}
}  // namespace Ludra

void RegisterClass_GameObject()
{
    RegisterInitializeClassCallback(ClassID_GameObject, &GameObject::RegisterClass, &GameObject::InitializeClass,
                                    nullptr, &GameObject::CleanupClass);
}

void RegisterClass_Component()
{
    RegisterInitializeClassCallback(ClassID_Component, &Component::RegisterClass, nullptr, nullptr, nullptr);
}
