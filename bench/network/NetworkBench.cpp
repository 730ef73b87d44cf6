// One send pass of 100 synchronised transforms, half of them moving, packed
// in delta mode: each view's message (timestamp marker, clock, identifier,
// view, then the transform's change bits and changed floats) into the one
// reused scratch stream, the new record kept for the next pass.
//
// Anchor and fairness: the same bits (the same header fields and, per float,
// a change bit and the 32 bits of a changed value, in the same order and
// widths, the view's identifier as the same raw field) written by a plain
// most-significant-first bit writer in the stream's own word-at-a-time form
// into a reused byte buffer, with the change decided by the same comparison against
// the previous pass's values. Before it runs, one pass of each from the same
// empty records is compared byte for byte (all but the clock's eight bytes,
// which move between the two): a difference fails the run. Both read the
// transforms' current values each pass, and both results go through
// DoNotOptimize. The record is brought up to date in place, as the view's
// own send does. The goal is at most twice the anchor. The counter
// "allocations" is the heap blocks one pass takes after the first; it must
// stay 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kViews = 100;

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

struct Scene
{
    std::vector<NetworkView*> views;
    std::vector<Transform*> transforms;
    int pass = 0;

    Scene()
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_NetworkManager();
        RegisterClass_NetworkView();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        SetManagerPtrInContext(ManagerContext::kNetworkManager, Make<NetworkManager>());
        for (int i = 0; i < kViews; ++i)
        {
            GameObject* go = Make<GameObject>();
            Transform* transform = Make<Transform>();
            GameObject::AddComponentInternal(*go, *transform);
            transform->Reset();
            NetworkView* view = Make<NetworkView>();
            GameObject::AddComponentInternal(*go, *view);
            view->Reset();
            view->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            go->Activate();
            view->SetViewID(NetworkViewID::Allocated(uint32_t(i)));
            views.push_back(view);
            transforms.push_back(transform);
        }
    }
    // The even transforms move by a step each pass; the odd ones stay.
    void Move()
    {
        ++pass;
        for (int i = 0; i < kViews; i += 2)
            transforms[size_t(i)]->SetLocalTRS(Vector3f(float(pass) * 0.5f, float(i), 0), Quaternionf(0, 0, 0, 1),
                                               Vector3f(1, 1, 1));
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The anchor's writer: bits most significant first into a reused buffer
// with room to spare, in the stream's own form: a field of up to 56 bits
// and the bits before it in its first byte as one 64-bit word, stored most
// significant byte first (longer fields in two).
struct PlainBitWriter
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(4096);
    size_t bits = 0;
    void Field(uint64_t value, unsigned count)
    {
        uint8_t* first = bytes.data() + (bits >> 3);
        const unsigned used = unsigned(bits & 7);
        const uint64_t field = value & ((uint64_t(1) << count) - 1);
        const uint64_t word =
            __builtin_bswap64((used != 0 ? uint64_t(*first) << 56 : 0) | (field << (64 - used - count)));
        std::memcpy(first, &word, 8);
        bits += count;
    }
    void Write(uint64_t value, unsigned count)
    {
        if (count > 56)
        {
            Field(value >> 32, count - 32);
            Field(value, 32);
            return;
        }
        Field(value, count);
    }
};

// An allocated identifier below 2^14: the bits 0 and 1, then its 14 bits as
// the stream's raw field (the low byte, then the 6 high bits), in one write.
void WriteViewID(PlainBitWriter& writer, uint32_t id)
{
    writer.Write((1u << 14) | ((id & 0xffu) << 6) | ((id >> 8) & 0x3fu), 16);
}

void WriteFloatDelta(PlainBitWriter& writer, float value, float& previous, float precision)
{
    if (std::fabs(value - previous) <= precision)
    {
        writer.Write(0, 1);
        return;
    }
    uint32_t pattern;
    std::memcpy(&pattern, &value, 4);
    writer.Write(1, 1);
    writer.Write(pattern, 32);
    previous = value;
}

void BM_PackDeltaTransforms(benchmark::State& state)
{
    Scene& scene = TheScene();
    BitStream& stream = GetNetworkManager().GetScratchStream();
    std::vector<dynamic_array<uint8_t>> last(kViews);
    size_t bits = 0;
    uint64_t allocations = 0;
    bool first = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Move();
        state.ResumeTiming();
        const uint64_t before = GetThreadHeapAllocationCount();
        bits = 0;
        for (int i = 0; i < kViews; ++i)
        {
            dynamic_array<uint8_t>& record = last[size_t(i)];
            scene.views[size_t(i)]->Pack(stream, &record, record.data(), record.size(), NetworkManager::kStateUpdate);
            bits += stream.GetNumberOfBitsUsed();
        }
        if (!first)
            allocations = std::max(allocations, GetThreadHeapAllocationCount() - before);
        first = false;
        benchmark::DoNotOptimize(bits);
    }
    state.counters["allocations"] = double(allocations);
    state.counters["bits"] = double(bits);
}
BENCHMARK(BM_PackDeltaTransforms);

// One view's message as the anchor writes it.
[[gnu::always_inline]] inline void PlainPack(PlainBitWriter& writer, Transform& transform, uint32_t index, float* p)
{
    writer.bits = 0;
    writer.Write(27, 8);
    writer.Write(TransportPeer::GetTime(), 64);
    writer.Write(127, 8);
    WriteViewID(writer, index);
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    const Vector3f& scale = transform.GetLocalScale();
    const float values[10] = {position.x, position.y, position.z, rotation.x, rotation.y,
                              rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    for (int k = 0; k < 10; ++k)
        WriteFloatDelta(writer, values[k], p[k], k >= 3 && k < 7 ? 0.0001f : 0.00001f);
}

// One pass of the views' pack and of the anchor from empty records: the same
// bits, byte for byte, but for the clock's 64 (bits 8 to 71).
bool SameBytesAsThePack(Scene& scene)
{
    BitStream stream;
    PlainBitWriter writer;
    std::vector<float> previous(size_t(kViews) * 10, 0.0f);
    dynamic_array<uint8_t> record;
    for (int i = 0; i < kViews; ++i)
    {
        record.clear();
        scene.views[size_t(i)]->Pack(stream, &record, record.data(), record.size(), NetworkManager::kStateUpdate);
        PlainPack(writer, *scene.transforms[size_t(i)], uint32_t(i), &previous[size_t(i) * 10]);
        if (stream.GetNumberOfBitsUsed() != writer.bits)
            return false;
        const size_t bytes = (writer.bits + 7) / 8;
        for (size_t b = 0; b < bytes; ++b)
            if ((b < 1 || b > 8) && stream.GetData()[b] != writer.bytes[b])
                return false;
    }
    return true;
}

void BM_PlainBitWriterAnchor(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!SameBytesAsThePack(scene))
    {
        state.SkipWithError("the anchor's bytes differ from the views' pack");
        return;
    }
    PlainBitWriter writer;
    std::vector<float> previous(size_t(kViews) * 10, 0.0f);
    size_t bits = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Move();
        state.ResumeTiming();
        bits = 0;
        for (int i = 0; i < kViews; ++i)
        {
            PlainPack(writer, *scene.transforms[size_t(i)], uint32_t(i), &previous[size_t(i) * 10]);
            bits += writer.bits;
        }
        benchmark::DoNotOptimize(writer.bytes.data());
        benchmark::DoNotOptimize(bits);
    }
    state.counters["bits"] = double(bits);
}
BENCHMARK(BM_PlainBitWriterAnchor);
}  // namespace

BENCHMARK_MAIN();
