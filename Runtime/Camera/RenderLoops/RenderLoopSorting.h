// How the forward and vertex-lit loops collect and order their pass
// records: the same rules with a few keys of their own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

// The top 8 bits of the sort distance's bit pattern: objects in one coarse
// band keep their state order; distance breaks ties later.
inline uint32_t CoarseSortDistance(float distance)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof bits);
    return bits >> 24;
}

int32_t GetMaterialInstanceID(const RenderObjectData& o);
int32_t GetShaderInstanceID(const RenderObjectData& o);

// Draws with render options the current quality level asks for.
uint32_t GetCurrentRenderOptionsForLoops();

// Appends a record for every pass of sub that suitable accepts: the first one
// marked with firstBit, all of them with multiBit when more than one is
// suitable. With withLightMode the pass's light mode goes into bits 8-15.
template <class PassRecord, class Suitable>
void AppendSuitablePasses(int objectIndex, const Vendra::SubShader& sub, Suitable suitable, uint32_t firstBit,
                          uint32_t multiBit, bool withLightMode, dynamic_array<PassRecord>& passes)
{
    const int passCount = sub.GetPassCount();
    int suitableCount = 0;
    for (int p = 0; p < passCount && suitableCount < 2; ++p)
        suitableCount += suitable(*sub.GetPass(p)) ? 1 : 0;
    const uint32_t multi = suitableCount > 1 ? multiBit : 0u;
    uint32_t first = firstBit;
    for (int p = 0; p < passCount; ++p)
    {
        const Vendra::Pass& pass = *sub.GetPass(p);
        if (!suitable(pass))
            continue;
        PassRecord data;
        data.objectIndex = objectIndex;
        data.passData = uint32_t(p) | (withLightMode ? uint32_t(pass.GetLightMode()) << 8 : 0u) | multi | first;
        passes.push_back(data);
        first = 0;
    }
}

// Order-preserving unsigned forms: comparing them as unsigned integers
// orders as the signed value (or the float, with -0 equal to +0) does.
inline uint32_t AscendingSortKey(int32_t value)
{
    return uint32_t(value) ^ 0x80000000u;
}

inline uint32_t AscendingSortKey(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// A pass record with its whole order packed into integers, most significant
// key first, so that the sort compares a few words instead of walking into
// two objects and their shaders per compare. The pass order of both loops;
// Keys gives what differs between them: the first-pass bit, the lightmap
// key, which static batch goes first, and whether the shader decides before
// the material. Ties left after every key go by object index.
template <class PassRecord>
struct LoopPassSortEntry
{
    uint64_t words[6];
    PassRecord record;
};

// What the sort moves: the first two words that tell records apart, the
// object index for the last tie, and the entry holding the other words.
struct LoopPassSortHandle
{
    uint64_t first;
    uint64_t second;
    int32_t objectIndex;
    uint32_t entry;
};

// Words 2 to count - 1 of the entries are compared only when both of the
// handle's tie.
template <class PassRecord>
struct LoopPassSortOrder
{
    const LoopPassSortEntry<PassRecord>* entries;
    int count;

    bool operator()(const LoopPassSortHandle& a, const LoopPassSortHandle& b) const
    {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        const uint64_t* x = entries[a.entry].words;
        const uint64_t* y = entries[b.entry].words;
        for (int i = 2; i < count; ++i)
            if (x[i] != y[i])
                return x[i] < y[i];
        return a.objectIndex < b.objectIndex;
    }
};

template <class Keys, bool kOpaque, class PassRecord>
LoopPassSortEntry<PassRecord> MakeLoopPassSortEntry(const RenderObjectData& o, const PassRecord& record)
{
    LoopPassSortEntry<PassRecord> entry;
    entry.record = record;
    entry.words[0] = uint64_t(o.sortingKey) << 32 | uint64_t(uint16_t(o.queue) ^ 0x8000u) << 16;
    // Transparent: far first (smaller sort distance), then priority and material slot.
    entry.words[1] = kOpaque ? 0u
                             : uint64_t(AscendingSortKey(o.sortDistance)) << 32 |
                                   uint64_t(uint16_t(o.distanceSortPriority)) << 16 | uint16_t(o.materialIndex);
    const uint64_t notFirst = (record.passData & Keys::kFirstBit) != 0 ? 0u : 1u;
    entry.words[2] = notFirst << 40 | uint64_t(CoarseSortDistance(o.sortDistance)) << 32 | Keys::Lightmap(o);
    const uint32_t staticBatch = AscendingSortKey(o.staticBatchIndex);
    const uint32_t shader = Keys::kShaderBeforeMaterial ? AscendingSortKey(GetShaderInstanceID(o)) : 0u;
    entry.words[3] = uint64_t(Keys::kStaticBatchDescending ? ~staticBatch : staticBatch) << 32 | shader;
    entry.words[4] = uint64_t(AscendingSortKey(GetMaterialInstanceID(o))) << 32 | (record.passData & 0xFFu);
    // Opaque: near first (larger sort distance), then the higher priority.
    entry.words[5] = kOpaque ? uint64_t(~AscendingSortKey(o.sortDistance)) << 32 |
                                   uint64_t(0xFFFFu - uint16_t(o.distanceSortPriority)) << 16
                             : 0u;
    return entry;
}

template <class Keys, bool kOpaque, class PassRecord>
void SortLoopPassesWithKeys(const RenderObjectDataContainer& objects, dynamic_array<PassRecord>& passes,
                            LoopPassKeyCommon* common = nullptr)
{
    const size_t count = passes.size();
    if (common != nullptr)
        *common = LoopPassKeyCommon();
    if (count < 2)
        return;
    dynamic_array<LoopPassSortEntry<PassRecord>> entries(kMemTempAlloc);
    entries.resize_uninitialized(count);
    uint64_t differ[6] = {};
    for (size_t i = 0; i < count; ++i)
    {
        entries[i] = MakeLoopPassSortEntry<Keys, kOpaque>(objects[size_t(passes[i].objectIndex)], passes[i]);
        for (int k = 0; k < 6; ++k)
            differ[k] |= entries[i].words[k] ^ entries[0].words[k];
    }
    // A key every record shares decides nothing: the words that differ
    // somewhere move to the front, keeping their order, and only they are
    // compared (in a frame of one material, often the distance alone).
    int used = 0;
    int from[6];
    for (int k = 0; k < 6; ++k)
        if (differ[k] != 0)
            from[used++] = k;
    if (common != nullptr)
    {
        common->differ = 0;
        for (int k = 0; k < 6; ++k)
        {
            common->words[k] = entries[0].words[k];
            common->differ = uint8_t(common->differ | (differ[k] != 0 ? 1u << k : 0u));
        }
    }
    dynamic_array<LoopPassSortHandle> handles(kMemTempAlloc);
    handles.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        LoopPassSortEntry<PassRecord>& entry = entries[i];
        for (int j = 0; j < used; ++j)
            entry.words[j] = entry.words[from[j]];
        handles[i] = LoopPassSortHandle{used > 0 ? entry.words[0] : 0u, used > 1 ? entry.words[1] : 0u,
                                        entry.record.objectIndex, uint32_t(i)};
    }
    std::sort(handles.begin(), handles.end(), LoopPassSortOrder<PassRecord>{entries.data(), used});
    for (size_t i = 0; i < count; ++i)
        passes[i] = entries[handles[i].entry].record;
}

