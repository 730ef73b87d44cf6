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

// The words of MakeLoopPassObjectWords that follow the sort distance: all a
// move changes.
template <class Keys, bool kOpaque>
void MakeLoopPassDistanceWords(const RenderObjectData& o, LoopPassObjectWords& out)
{
    uint64_t* words = out.words;
    // Transparent: far first (smaller sort distance), then priority and material slot.
    words[1] = kOpaque ? 0u
                       : uint64_t(AscendingSortKey(o.sortDistance)) << 32 |
                             uint64_t(uint16_t(o.distanceSortPriority)) << 16 | uint16_t(o.materialIndex);
    words[2] = uint64_t(CoarseSortDistance(o.sortDistance)) << 32 | Keys::Lightmap(o);
    // Opaque: near first (larger sort distance), then the higher priority.
    words[5] = kOpaque ? uint64_t(~AscendingSortKey(o.sortDistance)) << 32 |
                             uint64_t(0xFFFFu - uint16_t(o.distanceSortPriority)) << 16
                       : 0u;
}

template <class Keys, bool kOpaque>
void MakeLoopPassObjectWords(const RenderObjectData& o, LoopPassObjectWords& out)
{
    uint64_t* words = out.words;
    words[0] = uint64_t(o.sortingKey) << 32 | uint64_t(uint16_t(o.queue) ^ 0x8000u) << 16;
    const uint32_t staticBatch = AscendingSortKey(o.staticBatchIndex);
    const uint32_t shader = Keys::kShaderBeforeMaterial ? AscendingSortKey(GetShaderInstanceID(o)) : 0u;
    words[3] = uint64_t(Keys::kStaticBatchDescending ? ~staticBatch : staticBatch) << 32 | shader;
    words[4] = uint64_t(AscendingSortKey(GetMaterialInstanceID(o))) << 32;
    MakeLoopPassDistanceWords<Keys, kOpaque>(o, out);
}

// Word k of the sort key of the pass with passData of the object of words.
template <class Keys>
inline uint64_t LoopPassWord(const LoopPassObjectWords& words, uint32_t passData, int k)
{
    if (k == 2)
        return words.words[2] | uint64_t((passData & Keys::kFirstBit) != 0 ? 0u : 1u) << 40;
    if (k == 4)
        return words.words[4] | (passData & 0xFFu);
    return words.words[k];
}

