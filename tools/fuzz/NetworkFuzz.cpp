// Peer bytes through the multiplayer layer's readers: the first byte picks
// the reader, the rest is the message. Identifiers, packed states (stateless
// and against a previous record taken from the input), call strings and
// addresses, call packets, and whole packets through a server's and a
// client's dispatch and call entry (a view with scene identifier 1 on each
// takes the state updates and is the prefab instantiations copy), the
// proxy's frames (its relay answer and relayed player messages) through a
// server that uses 127.0.0.1:4000 as its proxy, packets
// from the connection tester service, and the master server's answers (its
// host-list tables, row identifiers and texts; never a redirect, which would
// send to the address it names), and the facilitator's go-ahead; every read
// must stay inside the bytes given.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/NatPunchthrough.h"
#include "Platform/Native/NetTransport/StringCompressor.h"
#include "Platform/Native/NetTransport/TransportPeer.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
void IgnoreCall(RPCParameters* parameters)
{
    BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    NetworkViewID id;
    id.Read(payload);
}

bool InvokeNothing(GameObject&, const char*, BitStream& payload, const NetworkMessageInfo&, NetworkView&)
{
    uint32_t argument;
    payload.Read32(argument);
    return true;
}

// A server, a client and a server relayed through the proxy at
// 127.0.0.1:4000, each with one view observing a transform.
struct Peers
{
    NetworkManager* server;
    NetworkManager* client;
    NetworkManager* relayed;
    Peers()
    {
        fuzz::SilenceLog();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_NetworkManager();
        RegisterClass_NetworkView();
        RegisterClass_MasterServerInterface();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        NetworkManager::RegisterScriptRPC("a");
        NetworkManager::SetRPCInvoker(&InvokeNothing);
        server = fuzz::Make<NetworkManager>();
        server->InitializeServer(4, 0);
        client = fuzz::Make<NetworkManager>();
        // Accepted by 127.0.0.1:4000, which becomes the client's server, so
        // that state updates from it reach the view.
        Packet accepted;
        accepted.systemAddress = SystemAddress(0x7f000001, 4000);
        accepted.data = {14};
        client->SetCurrentPacket(&accepted);
        client->ProcessPacket(14);
        Packet init;
        init.systemAddress = SystemAddress(0x7f000001, 4000);
        init.data = {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 2};
        client->SetCurrentPacket(&init);
        client->ProcessPacket(129);
        client->SetCurrentPacket(nullptr);
        // Only frames from the proxy in use are read as the proxy's.
        relayed = fuzz::Make<NetworkManager>();
        relayed->InitializeServer(4, 0);
        relayed->SetProxy(true, SystemAddress(0x7f000001, 4000));
        for (NetworkManager* manager : {server, client, relayed})
        {
            SetManagerPtrInContext(ManagerContext::kNetworkManager, manager);
            GameObject* go = fuzz::Make<GameObject>();
            Transform* transform = fuzz::Make<Transform>();
            GameObject::AddComponentInternal(*go, *transform);
            transform->Reset();
            NetworkView* view = fuzz::Make<NetworkView>();
            GameObject::AddComponentInternal(*go, *view);
            view->Reset();
            view->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            go->Activate();
            view->SetViewID(NetworkViewID(0, 1, NetworkViewID::kScene));
            // The prefab of instantiations: the same object, under GUID 1, 2, 3, 4.
            manager->SetAssetToPrefab(LudraGUID(1, 2, 3, 4), go);
        }
    }
};

// A packet from the client's server address, through dispatch and then the
// call entry; a server forgets the player the packet may have added.
void Dispatch(NetworkManager& manager, const uint8_t* data, size_t size)
{
    Packet packet;
    packet.systemAddress = SystemAddress(0x7f000001, 4000);
    packet.data.assign(data, data + size);
    uint8_t id = data[0];
    if (id == 27)
        id = size > 9 ? data[9] : 27;
    manager.SetCurrentPacket(&packet);
    manager.ProcessPacket(id);
    std::string error;
    manager.GetPeer().HandleRPCPacket(data, size, packet.systemAddress, error);
    if (manager.IsServer())
    {
        packet.data.assign(1, 19);
        manager.ProcessPacket(19);
    }
    manager.SetCurrentPacket(nullptr);
}

void ReadState(BitstreamPacker& packer)
{
    uint32_t count = 0;
    uint8_t small = 0;
    bool flag = false;
    float speed = 0;
    NetworkViewID id;
    Vector3f position;
    Quaternionf rotation(0, 0, 0, 1);
    uint8_t block[16];
    for (int i = 0; i < 4; ++i)
    {
        packer.Serialize(count);
        packer.Serialize(small);
        packer.Serialize(flag);
        packer.Serialize(speed, 0.01f);
        packer.Serialize(id);
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
    }
    packer.Serialize(block, small % sizeof(block));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const uint8_t mode = data[0];
    BitStream stream(data + 1, size - 1);
    stream.IgnoreBits(mode >> 5);
    if ((mode & 4) != 0)
    {
        static Peers peers;
        if ((mode & 24) == 24)
        {
            static MasterServerInterface* master = fuzz::Make<MasterServerInterface>();
            static const uint8_t kAnswers[] = {78, 79, 80, 200, 202};
            Packet packet;
            packet.systemAddress = master->GetMasterServerAddress();
            packet.data.assign(data + 1, data + size);
            if (!packet.data.empty())
            {
                packet.data[0] = kAnswers[packet.data[0] % sizeof kAnswers];
                master->ProcessPacket(packet);
            }
            return 0;
        }
        if ((mode & 16) != 0)
        {
            // A packet from the tester service, to a port test in progress.
            ConnectionTester tester(*peers.server, SystemAddress(0x7f000001, 1), 2);
            Packet packet;
            packet.data.assign(data + 1, data + size);
            if (!packet.data.empty())
                tester.HandlePacket(packet);
            return 0;
        }
        if (size > 1)
            Dispatch((mode & 8) != 0 ? *peers.client : (mode & 3) == 3 ? *peers.relayed : *peers.server, data + 1,
                     size - 1);
        return 0;
    }
    switch (mode & 3)
    {
    case 0:
    {
        NetworkViewID id;
        while (id.Read(stream))
            (void)id.ToString();
        break;
    }
    case 1:
    {
        BitstreamPacker packer(stream, true);
        ReadState(packer);
        break;
    }
    case 2:
    {
        // The previous record is the input's tail, as long as the input says.
        const size_t previous = std::min<size_t>(data[size - 1], size - 1);
        dynamic_array<uint8_t> next;
        BitstreamPacker packer(stream, &next, data + size - previous, previous, true);
        ReadState(packer);
        break;
    }
    default:
    {
        // A call packet as it arrives, then the same bytes as strings and
        // addresses.
        static TransportPeer peer;
        static const bool registered = (peer.RegisterAsRemoteProcedureCall("a", IgnoreCall), true);
        (void)registered;
        std::string error;
        peer.HandleRPCPacket(data + 1, size - 1, SystemAddress(), error);
        Packet goAhead;
        goAhead.data.assign(data + 1, data + size);
        if (!goAhead.data.empty())
        {
            goAhead.data[0] = NatMessage::kGoAhead;
            NatPunchthroughClient::Translate(goAhead);
        }
        std::string text;
        SystemAddress address;
        while (StringCompressor::Instance().DecodeString(text, StringCompressor::kMaxCharacters, stream))
            stream.ReadAddress(address);
        break;
    }
    }
    return 0;
}
