/*
 * Keeps an observed component in step across the network and decides which players are sent its
 * state. Send sorts players by scope and by whether they have had a first state, Pack writes a
 * header and the state into the manager's scratch stream, and SendMessageTo delivers it. Unpack
 * takes the opposite way, from the stream into the component. With kSyncReliableDelta both ends
 * keep the bytes of the last state as the base for the next one. Sending and receiving use
 * m_Manager without a null test, so the view must be bound to a manager first.
 */
#include "Runtime/Network/NetworkView.h"

#include "Platform/Native/NetTransport/BitStream.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/StatePackers.h"
#include "Runtime/Utilities/LogAssert.h"

void NetworkView::RegisterClass()
{
    RegisterObjectClass<NetworkView>("NetworkView", false);
}

void NetworkView::InitializeClass()
{
    // Every script method with the RPC attribute becomes a transport call.
    RegisterKeltoRPC(&NetworkManager::RegisterScriptRPC);
}

void RegisterClass_NetworkView()
{
    RegisterInitializeClassCallback(ClassID_NetworkView, &NetworkView::RegisterClass, &NetworkView::InitializeClass,
                                    nullptr, nullptr);
}

NetworkView::NetworkView(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_LastSentState(kMemNetwork), m_LastReceivedState(kMemNetwork),
      m_ManagerNode(this), m_AllNode(this)
{
}

NetworkView::~NetworkView() = default;

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", 16);
}

const ObjectTransferRedirects<NetworkView> NetworkView::kTransferRedirects;

void NetworkView::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // A manager that is already bound is kept; SetViewID may have run before this awake.
    if (m_Manager == nullptr)
        m_Manager = GetNetworkManagerPtr();
    Super::AwakeFromLoad(mode);
    if (m_Manager == nullptr)
        return;
    // The list of all views takes this one whether or not its object is active.
    m_Manager->AddAllNetworkView(m_AllNode);
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        SetupSceneViewID();
    // Comes after SetupSceneViewID, so a scene identifier allocated just now gets the current
    // level prefix as well.
    if ((mode & 1) != 0 && m_ViewID.IsSceneID())
        m_ViewID.ReplaceLevelPrefix(m_Manager->GetLevelPrefix());
}

void NetworkView::MainThreadCleanup()
{
    // Both nodes leave their lists before the base cleanup, so that the manager cannot walk into a
    // view that is going away.
    m_ManagerNode.RemoveFromList();
    m_AllNode.RemoveFromList();
    Super::MainThreadCleanup();
}

void NetworkView::Reset()
{
    Super::Reset();
    // Fills in a default only; an observed component already chosen is kept.
    if (m_Observed.IsNull() && GetGameObjectPtr() != nullptr)
        m_Observed = GetGameObject().QueryComponentTransform();
}

void NetworkView::AddToManager()
{
    if (m_Manager == nullptr)
        m_Manager = GetNetworkManagerPtr();
    if (m_Manager == nullptr)
        return;
    // The mode picks the list, so a change of mode on a listed view means removing and adding it
    // again.
    if (m_StateSynchronization != kSyncOff)
        m_Manager->AddNetworkView(m_ManagerNode);
    else
        m_Manager->AddNonSyncNetworkView(m_ManagerNode);
}

void NetworkView::RemoveFromManager()
{
    // The view stays in the list of all views, which it leaves in MainThreadCleanup.
    m_ManagerNode.RemoveFromList();
}

