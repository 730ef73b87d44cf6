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

using BehaviourListNode = ListNode<Behaviour>;
using BehaviourList = List<BehaviourListNode>;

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
        BehaviourList* active;
        BehaviourList* pending;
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