template <class Keys, bool kOpaque, class PassRecord>
LoopPassSortEntry<PassRecord> MakeLoopPassSortEntry(const RenderObjectData& o, const PassRecord& record)
{
    LoopPassSortEntry<PassRecord> entry;
    entry.record = record;
    LoopPassObjectWords words;
    MakeLoopPassObjectWords<Keys, kOpaque>(o, words);
    for (int k = 0; k < 6; ++k)
        entry.words[k] = LoopPassWord<Keys>(words, record.passData, k);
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
// marked in moved changed their keys, as pieces of the old order: the others
// keep their order among themselves, so only the moved passes are placed,
// each by a search among them. Only the words that differ somewhere are
// compared: common says which, and learns those the moved passes now make
// differ. The store's words of the moved objects are made again (those that
// follow the sort distance; all words of all objects when there are not as
// many as objects), and so are its keys when the
// compared words change; the keys come out in the new order, the pieces in
// the store's pieces. When the objects marked have at most
// movedPassesAtMost passes and the last merge placed that many of theirs,
// those are where they lie now: the order is not searched for them.
template <class Keys, bool kOpaque, class PassRecord>
void MergeMovedLoopPasses(const RenderObjectDataContainer& objects, const dynamic_array<PassRecord>& passes,
                          const uint8_t* moved, LoopPassKeyCommon& common, LoopPassMergeStore& store,
                          size_t movedPassesAtMost = SIZE_MAX)
{
    const size_t count = passes.size();
    dynamic_array<LoopPassObjectWords>& words = store.words;
    dynamic_array<LoopPassKey>& keys = store.keys;
    dynamic_array<LoopPassPiece>& pieces = store.pieces;
    dynamic_array<uint32_t>& moverAt = store.moverAt;
    pieces.resize_uninitialized(0);
    if (words.size() != objects.size())
    {
        words.resize_uninitialized(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            MakeLoopPassObjectWords<Keys, kOpaque>(objects[i], words[i]);
    }
    // The moved passes by their old places: those the last merge placed
    // when they are all of them (as when the same renderers move on).
    bool placedAgain = store.placedOrder == passes.data() && store.placed.size() == movedPassesAtMost &&
                       store.placedCount == count;
    for (size_t m = 0; placedAgain && m < store.placed.size(); ++m)
        placedAgain = store.placed[m] < count && moved[passes[store.placed[m]].objectIndex] != 0;
    if (placedAgain)
        moverAt.assign(store.placed.begin(), store.placed.end());
    else
    {
        moverAt.resize_uninitialized(uint32_t(count));
        const PassRecord* records = passes.data();
        uint32_t* out = moverAt.data();
        // Four at a time: the loop's own steps weigh as much as the looks.
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
        {
            const PassRecord* four = records + i;
            out[0] = uint32_t(i);
            out += moved[four[0].objectIndex] != 0 ? 1 : 0;
            out[0] = uint32_t(i + 1);
            out += moved[four[1].objectIndex] != 0 ? 1 : 0;
            out[0] = uint32_t(i + 2);
            out += moved[four[2].objectIndex] != 0 ? 1 : 0;
            out[0] = uint32_t(i + 3);
            out += moved[four[3].objectIndex] != 0 ? 1 : 0;
        }
        for (; i < count; ++i)
        {
            *out = uint32_t(i);
            out += moved[records[i].objectIndex] != 0 ? 1 : 0;
        }
        moverAt.resize_uninitialized(uint32_t(out - moverAt.data()));
    }
    // Only the distance words changed: the others were the sort's. Of
    // them, the one the kind leaves zero never differs; once the others
    // differ already, there is nothing left to learn.
    constexpr uint8_t kDistanceWords = kOpaque ? (1u << 2 | 1u << 5) : (1u << 1 | 1u << 2);
    const bool learn = (common.differ & kDistanceWords) != kDistanceWords;
    for (uint32_t at : moverAt)
    {
        const PassRecord& record = passes[at];
        LoopPassObjectWords& own = words[size_t(record.objectIndex)];
        MakeLoopPassDistanceWords<Keys, kOpaque>(objects[size_t(record.objectIndex)], own);
        if (learn)
            for (int k : {1, 2, 5})
                if (LoopPassWord<Keys>(own, record.passData, k) != common.words[k])
                    common.differ = uint8_t(common.differ | 1u << k);
    }
    int used[6];
    int usedCount = 0;
    for (int k = 0; k < 6; ++k)
        if ((common.differ & (1u << k)) != 0)
            used[usedCount++] = k;
    // Words that decide nothing read as zero in the key.
    const int first = usedCount > 0 ? used[0] : -1;
    const int second = usedCount > 1 ? used[1] : -1;
    auto keyOf = [&](const PassRecord& record) {
        const LoopPassObjectWords& own = words[size_t(record.objectIndex)];
        return LoopPassKey{first >= 0 ? LoopPassWord<Keys>(own, record.passData, first) : 0u,
                           second >= 0 ? LoopPassWord<Keys>(own, record.passData, second) : 0u};
    };
    const int which = (first + 1) * 8 + second + 1;
    // The same movers as the last merge placed, compared by the same words:
    // the others' keys in their order are the ones that merge kept.
    const bool stillKept = placedAgain && store.stillWords == which && store.still.size() + moverAt.size() == count;
    if (!stillKept && (store.keyWords != which || keys.size() != count))
    {
        keys.resize_uninitialized(uint32_t(count));
        for (size_t i = 0; i < count; ++i)
            keys[i] = keyOf(passes[i]);
        store.keyWords = which;
    }
    // The movers' new keys, by the movers' old places.
    dynamic_array<LoopPassKey>& moverKeys = store.moverKeys;
    moverKeys.resize_uninitialized(moverAt.size());
    for (size_t m = 0; m < moverAt.size(); ++m)
        moverKeys[m] = keyOf(passes[moverAt[m]]);
    // The words after the first two, then the object, for passes whose keys tie.
    auto tieBefore = [&](const PassRecord& x, const PassRecord& y) {
        const LoopPassObjectWords& u = words[size_t(x.objectIndex)];
        const LoopPassObjectWords& v = words[size_t(y.objectIndex)];
        for (int j = 2; j < usedCount; ++j)
        {
            const int k = used[j];
            const uint64_t s = LoopPassWord<Keys>(u, x.passData, k);
            const uint64_t t = LoopPassWord<Keys>(v, y.passData, k);
            if (s != t)
                return s < t;
        }
        return x.objectIndex < y.objectIndex;
    };
    auto before = [&](const LoopPassKey& a, const PassRecord& x, const LoopPassKey& b, const PassRecord& y) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        return tieBefore(x, y);
    };
    // The movers in their new order, as their indices into moverAt.
    dynamic_array<uint32_t>& order = store.moverOrder;
    order.resize_uninitialized(moverAt.size());
    for (size_t m = 0; m < moverAt.size(); ++m)
        order[m] = uint32_t(m);
    // By their old places, movers that move alike (a group moving as one)
    // are often in their new order already.
    auto moverBefore = [&](uint32_t a, uint32_t b) {
        return before(moverKeys[a], passes[moverAt[a]], moverKeys[b], passes[moverAt[b]]);
    };
    if (!std::is_sorted(order.begin(), order.end(), moverBefore))
        std::sort(order.begin(), order.end(), moverBefore);
    // Each mover goes before the first of the others that goes after it, at
    // or past the last one's place; movers still in the old order are skipped.
    size_t next = 0;
    size_t removed = 0;
    auto placeMovers = [&]() {
        store.placed.resize_uninitialized(0);
        size_t at = 0;
        for (const LoopPassPiece& piece : pieces)
        {
            if (piece.count == 0)
                store.placed.push_back(uint32_t(at++));
            at += piece.count;
        }
        store.placedCount = count;
    };
    // Old passes [begin, end) but the movers among them.
    auto keep = [&](size_t begin, size_t end) {
        while (begin < end)
        {
            while (removed < moverAt.size() && moverAt[removed] < begin)
                ++removed;
            if (removed < moverAt.size() && moverAt[removed] == begin)
            {
                ++begin;
                continue;
            }
            const size_t stop = removed < moverAt.size() && moverAt[removed] < end ? moverAt[removed] : end;
            pieces.push_back(LoopPassPiece{uint32_t(begin), uint32_t(stop - begin)});
            begin = stop;
        }
    };
    if (stillKept)
    {
        // Searched among the others alone; a place among them is the old
        // place of the one found, past the movers that were before it.
        const LoopPassStill* still = store.still.data();
        const size_t stillCount = store.still.size();
        auto recordOf = [](const LoopPassStill& entry) {
            PassRecord record;
            record.objectIndex = entry.objectIndex;
            record.passData = entry.passData;
            return record;
        };
        size_t nextStill = 0;
        size_t passed = 0;
        for (size_t o = 0; o < moverAt.size(); ++o)
        {
            const PassRecord& mover = passes[moverAt[order[o]]];
            const LoopPassKey& moverKey = moverKeys[order[o]];
            size_t lo = nextStill, hi = stillCount;
            while (lo < hi)
            {
                const size_t mid = (lo + hi) / 2;
                if (before(still[mid].key, recordOf(still[mid]), moverKey, mover))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            nextStill = lo;
            while (passed < moverAt.size() && moverAt[passed] <= lo + passed)
                ++passed;
            keep(next, lo + passed);
            next = lo + passed;
            pieces.push_back(LoopPassPiece{moverAt[order[o]], 0});
        }
        keep(next, count);
        // The order's keys are made again by the next merge that needs them.
        store.keyWords = -1;
        placeMovers();
        return;
    }
    for (size_t o = 0; o < moverAt.size(); ++o)
    {
        const uint32_t mover = moverAt[order[o]];
        const LoopPassKey& moverKey = moverKeys[order[o]];
        size_t lo = next, hi = count;
        while (lo < hi)
        {
            const size_t mid = (lo + hi) / 2;
            size_t at = mid;
            while (at < hi && moved[passes[at].objectIndex] != 0)
                ++at;
            if (at < hi && before(keys[at], passes[at], moverKey, passes[mover]))
                lo = at + 1;
            else
                hi = mid;
        }
        keep(next, lo);
        next = lo;
        pieces.push_back(LoopPassPiece{mover, 0});
    }
    keep(next, count);
    // The keys in the new order, and the others' keys in theirs, for the
    // next merge of the same movers.
    dynamic_array<LoopPassKey>& reordered = store.spareKeys;
    reordered.resize_uninitialized(uint32_t(count));
    store.still.resize_uninitialized(0);
    store.still.reserve(count - moverAt.size());
    size_t out = 0;
    size_t m = 0;
    for (const LoopPassPiece& piece : pieces)
    {
        if (piece.count == 0)
        {
            reordered[out++] = moverKeys[order[m++]];
            continue;
        }
        std::memcpy(reordered.data() + out, keys.data() + piece.from, piece.count * sizeof(LoopPassKey));
        out += piece.count;
        for (size_t k = piece.from; k < piece.from + piece.count; ++k)
            store.still.push_back(LoopPassStill{keys[k], passes[k].objectIndex, passes[k].passData});
    }
    keys.swap(reordered);
    store.stillWords = which;
    placeMovers();
}
