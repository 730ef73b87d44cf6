// Flags of one transfer pass and of one transferred field.
#pragma once

#include <cstdint>

// One set per pass; readable by every Transfer body.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    kTransferFileLocalReferences = 1u << 0,
    kTransferPlayerData = 1u << 8,
    kTransferSwapBytes = 1u << 9,
    kTransferTypeTreeForComparison = 1u << 13,
    kTransferCloning = 1u << 14,
    kTransferThreadedLoad = 1u << 23,
    kTransferBuiltinResources = 1u << 24,
    kTransferDependencyScan = 1u << 25,
};

// One set per field; recorded in type-tree nodes.
enum TransferMetaFlags : uint32_t
{
    kNoTransferMetaFlags = 0,
    kHideInEditorMask = 1u << 0,
    kMetaStrongReference = 1u << 6,
    kMetaAlignAfter = 1u << 14,
    kMetaChildAligns = 1u << 15,
    kMetaVectorNode = 1u << 21,
};

constexpr TransferMetaFlags operator|(TransferMetaFlags a, TransferMetaFlags b)
{
    return TransferMetaFlags(uint32_t(a) | uint32_t(b));
}
constexpr TransferInstructionFlags operator|(TransferInstructionFlags a, TransferInstructionFlags b)
{
    return TransferInstructionFlags(uint32_t(a) | uint32_t(b));
}
