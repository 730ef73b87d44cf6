// The stored form of a 128-bit hash: a "Hash128" of sixteen "UInt8" fields
// "bytes[0]" to "bytes[15]". Bytes need no swapping, so arrays of hashes
// copy in one piece.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/Hash128.h"

template <>
class SerializeTraits<Hash128>
{
public:
    typedef Hash128 value_type;
    static const char* GetTypeString(const void* = nullptr) { return "Hash128"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(Hash128& hash, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(hash.bytes[i], kNames[i]);
    }
};
