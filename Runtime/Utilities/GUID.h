// The engine's 128-bit GUID: four 32-bit words, all zero meaning "no GUID".
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"

struct LudraGUID
{
    uint32_t data[4];

    LudraGUID() : data{0, 0, 0, 0} {}
    LudraGUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : data{a, b, c, d} {}

    // Fills the GUID with the 16 bytes of a new random (version 4) UUID.
    void Init();

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }

    bool operator==(const LudraGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const LudraGUID& other) const { return !(*this == other); }

    // Stored as its four words in order; a byte-swapped file swaps each word.
    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
    // Word by word.
    bool operator<(const LudraGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
        {
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        }
        return false;
    }
};

// 32 lower-case hexadecimal characters, no terminator: eight per word in word
// order, each word's lowest 4 bits first.
void GUIDToString(const LudraGUID& guid, char* out32);
LudraStr GUIDToString(const LudraGUID& guid);

// Fills 16 bytes with a new random version-4 UUID; false when the system's
// random source fails.
bool CreatePlatformUUID(uint8_t bytes[16]);