template <class Keys, class PassRecord>
void SortLoopPasses(const RenderObjectDataContainer& objects, dynamic_array<PassRecord>& passes, bool opaque,
                    LoopPassKeyCommon* common = nullptr)
{
    if (opaque)
        SortLoopPassesWithKeys<Keys, true>(objects, passes, common);
    else
        SortLoopPassesWithKeys<Keys, false>(objects, passes, common);
}

// The order SortLoopPassesWithKeys gives passes, sorted so before the objects
// marked in moved changed their keys: from[i] is the position in passes of
// the pass that goes to i, and placed holds where the moved passes went, in
// order. The others keep their order among themselves, so only the moved
// passes are placed, each by a search among them. Only the words that differ
// somewhere are compared: common says which, and learns those the moved
// passes now make differ.
template <class Keys, bool kOpaque, class PassRecord>
void MergeMovedLoopPasses(const RenderObjectDataContainer& objects, const dynamic_array<PassRecord>& passes,
                          const uint8_t* moved, LoopPassKeyCommon& common, dynamic_array<uint32_t>& from,
                          dynamic_array<uint32_t>& placed)
{
    using Entry = LoopPassSortEntry<PassRecord>;
    const size_t count = passes.size();
    dynamic_array<Entry> movers(kMemTempAlloc);
    dynamic_array<uint32_t> moverAt(kMemTempAlloc);
    dynamic_array<uint32_t> rest(kMemTempAlloc);
    movers.reserve(64);
    moverAt.reserve(64);
    placed.reserve(64);
    rest.resize_uninitialized(uint32_t(count));
    uint32_t* restOut = rest.data();
    for (size_t i = 0; i < count; ++i)
    {
        const PassRecord& record = passes[i];
        if (moved[record.objectIndex] == 0)
        {
            *restOut++ = uint32_t(i);
            continue;
        }
        const Entry entry = MakeLoopPassSortEntry<Keys, kOpaque>(objects[size_t(record.objectIndex)], record);
        for (int k = 0; k < 6; ++k)
            if (entry.words[k] != common.words[k])
                common.differ = uint8_t(common.differ | 1u << k);
        movers.push_back(entry);
        moverAt.push_back(uint32_t(i));
    }
    int used[6];
    int usedCount = 0;
    for (int k = 0; k < 6; ++k)
        if ((common.differ & (1u << k)) != 0)
            used[usedCount++] = k;
    auto before = [&](const Entry& a, const Entry& b) {
        for (int j = 0; j < usedCount; ++j)
        {
            const int k = used[j];
            if (a.words[k] != b.words[k])
                return a.words[k] < b.words[k];
        }
        return a.record.objectIndex < b.record.objectIndex;
    };
    const size_t restCount = size_t(restOut - rest.data());
    dynamic_array<uint32_t> order(kMemTempAlloc);
    order.resize_uninitialized(movers.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = uint32_t(k);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return before(movers[a], movers[b]); });
    from.resize_uninitialized(uint32_t(count));
    placed.resize_uninitialized(0);
    uint32_t* out = from.data();
    size_t next = 0;
    for (uint32_t k : order)
    {
        // The first of the others that goes after this mover, at or past the last one's place.
        size_t lo = next, hi = restCount;
        while (lo < hi)
        {
            const size_t mid = (lo + hi) / 2;
            const PassRecord& record = passes[rest[mid]];
            if (before(MakeLoopPassSortEntry<Keys, kOpaque>(objects[size_t(record.objectIndex)], record), movers[k]))
                lo = mid + 1;
            else
                hi = mid;
        }
        std::memcpy(out, rest.data() + next, (lo - next) * sizeof(uint32_t));
        out += lo - next;
        next = lo;
        placed.push_back(uint32_t(out - from.data()));
        *out++ = moverAt[k];
    }
    std::memcpy(out, rest.data() + next, (restCount - next) * sizeof(uint32_t));
}
