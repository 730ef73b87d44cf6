// Components that can be switched on and off and that take part in the
// per-frame update phases through the behaviour managers' update lists.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"

class Behaviour : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Behaviour;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<Behaviour>("Behaviour", true); }
    static void InitializeClass();
    static void CleanupClass();

    Behaviour(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // A subclass links its list nodes with the managers it needs.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    // True exactly while the behaviour is registered with its managers.
    bool IsActiveAndEnabled() const { return m_IsActiveAndEnabled != 0; }
    void UpdateEnabledState(bool gameObjectActive);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Behaviour> kTransferRedirects;

private:
    uint8_t m_Enabled = 1;
    uint8_t m_IsActiveAndEnabled = 0;
};

class BehaviourUpdateList;

// A behaviour's place in one update list; it lives inside the behaviour and
// leaves its list when it goes away.
class BehaviourListNode
{
public:
    explicit BehaviourListNode(Behaviour* data = nullptr) : m_Data(data) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    ~BehaviourListNode() { RemoveFromList(); }

    Behaviour* GetData() const { return m_Data; }
    bool IsInList() const { return m_List != nullptr; }
    void RemoveFromList();

private:
    friend class BehaviourUpdateList;
    Behaviour* m_Data;
    BehaviourUpdateList* m_List = nullptr;
    uint32_t m_Index = 0;
};

// The behaviours of one execution order, packed in the order they were
// added, so a pass reads them front to back instead of chasing links through
// objects spread over the heap. A behaviour that leaves during a pass leaves
// an empty slot; slots are closed up between passes, keeping the order.
class BehaviourUpdateList
{
public:
    BehaviourUpdateList() = default;
    BehaviourUpdateList(const BehaviourUpdateList&) = delete;
    BehaviourUpdateList& operator=(const BehaviourUpdateList&) = delete;
    // Nodes still listed are detached, so none points into freed memory.
    ~BehaviourUpdateList();

    // A node listed elsewhere is moved here, to the end.
    void PushBack(BehaviourListNode& node);
    void Remove(BehaviourListNode& node);
    // Moves every node of `from` to the end of this list, in order.
    void TakeAll(BehaviourUpdateList& from);
    // Closes up the empty slots, unless a pass is walking the list.
    void Compact();
    // Brackets a pass over the slots: slot numbers stay put inside it.
    void BeginWalk() { ++m_Walks; }
    void EndWalk() { --m_Walks; }

    uint32_t SlotCount() const { return m_Size; }
    // Null for an empty slot.
    Behaviour* At(uint32_t slot) const { return m_Entries[slot].behaviour; }
    bool HasHoles() const { return m_Holes != 0; }

private:
    struct Entry
    {
        Behaviour* behaviour;
        BehaviourListNode* node;
    };
    Entry* m_Entries = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
    uint32_t m_Holes = 0;
    int m_Walks = 0;
};

// Update lists by execution order, visited in ascending order. Each order has
// an active list and a pending list; behaviours added during a pass wait in
// the pending list for the next pass.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager();
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Needs no manager state: safe from any point of a pass.
    static void RemoveBehaviour(BehaviourListNode& node);
    void IntegrateLists();

protected:
    struct Lists
    {
        int32_t order;
        BehaviourUpdateList* active;
        BehaviourUpdateList* pending;
    };
    // Kept sorted by order; few distinct orders exist, so a flat array beats
    // a tree for the walk.
    Lists* m_Lists = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;

    template <void (Behaviour::*Operation)()>
    void CommonUpdate();
};

class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Run late in the frame; no component of this build registers with it.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

void RegisterClass_Behaviour();
