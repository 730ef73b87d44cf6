// Peer bytes through the multiplayer layer's readers: the first byte picks
// the reader, the rest is the message. Identifiers, packed states (stateless
// and against a previous record taken from the input), call strings and
// addresses, call packets; every read must stay inside the bytes given.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/NetTransport/BitStream.h"
#include "Platform/NetTransport/StringCompressor.h"
#include "Platform/NetTransport/TransportPeer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"

namespace
{
void IgnoreCall(RPCParameters* parameters)
{
    BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    NetworkViewID id;
    id.Read(payload);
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
        std::string text;
        SystemAddress address;
        while (StringCompressor::Instance().DecodeString(text, StringCompressor::kMaxCharacters, stream))
            stream.ReadAddress(address);
        break;
    }
    }
    return 0;
}
