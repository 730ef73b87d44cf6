// Collects loaded objects into nine class-based queues and awakens them
// queue by queue: managers first, then assets, physics bodies, 2D colliders,
// canvases, game objects and components, animators, terrain data and last
// the script behaviours in their scripts' execution order.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Containers/dynamic_array.h"

class TypeTree;

// What the awake order needs from the script host: the execution order of a
// behaviour's script (0 when it has none). Until the script host installs
// one, every behaviour counts as order 0.
using ScriptExecutionOrderFunction = int32_t (*)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);

class AwakeFromLoadQueue
{
public:
    enum
    {
        kManagersQueue = 0,
        kAssetQueue = 1,
        kRigidbodyQueue = 2,
        kCollider2DQueue = 3,
        kCanvasQueue = 4,
        kGameObjectAndComponentQueue = 5,
        kAnimatorQueue = 6,
        kTerrainsQueue = 7,
        kKeltoBehaviourQueue = 8,
        kMaxQueues = 9,
    };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit AwakeFromLoadQueue(MemLabelId label);

    static int DetermineQueueIndex(int32_t classID);

    // Room for `count` items in each queue but the managers', taken as a
    // queue gets its first item.
    void Reserve(size_t count);
    void Add(Object& object, const TypeTree* oldType = nullptr, bool oldTypeChanged = false,
             AwakeFromLoadMode mode = kDefaultAwakeFromLoadInvalid);
    bool IsEmpty() const;
    size_t GetQueueSize(int queue) const { return m_Queues[queue].size(); }
    const Item& GetItem(int queue, size_t index) const { return m_Queues[queue][index]; }
    // The first manager of exactly class T that came with the load, or null.
    template <class T>
    T* GetManagerFromQueue() const
    {
        for (const Item& item : m_Queues[kManagersQueue])
            if (item.object != nullptr && item.object->GetClassID() == T::kClassID)
                return static_cast<T*>(item.object);
        return nullptr;
    }

    // Under the object creation lock, queue by queue in item order.
    void RegisterObjectInstanceIDs();
    // Each queue sorted by instance identifier, checked for consistency and
    // then awoken with mode 3.
    void PersistentManagerAwakeFromLoad();
    void PersistentManagerAwakeFromLoad(int queue, AwakeFromLoadMode mode);
    // Queues in order, insertion order kept except for the script queue.
    void AwakeFromLoad(AwakeFromLoadMode mode, bool checkConsistency);
    static void PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode);

    void ClearQueue(int queue);
    void Clear();

private:
    void SortByInstanceID(int queue);
    void SortByExecutionOrder(int queue);

    dynamic_array<Item> m_Queues[kMaxQueues];
    size_t m_Reserve = 0;
};
