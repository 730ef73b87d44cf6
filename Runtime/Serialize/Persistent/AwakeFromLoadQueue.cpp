#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"

#include <algorithm>
#include <atomic>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
std::atomic<ScriptExecutionOrderFunction> gScriptExecutionOrder{nullptr};

// Objects are reached through their identifiers, so that one destroyed since
// it was queued is skipped. They are registered before any awakening.
Object* LiveObject(const AwakeFromLoadQueue::Item& item)
{
    return Object::IDToPointer(item.instanceID);
}

int32_t ExecutionOrder(const AwakeFromLoadQueue::Item& item)
{
    Object* object = LiveObject(item);
    if (object == nullptr || object->GetClassID() != ClassID_KeltoBehaviour)
        return 0;
    ScriptExecutionOrderFunction function = gScriptExecutionOrder.load(std::memory_order_acquire);
    return function != nullptr ? function(*object) : 0;
}

// A game object's activation awakes its hierarchy's components in this
// queue's order.
void AwakeActivatedComponents(Component* const* components, size_t count)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(count);
    for (size_t i = 0; i < count; ++i)
        queue.Add(*components[i]);
    queue.AwakeFromLoad(kActivateAwakeFromLoad, false);
}

void InstallActivationAwake()
{
    Ludra::SetActivationAwakeFunction(&AwakeActivatedComponents);
}

void RemoveActivationAwake()
{
    Ludra::SetActivationAwakeFunction(nullptr);
}

RegisterRuntimeInitializeAndCleanup gActivationAwakeRegistration(&InstallActivationAwake, &RemoveActivationAwake, 0);
}  // namespace

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    gScriptExecutionOrder.store(function, std::memory_order_release);
}

AwakeFromLoadQueue::AwakeFromLoadQueue(MemLabelId label)
{
    for (auto& queue : m_Queues)
        queue.set_memory_label(label);
}

int AwakeFromLoadQueue::DetermineQueueIndex(int32_t classID)
{
    if (classID == ClassID_Animator)
        return kAnimatorQueue;
    if (classID == ClassID_KeltoBehaviour)
        return kKeltoBehaviourQueue;
    if (classID == ClassID_TerrainData)
        return kTerrainsQueue;
    if (classID == ClassID_Rigidbody2D || classID == ClassID_Rigidbody)
        return kRigidbodyQueue;
    if (Object::IsDerivedFromClassID(classID, ClassID_Collider2D))
        return kCollider2DQueue;
    if (classID == ClassID_GameObject)
        return kGameObjectAndComponentQueue;
    if (classID == ClassID_Canvas)
        return kCanvasQueue;
    if (Object::IsDerivedFromClassID(classID, ClassID_Component))
        return kGameObjectAndComponentQueue;
    if (Object::IsDerivedFromClassID(classID, ClassID_GameManager))
        return kManagersQueue;
    return kAssetQueue;
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    m_Reserve = count;
}

void AwakeFromLoadQueue::Add(Object& object, const TypeTree*, bool, AwakeFromLoadMode)
{
    const int32_t classID = object.GetClassID();
    const int index = DetermineQueueIndex(classID);
    dynamic_array<Item>& queue = m_Queues[index];
    // A clone's few objects fill two or three of the queues: the room is
    // taken when a queue gets its first item, not for all of them up front.
    if (index != kManagersQueue && queue.capacity() < m_Reserve)
        queue.reserve(m_Reserve);
    queue.push_back(Item{&object, object.GetInstanceID(), classID});
}

bool AwakeFromLoadQueue::IsEmpty() const
{
    for (const auto& queue : m_Queues)
    {
        if (!queue.empty())
            return false;
    }
    return true;
}

void AwakeFromLoadQueue::RegisterObjectInstanceIDs()
{
    LockObjectCreation();
    for (const auto& queue : m_Queues)
    {
        for (const Item& item : queue)
            Object::RegisterInstanceIDNoLock(item.object);
    }
    UnlockObjectCreation();
}

void AwakeFromLoadQueue::SortByInstanceID(int queue)
{
    std::sort(m_Queues[queue].begin(), m_Queues[queue].end(),
              [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
}

void AwakeFromLoadQueue::SortByExecutionOrder(int queue)
{
    // A single item is in order (a clone's one behaviour): no keys, no buffers.
    if (m_Queues[queue].size() < 2)
        return;
    // Orders are found once per item: finding one may load objects.
    struct Keyed
    {
        int32_t order;
        Item item;
    };
    dynamic_array<Keyed> keyed(kMemTempAlloc);
    keyed.reserve(m_Queues[queue].size());
    for (const Item& item : m_Queues[queue])
        keyed.push_back(Keyed{ExecutionOrder(item), item});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.item.instanceID > b.item.instanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_Queues[queue][i] = keyed[i].item;
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad()
{
    for (int i = 0; i < kMaxQueues; ++i)
        PersistentManagerAwakeFromLoad(i, kLoadedFromFileAwakeFromLoad);
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad(int queue, AwakeFromLoadMode mode)
{
    SortByInstanceID(queue);
    // What was read is repaired before any of it awakes: the consistency
    // checks bring stored values into the ranges the awakening relies on,
    // and some look at other objects of the queue.
    for (const Item& item : m_Queues[queue])
    {
        if (Object* object = LiveObject(item))
            object->CheckConsistency();
    }
    for (const Item& item : m_Queues[queue])
    {
        if (Object* object = LiveObject(item))
            PersistentManagerAwakeSingleObject(*object, mode);
    }
}

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode, bool checkConsistency)
{
    for (int i = 0; i < kMaxQueues; ++i)
    {
        if (i == kKeltoBehaviourQueue)
            SortByExecutionOrder(i);
        if (checkConsistency)
        {
            for (const Item& item : m_Queues[i])
            {
                if (Object* object = LiveObject(item))
                    object->CheckConsistency();
            }
        }
        for (const Item& item : m_Queues[i])
        {
            if (Object* object = LiveObject(item))
                object->AwakeFromLoad(mode);
        }
    }
}

void AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode)
{
    object.AwakeFromLoad(mode);
}

void AwakeFromLoadQueue::ClearQueue(int queue)
{
    m_Queues[queue].clear();
    m_Queues[queue].shrink_to_fit();
}

void AwakeFromLoadQueue::Clear()
{
    for (int i = 0; i < kMaxQueues; ++i)
        ClearQueue(i);
}
