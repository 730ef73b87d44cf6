// Remote calls of scripts: their arrival, the server's relaying, the buffer
// of calls that players who join later receive, and its removal.
#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
// Shared by all managers in the process. It is never null, since SetRPCInvoker turns null into the
// default, so it is called without a check.
NetworkManager::RPCInvoker gInvoker = &UnpackAndInvokeRPCMethod;

// Names registered by scripts' RPC methods, for every manager made later.
std::vector<std::string>& ScriptRPCNames()
{
    // Built on first use, so a registration made during static initialisation elsewhere finds the
    // list ready.
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void NetworkManager::SetRPCInvoker(RPCInvoker invoker)
{
    gInvoker = invoker != nullptr ? invoker : &UnpackAndInvokeRPCMethod;
}

void NetworkManager::RegisterScriptRPC(const char* name)
{
    std::vector<std::string>& names = ScriptRPCNames();
    // Compares text, not pointers, so a name is listed once however often it is registered. The
    // current manager, if there is one, is told on each call.
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RegisterRPC(name, &NetworkViewRPCCallScript);
}

void NetworkManager::RegisterScriptRPCs()
{
    for (const std::string& name : ScriptRPCNames())
        RegisterRPC(name, &NetworkViewRPCCallScript);
}

// Shared handler of all script RPC names, which are told apart later by functionName. It finds the
// manager behind the parameters and drops the call if there is none.
void NetworkManager::NetworkViewRPCCallScript(RPCParameters* parameters)
{
    NetworkManager* manager = FromParameters(parameters);
    if (manager != nullptr)
        manager->ReceiveScriptRPC(*parameters);
}

// Reads a payload laid out as view ID, three mode bits, for target 3 one relay bit, then the
// arguments. SendRPC and RelaySpecificFromPayload write the same layout, so a change here must be
// made there too.
void NetworkManager::ReceiveScriptRPC(const RPCParameters& call)
{
    const char* name = call.functionName;
    BitStream payload;
    payload.SetDataBits(call.input, call.numberOfBitsOfData);
    NetworkViewID viewID;
    uint64_t mode = 0;
    if (!viewID.Read(payload) || !payload.ReadRaw(mode, 3))
    {
        NetworkError(nullptr, "Malformed RPC '%s' from %s", name, call.sender.ToString().c_str());
        return;
    }
    // The low two bits pick the target: 0 the server, 1 everyone but the sender, 2 everyone, 3 one
    // player. The bit of value 4 asks for buffering, so mode 6 is target 2, buffered.
    const int target = int(mode & 3);
    NetworkLog(nullptr, "Received RPC '%s'- mode %d - sender %s", name, target, call.sender.ToString().c_str());
    bool relay = false;
    // Other targets carry no such bit; reading one would eat the first argument bit. If the
    // payload ends here, relay stays false.
    if (target == 3 && payload.GetNumberOfUnreadBits() > 0)
        payload.ReadBit(relay);
    // Handled before the view is looked up, so a server can forward a call for a view it does not
    // have itself.
    if (relay)
    {
        RelaySpecificFromPayload(call, viewID, uint32_t(mode), payload);
        return;
    }
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkWarning(nullptr, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                       viewID.ToString().c_str());
        return;
    }
    // Checked before the relaying, so a call for a disabled group is neither passed on nor
    // buffered.
    if (!MayReceiveFromPlayer(call.sender, view->GetGroup()))
    {
        NetworkInfo(view, "RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // The relay works on the whole payload, header included, so the read position goes back to the
    // start and afterwards to the first argument. Without that second step the invoker would read
    // the view ID's bits as arguments.
    const size_t arguments = payload.GetReadOffset();
    payload.ResetReadPointer();
    PeformRPCRelayAll(name, int(mode), viewID, view->GetGroup(), call.hasTimestamp ? &call.remoteTimestamp : nullptr,
                      call.sender, payload);
    payload.SetReadOffset(arguments);
    NetworkMessageInfo info;
    // Milliseconds become seconds, so 2500 gives 2.5; -1 marks a call that carried no time.
    info.timestamp = call.hasTimestamp ? double(call.remoteTimestamp) / 1000.0 : -1;
    info.sender = GetIndexFromSystemAddress(call.sender);
    info.viewID = viewID;
    // Comes after the relaying, so the other players get the call even when its object is missing
    // here.
    if (view->GetGameObjectPtr() == nullptr)
    {
        NetworkError(view, "RPC call failed because the script couldn't be loaded. The function was '%s'.", name);
        return;
    }
    gInvoker(view->GetGameObject(), name, payload, info, *view);
}

// Takes a call over from the point behind its relay bit: reads the 32-bit player index, then
// rebuilds the payload without it for that player.
void NetworkManager::RelaySpecificFromPayload(const RPCParameters& call, const NetworkViewID& viewID, uint32_t mode,
                                              BitStream& payload)
{
    uint32_t player = 0;
    if (!payload.Read32(player))
    {
        NetworkError(nullptr, "Malformed RPC '%s' from %s", call.functionName, call.sender.ToString().c_str());
        return;
    }
    // Only the server forwards; a client never relays for another peer.
    if (!IsServer())
    {
        NetworkError(nullptr, "Received a relayed RPC '%s' but this is not a server.", call.functionName);
        return;
    }
    NetworkLog(nullptr, "Relaying RPC '%s' to player %d", call.functionName, int(player));
    BitStream forward;
    viewID.Write(forward);
    forward.WriteRaw(mode, 3);
    // Cleared so that the receiver runs the call instead of trying to relay it again.
    forward.WriteBit(false);
    // The unread bits are exactly the arguments, as the player index was the last thing read.
    forward.WriteBitsFrom(payload, payload.GetReadOffset(), payload.GetNumberOfUnreadBits());
    PerformRPCRelaySpecific(call.functionName, forward, int(player));
}

// The server's share of a received call; on any other peer it just logs. Sending on and buffering
// are decided separately: mode 5 does both, mode 1 sends on, and mode 4, meant for the server, is
// just buffered.
void NetworkManager::PeformRPCRelayAll(const char* name, int mode, const NetworkViewID& viewID, uint32_t group,
                                       const uint64_t* timestamp, const SystemAddress& sender, BitStream& payload)
{
    NetworkLog(nullptr, "Relay RPC - name: %s - mode %d - sender %s", name, mode, sender.ToString().c_str());
    if (!IsServer())
        return;
    const int target = mode & 3;
    // The sender is left out for both targets: with 1 it is not addressed, and with 2 it already
    // ran the call in SendRPC.
    if (target == 1 || target == 2)
        BroadcastRPC(name, payload, PacketPriority::kHigh, sender, timestamp, group);
    if ((mode & 4) != 0)
        AddRPC(name, GetIndexFromSystemAddress(sender), viewID, group, payload);
}

void NetworkManager::BroadcastRPC(const char* name, const BitStream& payload, PacketPriority priority,
                                  const SystemAddress& excluded, const uint64_t* timestamp, uint32_t group)
{
    for (const PlayerTable& player : m_Players)
    {
        // The group is checked for each player, so a call can reach some and pass over others. A
        // failed send is logged and the loop goes on to the next player.
        if (player.address == excluded || player.isDisconnected || !GroupInMask(player.maySendGroups, group))
            continue;
        if (!CallPlayer(player, name, payload, priority, timestamp))
            NetworkError(nullptr, player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                                                 : "Couldn't send RPC function '%s'\n",
                         name);
    }
}

// The one place that chooses between a direct and a relayed player. For a relayed one it writes
// the relay byte, the player's address and the RPC itself into one message and sends that to the
// proxy; a false result means the send failed.
bool NetworkManager::CallPlayer(const PlayerTable& player, const char* name, const BitStream& payload,
                                PacketPriority priority, const uint64_t* timestamp)
{
    if (!player.relayed)
        return m_Peer->RPC(name, payload, priority, PacketReliability::kReliableOrdered, 0, player.address, false,
                           timestamp);
    BitStream framed;
    framed.Write8(kProxyServerRelay);
    framed.WriteAddress(player.address);
    TransportPeer::WriteRPC(framed, name, payload, timestamp);
    return m_Peer->Send(framed, priority, PacketReliability::kReliableOrdered, 0, m_ProxyAddress, false);
}

// Expects a payload already in the receiver's form, with the relay bit cleared. The index is
// looked up now, so a player who has left in the meantime ends in an error.
void NetworkManager::PerformRPCRelaySpecific(const char* name, const BitStream& payload, int playerIndex)
{
    const PlayerTable* player = GetPlayerEntry(playerIndex);
    if (player == nullptr)
    {
        NetworkError(nullptr, "Couldn't relay RPC call '%s' because the player %d is not connected", name,
                     playerIndex);
        return;
    }
    // The forwarded call carries the server's time of relaying, not the time the caller stamped on
    // it.
    const uint64_t now = GetTimestamp();
    if (player->relayed)
        NetworkLog(nullptr, "Server sending proxied relay specific target RPC '%s' to %s", name,
                   player->address.ToString().c_str());
    if (!CallPlayer(*player, name, payload, PacketPriority::kHigh, &now))
        NetworkError(nullptr, "Couldn't relay RPC call '%s'", name);
}

void NetworkManager::AddRPC(const char* name, int sender, const NetworkViewID& viewID, uint32_t group,
                            const BitStream& payload)
{
    // A full buffer refuses the new call and keeps the old ones. Both callers broadcast first, so
    // connected players still get it; later ones will not.
    if (m_RPCBuffer.size() >= kMaxBufferedRPCs)
    {
        NetworkError(nullptr, "The RPC buffer holds %d calls; '%s' was not buffered", int(kMaxBufferedRPCs), name);
        return;
    }
    RPCMsg call;
    call.name = name;
    call.sender = sender;
    call.viewID = viewID;
    call.group = group;
    // Copied from bit 0 whatever the read position, so the header is kept and a replayed call is
    // parsed just like a live one.
    call.payload.WriteBitsFrom(payload, 0, payload.GetNumberOfBitsUsed());
    m_RPCBuffer.push_back(std::move(call));
    NetworkInfo(nullptr, "Added RPC '%s' to buffer.", name);
}

void NetworkManager::SendRPCBuffer(const PlayerTable& player)
{
    // One time for the whole pass: the player's connection time.
    const uint64_t now = GetTimestamp();
    // Replayed in the order of buffering over the reliable ordered channel, so a call can build on
    // those before it. A failure is logged for that call and the rest are still tried.
    for (const RPCMsg& call : m_RPCBuffer)
        if (!CallPlayer(player, call.name.c_str(), call.payload, PacketPriority::kHigh, &now))
            NetworkError(nullptr, player.relayed ? "Couldn't send buffered RPCs to proxied client"
                                                 : "Couldn't send buffered RPCs to client");
}

// A client sends the request to its server; any other manager filters its own buffer. Index -1
// matches every player and a zero view ID every view, while the group mask always applies: index 3
// with a zero ID removes all of player 3's calls in the masked groups.
void NetworkManager::RemoveRPCs(int playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        BitStream message;
        // MsgRemoveRPCs skips this byte and reads index, view ID and mask in this same order.
        message.Write8(kRemoveRPCs);
        message.WriteInt32(playerIndex);
        viewID.Write(message);
        message.Write32(groupMask);
        if (m_Peer->Send(message, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, m_ServerAddress,
                         false))
            NetworkInfo(nullptr, "Sent remove RPCs player command to server");
        else
            NetworkError(nullptr, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        const bool matches = GroupInMask(groupMask, it->group) && (viewID.IsZero() || it->viewID == viewID) &&
                             (playerIndex == -1 || it->sender == playerIndex);
        if (!matches)
        {
            ++it;
            continue;
        }
        // Logged before the erase, which destroys the entry. Erase returns the next position, so
        // the iterator is advanced by hand just for calls that stay.
        NetworkInfo(nullptr, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->name.c_str(),
                    it->viewID.ToString().c_str(), it->sender, int(it->group));
        it = m_RPCBuffer.erase(it);
        ++removed;
    }
    NetworkInfo(nullptr, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::MsgRemoveRPCs()
{
    m_BitStream.SetData(m_Packet->data.data(), m_Packet->data.size());
    int32_t playerIndex = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    // Skips the message byte, then stops at the first field that is cut short, so nothing is
    // removed on a partial command.
    if (!m_BitStream.IgnoreBits(8) || !m_BitStream.ReadInt32(playerIndex) || !viewID.Read(m_BitStream) ||
        !m_BitStream.Read32(groupMask))
    {
        NetworkError(nullptr, "Malformed remove RPCs command from %s", m_Packet->systemAddress.ToString().c_str());
        return;
    }
    if (!IsServer())
        return;
    // A client removes only its own calls: "every player" from a client
    // means its own, and another player's index is refused.
    const int sender = GetIndexFromSystemAddress(m_Packet->systemAddress);
    if (playerIndex == -1)
        playerIndex = sender;
    // From player 2, an index of -1 has become 2 and passes, while 3 is refused. A sender of -1
    // needs its own test: the two would be equal, and RemoveRPCs would take -1 for every player.
    if (sender == -1 || playerIndex != sender)
    {
        NetworkError(nullptr, "Player %d may not remove the buffered RPCs of player %d", sender, int(playerIndex));
        return;
    }
    RemoveRPCs(playerIndex, viewID, groupMask);
}

// Builds the payload once and uses it for the network, the buffer and the local call, all under
// one timestamp. A client sends to the server alone, whatever the target, and the server relays
// and buffers from the mode bits.
void NetworkManager::SendRPC(const char* name, NetworkView& view, int mode, const BitStream& arguments)
{
    BitStream payload;
    view.GetViewID().Write(payload);
    payload.WriteRaw(uint32_t(mode & 7), 3);
    // The receiver expects this bit for target 3; without it the first argument bit would be taken
    // for the relay flag.
    if ((mode & 3) == 3)
        payload.WriteBit(false);
    // Remembers where the arguments begin, so that the local call below can skip the header.
    const size_t header = payload.GetNumberOfBitsUsed();
    payload.WriteBitsFrom(arguments, 0, arguments.GetNumberOfBitsUsed());
    const uint64_t now = GetTimestamp();
    const int target = mode & 3;
    if (IsClient())
    {
        if (!m_Peer->RPC(name, payload, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                         m_ServerAddress, false, &now))
            NetworkError(nullptr, "Couldn't send RPC function '%s'\n", name);
    }
    else if (IsServer())
    {
        // The call starts here, so there is no sender to leave out and a default address is
        // passed.
        if (target == 1 || target == 2)
            BroadcastRPC(name, payload, PacketPriority::kHigh, SystemAddress(), &now, view.GetGroup());
        if ((mode & 4) != 0)
            AddRPC(name, m_PlayerID, view.GetViewID(), view.GetGroup(), payload);
    }
    // The sender itself is one of "everyone", and the server is "the server".
    if (target == 2 || (target == 0 && IsServer()))
    {
        // With no game object the local call is skipped without a message; what was sent or
        // buffered above stands.
        if (GameObject* gameObject = view.GetGameObjectPtr())
        {
            payload.SetReadOffset(header);
            NetworkMessageInfo info;
            info.timestamp = double(now) / 1000.0;
            info.sender = m_PlayerID;
            info.viewID = view.GetViewID();
            gInvoker(*gameObject, name, payload, info, view);
        }
    }
}
