/*
 * Deals out view numbers in batches and maps a number back to its player by dividing it by the
 * batch size. On the server AllocateBatch records the player that FindOwner later looks up; a
 * client feeds in the batches it received and draws single numbers with AllocateViewID. Ranges are
 * computed from the batch size when they are fed, so Clear has to set it first.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

void NetworkViewIDAllocator::Clear(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer)
{
    // A zero batch size would make every owner lookup divide by zero; a peer
    // could send one.
    m_BatchSize = batchSize > 0 ? batchSize : 1;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_AllocatedBatches.clear();
    m_ReceivedBatches.clear();
    m_AvailableBatches.clear();
    m_BatchesRequested = 0;
}

uint32_t NetworkViewIDAllocator::AllocateBatch(int player)
{
    const uint32_t batch = uint32_t(m_AllocatedBatches.size());
    m_AllocatedBatches.push_back(player);
    return batch;
}

void NetworkViewIDAllocator::FeedAvailableBatchOnClient(uint32_t batch)
{
    m_ReceivedBatches.push_back(batch);
    m_AvailableBatches.push_back(AvailableBatch{batch * uint32_t(m_BatchSize), uint32_t(m_BatchSize)});
}

// Leaves the received list untouched: FindOwner takes an empty one as the sign to look in the list
// of allocated batches.
void NetworkViewIDAllocator::FeedAvailableBatchOnServer(uint32_t batch)
{
    m_AvailableBatches.push_back(AvailableBatch{batch * uint32_t(m_BatchSize), uint32_t(m_BatchSize)});
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.IsSceneID())
        return m_ServerPlayer;
    const uint32_t batch = id.GetIndex() / uint32_t(m_BatchSize);
    if (m_ReceivedBatches.empty())
        return batch < m_AllocatedBatches.size() ? m_AllocatedBatches[batch] : -1;
    for (uint32_t received : m_ReceivedBatches)
        if (received == batch)
            return m_OwnPlayer;
    // The received list names only this player's batches, so an allocated number outside them is
    // put down to the server player.
    return m_ServerPlayer;
}

bool NetworkViewIDAllocator::AllocateViewID(NetworkViewID& id)
{
    for (AvailableBatch& range : m_AvailableBatches)
    {
        // Used-up ranges stay in the list with a count of zero.
        if (range.count == 0)
            continue;
        id = NetworkViewID::Allocated(range.first);
        ++range.first;
        --range.count;
        return true;
    }
    return false;
}

uint32_t NetworkViewIDAllocator::GetAvailableCount() const
{
    uint32_t count = 0;
    for (const AvailableBatch& range : m_AvailableBatches)
        count += range.count;
    return count;
}

bool NetworkViewIDAllocator::ShouldRequestBatch() const
{
    // With 50 free, a batch size of 50 and a minimum of 100, one open request makes 50 + 50 < 100
    // false, which stops a second request.
    const int promised = m_BatchesRequested * m_BatchSize;
    return int(GetAvailableCount()) + promised < m_MinimumAvailable;
}

uint32_t NetworkViewIDAllocator::GetInitialBatchCount() const
{
    const uint32_t minimum = m_MinimumAvailable > 0 ? uint32_t(m_MinimumAvailable) : 1u;
    // Rounds up: a minimum of 100 with batches of 50 gives 99 / 50 + 1 = 2, and 101 gives 3. The
    // lower bound of 1 keeps the subtraction from wrapping.
    return (minimum - 1) / uint32_t(m_BatchSize) + 1;
}
