// An occlusion kit that answers from tables, installed in place of the
// shipped one (which refuses every tome). Its tome bytes are "FAKE" and the
// index of a tables this kit holds; a query of job i answers from view i (the
// last view for jobs past the list).
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/Native/Umbra/Umbra.h"

namespace occlusiontest
{
struct Box
{
    Umbra::Vector3 minimum, maximum;
};

// One job's scripted answer. The indices go to the query's output as they stand, with no check
// against the tome's tables.
struct View
{
    std::vector<int> objects;
    // Objects seen only while their gate is open: (object, gate).
    std::vector<std::pair<int, int>> behindGates;
    std::vector<int> clusters;
    // Boxes lying wholly inside one of these are hidden from this view.
    std::vector<Box> hidden;
    // Returned after the outputs are filled, so a view with an error code still delivers its
    // lists.
    int result = Umbra::Query::ERROR_OK;
};

// Needs at least one view before a portal query, which clamps to the last one, and at most 64,
// since each view takes one bit of a 64-bit mask.
struct TomeTables
{
    std::vector<int> objectUserIDs;
    int clusterCount = 0;
    std::vector<int> gateUserIDs;
    std::vector<View> views;
    // By light index: the cluster each light lights; a light is kept while its cluster is visible.
    std::vector<int> lightClusters;
    // What the static caster query writes for every job.
    std::vector<int> staticCasters;
    // Caster boxes the shadow culler rules out.
    std::vector<Box> inactiveCasters;
};

// Shared faces count as inside: with a box from 0 to 2 on each axis, bounds of 1 to 2 pass and 1
// to 3 fail.
inline bool Inside(const Umbra::Vector3& minimum, const Umbra::Vector3& maximum, const Box& box)
{
    return minimum.x >= box.minimum.x && minimum.y >= box.minimum.y && minimum.z >= box.minimum.z &&
           maximum.x <= box.maximum.x && maximum.y <= box.maximum.y && maximum.z <= box.maximum.z;
}

// Tables reach a query through the tome pointer: Bytes stores a copy under an index, load keeps
// the bytes, and TablesOf reads the index back. Apart from status, the methods that look up tables
// use the result unchecked, so they need a tome whose status is OK.
class FakeOcclusionKit final : public Umbra::Kit
{
public:
    FakeOcclusionKit() { Umbra::SetKit(this); }
    ~FakeOcclusionKit() override { Umbra::SetKit(nullptr); }
    // A copy's destructor would unset the kit while the original still lives.
    FakeOcclusionKit(const FakeOcclusionKit&) = delete;
    FakeOcclusionKit& operator=(const FakeOcclusionKit&) = delete;

    // The stored bytes of a tome answering from tables.
    std::vector<uint8_t> Bytes(const TomeTables& tables)
    {
        // Stored by value, so later changes to the caller's tables have no effect. The vector may
        // reallocate here, and the mutex doesn't cover it, so no query may be running.
        tableSets.push_back(tables);
        std::vector<uint8_t> bytes = {'F', 'A', 'K', 'E', 0, 0, 0, 0};
        const uint32_t index = static_cast<uint32_t>(tableSets.size() - 1);
        std::memcpy(bytes.data() + 4, &index, sizeof index);
        return bytes;
    }

    const Umbra::Tome* load(const void* bytes, size_t size) override
    {
        ++loads;
        // The size goes in front of the bytes and the tome points just past it: 8 bytes take a
        // 24-byte block, with the tome at offset 16.
        uint8_t* block = new uint8_t[kHeader + size];
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + kHeader, bytes, size);
        return reinterpret_cast<const Umbra::Tome*>(block + kHeader);
    }
    void free(const Umbra::Tome* tome) override
    {
        ++frees;
        // Steps back to the start of the block, so the tome must be one that load returned.
        delete[](reinterpret_cast<const uint8_t*>(tome) - kHeader);
    }
    Umbra::Tome::Status status(const Umbra::Tome* tome) const override
    {
        return TablesOf(tome) != nullptr ? Umbra::Tome::STATUS_OK : Umbra::Tome::STATUS_UNSUPPORTED;
    }
    size_t size(const Umbra::Tome* tome) const override
    {
        size_t size = 0;
        std::memcpy(&size, reinterpret_cast<const uint8_t*>(tome) - kHeader, sizeof size);
        return size;
    }
    int objectCount(const Umbra::Tome* tome) const override
    {
        return static_cast<int>(TablesOf(tome)->objectUserIDs.size());
    }
    int objectUserID(const Umbra::Tome* tome, int object) const override
    {
        return TablesOf(tome)->objectUserIDs.at(size_t(object));
    }
    int clusterCount(const Umbra::Tome* tome) const override { return TablesOf(tome)->clusterCount; }
    int gateCount(const Umbra::Tome* tome) const override
    {
        return static_cast<int>(TablesOf(tome)->gateUserIDs.size());
    }
    int gateUserID(const Umbra::Tome* tome, int gate) const override
    {
        return TablesOf(tome)->gateUserIDs.at(size_t(gate));
    }
    size_t gateStateSize(const Umbra::Tome* tome) const override
    {
        // One bit a gate, rounded up to whole bytes: 0 gates take 0, 8 take 1 and 9 take 2.
        return (TablesOf(tome)->gateUserIDs.size() + 7) / 8;
    }

