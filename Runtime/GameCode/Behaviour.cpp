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

BaseBehaviourManager::~BaseBehaviourManager()
{
    // Freeing a list head detaches the nodes still in it, so no behaviour
    // keeps links into freed memory.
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
        std::memmove(m_Lists + index + 1, m_Lists + index, sizeof(Lists) * static_cast<size_t>(m_Count - index));
        m_Lists[index] = Lists{executionOrder, NewWithLabel<BehaviourList>(kMemBaseObject),
                               NewWithLabel<BehaviourList>(kMemBaseObject)};
        ++m_Count;
    }
    m_Lists[index].pending->push_back(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.RemoveFromList();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (int i = 0; i < m_Count; ++i)
    {
        BehaviourList& pending = *m_Lists[i].pending;
        BehaviourList& active = *m_Lists[i].active;
        while (!pending.empty())
            active.push_back(pending.front());
    }
}

template <void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    // A key added during the pass (a new execution order) moves the array;
    // the walk goes on with the first order above the one just walked.
    for (int i = 0; i < m_Count;)
    {
        const int32_t order = m_Lists[i].order;
        {
            SafeIterator<BehaviourListNode> walk(*m_Lists[i].active);
            while (BehaviourListNode* node = walk.Next())
                (node->GetData()->*Operation)();
        }
        i = 0;
        while (i < m_Count && m_Lists[i].order <= order)
            ++i;
    }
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
