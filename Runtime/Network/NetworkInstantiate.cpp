// Network instantiation and destruction: a registered prefab copied on every
// peer with the same view identifiers, and an object destroyed everywhere by
// its view. Both travel as transport calls; the server applies, relays and
// (for instantiations) buffers them for players who join later.
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/KeltoBridge/ComponentSearch.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
// One file-wide pointer serves all managers in the process. It is never null, which is why
// RecursiveOnNetworkInstantiate calls it without a check.
NetworkManager::InstantiateNotifier gNotifier = &NotifyNetworkInstantiate;

// Puts a manager into the context slot for a scope.
class ContextManagerScope
{
public:
    // The previous manager is read in the initializer list, before the body overwrites the slot,
    // and the destructor puts it back on each way out, early returns included.
    explicit ContextManagerScope(NetworkManager* manager) : m_Previous(GetNetworkManagerPtr())
    {
        SetManagerPtrInContext(ManagerContext::kNetworkManager, manager);
    }
    ~ContextManagerScope() { SetManagerPtrInContext(ManagerContext::kNetworkManager, m_Previous); }
    ContextManagerScope(const ContextManagerScope&) = delete;
    ContextManagerScope& operator=(const ContextManagerScope&) = delete;

private:
    NetworkManager* m_Previous;
};

// The fields before the identifiers, in payload order.
struct InstantiateHeader
{
    uint32_t group = 0;
    LudraGUID prefab;
    // 255 means the whole GameObject; a smaller value is an index into the prefab's components,
    // checked against their count in NetworkInstantiateImpl.
    uint8_t componentIndex = 255;
    Vector3f position;
    Quaternionf rotation;
    uint32_t count = 0;
};

// Reads the fields in the order NetworkInstantiate writes them, so a change on one side needs the
// same change on the other. On success the stream stands at the first identifier; on failure the
// header may be partly filled and callers drop it.
bool ReadHeader(BitStream& payload, InstantiateHeader& header)
{
    BitstreamPacker packer(payload, true);
    packer.Serialize(header.group);
    for (uint32_t& word : header.prefab.data)
        packer.Serialize(word);
    packer.Serialize(header.componentIndex);
    packer.Serialize(header.position, 0);
    packer.Serialize(header.rotation, 0);
    // The count later sizes a vector, so it is held against what the stream still has: 64 unread
    // bits admit a count up to 4, and 5 is refused.
    packer.Serialize(header.count);
    // Each compact identifier takes at least 16 bits.
    return packer.IsOk() && header.count <= payload.GetNumberOfUnreadBits() / 16;
}
}  // namespace

void NetworkManager::SetInstantiateNotifier(InstantiateNotifier notifier)
{
    // Null restores the default instead of clearing the pointer.
    gNotifier = notifier != nullptr ? notifier : &NotifyNetworkInstantiate;
}

void NetworkManager::SetAssetToPrefab(const LudraGUID& asset, GameObject* prefab)
{
    m_AssetToPrefab[asset] = prefab;
    // Rebuilt from scratch, so that a prefab just replaced under this GUID leaves no stale
    // instance ID behind.
    RebuildPrefabToAsset();
}

void NetworkManager::RebuildPrefabToAsset()
{
    m_PrefabToAsset.clear();
    for (const auto& [asset, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab.GetInstanceID()] = asset;
}

// Walks depth first, a node's components in index order before its children. The sender counts and
// the receivers assign by this same walk, so the n-th identifier lands on the n-th view where the
// hierarchies match. When counting, the cursor is not touched and may be null.
void GetSetNetworkViewIDs(Transform& root, NetworkViewID*& cursor, int& count, bool set)
{
    GameObject& gameObject = root.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom(ClassID_NetworkView))
            continue;
        // When assigning, count is the number of identifiers left: 0 at the end is an exact match,
        // a positive rest means too many, -1 too few. Two identifiers over three views run 2, 1,
        // 0, -1; further views keep -1, and the cursor never passes the end.
        if (!set)
            ++count;
        else if (count <= 0)
            count = -1;
        else
        {
            static_cast<NetworkView&>(component).SetViewID(*cursor++);
            --count;
        }
    }
    for (int i = 0; i < root.GetChildrenCount(); ++i)
        GetSetNetworkViewIDs(root.GetChild(i), cursor, count, set);
}

void NetworkManager::RecursiveOnNetworkInstantiate(Transform& root, double timestamp, const SystemAddress& sender)
{
    GameObject& gameObject = root.GetGameObject();
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    // This is -1 when the address is not in the player table.
    info.sender = GetIndexFromSystemAddress(sender);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.IsDerivedFrom(ClassID_KeltoBehaviour))
            gNotifier(component, info);
    }
    for (int i = 0; i < root.GetChildrenCount(); ++i)
        RecursiveOnNetworkInstantiate(root.GetChild(i), timestamp, sender);
}

