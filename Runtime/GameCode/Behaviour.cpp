/*
 * Keeps a behaviour registered for updates exactly while it is enabled and its GameObject is
 * active, and runs the registered ones in execution order. Changes pass through UpdateEnabledState
 * or Deactivate to the virtual AddToManager and RemoveFromManager. A manager files a new node in
 * the pending list of its order; the next pass first moves pending nodes to the active lists, then
 * walks those in ascending order. InitializeClass must run before the Get functions are used,
 * because they dereference the four globals.
 */
#include "Runtime/GameCode/Behaviour.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
}  // namespace

// --- Behaviour ---

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    // With no GameObject, or an inactive one, only the flag is stored; registration waits until
    // UpdateEnabledState is called with true.
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::UpdateEnabledState(bool gameObjectActive)
{
    // The flag changes before the virtual call so that a manager call that
    // re-enters SetEnabled sees the new state.
    if (gameObjectActive)
    {
        if ((m_IsActiveAndEnabled != 0) == (m_Enabled != 0))
            return;
        if (m_Enabled != 0)
        {
            m_IsActiveAndEnabled = 1;
            AddToManager();
        }
        else
        {
            m_IsActiveAndEnabled = 0;
            RemoveFromManager();
        }
        return;
    }
    // m_Enabled is left alone here, so an enabled behaviour registers again when its object
    // becomes active.
    if (m_IsActiveAndEnabled != 0)
    {
        m_IsActiveAndEnabled = 0;
        RemoveFromManager();
    }
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Loading can write m_Enabled without going through SetEnabled, so the registration is brought
    // into line here.
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(DeactivateOperation)
{
    if (m_IsActiveAndEnabled == 0)
        return;
    m_IsActiveAndEnabled = 0;
    RemoveFromManager();
}

void Behaviour::InitializeClass()
{
    gBehaviourManager = NewWithLabel<BehaviourManager>(kMemBaseObject);
    gFixedBehaviourManager = NewWithLabel<FixedBehaviourManager>(kMemBaseObject);
    gLateBehaviourManager = NewWithLabel<LateBehaviourManager>(kMemBaseObject);
    gUpdateManager = NewWithLabel<UpdateManager>(kMemBaseObject);
}

void Behaviour::CleanupClass()
{
    DeleteWithLabel(gBehaviourManager, kMemBaseObject);
    DeleteWithLabel(gFixedBehaviourManager, kMemBaseObject);
    DeleteWithLabel(gLateBehaviourManager, kMemBaseObject);
    DeleteWithLabel(gUpdateManager, kMemBaseObject);
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
    gUpdateManager = nullptr;
}

// --- Managers ---

BaseBehaviourManager::BaseBehaviourManager() = default;

// Deleting a list detaches its nodes, so a behaviour that outlives the manager can still call
// RemoveFromList without effect.
BaseBehaviourManager::~BaseBehaviourManager()
{
    for (int i = 0; i < m_Count; ++i)
    {
        DeleteWithLabel(m_Lists[i].active, kMemBaseObject);
        DeleteWithLabel(m_Lists[i].pending, kMemBaseObject);
    }
    free_alloc_internal(m_Lists, kMemBaseObject);
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    int index = 0;
    // Stops at the first order not below the wanted one. With orders -1, 0, 5 and a new 3, index
    // ends at 2 and the 5 moves up to slot 3.
    while (index < m_Count && m_Lists[index].order < executionOrder)
        ++index;
    if (index == m_Count || m_Lists[index].order != executionOrder)
    {
        if (m_Count == m_Capacity)
        {
            const int capacity = m_Capacity == 0 ? 8 : m_Capacity * 2;
            m_Lists = static_cast<Lists*>(realloc_internal(m_Lists, sizeof(Lists) * static_cast<size_t>(capacity), 16,
                                                           kMemBaseObject, 0, "", 0));
            m_Capacity = capacity;
        }
        // The ranges overlap, hence memmove. Only the list pointers move; the lists themselves
        // stay where they are, which a running pass relies on.
        std::memmove(m_Lists + index + 1, m_Lists + index, sizeof(Lists) * static_cast<size_t>(m_Count - index));
        m_Lists[index] = Lists{executionOrder, NewWithLabel<BehaviourUpdateList>(kMemBaseObject),
                               NewWithLabel<BehaviourUpdateList>(kMemBaseObject)};
        ++m_Count;
    }
    // Even outside a pass the node goes to pending, so the active list gains nodes only through
    // IntegrateLists.
    m_Lists[index].pending->PushBack(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.RemoveFromList();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (int i = 0; i < m_Count; ++i)
    {
        BehaviourUpdateList& active = *m_Lists[i].active;
        // Compacting first puts the new nodes directly behind the kept ones. In a pass started
        // from within another, a list being walked keeps its empty slots.
        active.Compact();
        active.TakeAll(*m_Lists[i].pending);
    }
}

template <void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    // A key added during the pass (a new execution order) moves the array;
    // the walk goes on with the first order above the one just walked. The
    // slots are read afresh each step: a behaviour removed by an earlier
    // one's update is an empty slot by then.
    for (int i = 0; i < m_Count;)
    {
        const int32_t order = m_Lists[i].order;
        // Refers to the list on the heap, not to the array slot, so it stays valid when an update
        // adds an order and m_Lists is reallocated.
        BehaviourUpdateList& active = *m_Lists[i].active;
        active.BeginWalk();
        for (uint32_t slot = 0; slot < active.SlotCount(); ++slot)
        {
            if (Behaviour* behaviour = active.At(slot))
                (behaviour->*Operation)();
        }
        active.EndWalk();
        // If order 0 was walked at index 1 and an update added order -5, order 0 now sits at index
        // 2 and the search gives 3. Simply adding one to i would walk order 0 twice.
        i = 0;
        while (i < m_Count && m_Lists[i].order <= order)
            ++i;
    }
}

// --- Update lists ---

void BehaviourListNode::RemoveFromList()
{
    if (m_List != nullptr)
        m_List->Remove(*this);
}

BehaviourUpdateList::~BehaviourUpdateList()
{
    for (uint32_t i = 0; i < m_Size; ++i)
    {
        if (m_Entries[i].node != nullptr)
            m_Entries[i].node->m_List = nullptr;
    }
    free_alloc_internal(m_Entries, kMemBaseObject);
}

void BehaviourUpdateList::PushBack(BehaviourListNode& node)
{
    // A node already in this list leaves an empty slot behind and goes to the end, so it is never
    // listed twice.
    node.RemoveFromList();
    // Behaviours switched on and off between passes would otherwise grow
    // the slots without bound.
    if (m_Size == m_Capacity)
        Compact();
    // Tested again because Compact may have made room; it frees nothing when there are no holes or
    // a pass is walking the list.
    if (m_Size == m_Capacity)
    {
        const uint32_t capacity = m_Capacity == 0 ? 16 : m_Capacity * 2;
        m_Entries = static_cast<Entry*>(
            realloc_internal(m_Entries, sizeof(Entry) * capacity, alignof(Entry), kMemBaseObject, 0, "", 0));
        m_Capacity = capacity;
    }
    m_Entries[m_Size] = Entry{node.m_Data, &node};
    node.m_List = this;
    node.m_Index = m_Size;
    ++m_Size;
}

// The node must be in this list, since its index is used unchecked. m_Size stays as it is, so the
// slots behind keep their numbers.
void BehaviourUpdateList::Remove(BehaviourListNode& node)
{
    m_Entries[node.m_Index] = Entry{nullptr, nullptr};
    node.m_List = nullptr;
    ++m_Holes;
}

void BehaviourUpdateList::TakeAll(BehaviourUpdateList& from)
{
    for (uint32_t i = 0; i < from.m_Size; ++i)
    {
        if (BehaviourListNode* node = from.m_Entries[i].node)
        {
            // Unlinked here first so PushBack does not leave a slot in `from`.
            node->m_List = nullptr;
            PushBack(*node);
        }
    }
    // The old entries are simply forgotten: their nodes now point to this list, and the capacity
    // is kept for the next additions.
    from.m_Size = 0;
    from.m_Holes = 0;
}

// Slots a, empty, c, d become a, c, d, with c renumbered to 1 and d to 2. During a walk that shift
// would make the pass skip a behaviour, so the holes wait.
void BehaviourUpdateList::Compact()
{
    if (m_Holes == 0 || m_Walks != 0)
        return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_Size; ++i)
    {
        if (m_Entries[i].node == nullptr)
            continue;
        m_Entries[kept] = m_Entries[i];
        m_Entries[kept].node->m_Index = kept;
        ++kept;
    }
    m_Size = kept;
    m_Holes = 0;
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

// Calls the same method as BehaviourManager, so a behaviour listed with both managers gets Update
// twice if both run.
void UpdateManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

BehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *gUpdateManager;
}

void RegisterClass_Behaviour()
{
    RegisterInitializeClassCallback(ClassID_Behaviour, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr,
                                    &Behaviour::CleanupClass);
}
