// The component that makes a game object take part in the multiplayer
// layer: its identifier, the one observed component whose state it sends at
// the manager's rate, and per player whether the initial state went out and
// whether the player is in scope.
//
// A view binds to the network manager of the context when it awakes and
// stays with it. Bits are indexed by a player's init index; a reused index
// starts again from "no initial state, in scope".
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
class BitstreamPacker;
class NetworkManager;
struct NetworkMessageInfo;

class NetworkView final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_NetworkView;
    using Super = Behaviour;
    static const ObjectTransferRedirects<NetworkView> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    enum Synchronization
    {
        kSyncOff = 0,
        kSyncReliableDelta = 1,
        kSyncUnreliable = 2,
    };

    NetworkView(MemLabelId label, ObjectCreationMode mode);
    ~NetworkView() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& id);
    const SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    uint32_t GetGroup() const { return m_Group; }
    void SetGroup(uint32_t group) { m_Group = group; }
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode);
    Ludra::Component* GetObserved() const { return m_Observed; }
    void SetObserved(Ludra::Component* observed) { m_Observed = observed; }
    NetworkManager* GetManager() const { return m_Manager; }

    void SetScope(int initIndex, bool inScope);
    bool CheckScope(int initIndex);
    void SetInitState(int initIndex, bool sent);
    bool GetInitState(int initIndex) const;
    void ClearInitStateAndOwner();
    void SetupSceneViewID();

    // Sends the observed state to the selected players (Send) or to every
    // player but the owner (SendToAllButOwner).
    void Send(const SystemAddress& target, bool broadcast);
    void SendToAllButOwner();
    // Writes the whole message into the stream; false when nothing is worth
    // sending (no observed component, an unsupported one, or no change).
    bool Pack(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previous, size_t previousSize,
              uint8_t messageID);
    void Unpack(BitStream& stream, NetworkMessageInfo& info, uint8_t messageID);

    ListNode<NetworkView>& GetManagerNode() { return m_ManagerNode; }
    ListNode<NetworkView>& GetAllNode() { return m_AllNode; }

private:
    // Rigid bodies, transforms, legacy animations and script behaviours.
    enum class ObservedKind : uint8_t
    {
        kUnsupported,
        kKelto,
        kRigidbody,
        kTransform,
        kAnimation,
    };
    static ObservedKind KindOf(const Ludra::Component& observed);
    // The observed component (null when there is none) and its kind. Every
    // send resolves it: the answer is kept while the reference names the
    // same object and no object has left the object map since.
    Ludra::Component* ResolveObserved(ObservedKind& kind);
    // The observed component through its packer, in either direction.
    bool SerializeObserved(Ludra::Component& observed, ObservedKind kind, BitstreamPacker& packer, bool reading,
                           const NetworkMessageInfo& info);
    void SendMessageTo(const std::vector<SystemAddress>& targets, const std::vector<bool>& relayed, BitStream& stream,
                       bool reliable, bool initial);

    int m_StateSynchronization = kSyncReliableDelta;
    PPtr<Ludra::Component> m_Observed;
    Ludra::Component* m_ResolvedObserved = nullptr;
    int32_t m_ResolvedObservedID = 0;
    uint32_t m_ResolvedAtRemovals = 0;
    ObservedKind m_ResolvedKind = ObservedKind::kUnsupported;
    NetworkViewID m_ViewID;

    NetworkManager* m_Manager = nullptr;
    SystemAddress m_OwnerAddress;
    uint32_t m_Group = 0;
    dynamic_array<uint8_t> m_LastSentState;
    dynamic_array<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitStates;
    std::vector<bool> m_Scopes;
    ListNode<NetworkView> m_ManagerNode;
    ListNode<NetworkView> m_AllNode;
    bool m_HasReceivedInitialState = false;
};

void RegisterClass_NetworkView();