    Umbra::Query::ErrorCode portalVisibility(const Umbra::Tome* tome, const Umbra::GateStateVector* gates,
                                             uint32_t flags, Umbra::Visibility& output, const Umbra::CameraTransform&,
                                             int jobIndex, int jobCount) const override
    {
        {
            // Jobs may run at once; the lock covers the record alone, as the tables are only read.
            std::lock_guard<std::mutex> lock(mutex);
            queries.push_back({jobIndex, jobCount, flags});
        }
        const TomeTables& tables = *TablesOf(tome);
        // With two views, job 0 reads view 0 and job 5 reads view 1.
        const size_t v = std::min(size_t(jobIndex), tables.views.size() - 1);
        const View& view = tables.views[v];
        Umbra::IndexList& objects = *output.getOutputObjects();
        objects.setSize(0);
        for (int object : view.objects)
            objects.pushBack(object);
        // Without a gate vector these objects stay out, as if every gate were closed. An object
        // also listed in the view's own objects is written twice.
        for (const auto& [object, gate] : view.behindGates)
            if (gates != nullptr && gates->getState(gate))
                objects.pushBack(object);
        // Clusters are optional output; the object list above is required.
        if (Umbra::IndexList* clusters = output.getOutputClusters())
        {
            clusters->setSize(0);
            for (int cluster : view.clusters)
                clusters->pushBack(cluster);
        }
        // The buffer keeps the pointer, so boxVisible needs the tome still loaded.
        output.getOutputBuffer()->tome = tome;
        output.getOutputBuffer()->views = uint64_t(1) << v;
        return static_cast<Umbra::Query::ErrorCode>(view.result);
    }
    // Visible when at least one view in the mask sees the box: a mask of 5 asks views 0 and 2, and
    // an empty mask gives false.
    bool boxVisible(const Umbra::OcclusionBuffer& buffer, const Umbra::Vector3& minimum,
                    const Umbra::Vector3& maximum) const override
    {
        const TomeTables& tables = *TablesOf(buffer.tome);
        for (size_t v = 0; v < tables.views.size(); ++v)
        {
            if ((buffer.views >> v & 1u) == 0)
                continue;
            bool hidden = false;
            for (const Box& box : tables.views[v].hidden)
                hidden = hidden || Inside(minimum, maximum, box);
            if (!hidden)
                return true;
        }
        return false;
    }
    Umbra::Query::ErrorCode localLights(const Umbra::Tome* tome, Umbra::IndexList& lights, const Umbra::Vector4*, int,
                                        const Umbra::IndexList& clusters) const override
    {
        const TomeTables& tables = *TablesOf(tome);
        int kept = 0;
        for (int i = 0; i < lights.getSize(); ++i)
        {
            const int light = lights.getPtr()[i];
            const int cluster = size_t(light) < tables.lightClusters.size() ? tables.lightClusters[size_t(light)] : -1;
            bool seen = false;
            for (int c = 0; c < clusters.getSize(); ++c)
                seen = seen || clusters.getPtr()[c] == cluster;
            // Compacts in place; kept never passes i, so no unread light is overwritten. Lights 0,
            // 1, 2 in clusters 3, 5, 3 with only cluster 3 visible become 0, 2.
            if (seen)
                lights.getPtr()[kept++] = light;
        }
        lights.setSize(kept);
        return Umbra::Query::ERROR_OK;
    }
    Umbra::Query::ErrorCode staticShadowCasters(const Umbra::Tome* tome, const Umbra::GateStateVector*,
                                                const Umbra::ShadowCuller&, Umbra::IndexList& output, int,
                                                int) const override
    {
        // Appends without clearing, so entries already in the list stay.
        for (int caster : TablesOf(tome)->staticCasters)
            output.pushBack(caster);
        return Umbra::Query::ERROR_OK;
    }
    Umbra::Query::ErrorCode buildShadowCuller(const Umbra::Tome*, Umbra::ShadowCuller& culler, const Umbra::Visibility&,
                                              const Umbra::Vector3&, const Umbra::Vector3*, int count) const override
    {
        builtWithReceivers = count;
        culler.views = 1;
        return Umbra::Query::ERROR_OK;
    }
    bool boxActive(const Umbra::ShadowCuller& culler, const Umbra::Vector3& minimum,
                   const Umbra::Vector3& maximum) const override
    {
        // Looks the tables up through the culler's tome, which buildShadowCuller doesn't set.
        for (const Box& box : TablesOf(culler.tome)->inactiveCasters)
            if (Inside(minimum, maximum, box))
                return false;
        return true;
    }

    struct QueryRecord
    {
        int jobIndex, jobCount;
        uint32_t flags;
    };
    std::vector<TomeTables> tableSets;
    mutable std::mutex mutex;
    // In the order jobs took the lock, which needn't be job order.
    mutable std::vector<QueryRecord> queries;
    // Stays -1 until a culler is built, which tells "never built" from "built with 0 receivers".
    mutable std::atomic<int> builtWithReceivers{-1};
    int loads = 0;
    int frees = 0;

private:
    static constexpr size_t kHeader = 16;
    const TomeTables* TablesOf(const Umbra::Tome* tome) const
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(tome);
        // The size is tested first, so shorter data is never read past its end.
        if (size(tome) != 8 || std::memcmp(bytes, "FAKE", 4) != 0)
            return nullptr;
        uint32_t index = 0;
        std::memcpy(&index, bytes + 4, sizeof index);
        return index < tableSets.size() ? &tableSets[index] : nullptr;
    }
};
}  // namespace occlusiontest