// Shared by the local call and the RPC handler. The read pointer must stand at the start of the
// payload. The result is null when no copy was made; otherwise it is a GameObject or, if the
// header named one, a component.
Object* NetworkManager::NetworkInstantiateImpl(BitStream& payload, const SystemAddress& sender, double timestamp)
{
    InstantiateHeader header;
    if (!ReadHeader(payload, header))
    {
        NetworkError(nullptr, "Malformed Network.Instantiate from %s", sender.ToString().c_str());
        return nullptr;
    }
    std::vector<NetworkViewID> ids(header.count);
    for (NetworkViewID& id : ids)
        id.Read(payload);
    auto found = m_AssetToPrefab.find(header.prefab);
    if (found == m_AssetToPrefab.end())
    {
        NetworkError(nullptr, "Network.Instantiate on the receiving client failed because the asset couldn't be found "
                              "in the project");
        return nullptr;
    }
    GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        NetworkError(nullptr, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (header.componentIndex != 255)
    {
        if (header.componentIndex >= prefab->GetComponentCount())
        {
            NetworkError(nullptr, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(header.componentIndex);
    }
    // The copies' views bind to this manager (the context's, where only one
    // exists).
    ContextManagerScope scope(this);
    TempRemapTable table;
    Object* clone = InstantiateObject(*source, header.position, header.rotation, table);
    if (clone == nullptr)
        return nullptr;
    // A copied component leads back to its GameObject, whose hierarchy takes the identifiers.
    GameObject& cloned = clone->IsDerivedFrom(ClassID_GameObject) ? *static_cast<GameObject*>(clone)
                                                                   : static_cast<Ludra::Component*>(clone)->GetGameObject();
    Transform* root = cloned.QueryComponentTransform();
    if (root != nullptr)
    {
        NetworkViewID* cursor = ids.data();
        int remaining = int(ids.size());
        GetSetNetworkViewIDs(*root, cursor, remaining, true);
        // A mismatch is logged, but the copy is kept.
        if (remaining != 0)
            NetworkError(nullptr, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    }
    // Identifiers are assigned before the copies awake, so code that runs then already finds its
    // views under their network identifiers. The notification comes last, when the behaviours are
    // awake.
    AwakeAndActivateClonedObjects(table);
    if (root != nullptr)
        RecursiveOnNetworkInstantiate(*root, timestamp, sender);
    return clone;
}

// The manager a call reached, with the call's payload.
NetworkManager* NetworkManager::BeginCall(const RPCParameters* parameters, BitStream& payload)
{
    payload.SetDataBits(parameters->input, parameters->numberOfBitsOfData);
    return FromParameters(parameters);
}

void NetworkManager::RPCNetworkInstantiate(RPCParameters* parameters)
{
    BitStream payload;
    NetworkManager* manager = BeginCall(parameters, payload);
    if (manager == nullptr)
        return;
    InstantiateHeader header;
    // Refused whole: a count the rest cannot hold is neither applied nor
    // relayed nor buffered.
    if (!ReadHeader(payload, header))
    {
        manager->NetworkError(nullptr, "Malformed Network.Instantiate from %s", parameters->sender.ToString().c_str());
        return;
    }
    // Tested before anything is created; a sender missing from the player table is turned away
    // here too.
    if (!manager->MayReceiveFromPlayer(parameters->sender, header.group))
    {
        manager->NetworkInfo(nullptr, "Network.Instantiate was ignored since the group of the network view is "
                                      "disabled.");
        return;
    }
    // Milliseconds become seconds, 2500 giving 2.5, and -1 marks a call that carried no timestamp.
    const double timestamp = parameters->hasTimestamp ? double(parameters->remoteTimestamp) / 1000.0 : -1;
    // The header was consumed by the check above, so the payload is rewound for the copy and again
    // for the relay. The copy's result does not matter to the relay: a server without the prefab
    // still passes the call on to peers that may have it.
    payload.ResetReadPointer();
    manager->NetworkInstantiateImpl(payload, parameters->sender, timestamp);
    payload.ResetReadPointer();
    manager->PeformRPCRelayAll(parameters->functionName, 6, NetworkViewID(), header.group,
                               parameters->hasTimestamp ? &parameters->remoteTimestamp : nullptr, parameters->sender,
                               payload);
}

void NetworkManager::RPCNetworkDestroy(RPCParameters* parameters)
{
    BitStream payload;
    NetworkManager* manager = BeginCall(parameters, payload);
    if (manager == nullptr)
        return;
    NetworkViewID id;
    if (!id.Read(payload))
    {
        manager->NetworkError(nullptr, "Malformed Network.Destroy from %s", parameters->sender.ToString().c_str());
        return;
    }
    manager->NetworkLog(nullptr, "Network destroying view ID '%s'", id.ToString().c_str());
    // Only the owner may destroy; the identifier alone names it, so a view
    // destroyed before still has one.
    const int sender = manager->GetIndexFromSystemAddress(parameters->sender);
    if (manager->IsServer() && manager->GetNetworkViewIDOwner(id) != sender)
    {
        manager->NetworkError(nullptr, "Network.Destroy of view '%s' from player %d, who does not own it, was refused.",
                              id.ToString().c_str(), sender);
        return;
    }
    // Rewound so that the forwarded payload starts at the identifier again.
    payload.ResetReadPointer();
    manager->DestroyByViewID(id, parameters->sender, payload);
}

void NetworkManager::DestroyByViewID(const NetworkViewID& id, const SystemAddress& sender, const BitStream& payload)
{
    uint32_t group = 0;
    if (NetworkView* view = ViewIDToNetworkView(id))
    {
        // The group is read before the object goes, since the view goes with it. It stays 0 when
        // no view is found.
        group = view->GetGroup();
        Scripting::DestroyObjectFromScripting(view->GetGameObjectPtr(), -1);
    }
    else
        NetworkError(nullptr, "Couldn't perform remote Network.Destroy because the network view '%s' could not be "
                              "located.",
                     id.ToString().c_str());
    // Forwarded even when the view was missing here, as other peers may still hold it. The sender
    // is left out because NetworkDestroy already removed its own copy.
    if (IsServer())
        BroadcastRPC("__RPCNetworkDestroy", payload, PacketPriority::kHigh, sender, nullptr, group);
}

// Builds the payload and applies it locally through the same reader the receivers use. An
// unregistered prefab, a missing Transform or a lack of identifiers returns null before anything
// is sent.
GameObject* NetworkManager::NetworkInstantiate(GameObject& prefab, const Vector3f& position,
                                               const Quaternionf& rotation, uint32_t group)
{
    auto asset = m_PrefabToAsset.find(prefab.GetInstanceID());
    Transform* root = prefab.QueryComponentTransform();
    if (asset == m_PrefabToAsset.end() || root == nullptr)
    {
        NetworkError(&prefab, "The prefab is not registered for network instantiation");
        return nullptr;
    }
    int count = 0;
    NetworkViewID* none = nullptr;
    GetSetNetworkViewIDs(*root, none, count, false);
    BitStream payload;
    BitstreamPacker packer(payload, false);
    // Serialize works in both directions on the same reference, so the constant arguments are
    // copied into variables first.
    uint32_t outGroup = group;
    LudraGUID guid = asset->second;
    uint8_t index = 255;
    Vector3f outPosition = position;
    Quaternionf outRotation = rotation;
    uint32_t outCount = uint32_t(count);
    packer.Serialize(outGroup);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(index);
    packer.Serialize(outPosition, 0);
    packer.Serialize(outRotation, 0);
    packer.Serialize(outCount);
    for (int i = 0; i < count; ++i)
    {
        NetworkViewID id;
        if (!AllocateViewID(id))
        {
            NetworkError(&prefab, "No view identifier is left for Network.Instantiate");
            return nullptr;
        }
        id.Write(payload);
    }
    // The same moment stamps the local copy, in seconds, and the outgoing call, in milliseconds.
    const uint64_t now = GetTimestamp();
    Object* clone = NetworkInstantiateImpl(payload, GetPlayerAddress(), double(now) / 1000.0);
    payload.ResetReadPointer();
    // A server buffers and broadcasts the call itself; a client sends it to the server, whose
    // handler relays it. With neither role the copy stays local.
    if (IsServer())
    {
        AddRPC("__RPCNetworkInstantiate", m_PlayerID, NetworkViewID(), group, payload);
        BroadcastRPC("__RPCNetworkInstantiate", payload, PacketPriority::kHigh, SystemAddress(), &now, group);
    }
    else if (IsClient())
        m_Peer->RPC("__RPCNetworkInstantiate", payload, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                    m_ServerAddress, false, &now);
    return clone != nullptr && clone->IsDerivedFrom(ClassID_GameObject) ? static_cast<GameObject*>(clone) : nullptr;
}

void NetworkManager::NetworkDestroy(const NetworkViewID& id)
{
    BitStream payload;
    id.Write(payload);
    // A client tells the server and then destroys its own copy at once; for a server the broadcast
    // happens inside DestroyByViewID.
    if (IsClient())
        m_Peer->RPC("__RPCNetworkDestroy", payload, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                    m_ServerAddress, false, nullptr);
    DestroyByViewID(id, GetPlayerAddress(), payload);
}
