/*
 * Keeps the OR of all enclosing fields' meta flags on a stack; the zero pushed at construction
 * stays below matched pushes, so PopMetaFlag finds a value to restore.
 */
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

RemapPPtrTransfer::RemapPPtrTransfer(uint32_t flags, bool writeBack) : m_MetaFlags(kMemTempAlloc), m_WriteBack(writeBack)
{
    m_Flags = flags;
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(0u);
}

void RemapPPtrTransfer::PushMetaFlag(uint32_t flags)
{
    m_MetaFlags.push_back(flags | m_CurrentMetaFlags);
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void RemapPPtrTransfer::PopMetaFlag()
{
    m_MetaFlags.pop_back();
    m_CurrentMetaFlags = m_MetaFlags.back();
}