void NetworkView::SetStateSynchronization(int mode)
{
    // Stored before the view is listed again, because AddToManager reads it. A view that is not
    // active and enabled just keeps the new mode.
    m_StateSynchronization = mode;
    if (IsActiveAndEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void NetworkView::SetupSceneViewID()
{
    // Scene identifiers are handed out and checked only while the world is not playing.
    if (IsWorldPlaying() || m_Manager == nullptr)
        return;
    if (m_ViewID.IsZero())
        m_ViewID = m_Manager->AllocateSceneViewID();
    else
        m_Manager->ValidateSceneViewID(*this, m_ViewID);
}

// --- Identifier, owner, scope ---

void NetworkView::SetViewID(const NetworkViewID& id)
{
    // A copy gets its identifier before its awake binds it.
    if (m_Manager == nullptr)
        m_Manager = GetNetworkManagerPtr();
    if (m_Manager == nullptr)
    {
        // With no manager there is nobody to ask for the owner or the player count, so those stay
        // as they are.
        m_ViewID = id;
        return;
    }
    NetworkManager& manager = *m_Manager;
    manager.NetworkLog(this, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                       id.ToString().c_str());
    // An identifier allocated here belongs to this player. The server looks up the owner of
    // another's identifier, while a client leaves the address unassigned.
    if (manager.WasViewIdAllocatedByMe(id))
        m_OwnerAddress = manager.GetPlayerAddress();
    else if (manager.IsServer())
        m_OwnerAddress = manager.GetSystemAddressFromIndex(manager.GetNetworkViewIDOwner(id));
    else
        m_OwnerAddress = SystemAddress();
    // The true applies to added entries only, so earlier choices survive: {false} grown to three
    // becomes {false, true, true}. A smaller count cuts off the end.
    m_Scopes.resize(size_t(manager.GetUsedInitIndexCount()), true);
    m_ViewID = id;
}

void NetworkView::SetScope(int initIndex, bool inScope)
{
    if (initIndex < 0)
        return;
    const char* state = inScope ? "in" : "out of";
    if (size_t(initIndex) < m_Scopes.size())
    {
        m_Scopes[size_t(initIndex)] = inScope;
        m_Manager->NetworkInfo(this, "Scope index %d is now %s scope for %s", initIndex, state,
                               m_ViewID.ToString().c_str());
        return;
    }
    // Growing also creates the indexes in between, as out of scope: with two entries, setting
    // index 4 adds 2 and 3 as false.
    m_Scopes.resize(size_t(initIndex) + 1, false);
    m_Scopes[size_t(initIndex)] = inScope;
    m_Manager->NetworkInfo(this, "New scope index %d is now %s scope for %s", initIndex, state,
                           m_ViewID.ToString().c_str());
}

bool NetworkView::CheckScope(int initIndex)
{
    if (initIndex < 0)
        return false;
    if (size_t(initIndex) < m_Scopes.size())
        return m_Scopes[size_t(initIndex)];
    // An index not seen before counts as in scope and is recorded so; this check can therefore
    // change the list and write a log line.
    SetScope(initIndex, true);
    return true;
}

void NetworkView::SetInitState(int initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    if (size_t(initIndex) < m_InitStates.size())
    {
        m_InitStates[size_t(initIndex)] = sent;
        m_Manager->NetworkInfo(this, "Initial state being sent to index %d", initIndex);
        return;
    }
    // A missing entry already reads as false in GetInitState, so there is nothing to store.
    if (!sent)
        return;
    m_InitStates.resize(size_t(initIndex) + 1, false);
    m_InitStates[size_t(initIndex)] = true;
}

bool NetworkView::GetInitState(int initIndex) const
{
    return initIndex >= 0 && size_t(initIndex) < m_InitStates.size() && m_InitStates[size_t(initIndex)];
}

void NetworkView::ClearInitStateAndOwner()
{
    // With the list empty, the next Send treats every player it selects as new and sends a first
    // state again.
    m_InitStates.clear();
    m_OwnerAddress = SystemAddress();
}

// --- Sending ---

void NetworkView::SendToAllButOwner()
{
    // With broadcast set, the address names the one player to leave out. An unassigned owner
    // address matches no assigned one.
    Send(m_OwnerAddress, true);
}

void NetworkView::SendMessageTo(const std::vector<SystemAddress>& targets, const std::vector<bool>& relayed,
                                BitStream& stream, bool reliable, bool initial)
{
    // A delta builds on the state before it, so in that mode every message must arrive, and in
    // order.
    const PacketReliability reliability =
        reliable ? PacketReliability::kReliableOrdered : PacketReliability::kUnreliableSequenced;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        // A relay list shorter than the targets means that the remaining ones are reached
        // directly.
        const bool throughProxy = i < relayed.size() && relayed[i];
        if (throughProxy)
            m_Manager->NetworkLog(this,
                                  initial ? "Sending initial state relay message through proxy, destination is %s"
                                          : "Sending state update relay message through proxy, destination is %s",
                                  targets[i].ToString().c_str());
        // One failed target is logged below and the loop goes on to the next.
        if (m_Manager->SendToPeer(targets[i], throughProxy, stream, reliability))
            continue;
        if (throughProxy)
            m_Manager->NetworkError(this, initial ? "Failed to send relayed initial update"
                                                  : "Failed to send relayed state update");
        else
            m_Manager->NetworkError(this, initial ? "Failed to send initial update" : "Failed to send state update");
    }
}

void NetworkView::Send(const SystemAddress& target, bool broadcast)
{
    NetworkManager& manager = *m_Manager;
    std::vector<SystemAddress> updates, initials;
    std::vector<bool> updatesRelayed, initialsRelayed;
    // A copy: what the scope and state notes reach (a log handler, a
    // script) may connect or drop players while the list is walked.
    const std::vector<PlayerTable> players = manager.GetPlayers();
    for (const PlayerTable& player : players)
    {
        const bool selected = broadcast ? player.address != target : player.address == target;
        // A client skips the address and group tests and sends to the players in its own list; the
        // scope test still applies to it.
        if (!manager.IsClient() && !(selected && manager.MaySendToPlayer(player.address, m_Group)))
            continue;
        if (!CheckScope(player.initIndex))
            continue;
        if (GetInitState(player.initIndex))
        {
            updates.push_back(player.address);
            updatesRelayed.push_back(player.relayed);
            continue;
        }
        initials.push_back(player.address);
        initialsRelayed.push_back(player.relayed);
        // From the next Send on, this player is among the updates.
        SetInitState(player.initIndex, true);
    }
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    BitStream& stream = manager.GetScratchStream();
    const char* mode = broadcast ? "on" : "off";
    // Updates go before first states for two reasons. Both use the one scratch stream, which Pack
    // resets, and packing a first state rewrites m_LastSentState, after which the delta for the
    // other players would find no change.
    if (!updates.empty())
    {
        // The record is updated in place: an unchanged state leaves it as it was.
        const bool written = delta ? Pack(stream, &m_LastSentState, m_LastSentState.data(), m_LastSentState.size(), 127)
                                   : Pack(stream, nullptr, nullptr, 0, 127);
        // When nothing was written for the state, no update goes out, although the stream already
        // holds the header.
        if (written)
        {
            SendMessageTo(updates, updatesRelayed, stream, delta, false);
            manager.NetworkLog(this, "Sending generic state update, broadcast %s, view ID '%s'\n", mode,
                               m_ViewID.ToString().c_str());
        }
    }
    if (!initials.empty())
    {
        // The first state goes out whatever it holds, so that the player
        // starts from the sender's values.
        Pack(stream, delta ? &m_LastSentState : nullptr, nullptr, 0, 128);
        // Pack's result is ignored here. The stream is empty just when there was no component or
        // an unsupported one, as Pack returns before its header in those cases.
        if (stream.GetNumberOfBitsUsed() > 0)
        {
            // Reliable in each mode: these players are already marked as having their first state,
            // so a lost one would not be sent again.
            SendMessageTo(initials, initialsRelayed, stream, true, true);
            manager.NetworkLog(this, "Sending generic initial state update, broadcast %s, view ID '%s'\n", mode,
                               m_ViewID.ToString().c_str());
        }
    }
}

NetworkView::ObservedKind NetworkView::KindOf(const Ludra::Component& observed)
{
    if (observed.IsDerivedFrom(ClassID_KeltoBehaviour))
        return ObservedKind::kKelto;
    if (observed.IsDerivedFrom(ClassID_Rigidbody))
        return ObservedKind::kRigidbody;
    if (observed.IsDerivedFrom(ClassID_Transform))
        return ObservedKind::kTransform;
    if (observed.IsDerivedFrom(ClassID_Animation))
        return ObservedKind::kAnimation;
    return ObservedKind::kUnsupported;
}

Ludra::Component* NetworkView::ResolveObserved(ObservedKind& kind)
{
    const int32_t id = m_Observed.GetInstanceID();
    // Read before the lookup: an object removed during it shows at the next
    // send.
    const uint32_t removals = Object::GetRemovedIDCount();
    // The found component is reused while the identifier is the same and no object has been
    // removed since. A removal elsewhere also forces a new lookup, which costs time but never
    // leaves a dangling pointer in use.
    if (id == 0 || id != m_ResolvedObservedID || removals != m_ResolvedAtRemovals)
    {
        // Cleared before the lookup, so that a failed one is tried again on the next call.
        m_ResolvedObservedID = 0;
        m_ResolvedObserved = m_Observed;
        if (m_ResolvedObserved == nullptr)
            return nullptr;
        m_ResolvedKind = KindOf(*m_ResolvedObserved);
        m_ResolvedObservedID = id;
        m_ResolvedAtRemovals = removals;
    }
    // Set only when a component is returned; callers must test for null before they use kind.
    kind = m_ResolvedKind;
    return m_ResolvedObserved;
}

bool NetworkView::Pack(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previous,
                       size_t previousSize, uint8_t messageID)
{
    // Done before the checks below, so that an early return leaves an empty stream, which Send
    // tests for.
    stream.Reset();
    ObservedKind kind;
    Ludra::Component* observed = ResolveObserved(kind);
    if (observed == nullptr)
        return false;
    if (kind == ObservedKind::kUnsupported)
    {
        m_Manager->NetworkError(this,
                                "Network View synchronization error. The observed class %s is not supported as a "
                                "synchronization type",
                                observed->GetClassName());
        return false;
    }
    // The header is the time marker, the 64-bit time, the message number and the view identifier,
    // and the state follows it. The receiving side reads in the same order, so both must change
    // together.
    stream.Write8(TransportMessage::kTimestamp);
    stream.Write64(m_Manager->GetTimestamp());
    stream.Write8(messageID);
    m_ViewID.Write(stream);
    BitstreamPacker packer(stream, newState, previous, previousSize, false);
    // The sending side has no sender and no arrival time to tell.
    NetworkMessageInfo info;
    info.timestamp = -1;
    info.sender = -1;
    info.viewID = m_ViewID;
    SerializeObserved(*observed, kind, packer, false, info);
    // Sets the record to the size of the state just packed, so that the next delta compares
    // against exactly these bytes.
    if (newState != nullptr)
        newState->resize_uninitialized(packer.GetRecordedSize());
    return packer.HasWritten();
}

bool NetworkView::SerializeObserved(Ludra::Component& observed, ObservedKind kind, BitstreamPacker& packer,
                                    bool reading, const NetworkMessageInfo& info)
{
    // The casts are unchecked and rely on kind having come from KindOf for this same component.
    // Only the Transform has separate functions for the two directions; the others are given the
    // packer, which was built with the direction.
    switch (kind)
    {
    case ObservedKind::kKelto:
        return SerializeKelto(static_cast<KeltoBehaviour&>(observed), packer, info);
    case ObservedKind::kRigidbody:
        return SerializeRigidbody(static_cast<Rigidbody&>(observed), packer);
    case ObservedKind::kTransform:
        return reading ? UnpackTransform(static_cast<Transform&>(observed), packer)
                       : PackTransform(static_cast<Transform&>(observed), packer);
    case ObservedKind::kAnimation:
        return SerializeAnimation(static_cast<Animation&>(observed), packer);
    case ObservedKind::kUnsupported:
        break;
    }
    return false;
}

// --- Receiving ---

void NetworkView::Unpack(BitStream& stream, NetworkMessageInfo& info, uint8_t messageID)
{
    NetworkManager& manager = *m_Manager;
    // Message number 128 marks a first state. Clearing the record makes this state decode against
    // an empty base, as Pack wrote it with no previous bytes.
    if (messageID == 128)
    {
        m_HasReceivedInitialState = true;
        m_LastReceivedState.clear();
    }
    else if (!m_HasReceivedInitialState && m_StateSynchronization == kSyncReliableDelta)
    {
        // Without its base a delta cannot be turned into values. The other modes carry the full
        // state and are accepted without a first one.
        manager.NetworkError(this,
                             "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                             "message.\n",
                             m_ViewID.ToString().c_str());
        return;
    }
    ObservedKind kind;
    Ludra::Component* observed = ResolveObserved(kind);
    if (observed == nullptr)
    {
        LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
        return;
    }
    if (kind == ObservedKind::kUnsupported)
    {
        manager.NetworkError(this, "Network View synchronization error. Received packet but the observed class is "
                                   "not supported as a synchronization type");
        return;
    }
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    // The record is both the base to read against and the place where the new state is stored;
    // outside delta mode nothing is recorded.
    BitstreamPacker packer(stream, delta ? &m_LastReceivedState : nullptr, m_LastReceivedState.data(),
                           m_LastReceivedState.size(), true);
    SerializeObserved(*observed, kind, packer, true, info);
    manager.NetworkLog(this, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // Outside delta mode the record is emptied, so that a later change of mode does not start from
    // old bytes.
    if (delta)
        m_LastReceivedState.resize_uninitialized(packer.GetRecordedSize());
    else
        m_LastReceivedState.clear();
}
