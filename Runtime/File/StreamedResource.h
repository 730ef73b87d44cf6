// Where an asset's bulk data lies in another file: which file, at which
// offset, how long.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"

struct StreamedResource
{
    LudraStr m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }

    static const char* GetTypeString() { return "StreamedResource"; }

    // "m_Source" (string), "m_Offset" (UInt64), "m_Size" (UInt64), each with
    // meta flag 1. Built with the transfer machinery.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", 1);
        transfer.Transfer(m_Offset, "m_Offset", 1);
        transfer.Transfer(m_Size, "m_Size", 1);
    }
};
