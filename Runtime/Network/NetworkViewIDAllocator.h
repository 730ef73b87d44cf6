// Batches of allocated view identifiers: the server records which player
// owns each batch it handed out; a client keeps the batches it received and
// the ranges it may still draw from.
//
// Batch b covers the numbers b × batch size to (b + 1) × batch size − 1.
// The server's list only grows: batch numbers are never reused, so an owner
// found from a number stays true for the life of the manager.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Network/NetworkViewID.h"

class NetworkViewIDAllocator
{
public:
    struct AvailableBatch
    {
        uint32_t first;
        uint32_t count;
    };

    NetworkViewIDAllocator() { Clear(50, 100, 0, -1); }

    void Clear(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer);
    // Server: the next batch number, now owned by the player.
    uint32_t AllocateBatch(int player);
    // Client: a batch the server handed to this player.
    void FeedAvailableBatchOnClient(uint32_t batch);
    // Server: a batch of its own to draw from (its owner list says player 0).
    void FeedAvailableBatchOnServer(uint32_t batch);
    // The player index that owns the identifier; -1 for a batch the server
    // never allocated.
    int FindOwner(const NetworkViewID& id) const;

    // Client: the next free number of the available ranges; false when they
    // are used up.
    bool AllocateViewID(NetworkViewID& id);
    // Client: the free numbers left in the available ranges.
    uint32_t GetAvailableCount() const;
    // Client: free numbers below the minimum and not already asked for.
    bool ShouldRequestBatch() const;
    void AddRequestedBatch() { ++m_BatchesRequested; }
    void ReceivedRequestedBatch()
    {
        if (m_BatchesRequested > 0)
            --m_BatchesRequested;
    }

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumAvailable() const { return m_MinimumAvailable; }
    int GetBatchesRequested() const { return m_BatchesRequested; }
    // How many batches a new player receives.
    uint32_t GetInitialBatchCount() const;
    const dynamic_array<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const dynamic_array<AvailableBatch>& GetAvailableBatches() const { return m_AvailableBatches; }

private:
    dynamic_array<int> m_AllocatedBatches{kMemNetwork};
    dynamic_array<uint32_t> m_ReceivedBatches{kMemNetwork};
    dynamic_array<AvailableBatch> m_AvailableBatches{kMemNetwork};
    int m_BatchSize = 50;
    int m_MinimumAvailable = 100;
    int m_BatchesRequested = 0;
    int m_OwnPlayer = -1;
    int m_ServerPlayer = 0;
};
